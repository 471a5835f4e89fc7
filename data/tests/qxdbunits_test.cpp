// Definitions and records as bytes, message section 105, managers and servers,
// safe-call errors, named system objects and copy target names.
#include <gtest/gtest.h>

#include "data/qxdbmsg.h"
#include "data/qxsysobj.h"
#include "datatestutil.h"
#include "qxfw/qxerror.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxsystem.h"

using namespace qxdatatest;

namespace {

// Builds a definition whose SourceName equals its Name and hands its ownership to the caller, who
// passes it on to Add.
std::unique_ptr<TQXFieldDef> Def(const std::string& Name, TFieldType Type, int Size) {
  auto D = std::make_unique<TQXFieldDef>();
  D->Name = Name;
  D->SourceName = Name;
  D->Type = Type;
  D->Size = Size;
  return D;
}

// Catches Exception and its descendants; a plain standard exception would pass through and fail
// the test. An empty result means that nothing was thrown, or that the message itself was empty.
std::string MessageOf(const std::function<void()>& F) {
  try {
    F();
  } catch (const Exception& E) { return E.Message; }
  return "";
}

} // namespace

TEST(QXDataSetDefs, StreamHasTheExactByteCountAndRoundTrips) {
  TQXDataSetDefs D;
  D.BookmarkSize = 4;
  D.Add(Def("ID", ftInteger, 0));
  D.Add(Def("CUSTNAME", ftString, 30));
  Variant V;
  D.SaveToVariant(V);
  // The stream is 8 bytes followed by 38 for ID and 50 for CUSTNAME, 96 in all, so the high bound
  // is 95. The two definitions differ by 12 bytes because the length of the name counts twice: 2 *
  // (8 - 2).
  const int Expected =
      8 + (4 + 4 + 2 + 4 + 2 + 4 + 4 + 1 + 4 + 4 + 4 + 1) + (4 + 4 + 8 + 4 + 8 + 4 + 4 + 1 + 4 + 4 + 4 + 1);
  EXPECT_EQ(0, V.ArrayLowBound());
  EXPECT_EQ(Expected - 1, V.ArrayHighBound());
  // With an origin the definition carries it.
  D.GetItem(1)->SetOrigin("DB", "CUST", "NAME", false, false, false);
  D.SaveToVariant(V);
  // The origin adds the texts DB, CUST and NAME, each with 4 bytes in front, and 3 bytes for the
  // flags: 6 + 8 + 8 + 3 = 25. The high bound moves from 95 to 120.
  EXPECT_EQ(Expected - 1 + 4 + 2 + 4 + 4 + 4 + 4 + 3, V.ArrayHighBound());
  TQXDataSetDefs Back;
  Back.LoadFromVariant(V);
  ASSERT_EQ(2, Back.GetCount());
  EXPECT_EQ(4, Back.BookmarkSize);
  EXPECT_EQ("CUSTNAME", Back.GetItem(1)->Name);
  EXPECT_EQ(30, Back.GetItem(1)->Size);
  EXPECT_EQ("CUST", Back.GetItem(1)->GetOriginTable());
  // The search ignores case and surrounding blanks.
  EXPECT_EQ(1, Back.IndexOf(" custname "));
  // A stream of size 0 leaves the definitions as they are.
  TMemoryStream Empty;
  Back.LoadFromStream(&Empty);
  EXPECT_EQ(2, Back.GetCount());
  // The calculated definitions never travel.
  Back.AddCalcDef("CalcField2");
  Variant V2;
  Back.SaveToVariant(V2);
  // Back was filled from V, so equal sizes show two things: the calculated definition was left
  // out, and the origin survived the first trip.
  EXPECT_EQ(V.ArrayHighBound(), V2.ArrayHighBound());
}

TEST(QXDataSetDefs, AssignRefusesOtherClasses) {
  TQXDataSetDefs D;
  TStringList L;
  // The message names the source first and the target second, so Assign and AssignTo on the same
  // two objects give the names in opposite order.
  EXPECT_EQ("Can Not Assign TStringList To TQXDataSetDefs", MessageOf([&] { D.Assign(static_cast<TObject*>(&L)); }));
  EXPECT_EQ("Can Not Assign TQXDataSetDefs To TStringList", MessageOf([&] { D.AssignTo(static_cast<TObject*>(&L)); }));
  TQXFieldDef F;
  EXPECT_EQ("Can Not Assign TStringList To TQXFieldDef", MessageOf([&] { F.Assign(static_cast<TObject*>(&L)); }));
}

