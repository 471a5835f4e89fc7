// Method objects of the common controls: the tree view and its nodes (the
// tree as indented text both ways), the list view, the rich edit, the page
// control's paging, the track
// bar's ticks, the progress bar's steps (only once its window exists), the
// status panels, the animation, the tool bar's buttons, the chart, and the
// controls that stand at their levels without entries of their own.
#include "controls/qxanimate.h"
#include "controls/qxchart.h"
#include "controls/qxcoolbar.h"
#include "controls/qxdatetime.h"
#include "controls/qxheader.h"
#include "controls/qxlistview.h"
#include "controls/qxpagecontrol.h"
#include "controls/qxprogressbar.h"
#include "controls/qxrichedit.h"
#include "controls/qxstatus.h"
#include "controls/qxtabcontrol.h"
#include "controls/qxtoolbar.h"
#include "controls/qxtrackbar.h"
#include "controls/qxtreeview.h"
#include "controls/qxupdown.h"
#include "forms/qximagelist.h"
#include "host/marshal.h"
#include "integration/methodtable.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using namespace qxcontrols;

// ---- TQXTreeView ------------------------------------------------------------------------
TQXTreeView* Tree(TObject* o) { return static_cast<TQXTreeView*>(o); }

// A node a program names: a node of this tree (nil passes).
TTreeNode* NodeArg(TObject* o, const TQXParamList& L, int Index) {
  // The cast checks the class of the object, and the next line checks that it belongs here. The
  // add methods, Delete and the node properties of the tree view all take their node through this
  // function.
  TTreeNode* n = CastArg<TTreeNode>(L, Index);
  // A node's owner is the node collection of its tree. A node of another tree therefore raises an
  // invalid cast error before any tree method can link or delete across trees.
  if (n && n->Owner() != Tree(o)->Items()) ThrowInvalidCast();
  return n;
}
// The data object a program attaches to a node: kept as its handle-table
// reference, so a read hands back only an object that still exists.
void* DataOf(TObject* Object) { return Object ? const_cast<void*>(ObjectReference(Object)) : nullptr; }
// The reverse of DataOf. Every read of a node's data must go through it, because the stored
// pointer is a reference to look up and not the object's address.
TObject* ObjectOfData(void* Data) { return Data ? ReferencedObject(Data) : nullptr; }

using TAddNode = TQXTreeNode* (TQXCustomTreeview::*)(TTreeNode*, const std::string&);
using TAddObject = TQXTreeNode* (TQXCustomTreeview::*)(TTreeNode*, const std::string&, void*);
// One body for AddChildFirst, AddChild, AddFirst and Add. The member function is a template
// argument, so each instance is a plain function that fits a table row. Argument 0 is the node,
// which may be nil, and argument 1 is the text.
template <TAddNode Fn>
bool AddNode(TObject* o, TQXParamList& L, bool) {
  SetObjectResult(L, (Tree(o)->*Fn)(NodeArg(o, L, 0), StrArg(L, 1)));
  return true;
}
// Works like AddNode with a data object as argument 2.
template <TAddObject Fn>
bool AddObject(TObject* o, TQXParamList& L, bool) {
  // DataOf turns the object into its reference before the tree stores it. A raw object pointer
  // passed here would later be misread by ObjectOfData.
  SetObjectResult(L, (Tree(o)->*Fn)(NodeArg(o, L, 0), StrArg(L, 1), DataOf(ObjArg(L, 2))));
  return true;
}
// A node property that selects a node of this tree.
template <TTreeNode* (TCustomTreeView::*Get)() const, void (TCustomTreeView::*Set)(TTreeNode*)>
bool NodeProperty(TObject* o, TQXParamList& L, bool Setting) {
  // One handler serves both directions, and Setting tells which. On a write the new value sits at
  // kAssignIndex and passes the same ownership check as a method argument. A nil value goes on to
  // the setter as null.
  if (Setting)
    (Tree(o)->*Set)(NodeArg(o, L, kAssignIndex));
  else
    SetObjectResult(L, (Tree(o)->*Get)());
  return true;
}

