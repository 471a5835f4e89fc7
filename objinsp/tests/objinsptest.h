// Shared pieces of the inspector tests: a designer that remembers what it is
// told, the dialog answers, and a designed form with a button and a label.
#pragma once

#include <string>
#include <vector>

#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "forms/qxlabel.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/rtintf.h"
#include "rtl/contnrs.h"
#include "dialoglog.h"

namespace insptest {

class TTestDesigner : public qxfw::TRTIDesigner {
 public:
  void GetSelections(TComponentList* List) override {
    for (TComponent* c : Selected) List->Add(c);
  }
  void SetForm(TCustomForm* Form) override { FForm = Form; }
  void CopySelection() override {}
  void DeleteSelection() override {}
  void NotifyCreated() override {}
  void PasteFromClipboard() override {}
  bool IsSelected(TControl*) override { return false; }
  void SetSelection(TComponentList* List) override {
    Selected.clear();
    for (int i = 0; List && i < List->Count(); ++i) Selected.push_back(List->Items(i));
  }
  void GetSelection(TStrings*) override {}
  void SelectAll() override {}
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override {
    ++ModifiedCount;
    qxfw::TRTIDesigner::Modified();
  }
  std::vector<TComponent*> Selected;
  int ModifiedCount = 0;
};

// Collects the texts of the message boxes shown, answering OK.
using TDialogLog = fwtest::TDialogLog;

// A designed form "Orders" holding a button and a label, with a designer.
struct TDesignedForm {
  TDesignedForm();
  ~TDesignedForm();
  qxforms::TQXForm* Form;
  qxforms::TQXButton* Button;
  qxforms::TQXLabel* Label;
  TTestDesigner Designer;
};

// A list of the given components (not owning them).
std::unique_ptr<TComponentList> ListOf(std::initializer_list<TComponent*> Components);

} // namespace insptest
