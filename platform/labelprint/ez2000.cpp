#include "ez2000.h"

#include "labelport.h"

#include <cstdlib>

namespace qx::labelprint {

namespace {

class TEz2000Journal final : public TEz2000Lib {
 public:
  explicit TEz2000Journal(const std::string& path) : j_(path) {}
  void openport(const std::string& port) override { j_.Record("openport", {port}); }
  void sendcommand(const std::string& command) override { j_.Record("sendcommand", {command}); }
  void ecTextOut(int x, int y, int h, const std::string& font, const std::string& text, int w, int thick) override {
    j_.Record("ecTextOut", {x, y, h, font, text, w, thick});
  }
  void ecTextOutR(int x, int y, int h, const std::string& font, const std::string& text, int w, int thick,
                  int rotation) override {
    j_.Record("ecTextOutR", {x, y, h, font, text, w, thick, rotation});
  }
  void closeport() override { j_.Record("closeport", {}); }

 private:
  TCallJournal j_;
};

// Command lines go out as sent, each ending in CR LF. The text-out calls
// become the language's bitmap-font text command
//   A<font>,x,y,xmul,ymul,gap,rotation,text
// with the font letter chosen by height (A 10 .. H 64 dots; the largest that
// fits, enlarged by the whole multiple that fits, at most 8) and the rotation
// as quarter turns 0..3. Face name, width and stroke weight have no
// bitmap-font equivalent and are not sent.
class TEzplEmitter final : public TEz2000Lib {
 public:
  void openport(const std::string& port) override { port_.Open(port); }
  void sendcommand(const std::string& command) override { Line(PrinterText(command)); }
  void ecTextOut(int x, int y, int h, const std::string& font, const std::string& text, int w, int thick) override {
    Text(x, y, h, text, 0);
  }
  void ecTextOutR(int x, int y, int h, const std::string& font, const std::string& text, int w, int thick,
                  int rotation) override {
    Text(x, y, h, text, rotation);
  }
  void closeport() override { port_.Close(); }

 private:
  void Text(int x, int y, int h, const std::string& text, int rotation) {
    static const struct {
      char name;
      int height;
    } fonts[] = {{'H', 64}, {'G', 48}, {'F', 36}, {'E', 28}, {'D', 22}, {'C', 18}, {'B', 14}, {'A', 10}};
    const auto* font = &fonts[7];
    for (const auto& f : fonts)
      if (h >= f.height) {
        font = &f;
        break;
      }
    int mul = h / font->height;
    mul = mul < 1 ? 1 : (mul > 8 ? 8 : mul);
    const int quarter = ((rotation % 360 + 360) % 360) / 90;
    Line(std::string("A") + font->name + "," + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(mul) +
         "," + std::to_string(mul) + ",0," + std::to_string(quarter) + "," + PrinterText(text));
  }
  void Line(const std::string& command) { port_.Write(command + "\r\n"); }

  TPrinterPort port_;
};

} // namespace

std::unique_ptr<TEz2000Lib> CreateEz2000Journal(const std::string& journalPath) {
  return std::make_unique<TEz2000Journal>(journalPath);
}

std::unique_ptr<TEz2000Lib> CreateEz2000Emitter() { return std::make_unique<TEzplEmitter>(); }

std::unique_ptr<TEz2000Lib> CreateEz2000Lib() {
  if (const char* j = std::getenv("QX_LABEL_JOURNAL"); j && *j) return CreateEz2000Journal(j);
  return CreateEz2000Emitter();
}

} // namespace qx::labelprint
