// The workshop's node model over the engine driver: loading the tree, state
// propagation, cancel, rename, menus and the table, field and index edits
// carried out on DBF files.
#include <gtest/gtest.h>

#include <map>

#include "dbtoolstest.h"
#include "dbtools/qxdbshop.h"
#include "db/dbf.h"

using namespace dbtoolstest;

namespace {

// The workshop window as the nodes see it: it records the menu items.
class TShopWindow : public TComponent, public IQXDBShopWindow {
 public:
  // Has no owner: the fixture's unique_ptr holds the window, and the window in turn owns the tree.
  TShopWindow() : TComponent(nullptr) {}
  // Sets the items already in the map and adds none, so an item appears here once a node has named
  // it through SetNodeItem.
  void ShowNodeItems(bool Visible) override {
    for (auto& [Name, Item] : Items) Item = {Visible, Visible};
  }
  void SetNodeItem(const std::string& Item, bool Visible, bool Enabled) override { Items[Item] = {Visible, Enabled}; }
  void NodeChanged() override { ++Changes; }
  void RefillDefinition(TDBNode*) override { ++Refills; }
  // The pair is visible, then enabled. Refills and Changes count the calls that carry no item.
  std::map<std::string, std::pair<bool, bool>> Items;
  int Changes = 0, Refills = 0;
  // The count is tested first, since indexing the map with an unknown name would add an entry.
  bool Visible(const std::string& Item) { return Items.count(Item) && Items[Item].first; }
};

// Builds a real tree over one database with one table. Tests walk it by caption, edit node states
// and values, call Apply, and then read the DBF files past the engine to see what was done.
class ShopCase : public DbToolsCase {
 protected:
  void SetUp() override {
    DbToolsCase::SetUp();
    Server = GetDefaultDatabaseManager()->GetServer("");
    // The alias makes the scratch folder appear as a database node below the server node.
    QXCheck(Server->AddStandardAlias("SHOP", Db));
    // BYID is unique and BYNAME has no options, so the tests have an index of each kind. The one
    // record shows later whether a restructure kept the data.
    TIndexOptions U;
    U.Include(ixUnique);
    MakeTable(Db, "ORDERS", {{"ID", ftInteger, 6}, {"NAME", ftString, 12}, {"NOTE", ftMemo}},
              {{"BYID", "ID", U}, {"BYNAME", "NAME", {}}}, {{Variant(1), Variant("one"), Variant("memo one")}});
    Window = std::make_unique<TShopWindow>();
    // Created with the window as owner, so the raw pointers to the tree and its nodes must never
    // be deleted by a test.
    Tree = new TDBShopTree(Window.get());
    Computer = TDBNode::Make<TComputerNode>(Tree->Items()->Add(nullptr, "Local"), nullptr);
  }
  void TearDown() override {
    // Nodes hold pointers to the server, so they have to go before the base TearDown frees the
    // database managers.
    Window.reset(); // frees the tree and every node
    DbToolsCase::TearDown();
  }
  TDBNode* ChildNamed(TDBNode* Parent, const std::string& Name) {
    // Children are loaded on demand, so the parent is expanded before the search. Names are
    // compared without case. A name that is not found records a failure and returns null, but does
    // not stop the test.
    EXPECT_TRUE(Parent->Expand());
    for (TDBNode* C : Parent->Children)
      if (SameText(C->Caption(), Name)) return C;
    ADD_FAILURE() << "no node " << Name << " under " << Parent->Caption();
    return nullptr;
  }
  // Walks from the computer through the server to the database. The cast rests on the level: the
  // children of a server node are database nodes.
  TDatabaseNode* Shop() {
    auto* S = ChildNamed(Computer, QXBDEServerName);
    return static_cast<TDatabaseNode*>(ChildNamed(S, "SHOP"));
  }
  TTableNode* Orders() { return static_cast<TTableNode*>(ChildNamed(Shop(), "ORDERS.dbf")); }
  // Lists the children that are loaded now and does not expand, so a caller expands the node first
  // or gets an empty list.
  std::vector<std::string> Captions(TDBNode* N) {
    std::vector<std::string> Out;
    for (TDBNode* C : N->Children) Out.push_back(C->Caption());
    return Out;
  }
  // Reads the index tags from the file, in file order, as NAME=expression. The table is opened
  // anew at each call, so no earlier state is seen.
  std::vector<std::string> Tags(const std::string& Table) {
    dbase::TDbfTable T;
    T.Open(Db + "/" + Table);
    std::vector<std::string> Out;
    for (const auto& Tag : T.Tags()) Out.push_back(Tag.Name + "=" + Tag.Expression);
    return Out;
  }

