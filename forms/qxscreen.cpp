// TQXScreenPanel: registering the controls placed on it, sorting them with the
// shared tolerances, and placing them in columns or rows.
#include "forms/qxscreen.h"

#include <algorithm>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"

namespace qxforms {

namespace {
// The number 1 is the key by which DesignDoubleClick fetches this text, so the two must stay
// equal.
void Rows(const qxfw::TAddMessageRow& add) { add(1, "msgWantToRearrange", "Do You Really Want To Rearrange?"); }
const qxfw::TMessageSectionRegistrar regScreen("QXScreen", kScreenSection, Rows);

// Both tolerances are shared by all screen panels. A change made through one panel affects the
// next sort of the others too.
int gRowTolerance = 20;
int gColumnTolerance = 100;

const TArrangeOptions kAllOptions{aoSetEditCapFont,      aoSetEditCapWidth, aoSetEditCapHeight, aoSetEditCapColor,
                                  aoSetEditCapAlignment, aoSetEditCapGap,   aoSetEditEditHeight};
} // namespace

bool TQXScreenPanel::TabOrderEditing = false;

int TQXScreenPanel::SharedRowTolerance() { return gRowTolerance; }
int TQXScreenPanel::SharedColumnTolerance() { return gColumnTolerance; }

// One column and one width exist from the start, so FColumns is not empty before the first
// PrepareColumns. The height is set to the current width, which makes a new panel square. The
// font's OnChange captures this, and the destructor therefore detaches it.
TQXScreenPanel::TQXScreenPanel(TComponent* AOwner)
    : TQXPanel(AOwner), FArrangeOption(kAllOptions), FCaptionFont(std::make_unique<TFont>()) {
  SetCapInner(true);
  SetBounds(Left(), Top(), Width(), Width());
  FColumns.resize(1);
  FWidths.resize(1);
  FCaptionFont->OnChange = [this](TGraphicsObject*) { CaptionFontChanged(this); };
  qxfw::RegisterStateChangeControl(this);
}

TQXScreenPanel::~TQXScreenPanel() {
  qxfw::UnregisterStateChangeControl(this);
  FCaptionFont->OnChange = nullptr;
}

bool TQXScreenPanel::IsLoading() const {
  return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

// Zero and negative values are ignored and the old value stays. Unlike SetCaptionValue, this
// rearranges even when AutoArrange is off.
void TQXScreenPanel::SetPositive(int& Field, int V) {
  if (V == Field || V <= 0) return;
  Field = V;
  if (!IsLoading()) Arrange();
}

void TQXScreenPanel::SetCaptionValue(int& Field, int V) {
  if (V == Field) return;
  Field = V;
  if (FAutoArrange && !IsLoading()) Arrange();
}

void TQXScreenPanel::SetStyle(TQXArrangeStyle V) {
  if (V == FStyle) return;
  FStyle = V;
  if (!IsLoading()) Arrange();
}

void TQXScreenPanel::SetAutoArrange(bool V) {
  if (V == FAutoArrange) return;
  FAutoArrange = V;
  if (V) Arrange();
}

void TQXScreenPanel::SetAutoTabOrder(bool V) {
  if (TabOrderEditing || V == FAutoTabOrder) return;
  FAutoTabOrder = V;
  if (V) Arrange();
}

// Compares with this panel's own value, then overwrites the shared tolerance, so the last panel
// whose value changed decides for all. Nothing is rearranged here; the new tolerance counts from
// the next sort.
void TQXScreenPanel::SetVUserLazy(int V) {
  if (V == FVUserLazy) return;
  FVUserLazy = V;
  gRowTolerance = V;
}

void TQXScreenPanel::SetHUserLazy(int V) {
  if (V == FHUserLazy) return;
  FHUserLazy = V;
  gColumnTolerance = V;
}

// Copies the contents into the panel's own font, so the caller keeps its object and the OnChange
// handler stays attached. Null is ignored.
void TQXScreenPanel::SetCaptionFont(TFont* V) {
  if (V) FCaptionFont->Assign(V);
}

void TQXScreenPanel::CaptionFontChanged(TObject*) {
  if (FAutoArrange && !IsLoading()) Arrange();
}

void TQXScreenPanel::SetCaptionColor(TColor V) {
  if (V == FCaptionColor) return;
  FCaptionColor = V;
  if (FAutoArrange && !IsLoading()) Arrange();
}

void TQXScreenPanel::SetCaptionAlignment(TRichAlignment V) {
  if (V == FCaptionAlignment) return;
  FCaptionAlignment = V;
  if (FAutoArrange && !IsLoading()) Arrange();
}

// Keeps the list free of duplicates. Its order matters, since SortControls starts from it and
// leaves ties in registration order.
void TQXScreenPanel::Register(TControl* C) {
  if (std::find(FRegistered.begin(), FRegistered.end(), C) == FRegistered.end()) FRegistered.push_back(C);
}

// The comparison is not a strict weak order (the tolerance makes it
// intransitive), so an insertion sort keeps it well defined.
void TQXScreenPanel::SortControls() {
  const bool vertical = FStyle == argVertical;
  auto before = [vertical](const TControl* a, const TControl* b) {
    if (vertical) {
      // Controls whose left edges differ by less than the tolerance count as one column and are
      // ordered by Top. At a tolerance of 100, lefts of 10 and 90 differ by 80, so the upper
      // control comes first even if it lies further right.
      if (std::abs(a->Left() - b->Left()) < gColumnTolerance && a->Top() != b->Top()) return a->Top() < b->Top();
      return a->Left() < b->Left();
    }
    // The same idea for rows: at a tolerance of 20, tops of 10 and 25 are one row, ordered by
    // Left.
    if (std::abs(a->Top() - b->Top()) < gRowTolerance && a->Left() != b->Left()) return a->Left() < b->Left();
    return a->Top() < b->Top();
  };
  FSorted = FRegistered;
  // A control moves forward only while it sorts strictly before its neighbour, so the loop ends
  // even where the comparisons contradict each other.
  for (size_t i = 1; i < FSorted.size(); ++i)
    for (size_t j = i; j > 0 && before(FSorted[j], FSorted[j - 1]); --j) std::swap(FSorted[j], FSorted[j - 1]);
}

// Resets what Place builds up, so it has to run before each series of Place calls. FCols must be
// at least 1, since it is also used as a divisor.
void TQXScreenPanel::PrepareColumns() {
  SortControls();
  FColumns.assign(size_t(FCols), {});
  FWidths.assign(size_t(FCols), 0);
  if (FStyle != argHorizontal) return;
  for (size_t i = 0; i < FSorted.size(); ++i) {
    // In horizontal style sorted control i lands in column i % FCols, so widths can be measured
    // ahead: with 3 columns, i = 4 counts towards column 1. In vertical style the column depends
    // on the heights, so Place collects the widths as it goes.
    int& w = FWidths[i % size_t(FCols)];
    w = std::max(w, FSorted[i]->Width());
  }
}

namespace {
TCaptionSettingsHook gCaptionSettings = nullptr;
}

void SetCaptionSettingsHook(TCaptionSettingsHook Hook) { gCaptionSettings = Hook; }

// Sorts by the present positions, then moves the controls, so where a control was dropped decides
// its place in the sequence. The hook is called for all controls before the first Place, which
// reads their sizes.
void TQXScreenPanel::Arrange() {
  if (TabOrderEditing) return;
  PrepareColumns();
  if (gCaptionSettings)
    for (TControl* c : FSorted) gCaptionSettings(this, c);
  for (TControl* c : FSorted) Place(c, true);
  if (FAutoTabOrder) RenumberTabOrder();
  Invalidate();
}

// A control added while AutoArrange is off: the others keep their places, the
// new one is placed after them.
void TQXScreenPanel::ArrangeAdded(TControl* Added) {
  if (TabOrderEditing) return;
  PrepareColumns();
  if (gCaptionSettings) gCaptionSettings(this, Added);
  // The existing controls are entered without being moved, whatever the sorted position of the new
  // one. Only then is Added placed, so it follows them all.
  for (TControl* c : FSorted)
    if (c != Added) Place(c, false);
  Place(Added, true);
  if (FAutoTabOrder) RenumberTabOrder();
  Invalidate();
}

void TQXScreenPanel::RebuildColumns() {
  PrepareColumns();
  for (TControl* c : FSorted) Place(c, false);
}

// Finds the next free slot from what the columns already hold, so controls must be passed in
// sequence. With Move false the control stays where it is but is still entered in its column, and
// later controls line up with its real position.
void TQXScreenPanel::Place(TControl* X, bool Move) {
  const int cols = int(FColumns.size());
  int c = 0;
  // Vertical style continues in the last column that holds anything, or in column 0 when all are
  // empty.
  if (FStyle == argVertical) {
    for (int i = cols - 1; i > 0; --i)
      if (!FColumns[size_t(i)].empty()) {
        c = i;
        break;
      }
  } else {
    // Horizontal style fills a row from the left: the first column shorter than column 0 is next.
    // Sizes 2, 2, 1 select column 2; sizes 2, 2, 2 select column 0 and so begin a new row.
    for (int i = 1; i < cols; ++i)
      if (FColumns[size_t(i)].size() < FColumns[0].size()) {
        c = i;
        break;
      }
  }
  int k = int(FColumns[size_t(c)].size());
  int x = FLeftMargine, y = FTopMargine;
  if (c != 0 || k != 0) {
    if (FStyle == argVertical) {
      const TControl* p = FColumns[size_t(c)][size_t(k - 1)];
      x = p->Left();
      y = p->Top() + p->Height() + FVerticalGap;
    } else if (c > 0) {
      // The left neighbour in row k exists because rows fill from the left. Adding the column's
      // greatest width rather than the neighbour's own keeps columns aligned: left 10, column
      // width 120 and gap 8 give x = 138.
      const TControl* p = FColumns[size_t(c - 1)][size_t(k)];
      x = FWidths[size_t(c - 1)] + p->Left() + FHorizonGap;
      y = p->Top();
    } else {
      // A new row starts below the lowest of the columns' last controls, so a tall control in any
      // column pushes the whole row down.
      int bottom = 0;
      for (const auto& column : FColumns)
        if (!column.empty()) bottom = std::max(bottom, column.back()->Top() + column.back()->Height());
      y = bottom + FVerticalGap;
    }
  }
  // Starts a new column when the control would cross the bottom margin. With a client height of
  // 300 and a margin of 10, y = 260 and height 40 give 290 < 300, so it wraps. The test on k keeps
  // an overly tall control from leaving its column empty, and the last column runs on past the
  // margin.
  if (FStyle == argVertical && c < FCols - 1 && k > 0 && ClientHeight() - FBottomMargine < y + X->Height()) {
    // The old column's left edge and width must be read before c advances.
    x = FColumns[size_t(c)][0]->Left() + FWidths[size_t(c)] + FHorizonGap;
    y = FTopMargine;
    ++c;
    FWidths[size_t(c)] = 0;
  }
  if (Move) X->SetBounds(x, y, X->Width(), X->Height());
  if (FStyle == argVertical) FWidths[size_t(c)] = std::max(FWidths[size_t(c)], X->Width());
  FColumns[size_t(c)].push_back(X);
}

// Only windowed controls have a tab order; others are skipped, though they count in n. All orders
// are first raised by n, then numbered from 0 in sorted sequence: of three controls with one not
// windowed, the other two get 0 and 1.
void TQXScreenPanel::RenumberTabOrder() {
  const int n = int(FSorted.size());
  std::vector<TWinControl*> windowed;
  for (TControl* c : FSorted)
    if (auto* w = dynamic_cast<TWinControl*>(c)) windowed.push_back(w);
  for (TWinControl* w : windowed) w->SetTabOrder(w->TabOrder() + n);
  int order = 0;
  for (TWinControl* w : windowed) w->SetTabOrder(order++);
}

// With AutoArrange on, any change lays out everything again. With it off, an added control is
// placed alone, and after a removal the columns are rebuilt without moving anything.
void TQXScreenPanel::ControlAddedOrRemoved(TControl* C, bool Added) {
  if (IsLoading()) return;
  if (FAutoArrange)
    Arrange();
  else if (Added)
    ArrangeAdded(C);
  else
    RebuildColumns();
  Invalidate();
}

void TQXScreenPanel::Loaded() {
  TQXPanel::Loaded();
  // Controls that registered during loading but ended up under another parent are dropped. The
  // rest are sorted but not arranged, so loaded positions stay as they are.
  std::erase_if(FRegistered, [this](TControl* c) { return c->Parent() != this; });
  SortControls();
}

void TQXScreenPanel::DesignDoubleClick() {
  if (TabOrderEditing || !ComponentState().Contains(csDesigning)) return;
  // The question is asked only with ShowDanger on, because rearranging overwrites positions set by
  // hand. Declining leaves everything unchanged.
  if (FShowDanger) {
    std::string text;
    qxfw::GetMessageText(kScreenSection, 1, text);
    if (!qxfw::ShowConfirm("", text, qxfw::ikQuestion)) return;
  }
  if (!IsLoading()) Arrange();
}

void TQXScreenPanel::WndProc(TMessage& M) {
  TQXPanel::WndProc(M);
  // The form designer takes the mouse in design state; the double click that
  // rearranges is seen here after it.
  if (!ComponentState().Contains(csDesigning)) return;
  if (M.Msg == WM_LBUTTONDBLCLK) {
    FDesignDblClick = true;
    DesignDoubleClick();
  } else if (M.Msg == WM_LBUTTONUP) {
    FDesignDblClick = false;
  }
}

// WParam carries the control's pointer, and a non-zero LParam means it is being added. During
// destruction the messages go straight to the base class, so no layout work is done on a panel
// being taken apart.
void TQXScreenPanel::DefaultHandler(TMessage& M) {
  if (ComponentState().Contains(csDestroying)) return TQXPanel::DefaultHandler(M);
  auto* control = reinterpret_cast<TControl*>(M.WParam);
  switch (M.Msg) {
    case CM_CONTROLLISTCHANGE:
      if (M.LParam) {
        if (IsLoading()) {
          Register(control);
          SortControls();
        } else {
          // Posted rather than handled at once, so that the insertion now under way finishes
          // before the control is looked up among the panel's children.
          PostMessage(Handle(), QXM_REGISTERCONTROL, M.WParam, 1);
        }
      } else if (std::find(FRegistered.begin(), FRegistered.end(), control) != FRegistered.end()) {
        // The pointer leaves all three lists before the layout runs, so Place cannot reach a
        // control that is going away. Perform is synchronous, so the columns are rebuilt before
        // this message returns.
        std::erase(FRegistered, control);
        std::erase(FSorted, control);
        for (auto& column : FColumns) std::erase(column, control);
        Perform(QXM_CONTROLADDED, M.WParam, 0);
        Invalidate();
      }
      return;
    case QXM_REGISTERCONTROL:
      // The control may have gone or moved elsewhere while the message waited.
      for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i) == control) {
          // A control already registered is left alone, so repeated messages do not place it
          // twice.
          if (std::find(FRegistered.begin(), FRegistered.end(), control) != FRegistered.end()) return;
          Register(control);
          if (!IsLoading()) PostMessage(Handle(), QXM_CONTROLADDED, M.WParam, 1);
          return;
        }
      return;
    case QXM_CONTROLADDED:
      // An addition was posted, so the control must still be registered when it arrives. A removal
      // passes without that test, since its control has already been erased from the list.
      if (M.LParam == 0 || std::find(FRegistered.begin(), FRegistered.end(), control) != FRegistered.end())
        ControlAddedOrRemoved(control, M.LParam != 0);
      return;
    default: TQXPanel::DefaultHandler(M);
  }
}

