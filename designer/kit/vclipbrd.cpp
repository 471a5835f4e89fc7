/*
 * Copies components as streamed items and pastes them back. The board keeps two parallel lists:
 * one stream per component and one stream of extra bytes beside it. Copying fills them with
 * StartContent and AddItem, then Commit packs them into a TTmpClipComponent carrier, puts that on
 * the system clipboard and empties the lists. Pasting runs the other way: Load unpacks the
 * carrier, and repeated ReadNext calls rebuild one item each, renaming components that clash in
 * the new owner. The lists own their streams, while the carrier only borrows them or hands them
 * over.
 */
#include "kit/vclipbrd.h"

#include <cctype>
#include <map>
#include <unordered_set>

#include "rtl/filer.h"
#include "rtl/sysutils.h"

namespace qxkit {

QX_IMPLEMENT_CLASS(TQXStream, "VClipbrd")
QX_IMPLEMENT_CLASS(TTmpClipComponent, "VClipbrd")
QX_IMPLEMENT_CLASS(TQXclipBoard, "VClipbrd")

namespace {

std::string Lower(std::string S) {
  // The cast keeps bytes above 127 from reaching tolower as negative values, which would be
  // undefined behaviour.
  for (char& c : S) c = char(std::tolower(uint8_t(c)));
  return S;
}

// Rewinds From first, so the copy is complete wherever the caller had left it, and rewinds To
// last, so its next reader starts at byte 0.
void CopyWhole(TStream* From, TStream* To) {
  From->SetPosition(0);
  int64_t size = From->Size();
  if (size > 0) To->CopyFrom(From, size);
  To->SetPosition(0);
}

// A byte block: the binary value type, a 32-bit length, the bytes.
void WriteBlock(TWriter* Writer, TMemoryStream* Stream) {
  Writer->WriteValue(vaBinary);
  // The length and bytes go straight to the underlying stream, so the value type still held in the
  // writer's buffer must be flushed out first or it would land after them.
  Writer->FlushBuffer();
  uint32_t size = uint32_t(Stream->Size());
  Writer->Stream()->WriteBuffer(&size, 4);
  if (size) Writer->Stream()->WriteBuffer(Stream->Memory(), int32_t(size));
}

void ReadBlock(TReader* Reader, TMemoryStream* Stream) {
  if (Reader->ReadValue() != vaBinary) throw EReadError("Invalid stream format");
  uint32_t size = 0;
  TStream* s = Reader->Stream();
  s->ReadBuffer(&size, 4);
  // The length is checked against what is left in the stream before the string is allocated, so a
  // damaged length raises a read error instead of asking for up to 4 GB.
  if (int64_t(size) > s->Size() - s->Position()) throw EReadError("Stream read error");
  std::string bytes(size, '\0');
  if (size) s->ReadBuffer(bytes.data(), int32_t(size));
  if (size) Stream->WriteBuffer(bytes.data(), int32_t(size));
  Stream->SetPosition(0);
}

template <class S>
void ReadBlocks(TReader* Reader, std::vector<TMemoryStream*>& List, const char* Label) {
  Reader->ReadListBegin();
  while (!Reader->EndOfList()) {
    Reader->ReadString(); // the element's label
    auto* s = new S;
    // Listed before it is filled: if ReadBlock throws, the stream can still be found and freed
    // through the list.
    List.push_back(s);
    ReadBlock(Reader, s);
  }
  Reader->ReadListEnd();
}

// Names made unique in one owner without a walk per candidate.
class TNamer {
 public:
  explicit TNamer(TComponent* Owner) {
    for (int i = 0; Owner && i < Owner->ComponentCount(); ++i)
      if (!Owner->Components(i)->Name().empty()) FUsed.insert(Lower(Owner->Components(i)->Name()));
  }
  bool Used(const std::string& Name) const { return FUsed.count(Lower(Name)) > 0; }
  void Take(const std::string& Name) {
    if (!Name.empty()) FUsed.insert(Lower(Name));
  }
  // The first free name of the class, as the kit's unique names make it.
  std::string Unique(const std::string& ClassName) {
    std::string base = ClassName;
    while (!base.empty() && (std::isdigit(uint8_t(base.back())) || base.back() == ' ')) base.pop_back();
    // Longer prefixes are tested first. TQXRptBand gives Band, but with the TQX test ahead of
    // TQXRPT it would give RptBand.
    auto prefixRule = [](const std::string& n) {
      std::string u = UpperCase(n);
      if (u.rfind("TRPT", 0) == 0) return n.substr(4);
      if (u.rfind("TQXRPT", 0) == 0) return n.substr(6);
      if (u.rfind("TQX", 0) == 0) return n.substr(3);
      if (!n.empty() && (n[0] == 'T' || n[0] == 't')) return n.substr(1);
      return n;
    };
    // The counter starts at 0 and stays at the last number given, so a large paste does not walk
    // all the numbers again. For TButton the first name is Button0; the next call finds that taken
    // and moves on to Button1.
    int& next = FNext[Lower(base)];
    std::string name = prefixRule(base + std::to_string(next));
    while (Used(name)) name = prefixRule(base + std::to_string(++next));
    Take(name);
    return name;
  }

