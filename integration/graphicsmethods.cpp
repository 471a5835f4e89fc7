// Method objects of the class library's canvases, pens, brushes, pictures and
// streams, and the canvas of the controls that paint themselves.
#include "host/marshal.h"
#include "integration/classvalue.h"
#include "integration/methodtable.h"
#include "rtl/classes.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "ui/controls.h"
#include "ui/graphics.h"

namespace qxintegration {
namespace {

using namespace qxhost;

// These five casts are unchecked. They hold because each table below is registered for one class
// at the end of the file, so o is an object of that class; an entry moved to another class's table
// would work on the wrong type.
TPen* Pen(TObject* o) { return static_cast<TPen*>(o); }
TBrush* Brush(TObject* o) { return static_cast<TBrush*>(o); }
TPicture* Picture(TObject* o) { return static_cast<TPicture*>(o); }
TStream* Stream(TObject* o) { return static_cast<TStream*>(o); }
TCanvas* Canvas(TObject* o) { return static_cast<TCanvas*>(o); }

// Handles of the drawing objects are their ids in the host's handle table: a
// program compares them and hands them back, and a handle written must be one of
// an object of the same class (anything else is an invalid cast).
int32_t HandleOf(TObject* o) { return int32_t(reinterpret_cast<intptr_t>(ObjectReference(o))); }
template <class T>
T* ObjectOfHandle(int32_t Handle) {
  // The inverse of HandleOf: the 32-bit id is widened to pointer size to give back the reference
  // the host's table knows. The value is looked up there, not followed as an address.
  TObject* o = ReferencedObject(reinterpret_cast<const void*>(intptr_t(Handle)));
  // An id that names no object fails in the same way as one of the wrong class, so callers may
  // dereference the result without a test, as the Handle properties of pens and brushes do.
  if (!o || !o->Is<T>()) ThrowInvalidCast();
  return static_cast<T*>(o);
}

// The rectangle of four arguments from First: Left, Top, Right, Bottom.
TRect RectArgs(const TQXParamList& L, int First) {
  // Uses four consecutive arguments. With First 0 they are arguments 0 to 3, which is why TextRect
  // finds its point at 4 and 5 and StretchDraw its picture at 4.
  return Rect(IntArg(L, First), IntArg(L, First + 1), IntArg(L, First + 2), IntArg(L, First + 3));
}
// The graphic of a picture argument (nil or an empty picture: none).
TGraphic* PictureGraphic(const TQXParamList& L, int Index) {
  TPicture* p = CastArg<TPicture>(L, Index);
  // Null is an ordinary answer here: Draw and StretchDraw test for it and paint nothing.
  return p ? p->GetGraphic() : nullptr;
}

// A graphic class given as a class value (ClassType of a graphic): any other
// object, or a class that is no graphic or makes no instances, is an invalid cast.
TClass GraphicClassArg(const TQXParamList& L, int Index) {
  auto* c = CastArg<TQXClassValue>(L, Index);
  // The null test has to come first, since the others read c->Class. Abstract classes are turned
  // away here because FactoryOf creates its instance later, when a picture needs one, and by then
  // the program's faulty call would be long past.
  if (!c || !c->Class->InheritsFrom(TGraphic::StaticClass()) || c->Class->IsAbstract()) ThrowInvalidCast();
  return c->Class;
}
// The cast inside is sound just for descendants of TGraphic, so a class must pass GraphicClassArg
// before it comes here. C is captured by value, because the factory must not refer to a local
// variable of the handler that registers it.
TGraphicFactory FactoryOf(TClass C) {
  return [C] { return static_cast<TGraphic*>(C->Create(nullptr)); };
}

// Arc, Chord and Pie: the bounding box, then the start and end points.
template <void (TCanvas::*Figure)(int, int, int, int, int, int, int, int)>
bool EightPointFigure(TObject* o, TQXParamList& L, bool) {
  (Canvas(o)->*Figure)(IntArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3), IntArg(L, 4), IntArg(L, 5), IntArg(L, 6),
                       IntArg(L, 7));
  // True tells the caller that the access was carried out. The handlers of read-only properties
  // return false when they are asked to write.
  return true;
}
// FillRect, FrameRect and DrawFocusRect: a rectangle.
template <void (TCanvas::*Figure)(const TRect&)>
bool RectFigure(TObject* o, TQXParamList& L, bool) {
  (Canvas(o)->*Figure)(RectArgs(L, 0));
  return true;
}
// Ellipse and Rectangle: the corners.
template <void (TCanvas::*Figure)(int, int, int, int)>
bool FourPointFigure(TObject* o, TQXParamList& L, bool) {
  (Canvas(o)->*Figure)(IntArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3));
  return true;
}

