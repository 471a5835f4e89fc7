// The sectioned header whose sections the user sizes with the mouse.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/forms.h"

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