TEST(QXRecordData, LayoutAndStreams) {
  TQXDataSetDefs D;
  D.BookmarkSize = 8;
  D.Add(Def("ID", ftInteger, 0));
  D.Add(Def("NAME", ftString, 5));
  D.Add(Def("NOTE", ftMemo, 0));
  D.AddCalcDef("CalcField3");
  TQXRecordData R;
  R.Setup(&D);
  // The integer takes 4 bytes, the text of size 5 takes 6, and the memo takes the size of a
  // pointer. With 8-byte pointers that is 18.
  const int Data = 4 + 6 + static_cast<int>(sizeof(void*));
  // One more byte for each of the three stored definitions gives 21 with 8-byte pointers. The
  // calculated field is not part of this size.
  EXPECT_EQ(Data + 3, R.DataSize());
  // Behind the data come 4 more bytes and the bookmark of 8, which makes 33 with 8-byte pointers.
  EXPECT_EQ(Data + 3 + 4 + 8, R.BufferSize());
  EXPECT_EQ(1, R.CalcCount());
  // The slot of a calculated field must be zeroed by Setup; the test looks at a byte well inside
  // it.
  EXPECT_EQ(0, R.GetCalcSlot(0)[50]);
  int32_t Id = 7;
  std::memcpy(R.GetFieldSlot(0), &Id, 4);
  R.SetNullFlag(0, true);
  R.SetRecordNumber(3);
  EXPECT_EQ(3, R.GetRecordNumber());

  // An unchanged memo that was read is sent without its stream: its slot is emptied.
  auto* Memo = new TMemoryStream;
  Memo->WriteBuffer("abc", 3);
  R.SetBlobStream(2, Memo);
  R.SetNullFlag(2, true);
  Variant V;
  RecordToVarArray(&R, true, V);
  // Five bytes precede the image of the record. With 8-byte pointers that is 5 + 21 = 26 bytes, so
  // the high bound is 25 and nothing follows the image for the memo.
  EXPECT_EQ(1 + 4 + R.DataSize() - 1, V.ArrayHighBound());
  EXPECT_EQ(nullptr, R.BlobStream(2));

  // A changed memo travels as a nested stream after the image.
  Memo = new TMemoryStream;
  Memo->WriteBuffer("hello", 5);
  R.SetBlobStream(2, Memo);
  R.SetChangedMark(2, true);
  RecordToVarArray(&R, true, V);
  // The changed memo adds 4 bytes of length and the 5 bytes of its text: 35 bytes with 8-byte
  // pointers, high bound 34.
  EXPECT_EQ(1 + 4 + R.DataSize() + 4 + 5 - 1, V.ArrayHighBound());

  // A record read back never takes references from bytes.
  TQXRecordData Back;
  Back.Setup(&D);
  Back.LoadFromVariant(V);
  // The image holds the memo slot as raw pointer bytes, which mean nothing in another record. The
  // slot must come back empty, and the memo content is found in Tail instead.
  EXPECT_EQ(nullptr, Back.BlobStream(2));
  // The tail is the nested stream as it was sent: the length 5 as four bytes, lowest first, then
  // the text.
  EXPECT_EQ(std::string("\x05\x00\x00\x00hello", 9), Back.Tail());
  int32_t Got;
  std::memcpy(&Got, Back.GetFieldSlot(0), 4);
  EXPECT_EQ(7, Got);
  Variant W;
  R.SaveToVariant(W);
  // This form saves the whole buffer, with the bytes behind the data, but no nested memo: 5 + 33
  // bytes with 8-byte pointers.
  EXPECT_EQ(1 + 4 + R.BufferSize() - 1, W.ArrayHighBound());
}