// Methods are numbered from 0 and properties from 100, separately in each table, so Assign is 0
// for pens and for brushes alike. Some tables leave gaps, so the number is not the place in the
// list. The type list of an entry must agree with the indexes its handler reads: Draw declares two
// integers and an object, and takes them as arguments 0, 1 and 2. The Ellipse and Rectangle
// entries cast the member's address to the form with four integers, which names the signature that
// FourPointFigure expects.
const TQXTableMethodObj gCanvasMethods({
    Method("Arc", 0, {tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           EightPointFigure<&TCanvas::Arc>),
    Method("Chord", 1, {tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           EightPointFigure<&TCanvas::Chord>),
    Method("Draw", 2, {tcInteger, tcInteger, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // A nil or empty picture is no error: nothing is painted and the call still succeeds.
             if (TGraphic* g = PictureGraphic(L, 2)) Canvas(o)->Draw(IntArg(L, 0), IntArg(L, 1), g);
             return true;
           }),
    Method("DrawFocusRect", 3, {tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           RectFigure<&TCanvas::DrawFocusRect>),
    Method("Ellipse", 4, {tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           FourPointFigure<static_cast<void (TCanvas::*)(int, int, int, int)>(&TCanvas::Ellipse)>),
    Method("FillRect", 5, {tcInteger, tcInteger, tcInteger, tcInteger}, tcNone, RectFigure<&TCanvas::FillRect>),
    // The fill style's ordinal: 0 fills the area of the colour at the point, 1 the area up to a border of the colour.
    Method("FloodFill", 6, {tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             const int32_t style = IntArg(L, 3);
             // Without this check a style such as 5 would pass as a border fill, because the next
             // line asks just whether the style is 0. The error comes before a pixel is touched.
             if (style != 0 && style != 1) throw ERangeError("Invalid fill style");
             // The ordinal becomes a flag: style 0 passes true and fills the area of the given
             // colour, style 1 passes false and fills up to a border of it.
             Canvas(o)->FloodFill(IntArg(L, 0), IntArg(L, 1), TColor(IntArg(L, 2)), style == 0);
             return true;
           }),
    Method("FrameRect", 7, {tcInteger, tcInteger, tcInteger, tcInteger}, tcNone, RectFigure<&TCanvas::FrameRect>),
    Method("LineTo", 8, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Canvas(o)->LineTo(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("Lock", 9, {}, tcNone, PlainAction<&TCanvas::Lock>),
    Method("MoveTo", 10, {tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Canvas(o)->MoveTo(IntArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("Pie", 11, {tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           EightPointFigure<&TCanvas::Pie>),
    Method("Rectangle", 12, {tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           FourPointFigure<static_cast<void (TCanvas::*)(int, int, int, int)>(&TCanvas::Rectangle)>),
    // The canvas takes its pen, brush and font afresh for every figure: nothing is held to let go.
    Method("Refresh", 13, {}, tcNone, [](TObject*, TQXParamList&, bool) { return true; }),
    Method("RoundRect", 14, {tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Canvas(o)->RoundRect(IntArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3), IntArg(L, 4), IntArg(L, 5));
             return true;
           }),
    Method("StretchDraw", 15, {tcInteger, tcInteger, tcInteger, tcInteger, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The rectangle takes arguments 0 to 3, so the picture is the fifth argument. As with
             // Draw, no graphic means no painting.
             if (TGraphic* g = PictureGraphic(L, 4)) Canvas(o)->StretchDraw(RectArgs(L, 0), g);
             return true;
           }),
    Method("TextHeight", 16, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // The cast gives SetResult a 32-bit integer, in line with the declared tcInteger,
             // whatever integer type the canvas answers with. The other integer results in these
             // tables are cast for the same reason.
             SetResult(L, int32_t(Canvas(o)->TextHeight(StrArg(L, 0))));
             return true;
           }),
    Method("TextOut", 17, {tcInteger, tcInteger, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Canvas(o)->TextOut(IntArg(L, 0), IntArg(L, 1), StrArg(L, 2));
             return true;
           }),
    Method("TextRect", 18, {tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcInteger, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Seven arguments in three groups: 0 to 3 are the rectangle, 4 and 5 the point where
             // the text starts, and 6 the text.
             Canvas(o)->TextRect(RectArgs(L, 0), IntArg(L, 4), IntArg(L, 5), StrArg(L, 6));
             return true;
           }),
    Method("TextWidth", 19, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Canvas(o)->TextWidth(StrArg(L, 0))));
             return true;
           }),
    Method("TryLock", 20, {}, tcLogical, LogicalAction<&TCanvas::TryLock>),
    Method("UnLock", 21, {}, tcNone, PlainAction<&TCanvas::Unlock>),
    // The device a canvas paints on cannot be handed to another canvas: a write
    // takes only the canvas's own handle.
    Property("Handle", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // A write has three outcomes. The canvas's own handle is accepted and changes
               // nothing, another canvas's handle raises EInvalidOperation, and a number that
               // names no canvas has already failed as an invalid cast inside ObjectOfHandle. The
               // comparison is between objects, not numbers.
               if (!Setting)
                 SetResult(L, HandleOf(o));
               else if (ObjectOfHandle<TCanvas>(IntValue(L)) != o)
                 throw EInvalidOperation("A canvas keeps the device it paints on");
               return true;
             }),
    Property("LockCount", 101, tcInteger, acRead, IntegerAction<&TCanvas::LockCount>),
    Property("PenPosX", 102, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // MoveTo sets both coordinates, so the current position is read first to keep the
               // one that is not written. With the pen at (10, 20), writing 50 to PenPosX calls
               // MoveTo(50, 20).
               TPoint p = Canvas(o)->GetPenPos();
               if (Setting)
                 Canvas(o)->MoveTo(IntValue(L), p.Y);
               else
                 SetResult(L, int32_t(p.X));
               return true;
             }),
    Property("PenPosY", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The mirror of PenPosX: with the pen at (10, 20), writing 50 calls MoveTo(10, 50).
               TPoint p = Canvas(o)->GetPenPos();
               if (Setting)
                 Canvas(o)->MoveTo(p.X, IntValue(L));
               else
                 SetResult(L, int32_t(p.Y));
               return true;
             }),
    Property("Pixels", 104, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // An indexed property: X and Y arrive as arguments 0 and 1, declared by the type
               // list after the handler, while a written colour arrives apart from them through
               // IntValue. The indexes therefore have the same places for reading and writing.
               if (Setting)
                 Canvas(o)->SetPixel(IntArg(L, 0), IntArg(L, 1), TColor(IntValue(L)));
               else
                 SetResult(L, int32_t(Canvas(o)->GetPixel(IntArg(L, 0), IntArg(L, 1))));
               return true;
             },
             {tcInteger, tcInteger}),
    Property("Brush", 105, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) {
                 // The settings are copied into the canvas's own brush and the written object is
                 // not kept, so the program may change or free it afterwards. Writing nil leaves
                 // the brush as it was.
                 if (TBrush* b = CastValue<TBrush>(L)) Canvas(o)->Brush().Assign(*b);
               } else {
                 // This is the canvas's own brush and not a copy, so a program that sets the
                 // colour of the brush it reads here changes what this canvas paints with.
                 SetObjectResult(L, &Canvas(o)->Brush());
               }
               return true;
             }),
    Property("Pen", 106, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) {
                 // Pens follow the brush's rule: settings are copied, the canvas keeps its own pen
                 // object, and nil changes nothing.
                 if (TPen* p = CastValue<TPen>(L)) Canvas(o)->Pen().Assign(*p);
               } else {
                 SetObjectResult(L, &Canvas(o)->Pen());
               }
               return true;
             }),
});