  // Borrowed from the default database manager, which the base TearDown frees.
  TQXDBDatabaseServer* Server = nullptr;
  std::unique_ptr<TShopWindow> Window;
  TDBShopTree* Tree = nullptr;
  TComputerNode* Computer = nullptr;
};

} // namespace

TEST_F(ShopCase, AChangedFieldMarksEveryAncestorAndCancelClearsThem) {
  TTableNode* T = Orders();
  TDBNode* Fields = ChildNamed(T, "Fields");
  EXPECT_EQ((std::vector<std::string>{"Fields", "Indexes"}), Captions(T));
  ASSERT_TRUE(Fields->Expand());
  EXPECT_EQ((std::vector<std::string>{"ID", "NAME", "NOTE"}), Captions(Fields));
  auto* Name = static_cast<TFieldDefNode*>(ChildNamed(Fields, "NAME"));
  // The field becomes changed and the mark climbs through the table, the database and the server
  // up to the computer.
  Name->SetState(dnsChanged);
  std::vector<TDBNode*> Chain{Fields, T, T->Database(), T->Database()->ParentNode, Computer};
  for (TDBNode* N : Chain) EXPECT_EQ(dnsChanged, N->State) << N->Caption();
  EXPECT_EQ(6, T->GetImageIndex());
  // A changed table shows image 6, but a database that is marked through a node below it keeps its
  // normal image 0.
  EXPECT_EQ(0, T->Database()->GetImageIndex());
  EXPECT_EQ(6, Name->GetImageIndex());
  ASSERT_TRUE(Name->Values);
  // The values to edit are created when the state leaves unchanged, filled from the definition.
  // Slots 2, 3 and 4 hold the type letter, size and decimals, here C, 12 and 0 as texts.
  EXPECT_EQ((std::vector<std::string>{"", "2", "C", "12", "0"}),
            std::vector<std::string>(
                {(*Name->Values)[0], (*Name->Values)[1], (*Name->Values)[2], (*Name->Values)[3], (*Name->Values)[4]}));
  EXPECT_FALSE(Name->AncestorsUnchanged());
  // Cancel throws the edited values away. As nothing else below the ancestors is changed, their
  // marks are taken back too.
  Name->Cancel();
  for (TDBNode* N : Chain) EXPECT_EQ(dnsUnchanged, N->State) << N->Caption();
  EXPECT_FALSE(Name->Values);
  // Cancelling the table cancels a new field below it (the node goes).
  auto* Added = static_cast<TFieldDefNode*>(
      TDBNode::Make<TFieldDefNode>(Tree->Items()->AddChild(Fields->TreeNode, "CITY"), Fields));
  // A node made by hand has to be given its table; the nodes that the tree loads have it already.
  Added->Table = T;
  Added->SetState(dnsNew);
  EXPECT_EQ(dnsChanged, Computer->State);
  // Cancelling works downwards as well. The new field has nothing to go back to, so its node is
  // deleted and Added must not be used any more.
  T->Cancel();
  EXPECT_EQ((std::vector<std::string>{"ID", "NAME", "NOTE"}), Captions(Fields));
  EXPECT_EQ(dnsUnchanged, Computer->State);
}