// Methods are numbered from 0 and properties from 100, here and in the other tables that have
// both. Members without arguments use the ready-made actions, chosen by their result type, while
// those with arguments read them in a lambda or in one of the templates above.
const TQXTableMethodObj gTreeViewMethods({
    Method("AlphaSort", 0, {}, tcLogical, LogicalAction<&TCustomTreeView::AlphaSort>),
    Method("FullCollapse", 1, {}, tcNone, PlainAction<&TCustomTreeView::FullCollapse>),
    Method("FullExpand", 2, {}, tcNone, PlainAction<&TCustomTreeView::FullExpand>),
    Method("GetHitTestInfoAt", 3, {tcInteger, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // The hit test answer is converted to a plain number, which is how the row declares
             // its result.
             SetResult(L, int32_t(Tree(o)->GetHitTestInfoAt(IntArg(L, 0), IntArg(L, 1))));
             return true;
           }),
    Method("GetNodeAt", 4, {tcInteger, tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Tree(o)->GetNodeAt(IntArg(L, 0), IntArg(L, 1)));
             return true;
           }),
    Method("IsEditing", 5, {}, tcLogical, LogicalAction<&TCustomTreeView::IsEditing>),
    Method("AddChildFirst", 6, {tcObject, tcString}, tcObject, AddNode<&TQXCustomTreeview::AddChildFirst>),
    Method("AddChild", 7, {tcObject, tcString}, tcObject, AddNode<&TQXCustomTreeview::AddChild>),
    Method("AddChildObjectFirst", 8, {tcObject, tcString, tcObject}, tcObject,
           AddObject<&TQXCustomTreeview::AddChildObjectFirst>),
    Method("AddChildObject", 9, {tcObject, tcString, tcObject}, tcObject,
           AddObject<&TQXCustomTreeview::AddChildObject>),
    Method("AddFirst", 10, {tcObject, tcString}, tcObject, AddNode<&TQXCustomTreeview::AddFirst>),
    Method("Add", 11, {tcObject, tcString}, tcObject, AddNode<&TQXCustomTreeview::Add>),
    Method("AddObjectFirst", 12, {tcObject, tcString, tcObject}, tcObject,
           AddObject<&TQXCustomTreeview::AddObjectFirst>),
    Method("AddObject", 13, {tcObject, tcString, tcObject}, tcObject, AddObject<&TQXCustomTreeview::AddObject>),
    Method("Delete", 14, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // A nil node is skipped quietly and the call still counts as handled. A node of
             // another tree has already raised an error in NodeArg.
             if (TTreeNode* n = NodeArg(o, L, 0)) Tree(o)->Delete(n);
             return true;
           }),
    Method("GetFirstNode", 15, {}, tcObject, ObjectAction<&TQXCustomTreeview::GetFirstNode>),
    Method("FindNode", 16, {tcString}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Tree(o)->FindNode(StrArg(L, 0)));
             return true;
           }),
    Method("GetNode", 17, {tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Tree(o)->GetNode(IntArg(L, 0)));
             return true;
           }),
    Method("Clear", 18, {}, tcNone, PlainAction<&TQXCustomTreeview::Clear>),
    Method("SetString", 19, {tcString, tcInteger, tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Argument 0 is the text and arguments 1 to 3 are numbers, handed on in the order the
             // program gave them.
             Tree(o)->SetString(StrArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3));
             return true;
           }),
    Method("ReadString", 20, {}, tcString, TextAction<&TQXCustomTreeview::ReadString>),
    Property("DropTarget", 100, tcObject, acReadWrite,
             NodeProperty<&TCustomTreeView::DropTarget, &TCustomTreeView::SetDropTarget>),
    Property("Selected", 101, tcObject, acReadWrite,
             NodeProperty<&TCustomTreeView::Selected, &TCustomTreeView::SetSelected>),
    Property("TopItem", 102, tcObject, acReadWrite,
             NodeProperty<&TCustomTreeView::TopItem, &TCustomTreeView::SetTopItem>),
    Property("ItemCount", 103, tcInteger, acRead, IntegerAction<&TQXCustomTreeview::ItemCount>),
});

// ---- TQXTreeNode -------------------------------------------------------------------------
TQXTreeNode* Node(TObject* o) { return static_cast<TQXTreeNode*>(o); }

// A child of this node named by a program.
TTreeNode* ChildArg(TObject* o, const TQXParamList& L) {
  // Stricter than NodeArg: the node must be a direct child of this one. If A holds B and B holds
  // C, then A accepts B but raises an invalid cast error for C. Nil passes.
  TTreeNode* c = CastArg<TTreeNode>(L, 0);
  if (c && c->Parent() != Node(o)) ThrowInvalidCast();
  return c;
}
// Reads or writes a data member of the node directly, without a setter. T is deduced from the
// member, so fields of different types can share this body. A read converts the field to int32_t.
template <class T>
bool IntField(T TTreeNode::*Field, TObject* o, TQXParamList& L, bool Setting) {
  if (Setting)
    Node(o)->*Field = IntValue(L);
  else
    SetResult(L, int32_t(Node(o)->*Field));
  return true;
}
// For logical properties that have a getter and a setter. A write goes through the setter, so
// whatever the node does on a change takes place.
template <bool (TTreeNode::*Get)() const, void (TTreeNode::*Set)(bool)>
bool BoolProperty(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting)
    (Node(o)->*Set)(BoolValue(L));
  else
    SetResult(L, (Node(o)->*Get)());
  return true;
}

