// Speed buttons (grouped, sticky) and buttons with a picture and a kind.
#pragma once
#include <memory>

#include "ui/stdctrls.h"

QX_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);
QX_ENUM(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll);

class TSpeedButton : public TGraphicControl {
  QX_CLASS(TSpeedButton, TGraphicControl)
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  void Click() override;
  // Buttons of one parent with the same GroupIndex (not 0) are down one at a time.
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int V);
  bool Down() const { return FDown; }
  void SetDown(bool V);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool V);
  bool Flat() const { return FFlat; }
  void SetFlat(bool V) {
    FFlat = V;
    Invalidate();
  }
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* V) {
    FGlyph->Assign(V);
    Invalidate();
  }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int V) {
    FNumGlyphs = V < 1 ? 1 : V > 4 ? 4 : V;
    Invalidate();
  }
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout V) {
    FLayout = V;
    Invalidate();
  }
  int Margin() const { return FMargin; }
  void SetMargin(int V) {
    FMargin = V;
    Invalidate();
  }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int V) {
    FSpacing = V;
    Invalidate();
  }
  void DefineProperties(TFiler* Filer) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void UpdateExclusive();
  int FGroupIndex = 0;
  bool FDown = false, FAllowAllUp = false, FFlat = false, FPressed = false;
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1, FMargin = -1, FSpacing = 4;
  TButtonLayout FLayout = blGlyphLeft;
};

class TBitBtn : public TButton {
  QX_CLASS(TBitBtn, TButton)
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  void Click() override;
  // A kind sets the caption, modal result, Default and Cancel of its kind.
  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind V);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* V) {
    FGlyph->Assign(V);
    Invalidate();
  }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int V) {
    FNumGlyphs = V < 1 ? 1 : V > 4 ? 4 : V;
    Invalidate();
  }
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout V) {
    FLayout = V;
    Invalidate();
  }
  int Margin() const { return FMargin; }
  void SetMargin(int V) {
    FMargin = V;
    Invalidate();
  }
  int Spacing() const { return FSpacing; }
  void SetSpacing(int V) {
    FSpacing = V;
    Invalidate();
  }
  void DefineProperties(TFiler* Filer) override;
  // Caption, modal result, Default and Cancel are written only where they differ from the kind's.
  bool IsCustomCaption() const;
  bool IsCustomModalResult() const;

 protected:
  void Paint() override;

 private:
  TBitBtnKind FKind = bkCustom;
  std::unique_ptr<TBitmap> FGlyph;
  int FNumGlyphs = 1, FMargin = -1, FSpacing = 4;
  TButtonLayout FLayout = blGlyphLeft;
};

// Draws caption and glyph of a button into R the way both button kinds lay them out.
void DrawButtonFace(TCanvas* C, const TRect& R, const std::string& Caption, TBitmap* Glyph, int NumGlyphs,
                    TButtonLayout Layout, int Margin, int Spacing, bool Enabled, bool Down, const TFont* Font);
