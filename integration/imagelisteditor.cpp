// The image list's editor.
#include "integration/imagelisteditor.h"

#include <algorithm>

#include "design/stockedit.h"
#include "forms/qximagelist.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/image.h"
#include "ui/imglist.h"
#include "ui/listview.h"
#include "ui/panel.h"
#include "ui/picdialogs.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"

namespace qxintegration {

namespace {

// True when one length is a whole multiple of the other, whichever is the larger: 32 and 16 fit,
// so do 8 and 16, but 24 and 16 do not. The test for small > 0 keeps a zero length from becoming a
// division by zero, and such a length does not fit.
bool SideFits(int Size, int ImageSize) {
  const int big = std::max(Size, ImageSize), small = std::min(Size, ImageSize);
  return small > 0 && big % small == 0;
}

// The bottom left pixel stands for the background. It becomes the transparent colour of a picture
// for which none has been chosen.
TColor CornerColor(TBitmap* Bmp) { return Bmp->Canvas()->GetPixel(0, Bmp->GetHeight() - 1); }

// Gives a bitmap of one colour that the caller owns. It is the ground for pictures that may not
// cover the whole image, so the parts left free have a known colour.
std::unique_ptr<TBitmap> Filled(int W, int H, TColor C) {
  auto b = std::make_unique<TBitmap>(W, H);
  b->Canvas()->Brush().SetColor(C);
  b->Canvas()->FillRect(TRect(0, 0, W, H));
  return b;
}

// The 24 by 24 preview: small pictures unscaled in the centre, others stretched.
std::unique_ptr<TBitmap> Preview(TBitmap* Bmp) {
  auto p = Filled(24, 24, clWhite);
  // Both sides must be under 24 for the unscaled case. A picture of 16 by 16 is drawn at (4, 4);
  // one of 30 by 10 is stretched to 24 by 24 and loses its proportions.
  if (Bmp->GetWidth() < 24 && Bmp->GetHeight() < 24)
    p->Canvas()->Draw((24 - Bmp->GetWidth()) / 2, (24 - Bmp->GetHeight()) / 2, Bmp);
  else
    p->Canvas()->StretchDraw(TRect(0, 0, 24, 24), Bmp);
  return p;
}

void CopyImageList(TCustomImageList* From, TCustomImageList* To) {
  TBytes data;
  // The images are taken out of From before To is touched. To is then emptied and given the new
  // size before it reads them, so that they arrive in a list of their own dimensions. The dialog
  // uses this in both directions: target to working copy at the start, and back when the changes
  // are accepted.
  From->WriteImageData(data);
  To->Clear();
  To->SetWidth(From->Width());
  To->SetHeight(From->Height());
  To->ReadImageData(data);
}

// Replaces image Index of a list by Image masked by Mask colour.
void ReplaceMasked(TCustomImageList* List, int Index, TBitmap* Image, TColor Mask) {
  // The new image is appended, moved into place, and the old one, pushed up by one, is deleted.
  // With three images and Index 1, it is added at 3 and moved to 1, and the old image is deleted
  // at 2. The count and the other indexes come out unchanged, so records and list items still
  // match.
  const int added = List->AddMasked(Image, Mask);
  List->Move(added, Index);
  List->Delete(Index + 1);
}

// Owner and Parent are separate: the form passes itself as owner of every control and so frees
// them, while Parent is the panel or group the control appears in and is positioned against.
template <class T>
T* Place(TWinControl* Parent, TComponent* Owner, int L, int T_, int W, int H) {
  auto* c = new T(Owner);
  c->SetParent(Parent);
  c->SetBounds(L, T_, W, H);
  return c;
}

} // namespace

// Mind the order of the arguments, height before width. The result is 1 for an equal size, 2 when
// both sides fit, 3 for the height alone, 4 for the width alone and 0 for neither. Against 16 by
// 16, a picture 48 high and 20 wide gives 3.
int FitCode(int Height, int Width, int H, int W) {
  if (Height == H && Width == W) return 1;
  const bool h = SideFits(Height, H), w = SideFits(Width, W);
  return h && w ? 2 : h ? 3 : w ? 4 : 0;
}

// Counts the whole images along the sides that fit. For an image of 16 by 16, code 2 with height
// 48 and width 32 gives 3 * 2 = 6, and code 3 with height 48 gives 3.
int FitPieces(int Code, int Height, int Width, int H, int W) {
  switch (Code) {
    case 2: return (Height / H) * (Width / W);
    case 3: return Height / H;
    case 4: return Width / W;
    default: return 1;
  }
}

// ---- TQXCEImglist -------------------------------------------------------------------------------

TQXCEImglist::TQXCEImglist(const std::string& Title, const std::vector<std::string>& ColorNames,
                           qxforms::TQXImageList* Target, IDesignerHook* Designer)
    : TForm(Application, 0), FTarget(Target), FDesigner(Designer) {
  SetCaption(Title);
  SetBorderStyle(bsDialog);
  SetClientWidth(432);
  SetClientHeight(312);
  SetPosition(poScreenCenter);
  GrbxSelectImage = Place<TGroupBox>(this, this, 8, 8, 337, 121);
  GrbxSelectImage->SetCaption(" &Selected Image ");
  Panel1 = Place<TPanel>(GrbxSelectImage, this, 8, 20, 72, 72);
  Image1 = Place<TImage>(Panel1, this, 4, 4, 64, 64);
  Image1->SetStretch(true);
  RgpOption = Place<TRadioGroup>(GrbxSelectImage, this, 88, 16, 81, 97);
  RgpOption->SetCaption(" Options ");
  // The order matters: the index of the chosen item is stored as the record's Option, and
  // ShowImage sets the index from it, so the items must stay in the order of ifCrop, ifStretch and
  // ifCenter.
  for (const char* o : {"Cr&op", "St&retch", "C&enter"}) RgpOption->Items()->Add(o);
  lblTransparentColor = Place<TLabel>(GrbxSelectImage, this, 176, 16, 150, 13);
  lblTransparentColor->SetCaption("&Transparent Color:");
  CboTransparentColor = Place<TComboBox>(GrbxSelectImage, this, 176, 32, 153, 21);
  lblFillColor = Place<TLabel>(GrbxSelectImage, this, 176, 64, 150, 13);
  lblFillColor->SetCaption("&Fill Color:");
  CboFillColor = Place<TComboBox>(GrbxSelectImage, this, 176, 80, 153, 21);
  // Both boxes offer the same names, which their change handlers turn back into colours with
  // IdentToColor.
  for (const std::string& n : ColorNames) {
    CboTransparentColor->Items()->Add(n);
    CboFillColor->Items()->Add(n);
  }
  GrbxImages = Place<TGroupBox>(this, this, 8, 136, 417, 137);
  GrbxImages->SetCaption(" &Images ");
  ListView = Place<TListView>(GrbxImages, this, 8, 20, 321, 109);
  ListView->SetViewStyle(vsIcon);
  ListView->SetMultiSelect(true);
  ListView->SetDragMode(dmAutomatic);
  int top = 20;
  // Each pair holds the address of a button field and its caption, so the loop both creates the
  // button and stores it in the form. The tops come out as 20, 52 and 84.
  for (auto [b, caption] :
       {std::pair{&BtnAdd, "&Add..."}, std::pair{&BtnClear, "&Clear"}, std::pair{&BtnDelete, "&Delete"}}) {
    *b = Place<TButton>(GrbxImages, this, 336, top, 75, 25);
    (*b)->SetCaption(caption);
    top += 32;
  }
  int left = 190;
  for (auto [b, caption] : {std::pair{&BtnOK, "OK"}, std::pair{&BtnCancel, "Cancel"}, std::pair{&BtnApply, "A&pply"}}) {
    *b = Place<TButton>(this, this, left, 280, 75, 25);
    (*b)->SetCaption(caption);
    left += 80;
  }
  BtnOK->SetDefault(true);
  BtnCancel->SetCancel(true);
  // Cancel needs no handler, as its modal result closes the dialog. OK sets its result in
  // BtnOKClick, after telling the designer.
  BtnCancel->SetModalResult(mrCancel);
  BtnAdd->OnClick = TNotifyEvent::Bind<&TQXCEImglist::BtnAddClick>(this);
  BtnClear->OnClick = TNotifyEvent::Bind<&TQXCEImglist::BtnClearClick>(this);
  BtnDelete->OnClick = TNotifyEvent::Bind<&TQXCEImglist::BtnDeleteClick>(this);
  BtnOK->OnClick = TNotifyEvent::Bind<&TQXCEImglist::BtnOKClick>(this);
  BtnApply->OnClick = TNotifyEvent::Bind<&TQXCEImglist::BtnApplyClick>(this);
  RgpOption->OnClick = TNotifyEvent::Bind<&TQXCEImglist::RgpOptionClick>(this);
  CboTransparentColor->OnChange = TNotifyEvent::Bind<&TQXCEImglist::CboTransparentColorChange>(this);
  CboFillColor->OnChange = TNotifyEvent::Bind<&TQXCEImglist::CboFillColorChange>(this);
  ListView->OnMouseDown = TMouseEvent::Bind<&TQXCEImglist::ListViewMouseDown>(this);
  ListView->OnDragOver = TDragOverEvent::Bind<&TQXCEImglist::ListViewDragOver>(this);
  ListView->OnDragDrop = TDragDropEvent::Bind<&TQXCEImglist::ListViewDragDrop>(this);
  FileDialog = new TOpenPictureDialog(this);
  FileDialog->Filter = "All (*.bmp, *.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico";
  FileDialog->Options = TOpenOptions{ofAllowMultiSelect, ofPathMustExist, ofFileMustExist};

  // Editing happens on this copy, so the target list changes just through Apply or after OK.
  FWorking = new qxforms::TQXImageList(this);
  FPreviews = new TImageList(this);
  FPreviews->SetWidth(24);
  FPreviews->SetHeight(24);
  ListView->SetLargeImages(FPreviews);
  ListView->SetSmallImages(FPreviews);
  CopyImageList(FTarget, FWorking);
  // From here on four sequences run in step: the working images, the previews, the records and the
  // list view's items. Index i means the same image in each, and every method that adds, moves or
  // removes must keep it so. Images that come from the target get a record without a Source, so
  // they cannot be rebuilt with other options.
  for (int i = 0; i < FWorking->Count(); ++i) {
    TBitmap bmp;
    FWorking->GetBitmap(i, &bmp);
    FPreviews->AddMasked(Preview(&bmp).get(), clNone);
    FRecords.push_back(std::make_unique<TImageRecord>());
    ListView->Items()->Add()->SetImageIndex(i);
  }
  Renumber();
  BtnDelete->SetEnabled(FWorking->Count() > 0);
  BtnApply->SetEnabled(false);
  if (FWorking->Count() > 0) ShowImage(FWorking->Count() - 1);
}

TQXCEImglist::~TQXCEImglist() = default;

int TQXCEImglist::ImageCount() const { return FWorking->Count(); }

void TQXCEImglist::Renumber() {
  // Captions and image indexes are made equal to the positions again. After a move the items
  // themselves have stayed where they were, and each now shows the image that has come to its
  // place.
  for (int i = 0; i < ListView->Items()->Count(); ++i) {
    ListView->Items()->Item(i)->SetCaption(IntToStr(i));
    ListView->Items()->Item(i)->SetImageIndex(i);
  }
}

// The indexes come out in ascending order, which BtnDeleteClick relies on when it takes the last
// one as the highest and deletes backwards.
std::vector<int> TQXCEImglist::SelectedIndexes() const {
  std::vector<int> out;
  for (int i = 0; i < ListView->Items()->Count(); ++i)
    if (ListView->Items()->Item(i)->Selected()) out.push_back(i);
  return out;
}

void TQXCEImglist::SetOptionsEnabled(bool Enable) {
  for (TControl* c : std::initializer_list<TControl*>{RgpOption, CboTransparentColor, CboFillColor, lblTransparentColor,
                                                      lblFillColor})
    c->SetEnabled(Enable);
}

// The image is built from the record's untouched Source each time and not from the previous
// result, so switching between options loses no detail. An Option other than these three gives
// null.
std::unique_ptr<TBitmap> TQXCEImglist::BuildImage(const TImageRecord& R) const {
  const int W = FWorking->Width(), H = FWorking->Height();
  TBitmap* src = R.Source.get();
  switch (R.Option) {
    // Drawn from the top left corner: a larger picture loses its right and bottom parts, and a
    // smaller one leaves the rest in the transparent colour.
    case ifCrop: {
      auto b = Filled(W, H, R.Transparent);
      b->Canvas()->Draw(0, 0, src);
      return b;
    }
    case ifStretch: {
      auto b = std::make_unique<TBitmap>(W, H);
      b->Canvas()->StretchDraw(TRect(0, 0, W, H), src);
      return b;
    }
    // Without a fill colour of its own, the border takes the transparent colour. A larger picture
    // gets a negative offset and is cut evenly: 48 wide in an image of 32 gives (32 - 48) / 2 =
    // -8.
    case ifCenter: {
      auto b = Filled(W, H, R.Fill == kNoColor ? R.Transparent : R.Fill);
      b->Canvas()->Draw((W - src->GetWidth()) / 2, (H - src->GetHeight()) / 2, src);
      return b;
    }
    default: return nullptr;
  }
}

void TQXCEImglist::AddImage(std::unique_ptr<TImageRecord> R, TBitmap* Image) {
  // The record is read for the mask and the preview before it is moved into FRecords, so the
  // push_back has to stay after both. Each of the four sequences grows by one at its end.
  FWorking->AddMasked(Image, R->Transparent == kNoColor ? CornerColor(Image) : R->Transparent);
  FPreviews->AddMasked(Preview(R->Source ? R->Source.get() : Image).get(), clNone);
  FRecords.push_back(std::move(R));
  ListView->Items()->Add()->SetImageIndex(FWorking->Count() - 1);
}

void TQXCEImglist::ReplaceImage(int Index, TBitmap* Image) {
  // The record must already hold the new settings, since the mask colour is read from it. The
  // preview is made from the built image, so the list shows the effect of the chosen option.
  const TImageRecord& r = *FRecords[size_t(Index)];
  ReplaceMasked(FWorking, Index, Image, r.Transparent == kNoColor ? CornerColor(Image) : r.Transparent);
  ReplaceMasked(FPreviews, Index, Preview(Image).get(), clNone);
}

void TQXCEImglist::AddBitmapFile(TBitmap* Bmp, int Option, TColor Transparent) {
  auto r = std::make_unique<TImageRecord>();
  r->Option = Option;
  r->Transparent = Transparent;
  r->Source = std::make_unique<TBitmap>();
  // The picture is copied, so callers may pass a bitmap that lives just for the moment, such as a
  // piece cut in BtnAddClick.
  r->Source->Assign(Bmp);
  if (Option == ifCenter) r->Fill = Transparent;
  // Built before the record is moved away. AddImage gets a plain pointer, and this variable keeps
  // the image alive until it returns.
  std::unique_ptr<TBitmap> image = BuildImage(*r);
  AddImage(std::move(r), image.get());
}

void TQXCEImglist::BtnAddClick(TObject*) {
  if (!FileDialog->Execute()) return;
  const int W = FWorking->Width(), H = FWorking->Height();
  // Set by the answer "No to All" and kept for the rest of this batch; the next click on Add asks
  // again.
  bool noToAll = false;
  for (int f = 0; f < FileDialog->Files()->Count(); ++f) {
    const std::string file = FileDialog->Files()->Strings(f);
    TPicture pic;
    pic.LoadFromFile(file); // a file that cannot be read ends the batch here
    // Icons are drawn onto a bitmap and marked with Icon and ifNone, so the option and colour
    // handlers later pass over them.
    if (auto* icon = dynamic_cast<TIcon*>(pic.GetGraphic())) {
      TBitmap bmp(icon->GetWidth(), icon->GetHeight());
      bmp.Canvas()->Draw(0, 0, icon);
      auto r = std::make_unique<TImageRecord>();
      r->Option = ifNone;
      r->Icon = true;
      r->Source = std::make_unique<TBitmap>();
      r->Source->Assign(&bmp);
      std::unique_ptr<TBitmap> image;
      if (bmp.GetWidth() * bmp.GetHeight() < W * H) {
        // An icon of smaller area is centred on its own corner colour: one of 16 by 16 in an image
        // of 32 by 32 lands at (8, 8).
        image = Filled(W, H, CornerColor(&bmp));
        image->Canvas()->Draw((W - bmp.GetWidth()) / 2, (H - bmp.GetHeight()) / 2, &bmp);
      } else {
        image = std::make_unique<TBitmap>(W, H);
        image->Canvas()->StretchDraw(TRect(0, 0, W, H), &bmp);
      }
      AddImage(std::move(r), image.get());
      continue;
    }
    TBitmap* bmp = pic.Bitmap();
    const int bw = bmp->GetWidth(), bh = bmp->GetHeight();
    // Taken once from the whole picture, so that all pieces cut from it share one transparent
    // colour.
    const TColor corner = CornerColor(bmp);
    // One factor is widened to 64 bits before multiplying, so the area of a very large picture
    // does not overflow.
    const bool larger = int64_t(bw) * bh > int64_t(W) * H;
    const int code = FitCode(bh, bw, H, W);
    if (noToAll) {
      AddBitmapFile(bmp, ifStretch, corner);
    } else if (code == 1) {
      AddBitmapFile(bmp, ifCrop, corner);
    } else if (code == 0 || code == 2) {
      // Neither side or both fit: centred when its area is smaller, else stretched.
      const bool smaller = int64_t(bw) * bh < int64_t(W) * H;
      AddBitmapFile(bmp, smaller ? ifCenter : ifStretch, corner);
    } else if (larger) {
      const int pieces = FitPieces(code, bh, bw, H, W);
      const int answer = MessageDlg("Bitmap dimensions for " + ExtractFileName(file) +
                                        " are greater than imagelist dimensions. Separate into " + IntToStr(pieces) +
                                        " separate btimaps?",
                                    mtConfirmation, TMsgDlgButtons{mbYes, mbNo, mbNoToAll}, 0);
      if (answer == mrYes) {
        for (int p = 0; p < pieces; ++p) {
          TBitmap piece(W, H);
          // Just one coordinate advances: code 4 steps across the width, code 3 down the height.
          // With images of 16 by 16 and a picture 48 high, the pieces start at y = 0, 16 and 32.
          const int x = code == 4 ? p * W : 0, y = code == 3 ? p * H : 0;
          piece.Canvas()->CopyRect(TRect(0, 0, W, H), bmp->Canvas(), TRect(x, y, x + W, y + H));
          AddBitmapFile(&piece, ifCrop, corner);
        }
      } else if (answer == mrNo || answer == mrNoToAll) {
        noToAll = answer == mrNoToAll;
        AddBitmapFile(bmp, ifStretch, corner);
      } else {
        return; // the box closed: stop adding at once
      }
    } else {
      // Only one side fits and the area is no larger than the image's: stretched, so it
      // is not lost without a word.
      AddBitmapFile(bmp, ifStretch, corner);
    }
  }
  if (ListView->Items()->Count() > 0) {
    TListItem* last = ListView->Items()->Item(ListView->Items()->Count() - 1);
    // The list allows multiple selection, so the old selection is cleared first; otherwise a
    // following option change would also reach the images selected before.
    for (int i = 0; i < ListView->Items()->Count(); ++i) ListView->Items()->Item(i)->SetSelected(false);
    last->SetSelected(true);
    ShowImage(FWorking->Count() - 1);
  }
  BtnDelete->SetEnabled(true);
  BtnApply->SetEnabled(true);
  Renumber();
}

void TQXCEImglist::ShowImage(int Index) {
  if (Index < 0 || Index >= FWorking->Count()) return;
  FSelectionChanged = true;
  FWorking->GetBitmap(Index, Image1->Picture()->Bitmap());
  Image1->Invalidate();
  const TImageRecord& r = *FRecords[size_t(Index)];
  // Without a Source there is nothing to rebuild from, and icons carry ifNone, so the options are
  // disabled. The index -1 leaves no option marked, and RgpOptionClick ignores a negative index.
  if (!r.Source || r.Option == ifNone) {
    SetOptionsEnabled(false);
    RgpOption->SetItemIndex(-1);
    CboTransparentColor->SetText("ClNone");
    CboFillColor->SetText("ClNone");
    return;
  }
  SetOptionsEnabled(true);
  RgpOption->SetItemIndex(r.Option);
  std::string ident;
  const std::string text =
      ColorToIdent(r.Transparent, ident) ? ident : "$" + IntToHex(int64_t(uint32_t(r.Transparent)), 9);
  CboTransparentColor->SetText(text);
  // A fill colour matters where the picture leaves a border. For the others the box repeats the
  // transparent colour and is disabled, which has to come after SetOptionsEnabled(true) has
  // enabled the whole group.
  const bool smaller =
      int64_t(r.Source->GetWidth()) * r.Source->GetHeight() < int64_t(FWorking->Width()) * FWorking->Height();
  if (smaller) {
    CboFillColor->SetText(ColorToIdent(r.Fill, ident) ? ident : "$" + IntToHex(int64_t(uint32_t(r.Fill)), 9));
  } else {
    CboFillColor->SetText(text);
    CboFillColor->SetEnabled(false);
    lblFillColor->SetEnabled(false);
  }
}

void TQXCEImglist::RgpOptionClick(TObject*) {
  if (!FSelectionChanged || RgpOption->ItemIndex() < 0) return;
  // The cursor is restored on both ways out: after the loop, and before an exception is passed on.
  TCursor old = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  try {
    int shown = -1;
    for (int i : SelectedIndexes()) {
      TImageRecord& r = *FRecords[size_t(i)];
      if (!r.Source || r.Icon) continue;
      // The option goes into the record first, because BuildImage and ReplaceImage work from the
      // record. Just the last changed image is shown, once the loop is done.
      r.Option = RgpOption->ItemIndex();
      ReplaceImage(i, BuildImage(r).get());
      shown = i;
    }
    if (shown >= 0) ShowImage(shown);
  } catch (...) {
    Screen->SetCursor(old);
    throw;
  }
  Screen->SetCursor(old);
}

void TQXCEImglist::CboTransparentColorChange(TObject*) {
  TColor c = clNone;
  // Text that names no known colour, such as a name half typed, changes nothing.
  if (!IdentToColor(CboTransparentColor->Text(), c)) return;
  for (int i : SelectedIndexes()) {
    TImageRecord& r = *FRecords[size_t(i)];
    if (!r.Source || r.Icon) continue;
    r.Transparent = c;
    ReplaceImage(i, BuildImage(r).get());
    ShowImage(i);
  }
}

void TQXCEImglist::CboFillColorChange(TObject*) {
  TColor c = clNone;
  if (!IdentToColor(CboFillColor->Text(), c)) return;
  for (int i : SelectedIndexes()) {
    TImageRecord& r = *FRecords[size_t(i)];
    // Fill is used by centred images alone, so others are passed over, as are those whose fill
    // colour is kNoColor.
    if (r.Option != ifCenter || !r.Source || r.Icon || r.Fill == kNoColor) continue;
    r.Fill = c;
    ReplaceImage(i, BuildImage(r).get());
  }
}

// Removes one image from all four sequences. Higher indexes move down by one and captions are not
// updated, so callers delete from the highest index down and call Renumber afterwards.
void TQXCEImglist::DeleteImage(int Index) {
  FWorking->Delete(Index);
  FPreviews->Delete(Index);
  FRecords.erase(FRecords.begin() + Index);
  ListView->Items()->Delete(Index);
}

void TQXCEImglist::BtnDeleteClick(TObject*) {
  if (FWorking->Count() == 0) return;
  std::vector<int> selected = SelectedIndexes();
  // With nothing selected, the last image is the one deleted.
  if (selected.empty()) selected.push_back(FWorking->Count() - 1);
  const int last = selected.back();
  const bool wasLastImage = last == FWorking->Count() - 1;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) DeleteImage(*it);
  Renumber();
  if (FWorking->Count() == 0) {
    BtnClearClick(nullptr);
    return;
  }
  // Selects the image that follows the deleted ones. Of five images with 1 and 3 deleted, 3 - 2 +
  // 1 = 2, which is the former image 4. With 2 and 4 deleted the last image is gone, so 3 - 2 + 1
  // = 2 is the former image 3. A single deletion keeps its index, and the clamp brings it back
  // when it was the last.
  int show = selected.size() == 1 ? last : (last - (wasLastImage ? 1 : 0)) - int(selected.size()) + 1;
  show = std::clamp(show, 0, FWorking->Count() - 1);
  ShowImage(show);
}

