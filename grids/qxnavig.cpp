/*
 * Builds a panel of up to thirteen buttons that move through, edit, search and close a data set.
 * TQXNavDataLink turns the data set's notifications into DataChanged, EditingChanged and
 * ActiveChanged, which decide what is enabled. Mouse presses and short cuts meet in BtnClick,
 * which runs the button's macro if it has a source and the built-in action otherwise, then as a
 * rule raises OnNavClick. The enabling rules and the simple moves of the command language follow
 * the data link's data set, while BtnClick works on FDataSet. Layout goes through AdjustSize,
 * which waits until loading has ended; Loaded then applies style, bounds and state.
 */
#include "grids/qxnavig.h"

#include <algorithm>
#include <map>

#include "data/qxdisplayfields.h"
#include "data/qxsql.h"
#include "data/qxtable.h"
#include "dbtools/datadict.h"
#include "forms/qxhtkey.h"
#include "grids/qxnewquery.h"
#include "grids/qxqueryedf.h"
#include "grids/seekform.h"
#include "host/qxmethods.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace qxgrids {

namespace {

// A row's position is the id handed to add and later to NavMsg. The first thirteen rows stand in
// button order, because LoadNavigatorCaptions reads messages 0 to 12 as the captions of buttons 0
// to 12. A row put in among them would give the later buttons the wrong text, and one put in
// further down shifts the ids of the messages after it.
void Rows(const qxfw::TAddMessageRow& add) {
  static const char* const rows[][2] = {
      {"capFirst", "First"},
      {"capPrior", "Prior"},
      {"capNext", "Next"},
      {"capLast", "Last"},
      {"capInsert", "Insert"},
      {"capDeleteButton", "Delete"},
      {"capEdit", "Edit"},
      {"capPost", "Post"},
      {"capCancelButton", "Cancel"},
      {"capRefresh", "Refresh"},
      {"capSeek", "Seek"},
      {"capQuery", "Query"},
      {"capFormClose", "FormClose"},
      {"mAreYouSure", "Are you sure?"},
      {"errNotInBrowseMode", "Sorry, DataSet wasn't in browse mode."},
      {"capSeekBuilderForm", "SeekBuiler"},
      {"capOK", "OK"},
      {"CapCancel", "Cancel"},
      {"capSeekMode", "Index Seek"},
      {"capLocateMode", "Locate Search"},
      {"capSelectLocateFields", "Locate Fields Setting..."},
      {"capNewQueryBuilder", "New Query Builder"},
      {"capClear", "Clear"},
      {"comboItemAnd", "And"},
      {"comboItemOr", "Or"},
      {"capConditionTitle", "Condition"},
      {"capFieldsTitle", "Fields"},
      {"capQueryValueTitle", "QueryValue"},
      {"comboItemTrue", "True"},
      {"comboItemFalse", "False"},
      {"errNoDataInCell", "No data in cell!"},
      {"errDataIsNotValid", "Data is Not Valid!"},
      {"errFieldTypeError", "Field Type Error!"},
      {"capQueryTable", "Query Table := "},
      {"mTypeAndQueryMode", "Type:<%s>,QueryMode:<%s>"},
      {"errFirstRowDataErr", "First Row Data Error"},
      {"errInputError", "This is not a number,InputError!"},
      {"errUnknownInputError", "There are some errors in your input!"},
      {"errNoLegalFieldInTable", "No legal field in table."},
      {"errTypeError", "Type Error!"},
      {"capStartValue", "StartValue"},
      {"capEndvalue", "EndValue"},
      {"capFieldsName", "FieldsName"},
      {"capFieldsType", "Type"},
      {"capSelectionMode", "SelectionMode"},
      {"capFieldsListTitle", "Fields Details:"},
      {"capFilterListTitle", "Selected Fields:"},
      {"errDataError", "Data Error"},
      {"comboItemBelong", "Belong"},
      {"comboitemEqual", "Equal"},
      {"comboItemBounds", "Bounds"},
      {"errNotSupport", "Not Support"},
      {"errSelectedFieldsListEx", "(Selected Fields List)"},
      {"errQueryFormatError", "Query format error"},
      {"comboItemCharacter", "Character"},
      {"comboItemDate", "Date"},
      {"comboItemLogic", "Logic"},
      {"comboitemNumber", "Number"},
      {"capOrderBy", "Order By"},
      {"capOrderByNoChange", "<No Change>"},
      {"capUseFilter", "Use Filter"},
      {"mRecordNotFound", "Record Not Found!"},
  };
  for (int i = 0; i < int(std::size(rows)); ++i) add(i, rows[i][0], rows[i][1]);
}
const qxfw::TMessageSectionRegistrar regNavigator("QXNavigator", kNavigatorSection, Rows);

// Indexed by button number, so the order must stay that of the button enumeration. The mixed case
// does no harm, since NavigatorGlyph upper-cases both its keys and the name it looks up.
const char* const kSuffixes[kNavButtonCount] = {"FIRST", "PRIOR",  "NEXT",    "LAST", "INSERT", "DELETE",   "EDIT",
                                                "POST",  "CANCEL", "REFRESH", "Seek", "Query",  "FormClose"};

// The 13 default captions and hints, read once at start-up.
std::vector<std::string>& DefaultCaptions() {
  // Being local to the function, the list is constructed on first use, so it does not depend on
  // the order in which global objects are initialised.
  static std::vector<std::string> captions;
  return captions;
}
void LoadNavigatorCaptions() {
  auto& c = DefaultCaptions();
  // Makes a second call harmless: Captions calls this each time, and the start-up list may have
  // called it before. Without the test the list would grow to 26 entries.
  if (!c.empty()) return;
  for (int i = 0; i < kNavButtonCount; ++i) c.push_back(NavMsg(i));
}
const std::vector<std::string>& Captions() {
  LoadNavigatorCaptions(); // also when the start-up procedures did not run (tools, tests)
  return DefaultCaptions();
}
// The constructor of this one global object queues the caption loading, so the texts are read when
// the start-up procedures run and not during static initialisation.
struct TNavStartUp {
  TNavStartUp() { qxfw::RegisterStartUpProc(&LoadNavigatorCaptions); }
} navStartUp;

// ---- Glyphs -------------------------------------------------------------------------------

const TColor kOlive = TColor(0x008080); // transparent

// Draws both states of a glyph side by side in one bitmap, which is why the buttons use
// SetNumGlyphs(2). A 14 by 13 glyph gives a 28 by 13 bitmap: the left half, centred at m = 7 and v
// = 6, is the normal picture, and the right half is the disabled one.
std::unique_ptr<TBitmap> DrawGlyphPair(int Btn) {
  const int w = Btn == nbPrior || Btn == nbNext ? 10 : Btn == nbFormClose ? 15 : 14;
  const int h = Btn == nbFormClose ? 14 : 13;
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf4bit);
  b->SetSize(2 * w, h);
  b->SetTransparentColor(kOlive);
  TCanvas* c = b->Canvas();
  c->Brush().SetColor(kOlive);
  c->FillRect(Rect(0, 0, 2 * w, h));
  // Draws the symbol in one ink, with X0 as the left edge of its half and Dy as a shift downwards.
  // All coordinates hang on the centre m, v, so one set of shapes serves the normal glyph, the
  // shadow and the grey copy.
  auto draw = [&](int X0, int Dy, TColor Ink) {
    c->Brush().SetColor(Ink);
    c->Pen().SetColor(Ink);
    const int m = X0 + w / 2, v = h / 2 + Dy;
    auto left = [&](int X) { c->Polygon({{X + 4, v - 4}, {X + 4, v + 4}, {X, v}}); };
    auto right = [&](int X) { c->Polygon({{X, v - 4}, {X, v + 4}, {X + 4, v}}); };
    switch (Btn) {
      case nbFirst:
        // FillRect leaves out the right and bottom edges, so v + 5 here ends on the same row as
        // the v + 4 corner of the triangle. For First, with m = 7, the bar covers columns 2 and 3
        // and the arrow runs from 5 to 9.
        c->FillRect(Rect(m - 5, v - 4, m - 3, v + 5));
        left(m - 2);
        break;
      case nbPrior: left(m - 2); break;
      case nbNext: right(m - 2); break;
      case nbLast:
        right(m - 2);
        c->FillRect(Rect(m + 3, v - 4, m + 5, v + 5));
        break;
      case nbInsert:
        c->FillRect(Rect(m - 4, v - 1, m + 5, v + 1));
        c->FillRect(Rect(m - 1, v - 4, m + 1, v + 5));
        break;
      case nbDelete: c->FillRect(Rect(m - 4, v - 1, m + 5, v + 1)); break;
      case nbEdit: c->Polygon({{m - 4, v + 3}, {m + 4, v + 3}, {m, v - 4}}); break;
      case nbPost:
        c->MoveTo(m - 4, v);
        c->LineTo(m - 1, v + 3);
        c->LineTo(m + 5, v - 4);
        // The same tick one pixel lower, which makes the stroke two pixels thick.
        c->MoveTo(m - 4, v + 1);
        c->LineTo(m - 1, v + 4);
        c->LineTo(m + 5, v - 3);
        break;
      case nbCancel:
        c->MoveTo(m - 4, v - 4);
        // LineTo does not paint its end point, so the stroke stops at m + 4, v + 4 and the cross
        // stays symmetrical around the centre.
        c->LineTo(m + 5, v + 5);
        c->MoveTo(m + 4, v - 4);
        c->LineTo(m - 5, v + 5);
        break;
      case nbRefresh:
        c->Brush().SetStyle(bsClear);
        c->Arc(m - 4, v - 4, m + 5, v + 5, m + 5, v, m, v - 4);
        // The brush was cleared for the arc; it must be solid again or the arrow head would be
        // drawn as an outline.
        c->Brush().SetStyle(bsSolid);
        c->Polygon({{m, v - 6}, {m, v - 2}, {m - 2, v - 4}});
        break;
      case nbSeek:
        c->Brush().SetStyle(bsClear);
        c->Ellipse(m - 5, v - 5, m + 2, v + 2);
        c->Brush().SetStyle(bsSolid);
        c->MoveTo(m + 1, v + 1);
        c->LineTo(m + 5, v + 5);
        break;
      case nbQuery:
        c->Polygon({{m - 5, v - 4}, {m + 5, v - 4}, {m + 1, v}, {m + 1, v + 5}, {m - 1, v + 5}, {m - 1, v}});
        break;
      case nbFormClose:
        c->Brush().SetStyle(bsClear);
        c->Rectangle(m - 5, v - 5, m + 4, v + 6);
        c->Brush().SetStyle(bsSolid);
        c->Polygon({{m, v}, {m + 6, v - 3}, {m + 6, v + 3}});
        break;
    }
  };
  draw(0, 0, clBlack);
  // The order counts: the white copy, one pixel right and down, goes first so that the grey one
  // covers it and leaves only a thin edge. With w = 14 the white copy starts at column 15 and the
  // grey one at 14.
  draw(w + 1, 1, clWhite); // the disabled glyph: grey over a white shadow
  draw(w, 0, clGray);
  return b;
}

} // namespace

