/*
 * Searches the string properties of the components on open designed forms and shows the hits as a
 * tree of form, component and property, with nodes for held objects in between. A click on Find
 * stores the wanted text, empties the list cache and the tree, and then walks the forms. Each
 * component is first tried without a node, and only a hit makes a second pass that fills the tree,
 * so no empty branches appear. Selecting a component's node selects it in its form's designer. One
 * window at most is kept in gWindow, which the command sets and the destructor clears.
 */
#include "product/objsearch.h"

#include "forms/qxforms.h"
#include "product/qxobjinsp.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"

namespace qxproduct {

QX_IMPLEMENT_CLASS(TObjSearchFrm, "QXObjFindTxt")

namespace {

TObjSearchFrm* gWindow = nullptr;

// The constructor of the window fetches its texts by these ids, 0 to 4, so a changed id must be
// changed there too.
const qxfw::TMessageRow kSearchRows[] = {
    {0, "capSearchForm", "Search text..."},  {1, "capSearchText", "Wanted text..."}, {2, "capFind", "Find..."},
    {3, "capStrictMatch", "Strictly Match"}, {4, "capInclude", "Just Include"},
};

// These kinds must agree with those the TPropInfoList constructor asks for, tkClass aside. An
// entry of another kind would have no nested list and would be passed over in SearchProperties.
bool IsStringKind(TTypeKind K) { return K == tkString || K == tkLString || K == tkWString; }

// Objects that are followed: persistent, and no components (those are
// references to other components).
bool Followed(TClass C) {
  return C && C->InheritsFrom(TPersistent::StaticClass()) && !C->InheritsFrom(TComponent::StaticClass());
}

} // namespace

// ---- Property lists ----

TPropInfoList::TPropInfoList(const TObject* Instance) {
  // No instance gives an empty list, in which a search finds nothing.
  if (!Instance) return;
  for (PPropInfo p : GetPropList(Instance->ClassType(), TTypeKinds{tkString, tkLString, tkWString, tkClass})) {
    if (!p->HasGetter) continue;
    if (p->Kind() != tkClass) {
      FEntries.push_back({p, nullptr});
      continue;
    }
    if (!Followed(p->PropType()->ClassType)) continue;
    // The list of the object the property holds now; a property holding none is skipped.
    TObject* held = GetObjectProp(Instance, p);
    if (!held) continue;
    // The constructor calls itself for the held object, so one list describes the whole chain of
    // followed objects below a component.
    FEntries.push_back({p, std::make_unique<TPropInfoList>(held)});
  }
}

// ---- The window ----

TObjSearchFrm::TObjSearchFrm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("ObjSearchFrm");
  SetCaption("Global Search...");
  SetClientWidth(360);
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alTop);
  Panel1->SetHeight(58);
  Panel1->SetCaption("");
  lblWantText = new TLabel(this);
  lblWantText->SetParent(Panel1);
  lblWantText->SetBounds(8, 10, 90, 16);
  lblWantText->SetCaption("Wanted Text:");
  edtFindText = new TEdit(this);
  edtFindText->SetParent(Panel1);
  edtFindText->SetBounds(100, 6, 170, 22);
  btnFind = new TButton(this);
  btnFind->SetParent(Panel1);
  btnFind->SetBounds(278, 5, 74, 24);
  btnFind->SetCaption("Find");
  btnFind->SetDefault(true);
  btnFind->OnClick = TNotifyEvent::Bind<&TObjSearchFrm::btnFindClick>(this);
  rbMatch = new TRadioButton(this);
  rbMatch->SetParent(Panel1);
  rbMatch->SetBounds(100, 34, 120, 18);
  rbMatch->SetCaption("Strictly Match");
  rbInclude = new TRadioButton(this);
  rbInclude->SetParent(Panel1);
  rbInclude->SetBounds(226, 34, 120, 18);
  rbInclude->SetCaption("Just Include");
  rbMatch->SetChecked(true);
  Panel3 = new TPanel(this);
  Panel3->SetParent(this);
  Panel3->SetAlign(alClient);
  Panel3->SetCaption("");
  tvResult = new TTreeView(this);
  tvResult->SetParent(Panel3);
  tvResult->SetAlign(alClient);
  tvResult->OnChange = TTVChangedEvent::Bind<&TObjSearchFrm::tvResultChange>(this);
  // The section's texts replace the captions.
  SetCaption(qxfw::MsgText(kObjSearchSection, 0));
  lblWantText->SetCaption(qxfw::MsgText(kObjSearchSection, 1));
  btnFind->SetCaption(qxfw::MsgText(kObjSearchSection, 2));
  rbMatch->SetCaption(qxfw::MsgText(kObjSearchSection, 3));
  rbInclude->SetCaption(qxfw::MsgText(kObjSearchSection, 4));
  // Until a search has hits only the top panel shows: 58 pixels plus 2 make a client height of 60.
  Panel3->Hide();
  SetClientHeight(Panel1->Height() + 2);
}