// Also called by BtnDeleteClick once the last image is gone, so that the picture, the boxes and
// the buttons are reset in one place.
void TQXCEImglist::BtnClearClick(TObject*) {
  FWorking->Clear();
  FPreviews->Clear();
  FRecords.clear();
  ListView->Items()->Clear();
  Image1->Picture()->SetGraphic(nullptr);
  CboTransparentColor->SetText("");
  CboFillColor->SetText("");
  BtnDelete->SetEnabled(false);
  BtnApply->SetEnabled(false);
  RgpOption->SetItemIndex(0);
  SetOptionsEnabled(false);
}

void TQXCEImglist::MoveImage(int From, int To) {
  if (From == To || From < 0 || To < 0 || From >= FWorking->Count() || To >= FWorking->Count()) return;
  FWorking->Move(From, To);
  FPreviews->Move(From, To);
  // The record is taken out before its empty slot is erased, and To counts in the shortened
  // vector, so it ends at index To just as in the image lists. Moving 0 to 2 in A B C D gives B C
  // A D.
  auto r = std::move(FRecords[size_t(From)]);
  FRecords.erase(FRecords.begin() + From);
  FRecords.insert(FRecords.begin() + To, std::move(r));
  Renumber();
  ShowImage(To);
}

void TQXCEImglist::ListViewMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  if (TListItem* item = ListView->GetItemAt(X, Y)) ShowImage(ListView->Items()->IndexOf(item));
}

