// TList, TStrings and TStringList.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "qx/testsupport.h"
#include "rtl/classes.h"

// Pins down what callers of the list classes depend on: the positions that edits return, error
// types, sort order, text formats, change events and who frees the stored objects. Most string
// tests fill a list and read it back through Lines, which copies it into a vector so that one
// comparison covers content and order. The ownership tests count live TProbeObj instances in
// GLiveProbes, so a probe leaked by one test would upset the counts in the next.
TEST(List, EditingAndErrors) {
  TList L;
  int A = 1, B = 2, C = 3;
  EXPECT_EQ(L.Add(&A), 0);
  EXPECT_EQ(L.Add(&B), 1);
  // The order is now C, A, B; the exchange below makes it B, A, C and the move makes it A, C, B.
  L.Insert(0, &C);
  EXPECT_EQ(L.IndexOf(&A), 1);
  EXPECT_EQ(L.First(), &C);
  EXPECT_EQ(L.Last(), &B);
  L.Exchange(0, 2);
  EXPECT_EQ(L[0], &B);
  L.Move(0, 2);
  EXPECT_EQ(L[2], &B);
  // Remove returns the index the item had, or -1 when it is not in the list.
  EXPECT_EQ(L.Remove(&A), 0);
  EXPECT_EQ(L.Remove(&A), -1);
  L.Add(nullptr);
  L.Add(nullptr);
  // Pack takes out the two null entries and leaves C and B.
  L.Pack();
  EXPECT_EQ(L.Count(), 2);
  // Growing the count fills the new places with null.
  L.SetCount(4);
  EXPECT_EQ(L[3], nullptr);
  EXPECT_GE(L.Capacity(), 4);
  // The capacity may not drop below the count, which is 4 here.
  EXPECT_THROW(L.SetCapacity(1), EListError);
  try {
    L.Get(7);
    FAIL();
  } catch (const EListError& E) { EXPECT_EQ(E.Message, "List index out of bounds (7)"); }
  EXPECT_THROW(L.Delete(-1), EListError);
  EXPECT_THROW(L.Insert(9, &A), EListError);
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_EQ(L.Expand(), &L);
}

TEST(List, SortUsesComparer) {
  int V[] = {5, 3, 9, 1, 7, 3};
  TList L;
  for (int& X : V) L.Add(&X);
  // The comparer receives the stored pointers, so it has to dereference them itself. Subtraction
  // serves as the result because the values are small.
  L.Sort([](void* A, void* B) { return *static_cast<int*>(A) - *static_cast<int*>(B); });
  std::vector<int> Got;
  for (int I = 0; I < L.Count(); ++I) Got.push_back(*static_cast<int*>(L[I]));
  EXPECT_EQ(Got, (std::vector<int>{1, 3, 3, 5, 7, 9}));
}

namespace {
std::vector<std::string> Lines(const TStrings& S) {
  std::vector<std::string> R;
  for (int I = 0; I < S.Count(); ++I) R.push_back(S[I]);
  return R;
}
} // namespace

// An item is quoted when it holds a blank, a comma, a quote or a tab, and quotes inside it are
// doubled. A lone empty item is written as two quotes to tell it from an empty list; in ",a" the
// comma already shows the empty item.
TEST(StringList, CommaTextQuotingTable) {
  struct Case {
    std::vector<std::string> Items;
    std::string Comma;
  } Cases[] = {
      {{"a", "b", "c"}, "a,b,c"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"x,y"}, "\"x,y\""},
      {{""}, "\"\""},
      {{"", "a"}, ",a"},
      {{"tab\tin"}, "\"tab\tin\""},
      {{}, ""},
  };
  for (const auto& C : Cases) {
    TStringList L;
    for (const auto& I : C.Items) L.Add(I);
    EXPECT_EQ(L.CommaText(), C.Comma);
    TStringList Back;
    // Reading the text back must give the same items, so writer and parser have to change
    // together.
    Back.SetCommaText(C.Comma);
    EXPECT_EQ(Lines(Back), C.Items) << C.Comma;
  }
}