// The entries work on the node itself, so no node of the tree has to be passed in except for the
// two child steps, GetNextChild and GetPrevChild. A read-only property is bound to the same kind
// of action as a method without arguments.
const TQXTableMethodObj gTreeNodeMethods({
    Method("AlphaSort", 0, {}, tcLogical, LogicalAction<&TTreeNode::AlphaSort>),
    Method("Collapse", 1, {tcLogical}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Node(o)->Collapse(BoolArg(L, 0));
             return true;
           }),
    // The node goes with its children; the program's reference to it is gone.
    Method("Delete", 2, {}, tcNone, PlainAction<&TTreeNode::Delete>),
    Method("DeleteChildren", 3, {}, tcNone, PlainAction<&TTreeNode::DeleteChildren>),
    Method("Expand", 4, {tcLogical}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Node(o)->Expand(BoolArg(L, 0));
             return true;
           }),
    Method("GetFirstChild", 5, {}, tcObject, ObjectAction<&TTreeNode::GetFirstChild>),
    Method("GetLastChild", 6, {}, tcObject, ObjectAction<&TTreeNode::GetLastChild>),
    Method("GetNext", 7, {}, tcObject, ObjectAction<&TTreeNode::GetNext>),
    Method("GetNextChild", 8, {tcObject}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             // The child is checked first, so the step starts from a child of this node or from
             // null when the program passes nil.
             SetObjectResult(L, Node(o)->GetNextChild(ChildArg(o, L)));
             return true;
           }),
    Method("GetNextSibling", 9, {}, tcObject, ObjectAction<&TTreeNode::getNextSibling>),
    Method("GetNextVisible", 10, {}, tcObject, ObjectAction<&TTreeNode::GetNextVisible>),
    Method("GetPrev", 11, {}, tcObject, ObjectAction<&TTreeNode::GetPrev>),
    Method("GetPrevChild", 12, {tcObject}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Node(o)->GetPrevChild(ChildArg(o, L)));
             return true;
           }),
    Method("GetPrevSibling", 13, {}, tcObject, ObjectAction<&TTreeNode::getPrevSibling>),
    Method("GetPrevVisible", 14, {}, tcObject, ObjectAction<&TTreeNode::GetPrevVisible>),
    Method("MakeVisible", 15, {}, tcNone, PlainAction<&TTreeNode::MakeVisible>),
    Method("GetItem", 16, {tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Node(o)->GetItem(IntArg(L, 0)));
             return true;
           }),
    Method("EditText", 17, {}, tcLogical, LogicalAction<&TTreeNode::EditText>),
    Property("Count", 100, tcInteger, acRead, IntegerAction<&TTreeNode::Count>),
    Property("Data", 101, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // A write stores the object's handle-table reference, and a read looks that
               // reference up again. Both branches must keep to the same form, which is also the
               // one the tree's AddObject methods store. Assigning nil stores null, and null reads
               // back as nil.
               if (Setting)
                 Node(o)->SetData(DataOf(ObjArg(L, kAssignIndex)));
               else
                 SetObjectResult(L, ObjectOfData(Node(o)->Data));
               return true;
             }),
    Property("Focused", 102, tcLogical, acReadWrite, BoolProperty<&TTreeNode::Focused, &TTreeNode::SetFocused>),
    Property("Selected", 103, tcLogical, acReadWrite, BoolProperty<&TTreeNode::Selected, &TTreeNode::SetSelected>),
    Property("Expanded", 104, tcLogical, acReadWrite, BoolProperty<&TTreeNode::Expanded, &TTreeNode::SetExpanded>),
    Property("HasChildren", 105, tcLogical, acReadWrite,
             BoolProperty<&TTreeNode::HasChildren, &TTreeNode::SetHasChildren>),
    Property("ImageIndex", 106, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) { return IntField(&TTreeNode::ImageIndex, o, L, Setting); }),
    Property("IsVisible", 107, tcLogical, acRead, LogicalAction<&TTreeNode::IsVisible>),
    Property("Level", 108, tcInteger, acRead, IntegerAction<&TTreeNode::Level>),
    Property("OverlayIndex", 109, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // A table row takes a handler with three parameters and has no place for the member
               // pointer. The lambda supplies it and captures nothing.
               return IntField(&TTreeNode::OverlayIndex, o, L, Setting);
             }),
    Property("Parent", 110, tcObject, acRead, ObjectAction<&TTreeNode::Parent>),
    Property("SelectedIndex", 111, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               return IntField(&TTreeNode::SelectedIndex, o, L, Setting);
             }),
    Property("StateIndex", 112, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) { return IntField(&TTreeNode::StateIndex, o, L, Setting); }),
    Property("Text", 113, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The text changes through SetText and not by writing a field, unlike the image
               // indexes above.
               if (Setting)
                 Node(o)->SetText(StrValue(L));
               else
                 SetResult(L, Node(o)->Text());
               return true;
             }),
    Property("Enabled", 114, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Enabled is a member that is assigned directly, so BoolProperty, which needs a
               // getter and a setter, doesn't fit.
               if (Setting)
                 Node(o)->Enabled = BoolValue(L);
               else
                 SetResult(L, Node(o)->Enabled);
               return true;
             }),
});

// ---- TQXPageControl, TQXTrackBar, TQXProgressBar, TQXStatusPanels --------------------------
const TQXTableMethodObj gPageControlMethods({
    Method("FindNextPage", 0, {tcObject, tcLogical, tcLogical}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             auto* p = static_cast<TQXPageControl*>(o);
             // The starting page is cast to TQXTabSheet and handed on even when it is null. The
             // two logical arguments follow in the order the program gave them.
             SetObjectResult(L, p->FindNextPage(CastArg<TQXTabSheet>(L, 0), BoolArg(L, 1), BoolArg(L, 2)));
             return true;
           }),
    Method("SelectNextPage", 1, {tcLogical}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             static_cast<TQXPageControl*>(o)->SelectNextPage(BoolArg(L, 0));
             return true;
           }),
});

