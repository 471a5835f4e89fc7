// The family data set over the test driver, in memory and on DBF files.
#include <gtest/gtest.h>

#include "data/qxdbmsg.h"
#include "datatestutil.h"
#include "host/qxkernelerror.h"

using namespace qxdatatest;

namespace {

// Cuts trailing blanks, since a character field may come back padded to its width; the same
// expected names then serve both drivers.
std::string Name(TQXDataset* D) { return TrimRight(D->FieldByName("NAME")->AsString()); }

} // namespace

TEST_P(DataSetCase, OpensThroughTheDriverAndReadsEveryRecord) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5}), Ids(T));
  EXPECT_EQ(5, T->RecordCount());
  EXPECT_EQ("Test Server", T->DataSetType());
  // The two moves check the walk from the other end: Last stands on the fifth record, and Prior
  // goes to the fourth.
  T->Last();
  EXPECT_EQ("eggs", Name(T));
  T->Prior();
  EXPECT_EQ("dates", Name(T));
}

TEST_P(DataSetCase, EmptyDataSetTypeBindsTheDefaultServerAndShowsItsName) {
  MakeOrders("ORDERS");
  auto* T = NewObject<TTestTable>(Form);
  // No server goes by this name. Opening still succeeds on the default server, and the property
  // then shows the name of the server bound, not the text set here.
  T->SetDataSetType("NoSuchDriver");
  T->SetDatabaseName(Db);
  T->SetTableName("ORDERS");
  T->Open();
  EXPECT_EQ("Test Server", T->DataSetType());
}

// The language filter: only a result whose text is "F" hides a record.
TEST_P(DataSetCase, FilterResultsDecideWhichRecordsShow) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  // Builds a condition that answers Hidden for quantities under 5 and "T" for the rest, under the
  // type letter given. The same answers can so be tried as a logical and as a text.
  auto ByQty = [](char Letter, const char* Hidden) {
    return [Letter, Hidden](TQXDataset* D) -> TQXLangResult {
      bool Small = D->FieldByName("QTY")->AsInteger() < 5;
      return {Letter, Small ? Hidden : "T"};
    };
  };
  Lang.On("LOGICAL", ByQty('L', "F"));
  Lang.On("UNDEFINED", [](TQXDataset*) -> TQXLangResult { return {'U', ""}; });
  // An error result hides nothing even though its text is "F", so the letter 'E' is decided before
  // the text is looked at.
  Lang.On("ERROR", [](TQXDataset*) -> TQXLangResult { return {'E', "F"}; });
  Lang.On("TEXT", ByQty('C', "F"));
  Lang.On("TRUE", [](TQXDataset*) { return Logical(true); });
  struct Case {
    const char* Filter;
    std::vector<int> Shown;
  } Cases[] = {
      {"LOGICAL", {1, 3, 5}},    {"UNDEFINED", {1, 2, 3, 4, 5}}, {"ERROR", {1, 2, 3, 4, 5}}, {"TEXT", {1, 3, 5}},
      {"TRUE", {1, 2, 3, 4, 5}}, {"NOT KNOWN", {1, 2, 3, 4, 5}}, {"", {1, 2, 3, 4, 5}},
  };
  // Each filter replaces the one before. "NOT KNOWN" has no handler and "" is no filter, and both
  // show all five records; LOGICAL and TEXT hide records 2 and 4 alike.
  for (const Case& C : Cases) {
    T->SetFilter(C.Filter);
    EXPECT_EQ(C.Shown, Ids(T)) << C.Filter;
  }
  // A leading "@" sets the copy condition and leaves the filter alone.
  T->SetFilter("LOGICAL");
  // The mark and the blank after it are dropped: "@ QTY > 3" is stored as "QTY > 3".
  T->SetFilter("@ QTY > 3");
  EXPECT_EQ("QTY > 3", T->CopyCondition());
  EXPECT_EQ("LOGICAL", T->Filter());
}

