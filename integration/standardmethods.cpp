// Method objects of the standard controls: clicking buttons, driving menus and
// their items, turning the pages of a multi-page control, and the group
// buttons of the active bar.
#include "forms/qxactivebar.h"
#include "forms/qxbevel.h"
#include "data/qxdb.h"
#include "forms/qxbutton.h"
#include "forms/qxlabel.h"
#include "forms/qxmenus.h"
#include "forms/qxmpage.h"
#include "forms/qxspdbtn.h"
#include "integration/methodtable.h"
#include "ui/buttons.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using namespace qxforms;

// ---- Buttons: a click as the user's --------------------------------------------------
bool ClickButton(TObject* o, TQXParamList&, bool) {
  // Also serves TQXBitBtn and TQXButton, whose tables below use this handler, so both have to
  // remain descendants of TButton for the cast to hold.
  static_cast<TButton*>(o)->Click();
  return true;
}
// A speed button is a graphic control and not a TButton, so it needs a cast and a handler of its
// own.
bool ClickSpeedButton(TObject* o, TQXParamList&, bool) {
  static_cast<TSpeedButton*>(o)->Click();
  return true;
}
const TQXTableMethodObj gButtonMethods({Method("Click", 0, {}, tcNone, ClickButton)});
const TQXTableMethodObj gQXBitBtnMethods({Method("Click", 0, {}, tcNone, ClickButton)});
const TQXTableMethodObj gQXButtonMethods({Method("Click", 0, {}, tcNone, ClickButton)});
const TQXTableMethodObj gSpeedButtonMethods({Method("Click", 0, {}, tcNone, ClickSpeedButton)});
const TQXTableMethodObj gQXSpeedButtonMethods({Method("Click", 0, {}, tcNone, ClickSpeedButton)});
// Shared by the classes that are registered below without members of their own.
const TQXTableMethodObj gNoEntries({});

// ---- Menus ------------------------------------------------------------------------------
TMenu* Menu(TObject* o) { return static_cast<TMenu*>(o); }
// Used by the menu item table below. Like the other cast helpers here it checks nothing and relies
// on the table being registered for the matching class.
TMenuItem* Item(TObject* o) { return static_cast<TMenuItem*>(o); }

// Members of any menu. Insert, Delete, IndexOf, Add, Remove and Count work on the menu's root
// item, Items(), and therefore on the top-level entries and not on those of submenus.
const TQXTableMethodObj gMenuMethods({
    Method("DispatchCommand", 0, {tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             // The script's signed number is reinterpreted as unsigned, so -1 arrives as
             // 0xFFFFFFFF.
             SetResult(L, Menu(o)->DispatchCommand(UINT(IntArg(L, 0))));
             return true;
           }),
    Method("DispatchPopup", 1, {tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             // Going through uint32_t keeps a handle with its top bit set from being sign-extended
             // where pointers are wider. The script's -2147483647 becomes 0x80000001 and not
             // 0xFFFFFFFF80000001.
             SetResult(L, Menu(o)->DispatchPopup(HMENU(uint32_t(IntArg(L, 0)))));
             return true;
           }),
    Method("FindItem", 2, {tcInteger, tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             // The second argument picks what the first one is compared with. It is checked before
             // the cast to TFindItemKind: 0, 1 and 2 are passed on, while 3 or -1 answer a null
             // object without any search.
             const int32_t kind = IntArg(L, 1);
             TMenuItem* item = kind < 0 || kind > 2
                                   ? nullptr
                                   : Menu(o)->FindItem(uintptr_t(uint32_t(IntArg(L, 0))), TFindItemKind(kind));
             SetObjectResult(L, item);
             return true;
           }),
    Method("GetHelpContext", 3, {tcInteger, tcLogical}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // The value to look up is widened without sign extension, as in FindItem. The logical
             // argument is handed on to tell the menu how to read that value.
             SetResult(L, int32_t(Menu(o)->GetHelpContext(uintptr_t(uint32_t(IntArg(L, 0))), BoolArg(L, 1))));
             return true;
           }),
    Method("Insert", 10, {tcInteger, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The item is the second argument and the position the first. When the cast gives
             // null nothing is inserted, yet the call still counts as handled, so the script gets
             // no sign of it.
             if (auto* item = CastArg<TMenuItem>(L, 1)) Menu(o)->Items()->Insert(IntArg(L, 0), item);
             return true;
           }),
    Method("Delete", 11, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The position counts the top-level entries from 0, separators included.
             Menu(o)->Items()->Delete(IntArg(L, 0));
             return true;
           }),
    Method("IndexOf", 13, {tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // There is no null test here, unlike Add and Remove, because a search changes
             // nothing. An item that is not among the top-level entries answers -1.
             SetResult(L, int32_t(Menu(o)->Items()->IndexOf(CastArg<TMenuItem>(L, 0))));
             return true;
           }),
    Method("Add", 14, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* item = CastArg<TMenuItem>(L, 0)) Menu(o)->Items()->Add(item);
             return true;
           }),
    Method("Remove", 15, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* item = CastArg<TMenuItem>(L, 0)) Menu(o)->Items()->Remove(item);
             return true;
           }),
    Property("Handle", 100, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The property is declared acRead; should a write arrive all the same, the handler
               // answers false and leaves the menu untouched. The other read-only properties with
               // this line work alike.
               if (Setting) return false;
               SetResult(L, int32_t(Menu(o)->Handle()));
               return true;
             }),
    Property("WindowHandle", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Reading gives the handle as a signed 32-bit number and writing takes it back
               // through uint32_t, so a value read here can be written again without changing its
               // bits. The assignment stores the handle and nothing more.
               if (Setting)
                 Menu(o)->WindowHandle = HWND(uint32_t(IntValue(L)));
               else
                 SetResult(L, int32_t(Menu(o)->WindowHandle));
               return true;
             }),
    Property("Count", 112, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Menu(o)->Items()->Count()));
               return true;
             }),
});