// Every position is accepted while dragging; ListViewDragDrop decides whether the drop means
// anything.
void TQXCEImglist::ListViewDragOver(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; }

void TQXCEImglist::ListViewDragDrop(TObject*, TObject*, int X, int Y) {
  TListItem* dragged = ListView->Selected();
  TListItem* target = ListView->GetItemAt(X, Y);
  // A drop on empty space or on the dragged item itself changes nothing.
  if (dragged && target && dragged != target)
    MoveImage(ListView->Items()->IndexOf(dragged), ListView->Items()->IndexOf(target));
}

void TQXCEImglist::BtnApplyClick(TObject*) {
  // The target is changed at once and the dialog stays open, so a later Cancel does not take back
  // what was applied.
  CopyImageList(FWorking, FTarget);
  if (FDesigner) FDesigner->Modified();
  BtnApply->SetEnabled(false);
}

void TQXCEImglist::BtnOKClick(TObject*) {
  // The images are not copied here: Edit does that once ShowModal has returned mrOk. The designer
  // is optional and may be null.
  if (FDesigner) FDesigner->Modified();
  SetModalResult(mrOk);
}

QX_IMPLEMENT_CLASS(TQXCEImglist, "QXCEImglist")

// ---- TQXImageListEditor -------------------------------------------------------------------------

void TQXImageListEditor::Edit() {
  auto* list = dynamic_cast<qxforms::TQXImageList*>(Component());
  if (!list) return;
  // The title joins owner and list, as in "Form1.Images ImageList"; a list without an owner leaves
  // the part before the dot empty.
  const std::string owner = list->Owner() ? list->Owner()->Name() : std::string();
  std::vector<std::string> colors;
  TColorProperty(1).GetValues([&](const std::string& N) { colors.push_back(N); });
  auto* dialog = new TQXCEImglist(owner + "." + list->Name() + " ImageList", colors, list, Designer());
  try {
    // The working list belongs to the dialog, so it has to be copied before Free. A result other
    // than mrOk copies nothing.
    if (dialog->ShowModal() == mrOk) CopyImageList(dialog->Working(), list);
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

void RegisterImageListEditor() { RegisterComponentEditor<TQXImageListEditor>(qxforms::TQXImageList::StaticClass()); }

} // namespace qxintegration