QX_BEGIN_CLASS(TQXScreenPanel, "QXScreen")
b.Property("ShowDanger", &TQXScreenPanel::ShowDanger, &TQXScreenPanel::SetShowDanger).Default(true);
b.Property("AutoTabOrder", &TQXScreenPanel::AutoTabOrder, &TQXScreenPanel::SetAutoTabOrder).Default(false);
b.Property("VUserLazy", &TQXScreenPanel::VUserLazy, &TQXScreenPanel::SetVUserLazy).Default(20);
b.Property("HUserLazy", &TQXScreenPanel::HUserLazy, &TQXScreenPanel::SetHUserLazy).Default(100);
// Published again because the constructor turns CapInner on for this class, and the default given
// here matches that.
b.Property("CapInner", &TQXPanel::CapInner, &TQXPanel::SetCapInner).Default(true);
b.Property("AutoArrange", &TQXScreenPanel::AutoArrange, &TQXScreenPanel::SetAutoArrange).Default(true);
b.Property("Cols", &TQXScreenPanel::Cols, &TQXScreenPanel::SetCols).Default(1);
b.Property("Style", &TQXScreenPanel::Style, &TQXScreenPanel::SetStyle).Default(argVertical);
b.Property("HorizonGap", &TQXScreenPanel::HorizonGap, &TQXScreenPanel::SetHorizonGap).NoDefault();
b.Property("VerticalGap", &TQXScreenPanel::VerticalGap, &TQXScreenPanel::SetVerticalGap).NoDefault();
b.Property("LeftMargine", &TQXScreenPanel::LeftMargine, &TQXScreenPanel::SetLeftMargine).NoDefault();
b.Property("RightMargine", &TQXScreenPanel::RightMargine, &TQXScreenPanel::SetRightMargine).NoDefault();
b.Property("TopMargine", &TQXScreenPanel::TopMargine, &TQXScreenPanel::SetTopMargine).NoDefault();
b.Property("BottomMargine", &TQXScreenPanel::BottomMargine, &TQXScreenPanel::SetBottomMargine).NoDefault();
b.Property("CaptionWidth", &TQXScreenPanel::CaptionWidth, &TQXScreenPanel::SetCaptionWidth).NoDefault();
b.Property("CaptionHeight", &TQXScreenPanel::CaptionHeight, &TQXScreenPanel::SetCaptionHeight).NoDefault();
b.Property("CaptionFont", &TQXScreenPanel::CaptionFont, &TQXScreenPanel::SetCaptionFont);
b.Property("CaptionColor", &TQXScreenPanel::CaptionColor, &TQXScreenPanel::SetCaptionColor)
    .Type(&TypeInfo_TColor)
    .NoDefault();
b.Property("CaptionGap", &TQXScreenPanel::CaptionGap, &TQXScreenPanel::SetCaptionGap).NoDefault();
b.Property("CaptionAlignment", &TQXScreenPanel::CaptionAlignment, &TQXScreenPanel::SetCaptionAlignment).NoDefault();
b.Property("EditHeight", &TQXScreenPanel::EditHeight, &TQXScreenPanel::SetEditHeight).NoDefault();
b.Property("ArrangeOption", &TQXScreenPanel::ArrangeOption, &TQXScreenPanel::SetArrangeOption).NoDefault();
QX_END_CLASS(TQXScreenPanel)

} // namespace qxforms
