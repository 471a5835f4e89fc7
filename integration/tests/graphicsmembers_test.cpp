// The class library's drawing members as the host's search finds them: classes
// as values, a canvas drawn on and read back by its pixels, the brush of a
// windowed control, the form's image saved and read by an outside program, the
// cancel mode, the in-place control, the scrolling container's ranges and the
// main menu's in-place menu handle.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/qxkernelerror.h"
#include "host/qxmethods.h"
#include "host/marshal.h"
#include "integration/methodtable.h"
#include "kit/rtdesign.h"
#include "membercall.h"
#include "qx/testsupport.h"
#include "ui/controls.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/printers.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"

using membercall::Member;
using namespace qxhost;

namespace {

// An object value as the language holds it, and the object a result stands for.
Variant Obj(TObject* O) { return ObjectVariant(O); }
TObject* ObjectOf(const Variant& V) { return ReferencedObject(reinterpret_cast<const void*>(intptr_t(V.AsInt64()))); }

using membercall::Failure;
using membercall::TOwned;

// The output of a command line (popen), without the last line end.
std::string Output(const std::string& Command) {
  std::string out;
  if (FILE* f = ::popen(Command.c_str(), "r")) {
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    ::pclose(f);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(ClassValues, ClassTypeParentAndInheritsFromSpeakOfClasses) {
  TStringList lines, other;
  TOwned<TPanel> panel(new TPanel(nullptr));
  TObject* type = ObjectOf(Member(&lines, "ClassType"));
  ASSERT_NE(type, nullptr);
  // One value per class: two lists hand out the same object, the value names its class.
  EXPECT_EQ(ObjectOf(Member(&other, "classtype")), type);
  EXPECT_EQ(Member(type, "ClassName").AsString(), "TStringList");
  EXPECT_TRUE(Member(type, "ClassNameIs", {Variant(std::string("tstringlist"))}).AsBoolean());
  EXPECT_EQ(ObjectOf(Member(type, "ClassType")), type);
  TObject* parent = ObjectOf(Member(&lines, "ClassParent"));
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Member(parent, "ClassName").AsString(), "TStrings");
  EXPECT_EQ(ObjectOf(Member(type, "ClassParent")), parent);
  // A list inherits from its parent class and its own, a panel from neither.
  EXPECT_TRUE(Member(&lines, "InheritsFrom", {Obj(parent)}).AsBoolean());
  EXPECT_TRUE(Member(&lines, "InheritsFrom", {Obj(type)}).AsBoolean());
  EXPECT_TRUE(Member(type, "InheritsFrom", {Obj(parent)}).AsBoolean());
  EXPECT_FALSE(Member(parent, "InheritsFrom", {Obj(type)}).AsBoolean());
  EXPECT_FALSE(Member(panel.get(), "InheritsFrom", {Obj(parent)}).AsBoolean());
  EXPECT_FALSE(Member(&lines, "InheritsFrom", {Variant(0)}).AsBoolean()) << "nil";
  // Only a class value is a class; an object is an invalid cast.
  EXPECT_EQ(Failure([&] { Member(&lines, "InheritsFrom", {Obj(&other)}); }), "Invalid class typecast");
  // The root class has no parent; a class value is no object of the language's.
  TObject root;
  TObject* rootType = ObjectOf(Member(&root, "ClassType"));
  EXPECT_EQ(Member(rootType, "ClassName").AsString(), "TObject");
  EXPECT_EQ(ObjectOf(Member(&root, "ClassParent")), nullptr);
  EXPECT_THROW(Member(type, "Free"), EQXKernelException);
  EXPECT_EQ(ObjectOf(Member(&other, "ClassType")), type);
}

// A canvas over a bitmap: figures drawn by name and read back by Pixels.
TEST(CanvasMembers, DrawnFiguresReadBackByPixels) {
  TBitmap bitmap(40, 30);
  TCanvas* c = bitmap.Canvas();
  auto pixel = [&](int X, int Y) { return Member(c, "Pixels", {Variant(X), Variant(Y)}).AsInteger(); };
  auto brush = static_cast<TBrush*>(ObjectOf(Member(c, "Brush")));
  auto pen = static_cast<TPen*>(ObjectOf(Member(c, "Pen")));
  ASSERT_EQ(brush, &c->Brush());
  ASSERT_EQ(pen, &c->Pen());
  Member(brush, "Color", {}, true, Variant(int(clWhite)));
  Member(c, "FillRect", {Variant(0), Variant(0), Variant(40), Variant(30)});
  EXPECT_EQ(pixel(39, 29), clWhite);
  // Pixels written with a third value, read with two.
  Member(c, "Pixels", {Variant(10), Variant(20)}, true, Variant(int(clRed)));
  EXPECT_EQ(pixel(10, 20), clRed);
  EXPECT_EQ(bitmap.Canvas()->GetPixel(10, 20), clRed);
  // A rectangle filled with the brush, framed by the pen, its right and bottom edge left out.
  Member(brush, "Color", {}, true, Variant(int(clBlue)));
  Member(pen, "Color", {}, true, Variant(int(clLime)));
  Member(c, "Rectangle", {Variant(2), Variant(2), Variant(8), Variant(8)});
  EXPECT_EQ(pixel(2, 2), clLime);
  EXPECT_EQ(pixel(5, 5), clBlue);
  EXPECT_EQ(pixel(8, 8), clWhite);
  // A line from the pen position; PenPosY written keeps X.
  Member(pen, "Color", {}, true, Variant(int(clBlack)));
  Member(c, "MoveTo", {Variant(0), Variant(12)});
  Member(c, "LineTo", {Variant(20), Variant(12)});
  EXPECT_EQ(pixel(0, 12), clBlack);
  EXPECT_EQ(pixel(19, 12), clBlack);
  EXPECT_EQ(pixel(20, 12), clWhite) << "the end point is not drawn";
  EXPECT_EQ(Member(c, "PenPosX").AsInteger(), 20);
  Member(c, "PenPosY", {}, true, Variant(25));
  EXPECT_EQ(Member(c, "PenPosX").AsInteger(), 20);
  EXPECT_EQ(Member(c, "PenPosY").AsInteger(), 25);
  Member(c, "PenPosX", {}, true, Variant(3));
  EXPECT_EQ(c->GetPenPos().X, 3);
  EXPECT_EQ(c->GetPenPos().Y, 25);
  // FloodFill takes all four: the colour and the fill style decide what is filled.
  Member(brush, "Color", {}, true, Variant(int(clYellow)));
  Member(c, "FloodFill", {Variant(5), Variant(5), Variant(int(clBlue)), Variant(0)}); // the blue surface
  EXPECT_EQ(pixel(5, 5), clYellow);
  EXPECT_EQ(pixel(30, 5), clWhite);
  Member(brush, "Color", {}, true, Variant(int(clAqua)));
  Member(c, "FloodFill", {Variant(30), Variant(5), Variant(int(clBlack)), Variant(1)}); // up to the black line
  EXPECT_EQ(pixel(30, 5), clAqua);
  EXPECT_EQ(pixel(30, 20), clAqua) << "the line does not cross the whole width";
  EXPECT_EQ(pixel(5, 5), clAqua) << "the lime frame is no border of black";
  EXPECT_EQ(pixel(10, 12), clBlack);
  EXPECT_THROW(Member(c, "FloodFill", {Variant(1), Variant(1), Variant(0), Variant(2)}), ERangeError);
  // Text is measured in the canvas's font.
  EXPECT_GT(Member(c, "TextWidth", {Variant(std::string("WWWW"))}).AsInteger(),
            Member(c, "TextWidth", {Variant(std::string("i"))}).AsInteger());
  EXPECT_GT(Member(c, "TextHeight", {Variant(std::string("Ag"))}).AsInteger(), 0);
}

TEST(CanvasMembers, PicturesLocksHandlesAndToolsWritten) {
  TBitmap bitmap(20, 20);
  TCanvas* c = bitmap.Canvas();
  c->Brush().SetColor(clWhite);
  c->FillRect(Rect(0, 0, 20, 20));
  // Draw and StretchDraw take a picture; anything else is an invalid cast, nil draws nothing.
  TBitmap dot(2, 2);
  dot.Canvas()->Brush().SetColor(clRed);
  dot.Canvas()->FillRect(Rect(0, 0, 2, 2));
  TPicture picture;
  picture.SetGraphic(&dot);
  Member(c, "Draw", {Variant(4), Variant(4), Obj(&picture)});
  EXPECT_EQ(c->GetPixel(5, 5), clRed);
  EXPECT_EQ(c->GetPixel(6, 6), clWhite);
  Member(c, "StretchDraw", {Variant(10), Variant(10), Variant(20), Variant(20), Obj(&picture)});
  EXPECT_EQ(c->GetPixel(19, 19), clRed);
  Member(c, "Draw", {Variant(0), Variant(0), Variant(0)});
  TStringList notAPicture;
  EXPECT_EQ(Failure([&] { Member(c, "Draw", {Variant(0), Variant(0), Obj(&notAPicture)}); }), "Invalid class typecast");
  // Locks count.
  Member(c, "Lock");
  EXPECT_TRUE(Member(c, "TryLock").AsBoolean());
  EXPECT_EQ(Member(c, "LockCount").AsInteger(), 2);
  Member(c, "UnLock");
  Member(c, "UnLock");
  Member(c, "UnLock");
  EXPECT_EQ(Member(c, "LockCount").AsInteger(), 0);
  // Brush and Pen written take a copy of the tool given; another kind is an invalid cast.
  TBrush green;
  green.SetColor(clGreen);
  Member(c, "Brush", {}, true, Obj(&green));
  EXPECT_EQ(c->Brush().GetColor(), clGreen);
  EXPECT_NE(&c->Brush(), &green);
  TPen wide;
  wide.SetWidth(4);
  Member(c, "Pen", {}, true, Obj(&wide));
  EXPECT_EQ(c->Pen().GetWidth(), 4);
  EXPECT_EQ(Failure([&] { Member(c, "Pen", {}, true, Obj(&green)); }), "Invalid class typecast");
  // Handles are the objects' own: a pen written with another pen's handle takes its settings.
  TPen thin;
  const int wideHandle = Member(&wide, "Handle").AsInteger();
  EXPECT_NE(wideHandle, 0);
  EXPECT_EQ(Member(&wide, "Handle").AsInteger(), wideHandle);
  Member(&thin, "Handle", {}, true, Variant(wideHandle));
  EXPECT_EQ(thin.GetWidth(), 4);
  TBrush plain;
  Member(&plain, "Handle", {}, true, Member(&green, "Handle"));
  EXPECT_EQ(plain.GetColor(), clGreen);
  EXPECT_EQ(Failure([&] { Member(&plain, "Handle", {}, true, Variant(wideHandle)); }), "Invalid class typecast");
  EXPECT_THROW(Member(&plain, "Handle", {}, true, Variant(987654)), EInvalidCast) << "no such handle";
  // A canvas keeps its device.
  const Variant own = Member(c, "Handle");
  Member(c, "Handle", {}, true, own);
  TBitmap another(2, 2);
  EXPECT_THROW(Member(c, "Handle", {}, true, Member(another.Canvas(), "Handle")), EInvalidOperation);
}

// A windowed control's brush follows its colour; the brush written paints the
// background, which the form's image shows while Color stays.
TEST(FormMembers, BrushCanvasAndTheFormImageReadByAnOutsideProgram) {
  TOwned<TForm> form(new TForm(nullptr, 0));
  form->SetBounds(0, 0, 160, 120);
  form->SetClientWidth(120);
  form->SetClientHeight(80);
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(60, 40, 40, 20);
  panel->SetColor(clBlue);
  auto* brush = static_cast<TBrush*>(ObjectOf(Member(form.get(), "Brush")));
  ASSERT_EQ(brush, form->Brush());
  EXPECT_EQ(Member(brush, "Color").AsInteger(), clBtnFace);
  form->SetColor(clYellow);
  EXPECT_EQ(Member(brush, "Color").AsInteger(), clYellow) << "the brush follows Color";
  Member(brush, "Color", {}, true, Variant(int(clRed)));
  EXPECT_EQ(form->Color(), clYellow) << "Color stays";
  // The canvases of the form and of a control that paints itself.
  EXPECT_EQ(ObjectOf(Member(form.get(), "Canvas")), form->Canvas());
  EXPECT_EQ(ObjectOf(Member(panel, "Canvas")), panel->Canvas());
  EXPECT_EQ(Member(form->Canvas(), "ClassName").AsString(), "TCanvas");
  form->Show();

  // The image: a picture of the client area that the program owns.
  TObject* image = ObjectOf(Member(form.get(), "GetFormImage"));
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->Is<TPicture>());
  EXPECT_TRUE(IsLanguageOwned(image));
  EXPECT_EQ(Member(image, "Width").AsInteger(), 120);
  EXPECT_EQ(Member(image, "Height").AsInteger(), 80);
  // Kept among the test pictures to be looked at.
  const std::string file = qx::test::PicturePath("integration_form_image.bmp");
  std::remove(file.c_str());
  Member(image, "SaveToFile", {Variant(file)});
  const void* ref = ObjectReference(image);
  Member(image, "Free");
  EXPECT_EQ(ReferencedObject(ref), nullptr);
  // ImageMagick reads the saved file: its size, the brush's red background and the blue panel.
  EXPECT_EQ(Output("identify -format '%w %h' '" + file + "'"), "120 80");
  auto colourAt = [&](int X, int Y) {
    return Output("convert '" + file + "' -format '%[pixel:p{" + std::to_string(X) + "," + std::to_string(Y) +
                  "}]' info:");
  };
  EXPECT_EQ(colourAt(5, 5), "srgb(255,0,0)");
  EXPECT_EQ(colourAt(80, 50), "srgb(0,0,255)");
  EXPECT_EQ(colourAt(119, 79), "srgb(255,0,0)");
  // The form's own components are not the program's to free.
  EXPECT_THROW(Member(form->Canvas(), "Free"), EQXKernelException);
}

// Print puts the form's image on a page of the current printer, here a PDF
// file that poppler's pdfimages takes apart and ImageMagick reads.
TEST(FormMembers, PrintPutsTheFormsImageOnAPage) {
  TOwned<TForm> form(new TForm(nullptr, 0));
  form->SetBounds(0, 0, 160, 120);
  form->SetClientWidth(120);
  form->SetClientHeight(80);
  form->SetColor(clYellow);
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(60, 40, 40, 20);
  panel->SetColor(clBlue);
  form->Show();
  const std::string pdf = qx::test::PicturePath("integration_form_print.pdf");
  const std::string images = qx::test::PicturePath("integration_form_print");
  std::remove(pdf.c_str());
  std::remove((images + "-000.png").c_str());
  std::unique_ptr<TPrinter> printer(new TPrinter);
  printer->OutputFileName = pdf;
  TPrinter* before = SetPrinter(printer.get());
  Member(form.get(), "Print");
  SetPrinter(before);
  EXPECT_FALSE(printer->Printing());
  EXPECT_EQ(Output("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'"), "1");
  ASSERT_EQ(Output("pdfimages -png '" + pdf + "' '" + images + "' && echo done"), "done");
  // The image at the client area's size, printed at the screen's resolution.
  EXPECT_EQ(Output("pdfimages -list '" + pdf + "' | awk 'NR == 3 {print $4, $5, $13, $14}'"), "120 80 96 96");
  // The picture may be stored compressed with loss: its colours within a few steps.
  const std::string png = images + "-000.png";
  auto near = [&](int X, int Y, int R, int G, int B) -> std::string {
    const std::string seen =
        Output("convert '" + png + "' -format '%[fx:int(255*p{" + std::to_string(X) + "," + std::to_string(Y) +
               "}.r)] %[fx:int(255*p{" + std::to_string(X) + "," + std::to_string(Y) + "}.g)] %[fx:int(255*p{" +
               std::to_string(X) + "," + std::to_string(Y) + "}.b)]' info:");
    int r = -1, g = -1, b = -1;
    std::sscanf(seen.c_str(), "%d %d %d", &r, &g, &b);
    return std::abs(r - R) <= 8 && std::abs(g - G) <= 8 && std::abs(b - B) <= 8 ? "" : seen;
  };
  EXPECT_EQ(near(10, 10, 255, 255, 0), "") << "the form's yellow";
  EXPECT_EQ(near(80, 50, 0, 0, 255), "") << "the blue panel";
  EXPECT_EQ(near(110, 70, 255, 255, 0), "");
}

// The designer a form is designed with: read, taken away and given back; a
// form takes only the designer that designs it, so no form keeps one that goes
// with another form. Files dropped from the desktop are taken once DropTarget is on.
TEST(FormMembers, TheDesignerOfTheFormAndWhetherItTakesDroppedFiles) {
  TOwned<TForm> form(new TForm(nullptr, 0)), other(new TForm(nullptr, 0));
  EXPECT_EQ(Member(form.get(), "Designer").AsInt64(), 0);
  TOwned<qxkit::TRTDesigner> designer(new qxkit::TRTDesigner);
  designer->SetForm(form.get());
  ASSERT_EQ(form->Designer(), designer.get());
  EXPECT_EQ(ObjectOf(Member(form.get(), "Designer")), designer.get());
  Member(form.get(), "Designer", {}, true, Variant(0));
  EXPECT_EQ(form->Designer(), nullptr);
  Member(form.get(), "Designer", {}, true, Obj(designer.get()));
  EXPECT_EQ(form->Designer(), designer.get());
  TStringList lines;
  EXPECT_EQ(Failure([&] { Member(other.get(), "Designer", {}, true, Obj(designer.get())); }), "Invalid class typecast");
  EXPECT_EQ(Failure([&] { Member(form.get(), "Designer", {}, true, Obj(&lines)); }), "Invalid class typecast");
  EXPECT_EQ(other->Designer(), nullptr);
  EXPECT_EQ(form->Designer(), designer.get());
  designer.reset();
  EXPECT_EQ(form->Designer(), nullptr) << "the designer leaves its form when it goes";

  EXPECT_FALSE(Member(other.get(), "DropTarget").AsBoolean());
  Member(other.get(), "DropTarget", {}, true, Variant(true));
  EXPECT_TRUE(Member(other.get(), "DropTarget").AsBoolean());
  EXPECT_TRUE(other->DropTarget());
  Member(other.get(), "DropTarget", {}, true, Variant(false));
  EXPECT_FALSE(other->DropTarget());
}

TEST(FormMembers, CancelModeInPlaceControlAndScrollingRanges) {
  TOwned<TForm> form(new TForm(nullptr, 0));
  form->SetBounds(0, 0, 300, 200);
  auto* combo = new TComboBox(form.get());
  combo->SetParent(form.get());
  combo->Items()->Add("One");
  auto* button = new TButton(form.get());
  button->SetParent(form.get());
  form->Show();
  form->SetActiveControl(combo);
  // The active control's list closes when another control's mode ends, not its own.
  combo->SetDroppedDown(true);
  ASSERT_TRUE(combo->DroppedDown());
  Member(form.get(), "SendCancelMode", {Obj(combo)});
  EXPECT_TRUE(combo->DroppedDown());
  Member(form.get(), "SendCancelMode", {Obj(button)});
  EXPECT_FALSE(combo->DroppedDown());
  // A mouse capture of the active control ends too.
  form->SetActiveControl(button);
  button->SetMouseCapture(true);
  Member(form.get(), "SendCancelMode", {Variant(0)});
  EXPECT_FALSE(button->MouseCapture());
  TStringList lines;
  EXPECT_EQ(Failure([&] { Member(form.get(), "SendCancelMode", {Obj(&lines)}); }), "Invalid class typecast");

  // The in-place control is kept as written and forgotten when it goes.
  auto* host = new TPanel(form.get());
  Member(form.get(), "ActiveOleControl", {}, true, Obj(host));
  EXPECT_EQ(ObjectOf(Member(form.get(), "ActiveOleControl")), host);
  EXPECT_EQ(Failure([&] { Member(form.get(), "ActiveOleControl", {}, true, Obj(&lines)); }), "Invalid class typecast");
  host->Free();
  EXPECT_EQ(Member(form.get(), "ActiveOleControl").AsInt64(), 0);

  // A scrolling box's ranges wait while auto-ranging is off; ScrollInView brings a child in.
  auto* box = new TScrollBox(form.get());
  box->SetParent(form.get());
  box->SetBounds(0, 0, 100, 100);
  auto* far = new TPanel(form.get());
  far->SetParent(box);
  far->SetBounds(10, 10, 20, 20);
  box->CalcAutoRange();
  Member(box, "DisableAutoRange");
  Member(box, "DisableAutoRange");
  far->SetBounds(10, 300, 20, 20);
  EXPECT_LT(box->VertScrollBar()->Range(), 300);
  Member(box, "EnableAutoRange");
  EXPECT_LT(box->VertScrollBar()->Range(), 300) << "one disable still holds";
  Member(box, "EnableAutoRange");
  EXPECT_EQ(box->VertScrollBar()->Range(), 320);
  Member(box, "ScrollInView", {Obj(far)});
  EXPECT_GT(box->VertScrollBar()->Position(), 0);
  EXPECT_GE(far->Top(), 0);
  EXPECT_LE(far->Top() + far->Height(), box->ClientHeight());
  EXPECT_EQ(Failure([&] { Member(box, "ScrollInView", {Obj(&lines)}); }), "Invalid class typecast");
}

// A picture's graphic as an object: read as the class asked for, written as a
// copy; graphic classes registered and taken back through class values.
TEST(PictureMembers, GraphicsAsObjectsAndGraphicClassesAsValues) {
  TPicture picture;
  auto* bitmap = static_cast<TBitmap*>(ObjectOf(Member(&picture, "Bitmap")));
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap, picture.GetGraphic());
  EXPECT_EQ(Member(bitmap, "ClassName").AsString(), "TBitmap");
  EXPECT_FALSE(IsLanguageOwned(bitmap));
  EXPECT_THROW(Member(bitmap, "Free"), EQXKernelException) << "the picture's own";
  bitmap->SetSize(6, 4);
  bitmap->Canvas()->Brush().SetColor(clRed);
  bitmap->Canvas()->FillRect(Rect(0, 0, 6, 4));
  // Its canvas is a canvas like any other.
  EXPECT_EQ(Member(bitmap->Canvas(), "Pixels", {Variant(5), Variant(3)}).AsInteger(), clRed);
  EXPECT_EQ(Member(&picture, "Width").AsInteger(), 6);
  // Graphic answers what the picture holds; Icon and MetaFile make it one of theirs.
  EXPECT_EQ(ObjectOf(Member(&picture, "Graphic")), bitmap);
  TPicture other;
  Member(&other, "Graphic", {}, true, Obj(bitmap));
  ASSERT_NE(other.GetGraphic(), nullptr);
  EXPECT_NE(other.GetGraphic(), bitmap) << "a copy";
  EXPECT_EQ(other.GetWidth(), 6);
  TObject* icon = ObjectOf(Member(&other, "Icon"));
  ASSERT_TRUE(icon && icon->Is<TIcon>());
  const Variant iconClass = Member(icon, "ClassType"); // the icon goes with the next graphic
  TObject* meta = ObjectOf(Member(&other, "MetaFile"));
  EXPECT_TRUE(meta && meta->Is<TMetafile>());
  EXPECT_EQ(Failure([&] { Member(&other, "Icon", {}, true, Obj(bitmap)); }), "Invalid class typecast");
  Member(&other, "Bitmap", {}, true, Obj(bitmap));
  EXPECT_EQ(other.GetHeight(), 4);
  // Assign takes a picture or a graphic.
  TPicture third;
  Member(&third, "Assign", {Obj(bitmap)});
  EXPECT_EQ(third.GetWidth(), 6);
  TStringList lines;
  EXPECT_EQ(Failure([&] { Member(&third, "Assign", {Obj(&lines)}); }), "Invalid class typecast");
  Member(&third, "Assign", {Variant(0)});
  EXPECT_EQ(third.GetGraphic(), nullptr);