// The window messages are sent only once the control's window exists.
const TQXTableMethodObj gTrackBarMethods({
    Method("SetTick", 0, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* t = static_cast<TQXTrackBar*>(o);
             // Before the window exists the tick is dropped, not kept for later. The handler still
             // returns true, so the program gets no error and must set the tick again once the
             // window is there.
             if (t->HandleAllocated()) t->SetTick(IntArg(L, 0));
             return true;
           }),
});

// Both step methods hold the same window test as SetTick, for the same reason.
const TQXTableMethodObj gProgressBarMethods({
    Method("StepIt", 0, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             auto* p = static_cast<TQXProgressBar*>(o);
             // If a program calls StepIt three times before the window exists, none of the three
             // steps is carried out or made up for afterwards.
             if (p->HandleAllocated()) p->StepIt();
             return true;
           }),
    Method("StepBy", 1, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* p = static_cast<TQXProgressBar*>(o);
             // The step size is read from the arguments only when the window exists.
             if (p->HandleAllocated()) p->StepBy(IntArg(L, 0));
             return true;
           }),
});

// Items is a property with an index: the type list after the handler declares one integer, which
// arrives as argument 0.
const TQXTableMethodObj gStatusPanelsMethods({
    Property("Items", 100, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Refuses an assignment. False reports that the access was not carried out, in
               // contrast to true with an empty result.
               if (Setting) return false;
               auto* panels = static_cast<TQXStatusPanels*>(o);
               const int32_t i = IntArg(L, 0);
               // Valid indexes run from 0 to Count() - 1. With three panels, 0 to 2 pass, while -1
               // and 3 raise the list error with the index in its text. The check must come before
               // Items(i) is read, and with no panels every index fails.
               if (i < 0 || i >= panels->Count())
                 throw EListError("List index out of bounds (" + std::to_string(i) + ")");
               SetObjectResult(L, panels->Items(i));
               return true;
             },
             {tcInteger}),
});

// ---- TQXImageList ---------------------------------------------------------------------------
// A bitmap or an icon reaches the language as the picture object holding it
// (an image's Picture): the bitmap entries take pictures that hold bitmaps,
// the icon entries pictures that hold icons (another graphic: invalid type
// cast; a mask may be nil). A window is named by its handle (a windowed
// control's Handle). The list is its own handle. Its image and mask bitmaps
// are the two bitmaps the list keeps, handed out as object values (their
// handle-table ids, as every handle of a drawing object is) so that a program
// passes them where a bitmap is taken: the language keeps numbers and objects
// apart, and a number could go nowhere a bitmap goes. The drag cursor is a
// cursor number, a number both ways. Programs carry no bitmap resources: the
// resource entries find none and answer false.
TCustomImageList* Images(TObject* o) { return static_cast<TCustomImageList*>(o); }

// Optional covers nil alone. A picture that is present but holds an icon, or no graphic at all,
// raises the invalid cast error even when Optional is true, because the dynamic_cast then gives
// null. The bitmap returned still belongs to the picture, so callers must not delete it.
TBitmap* BitmapArg(const TQXParamList& L, int Index, bool Optional = false) {
  TPicture* p = CastArg<TPicture>(L, Index);
  if (!p && Optional) return nullptr;
  auto* b = p ? dynamic_cast<TBitmap*>(p->GetGraphic()) : nullptr;
  if (!b) ThrowInvalidCast();
  return b;
}
// Follows BitmapArg but has no optional form: nil, an empty picture and a picture holding a bitmap
// all raise the error. The icon stays the property of its picture.
TIcon* IconArg(const TQXParamList& L, int Index) {
  TPicture* p = CastArg<TPicture>(L, Index);
  auto* i = p ? dynamic_cast<TIcon*>(p->GetGraphic()) : nullptr;
  if (!i) ThrowInvalidCast();
  return i;
}
// A canvas a program holds (a control's, a bitmap's or an image's).
TCanvas* CanvasArg(const TQXParamList& L, int Index) {
  // The dynamic_cast gives null both for nil and for an object of another class, so one test
  // covers both cases.
  auto* c = dynamic_cast<TCanvas*>(ObjArg(L, Index));
  if (!c) ThrowInvalidCast();
  return c;
}
// The images of another list (a family or class-library image list) copied in.
void CopyImages(TCustomImageList* To, TCustomImageList* From, bool Append) {
  // Without this test a list assigned to itself would be cleared first and then have nothing left
  // to copy. It also means that appending a list to itself adds nothing: a list of four images
  // still has four.
  if (From == To) return;
  // Replacing takes over the size of the source images as well as the images. The old images are
  // cleared before the size changes. When appending, the target keeps both its images and its
  // size.
  if (!Append) {
    To->Clear();
    To->SetWidth(From->Width());
    To->SetHeight(From->Height());
  }
  // The count is taken once before the loop, and the images are added in index order, so they keep
  // their order in the target.
  const int count = From->Count();
  for (int i = 0; i < count; ++i) {
    // A fresh bitmap for each image lives for one pass of the loop, so no picture data carries
    // over from one image to the next.
    TBitmap b;
    From->GetBitmap(i, &b);
    // The second argument is the mask, and none is handed over.
    To->Add(&b, nullptr);
  }
}
// Two different answers are given here: the result the program sees is false, while the return
// value true says that the call was handled. Returning false instead would report a failed call.
bool NoResource(TObject*, TQXParamList& L, bool) {
  SetResult(L, false);
  return true;
}