// TCustomControl and TGraphicControl: the canvas each paints itself on.
const TQXTableMethodObj gCustomControlMethods({
    Property("Canvas", 100, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // A write is refused here as well, although the property is declared with read
               // access.
               if (Setting) return false;
               // One table serves two classes that each have a Canvas member of their own, so the
               // cast must follow the object's real class. The else branch may assume
               // TGraphicControl because the table is registered for these two classes and no
               // others; registering it for a third needs another branch here.
               if (o->Is<TCustomControl>())
                 SetObjectResult(L, static_cast<TCustomControl*>(o)->Canvas());
               else
                 SetObjectResult(L, static_cast<TGraphicControl*>(o)->Canvas());
               return true;
             }),
});

// TGraphicsObject is registered with an empty table: what pens and brushes offer a program is
// listed in their own tables.
const TQXTableMethodObj gGraphicsObjectMethods({});

const TQXTableMethodObj gPenMethods({
    Method("Assign", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Pen(o)->Assign(CastArg<TPen>(L, 0));
             return true;
           }),
    Property("Color", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The usual shape of a property handler that reads and writes: Setting selects the
               // direction, a written value is taken with IntValue, and a read leaves its answer
               // through SetResult. Colours cross as plain integers in both directions.
               if (Setting)
                 Pen(o)->SetColor(TColor(IntValue(L)));
               else
                 SetResult(L, int32_t(Pen(o)->GetColor()));
               return true;
             }),
    // A pen's handle; writing another pen's handle gives this pen its settings.
    Property("Handle", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The settings are copied once, and the two pens stay separate objects. After pen A
               // is given the handle of pen B, reading A's Handle still yields A's own id, and
               // later changes to B do not reach A.
               if (Setting)
                 Pen(o)->Assign(*ObjectOfHandle<TPen>(IntValue(L)));
               else
                 SetResult(L, HandleOf(o));
               return true;
             }),
    Property("Mode", 102, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The mode crosses as the ordinal of TPenMode, so the order of that enumeration is
               // part of what programs depend on.
               if (Setting)
                 Pen(o)->SetMode(TPenMode(IntValue(L)));
               else
                 SetResult(L, int32_t(Pen(o)->GetMode()));
               return true;
             }),
    Property("Style", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Like the mode, the style is the ordinal of its enumeration.
               if (Setting)
                 Pen(o)->SetStyle(TPenStyle(IntValue(L)));
               else
                 SetResult(L, int32_t(Pen(o)->GetStyle()));
               return true;
             }),
    Property("Width", 104, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Pen(o)->SetWidth(IntValue(L));
               else
                 SetResult(L, int32_t(Pen(o)->GetWidth()));
               return true;
             }),
});

