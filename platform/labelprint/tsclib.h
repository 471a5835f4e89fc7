// The first maker's label printer library: the entry points the label
// program calls, with their arguments as texts or whole numbers.
#pragma once

#include <memory>
#include <string>

namespace qx::labelprint {

class TTscLib {
 public:
  virtual ~TTscLib() = default;
  virtual void openport(const std::string& printer) = 0;
  virtual void setup(const std::string& width, const std::string& height, const std::string& speed,
                     const std::string& density, const std::string& sensor, const std::string& vertical,
                     const std::string& offset) = 0;
  virtual void clearbuffer() = 0;
  virtual void barcode(const std::string& x, const std::string& y, const std::string& type, const std::string& height,
                       const std::string& readable, const std::string& rotation, const std::string& narrow,
                       const std::string& wide, const std::string& code) = 0;
  virtual void windowsfont(int x, int y, int fontheight, int rotation, int fontstyle, int fontunderline,
                           const std::string& faceName, const std::string& content) = 0;
  virtual void printlabel(const std::string& set, const std::string& copy) = 0;
  virtual void closeport() = 0;
};

// The journal when QX_LABEL_JOURNAL names a file, else the command emitter.
std::unique_ptr<TTscLib> CreateTscLib();
std::unique_ptr<TTscLib> CreateTscJournal(const std::string& journalPath);
std::unique_ptr<TTscLib> CreateTscEmitter();

} // namespace qx::labelprint
