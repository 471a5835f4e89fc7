#include "kit/fixdfm.h"

#include <algorithm>

#include "ui/dialogs.h" // platform/ui
#include "rtl/sysutils.h"
#include "qxfw/qxfiles.h"
#include "qxfw/rtcontainer.h"
#include "kit/kitstart.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TRTLoadForm, "FixDFM")

namespace {

const char* kInvalidFormat = "Format is invalidate. Cannot write with *.DFM format!";

// The text form of a form file (resource header and image).
std::string ResourceToText(TStream* Resource) {
  TStringStream text("");
  ObjectResourceToText(Resource, &text);
  return text.DataString();
}

// Writes the component as a form file image: resource name = class name in upper case.
void WriteDfm(TStream* Out, TComponent* Component, TComponent* Ancestor, const std::string& ClassName) {
  if (Ancestor)
    WriteDescendentRes(Out, UpperCase(ClassName), Component, Ancestor);
  else
    WriteComponentRes(Out, UpperCase(ClassName), Component);
}

// The first line's root name becomes the class name less its first letter.
std::string RenameRoot(const std::string& Text, const std::string& ClassName) {
  size_t eol = Text.find_first_of("\r\n");
  std::string first = Text.substr(0, eol);
  size_t blank = first.find(' ');
  std::string word = blank == std::string::npos ? first : first.substr(0, blank + 1);
  std::string root = ClassName.size() > 1 ? ClassName.substr(1) : ClassName;
  return word + root + ": " + ClassName + (eol == std::string::npos ? std::string() : Text.substr(eol));
}

void WriteFileBytes(const std::string& FileName, TMemoryStream& Data) {
  TFileStream out(FileName, fmCreate);
  Data.SetPosition(0);
  out.CopyFrom(&Data, Data.Size());
}

} // namespace

std::string ReadDfmClassName(const std::string& FileName) {
  if (!::FileExists(FileName)) return {};
  TFileStream in(FileName, fmOpenRead | fmShareDenyWrite);
  std::string text = ResourceToText(&in).substr(0, 255);
  size_t colon = text.find(':');
  if (colon == std::string::npos) return {};
  size_t cr = text.find_first_of("\r\n", colon);
  std::string name = text.substr(colon + 1, cr == std::string::npos ? std::string::npos : cr - colon - 1);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

// ---- TRTLoadForm ----

TRTLoadForm::TRTLoadForm(TComponent* AOwner) : TRTIForm(AOwner) {}

TRTLoadForm::~TRTLoadForm() {
  if (FController && CurrentBuilder() && CurrentBuilder()->GetController() == FController)
    FController->RemoveStateNotify(TStateNotifyEvent::Bind<&TRTLoadForm::HideOnSwitch>(this));
  if (FAncestor) FAncestor->Free();
  if (FModule) FModule->Free();
}

void TRTLoadForm::SetVisible(bool V) { TRTIForm::SetVisible(V && !Hidden); }

void TRTLoadForm::Notification(TComponent* AComponent, TOperation Operation) {
  TRTIForm::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FAncestor) FAncestor = nullptr;
  if (AComponent == FModule) FModule = nullptr;
}

void TRTLoadForm::HideOnSwitch(TStateChangeType, TStateChangeType, bool) { Hide(); }

void TRTLoadForm::ReadInto(TStream* Stream, TComponent* Root) {
  // The resource header: 0xFF, type 10 (RCDATA), the name, flags, size.
  uint8_t mark = 0;
  uint16_t type = 0;
  if (Stream->Read(&mark, 1) != 1 || mark != 0xFF || Stream->Read(&type, 2) != 2 || type != 10)
    throw EReadError("Invalid stream format");
  char c = 1;
  while (c && Stream->Read(&c, 1) == 1) {}
  uint16_t flags = 0;
  uint32_t size = 0;
  Stream->Read(&flags, 2);
  Stream->Read(&size, 4);
  int64_t start = Stream->Position();
  // An inherited root needs its ancestor first.
  char head[5] = {};
  if (Stream->Read(head, 5) == 5 && std::string(head, 4) == "TPF0" && (uint8_t(head[4]) & 0xF0) == 0xF0 &&
      (uint8_t(head[4]) & 0x01) && Root == this && !FAncestor)
    LoadAncestor();
  Stream->SetPosition(start);
  TRTIReader reader(Stream, 4096);
  reader.OnError = [this](TReader*, const std::string& Message, bool& Handled) {
    if (FIgnoreAll) {
      Handled = true;
      return;
    }
    int answer = MessageDlg(Message, mtWarning, {mbCancel, mbIgnore, mbAll}, 0);
    if (answer == mrAll) FIgnoreAll = true;
    Handled = answer == mrIgnore || answer == mrAll;
  };
  reader.OnAncestorNotFound = [this](TReader*, const std::string& Name, TClass, TComponent*& Component) {
    if (!FAncestor) LoadAncestor();
    Component = FindComponent(Name);
  };
  reader.ReadRootComponent(Root);
}

