// The kit's "View Form" window (unit ViewForm): everything the kit can open for
// design (the designed forms of the store file, the forms being designed, the
// data modules and components whose class has a form image in the program);
// a double click on a line opens it for design or brings its window to the front.
#pragma once

#include <string>

#include "ui/stdctrls.h" // platform/ui
#include "kit/rtctrls.h"

namespace qxkit {

class TFrmViewForm : public TRTForm {
  QX_CLASS(TFrmViewForm, TRTForm)
  explicit TFrmViewForm(TComponent* AOwner);

  // The list's lines := Lines; every line's object is watched.
  void FillViewList(TStrings* Lines);
  void ListBoxformDblClick(TObject* Sender);
  TListBox* ListBoxform = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoClose(TCloseAction& Action) override;
};

// "File " lines for the store's designed forms, then "Memory " lines for the designed
// forms, "DataModule " lines for the data modules and "Memory " lines for the
// application's components that have a form image in the program.
void ListDesignableForms(const std::string& FileName, TStrings* Lines);
void ListResourceComponents(TStrings* Lines);
// Shows the one View Form window (made when there is none) with the lines.
TFrmViewForm* ShowViewForm(TStrings* Lines);
void ViewFormCommand();
// Opens an entry: a form comes to the front, a data module or component is designed on its
// surface (or that surface comes to the front), a name without object is made from its
// class ("T" + name too) and designed. Answers the form that shows the entry, or nil.
TComponent* OpenEntry(TComponent* Object, const std::string& Name);
TComponent* OpenFromClass(const std::string& Name);

} // namespace qxkit