TObjSearchFrm::~TObjSearchFrm() {
  FCache.clear();
  if (gWindow == this) gWindow = nullptr;
}

void TObjSearchFrm::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  // Closing destroys the window instead of hiding it. The destructor then clears gWindow, and the
  // next menu command builds a new one.
  Action = caFree;
}

// Both modes ignore case. With "save" wanted, the value "Save As" fails the strict test, which
// compares whole texts, but passes the other, which looks for "SAVE" inside "SAVE AS".
bool TObjSearchFrm::TextMatches(const std::string& Value) const {
  if (rbMatch->Checked()) return SameText(FWanted, Value);
  return UpperCase(Value).find(UpperCase(FWanted)) != std::string::npos;
}

TPropInfoList* TObjSearchFrm::PropertyList(const TObject* Component) {
  // The reference reaches into the map, so a list made here stays owned by FCache. The returned
  // pointer holds until the cache is cleared at the next search or in the destructor.
  std::unique_ptr<TPropInfoList>& slot = FCache[Component->ClassName()];
  if (!slot) slot = std::make_unique<TPropInfoList>(Component);
  return slot.get();
}

// The properties of one object against the wanted text. Without a node the
// first hit answers true at once; with one, the object's node (made by
// OwnNode on the first hit) takes a leaf per matching string property and a
// node per object property with hits inside.
bool TObjSearchFrm::SearchProperties(TTreeNode* Node, TObject* Object, TPropInfoList* List,
                                     const std::function<TTreeNode*()>& OwnNode) {
  bool hit = false;
  for (const TPropInfoList::TEntry& e : List->Entries()) {
    if (IsStringKind(e.Info->Kind())) {
      const std::string value = GetStrProp(Object, e.Info);
      if (!TextMatches(value)) continue;
      if (!Node) return true;
      hit = true;
      tvResult->Items()->AddChildObject(OwnNode(), e.Info->Name + " : \"" + value + "\"",
                                        const_cast<TPropInfo*>(e.Info));
    } else if (e.Nested) {
      TObject* held = GetObjectProp(Object, e.Info);
      // The held object is tried without a node first. OwnNode would otherwise create the parent's
      // node for an object that has no hit.
      if (!held || !SearchObject(nullptr, e.Info->Name, e.Nested.get(), held)) continue;
      if (!Node) return true;
      hit = true;
      SearchObject(OwnNode(), e.Info->Name, e.Nested.get(), held);
    }
  }
  return hit;
}

bool TObjSearchFrm::SearchComponent(TTreeNode* Node, TComponent* Component, TPropInfoList* List) {
  // Created on the first hit and then reused, so several matching properties hang below one node.
  TTreeNode* own = nullptr;
  return SearchProperties(Node, Component, List, [&] {
    if (!own) own = tvResult->Items()->AddChildObject(Node, Component->Name(), Component);
    return own;
  });
}

