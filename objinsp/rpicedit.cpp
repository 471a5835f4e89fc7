// The picture editor and its dialog.
#include "objinsp/rpicedit.h"

#include "rtl/sysutils.h"
#include "ui/image.h"

namespace qxinsp {

// Lets the user load, save, clear and preview a picture, and connects that dialog to the inspector
// and the form designer. TPictureProperty::Edit creates a TPictureEditor, which copies its Picture
// into the dialog and takes it back only on OK. In the dialog, loading and clearing change Pic,
// then repaint and refresh the buttons; Paint uses PictureRect to place the image within the
// frame. TGraphicEditor opens the same property editor for a component's picture and tells the
// designer if the content changed.
TRect PictureRect(const TRect& Frame, int Width, int Height) {
  int fw = Frame.Width(), fh = Frame.Height();
  // A picture without extent gives an empty rectangle at the frame's corner; this also keeps zero
  // out of the divisions below.
  if (Width <= 0 || Height <= 0) return TRect(Frame.Left, Frame.Top, Frame.Left, Frame.Top);
  // A picture that fits is centred at its own size, never enlarged. In a frame from (8,8) to
  // (218,218), a 100 by 50 picture lands at (63,88) to (163,138).
  if (Width <= fw && Height <= fh) {
    int l = Frame.Left + (fw - Width) / 2, t = Frame.Top + (fh - Height) / 2;
    return TRect(l, t, l + Width, t + Height);
  }
  // The longer side fills the frame and the other is scaled to match, starting at the top left
  // corner: 420 by 100 in a 210 by 210 frame becomes 210 by 50. The 64-bit product keeps large
  // sizes from overflowing.
  if (Width > Height)
    return TRect(Frame.Left, Frame.Top, Frame.Left + fw, Frame.Top + int(int64_t(Height) * fw / Width));
  return TRect(Frame.Left, Frame.Top, Frame.Left + int(int64_t(Width) * fh / Height), Frame.Top + fh);
}

TRPictureEditorDlg::TRPictureEditorDlg(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBounds(200, 120, 330, 260);
  SetCaption("Picture Editor");
  Shape1 = new TShape(this);
  Shape1->SetParent(this);
  Shape1->SetBounds(8, 8, 210, 210);
  int top = 8;
  // Each pair holds the address of a button member and its caption, so the loop creates the button
  // and stores it in the member. The tops run 8, 40, 72, 104, 136. The members are usable only
  // after this loop.
  for (auto [b, text] : {std::pair{&Load, "&Load..."}, std::pair{&Save, "&Save..."}, std::pair{&Clear, "&Clear"},
                         std::pair{&OKButton, "OK"}, std::pair{&CancelButton, "Cancel"}}) {
    *b = new TButton(this);
    (*b)->SetParent(this);
    (*b)->SetBounds(228, top, 90, 25);
    (*b)->SetCaption(text);
    top += 32;
  }
  OKButton->SetModalResult(mrOk);
  CancelButton->SetModalResult(mrCancel);
  Load->OnClick = TNotifyEvent::Bind<&TRPictureEditorDlg::LoadClick>(this);
  Save->OnClick = TNotifyEvent::Bind<&TRPictureEditorDlg::SaveClick>(this);
  Clear->OnClick = TNotifyEvent::Bind<&TRPictureEditorDlg::ClearClick>(this);
  FileDialog = new TOpenDialog(this);
  FileDialog->Title = "Load picture";
  FileDialog->Filter = GraphicFilter();
  SaveDialog = new TSaveDialog(this);
  SaveDialog->Title = "Save picture as";
  SaveDialog->Filter = GraphicFilter();
  UpdateButtons();
}

// Save and Clear make sense only with a graphic. Every change of Pic must be followed by this
// call, including one made from outside the dialog.
void TRPictureEditorDlg::UpdateButtons() {
  bool has = Pic.GetGraphic() != nullptr;
  Save->SetEnabled(has);
  Clear->SetEnabled(has);
}

void TRPictureEditorDlg::LoadFile(const std::string& File) {
  Pic.LoadFromFile(File); // an unknown kind raises; the dialog stays
  Invalidate();
  UpdateButtons();
}

void TRPictureEditorDlg::SaveFile(const std::string& File) {
  // Without a graphic no file is written, also for callers that bypass the button's own check.
  if (Pic.GetGraphic()) Pic.SaveToFile(File);
}

void TRPictureEditorDlg::ClearPicture() {
  Pic.SetGraphic(nullptr);
  Invalidate();
  UpdateButtons();
}

void TRPictureEditorDlg::LoadClick(TObject*) {
  if (FileDialog->Execute()) LoadFile(FileDialog->FileName);
}

void TRPictureEditorDlg::SaveClick(TObject*) {
  // The graphic is tested first, so the file dialog does not open when there is nothing to save.
  if (Pic.GetGraphic() && SaveDialog->Execute()) SaveFile(SaveDialog->FileName);
}

void TRPictureEditorDlg::ClearClick(TObject*) { ClearPicture(); }

void TRPictureEditorDlg::Paint() {
  // The inherited painting comes first, so that the picture or text is drawn over it.
  TForm::Paint();
  TCanvas* c = Canvas();
  TRect frame = Shape1->BoundsRect();
  if (!Pic.GetGraphic()) {
    int w = c->TextWidth("[None]"), h = c->TextHeight("[None]");
    // A clear brush lets the background show through behind the centred text.
    c->Brush().SetStyle(bsClear);
    c->TextOut(frame.Left + (frame.Width() - w) / 2, frame.Top + (frame.Height() - h) / 2, "[None]");
    return;
  }
  c->StretchDraw(PictureRect(frame, Pic.GetWidth(), Pic.GetHeight()), Pic.GetGraphic());
}

// The editor owns the dialog, which is why its destructor has nothing of its own to do; the dialog
// is reused by each Execute.
TPictureEditor::TPictureEditor(TComponent* AOwner) : TComponent(AOwner) { FDialog = new TRPictureEditorDlg(this); }

TPictureEditor::~TPictureEditor() = default;

void TPictureEditor::SetPicture(const TPicture& Value) { Picture.Assign(Value); }

// True only on OK. The dialog edits its own copy, so after a cancel Picture still holds what it
// held before.
bool TPictureEditor::Execute() {
  FDialog->Pic.Assign(Picture);
  // Pic was assigned directly, bypassing LoadFile and ClearPicture, so the buttons have to be
  // brought up to date here.
  FDialog->UpdateButtons();
  if (FDialog->ShowModal() != mrOk) return false;
  Picture.Assign(FDialog->Pic);
  return true;
}

// ---- TPictureProperty ----

TPropertyAttributes TPictureProperty::GetAttributes() const { return {paDialog}; }

// Shows the class of the graphic in brackets, for example "(TBitmap)", or "(None)" for an empty
// picture or a value that is no TPicture.
std::string TPictureProperty::GetValue() const {
  auto* pic = dynamic_cast<TPicture*>(GetObjValueAt(0));
  TGraphic* g = pic ? pic->GetGraphic() : nullptr;
  return g ? "(" + std::string(g->ClassName()) + ")" : "(None)";
}

// Emptying the text clears the picture; any other text is ignored, since a picture cannot be typed
// in.
void TPictureProperty::SetValue(const std::string& Value) {
  if (!Value.empty()) return;
  TPicture none;
  SetObjValue(&none);
}

void TPictureProperty::Edit() {
  auto* pic = dynamic_cast<TPicture*>(GetObjValueAt(0));
  auto* editor = new TPictureEditor(nullptr);
  try {
    if (pic) editor->SetPicture(*pic);
    if (editor->Execute()) SetObjValue(&editor->Picture);
  } catch (...) {
    // The editor has no owner, so it must be freed on this path as well before the exception goes
    // on.
    editor->Free();
    throw;
  }
  // Freed only after SetObjValue, because the picture handed over is a member of the editor.
  editor->Free();
}

// ---- TGraphicEditor ----

namespace {

// What the property holds, to tell whether an edit changed it: a picture's
// stored bytes, else the value text.
std::string ValueImage(const TPropertyEditor& Prop) {
  // The text alone would not do for a picture: one bitmap replaced by another reads "(TBitmap)"
  // both times, while the stored bytes differ.
  PPropInfo p = Prop.GetPropInfo();
  if (p && p->Kind() == tkClass)
    if (auto* pic = dynamic_cast<TPicture*>(GetObjectProp(Prop.GetComponent(0), p))) {
      TBytes data;
      pic->WriteData(data);
      return std::string(data.begin(), data.end());
    }
  return Prop.GetValue();
}

} // namespace

// Handles only properties named Picture or Image, in any case, and leaves the rest to the default
// editor.
void TGraphicEditor::EditProperty(TPropertyEditorPtr& Prop, bool& Continue) {
  if (!SameText(Prop->GetName(), "PICTURE") && !SameText(Prop->GetName(), "IMAGE")) {
    TDefaultEditor::EditProperty(Prop, Continue);
    return;
  }
  // Stops the search through the component's properties, so only the first match is opened.
  Continue = false;
  // Has to be taken before Edit, which may change the value in place.
  std::string before = ValueImage(*Prop);
  Prop->Edit();
  // Without a designer the second snapshot is not taken at all; an unchanged value leaves the form
  // unmodified.
  if (Designer() && ValueImage(*Prop) != before) Designer()->Modified();
}

namespace {
struct TRegistrar {
  TRegistrar() { RegisterComponentEditor<TGraphicEditor>(TImage::StaticClass()); }
} registrar;
} // namespace

QX_IMPLEMENT_CLASS(TRPictureEditorDlg, "RPicEdit")
QX_IMPLEMENT_CLASS(TPictureEditor, "RPicEdit")

} // namespace qxinsp
