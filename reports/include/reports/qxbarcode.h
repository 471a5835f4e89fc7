// The bar code control (unit QXBarCode): one-dimensional symbols (Code 39, Code 128, EAN-13,
// EAN-8, ISBN, UPC-A, interleaved 2 of 5, Codabar) drawn on forms and into report pages.
#pragma once

#include <string>

#include "host/qxmacobj.h"
#include "ui/controls.h"

class TQXDataset;

namespace qxreports {

QX_ENUM(TQXBarCodeType, btCODE39, btCODE128, btEAN13, btEAN8, btISBN, btUPCA, btIN25, btCODABAR);
QX_ENUM(TBarStrOrient, soHorizontal, soVertical);

// The modules of a symbol ('1' dark, '0' light) and its check text.
struct TBarPattern {
  std::string Modules;
  std::string Check;
};

// Builds the pattern of Text in a symbology. Code 39 and Codabar leave out characters their
// tables lack; a Code 128 text that does not start with A, B or C gives no modules.
// Codabar and Code 39 upper-case Text first (Codabar's control changes its own text too).
TBarPattern EncodeBarCode(TQXBarCodeType Type, const std::string& Text, bool CheckWord);

class TQXBarCode : public TGraphicControl {
  QX_CLASS(TQXBarCode, TGraphicControl)
  explicit TQXBarCode(TComponent* AOwner);
  ~TQXBarCode() override;

  TQXBarCodeType BarCodeType() const { return FType; }
  void SetBarCodeType(TQXBarCodeType V);
  const std::string& BarStr() const { return FBarStr; }
  void SetBarStr(const std::string& V);
  qxhost::TQXMacroObject* Exp() const { return FExp; }
  void SetExp(qxhost::TQXMacroObject* V);
  bool ExpStored() const { return !FExp->GetSource().empty(); }
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  const std::string& DataField() const { return FDataField; }
  void SetDataField(const std::string& V) { FDataField = V; }
  bool CheckWord() const { return FCheckWord; }
  void SetCheckWord(bool V);
  bool ShowBarStr() const { return FShowBarStr; }
  void SetShowBarStr(bool V);
  const std::string& HeaderStr() const { return FHeaderStr; }
  void SetHeaderStr(const std::string& V);
  TBarStrOrient BarStrOrient() const { return FOrient; }
  void SetBarStrOrient(TBarStrOrient V);
  bool Framed() const { return FFramed; } // BorderStyle bsSingle
  void SetFramed(bool V);

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // The drawing of report pages and exports: the symbol into R at the scales.
  void DrawReport(TCanvas* Canvas, const TRect& R, double Rate, double DispPercent);
  // Takes BarStr from Exp (run once per record; a failure empties it for the run) or the field.
  void RefreshBarStr();
  bool ExpFailed = false;
  void ResetRunFlags() { ExpFailed = false; }

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  int TextLines() const;
  TQXBarCodeType FType = btEAN13;
  std::string FBarStr = "471";
  qxhost::TQXMacroObject* FExp;
  TQXDataset* FDataSet = nullptr;
  std::string FDataField, FHeaderStr;
  bool FCheckWord = true, FShowBarStr = true, FFramed = true;
  TBarStrOrient FOrient = soHorizontal;
};

} // namespace qxreports