TEST_P(DataSetCase, CurrentRecordThatNoLongerPassesIsRefusedWithStatus10026) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  // The condition captures this flag by reference, so its answer can change while the data set
  // stays on record 2 and the filter text remains the same.
  bool HideTwo = false;
  Lang.On("NOT TWO", [&](TQXDataset* D) { return Logical(!(HideTwo && D->FieldByName("ID")->AsInteger() == 2)); });
  T->SetFilter("NOT TWO");
  T->First();
  T->Next();
  ASSERT_EQ(2, T->FieldByName("ID")->AsInteger());
  EXPECT_EQ(grOK, T->FetchCurrent());
  HideTwo = true;
  // FetchCurrent runs the filter again on the record it reads. The refusal comes back as grError,
  // and LastFetchStatus tells it from other errors.
  EXPECT_EQ(grError, T->FetchCurrent());
  EXPECT_EQ(QXStatusRefused, T->LastFetchStatus());
}

TEST_P(DataSetCase, FailedLocateStandsOnTheEndOfFilePosition) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  EXPECT_TRUE(T->Locate("NAME", Variant("cheese"), {}));
  EXPECT_EQ(3, T->FieldByName("ID")->AsInteger());
  EXPECT_FALSE(T->IsAtEnd());

  // A failed search does not stay on the record found before: the data set moves to a position
  // after the last record, where the fields read as null.
  EXPECT_FALSE(T->Locate("NAME", Variant("zucchini"), {}));
  EXPECT_TRUE(T->IsAtEnd());
  EXPECT_TRUE(T->FieldByName("ID")->IsNull());
  // Unforced changes do nothing there; field assignments are ignored.
  T->Edit();
  EXPECT_EQ(dsBrowse, T->State());
  T->Delete();
  EXPECT_EQ(5, T->RecordCount());
  // Scrolling away restores the normal buffers.
  T->Prior();
  EXPECT_FALSE(T->IsAtEnd());
  // Prior from the end-of-file position lands on the last record, 5, and not on the one before it.
  EXPECT_EQ(5, T->FieldByName("ID")->AsInteger());

  // A forced change first leaves the position.
  EXPECT_FALSE(T->Locate("NAME", Variant("zucchini"), {}));
  // Unlike Edit, EditForced gives up the end-of-file position and starts an edit on a real record.
  T->EditForced();
  EXPECT_EQ(dsEdit, T->State());
  T->Cancel();
}

TEST_P(DataSetCase, LocatePairsChecksItsArguments) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  // The array alternates field names and values. With both flags false a field name in lower case
  // and a value in capitals still find record 2.
  EXPECT_TRUE(T->LocatePairs(false, VarArrayOf({Variant("name"), Variant("BREAD")}), false));
  EXPECT_EQ(2, T->FieldByName("ID")->AsInteger());
  EXPECT_TRUE(
      T->LocatePairs(true, VarArrayOf({Variant("NAME"), Variant("che"), Variant("OWNER"), Variant("AAA")}), true));
  EXPECT_EQ(3, T->FieldByName("ID")->AsInteger());
  try {
    // Three elements leave QTY without a value, so the call is refused for its form before any
    // search.
    T->LocatePairs(false, VarArrayOf({Variant("NAME"), Variant("x"), Variant("QTY")}), false);
    FAIL();
  } catch (const Exception& E) { EXPECT_EQ("Parameter Format Error", E.Message); }
  try {
    // The pairs are complete here, so the check reaches the field names; the message repeats the
    // unknown name as it was given.
    T->LocatePairs(false, VarArrayOf({Variant("NMAE"), Variant("x")}), false);
    FAIL();
  } catch (const Exception& E) { EXPECT_EQ("No such a field: NMAE", E.Message); }
}

