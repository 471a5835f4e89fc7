// Method objects of the class library's bases: every object, persistent
// objects, components, controls, windowed controls and string lists.
#include <algorithm>
#include <unordered_map>

#include "integration/classvalue.h"
#include "integration/methodtable.h"
#include "rtl/classes.h"
#include "rtl/typinfo.h"
#include "ui/controls.h"

namespace qxintegration {

QX_IMPLEMENT_CLASS(TQXClassValue, "QXIntegration")

TQXClassValue* ClassValue(TClass C) {
  if (!C) return nullptr;
  static std::unordered_map<TClass, TQXClassValue*> values; // kept for the run
  TQXClassValue*& v = values[C];
  if (!v) v = new TQXClassValue(C);
  return v;
}

namespace {

using namespace qxhost;

// ---- TObject ------------------------------------------------------------------
// A class value answers the class-level members of the class it stands for
// (ClassName, ClassParent, InheritsFrom).
// The class a member speaks of: a class value's class, else the object's own.
TClass SubjectClass(TObject* o) {
  return o->Is<TQXClassValue>() ? static_cast<TQXClassValue*>(o)->Class : o->ClassType();
}

const TQXTableMethodObj gObjectMethods({
    Method("ClassType", 0, {}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, ClassValue(SubjectClass(o)));
             return true;
           }),
    Method("ClassName", 1, {}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, SubjectClass(o)->ClassName());
             return true;
           }),
    Method("ClassNameIs", 2, {tcString}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, SameText(SubjectClass(o)->ClassName(), StrArg(L, 0)));
             return true;
           }),
    Method("ClassParent", 3, {}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, ClassValue(SubjectClass(o)->ClassParent()));
             return true;
           }),
    // The argument is a class value (ClassType, ClassParent); another object is an invalid cast.
    Method("InheritsFrom", 4, {tcObject}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             auto* c = CastArg<TQXClassValue>(L, 0);
             SetResult(L, c != nullptr && SubjectClass(o)->InheritsFrom(c->Class));
             return true;
           }),
    Method("Destroy", 5, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             FreeLanguageObject(o);
             return true;
           }),
    Method("Free", 6, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             FreeLanguageObject(o);
             return true;
           }),
});

// ---- TPersistent ---------------------------------------------------------------
const TQXTableMethodObj gPersistentMethods({
    Method("Assign", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             static_cast<TPersistent*>(o)->Assign(CastArg<TPersistent>(L, 0));
             return true;
           }),
});

// ---- TComponent ----------------------------------------------------------------
TComponent* Comp(TObject* o) { return static_cast<TComponent*>(o); }

const TQXTableMethodObj gComponentMethods({
    Method("FindComponent", 0, {tcString}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Comp(o)->FindComponent(StrArg(L, 0)));
             return true;
           }),
    Method("InsertComponent", 1, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* c = CastArg<TComponent>(L, 0)) Comp(o)->InsertComponent(c);
             return true;
           }),
    Method("RemoveComponent", 2, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* c = CastArg<TComponent>(L, 0)) Comp(o)->RemoveComponent(c);
             return true;
           }),
    Property("Components", 100, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false; // no write branch
               SetObjectResult(L, Comp(o)->Components(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("ComponentCount", 101, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Comp(o)->ComponentCount()));
               return true;
             }),
    Property("Owner", 102, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetObjectResult(L, Comp(o)->Owner());
               return true;
             }),
});

// ---- TControl ------------------------------------------------------------------
TControl* Ctl(TObject* o) { return static_cast<TControl*>(o); }

// Sets bit N (0 to 6) of the shift state the event objects pass.
bool ShiftBit(int32_t Shift, int32_t N) { return N >= 0 && N <= 6 && (Shift & (1 << N)) != 0; }

bool BringToFront(TObject* o, TQXParamList&, bool) {
  Ctl(o)->BringToFront();
  return true;
}
bool Repaint(TObject* o, TQXParamList&, bool) {
  Ctl(o)->Repaint();
  return true;
}
bool SendToBack(TObject* o, TQXParamList&, bool) {
  Ctl(o)->SendToBack();
  return true;
}