// Blanks around a comma add no items, but a trailing comma does: "a," gives "a" and an empty
// string. An unclosed quote runs to the end of the text.
TEST(StringList, CommaTextParsing) {
  struct Case {
    std::string Text;
    std::vector<std::string> Items;
  } Cases[] = {
      {"a b c", {"a", "b", "c"}}, // blanks separate too
      {"  a , b ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"\"a,b\" c", {"a,b", "c"}},
      {"\"unterminated", {"unterminated"}},
      {"\"x\"\"y\"", {"x\"y"}},
      {"", {}},
  };
  for (const auto& C : Cases) {
    TStringList L;
    L.SetCommaText(C.Text);
    EXPECT_EQ(Lines(L), C.Items) << C.Text;
  }
  TStringList D;
  D.Delimiter = ';';
  D.QuoteChar = '\'';
  // Blanks still separate when the delimiter is a semicolon, so "d e" becomes two items and is
  // written back as "d;e".
  D.SetDelimitedText("a;'b;c';d e");
  EXPECT_EQ(Lines(D), (std::vector<std::string>{"a", "b;c", "d", "e"}));
  EXPECT_EQ(D.DelimitedText(), "a;'b;c';d;e");
}

TEST(StringList, SortedAndDuplicates) {
  struct Case {
    TDuplicates Dup;
    std::vector<std::string> Expected;
    bool Throws;
  } Cases[] = {
      {dupIgnore, {"apple", "Banana", "cherry"}, false},
      {dupAccept, {"apple", "banana", "Banana", "cherry"}, false}, // before its equals
      {dupError, {"apple", "Banana", "cherry"}, true},
  };
  for (const auto& C : Cases) {
    TStringList L;
    L.Duplicates = C.Dup;
    L.SetSorted(true);
    L.Add("cherry");
    L.Add("Banana");
    L.Add("apple");
    if (C.Throws) {
      EXPECT_THROW(L.Add("banana"), EStringListError);
    } else {
      // Both modes that do not throw return 1: dupIgnore gives the place of the existing "Banana",
      // and dupAccept puts the new string there, ahead of its equal.
      int I = L.Add("banana");
      EXPECT_EQ(I, 1);
    }
    EXPECT_EQ(Lines(L), C.Expected);
  }
  TStringList L;
  L.SetSorted(true);
  L.Add("b");
  // A sorted list picks the positions itself, so Insert and Put are refused even though "a" would
  // fit at 0.
  EXPECT_THROW(L.Insert(0, "a"), EStringListError);
  EXPECT_THROW(L.Put(0, "a"), EStringListError);
  int Index = -1;
  EXPECT_TRUE(L.Find("B", Index));
  EXPECT_EQ(Index, 0);
  // A failed Find still sets Index to the place where the string belongs: "c" would follow "b" at
  // 1.
  EXPECT_FALSE(L.Find("c", Index));
  EXPECT_EQ(Index, 1);
  // Case-sensitive lists tell letter case apart (small letters first among equals).
  TStringList CS;
  CS.Add("b");
  CS.Add("B");
  CS.Add("a");
  // Set before sorting, so that the sort already tells "b" from "B".
  CS.SetCaseSensitive(true);
  CS.SetSorted(true);
  EXPECT_EQ(Lines(CS), (std::vector<std::string>{"a", "b", "B"}));
  EXPECT_EQ(CS.IndexOf("A"), -1);
}

TEST(StringList, IndexOfIgnoresCaseBeyondAscii) {
  TStringList L;
  L.Add("Ärger");
  L.Add("straße");
  L.Add("Привет");
  // Case folding reaches beyond ASCII to accented Latin and Cyrillic letters.
  EXPECT_EQ(L.IndexOf("äRGER"), 0);
  EXPECT_EQ(L.IndexOf("STRAßE"), 1);
  EXPECT_EQ(L.IndexOf("привет"), 2);
  EXPECT_EQ(L.IndexOf("nothing"), -1);
}

