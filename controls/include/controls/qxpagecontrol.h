// The family's page control: a tab control whose tabs select one of its pages
// (TQXTabSheet). Every change of the active page runs the command-language
// texts pageChanging before and PageChanged after it (also when the change
// stops or fails); Pages and PageIndex add, retitle and remove pages as a
// list; the pages belong to the page control; a control dropped on it in
// design state moves onto the active page (a first page "Default" is made when
// there is none); and the active page is selected again around every switch of
// the system state.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "controls/qxtabcontrol.h"
#include "design/compedit.h"
#include "design/propedit.h"
#include "host/qxmacobj.h"

namespace qxcontrols {

// Posted to itself in design state: move a dropped control onto the active page.
constexpr UINT WM_QXREPARENTCHILD = WM_USER + 208;

class TQXPageControl;

class TQXTabSheet : public TCustomControl {
  QX_CLASS(TQXTabSheet, TCustomControl)
  explicit TQXTabSheet(TComponent* AOwner);
  void BeforeDestruction() override;
  TQXPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TQXPageControl* V);
  // The position in the page control's pages, -1 without one. Writing past the
  // last page raises EListError and moves nothing.
  int PageIndex() const;
  void SetPageIndex(int V);
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool V);
  bool TabShowing() const { return FTabShowing; }
  // Sheets before it that have a tab; -1 when it has none itself.
  int VisibleTabIndex() const;
  void SetParent(TWinControl* AParent) override;

 protected:
  void Paint() override;

 private:
  friend class TQXPageControl;
  friend struct TPageControlMessages;
  void Join(TQXPageControl* V);
  void Leave();
  void SetTabShowing(bool V);
  void UpdateTabShowing();
  TQXPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  bool FTabShowing = false;
};

class TQXPageControl : public TQXCustomTabControl {
  QX_CLASS(TQXPageControl, TQXCustomTabControl)
  explicit TQXPageControl(TComponent* AOwner);
  ~TQXPageControl() override;
  void BeforeDestruction() override;

  int PageCount() const { return int(FPageList.size()); }
  TQXTabSheet* Page(int Index) const;
  TQXTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TQXTabSheet* Page);
  // Read: the active page's visible tab (-1 without one); write: the page of
  // that position in the pages, none for -1 or past the last.
  int PageIndex() const { return FActivePage ? FActivePage->VisibleTabIndex() : -1; }
  void SetPageIndex(int V);
  // The page captions in page order (a list refilled on every read); writing
  // renames the pages, makes new ones for extra captions and frees the pages
  // past a shorter list (an empty list gets "Default").
  TStrings* Pages() const;
  void SetPages(TStrings* L);
  qxhost::TQXMacroObject* PageChanging() const { return FPageChanging; }
  void SetPageChanging(qxhost::TQXMacroObject* V) { FPageChanging->Assign(V); }
  qxhost::TQXMacroObject* PageChanged() const { return FPageChanged; }
  void SetPageChanged(qxhost::TQXMacroObject* V) { FPageChanged->Assign(V); }
  bool IsPageChangingStored() const { return !FPageChanging->GetSource().empty(); }
  bool IsPageChangedStored() const { return !FPageChanged->GetSource().empty(); }

  // Walks the pages cyclically from CurPage (from the first or last page when
  // CurPage is not one of them); nil when none qualifies.
  TQXTabSheet* FindNextPage(TQXTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  // The user's step to the next page with a tab: asks OnChanging, reports with OnChange.
  void SelectNextPage(bool GoForward);
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildOwner() override { return this; }
  void Loaded() override;

 protected:
  friend class TQXTabSheet;
  friend struct TPageControlMessages;
  void Change() override;
  void StateChange(int Phase) override;
  void DefaultHandler(TMessage& Message) override;

 private:
  void SwitchActivePage(TQXTabSheet* Page);
  void SyncActivePage();
  void DesignModified();
  void InsertSheet(TQXTabSheet* Page);
  void RemoveSheet(TQXTabSheet* Page);
  std::unique_ptr<TStringList> FPagesText;
  std::vector<TQXTabSheet*> FPageList;
  TQXTabSheet* FActivePage = nullptr;
  qxhost::TQXMacroObject* FPageChanging = nullptr;
  qxhost::TQXMacroObject* FPageChanged = nullptr;
  std::optional<int> FLoadedPageIndex;
  bool FQuiet = false;
};

// Double click in the designer on the page control or one of its pages: the page title dialog over Pages.
class TQXPageControlEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

// The Pages line of the inspector: "(Setup page title)", edited in the page title dialog.
class TQXPageControlListProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return TPropertyAttributes{paDialog}; }
  std::string GetValue() const override { return "(Setup page title)"; }
  void Edit() override;
};

} // namespace qxcontrols
