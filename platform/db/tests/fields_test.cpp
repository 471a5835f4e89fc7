// Field texts, formats, events, lookup fields and the value states.
#include <gtest/gtest.h>

#include "db/db.h"
#include "qx/testsupport.h"

namespace {

// Exercises fields and data sources over in-memory data sets. Most tests get an open TMemDataSet
// from Open, enter an edit state with Append or Edit, change fields and read them back as text,
// numbers or old and new values. TFieldProbe receives the events: its text handlers change what is
// shown or stored, and the others add a line to Log, so that a test can compare the exact order of
// calls. Objects made on the heap are given a TComponent on the stack as owner, and no test
// deletes them.
class TFieldProbe : public TComponent {
  QX_CLASS(TFieldProbe, TComponent)
  explicit TFieldProbe(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<std::string> Log;
  // The opening bracket tells which text was asked for, "<" for display and "[" for editing. The
  // closing one is ">" in both cases, hence "[ABC>" in the test.
  void GetText(TField* F, std::string& Text, bool Display) { Text = (Display ? "<" : "[") + F->AsString() + ">"; }
  // Storing goes through SetAsString, so OnValidate and OnChange still run, and they see the
  // upper-case text.
  void SetText(TField* F, const std::string& Text) { F->SetAsString(UpperCase(Text)); }
  void Validate(TField* F) {
    // Logged before the refusal, so a refused value leaves a validate line with no change line
    // after it. During OnValidate, AsString already gives the proposed value.
    Log.push_back("validate " + F->AsString());
    if (F->AsString() == "bad") DatabaseError("refused by OnValidate");
  }
  void Change(TField* F) { Log.push_back("change " + F->AsString()); }
  void StateChange(TObject*) { Log.push_back("state"); }
  // A null field means the data changed as a whole, not one field, and is logged as "-".
  void DataChange(TObject*, TField* F) { Log.push_back("data " + (F ? F->FieldName() : std::string("-"))); }
  void UpdateData(TObject*) { Log.push_back("update"); }
};
QX_IMPLEMENT_CLASS(TFieldProbe, "DBTest")

TMemDataSet* Open(TComponent* Owner, std::initializer_list<std::tuple<const char*, TFieldType, int>> Defs) {
  // The definitions must be in place before CreateDataSet, which leaves the set open and ready for
  // Append.
  auto* T = new TMemDataSet(Owner);
  for (auto& [Name, Type, Size] : Defs) T->FieldDefs()->Add(Name, Type, Size);
  T->CreateDataSet();
  return T;
}

TEST(FieldTextTest, FormatsTextsAndValidChars) {
  TComponent Owner(nullptr);
  TMemDataSet* T = Open(&Owner, {{"N", ftInteger, 0},
                                 {"F", ftFloat, 0},
                                 {"C", ftCurrency, 0},
                                 {"B", ftBoolean, 0},
                                 {"D", ftDate, 0},
                                 {"M", ftBCD, 2},
                                 {"S", ftString, 5}});
  T->Append();
  auto* N = static_cast<TIntegerField*>(T->FieldByName("N"));
  auto* F = static_cast<TFloatField*>(T->FieldByName("F"));
  auto* B = static_cast<TBooleanField*>(T->FieldByName("B"));
  auto* D = static_cast<TDateField*>(T->FieldByName("D"));
  auto* M = static_cast<TBCDField*>(T->FieldByName("M"));
  N->SetAsInteger(1234);
  N->SetDisplayFormat("#,##0");
  EXPECT_EQ(N->DisplayText(), "1,234");
  // With no edit format set, Text uses the display format. Once SetEditFormat("0") is given, the
  // two texts differ.
  EXPECT_EQ(N->Text(), "1,234");
  N->SetEditFormat("0");
  EXPECT_EQ(N->Text(), "1234");
  F->SetAsFloat(2.0 / 3);
  F->SetPrecision(4);
  EXPECT_EQ(F->DisplayText(), "0.6667");
  T->FieldByName("C")->SetAsFloat(12.5);
  EXPECT_EQ(T->FieldByName("C")->Text(), "12.50");
  B->SetDisplayValues("Yes;No");
  // One letter in either case is enough to pick a value: "n" matches "No". The display width of 3
  // is that of the longer word, "Yes".
  B->SetText("n");
  EXPECT_FALSE(B->AsBoolean());
  EXPECT_EQ(B->DisplayText(), "No");
  EXPECT_EQ(B->DisplayWidth(), 3);
  D->SetAsDateTime(EncodeDate(2024, 2, 29));
  D->SetDisplayFormat("yyyy-mm-dd");
  EXPECT_EQ(D->DisplayText(), "2024-02-29");
  M->SetAsString("-12.345");
  EXPECT_DOUBLE_EQ(M->AsCurrency(), -12.35); // two decimals kept
  EXPECT_EQ(M->AsVariant().VarType(), varCurrency);
  EXPECT_TRUE(N->IsValidChar('7'));
  EXPECT_FALSE(N->IsValidChar('x'));
  EXPECT_TRUE(T->FieldByName("S")->IsValidChar('x'));
  EXPECT_EQ(N->Alignment(), taRightJustify);
  EXPECT_EQ(T->FieldByName("S")->DisplayWidth(), 5);
  // Range checks of the typed integers.
  auto* Small = new TSmallintField(&Owner);
  EXPECT_EQ(Small->DataType(), ftSmallint);
  N->SetMaxValue(100);
  try {
    N->SetAsInteger(101);
    FAIL();
  } catch (const EDatabaseError& E) {
    // No minimum was set, so the range in the message starts at 0.
    EXPECT_EQ(E.Message, "101 is not a valid value for field 'N'. The allowed range is 0 to 100");
  }
  T->Cancel();
}

TEST(FieldEventTest, GetSetTextValidateAndChange) {
  TComponent Owner(nullptr);
  auto* P = new TFieldProbe(&Owner);
  TMemDataSet* T = Open(&Owner, {{"S", ftString, 10}});
  TField* S = T->FieldByName("S");
  S->OnGetText = TFieldGetTextEvent::Bind<&TFieldProbe::GetText>(P);
  S->OnSetText = TFieldSetTextEvent::Bind<&TFieldProbe::SetText>(P);
  S->OnValidate = TFieldNotifyEvent::Bind<&TFieldProbe::Validate>(P);
  S->OnChange = TFieldNotifyEvent::Bind<&TFieldProbe::Change>(P);
  T->Append();
  // SetText runs OnSetText, which stores "ABC" through SetAsString; that logs "validate ABC" and
  // then "change ABC".
  S->SetText("abc");
  EXPECT_EQ(S->AsString(), "ABC");
  EXPECT_EQ(S->DisplayText(), "<ABC>");
  EXPECT_EQ(S->Text(), "[ABC>");
  EXPECT_THROW(S->SetAsString("bad"), EDatabaseError);
  EXPECT_EQ(S->AsString(), "ABC"); // a refused value is not stored
  EXPECT_EQ(P->Log, (std::vector<std::string>{"validate ABC", "change ABC", "validate bad"}));
  S->SetReadOnly(true);
  EXPECT_THROW(S->SetAsString("x"), EDatabaseError);
  T->Cancel();
}

TEST(LookupFieldTest, LookupFieldsFollowTheirKey) {
  TComponent Owner(nullptr);
  TMemDataSet* Cities = Open(&Owner, {{"CODE", ftInteger, 0}, {"CITY", ftString, 20}});
  Cities->AppendRecord({1, "Lyon"});
  Cities->AppendRecord({2, "Porto"});
  auto* People = new TMemDataSet(&Owner);
  People->FieldDefs()->Add("NAME", ftString, 10);
  People->FieldDefs()->Add("CITYCODE", ftInteger);
  // The data fields are created from their definitions before the set is, so that the lookup field
  // can stand beside them.
  for (int I = 0; I < People->FieldDefs()->Count(); ++I) People->FieldDefs()->Items(I)->CreateField(&Owner);
  auto* City = new TStringField(&Owner);
  City->SetFieldName("CITYNAME");
  // To give a value, the lookup takes CITYCODE of the current person, finds it in CODE of Cities
  // and returns CITY there. Ann's 2 gives Porto; Bob's 3 has no match and gives null.
  City->SetFieldKind(fkLookup);
  City->SetLookupDataSet(Cities);
  City->SetKeyFields("CITYCODE");
  City->SetLookupKeyFields("CODE");
  City->SetLookupResultField("CITY");
  City->SetDataSet(People);
  People->CreateDataSet();
  People->AppendRecord({"Ann", 2});
  People->AppendRecord({"Bob", 3});
  People->First();
  EXPECT_EQ(City->AsString(), "Porto");
  People->Next();
  EXPECT_TRUE(City->IsNull());
  People->Edit();
  People->FieldByName("CITYCODE")->SetAsInteger(1);
  // The lookup follows the changed key at once, before Post.
  EXPECT_EQ(City->AsString(), "Lyon");
  People->Post();
  EXPECT_EQ(Cities->FieldByName("CODE")->AsInteger(), 2); // the lookup set did not move
  // This lookup field names no data set and no keys. Setting it up is accepted; the error comes
  // when the set is opened.
  auto* Broken = new TStringField(&Owner);
  Broken->SetFieldName("BROKEN");
  Broken->SetFieldKind(fkLookup);
  People->Close();
  Broken->SetDataSet(People);
  EXPECT_THROW(People->Open(), EDatabaseError);
}

TEST(ValueStateTest, OldValueAndNewValueWhileEditing) {
  TComponent Owner(nullptr);
  TMemDataSet* T = Open(&Owner, {{"S", ftString, 10}});
  T->AppendRecord({"first"});
  T->Edit();
  T->FieldByName("S")->SetAsString("second");
  EXPECT_EQ(T->FieldByName("S")->OldValue().AsString(), "first");
  EXPECT_EQ(T->FieldByName("S")->NewValue().AsString(), "second");
  // Until Post, the current value is still the stored one. After Post the old value is "second",
  // the new starting point.
  EXPECT_EQ(T->FieldByName("S")->CurValue().AsString(), "first");
  T->Post();
  EXPECT_EQ(T->FieldByName("S")->OldValue().AsString(), "second");
  T->Edit();
  T->ClearFields();
  EXPECT_TRUE(T->FieldByName("S")->IsNull());
  T->Cancel();
  EXPECT_EQ(T->FieldByName("S")->AsString(), "second");
}

TEST(DataSourceEventTest, StateDataAndUpdateEvents) {
  TComponent Owner(nullptr);
  auto* P = new TFieldProbe(&Owner);
  TMemDataSet* T = Open(&Owner, {{"S", ftString, 10}});
  T->AppendRecord({"a"});
  auto* DS = new TDataSource(&Owner);
  DS->OnStateChange = TNotifyEvent::Bind<&TFieldProbe::StateChange>(P);
  DS->OnDataChange = TDataChangeEvent::Bind<&TFieldProbe::DataChange>(P);
  DS->OnUpdateData = TNotifyEvent::Bind<&TFieldProbe::UpdateData>(P);
  DS->SetDataSet(T);
  EXPECT_EQ(DS->State(), dsBrowse);
  T->Edit();
  T->FieldByName("S")->SetAsString("b");
  T->Post();
  // Attaching the set gives the first "state" and "data -", and Edit the next pair. Setting the
  // field gives "data S". Post asks for pending data with "update" before it leaves the edit state
  // with the last pair.
  EXPECT_EQ(P->Log,
            (std::vector<std::string>{"state", "data -", "state", "data -", "data S", "update", "state", "data -"}));
  P->Log.clear();
  T->Close();
  EXPECT_EQ(P->Log, (std::vector<std::string>{"state"}));
  EXPECT_EQ(DS->State(), dsInactive);
}

TEST(FieldSizeTest, EachTypeChecksItsSize) {
  TComponent Owner(nullptr);
  struct Case {
    TClass Class;
    int Size;
    bool Ok;
  } Cases[] = {
      {TStringField::StaticClass(), 20, true},    {TStringField::StaticClass(), 0, false},
      {TStringField::StaticClass(), 8193, false}, {TIntegerField::StaticClass(), 0, true},
      {TIntegerField::StaticClass(), 4, false},   {TBCDField::StaticClass(), 4, true},
      {TBCDField::StaticClass(), 5, false},       {TBytesField::StaticClass(), 0, false},
      {TBlobField::StaticClass(), 10, true},
  };
  for (const Case& C : Cases) {
    // A new field for each case, so no size set earlier can affect the result. The cast holds
    // because the classes in the table are all field classes.
    auto* F = static_cast<TField*>(C.Class->Create(&Owner));
    if (C.Ok)
      EXPECT_NO_THROW(F->SetSize(C.Size)) << C.Class->Name << " " << C.Size;
    else
      EXPECT_THROW(F->SetSize(C.Size), EDatabaseError) << C.Class->Name << " " << C.Size;
  }
}

TEST(NativeFormTest, DateTimesRoundTripThroughTheirNativeForms) {
  // Date counts days with 0001-01-01 as 1, and Time counts milliseconds since midnight. For 1.5
  // that is 693594 + 1 and 0.5 * 86400000 = 43200000. For -1.25 the day is 693594 - 1 and the time
  // 0.25 * 86400000 = 21600000.
  struct Case {
    TDateTime DT;
    int32_t Date, Time;
  } Cases[] = {
      {0.0, 693594, 0},             // 1899-12-30
      {1.5, 693595, 43200000},      // noon the day after
      {-1.25, 693593, 21600000},    // before the epoch: the fraction is still the time
      {EncodeDate(1, 1, 1), 1, 0},  // the first day
      {45351.999999999, 738946, 0}, // 2024-02-29 23:59:59.9999999 rounds into the next day
  };
  for (const Case& C : Cases) {
    int32_t D = DateTimeToNativeDate(C.DT), T = DateTimeToNativeTime(C.DT);
    EXPECT_EQ(D, C.Date) << C.DT;
    EXPECT_EQ(T, C.Time) << C.DT;
    // The native time holds whole milliseconds, so the round trip is not exact; 1e-8 of a day is
    // about 0.86 ms.
    EXPECT_NEAR(NativeStampToDateTime(DateTimeToNativeStamp(C.DT)), C.DT, 1e-8) << C.DT;
  }
  EXPECT_DOUBLE_EQ(NativeDateToDateTime(693594), 0.0);
  EXPECT_DOUBLE_EQ(NativeTimeToDateTime(43200000), 0.5);
}

TEST(BlobFileTest, SaveToFileNeverLeavesAHalfWrittenFile) {
  qx::test::ScratchDir Dir("qxdb");
  TComponent Owner(nullptr);
  TMemDataSet* T = Open(&Owner, {{"B", ftBlob, 0}});
  T->Append();
  T->FieldByName("B")->SetAsString(std::string(100000, 'n'));
  T->Post();
  auto* B = static_cast<TBlobField*>(T->FieldByName("B"));
  std::string File = Dir / "blob.bin";
  // The lambda answers true by itself once SaveToFile has returned.
  qx::test::ExpectSaveIsCrashSafe(File, "old content", [&] {
    B->SaveToFile(File);
    return true;
  });
}

} // namespace