// QXBeforePost: only a logical true lets the post through.
TEST_P(DataSetCase, BeforePostResultDecidesThePost) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  struct Case {
    TQXLangResult Result;
    bool Posts;
  } Cases[] = {
      {{'L', "T"}, true},  {{'L', "F"}, false}, {{'N', "1"}, false},
      {{'C', "T"}, false}, {{'U', ""}, false},  {{'E', ""}, false},
  };
  // Raised before each edit, so each case tries to write a quantity from 101 to 106 that no record
  // held before, and a write that went through cannot be missed.
  int Qty = 100;
  for (const Case& C : Cases) {
    Lang.On("CHECK", [R = C.Result](TQXDataset*) { return R; });
    T->SetEventText(qeBeforePost, "CHECK");
    T->First();
    // Read anew for each case, since the first one does post: it leaves 101, and the later,
    // refused cases must all find 101 again.
    int Before = T->FieldByName("QTY")->AsInteger();
    T->Edit();
    T->FieldByName("QTY")->SetAsInteger(++Qty);
    T->Post();
    // The state is browse even after a refusal: Post then drops the edit, where PostForced below
    // keeps it open.
    EXPECT_EQ(dsBrowse, T->State()) << C.Result.Letter;
    T->First();
    EXPECT_EQ(C.Posts ? Qty : Before, T->FieldByName("QTY")->AsInteger()) << C.Result.Letter << C.Result.Text;
  }
  // The command language's Post keeps the edit when refused.
  Lang.On("CHECK", [](TQXDataset*) { return Logical(false); });
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(7);
  T->PostForced();
  EXPECT_EQ(dsEdit, T->State());
  T->Cancel();
}

TEST_P(DataSetCase, PostInsideBeforePostAppliesDefaultsButIsRefused) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  int DefaultRuns = 0;
  Lang.On("DEFAULT NAME", [&](TQXDataset*) -> TQXLangResult {
    ++DefaultRuns;
    return {'C', "fixed"};
  });
  // The three lists are parallel: the entries at one index make up one default, with its field,
  // expression and mode. They must be filled together and in the same order.
  T->SDFields()->Add("NAME");
  T->SDExps()->Add("DEFAULT NAME");
  T->SDModes()->Add("x"); // not a number: both
  int CountInside = -1;
  std::string NameInside;
  Lang.On("NESTED", [&](TQXDataset* D) {
    // Calls Post while the outer Post is still waiting for this condition. The inner call must not
    // run the condition again, or the handler would call itself without end.
    D->Post();
    CountInside = D->GetPhysicalRecordCount();
    return Logical(true);
  });
  T->SetEventText(qeBeforePost, "NESTED");
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(42);
  T->Post();
  // One run in total also means that the outer post, which goes on after the handler answers true,
  // does not apply the default a second time.
  EXPECT_EQ(1, DefaultRuns); // the inner post applied the default value ...
  EXPECT_EQ(5, CountInside); // ... but wrote nothing
  EXPECT_EQ(dsBrowse, T->State());
}

TEST_P(DataSetCase, DefaultValuesApplyByMode) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  Lang.On("NAME TEXT", [](TQXDataset*) -> TQXLangResult { return {'C', "new"}; });
  Lang.On("QTY NUMBER", [](TQXDataset*) -> TQXLangResult { return {'N', "9"}; });
  T->SDFields()->Add("NAME");
  T->SDExps()->Add("NAME TEXT");
  T->SDModes()->Add("0"); // append only
  T->SDFields()->Add("QTY");
  T->SDExps()->Add("QTY NUMBER");
  T->SDModes()->Add("1"); // update only
  // An edit without changes is enough to bring the update default in: QTY becomes 9, while NAME
  // keeps "apple" because its mode is for appends.
  T->Edit();
  T->Post();
  T->First();
  EXPECT_EQ("apple", Name(T));
  EXPECT_EQ(9, T->FieldByName("QTY")->AsInteger());
  T->AppendForced();
  T->FieldByName("ID")->SetAsInteger(6);
  T->FieldByName("QTY")->SetAsInteger(1);
  T->Post();
  // Found by its ID, because the place of a new record need not be the same in both drivers.
  ASSERT_TRUE(T->Locate("ID", Variant(6), {}));
  EXPECT_EQ("new", Name(T));
  // The update default 9 does not touch an appended record, so the quantity entered stays.
  EXPECT_EQ(1, T->FieldByName("QTY")->AsInteger());
}

