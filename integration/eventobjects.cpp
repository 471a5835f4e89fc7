// The event objects of controls, forms and the standard, data-entry and input controls.
#include "integration/eventobjects.h"

#include <vector>

#include "forms/qxactivebar.h"
#include "forms/qxbevel.h"
#include "forms/qxbutton.h"
#include "forms/qxcombo.h"
#include "forms/qxeditor.h"
#include "forms/qxforms.h"
#include "forms/qximage.h"
#include "forms/qxlabel.h"
#include "forms/qxmemo.h"
#include "forms/qxmenuedit.h"
#include "forms/qxmenus.h"
#include "forms/qxmpage.h"
#include "forms/qxoption.h"
#include "forms/qxpanel.h"
#include "forms/qxscreen.h"
#include "forms/qxspdbtn.h"
#include "grids/qxbatchmove.h"
#include "grids/qxdbgrid.h"
#include "grids/qxedits.h"
#include "grids/qxgridcolumns.h"
#include "grids/qxlist.h"
#include "grids/qxlookup.h"
#include "grids/qxlookuplist.h"
#include "grids/qxnavig.h"
#include "host/qxmethods.h"
#include "reports/repform.h"
#include "rtl/sysutils.h"
#include "ui/controls.h"
#include "ui/forms.h"