std::string NavMsg(int Id) { return qxfw::MsgText(kNavigatorSection, Id); }

// The set a new navigator shows: Edit, Refresh and FormClose are left out. It must agree with the
// text "1111110110110" in the constructor, where positions 6, 9 and 12 are 0.
TQXButtonSet DefaultNavigatorButtons() {
  TQXButtonSet s;
  for (auto b : {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbPost, nbCancel, nbSeek, nbQuery}) s << b;
  return s;
}

namespace {
// Stored default of VisibleButtons, First to Refresh. It is not the constructor's set: Edit and
// Refresh are in, Seek and Query are out. ButtonEnabled holds the same choice as text and is
// published without a default.
TQXButtonSet StreamDefaultButtons() {
  TQXButtonSet s;
  for (int b = nbFirst; b <= nbRefresh; ++b) s << TQXNavigateBtn(b);
  return s;
}
} // namespace

// Looks a glyph up by name without regard to case, so "Qxbn_First" and "QXBN_FIRST" give the same
// bitmap. All thirteen are drawn on the first call and kept in the map, which owns them: callers
// must not delete the result. An unknown name gives null.
TBitmap* NavigatorGlyph(const std::string& Name) {
  static std::map<std::string, std::unique_ptr<TBitmap>> glyphs;
  if (glyphs.empty())
    for (int i = 0; i < kNavButtonCount; ++i) glyphs[UpperCase(std::string("Qxbn_") + kSuffixes[i])] = DrawGlyphPair(i);
  auto it = glyphs.find(UpperCase(Name));
  return it == glyphs.end() ? nullptr : it->second.get();
}

// ---- TQXNavButton --------------------------------------------------------------------------

TQXNavButton::TQXNavButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
TQXNavButton::~TQXNavButton() = default;

// Null when the button has no parent or sits on some other control, so callers have to test the
// result.
TQXNavigator* TQXNavButton::Navigator() const { return dynamic_cast<TQXNavigator*>(Parent()); }