TEST_P(DataSetCase, BeforeEventsVetoChanges) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  auto Answer = [](TQXLangResult R) { return [R](TQXDataset*) { return R; }; };
  // The answers are not read alike by the events: an undefined result lets an update start but
  // stops an append, and a number, even 0, lets an append through. An error or a logical false
  // stops the event it is tried on.
  struct Case {
    int Event;
    TQXLangResult Result;
    bool Goes;
  } Cases[] = {
      {qeBeforeUpdate, {'U', ""}, true},  {qeBeforeUpdate, {'E', ""}, false}, {qeBeforeUpdate, {'L', "F"}, false},
      {qeBeforeAppend, {'U', ""}, false}, {qeBeforeAppend, {'N', "0"}, true}, {qeBeforeAppend, {'L', "F"}, false},
      {qeBeforeDelete, {'E', ""}, false}, {qeBeforeDelete, {'L', "T"}, true},
  };
  for (const Case& C : Cases) {
    // All three texts are cleared first, so the condition of the case before cannot veto this one
    // through another event.
    for (int E : {qeBeforeUpdate, qeBeforeAppend, qeBeforeDelete}) T->SetEventText(E, "");
    Lang.On("VETO", Answer(C.Result));
    T->SetEventText(C.Event, "VETO");
    // Counted for each case, because an allowed delete leaves one record less for whatever
    // follows.
    int Count = T->RecordCount();
    T->First();
    if (C.Event == qeBeforeUpdate) {
      T->Edit();
      EXPECT_EQ(C.Goes, T->State() == dsEdit) << C.Result.Letter;
      T->Cancel();
    } else if (C.Event == qeBeforeAppend) {
      T->Append();
      EXPECT_EQ(C.Goes, T->State() == dsInsert) << C.Result.Letter;
      T->Cancel();
    } else {
      T->Delete();
      EXPECT_EQ(C.Goes ? Count - 1 : Count, T->RecordCount()) << C.Result.Letter;
    }
  }
}

TEST_P(DataSetCase, AfterEventsRunAfterTheirChange) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  T->SetEventText(qeAfterPost, "AFTER POST");
  T->SetEventText(qeAfterDelete, "AFTER DELETE");
  T->SetEventText(qeAfterAppend, "AFTER APPEND");
  T->Edit();
  T->Post();
  // The append is cancelled straight away and its event is still expected, so it runs when the new
  // record is begun, not when it is posted.
  T->Append();
  T->Cancel();
  T->First();
  T->Delete();
  std::vector<std::string> Seen;
  // Calls also holds the other expressions that were run. rfind with position 0 matches only at
  // the start, so just the three event texts are kept, in the order they ran.
  for (const std::string& C : Lang.Calls)
    if (C.rfind("AFTER", 0) == 0) Seen.push_back(C);
  EXPECT_EQ(std::vector<std::string>({"AFTER POST", "AFTER APPEND", "AFTER DELETE"}), Seen);
}

TEST_P(DataSetCase, TotalsArePreviewedCancelledAndCommitted) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  // Field names are found in any case, as "price" shows in the next line.
  EXPECT_EQ(30, T->GetTotal("QTY").AsInteger());
  EXPECT_DOUBLE_EQ(11.0, T->GetTotal("price").AsDouble());
  T->First(); // QTY 10
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(15);
  // Puts the unposted change into the totals: 30 - 10 + 15 = 35. Cancel has to take the difference
  // of 5 out again.
  T->PreviewTotals();
  EXPECT_EQ(35, T->GetTotal("QTY").AsInteger());
  T->Cancel();
  EXPECT_EQ(30, T->GetTotal("QTY").AsInteger());
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(15);
  T->PreviewTotals();
  T->Post();
  // Still 35 and not 40: Post keeps the previewed difference and must not add it a second time.
  EXPECT_EQ(35, T->GetTotal("QTY").AsInteger());
  T->AppendForced();
  T->FieldByName("ID")->SetAsInteger(6);
  T->FieldByName("QTY")->SetAsInteger(5);
  T->Post();
  EXPECT_EQ(40, T->GetTotal("QTY").AsInteger());
  T->First();
  T->Delete();
  // The deleted record held 15 by now, so 40 - 15 = 25; the total follows the posted value, not
  // the 10 first stored.
  EXPECT_EQ(25, T->GetTotal("QTY").AsInteger());
  // An unknown field gives a total of 0 and raises nothing.
  EXPECT_EQ(0, T->GetTotal("NOSUCH").AsInteger());
}