TEST(QXVariantForms, Conversions) {
  Variant V;
  TextToByteArray("abc", V);
  // Arrays made from text start at 1, so the high bound equals the length of the text.
  EXPECT_EQ(1, V.ArrayLowBound());
  EXPECT_EQ(3, V.ArrayHighBound());
  std::string T;
  ByteArrayToText(V, T);
  EXPECT_EQ("abc", T);
  TextToByteArray("", V);
  // An empty text becomes an empty variant, not an array of length zero, and the old content of V
  // is dropped.
  EXPECT_TRUE(V.IsEmpty());

  TStringList L;
  L.Add("x");
  L.Add("y");
  StringsToVarArray(&L, V);
  TStringList Back;
  VarArrayToStrings(V, &Back);
  EXPECT_EQ(2, Back.Count());
  EXPECT_EQ("y", Back.Get(1));

  std::vector<int32_t> Ints = {3, 1, 2}, IntsBack;
  ListToVarArray(Ints, V);
  VarArrayToList(V, IntsBack);
  // The order of the list must be kept; 3, 1, 2 would reveal any sorting.
  EXPECT_EQ(Ints, IntsBack);

  char Buf[4] = {9, 9, 9, 9};
  BytesToVarArray("ab", 2, V);
  // Two bytes are stored and four are asked for. The buffer starts out filled with nines, so the
  // zeros prove that the missing bytes are cleared and not merely left alone.
  VarArrayToBytes(V, Buf, 4);
  EXPECT_EQ(std::string("ab\0\0", 4), std::string(Buf, 4));
  TextToByteArray("abc", V); // low bound 1, length 3, asked for 4
  // Unlike the short array above, this one is refused with an exception.
  EXPECT_THROW(VarArrayToBytes(V, Buf, 4), qxfw::EQXError);

  // A C value ends at its zero byte, an L value is decided by its first letter, and a letter the
  // conversion does not know gives an empty variant.
  struct Case {
    char Letter;
    std::string Bytes;
    Variant Expected;
  } Cases[] = {
      {'C', std::string("hi\0", 3), Variant::FromOleStr("hi")},
      {'L', "T\0\0\0", Variant(true)},
      {'L', "F\0\0\0", Variant(false)},
      {'X', "", Variant()},
  };
  for (const Case& C : Cases) {
    XBaseValueToVariant(C.Letter, C.Bytes.data(), V);
    EXPECT_TRUE(V == C.Expected) << C.Letter;
  }
  // The bytes of an N value are a double. A fraction such as 2.5 stays a double, while the whole
  // number 4 comes out as an integer.
  double N = 2.5;
  XBaseValueToVariant('N', &N, V);
  EXPECT_EQ(varDouble, V.VarType());
  N = 4;
  XBaseValueToVariant('N', &N, V);
  EXPECT_EQ(varInteger, V.VarType());
  // A D value is eight characters, year, month and day without separators; this one is a leap day.
  XBaseValueToVariant('D', "20240229", V);
  EXPECT_EQ(varDate, V.VarType());

  TIndexDefs I(nullptr);
  I.Add("BYNAME", "NAME", TIndexOptions{ixUnique});
  IndexDefsToVariant(&I, V);
  EXPECT_EQ(0, V.ArrayLowBound());
  // The form takes 27 bytes, among them the 6 of BYNAME and the 4 of NAME. They fill the elements
  // 0 to 26, so the extra zero byte is element 27.
  EXPECT_EQ(4 + 4 + 6 + 4 + 4 + 1 + 4, V.ArrayHighBound()); // one zero byte after the form
  TIndexDefs IBack(nullptr);
  IndexDefsFromVariant(V, &IBack);
  ASSERT_EQ(1, IBack.Count());
  EXPECT_EQ("NAME", IBack.Items(0)->Fields());
  EXPECT_TRUE(IBack.Items(0)->Options().Contains(ixUnique));
}

TEST(QXDataBaseMessages, SectionHasItsRows) {
  const auto& Rows = QXDataBaseRows();
  EXPECT_EQ(96u, Rows.size());
  // Strictly rising ids rule out duplicates as well as disorder. The loop starts at 1 because each
  // row is compared with the one before it.
  for (size_t I = 1; I < Rows.size(); ++I) EXPECT_LT(Rows[I - 1].id, Rows[I].id);
  EXPECT_EQ("Area 7 already used by other Table!", DBMsgFmt(12, {int64_t(7)}));
  EXPECT_EQ("Dataset is not opened!", DBMsg(14));
  EXPECT_EQ("Can not generate SQL statement now!", DBMsg(98));
  // The numbering has gaps, and asking for a number in a gap raises an error instead of giving an
  // empty text.
  for (int Missing : {2, 13, 89}) EXPECT_THROW(DBMsg(Missing), qxfw::EQXError) << Missing;
}

