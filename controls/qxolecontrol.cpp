// The ActiveX control host: its identifier and saved state kept through load
// and save, the event bindings cleared on a new identifier, the placeholder,
// and the language's late-bound calls.
#include "controls/qxolecontrol.h"

#include "host/controlevents.h"

#include "host/qxevents.h"
#include "host/qxmethods.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace qxcontrols {

namespace {

// ClearEventBindings empties these along with the twenty numbered events.
const char* const kStandardEvents[] = {"OnClick",    "OnDblClick",  "OnKeyDown",   "OnKeyUp",
                                       "OnKeyPress", "OnMouseDown", "OnMouseMove", "OnMouseUp"};

// The number has two digits, so 7 gives "VOCEvent07". This must match the names published at the
// end of the class table.
std::string EventName(int Index) { return Format("VOCEvent%.2d", {Index}); }

// Marked noreturn so that functions with a result, such as GetPropertyByName, can end in this call
// without a return statement.
[[noreturn]] void NotActive() { throw Exception("OLEObject Not Active!"); }

} // namespace

TQXOleControl::TQXOleControl(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(Left(), Top(), 100, 50); }

void TQXOleControl::SetCLSID(const std::string& V) {
  if (V == FCLSID) return;
  // Handlers bound for the previous control do not apply to another one, so they go first,
  // whatever becomes of the new identifier.
  ClearEventBindings();
  if (ComponentState().Contains(csLoading)) {
    // Kept as read: the form writes the control back unchanged.
    FCLSID = V;
    return;
  }
  // Outside loading the old identifier and its saved data are dropped and no new one is stored. A
  // blank value ends there quietly; any other is reported as unknown.
  FCLSID.clear();
  FControlData.clear();
  Invalidate();
  if (Trim(V).empty()) return;
  // Thrown and caught on the spot because HandleException reports the exception being handled.
  // Without an Application it goes on to the caller.
  try {
    throw Exception("Unknown GUID");
  } catch (...) {
    if (Application)
      Application->HandleException(this);
    else
      throw;
  }
}

void TQXOleControl::ClearEventBindings() {
  auto clear = [this](const std::string& Name) {
    // Only bindings that hold text are written, so untouched events cause no change.
    if (!qxhost::GetEventText(this, Name).empty()) qxhost::SetEventText(this, Name, "");
  };
  for (int i = 0; i < 20; ++i) clear(EventName(i));
  for (const char* name : kStandardEvents) clear(name);
}

Variant TQXOleControl::GetPropertyByName(const std::string&) { NotActive(); }

void TQXOleControl::SetPropertyByName(const std::string&, const Variant&) { NotActive(); }

void TQXOleControl::CallMethod(const std::string&, uint16_t, const Variant&, bool) { NotActive(); }

void TQXOleControl::CallFunction(const std::string&, uint16_t, Variant& Result, const Variant&, bool) {
  // The caller's variable is emptied before the exception, so it does not keep an old value that
  // could pass for a result.
  Result = Variant();
  NotActive();
}

void TQXOleControl::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  // The data is written only when both an identifier and data are present.
  Filer->DefineBinaryProperty(
      "ControlData",
      [this](TStream* S) {
        // The block carries no length of its own: everything from the current position to the end
        // of the stream is taken. An empty remainder leaves FControlData empty.
        const int64_t size = S->Size() - S->Position();
        FControlData.assign(size_t(std::max<int64_t>(0, size)), '\0');
        if (size > 0) S->ReadBuffer(FControlData.data(), int32_t(size));
      },
      [this](TStream* S) {
        if (!FControlData.empty()) S->WriteBuffer(FControlData.data(), int32_t(FControlData.size()));
      },
      !FCLSID.empty() && !FControlData.empty());
}

void TQXOleControl::Paint() {
  TCanvas* c = Canvas();
  const int w = Width(), h = Height();
  c->Brush().SetStyle(bsSolid);
  c->Brush().SetColor(Color());
  c->FillRect(TRect{0, 0, w, h});
  c->Pen().SetWidth(1);
  c->Pen().SetColor(clWhite);
  // Each LineTo goes on from where the last one ended: white along the top and right, then black
  // along the bottom and left.
  c->MoveTo(0, 0);
  c->LineTo(w - 1, 0);
  c->LineTo(w - 1, h - 1);
  c->Pen().SetColor(clBlack);
  c->LineTo(0, h - 1);
  c->LineTo(0, 0);
  // A clear brush lets the caption be drawn without a filled box behind it.
  c->Brush().SetStyle(bsClear);
  c->TextOut(2, 0, "ActiveXControl");
}

