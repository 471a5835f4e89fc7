// The object default manager and the group selection dialog.
#include "objinsp/objdefdlgs.h"

#include "objinsp/objdef.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"

namespace qxinsp {

namespace {

constexpr int kManagerSection = 167;
constexpr int kSelectSection = 166;

void ManagerRows(const qxfw::TAddMessageRow& add) {
  add(0, "capObjDefMan", "Object default manager");
  add(1, "capEnableItem", "&Enable Item");
  add(2, "capDeleteItem", "De&lete Item");
  add(3, "capExit", "E&xit");
  add(4, "capEnableComp", "&Enable Comp");
  add(5, "capDisableComp", "&Disable Comp");
  add(6, "capEnableProp", "&Enable Prop");
  add(7, "capDisableProp", "&Disable Prop");
  add(8, "msgConfirmDelItem", "Are you sure delete this Item?");
}
void SelectRows(const qxfw::TAddMessageRow& add) {
  add(0, "capSelobjDef", "Selecting ObjDefItem");
  add(1, "capCurObjDef", "Current ObjDefItem:");
  add(2, "capAddObjDef", "&Add ObjDef");
  add(3, "capDelObjDef", "&Delete ObjDef");
  add(4, "capExtBtn", "E&xit");
  add(5, "ttlInputName", "New Object Default");
  add(6, "msgInputName", "Please Input a New ObjDef name:");
  add(7, "msgNeedUniqueName", "Please Input a Unique ObjDefName");
  add(8, "msgConfirmDelItem", "Are you sure delete this ObjDefItem?");
}
const qxfw::TMessageSectionRegistrar regManager("ObjDefMan", kManagerSection, ManagerRows);
const qxfw::TMessageSectionRegistrar regSelect("SelectObjDef", kSelectSection, SelectRows);

std::string M(int Id) { return qxfw::MsgText(kManagerSection, Id); }
std::string S(int Id) { return qxfw::MsgText(kSelectSection, Id); }

TButton* NewButton(TForm* Form, TWinControl* Parent, int Left, const std::string& Caption) {
  auto* b = new TButton(Form);
  b->SetParent(Parent);
  b->SetBounds(Left, 6, 90, 25);
  b->SetCaption(Caption);
  return b;
}

// The node's property name: its text before " : ".
std::string PropName(TTreeNode* Node) {
  size_t at = Node->Text().find(" : ");
  return at == std::string::npos ? Node->Text() : Node->Text().substr(0, at);
}

void AddPropNodes(TTreeNodes* Items, TTreeNode* Parent,
                  const std::vector<std::pair<std::string, std::unique_ptr<TPropItem>>>& Props) {
  for (const auto& [name, p] : Props) {
    TTreeNode* n = Items->AddChild(Parent, p->PropName + " : " + p->Value);
    n->ImageIndex = n->SelectedIndex = p->Applied ? imgApplied : imgOff;
    if (p->IsClass) AddPropNodes(Items, n, p->SubItems);
  }
}

} // namespace

// ---- TObjDefManFrm ----

TObjDefManFrm::TObjDefManFrm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBounds(200, 150, 420, 360);
  SetCaption(M(0));
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alBottom);
  Panel1->SetHeight(38);
  EnableBtn = NewButton(this, Panel1, 6, M(1));
  DisableBtn = NewButton(this, Panel1, 104, M(5));
  DelBtn = NewButton(this, Panel1, 202, M(2));
  exitBtn = NewButton(this, Panel1, 300, M(3));
  ObjDefTV = new TTreeView(this);
  ObjDefTV->SetParent(this);
  ObjDefTV->SetAlign(alClient);
  ObjDefTV->OnChange = TTVChangedEvent::Bind<&TObjDefManFrm::TreeChanged>(this);
  EnableBtn->OnClick = TNotifyEvent::Bind<&TObjDefManFrm::EnableClick>(this);
  DisableBtn->OnClick = TNotifyEvent::Bind<&TObjDefManFrm::DisableClick>(this);
  DelBtn->OnClick = TNotifyEvent::Bind<&TObjDefManFrm::DelClick>(this);
  exitBtn->OnClick = TNotifyEvent::Bind<&TObjDefManFrm::ExitClick>(this);
  BuildTree();
}