TEST(StringList, SortsInLocaleOrder) {
  TStringList L;
  for (const char* S : {"Zeta", "CUSTNAME", "Cust1", "co-op", "CUST_NO", "Äpfel", "coop", "cüst", "Apfel", "Ωmega"})
    L.Add(S);
  L.SetSorted(true);
  // Symbols before digits before letters; accents after their base letter;
  // a hyphen counts only between otherwise equal words; other scripts last.
  EXPECT_EQ(Lines(L), (std::vector<std::string>{"Apfel", "Äpfel", "coop", "co-op", "cüst", "CUST_NO", "Cust1",
                                                "CUSTNAME", "Zeta", "Ωmega"}));
  int Index;
  EXPECT_TRUE(L.Find("CO-OP", Index));
  EXPECT_EQ(Index, 3);
  // The place of a hyphen counts too: "coop-" equals neither "coop" nor "co-op".
  EXPECT_FALSE(L.Find("coop-", Index));
  // Case-sensitive order puts small letters first among equals.
  EXPECT_LT(AnsiCompareStr("apple", "Apple"), 0);
  // Letter case decides only when the letters are otherwise equal; here the third letters, p and
  // r, settle the order.
  EXPECT_LT(AnsiCompareStr("Apple", "apricot"), 0);
  EXPECT_EQ(AnsiCompareStr("same", "same"), 0);
  EXPECT_NE(AnsiCompareText("co-op", "coop"), 0);
}

// Plain ASCII words compare as they do with a letter beyond ASCII after both (the general order),
// in both case modes.
TEST(StringList, PlainAsciiOrdersAsTheGeneralOrder) {
  const std::pair<const char*, const char*> Pairs[] = {
      {"apple", "Apple"}, {"Apple", "apricot"}, {"CUST_NO", "Cust1"}, {"Cust1", "CUSTNAME"},        {"zeta", "ZETA"},
      {"a b", "a!b"},     {"a~b", "a+b"},       {"9x", "ax"},         {"T10001.DBF", "t10000.dbf"}, {"x\x01y", "x y"}};
  // Only the sign of a comparison has a meaning, so results are reduced to -1, 0 or 1 before they
  // are compared.
  auto Sign = [](int V) { return V < 0 ? -1 : V > 0 ? 1 : 0; };
  for (const auto& [A, B] : Pairs)
    for (bool Case : {true, false}) {
      // Tail is é in UTF-8. Added to both words it cannot change their order, but it makes the
      // strings non-ASCII.
      const std::string X = A, Y = B, Tail = "\xc3\xa9";
      int Plain = Case ? AnsiCompareStr(X, Y) : AnsiCompareText(X, Y);
      int General = Case ? AnsiCompareStr(X + Tail, Y + Tail) : AnsiCompareText(X + Tail, Y + Tail);
      EXPECT_EQ(Sign(Plain), Sign(General)) << A << " / " << B << (Case ? " (case)" : "");
      // Swapping the operands must flip the sign, or a sort could not rely on the order.
      EXPECT_EQ(Sign(Plain), -Sign(Case ? AnsiCompareStr(Y, X) : AnsiCompareText(Y, X))) << A << " / " << B;
    }
}