// The numbers skip 16 and 29, so an entry's number is not its position in the list. Methods that
// take a mask accept nil for it, but the image itself must be given.
const TQXTableMethodObj gImageListMethods({
    // The images of another image list, copied.
    Method("Assign", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* from = CastArg<TCustomImageList>(L, 0);
             // Nil is an error here, unlike for tree nodes, since there would be no list to copy
             // from. The test comes before CopyImages, which reads from the source without
             // checking it.
             if (!from) ThrowInvalidCast();
             // False replaces what the list held, including its image size.
             CopyImages(Images(o), from, false);
             return true;
           }),
    Method("Add", 1, {tcObject, tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // Argument 0 must be a picture with a bitmap. Argument 1 is the mask, and nil there
             // reaches Add as a null pointer.
             SetResult(L, int32_t(Images(o)->Add(BitmapArg(L, 0), BitmapArg(L, 1, true))));
             return true;
           }),
    Method("AddIcon", 2, {tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Images(o)->AddIcon(IconArg(L, 0))));
             return true;
           }),
    Method("AddImages", 3, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* from = CastArg<TCustomImageList>(L, 0);
             if (!from) ThrowInvalidCast();
             // True appends: with three images in this list and two in the other, the result is
             // five, the old ones first.
             CopyImages(Images(o), from, true);
             return true;
           }),
    Method("AddMasked", 4, {tcObject, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // The color arrives as a plain integer and is reinterpreted as a TColor, which
             // changes nothing in its value here.
             SetResult(L, int32_t(Images(o)->AddMasked(BitmapArg(L, 0), TColor(IntArg(L, 1)))));
             return true;
           }),
    Method("BeginDrag", 5, {tcInteger, tcInteger, tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             // The window handle comes as a 32-bit integer. Going through uint32_t first widens it
             // with zeros, so a handle whose top bit is set isn't sign-extended on a 64-bit
             // platform. DragLock converts its handle in the same way.
             SetResult(L, Images(o)->BeginDrag(HWND(uint32_t(IntArg(L, 0))), IntArg(L, 1), IntArg(L, 2)));
             return true;
           }),
    Method("Clear", 6, {}, tcNone, PlainAction<&TCustomImageList::Clear>),
    Method("Delete", 7, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Images(o)->Delete(IntArg(L, 0));
             return true;
           }),
    Method("DragLock", 8, {tcInteger, tcInteger, tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Images(o)->DragLock(HWND(uint32_t(IntArg(L, 0))), IntArg(L, 1), IntArg(L, 2)));
             return true;
           }),
    Method("DragMove", 9, {tcInteger, tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Images(o)->DragMove(IntArg(L, 0), IntArg(L, 1)));
             return true;
           }),
    Method("DragUnlock", 10, {}, tcNone, PlainAction<&TCustomImageList::DragUnlock>),
    Method("Draw", 11, {tcObject, tcInteger, tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The canvas is checked while the arguments are collected, so a wrong object raises
             // the error before anything is drawn.
             Images(o)->Draw(CanvasArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3));
             return true;
           }),
    Method("DrawOverlay", 12, {tcObject, tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Images(o)->DrawOverlay(CanvasArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3), IntArg(L, 4));
             return true;
           }),
    Method("EndDrag", 13, {}, tcLogical, LogicalAction<&TCustomImageList::EndDrag>),
    Method("FileLoad", 14, {tcInteger, tcString, tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Images(o)->FileLoad(IntArg(L, 0), StrArg(L, 1), TColor(IntArg(L, 2))));
             return true;
           }),
    // Image Index copied into the picture, which then holds a bitmap.
    Method("GetBitmap", 15, {tcInteger, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             TPicture* p = CastArg<TPicture>(L, 1);
             // The target picture is checked before any image is fetched, so a bad argument leaves
             // nothing half done.
             if (!p) ThrowInvalidCast();
             // The local bitmap carries the image from the list to the picture and is destroyed
             // when the handler ends. The picture must therefore not be left with a pointer to it.
             TBitmap b;
             Images(o)->GetBitmap(IntArg(L, 0), &b);
             p->SetGraphic(&b);
             return true;
           }),
    // Image Index copied into the picture, which then holds an icon.
    Method("GetIcon", 17, {tcInteger, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             TPicture* p = CastArg<TPicture>(L, 1);
             if (!p) ThrowInvalidCast();
             // The same route as GetBitmap, but with an icon as the carrier, which is what lets
             // IconArg accept the picture afterwards.
             TIcon i;
             Images(o)->GetIcon(IntArg(L, 0), &i);
             p->SetGraphic(&i);
             return true;
           }),
    Method("GetImageBitmap", 18, {}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             // Returned through SetObjectResult and not as a number, so that the program receives
             // an object. The mask below is returned in the same way.
             SetObjectResult(L, Images(o)->ImageBitmap());
             return true;
           }),
    Method("GetMaskBitmap", 19, {}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Images(o)->MaskBitmap());
             return true;
           }),
    Method("GetResource", 20, {tcInteger, tcString, tcInteger, tcInteger, tcInteger}, tcLogical, NoResource),
    Method("GetInstRes", 21, {tcInteger, tcInteger, tcString, tcInteger, tcInteger, tcInteger}, tcLogical, NoResource),
    Method("HandleAllocated", 22, {}, tcLogical,
           [](TObject*, TQXParamList& L, bool) {
             // Answers true without asking the list. The list serves as its own handle, as the
             // Handle property shows, so there is no window to wait for as there is with the track
             // bar.
             SetResult(L, true);
             return true;
           }),
    Method("HideDragImage", 23, {}, tcNone, PlainAction<&TCustomImageList::HideDragImage>),
    Method("Insert", 24, {tcInteger, tcObject, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The index takes argument 0, so the picture and the optional mask move to arguments
             // 1 and 2, one place further than in Add.
             Images(o)->Insert(IntArg(L, 0), BitmapArg(L, 1), BitmapArg(L, 2, true));
             return true;
           }),
    Method("InsertIcon", 25, {tcInteger, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Images(o)->InsertIcon(IntArg(L, 0), IconArg(L, 1));
             return true;
           }),
    Method("InsertMasked", 26, {tcInteger, tcObject, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Images(o)->InsertMasked(IntArg(L, 0), BitmapArg(L, 1), TColor(IntArg(L, 2)));
             return true;
           }),
    Method("Move", 27, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Images(o)->Move(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("Overlay", 28, {tcInteger, tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Images(o)->Overlay(IntArg(L, 0), IntArg(L, 1)));
             return true;
           }),
    Method("ResourceLoad", 30, {tcInteger, tcString, tcInteger}, tcLogical, NoResource),
    Method("ResInstLoad", 31, {tcInteger, tcInteger, tcString, tcInteger}, tcLogical, NoResource),
    Method("Replace", 32, {tcInteger, tcObject, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Takes its arguments in the same order as Insert, with the mask again optional.
             Images(o)->Replace(IntArg(L, 0), BitmapArg(L, 1), BitmapArg(L, 2, true));
             return true;
           }),
    Method("ReplaceIcon", 33, {tcInteger, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Images(o)->ReplaceIcon(IntArg(L, 0), IconArg(L, 1));
             return true;
           }),
    Method("ReplaceMasked", 34, {tcInteger, tcObject, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Images(o)->ReplaceMasked(IntArg(L, 0), BitmapArg(L, 1), TColor(IntArg(L, 2)));
             return true;
           }),
    Method("SetDragImage", 35, {tcInteger, tcInteger, tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Images(o)->SetDragImage(IntArg(L, 0), IntArg(L, 1), IntArg(L, 2)));
             return true;
           }),
    Method("ShowDragImage", 36, {}, tcNone, PlainAction<&TCustomImageList::ShowDragImage>),
    Property("Count", 100, tcInteger, acRead, IntegerAction<&TCustomImageList::Count>),
    Property("DragCursor", 101, tcInteger, acReadWrite,
             IntegerProperty<&TCustomImageList::DragCursor, &TCustomImageList::SetDragCursor>),
    Property("Dragging", 102, tcLogical, acRead, LogicalAction<&TCustomImageList::GetDragging>),
    // The list itself; a write copies the images of the given list.
    Property("Handle", 103, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) {
                 // The assigned value is read with CastValue, not from an argument position. Since
                 // a read of Handle gives the list itself, A.Handle = B.Handle copies the images
                 // of B into A and the two lists stay separate. A.Handle = A.Handle changes
                 // nothing, because CopyImages returns at once for the same list.
                 auto* from = CastValue<TCustomImageList>(L);
                 if (!from) ThrowInvalidCast();
                 CopyImages(Images(o), from, false);
               } else {
                 SetObjectResult(L, o);
               }
               return true;
             }),
});

