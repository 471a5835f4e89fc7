// The expression editor dialog, the called-procedure lookup and the macro
// object property editor.
#include "host/qxmacedt.h"

#include "host/qxcompileall.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"

namespace qxhost {

using namespace qxfw;

namespace {

const TMessageRow kMacroEditRows[] = {
    {1, "capOK", "OK"},
    {2, "capCancel", "Cancel"},
    {3, "capEdit", "Edit"},
};
void MacroEditRows(const TAddMessageRow& add) {
  for (const TMessageRow& r : kMacroEditRows) add(r.id, r.tag, r.text);
}
const TMessageSectionRegistrar kMacroEditSection("QXMacroEdit", 111, &MacroEditRows);

constexpr const char* kEditorValue = "*Editor*";
constexpr const char* kSeparatorValue = "--------";

} // namespace

QX_IMPLEMENT_CLASS(TQXMacEdtForm, "QXMacEdt")

TQXMacEdtForm::TQXMacEdtForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetCaption("Expression Editor");
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetClientWidth(420);
  SourceEdit = new TEdit(this);
  SourceEdit->SetName("SourceEdit");
  SourceEdit->SetParent(this);
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetCaption(MsgText(111, 1));
  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetName("BitBtn2");
  BitBtn2->SetKind(bkAbort);
  BitBtn2->SetCaption(MsgText(111, 2));
  BitBtn3 = new TBitBtn(this);
  BitBtn3->SetName("BitBtn3");
  BitBtn3->SetCaption(MsgText(111, 3));
  BitBtn3->SetModalResult(kEditModalResult);
  for (TBitBtn* b : {BitBtn1, BitBtn2, BitBtn3}) b->SetParent(this);
  LayoutControls();
  SetClientHeight(BitBtn1->Top() + BitBtn1->Height() + 5);
  OnResize = TNotifyEvent::Bind<&TQXMacEdtForm::FormResize>(this);
}

void TQXMacEdtForm::LayoutControls() {
  int width = ClientWidth();
  SourceEdit->SetBounds(5, 5, width - 10, SourceEdit->Height());
  int top = SourceEdit->Top() + SourceEdit->Height() + 5;
  int bw = BitBtn1->Width();
  int gap = (width - 3 * bw) / 4;
  int left = gap;
  for (TBitBtn* b : {BitBtn1, BitBtn2, BitBtn3}) {
    b->SetBounds(left, top, bw, b->Height());
    left += bw + gap;
  }
}

void TQXMacEdtForm::FormResize(TObject*) { LayoutControls(); }

int ShowMacroEditor(std::string& Text) {
  auto* dialog = new TQXMacEdtForm(Application);
  struct Free {
    TQXMacEdtForm* d;
    ~Free() { d->Free(); }
  } free{dialog};
  dialog->SourceEdit->SetText(Text);
  int result = dialog->ShowModal();
  if (result == mrAbort) return meCancelled;
  Text = dialog->SourceEdit->Text();
  return result == mrOk ? meOk : meOther;
}

void OpenCalledProcedure(const std::string& FormName, char, const std::string& Text) {
  std::string answer;
  if (!EngParse(Text, FormName, 1, answer)) return;
  std::string called = Trim(Text.substr(0, Text.find('(')));
  std::string target = answer.substr(0, answer.find(','));
  std::string module, procedure;
  size_t point = target.find('.');
  if (point == std::string::npos) {
    procedure = target;
  } else {
    module = target.substr(0, point);
    procedure = target.substr(point + 1);
  }
  if (module.empty()) module = FormName;
  if (module.empty() || procedure.empty()) return;
  IProcedureManager* pm = GetProcedureManager();
  if (!pm) return;
  for (const IProcedureManager::TForm& form : pm->OpenForms()) {
    if (!SameText(form.StoreName, module)) continue;
    if (SameText(procedure, called)) procedure = called;
    pm->EditProcedure(form, procedure);
    return;
  }
}

int EditMacroText(const std::string& FormName, char Kind, std::string& Text) {
  int result = ShowMacroEditor(Text);
  if (result == meOther) OpenCalledProcedure(FormName, Kind, Text);
  return result;
}

// ---- TQXMacroObjectProperty ----

void TQXMacroObjectProperty::Initialize() {
  FMacro = dynamic_cast<TQXMacroObject*>(GetObjValueAt(0));
  FForm = FMacro ? dynamic_cast<TNewRootForm*>(GetOwningForm(FMacro->Owner())) : nullptr;
}

TPropertyAttributes TQXMacroObjectProperty::GetAttributes() const { return {paValueList, paDialog}; }

std::string TQXMacroObjectProperty::GetValue() const { return FMacro ? FMacro->GetSource() : std::string(); }

void TQXMacroObjectProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  if (FMacro && FForm) Proc(kEditorValue);
}

void TQXMacroObjectProperty::SetValue(const std::string& Value) {
  if (!FMacro) return;
  std::string text = Trim(Value);
  if (text == kSeparatorValue || SameText(text, FMacro->GetSource())) return;
  if (text == kEditorValue) {
    if (FForm) OpenCalledProcedure(FForm->StoreName(), FForm->Kind(), FMacro->GetSource());
    return;
  }
  FMacro->SetSource(text);
  FormModified();
}

void TQXMacroObjectProperty::Edit() {
  if (!FMacro || !FForm) return;
  std::string text = FMacro->GetSource();
  int result = ShowMacroEditor(text);
  if (result == meCancelled) return;
  if (result == meOther) OpenCalledProcedure(FForm->StoreName(), FForm->Kind(), text);
  FMacro->SetSource(text);
  FormModified();
}

void TQXMacroObjectProperty::FormModified() {
  if (FForm && FForm->Designer()) FForm->Designer()->Modified();
}

namespace {

// Every expression property of every class (event texts of data sets, transactions'
// OnError, auto numbers' FixedExp, the controls' When and Fun ...) is edited here.
struct TMacroPropertyRegistrar {
  TMacroPropertyRegistrar() {
    RegisterPropertyEditor(&TQXMacroObject::StaticClass()->TypeInfo, "", "",
                           [](int Count, const TPropertyEditor* Parent) -> TPropertyEditorPtr {
                             return std::make_unique<TQXMacroObjectProperty>(Count, Parent);
                           });
  }
} gMacroPropertyRegistrar;

} // namespace

} // namespace qxhost