const TQXTableMethodObj gBrushMethods({
    Method("Assign", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Brush(o)->Assign(CastArg<TBrush>(L, 0));
             return true;
           }),
    // The pattern; a bitmap written is copied, so the brush never holds one a program frees.
    Property("Bitmap", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Because of the copy, a program that writes a bitmap and then changes it must
               // write it again for the brush to follow. Reading gives the brush's bitmap, not the
               // object that was written.
               if (Setting)
                 Brush(o)->SetBitmapCopy(CastValue<TBitmap>(L));
               else
                 SetObjectResult(L, Brush(o)->GetBitmap());
               return true;
             }),
    Property("Color", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Brush(o)->SetColor(TColor(IntValue(L)));
               else
                 SetResult(L, int32_t(Brush(o)->GetColor()));
               return true;
             }),
    // A brush's handle; writing another brush's handle gives this brush its settings.
    Property("Handle", 102, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // As with pens, this copies the settings just once: the brush keeps its own id, and
               // the two brushes do not stay linked. ObjectOfHandle throws rather than return
               // null, so the dereference needs no test.
               if (Setting)
                 Brush(o)->Assign(*ObjectOfHandle<TBrush>(IntValue(L)));
               else
                 SetResult(L, HandleOf(o));
               return true;
             }),
    Property("Style", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The style is the ordinal of TBrushStyle in both directions.
               if (Setting)
                 Brush(o)->SetStyle(TBrushStyle(IntValue(L)));
               else
                 SetResult(L, int32_t(Brush(o)->GetStyle()));
               return true;
             }),
});

// A picture's graphic read as the class K (the picture's Bitmap, Icon or
// Metafile, which make the graphic one of that class), written as a copy of a K.
template <class K, K* (TPicture::*Get)()>
bool GraphicProperty(TObject* o, TQXParamList& L, bool Setting) {
  // Writing goes through SetGraphic for every K, so CastValue is what ties each property to its
  // own class: Bitmap takes a TBitmap and Icon a TIcon, while the Graphic property makes the same
  // call with TGraphic. Reading is not passive, since the accessor may replace the picture's
  // graphic with one of class K.
  if (Setting)
    Picture(o)->SetGraphic(CastValue<K>(L));
  else
    SetObjectResult(L, (Picture(o)->*Get)());
  return true;
}

