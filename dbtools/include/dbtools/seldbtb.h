// The chooser of a database, or of a database and one of its tables (the data dictionary manager).
#pragma once

#include <string>

#include "ui/forms.h"

class TPanel;
class TComboBox;
class TBitBtn;

class TSelDBTBForm : public TForm {
  QX_CLASS(TSelDBTBForm, TForm)
  explicit TSelDBTBForm(TComponent* AOwner);
  void Setup(const std::string& Database, bool ADatabaseOnly);
  void DatabaseComboClick(TObject* Sender);
  void ButtonPanelResize(TObject* Sender);
  TPanel* DatabasePanel;
  TComboBox* DatabaseCombo;
  TPanel* TablePanel;
  TComboBox* TableCombo;
  TPanel* ButtonPanel;
  TBitBtn* OKBtn;
  TBitBtn* CancelBtn;
  bool DatabaseOnly = false;
};

// The chosen database on OK, else empty.
void SelectDatabase(std::string& Name);
// True on OK with both names chosen; otherwise the variables stay unchanged.
bool SelectDatabaseAndTable(std::string& Database, std::string& Table);
