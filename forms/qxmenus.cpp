// The family's menus: conditions evaluated lazily, the creation handler of
// run-time items, and the owner-drawn measure and draw of items with pictures.
#include "forms/qxmenus.h"

#include <algorithm>

#include "forms/qxforms.h"
#include "forms/qximagelist.h"
#include "ui/forms.h"

namespace qxforms {

namespace {
// Adds expressions and pictures to menus. Before a popup is shown, or when the main menu changes,
// UpdatePopupItems has each TQXMenuItem on that level evaluate its conditions and switch itself to
// owner drawing if it has a picture. MeasureItem and DrawItem then share DoDrawText, so the
// measured and the drawn text agree. This flag stops TQXMainMenu::MenuChanged from starting a
// refresh while an item's own setter is calling the base class.
bool gMenuRefresh = true;
// Set by the creation handler, taken by the next item made.
TMenu* gCreationMenu = nullptr;
// At most one of the two pointers is set. Both stay null when the parent is neither a menu nor a
// menu item, and the new item is then attached to nothing.
TMenuItem* gCreationItem = nullptr;

// The menu bar button size of the classic metrics.
constexpr int kMenuButtonWidth = 19, kMenuButtonHeight = 19;

// Runs a base-class setter with the refresh flag off, restoring it even when the call fails.
template <class F>
void WithoutRefresh(F&& Call) {
  // The old value is put back instead of true, so a nested call does not turn refreshing on while
  // the outer call still needs it off.
  const bool saved = gMenuRefresh;
  gMenuRefresh = false;
  try {
    Call();
  } catch (...) {
    gMenuRefresh = saved;
    throw;
  }
  gMenuRefresh = saved;
}

void MenuItemCreateHandler(TQXCustomForm*, const std::string& ClassName, TComponent* Parent, uint8_t& Answer, TPoint&) {
  // Both are cleared before the class name is checked, so a parent left from an earlier request
  // cannot reach a later item.
  gCreationMenu = nullptr;
  gCreationItem = nullptr;
  if (!SameText(ClassName, "TQXMenuItem")) return;
  Answer = 2;
  if (auto* menu = dynamic_cast<TMenu*>(Parent))
    gCreationMenu = menu;
  else if (auto* item = dynamic_cast<TMenuItem*>(Parent))
    gCreationItem = item;
}

struct TMenusUnit {
  // The global object's constructor registers the handler during static initialisation, before any
  // form can ask for an item.
  TMenusUnit() { RegisterComponentCreateHandler(&MenuItemCreateHandler); }
} gMenusUnit;

// The system's check mark, drawn in the font colour.
void DrawCheckMark(TCanvas* C, const TRect& R) {
  const int cx = R.Left + R.Width() / 2 + 1, cy = R.Top + R.Height() / 2 + 1;
  C->Pen().SetColor(C->Font().GetColor());
  C->Pen().SetWidth(1);
  // Three copies of the same stroke, each one pixel lower, make the mark thick. In a 17 by 17 cell
  // at the origin the centre is (9, 9) and the first stroke runs (5, 8), (7, 10), (12, 5).
  for (int d = 0; d < 3; ++d)
    C->Polyline({Point(cx - 4, cy - 1 + d), Point(cx - 2, cy + 1 + d), Point(cx + 3, cy - 4 + d)});
}
} // namespace

bool MenuRefreshAllowed() { return gMenuRefresh; }

// ---- TQXMenuItem --------------------------------------------------------------------------------

TQXMenuItem::TQXMenuItem(TComponent* AOwner)
    : TMenuItem(AOwner),
      FFun(new qxhost::TQXMacroObject(this)),
      FEnabledWhen(new qxhost::TQXMacroObject(this)),
      FVisibleWhen(new qxhost::TQXMacroObject(this)),
      FGlyphData(std::make_unique<TBitmapData>([this] { return Glyph(); }, [this] { return HasGlyph(); })) {
  // The parent is taken and cleared before Add, so it serves this one item and an item made later
  // is not attached to it by accident.
  TMenu* menu = gCreationMenu;
  TMenuItem* item = gCreationItem;
  gCreationMenu = nullptr;
  gCreationItem = nullptr;
  if (menu)
    menu->Items()->Add(this);
  else if (item)
    item->Add(this);
}

TQXMenuItem::~TQXMenuItem() {
  delete FFun;
  delete FEnabledWhen;
  delete FVisibleWhen;
}

void TQXMenuItem::SetFun(qxhost::TQXMacroObject* V) {
  if (V) FFun->Assign(V);
}
void TQXMenuItem::SetEnabledWhen(qxhost::TQXMacroObject* V) {
  if (V) FEnabledWhen->Assign(V);
}
void TQXMenuItem::SetVisibleWhen(qxhost::TQXMacroObject* V) {
  if (V) FVisibleWhen->Assign(V);
}

void TQXMenuItem::SetEnabled(bool Value) {
  // The value is kept even when an expression decides, because it is what gets stored with the
  // form and what EvalEnabledWhen falls back on. The base class hears of it only without an
  // expression.
  FStoredEnabled = Value;
  if (FEnabledWhen->GetSource().empty()) WithoutRefresh([&] { TMenuItem::SetEnabled(Value); });
}

void TQXMenuItem::SetVisible(bool Value) {
  // Works as SetEnabled does: with a VisibleWhen text, the shown state changes only in
  // UpdateState.
  FStoredVisible = Value;
  if (FVisibleWhen->GetSource().empty()) WithoutRefresh([&] { TMenuItem::SetVisible(Value); });
}

TBitmap* TQXMenuItem::Glyph() {
  // The bitmap is made on first request, so the result is never null, though it may be an empty
  // picture.
  if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
  FGlyph->SetTransparent(true);
  return FGlyph.get();
}

void TQXMenuItem::SetGlyph(TBitmap* V) {
  if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
  WithoutRefresh([&] {
    if (V)
      FGlyph->Assign(V);
    else
      FGlyph->SetSize(0, 0);
  });
  GlyphChanged();
}

void TQXMenuItem::GlyphChanged() {
  // A picture on the menu bar shows once the bar is evaluated again.
  if (Parent() && !dynamic_cast<TQXMenuItem*>(Parent()))
    if (auto* menu = dynamic_cast<TQXMainMenu*>(GetParentMenu())) menu->RefreshMainMenu();
}

void TQXMenuItem::SetImageIndex(int Value) {
  if (Value == ImageIndex()) return;
  WithoutRefresh([&] { TMenuItem::SetImageIndex(Value); });
}

void TQXMenuItem::Click() {
  TMenuItem::Click();
  if (!FFun->GetSource().empty()) FFun->Execute();
}

bool TQXMenuItem::EvalEnabledWhen() {
  if (FEnabledWhen->GetSource().empty()) return FStoredEnabled;
  FEnabledWhen->Execute();
  // Only a result of type 'L' counts, with "T" as true and any other text as false. A result of
  // another type leaves the decision to the stored value.
  return FEnabledWhen->ResultType == 'L' ? FEnabledWhen->ResultText == "T" : FStoredEnabled;
}

bool TQXMenuItem::EvalVisibleWhen() {
  if (FVisibleWhen->GetSource().empty()) return FStoredVisible;
  FVisibleWhen->Execute();
  return FVisibleWhen->ResultType == 'L' ? FVisibleWhen->ResultText == "T" : FStoredVisible;
}

void TQXMenuItem::UpdateState() {
  bool visible;
  if (ComponentState().Contains(csDesigning)) {
    // At design time the stored values are shown and no expression runs. The base setters are
    // called directly because the item's own SetEnabled would overwrite the stored value with the
    // verdict of the moment.
    TMenuItem::SetEnabled(FStoredEnabled);
    visible = FStoredVisible;
  } else {
    TMenuItem::SetEnabled(EvalEnabledWhen());
    visible = EvalVisibleWhen();
  }
  // Visibility is set only on a difference, which spares the menu a change notice each time a
  // popup opens.
  if (Visible() != visible) TMenuItem::SetVisible(visible);
  CheckOwnerDraw();
}

TQXImageList* TQXMenuItem::MenuImages() const {
  // An item outside any menu, or in a menu of another class, gets null here, so callers must test
  // the result.
  TMenu* menu = GetParentMenu();
  if (auto* m = dynamic_cast<TQXMainMenu*>(menu)) return m->QxImages();
  if (auto* p = dynamic_cast<TQXPopupMenu*>(menu)) return p->QXImages();
  return nullptr;
}

void TQXMenuItem::CheckOwnerDraw() {
  if (OwnerDrawn() || !GetParentMenu()) return;
  TQXImageList* images = MenuImages();
  // The index must lie in the list: with 5 images 0 to 4 count, and -1 means no image. Owner
  // drawing is only ever switched on here, so an item that loses its picture stays owner-drawn.
  if (HasGlyph() || (images && ImageIndex() >= 0 && ImageIndex() <= images->Count() - 1)) SetOwnerDrawn(true);
}

bool TQXMenuItem::TopLevel() const { return dynamic_cast<TMainMenu*>(GetParentComponent()) != nullptr; }

void TQXMenuItem::DoDrawText(TCanvas* C, const std::string& Text, UINT Flags, bool Selected, TRect& R, bool Measuring) {
  std::string text = Text;
  // An empty caption, or a lone "&" that draws nothing, is measured with a blank so that it still
  // has the height of a line.
  if (Measuring && (text.empty() || text == "&")) text += " ";
  if (text == "-" && !Measuring) {
    TRect line = Rect(R.Left, R.Top + 4, R.Right, R.Bottom);
    DrawEdge(C, line, EDGE_ETCHED, BF_TOP);
    return;
  }
  const TFontStyles style = C->Font().GetStyle();
  if (Default()) C->Font().SetStyle(style + TFontStyles{fsBold});
  C->Brush().SetStyle(bsClear);
  if (Measuring) {
    // DT_CALCRECT draws nothing and sets R to the size of the text, which both MeasureItem and
    // DrawItem read back.
    C->DrawText(text, R, Flags | DT_CALCRECT);
  } else if (!Enabled() && !Selected) {
    // A disabled item gets its engraved look from two passes: a light copy one pixel down and
    // right, then the grey text over it. The order matters, as the light copy would otherwise
    // cover the grey one.
    TRect shifted = Rect(R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1);
    const TColor saved = C->Font().GetColor();
    C->Font().SetColor(clBtnHighlight);
    C->DrawText(text, shifted, Flags);
    C->Font().SetColor(clBtnShadow);
    C->DrawText(text, R, Flags);
    C->Font().SetColor(saved);
  } else {
    C->DrawText(text, R, Flags);
  }
  // The canvas belongs to the caller, so brush style and font style go back to what the drawing
  // code expects.
  C->Brush().SetStyle(bsSolid);
  C->Font().SetStyle(style);
}

void TQXMenuItem::MeasureItem(TCanvas* C, int& Width, int& Height) {
  const bool top = TopLevel();
  if (top) {
    Width = kMenuButtonWidth;
    Height = kMenuButtonHeight;
  }
  TQXImageList* images = MenuImages();
  bool picture = false;
  if (Caption() == "-") {
    Height = 5;
    // The negative widths here and below offset the 7 pixels added at the end. For a plain item -7
    // and 7 cancel, leaving just the text width.
    Width = -2;
  } else if (images && (ImageIndex() >= 0 || !top)) {
    // In a submenu whose menu has an image list, even an item without an image reserves the
    // picture's width, so that captions line up. DrawItem reserves the same column.
    Width = images->Width();
    if (!top) Height = images->Height();
    picture = true;
  } else if (HasGlyph()) {
    Width = 16;
    if (!top) Height = 16;
    picture = true;
  } else {
    Width = -7;
  }
  // With 16 by 16 images and a 50-pixel text, a submenu item measures 16 + 15 + 50 + 7 = 88 wide
  // and 16 + 3 = 19 high.
  if (picture && !top) Width += 15;
  if (!top) Height += 3;
  std::string text = Caption();
  if (ShortCut()) text += ShortCutToText(ShortCut());
  TRect r = Rect(0, 0, 0, 0);
  DoDrawText(C, text, DT_LEFT | DT_EXPANDTABS | DT_SINGLELINE | DT_NOCLIP, false, r, true);
  Width += r.Width() + 7;
}

void TQXMenuItem::DrawItem(TCanvas* C, TRect ARect, bool Selected) {
  const bool top = TopLevel();
  TQXImageList* images = MenuImages();
  // A selected item is filled further down, once the picture's width is known, so that the
  // highlight can start to the right of the picture.
  if (!Selected) C->FillRect(ARect);
  // The picture's rectangle starts out empty. Whatever the branches below make of it also sets
  // where the caption begins.
  TRect pic = Rect(ARect.Left + 1, ARect.Top + 1, ARect.Left + 1, ARect.Top + 1);
  bool picture = false;
  if (Caption() != "-") {
    const bool validImage = images && ImageIndex() >= 0 && ImageIndex() < images->Count();
    // A valid image wins over the glyph. With an image list, a checked item that has neither image
    // nor glyph gets a check mark in the picture's place.
    const bool drawImage = images && (validImage || (Checked() && !HasGlyph()));
    if (drawImage || HasGlyph()) {
      picture = true;
      const int pw = drawImage ? images->Width() : 16, ph = drawImage ? images->Height() : 16;
      pic.Right = pic.Left + pw;
      pic.Bottom = pic.Top + ph;
      if (Checked()) {
        // A checked picture is moved one pixel down and right to look pressed. A 16-pixel cell
        // from 1 to 17 is filled from 1 to 18, the picture is drawn from 2 to 18, and the edge
        // goes back to 17 afterwards.
        ++pic.Right;
        ++pic.Bottom;
        const TColor brush = C->Brush().GetColor();
        if (!Selected) C->Brush().SetColor(clBtnFace);
        C->FillRect(pic);
        C->Brush().SetColor(brush);
        ++pic.Left;
        ++pic.Top;
      }
      if (validImage) {
        images->Draw(C, pic.Left, pic.Top, ImageIndex(), Enabled());
      } else if (drawImage) {
        const TColor font = C->Font().GetColor();
        C->Font().SetColor(clBtnText);
        DrawCheckMark(C, pic);
        C->Font().SetColor(font);
      } else {
        TRect g = pic;
        // This branch is reached only when HasGlyph is true. A smaller glyph is centred: one 10
        // wide in a cell of 16 starts 3 + 1 = 4 pixels in. A larger one is squeezed into the cell
        // by StretchDraw.
        const int gw = FGlyph->GetWidth(), gh = FGlyph->GetHeight();
        if (gw < pic.Width()) {
          g.Left = pic.Left + (pic.Width() - gw) / 2 + 1;
          g.Right = g.Left + gw;
        }
        if (gh < pic.Height()) {
          g.Top = pic.Top + (pic.Height() - gh) / 2 + 1;
          g.Bottom = g.Top + gh;
        }
        FGlyph->SetTransparent(true);
        C->StretchDraw(g, FGlyph.get());
      }
      if (Checked()) {
        --pic.Right;
        --pic.Bottom;
      }
    } else if (images && !top) {
      // No picture is drawn, but its column stays free so that this caption stands under those of
      // items with images.
      pic.Right = pic.Left + images->Width();
      pic.Bottom = pic.Top + images->Height();
    }
  } else {
    C->FillRect(ARect);
    // These values make the line start at the left edge: Right goes from -4 to -2 below, and the
    // text then starts at -2 + 1 + 2 = 1.
    pic.Left = 0;
    pic.Right = -4;
  }
  // The frame stands outside the picture. A cell from 1 to 17 becomes 0 to 19, and the caption
  // then starts at 22.
  pic = Rect(pic.Left - 1, pic.Top - 1, pic.Right + 2, pic.Bottom + 2);
  if (Checked() || (Selected && picture)) {
    TRect edge = pic;
    DrawEdge(C, edge, Checked() ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  TRect text = ARect;
  if (Selected) {
    const TColor brush = C->Brush().GetColor();
    C->Brush().SetColor(clHighlight);
    TRect fill = ARect;
    if (picture) fill.Left = pic.Right + 1;
    C->FillRect(fill);
    C->Brush().SetColor(brush);
  }
  text.Left = pic.Right + 1;
  text.Left += 2;
  text.Right -= 1;
  TRect measured = Rect(0, 0, 0, 0);
  const UINT flags = DT_LEFT | DT_EXPANDTABS | DT_SINGLELINE;
  DoDrawText(C, Caption(), flags | DT_NOCLIP, Selected, measured, true);
  // The caption is centred by moving the whole rectangle: a 13-pixel text in a 19-pixel item moves
  // down by 3.
  const int shift = (text.Height() - measured.Height()) / 2;
  text.Top += shift;
  text.Bottom += shift;
  DoDrawText(C, Caption(), flags, Selected, text, false);
  if (ShortCut() && !top) {
    // The shortcut is right-aligned between the end of the caption and 10 pixels before the edge.
    // Items on the menu bar show none.
    TRect sc = Rect(text.Left + measured.Width(), text.Top, text.Right - 10, text.Bottom);
    DoDrawText(C, ShortCutToText(ShortCut()), DT_RIGHT | DT_EXPANDTABS | DT_SINGLELINE, Selected, sc, false);
  }
}

QX_BEGIN_CLASS(TQXMenuItem, "QXMenus")
b.Property("Fun", &TQXMenuItem::Fun, &TQXMenuItem::SetFun).Stored(&TQXMenuItem::IsFunStored);
b.Property("EnabledWhen", &TQXMenuItem::EnabledWhen, &TQXMenuItem::SetEnabledWhen)
    .Stored(&TQXMenuItem::IsEnabledWhenStored);
b.Property("VisibleWhen", &TQXMenuItem::VisibleWhen, &TQXMenuItem::SetVisibleWhen)
    .Stored(&TQXMenuItem::IsVisibleWhenStored);
// Enabled and Visible read the stored values, so saving a form does not record what an expression
// happened to yield.
b.Property("Enabled", &TQXMenuItem::StoredEnabled, &TQXMenuItem::SetEnabled).Default(true);
b.Property("Visible", &TQXMenuItem::StoredVisible, &TQXMenuItem::SetVisible).Default(true);
b.Property("Glyph", &TQXMenuItem::GlyphData);
b.Property("ImageIndex", &TMenuItem::ImageIndex, &TQXMenuItem::SetImageIndex).Default(-1);
QX_END_CLASS(TQXMenuItem)

// ---- Menus --------------------------------------------------------------------------------------

void UpdatePopupItems(TMenu* Menu, HMENU Handle, bool FromRoot) {
  if (!Menu) return;
  TMenuItem* item = FromRoot ? Menu->Items() : Menu->FindItem(Handle, fkHandle);
  if (!item) return;
  // Only the direct children are updated, and items of other classes are passed over. In a main
  // menu a deeper level gets its turn when its own popup is dispatched.
  for (int i = 0; i < item->Count(); ++i)
    if (auto* qx = dynamic_cast<TQXMenuItem*>(item->Items(i))) qx->UpdateState();
}

void TQXMainMenu::SetQxImages(TQXImageList* V) {
  FImages = V;
  // The image list may belong to another owner. This request brings its removal to Notification,
  // which clears the pointer.
  if (V) V->FreeNotification(this);
}

void TQXMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMainMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TQXMainMenu::RefreshMainMenu() {
  // UpdateState can change items, which leads through MenuChanged back to this method, and the
  // flag ends that loop. A menu not owned by a form is not evaluated here.
  if (FRefreshing || !dynamic_cast<TCustomForm*>(Owner())) return;
  FRefreshing = true;
  try {
    UpdatePopupItems(this, 0, true);
  } catch (...) {
    FRefreshing = false;
    throw;
  }
  FRefreshing = false;
}

void TQXMainMenu::MenuChanged(TMenuItem* Source, bool Rebuild) {
  TMainMenu::MenuChanged(Source, Rebuild);
  // Changes made while loading or destroying are left out because the items and what their
  // expressions refer to may be incomplete then.
  if (gMenuRefresh && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDestroying))
    RefreshMainMenu();
}

bool TQXMainMenu::DispatchPopup(HMENU AHandle) {
  // The items are brought up to date before the inherited dispatch, so what runs there already
  // finds the new states.
  UpdatePopupItems(this, AHandle, false);
  return TMainMenu::DispatchPopup(AHandle);
}

QX_BEGIN_CLASS(TQXMainMenu, "QXMenus")
b.Property("QxImages", &TQXMainMenu::QxImages, &TQXMainMenu::SetQxImages);
QX_END_CLASS(TQXMainMenu)

void TQXPopupMenu::SetQXImages(TQXImageList* V) {
  FImages = V;
  if (V) V->FreeNotification(this);
}

void TQXPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TPopupMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

bool TQXPopupMenu::DispatchPopup(HMENU AHandle) {
  UpdatePopupItems(this, AHandle, true);
  return TPopupMenu::DispatchPopup(AHandle);
}

QX_BEGIN_CLASS(TQXPopupMenu, "QXMenus")
b.Property("QXImages", &TQXPopupMenu::QXImages, &TQXPopupMenu::SetQXImages);
QX_END_CLASS(TQXPopupMenu)

} // namespace qxforms