const TQXTableMethodObj gControlMethods({
    Method("BeginDrag", 0, {tcLogical}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Ctl(o)->BeginDrag(BoolArg(L, 0));
             return true;
           }),
    Method("BringToFront", 1, {}, tcNone, BringToFront),
    Method("BringFront", 1, {}, tcNone, BringToFront),
    Method("EndDrag", 2, {tcLogical}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Ctl(o)->EndDrag(BoolArg(L, 0));
             return true;
           }),
    Method("Hide", 3, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Ctl(o)->Hide();
             return true;
           }),
    Method("Invalidate", 4, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Ctl(o)->Invalidate();
             return true;
           }),
    Method("Refresh", 5, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Ctl(o)->Refresh();
             return true;
           }),
    Method("Repaint", 6, {}, tcNone, Repaint),
    Method("Paint", 6, {}, tcNone, Repaint),
    Method("SendToBack", 7, {}, tcNone, SendToBack),
    Method("SendBack", 7, {}, tcNone, SendToBack),
    Method("SetBounds", 8, {tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Ctl(o)->SetBounds(IntArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3));
             return true;
           }),
    Method("Show", 9, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Ctl(o)->Show();
             return true;
           }),
    Method("Update", 10, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Ctl(o)->Update();
             return true;
           }),
    Method("CheckShiftState", 11, {tcInteger, tcInteger}, tcLogical,
           [](TObject*, TQXParamList& L, bool) {
             SetResult(L, ShiftBit(IntArg(L, 0), IntArg(L, 1)));
             return true;
           }),
    Method("ClientToScreenX", 12, {tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Ctl(o)->ClientToScreen(TPoint{IntArg(L, 0), 0}).X));
             return true;
           }),
    Method("ClientToScreenY", 13, {tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Ctl(o)->ClientToScreen(TPoint{0, IntArg(L, 0)}).Y));
             return true;
           }),
    Method("ScreenToClientX", 14, {tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Ctl(o)->ScreenToClient(TPoint{IntArg(L, 0), 0}).X));
             return true;
           }),
    Method("ScreenToClientY", 15, {tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Ctl(o)->ScreenToClient(TPoint{0, IntArg(L, 0)}).Y));
             return true;
           }),
    Property("Align", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Ctl(o)->SetAlign(TAlign(IntValue(L)));
               else
                 SetResult(L, int32_t(Ctl(o)->Align()));
               return true;
             }),
    Property("ClientHeight", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Ctl(o)->SetClientHeight(IntValue(L));
               else
                 SetResult(L, int32_t(Ctl(o)->ClientHeight()));
               return true;
             }),
    Property("ClientWidth", 102, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Ctl(o)->SetClientWidth(IntValue(L));
               else
                 SetResult(L, int32_t(Ctl(o)->ClientWidth()));
               return true;
             }),
    Property("Parent", 103, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Ctl(o)->SetParent(CastValue<TWinControl>(L));
               else
                 SetObjectResult(L, Ctl(o)->Parent());
               return true;
             }),
    Property("ShowHint", 104, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Ctl(o)->SetShowHint(BoolValue(L));
               else
                 SetResult(L, Ctl(o)->ShowHint());
               return true;
             }),
    Property("Visible", 105, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Ctl(o)->SetVisible(BoolValue(L));
               else
                 SetResult(L, Ctl(o)->Visible());
               return true;
             }),
    Property("Enabled", 106, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Ctl(o)->SetEnabled(BoolValue(L));
               else
                 SetResult(L, Ctl(o)->Enabled());
               return true;
             }),
    Property("MouseCapture", 107, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Ctl(o)->SetMouseCapture(BoolValue(L));
               else
                 SetResult(L, Ctl(o)->MouseCapture());
               return true;
             }),
});

// ---- TWinControl -----------------------------------------------------------------
TWinControl* Win(TObject* o) { return static_cast<TWinControl*>(o); }

const TQXTableMethodObj gWinControlMethods({
    Property("Brush", 100, tcObject, acRead, ObjectAction<&TWinControl::Brush>),
    Method("CanFocus", 0, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Win(o)->CanFocus());
             return true;
           }),
    Method("ContainsControl", 1, {tcObject}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Win(o)->ContainsControl(CastArg<TControl>(L, 0)));
             return true;
           }),
    Method("DisableAlign", 2, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Win(o)->DisableAlign();
             return true;
           }),
    Method("EnableAlign", 3, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Win(o)->EnableAlign();
             return true;
           }),
    Method("HandleAllocated", 5, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Win(o)->HandleAllocated());
             return true;
           }),
    Method("InsertControl", 6, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* c = CastArg<TControl>(L, 0)) Win(o)->InsertControl(c);
             return true;
           }),
    Method("RemoveControl", 7, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* c = CastArg<TControl>(L, 0)) Win(o)->RemoveControl(c);
             return true;
           }),
    Method("Realign", 8, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Win(o)->Realign();
             return true;
           }),
    Method("ScaleBy", 9, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Win(o)->ScaleBy(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("ScrollBy", 10, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Win(o)->ScrollBy(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("SetFocus", 11, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Win(o)->SetFocus();
             return true;
           }),
    Method("Focused", 4, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Win(o)->Focused());
             return true;
           }),
    Property("Controls", 101, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetObjectResult(L, Win(o)->Controls(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("ControlCount", 102, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Win(o)->ControlCount()));
               return true;
             }),
    Property("Handle", 103, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(intptr_t(Win(o)->Handle())));
               return true;
             }),
    Property("Showing", 104, tcLogical, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, Win(o)->Showing());
               return true;
             }),
    Property("TabOrder", 105, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Win(o)->SetTabOrder(IntValue(L));
               else
                 SetResult(L, int32_t(Win(o)->TabOrder()));
               return true;
             }),
    Property("TabStop", 106, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Win(o)->SetTabStop(BoolValue(L));
               else
                 SetResult(L, Win(o)->TabStop());
               return true;
             }),
});