// Moves the focus to the navigator before the speed button sees the press. The control being left
// thus gets its chance to accept or refuse its input before a button acts on the record. In the
// designer the message goes straight through.
void TQXNavButton::WndProc(TMessage& Message) {
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !ComponentState().Contains(csDesigning)) {
    if (TQXNavigator* nav = Navigator(); nav && !nav->Focused()) {
      if (nav->CanFocus()) nav->SetFocus();
      if (!nav->Focused()) return; // the focused control kept the focus: the press is dropped
    }
  }
  TSpeedButton::WndProc(Message);
}

void TQXNavButton::Paint() {
  TSpeedButton::Paint();
  TQXNavigator* nav = Navigator();
  // Only the button pressed last is marked, and only while the navigator itself has the focus. The
  // rectangle moves by one pixel when the button is down, to stay in line with the pressed face.
  if (nav && nav->Focused() && nav->FocusedButton() == Index) {
    TRect r = Rect(3, 3, Width() - 3, Height() - 3);
    if (Down()) r = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    Canvas()->DrawFocusRect(r);
  }
}

// Starts the automatic repeat for Prior and Next, the two buttons with AllowTimer set. The timer
// is created at the first press and owned by the button.
void TQXNavButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (AllowTimer && Button == mbLeft) {
    if (!FRepeatTimer) {
      FRepeatTimer = new TTimer(this);
      FRepeatTimer->OnTimer = TNotifyEvent::Bind<&TQXNavButton::TimerExpired>(this);
    }
    // Switching the timer off and on again restarts the count, so a new press waits the full 400
    // ms even if the timer was still running.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(400);
    FRepeatTimer->SetEnabled(true);
  }
}

void TQXNavButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  TSpeedButton::MouseUp(Button, Shift, X, Y);
}

// The first tick shortens the interval from 400 to 100 ms, so a button held for 650 ms repeats at
// about 400, 500 and 600. Click is left out while the mouse is not captured or the button is
// disabled, for instance after Next has reached the end; the timer itself runs on until MouseUp.
void TQXNavButton::TimerExpired(TObject*) {
  FRepeatTimer->SetInterval(100);
  if (MouseCapture() && Enabled()) {
    try {
      Click();
    } catch (...) {
      // Without this a failing move would raise the same error again every 100 ms while the button
      // is held.
      FRepeatTimer->SetEnabled(false);
      throw;
    }
  }
}

// ---- TQXNavDataLink ------------------------------------------------------------------------

TQXNavDataLink::~TQXNavDataLink() { Navigator = nullptr; }
void TQXNavDataLink::ActiveChanged() {
  if (Navigator) Navigator->ActiveChanged();
}
void TQXNavDataLink::DataSetChanged() {
  if (Navigator) Navigator->DataChanged();
}
void TQXNavDataLink::EditingChanged() {
  if (Navigator) Navigator->EditingChanged();
}

// ---- TQXNavigator --------------------------------------------------------------------------

TQXNavigator::TQXNavigator(TComponent* AOwner) : TCustomPanel(AOwner) {
  FDataLink = std::make_unique<TQXNavDataLink>(this);
  FVisibleButtons = DefaultNavigatorButtons();
  FButtonEnabled = "1111110110110";
  FQueryFont = std::make_unique<TFont>();
  FHints = std::make_unique<TStringList>();
  FHints->OnChange = TNotifyEvent::Bind<&TQXNavigator::HintsChanged>(this);
  FCaptionList = std::make_unique<TStringList>();
  FFieldList = std::make_unique<TStringList>();
  FQueryData = std::make_unique<TStringList>();
  FDictName = std::make_unique<TStringList>();
  FBackupDictName = std::make_unique<TStringList>();
  FLocateFields = std::make_unique<TStringList>();
  for (auto*& m : FMacros) m = new qxhost::TQXMacroObject(this);
  CreateButtons();
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  SetCaption("");
  SetBounds(0, 0, 271, 25);
  UpdateHints();
}

TQXNavigator::~TQXNavigator() {
  // The link is cut off before it is destroyed, so a notification sent during its destruction
  // cannot call back into a navigator that is half gone.
  if (FDataLink) FDataLink->Navigator = nullptr;
  // The short-cut registration holds this object's address, so it must be removed before the
  // object goes.
  if (FShortCutsRegistered) qxforms::UnregisterShortCuts(this);
  FDataLink.reset();
}

// Creates all thirteen buttons, hidden ones too, so FButtons can be indexed by any button number
// without a null test. The positions given here are provisional; AdjustSize sets the final ones.
void TQXNavigator::CreateButtons() {
  FMinBtnWidth = FButtonWidth = 20;
  FMinBtnHeight = FButtonHeight = 18;
  int x = 0;
  for (int i = 0; i < kNavButtonCount; ++i) {
    auto* b = new TQXNavButton(this);
    b->Index = TQXNavigateBtn(i);
    b->SetVisible(FVisibleButtons.Contains(b->Index));
    b->SetEnabled(true);
    b->SetBounds(x, 0, FButtonWidth, FButtonHeight);
    x += FButtonWidth;
    if (TBitmap* g = NavigatorGlyph(std::string("Qxbn_") + kSuffixes[i])) b->SetGlyph(g);
    b->SetNumGlyphs(2);
    b->OnClick = TNotifyEvent::Bind<&TQXNavigator::ButtonClicked>(this);
    b->OnMouseDown = TMouseEvent::Bind<&TQXNavigator::BtnMouseDown>(this);
    b->SetParent(this);
    FButtons[i] = b;
  }
  FButtons[nbPrior]->AllowTimer = true;
  FButtons[nbNext]->AllowTimer = true;
}

// ---- Captions and style ----

void TQXNavigator::MeasureCaptions() {
  FMinBtnWidth = 20;
  FMinBtnHeight = 18;
  FCaptionHeight = qxfw::FontTextHeight(*Font());
  FCaptionWidth = 0;
  FCaptionList->Clear();
  for (const std::string& c : Captions()) {
    FCaptionWidth = std::max(FCaptionWidth, qxfw::FontTextWidth(*Font(), c));
    FCaptionList->Add(c);
  }
}

// Sets the smallest size of one button for the current style. With captions up to 40 pixels wide
// and 13 high, nsText gives 40 by 13 and nsBoth gives 60 by 18, as 20 pixels are kept for the
// glyph. MeasureCaptions must have run for both of these styles.
void TQXNavigator::CalcButtonSize() {
  switch (FStyle) {
    case nsgraphic:
      FButtonWidth = FMinBtnWidth;
      FButtonHeight = FMinBtnHeight;
      break;
    case nsText:
      FButtonWidth = FCaptionWidth;
      FButtonHeight = FCaptionHeight;
      break;
    case nsBoth:
      FButtonWidth = 20 + FCaptionWidth;
      FButtonHeight = std::max(18, FCaptionHeight);
      break;
  }
}