const TQXTableMethodObj gPictureMethods({
    // A picture or a graphic; anything else is an invalid cast, nil empties the picture.
    Method("Assign", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Two classes are acceptable here, so the argument is taken as a plain object and its
             // class is tested by hand instead of by CastArg.
             TObject* source = ObjArg(L, 0);
             if (source && !source->Is<TPicture>() && !source->Is<TGraphic>()) ThrowInvalidCast();
             // The cast to TPersistent relies on the test above: what arrives here is a picture, a
             // graphic or null.
             Picture(o)->Assign(static_cast<TPersistent*>(source));
             return true;
           }),
    Method("LoadFromFile", 1, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Formats added with RegisterFileFormat or RegisterFileFormatRes count here too: a
             // file with such an extension loads as the registered class.
             Picture(o)->LoadFromFile(StrArg(L, 0));
             return true;
           }),
    // Registered for every picture: the format and the graphic class that reads it.
    Method("RegisterClipboardFormat", 2, {tcInteger, tcObject}, tcNone,
           [](TObject*, TQXParamList& L, bool) {
             // The class is checked before the registration is made, so a refused class leaves no
             // format behind.
             TClass c = GraphicClassArg(L, 1);
             // The handler ignores its object because the registration belongs to no single
             // picture. The class name stored with it is the name UnregisterGraphicClass uses to
             // find the entry.
             RegisterClipboardFormat(UINT(IntArg(L, 0)), c->ClassName(), FactoryOf(c));
             return true;
           }),
    Method("RegisterFileFormat", 3, {tcString, tcString, tcObject}, tcNone,
           [](TObject*, TQXParamList& L, bool) {
             TClass c = GraphicClassArg(L, 2);
             // Arguments 0 and 1 are the extension and the description. The factory is stored with
             // them, so an instance of the class is made when a file is loaded and not now.
             RegisterFileFormat(StrArg(L, 0), StrArg(L, 1), c->ClassName(), FactoryOf(c));
             return true;
           }),
    // The description is the program's string resource of that number, and a
    // program carries no string resources: as a string load of a missing
    // resource gives an empty text, the format is registered with an empty
    // description, and files of the extension load as the class.
    Method("RegisterFileFormatRes", 4, {tcString, tcInteger, tcObject}, tcNone,
           [](TObject*, TQXParamList& L, bool) {
             // The resource number, argument 1, is not read. A call with "abc", 100 and a class
             // registers just what RegisterFileFormat would with "abc", an empty description and
             // that class.
             TClass c = GraphicClassArg(L, 2);
             RegisterFileFormat(StrArg(L, 0), "", c->ClassName(), FactoryOf(c));
             return true;
           }),
    Method("SaveToFile", 6, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Picture(o)->SaveToFile(StrArg(L, 0));
             return true;
           }),
    Method("SupportsClipboardFormat", 7, {tcInteger}, tcLogical,
           [](TObject*, TQXParamList& L, bool) {
             // The answer comes from the shared registrations, so it is the same whichever picture
             // is asked.
             SetResult(L, SupportsClipboardFormat(UINT(IntArg(L, 0))));
             return true;
           }),
    Method("UnregisterGraphicClass", 8, {tcObject}, tcNone,
           [](TObject*, TQXParamList& L, bool) {
             // Removal goes by class name, so this call and the register methods above must keep
             // passing the same ClassName().
             UnregisterGraphicClass(GraphicClassArg(L, 0)->ClassName());
             return true;
           }),
    Property("Bitmap", 100, tcObject, acReadWrite, GraphicProperty<TBitmap, &TPicture::Bitmap>),
    Property("Graphic", 101, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Unlike Bitmap, Icon and MetaFile, this property accepts a graphic of whatever
               // class, and reading it returns the present graphic without converting it. An empty
               // picture gives nil.
               if (Setting)
                 Picture(o)->SetGraphic(CastValue<TGraphic>(L));
               else
                 SetObjectResult(L, Picture(o)->GetGraphic());
               return true;
             }),
    Property("Height", 102, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Height and Width follow from the graphic, so a write is refused instead of being
               // silently dropped.
               if (Setting) return false;
               SetResult(L, int32_t(Picture(o)->GetHeight()));
               return true;
             }),
    Property("Icon", 103, tcObject, acReadWrite, GraphicProperty<TIcon, &TPicture::Icon>),
    Property("MetaFile", 104, tcObject, acReadWrite, GraphicProperty<TMetafile, &TPicture::Metafile>),
    Property("Width", 105, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Picture(o)->GetWidth()));
               return true;
             }),
});

const TQXTableMethodObj gBitmapMethods({
    Method("LoadFromFile", 0, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             static_cast<TBitmap*>(o)->LoadFromFile(StrArg(L, 0));
             return true;
           }),
});