 private:
  std::unordered_set<std::string> FUsed;
  std::map<std::string, int> FNext;
};

} // namespace

// Reads the signature, one length byte and then the class name. An empty stream gives an empty
// name, a bad or short header throws. The position is left behind the name, so callers rewind
// before reading the component.
std::string ItemClassName(TStream* Item) {
  Item->SetPosition(0);
  if (Item->Size() == 0) return {};
  char sig[4] = {};
  if (Item->Read(sig, 4) != 4 || std::string(sig, 4) != "TPF0") throw EReadError("");
  uint8_t len = 0;
  if (Item->Read(&len, 1) != 1) throw EReadError("");
  std::string name(len, '\0');
  if (len && Item->Read(name.data(), len) != len) throw EReadError("");
  return name;
}

// ---- TTmpClipComponent ----

TTmpClipComponent::TTmpClipComponent(TComponent* AOwner) : TComponent(AOwner) {}
TTmpClipComponent::~TTmpClipComponent() = default;

void TTmpClipComponent::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineProperty(
      "Data", [this](TReader* R) { ReadData(R); }, [this](TWriter* W) { WriteData(W); }, !Data.empty());
  Filer->DefineProperty(
      "AddData", [this](TReader* R) { ReadAddData(R); }, [this](TWriter* W) { WriteAddData(W); }, !AddData.empty());
}

void TTmpClipComponent::WriteData(TWriter* Writer) {
  Writer->WriteListBegin();
  for (TMemoryStream* s : Data) {
    Writer->WriteString("data");
    WriteBlock(Writer, s);
  }
  Writer->WriteListEnd();
}

void TTmpClipComponent::WriteAddData(TWriter* Writer) {
  Writer->WriteListBegin();
  for (TMemoryStream* s : AddData) {
    Writer->WriteString("AddData");
    WriteBlock(Writer, s);
  }
  Writer->WriteListEnd();
}

void TTmpClipComponent::ReadData(TReader* Reader) { ReadBlocks<TQXStream>(Reader, Data, "data"); }
void TTmpClipComponent::ReadAddData(TReader* Reader) { ReadBlocks<TMemoryStream>(Reader, AddData, "AddData"); }

// ---- TQXclipBoard ----

TQXclipBoard::TQXclipBoard(TClipboard* Clipboard) : FClipboard(Clipboard) {}

TQXclipBoard::~TQXclipBoard() { Clear(); }

void TQXclipBoard::Clear() {
  for (TQXStream* s : Items) s->Free();
  for (TMemoryStream* s : Extras) s->Free();
  Items.clear();
  Extras.clear();
}

void TQXclipBoard::StartContent(TComponent* Component, TStream* Extra) {
  Clear();
  AddItem(Component, Extra);
}

// Both streams enter the lists before writing starts, and a failure removes and frees both, so
// index i in Items and Extras keeps meaning the same component. The exception stops here; the
// caller sees only that Items did not grow.
void TQXclipBoard::AddItem(TComponent* Component, TStream* Extra) {
  auto* item = new TQXStream;
  auto* extra = new TMemoryStream;
  Items.push_back(item);
  Extras.push_back(extra);
  try {
    item->Root = Component->Owner();
    TWriter writer(item, 4096);
    writer.SetRoot(Component->Owner());
    writer.WriteSignature();
    writer.WriteComponent(Component);
    // ReadComponents reads until it meets a list end, so each item has to carry its own.
    writer.WriteListEnd();
    writer.FlushBuffer();
    if (Extra) {
      int64_t pos = Extra->Position();
      CopyWhole(Extra, extra);
      Extra->SetPosition(pos);
    }
  } catch (...) {
    Items.pop_back();
    Extras.pop_back();
    item->Free();
    extra->Free();
  }
}

TClipboard* ClipboardOf(TClipboard* C) { return C ? C : Clipboard(); }

void TQXclipBoard::WriteToSystemClipboard() {
  if (Items.empty()) return;
  TTmpClipComponent carrier(nullptr);
  // X goes in the high half and Y in the low half. An origin of -8, 20 becomes 0xFFF80014, and the
  // int16_t casts on reading turn FFF8 back into -8.
  carrier.SetTag(int((uint32_t(uint16_t(OriginX)) << 16) | uint16_t(OriginY)));
  // The carrier borrows these pointers. Its destructor frees no streams, so the board still owns
  // them afterwards.
  carrier.Data.assign(Items.begin(), Items.end());
  carrier.AddData = Extras;
  ClipboardOf(FClipboard)->SetComponent(&carrier);
}