TEST_F(ShopCase, DatabaseNodesCancelRenameAndModifyMode) {
  TDBNode* ServerNode = ChildNamed(Computer, QXBDEServerName);
  auto* New = TDBNode::Make<TDatabaseNode>(Tree->Items()->AddChild(ServerNode->TreeNode, "NEWDB"), ServerNode);
  // The server and driver name are set before the node is expanded, since a database that does not
  // exist yet takes its parameter list from the driver.
  New->Server = Server;
  New->DriverName = "STANDARD";
  New->SetState(dnsNew);
  EXPECT_EQ(7, New->GetImageIndex());
  EXPECT_EQ(dnsChanged, ServerNode->State);
  // A new database lists its driver's parameters, the choices apart.
  EXPECT_TRUE(New->Expand());
  EXPECT_EQ("Type=STANDARD", New->Params[0]);
  int Driver = New->Params.IndexOfName("DEFAULT DRIVER");
  // Index 0 is the Type line, so the parameter must come after it; the test also catches the -1 of
  // a missing name. Choices runs parallel to Params, which is why the same index is used for both.
  ASSERT_GT(Driver, 0);
  EXPECT_EQ("DEFAULT DRIVER=DBASE", New->Params[Driver]);
  EXPECT_NE(std::string::npos, (*New->Choices)[Driver].find("DBASE"));
  New->Cancel();
  // Searched by hand, because ChildNamed would record a failure for the absent node that is
  // expected here.
  EXPECT_EQ(nullptr, [&]() -> TDBNode* {
    for (TDBNode* C : ServerNode->Children)
      if (C->Caption() == "NEWDB") return C;
    return nullptr;
  }());
  EXPECT_EQ(dnsUnchanged, ServerNode->State);

  // This local node hides the fixture's Db, the path of the folder.
  TDatabaseNode* Db = Shop();
  Db->SetState(dnsDeleted);
  EXPECT_EQ(8, Db->GetImageIndex());
  // A database marked as deleted refuses to expand until the deletion is cancelled.
  EXPECT_FALSE(Db->Expand());
  Db->Cancel();
  EXPECT_EQ(dnsUnchanged, Db->State);
  EXPECT_TRUE(Db->Expand());

  // Modify mode: image 6, no expansion; the first rename asks, No keeps the caption.
  Db->SetModifying(true);
  EXPECT_EQ(6, Db->GetImageIndex());
  EXPECT_FALSE(Db->Expand());
  // Expand returns false in modify mode, yet the parameters have been loaded for editing.
  EXPECT_TRUE(Db->ParamsLoaded());
  EXPECT_TRUE(Db->CanRename());
  // Rename takes the text by reference and writes the accepted caption back. After No it holds
  // SHOP again, and the next rename asks again.
  std::string Text = "SHOP2";
  DialogAnswer = qxfw::mrNo;
  Db->Rename(Text);
  EXPECT_EQ("SHOP", Text);
  ASSERT_EQ(1u, Dialogs.size());
  EXPECT_EQ("Change the database name from SHOP to SHOP2?", Dialogs[0]);
  DialogAnswer = qxfw::mrYes;
  Db->Rename(Text = "SHOP2");
  EXPECT_EQ("SHOP", Db->OldName);
  // Rename does not touch the tree. The caption is set here, as the tree control does once an edit
  // is accepted.
  Db->TreeNode->SetText("SHOP2");
  Db->Rename(Text = "SHOP3");
  EXPECT_EQ(2u, Dialogs.size()); // asked once more only
  // The old name stays SHOP and does not become SHOP2, because SHOP is the name the engine knows
  // until Apply.
  EXPECT_EQ("SHOP", Db->OldName);
  Db->TreeNode->SetText("SHOP3");
  Db->Apply(); // renames from the first name; the server node reloads
  // The names are asked from the server itself. The node in Db may be gone after the reload and is
  // not used again.
  Variant V;
  QXCheck(Server->GetDatabaseNames(V));
  TStringList Names;
  VarArrayToStrings(V, &Names);
  EXPECT_GE(Names.IndexOf("SHOP3"), 0);
  EXPECT_LT(Names.IndexOf("SHOP"), 0);
}