void TQXNavigator::ApplyStyle() {
  // The caption list doubles as the sign that measuring was done. Without it the caption width
  // could still be unset when CalcButtonSize uses it.
  if (FStyle != nsgraphic && FCaptionList->Count() == 0) MeasureCaptions();
  CalcButtonSize();
  int x = 0, y = 0;
  for (TQXNavButton* b : FButtons) {
    const std::string caption = b->Index < FCaptionList->Count() ? FCaptionList->Get(b->Index) : "";
    if (FStyle == nsText) {
      TBitmap empty;
      b->SetGlyph(&empty);
      b->SetNumGlyphs(1);
      b->SetCaption(caption);
    } else {
      // The glyph is fetched again only if nsText emptied it before, so changing between nsgraphic
      // and nsBoth keeps the one already set.
      if (b->Glyph()->GetEmpty())
        if (TBitmap* g = NavigatorGlyph(std::string("Qxbn_") + kSuffixes[b->Index])) b->SetGlyph(g);
      b->SetNumGlyphs(2);
      b->SetCaption(FStyle == nsBoth ? caption : "");
    }
    if (FDirection == ndhor) {
      b->SetBounds(x, 0, FButtonWidth, FButtonHeight);
      x += FButtonWidth;
    } else {
      b->SetBounds(0, y, FButtonWidth, FButtonHeight);
      y += FButtonHeight;
    }
  }
}

void TQXNavigator::SetStyle(TQXNaStyle Value) {
  // Comes before the test for an equal value, so setting the same style again while loading or
  // designing still renews the measurements.
  if (LoadingOrReading() || Designing()) MeasureCaptions();
  if (Value == FStyle) return;
  FStyle = Value;
  ApplyStyle();
  AdjustBounds(true);
}

// ---- Layout ----

void TQXNavigator::AdjustSize(int& W, int& H) {
  if (LoadingOrReading() || !FButtons[0] || FAdjusting) return;
  int count = 0;
  for (int i = 0; i < kNavButtonCount; ++i)
    if (FVisibleButtons.Contains(TQXNavigateBtn(i))) ++count;
  // Avoids a division by zero below when no button is visible.
  if (count == 0) count = 1;
  const bool hor = FDirection == ndhor;
  int& along = hor ? W : H;
  int& across = hor ? H : W;
  const int btnAlong = hor ? FButtonWidth : FButtonHeight;
  const int btnAcross = hor ? FButtonHeight : FButtonWidth;
  along = std::max(along, count * (btnAlong - 1) + 1);
  across = std::max(across, btnAcross);
  const int L = (along - 1) / count + 1;
  // R is what is left after equal shares. For 271 pixels and ten buttons L is 28 and R is 0; for
  // 275 pixels L is still 28 and R is 4, to be handed out one pixel at a time.
  int R = along - ((L - 1) * count + 1);
  int T = count / 2;
  int pos = 0;
  FLayoutSize = L;
  // Makes a nested call return at once if moving the buttons leads back here.
  FAdjusting = true;
  for (int i = 0; i < kNavButtonCount; ++i) {
    TQXNavButton* b = FButtons[i];
    if (FVisibleButtons.Contains(TQXNavigateBtn(i))) {
      int S = 0;
      if (R != 0) {
        // Spreads the R spare pixels evenly instead of giving them to the first buttons. With
        // count 10 and R 4, T starts at 5 and goes 1, -3 to 7, 3, -1 to 9, 5 and so on, so buttons
        // two, four, seven and nine are one pixel wider. They then end exactly at 275.
        T -= R;
        if (T < 0) {
          T += count;
          S = 1;
        }
      }
      if (hor)
        b->SetBounds(pos, 0, L + S, Height());
      else
        b->SetBounds(0, pos, Width(), L + S);
      pos += L - 1 + S;
    } else if (hor) {
      // Hidden buttons are parked just past the panel's edge, where they cannot cover the visible
      // ones.
      b->SetBounds(Width() + 1, 0, L, Height());
    } else {
      b->SetBounds(0, Height() + 1, Width(), L);
    }
  }
  FAdjusting = false;
}

// Enlarges the requested size before the base class takes it, so the panel does not become too
// small for its buttons: a width of 100 for ten buttons of 20 becomes 191.
void TQXNavigator::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int w = AWidth, h = AHeight;
  AdjustSize(w, h);
  TCustomPanel::SetBounds(ALeft, ATop, w, h);
}

void TQXNavigator::Resize() {
  TCustomPanel::Resize();
  AdjustBounds(false);
}

// Needs two passes. The first finds the permitted size, but places the buttons by the old Width
// and Height; the second, after the panel has been resized, places them by the new ones. The base
// SetBounds is called directly, as the size is already adjusted.
void TQXNavigator::AdjustBounds(bool Repaint) {
  int w = Width(), h = Height();
  AdjustSize(w, h);
  if (w != Width() || h != Height()) TCustomPanel::SetBounds(Left(), Top(), w, h);
  // The buttons follow the size just set.
  AdjustSize(w, h);
  if (Repaint) Invalidate();
}

// In the designer the panel gets a new shape: ten graphic buttons give 200 by 28 across or 30 by
// 180 down. At run time the bounds are kept and only enlarged, so 271 by 25 turned vertical
// becomes 271 by 171.
void TQXNavigator::SetDirection(TQXNaDirection Value) {
  if (Value == FDirection) return;
  FDirection = Value;
  int sum = 0;
  for (TQXNavButton* b : FButtons)
    if (b->Visible()) sum += FDirection == ndhor ? FButtonWidth : FButtonHeight;
  if (Designing()) {
    if (FDirection == ndhor)
      SetBounds(Left(), Top(), sum, FButtonHeight + 10);
    else
      SetBounds(Left(), Top(), FButtonWidth + 10, sum);
  } else {
    AdjustBounds(false);
  }
  Invalidate();
}

// ---- Which buttons show ----

void TQXNavigator::SetButtonEnabled(const std::string& Value) {
  if (Value == FButtonEnabled) return;
  FButtonEnabled = Value;
  TQXButtonSet s;
  for (size_t p = 0; p < Value.size() && p < 16; ++p)
    if (Value[p] == '1' && p < size_t(kNavButtonCount)) s << TQXNavigateBtn(p);
  if (!dynamic_cast<TCustomForm*>(Owner())) s >> nbFormClose;
  SetVisibleButtons(s);
}

