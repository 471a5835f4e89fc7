// Notebook with its pages (one page shows at a time; the pages are the notebook's own children
// in a form image).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/forms.h"

class TNotebook;

class TPage : public TCustomControl {
  QX_CLASS(TPage, TCustomControl)
  explicit TPage(TComponent* AOwner);
  void BeforeDestruction() override;
  void SetParent(TWinControl* AParent) override;
  TNotebook* Notebook() const { return FNotebook; }

 protected:
  void Paint() override;

 private:
  friend class TNotebook;
  TNotebook* FNotebook = nullptr;
};

class TNotebook : public TCustomControl {
  QX_CLASS(TNotebook, TCustomControl)
  explicit TNotebook(TComponent* AOwner);
  ~TNotebook() override;
  void BeforeDestruction() override;

  // Page captions, one line per page; the objects are the TPage controls. Inserting makes a page.
  TStrings* Pages() const;
  void SetPages(TStrings* V);
  int PageIndex() const { return FPageIndex; }
  void SetPageIndex(int V);
  // The caption of the page shown; setting it shows the first page of that caption.
  std::string ActivePage() const;
  void SetActivePage(const std::string& V);
  int PageCount() const { return int(FPageList.size()); }
  TPage* Page(int Index) const;
  TNotifyEvent OnPageChanged;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildOwner() override { return this; }

 protected:
  void Loaded() override;
  void Paint() override;

 private:
  friend class TPage;
  friend class TNotebookPages;
  void AddLoadedPage(TPage* P);
  void RemovePage(TPage* P);
  TPage* NewPage(int Index, const std::string& Caption);
  void ShowPage(int Index);
  std::vector<TPage*> FPageList;
  std::unique_ptr<TStrings> FAccess;
  int FPageIndex = -1;
  int FStreamedPageIndex = 0; // PageIndex as read, applied once the pages are in
  bool FLoadingPages = false; // the pages of the image replaced the default page
};