const TQXTableMethodObj gMainMenuMethods({
    Method("Merge", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The argument has to be a main menu as well. The cast result is handed on without a
             // null test, so the meaning of a null menu is left to Merge.
             static_cast<TMainMenu*>(o)->Merge(CastArg<TMainMenu>(L, 0));
             return true;
           }),
    Method("Unmerge", 1, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             static_cast<TMainMenu*>(o)->Unmerge(CastArg<TMainMenu>(L, 0));
             return true;
           }),
    // The handle is kept as a number beside the bar's items, never followed.
    Method("SetOle2MenuHandle", 2, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             static_cast<TMainMenu*>(o)->SetOle2MenuHandle(HMENU(uint32_t(IntArg(L, 0))));
             return true;
           }),
    // Refresh: the family's main menu only; the items re-evaluate their conditions.
    Method("Refresh", 3, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             // This table is registered for TMainMenu, so a plain main menu can get here too.
             // RefreshMainMenu exists in TQXMainMenu, and without the test the static_cast below
             // would treat an object of the wrong class as one. Any other menu raises the invalid
             // cast error.
             if (!o->Is<TQXMainMenu>()) ThrowInvalidCast();
             static_cast<TQXMainMenu*>(o)->RefreshMainMenu();
             return true;
           }),
});

