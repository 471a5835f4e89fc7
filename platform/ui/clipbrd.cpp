// The clipboard object: open/close bracketing, registered formats, component images.
#include "ui/clipbrd.h"

#include <map>

#include "rtl/filer.h"

namespace {
std::map<std::string, UINT>& FormatNames() {
  static std::map<std::string, UINT> names;
  return names;
}
} // namespace

UINT RegisterClipboardFormat(const std::string& Name) {
  auto& names = FormatNames();
  for (auto& [n, id] : names)
    if (SameText(n, Name)) return id;
  UINT id = 0xC000 + UINT(names.size());
  names[Name] = id;
  return id;
}

std::string ClipboardFormatName(UINT Format) {
  for (auto& [n, id] : FormatNames())
    if (id == Format) return n;
  return "";
}

const UINT CF_COMPONENT = RegisterClipboardFormat("Component");

void TClipboard::Open() {
  if (FOpenRefCount++ == 0) FEmptied = false;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0 && FEmptied) Publish();
}

void TClipboard::SetComponent(TComponent* Component) {
  if (!Component) return;
  TMemoryStream ms;
  WriteComponentToStream(&ms, Component);
  SetBytes(CF_COMPONENT, std::string(static_cast<const char*>(ms.Memory()), size_t(ms.Size())));
}

TComponent* TClipboard::GetComponent(TComponent* Owner, TComponent* Parent) {
  std::string data = GetBytes(CF_COMPONENT);
  if (data.empty()) return nullptr;
  TMemoryStream ms;
  ms.WriteBuffer(data.data(), int32_t(data.size()));
  ms.SetPosition(0);
  TComponent* c = ReadComponentFromStream(&ms, nullptr);
  if (!c) return nullptr;
  try {
    if (Owner) Owner->InsertComponent(c);
    if (Parent) c->SetParentComponent(Parent);
  } catch (...) {
    c->Free();
    throw;
  }
  return c;
}

TClipboard* Clipboard() {
  static std::unique_ptr<TClipboard> clip(new TClipboard);
  return clip.get();
}

QX_IMPLEMENT_CLASS(TClipboard, "Clipbrd")
