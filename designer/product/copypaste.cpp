// The extra data of copied components.
#include "product/copypaste.h"

#include "ui/controls.h" // platform/ui
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "host/qxevents.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxstreams.h"

namespace qxproduct {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TQXCopyPasteData, "CopyPaste")

TQXCopyPasteData::TQXCopyPasteData(TComponent* AControl) : Control(AControl) {
  // The stored data is filed under the owning form's store name and kind, so a control with
  // another sort of owner cannot be handled. Form is set only after both checks pass, and WriteTo
  // and ReadFrom do nothing without it.
  auto* form = AControl ? dynamic_cast<qxforms::TQXCustomForm*>(AControl->Owner()) : nullptr;
  if (!form) {
    ShowError("Internal Error: Can't Copy/Paste a Non-QX-Component");
    return;
  }
  if (AControl->Name().empty()) {
    ShowError("Internal Error: Can't Copy/Paste a NULL-Name Component");
    return;
  }
  Form = form;
  if (auto* w = dynamic_cast<TWinControl*>(AControl))
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      // Goes down recursively, but only into controls owned by the same form; parts that a
      // compound control owns itself are left out.
      if (c->Owner() == Form) Children.push_back(std::make_unique<TQXCopyPasteData>(c));
    }
}

TQXCopyPasteData::~TQXCopyPasteData() = default;

// Writes the additional data, the events, the child count and then one block per child, which
// holds the same layout again. A control with two children gives block, block, 2, block, block.
void TQXCopyPasteData::WriteTo(TStream* Stream) {
  if (!Form) return;
  auto* form = static_cast<qxforms::TQXCustomForm*>(Form);
  TMemoryStream scratch;
  qxforms::SaveAdditionalComponent(form->StoreName(), form->Kind(), Control->Name(), &scratch);
  StreamWriteStream(Stream, &scratch);
  scratch.Clear();
  // The block is written even when there are no events, as an empty one, so that the reader finds
  // the count in its place.
  if (qxhost::FindEventObj(Control)) qxhost::SaveComponentEvents(Control, &scratch);
  StreamWriteStream(Stream, &scratch);
  StreamWriteInteger(Stream, int32_t(Children.size()));
  for (auto& child : Children) {
    scratch.Clear();
    child->WriteTo(&scratch);
    StreamWriteStream(Stream, &scratch);
  }
}

void TQXCopyPasteData::ReadFrom(TStream* Stream) {
  if (!Form) return;
  auto* form = static_cast<qxforms::TQXCustomForm*>(Form);
  TMemoryStream scratch;
  StreamReadStream(Stream, &scratch);
  scratch.SetPosition(0);
  // Uses the name of the control this object was made for, so the data lands under the pasted
  // control's name, not the copied one's.
  qxforms::LoadAdditionalComponent(form->StoreName(), form->Kind(), Control->Name(), &scratch);
  scratch.Clear();
  StreamReadStream(Stream, &scratch);
  if (scratch.Size() > 0) {
    scratch.SetPosition(0);
    qxhost::LoadComponentEvents(Control, &scratch);
  }
  const int32_t count = StreamReadInteger(Stream);
  if (count != int32_t(Children.size())) ShowError("Internal Error: Copy/Paste number of component not match!");
  // Children are matched by position, not by name, so they must come in the same order as when
  // they were written.
  for (auto& child : Children) {
    scratch.Clear();
    StreamReadStream(Stream, &scratch);
    scratch.SetPosition(0);
    child->ReadFrom(&scratch);
  }
}

} // namespace qxproduct
