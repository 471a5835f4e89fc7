// The query's direct statements and stored procedures on SQLite and the tests'
// PostgreSQL server; the lists a query and a table keep with their form.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "data/qxbde.h"
#include "data/qxsql.h"
#include "data/qxtable.h"
#include "db/engineconfig.h"
#include "db/query.h"
#include "qx/testsupport.h"
#include "rtl/filer.h"
#include "sqltestutil.h"
#include "testdriver.h"
#include "ui/forms.h"

using namespace qxdatatest;

namespace {

// Catches what the run operations hand to the application's exception handler.
struct TErrorCatcher : TObject {
  TErrorCatcher() {
    // QCoreApplication keeps a reference to the count and the pointer to the arguments for as long
    // as it lives, so these must be static.
    static int Argc = 1;
    static char Name[] = "data_tests";
    static char* Argv[] = {Name, nullptr};
    // Qt allows one application object per process, so it is made by the first test that needs it
    // and shared by the later ones.
    if (!QCoreApplication::instance()) new QCoreApplication(Argc, Argv);
    InitApplication();
    // The present handler must be saved before it is replaced, because the destructor puts it
    // back.
    Saved = Application->OnException;
    Application->OnException = TExceptionEvent::Bind<&TErrorCatcher::Handle>(this);
  }
  ~TErrorCatcher() override { Application->OnException = Saved; }
  // Keeps a copy of the message and not the exception pointer, so the checks do not depend on how
  // long the exception lives.
  void Handle(TObject*, Exception* E) { Messages.push_back(E->Message); }
  std::vector<std::string> Messages;
  TExceptionEvent Saved;
};

class QueryRuns : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    dbtest::MakeSqlDatabase(&Owner, GetParam(), "QXEXECDB", Scratch.Path());
    Exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, name VARCHAR(60))");
    // Gives the records 1 to 3 the names n1 to n3.
    for (int I = 1; I <= 3; ++I)
      Exec("INSERT INTO orders (id, name) VALUES (" + std::to_string(I) + ", 'n" + std::to_string(I) + "')");
    Lang.On("v", [this](TQXDataset*) { return TQXLangResult{'C', Evil}; });
    Lang.On("four", [](TQXDataset*) { return TQXLangResult{'N', "4"}; });
    Q = new TQXSQL(&Owner);
    Q->SetName("Q1");
    Q->SetDataSetType(QXBDEServerName);
    Q->SetDatabaseName("QXEXECDB");
  }
  void TearDown() override {
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  void Exec(const std::string& Sql) { dbtest::Exec(&Owner, "QXEXECDB", Sql); }
  // Reads the first column of every record through a separate TQuery, so a check of the stored
  // data neither uses nor moves the query under test.
  std::vector<std::string> Rows(const std::string& Sql) {
    TQuery R(nullptr);
    R.SetDatabaseName("QXEXECDB");
    R.SQL()->SetText(Sql);
    R.Open();
    std::vector<std::string> Out;
    for (; !R.Eof(); R.Next()) Out.push_back(R.Fields()->Fields(0)->AsString());
    return Out;
  }
  // Walks the query under test from its first record and leaves it at the end.
  std::vector<int> Ids() {
    std::vector<int> R;
    for (Q->First(); !Q->Eof(); Q->Next()) R.push_back(Q->FieldByName("id")->AsInteger());
    return R;
  }
  bool IsPg() const { return std::string(GetParam()) == "PostgreSQL"; }

  // The quote and bracket would close a VALUES list if this text were put into an insert
  // statement, and the DROP would follow as a statement of its own.
  const std::string Evil = "x'); DROP TABLE orders; --";
  TTestLanguage Lang;
  // Declared before the owner and so destroyed after it: a failure reported while the query is
  // being destroyed still reaches this handler.
  TErrorCatcher Errors;
  TComponent Owner{nullptr};
  qx::test::ScratchDir Scratch{"qxsqlexec"};
  TQXSQL* Q = nullptr;
};

} // namespace

TEST_P(QueryRuns, ExecDirectBindsMacroValuesAndReportsFailures) {
  // Both macros become parameters, one with the number 4 and one with the text.
  EXPECT_TRUE(Q->ExecDirect("insert into orders (id, name) values (&(four), &(v))"));
  EXPECT_EQ(Rows("SELECT name FROM orders WHERE id = 4"), std::vector<std::string>{Evil});
  // Four records mean that the table survived the DROP inside the value and that the insert ran
  // once.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM orders"), std::vector<std::string>{"4"});
  EXPECT_TRUE(Errors.Messages.empty());
  // A direct statement does not open the query.
  EXPECT_FALSE(Q->Active());

  // A failing statement is answered with false and reaches the handler; the query's text is untouched.
  Q->SetSQLExpression("select id from orders order by id");
  // The table does not exist, so the database refuses the statement. The failure does not leave
  // ExecDirect as an exception; the message list is the way to see it.
  EXPECT_FALSE(Q->ExecDirect("update no_such_table set x = &(v)"));
  ASSERT_EQ(Errors.Messages.size(), 1u);
  Q->Open();
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));

  // Without a driver there is nothing to run.
  TQXSQL Unbound(nullptr);
  EXPECT_FALSE(Unbound.ExecDirect("delete from orders"));
  EXPECT_FALSE(Unbound.ExecSQLText("select 1"));
  EXPECT_FALSE(Unbound.ExecStoredProc(false));
}