TEST(QXDBManager, ManagersAndServers) {
  InstallTestServers();
  TQXDBDatabaseManager* M = GetDatabaseManager("");
  // An empty and a blank computer name both mean the local manager, which is one shared object. A
  // real computer name is refused.
  EXPECT_EQ(M, GetDatabaseManager(" "));
  EXPECT_EQ(M, GetDefaultDatabaseManager());
  EXPECT_EQ("Out Process Database Server not Supported yet!", MessageOf([] { GetDatabaseManager("HOST"); }));
  TQXDBDatabaseServer* First = M->GetServer("BDEDataSet");
  std::string Name;
  First->GetName(Name);
  EXPECT_EQ(kTestServer, Name);
  EXPECT_EQ(First, M->GetServer(""));
  TQXDBDatabaseServer* Other = M->GetServer("other server");
  EXPECT_NE(First, Other);
  // GetServer finds a server by name without regard to case, but leaves the front server in place.
  // GetServerOrDefault below is the call that moves its find to the front.
  EXPECT_EQ(First, M->GetServer(""));
  EXPECT_EQ("No such a database server: Unknown", MessageOf([&] { M->GetServer("Unknown"); }));
  EXPECT_EQ(Other, M->GetServerOrDefault("Other Server"));
  EXPECT_EQ(Other, M->GetServer(""));                 // moved to the front
  EXPECT_EQ(Other, M->GetServerOrDefault("Unknown")); // the default: the front server

  int32_t Count = 0;
  EXPECT_EQ(0, M->GetServerCount(Count));
  EXPECT_EQ(2, Count);
  Variant Names;
  M->GetServerNames(Names);
  EXPECT_EQ(kTestServer, Names.GetElement(0).AsString());
  // X starts at 1 so that the 0 expected after the failing call is visibly written by that call.
  int32_t X = 1;
  EXPECT_NE(0, M->OpenDatabaseServer(0, X));
  TQXErrorInfo Info;
  // The status says only that the call failed; the text has to be fetched separately from the
  // error information.
  EXPECT_TRUE(GetQXErrorInfo(Info));
  EXPECT_EQ("COM Server not implement yet!", Info.Description);
  EXPECT_EQ(0, X);
  std::string Text;
  M->GetDescription(Text);
  EXPECT_NE(std::string::npos, Text.find("\r\nType: InProcess COM Server\r\nVersion: 1.0\r\nDate: 01/18/1999"));
  // The test server makes tables only; another kind is no error but no data set.
  std::shared_ptr<IQXDBDataSet> DS;
  EXPECT_EQ(0, First->CreateDataSet(2, DS));
  // A status of 0 is no proof of a data set, so a caller has to check the pointer as well.
  EXPECT_EQ(nullptr, DS);

  std::string Computer, Server = "Other Server", Database = "MAIN";
  // The arguments are variables because the call may change them: it keeps valid names, as here,
  // and clears the server name when it fails.
  EXPECT_TRUE(InitDatabaseServer(Computer, Server, Database));
  EXPECT_EQ("Other Server", Server);
  EXPECT_EQ("MAIN", Database);
  FreeDatabaseManagers();
}

TEST(QXDBManager, InitWithoutServersFailsOnce) {
  // The managers go before the server classes are unregistered, and the reset afterwards lets the
  // initialisation run again. Without it, an earlier success could decide the result here.
  FreeDatabaseManagers();
  UnregisterDatabaseServerClass(kTestServer);
  UnregisterDatabaseServerClass("Other Server");
  ResetDatabaseServerInit();
  std::vector<std::string> Shown;
  SetDatabaseErrorPresenter([&](const std::string& T) { Shown.push_back(T); });
  std::string C, S = "x", D = "y";
  EXPECT_FALSE(InitDatabaseServer(C, S, D));
  EXPECT_EQ("", S);
  // The second attempt fails as well but must not show the message again, hence one entry in
  // Shown.
  EXPECT_FALSE(InitDatabaseServer(C, S, D));
  ASSERT_EQ(1u, Shown.size());
  EXPECT_EQ("No any available database server found!! All database will not function!", Shown[0]);
  // The presenter writes into the local Shown, so it is taken out before the test ends. The
  // servers are then registered again for the tests that follow.
  SetDatabaseErrorPresenter(nullptr);
  ResetDatabaseServerInit();
  InstallTestServers();
}