TEST(StringList, NamesValuesAndObjects) {
  TStringList L;
  L.Add("Driver=DBF");
  L.Add("Path=/data");
  L.Add("plain");
  EXPECT_EQ(L.Names(0), "Driver");
  // A line without an equals sign has an empty name.
  EXPECT_EQ(L.Names(2), "");
  EXPECT_EQ(L.Values("PATH"), "/data");
  EXPECT_EQ(L.Values("missing"), "");
  EXPECT_EQ(L.IndexOfName("path"), 1);
  EXPECT_EQ(L.ValueFromIndex(0), "DBF");
  // An existing name has its line replaced in place, while an unknown one is appended, as "New" is
  // below.
  L.SetValue("Path", "/other");
  EXPECT_EQ(L[1], "Path=/other");
  L.SetValue("New", "1");
  EXPECT_EQ(L[3], "New=1");
  L.SetValue("Driver", ""); // an empty value removes the line
  EXPECT_EQ(L.IndexOfName("Driver"), -1);

  TObject Tag1, Tag2;
  L.AddObject("obj", &Tag1);
  EXPECT_EQ(L.Objects(L.IndexOf("obj")), &Tag1);
  EXPECT_EQ(L.IndexOfObject(&Tag1), L.Count() - 1);
  L.PutObject(0, &Tag2);
  // Exchange and Move must carry each object along with its string.
  L.Exchange(0, L.Count() - 1);
  EXPECT_EQ(L.Objects(0), &Tag1);
  EXPECT_EQ(L.Objects(L.Count() - 1), &Tag2);
  L.Move(0, 1);
  EXPECT_EQ(L.Objects(1), &Tag1);
}