TEST_P(DataSetCase, TotalOfATextFieldSumsItsNumbers) {
  std::vector<TOrderRow> Rows = {{1, "12.5", 0, 0, ""}, {2, "x", 0, 0, ""}, {3, "3", 0, 0, ""}};
  MakeOrders("TEXTS", Rows);
  TTestTable* T = OpenTable("TEXTS");
  // A text that is no number counts as 0: 12.5 + 0 + 3 = 15.5.
  EXPECT_DOUBLE_EQ(15.5, T->GetTotal("NAME").AsDouble());
}

TEST_P(DataSetCase, CalculatedFieldsRunTheirExpressionPerRecord) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  Lang.On("QTY*PRICE", [](TQXDataset* D) -> TQXLangResult {
    return {'N', FloatToStr(D->FieldByName("QTY")->AsInteger() * D->FieldByName("PRICE")->AsFloat())};
  });
  Lang.On("LONG", [](TQXDataset*) -> TQXLangResult { return {'C', std::string(60, 'z')}; });
  // The data set chooses the name and returns it. Later calls must use that name, as the
  // expression is not a field name.
  std::string Amount = T->AddCalcField("QTY*PRICE");
  EXPECT_EQ("CalcField5", Amount);
  std::string Long = T->AddCalcField("LONG");
  EXPECT_EQ("CalcField6", Long);
  // Fields can be added while the data set is open, and it is open again when the call returns.
  ASSERT_TRUE(T->Active());
  T->First();
  EXPECT_EQ("15", T->FieldByName(Amount)->AsString());
  EXPECT_DOUBLE_EQ(15.0, T->FieldByName(Amount)->AsFloat());
  // The expression gives 60 characters, and the field keeps the first 50.
  EXPECT_EQ(std::string(50, 'z'), T->FieldByName(Long)->AsString());
  EXPECT_EQ(50, T->GetFieldLen(Amount));
  T->Next();
  EXPECT_EQ("4", T->FieldByName(Amount)->AsString());
  // Totals include the calculated fields.
  EXPECT_DOUBLE_EQ(15 + 4 + 20 + 3 + 6, T->GetTotal(Amount).AsDouble());
  // Editing recomputes them.
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(3);
  // Recomputed on the assignment, before any Post: 3 at a price of 2 gives 6 where 4 stood before.
  EXPECT_EQ("6", T->FieldByName(Amount)->AsString());
  T->Cancel();
  T->RemoveCalcField(Long);
  EXPECT_EQ(nullptr, T->FindField(Long));
  // The field keeps its name when its expression changes, here even from a number to a text.
  T->ChangeCalcField(Amount, "LONG");
  T->First();
  EXPECT_EQ(std::string(50, 'z'), T->FieldByName(Amount)->AsString());
}

TEST_P(DataSetCase, AFailingCalculatedExpressionIsNotRunAgain) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  // No handler is set for this text, so the expression fails when it is first run.
  std::string F = T->AddCalcField("BROKEN");
  for (int I = 0; I < 3; ++I) T->Next();
  int Runs = 0;
  for (const std::string& C : Lang.Calls) Runs += C == "BROKEN";
  // The data set moves over three more records, yet the expression ran once: a failure is
  // remembered for the field, whose value then reads as an empty text.
  EXPECT_EQ(1, Runs);
  EXPECT_EQ("", T->FieldByName(F)->AsString());
}