TEST_F(ShopCase, LeavingModifyModeRestoresTheNotLoadedMark) {
  TDatabaseNode* Db = Shop();
  Db->SetModifying(true);
  EXPECT_TRUE(Db->Choices);
  Db->Cancel();
  EXPECT_FALSE(Db->GetModifying());
  EXPECT_FALSE(Db->ParamsLoaded());
  // One placeholder entry stands for parameters that are not loaded, so an empty list is not the
  // sign to look for. Cancel puts it back and drops the choices.
  EXPECT_EQ(1, Db->Params.Count());
  EXPECT_FALSE(Db->Choices);
  EXPECT_GT(Window->Changes, 0);
}

TEST_F(ShopCase, MenusFollowStates) {
  TTableNode* T = Orders();
  T->UpdateMenu();
  EXPECT_TRUE(Window->Visible("Delete Table"));
  EXPECT_FALSE(Window->Visible("Apply"));
  TDBNode* Indexes = ChildNamed(T, "Indexes");
  auto* ById = static_cast<TIndexDefNode*>(ChildNamed(Indexes, "BYID"));
  ById->UpdateMenu();
  EXPECT_TRUE(Window->Visible("Delete Index"));
  EXPECT_TRUE(Window->Visible("Modify Index"));
  // The table was not edited itself, but the mark from its index is enough to hide Delete Table
  // and offer Apply.
  ById->SetState(dnsChanged);
  T->UpdateMenu();
  EXPECT_FALSE(Window->Visible("Delete Table"));
  EXPECT_TRUE(Window->Visible("Apply"));
  // The same mark has reached the database, so its menu withholds Modify Database and Refresh
  // while edits are pending below it.
  T->Database()->UpdateMenu();
  EXPECT_EQ((std::pair<bool, bool>{false, false}), Window->Items["Modify Database"]);
  EXPECT_FALSE(Window->Visible("Refresh"));
}