// The one place that changes the set, its text form and the buttons' visibility together.
// ButtonEnabled and VisibleButtons describe the same choice and would disagree if one were set
// elsewhere.
void TQXNavigator::SetVisibleButtons(TQXButtonSet Value) {
  FVisibleButtons = Value;
  std::string text(kNavButtonCount, '0');
  for (int i = 0; i < kNavButtonCount; ++i) {
    const bool shown = Value.Contains(TQXNavigateBtn(i));
    FButtons[i]->SetVisible(shown);
    if (shown) text[size_t(i)] = '1';
  }
  FButtonEnabled = text;
  AdjustBounds(true);
}

// ---- Data ----

void TQXNavigator::SetDataSet(TQXDataset* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = Value;
  if (Designing() && Value) FillBackupDictName();
  if (Value) {
    FDataLink->SetDataSource(Value->RelDataSource());
    Value->FreeNotification(this);
  } else {
    FDataLink->SetDataSource(nullptr);
  }
  if (!LoadingOrReading()) ActiveChanged();
}

TDataSource* TQXNavigator::GetDataSource() const { return FDataLink->GetDataSource(); }

// Changes the link only and leaves FDataSet as it was. The enabling rules then follow this source,
// while BtnClick goes on using FDataSet.
void TQXNavigator::SetDataSource(TDataSource* Source) {
  FDataLink->SetDataSource(Source);
  if (!ComponentState().Contains(csLoading)) ActiveChanged();
}

// Rebuilds the field name to dictionary alias list for the data set just assigned, and empties the
// lists kept for the previous one. An entry is the name, a zero character and the alias, and is
// added only if the two differ.
void TQXNavigator::FillBackupDictName() {
  FFieldList->Clear();
  FDictName->Clear();
  FBackupDictName->Clear();
  TQXDataset* ds = FDataSet;
  bool sql = false;
  if (TQXDBDatabaseServer* server = ds->GetDatabaseServer()) {
    TQXBool16 b = 0;
    // A result other than 0 means the question failed; the table is then treated as not SQL based,
    // as it is when there is no server.
    if (server->IsSQLBased(ds->DatabaseName(), b) == 0) sql = b != 0;
  }
  const TQXDataSetDefs& defs = ds->Defs();
  for (int i = 0; i < defs.GetCount(); ++i) {
    const std::string name = defs.GetItem(i)->Name;
    const char letter = ExpressionTypeLetter(ds, name);
    // Only fields with one of these four type letters get an alias entry.
    if (letter != 'C' && letter != 'D' && letter != 'L' && letter != 'N') continue;
    const std::string alias = GetDictFieldAlias(ds->DatabaseName(), ds->GetTableName(), name, sql);
    if (alias != name) FBackupDictName->Add(name + '\0' + alias);
  }
}

void TQXNavigator::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomPanel::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Both pointers must be cleared here, as the component is about to be destroyed. ActiveChanged
  // then switches the data buttons off.
  if (AComponent == FDataSet) {
    FDataSet = nullptr;
    FDataLink->SetDataSource(nullptr);
    ActiveChanged();
  }
  if (AComponent == FLinkPanel) FLinkPanel = nullptr;
}

void TQXNavigator::SetEnabled(bool Value) {
  if (Value == Enabled()) return;
  TCustomPanel::SetEnabled(Value);
  DataChanged();
}

// ---- Enabling ----

void TQXNavigator::DataChanged() {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds) return;
  const bool active = FDataLink->Active();
  const bool E = Enabled() && active;
  const bool bof = active && ds->Bof(), eof = active && ds->Eof();
  const bool canModify = active && ds->CanModify();
  FButtons[nbSeek]->SetEnabled(E || AutoOpen);
  FButtons[nbQuery]->SetEnabled(E || AutoOpen);
  FButtons[nbFirst]->SetEnabled(E && !bof);
  FButtons[nbPrior]->SetEnabled(E && !bof);
  FButtons[nbNext]->SetEnabled(E && !eof);
  FButtons[nbLast]->SetEnabled(E && !eof);
  FButtons[nbInsert]->SetEnabled(Enabled() && ((active && canModify) || AutoOpen));
  FButtons[nbDelete]->SetEnabled(E && canModify && !(bof && eof));
  if (OnBtnStateChanged) OnBtnStateChanged(this);
}

// Edit is the opposite of Post and Cancel: with a modifiable, open data set exactly one side is
// enabled. Refresh is off for a TQXSQL. The link panel comes last, as it follows the same editing
// state.
void TQXNavigator::EditingChanged() {
  TDataSet* ds = FDataLink->DataSet();
  const bool M = Enabled() && FDataLink->Active() && ds && ds->CanModify();
  const bool editing = FDataLink->Editing();
  FButtons[nbEdit]->SetEnabled(M && !editing);
  FButtons[nbPost]->SetEnabled(M && editing);
  FButtons[nbCancel]->SetEnabled(M && editing);
  FButtons[nbRefresh]->SetEnabled(!dynamic_cast<TQXSQL*>(ds));
  if (OnBtnStateChanged) OnBtnStateChanged(this);
  UpdateLinkPanel();
}

// Handles opening and closing. When open, the two methods above do all the work; when closed they
// are not called, so every button except FormClose is first disabled and the exceptions are
// switched on again.
void TQXNavigator::ActiveChanged() {
  if (Enabled() && FDataLink->Active()) {
    DataChanged();
    EditingChanged();
    return;
  }
  for (int i = 0; i < kNavButtonCount; ++i)
    if (i != nbFormClose) FButtons[i]->SetEnabled(false);
  // While closed, what AutoOpen opens first stays enabled, and Refresh follows only the
  // data set's kind, as the state rules have it.
  TDataSet* ds = FDataLink->DataSet();
  if (Enabled() && ds && AutoOpen)
    for (auto b : {nbInsert, nbSeek, nbQuery}) FButtons[b]->SetEnabled(true);
  if (ds) FButtons[nbRefresh]->SetEnabled(!dynamic_cast<TQXSQL*>(ds));
  if (OnBtnStateChanged) OnBtnStateChanged(this);
  UpdateLinkPanel();
}

// ---- Pressing ----

