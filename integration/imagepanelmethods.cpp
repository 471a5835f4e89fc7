// Method objects of the designed image (its drawing surface, frame and
// picture), the panel (shown as a modal window) and the screen panel (its
// captioned fields arranged again).
#include "db/fields.h"
#include "forms/qximage.h"
#include "forms/qxpanel.h"
#include "forms/qxscreen.h"
#include "integration/methodtable.h"
#include "ui/graphics.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxforms::TQXImage;
using qxforms::TQXPanel;
using qxforms::TQXScreenPanel;

TQXImage* Image(TObject* o) { return static_cast<TQXImage*>(o); }

const TQXTableMethodObj gImageMethods({
    // The canvas of the image's bitmap: an empty picture gets a bitmap of the
    // control's size first; a picture of another kind raises "Need BitMap!".
    Property("Canvas", 100, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetObjectResult(L, dynamic_cast<TObject*>(Image(o)->PictureCanvas()));
               return true;
             }),
    Property("Field", 101, tcObject, acRead, ObjectAction<&TQXImage::Field>),
    Property("Borderstyle", 102, tcInteger, acReadWrite, IntegerProperty<&TQXImage::BorderStyle, &TQXImage::SetBorderStyle>),
    Property("FrameStyle", 103, tcInteger, acReadWrite, IntegerProperty<&TQXImage::FrameStyle, &TQXImage::SetFrameStyle>),
    Property("Bordersize", 104, tcInteger, acReadWrite, IntegerProperty<&TQXImage::BorderSize, &TQXImage::SetBorderSize>),
    Property("FrameSize", 105, tcInteger, acReadWrite, IntegerProperty<&TQXImage::FrameSize, &TQXImage::SetFrameSize>),
    Property("Picture", 106, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) {
                 auto* p = CastValue<TPicture>(L);
                 if (!p) ThrowInvalidCast();
                 Image(o)->SetPicture(p);
               } else {
                 SetObjectResult(L, Image(o)->Picture());
               }
               return true;
             }),
});

const TQXTableMethodObj gPanelMethods({
    Property("ShowModal", 100, tcLogical, acReadWrite, LogicalProperty<&TQXPanel::ShowModal, &TQXPanel::SetShowModal>),
});

const TQXTableMethodObj gScreenPanelMethods({
    // The argument is not used.
    Method("ReArrange", 0, {tcLogical}, tcNone, PlainAction<&TQXScreenPanel::ReArrange>),
});

struct TImagePanelInit {
  TImagePanelInit() {
    RegisterTables({
        {TQXImage::StaticClass(), &gImageMethods},
        {TQXPanel::StaticClass(), &gPanelMethods},
        {TQXScreenPanel::StaticClass(), &gScreenPanelMethods},
    });
  }
} gImagePanelInit;

} // namespace
} // namespace qxintegration
