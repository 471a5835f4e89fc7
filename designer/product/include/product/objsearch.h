// The text search over the string properties of every component of every
// open designed form (unit QXObjFindTxt, "menuEditFindObj"): objects held by
// properties (fonts, string lists) are followed, references to other
// components are not; the hits show as a tree of form, component, nested
// objects and one leaf per matching property.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/extctrls.h" // platform/ui
#include "ui/forms.h"    // platform/ui
#include "ui/panel.h"    // platform/ui
#include "ui/stdctrls.h" // platform/ui
#include "ui/treeview.h" // platform/ui

namespace qxproduct {

// Message section 196.
constexpr int kObjSearchSection = 196;

// The searchable properties of one class: string properties and properties
// holding objects that are persistent but no components, each of those with
// the list of the class of the object it held when the list was built.
class TPropInfoList {
 public:
  // Built from the class of Instance.
  explicit TPropInfoList(const TObject* Instance);
  struct TEntry {
    PPropInfo Info;
    std::unique_ptr<TPropInfoList> Nested; // class-typed properties only
  };
  const std::vector<TEntry>& Entries() const { return FEntries; }
  int Count() const { return int(FEntries.size()); }

 private:
  std::vector<TEntry> FEntries;
};

class TObjSearchFrm : public TForm {
  QX_CLASS(TObjSearchFrm, TForm)
  explicit TObjSearchFrm(TComponent* AOwner);
  ~TObjSearchFrm() override;

  TPanel* Panel1 = nullptr;
  TLabel* lblWantText = nullptr;
  TEdit* edtFindText = nullptr;
  TButton* btnFind = nullptr;
  TRadioButton* rbMatch = nullptr;
  TRadioButton* rbInclude = nullptr;
  TPanel* Panel3 = nullptr;
  TTreeView* tvResult = nullptr;

  bool TextMatches(const std::string& Value) const;
  void btnFindClick(TObject* Sender);
  void tvResultChange(TObject* Sender, TTreeNode* Node);
  // The cached property list of the component's class.
  TPropInfoList* PropertyList(const TObject* Component);
  int CachedClassCount() const { return int(FCache.size()); }

 protected:
  void DoClose(TCloseAction& Action) override;

 private:
  bool SearchComponent(TTreeNode* Node, TComponent* Component, TPropInfoList* List);
  bool SearchObject(TTreeNode* Node, const std::string& Name, TPropInfoList* List, TObject* Object);
  bool SearchProperties(TTreeNode* Node, TObject* Object, TPropInfoList* List,
                        const std::function<TTreeNode*()>& OwnNode);
  std::string FWanted;
  std::map<std::string, std::unique_ptr<TPropInfoList>> FCache;
};

// The one search window; nil while none is open.
TObjSearchFrm* ObjSearchWindow();
// "menuEditFindObj": the window is made when there is none, and shown.
void FindObjectTextCommand(TObject* Sender);

} // namespace qxproduct
