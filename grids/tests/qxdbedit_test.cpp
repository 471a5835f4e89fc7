// The data edit over a real dBASE table: values typed as a person types them,
// shown and parsed through picture clauses, written back with date stamps,
// posted and read back by another program (dbfread).
#include "grids/qxdbedit.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "editsdata.h"
#include "grids/qxedits.h"
#include "gridstest.h"
#include "qxfw/qxdatestamp.h"

using namespace qxgrids;
using gridstest::Keys;

namespace {

// The value of FIELD in the first record as dbfread reads it (its Python repr).
std::string ReadWithDbfread(const std::string& Dbf, const std::string& Field) {
  std::string cmd =
      "/usr/bin/python3 -c \"import dbfread,sys; r=list(dbfread.DBF(sys.argv[1]))[0]; "
      "print(repr(r[sys.argv[2]]))\" '" +
      Dbf + "' " + Field;
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class DataEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gridstest::RequireEngine();
    items = std::make_unique<gridstest::TItemsTable>();
    edit = new TQXEdit(items->Form);
    edit->SetName("Edit1");
    edit->SetParent(items->Form);
    edit->SetDataSet(items->Table);
  }
  void TearDown() override {
    edit = nullptr;
    items.reset();
  }
  TQXDBEdit* Inner() { return edit->InnerEdit(); }
  // Entering, typing and leaving the edit as the keyboard and the focus do.
  void TypeInto(const std::string& keys) {
    Inner()->Perform(CM_ENTER, 0, 0);
    Keys(Inner(), keys);
    Inner()->Perform(CM_EXIT, 0, 0);
  }
  std::string PostAndRead(const std::string& field) {
    items->Table->Post();
    items->Table->Close();
    return ReadWithDbfread(items->Dbf(), field);
  }
  std::unique_ptr<gridstest::TItemsTable> items;
  TQXEdit* edit = nullptr;
};

TEST_F(DataEditTest, TypedValuesArePostedThroughTheirPictures) {
  struct Case {
    const char* field;
    const char* pict;
    const char* keys;
    const char* stored; // as dbfread reads it
  } cases[] = {
      {"NAME", "!!!!!", "ab1", "'AB1'"},
      {"NAME", "", "xyz", "'xyz'"},
      {"PAID", "Y", "y", "True"},
      {"PAID", "Y", "n", "False"},
      {"PAID", "L", "t", "True"},
      {"DAY", "@D", "122526", "datetime.date(2026, 12, 25)"},
      {"STAMP", "@D", "010226", "'20260102'"},
      {"QTY", "999", "42", "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.pict + " " + c.keys);
    SetUp();
    edit->SetDataField(c.field);
    edit->SetPict(c.pict);
    TypeInto(c.keys);
    EXPECT_EQ(PostAndRead(c.field), c.stored);
    TearDown();
  }
}

TEST_F(DataEditTest, FieldsAreShownThroughTheirPictures) {
  items->Table->Edit();
  items->Table->FieldByName("DAY")->SetAsDateTime(qxfw::EncodeDateTime(2026, 12, 25));
  items->Table->FieldByName("PAID")->SetAsBoolean(true);
  items->Table->Post();
  edit->SetDataField("DAY");
  edit->SetPict("@D");
  EXPECT_EQ(Inner()->EditText(), "12/25/26");
  EXPECT_EQ(Inner()->Value(), "20261225"); // dates travel as stamps
  edit->SetDataField("PAID");
  edit->SetPict("Y");
  EXPECT_EQ(Inner()->EditText(), "Y");
  // A string field limits the length to its size unless a mask is in force.
  edit->SetPict("");
  edit->SetDataField("NAME");
  EXPECT_EQ(Inner()->MaxLength(), 10);
  edit->SetPict("XXX");
  EXPECT_EQ(Inner()->MaxLength(), 3);
}

TEST_F(DataEditTest, ADatePictureRefusesAnEntryThatParsesBlank) {
  edit->SetDataField("STAMP");
  edit->SetPict("@D");
  Inner()->Perform(CM_ENTER, 0, 0);
  Keys(Inner(), "99");
  try {
    Inner()->Perform(CM_EXIT, 0, 0);
    FAIL() << "no error";
  } catch (const EDBEditError& e) { EXPECT_EQ(e.Message, "Because of Mask, validate not pass."); }
  // An empty entry passes and stores nothing.
  Inner()->SetEditText("  /  /  ");
  Inner()->Perform(CM_EXIT, 0, 0);
  EXPECT_EQ(PostAndRead("STAMP"), "''");
}

TEST_F(DataEditTest, EightSpacesClearADateFieldWithoutPicture) {
  items->Table->Edit();
  items->Table->FieldByName("DAY")->SetAsDateTime(qxfw::EncodeDateTime(2026, 1, 2));
  items->Table->Post();
  edit->SetDataField("DAY");
  Inner()->Perform(CM_ENTER, 0, 0);
  ASSERT_TRUE(Inner()->Link()->Edit());
  Inner()->SetEditText("        ");
  Inner()->Perform(CM_EXIT, 0, 0);
  EXPECT_EQ(PostAndRead("DAY"), "None");
}

TEST_F(DataEditTest, PaintingDecidesWhetherTheTextShows) {
  edit->SetDataField("NAME");
  for (auto [source, hidden] : {std::pair{".F.", true}, {".T.", false}, {"", false}}) {
    SCOPED_TRACE(source);
    Inner()->Painting()->SetSource(source);
    EXPECT_EQ(Inner()->TextHidden(), hidden);
  }
}

TEST_F(DataEditTest, AnExpressionOfAnUnboundEditIsShownAndMakesItReadOnly) {
  edit->SetDataSet(nullptr);
  Inner()->Exp()->SetSource("6*7");
  EXPECT_EQ(Inner()->Value(), "42");
  EXPECT_EQ(Inner()->ResultType(), 'N');
  EXPECT_TRUE(Inner()->ReadOnly());
  EXPECT_FALSE(Inner()->CanFocus());
}

} // namespace
