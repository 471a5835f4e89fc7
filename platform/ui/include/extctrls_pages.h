// Notebook with its pages (one page shows at a time; the pages are the notebook's own children
// in a form image) and the sectioned header whose sections the user sizes with the mouse.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controls.h"
#include "forms.h"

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

QX_EVENT(TSectionEvent, void(TObject* Sender, int ASection, int AWidth));

// A row of captioned sections; dragging a section's right edge sizes it.
class THeader : public TCustomControl {
  QX_CLASS(THeader, TCustomControl)
  explicit THeader(TComponent* AOwner);
  ~THeader() override;
  TStrings* Sections() const;
  void SetSections(TStrings* V);
  // Width of a section; the last one reaches the right edge when painted.
  int SectionWidth(int Index) const;
  void SetSectionWidth(int Index, int V);
  bool AllowResize() const { return FAllowResize; }
  void SetAllowResize(bool V) { FAllowResize = V; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle V) {
    FBorderStyle = V;
    Invalidate();
  }
  // The section whose right edge lies under X (within 2 pixels), -1 for none.
  int SectionEdgeAt(int X) const;
  TSectionEvent OnSizing, OnSized;
  void DefineProperties(TFiler* Filer) override;
  static constexpr int DefaultSectionWidth = 64;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void SectionsChanged(TObject* Sender);
  std::unique_ptr<TStringList> FSections;
  std::vector<int> FWidths; // one per section
  bool FAllowResize = true;
  TFormBorderStyle FBorderStyle = bsSingle;
  int FResizing = -1, FMouseOffset = 0;
};
