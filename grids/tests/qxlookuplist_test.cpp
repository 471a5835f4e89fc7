// The lookup list over a dBASE table: locating its value by seek, soft seek or field
// search, incremental search with the Range prefix and the pop-up's caption, the key
// range restored on exit, captions, table changes and the streamed column widths.
#include "grids/qxlookuplist.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "forms/qxforms.h"
#include "grids/qxtrigger.h"
#include "codestable.h"
#include "gridstest.h"
#include "db/memds.h"
#include "host/qxmethods.h"
#include "qxfw/qxdialogs.h"
#include "rtl/filer.h"
#include "ui/forms.h"

using namespace qxgrids;
using gridstest::TCodesTable;

namespace {

void Type(TWinControl* C, const std::string& Text) {
  for (char ch : Text) C->Perform(WM_CHAR, uint8_t(ch), 0);
}

} // namespace

TEST(LookupList, LocatesByIndexOrByFieldSearch) {
  for (bool indexed : {true, false}) {
    TCodesTable t(indexed);
    TQXLookupList* l = t.List();
    const struct {
      bool exact, autoCheck;
      const char* value;
      bool found;
      const char *atIndexed, *atByField; // the current code afterwards, "" for any
    } cases[] = {
        {false, true, "", false, "0101", "0200"},   // an empty value is never searched: the first record
        {true, true, "0123", true, "0123", "0123"}, // exact
        {true, true, "0125", false, "", ""},        // exact, missing: no move to the first
        {false, true, "012", true, "0123", "0124"}, // the nearest key, or the first prefix in record order
        {true, false, "zzzz", true, "", ""},        // exact without AutoCheck counts as found
        {false, true, "02", true, "0200", "0200"},  // prefix
    };
    for (const auto& c : cases) {
      l->Exact = c.exact;
      l->AutoCheck = c.autoCheck;
      t.Table->Last();
      l->SetValue(c.value);
      EXPECT_EQ(l->IndexMode(), indexed);
      EXPECT_TRUE(l->LocateMode());
      EXPECT_EQ(l->Foundvalue(), c.found) << c.value << (indexed ? " indexed" : " by field");
      const std::string at = indexed ? c.atIndexed : c.atByField;
      if (!at.empty()) { EXPECT_EQ(t.Code(), at) << c.value; }
      EXPECT_EQ(l->Value(), c.value);
    }
    // A value not found without Exact goes to the first record.
    l->Exact = false;
    l->SetValue("zzzz");
    EXPECT_EQ(t.Code(), indexed ? "0101" : "0200");
  }
}

TEST(LookupList, IncrementalSearchWithRangePrefixAndCaption) {
  gridstest::RequireEngine();
  TCodesTable t;
  auto* trigger = new Ttrigger(t.Form);
  trigger->SetParent(t.Form);
  auto* popup = new TinplaceFrmDlg(trigger, false);
  TQXLookupList* l = t.List(popup);
  l->Range()->SetSource("'01'");
  l->SetValue("");
  EXPECT_EQ(l->KeyPrefix(), "01");
  EXPECT_TRUE(l->RangeApplied());
  EXPECT_EQ(t.Table->GetWhile(1), "01");
  EXPECT_EQ(popup->Caption(), "[01]");
  Type(l, "2");
  EXPECT_EQ(t.Code(), "0123");
  Type(l, "4");
  EXPECT_EQ(t.Code(), "0124");
  EXPECT_EQ(l->Value(), "0124");
  EXPECT_EQ(popup->Caption(), "[01]24");
  // Backspace back to nothing: the first record of the range and its value.
  Type(l, "\b");
  EXPECT_EQ(popup->Caption(), "[01]2");
  Type(l, "\b");
  EXPECT_EQ(l->TypedText(), "");
  EXPECT_EQ(t.Code(), "0101");
  EXPECT_EQ(l->Value(), "0101");
  // Leaving after a Range search with no range on entry leaves the table without one.
  l->EnterList();
  EXPECT_EQ(l->SaveBegStr(), "01");
  l->SetSaveBegStr("");
  l->ExitList();
  EXPECT_FALSE(l->RangeApplied());
  EXPECT_EQ(t.Table->GetWhile(1), "");
  EXPECT_EQ(t.Table->GetWhile(2), "");
  // A range on entry comes back on exit.
  t.Table->SetTableWhile("02", "03");
  l->EnterList();
  l->SetValue("");
  EXPECT_EQ(t.Table->GetWhile(1), "01");
  l->ExitList();
  EXPECT_EQ(t.Table->GetWhile(1), "02");
  EXPECT_EQ(t.Table->GetWhile(2), "03");
  // A Range result that is no text leaves the list without prefix and search.
  l->Range()->SetSource("12");
  l->SetValue("0123");
  EXPECT_EQ(l->KeyPrefix(), "");
  EXPECT_FALSE(l->RangeApplied());
}