// ---- TQXListView ----------------------------------------------------------------------------
TQXListView* List(TObject* o) { return static_cast<TQXListView*>(o); }

// An item a program names: an item of this list view (nil passes).
TListItem* ItemArg(TObject* o, const TQXParamList& L, int Index) {
  // The list view's counterpart of NodeArg. The class is checked first, and then that the item
  // belongs to this control.
  TListItem* i = CastArg<TListItem>(L, Index);
  // An item of another list view raises the invalid cast error, so it can't be selected or used as
  // a starting point here.
  if (i && i->Owner() != List(o)->Items()) ThrowInvalidCast();
  return i;
}
// Does for list items what NodeProperty does for tree nodes: a write takes the checked item from
// kAssignIndex, and a read returns the current item or whatever null becomes as an object result.
template <TListItem* (TCustomListView::*Get)() const, void (TCustomListView::*Set)(TListItem*)>
bool ItemProperty(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting)
    (List(o)->*Set)(ItemArg(o, L, kAssignIndex));
  else
    SetObjectResult(L, (List(o)->*Get)());
  return true;
}

// TopItem is declared read-only here, whereas the tree view lets a program set it. The item
// properties that can be written go through ItemProperty and so share its ownership check.
const TQXTableMethodObj gListViewMethods({
    Method("AlphaSort", 0, {}, tcLogical, LogicalAction<&TCustomListView::AlphaSort>),
    Method("Arrange", 1, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             List(o)->Arrange(int(IntArg(L, 0)));
             return true;
           }),
    Method("FindCaption", 2, {tcInteger, tcString, tcInteger, tcInteger, tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             // The last three arguments are integers used as switches: 0 is false and any other
             // value, such as 1 or -1, is true. Comparing with 0 makes that conversion explicit.
             SetObjectResult(L, List(o)->FindCaption(IntArg(L, 0), StrArg(L, 1), IntArg(L, 2) != 0, IntArg(L, 3) != 0,
                                                     IntArg(L, 4) != 0));
             return true;
           }),
    // The item whose data is that object (compared, never followed).
    Method("FindData", 3, {tcInteger, tcObject, tcInteger, tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, List(o)->FindData(IntArg(L, 0), static_cast<void*>(ObjArg(L, 1)), IntArg(L, 2) != 0,
                                                  IntArg(L, 3) != 0));
             return true;
           }),
    Method("GetItemAt", 4, {tcInteger, tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, List(o)->GetItemAt(IntArg(L, 0), IntArg(L, 1)));
             return true;
           }),
    Method("GetNextItem", 5, {tcObject, tcInteger, tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             // The starting item may be nil, which reaches GetNextItem as null. The two numbers
             // are passed on without a check here.
             SetObjectResult(L, List(o)->GetNextItem(ItemArg(o, L, 0), int(IntArg(L, 1)), int(IntArg(L, 2))));
             return true;
           }),
    Method("GetSearchString", 6, {}, tcString, TextAction<&TCustomListView::GetSearchString>),
    Method("IsEditing", 7, {}, tcLogical, LogicalAction<&TCustomListView::IsEditing>),
    Method("Scroll", 8, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             List(o)->Scroll(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("StringWidth", 9, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(List(o)->StringWidth(StrArg(L, 0))));
             return true;
           }),
    Method("UpdateItems", 10, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             List(o)->UpdateItems(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    // Declared read and write, with a read branch only: a write fails.
    Property("Column", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The access declared in the row lets the write come this far, so this test is what
               // turns it down. Without it an assignment would run the read branch and seem to
               // succeed.
               if (Setting) return false;
               SetObjectResult(L, List(o)->Column(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("DropTarget", 101, tcObject, acReadWrite,
             ItemProperty<&TCustomListView::DropTarget, &TCustomListView::SetDropTarget>),
    Property("GridLines", 102, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Written out as a lambda because BoolProperty above works on tree nodes, not on
               // the list view.
               if (Setting)
                 List(o)->SetGridLines(BoolValue(L));
               else
                 SetResult(L, List(o)->GridLines());
               return true;
             }),
    Property("ItemFocused", 103, tcObject, acReadWrite,
             ItemProperty<&TCustomListView::ItemFocused, &TCustomListView::SetItemFocused>),
    Property("SelCount", 104, tcInteger, acRead, IntegerAction<&TCustomListView::SelCount>),
    Property("Selected", 105, tcObject, acReadWrite,
             ItemProperty<&TCustomListView::Selected, &TCustomListView::SetSelected>),
    Property("TopItem", 106, tcObject, acRead, ObjectAction<&TCustomListView::TopItem>),
    Property("VisibleRowCount", 107, tcInteger, acRead, IntegerAction<&TCustomListView::VisibleRowCount>),
});

// ---- TQXRichEdit -----------------------------------------------------------------------------
TQXRichEdit* Rich(TObject* o) { return static_cast<TQXRichEdit*>(o); }

// Serves both attribute properties of the rich edit. The getter is the sole member it needs,
// because a write changes the object that the getter returns and doesn't replace it.
template <class A, A* (TQXCustomRichEdit::*Get)() const>
bool Attributes(TObject* o, TQXParamList& L, bool Setting) {
  // A read hands out the control's own attributes object, not a copy.
  if (!Setting) {
    SetObjectResult(L, (Rich(o)->*Get)());
    return true;
  }
  // The cast is to the common base TTextAttributes, so the attributes of another rich edit are
  // accepted, as is the other property of the same one. DefAttributes = SelAttributes, for
  // example, copies the values of the selection into the default attributes.
  auto* given = CastValue<TTextAttributes>(L);
  // Nil is refused, since Assign below needs an object to take its values from.
  if (!given) ThrowInvalidCast();
  (Rich(o)->*Get)()->Assign(given);
  return true;
}

// Clear is bound through the base class TCustomEdit, which is where the member pointer is taken
// from. Paragraph is read-only as a property and so needs no write branch, unlike the two
// attribute properties.
const TQXTableMethodObj gRichEditMethods({
    Method("Clear", 0, {}, tcNone, PlainAction<&TCustomEdit::Clear>),
    Method("FindText", 1, {tcString, tcInteger, tcInteger, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // The text comes first and is followed by three numbers in the member's own order.
             // The position found is converted to the 32-bit integer the row declares.
             SetResult(L, int32_t(Rich(o)->FindText(StrArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3))));
             return true;
           }),
    Method("Print", 2, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Rich(o)->Print(StrArg(L, 0));
             return true;
           }),
    Property("DefAttributes", 100, tcObject, acReadWrite,
             Attributes<TQXTextAttributes, &TQXCustomRichEdit::DefAttributes>),
    Property("SelAttributes", 101, tcObject, acReadWrite,
             Attributes<TQXTextAttributes, &TQXCustomRichEdit::SelAttributes>),
    Property("Paragraph", 102, tcObject, acRead, ObjectAction<&TQXCustomRichEdit::Paragraph>),
});