void TObjDefManFrm::BuildTree() {
  TTreeNodes* items = ObjDefTV->Items();
  items->Clear();
  TQXObjectDefault& d = ObjectDefault();
  for (int g = 0; g < d.GroupCount(); ++g) {
    TObjDefItem* group = d.GetItem(g);
    TTreeNode* gn = items->AddChild(nullptr, group->GroupName);
    gn->ImageIndex = gn->SelectedIndex = imgGroup;
    for (const auto& [cls, item] : group->Items) {
      TTreeNode* cn = items->AddChild(gn, item->ClassName);
      cn->ImageIndex = cn->SelectedIndex = item->Enabled ? imgComponent : imgOff;
      AddPropNodes(items, cn, item->PropItems);
    }
  }
  SetButtons();
}

TcomponentItem* TObjDefManFrm::ComponentOf(TTreeNode* Node) const {
  while (Node && Node->Level() > 1) Node = Node->Parent();
  if (!Node || Node->Level() != 1) return nullptr;
  TObjDefItem* g = ObjectDefault().FindItem(Node->Parent()->Text());
  return g ? g->FindComponentItem(Node->Text()) : nullptr;
}

TPropItem* TObjDefManFrm::PropertyOf(TTreeNode* Node) const {
  if (!Node || Node->Level() < 2) return nullptr;
  if (Node->Level() == 2) {
    TcomponentItem* c = ComponentOf(Node);
    int i = Node->Index();
    return c && i < int(c->PropItems.size()) ? c->PropItems[size_t(i)].second.get() : nullptr;
  }
  TPropItem* parent = PropertyOf(Node->Parent());
  int i = Node->Index();
  return parent && i < int(parent->SubItems.size()) ? parent->SubItems[size_t(i)].second.get() : nullptr;
}

void TObjDefManFrm::SetButtons() {
  TTreeNode* n = ObjDefTV->Selected();
  if (!n) {
    EnableBtn->SetEnabled(false);
    DisableBtn->SetEnabled(false);
    DelBtn->SetEnabled(false);
    return;
  }
  int level = n->Level();
  bool off = n->ImageIndex == imgOff;
  if (level == 1) EnableBtn->SetCaption(M(off ? 4 : 5));
  if (level >= 2) EnableBtn->SetCaption(M(off ? 6 : 7));
  EnableBtn->SetEnabled(level > 0);
  DisableBtn->SetEnabled(level > 0);
  DelBtn->SetEnabled(level <= 2);
}

void TObjDefManFrm::SwitchSelected(bool Enable) {
  TTreeNode* n = ObjDefTV->Selected();
  if (!n || n->Level() == 0) return;
  bool on = Enable && n->ImageIndex == imgOff;
  if (n->Level() == 1) {
    TcomponentItem* c = ComponentOf(n);
    if (!c) return;
    c->Enabled = on;
    n->ImageIndex = n->SelectedIndex = on ? imgComponent : imgOff;
  } else {
    TPropItem* p = PropertyOf(n);
    if (!p) return;
    p->Applied = on;
    n->ImageIndex = n->SelectedIndex = on ? imgApplied : imgOff;
  }
  ObjDefTV->Invalidate();
  ObjectDefault().Save("");
  SetButtons();
}

void TObjDefManFrm::DeleteSelected() {
  if (!qxfw::ShowConfirm("", M(8), qxfw::ikQuestion)) return;
  TTreeNode* n = ObjDefTV->Selected();
  if (!n || n->Level() > 2) return;
  TQXObjectDefault& d = ObjectDefault();
  if (n->Level() == 0) {
    d.DeleteGroup(n->Text());
  } else if (n->Level() == 1) {
    d.RemoveComponent(n->Parent()->Text(), n->Text());
  } else {
    d.RemoveProperty(n->Parent()->Parent()->Text(), n->Parent()->Text(), PropName(n));
  }
  n->Delete();
  SetButtons();
}

void TObjDefManFrm::TreeChanged(TObject*, TTreeNode*) { SetButtons(); }
void TObjDefManFrm::EnableClick(TObject*) {
  SwitchSelected(true);
  if (ObjDefTV->CanFocus()) ObjDefTV->SetFocus();
}
void TObjDefManFrm::DisableClick(TObject*) { SwitchSelected(false); }
void TObjDefManFrm::DelClick(TObject*) {
  DeleteSelected();
  if (ObjDefTV->CanFocus()) ObjDefTV->SetFocus();
}
void TObjDefManFrm::ExitClick(TObject*) { SetModalResult(qxfw::mrOk); }

// ---- TSelObjDef ----