TEST(LookupList, KeyConversionAndFieldSearch) {
  for (bool indexed : {true, false}) {
    TCodesTable t(indexed);
    auto* trigger = new Ttrigger(t.Form);
    trigger->SetParent(t.Form);
    auto* popup = new TinplaceFrmDlg(trigger, false);
    TQXLookupList* l = t.List(popup);
    l->SetValue("");
    struct {
      TKeyConvertStyle style;
      const char* typed;
      const char* code;
      const char* caption;
    } cases[] = {
        {kcsUppercase, "ab", "AB12", "AB"}, {kcsLowercase, "AB", "ab34", "ab"}, {kcsNoChange, "ab", "ab34", "ab"}};
    for (const auto& c : cases) {
      l->SetKeyConvert(c.style);
      l->SetValue("");
      Type(l, c.typed);
      EXPECT_EQ(t.Code(), c.code) << c.typed << (indexed ? " indexed" : " by field");
      EXPECT_EQ(popup->Caption(), c.caption);
      EXPECT_EQ(l->Value(), c.code);
    }
    // Typing in another field searches that field.
    if (!indexed) {
      l->LocateField = "NAME";
      l->SetKeyConvert(kcsNoChange);
      l->SetValue("");
      Type(l, "thr");
      EXPECT_EQ(t.Code(), "0300");
    }
    // Escape is taken by the list.
    char esc = 27;
    l->Perform(WM_CHAR, uint8_t(esc), 0);
  }
}

TEST(LookupList, CaptionsTableChangeAndMissingField) {
  TCodesTable t(false);
  TQXLookupList* l = t.List();
  EXPECT_EQ(l->ColCount(), 1);
  EXPECT_EQ(l->Captions(), std::vector<std::string>{"CODE"});
  l->SetLookupDisplay("NAME; CODE");
  ASSERT_EQ(l->FieldCount(), 2);
  EXPECT_EQ(l->Fields(0)->FieldName(), "NAME");
  EXPECT_EQ(l->Captions(), (std::vector<std::string>{"NAME", "CODE"}));
  EXPECT_TRUE(t.Shown.empty());
  // A lookup field the table does not have: message 118/1, nothing highlighted.
  l->SetLookupField("NOPE");
  ASSERT_EQ(t.Shown.size(), 1u);
  EXPECT_EQ(t.Shown[0], "This field is not exist,Please try another field.");
  EXPECT_EQ(l->LookupFieldObj(), nullptr);
  l->SetLookupField("CODE");
  // Another table under the same data set clears the lookup and display fields.
  std::filesystem::copy_file(t.Scratch / "CODES.dbf", t.Scratch / "OTHER.dbf");
  t.Table->Close();
  t.Table->SetIndexName("");
  t.Table->SetTableName("OTHER");
  t.Table->Open();
  EXPECT_EQ(l->LookupField(), "");
  EXPECT_EQ(l->LookupDisplay(), "");
  // Freeing the data set forgets it.
  delete t.Table;
  t.Table = nullptr;
  EXPECT_EQ(l->Dataset(), nullptr);
  EXPECT_EQ(l->DataSource(), nullptr);
}

TEST(LookupList, StreamedWidthsApplyOnceAfterLoading) {
  TCodesTable t;
  TQXLookupList* l = t.List();
  l->SetName("List1");
  l->SetLookupDisplay("CODE;NAME");
  l->SetColWidths(0, 41);
  l->SetColWidths(1, 57);
  TMemoryStream ms;
  WriteComponentToStream(&ms, l);
  const std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(ms.Memory()), size_t(ms.Size())));
  std::string packed;
  for (char ch : text)
    if (!std::isspace(uint8_t(ch))) packed += ch;
  EXPECT_NE(packed.find("ColWidths=(24157)"), std::string::npos) << text;
  // Read back into a new list on the same form: the widths apply when the table is active.
  l->Free();
  ms.SetPosition(0);
  auto* back = new TQXLookupList(t.Form);
  ReadComponentFromStream(&ms, back);
  back->SetParent(t.Form);
  back->SetDataset(t.Table);
  EXPECT_EQ(back->StreamedWidths(), (std::vector<int>{41, 57}));
  ASSERT_EQ(back->ColCount(), 2);
  EXPECT_EQ(back->ColWidths(0), 41);
  // Once: after the data set closes and reopens, the last widths (not the streamed) return.
  back->SetColWidths(0, 70);
  t.Table->Close();
  t.Table->Open();
  EXPECT_EQ(back->ColWidths(0), 70);
  // A list without a data set writes no widths.
  auto* bare = new TQXLookupList(t.Form);
  TMemoryStream ms2;
  WriteComponentToStream(&ms2, bare);
  EXPECT_EQ(qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(ms2.Memory()), size_t(ms2.Size())))
                .find("ColWidths"),
            std::string::npos);
}

