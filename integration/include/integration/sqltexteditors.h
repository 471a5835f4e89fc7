// The design-time editors of the SQL query component: the dialog that edits the
// three cached-update statements (ModifySQL, InsertSQL, DeleteSQL) one at a
// time, the property editor that opens it, and the component editor that opens
// the SQL designer window on the query (a double click on the query).
#pragma once

#include <string>

#include "design/compedit.h"
#include "design/propedit.h"
#include "ui/forms.h"

class TQXSQL;
class TPanel;
class TButton;
class TRadioGroup;
class TMemo;

namespace qxintegration {

// Registers TQXSQLTextProperty for ModifySQL, InsertSQL and DeleteSQL of TQXSQL
// and TQXSQLComponentEditor for TQXSQL (the database page's routine calls it).
// Registers once however often it is called.
void RegisterSQLTextEditors();

// The statement kinds: the query's texts and the dialog's radio items.
enum : int { sqkModify = 0, sqkInsert = 1, sqkDelete = 2 };

// The "CacheUpdate SQL Statement Editor": three working texts, one shown at a
// time; they reach the query only through OK. Keeps its bounds under the SQL
// editor's window position.
class TQXSQLTextEditForm : public TForm {
  QX_CLASS(TQXSQLTextEditForm, TForm)
  TQXSQLTextEditForm(TQXSQL* Query, int Kind);
  ~TQXSQLTextEditForm() override;
  void BeforeDestruction() override;

  TQXSQL* Query() const { return FQuery; }
  int Kind() const { return FKind; }
  int ShownKind() const { return FShownKind; }
  const std::string& WorkingText(int Kind) const { return FTexts[Kind]; }

  TPanel* ButtonPanel() const { return FPanel1; }
  TPanel* ClientPanel() const { return FPanel2; }
  TRadioGroup* SQLType() const { return FSQLType; }
  TMemo* SQLMemo() const { return FSQLMemo; }
  TButton* GenerateBtn() const { return FGenerateBtn; }
  TButton* OKBtn() const { return FOKBtn; }
  TButton* CancelBtn() const { return FCancelBtn; }

  void SQLTypeClick(TObject* Sender);
  void OKBtnClick(TObject* Sender);
  void GenerateBtnClick(TObject* Sender);
  void Panel1Resize(TObject* Sender);
  void Panel2Resize(TObject* Sender);

 protected:
  void WndProc(TMessage& Message) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void DoShow() override;

 private:
  void BuildControls();

  TQXSQL* FQuery;
  int FKind;
  std::string FTexts[3];
  int FShownKind = -1;
  bool FReady = false;
  TPanel *FPanel1 = nullptr, *FPanel2 = nullptr;
  TButton *FGenerateBtn = nullptr, *FOKBtn = nullptr, *FCancelBtn = nullptr;
  TRadioGroup* FSQLType = nullptr;
  TMemo* FSQLMemo = nullptr;
};

// Shows the dialog for Kind of Query modally; true when it closed with OK.
bool EditCachedUpdateSQL(TQXSQL* Query, int Kind);

// ModifySQL, InsertSQL and DeleteSQL of a query: read-only, edited in the dialog.
class TQXSQLTextProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// A double click on a query in wizard mode opens the SQL designer window on it;
// OK puts the designed statement into the query and reopens it.
class TQXSQLComponentEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

} // namespace qxintegration