const TQXTableMethodObj gStreamMethods({
    Method("CopyFrom", 0, {tcObject, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             TStream* source = CastArg<TStream>(L, 0);
             // A nil source copies nothing and answers 0, and the count is then not looked at.
             // Otherwise the answer is what the stream's own CopyFrom reports, cut to 32 bits.
             SetResult(L, int32_t(source ? Stream(o)->CopyFrom(source, IntArg(L, 1)) : 0));
             return true;
           }),
    // A component read with nil for Instance is a new one the program owns.
    Method("ReadComponent", 3, {tcObject}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             TComponent* instance = CastArg<TComponent>(L, 0);
             TComponent* read = ReadComponentFromStream(Stream(o), instance);
             // Ownership passes to the program just for a component that the read itself created.
             // An instance the program passed in already has its owner, and marking it would
             // change who has to free it.
             if (!instance && read) MarkLanguageOwned(read);
             SetObjectResult(L, read);
             return true;
           }),
    Method("ReadComponentRes", 4, {tcObject}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             TComponent* instance = CastArg<TComponent>(L, 0);
             TComponent* read = ReadComponentRes(Stream(o), instance);
             // The same ownership rule as in ReadComponent; the two methods differ just in the
             // reader they call, so a change to the rule belongs in both.
             if (!instance && read) MarkLanguageOwned(read);
             SetObjectResult(L, read);
             return true;
           }),
    Method("ReadResHeader", 5, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             // What counts is where the stream is left: past the resource header, so that a plain
             // ReadComponent can follow.
             SkipResourceHeader(Stream(o));
             return true;
           }),
    Method("Seek", 6, {tcInteger, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             const int32_t origin = IntArg(L, 1);
             // The origins are 0 for the beginning, 1 for the current position and 2 for the end.
             // On a stream of 100 bytes, Seek(-4, 2) moves to 96 and returns 96. Another origin is
             // refused before the stream has moved.
             if (origin < 0 || origin > 2) throw EStreamError("Invalid stream origin");
             SetResult(L, int32_t(Stream(o)->Seek(IntArg(L, 0), int(origin))));
             return true;
           }),
    Method("WriteComponent", 11, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* c = CastArg<TComponent>(L, 0);
             // CastArg lets nil through as null, so nil is turned into an invalid cast here,
             // before a byte has been written.
             if (!c) ThrowInvalidCast();
             WriteComponentToStream(Stream(o), c);
             return true;
           }),
    Method("WriteComponentRes", 12, {tcString, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* c = CastArg<TComponent>(L, 1);
             // Here the component is the second argument, after the resource name. The test again
             // comes before the write, so a refused call leaves the stream unchanged.
             if (!c) ThrowInvalidCast();
             WriteComponentRes(Stream(o), StrArg(L, 0), c);
             return true;
           }),
    Property("Position", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Position is absolute, counted from the start of the stream, where Seek can also
               // count from the current position or the end.
               if (Setting)
                 Stream(o)->SetPosition(IntValue(L));
               else
                 SetResult(L, int32_t(Stream(o)->Position()));
               return true;
             }),
    Property("Size", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Stream(o)->SetSize(IntValue(L));
               else
                 SetResult(L, int32_t(Stream(o)->Size()));
               return true;
             }),
});

// Registration happens as a side effect of constructing gGraphicsInit, which runs during static
// initialisation, so nothing has to call it.
struct TGraphicsInit {
  TGraphicsInit() {
    // The table addresses are passed on, so the tables must last as long as the program, as these
    // namespace-level constants do. Objects of one source file are constructed in the order of
    // their definitions, so gGraphicsInit has to stay below the tables; placed above them, it
    // would register tables not yet built.
    RegisterTables({
        {TCustomControl::StaticClass(), &gCustomControlMethods},
        {TGraphicControl::StaticClass(), &gCustomControlMethods},
        {TCanvas::StaticClass(), &gCanvasMethods},
        {TGraphicsObject::StaticClass(), &gGraphicsObjectMethods},
        {TPen::StaticClass(), &gPenMethods},
        {TBrush::StaticClass(), &gBrushMethods},
        {TPicture::StaticClass(), &gPictureMethods},
        {TStream::StaticClass(), &gStreamMethods},
        {TBitmap::StaticClass(), &gBitmapMethods},
    });
  }
} gGraphicsInit;

} // namespace
} // namespace qxintegration