TEST_P(DataSetCase, FieldTypeLettersAndReplace) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  EXPECT_EQ('C', T->GetFieldTypeLetter("NAME"));
  EXPECT_EQ('N', T->GetFieldTypeLetter("QTY"));
  EXPECT_EQ('U', T->GetFieldTypeLetter("NONE"));
  T->Edit();
  // The letter names the type of the value passed and may be in lower case. A text is passed as
  // characters, a number through a pointer to a double.
  T->ReplaceFieldValue("NAME", 'c', "pear");
  double N = 7;
  T->ReplaceFieldValue("QTY", 'N', &N);
  try {
    // The letter must fit the field: 'C' on a numeric field raises kernel error 122 although "7"
    // could be converted. The edit stays open, so the Post below still writes both earlier values.
    T->ReplaceFieldValue("QTY", 'C', "7");
    FAIL();
  } catch (const qxhost::EQXKernelException& E) { EXPECT_EQ(122, E.Code); }
  T->Post();
  T->First();
  EXPECT_EQ("pear", Name(T));
  EXPECT_EQ(7, T->FieldByName("QTY")->AsInteger());
  // Key text is padded to the field's width of 10, but HasKeyText below finds the record with
  // fewer trailing blanks.
  EXPECT_EQ("pear      ", T->GetKeyText("NAME", false));
  EXPECT_TRUE(T->HasKeyText("pear   ", "NAME"));
}

TEST_P(DataSetCase, ChecksRaiseTheirMessages) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS", false);
  // Returns the message of the exception F raises, or an empty text if it raises none, so a check
  // that fails to raise shows up as a mismatch.
  auto Message = [](const std::function<void()>& F) {
    try {
      F();
    } catch (const Exception& E) { return E.Message; }
    return std::string();
  };
  EXPECT_EQ("Dataset is not opened!", Message([&] { T->CheckOpen(); }));
  T->Open();
  EXPECT_EQ("Dataset is not in edit state!", Message([&] { T->CheckEditState(); }));
  EXPECT_EQ("Table is not in edit mode!", Message([&] { T->FieldByName("QTY")->SetAsInteger(1); }));
  EXPECT_EQ("Can not perform this operation at active state", Message([&] { T->SetDataSetType("Other Server"); }));
  EXPECT_EQ("Cannot perform this operation on an open dataset!", Message([&] { T->SetCacheMode(1); }));
  // The cache mode can be set only while the data set is closed, as the line above has just shown.
  T->Close();
  struct {
    int Value;
    TQXCacheMode Mode;
  } Modes[] = {{-4, CacheNone}, {1, CacheAuto}, {2, CacheManual}, {9, CacheManual}};
  for (const auto& M : Modes) {
    T->SetCacheMode(M.Value);
    EXPECT_EQ(M.Mode, T->CacheMode()) << M.Value;
  }
  // The loop leaves manual caching on, so it is switched off before the data set is opened for the
  // remaining checks.
  T->SetCacheMode(0);
  T->Open();
  T->SetReadOnly(true);
  EXPECT_EQ("Cannot modify a read-only dataset!", Message([&] { T->Append(); }));
  T->SetReadOnly(false);
  // AutoEdit starts editing on a field assignment.
  T->SetAutoEdit(true);
  T->FieldByName("QTY")->SetAsInteger(77);
  EXPECT_EQ(dsEdit, T->State());
  T->Post();
  T->First();
  EXPECT_EQ(77, T->FieldByName("QTY")->AsInteger());
}

TEST_P(DataSetCase, DataLinksValidateAndDefault) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  TQXDataLink Link;
  Link.SetDataSet(T);
  // SetDataSet has already registered the link, so this is a second registration on purpose.
  T->AddDataLink(&Link);
  struct THandler : TObject {
    bool Accept = true;
    int Calls = 0;
    void Ask(TQXDataLink*, bool& A) {
      ++Calls;
      A = Accept;
    }
  } Validate, Defaults;
  Link.OnValidate = TQXLinkEvent::Bind<&THandler::Ask>(&Validate);
  Link.OnDefault = TQXLinkEvent::Bind<&THandler::Ask>(&Defaults);
  // Validation and defaults are asked for only at the links of a data set that has these flags on,
  // so both are set before the edit.
  T->SetValid(true);
  T->SetDefaultFlag(true);
  Validate.Accept = false;
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(3);
  // A link that declines stops the post with EAbort and leaves the edit open, so once Accept is
  // true the same edit can be posted.
  EXPECT_THROW(T->Post(), EAbort);
  EXPECT_EQ(dsEdit, T->State());
  EXPECT_EQ(1, Validate.Calls); // registered twice, asked once
  Validate.Accept = true;
  T->Post();
  T->Append();
  // The links are asked for defaults when the append begins, before any field is set or posted.
  EXPECT_EQ(1, Defaults.Calls);
  T->Cancel();
}