void TRTLoadForm::LoadFromFile(const std::string& FileName, TRTIController* Controller) {
  FClassName = ReadDfmClassName(FileName);
  FFileName = FileName;
  FController = Controller;
  if (Controller) Controller->AddStateNotify(TStateNotifyEvent::Bind<&TRTLoadForm::HideOnSwitch>(this));
  {
    TFileStream in(FileName, fmOpenRead | fmShareDenyWrite);
    FIgnoreAll = false;
    ReadInto(&in, this);
  }
  if (Hidden) return;
  if (Controller) DesignForm(Controller, this);
  Show();
  // Only non-visual components (each behind its container) and no caption make a data-module view.
  DataModuleView = Caption().empty();
  for (int i = 0; i < ControlCount() && DataModuleView; ++i)
    if (!dynamic_cast<TRTContainer*>(Controls(i))) DataModuleView = false;
  if (DataModuleView) {
    SetColor(clWhite);
    SetShowGrid(false);
  }
}

void TRTLoadForm::LoadAncestor() {
  TOpenDialog dialog(nullptr);
  dialog.Title = qxfw::ExtractFileName(FFileName) + " needs Ancestor";
  dialog.Filter = "*.DFM|*.DFM";
  if (!dialog.Execute() || dialog.FileName.empty()) return;
  auto* ancestor = new TRTLoadForm(nullptr);
  ancestor->Hidden = true;
  FAncestor = ancestor;
  ancestor->FreeNotification(this);
  ancestor->LoadFromFile(dialog.FileName, FController);
  std::string source = dialog.FileName;
  if (ancestor->FAncestor) {
    // A nearer ancestor with its own: its whole image serves as the start.
    source = KitWorkFolder() + "tempDFM.DFM";
    TMemoryStream image;
    WriteDfm(&image, ancestor, nullptr, ancestor->FClassName);
    WriteFileBytes(source, image);
  }
  TFileStream in(source, fmOpenRead | fmShareDenyWrite);
  bool ignore = FIgnoreAll;
  ReadInto(&in, this);
  FIgnoreAll = ignore;
}

void TRTLoadForm::SaveToDfm() {
  TMemoryStream image;
  if (DataModuleView) {
    if (!FModule) FModule = new TDataModule(nullptr);
    FModule->FreeNotification(this);
    FModule->SetName(Name());
    FModule->DesignOffset = {Left(), Top()};
    FModule->DesignSize = {Width(), Height()};
    std::vector<TComponent*> moved;
    for (int i = ComponentCount() - 1; i >= 0; --i)
      if (!dynamic_cast<TControl*>(Components(i))) moved.push_back(Components(i));
    for (TComponent* c : moved) {
      RemoveComponent(c);
      FModule->InsertComponent(c);
    }
    try {
      WriteDfm(&image, FModule, FAncestor ? FAncestor->FModule : nullptr, FClassName);
    } catch (...) {
      for (TComponent* c : moved) {
        FModule->RemoveComponent(c);
        InsertComponent(c);
      }
      throw;
    }
    for (TComponent* c : moved) {
      FModule->RemoveComponent(c);
      InsertComponent(c);
    }
  } else {
    WriteDfm(&image, this, FAncestor, FClassName);
  }
  image.SetPosition(0);
  std::string text = RenameRoot(ResourceToText(&image), FClassName);
  TStringStream in(text);
  TMemoryStream out;
  ObjectTextToResource(&in, &out);
  WriteFileBytes(FFileName, out);
}

// ---- Export and import ----

void ExportFormToDfm(TCustomForm* Form, bool) {
  if (!Form) return;
  if (auto* load = dynamic_cast<TRTLoadForm*>(Form)) {
    load->SaveToDfm();
    if (TRTIDesigner* d = DesignerOf(load)) d->SetModified(false);
    return;
  }
  TComponent* component = Form;
  TClass base = TForm::StaticClass();
  if (auto* surface = dynamic_cast<TRTIDataModuleForm*>(Form)) {
    component = surface->DesignedRoot();
    if (!component) return;
    base = dynamic_cast<TDataModule*>(component) ? TDataModule::StaticClass() : component->ClassParent();
  }
  TClass cls = component->ClassType();
  // An ancestor instance: an open form of the parent class.
  TComponent* ancestor = nullptr;
  if (cls != base && cls->ClassParent() && cls->ClassParent() != base)
    ancestor = FindFormByClassName(cls->ClassParent()->ClassName());
  if (!ancestor && cls != base && cls->ClassParent() != base) throw Exception(kInvalidFormat);
  std::string path = KitWorkFolder() + cls->UnitName();
  std::string file = path + ".DFM";
  std::string question = ::FileExists(file) ? "OverWrite Form %s (%s) ?" : "Save Form %s (%s) ?";
  if (MessageDlg(Format(question, {path, component->Name()}), mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
  TMemoryStream image;
  WriteDfm(&image, component, ancestor, cls->ClassName());
  WriteFileBytes(file, image);
}

TRTLoadForm* ImportDfm(const std::string& FileName, TRTIController* Controller) {
  if (!::FileExists(FileName) || !Controller) return nullptr;
  auto* form = new TRTLoadForm(Application);
  try {
    form->LoadFromFile(FileName, Controller);
  } catch (...) {
    form->Free();
    throw;
  }
  return form;
}

} // namespace qxkit