  // A brush keeps a copy of the pattern written, so the program may free its bitmap.
  TBrush brush;
  TObject* b2 = TBitmap::StaticClass()->Create(nullptr);
  static_cast<TBitmap*>(b2)->SetSize(8, 8);
  Member(&brush, "Bitmap", {}, true, Obj(b2));
  b2->Free();
  TObject* pattern = ObjectOf(Member(&brush, "Bitmap"));
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(static_cast<TBitmap*>(pattern)->GetWidth(), 8);
  TBrush copy;
  copy.Assign(brush);
  Member(&brush, "Bitmap", {}, true, Variant(0));
  EXPECT_EQ(brush.GetBitmap(), nullptr);
  EXPECT_EQ(copy.GetBitmap()->GetWidth(), 8) << "the copy keeps the pattern it shares";

  // A bitmap loads a file by name.
  const std::string file = qx::test::PicturePath("integration_picture_members.bmp");
  picture.SaveToFile(file);
  TBitmap loaded;
  Member(&loaded, "LoadFromFile", {Variant(file)});
  EXPECT_EQ(loaded.GetWidth(), 6);

  // Graphic classes by their class values, for every picture: a file extension and a clipboard
  // format registered, and all of the class's formats taken back (then given back for the run).
  const std::vector<TFileFormat> saved = FileFormats();
  Member(&picture, "RegisterFileFormat", {Variant(std::string("qxi")), Variant(std::string("Test icons")), iconClass});
  ASSERT_NE(FindFileFormat("QXI"), nullptr);
  EXPECT_EQ(FindFileFormat("qxi")->ClassName, "TIcon");
  std::unique_ptr<TGraphic> made(FindFileFormat("qxi")->Create());
  EXPECT_TRUE(made && made->Is<TIcon>());
  EXPECT_NE(GraphicFilter().find("Test icons (*.qxi)|*.qxi"), std::string::npos);
  // By a resource number: a program has no string resources, so the description is empty.
  Member(&picture, "RegisterFileFormatRes", {Variant(std::string("qxr")), Variant(4001), iconClass});
  ASSERT_NE(FindFileFormat("qxr"), nullptr);
  EXPECT_EQ(FindFileFormat("qxr")->ClassName, "TIcon");
  EXPECT_EQ(FindFileFormat("qxr")->Description, "");
  EXPECT_NE(GraphicFilter().find("| (*.qxr)|*.qxr"), std::string::npos);
  EXPECT_EQ(Failure([&] {
              Member(&picture, "RegisterFileFormatRes", {Variant(std::string("qxs")), Variant(1), Obj(bitmap)});
            }),
            "Invalid class typecast");
  EXPECT_TRUE(Member(&picture, "SupportsClipboardFormat", {Variant(2)}).AsBoolean());
  EXPECT_FALSE(Member(&picture, "SupportsClipboardFormat", {Variant(49999)}).AsBoolean());
  Member(&picture, "RegisterClipboardFormat", {Variant(49999), iconClass});
  EXPECT_TRUE(Member(&picture, "SupportsClipboardFormat", {Variant(49999)}).AsBoolean());
  Member(&picture, "UnregisterGraphicClass", {iconClass});
  EXPECT_FALSE(Member(&picture, "SupportsClipboardFormat", {Variant(49999)}).AsBoolean());
  EXPECT_EQ(FindFileFormat("qxi"), nullptr);
  EXPECT_EQ(FindFileFormat("ico"), nullptr);
  EXPECT_TRUE(Member(&picture, "SupportsClipboardFormat", {Variant(2)}).AsBoolean()) << "the bitmap's stays";
  for (const TFileFormat& f : saved)
    if (f.ClassName == "TIcon") RegisterFileFormat(f.Extension, f.Description, f.ClassName, f.Create);
  ASSERT_NE(FindFileFormat("ico"), nullptr);
  // Only a class value of a graphic class that makes instances.
  EXPECT_EQ(Failure([&] { Member(&picture, "UnregisterGraphicClass", {Obj(bitmap)}); }), "Invalid class typecast");
  EXPECT_EQ(Failure([&] { Member(&picture, "UnregisterGraphicClass", {Member(&lines, "ClassType")}); }),
            "Invalid class typecast");
  EXPECT_EQ(Failure([&] { Member(&picture, "UnregisterGraphicClass", {Member(bitmap, "ClassParent")}); }),
            "Invalid class typecast")
      << "the abstract graphic";
}

TEST(StandardMembers, TheMainMenuKeepsTheInPlaceMenuHandle) {
  TOwned<TMainMenu> menu(new TMainMenu(nullptr));
  EXPECT_EQ(menu->Ole2MenuHandle(), 0u);
  Member(menu.get(), "SetOle2MenuHandle", {Variant(4711)});
  EXPECT_EQ(menu->Ole2MenuHandle(), 4711u);
}

} // namespace
