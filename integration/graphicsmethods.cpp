// Method objects of the class library's pens, brushes, pictures and streams.
#include "integration/methodtable.h"
#include "rtl/classes.h"
#include "rtl/filer.h"
#include "ui/graphics.h"

namespace qxintegration {
namespace {

using namespace qxhost;

TPen* Pen(TObject* o) { return static_cast<TPen*>(o); }
TBrush* Brush(TObject* o) { return static_cast<TBrush*>(o); }
TPicture* Picture(TObject* o) { return static_cast<TPicture*>(o); }
TStream* Stream(TObject* o) { return static_cast<TStream*>(o); }

const TQXTableMethodObj gGraphicsObjectMethods({});

const TQXTableMethodObj gPenMethods({
    Method("Assign", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Pen(o)->Assign(CastArg<TPen>(L, 0));
             return true;
           }),
    Property("Color", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Pen(o)->SetColor(TColor(IntValue(L)));
               else
                 SetResult(L, int32_t(Pen(o)->GetColor()));
               return true;
             }),
    Property("Mode", 102, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Pen(o)->SetMode(TPenMode(IntValue(L)));
               else
                 SetResult(L, int32_t(Pen(o)->GetMode()));
               return true;
             }),
    Property("Style", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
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
    Property("Color", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Brush(o)->SetColor(TColor(IntValue(L)));
               else
                 SetResult(L, int32_t(Brush(o)->GetColor()));
               return true;
             }),
    Property("Style", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Brush(o)->SetStyle(TBrushStyle(IntValue(L)));
               else
                 SetResult(L, int32_t(Brush(o)->GetStyle()));
               return true;
             }),
});

const TQXTableMethodObj gPictureMethods({
    Method("Assign", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Picture(o)->Assign(CastArg<TPicture>(L, 0));
             return true;
           }),
    Method("LoadFromFile", 1, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Picture(o)->LoadFromFile(StrArg(L, 0));
             return true;
           }),
    Method("SaveToFile", 6, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Picture(o)->SaveToFile(StrArg(L, 0));
             return true;
           }),
    Property("Height", 102, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Picture(o)->GetHeight()));
               return true;
             }),
    Property("Width", 105, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Picture(o)->GetWidth()));
               return true;
             }),
});

const TQXTableMethodObj gStreamMethods({
    Method("CopyFrom", 0, {tcObject, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             TStream* source = CastArg<TStream>(L, 0);
             SetResult(L, int32_t(source ? Stream(o)->CopyFrom(source, IntArg(L, 1)) : 0));
             return true;
           }),
    // A component read with nil for Instance is a new one the program owns.
    Method("ReadComponent", 3, {tcObject}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             TComponent* instance = CastArg<TComponent>(L, 0);
             TComponent* read = ReadComponentFromStream(Stream(o), instance);
             if (!instance && read) MarkLanguageOwned(read);
             SetObjectResult(L, read);
             return true;
           }),
    Method("ReadComponentRes", 4, {tcObject}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             TComponent* instance = CastArg<TComponent>(L, 0);
             TComponent* read = ReadComponentRes(Stream(o), instance);
             if (!instance && read) MarkLanguageOwned(read);
             SetObjectResult(L, read);
             return true;
           }),
    Method("ReadResHeader", 5, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             SkipResourceHeader(Stream(o));
             return true;
           }),
    Method("Seek", 6, {tcInteger, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             const int32_t origin = IntArg(L, 1);
             if (origin < 0 || origin > 2) throw EStreamError("Invalid stream origin");
             SetResult(L, int32_t(Stream(o)->Seek(IntArg(L, 0), int(origin))));
             return true;
           }),
    Method("WriteComponent", 11, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* c = CastArg<TComponent>(L, 0);
             if (!c) ThrowInvalidCast();
             WriteComponentToStream(Stream(o), c);
             return true;
           }),
    Method("WriteComponentRes", 12, {tcString, tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* c = CastArg<TComponent>(L, 1);
             if (!c) ThrowInvalidCast();
             WriteComponentRes(Stream(o), StrArg(L, 0), c);
             return true;
           }),
    Property("Position", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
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

struct TGraphicsInit {
  TGraphicsInit() {
    RegisterTables({
        {TGraphicsObject::StaticClass(), &gGraphicsObjectMethods},
        {TPen::StaticClass(), &gPenMethods},
        {TBrush::StaticClass(), &gBrushMethods},
        {TPicture::StaticClass(), &gPictureMethods},
        {TStream::StaticClass(), &gStreamMethods},
    });
  }
} gGraphicsInit;

} // namespace
} // namespace qxintegration
