/*
 * Builds the small designed form that the inspector tests select from, and wraps components in
 * selection lists.
 */
#include "objinsptest.h"

#include "ui/forms.h"

namespace insptest {

TDesignedForm::TDesignedForm() {
  Form = NewObject<qxforms::TQXForm>(nullptr);
  Form->SetStoreName("Orders");
  Form->SetBounds(0, 0, 320, 200);
  Form->SetDesigner(&Designer);
  Designer.SetForm(Form);
  Button = new qxforms::TQXButton(Form);
  Button->SetName("OkButton");
  Button->SetParent(Form);
  Button->SetCaption("OK");
  Label = new qxforms::TQXLabel(Form);
  Label->SetName("Title");
  Label->SetParent(Form);
  Label->SetCaption("Orders");
}

TDesignedForm::~TDesignedForm() {
  // Designer is a member of this object, so the form lets go of it before being freed. The button
  // and the label go with the form that owns them.
  Form->SetDesigner(nullptr);
  Form->Free();
  Application->ProcessMessages();
}

std::unique_ptr<TComponentList> ListOf(std::initializer_list<TComponent*> Components) {
  auto l = std::make_unique<TComponentList>(false);
  for (TComponent* c : Components) l->Add(c);
  return l;
}

} // namespace insptest