TEST(StringList, TextLineBreaks) {
  TStringList L;
  // CR LF, LF and CR each end a line, and a break at the very end opens no further empty line.
  // Text always writes CR LF, after the last line too.
  L.SetText("one\r\ntwo\nthree\rfour\r\n");
  EXPECT_EQ(Lines(L), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(L.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
  L.SetText("a\n\nb");
  EXPECT_EQ(Lines(L), (std::vector<std::string>{"a", "", "b"}));
  L.SetText("");
  EXPECT_EQ(L.Count(), 0);
}

namespace {
// Counts the two notifications separately, so a test can see that each OnChanging is matched by
// one OnChange.
class TChangeCounter : public TObject {
 public:
  int Changes = 0, Changings = 0;
  void Changed(TObject*) { ++Changes; }
  void Changing(TObject*) { ++Changings; }
};
} // namespace

TEST(StringList, ChangeEventsAndUpdates) {
  TChangeCounter Counter;
  TStringList L;
  // The event keeps a pointer to Counter. Counter is declared before L and so is destroyed after
  // it.
  L.OnChange = TNotifyEvent::Bind<&TChangeCounter::Changed>(&Counter);
  L.OnChanging = TNotifyEvent::Bind<&TChangeCounter::Changing>(&Counter);
  L.Add("a");
  L.Add("b");
  EXPECT_EQ(Counter.Changes, 2);
  EXPECT_EQ(Counter.Changings, 2);
  L.BeginUpdate();
  L.Add("c");
  L.Delete(0);
  L.SetCommaText("x,y,z");
  // The edits since BeginUpdate are held back; EndUpdate then reports them all as one change.
  EXPECT_EQ(Counter.Changes, 2);
  L.EndUpdate();
  EXPECT_EQ(Counter.Changes, 3);
  EXPECT_EQ(Counter.Changings, 3);
}

TEST(StringList, AssignAddStringsAndFiles) {
  TStringList A;
  A.SetCommaText("x,y");
  TStringList B;
  B.Add("old");
  // Assign replaces the content, so "old" is gone; AddStrings below appends and gives four items.
  B.Assign(&A);
  EXPECT_EQ(Lines(B), (std::vector<std::string>{"x", "y"}));
  B.AddStrings(&A);
  EXPECT_EQ(B.Count(), 4);
  EXPECT_TRUE(A.Equals(&A));
  EXPECT_FALSE(A.Equals(&B));

  qx::test::ScratchDir Scratch("rtl_sl");
  const std::filesystem::path& Dir = Scratch.Dir();
  std::string File = (Dir / "list.txt").string();
  B.SaveToFile(File);
  TStringList C;
  C.LoadFromFile(File);
  EXPECT_EQ(Lines(C), Lines(B));
  EXPECT_EQ(FileSizeOf(File), 12); // four lines of one byte plus CR LF
  // The list file must be the only entry, so saving may leave no helper file next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), std::filesystem::directory_iterator()), 1);
  EXPECT_THROW(C.LoadFromFile((Dir / "missing.txt").string()), EFOpenError);
  // Saving does not create missing folders.
  EXPECT_THROW(C.SaveToFile((Dir / "no" / "such" / "dir.txt").string()), EFCreateError);
}

#include "rtl/contnrs.h"

namespace {
int GLiveProbes = 0;
class TProbeObj : public TObject {
 public:
  TProbeObj() { ++GLiveProbes; }
  // The destructor is virtual, so deleting a probe through a base pointer is counted as well.
  ~TProbeObj() override { --GLiveProbes; }
};
} // namespace

TEST(ObjectList, OwnsObjectsUnlessExtracted) {
  {
    TObjectList L;
    auto* A = new TProbeObj();
    L.Add(A);
    L.Add(new TProbeObj());
    L.Add(new TStringList());
    EXPECT_EQ(GLiveProbes, 2);
    L.Delete(1);
    EXPECT_EQ(GLiveProbes, 1);
    // Extract hands the object back without freeing it, so the test has to delete A itself.
    EXPECT_EQ(L.Extract(A), A);
    EXPECT_EQ(GLiveProbes, 1);
    delete A;
    // By default only the exact class matches, and the remaining TStringList is not exactly a
    // TStrings. Passing false admits descendants.
    EXPECT_EQ(L.FindInstanceOf(TStrings::StaticClass()), -1);
    EXPECT_EQ(L.FindInstanceOf(TStrings::StaticClass(), false), 0);
    L.Add(new TProbeObj());
  }
  EXPECT_EQ(GLiveProbes, 0); // freed with the list
  TObjectList NotOwning(false);
  TProbeObj P;
  // P lives on the stack, so a list that owned it would free memory that was never allocated with
  // new.
  NotOwning.Add(&P);
  NotOwning.Clear();
  EXPECT_EQ(GLiveProbes, 1);
}

TEST(ComponentList, DropsComponentsAsTheyAreFreed) {
  TComponentList L(false);
  auto* A = new TComponent(nullptr);
  auto* B = new TComponent(nullptr);
  L.Add(A);
  L.Add(B);
  A->Free();
  EXPECT_EQ(L.Count(), 1);
  EXPECT_EQ(L[0], B);
  // The list does not own B, so Remove leaves it alive and the test frees it next.
  L.Remove(B);
  B->Free(); // no longer listed: nothing to do
  EXPECT_EQ(L.Count(), 0);
  {
    TComponentList Owning;
    auto* C = new TComponent(nullptr);
    Owning.Add(C);
    TComponentList Watching(false);
    // C now sits in two lists, but only Owning may free it.
    Watching.Add(C);
    // Freed by the owning list; the other list hears and drops it.
    Owning.Clear();
    EXPECT_EQ(Watching.Count(), 0);
  }
  TClassList Classes;
  Classes.Add(TStringList::StaticClass());
  EXPECT_EQ(Classes.Items(0), TStringList::StaticClass());
  EXPECT_EQ(Classes.IndexOf(TList::StaticClass()), -1);
}

TEST(StringList, OwnsObjectsFreesThem) {
  {
    TStringList L;
    L.OwnsObjects = true;
    L.AddObject("a", new TProbeObj());
    L.AddObject("b", new TProbeObj());
    L.AddObject("c", new TProbeObj());
    // An owning list has to accept entries without an object and pass over them when it frees.
    L.AddObject("none", nullptr);
    EXPECT_EQ(GLiveProbes, 3);
    L.Delete(0);
    EXPECT_EQ(GLiveProbes, 2);
    L.Clear();
    EXPECT_EQ(GLiveProbes, 0);
    // Left in place on purpose: the list's destructor must free it, as the zero after the block
    // shows.
    L.AddObject("d", new TProbeObj());
  }
  EXPECT_EQ(GLiveProbes, 0);
  TStringList NotOwning;
  TProbeObj P;
  NotOwning.AddObject("p", &P);
  NotOwning.Clear();
  EXPECT_EQ(GLiveProbes, 1);
}