TEST_P(DataSetCase, WorkAreas) {
  MakeOrders("ORDERS");
  TTestTable* A = OpenTable("ORDERS", false);
  TTestTable* B = OpenTable("ORDERS", false);
  TTestTable* C = OpenTable("ORDERS", false);
  A->SetArea(1);
  B->SetArea(2);
  // Area 0 asks for a free one: 1 and 2 are taken, so C gets 3.
  C->SetArea(0);
  EXPECT_EQ(3, C->GetArea());
  try {
    // An area out of range raises a kernel error with a code, while an area in use below raises a
    // plain exception that names the area.
    C->SetArea(51);
    FAIL();
  } catch (const qxhost::EQXKernelException& E) { EXPECT_EQ(123, E.Code); }
  try {
    C->SetArea(2);
    FAIL();
  } catch (const Exception& E) { EXPECT_EQ("Area 2 already used by other Table!", E.Message); }
  // Moves the table out of the numbered areas to a private one above 60, where it does not compete
  // with the others.
  C->SetAreaMode(true);
  EXPECT_GT(C->GetArea(), 60);
  EXPECT_TRUE(C->PrivateArea());
  // A condition runs with its data set made current, and the previous one comes back.
  Form->Current = A;
  TQXDataset* Seen = nullptr;
  Lang.On("WHO", [&](TQXDataset*) {
    // Recorded inside the condition, because the form's current data set is B only while the
    // condition runs.
    Seen = Form->Current;
    return Logical(true);
  });
  B->Open();
  TQXDataMacro M;
  M.SetSource("WHO");
  EXPECT_TRUE(B->EvaluateCondition(&M));
  EXPECT_EQ(B, Seen);
  EXPECT_EQ(A, Form->Current);
}

TEST_P(DataSetCase, BlobStreamLoadsFromTheDriverOnDemand) {
  MakeTable("NOTES",
            [](TFieldDefs* D) {
              D->Add("ID", ftInteger);
              D->Add("TEXT", ftMemo);
            },
            {{Variant(1), Variant("first note")}, {Variant(2), Variant()}});
  TTestTable* T = OpenTable("NOTES");
  EXPECT_EQ("first note", T->FieldByName("TEXT")->AsString());
  T->Next();
  // A null memo reads as an empty text.
  EXPECT_EQ("", T->FieldByName("TEXT")->AsString());
  T->Edit();
  T->FieldByName("TEXT")->SetAsString("second");
  T->Post();
  T->First();
  T->Edit();
  T->FieldByName("ID")->SetAsInteger(10); // the memo is not changed: it does not travel
  T->Post();
  // Closing and opening again makes the data set read from the driver, so the memo seen below is
  // the stored one and not one kept in memory.
  T->Close();
  T->Open();
  EXPECT_EQ(10, T->FieldByName("ID")->AsInteger());
  EXPECT_EQ("first note", T->FieldByName("TEXT")->AsString());
  T->Next();
  EXPECT_EQ("second", T->FieldByName("TEXT")->AsString());
}

TEST_P(DataSetCase, KeysAndTheValuesBeforeAnEdit) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  T->Edit();
  EXPECT_FALSE(T->KeyChanged("NAME;QTY"));
  T->FieldByName("QTY")->SetAsInteger(99);
  EXPECT_TRUE(T->KeyChanged("NAME;QTY"));
  // Only the fields listed are compared: the changed QTY does not count when the key is NAME
  // alone.
  EXPECT_FALSE(T->KeyChanged("NAME"));
  // The value from before the edit stays available until the edit is posted or cancelled.
  EXPECT_EQ(10, T->FieldByName("QTY")->OldValue().AsInteger());
  T->Cancel();
  // The parts of a key stand one after another, each at its own width: "apple" padded to 10, then
  // "10", which makes the 12 characters compared.
  EXPECT_EQ("apple     10", T->GetKeyText("NAME;QTY", false).substr(0, 12));
}