// Windows register as client references of the manager and a server; a freed
// client leaves the list, and a client outliving the manager is no harm.
TEST(QXDBManager, ClientReferencesFollowTheirClients) {
  InstallTestServers();
  TQXDBDatabaseManager* M = GetDefaultDatabaseManager();
  TQXDBDatabaseServer* S = M->GetDefaultServer();
  auto* Dialog = NewObject<TComponent>(nullptr);
  auto* Tools = NewObject<TComponent>(nullptr);
  M->AddReference(Dialog);
  M->AddReference(Dialog); // once only
  M->AddReference(Tools);
  S->AddReference(Tools);
  // Dialog counts once although it was added twice, and Tools is the second reference. The server
  // keeps a count of its own.
  EXPECT_EQ(2, M->ReferenceCount());
  EXPECT_TRUE(M->IsReferencedBy(Dialog));
  EXPECT_FALSE(S->IsReferencedBy(Dialog));
  M->AddReference(nullptr); // counts, lists nothing
  EXPECT_EQ(3, M->ReferenceCount());
  // The count and the list may differ: a null reference raises the count to 3 while the list stays
  // at two clients.
  EXPECT_EQ(2u, M->Clients().size());
  M->RemoveReference(nullptr);
  auto* Stranger = NewObject<TComponent>(nullptr);
  M->RemoveReference(Stranger); // never added: nothing
  Stranger->Free();
  EXPECT_EQ(2, M->ReferenceCount());
  // Freeing a client drops it from every list it is in.
  Tools->Free();
  // Tools was registered with the manager and with the server, and freeing it lowers both counts,
  // from 2 to 1 and from 1 to 0.
  EXPECT_EQ(1, M->ReferenceCount());
  EXPECT_EQ(0, S->ReferenceCount());
  EXPECT_EQ(std::vector<TComponent*>{Dialog}, M->Clients());
  // A removed client is no longer watched: freeing it changes no count.
  M->RemoveReference(Dialog);
  EXPECT_EQ(0, M->ReferenceCount());
  M->AddReference(Dialog);
  // The manager goes first; the client freed afterwards finds nobody to tell.
  FreeDatabaseManagers();
  Dialog->Free();
  // The old manager is gone, so this call supplies a new one, which must start without references.
  // It is freed again right away.
  EXPECT_EQ(0, GetDefaultDatabaseManager()->ReferenceCount());
  FreeDatabaseManagers();
}

// A driver failure reaches the caller as the registered class (EAbort, silent) or as EOleException.
TEST(QXSafeCall, FailuresCrossAsStatus) {
  // Abort tells which class the caller has to see: true for EAbort, false for EOleException. The
  // last case throws an exception from outside the Exception family.
  struct Case {
    std::function<void()> Throw;
    bool Abort;
    std::string Message;
  } Cases[] = {
      {[] { Abort(); }, true, "Operation aborted"},
      {[] { throw EAbort("quiet"); }, true, "quiet"},
      {[] { throw Exception("engine said no"); }, false, "engine said no"},
      {[] { throw EConvertError("bad number"); }, false, "bad number"},
      {[] { throw std::runtime_error("plain"); }, false, "plain"},
  };
  for (const Case& C : Cases) {
    // QXSafeCall turns whatever is thrown into a status, and QXCheck raises an exception from that
    // status on the other side.
    TQXStatus S = QXSafeCall(IID_IQXDBTable, C.Throw);
    // The status is the same in each case, so the class and the message have to travel beside it.
    EXPECT_EQ(QX_E_UNEXPECTED, S);
    try {
      QXCheck(S);
      // Reached when QXCheck lets a failing status pass without raising.
      FAIL();
    } catch (const EAbort& E) {
      EXPECT_TRUE(C.Abort) << C.Message;
      EXPECT_EQ(C.Message, E.Message);
    } catch (const EOleException& E) {
      EXPECT_FALSE(C.Abort) << C.Message;
      EXPECT_EQ(C.Message, E.Message);
      EXPECT_EQ(S, E.ErrorCode);
    }
  }
  EXPECT_EQ(0, QXSafeCall(IID_IQXDBTable, [] {}));
  EXPECT_NO_THROW(QXCheck(0));
  // A class registered for the round trip comes back as itself.
  RegisterSafeCallExceptionClass("EConvertError", [](const std::string& M, int) { throw EConvertError(M); });
  // The fourth case above expects EConvertError to arrive as EOleException, so the registration
  // has to stay behind the loop.
  EXPECT_THROW(QXCheck(QXSafeCall(IID_IQXDBTable, [] { throw EConvertError("x"); })), EConvertError);
}