TEST_F(ShopCase, ANewTableIsCreatedFromItsFieldNodes) {
  TDatabaseNode* Base = Shop();
  auto* T = TDBNode::Make<TTableNode>(Tree->Items()->AddChild(Base->TreeNode, "ITEMS"), Base);
  T->SetState(dnsNew);
  std::string Name = "ITEMS";
  T->Rename(Name);
  // A name without extension gets .dbf.
  EXPECT_EQ("ITEMS.dbf", Name);
  for (auto [In, Out] :
       std::vector<std::pair<std::string, std::string>>{{"ORDERS.TXT", "ORDERS.dbf"}, {"orders.DBF", "orders.DBF"}}) {
    // In is a copy that Rename may alter. ORDERS.TXT loses its foreign extension, while orders.DBF
    // is kept as typed because the extension is compared without case.
    T->Rename(In);
    EXPECT_EQ(Out, In);
  }
  T->TreeNode->SetText("ITEMS.dbf");
  ASSERT_TRUE(T->Expand());
  TDBNode* Fields = T->FieldsNode;
  ASSERT_TRUE(Fields->Expand());
  // With no field the table is refused.
  EXPECT_THROW(T->Apply(), Exception);
  auto Add = [&](const char* Name, const char* Letter, const char* Size, const char* Dec) {
    auto* F = TDBNode::Make<TFieldDefNode>(Tree->Items()->AddChild(Fields->TreeNode, Name), Fields);
    F->Table = T;
    // The state is set before the values are put, since this is the step that creates them.
    F->SetState(dnsNew);
    F->Values->Put(2, Letter);
    F->Values->Put(3, Size);
    F->Values->Put(4, Dec);
    return F;
  };
  // The inputs mix letter cases and odd sizes. Only QTY is a fault: a memo ignores its 77 and x,
  // and a date needs no size at all.
  Add("CODE", "c", "8", "");
  auto* Qty = Add("QTY", "n", "abc", "");
  Add("MEMO", "M", "77", "x");
  Add("DAY", "D", "", "");
  // A size that is not a number names the field; nothing reaches the driver.
  try {
    T->Apply();
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) { EXPECT_EQ("Field Size Error: QTY", E.Message); }
  // The sizes are checked before the table is created, so no file is left behind and the node
  // stays new.
  EXPECT_FALSE(std::filesystem::exists(Db + "/ITEMS.dbf"));
  EXPECT_EQ(dnsNew, T->State);
  Qty->Values->Put(3, "8");
  // The typed c now reads C in the node itself.
  EXPECT_EQ("C", (*static_cast<TFieldDefNode*>(Fields->Children[0])->Values)[2]);
  T->Apply(); // frees T: the database node reloads
  std::string Structure = RunShell(
      "/usr/bin/python3 -c \"import dbfread,sys; t=dbfread.DBF(sys.argv[1], load=False); "
      "print(';'.join('%s %s %d %d' % (f.name, f.type, f.length, f.decimal_count) for f in t.fields))\" '" +
      Db + "/ITEMS.dbf'");
  // QTY has its corrected size. The memo has width 10 instead of the 77 that was typed, and the
  // date 8 although its size was empty.
  EXPECT_EQ("CODE C 8 0;QTY N 8 0;MEMO M 10 0;DAY D 8 0\n", Structure);
  EXPECT_NE(nullptr, ChildNamed(Shop(), "ITEMS.dbf"));
}

TEST_F(ShopCase, IndexEditsAreAppliedInPlaceOrByRestructure) {
  TTableNode* T = Orders();
  TDBNode* Indexes = ChildNamed(T, "Indexes");
  ASSERT_TRUE(Indexes->Expand());
  EXPECT_EQ((std::vector<std::string>{"BYID", "BYNAME"}), Captions(Indexes));
  // Add one, delete another: in place.
  auto* New = TDBNode::Make<TIndexDefNode>(Tree->Items()->AddChild(Indexes->TreeNode, "UPNAME"), Indexes);
  New->Table = T;
  New->SetState(dnsNew);
  // In an index node slot 4 is the key, slot 1 the primary flag and slot 2 the unique flag.
  New->Values->Put(4, "UPPER(NAME)");
  New->Values->Put(3, "yes");
  ChildNamed(Indexes, "BYNAME")->SetState(dnsDeleted);
  T->Apply();
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
  EXPECT_EQ((std::vector<std::string>{"BYID=ID", "UPNAME=UPPER(NAME)"}), Tags("ORDERS.dbf"));
  EXPECT_EQ((std::vector<std::string>{"BYID", "UPNAME"}), Captions(Indexes));
  EXPECT_EQ(dnsUnchanged, T->State);
  // BYNAME held position 1 and is gone, so UPNAME has moved up into it. DefIndex must follow the
  // reloaded definitions.
  EXPECT_EQ(1, static_cast<TIndexDefNode*>(Indexes->Children[1])->DefIndex);

  // Changing an index restructures the table; a primary flag is not passed for dBASE.
  auto* ById = static_cast<TIndexDefNode*>(ChildNamed(Indexes, "BYID"));
  ById->SetState(dnsChanged);
  // The flag read from BYID, which was created as unique, appears as the word Yes.
  EXPECT_EQ("Yes", (*ById->Values)[2]);
  ById->Values->Put(4, "STR(ID,6)+NAME");
  ById->Values->Put(1, "Yes");
  TIndexDefs Defs(nullptr);
  // Builds the definitions without applying them, to see what the restructure is given.
  T->BuildIndexDefs(Defs);
  EXPECT_FALSE(Defs.Items(0)->Options().Contains(ixPrimary));
  EXPECT_TRUE(Defs.Items(0)->Options().Contains(ixUnique));
  // Fields holds the index name here and not its key, UPPER(NAME).
  EXPECT_EQ("UPNAME", Defs.Items(1)->Fields()); // unchanged: found by name
  T->Apply();
  std::vector<std::string> After = Tags("ORDERS.dbf");
  // The tags are searched one by one, as the order after a restructure is not part of the check.
  EXPECT_NE(std::find(After.begin(), After.end(), "BYID=STR(ID,6)+NAME"), After.end());
  EXPECT_NE(std::find(After.begin(), After.end(), "UPNAME=UPPER(NAME)"), After.end());
  EXPECT_EQ(dnsUnchanged, Computer->State);
}