void TQXNavigator::BtnMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  auto* b = static_cast<TQXNavButton*>(Sender);
  const TQXNavigateBtn old = FFocusedButton;
  // Recorded before SetFocus, so that Paint marks the new button when the focus arrives. If the
  // navigator already had the focus, the old and the new button must both be redrawn to move the
  // mark.
  FFocusedButton = b->Index;
  if (TabStop() && !Focused() && CanFocus()) {
    SetFocus();
    return;
  }
  if (TabStop() && Focused() && old != FFocusedButton) {
    FButtons[old]->Invalidate();
    b->Invalidate();
  }
}

void TQXNavigator::ButtonClicked(TObject* Sender) {
  // A click counts only while the navigator has the focus, which WndProc asked for at the press.
  // Short cuts call BtnClick directly and do not need it.
  if (Focused()) BtnClick(static_cast<TQXNavButton*>(Sender)->Index);
}

void TQXNavigator::FireClick(TQXNavigateBtn Index) {
  if (!Designing() && OnNavClick) OnNavClick(this, Index);
}

bool TQXNavigator::Confirmed() { return qxfw::ShowConfirm("", NavMsg(kNavAreYouSure), qxfw::ikQuestion); }

// Opens FDataSet, not the link's data set, and does nothing when it is already open.
void TQXNavigator::OpenIfAuto() {
  if (AutoOpen && FDataSet && !FDataSet->Active()) FDataSet->Open();
}

// Prefers the link's data set and falls back to FDataSet when the link has none or one of another
// class. The form is freed both after closing and on an exception, which is passed on.
void TQXNavigator::RunSeekForm() {
  auto* ds = dynamic_cast<TQXDataset*>(FDataLink->DataSet());
  if (!ds) ds = FDataSet;
  if (!ds) return;
  auto* form = new TSeekBuilder(ds, FLocateFields.get(), FQueryFont.get());
  try {
    form->ShowModal();
  } catch (...) {
    form->Free();
    throw;
  }
  form->Free();
}

void TQXNavigator::RunQueryForm() {
  // The form gets pointers to the navigator's own lists, not copies made here. They must live
  // until the modal form has closed.
  auto* form = new TQXNewQueryBuilder(this, FDataSet, FFieldList.get(), FQueryData.get(), FDictName.get(),
                                      FBackupDictName.get(), FQueryFont.get());
  try {
    form->ShowModal();
  } catch (...) {
    form->Free();
    throw;
  }
  form->Free();
}

// The common gate for mouse and short cuts: a disabled button does nothing and raises no event.
// Visibility is not tested, so the short cut of a hidden but enabled button works. When no action
// runs, because there is no open data set or the user declined, OnNavClick is still raised at the
// end; an exception skips it.
void TQXNavigator::BtnClick(TQXNavigateBtn Index) {
  if (Index < 0 || Index >= kNavButtonCount || !FButtons[Index]->Enabled()) return;
  qxhost::TQXMacroObject* fun = FMacros[Index];
  if (Index == nbFormClose) {
    // Raised before the form closes, because closing may destroy the form and this navigator with
    // it. For the same reason nothing is touched after Close. With a macro the event comes both
    // before and after it.
    FireClick(Index);
    if (fun->GetSource().empty()) {
      if (auto* form = dynamic_cast<TCustomForm*>(Owner())) form->Close();
      return;
    }
    fun->ExecuteWith(FDataSet);
    FireClick(Index);
    return;
  }
  // These three may pass with a closed data set, since their branches call OpenIfAuto first. The
  // others need it open already.
  const bool opensItself = AutoOpen && (Index == nbInsert || Index == nbSeek || Index == nbQuery);
  if (FDataSet && (FDataSet->Active() || opensItself)) {
    if (!fun->GetSource().empty()) {
      // A macro replaces the built-in action completely, including the confirmation and the
      // automatic opening.
      fun->ExecuteWith(FDataSet);
    } else {
      switch (Index) {
        case nbFirst: FDataSet->First(); break;
        case nbPrior: FDataSet->Prior(); break;
        case nbNext: FDataSet->Next(); break;
        case nbLast: FDataSet->Last(); break;
        case nbRefresh: FDataSet->Refresh(); break;
        case nbCancel: FDataSet->Cancel(); break;
        case nbInsert:
          // The question comes before the opening, so a refusal leaves a closed data set closed.
          if (!ConfirmAdd || Confirmed()) {
            OpenIfAuto();
            FDataSet->Insert();
          }
          break;
        case nbDelete:
          if (!ConfirmDelete || Confirmed()) FDataSet->Delete();
          break;
        case nbEdit: FDataSet->Edit(); break;
        case nbPost: {
          const bool was = FDataSet->KeepOnRefusal();
          // The flag is on only for this Post and goes back to its former value on success and on
          // failure alike. The command-language Post below does not set it.
          FDataSet->SetKeepOnRefusal(true);
          try {
            FDataSet->Post();
          } catch (...) {
            FDataSet->SetKeepOnRefusal(was);
            throw;
          }
          FDataSet->SetKeepOnRefusal(was);
          break;
        }
        case nbSeek:
        case nbQuery:
          OpenIfAuto();
          if (FDataSet->State() != dsBrowse) {
            qxfw::ShowMessageKind("", NavMsg(kNavNotInBrowseMode), 0);
            // Leaves without raising OnNavClick, as the search was not started.
            return;
          }
          if (Index == nbSeek)
            RunSeekForm();
          else
            RunQueryForm();
          break;
        default: break;
      }
    }
  }
  FireClick(Index);
}

// ---- The command language's operations ----

void TQXNavigator::Prior() {
  if (TDataSet* ds = FDataLink->DataSet()) ds->Prior();
}
void TQXNavigator::Next() {
  if (TDataSet* ds = FDataLink->DataSet()) ds->Next();
}
void TQXNavigator::First() {
  if (TDataSet* ds = FDataLink->DataSet()) ds->First();
}
void TQXNavigator::Last() {
  if (TDataSet* ds = FDataLink->DataSet()) ds->Last();
}
void TQXNavigator::Refresh() {
  if (TDataSet* ds = FDataLink->DataSet()) ds->Refresh();
}
void TQXNavigator::Cancel() {
  if (TDataSet* ds = FDataLink->DataSet()) ds->Cancel();
}
void TQXNavigator::Insert() {
  if (!FDataSet || (ConfirmAdd && !Confirmed())) return;
  OpenIfAuto();
  FDataSet->Insert();
}
void TQXNavigator::Edit() {
  if (FDataSet) FDataSet->Edit();
}
void TQXNavigator::Post() {
  if (FDataSet) FDataSet->Post();
}
void TQXNavigator::Delete() {
  // Both ends at once means there is no record, so nothing is asked or deleted. The test comes
  // first so that the user is not asked for nothing.
  if (!FDataSet || (FDataSet->Bof() && FDataSet->Eof())) return;
  if (ConfirmDelete && !Confirmed()) return;
  FDataSet->Delete();
}
void TQXNavigator::Seek() {
  // The link is tested because the seek form prefers its data set. Unlike the button, this does
  // not check for browse mode.
  if (!FDataLink->DataSet()) return;
  OpenIfAuto();
  RunSeekForm();
}
void TQXNavigator::Query() {
  if (!FDataLink->DataSet() || !FDataSet) return;
  OpenIfAuto();
  RunQueryForm();
}

