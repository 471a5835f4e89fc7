// Radio groups: a group box whose items are radio buttons, one of them chosen.
#pragma once
#include <memory>

#include "ui/stdctrls.h"

class TCustomRadioGroup : public TCustomGroupBox {
  QX_CLASS(TCustomRadioGroup, TCustomGroupBox)
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;
  void BeforeDestruction() override;
  TStrings* Items() const;
  void SetItems(TStrings* V);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int V);
  int Columns() const { return FColumns; }
  void SetColumns(int V);
  // The radio button of item Index (made by the group, not streamed).
  TRadioButton* Buttons(int Index) const { return FButtons.at(size_t(Index)); }
  int ButtonCount() const { return int(FButtons.size()); }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {}

 protected:
  void Loaded() override;
  void AlignControlsHook(const TRect& Remaining) override;
  virtual bool CanModify() { return true; }

 private:
  friend class TRadioGroupStrings;
  void ButtonClick(TObject* Sender);
  void UpdateButtons();
  void ArrangeButtons();
  std::unique_ptr<TStringList> FItems;
  std::vector<TRadioButton*> FButtons;
  int FItemIndex = -1, FColumns = 1;
  bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
  QX_CLASS(TRadioGroup, TCustomRadioGroup)
  using TCustomRadioGroup::TCustomRadioGroup;
};
