// Fields dropped from a field list box over a DBF table: the control per
// field class, the column on a form, rows on a report form, what is refused,
// and a creation that fails half way.
#include <gtest/gtest.h>

#include <memory>

#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "db/session.h"
#include "forms/qximage.h"
#include "forms/qxmemo.h"
#include "grids/qxedits.h"
#include "qx/testsupport.h"
#include "qxfw/qxlistbox.h"
#include "reports/qxcomps.h"
#include "ui/dragmsg.h"
#include "forms/qxforms.h"
#include "kit/rtdesign.h"
#include "rtl/contnrs.h"
#include "product/fielddrop.h"
#include "product/qxdesigner.h"
#include "productform.h"

using namespace qxproduct;

namespace {

// Makes what it is asked for where it is asked (the product designer's creation
// by call), and fails on the call numbered FailAt.
class TCreatingDesigner : public qxkit::TRTDesigner {
 public:
  TComponent* CreateComponent(TClass Class, TComponent* Parent, int Left, int Top, int, int) override {
    if (++Calls == FailAt) throw Exception("Can't add component in a non-visible layer!");
    auto* c = static_cast<TControl*>(Class->Create(Form()));
    c->SetName(UniqueName(Class->Name.substr(1)));
    c->SetParent(static_cast<TWinControl*>(Parent));
    c->SetBounds(Left, Top, c->Width(), c->Height());
    return c;
  }
  int Calls = 0;
  int FailAt = 0;
};

// The field list: its table, and the fields of the selected rows.
class TFieldList : public qxfw::TQXListBox {
 public:
  using qxfw::TQXListBox::TQXListBox;
  void WndProc(TMessage& M) override {
    if (M.Msg == qxfw::QXLB_GETSELFIELDS) {
      auto* list = reinterpret_cast<TList*>(M.LParam);
      for (const std::string& name : Chosen)
        list->Add(static_cast<TObject*>(static_cast<TDataSet*>(DataSet())->FieldByName(name)));
      list->Add(this); // not a field: left out
      return;
    }
    if (M.Msg == qxfw::QXLB_GETDATASET) {
      M.Result = LRESULT(static_cast<TQXDataset*>(static_cast<TQXTable*>(DataSet())));
      return;
    }
    qxfw::TQXListBox::WndProc(M);
  }
  std::vector<std::string> Chosen;
};

// A report form as the drop sees it.
class TReportLikeForm : public qxforms::TQXForm, public IQXReportFormLayout {
 public:
  using qxforms::TQXForm::TQXForm;
  int ReportPageWidth() override { return PageWidth; }
  int FieldGap() override { return Gap; }
  int PageWidth = 0, Gap = 8;
};

// ORDERS.DBF (CODE, QTY, PAID, NOTE, DUE) opened as the family's table on a form of its own.
struct TOrdersTable {
  qx::test::ScratchDir Scratch{"fielddrop"};
  TForm* Source = nullptr;
  TQXTable* Table = nullptr;
  TOrdersTable() {
    InitApplication();
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch / "engine.cfg");
    ::Session()->Config().Load();
    {
      std::unique_ptr<TTable> t(new TTable(nullptr));
      t->SetDatabaseName(Scratch.Path());
      t->SetTableName("ORDERS");
      t->FieldDefs()->Add("CODE", ftString, 6);
      t->FieldDefs()->Add("QTY", ftFloat, 0);
      t->FieldDefs()->Add("PAID", ftBoolean, 0);
      t->FieldDefs()->Add("NOTE", ftMemo, 0);
      t->FieldDefs()->Add("DUE", ftDate, 0);
      t->CreateTable();
    }
    Source = new TForm(Application, 0);
    Source->SetBounds(700, 100, 200, 300);
    Table = new TQXTable(Source);
    Table->SetName("ORDERS");
    Table->SetDatabaseName(Scratch.Path());
    Table->SetTableName("ORDERS");
    Table->Open();
  }
  ~TOrdersTable() {
    Source->Free();
    FreeDatabaseManagers();
  }
};

class FieldDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    table = orders.Table;
    list = new TFieldList(orders.Source);
    list->SetParent(orders.Source);
    list->SetDataSet(table);
  }
  void TearDown() override {
    if (d) d->Free();
    if (form) form->Free();
  }
  template <class F = qxforms::TQXForm>
  F* Design() {
    auto* f = new F(Application);
    form = f;
    f->SetStoreName("Fields");
    f->SetBounds(100, 100, 600, 400);
    d = new TCreatingDesigner;
    d->SetForm(f);
    return f;
  }
  // Sends one drag stage of the list's chosen fields at a point of the target.
  bool Drag(TControl* target, TDragMessage stage, TPoint at, LRESULT* result = nullptr) {
    TDragRec rec;
    rec.Pos = target->ClientToScreen(at);
    rec.Source = list;
    TMessage m{CM_DRAG, WPARAM(stage), LPARAM(&rec), 0};
    bool handled = DropDataSetFields(d, target, m);
    if (result) *result = m.Result;
    return handled;
  }
  std::vector<TControl*> Made(TWinControl* parent) {
    std::vector<TControl*> out;
    // The designer's handles have no owner.
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (parent->Controls(i)->Owner() == form) out.push_back(parent->Controls(i));
    return out;
  }

  TOrdersTable orders;
  TQXTable* table = nullptr;
  TFieldList* list = nullptr;
  TForm* form = nullptr;
  TCreatingDesigner* d = nullptr;
};

} // namespace

TEST(FieldControls, OneControlClassPerFieldClass) {
  struct Case {
    TField* Field;
    TClass OnForm, OnReport;
  } cases[] = {
      {new TGraphicField(nullptr), qxforms::TQXImage::StaticClass(), qxreports::TQXRptImage::StaticClass()},
      {new TMemoField(nullptr), qxforms::TQXMemo::StaticClass(), qxreports::TQXRptMemo::StaticClass()},
      {new TBooleanField(nullptr), qxgrids::TQXEdit::StaticClass(), qxreports::TQXRptCheck::StaticClass()},
      {new TStringField(nullptr), qxgrids::TQXEdit::StaticClass(), qxreports::TQXRptField::StaticClass()},
      {new TFloatField(nullptr), qxgrids::TQXEdit::StaticClass(), qxreports::TQXRptField::StaticClass()},
      {new TDateField(nullptr), qxgrids::TQXEdit::StaticClass(), qxreports::TQXRptField::StaticClass()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldControlClass(c.Field, false), c.OnForm) << c.Field->ClassName();
    EXPECT_EQ(FieldControlClass(c.Field, true), c.OnReport) << c.Field->ClassName();
    c.Field->Free();
  }
}

TEST_F(FieldDrop, ThreeFieldsOnAFormMakeBoundEditsFourPixelsApart) {
  TForm* f = Design();
  list->Chosen = {"CODE", "QTY", "PAID"};
  LRESULT result = 0;
  for (TDragMessage stage : {dmDragEnter, dmDragMove, dmDragLeave}) {
    EXPECT_TRUE(Drag(f, stage, {100, 40}, &result)) << int(stage);
    EXPECT_EQ(result, 1);
  }
  EXPECT_FALSE(Drag(f, dmDragCancel, {100, 40}));
  EXPECT_FALSE(Drag(f, dmFindTarget, {100, 40}));
  EXPECT_TRUE(f->ComponentCount() == 0 || Made(f).empty());
  ASSERT_TRUE(Drag(f, dmDragDrop, {100, 40}, &result));
  EXPECT_EQ(result, 1);
  std::vector<TControl*> made = Made(f);
  ASSERT_EQ(made.size(), 3u);
  int top = 40;
  const char* fields[] = {"CODE", "QTY", "PAID"};
  for (size_t i = 0; i < 3; ++i) {
    auto* edit = dynamic_cast<qxgrids::TQXEdit*>(made[i]);
    ASSERT_NE(edit, nullptr) << i;
    EXPECT_EQ(edit->Left(), 100);
    EXPECT_EQ(edit->Top(), top);
    EXPECT_EQ(edit->DataSet(), table);
    EXPECT_EQ(edit->DataField(), fields[i]);
    top += edit->Height() + 4;
  }
  // The first is selected.
  TComponentList selection(false);
  d->GetSelections(&selection);
  ASSERT_EQ(selection.Count(), 1);
  EXPECT_EQ(selection.Items(0), made[0]);
}

