// The dialogs that edit the links of the Database Container: the relation
// dialog (name, the two tables, mode, cascade delete, the master fields chosen
// from the master's fields) and the transaction dialog (seek fields, seek,
// transaction, append and replace modes, target field, source expression).
#pragma once

#include <string>
#include <vector>

#include "data/qxtable.h"
#include "ui/buttons.h"
#include "ui/panel.h"
#include "ui/forms.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"

namespace qxdbw {

// A text of the Database Container's message section.
std::string DbMsg(int Id);

class TModeWnd : public TForm {
  QX_CLASS(TModeWnd, TForm)
  explicit TModeWnd(TComponent* AOwner);

  TLabel *NameLabel = nullptr, *SelfLabel = nullptr, *RelLabel = nullptr, *ModeLabel = nullptr, *DelLabel = nullptr,
         *AvailLabel = nullptr, *SelectLabel = nullptr;
  TEdit *NameEdit = nullptr, *SelfEdit = nullptr, *RelEdit = nullptr;
  TComboBox* Modebox = nullptr;
  TCheckBox* DelmodeBtn = nullptr;
  TListBox *allList = nullptr, *SelList = nullptr;
  TButton *srbtn = nullptr, *arBtn = nullptr, *slbtn = nullptr, *albtn = nullptr;
  TPanel* BottomPanel = nullptr;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr;

  // The full field list (the master window's fields in list order), the
  // relation fields and the available ones.
  void Setup(const std::vector<std::string>& FullList, const std::vector<std::string>& RelFields,
             const std::vector<std::string>& Fields);
  std::vector<std::string> RelFields() const;
  std::vector<std::string> Fields() const;
  TRelMode Mode() const;
  void SetMode(TRelMode Mode);

  void MoveSelectedRight(); // ">"
  void MoveAllRight();      // ">>"
  void MoveSelectedLeft();  // "<"
  void MoveAllLeft();       // "<<"

 protected:
  void Resize() override;

 private:
  void ButtonClick(TObject* Sender);
  void ListDblClick(TObject* Sender);
  void ModeChange(TObject* Sender);
  std::vector<std::string> FFullList;
};

class TTransWnd : public TForm {
  QX_CLASS(TTransWnd, TForm)
  explicit TTransWnd(TComponent* AOwner);

  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr;
  TEdit *STEdit = nullptr, *TTEdit = nullptr;
  TListBox *AFMemo = nullptr, *SFMemo = nullptr;
  TButton *SRBtn = nullptr, *SLBtn = nullptr;
  TRadioGroup *SM = nullptr, *TM = nullptr, *rgAppend = nullptr, *rgreplace = nullptr;
  TComboBox *TFComBo = nullptr, *SourceComBo = nullptr;
  TButton *okBtn = nullptr, *CancelBtn = nullptr, *btnHelp = nullptr;

  void MoveToSeek();   // ">"
  void MoveFromSeek(); // "<"
  // The checks of OK: each failure is shown and keeps the dialog open.
  bool CheckOk();

  TQXSeekMode SeekMode() const { return SM->ItemIndex() == 1 ? smAll : smOne; }
  TQXTransActionMode TransMode() const;
  TQXAppendMode AppendMode() const;
  TQXReplaceMode ReplaceMode() const { return rgreplace->ItemIndex() == 1 ? rmDiff : rmForce; }
  void SetModes(TQXSeekMode Seek, TQXTransActionMode Trans, TQXAppendMode Append, TQXReplaceMode Replace);

 private:
  void ButtonClick(TObject* Sender);
  void ListDblClick(TObject* Sender);
};

} // namespace qxdbw