TEST_F(ShopCase, FieldChangesRestructureAndKeepTheRecords) {
  TTableNode* T = Orders();
  TDBNode* Fields = ChildNamed(T, "Fields");
  auto* Name = static_cast<TFieldDefNode*>(ChildNamed(Fields, "NAME"));
  Name->SetState(dnsChanged);
  Name->Values->Put(3, "20");
  // One Apply carries out both edits: NAME grows from 12 to 20 and ID goes, which makes NAME the
  // first field.
  ChildNamed(Fields, "ID")->SetState(dnsDeleted);
  T->Apply();
  dbase::TDbfTable D;
  D.Open(Db + "/ORDERS.dbf");
  ASSERT_EQ(2u, D.Fields().size());
  EXPECT_EQ("NAME", D.Fields()[0].Name);
  EXPECT_EQ(20, D.Fields()[0].Size);
  EXPECT_EQ(1u, D.RecordCount());
  // The direct reader lets go of the file before the tree uses the table again and then deletes
  // it.
  D.Close();
  // The node is looked up anew, so the check does not depend on the old pointer having outlived
  // the restructure.
  TDBNode* Reloaded = ChildNamed(T, "Fields");
  ASSERT_TRUE(Reloaded->Expand());
  EXPECT_EQ((std::vector<std::string>{"NAME", "NOTE"}), Captions(Reloaded));
  // Deleting the table.
  T->SetState(dnsDeleted);
  T->Apply();
  EXPECT_FALSE(std::filesystem::exists(Db + "/ORDERS.dbf"));
}

// The letters are coarser than the types. Integer and currency both give N, and N reads back as
// ftFloat, so a trip through the letter does not restore the type. E stands for types without a
// letter and reads back as -1.
TEST(WorkshopTypes, LettersAndCodes) {
  struct Case {
    int Type;
    char Letter;
  } Cases[] = {{ftString, 'C'},   {ftFmtMemo, 'C'}, {ftInteger, 'N'}, {ftCurrency, 'N'}, {ftBoolean, 'L'},
               {ftDateTime, 'D'}, {ftGraphic, 'B'}, {ftMemo, 'M'},    {ftAutoInc, 'E'},  {ftUnknown, 'E'}};
  for (const Case& C : Cases) EXPECT_EQ(C.Letter, WorkshopTypeLetter(C.Type)) << C.Type;
  EXPECT_EQ(ftFloat, WorkshopLetterType("n"));
  EXPECT_EQ(ftMemo, WorkshopLetterType("M"));
  EXPECT_EQ(-1, WorkshopLetterType("E"));
  // Changed is 3 and deleted is 2, so the codes cannot be had by casting the state. The structure
  // file import uses the same numbers.
  EXPECT_EQ((std::vector<int32_t>{0, 1, 3, 2}),
            (std::vector<int32_t>{RestructureCode(dnsUnchanged), RestructureCode(dnsNew), RestructureCode(dnsChanged),
                                  RestructureCode(dnsDeleted)}));
}
