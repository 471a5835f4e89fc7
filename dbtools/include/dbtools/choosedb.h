// The database chooser "Choose a Database..." (the SQL page of the Database Container).
#pragma once

#include "ui/forms.h"

class TLabel;
class TComboBox;
class TBitBtn;
class TQXDBDatabaseManager;

class TChooseDBWnd : public TForm {
  QX_CLASS(TChooseDBWnd, TForm)
  explicit TChooseDBWnd(TComponent* AOwner);
  void FormCreate();
  void FormResize(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  TLabel* Label1;
  TComboBox* DataBaseBox;
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn2;
  TQXDBDatabaseManager* Manager = nullptr;
};
