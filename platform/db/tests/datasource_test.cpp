// Data sources and links, master-detail, index order, streamed fields, parameters.
#include <gtest/gtest.h>

#include <memory>

#include "db/db.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"

namespace {

// Turns each notification into one line of text, so a test can compare both which notices came and
// their order.
class TLinkProbe : public TDataLink {
  QX_CLASS(TLinkProbe, TDataLink)
  std::vector<std::string> Log;

 protected:
  void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
  void EditingChanged() override { Log.push_back(Editing() ? "editing" : "browsing"); }
  void DataSetChanged() override { Log.push_back("changed"); }
  void DataSetScrolled(int Distance) override { Log.push_back("scrolled " + std::to_string(Distance)); }
  // A null Field means the notice concerns no single field and is logged as "record -"; a change
  // of NAME gives "record NAME".
  void RecordChanged(TField* Field) override { Log.push_back("record " + (Field ? Field->FieldName() : "-")); }
  void UpdateData() override { Log.push_back("update"); }
};
QX_IMPLEMENT_CLASS(TLinkProbe, "DBTest")

// A root that streams the components it owns (fields stream inside their data set).
class TDataModuleProbe : public TComponent {
  QX_CLASS(TDataModuleProbe, TComponent)
  explicit TDataModuleProbe(TComponent* AOwner) : TComponent(AOwner) {}
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    // Components that have a parent are passed over because the parent writes them; handing them
    // on here as well would put them in the stream twice.
    for (int I = 0; I < ComponentCount(); ++I)
      if (!Components(I)->HasParent()) Proc(Components(I));
  }
};
QX_IMPLEMENT_CLASS(TDataModuleProbe, "DBTest")

// A component that keeps parameters the way queries do.
class TParamOwnerProbe : public TComponent {
  QX_CLASS(TParamOwnerProbe, TComponent)
  explicit TParamOwnerProbe(TComponent* AOwner) : TComponent(AOwner), Params(this) {}
  void DefineProperties(TFiler* Filer) override {
    TComponent::DefineProperties(Filer);
    DefineParamData(Filer, &Params);
  }
  TParams Params;
};
QX_IMPLEMENT_CLASS(TParamOwnerProbe, "DBTest")

TMemDataSet* MakeTable(TComponent* Owner, int Rows) {
  auto* T = new TMemDataSet(Owner);
  T->FieldDefs()->Add("ID", ftInteger);
  T->FieldDefs()->Add("GRP", ftInteger);
  T->FieldDefs()->Add("NAME", ftString, 10);
  T->CreateDataSet();
  // GRP cycles through 1, 2, 0 and NAME is one letter stepping by 7: row 1 is (1, 1, "h"), row 4
  // is (4, 1, "c"). As 7 and 26 share no factor, the first 26 names differ, and they are not in ID
  // order.
  for (int I = 1; I <= Rows; ++I) T->AppendRecord({I, I % 3, std::string(1, static_cast<char>('a' + (I * 7) % 26))});
  T->First();
  return T;
}

TEST(DataLinkTest, LinksFollowStateScrollAndEditing) {
  TComponent Owner(nullptr);
  TMemDataSet* T = MakeTable(&Owner, 20);
  auto* DS = new TDataSource(&Owner);
  TLinkProbe Link;
  Link.SetBufferCount(5);
  Link.SetDataSource(DS);
  EXPECT_FALSE(Link.Active());
  DS->SetDataSet(T);
  EXPECT_TRUE(Link.Active());
  EXPECT_EQ(T->BufferCount(), 5);
  EXPECT_EQ(Link.RecordCount(), 5);
  EXPECT_EQ(Link.ActiveRecord(), 0);
  Link.Log.clear();
  T->Next();
  T->Next();
  EXPECT_EQ(Link.ActiveRecord(), 2);
  // The window starts on IDs 1..5 with ID 3 current. Two of these steps reach its end at ID 5, the
  // other two shift it to 3..7, each shift being reported as "scrolled 1".
  for (int I = 0; I < 4; ++I) T->Next();
  EXPECT_EQ(Link.ActiveRecord(), 4); // the window scrolled by buffer shifts
  EXPECT_EQ(T->FieldByName("ID")->AsInteger(), 7);
  EXPECT_EQ(Link.Log.back(), "scrolled 1");
  Link.Log.clear();
  EXPECT_TRUE(Link.Edit()); // AutoEdit
  EXPECT_EQ(T->State(), dsEdit);
  T->FieldByName("NAME")->SetAsString("x");
  T->Post();
  // The order matters: "update" comes before "browsing", so a link can still hand over its pending
  // value while the record is being edited.
  EXPECT_EQ(Link.Log,
            (std::vector<std::string>{"editing", "record -", "record NAME", "update", "browsing", "changed"}));
  // Post left the set browsing, so with AutoEdit off Edit() has to refuse instead of starting an
  // edit.
  DS->SetAutoEdit(false);
  EXPECT_FALSE(Link.Edit());
  // A disabled source makes its links inactive although the data set itself stays open.
  DS->SetEnabled(false);
  EXPECT_FALSE(Link.Active());
  DS->SetEnabled(true);
  T->Close();
  EXPECT_FALSE(Link.Active());
  EXPECT_THROW(T->FieldByName("ID")->AsInteger(), EDatabaseError);
}

