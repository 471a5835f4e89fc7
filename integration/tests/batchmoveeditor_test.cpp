// The batch mover's editor over dBASE tables on a designed form: what it shows of
// the stored settings, Set Default and Clear, the mode box, the new-table mode, the
// expressions through the expression editor, what OK writes and that Cancel writes
// nothing; the value lists of the name properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controlstest.h"
#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxtable.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "grids/qxbatchmove.h"
#include "host/qxmacedt.h"
#include "host/qxmacobj.h"
#include "integration/batchmoveeditor.h"
#include "qx/testsupport.h"
#include "ui/buttons.h"
#include "ui/grids.h"
#include "ui/messages.h"
#include "ui/stdctrls.h"

namespace {

using namespace qxintegration;
using controlstest::TWhileModal;
using qxgrids::TQXBatchMove;

struct TFieldSpec {
  const char* Name;
  TFieldType Type;
  int Size;
};

// SRC (NAME, QTY integer, PIC binary; tag QTY) and DST (name, QTY float, PIC binary, CODE,
// DAY; tag CODE) on a designed form, with a batch mover from SRC into DST.
struct TEditorTables {
  qx::test::ScratchDir Scratch{"qxbmeditor"};
  qxforms::TQXForm* Form = nullptr;
  TQXTable *Src = nullptr, *Dst = nullptr;
  TQXBatchMove* Mover = nullptr;

  void Make(const std::string& Name, std::initializer_list<TFieldSpec> Fields, const char* Tag) {
    std::unique_ptr<TTable> t(new TTable(nullptr));
    t->SetDatabaseName(Scratch.Path());
    t->SetTableName(Name);
    for (const TFieldSpec& f : Fields) t->FieldDefs()->Add(f.Name, f.Type, f.Size);
    t->CreateTable();
    t->SetExclusive(true);
    t->Open();
    dbase::TDbfTagDef tag;
    tag.Name = Tag;
    tag.Expression = Tag;
    t->Dbf().AddIndex(tag);
    t->Close();
  }
  TQXTable* Table(const std::string& Name) {
    auto* t = new TQXTable(Form);
    t->SetName(Name);
    t->SetDatabaseName(Scratch.Path());
    t->SetTableName(Name);
    return t;
  }
  TEditorTables() {
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    Make("SRC", {{"NAME", ftString, 10}, {"QTY", ftInteger, 0}, {"PIC", ftBlob, 0}}, "QTY");
    Make("DST",
         {{"name", ftString, 10}, {"QTY", ftFloat, 0}, {"PIC", ftBlob, 0}, {"CODE", ftString, 6}, {"DAY", ftDate, 0}},
         "CODE");
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("BATCH");
    Src = Table("SRC");
    Dst = Table("DST");
    Mover = new TQXBatchMove(Form);
    Mover->SetName("Mover");
    Mover->SetParent(Form);
    Mover->SetSourceTable(Src);
    Mover->SetDestinationTable(Dst);
    Mover->SetDestIndexName("CODE");
    Mover->When()->SetSource("QTY > 0");
    Mover->ReplaceMacros()->SetText("NAME\nQTY*2\nPIC");
    Mover->ModeMacros()->SetText("1\nx\n2");
    Mover->WhenMacros()->SetText("\nQTY > 1\n");
  }
  ~TEditorTables() {
    Form->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
};

std::vector<std::string> Column(TStringGrid* Grid, int Col) {
  std::vector<std::string> out;
  for (int r = 1; r < Grid->RowCount(); ++r) out.push_back(Grid->Cells(Col, r));
  return out;
}

std::vector<std::string> Lines(TStrings* S) {
  std::vector<std::string> out;
  for (int i = 0; i < S->Count(); ++i) out.push_back(S->Strings(i));
  return out;
}

int ModeObject(TStringGrid* Grid, int Row) { return int(reinterpret_cast<intptr_t>(Grid->Objects(3, Row))); }

// As a person chooses with the arrow keys: each step is a choice of its own.
void Choose(TComboBox* Box, int Index) {
  if (Index == Box->Items()->Count() - 1 && Box->Style() == csDropDownList) Box->Perform(WM_KEYDOWN, VK_END, 0);
  while (Box->ItemIndex() != Index) {
    const int before = Box->ItemIndex();
    Box->Perform(WM_KEYDOWN, Box->ItemIndex() < Index ? VK_DOWN : VK_UP, 0);
    ASSERT_NE(Box->ItemIndex(), before);
  }
}

TQXBMEditor* ShownEditor() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* f = dynamic_cast<TQXBMEditor*>(Screen->Forms(i)); f && f->Visible()) return f;
  return nullptr;
}

class BatchMoveEditor : public testing::Test {
 protected:
  void SetUp() override { InitApplication(); }
};

