// Reference fixups across roots, global component lookup, component streams and stream
// conversions.
#include <algorithm>
#include <map>

#include "filer_internal.h"
#include "rtl/filer.h"

namespace {

struct TGlobalFixup {
  TPersistent* Instance;
  PPropInfo Prop;
  TComponent* Root;
  std::string RootName;
  std::string Path;
};

std::vector<TGlobalFixup>& GlobalFixups() {
  static std::vector<TGlobalFixup> L;
  return L;
}

std::map<int, TFindGlobalComponent>& GlobalFinders() {
  static std::map<int, TFindGlobalComponent> M;
  return M;
}

} // namespace

// Drops the waiting references of a component that is freed (the root they belong to, or the
// component whose property waits).
class TFixupGuard : public TComponent {
  QX_CLASS(TFixupGuard, TComponent)
  TFixupGuard() : TComponent(nullptr) {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    std::erase_if(GlobalFixups(), [AComponent](const TGlobalFixup& F) {
      return F.Root == AComponent || F.Instance == static_cast<TPersistent*>(AComponent);
    });
  }
};
QX_IMPLEMENT_CLASS(TFixupGuard, "Classes")

namespace {

TFixupGuard* Guard() {
  // Lives for the whole run: roots may be freed during program exit.
  static TFixupGuard* G = new TFixupGuard();
  return G;
}

} // namespace

void filer_internal::AddGlobalFixup(TPersistent* Instance, PPropInfo Prop, TComponent* Root,
                                    const std::string& RootName, const std::string& Path) {
  if (Root) Root->FreeNotification(Guard());
  if (auto* C = dynamic_cast<TComponent*>(Instance)) C->FreeNotification(Guard());
  GlobalFixups().push_back({Instance, Prop, Root, RootName, Path});
}

int RegisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  static int NextId = 0;
  GlobalFinders()[++NextId] = std::move(Proc);
  return NextId;
}

void UnRegisterFindGlobalComponentProc(int Id) { GlobalFinders().erase(Id); }

TComponent* FindGlobalComponent(const std::string& Name) {
  for (auto It = GlobalFinders().rbegin(); It != GlobalFinders().rend(); ++It)
    if (TComponent* C = It->second(Name)) return C;
  return nullptr;
}

TComponent* FindNestedComponent(TComponent* Root, const std::string& NamePath) {
  TComponent* Current = Root;
  size_t Start = 0;
  bool First = true;
  while (Current) {
    size_t Dot = NamePath.find('.', Start);
    std::string Seg = NamePath.substr(Start, Dot == std::string::npos ? std::string::npos : Dot - Start);
    if (Seg.empty()) return nullptr;
    TComponent* Next;
    if (SameText(Seg, "Owner"))
      Next = Current->Owner();
    else
      Next = Current->FindComponent(Seg);
    // "Form1.Button1" inside Form1 itself.
    if (!Next && First && Dot != std::string::npos && SameText(Seg, Current->Name())) Next = Current;
    Current = Next;
    First = false;
    if (Dot == std::string::npos) break;
    Start = Dot + 1;
  }
  return Current;
}

void GlobalFixupReferences() {
  auto& L = GlobalFixups();
  for (size_t I = 0; I < L.size();) {
    TGlobalFixup F = L[I];
    TComponent* R = FindGlobalComponent(F.RootName);
    if (!R) {
      ++I;
      continue;
    }
    L.erase(L.begin() + static_cast<std::ptrdiff_t>(I));
    TComponent* Target = F.Path.empty() ? R : FindNestedComponent(R, F.Path);
    if (!Target) continue;
    try {
      SetObjectProp(F.Instance, F.Prop, Target);
    } catch (const Exception&) {
      // A component of the wrong class: the reference stays empty, as an unresolved one does.
    }
  }
}

void RemoveFixupReferences(TComponent* Root, const std::string& RootName) {
  std::erase_if(GlobalFixups(), [&](const TGlobalFixup& F) {
    return (!Root || F.Root == Root) && (RootName.empty() || SameText(F.RootName, RootName));
  });
}

void GetFixupReferenceNames(TComponent* Root, TStrings* Names) {
  for (const auto& F : GlobalFixups())
    if (F.Root == Root && Names->IndexOf(F.RootName) < 0) Names->Add(F.RootName);
}

int PendingFixupCount() { return static_cast<int>(GlobalFixups().size()); }

// ---- Component streams ----------------------------------------------------------------

namespace {

std::string ReadRest(TStream* S) {
  std::string Out;
  char Buf[8192];
  for (;;) {
    int32_t N = S->Read(Buf, sizeof Buf);
    if (N <= 0) break;
    Out.append(Buf, static_cast<size_t>(N));
  }
  return Out;
}

void WriteAll(TStream* S, const std::string& Data) {
  if (!Data.empty()) S->WriteBuffer(Data.data(), static_cast<int32_t>(Data.size()));
}

} // namespace

