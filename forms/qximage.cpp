// The picture control: loading by name or from a field, the destination
// rectangle, off-screen painting with border and frame, Fun on a click.
#include "forms/qximage.h"

#include <algorithm>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "forms/gifimage.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"

namespace qxforms {

using namespace qxfw;

namespace {

constexpr int kImageSection = 122;
const TMessageRow kRows[] = {
    {1, "ErrFileName", "FileName Error!"},
    {2, "msgNeedBitMap", "Need BitMap!"},
};
void Rows(const TAddMessageRow& add) {
  for (const TMessageRow& r : kRows) add(r.id, r.tag, r.text);
}
// Registration happens during static initialisation. PictureCanvas asks for its text by section
// and id, so the ids in the rows must not be renumbered on their own.
const TMessageSectionRegistrar regImage("QXImage", kImageSection, Rows);

bool IsStringField(const TField* F) {
  const TFieldType t = F->DataType();
  return t == ftString;
}

} // namespace

TQXImage::TQXImage(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FPicture(std::make_unique<TPicture>()),
      FBinding(std::make_unique<TQXDataBinding>(this)),
      FExpr(std::make_unique<TQXControlExpressions>(this)) {
  ControlStyle.Include(csOpaque);
  SetBounds(Left(), Top(), 65, 65);
  SetParentColor(false);
  SetColor(clGray);
  FPicture->OnChange = [this](TPicture* P) { PictureChanged(P); };
  FBinding->OnDataChange = [this] { DataChange(); };
}

TQXImage::~TQXImage() {
  // The picture, its graphic and the binding hold lambdas that capture this. The flag and the
  // callbacks are cleared before the members are destroyed, so a change raised during teardown
  // cannot reach a half-destroyed control.
  FDestroying = true;
  FBinding->OnDataChange = nullptr;
  FPicture->OnChange = nullptr;
  if (TGraphic* g = FPicture->GetGraphic()) g->OnChange = nullptr;
}

// ---- Properties ----------------------------------------------------------------------------------------

void TQXImage::SetAutoSize(bool V) {
  if (V == FAutoSize) return;
  FAutoSize = V;
  // Goes through PictureChanged and not just Invalidate, because turning auto size on has to
  // recompute the bounds. Turning it off keeps the size reached so far.
  PictureChanged(nullptr);
}
void TQXImage::SetCenter(bool V) {
  if (V == FCenter) return;
  FCenter = V;
  Invalidate();
}
void TQXImage::SetStretch(bool V) {
  if (V == FStretch) return;
  FStretch = V;
  Invalidate();
}
void TQXImage::SetBorderStyle(int V) {
  if (V == FBorderStyle) return;
  FBorderStyle = V;
  PictureChanged(nullptr);
}
void TQXImage::SetFrameStyle(int V) {
  if (V == FFrameStyle) return;
  FFrameStyle = V;
  PictureChanged(nullptr);
}
void TQXImage::SetBorderSize(int V) {
  if (V == FBorderSize) return;
  FBorderSize = V;
  PictureChanged(nullptr);
}
void TQXImage::SetFrameSize(int V) {
  if (V == FFrameSize) return;
  FFrameSize = V;
  PictureChanged(nullptr);
}

void TQXImage::SetBorder(TBorder V) {
  if (V == FBorder) return;
  FBorder = V;
  static const int kStyles[][2] = {{0, 0}, {2, 0}, {1, 0}, {1, 1}}; // by TBorder: border style, frame style
  // The enum value is the row index, so a new TBorder value needs its row at the same place. Value
  // 3, for example, gives border style 1 (no bevel) with frame style 1 (black line).
  FBorderStyle = kStyles[V][0];
  FFrameStyle = kStyles[V][1];
  PictureChanged(nullptr);
}

void TQXImage::SetDataSet(TQXDataset* V) {
  if (V == DataSet()) return;
  FBinding->SetDataSet(V);
}
TDataSource* TQXImage::DataSource() const { return FBinding->Link()->DataSource(); }
void TQXImage::SetDataSource(TDataSource* V) {
  if (V == DataSource()) return;
  FBinding->Link()->SetDataSource(V);
  if (V) V->FreeNotification(this);
}
TField* TQXImage::Field() const { return FBinding->Link()->Field(); }

void TQXImage::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  FBinding->ComponentRemoved(AComponent);
  if (AComponent == FBinding->Link()->DataSource()) FBinding->Link()->SetDataSource(nullptr);
}

bool TQXImage::Animate() const {
  // A loaded GIF answers for itself; the field only speaks while there is another graphic or none.
  if (auto* g = dynamic_cast<TGifGraphic*>(FPicture->GetGraphic())) return g->Animate();
  return FAnimate;
}
void TQXImage::SetAnimate(bool V) {
  if (auto* g = dynamic_cast<TGifGraphic*>(FPicture->GetGraphic())) {
    g->SetAnimate(V);
    V = g->Animate();
  }
  FAnimate = V;
}
double TQXImage::GifSpeed() const {
  if (auto* g = dynamic_cast<TGifGraphic*>(FPicture->GetGraphic())) return g->GifSpeed();
  return FGifSpeed;
}
void TQXImage::SetGifSpeed(double V) {
  if (auto* g = dynamic_cast<TGifGraphic*>(FPicture->GetGraphic())) {
    g->SetGifSpeed(V);
    V = g->GifSpeed();
  }
  FGifSpeed = V;
}

// ---- Loading -------------------------------------------------------------------------------------------

void TQXImage::SetImage(const std::string& V) { LoadByName(V); }

void TQXImage::LoadByName(const std::string& Name) {
  const std::string name = Trim(Name);
  // The comparison ignores case, and the same name does nothing, even if the file has changed on
  // disk. Reload therefore empties FImage before it calls here.
  if (SameText(name, FImage)) return;
  FImage = name;
  std::string file;
  if (!name.empty() && FileExists(name))
    file = name;
  else if (!name.empty() && FileExists(IncludeTrailingPathDelimiter(GetProjectFolder()) + name))
    file = IncludeTrailingPathDelimiter(GetProjectFolder()) + name;
  // A name that is found neither as given nor under the project folder is no error: the picture is
  // cleared, but FImage keeps the name, so a later Reload can try again.
  if (file.empty()) {
    FPictureLoaded = false;
    FPicture->SetGraphic(nullptr);
    return;
  }
  FPicture->LoadFromFile(file);
  FPictureLoaded = true;
}

void TQXImage::Reload() {
  const std::string name = FImage;
  FImage.clear();
  LoadByName(name);
}

void TQXImage::DataChange() {
  if (FDestroying) return;
  TField* field = Field();
  if (!field) {
    // The empty name is handled apart because Reload would do nothing with it: LoadByName would
    // find it equal to the emptied FImage and return, leaving the old picture.
    if (!FImage.empty())
      Reload();
    else
      FPicture->SetGraphic(nullptr);
    return;
  }
  if (IsStringField(field)) {
    LoadByName(field->DisplayText());
  } else if (field->IsBlob()) {
    // Cleared before the bytes are looked at, so a record with an empty, unknown or unreadable
    // picture does not go on showing the one before it.
    FPicture->SetGraphic(nullptr);
    const std::string s = field->AsString();
    TBytes bytes(s.begin(), s.end());
    std::unique_ptr<TGraphic> g(GraphicForBytes(bytes));
    if (g) {
      try {
        g->LoadFromBytes(bytes);
        FPicture->SetGraphic(g.get());
      } catch (const EInvalidGraphic&) {
        // An unreadable picture in a record shows nothing.
      }
    }
    FPictureLoaded = true;
  } else if (FPictureLoaded) {
    FPictureLoaded = false;
    Reload();
  }
}

// ---- Size and painting ---------------------------------------------------------------------------------

void TQXImage::PictureChanged(TPicture*) {
  // A new frame of an animated graphic repaints the image.
  if (TGraphic* g = FPicture->GetGraphic(); g && !FDestroying)
    g->OnChange = [this](TGraphic*) {
      // Drawing can make the graphic report a change itself. Without this test, a paint could ask
      // for the next one without end.
      if (!FPainting) Invalidate();
    };
  if (FPainting || FDestroying || ComponentState().Contains(csLoading)) return;
  const int w = FPicture->GetWidth(), h = FPicture->GetHeight();
  if (FAutoSize && w > 0 && h > 0) {
    // The margin on each side must match the insets in DestinationRect, or the picture would no
    // longer fill the inner area exactly. With border style 0, border size 2, frame style 1 and
    // frame size 3, m is 5, and a picture of 100 x 50 makes the control 110 x 60.
    int m = FBorderStyle == 1 ? 0 : FBorderSize;
    if (FFrameStyle == 1) m += FFrameSize;
    SetBounds(Left(), Top(), w + 2 * m, h + 2 * m);
  }
  Invalidate();
}

TRect TQXImage::DestinationRect() const {
  TRect r = ClientRect();
  if (FBorderStyle != 1) InflateRect(r, -FBorderSize, -FBorderSize);
  if (FFrameStyle == 1) InflateRect(r, -FFrameSize, -FFrameSize);
  const bool icon = dynamic_cast<TIcon*>(FPicture->GetGraphic()) != nullptr;
  // Centring works on the whole control, not on the inset rectangle. A picture 32 wide in a
  // control 65 wide runs from (65 - 32) / 2 = 16 to (32 + 65) / 2 = 48. An icon is centred at its
  // own size even with Stretch on, since StretchDraw then gets a rectangle of that size.
  if (FCenter && (!FStretch || icon)) {
    const int pw = FPicture->GetWidth(), ph = FPicture->GetHeight();
    r = TRect{(Width() - pw) / 2, (Height() - ph) / 2, (pw + Width()) / 2, (ph + Height()) / 2};
  }
  return r;
}

void TQXImage::Paint() {
  const TRect dest = DestinationRect();
  FPainting = true;
  // The guard resets the flag on an exception too; a flag left set would stop all later repaints
  // that come from the picture.
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FPainting};
  TBitmap bmp(Width(), Height());
  TCanvas* c = bmp.Canvas();
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  c->Rectangle(0, 0, Width(), Height());
  if (TGraphic* g = FPicture->GetGraphic(); g && !g->GetEmpty()) {
    if (FStretch)
      c->StretchDraw(dest, g);
    else
      c->Draw(dest.Left, dest.Top, g);
  }
  TRect r = ClientRect();
  auto frame = [&](const TRect& at) {
    c->Brush().SetStyle(bsClear);
    c->Pen().SetColor(clBlack);
    c->Pen().SetStyle(psSolid);
    c->Pen().SetWidth(1);
    c->Rectangle(at);
  };
  if (FBorderStyle == 0) {
    // Border and frame come after the picture and so cover its edges if it is too large. Frame3D
    // shrinks r by the border width, which puts the black frame inside the bevel here; style 2
    // draws the frame first and moves r inward by hand.
    Frame3D(c, r, clBtnShadow, clBtnHighlight, FBorderSize);
    if (FFrameStyle == 1) frame(r);
  } else if (FBorderStyle == 1) {
    if (FFrameStyle == 1) frame(r);
  } else if (FBorderStyle == 2) {
    if (FFrameStyle == 1) {
      frame(r);
      InflateRect(r, -FFrameSize, -FFrameSize);
    }
    Frame3D(c, r, clBtnHighlight, clBtnShadow, FBorderSize);
  }
  // Opaque graphic siblings above the image keep their pixels.
  TCanvas* target = Canvas();
  if (TWinControl* p = Parent()) {
    bool above = false;
    for (int i = 0; i < p->ControlCount(); ++i) {
      TControl* s = p->Controls(i);
      if (s == this) {
        above = true;
        continue;
      }
      // Controls after this one in the parent's list lie above it. Windowed ones paint in their
      // own windows, and those that are not opaque need the image's pixels beneath them, so
      // neither is cut out.
      if (!above || dynamic_cast<TWinControl*>(s) || !s->ControlStyle.Contains(csOpaque)) continue;
      const bool shown =
          s->Visible() || (s->ComponentState().Contains(csDesigning) && !s->ControlStyle.Contains(csNoDesignVisible));
      if (!shown) continue;
      // Both positions are relative to the parent, while the canvas starts at the image's corner:
      // a sibling at 30 over an image at 20 is cut out from 10.
      target->ExcludeClipRect(
          TRect{s->Left() - Left(), s->Top() - Top(), s->Left() - Left() + s->Width(), s->Top() - Top() + s->Height()});
    }
  }
  target->Draw(0, 0, &bmp);
}