const TQXTableMethodObj gPopupMenuMethods({
    Method("Popup", 0, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The arguments are X and then Y, in screen coordinates, so a position inside a
             // control has to be converted by the script first.
             static_cast<TPopupMenu*>(o)->Popup(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Property("PopupComponent", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               auto* m = static_cast<TPopupMenu*>(o);
               // Writing replaces the pointer and takes no ownership of the component. A value
               // that casts to null clears it, and reading then answers a null object.
               if (Setting)
                 m->PopupComponent = CastValue<TComponent>(L);
               else
                 SetObjectResult(L, m->PopupComponent);
               return true;
             }),
});

// Repeats the list members of the menu table for a single item: here they act on the entries of
// this item's own submenu. The numbers differ from those of the menu table, with Insert being 0
// here and 10 there.
const TQXTableMethodObj gMenuItemMethods({
    Method("Insert", 0, {tcInteger, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // As for menus, a null item is passed over in silence and the call still answers
             // true; Add and Remove below do the same.
             if (auto* item = CastArg<TMenuItem>(L, 1)) Item(o)->Insert(IntArg(L, 0), item);
             return true;
           }),
    Method("Delete", 1, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Item(o)->Delete(IntArg(L, 0));
             return true;
           }),
    Method("Click", 2, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Item(o)->Click();
             return true;
           }),
    Method("IndexOf", 3, {tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // Answers the position within this item's direct children, or -1 when the given item
             // is not one of them. Deeper levels are not searched.
             SetResult(L, int32_t(Item(o)->IndexOf(CastArg<TMenuItem>(L, 0))));
             return true;
           }),
    Method("Add", 4, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* item = CastArg<TMenuItem>(L, 0)) Item(o)->Add(item);
             return true;
           }),
    Method("Remove", 5, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* item = CastArg<TMenuItem>(L, 0)) Item(o)->Remove(item);
             return true;
           }),
    Property("Command", 100, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Item(o)->Command()));
               return true;
             }),
    Property("Handle", 101, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Item(o)->Handle()));
               return true;
             }),
    Property("Count", 102, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Item(o)->Count()));
               return true;
             }),
    Property("Items", 103, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               // The index declared after this handler comes in as argument 0 and counts the
               // direct children from 0.
               SetObjectResult(L, Item(o)->Items(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("MenuIndex", 104, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Writing moves the item to another position among its siblings, so the indexes of
               // the items between the old and the new place shift as well.
               if (Setting)
                 Item(o)->SetMenuIndex(IntValue(L));
               else
                 SetResult(L, int32_t(Item(o)->MenuIndex()));
               return true;
             }),
    // A top-level item answers the menu itself.
    Property("Parent", 105, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               TMenuItem* parent = Item(o)->Parent();
               TMenu* menu = Item(o)->GetParentMenu();
               // Top-level entries have the menu's hidden root item as their parent, which a
               // script should not get to see. For a File entry on the bar the parent equals
               // menu->Items() and the menu is answered; for Open below File the parent is File
               // itself. An item without a parent answers null, and one whose branch belongs to no
               // menu answers its plain parent.
               const bool topLevel = parent && menu && parent == menu->Items();
               // The cast gives both branches the common type TObject*, since a menu and a menu
               // item are unrelated classes.
               SetObjectResult(L, topLevel ? static_cast<TObject*>(menu) : parent);
               return true;
             }),
});

// ---- Multi-page control ---------------------------------------------------------------------
TQXMultiPage* Pages(TObject* o) { return static_cast<TQXMultiPage*>(o); }
// One handler stands behind two script names, GetPageObject and PageObject. Both entries carry the
// number 1 and should stay in step.
bool PageObject(TObject* o, TQXParamList& L, bool) {
  SetObjectResult(L, Pages(o)->GetPage(IntArg(L, 0)));
  return true;
}

const TQXTableMethodObj gMultiPageMethods({
    Method("RefreshTab", 0, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Pages(o)->RefreshTab();
             return true;
           }),
    Method("GetPageObject", 1, {tcInteger}, tcObject, PageObject),
    Method("PageObject", 1, {tcInteger}, tcObject, PageObject),
    Method("NextPage", 2, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Pages(o)->NextPage();
             return true;
           }),
    Method("PriorPage", 3, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Pages(o)->PriorPage();
             return true;
           }),
    Property("PageList", 100, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The list object itself cannot be replaced by a script; a write answers false.
               if (Setting) return false;
               SetObjectResult(L, Pages(o)->Pages());
               return true;
             }),
});

// ---- Active bar: group buttons and their items, counted from 0 -------------------------------
TQXActiveBar* Bar(TObject* o) { return static_cast<TQXActiveBar*>(o); }