TEST(LookupList, KeysTakeTheCurrentRecordAndEnterEndsTheDialog) {
  TCodesTable t;
  auto* trigger = new Ttrigger(t.Form);
  trigger->SetParent(t.Form);
  auto* popup = new TinplaceFrmDlg(trigger, false);
  TQXLookupList* l = t.List(popup);
  int clicks = 0;
  struct Sink : TObject {
    int* n;
    void Hit(TObject*) { ++*n; }
  } sink;
  sink.n = &clicks;
  l->OnClick = TNotifyEvent::Bind<&Sink::Hit>(&sink);
  l->Exact = true;
  l->SetValue("0123");
  ASSERT_TRUE(l->Foundvalue());
  l->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(l->Value(), "0124");
  EXPECT_EQ(clicks, 1);
  l->Perform(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(popup->ModalResult(), mrOk);
  // With nothing found, an arrow goes to the first record instead of moving on.
  l->Exact = false;
  l->SetValue("");
  EXPECT_FALSE(l->Foundvalue());
  t.Table->MoveBy(2);
  l->Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(t.Code(), "0101");
  EXPECT_EQ(l->Value(), "0101");
}

TEST(LookupList, TriggerChecksTypedTextAgainstTheList) {
  TCodesTable t;
  auto* trigger = new Ttrigger(t.Form);
  trigger->SetParent(t.Form);
  trigger->SetHost(t.Form);
  trigger->SetBounds(10, 10, 120, 22);
  trigger->SetVisible(true);
  TQXLookupList* l = t.List();
  l->SetVisible(false);
  trigger->SetEditor(l);
  EXPECT_FALSE(trigger->DropDown());
  // Nothing typed: nothing checked.
  EXPECT_TRUE(trigger->LookupCheck());
  EXPECT_TRUE(t.Shown.empty());
  const struct {
    const char* typed;
    bool exitOnlyMatch, answer, warned;
    const char* text;
  } cases[] = {{"zz", false, true, true, "zz"},
               {"zz", true, false, true, "zz"},
               {"0123", true, true, false, "0123"},
               {"012", true, true, false, "012"}}; // the table's seek takes a shorter key as a prefix
  for (const auto& c : cases) {
    t.Shown.clear();
    trigger->SetText("");
    Type(trigger, c.typed);
    ASSERT_TRUE(trigger->Typed());
    l->ExitOnlyMatch = c.exitOnlyMatch;
    EXPECT_EQ(trigger->LookupCheck(), c.answer) << c.typed;
    EXPECT_EQ(!t.Shown.empty(), c.warned) << c.typed;
    if (c.warned) { EXPECT_EQ(t.Shown[0], "Not Matching"); }
    EXPECT_EQ(trigger->GetText(), c.text);
    EXPECT_FALSE(l->Exact); // switched on for the check only
  }
}

TEST(LookupList, StoredFormWithTriggersAndListsDrawnByFormview) {
  TCodesTable t;
  t.Table->Close();
  const std::string form = t.Scratch / "lookups.dfm";
  qx::test::WriteBytes(form, R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 420
  Height = 220
  Caption = 'Lookups'
  object CODES: TQXTable
    DatabaseName = ')" + t.Scratch.Path() +
                                 R"('
    TableName = 'CODES'
    IndexName = 'CODE'
    Active = True
  end
  object Trigger1: Ttrigger
    Left = 10
    Top = 10
    Width = 150
    Height = 24
  end
  object List1: TQXList
    Left = 10
    Top = 44
    Width = 150
    Height = 80
    Items.Strings = (
      'Apple'
      'Pear')
  end
  object Lookup1: TQXLookupList
    Left = 180
    Top = 10
    Width = 220
    Height = 150
    Dataset = CODES
    LookupField = 'CODE'
    LookupDisplay = 'CODE;NAME'
    TitleColor = clInfoBk
    KeyConvert = kcsUppercase
    Visible = True
    ColWidths = (
      2
      60
      140)
  end
  object Check1: TQXCheckBox
    Left = 10
    Top = 140
    Width = 40
    Height = 22
  end
end
)");
  const std::string png = std::string(QX_TEST_PICTURE_DIR) + "/grids_lookups.png";
  const std::string again = t.Scratch / "again.dfm";
  std::string out;
  const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + std::string(QX_BIN_DIR) + "/formview' '" + form +
                          "' --png '" + png + "' --text '" + again + "' 2>&1";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
  }
  for (const char* cls : {"Ttrigger Trigger1", "TQXList List1", "TQXLookupList Lookup1", "TQXCheckBox Check1"})
    EXPECT_NE(out.find(cls), std::string::npos) << cls << " in\n" << out;
  // Written back: the list's settings, its widths (the streamed ones, applied once the table opened) and visibility.
  std::string text = qx::test::ReadBytes(again);
  std::string packed;
  for (char ch : text)
    if (!std::isspace(uint8_t(ch))) packed += ch;
  for (const char* line : {"LookupDisplay='CODE;NAME'", "TitleColor=clInfoBk", "KeyConvert=kcsUppercase",
                           "ColWidths=(260140)", "Visible=True", "Dataset=CODES"})
    EXPECT_NE(packed.find(line), std::string::npos) << line << " in\n" << text;
}

