// The picture editors and their dialog.
#include "integration/pictureeditors.h"

#include <memory>

#include "forms/qximage.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "ui/bevel.h"
#include "ui/menus.h"
#include "ui/shape.h"
#include "ui/stdctrls.h"

namespace qxintegration {

namespace {

// Lets the designer view, load, save and clear the pictures behind properties, whether the
// property holds a picture object, a bitmap or a file name. Most editors go through
// EditPictureValue, which runs a TQXImageEditor: it copies its picture into the modal dialog and
// copies it back on Ok, and callbacks then store the result. The glyph and icon name editors drive
// the dialog directly, because they accept both bitmaps and icons. Whoever opens the dialog fills
// Pic and FileName first, then calls UpdateButtons, then ShowModal. RegisterPictureEditors ties
// the editors to property types, classes and names.
constexpr qxfw::TMessageRow kPicEditorRows[] = {
    {kTitPictureEdit, "titPictureEdit", "Picture Editor"},
    {kCapLoad, "capLoad", "&Load"},
    {kCapSave, "capSave", "&Save"},
    {kCapClear, "capClear", "&Clear"},
    {kCapOk, "capOk", "Ok"},
    {kCapCancel, "capCancel", "Cancel"},
    {kCapNone, "capNone", "[None]"},
    {kCapError, "capError", "(**Error**)"},
    {kErrInvalidFormat, "errInvalidFormat", "Invalid Format"},
};

void ListPicEditorRows(const qxfw::TAddMessageRow& add) {
  for (const qxfw::TMessageRow& r : kPicEditorRows) add(r.id, r.tag, r.text);
}

// Constructed during static initialization; Msg later finds the captions by this section's number.
const qxfw::TMessageSectionRegistrar kPicEditorSectionRegistrar("QXPicEditor", kPicEditorSection, &ListPicEditorRows);

std::string Msg(int Id) { return qxfw::MsgText(kPicEditorSection, Id); }

std::string LowerExtension(const std::string& File) { return LowerCase(ExtractFileExt(File)); }

// A graphic object that exists but is empty counts as no picture, so both conditions are needed.
bool HasGraphic(const TPicture& P) { return P.GetGraphic() && !P.GetGraphic()->GetEmpty(); }

// The graphic a property's object stands for: a picture's graphic, a published bitmap's bitmap.
bool GraphicOf(TObject* Object, TGraphic*& Graphic) {
  // True with a null Graphic means a known holder without a graphic, which GetValue shows as
  // "[None]"; false means an object of another kind, shown as the error text. The pointer still
  // belongs to the holder.
  if (auto* pic = dynamic_cast<TPicture*>(Object)) {
    Graphic = pic->GetGraphic();
    return true;
  }
  if (auto* data = dynamic_cast<TBitmapData*>(Object)) {
    Graphic = data->Bitmap();
    return true;
  }
  // Graphic is left as it was here, so callers set it to nullptr beforehand.
  return false;
}

// Runs Body and then frees Object once, whether Body returns or throws. A return inside a Body
// lambda leaves just the lambda, so early exits in the callers still reach Free.
template <class T>
void FreeAfter(T* Object, const std::function<void()>& Body) {
  try {
    Body();
  } catch (...) {
    Object->Free();
    throw;
  }
  Object->Free();
}

} // namespace

// Pairs of description and pattern separated by bars; LoadClick puts it in the open dialog when
// BitmapOrIcon is set.
const char* const kBitmapOrIconFilter = "All (*.bmp;*.ico)|*.BMP;*.ICO|Bitmaps (*.bmp)|*.BMP|Icons (*.ico)|*.ICO";

// ---- TQXImageEditorDlg --------------------------------------------------------------------------

TQXImageEditorDlg::TQXImageEditorDlg(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetClientWidth(246);
  SetClientHeight(189);
  SetPosition(poScreenCenter);
  Bevel1 = new TBevel(this);
  Bevel1->SetParent(this);
  Bevel1->SetBounds(4, 4, 161, 181);
  Shape1 = new TShape(this);
  Shape1->SetParent(this);
  Shape1->SetBounds(5, 6, 155, 155);
  Shape2 = new TShape(this);
  // Shape2 lies one pixel inside Shape1 on each side and spans 6,7 to 159,160. Its bounds are what
  // Frame returns, so moving or resizing it moves the picture area too.
  Shape2->SetParent(this);
  Shape2->SetBounds(6, 7, 153, 153);
  // The frames are drawn over the form's painting: only their outlines, so the picture shows.
  Shape1->Brush()->SetStyle(bsClear);
  Shape2->Brush()->SetStyle(bsClear);
  // Load, Save and Clear land at tops 8, 40 and 72. The loop takes the addresses of the button
  // fields, so it assigns the members themselves.
  int top = 8;
  for (auto [b, id] : {std::pair{&Load, kCapLoad}, std::pair{&Save, kCapSave}, std::pair{&Clear, kCapClear}}) {
    *b = new TButton(this);
    (*b)->SetParent(this);
    (*b)->SetBounds(170, top, 70, 25);
    (*b)->SetCaption(Msg(id));
    top += 32;
  }
  OKButton = new TButton(this);
  OKButton->SetParent(this);
  OKButton->SetBounds(170, 128, 70, 25);
  OKButton->SetCaption(Msg(kCapOk));
  OKButton->SetDefault(true);
  // A modal result on a button closes the dialog with that value; the callers store something just
  // for mrOk.
  OKButton->SetModalResult(mrOk);
  CancelButton = new TButton(this);
  CancelButton->SetParent(this);
  CancelButton->SetBounds(170, 160, 70, 25);
  CancelButton->SetCaption(Msg(kCapCancel));
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);
  SetCaption(Msg(kTitPictureEdit));
  Load->OnClick = TNotifyEvent::Bind<&TQXImageEditorDlg::LoadClick>(this);
  Save->OnClick = TNotifyEvent::Bind<&TQXImageEditorDlg::SaveClick>(this);
  Clear->OnClick = TNotifyEvent::Bind<&TQXImageEditorDlg::ClearClick>(this);
  OpenDialog = new TQXOpenPictureDialog(this);
  SaveDialog = new TQXSavePictureDialog(this);
  Save->SetEnabled(false);
}

