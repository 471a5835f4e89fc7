// The designer of report forms: bands sized by dragging their bottom edge, never moved by the
// handles; a selection of bands only or of other components only; the extent of a moved or
// sized component marked on the rulers; a report field's dictionary caption in an elliptic hint;
// the insertion rules; a dropped page-control panel filled with page controls and the procedures
// that drive them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "product/qxdesigner.h"
#include "reportdesign/coolhint.h"
#include "reports/repform.h"
#include "ui/timer.h"

namespace qxreports {

class TQXReportDesigner : public qxproduct::TQXCustomDesigner {
  QX_CLASS(TQXReportDesigner, qxproduct::TQXCustomDesigner)
  TQXReportDesigner();
  ~TQXReportDesigner() override;

  bool IsDesignMsg(TControl* Sender, TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetForm(TCustomForm* Form) override;
  void CanSelectComponent(TComponent* Component, bool& Allow) override;
  void CanDeleteComponent(TComponent* Component, bool& Allow) override;
  void ComponentDeleted(TComponent* Component) override;
  void CanInsertComponent(TComponent* Parent, const std::string& ClassName, bool& Allow) override;
  void ComponentInserted(TComponent* Component) override;
  void BeginMoveComponent(TComponent* Control, TPoint P) override;
  void MoveComponent(TComponent* Control, TPoint P) override;
  void EndMoveComponent(TComponent* Control) override;
  void BeginSizeComponent(TComponent* Control, TPoint P) override;
  void SizeComponent(TComponent* Control, TPoint P) override;
  void EndSizeComponent(TComponent* Control, TPoint P) override;
  void CanModifyComponent(TComponent* Component, bool& Allow) override;
  bool LayersEnabled() override { return false; }
  // Back to run: the bands are no windows over the preview.
  void DesignEnded() override;

  TQXReportForm* ReportForm() const;
  // The band a control lies in (itself when it is one); nil outside bands.
  static TQXRptPanel* FindBandOf(TControl* Control);
  // The page-control panel's controls and procedures (the panel dropped on the form).
  void FillControlPanel(TQXRptControlPanel* Panel);
  // The first number N for which the form has no procedure "_QXReportScale" + N.
  int NextFreeScaleNumber();
  // The ruler marks of a rectangle (horizontal-ruler x, band y) over a band; drawn twice it is
  // gone.
  void MarkRulers(const TRect& Mark, TControl* Band);
  const TRect& RulerMark() const { return FMark; }
  bool MarkPending() const { return FMarkPending; }

  // The field hint.
  void ShowFieldHint();
  void HideFieldHint();
  TCoolHintWindow* HintWindow() const { return FHint; }
  TControl* HintedField() const { return FHintedField; }
  bool SizingBand() const { return FSizing; }

 private:
  bool FSizing = false, FFirstMove = false, FSizeCursor = false;
  TQXRptPanel* FSizedBand = nullptr;
  TPoint FStart{}, FLast{};
  TRect FBandRect{};
  void* FLine = nullptr;
  TRect FMark{};
  TControl* FMarkBand = nullptr;
  bool FMarkPending = false;
  TControl* FLastControl = nullptr;
  TControl* FHintedField = nullptr;
  TCoolHintWindow* FHint = nullptr;
  TRect FHintRect{};
  bool FHintShown = false;
  TTimer* FHintTimer = nullptr;
  void HintTimerTick(TObject* Sender);
  void EndBandSizing(TPoint BandPoint);
  void DrawSizeLine();
  void ToFormAndBand(TControl* Parent, TRect& R, TControl*& Band);
  void MarkOf(TComponent* Control, TRect& R, TControl*& Band);
  void Rearrange(bool Repaint);
};

// The procedure texts a page-control panel gets (F the form's store name).
std::vector<std::string> ReportPrintProcedure(const std::string& F);
std::vector<std::string> ReportInitProcedure(const std::string& F);
std::vector<std::string> ReportScaleProcedure(const std::string& F);

} // namespace qxreports
