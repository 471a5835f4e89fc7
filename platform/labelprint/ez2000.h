// The second maker's label printer library: command lines sent as text plus
// two text-out calls.
#pragma once

#include <memory>
#include <string>

namespace qx::labelprint {

class TEz2000Lib {
 public:
  virtual ~TEz2000Lib() = default;
  virtual void openport(const std::string& port) = 0;
  virtual void sendcommand(const std::string& command) = 0;
  virtual void ecTextOut(int x, int y, int h, const std::string& font, const std::string& text, int w, int thick) = 0;
  virtual void ecTextOutR(int x, int y, int h, const std::string& font, const std::string& text, int w, int thick,
                          int rotation) = 0;
  virtual void closeport() = 0;
};

// The journal when QX_LABEL_JOURNAL names a file, else the command emitter.
std::unique_ptr<TEz2000Lib> CreateEz2000Lib();
std::unique_ptr<TEz2000Lib> CreateEz2000Journal(const std::string& journalPath);
std::unique_ptr<TEz2000Lib> CreateEz2000Emitter();

} // namespace qx::labelprint
