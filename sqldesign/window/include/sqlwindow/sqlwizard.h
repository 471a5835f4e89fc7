// The SQL designer's small dialogs: the two-step query wizard that writes a
// further select block, the one-line prompt, the query result window and the
// add-table dialog.
#pragma once

#include <string>
#include <vector>

#include "data/qxsql.h"
#include "dbctrls/dbgrids.h"
#include "editor/prgedt.h"
#include "sqldesign/sqleditors.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxsdw {

// Step 2: the fields of the chosen table, several checked or one chosen.
class TfrmSQLWizard2 : public TForm {
  QX_CLASS(TfrmSQLWizard2, TForm)
  explicit TfrmSQLWizard2(TComponent* AOwner);
  void Setup(qxsd::TSQLDesigner* Window, const std::vector<std::string>& Fields, bool SingleField);
  // The checked entries joined by ","; with a single field the chosen entry.
  std::string GetFieldText() const;
  // A click on a row: toggles its check (several fields) or chooses it (one field).
  void RowClick(int Row);
  bool RowChecked(int Row) const { return Row >= 0 && size_t(Row) < FChecked.size() && FChecked[size_t(Row)]; }

  TLabel *Label1, *Label2;
  TListBox* lstFields;
  TBitBtn *btnBack, *btnOk, *btnCancel;

 private:
  void FieldsMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void DrawField(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State);
  std::vector<bool> FChecked;
  bool FSingleField = false;
};

// Step 1: a table of the designer window and its alias.
class TfrmSQLWizard1 : public TForm {
  QX_CLASS(TfrmSQLWizard1, TForm)
  explicit TfrmSQLWizard1(TComponent* AOwner);
  // Owner: the node the new block is for; a single field unless it is a FROM list or a statement.
  void Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLObject* Owner);
  const std::string& SQLText() const { return FSQLText; }
  bool SingleField() const { return FSingleField; }
  // Step 2 while it shows (nil otherwise).
  TfrmSQLWizard2* Step2() const { return FStep2; }

  TLabel *Label1, *Label2, *Label4;
  TListBox* lstTables;
  TEdit* edtAlias;
  TButton* btnNext;
  TBitBtn* BitBtn1;

  void btnNextClick(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

 private:
  void TablesClick(TObject* Sender);
  void AliasEnter(TObject* Sender);
  void AliasExit(TObject* Sender);
  qxsd::TSQLDesigner* FWindow = nullptr;
  std::vector<std::string> FAliases;
  std::string FSQLText;
  bool FSingleField = true;
  TfrmSQLWizard2* FStep2 = nullptr;
};

// The one-line prompt: prefix, text, suffix; OK only with a text that is not blank.
class TSQlGeneralEditor : public TForm {
  QX_CLASS(TSQlGeneralEditor, TForm)
  explicit TSQlGeneralEditor(TComponent* AOwner);
  void Setup(const std::string& Prefix, const std::string& Suffix, const std::string& Text, const std::string& Caption);
  const std::string& Result() const { return FResult; }

  TLabel *Label1, *Label2;
  TEdit* Edit1;
  TBitBtn *btnOk, *btnCancel;

 private:
  void TextChange(TObject* Sender);
  void OkClick(TObject* Sender);
  std::string FResult;
};

// The rows of a statement run on a database. The query is the caller's; it
// binds the statement's &( ) values as parameters when it opens.
class TfrmSQLResult : public TForm {
  QX_CLASS(TfrmSQLResult, TForm)
  explicit TfrmSQLResult(TComponent* AOwner);
  void Setup(TQXSQL* Query, const std::string& DatabaseName, const std::string& SQL);
  const std::string& SQL() const { return FSQL; }

  TDBGrid* DBGrid1;
  qxeditor::TSQLEdt* SQLEdt1;
  TBitBtn* BitBtn1;

 protected:
  void DoShow() override;

 private:
  void CloseClick(TObject* Sender);
  std::string FSQL;
};

// The add-table dialog: a table of the database; registered with the default
// database manager while it is open.
class TAddSQLWND : public TForm {
  QX_CLASS(TAddSQLWND, TForm)
  explicit TAddSQLWND(TComponent* AOwner);
  // Raises when the server cannot read the database.
  void Setup(const std::string& DatabaseName);
  std::string DatabaseText() const { return DBEdit->Text(); }
  std::string TableText() const { return TableEdit->Text(); }

  TLabel *Label1, *Label2;
  TEdit *DBEdit, *TableEdit;
  TListBox* TableList;
  TBitBtn *BitBtn1, *CancelButton;

 private:
  void TableClick(TObject* Sender);
};

} // namespace qxsdw