TCanvas* TQXImage::PictureCanvas() {
  if (!FPicture->GetGraphic()) {
    TBitmap b(Width(), Height());
    FPicture->SetGraphic(&b);
  }
  // Asked from the picture again, since the bitmap made above ends with its block.
  auto* bmp = dynamic_cast<TBitmap*>(FPicture->GetGraphic());
  if (!bmp) throw Exception(MsgText(kImageSection, 2));
  return bmp->Canvas();
}

void TQXImage::Click() {
  if (!FExpr->Fun()->GetSource().empty()) {
    // Fun takes the place of the inherited click, which then does not run. The data set is handed
    // over at each click because it may have been changed since the last.
    FExpr->DataSet = DataSet();
    FExpr->Run(FExpr->Fun());
    return;
  }
  TGraphicControl::Click();
}

} // namespace qxforms

using namespace qxforms;

QX_BEGIN_CLASS(TQXImage, "QXImage")
PublishControl(b, pubAlign | pubColor | pubClick | pubDblClick | pubMouse, {clGray, false, false});
b.Property("AutoSize", &TQXImage::AutoSize, &TQXImage::SetAutoSize).Default(false);
b.Property("Center", &TQXImage::Center, &TQXImage::SetCenter).Default(true);
b.Property("Image", &TQXImage::Image, &TQXImage::SetImage);
b.Property("DataField", &TQXImage::DataField, &TQXImage::SetDataField);
b.Property("DataSet", &TQXImage::DataSet, &TQXImage::SetDataSet);
b.Property("Stretch", &TQXImage::Stretch, &TQXImage::SetStretch).Default(false);
b.Property("Border", &TQXImage::Border, &TQXImage::SetBorder).NoDefault();
b.Property("Moveable", &TQXImage::Moveable, &TQXImage::SetMoveable).Default(true);
b.Property("Fun", &TQXImage::Fun, &TQXImage::SetFun).Stored(&TQXImage::FunStored);
b.Property("Animate", &TQXImage::Animate, &TQXImage::SetAnimate).Default(true);
b.Property("GifSpeed", &TQXImage::GifSpeed, &TQXImage::SetGifSpeed).NoDefault();
QX_END_CLASS(TQXImage)