TSelObjDef::TSelObjDef(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBounds(220, 180, 330, 130);
  SetCaption(S(0));
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alClient);
  Label1 = new TLabel(this);
  Label1->SetParent(Panel1);
  Label1->SetBounds(10, 10, 120, 16);
  Label1->SetCaption(S(1));
  Label2 = new TLabel(this);
  Label2->SetParent(Panel1);
  Label2->SetBounds(140, 10, 170, 16);
  ObjDefGrid = new TComboBox(this);
  ObjDefGrid->SetParent(Panel1);
  ObjDefGrid->SetBounds(10, 34, 300, 22);
  ObjDefGrid->SetStyle(csDropDownList);
  ObjDefGrid->OnChange = TNotifyEvent::Bind<&TSelObjDef::GridChanged>(this);
  AddBtn = new TButton(this);
  DelBtn = new TButton(this);
  ExtBtn = new TButton(this);
  int left = 10;
  for (auto [b, text] : {std::pair{AddBtn, S(2)}, std::pair{DelBtn, S(3)}, std::pair{ExtBtn, S(4)}}) {
    b->SetParent(Panel1);
    b->SetBounds(left, 70, 95, 25);
    b->SetCaption(text);
    left += 102;
  }
  AddBtn->OnClick = TNotifyEvent::Bind<&TSelObjDef::AddClick>(this);
  DelBtn->OnClick = TNotifyEvent::Bind<&TSelObjDef::DelClick>(this);
  ExtBtn->OnClick = TNotifyEvent::Bind<&TSelObjDef::ExtClick>(this);
  Fill();
}

void TSelObjDef::Fill() {
  TQXObjectDefault& d = ObjectDefault();
  std::string current = d.GetCurrentGroupName();
  Label2->SetCaption(current);
  DelBtn->SetEnabled(d.GroupCount() > 0);
  ObjDefGrid->Items()->Clear();
  int at = -1;
  for (int g = 0; g < d.GroupCount(); ++g) {
    ObjDefGrid->Items()->Add(d.GetItem(g)->GroupName);
    if (at < 0 && SameText(d.GetItem(g)->GroupName, current)) at = g;
  }
  ObjDefGrid->SetItemIndex(d.GroupCount() == 0 ? -1 : at < 0 ? 0 : at);
}

void TSelObjDef::Choose(int Index) {
  if (ObjectDefault().GroupCount() == 0 || Index < 0 || Index >= ObjDefGrid->Items()->Count()) return;
  ObjectDefault().CurrentGroup = ObjDefGrid->Items()->Strings(Index);
  Fill();
}

void TSelObjDef::AddGroup() {
  std::string name = Trim(InputBox(S(5), S(6), ""));
  if (name.empty()) return;
  if (ObjectDefault().FindItem(name)) {
    qxfw::ShowInfo(S(7));
    return;
  }
  ObjectDefault().AddGroup(name);
  ObjectDefault().CurrentGroup = name;
  Fill();
}

void TSelObjDef::DeleteGroup() {
  if (!qxfw::ShowConfirm("", S(8), qxfw::ikQuestion)) return;
  TQXObjectDefault& d = ObjectDefault();
  d.DeleteGroup(d.GetCurrentGroupName());
  if (d.GroupCount() > 0) d.CurrentGroup = d.GetItem(0)->GroupName;
  Fill();
}

void TSelObjDef::GridChanged(TObject*) { Choose(ObjDefGrid->ItemIndex()); }
void TSelObjDef::AddClick(TObject*) { AddGroup(); }
void TSelObjDef::DelClick(TObject*) { DeleteGroup(); }
void TSelObjDef::ExtClick(TObject*) { SetModalResult(qxfw::mrCancel); }

void ShowObjDefManager() {
  auto* f = NewObject<TObjDefManFrm>(nullptr);
  f->ShowModal();
  f->Free();
}

void ShowSelObjDef() {
  auto* f = NewObject<TSelObjDef>(nullptr);
  f->ShowModal();
  f->Free();
}

namespace {
struct TRegistrar {
  TRegistrar() {
    qxfw::RegisterMenuCommand("menuViewObjDefMan", "Ob&ject Default Manager", [](TObject*) { ShowObjDefManager(); });
    qxfw::RegisterMenuCommand("menuEditSelObjDefGroup", "Select Ob&jDef...", [](TObject*) { ShowSelObjDef(); });
  }
} registrar;
} // namespace

QX_IMPLEMENT_CLASS(TObjDefManFrm, "ObjDefMan")
QX_IMPLEMENT_CLASS(TSelObjDef, "SelObjDef")

} // namespace qxinsp