TEST_P(QueryRuns, ExecSQLTextOpensAnotherTextAndKeepsItsOwn) {
  Q->SetSQLExpression("select id, name from orders where id = 1");
  // Read back through the property and not taken from the literal, so the later comparisons use
  // the form in which the lines are kept.
  const std::string Own = Q->SQLExpression()->Text();
  // None of the three names equals the macro value, so the condition on id alone decides and
  // leaves records 2 and 3. The query's own text would give record 1.
  ASSERT_TRUE(Q->ExecSQLText("select id, name from orders where name <> &(v) and id > 1 order by id"));
  EXPECT_TRUE(Q->Active());
  EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
  EXPECT_EQ(Q->SQLExpression()->Text(), Own);

  // Reopened, the query runs its own text again.
  Q->Close();
  Q->Open();
  EXPECT_EQ(Ids(), (std::vector<int>{1}));

  // A text that does not run leaves the query closed and its own text in place.
  EXPECT_FALSE(Q->ExecSQLText("select nothing from nowhere"));
  EXPECT_FALSE(Q->Active());
  // The successful runs before this one added no message; the single entry belongs to the failed
  // text.
  EXPECT_EQ(Errors.Messages.size(), 1u);
  EXPECT_EQ(Q->SQLExpression()->Text(), Own);
  // Edits of the lines close the query again once the text is back.
  ASSERT_TRUE(Q->ExecSQLText("select id, name from orders"));
  Q->SQLExpression()->Add("order by id");
  EXPECT_FALSE(Q->Active());
}

TEST_P(QueryRuns, StoredProceduresTakeTheirParametersAndGiveBackOutputs) {
  // The rest of the test creates PostgreSQL functions, which SQLite cannot do.
  if (!IsPg()) GTEST_SKIP() << "SQLite has no stored procedures";
  Exec(
      "CREATE FUNCTION split_name(IN full_name text, OUT first text, OUT last text) LANGUAGE sql AS "
      "$$SELECT split_part(full_name, ' ', 1), split_part(full_name, ' ', 2)$$");
  Exec(
      "CREATE FUNCTION series(n integer) RETURNS TABLE (i integer, sq integer) LANGUAGE sql AS "
      "'SELECT g, g * g FROM generate_series(1, n) g'");
  Q->SetSQLExpression("select id, name from orders order by id");
  Q->Open();
  // Setting the name also reads the procedure's parameters: one input of type 1 and two outputs of
  // type 2, in the order of their declaration.
  Q->SetStoredProcName("split_name");
  EXPECT_FALSE(Q->Active()); // a new procedure closes the query
  ASSERT_EQ(Q->GetParamCount(), 3);
  ASSERT_EQ(Q->Params().GetCount(), 3);
  EXPECT_EQ(Q->GetParam(0)->Name, "full_name");
  EXPECT_EQ(Q->GetParam(0)->ParamType, 1);
  EXPECT_EQ(Q->GetParam(2)->ParamType, 2);
  // Split at the spaces, the parts are "Ada", "O'Neil;" and "x". The function returns the first
  // two, so the x is dropped while the quote and the semicolon remain.
  Q->ParamByName("full_name")->Value = Variant(std::string("Ada O'Neil; x"));
  // An output that already holds a value must be overwritten by the run.
  Q->ParamByName("first")->Value = Variant(std::string("kept?"));
  // False runs the procedure without opening the query; true, used further down, makes its rows
  // the records.
  ASSERT_TRUE(Q->ExecStoredProc(false));
  EXPECT_EQ(VarToStr(Q->ParamByName("first")->Value), "Ada");
  EXPECT_EQ(VarToStr(Q->ParamByName("last")->Value), "O'Neil;");
  EXPECT_EQ(VarToStr(Q->ParamByName("full_name")->Value), "Ada O'Neil; x"); // input stays

  // Opened, the procedure's rows are the query's records for that one opening.
  Q->SetStoredProcName("series");
  // The new name replaced the earlier parameter list, so n can be found without being added by
  // hand.
  ASSERT_NE(Q->ParamByName("n"), nullptr);
  // With n = 3 the function returns i from 1 to 3 and their squares 1, 4 and 9.
  Q->ParamByName("n")->Value = Variant(3);
  ASSERT_TRUE(Q->ExecStoredProc(true));
  ASSERT_TRUE(Q->Active());
  std::vector<int> Squares;
  for (Q->First(); !Q->Eof(); Q->Next()) Squares.push_back(Q->FieldByName("sq")->AsInteger());
  EXPECT_EQ(Squares, (std::vector<int>{1, 4, 9}));
  Q->Close();
  Q->Open();
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));

  // A procedure that fails is answered with false.
  Q->SetStoredProcName("no_such_procedure");
  // For a name the database does not know the list is empty, and the parameters of the procedure
  // before it are gone.
  EXPECT_EQ(Q->Params().GetCount(), 0);
  EXPECT_FALSE(Q->ExecStoredProc(false));
  // One message in all: setting the unknown name reported nothing, and the failure came from the
  // run.
  EXPECT_EQ(Errors.Messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Databases, QueryRuns, ::testing::Values("SQLite", "PostgreSQL"));