// ---- TQXAnimate, TQXToolBar, TQXChart ------------------------------------------------------
TQXAnimate* Animate(TObject* o) { return static_cast<TQXAnimate*>(o); }

// The writable properties use ready-made templates that take a getter and a setter, so the three
// types logical, integer and text need no lambdas. The frame properties are read-only and take a
// getter alone.
const TQXTableMethodObj gAnimateMethods({
    Method("Play", 0, {tcInteger, tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Animate(o)->Play(IntArg(L, 0), IntArg(L, 1), IntArg(L, 2));
             return true;
           }),
    Method("Reset", 1, {}, tcNone, PlainAction<&TCustomAnimate::Reset>),
    Method("Seek", 2, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Animate(o)->Seek(IntArg(L, 0));
             return true;
           }),
    Method("Stop", 3, {}, tcNone, PlainAction<&TCustomAnimate::Stop>),
    Property("FrameCount", 100, tcInteger, acRead, IntegerAction<&TCustomAnimate::FrameCount>),
    Property("FrameHeight", 101, tcInteger, acRead, IntegerAction<&TCustomAnimate::FrameHeight>),
    Property("FrameWidth", 102, tcInteger, acRead, IntegerAction<&TCustomAnimate::FrameWidth>),
    Property("Open", 103, tcLogical, acReadWrite, LogicalProperty<&TCustomAnimate::Open, &TCustomAnimate::SetOpen>),
    Property("ResHandle", 104, tcInteger, acReadWrite,
             IntegerProperty<&TCustomAnimate::ResHandle, &TCustomAnimate::SetResHandle>),
    Property("ResId", 105, tcInteger, acReadWrite, IntegerProperty<&TCustomAnimate::ResId, &TCustomAnimate::SetResId>),
    Property("ResName", 106, tcString, acReadWrite,
             TextProperty<&TCustomAnimate::ResName, &TCustomAnimate::SetResName>),
});