TEST_F(FieldDrop, GridsControlsWithoutChildrenAndListsWithoutATableAreRefused) {
  TForm* f = Design();
  auto* button = new TButton(f);
  button->SetParent(f);
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(300, 10, 200, 200);
  list->Chosen = {"CODE"};
  EXPECT_FALSE(Drag(button, dmDragDrop, {1, 1}));
  // A panel takes children: the drop lands in it.
  EXPECT_TRUE(Drag(panel, dmDragDrop, {10, 10}));
  ASSERT_EQ(Made(panel).size(), 1u);
  EXPECT_EQ(Made(panel)[0]->Left(), 10);
  list->SetDataSet(nullptr);
  EXPECT_FALSE(Drag(f, dmDragEnter, {1, 1}));
  EXPECT_FALSE(DropDataSetFields(nullptr, f, *std::make_unique<TMessage>()));
}

TEST_F(FieldDrop, AFailedCreationEndsTheDropAndKeepsWhatWasMade) {
  TForm* f = Design();
  d->FailAt = 3;
  list->Chosen = {"CODE", "QTY", "PAID"};
  EXPECT_THROW(Drag(f, dmDragDrop, {20, 20}), Exception);
  EXPECT_EQ(Made(f).size(), 2u);
}

TEST_F(FieldDrop, OnAReportFormFieldsFlowIntoRowsNoWiderThanThePage) {
  auto* f = Design<TReportLikeForm>();
  list->Chosen = {"CODE", "QTY", "DUE"};
  // No page width: every control after the first starts a row below the last.
  ASSERT_TRUE(Drag(f, dmDragDrop, {30, 20}));
  std::vector<TControl*> made = Made(f);
  ASSERT_EQ(made.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_NE(dynamic_cast<qxreports::TQXRptField*>(made[i]), nullptr);
    EXPECT_EQ(made[i]->Left(), 30);
    if (i) { EXPECT_EQ(made[i]->Top(), made[i - 1]->Top() + made[i - 1]->Height()); }
  }
  auto* qty = static_cast<qxreports::TQXRptField*>(made[1]);
  EXPECT_EQ(qty->Alignment(), taRightJustify);
  EXPECT_EQ(static_cast<qxreports::TQXRptField*>(made[0])->Alignment(), taLeftJustify);
  // A date field gets at least 11 average characters.
  TBitmap probe;
  probe.SetSize(1, 1);
  EXPECT_GE(made[2]->Width(), 11 * probe.Canvas()->GetTextMetrics().tmAveCharWidth);
  for (TControl* c : made) c->Free();

  // A wide page: the text fields share a row, FieldGap apart; a boolean field
  // is a check box placed right after its neighbour.
  f->PageWidth = 2000;
  list->Chosen = {"CODE", "QTY", "PAID"};
  ASSERT_TRUE(Drag(f, dmDragDrop, {30, 20}));
  made = Made(f);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[1]->Left(), made[0]->Left() + made[0]->Width() + 8);
  EXPECT_EQ(made[1]->Top(), 20);
  ASSERT_NE(dynamic_cast<qxreports::TQXRptCheck*>(made[2]), nullptr);
  EXPECT_EQ(made[2]->Left(), made[1]->Left() + made[1]->Width());
  EXPECT_EQ(made[2]->Top(), 20);
  const int w0 = made[0]->Width();
  for (TControl* c : made) c->Free();

  // The second text field fits only while the page is wider than its right
  // edge after the gap (the fit test counts 4 pixels more).
  struct Case {
    int PageWidth;
    bool SameRow;
  } cases[] = {{30 + w0 + 4 + 8 + w0, false}, {30 + w0 + 4 + 8 + w0 + 1, true}};
  for (const Case& k : cases) {
    f->PageWidth = k.PageWidth;
    list->Chosen = {"CODE", "CODE"};
    ASSERT_TRUE(Drag(f, dmDragDrop, {30, 20}));
    made = Made(f);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1]->Left(), k.SameRow ? 30 + w0 + 8 : 30) << k.PageWidth;
    EXPECT_EQ(made[1]->Top(), k.SameRow ? 20 : 20 + made[0]->Height()) << k.PageWidth;
    for (TControl* c : made) c->Free();
  }
}