// ---- Lists kept with the form ----

namespace {

// A root that streams the components it owns, as a form does.
class TFormProbe : public TComponent {
  QX_CLASS(TFormProbe, TComponent)
  explicit TFormProbe(TComponent* AOwner) : TComponent(AOwner) {}
  // The writer asks the root for its children here; passing the owned components on is what puts
  // the queries and tables into the image.
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int I = 0; I < ComponentCount(); ++I) Proc(Components(I));
  }
};
QX_IMPLEMENT_CLASS(TFormProbe, "DataTest")

std::string Image(TComponent* Root) {
  TMemoryStream S;
  WriteComponentToStream(&S, Root);
  // The length is passed on because a binary image may contain zero bytes, which would end a plain
  // C string early.
  return std::string(static_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
}

std::unique_ptr<TFormProbe> Load(const std::string& Bytes) {
  // The reader creates components from the class names in the image, so both classes must be
  // registered before it starts.
  RegisterClasses({TQXSQL::StaticClass(), TQXTable::StaticClass()});
  TMemoryStream S;
  S.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
  // Writing leaves the position at the end; without this step the reader would find no data.
  S.SetPosition(0);
  auto Root = std::make_unique<TFormProbe>(nullptr);
  ReadComponentFromStream(&S, Root.get());
  return Root;
}

// Gives the first query among the owned components, or null if there is none.
TQXSQL* QueryOf(TComponent* Root) {
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (auto* Q = dynamic_cast<TQXSQL*>(Root->Components(I))) return Q;
  return nullptr;
}

std::string AsText(const std::string& Bytes) {
  TStringStream In(Bytes), Out("");
  ObjectBinaryToText(&In, &Out);
  return Out.DataString();
}

struct TParamCase {
  TFieldType Type;
  const char* Name;
  uint8_t ParamType;
  Variant Value;
  const char* Text; // the value as it reads back
};

} // namespace

TEST(QueryStreaming, ParamsAndWizardListsTravelWithTheForm) {
  TFormProbe Root(nullptr);
  Root.SetName("Form1");
  auto* Q = new TQXSQL(&Root);
  Q->SetName("Q1");
  // The cases mix value types and parameter types. The date shows the exception: its type, name
  // and parameter type come back, but its value reads as empty text.
  const TParamCase Cases[] = {
      {ftString, "who", 1, Variant(std::string("O'Neil; x")), "O'Neil; x"},
      {ftInteger, "n", 1, Variant(-42), "-42"},
      {ftBoolean, "flag", 3, Variant(true), "True"},
      {ftFloat, "rate", 2, Variant(2.5), "2.5"},
      {ftDate, "day", 1, Variant(3.0), ""}, // other types keep no value text
  };
  for (const TParamCase& C : Cases) {
    auto P = std::make_unique<TQXParam>();
    P->DataType = C.Type;
    P->Name = C.Name;
    P->ParamType = C.ParamType;
    P->Value = C.Value;
    Q->Params().Add(std::move(P));
  }
  Q->WizardList().push_back({"SALES", "orders.dbf", 10, 20, 200, 150, true});
  // The second entry has a negative number and a false flag, so the sign and the flag are tested
  // on the way through the stream as well.
  Q->WizardList().push_back({"SALES", "lines", -5, 0, 120, 90, false});
  const std::string Bytes = Image(&Root);
  EXPECT_NE(AsText(Bytes).find("ParamsData"), std::string::npos);
  EXPECT_NE(AsText(Bytes).find("SQLWizardData"), std::string::npos);

  auto Back = Load(Bytes);
  TQXSQL* R = QueryOf(Back.get());
  ASSERT_NE(R, nullptr);
  ASSERT_EQ(R->Params().GetCount(), 5);
  for (int I = 0; I < 5; ++I) {
    const TParamCase& C = Cases[I];
    TQXParam* P = R->GetParam(I);
    EXPECT_EQ(P->DataType, C.Type) << C.Name;
    EXPECT_EQ(P->Name, C.Name);
    EXPECT_EQ(P->ParamType, C.ParamType) << C.Name;
    // Every value comes back as text.
    EXPECT_EQ(P->Value.VarType(), varString) << C.Name;
    EXPECT_EQ(VarToStr(P->Value), C.Text) << C.Name;
  }
  EXPECT_EQ(R->WizardList(), Q->WizardList());
  EXPECT_EQ(R->WizardDataVersion(), 0x10000);
  // Written again, the image is the same.
  EXPECT_EQ(Image(Back.get()), Bytes);

  // Empty lists are written too and read back empty.
  TFormProbe Plain(nullptr);
  new TQXSQL(&Plain);
  auto Empty = Load(Image(&Plain));
  EXPECT_EQ(QueryOf(Empty.get())->Params().GetCount(), 0);
  EXPECT_TRUE(QueryOf(Empty.get())->WizardList().empty());
}