TEST(LookupList, RefusesADataSetOfAnotherKind) {
  TCodesTable t;
  auto* l = new TQXLookupList(t.Form);
  l->SetParent(t.Form);
  auto* mem = new TMemDataSet(t.Form);
  mem->FieldDefs()->Add("CODE", ftString, 6);
  mem->CreateDataSet();
  auto* source = new TDataSource(t.Form);
  source->SetDataSet(mem);
  EXPECT_THROW(l->SetDataSource(source), EInvalidOperation);
}

TEST(LookupList, DragSelectionFollowsThePointerAndScrollsPastTheRows) {
  TCodesTable t;
  TQXLookupList* l = t.List();
  l->SetBounds(0, 0, 200, 80); // a few rows show
  t.Form->Show();
  l->SetValue("");
  t.Table->First();
  const TRect first = l->CellRect(0, l->TitleRowOffset());
  const int rowHeight = first.Height();
  const int x = first.Left + 5;
  auto at = [&](int Row) { return first.Top + Row * rowHeight + 2; };
  l->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, at(0)));
  ASSERT_TRUE(l->Selecting());
  ASSERT_NE(l->ScrollTimer(), nullptr);
  EXPECT_TRUE(l->ScrollTimer()->Enabled());
  EXPECT_EQ(l->ScrollTimer()->Interval(), 60u);
  EXPECT_EQ(t.Code(), "0101");
  // Moved down two rows: the third record in tag order.
  l->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, at(2)));
  EXPECT_EQ(t.Code(), "0124");
  // Below the client area: each tick scrolls one record on.
  l->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, l->ClientHeight() + 20));
  l->ScrollTimer()->OnTimer(l->ScrollTimer());
  EXPECT_EQ(t.Code(), "0200");
  l->ScrollTimer()->OnTimer(l->ScrollTimer());
  EXPECT_EQ(t.Code(), "0300");
  // Above it: back.
  l->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, -10));
  l->ScrollTimer()->OnTimer(l->ScrollTimer());
  EXPECT_EQ(t.Code(), "0200");
  // The release takes the record: the timer stops and the value is the record's.
  l->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, -10));
  EXPECT_FALSE(l->Selecting());
  EXPECT_FALSE(l->ScrollTimer()->Enabled());
  EXPECT_EQ(l->Value(), t.Code());
}

TEST(LookupList, DesignTimeColumnsAreSizedThroughTheDesignersHitTest) {
  TCodesTable t;
  TQXLookupList* l = t.List();
  l->SetLookupDisplay("CODE;NAME");
  t.Form->Show();
  t.Form->SetDesigning(true);
  const TRect title = l->CellRect(0, 0);
  const int border = title.Right;
  const int y = title.Top + 3;
  EXPECT_EQ(l->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(border, y)), 1);
  EXPECT_EQ(l->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(border - 20, y)), 0);
  EXPECT_EQ(l->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(border, title.Bottom + 5)), 0); // a data row
  const int before = l->ColWidths(0);
  l->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border, y));
  EXPECT_EQ(l->GridState(), gsColSizing);
  // While sizing, the designer passes everything on.
  EXPECT_EQ(l->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(border + 30, y + 40)), 1);
  l->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border + 30, y));
  l->Perform(WM_LBUTTONUP, 0, MAKELPARAM(border + 30, y));
  EXPECT_EQ(l->ColWidths(0), before + 30);
  EXPECT_EQ(l->GridState(), gsNormal);
  t.Form->SetDesigning(false);
}