TEST(DataLinkTest, FieldDataLinkAndDisableControls) {
  TComponent Owner(nullptr);
  TMemDataSet* T = MakeTable(&Owner, 3);
  auto* DS = new TDataSource(&Owner);
  DS->SetDataSet(T);
  TFieldDataLink Link;
  // The name is given before there is any data set; the link finds the field once the source
  // connects it.
  Link.SetFieldName("NAME");
  Link.SetDataSource(DS);
  EXPECT_EQ(Link.Field(), T->FieldByName("NAME"));
  EXPECT_TRUE(Link.CanModify());
  T->FieldByName("NAME")->SetReadOnly(true);
  EXPECT_FALSE(Link.CanModify());
  T->FieldByName("NAME")->SetReadOnly(false);
  TLinkProbe Probe;
  Probe.SetDataSource(DS);
  // Cleared so that notices from connecting the probe don't count below.
  Probe.Log.clear();
  T->DisableControls();
  T->Next();
  T->Next();
  EXPECT_TRUE(Probe.Log.empty());
  // The two moves made while controls were disabled are not replayed; they end in a single
  // "changed".
  T->EnableControls();
  EXPECT_EQ(Probe.Log, (std::vector<std::string>{"changed"}));
  DS->SetDataSet(nullptr);
  EXPECT_FALSE(Link.Active());
  EXPECT_EQ(Link.Field(), nullptr);
}

TEST(MasterDetailTest, DetailShowsTheMastersRecords) {
  TComponent Owner(nullptr);
  TMemDataSet* Master = MakeTable(&Owner, 3);
  auto* MS = new TDataSource(&Owner);
  MS->SetDataSet(Master);
  TMemDataSet* Detail = MakeTable(&Owner, 12);
  // Master ID is matched with the detail's index field GRP. Master record 1 selects the rows with
  // I % 3 == 1, that is 1, 4, 7 and 10; record 2 selects 2, 5, 8 and 11.
  Detail->SetMasterFields("ID");
  Detail->SetIndexFieldNames("GRP");
  Detail->SetMasterSource(MS);
  auto Ids = [&] {
    std::vector<int> R;
    // Starts from First() on each call, so it reads the range of the current master record, and
    // leaves the detail at Eof.
    for (Detail->First(); !Detail->Eof(); Detail->Next()) R.push_back(Detail->FieldByName("ID")->AsInteger());
    return R;
  };
  EXPECT_EQ(Ids(), (std::vector<int>{1, 4, 7, 10}));
  Master->Next();
  EXPECT_EQ(Ids(), (std::vector<int>{2, 5, 8, 11}));
  Detail->Append();
  EXPECT_EQ(Detail->FieldByName("GRP")->AsInteger(), 2); // the link fills the key
  Detail->FieldByName("ID")->SetAsInteger(99);
  Detail->Post();
  // The count covers the master's range only: four rows of group 2 plus the new one, out of 13 in
  // the table.
  EXPECT_EQ(Detail->RecordCount(), 5);
  // MS already drives Detail, so Detail as its data set would make it its own master.
  EXPECT_THROW(MS->SetDataSet(Detail), EDatabaseError); // circular
}