// ButtonCount and Buttons belong together: a program walks the buttons by index and takes the
// count from the first property.
const TQXTableMethodObj gToolBarMethods({
    Property("ButtonCount", 100, tcInteger, acRead, IntegerAction<&TQXToolBar::ButtonCount>),
    Property("Buttons", 101, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Buttons can be read but not replaced, so a write is refused before the index is
               // looked at.
               if (Setting) return false;
               SetObjectResult(L, static_cast<TQXToolBar*>(o)->Buttons(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("RowCount", 102, tcInteger, acRead, IntegerAction<&TQXToolBar::RowCount>),
});

// RefreshData and Refresh share number 0 as well as the action, so the number alone doesn't tell
// them apart. A new method must not take 0 or 1.
const TQXTableMethodObj gChartMethods({
    // Two names, one operation: every series reads its data again.
    Method("RefreshData", 0, {}, tcNone, PlainAction<&TQXChart::RefreshData>),
    Method("Refresh", 0, {}, tcNone, PlainAction<&TQXChart::RefreshData>),
    Method("SaveToFile", 1, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Saving is a free function that takes the chart, not a member of it, which is why
             // this row needs a lambda.
             SaveChartToFile(static_cast<TQXChart*>(o), StrArg(L, 0));
             return true;
           }),
});

// The controls without entries of their own: the search passes on to their bases.
const TQXTableMethodObj gNoMembers({});

// The instance below runs this constructor during static initialization. It has to stay after all
// the tables, because objects in one source file are constructed in order of definition and the
// registration takes the tables' addresses.
struct TCommonControlsInit {
  TCommonControlsInit() {
    // Maps each class to its table. Status panels and tree nodes are not controls but are
    // registered too, because programs reach their members as objects. A table that is written
    // above but not listed here would have no effect, and a control without entries still gets
    // gNoMembers so that its class is known.
    RegisterTables({
        {TQXTabControl::StaticClass(), &gNoMembers},
        {TQXPageControl::StaticClass(), &gPageControlMethods},
        {qxforms::TQXImageList::StaticClass(), &gImageListMethods},
        {TQXRichEdit::StaticClass(), &gRichEditMethods},
        {TQXTrackBar::StaticClass(), &gTrackBarMethods},
        {TQXProgressBar::StaticClass(), &gProgressBarMethods},
        {TQXUpDown::StaticClass(), &gNoMembers},
        {TQXHotKey::StaticClass(), &gNoMembers},
        {TQXAnimate::StaticClass(), &gAnimateMethods},
        {TQXDateTimePicker::StaticClass(), &gNoMembers},
        {TQXTreeView::StaticClass(), &gTreeViewMethods},
        {TQXListView::StaticClass(), &gListViewMethods},
        {TQXHeaderControl::StaticClass(), &gNoMembers},
        {TQXStatusBar::StaticClass(), &gNoMembers},
        {TQXStatusPanels::StaticClass(), &gStatusPanelsMethods},
        {TQXToolBar::StaticClass(), &gToolBarMethods},
        {TQXCoolBar::StaticClass(), &gNoMembers},
        {TQXTreeNode::StaticClass(), &gTreeNodeMethods},
        {TQXChart::StaticClass(), &gChartMethods},
    });
  }
} gCommonControlsInit;

} // namespace
} // namespace qxintegration