TEST_F(BatchMoveEditor, FieldTypeLetters) {
  const std::pair<TFieldType, char> cases[] = {{ftString, 'C'}, {ftMemo, 'C'},     {ftSmallint, 'N'}, {ftInteger, 'N'},
                                               {ftFloat, 'N'},  {ftCurrency, 'N'}, {ftBCD, 'N'},      {ftBoolean, 'L'},
                                               {ftDate, 'D'},   {ftTime, 'D'},     {ftDateTime, 'D'}, {ftAutoInc, 'U'},
                                               {ftBlob, 'U'},   {ftBytes, 'U'}};
  for (auto [type, letter] : cases) EXPECT_EQ(FieldTypeLetter(type), letter) << int(type);
}

TEST_F(BatchMoveEditor, TheStoredSettingsAreShownAndOkWritesAnEntryPerField) {
  TEditorTables t;
  TQXBatchMoveComponentEditor editor(t.Mover, nullptr);
  int shown = 0;
  TWhileModal step([&] {
    TQXBMEditor* d = ShownEditor();
    ASSERT_NE(d, nullptr);
    ++shown;
    EXPECT_EQ(d->Caption(), "BatchMove Component Editor");
    EXPECT_EQ(d->DTSG->Cells(2, 0), "Replace With");
    EXPECT_EQ(Column(d->STSG, 0), (std::vector<std::string>{"NAME", "QTY", "PIC"}));
    EXPECT_EQ(Column(d->DTSG, 1), (std::vector<std::string>{"C", "N", "U", "C", "D"}));
    EXPECT_EQ(Column(d->DTSG, 2), (std::vector<std::string>{"NAME", "QTY*2", "PIC", "", ""}));
    // "1" shows Inc, "x" stays as it is (mode 0), "2" Append; rows without entries are empty.
    EXPECT_EQ(Column(d->DTSG, 3), (std::vector<std::string>{"Inc", "x", "Append", "", ""}));
    EXPECT_EQ(ModeObject(d->DTSG, 1), 1);
    EXPECT_EQ(ModeObject(d->DTSG, 2), 0);
    EXPECT_EQ(Column(d->DTSG, 4), (std::vector<std::string>{"", "QTY > 1", "", "", ""}));
    EXPECT_EQ(Lines(d->comSrc->Items()), (std::vector<std::string>{"SRC", "DST", ""}));
    EXPECT_EQ(d->comSrc->Text(), "SRC");
    EXPECT_EQ(d->comDst->Text(), "DST");
    EXPECT_EQ(d->comDstIdx->Text(), "CODE");
    EXPECT_EQ(Lines(d->comSrcIdx->Items()), (std::vector<std::string>{"QTY", ""}));
    // The mode box over a cell of column 3: choosing Inc writes the text and the number.
    d->DTSG->SetCol(3);
    d->DTSG->SetRow(4);
    d->DTSGClick(d->DTSG);
    EXPECT_TRUE(d->cbMode->Visible());
    EXPECT_EQ(d->ModeRow(), 4);
    Choose(d->cbMode, 1);
    EXPECT_EQ(d->DTSG->Cells(3, 4), "Inc");
    d->DTSG->SetCol(2);
    d->DTSGClick(d->DTSG);
    EXPECT_FALSE(d->cbMode->Visible());
    EXPECT_EQ(d->ModeCol(), -1);
    d->btnOK->Click();
  });
  editor.Edit();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Lines(t.Mover->ReplaceMacros()), (std::vector<std::string>{"NAME", "QTY*2", "PIC", "", ""}));
  EXPECT_EQ(Lines(t.Mover->ModeMacros()), (std::vector<std::string>{"1", "0", "2", "1", "0"}));
  EXPECT_EQ(Lines(t.Mover->WhenMacros()), (std::vector<std::string>{"", "QTY > 1", "", "", ""}));
  EXPECT_EQ(t.Mover->DestIndexName(), "CODE");
}

TEST_F(BatchMoveEditor, SetDefaultFillsFieldsOfTheSameNameAndLetterAndClearEmptiesTheValues) {
  TEditorTables t;
  t.Mover->ReplaceMacros()->Clear();
  t.Mover->ModeMacros()->SetText("\n\n\n\n2");
  t.Mover->WhenMacros()->Clear();
  auto* d = new TQXBMEditor(Application);
  d->LoadFromBatchMove(t.Mover);
  d->btnDefaultClick(nullptr);
  // name (any case) and QTY (integer and float are both N) are filled; PIC (U) never.
  EXPECT_EQ(Column(d->DTSG, 2), (std::vector<std::string>{"NAME", "QTY", "", "", ""}));
  EXPECT_EQ(Column(d->DTSG, 3), (std::vector<std::string>{"Replace", "Replace", "", "", "Append"}));
  d->btnClearClick(nullptr);
  EXPECT_EQ(Column(d->DTSG, 2), (std::vector<std::string>(5, "")));
  EXPECT_EQ(Column(d->DTSG, 3), (std::vector<std::string>{"Replace", "Replace", "", "", "Append"}));
  d->Free();
}