TEST_P(DataSetCase, DataSourceEditsOnlyWhenItsAutoEditIsOn) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  T->RelDataSource()->SetAutoEdit(false);
  // With AutoEdit off the call does nothing and raises nothing; the data set stays in browse
  // state.
  T->RelDataSource()->EditIfAutoEdit();
  EXPECT_EQ(dsBrowse, T->State());
  T->RelDataSource()->SetAutoEdit(true);
  T->RelDataSource()->EditIfAutoEdit();
  EXPECT_EQ(dsEdit, T->State());
  EXPECT_EQ(T, T->RelDataSource()->GetDataSet());
  T->Cancel();
  // The links edit through the family's data source.
  TQXFieldDataLink Link;
  Link.SetDataSource(T->RelDataSource());
  Link.SetFieldName("QTY");
  EXPECT_EQ(T, Link.GetDataSet());
  EXPECT_TRUE(Link.Edit());
  EXPECT_EQ(dsEdit, T->State());
  T->Cancel();
  T->RelDataSource()->SetAutoEdit(false);
  TNewDataLink Plain;
  Plain.SetDataSource(T->RelDataSource());
  // A link cannot start an edit while the source's AutoEdit is off: Edit answers false and the
  // state does not change.
  EXPECT_FALSE(Plain.Edit());
  EXPECT_EQ(dsBrowse, T->State());
  // The links are local and end before the data set does, so they are detached here while both
  // sides still exist.
  Link.SetDataSource(nullptr);
  Plain.SetDataSource(nullptr);
}

TEST_P(DataSetCase, FilterStateIsSavedAndRestoredWithThePosition) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  Lang.On("BIG", [](TQXDataset* D) { return Logical(D->FieldByName("QTY")->AsInteger() >= 5); });
  T->SetFilter("BIG");
  T->CopyFieldList()->Add("ID");
  // The filter hides record 2, so one step from apple leads to cheese.
  T->Next(); // cheese
  // Saves the filter, the copy condition, the copy field list and the position; the lines below
  // change all four so that each restore can be seen.
  T->BeginFilterState();
  T->SetFilter("");
  T->CopyFieldList()->Clear();
  T->SetFilter("@ QTY");
  T->Last(); // the command moved on
  T->EndFilterState();
  EXPECT_EQ("BIG", T->Filter());
  EXPECT_EQ("", T->CopyCondition());
  EXPECT_EQ(1, T->CopyFieldList()->Count());
  EXPECT_EQ(3, T->FieldByName("ID")->AsInteger()); // the record it stood on when the state began
  T->EndFilterState();                             // not saved: nothing happens
  EXPECT_EQ("BIG", T->Filter());
  // Work-area order on the form.
  Form->Order = {T};
  TTestTable* U = OpenTable("ORDERS", false);
  Form->Order.push_back(U);
  // A negative order is taken as 0, so U moves to the front and T slips from 0 to 1.
  U->SetActiveOrder(-3);
  EXPECT_EQ(0, U->GetActiveOrder());
  EXPECT_EQ(1, T->GetActiveOrder());
}

TEST_P(DataSetCase, TransactionsReachTheDriver) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  EXPECT_FALSE(T->InTransaction());
  T->StartTransaction();
  EXPECT_TRUE(T->InTransaction());
  T->Rollback();
  EXPECT_FALSE(T->InTransaction());
  T->Close();
  // A transaction needs an open data set; on a closed one the call raises an exception.
  EXPECT_THROW(T->StartTransaction(), Exception);
}

// Each case above runs once per driver, so an expected value must hold for the tables in memory as
// well as for the DBF files.
INSTANTIATE_TEST_SUITE_P(Drivers, DataSetCase, ::testing::Values("memory", "dbf"));