// As a person does it: a press on the field list of a real list box, moves
// over the form in design and a release; the drag manager asks the form, its
// product designer takes the drop and makes the edits.
class ProductFieldDrop : public producttest::ProductForm {
 protected:
  TOrdersTable orders;
};

TEST_F(ProductFieldDrop, DraggedFieldsBecomeEditsOnTheDesignedForm) {
  Design();
  d->DesignOperations =
      qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
  d->SnapToGrid = false;
  auto* fields = new qxfw::TQXListBox(orders.Source);
  fields->SetParent(orders.Source);
  fields->SetBounds(0, 0, 150, 200);
  fields->SetMultiSelect(true);
  for (const char* name : {"CODE", "QTY", "PAID", "NOTE"}) fields->Items()->Add(name);
  fields->SetDataSet(orders.Table);
  for (int i : {0, 1, 2}) fields->SetSelected(i, true);
  orders.Source->Show();
  // The press starts the drag; moves over the form; the release drops.
  auto to = [&](TPoint formPoint) {
    TPoint screen = form->ClientToScreen(formPoint);
    TPoint p = fields->ScreenToClient(screen);
    return MAKELPARAM(p.X, p.Y);
  };
  fields->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  fields->BeginDrag(true);
  ASSERT_TRUE(fields->Dragging());
  fields->Perform(WM_MOUSEMOVE, MK_LBUTTON, to({240, 150}));
  fields->Perform(WM_MOUSEMOVE, MK_LBUTTON, to({250, 160}));
  fields->Perform(WM_LBUTTONUP, 0, to({250, 160}));
  EXPECT_FALSE(fields->Dragging());
  std::vector<qxgrids::TQXEdit*> edits;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* e = dynamic_cast<qxgrids::TQXEdit*>(form->Components(i))) edits.push_back(e);
  ASSERT_EQ(edits.size(), 3u);
  const char* names[] = {"CODE", "QTY", "PAID"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(edits[i]->Parent(), form);
    EXPECT_EQ(edits[i]->Left(), 250);
    EXPECT_EQ(edits[i]->DataField(), names[i]);
    EXPECT_EQ(edits[i]->DataSet(), orders.Table);
    if (i) { EXPECT_EQ(edits[i]->Top(), edits[i - 1]->Top() + edits[i - 1]->Height() + 4); }
    // Each is on the current layer and recorded as the designer records insertions.
    EXPECT_EQ(d->ComponentLayer(edits[i]), 0);
  }
  EXPECT_EQ(edits[0]->Top(), 160);
  EXPECT_TRUE(d->IsSelected(edits[0]));
  // While the tab order is edited (the extras off) a drop does nothing.
  qxproduct::SetDesignerExtrasEnabled(false);
  fields->BeginDrag(true);
  fields->Perform(WM_MOUSEMOVE, MK_LBUTTON, to({100, 200}));
  fields->Perform(WM_LBUTTONUP, 0, to({100, 200}));
  int count = 0;
  for (int i = 0; i < form->ComponentCount(); ++i)
    count += dynamic_cast<qxgrids::TQXEdit*>(form->Components(i)) != nullptr;
  EXPECT_EQ(count, 3);
}
