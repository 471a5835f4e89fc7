// The clipboard: text, pictures, component images and private formats.
#pragma once
#include <memory>
#include <string>

#include "ui/graphics.h"
#include "rtl/classes.h"

enum : UINT { CF_TEXT = 1, CF_BITMAP = 2, CF_UNICODETEXT = 13 };
// Registered formats are numbered from 0xC000 up, one per name; on the clipboard a
// format named N travels as the MIME type "application/x-qx-N".
UINT RegisterClipboardFormat(const std::string& Name);
std::string ClipboardFormatName(UINT Format); // "" for unknown numbers
// Component images (the binary form image of a component and its children).
extern const UINT CF_COMPONENT;

struct TClipboardData;    // private: the system clipboard and the data gathered between Open and Close
struct TClipboardBackend; // private: the system clipboard

class TClipboard : public TPersistent {
  QX_CLASS(TClipboard, TPersistent)
  TClipboard();
  // A clipboard object over another store than the system clipboard.
  explicit TClipboard(std::unique_ptr<TClipboardBackend> Backend);
  ~TClipboard() override;
  // Between Open and Close every Set adds a format; outside, each Set replaces the content.
  void Open();
  void Close();
  void Clear();
  bool HasFormat(UINT Format) const;
  int FormatCount() const;
  UINT Formats(int Index) const;

  std::string AsText() const;
  void SetAsText(const std::string& Value);
  void SetBytes(UINT Format, const std::string& Data);
  std::string GetBytes(UINT Format) const; // "" when absent
  void SetBitmap(const TBitmap* Bitmap);
  bool GetBitmap(TBitmap* Bitmap) const; // false when the clipboard holds no picture

  // Writes Component (with its children) as a component image.
  void SetComponent(TComponent* Component);
  // Reads the component image back: a new component owned by Owner, with Parent as its
  // parent component; null when the clipboard holds none.
  TComponent* GetComponent(TComponent* Owner, TComponent* Parent);

 private:
  void Adding();
  void Publish();
  void Added();
  int FOpenRefCount = 0;
  bool FEmptied = false;
  std::unique_ptr<TClipboardData> FData;
};

// The application's clipboard object.
TClipboard* Clipboard();