// ---- Short cuts, hints, link panel ----

void TQXNavigator::SetShortCut(int Index, TShortCut Value) {
  if (Index < 0 || Index >= kNavButtonCount || FShortCuts[Index] == Value) return;
  FShortCuts[Index] = Value;
  const bool any = std::any_of(std::begin(FShortCuts), std::end(FShortCuts), [](TShortCut s) { return s != 0; });
  if (any && !FShortCutsRegistered) {
    qxforms::RegisterShortCut(&TQXNavigator::ShortCutHandler, this);
    FShortCutsRegistered = true;
  } else if (!any && FShortCutsRegistered) {
    qxforms::UnregisterShortCuts(this);
    FShortCutsRegistered = false;
  }
}

// Only scmAct presses the button; other accepted modes merely report that the key belongs to this
// navigator. True is returned even if BtnClick ignores a disabled button, so the key counts as
// used.
bool TQXNavigator::ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode) {
  auto* nav = static_cast<TQXNavigator*>(Control);
  if (Mode == qxforms::scmExclusive || ShortCut == 0) return false;
  // The search order decides when two buttons share a key: Prior comes before Next, so Next is not
  // reached even while Prior is disabled at the first record.
  static const TQXNavigateBtn order[kNavButtonCount] = {nbPrior, nbNext,   nbFirst,    nbLast,    nbInsert,
                                                        nbEdit,  nbCancel, nbPost,     nbRefresh, nbDelete,
                                                        nbSeek,  nbQuery,  nbFormClose};
  for (TQXNavigateBtn b : order) {
    if (nav->FShortCuts[b] != ShortCut) continue;
    if (Mode == qxforms::scmAct) nav->BtnClick(b);
    return true;
  }
  return false;
}

void TQXNavigator::SetHints(TStrings* Value) {
  FHints->Assign(Value);
  UpdateHints();
}

void TQXNavigator::HintsChanged(TObject*) { UpdateHints(); }

// Puts the default caption first and lets a non-empty line of Hints replace it. With the lines ""
// and "Back", First keeps its caption, Prior shows "Back" and the rest keep their defaults.
void TQXNavigator::UpdateHints() {
  const auto& captions = Captions();
  for (int i = 0; i < kNavButtonCount; ++i) {
    FButtons[i]->SetHint(captions[size_t(i)]);
    if (i < FHints->Count() && !FHints->Get(i).empty()) FButtons[i]->SetHint(FHints->Get(i));
  }
}

void TQXNavigator::SetNavShowHint(bool Value) {
  if (Value == ShowHint()) return;
  SetShowHint(Value);
  UpdateHints();
}

void TQXNavigator::SetLinkPanel(qxforms::TQXPanel* Value) {
  if (Value == FLinkPanel) return;
  if (FLinkPanel) {
    // The old panel is enabled again when it is released, or it could stay disabled with nothing
    // left here to change it.
    FLinkPanel->SetEnabled(true);
    FLinkPanel->RemoveFreeNotification(this);
  }
  FLinkPanel = Value;
  if (Value) {
    Value->FreeNotification(this);
    UpdateLinkPanel();
  }
}

// The panel can be used only while a record is being edited or inserted; with no data set it is
// disabled. During loading the call is skipped, and Loaded repeats it.
void TQXNavigator::UpdateLinkPanel() {
  if (LoadingOrReading() || !FLinkPanel) return;
  TDataSet* ds = FDataLink->DataSet();
  FLinkPanel->SetEnabled(ds && (ds->State() == dsEdit || ds->State() == dsInsert));
}

// ---- Lists, macros, fonts ----

void TQXNavigator::SetFun(int Index, qxhost::TQXMacroObject* Value) {
  if (Value && Value->GetSource() != FMacros[Index]->GetSource()) FMacros[Index]->SetSource(Value->GetSource());
}

// Takes the part after the zero character of each line into FDictName, the same layout as in
// FillBackupDictName. A line without that character adds nothing, so the two lists can differ in
// length.
void TQXNavigator::SetFieldList(TStrings* Value) {
  FFieldList->Assign(Value);
  FDictName->Clear();
  for (int i = 0; i < FFieldList->Count(); ++i) {
    const std::string& line = FFieldList->Get(i);
    const size_t z = line.find('\0');
    if (z != std::string::npos) FDictName->Add(line.substr(z + 1));
  }
}

void TQXNavigator::SetQueryFont(TFont* Value) {
  if (Value) FQueryFont->Assign(Value);
}

void TQXNavigator::SetLocateFields(TStrings* Value) { FLocateFields->Assign(Value); }

// Stores two lists that have no published property. The format is a count followed by the strings,
// inside a list.
void TQXNavigator::DefineProperties(TFiler* Filer) {
  TCustomPanel::DefineProperties(Filer);
  auto define = [Filer](const char* Name, TStringList* List) {
    Filer->DefineProperty(
        Name,
        [List](TReader* R) {
          // A stored list replaces the one in memory: appended, it would double at every save.
          List->Clear();
          R->ReadListBegin();
          int n = R->ReadInteger();
          // Stops at the count or at the end of the stored list, whichever comes first. The loop
          // after it reads past surplus strings so that ReadListEnd finds the end mark.
          for (int i = 0; i < n && !R->EndOfList(); ++i) List->Add(R->ReadString());
          while (!R->EndOfList()) R->ReadString();
          R->ReadListEnd();
        },
        [List](TWriter* W) {
          W->WriteListBegin();
          W->WriteInteger(List->Count());
          for (int i = 0; i < List->Count(); ++i) W->WriteString(List->Get(i));
          W->WriteListEnd();
        },
        true);
  };
  define("DictName", FDictName.get());
  define("BackupDictName", FBackupDictName.get());
}

// Catches up on what was held back while loading. The base call must come first, as it ends the
// loading state that makes AdjustSize and UpdateLinkPanel return early. The captions are measured
// again because the font may have been read after the style.
void TQXNavigator::Loaded() {
  TCustomPanel::Loaded();
  UpdateHints();
  if (FLinkPanel) UpdateLinkPanel();
  if (FStyle != nsgraphic) {
    MeasureCaptions();
    ApplyStyle();
  }
  AdjustBounds(true);
  ActiveChanged();
}