// ---- TStrings ----------------------------------------------------------------------
TStrings* Str(TObject* o) { return static_cast<TStrings*>(o); }

const TQXTableMethodObj gStringsMethods({
    Method("Add", 0, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Str(o)->Add(StrArg(L, 0))));
             return true;
           }),
    Method("AddStrings", 2, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* s = CastArg<TStrings>(L, 0)) Str(o)->AddStrings(s);
             return true;
           }),
    Method("Append", 3, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->Append(StrArg(L, 0));
             return true;
           }),
    Method("Assign", 4, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->Assign(CastArg<TStrings>(L, 0));
             return true;
           }),
    Method("BeginUpdate", 5, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Str(o)->BeginUpdate();
             return true;
           }),
    Method("Clear", 6, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Str(o)->Clear();
             return true;
           }),
    Method("Delete", 7, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->Delete(IntArg(L, 0));
             return true;
           }),
    Method("EndUpdate", 8, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Str(o)->EndUpdate();
             return true;
           }),
    Method("Equals", 9, {tcObject}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             auto* s = CastArg<TStrings>(L, 0);
             SetResult(L, s != nullptr && Str(o)->Equals(s));
             return true;
           }),
    Method("Exchange", 10, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->Exchange(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    // A new text buffer the program owns (freed with Free), not an address.
    Method("GetText", 11, {}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, NewTextBuffer(Str(o)->Text()));
             return true;
           }),
    Method("IndexOf", 12, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Str(o)->IndexOf(StrArg(L, 0))));
             return true;
           }),
    Method("IndexOfName", 13, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Str(o)->IndexOfName(StrArg(L, 0))));
             return true;
           }),
    Method("IndexOfObject", 14, {tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Str(o)->IndexOfObject(ObjArg(L, 0))));
             return true;
           }),
    Method("Insert", 15, {tcInteger, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->Insert(IntArg(L, 0), StrArg(L, 1));
             return true;
           }),
    Method("InsertObject", 16, {tcInteger, tcString, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->InsertObject(IntArg(L, 0), StrArg(L, 1), ObjArg(L, 2));
             return true;
           }),
    Method("LoadFromFile", 17, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->LoadFromFile(StrArg(L, 0));
             return true;
           }),
    Method("LoadFromStream", 18, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* stream = CastArg<TStream>(L, 0)) Str(o)->LoadFromStream(stream);
             return true;
           }),
    Method("Move", 19, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->Move(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("SaveToFile", 20, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Str(o)->SaveToFile(StrArg(L, 0));
             return true;
           }),
    Method("SaveToStream", 21, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* stream = CastArg<TStream>(L, 0)) Str(o)->SaveToStream(stream);
             return true;
           }),
    // Only a text buffer handed out by GetText; any other object is an invalid cast.
    Method("SetText", 22, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* b = CastArg<TQXTextBuffer>(L, 0)) Str(o)->SetText(b->Text);
             return true;
           }),
    Property("Capacity", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // A list grows as lines come; the capacity it reports is its count.
               if (!Setting) SetResult(L, int32_t(Str(o)->Count()));
               return true;
             }),
    Property("CommaText", 101, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Str(o)->SetCommaText(StrValue(L));
               else
                 SetResult(L, Str(o)->CommaText());
               return true;
             }),
    Property("Count", 102, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Str(o)->Count()));
               return true;
             }),
    Property("Names", 103, tcString, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, Str(o)->Names(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("Objects", 104, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Str(o)->PutObject(IntArg(L, 0), ObjArg(L, kAssignIndex));
               else
                 SetObjectResult(L, Str(o)->Objects(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("Strings", 105, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Str(o)->Put(IntArg(L, 0), StrValue(L));
               else
                 SetResult(L, Str(o)->Strings(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("Text", 106, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Str(o)->SetText(StrValue(L));
               else
                 SetResult(L, Str(o)->Text());
               return true;
             }),
    Property("Values", 107, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Str(o)->SetValue(StrArg(L, 0), StrValue(L));
               else
                 SetResult(L, Str(o)->Values(StrArg(L, 0)));
               return true;
             },
             {tcString}),
});

struct TClassLibraryInit {
  TClassLibraryInit() {
    RegisterTables({
        {TObject::StaticClass(), &gObjectMethods},
        {TPersistent::StaticClass(), &gPersistentMethods},
        {TComponent::StaticClass(), &gComponentMethods},
        {TControl::StaticClass(), &gControlMethods},
        {TWinControl::StaticClass(), &gWinControlMethods},
        {TStrings::StaticClass(), &gStringsMethods},
    });
  }
} gClassLibraryInit;

} // namespace
} // namespace qxintegration
