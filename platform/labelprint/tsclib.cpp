/*
 * Turns label-printing calls into either a journal of those calls or a stream of text commands for
 * a printer, behind one interface. CreateTscLib picks between the two from the environment, so the
 * calling program is the same for both. In the command version, openport opens the port, the calls
 * that follow each write complete lines to it, and closeport ends the batch; a print queue gets
 * its bytes only then. Values are checked while a line is being built, so a bad one throws before
 * any of that line is written, though earlier lines may already have gone out.
 */
#include "tsclib.h"

#include "labelport.h"

#include <cstdlib>

namespace qx::labelprint {

namespace {

// Passes arguments on untrimmed and unchecked, so a value that the command emitter would refuse
// still shows up in the journal.
class TTscJournal final : public TTscLib {
 public:
  explicit TTscJournal(const std::string& path) : j_(path) {}
  void openport(const std::string& printer) override { j_.Record("openport", {printer}); }
  void setup(const std::string& width, const std::string& height, const std::string& speed, const std::string& density,
             const std::string& sensor, const std::string& vertical, const std::string& offset) override {
    j_.Record("setup", {width, height, speed, density, sensor, vertical, offset});
  }
  void clearbuffer() override { j_.Record("clearbuffer", {}); }
  void barcode(const std::string& x, const std::string& y, const std::string& type, const std::string& height,
               const std::string& readable, const std::string& rotation, const std::string& narrow,
               const std::string& wide, const std::string& code) override {
    j_.Record("barcode", {x, y, type, height, readable, rotation, narrow, wide, code});
  }
  void windowsfont(int x, int y, int fontheight, int rotation, int fontstyle, int fontunderline,
                   const std::string& faceName, const std::string& content) override {
    j_.Record("windowsfont", {x, y, fontheight, rotation, fontstyle, fontunderline, faceName, content});
  }
  void printlabel(const std::string& set, const std::string& copy) override { j_.Record("printlabel", {set, copy}); }
  void closeport() override { j_.Record("closeport", {}); }

 private:
  TCallJournal j_;
};

// TSPL-style commands, one per line ending in CR LF. windowsfont becomes a
// TEXT with a built-in bitmap font: the largest font whose cell height fits
// the asked height, enlarged by the whole multiple that fits (at most 10).
// The face name, style and underline have no bitmap-font equivalent and are
// not sent.
class TTsplEmitter final : public TTscLib {
 public:
  void openport(const std::string& printer) override { port_.Open(printer); }
  void setup(const std::string& width, const std::string& height, const std::string& speed, const std::string& density,
             const std::string& sensor, const std::string& vertical, const std::string& offset) override {
    // An empty value leaves the printer's own setting alone.
    if (!width.empty() && !height.empty()) Line("SIZE " + Num(width, "width") + " mm," + Num(height, "height") + " mm");
    // The gap value alone decides whether this line is sent. Gap "3" with an empty offset gives
    // "GAP 3 mm,0 mm", or "BLINE 3 mm,0 mm" when the sensor is "1". A value of spaces is not empty
    // here, so Num throws on it.
    if (!vertical.empty()) {
      const std::string off = offset.empty() ? "0" : Num(offset, "offset");
      Line(std::string(Trimmed(sensor) == "1" ? "BLINE " : "GAP ") + Num(vertical, "gap") + " mm," + off + " mm");
    }
    if (!speed.empty()) Line("SPEED " + Num(speed, "speed"));
    if (!density.empty()) Line("DENSITY " + Num(density, "density"));
    Line("DIRECTION 0");
  }
  void clearbuffer() override { Line("CLS"); }
  void barcode(const std::string& x, const std::string& y, const std::string& type, const std::string& height,
               const std::string& readable, const std::string& rotation, const std::string& narrow,
               const std::string& wide, const std::string& code) override {
    Line("BARCODE " + Num(x, "x") + "," + Num(y, "y") + "," + Quoted(type) + "," + Num(height, "height") + "," +
         Num(readable, "readable") + "," + Num(rotation, "rotation") + "," + Num(narrow, "narrow") + "," +
         Num(wide, "wide") + "," + Quoted(code));
  }
  void windowsfont(int x, int y, int fontheight, int rotation, int, int, const std::string&,
                   const std::string& content) override {
    // Must stay sorted from tallest to shortest, because the search below stops at the first font
    // that fits.
    static const struct {
      const char* name;
      int height;
    } fonts[] = {{"5", 48}, {"4", 32}, {"3", 24}, {"2", 20}, {"1", 12}};
    // Heights under 12 match no entry and keep this smallest font; their multiple then comes out
    // as 0 and is raised to 1.
    const auto* font = &fonts[4];
    for (const auto& f : fonts)
      if (fontheight >= f.height) {
        font = &f;
        break;
      }
    // Height 100 picks font "5" and 100 / 48 = 2, so the text is 96 high; height 40 picks font "4"
    // at multiple 1, so it is 32 high.
    int mul = fontheight / font->height;
    mul = mul < 1 ? 1 : (mul > 10 ? 10 : mul);
    // Adding 360 is needed because % keeps the sign in C++: -90 becomes 270. Other angles drop to
    // the quarter turn below, so 100 becomes 90.
    int rot = ((rotation % 360 + 360) % 360) / 90 * 90;
    Line("TEXT " + std::to_string(x) + "," + std::to_string(y) + ",\"" + font->name + "\"," + std::to_string(rot) +
         "," + std::to_string(mul) + "," + std::to_string(mul) + "," + Quoted(content));
  }
  void printlabel(const std::string& set, const std::string& copy) override {
    Line("PRINT " + Num(set, "set") + "," + Num(copy, "copy"));
  }
  void closeport() override { port_.Close(); }

 private:
  // Strips spaces only; a text of nothing but spaces becomes empty, which Num then refuses.
  static std::string Trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
  }
  // A number as the command language takes it; anything else could change the command.
  static std::string Num(const std::string& v, const char* what) {
    const std::string t = Trimmed(v);
    bool digits = false, ok = !t.empty();
    for (std::size_t i = 0; ok && i < t.size(); ++i) {
      const char c = t[i];
      if (c >= '0' && c <= '9')
        digits = true;
      else if (!(c == '.' || (c == '-' && i == 0)))
        ok = false;
    }
    // At least one digit is required, so "-" or "." alone fails. The message shows the value as it
    // was given, before trimming.
    if (!ok || !digits) throw ELabelPrinterError(std::string("Invalid ") + what + " \"" + v + "\" for the printer");
    return t;
  }
  // A quote inside a quoted text is written \["].
  static std::string Quoted(const std::string& v) {
    std::string out = "\"";
    // Escaping runs after the conversion, so the added characters are not converted themselves.
    // The text 5"A is sent as "5\["]A".
    for (char c : PrinterText(v)) {
      if (c == '"')
        out += "\\[\"]";
      else
        out += c;
    }
    return out + "\"";
  }
  void Line(const std::string& command) { port_.Write(command + "\r\n"); }

  TPrinterPort port_;
};

} // namespace

std::unique_ptr<TTscLib> CreateTscJournal(const std::string& journalPath) {
  return std::make_unique<TTscJournal>(journalPath);
}

std::unique_ptr<TTscLib> CreateTscEmitter() { return std::make_unique<TTsplEmitter>(); }

std::unique_ptr<TTscLib> CreateTscLib() {
  // A variable that is set but empty counts as unset and gives the emitter.
  if (const char* j = std::getenv("QX_LABEL_JOURNAL"); j && *j) return CreateTscJournal(j);
  return CreateTscEmitter();
}

} // namespace qx::labelprint