// Nothing watches Pic, so this has to be called after each change to it, including the first fill
// before ShowModal.
void TQXImageEditorDlg::UpdateButtons() {
  const bool has = HasGraphic(Pic);
  Save->SetEnabled(has);
  Clear->SetEnabled(has);
}

TRect TQXImageEditorDlg::Frame() const { return Shape2->BoundsRect(); }

// Works out where Paint draws. A picture that fits is centred at its own size: 32x32 in the
// 153x153 frame gets an offset of 60 and lands at 66,67 to 98,99.
TRect TQXImageEditorDlg::PictureRect() const {
  const TRect f = Frame();
  const int w = Pic.GetWidth(), h = Pic.GetHeight();
  if (w <= 0) return TRect(f.Left, f.Top, f.Left, f.Top);
  if (w <= f.Width() && h <= f.Height()) {
    const int l = f.Left + (f.Width() - w) / 2, t = f.Top + (f.Height() - h) / 2;
    return TRect(l, t, l + w, t + h);
  }
  // Too large and wider than high: the full frame width is used and the height scaled, placed at
  // the top. 306x100 becomes 153x50. Comparing just h with w is enough because the frame is
  // square.
  if (h < w) return TRect(f.Left, f.Top, f.Right, f.Top + MulDiv(h, f.Width(), w));
  // Higher than wide, or square: the full frame height is used, so 100x306 becomes 50x153 at the
  // left edge.
  return TRect(f.Left, f.Top, f.Left + MulDiv(w, f.Height(), h), f.Bottom);
}

void TQXImageEditorDlg::LoadClick(TObject*) {
  OpenDialog->FileName = FileName;
  if (BitmapOrIcon) OpenDialog->Filter = kBitmapOrIconFilter;
  try {
    if (!OpenDialog->Execute()) return;
  } catch (const std::exception& E) {
    MessageDlg(E.what(), mtError, TMsgDlgButtons{mbOK}, 0); // a file the picture formats cannot read: nothing changes
    return;
  }
  // Reached after a successful choice, so Pic and FileName change together; cancelling or a failed
  // read leaves both as they were.
  Pic.Assign(*OpenDialog->Picture());
  FileName = OpenDialog->FileName;
  Invalidate();
  UpdateButtons();
}