namespace qxintegration {

using qxhost::kByRefFlag;
using qxhost::ObjectVariant;
using qxhost::ptObject;
using qxhost::TQXParamList;

namespace {

using namespace qxhost::events;

template <const char* N>
void Close(void* D, TObject* Sender, TCloseAction& Action) {
  Fire(D, N, {ptObject, ptInteger | kByRefFlag}, {ObjectVariant(Sender), Int(int32_t(Action))}, 0,
       [&](TQXParamList& l) { Action = TCloseAction(uint8_t(l.GetValue(1).AsInteger() & 0xFF)); });
}
template <const char* N>
void CloseQuery(void* D, TObject* Sender, bool& CanClose) {
  Fire(D, N, {ptObject, ptLogical | kByRefFlag}, {ObjectVariant(Sender), Variant(CanClose)}, 0,
       [&](TQXParamList& l) { CanClose = l.GetValue(1).AsBoolean(); });
}
// OnHelp passes no Sender; its result is what the result slot holds (false when empty).
template <const char* N>
bool Help(void* D, uint16_t Command, intptr_t HelpData, bool& CallHelp) {
  bool result = false;
  Fire(D, N, {ptInteger, ptInteger, ptLogical | kByRefFlag}, {Int(Command), Int(int32_t(HelpData)), Variant(CallHelp)},
       ptLogical, [&](TQXParamList& l) {
         CallHelp = l.GetValue(2).AsBoolean();
         const Variant r = l.GetValue(qxhost::kResultIndex);
         result = !r.IsEmpty() && r.AsBoolean();
       });
  return result;
}
// The navigator's click hands the language its Sender only, like any other click.
template <const char* N>
void NavigatorClick(void* D, TObject* Sender, qxgrids::TQXNavigateBtn) {
  Notify<N>(D, Sender);
}
template <const char* N>
void ActiveBarItemClick(void* D, TObject* Sender, int ButtonID, int ItemID) {
  Fire(D, N, {ptObject, ptInteger, ptInteger}, {ObjectVariant(Sender), Int(ButtonID), Int(ItemID)});
}

// ---- Event names and tables ----

QX_EVENT_NAME(OnClick)
QX_EVENT_NAME(OnActivate)
QX_EVENT_NAME(OnClose)
QX_EVENT_NAME(OnCloseQuery)
QX_EVENT_NAME(OnCreate)
QX_EVENT_NAME(OnDestroy)
QX_EVENT_NAME(OnDeactivate)
QX_EVENT_NAME(OnHide)
QX_EVENT_NAME(OnHelp)
QX_EVENT_NAME(OnPaint)
QX_EVENT_NAME(OnResize)
QX_EVENT_NAME(OnShow)
QX_EVENT_NAME(OnAfterEdit)
QX_EVENT_NAME(OnChange)
QX_EVENT_NAME(OnColEnter)
QX_EVENT_NAME(OnColExit)
QX_EVENT_NAME(OnDropDown)
QX_EVENT_NAME(OnPopup)
QX_EVENT_NAME(OnItemClick)
QX_EVENT_NAME(AfterCalcPages)
QX_EVENT_NAME(BeforePrint)
QX_EVENT_NAME(AfterPrint)

const TEventRow kFormEvents[] = {
    QX_NOTIFY_ROW(OnActivate),
    QX_EVENT_ROW(Close, TCloseEvent, OnClose),
    QX_EVENT_ROW(CloseQuery, TCloseQueryEvent, OnCloseQuery),
    QX_NOTIFY_ROW(OnCreate),
    QX_NOTIFY_ROW(OnDestroy),
    QX_NOTIFY_ROW(OnDeactivate),
    QX_NOTIFY_ROW(OnHide),
    QX_EVENT_ROW(Help, THelpEvent, OnHelp),
    QX_NOTIFY_ROW(OnPaint),
    QX_NOTIFY_ROW(OnResize),
    QX_NOTIFY_ROW(OnShow),
};
const TEventRow kReportFormEvents[] = {QX_NOTIFY_ROW(AfterCalcPages), QX_NOTIFY_ROW(BeforePrint),
                                       QX_NOTIFY_ROW(AfterPrint)};
const TEventRow kAfterEditEvents[] = {QX_NOTIFY_ROW(OnAfterEdit)};
const TEventRow kChangeEvents[] = {QX_NOTIFY_ROW(OnChange)};
const TEventRow kGridEvents[] = {QX_NOTIFY_ROW(OnColEnter), QX_NOTIFY_ROW(OnColExit)};
const TEventRow kComboEvents[] = {QX_NOTIFY_ROW(OnChange), QX_NOTIFY_ROW(OnDropDown)};
const TEventRow kNavigatorEvents[] = {QX_NOTIFY_ROW(OnResize), QX_EVENT_ROW(NavigatorClick, ENavClick, OnClick)};
const TEventRow kPaintEvents[] = {QX_NOTIFY_ROW(OnPaint)};
const TEventRow kPopupEvents[] = {QX_NOTIFY_ROW(OnPopup)};
const TEventRow kClickEvents[] = {QX_NOTIFY_ROW(OnClick)};
const TEventRow kActiveBarEvents[] = {QX_EVENT_ROW(ActiveBarItemClick, TActiveBarItemClick, OnItemClick)};

} // namespace

QX_EVENT_OBJECT_IMPL(TQXFormEventObj, kFormEvents, "QXFormEventObjs")
QX_EVENT_OBJECT_IMPL(TQXReportFormEventObj, kReportFormEvents, "QXFormEventObjs")

QX_EVENT_OBJECT_IMPL(TQXLookupListEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXCheckBoxEventObj, kAfterEditEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXFileSelEventObj, kChangeEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXEditorPanelEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXEditEventObj, kChangeEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMemoEventObj, kChangeEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXGridEventObj, kGridEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXFieldEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXOptionEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXCheckEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXComboEventObj, kComboEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXListEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMenuEditEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXNavigatorEventObj, kNavigatorEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXBatchMoveEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXLabelEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXImageEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXPanelEventObj, kPaintEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXScreenPanelEventObj, kPaintEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXBevelEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMultiPageEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXButtonEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXSpeedButtonEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMainMenuEventObj, {}, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXPopupMenuEventObj, kPopupEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXMenuItemEventObj, kClickEvents, "QXStdEventObjs")
QX_EVENT_OBJECT_IMPL(TQXActiveBarEventObj, kActiveBarEvents, "QXStdEventObjs")

namespace {

std::vector<TEventObjPair>& AllPairs() {
  static std::vector<TEventObjPair> pairs;
  return pairs;
}

const bool kRegistered = [] {
  using namespace qxforms;
  using namespace qxgrids;
  RegisterEventObjects({
      Pair<TQXControlEventObj>(TControl::StaticClass()),
      Pair<TQXWinControlEventObj>(TWinControl::StaticClass()),
      Pair<TQXFormEventObj>(TQXCustomForm::StaticClass()),
      Pair<TQXReportFormEventObj>(qxreports::TQXReportForm::StaticClass()),
      Pair<TQXLookupListEventObj>(TQXLookupList::StaticClass()),
      Pair<TQXCheckBoxEventObj>(TQXCheckBox::StaticClass()),
      Pair<TQXFileSelEventObj>(TQXFileSel::StaticClass()),
      Pair<TQXEditorPanelEventObj>(TQXEditorPanel::StaticClass()),
      Pair<TQXEditEventObj>(TQXEdit::StaticClass()),
      Pair<TQXMemoEventObj>(TQXMemo::StaticClass()),
      Pair<TQXGridEventObj>(TQXGrid::StaticClass()),
      Pair<TQXFieldEventObj>(TQXField::StaticClass()),
      Pair<TQXOptionEventObj>(TQXOption::StaticClass()),
      Pair<TQXCheckEventObj>(TQXCheck::StaticClass()),
      Pair<TQXComboEventObj>(TQXCombo::StaticClass()),
      Pair<TQXListEventObj>(TQXList::StaticClass()),
      Pair<TQXMenuEditEventObj>(TQXMenuEdit::StaticClass()),
      Pair<TQXNavigatorEventObj>(TQXNavigator::StaticClass()),
      Pair<TQXBatchMoveEventObj>(TQXBatchMove::StaticClass()),
      Pair<TQXLabelEventObj>(TQXLabel::StaticClass()),
      Pair<TQXImageEventObj>(TQXImage::StaticClass()),
      Pair<TQXPanelEventObj>(TQXPanel::StaticClass()),
      Pair<TQXScreenPanelEventObj>(TQXScreenPanel::StaticClass()),
      Pair<TQXBevelEventObj>(TQXBevel::StaticClass()),
      Pair<TQXMultiPageEventObj>(TQXMultiPage::StaticClass()),
      Pair<TQXButtonEventObj>(TQXButton::StaticClass()),
      Pair<TQXSpeedButtonEventObj>(TQXSpeedButton::StaticClass()),
      Pair<TQXMainMenuEventObj>(TQXMainMenu::StaticClass()),
      Pair<TQXPopupMenuEventObj>(TQXPopupMenu::StaticClass()),
      Pair<TQXMenuItemEventObj>(TQXMenuItem::StaticClass()),
      Pair<TQXActiveBarEventObj>(TQXActiveBar::StaticClass()),
  });
  return true;
}();

} // namespace

void RegisterEventObjects(const std::vector<TEventObjPair>& Pairs) {
  for (const TEventObjPair& p : Pairs) {
    qxhost::RegisterEventObjClass(p.Component, p.Factory);
    AllPairs().push_back(p);
  }
}

std::span<const TEventObjPair> RegisteredEventObjects() { return AllPairs(); }

} // namespace qxintegration