// Skips the resource header of a binary form file when the stream stands at one.
void SkipResourceHeader(TStream* Stream) {
  uint8_t B = 0;
  if (Stream->Read(&B, 1) != 1) throw EReadError("Stream read error");
  if (B != 0xFF) {
    Stream->Seek(-1, soFromCurrent);
    return;
  }
  uint8_t T[2];
  Stream->ReadBuffer(T, 2);
  if (T[0] != 10 || T[1] != 0) throw EInvalidImage("Invalid stream format");
  int N = 0;
  do {
    Stream->ReadBuffer(&B, 1);
    if (++N > 256) throw EInvalidImage("Invalid stream format");
  } while (B != 0);
  uint8_t F[6];
  Stream->ReadBuffer(F, 6);
  if (F[0] != 0x30 || F[1] != 0x10) throw EInvalidImage("Invalid stream format");
}

namespace {

void WriteResourceHeader(TStream* Stream, const std::string& ResName, int64_t& SizePos) {
  std::string H = "\xFF\x0A";
  H += '\0';
  std::string Name = UpperCase(ResName.substr(0, 63));
  H += Name;
  H += '\0';
  H += "\x30\x10";
  WriteAll(Stream, H);
  SizePos = Stream->Position();
  uint32_t Zero = 0;
  Stream->WriteBuffer(&Zero, 4);
}

void FixupResourceHeader(TStream* Stream, int64_t SizePos) {
  int64_t End = Stream->Position();
  uint32_t Size = static_cast<uint32_t>(End - SizePos - 4);
  uint8_t B[4] = {uint8_t(Size), uint8_t(Size >> 8), uint8_t(Size >> 16), uint8_t(Size >> 24)};
  Stream->SetPosition(SizePos);
  Stream->WriteBuffer(B, 4);
  Stream->SetPosition(End);
}

} // namespace

TComponent* ReadComponentFromStream(TStream* Stream, TComponent* Instance) {
  TReader R(Stream);
  return R.ReadRootComponent(Instance);
}

void WriteComponentToStream(TStream* Stream, TComponent* Instance) {
  WriteDescendentToStream(Stream, Instance, nullptr);
}

void WriteDescendentToStream(TStream* Stream, TComponent* Instance, TComponent* Ancestor) {
  TWriter W(Stream);
  W.WriteDescendent(Instance, Ancestor);
}

TComponent* ReadComponentRes(TStream* Stream, TComponent* Instance) {
  SkipResourceHeader(Stream);
  return ReadComponentFromStream(Stream, Instance);
}

void WriteComponentRes(TStream* Stream, const std::string& ResName, TComponent* Instance) {
  WriteDescendentRes(Stream, ResName, Instance, nullptr);
}

void WriteDescendentRes(TStream* Stream, const std::string& ResName, TComponent* Instance, TComponent* Ancestor) {
  int64_t SizePos;
  WriteResourceHeader(Stream, ResName, SizePos);
  WriteDescendentToStream(Stream, Instance, Ancestor);
  FixupResourceHeader(Stream, SizePos);
}

void ObjectBinaryToText(TStream* Input, TStream* Output) {
  std::string Text;
  try {
    Text = qx::rtl::ObjectBinaryToText(ReadRest(Input));
  } catch (const qx::rtl::EFormImageError& E) { throw EReadError(E.what()); }
  WriteAll(Output, Text);
}

void ObjectTextToBinary(TStream* Input, TStream* Output) {
  std::string Bin;
  try {
    Bin = qx::rtl::ObjectTextToBinary(ReadRest(Input));
  } catch (const qx::rtl::EFormImageError& E) { throw EParserError(E.what()); }
  WriteAll(Output, Bin);
}

void ObjectResourceToText(TStream* Input, TStream* Output) {
  std::string Text;
  try {
    Text = qx::rtl::ObjectResourceToText(ReadRest(Input));
  } catch (const qx::rtl::EFormImageError& E) { throw EReadError(E.what()); }
  WriteAll(Output, Text);
}

void ObjectTextToResource(TStream* Input, TStream* Output) {
  std::string Bin;
  try {
    Bin = qx::rtl::ObjectTextToResource(ReadRest(Input));
  } catch (const qx::rtl::EFormImageError& E) { throw EParserError(E.what()); }
  WriteAll(Output, Bin);
}

// Non-visual components keep their place on the design surface in DesignInfo;
// the words are written as Left and Top when they differ from the ancestor's.
void TComponent::DefineProperties(TFiler* Filer) {
  int32_t Info = 0;
  if (auto* Ancestor = dynamic_cast<TComponent*>(Filer->Ancestor())) Info = Ancestor->FDesignInfo;
  auto word = [](int32_t V, int Shift) { return static_cast<uint16_t>(static_cast<uint32_t>(V) >> Shift); };
  auto setWord = [this](int Shift, int64_t V) {
    uint32_t Bits = static_cast<uint32_t>(FDesignInfo) & ~(0xFFFFu << Shift);
    FDesignInfo = static_cast<int32_t>(Bits | (static_cast<uint32_t>(static_cast<uint16_t>(V)) << Shift));
  };
  Filer->DefineProperty(
      "Left", [setWord](TReader* R) { setWord(0, R->ReadInteger()); },
      [this, word](TWriter* W) { W->WriteInteger(word(FDesignInfo, 0)); }, word(FDesignInfo, 0) != word(Info, 0));
  Filer->DefineProperty(
      "Top", [setWord](TReader* R) { setWord(16, R->ReadInteger()); },
      [this, word](TWriter* W) { W->WriteInteger(word(FDesignInfo, 16)); }, word(FDesignInfo, 16) != word(Info, 16));
}
