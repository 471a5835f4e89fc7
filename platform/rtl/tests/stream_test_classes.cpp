/*
 * Registers small component classes with the streaming system and turns components into images and
 * back. The property tables decide what a writer emits, GetChildren decides which components it
 * visits, and DefineProperties adds values that have no published property. ImageOf and ImageText
 * go from a live component to bytes or text; ReadText goes the other way. Controls keep a parent
 * link apart from ownership, and both ends of that link change together. Loaded calls are
 * collected in one process-wide log.
 */
#include "stream_test_classes.h"

#include <algorithm>

// Built on first call, so it can be used by the static ColorNames object below whatever the
// initialization order. The full 32-bit range leaves room for negative colors such as -16777211.
PTypeInfo TypeInfo_TTestColor() {
  static PTypeInfo T = MakeOrdinalType(tkInteger, "TTestColor", otSLong, INT32_MIN, INT32_MAX);
  return T;
}

// One list for the whole process: entries pile up across tests until a caller clears them.
std::vector<std::string>& LoadedLog() {
  static std::vector<std::string> L;
  return L;
}

TTestControl::TTestControl(TComponent* AOwner)
    : TComponent(AOwner), FLines(new TStringList()), FColumns(new TCollection(TTestColumn::StaticClass())) {}

TTestControl::~TTestControl() {
  // Children are only unlinked here, not deleted. Without this, a child that outlives its parent
  // would later erase itself from a list that no longer exists.
  for (TTestControl* C : std::vector<TTestControl*>(FControls)) C->FParentControl = nullptr;
  if (FParentControl) std::erase(FParentControl->FControls, this);
  delete FLines;
  delete FColumns;
}

void TTestControl::SetWidth(int V) {
  if (V < 0) throw EInvalidOperation("Width must not be negative");
  FWidth = V;
}

void TTestControl::SetParentControl(TTestControl* P) {
  // Detaching first means that setting the same parent again moves the control to the end of the
  // list instead of listing it twice.
  if (FParentControl) std::erase(FParentControl->FControls, this);
  FParentControl = P;
  if (P) P->FControls.push_back(this);
}

// A component that is not a TTestControl casts to null, which leaves the control without a parent.
void TTestControl::SetParentComponent(TComponent* Value) { SetParentControl(dynamic_cast<TTestControl*>(Value)); }

void TTestControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TTestControl* C : FControls)
    if (C->Owner() == Root) Proc(C);
}

void TTestControl::SetChildOrder(TComponent* Child, int Order) {
  // A null or unrelated Child is not found, and the order stays as it was.
  auto It = std::find(FControls.begin(), FControls.end(), Child);
  if (It == FControls.end()) return;
  TTestControl* C = *It;
  FControls.erase(It);
  // Clamped after the removal, so size() is the last valid slot: with three controls, Order 9
  // becomes 2 and the control goes to the end.
  Order = std::clamp(Order, 0, static_cast<int>(FControls.size()));
  FControls.insert(FControls.begin() + Order, C);
}

void TTestControl::Loaded() {
  // Sampled before the inherited call, so it shows the state on entry.
  StateSeenLoading = ComponentState().Contains(csLoading);
  TComponent::Loaded();
  LoadedLog().push_back(Name());
}

void TTestControl::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // The last argument tells whether there is anything to write; a zero secret leaves no entry in
  // the image.
  Filer->DefineProperty(
      "Secret", [this](TReader* R) { FSecret = R->ReadInteger(); }, [this](TWriter* W) { W->WriteInteger(FSecret); },
      FSecret != 0);
  Filer->DefineBinaryProperty(
      "Data",
      [this](TStream* S) {
        // The stream's size is the only length there is, so the buffer takes it before reading.
        FData.resize(static_cast<size_t>(S->Size()));
        if (!FData.empty()) S->ReadBuffer(FData.data(), static_cast<int32_t>(FData.size()));
      },
      [this](TStream* S) {
        if (!FData.empty()) S->WriteBuffer(FData.data(), static_cast<int32_t>(FData.size()));
      },
      !FData.empty());
}

void TTestControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Drops the reference so that no pointer to a removed component stays behind.
  if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
}

QX_BEGIN_CLASS(TTestColumn, "StreamTest")
b.Property("Caption", &TTestColumn::FCaption);
// Must match the field's initializer: a value left out of the image keeps what the constructor
// set.
b.Property("Width", &TTestColumn::FWidth).Default(64);
b.Property("Field", &TTestColumn::FField);
QX_END_CLASS(TTestColumn)