// The items are cleared only after the write succeeded; on an exception they stay in the board and
// the clipboard is closed before the rethrow.
void TQXclipBoard::Commit() {
  TClipboard* c = ClipboardOf(FClipboard);
  c->Open();
  try {
    WriteToSystemClipboard();
  } catch (...) {
    c->Close();
    throw;
  }
  Clear();
  c->Close();
}

// The current items are replaced only once a whole carrier has been read. An empty clipboard or an
// image of another class leaves them as they were.
void TQXclipBoard::ReadFromSystemClipboard() {
  TClipboard* c = ClipboardOf(FClipboard);
  std::string bytes = c->GetBytes(CF_COMPONENT);
  if (bytes.empty()) return;
  TMemoryStream image;
  image.WriteBuffer(bytes.data(), int32_t(bytes.size()));
  // Only the carrier is read: a component image of another class is not made here.
  if (!SameText(ItemClassName(&image), TTmpClipComponent::StaticClass()->ClassName())) return;
  image.SetPosition(0);
  auto* carrier = new TTmpClipComponent(nullptr);
  try {
    ReadComponentFromStream(&image, carrier);
  } catch (...) {
    for (TMemoryStream* s : carrier->Data) s->Free();
    for (TMemoryStream* s : carrier->AddData) s->Free();
    carrier->Free();
    throw;
  }
  Clear();
  for (TMemoryStream* s : carrier->Data) {
    if (auto* q = dynamic_cast<TQXStream*>(s)) {
      Items.push_back(q);
    } else {
      auto* copy = new TQXStream;
      CopyWhole(s, copy);
      s->Free();
      Items.push_back(copy);
    }
  }
  Extras = carrier->AddData;
  while (Extras.size() < Items.size()) Extras.push_back(new TMemoryStream);
  // Each half is a signed 16-bit coordinate: a group left of or above its parent stays there.
  uint32_t tag = uint32_t(carrier->Tag());
  OriginX = int16_t(tag >> 16);
  OriginY = int16_t(tag & 0xFFFF);
  carrier->Free();
}

void TQXclipBoard::Load() {
  TClipboard* c = ClipboardOf(FClipboard);
  c->Open();
  try {
    ReadFromSystemClipboard();
  } catch (...) {
    c->Close();
    throw;
  }
  c->Close();
  if (!Items.empty()) ReadPosition = 0;
}

std::string TQXclipBoard::ClassNameAt(int Index) {
  if (Index == -1) Index = ReadPosition;
  if (Index < 0 || Index >= Count()) return {};
  return ItemClassName(Items[size_t(Index)]);
}

TComponent* TQXclipBoard::ReadNext(TComponent* Owner, TComponent* Parent, TStream* Extra) {
  if (Items.empty()) return nullptr;
  // Reading past the end repeats the last item: with two items a third call finds position 2 and
  // goes back to 1.
  if (ReadPosition >= Count()) ReadPosition = Count() - 1;
  if (ReadPosition < 0) ReadPosition = 0;
  TComponent* result = ReadItem(Items[size_t(ReadPosition)], Owner, Parent);
  if (Extra) {
    Extra->SetSize(0);
    Extra->SetPosition(0);
    if (size_t(ReadPosition) < Extras.size()) CopyWhole(Extras[size_t(ReadPosition)], Extra);
  }
  ++ReadPosition;
  return result;
}

TComponent* TQXclipBoard::ReadItem(TStream* Item, TComponent* Owner, TComponent* Parent) {
  if (Item->Size() == 0) return nullptr;
  // Called for its check alone: a bad signature throws before the reader is set up.
  ItemClassName(Item);
  NameOwner = Owner;
  Item->SetPosition(0);
  TReader reader(Item, int(Item->Size()) + 1);
  TNamer namer(Owner);
  std::string refused;
  reader.OnSetName = [&](TReader*, TComponent* Component, std::string& Name) {
    if (Name.empty() || namer.Used(Name))
      Name = namer.Unique(Component->ClassName());
    else
      namer.Take(Name);
  };
  reader.OnCreateComponent = [&](TReader*, TClass Class, TComponent*&) {
    if (ClassFilter && !ClassFilter(Class)) {
      refused = "Class " + Class->ClassName() + " not found";
      throw EClassNotFound(refused);
    }
  };
  // Other read errors are marked as handled so that reading can go on. A class refused by
  // ClassFilter is recognised by its message and ends the whole item.
  reader.OnError = [&](TReader*, const std::string& Message, bool& Handled) { Handled = Message != refused; };
  TComponent* first = nullptr;
  std::vector<TComponent*> made;
  try {
    reader.ReadComponents(Owner, Parent, [&](TComponent* C) {
      if (!first) first = C;
      made.push_back(C);
    });
  } catch (...) {
    // Components already built are freed, the latest first, so a failed paste leaves none of them
    // in the owner.
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->Free();
    throw;
  }
  return first;
}

TQXclipBoard* ComponentClipboard() {
  static TQXclipBoard* clipboard = new TQXclipBoard;
  return clipboard;
}

} // namespace qxkit