bool TObjSearchFrm::SearchObject(TTreeNode* Node, const std::string& Name, TPropInfoList* List, TObject* Object) {
  TTreeNode* own = nullptr;
  auto ownNode = [&] {
    if (!own) own = tvResult->Items()->AddChildObject(Node, Name, Object);
    return own;
  };
  // A matching line of a string list shows as the list's node alone.
  bool hit = false;
  if (auto* lines = dynamic_cast<TStrings*>(Object)) {
    for (int i = 0; i < lines->Count() && !hit; ++i) {
      if (!TextMatches(lines->Strings(i))) continue;
      if (!Node) return true;
      hit = true;
      ownNode();
    }
  }
  // SearchProperties must stand first: with hit on the left, a matching line would skip the list's
  // own properties.
  return SearchProperties(Node, Object, List, ownNode) || hit;
}

void TObjSearchFrm::btnFindClick(TObject*) {
  // Blank text leaves the last result standing. Otherwise the text is used untrimmed, so spaces
  // around a word count in the match.
  if (Trim(edtFindText->Text()).empty()) return;
  FWanted = edtFindText->Text();
  // The lists reflect which objects were held when they were built, so each search starts with new
  // ones.
  FCache.clear();
  tvResult->Items()->Clear();
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    auto* form = dynamic_cast<qxforms::TQXCustomForm*>(Screen->CustomForms(i));
    if (!form) continue;
    TTreeNode* formNode = nullptr;
    for (int k = 0; k < form->ComponentCount(); ++k) {
      TComponent* c = form->Components(k);
      if (c->ClassName() == "TRTCompContainer") continue;
      TPropInfoList* list = PropertyList(c);
      if (!SearchComponent(nullptr, c, list)) continue;
      if (!formNode) formNode = tvResult->Items()->AddObject(nullptr, form->Name(), form);
      SearchComponent(formNode, c, list);
    }
  }
  if (tvResult->Items()->Count() > 0) {
    // The tree keeps the height it was given; 160 pixels the first time.
    const int tree = Panel3->Visible() && Panel3->Height() > 20 ? Panel3->Height() : 160;
    Panel3->Show();
    SetClientHeight(Panel1->Height() + tree + 4);
  } else {
    Panel3->Hide();
    SetClientHeight(Panel1->Height() + 2);
  }
}

void TObjSearchFrm::tvResultChange(TObject*, TTreeNode* Node) {
  // Only nodes at level 1 carry a component in Data. Level 0 holds the form, and deeper nodes hold
  // a property info or a held object, for which the casts below would be wrong.
  if (!Node || Node->Level() != 1 || !Node->Parent()) return;
  auto* form = static_cast<TCustomForm*>(Node->Parent()->Data);
  auto* component = static_cast<TComponent*>(Node->Data);
  if (qxfw::TRTIDesigner* d = qxfw::DesignerOf(form)) d->SelectComponent(component);
  form->BringToFront();
  if (TQXObjInspector* insp = CurrentQXObjInspector()) insp->SetVisible(true);
}

TObjSearchFrm* ObjSearchWindow() { return gWindow; }

void FindObjectTextCommand(TObject*) {
  if (!gWindow) gWindow = new TObjSearchFrm(nullptr);
  gWindow->Show();
}

namespace {
struct ObjSearchInit {
  ObjSearchInit() {
    qxfw::RegisterMenuCommand("menuEditFindObj", "", FindObjectTextCommand);
    // Every switch of the system state frees the window.
    qxfw::RegisterStateChangeProc([](uint8_t, uint8_t, int Phase) {
      // Free runs the destructor, which sets gWindow to null, so a further call does nothing.
      if (Phase == 1 && gWindow) gWindow->Free();
    });
    qxfw::RegisterMessageSection("QXObjTextSearch", kObjSearchSection, [](const qxfw::TAddMessageRow& add) {
      for (const qxfw::TMessageRow& r : kSearchRows) add(r.id, r.tag, r.text);
    });
  }
} objSearchInit;
} // namespace

} // namespace qxproduct
