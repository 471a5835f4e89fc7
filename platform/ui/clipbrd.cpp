// The clipboard object: open/close bracketing, registered formats, component images.
// The system clipboard sits behind TClipboardBackend (qt/qtclipbrd.cpp).
#include "ui/clipbrd.h"

#include <algorithm>
#include <map>

#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "uiprivate.h"

// Keeps clipboard content in two places: Staged collects what the program sets, and the back end
// holds what has been published. A setter calls Adding, changes Staged and calls Added, which
// publishes at once, or waits for the outermost Close when the clipboard is open. Reading goes to
// the back end, so content set between Open and Close can't be read back until it is published.
// Registered formats are known by number inside the program and by a private type name outside it.
struct TClipboardData {
  std::unique_ptr<TClipboardBackend> Backend;
  TClipboardContent Staged; // what the next Publish hands over
};

namespace {
std::map<std::string, UINT>& FormatNames() {
  static std::map<std::string, UINT> names;
  return names;
}

// Registered formats travel as "application/x-qx-" and the lower-case name.
const std::string PrivatePrefix = "application/x-qx-";
// An empty result means the number was not registered, and callers test for that.
std::string MimeOf(UINT Format) {
  std::string name = ClipboardFormatName(Format);
  return name.empty() ? std::string() : PrivatePrefix + AnsiLowerCase(name);
}
} // namespace

// Names match without regard to case and keep their first number. New numbers count up from 0xC000
// by the size of the map, which stays unique because entries are not removed. They depend on the
// order of registration, so what travels between programs is the name.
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

TClipboard::TClipboard() : TClipboard(CreateClipboardBackend()) {}
TClipboard::TClipboard(std::unique_ptr<TClipboardBackend> Backend) : FData(std::make_unique<TClipboardData>()) {
  FData->Backend = std::move(Backend);
}
TClipboard::~TClipboard() = default;

// Calls nest; only the outermost Open starts a new round of changes, and only the matching Close
// ends it.
void TClipboard::Open() {
  if (FOpenRefCount++ == 0) FEmptied = false;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  // FEmptied tells whether something was cleared or set while open; opening and closing without a
  // change leaves the system clipboard alone.
  if (--FOpenRefCount == 0 && FEmptied) Publish();
}

void TClipboard::Clear() {
  FData->Staged = TClipboardContent();
  if (FOpenRefCount == 0)
    FData->Backend->Clear();
  else
    FEmptied = true;
}

// Before a Set: outside Open the content starts afresh; the first Set after Open empties it.
void TClipboard::Adding() {
  if (FOpenRefCount == 0)
    FData->Staged = TClipboardContent();
  else if (!FEmptied)
    Clear();
}

// After a Set: outside Open the content goes to the system clipboard at once.
void TClipboard::Added() {
  if (FOpenRefCount == 0)
    Publish();
  else
    FEmptied = true;
}

void TClipboard::Publish() {
  TClipboardContent content = std::move(FData->Staged);
  FData->Staged = TClipboardContent();
  // Reset before the back end is called, so a later Close doesn't publish the same round twice.
  FEmptied = false;
  FData->Backend->Publish(std::move(content));
}

bool TClipboard::HasFormat(UINT Format) const {
  const TClipboardBackend& b = *FData->Backend;
  switch (Format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return b.HasText();
    case CF_BITMAP: return b.HasPicture();
    default: {
      std::string mime = MimeOf(Format);
      return !mime.empty() && b.HasData(mime);
    }
  }
}

int TClipboard::FormatCount() const {
  int n = 0;
  while (Formats(n)) ++n;
  return n;
}

// Private types found on the clipboard are registered on the way, so a format put there by another
// program gets a number here as well.
UINT TClipboard::Formats(int Index) const {
  if (Index < 0) return 0;
  const TClipboardBackend& b = *FData->Backend;
  std::vector<UINT> list;
  if (b.HasText()) list.push_back(CF_TEXT);
  if (b.HasPicture()) list.push_back(CF_BITMAP);
  for (const std::string& type : b.DataTypes())
    if (type.compare(0, PrivatePrefix.size(), PrivatePrefix) == 0)
      list.push_back(RegisterClipboardFormat(type.substr(PrivatePrefix.size())));
  return size_t(Index) < list.size() ? list[size_t(Index)] : 0;
}

std::string TClipboard::AsText() const {
  const TClipboardBackend& b = *FData->Backend;
  return b.HasText() ? b.Text() : std::string();
}

void TClipboard::SetAsText(const std::string& Value) {
  Adding();
  FData->Staged.HasText = true;
  FData->Staged.Text = Value;
  Added();
}

void TClipboard::SetBytes(UINT Format, const std::string& Data) {
  std::string mime = MimeOf(Format);
  // Thrown before Adding, so a format that isn't registered doesn't disturb what is already
  // staged.
  if (mime.empty()) throw EInvalidOperation("Clipboard format " + std::to_string(Format) + " is not registered");
  Adding();
  auto& data = FData->Staged.Data;
  // Setting a format twice in one round replaces its data and keeps one entry.
  auto it = std::find_if(data.begin(), data.end(), [&](const auto& d) { return d.first == mime; });
  if (it == data.end())
    data.emplace_back(mime, Data);
  else
    it->second = Data;
  Added();
}

std::string TClipboard::GetBytes(UINT Format) const {
  const TClipboardBackend& b = *FData->Backend;
  std::string mime = MimeOf(Format);
  if (mime.empty() || !b.HasData(mime)) return "";
  return b.Data(mime);
}

void TClipboard::SetBitmap(const TBitmap* Bitmap) {
  if (!Bitmap || Bitmap->GetEmpty()) return;
  Adding();
  FData->Staged.Picture = Bitmap->Image();
  Added();
}

bool TClipboard::GetBitmap(TBitmap* Bitmap) const {
  const TClipboardBackend& b = *FData->Backend;
  if (!Bitmap || !b.HasPicture()) return false;
  TPixelBuffer pixels;
  if (!b.Picture(pixels) || pixels.Empty()) return false;
  Bitmap->SetSize(pixels.Width, pixels.Height);
  Bitmap->Image() = std::move(pixels);
  return true;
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
  // Writing left the position at the end; reading has to begin at the start.
  ms.SetPosition(0);
  TComponent* c = ReadComponentFromStream(&ms, nullptr);
  if (!c) return nullptr;
  try {
    if (Owner) Owner->InsertComponent(c);
    if (Parent) c->SetParentComponent(Parent);
  } catch (...) {
    // If joining the owner or parent fails, the new component is freed here, since the caller gets
    // no pointer to it.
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