void TQXImageEditorDlg::SaveClick(TObject*) {
  if (!Pic.GetGraphic()) return;
  // The extension and filter follow the class of the graphic held now, which may differ from the
  // one the dialog opened with.
  const std::string cls = Pic.GetGraphic()->ClassName();
  // The name starts blank, but the folder of the last file is kept.
  SaveDialog->FileName.clear();
  SaveDialog->InitialDir = ExtractFileDir(FileName);
  SaveDialog->DefaultExt = GraphicExtensionOf(cls);
  SaveDialog->Filter = GraphicFilterOf(cls);
  if (!SaveDialog->Execute()) return;
  try {
    Pic.SaveToFile(SaveDialog->FileName);
  } catch (const std::exception& E) {
    MessageDlg(E.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // Taken over after the write has succeeded. From then on the dialog reports the saved file as
  // its name, which the name editors store on Ok.
  FileName = SaveDialog->FileName;
}

void TQXImageEditorDlg::ClearClick(TObject*) {
  // The name goes with the graphic; otherwise Ok would hand back the old file. For a property that
  // holds a file name, Ok after Clear stores an empty string.
  Pic.SetGraphic(nullptr);
  FileName.clear();
  Invalidate();
  UpdateButtons();
}

void TQXImageEditorDlg::Paint() {
  TForm::Paint();
  TCanvas* c = Canvas();
  c->Brush().SetColor(Color());
  const TRect f = Frame();
  // A width of zero stands for no picture, the same test PictureRect uses, and the "[None]" text
  // is centred in the frame instead.
  if (Pic.GetWidth() <= 0) {
    const std::string none = Msg(kCapNone);
    c->TextOut(f.Left + (f.Width() - c->TextWidth(none)) / 2, f.Top + (f.Height() - c->TextHeight(none)) / 2, none);
    return;
  }
  c->StretchDraw(PictureRect(), Pic.GetGraphic());
}

// ---- TQXImageEditor -----------------------------------------------------------------------------

TQXImageEditor::TQXImageEditor(TComponent* AOwner) : TComponent(AOwner), FDialog(new TQXImageEditorDlg(this)) {}

// Works on copies in the dialog: unless the user presses Ok, Picture and FileName keep their
// values and the result is false.
bool TQXImageEditor::Execute() {
  FDialog->FileName = FileName;
  FDialog->Pic.Assign(Picture);
  FDialog->OpenDialog->Options = TOpenOptions{ofHideReadOnly, ofShowHelp, ofFileMustExist};
  FDialog->SaveDialog->Options = TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofShowHelp, ofFileMustExist};
  for (TOpenDialog* d :
       {static_cast<TOpenDialog*>(FDialog->OpenDialog), static_cast<TOpenDialog*>(FDialog->SaveDialog)}) {
    // Starting values from GraphicClass. SaveClick replaces them in the save dialog by those of
    // the current graphic.
    d->DefaultExt = GraphicExtensionOf(GraphicClass);
    d->Filter = GraphicFilterOf(GraphicClass);
  }
  FDialog->UpdateButtons();
  if (FDialog->ShowModal() != mrOk) return false;
  FileName = FDialog->FileName;
  Picture.Assign(FDialog->Pic);
  return true;
}

// ---- EditPictureValue ---------------------------------------------------------------------------

void EditPictureValue(const std::string* Name, const TPictureNameProc& OnName, const TPictureValue* Value,
                      const TPictureValueProc& OnValue) {
  // A null Name means no file name is involved, while a pointer to an empty string still counts as
  // a name. At least one of name, picture or graphic must be given, or nothing opens.
  const std::string name = Name ? *Name : std::string();
  TPicture* picture = Value ? Value->Picture : nullptr;
  TGraphic* graphic = Value ? Value->Graphic : nullptr;
  if (!Name && !picture && !graphic) return;
  // Created without an owner, so FreeAfter is what releases it.
  auto* editor = new TQXImageEditor(nullptr);
  FreeAfter(editor, [&] {
    // The starting picture comes from the graphic first, then the picture, and from the named file
    // when neither is given.
    if (graphic) {
      editor->GraphicClass = graphic->ClassName();
      editor->Picture.SetGraphic(graphic);
    } else if (picture) {
      editor->Picture.Assign(*picture);
    } else {
      editor->Picture.LoadFromFile(name);
    }
    editor->FileName = name;
    if (!editor->Execute()) return;
    TGraphic* edited = editor->Picture.GetGraphic();
    // A value given as a graphic must come back in the same class: loading an icon in place of a
    // bitmap raises here, before either callback runs. A cleared picture has no graphic and
    // passes.
    if (graphic && edited && std::string(edited->ClassName()) != graphic->ClassName())
      throw Exception(Msg(kErrInvalidFormat));
    if (Name && OnName) OnName(editor->FileName);
    // The pointers handed to OnValue belong to the editor, which is freed when this body ends, so
    // the receiver must copy what it wants to keep. Both are null when a graphic was cleared.
    if ((picture || graphic) && OnValue) {
      if (graphic)
        OnValue(nullptr, edited);
      else
        OnValue(&editor->Picture, nullptr);
    }
  });
}

// ---- TQXImageProperty ---------------------------------------------------------------------------

TPropertyAttributes TQXImageProperty::GetAttributes() const { return {paDialog}; }

// Describes the object at index 0, for example "(TBitmap)" for a bitmap that is not empty.
std::string TQXImageProperty::GetValue() const {
  TGraphic* g = nullptr;
  if (!GraphicOf(GetObjValueAt(0), g)) return Msg(kCapError);
  if (!g || g->GetEmpty()) return Msg(kCapNone);
  return "(" + std::string(g->ClassName()) + ")";
}

void TQXImageProperty::StoreObject(TPersistent* Value) {
  PPropInfo p = GetPropInfo();
  // With a setter the value goes through the property; without one, each selected component's held
  // object is changed in place.
  if (p->HasSetter) {
    SetObjValue(Value);
  } else {
    // A published bitmap without a setter takes the new picture into the object it holds.
    for (int i = 0; i < PropCount(); ++i)
      if (auto* held = dynamic_cast<TPersistent*>(GetObjValueAt(i))) {
        // A null Value means clear: a held bitmap shrinks to 0x0 and a held picture drops its
        // graphic.
        if (Value)
          held->Assign(Value);
        else if (auto* data = dynamic_cast<TBitmapData*>(held); data && data->Bitmap())
          data->Bitmap()->SetSize(0, 0);
        else if (auto* pic = dynamic_cast<TPicture*>(held))
          pic->SetGraphic(nullptr);
      }
  }
}

void TQXImageProperty::SetValue(const std::string& Value) {
  // The shown text is a description and cannot be turned back into a picture, so typed text is
  // ignored unless it is empty, which clears the property.
  if (!Value.empty()) return;
  StoreObject(nullptr);
}

void TQXImageProperty::Edit() {
  TObject* held = GetObjValueAt(0);
  TPictureValue value;
  if (auto* pic = dynamic_cast<TPicture*>(held))
    value.Picture = pic;
  else if (auto* data = dynamic_cast<TBitmapData*>(held))
    value.Graphic = data->Bitmap();
  EditPictureValue(nullptr, nullptr, &value, [&](TPicture* NewPicture, TGraphic* NewGraphic) {
    if (NewPicture) {
      StoreObject(NewPicture);
      return;
    }
    // A cleared graphic arrives as null, fails the cast and clears the property.
    auto* bmp = dynamic_cast<TBitmap*>(NewGraphic);
    if (!bmp) {
      StoreObject(nullptr);
      return;
    }
    // StoreObject takes a persistent object, so the bitmap is wrapped. The wrapper is local and
    // points at the editor's bitmap, so the store has to copy before returning.
    TBitmapData data([bmp] { return bmp; }, [bmp] { return !bmp->GetEmpty(); });
    StoreObject(&data);
  });
}

// ---- TQXBitmapProperty --------------------------------------------------------------------------

void TQXBitmapProperty::Edit() {
  // Uses the dialog directly because an icon is allowed here and converted to a bitmap;
  // EditPictureValue would refuse the change of class.
  auto* dialog = new TQXImageEditorDlg(nullptr);
  FreeAfter(dialog, [&] {
    dialog->BitmapOrIcon = true;
    TGraphic* held = nullptr;
    GraphicOf(GetObjValueAt(0), held);
    // The dialog gets a copy, so Cancel leaves the property's bitmap untouched.
    if (auto* bmp = dynamic_cast<TBitmap*>(held); bmp && !bmp->GetEmpty()) dialog->Pic.Bitmap()->Assign(bmp);
    dialog->UpdateButtons();
    if (dialog->ShowModal() != mrOk) return;
    TBitmap glyph;
    // FileName is empty until a Load or Save in the dialog, and its extension picks how the glyph
    // is made. After Clear it is empty again, and an empty glyph is stored.
    const std::string ext = LowerExtension(dialog->FileName);
    if (ext == ".bmp") {
      glyph.LoadFromFile(dialog->FileName);
    } else if (ext == ".ico") {
      TIcon icon;
      icon.LoadFromFile(dialog->FileName);
      // The bitmap is sized before drawing, so a 32x32 icon becomes a 32x32 glyph.
      glyph.SetSize(icon.GetWidth(), icon.GetHeight());
      glyph.Canvas()->Draw(0, 0, &icon);
    } else if (auto* shown = dynamic_cast<TBitmap*>(dialog->Pic.GetGraphic()); shown && !shown->GetEmpty()) {
      glyph.Assign(shown); // no file loaded: the glyph the dialog showed
    }
    TBitmap* g = &glyph;
    TBitmapData data([g] { return g; }, [g] { return !g->GetEmpty(); });
    StoreObject(&data);
  });
}

// ---- TQXIconProperty ----------------------------------------------------------------------------

TPropertyAttributes TQXIconProperty::GetAttributes() const { return {paDialog}; }

void TQXIconProperty::Edit() {
  auto* dialog = new TQXImageEditorDlg(nullptr);
  FreeAfter(dialog, [&] {
    dialog->BitmapOrIcon = true;
    const std::string current = GetValue();
    const std::string ext = LowerExtension(current);
    // The property holds a file name; the file is read just for the preview. With another
    // extension the preview starts blank, but the name is kept.
    if (ext == ".bmp")
      dialog->Pic.Bitmap()->LoadFromFile(current);
    else if (ext == ".ico")
      dialog->Pic.Icon()->LoadFromFile(current);
    // Set so that Ok without a new choice writes the same name back.
    dialog->FileName = current;
    dialog->UpdateButtons();
    if (dialog->ShowModal() == mrOk) SetValue(dialog->FileName);
  });
}

// ---- TQXImageNameProperty -----------------------------------------------------------------------

TPropertyAttributes TQXImageNameProperty::GetAttributes() const { return {paDialog}; }

void TQXImageNameProperty::Edit() {
  const std::string current = GetValue();
  // Passing just a name makes EditPictureValue load the preview from that file and report the
  // result through the name callback.
  EditPictureValue(
      &current, [&](const std::string& NewName) { SetValue(NewName); }, nullptr, nullptr);
}

// ---- TQXImageComponentEditor --------------------------------------------------------------------

void TQXImageComponentEditor::Edit() {
  auto* image = dynamic_cast<qxforms::TQXImage*>(Component());
  if (!image) return;
  const std::string current = image->Image();
  EditPictureValue(
      &current,
      [&](const std::string& NewName) {
        // This sets the component directly and not through a property editor, so the designer has
        // to be told of the change.
        image->SetImage(NewName);
        if (Designer()) Designer()->Modified();
      },
      nullptr, nullptr);
}

// The index is ignored, so any verb opens the picture dialog.
void TQXImageComponentEditor::ExecuteVerb(int) { Edit(); }

std::string TQXImageComponentEditor::GetVerb(int) const { return "Load Image"; }

// ---- Registration -------------------------------------------------------------------------------

void RegisterPictureEditors() {
  auto image = [](int C, const TPropertyEditor* P) { return std::make_unique<TQXImageProperty>(C, P); };
  auto bitmap = [](int C, const TPropertyEditor* P) { return std::make_unique<TQXBitmapProperty>(C, P); };
  PTypeInfo bitmapType = &TBitmapData::StaticClass()->TypeInfo;
  // Empty class and property names make this the general editor for the type; the Glyph
  // registrations below name a class and property to get the bitmap editor instead.
  RegisterPropertyEditor(&TPicture::StaticClass()->TypeInfo, "", "", image);
  RegisterPropertyEditor(bitmapType, "", "", image);
  RegisterPropertyEditor(bitmapType, "TControl", "Glyph", bitmap);
  RegisterPropertyEditor(bitmapType, "TQXMenuItem", "Glyph", bitmap);
  RegisterPropertyEditor(TypeInfo<std::string>(), "TControl", "Icon",
                         [](int C, const TPropertyEditor* P) { return std::make_unique<TQXIconProperty>(C, P); });
  RegisterPropertyEditor(TypeInfo<std::string>(), "TQXImage", "Image",
                         [](int C, const TPropertyEditor* P) { return std::make_unique<TQXImageNameProperty>(C, P); });
  RegisterComponentEditor<TQXImageComponentEditor>(qxforms::TQXImage::StaticClass());
}

QX_IMPLEMENT_CLASS(TQXOpenPictureDialog, "QXPicDlg")
QX_IMPLEMENT_CLASS(TQXSavePictureDialog, "QXPicDlg")
QX_IMPLEMENT_CLASS(TQXImageEditorDlg, "QXPicEdt")
QX_IMPLEMENT_CLASS(TQXImageEditor, "QXPicEdt")

} // namespace qxintegration