// ---- The object inspector's LocateFields editor ----

TPropertyAttributes TLocateFieldsProperty::GetAttributes() const { return {paDialog, paReadOnly}; }

void TLocateFieldsProperty::Edit() {
  auto* nav = dynamic_cast<TQXNavigator*>(GetComponent(0));
  if (!nav || !nav->DataSet()) return;
  TStringList fields;
  nav->DataSet()->GetFieldNames(&fields);
  std::vector<std::string> all;
  for (int i = 0; i < fields.Count(); ++i) all.push_back(fields.Get(i));
  std::vector<std::string> chosen;
  for (int i = 0; i < nav->LocateFields()->Count(); ++i) chosen.push_back(nav->LocateFields()->Get(i));
  // Drops chosen names the data set no longer has. Going backwards keeps the indexes still to be
  // visited valid after an erase: with A, X, B and fields A and B, only index 1 goes.
  for (size_t i = chosen.size(); i-- > 0;)
    if (fields.IndexOf(chosen[i]) < 0) chosen.erase(chosen.begin() + long(i));
  // Cancelling leaves the navigator's list untouched, as only copies were edited.
  if (!EditDisplayFields(NavMsg(kNavSelectLocateFields), all, chosen)) return;
  TStringList result;
  for (const std::string& n : chosen) result.Add(n);
  nav->SetLocateFields(&result);
  NotifyFormDesigner(nav);
}

namespace {

// Registers the editor during static initialisation. Naming the class and the property limits it
// to LocateFields, so other string lists keep their own editor.
struct TNavigatorUnitInit {
  TNavigatorUnitInit() {
    RegisterPropertyEditor(&TStrings::StaticClass()->TypeInfo, "TQXNavigator", "LocateFields",
                           [](int Count, const TPropertyEditor* Parent) {
                             return std::make_unique<TLocateFieldsProperty>(Count, Parent);
                           });
  }
} navigatorUnitInit;

} // namespace

QX_BEGIN_CLASS(TQXNavDataLink, "QXNavig")
QX_END_CLASS(TQXNavDataLink)

QX_BEGIN_CLASS(TQXNavButton, "QXNavig")
QX_END_CLASS(TQXNavButton)

QX_BEGIN_CLASS(TQXNavigator, "QXNavig")
b.Property("LinkPanel", &TQXNavigator::LinkPanel, &TQXNavigator::SetLinkPanel);
// A value equal to Default is left out when the form is stored, so it has to match what a newly
// built navigator has. Otherwise a stored form would come back with another value.
b.Property("Style", &TQXNavigator::Style, &TQXNavigator::SetStyle).Default(nsgraphic);
b.Property("Direction", &TQXNavigator::Direction, &TQXNavigator::SetDirection).Default(ndhor);
b.Property("DataSet", &TQXNavigator::DataSet, &TQXNavigator::SetDataSet);
b.Property("VisibleButtons", &TQXNavigator::VisibleButtons, &TQXNavigator::SetVisibleButtons)
    .Default(StreamDefaultButtons());
b.Property("ButtonEnabled", &TQXNavigator::ButtonEnabled, &TQXNavigator::SetButtonEnabled).NoDefault();
b.Property("FieldList", &TQXNavigator::FieldList, &TQXNavigator::SetFieldList);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("Hints", &TQXNavigator::Hints, &TQXNavigator::SetHints);
b.Property("ConfirmDelete", &TQXNavigator::ConfirmDelete).Default(true);
b.Property("ConfirmAdd", &TQXNavigator::ConfirmAdd).Default(true);
b.Property("ShowHint", &TQXNavigator::GetShowHint, &TQXNavigator::SetNavShowHint).NoDefault();
{
  static const struct {
    const char* Name;
    int Index;
  } shortCuts[] = {{"PriorShortCut", nbPrior},        {"NextShortCut", nbNext},     {"FirstShortCut", nbFirst},
                   {"LastShortCut", nbLast},          {"InsertShortCut", nbInsert}, {"EditShortCut", nbEdit},
                   {"CancelShortCut", nbCancel},      {"PostShortCut", nbPost},     {"RefreshShortCut", nbRefresh},
                   {"DeleteShortCut", nbDelete},      {"SeekShortCut", nbSeek},     {"QueryShortCut", nbQuery},
                   {"FormCloseShortCut", nbFormClose}};
  // All thirteen properties share one getter and setter and differ only in the index, which must
  // be the button's number. Zero, the default, means no key.
  for (auto& s : shortCuts)
    b.Property(s.Name, s.Index, &TQXNavigator::GetShortCut, &TQXNavigator::SetShortCut).Default(0);
}
b.Property("Moveable", &TQXNavigator::Moveable).Default(true);
// The event published as OnClick is the navigator's own, which also passes the button's number.
PublishEvent(b, "OnClick", &TQXNavigator::OnNavClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnResize", &TControl::OnResize);
PublishEvent(b, "OnBtnStateChanged", &TQXNavigator::OnBtnStateChanged);
// In this block the index and the number in FunStored must be the same, and for the first thirteen
// it must be the button's number, because BtnClick looks the macro up by it.
b.Property("FirstFun", 0, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<0>);
b.Property("PriorFun", 1, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<1>);
b.Property("NextFun", 2, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<2>);
b.Property("LastFun", 3, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<3>);
b.Property("InsertFun", 4, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<4>);
b.Property("DeleteFun", 5, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<5>);
b.Property("EditFun", 6, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<6>);
b.Property("PostFun", 7, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<7>);
b.Property("CancelFun", 8, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<8>);
b.Property("RefreshFun", 9, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<9>);
b.Property("SeekFun", 10, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<10>);
b.Property("QueryFun", 11, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<11>);
b.Property("FormCloseFun", 12, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<12>);
// Indexes 13 and 14 lie beyond the buttons, so BtnClick does not run these two macros.
b.Property("BeginQuery", 13, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<13>);
b.Property("EndQuery", 14, &TQXNavigator::Fun, &TQXNavigator::SetFun).Stored(&TQXNavigator::FunStored<14>);
b.Property("QueryFont", &TQXNavigator::QueryFont, &TQXNavigator::SetQueryFont);
b.Property("AutoOpen", &TQXNavigator::AutoOpen).Default(false);
b.Property("LocateFields", &TQXNavigator::LocateFields, &TQXNavigator::SetLocateFields);
QX_END_CLASS(TQXNavigator)

} // namespace qxgrids