// ---- TQXOleEventObj ----------------------------------------------------------------------------------

// Every value goes by reference with its own variant type (0x400C becomes 0x4000 plus the
// value's type when the list is built), and every value comes back.
void TQXOleEventObj::Run(int Index, const std::vector<Variant*>& Values) {
  constexpr int32_t ptVariantByRef = 0x400C;
  std::vector<int32_t> types(Values.size(), ptVariantByRef);
  // The event works on copies; the callback given to Fire writes the parameters back through the
  // caller's pointers.
  std::vector<Variant> values;
  for (Variant* v : Values) values.push_back(*v);
  qxhost::events::Fire(static_cast<TObject*>(this), EventName(Index).c_str(), types, values, 0,
                       [&](qxhost::TQXParamList& l) {
                         for (size_t i = 0; i < Values.size(); ++i) *Values[i] = l.GetValue(int(i));
                       });
}

namespace {

// Turns a run-time index into a template argument. The fold tries 0 to 19 in turn and stops at the
// match, so index 7 binds VOCEvent<7>; an index outside the range leaves Code alone and returns
// false.
template <int... N>
bool VOCHandler(TQXOleEventObj* Obj, int Index, TMethod& Code, std::integer_sequence<int, N...>) {
  return ((Index == N ? (Code = MakeMethod<&TQXOleEventObj::VOCEvent<N>>(Obj), true) : false) || ...);
}

} // namespace

bool TQXOleEventObj::GetEventHandler(const std::string& Name, TMethod& Code) {
  // Names are compared without regard to case, and those that are not numbered events go to the
  // inherited lookup.
  for (int i = 0; i < 20; ++i)
    if (SameText(Name, EventName(i))) return VOCHandler(this, i, Code, std::make_integer_sequence<int, 20>());
  return inherited::GetEventHandler(Name, Code);
}

QX_IMPLEMENT_CLASS(TQXOleEventObj, "QXOleCtrls")

namespace {
// Registered during static initialisation, so the event object class is known before main starts.
[[maybe_unused]] const bool kOleEvents =
    (qxhost::RegisterEventObjClass(TQXOleControl::StaticClass(), &qxhost::MakeEventObj<TQXOleEventObj>), true);
} // namespace

QX_BEGIN_CLASS(TQXOleControl, "QXOleCtrls")
b.Property("CLSID", &TQXOleControl::CLSID, &TQXOleControl::SetCLSID);
b.Property("Configuration", &TQXOleControl::Configuration, &TQXOleControl::SetConfiguration);
PublishControl(b, pubAlign | pubTabs | pubDrag | pubClick | pubDblClick | pubMouse | pubKeys | pubFocus);
// N is only pasted and turned into text, so the leading zero survives: 08 becomes VOCEvent08, the
// same name that EventName(8) builds.
#define QX_VOC_EVENT(N) b.Event("VOCEvent" #N, &TQXOleControl::VOCEvent##N);
QX_VOC_EVENT(00)
QX_VOC_EVENT(01)
QX_VOC_EVENT(02)
QX_VOC_EVENT(03) QX_VOC_EVENT(04) QX_VOC_EVENT(05) QX_VOC_EVENT(06) QX_VOC_EVENT(07) QX_VOC_EVENT(08) QX_VOC_EVENT(09)
    QX_VOC_EVENT(10) QX_VOC_EVENT(11) QX_VOC_EVENT(12) QX_VOC_EVENT(13) QX_VOC_EVENT(14) QX_VOC_EVENT(15)
        QX_VOC_EVENT(16) QX_VOC_EVENT(17) QX_VOC_EVENT(18) QX_VOC_EVENT(19)
#undef QX_VOC_EVENT
            QX_END_CLASS(TQXOleControl)

} // namespace qxcontrols