QX_BEGIN_CLASS(TTestControl, "StreamTest")
b.Property("Left", &TTestControl::FLeft).Default(0);
b.Property("Top", &TTestControl::FTop).Default(0);
// Read straight from the field but written through SetWidth, so a negative width in an image
// raises while it is being read.
b.Property("Width", &TTestControl::FWidth, &TTestControl::SetWidth).Default(75);
b.Property("Caption", &TTestControl::FCaption);
b.Property("Align", &TTestControl::FAlign).Default(taNone);
b.Property("Style", &TTestControl::FStyle).Default(TTestStyles{});
b.Property("Visible", &TTestControl::FVisible).Default(true);
b.Property("Ratio", &TTestControl::FRatio);
b.Property("Big", &TTestControl::FBig);
b.Property("Value", &TTestControl::FValue);
b.Property("Lines", &TTestControl::FLines);
b.Property("Columns", &TTestControl::FColumns);
b.Property("Buddy", &TTestControl::FBuddy, &TTestControl::SetBuddy);
b.Property("Hint", &TTestControl::GetHint, &TTestControl::SetHint).Stored(&TTestControl::IsHintStored);
// The field is a plain int; this explicit type is what ties it to the color names registered
// below.
b.Property("Color", &TTestControl::FColor).Default(0).Type(&TypeInfo_TTestColor);
b.Event("OnClick", &TTestControl::FOnClick);
QX_END_CLASS(TTestControl)

void TTestForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TTestControl::GetChildren(Proc, Root);
  // Adds owned components that have no parent, such as timers. A control reports HasParent even
  // while its parent is null, so one that was never given a parent is visited by neither step.
  for (int I = 0; I < ComponentCount(); ++I)
    if (!Components(I)->HasParent()) Proc(Components(I));
}

QX_BEGIN_CLASS(TTestForm, "StreamTest")
b.Method<&TTestForm::FormClick>("FormClick");
b.Method<&TTestForm::OtherClick>("OtherClick");
QX_END_CLASS(TTestForm)

QX_IMPLEMENT_CLASS(TTestChildForm, "StreamTest")

void TTestFrame::AfterConstruction() {
  TTestControl::AfterConstruction();
  // Done after construction, when the object already has its final class; inside the constructor a
  // descendant would still look like a TTestFrame.
  InitInheritedComponent(this, TTestControl::StaticClass());
}

QX_IMPLEMENT_CLASS(TTestFrame, "StreamTest")

void TTestTimer::Loaded() {
  TComponent::Loaded();
  LoadedLog().push_back(Name());
}

QX_BEGIN_CLASS(TTestTimer, "StreamTest")
b.Property("Interval", &TTestTimer::FInterval).Default(1000);
b.Property("Enabled", &TTestTimer::FEnabled).Default(true);
b.Property("Target", &TTestTimer::FTarget);
b.Event("OnTimer", &TTestTimer::FOnTimer);
QX_END_CLASS(TTestTimer)

void TTestModule::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // No filter on parent or Root: whatever the module owns is visited.
  for (int I = 0; I < ComponentCount(); ++I) Proc(Components(I));
}

QX_IMPLEMENT_CLASS(TTestModule, "StreamTest")

namespace {
// clBlack / clRed / clWindow style names for the Color property.
struct TColorNames {
  TColorNames() {
    // Runs during static initialization, before any test. Both converters return false for a value
    // without a name and leave the output untouched.
    RegisterIntegerConsts(
        TypeInfo_TTestColor(),
        [](const std::string& S, int64_t& V) {
          if (S == "clRed")
            V = 0xFF;
          else if (S == "clWindow")
            V = -16777211;
          else
            return false;
          return true;
        },
        [](int64_t V, std::string& S) {
          if (V == 0xFF)
            S = "clRed";
          else if (V == -16777211)
            S = "clWindow";
          else
            return false;
          return true;
        });
  }
} ColorNames;
} // namespace

std::string ImageOf(TComponent* C, TComponent* Ancestor) {
  TMemoryStream M;
  WriteDescendentToStream(&M, C, Ancestor);
  std::string S(static_cast<size_t>(M.Size()), '\0');
  // Writing left the position at the end, so reading back needs a rewind.
  M.SetPosition(0);
  if (!S.empty()) M.ReadBuffer(S.data(), static_cast<int32_t>(S.size()));
  return S;
}

std::string ImageText(TComponent* C, TComponent* Ancestor) { return qx::rtl::ObjectBinaryToText(ImageOf(C, Ancestor)); }

TComponent* ReadText(const std::string& Text, TComponent* Root, const std::function<void(TReader&)>& Setup) {
  TStringStream S(qx::rtl::ObjectTextToBinary(Text));
  TReader R(&S);
  // Setup has to run before the read, or its handlers would miss the events.
  if (Setup) Setup(R);
  return R.ReadRootComponent(Root);
}