TEST(QXSystemObjects, RegistryAndProjectOptions) {
  ClearSystemObjects();
  TStringList A, B;
  RegisterSystemObject("Env", [&] { return static_cast<TObject*>(&A); });
  RegisterSystemObject("env", [&] { return static_cast<TObject*>(&B); });
  EXPECT_TRUE(IsSystemObjectName("ENV"));
  // The second registration differs from the first in case alone and does not replace it: the
  // object is still A.
  EXPECT_EQ(&A, GetSystemObject("Env"));
  EXPECT_EQ(nullptr, GetSystemObject("Other"));
  // Applying the project options registers their names; applying again with others replaces them.
  qxfw::TPrjOptionsMan* O = qxfw::GetProjectOptions();
  O->SysEnvObjName = "_First_Env";
  O->Apply();
  // Applying the options also removes a name that was registered by hand, not just names from an
  // earlier Apply.
  EXPECT_FALSE(IsSystemObjectName("Env"));
  EXPECT_TRUE(qxfw::SystemHooks().IsGlobalObjectName("_First_Env"));
  // The registered names must be reachable through the system hooks too, and there must be an
  // object behind the name.
  EXPECT_NE(nullptr, qxfw::SystemHooks().FindGlobalObject("_First_Env"));
  O->SysEnvObjName = "_Second_Env";
  O->Apply();
  EXPECT_FALSE(IsSystemObjectName("_First_Env"));
  EXPECT_TRUE(IsSystemObjectName("_Second_Env"));
  ClearSystemObjects();
}

// A suite of its own on the same fixture, so that these tests get their own list of parameters at
// the end of the file.
class TargetNames : public DataSetCase {};

TEST_P(TargetNames, ResolveTargetName) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  SetSQLDatabase("SQLDB", true);
  // A name beginning with temp gets the station text appended, so temp1 becomes temp101 with the
  // station 01. For MEMDB the path is dropped and DBF is added when no extension is given. For the
  // SQL database no extension is added, a prefix like dbo stays, and trailing blanks go.
  struct Case {
    const char* Database;
    const char* File;
    bool Keep;
    const char* Target;
  } Cases[] = {
      {"MEMDB", "temp1", false, "temp101.DBF"},   {"MEMDB", "c:\\data\\orders", false, "orders.DBF"},
      {"MEMDB", "orders.db", false, "orders.db"}, {"MEMDB", "/data/x.", false, "x.DBF"},
      {"MEMDB", "a.b.c", true, "a.b.c"},          {"SQLDB", "dbo.tempx", false, "dbo.tempx01"},
      {"SQLDB", "orders  ", false, "orders"},     {"SQLDB", "/x/dbo.orders.tab", true, "dbo"},
  };
  for (const Case& C : Cases) {
    std::string Target;
    T->ResolveTargetName("", C.Database, Target, C.Keep, C.File);
    EXPECT_EQ(C.Target, Target) << C.File;
  }
  TQXDataset::SetStationText("0712345");
  std::string Target;
  T->ResolveTargetName("Other Server", "MEMDB", Target, false, "TEMPA");
  // At most five characters of the station text are used, so 0712345 adds 07123. The upper-case
  // TEMPA counts as a temporary name too.
  EXPECT_EQ("TEMPA07123.DBF", Target);
  // The station text is static and would otherwise carry over into other tests.
  TQXDataset::SetStationText("01");
}

TEST_P(TargetNames, NewCalcFieldNameSkipsTakenNumbers) {
  MakeOrders("ORDERS");
  TTestTable* T = OpenTable("ORDERS");
  // Five field definitions; lines for CalcField5 and CalcField6 exist.
  T->CalcFieldDefs()->Add("A######CalcField5");
  T->CalcFieldDefs()->Add("B######CalcField6");
  // The search starts at the number of field definitions, 5, and goes up past the taken 5 and 6.
  EXPECT_EQ("CalcField7", T->NewCalcFieldName());
  T->CalcFieldDefs()->Clear();
  T->CalcFieldDefs()->Add("A######CalcField6");
  // With 6 taken but 5 free, the first candidate is used at once.
  EXPECT_EQ("CalcField5", T->NewCalcFieldName());
}

INSTANTIATE_TEST_SUITE_P(Memory, TargetNames, ::testing::Values("memory"));