TEST_F(BatchMoveEditor, NewTableModeAndTheEmptySourceItem) {
  TEditorTables t;
  auto* d = new TQXBMEditor(Application);
  d->LoadFromBatchMove(t.Mover);
  EXPECT_TRUE(d->comDst->Enabled());
  EXPECT_FALSE(d->comStr->Enabled());
  EXPECT_TRUE(d->edtNew->ReadOnly());
  d->chkNew->Click(); // a person checks "New"
  EXPECT_TRUE(d->chkNew->Checked());
  for (TControl* c : std::initializer_list<TControl*>{d->comStr, d->comStrIdx, d->comDB}) EXPECT_TRUE(c->Enabled());
  EXPECT_FALSE(d->comDst->Enabled());
  EXPECT_FALSE(d->comDstIdx->Enabled());
  EXPECT_FALSE(d->edtNew->ReadOnly());
  EXPECT_TRUE(d->Working()->CreateNewTable);
  // With New and no structure table the source's fields are the structure: its tag is offered.
  EXPECT_EQ(Lines(d->comIndex->Items()), (std::vector<std::string>{"QTY"}));
  // The empty item of the source box: no source, its index box emptied, the grid as it was.
  Choose(d->comSrc, d->comSrc->Items()->Count() - 1);
  EXPECT_EQ(d->Working()->SourceTable(), nullptr);
  EXPECT_EQ(d->comSrcIdx->Items()->Count(), 0);
  EXPECT_EQ(Column(d->STSG, 0), (std::vector<std::string>{"NAME", "QTY", "PIC"}));
  d->Free();
  EXPECT_FALSE(t.Mover->CreateNewTable); // nothing reached the batch mover
  EXPECT_EQ(t.Mover->SourceTable(), t.Src);
}

TEST_F(BatchMoveEditor, ExpressionsGoThroughTheExpressionEditorAndCancelKeepsEverything) {
  TEditorTables t;
  for (bool ok : {false, true}) {
    TWhileModal step([&] {
      TQXBMEditor* d = ShownEditor();
      ASSERT_NE(d, nullptr);
      Choose(d->comDst, d->comDst->Items()->IndexOf("SRC")); // another destination
      EXPECT_EQ(Column(d->DTSG, 0), (std::vector<std::string>{"NAME", "QTY", "PIC"}));
      EXPECT_EQ(d->comDstIdx->Text(), ""); // DST's tag went with DST
      TWhileModal expression([&] {
        qxhost::TQXMacEdtForm* e = nullptr;
        for (int i = 0; i < Screen->FormCount(); ++i)
          if (auto* f = dynamic_cast<qxhost::TQXMacEdtForm*>(Screen->Forms(i)); f && f->Visible()) e = f;
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->SourceEdit->Text(), "QTY > 0");
        e->SourceEdit->SetText("QTY > 5");
        e->BitBtn1->Click();
      });
      d->btnWhen->Click(); // the expression editor runs its own modal loop
      EXPECT_EQ(d->Working()->When()->GetSource(), "QTY > 5");
      (ok ? d->btnOK : d->btnCancel)->Click();
    });
    TQXBatchMoveComponentEditor(t.Mover, nullptr).Edit();
    EXPECT_EQ(t.Mover->DestinationTable(), ok ? t.Src : t.Dst);
    EXPECT_EQ(t.Mover->When()->GetSource(), ok ? "QTY > 5" : "QTY > 0");
    // OK: an entry per field of the new destination, none of them set; Cancel: as they were.
    const std::vector<std::string> modes =
        ok ? std::vector<std::string>(3, "0") : std::vector<std::string>{"1", "x", "2"};
    EXPECT_EQ(Lines(t.Mover->ModeMacros()), modes);
    EXPECT_EQ(t.Mover->DestIndexName(), ok ? "" : "CODE");
  }
}

TEST_F(BatchMoveEditor, TheIndexNamePropertiesListTheirTablesTags) {
  TEditorTables t;
  RegisterBatchMoveEditors();
  auto values = [&](const char* Property) {
    TPropertyEditorPtr e = CreatePropertyEditor(GetPropInfo(t.Mover, Property), 1, nullptr, t.Mover->ClassType());
    e->SetPropEntry(0, t.Mover, GetPropInfo(t.Mover, Property));
    e->Initialize();
    std::vector<std::string> out;
    e->GetValues([&](const std::string& V) { out.push_back(V); });
    return out;
  };
  EXPECT_EQ(values("SrcIndexName"), (std::vector<std::string>{"QTY"}));
  EXPECT_EQ(values("DestIndexName"), (std::vector<std::string>{"CODE"}));
  EXPECT_TRUE(values("strIndexName").empty());
  const std::vector<std::string> types = values("DstDatasetType");
  EXPECT_NE(std::find(types.begin(), types.end(), QXBDEServerName), types.end());
}

} // namespace