TEST(MemDataSetTest, IndexOrderUniqueKeysAndRecNo) {
  TComponent Owner(nullptr);
  TMemDataSet* T = MakeTable(&Owner, 10);
  T->SetIndexFieldNames("NAME;ID");
  std::string Names;
  for (T->First(); !T->Eof(); T->Next()) Names += T->FieldByName("NAME")->AsString();
  EXPECT_EQ(Names, "cehjloqsvx");
  // Descending applies to both fields, which gives IDs 8, 5, 2, then 10, 7, 4, 1, then 9, 6, 3.
  // The first is therefore 8, and RecNo 4 is the first row of group 1.
  T->IndexDefs()->Add("ByGrpDesc", "GRP;ID", {ixDescending});
  T->IndexDefs()->Add("PK", "ID", {ixPrimary, ixUnique});
  T->SetIndexName("ByGrpDesc");
  T->First();
  EXPECT_EQ(T->FieldByName("ID")->AsInteger(), 8);
  EXPECT_EQ(T->RecNo(), 1);
  T->SetRecNo(4);
  EXPECT_EQ(T->RecNo(), 4);
  // ID 5 exists already. The unique index PK is enforced although ByGrpDesc is the active order,
  // and the failed append must not leave the set in insert state.
  EXPECT_THROW(T->AppendRecord({5, 0, "dup"}), EDatabaseError);
  EXPECT_EQ(T->State(), dsBrowse);
  EXPECT_THROW(T->SetIndexName("Nope"), EDatabaseError);
  // Whichever record is current here, group 9 outranks the groups 0 to 2, so it has to come first
  // after the post.
  T->Edit();
  T->FieldByName("GRP")->SetAsInteger(9);
  T->Post();
  T->First();
  EXPECT_EQ(T->FieldByName("GRP")->AsInteger(), 9); // re-sorted on post
}

TEST(StreamingTest, PersistentFieldsAndDataSourceStreamWithTheirModule) {
  // Only these bytes outlive the block; the module is destroyed before reading starts, so
  // everything found in M2 must come from the stream.
  std::string Image;
  {
    TDataModuleProbe M(nullptr);
    M.SetName("Module1");
    auto* T = new TMemDataSet(&M);
    T->SetName("Table1");
    T->FieldDefs()->Add("ID", ftInteger);
    T->FieldDefs()->Add("NAME", ftString, 30);
    // The fields belong to the module but are attached to the table, and this happens before Open
    // so that the table uses them instead of creating its own.
    auto* Id = new TIntegerField(&M);
    Id->SetName("Table1ID");
    Id->SetFieldName("ID");
    Id->SetDataSet(T);
    auto* Name = new TStringField(&M);
    Name->SetName("Table1NAME");
    Name->SetFieldName("NAME");
    Name->SetSize(30);
    Name->SetDisplayLabel("Customer");
    Name->SetDataSet(T);
    auto* DS = new TDataSource(&M);
    DS->SetName("DataSource1");
    DS->SetDataSet(T);
    T->Open();
    TMemoryStream S;
    WriteComponentToStream(&S, &M);
    Image.assign(static_cast<const char*>(S.Memory()), S.Size());
  }
  std::string Text = qx::rtl::ObjectBinaryToText(Image);
  EXPECT_NE(Text.find("object Table1NAME: TStringField"), std::string::npos) << Text;
  EXPECT_NE(Text.find("DisplayLabel = 'Customer'"), std::string::npos) << Text;
  EXPECT_NE(Text.find("FieldName = 'NAME'"), std::string::npos) << Text;
  // References are written as component names, which is why each component is named before the
  // module is streamed.
  EXPECT_NE(Text.find("DataSet = Table1"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Size = 30"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Active = True"), std::string::npos) << Text;

  TDataModuleProbe M2(nullptr);
  TMemoryStream In;
  In.WriteBuffer(Image.data(), static_cast<int32_t>(Image.size()));
  // Writing leaves the position at the end; without the rewind there would be nothing to read.
  In.SetPosition(0);
  ReadComponentFromStream(&In, &M2);
  auto* T = dynamic_cast<TMemDataSet*>(M2.FindComponent("Table1"));
  auto* Name = dynamic_cast<TStringField*>(M2.FindComponent("Table1NAME"));
  // The casts give null for a missing component or a wrong class, so the test stops here before
  // using them.
  ASSERT_TRUE(T && Name);
  EXPECT_EQ(Name->DataSet(), T);
  EXPECT_EQ(Name->DisplayLabel(), "Customer");
  // Still two: opening must not add fields beside the persistent ones.
  EXPECT_EQ(T->FieldCount(), 2);
  EXPECT_EQ(static_cast<TDataSource*>(M2.FindComponent("DataSource1"))->DataSet(), T);
  EXPECT_TRUE(T->Active()); // opened once loading ended
  T->AppendRecord({1, "first"});
  EXPECT_EQ(Name->AsString(), "first");
}