// Each entry hands its arguments to the bar in the order the script gives them. The handlers test
// no index, so ranges are the bar's own matter. AddItem(0, "Open") adds to the first group button,
// and AddItem(1, "Open") to the second.
const TQXTableMethodObj gActiveBarMethods({
    Method("AddButton", 0, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Bar(o)->AddButton(StrArg(L, 0));
             return true;
           }),
    Method("ClearButton", 1, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Bar(o)->ClearButton();
             return true;
           }),
    Method("ChangeButtonCaption", 2, {tcInteger, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Bar(o)->ChangeButtonCaption(IntArg(L, 0), StrArg(L, 1));
             return true;
           }),
    Method("DeleteButton", 3, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Bar(o)->DeleteButton(IntArg(L, 0));
             return true;
           }),
    Method("AddItem", 4, {tcInteger, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Bar(o)->AddItem(IntArg(L, 0), StrArg(L, 1));
             return true;
           }),
    Method("ClearItem", 5, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Bar(o)->ClearItem(IntArg(L, 0));
             return true;
           }),
    Method("DeleteItem", 6, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Bar(o)->DeleteItem(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("SetItemCaption", 7, {tcInteger, tcInteger, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Two indexes come before the text, so the caption is argument 2, whereas
             // ChangeButtonCaption has it as argument 1.
             Bar(o)->SetItemCaption(IntArg(L, 0), IntArg(L, 1), StrArg(L, 2));
             return true;
           }),
    Method("SetItemImage", 8, {tcInteger, tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Bar(o)->SetItemImage(IntArg(L, 0), IntArg(L, 1), IntArg(L, 2));
             return true;
           }),
    Method("ReadString", 9, {}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Bar(o)->ReadString());
             return true;
           }),
    Method("SetString", 10, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Bar(o)->SetString(StrArg(L, 0));
             return true;
           }),
    Method("ReorderItems", 11, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Bar(o)->ReorderItems();
             return true;
           }),
});

// ---- TQXLabel --------------------------------------------------------------------
qxforms::TQXLabel* Label(TObject* o) { return static_cast<qxforms::TQXLabel*>(o); }

const TQXTableMethodObj gQXLabelMethods({
    Method("GetCaption", 0, {}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Label(o)->GetCaption());
             return true;
           }),
    Property("DataSource", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Reading returns early, so everything below deals with a write.
               if (!Setting) {
                 SetObjectResult(L, Label(o)->DataSource());
                 return true;
               }
               // The cast asks for the family's TQXDataSource. A null result is not refused: it
               // detaches the label from its data.
               auto* source = CastValue<TQXDataSource>(L);
               Label(o)->SetDataSource(source);
               // Without a source the field name has nothing to refer to, so it is emptied too. A
               // new non-null source leaves the name as it is, which lets a script switch sources
               // and keep the field.
               if (!source) Label(o)->SetDataField("");
               return true;
             }),
    Property("Field", 101, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool) {
               SetObjectResult(L, Label(o)->Field());
               return true;
             }),
});

// Registers the tables from the constructor of a static object, before any script can ask for
// them. The object has to stay last: within one source file static objects are initialised in
// order of definition, so the tables above are complete by then.
struct TStandardInit {
  TStandardInit() {
    // Each row ties a class to a table, and the handlers' unchecked casts depend on that pairing.
    // A table may be given to the class its handlers cast to or to a descendant, never to an
    // unrelated class. Classes without members of their own still get a row, with gNoEntries.
    RegisterTables({
        {qxforms::TQXLabel::StaticClass(), &gQXLabelMethods},
        {TQXBevel::StaticClass(), &gNoEntries},
        {TQXMultiPage::StaticClass(), &gMultiPageMethods},
        {TQXSpeedButton::StaticClass(), &gQXSpeedButtonMethods},
        {TSpeedButton::StaticClass(), &gSpeedButtonMethods},
        {TButtonControl::StaticClass(), &gNoEntries},
        {TButton::StaticClass(), &gButtonMethods},
        {TQXBitBtn::StaticClass(), &gQXBitBtnMethods},
        {TQXButton::StaticClass(), &gQXButtonMethods},
        {TMenu::StaticClass(), &gMenuMethods},
        {TMainMenu::StaticClass(), &gMainMenuMethods},
        {TQXMainMenu::StaticClass(), &gNoEntries},
        {TPopupMenu::StaticClass(), &gPopupMenuMethods},
        {TQXPopupMenu::StaticClass(), &gNoEntries},
        {TMenuItem::StaticClass(), &gMenuItemMethods},
        {TQXMenuItem::StaticClass(), &gNoEntries},
        {TQXActiveBar::StaticClass(), &gActiveBarMethods},
    });
  }
} gStandardInit;

} // namespace
} // namespace qxintegration
