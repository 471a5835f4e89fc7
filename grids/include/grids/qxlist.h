// TQXList (unit QXList): the family's data-aware list box. One item (or several)
// is picked from a fixed list; the choice goes to a field as the item's text
// (string fields) or its 1-based position (integer and float fields). Also the
// drop-down editor of a trigger edit, where its Text is the chosen value.
// And the small text and metric routines the entry controls share.
#pragma once

#include <string>

#include "data/qxdb.h"
#include "forms/qxcontrol.h"
#include "host/qxmacobj.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace qxgrids {

// Every character a space (the empty text too).
bool IsBlankText(const std::string& Text);
// Not empty; after one leading "-", only digits ("-" alone counts).
bool IsIntegerText(const std::string& Text);
// Each side moved inwards by N (a negative N widens).
TRect ShrinkRect(const TRect& Rect, int N);
// The font's character height and average character width on the screen.
int GetFontHeight(TFont* Font);
int GetFontAvgWidth(TFont* Font);

class TQXList : public TCustomListBox {
  QX_CLASS(TQXList, TCustomListBox)
  explicit TQXList(TComponent* AOwner);
  ~TQXList() override;

  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  std::string DataField() const { return FLink->FieldName(); }
  void SetDataField(const std::string& V);
  bool ReadOnly() const { return FLink->ReadOnly(); }
  void SetReadOnly(bool V);
  TField* GetField() const { return FLink->Field(); }
  TQXFieldDataLink* Link() const { return FLink; }
  TStrings* GetItems() const { return Items(); }
  void SetListItems(TStrings* V);
  std::string GetText() const;
  void SetText(const std::string& V);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  bool EnterExit() const { return FEnterExit; }
  void SetEnterExit(bool V) { FEnterExit = V; }
  qxhost::TQXMacroObject* Init() const { return FExpr.Init(); }
  void SetInit(qxhost::TQXMacroObject* V) { qxforms::AssignExpression(FExpr.Init(), V); }
  qxhost::TQXMacroObject* When() const { return FExpr.When(); }
  void SetWhen(qxhost::TQXMacroObject* V) { qxforms::AssignExpression(FExpr.When(), V); }
  qxhost::TQXMacroObject* Out() const { return FExpr.Out(); }
  void SetOut(qxhost::TQXMacroObject* V) { qxforms::AssignExpression(FExpr.Out(), V); }
  // The column or edit whose trigger shows this list now.
  TComponent* ConnectObj = nullptr;

  void Click() override;
  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void SelectFromField(TObject*);
  void WriteToField(TObject*);
  static bool ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode);

  TQXFieldDataLink* FLink;
  TQXDataset* FDataSet = nullptr;
  TShortCut FShortCut = 0;
  bool FMoveable = true, FEnterExit = false;
  qxforms::TQXControlExpressions FExpr;
  mutable std::string FLastText;
};

} // namespace qxgrids