TEST(ParamsTest, ValuesTypesAndNativeForms) {
  TParams P;
  TParam* A = P.CreateParam(ftInteger, "Id", ptInput);
  // Assigning through a typed setter changes the parameter's type, so the declared ftInteger
  // becomes ftString.
  A->SetAsString("12");
  EXPECT_EQ(A->DataType(), ftString);
  A->SetAsInteger(12);
  // Created as "Id" and found as "ID": names are looked up without regard to case.
  EXPECT_EQ(P.ParamByName("ID")->AsInteger(), 12);
  EXPECT_THROW(P.ParamByName("nope"), EDatabaseError);
  TParam* D = P.CreateParam(ftUnknown, "When", ptInput);
  D->SetValue(Variant::FromDate(EncodeDate(2001, 2, 3)));
  EXPECT_EQ(D->DataType(), ftDateTime);
  char Buf[8];
  D->SetDataType(ftDate);
  D->GetData(Buf);
  TParam* Back = P.CreateParam(ftDate, "Back", ptInput);
  // SetData receives bare bytes with no type, so Back must have the same type, ftDate, as D had
  // when it filled the buffer.
  Back->SetData(Buf);
  EXPECT_EQ(Back->AsDateTime(), EncodeDate(2001, 2, 3));
  TParam* Money = P.CreateParam(ftBCD, "Money", ptInput);
  Money->SetAsBCD(-1234.5678);
  char Bcd[34];
  Money->GetData(Bcd);
  Money->SetData(Bcd);
  EXPECT_DOUBLE_EQ(Money->AsFloat(), -1234.5678);
  TParams Q;
  Q.Assign(&P);
  EXPECT_TRUE(Q.IsEqual(&P));
  // Changing the copy must leave P alone; if the two shared their parameters, they would still
  // compare equal.
  Q.ParamByName("Id")->SetAsInteger(13);
  EXPECT_FALSE(Q.IsEqual(&P));
}

TEST(ParamsTest, ParametersStreamAsParamData) {
  std::string Image;
  {
    TParamOwnerProbe Q(nullptr);
    Q.SetName("Query1");
    Q.Params.CreateParam(ftInteger, "ID", ptInput)->SetAsInteger(12);
    // NAME never gets a value, so that reading can show an unbound parameter stays unbound while
    // its type survives.
    Q.Params.CreateParam(ftString, "NAME", ptInput);
    TMemoryStream S;
    WriteComponentToStream(&S, &Q);
    Image.assign(static_cast<const char*>(S.Memory()), S.Size());
  }
  std::string Text = qx::rtl::ObjectBinaryToText(Image);
  // The whole item is compared, indents and CR LF line ends included, so a change in property
  // order or layout fails here too.
  EXPECT_NE(Text.find("ParamData = <\r\n    item\r\n      DataType = ftInteger\r\n      Name = 'ID'\r\n"
                      "      ParamType = ptInput\r\n      Value = 12\r\n    end"),
            std::string::npos)
      << Text;
  TParamOwnerProbe Q2(nullptr);
  TMemoryStream In;
  In.WriteBuffer(Image.data(), static_cast<int32_t>(Image.size()));
  In.SetPosition(0);
  ReadComponentFromStream(&In, &Q2);
  ASSERT_EQ(Q2.Params.Count(), 2);
  EXPECT_EQ(Q2.Params.ParamByName("ID")->AsInteger(), 12);
  EXPECT_EQ(Q2.Params.ParamByName("ID")->ParamType(), ptInput);
  EXPECT_EQ(Q2.Params.ParamByName("NAME")->DataType(), ftString);
  EXPECT_FALSE(Q2.Params.ParamByName("NAME")->Bound());
}

} // namespace