TEST(QueryStreaming, DamagedListsAreIgnoredAndTheRestReads) {
  TFormProbe Root(nullptr);
  auto* Q = new TQXSQL(&Root);
  Q->SetName("Q1");
  Q->SetStoredProcName("proc");
  new TQXTable(&Root); // read after the query
  auto P = std::make_unique<TQXParam>();
  P->DataType = ftInteger;
  P->Name = "n";
  P->ParamType = 1;
  P->Value = Variant(7);
  Q->Params().Add(std::move(P));
  Q->WizardList().push_back({"DB", "t", 1, 2, 3, 4, true});
  std::string Text = AsText(Image(&Root));
  // The parameter count claims two entries where one is stored; the wizard list holds a list.
  const std::string ParamsAt = "ParamsData = (";
  size_t At = Text.find(ParamsAt);
  ASSERT_NE(At, std::string::npos);
  // Takes the first 1 after the bracket as the count. If the stored layout put another 1 before
  // it, this edit would damage the wrong entry.
  size_t Count = Text.find('1', At + ParamsAt.size());
  Text.replace(Count, 1, "2");
  const std::string WizardAt = "SQLWizardData = (";
  At = Text.find(WizardAt);
  ASSERT_NE(At, std::string::npos);
  // Places a nested list in front of the entries, where the reader expects a plain value.
  Text.insert(At + WizardAt.size(), "\n      (\n        1)");
  std::unique_ptr<TFormProbe> Back;
  TStringStream In(Text), Out("");
  ObjectTextToBinary(&In, &Out);
  ASSERT_NO_THROW(Back = Load(Out.DataString()));
  TQXSQL* R = QueryOf(Back.get());
  ASSERT_NE(R, nullptr);
  // The one parameter that was stored whole is dropped too: a damaged list is given up as a unit
  // and not read in part.
  EXPECT_EQ(R->Params().GetCount(), 0);
  EXPECT_TRUE(R->WizardList().empty());
  EXPECT_EQ(R->StoredProcName(), "proc");
  ASSERT_EQ(Back->ComponentCount(), 2); // what follows still reads
  EXPECT_NE(dynamic_cast<TQXTable*>(Back->Components(1)), nullptr);
}

TEST(TableStreaming, TempTablesAreNotWrittenWithTheirForm) {
  TFormProbe Root(nullptr);
  Root.SetName("Form1");
  auto* Orders = new TQXTable(&Root);
  Orders->SetName("Orders");
  auto* Temp = new TQXTable(&Root);
  Temp->SetName("TempOrders");
  auto* Temp2 = new TQXTable(&Root);
  // The capital letters show that the beginning of the name is compared without regard to case.
  Temp2->SetName("TEMP1");
  auto* Q = new TQXSQL(&Root);
  Q->SetName("Q1");
  const std::string Text = AsText(Image(&Root));
  EXPECT_NE(Text.find("Orders: TQXTable"), std::string::npos);
  EXPECT_EQ(Text.find("TempOrders"), std::string::npos);
  EXPECT_EQ(Text.find("TEMP1"), std::string::npos);

  std::unique_ptr<TFormProbe> Back;
  ASSERT_NO_THROW(Back = Load(Image(&Root)));
  // Four components were owned by the form and two come back, in their old order.
  ASSERT_EQ(Back->ComponentCount(), 2);
  EXPECT_EQ(Back->Components(0)->Name(), "Orders");
  EXPECT_EQ(Back->Components(1)->Name(), "Q1");
  // A name that only contains the word is written.
  Temp->SetName("MyTemp");
  EXPECT_NE(AsText(Image(&Root)).find("MyTemp"), std::string::npos);
}
