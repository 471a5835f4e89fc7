// The procedure manager: the bytes of its two form record sections, the rules
// of adding and deleting procedures, the compile message list and the watch
// list, and a designed form whose procedures and breakpoints survive a save
// and a reopen.
#include "shell/procmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "nulldesigner.h"
#include "qx/testsupport.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shelltest.h"
#include "forms/qxforms.h"
#include "host/qxcompileall.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "ui/forms.h"

using qxshell::ProcManager;
using qxshell::TQXProcSrcCode;

namespace {

// A typed stream text: int32 length, then the bytes.
std::string T(const std::string& S) {
  // The length goes in low byte first whatever the host's byte order, so T("Sum") is 03 00 00 00
  // followed by the three letters, and T("") is just four zero bytes.
  std::string Out(4, '\0');
  const uint32_t N = uint32_t(S.size());
  for (int i = 0; i < 4; ++i) Out[size_t(i)] = char((N >> (8 * i)) & 0xFF);
  return Out + S;
}

// Copies the whole buffer from its start and leaves the stream position alone, so a stream can be
// compared here and still be handed to a reader afterwards.
std::string Bytes(TMemoryStream& S) { return std::string(static_cast<const char*>(S.Memory()), size_t(S.Size())); }

// Old content is dropped first, so a shorter body leaves no tail behind. The position goes back to
// 0 because the write leaves it at the end, where a reader would find nothing.
void Fill(TMemoryStream& S, const std::string& B) {
  S.SetSize(0);
  S.Write(B.data(), int32_t(B.size()));
  S.SetPosition(0);
}

// Runs a Python script over the store library's exports with the library
// and the store file as its arguments; true when it exits with 0.
bool PythonOverStore(const qx::test::ScratchDir& Scratch, const std::string& Body, const std::string& Store) {
  // The common opening defines record(k), which returns a record's bytes, and text(d,i), which
  // returns the text at offset i together with the offset after it. Body runs at top level between
  // these and the close, so each of its lines needs its own newline. A failed assert ends Python
  // with a nonzero exit code, and that is how a mismatch gets back to the test.
  const std::string Script =
      "import ctypes,struct,sys\n"
      "h=ctypes.CDLL(sys.argv[1])\n"
      "assert h.OpenCIO(sys.argv[2].encode())==1\n"
      "def record(k):\n"
      "  n=h.GetRecordLength(k)\n"
      "  b=ctypes.create_string_buffer(n); l=ctypes.c_int(n)\n"
      "  assert h.ReadRecordByKey(k,b,ctypes.byref(l))==1, k\n"
      "  return b.raw[:l.value]\n"
      "def text(d,i):\n"
      "  n=struct.unpack('<i',d[i:i+4])[0]\n"
      "  return d[i+4:i+4+n], i+4+n\n" +
      Body + "h.CloseCIO()\n";
  // The file name is fixed, so a later call in the same scratch directory overwrites the earlier
  // script. The inner block closes the file, and so flushes it, before Python is started on it.
  const std::string File = Scratch / "sections.py";
  { std::ofstream(File) << Script; }
  return std::system(("/usr/bin/python3 " + File + " " + QX_BIN_DIR + "/libholmird.so " + Store).c_str()) == 0;
}

// A form without a list and a form whose list is empty both give an empty vector, so tests that
// care about the difference ask GetFormList as well. The names come in list order and with their
// stored case.
std::vector<std::string> Names(const std::string& Form, char Kind) {
  std::vector<std::string> Out;
  if (auto* L = ProcManager().GetFormList(Form, Kind))
    for (auto& P : L->Procs) Out.push_back(P->Name);
  return Out;
}

// The manager and the editor link are shared by the whole process, so both are cleared on each
// side of a test. Clearing beforehand matters too, because a test outside this fixture may have
// left procedures behind.
class ProcManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qxshell::ResetProcedures();
    qxshell::ProcEditorLink() = {};
  }
  void TearDown() override {
    qxshell::ResetProcedures();
    // The callbacks that tests install capture local vectors by reference. Those locals are gone
    // once the test body returns, so the callbacks must not stay installed for a later test to
    // call.
    qxshell::ProcEditorLink() = {};
  }
};

} // namespace

TEST_F(ProcManagerTest, AFormThatNeverHadProceduresSavesOneEmptyInit) {
  TMemoryStream S;
  ProcManager().WriteSection("Orders", 'V', "", &S);
  // One entry is the name, the line count as decimal text, the lines and then the code. Here that
  // is 8 + 5 + 4 = 17 bytes, the last four being the zero length of the empty code.
  EXPECT_EQ(Bytes(S), T("Init") + T("0") + T(""));
  // Writing is not a pure read of the manager: asking for the section of an unknown form also
  // creates that form's list, with Init in it.
  EXPECT_EQ(Names("Orders", 'V'), std::vector<std::string>{"Init"});
  EXPECT_EQ(ProcManager().GetFormLists().size(), 1u);
}

TEST_F(ProcManagerTest, LinesAreNormalisedInMemoryAndOnWrite) {
  TQXProcSrcCode* P = qxshell::AddProcedure("Orders", 'v', "Sum");
  ASSERT_NE(P, nullptr);
  // Trailing blanks are cut from each line, then blank lines are dropped from the end only. The
  // five lines become "a", "", "b": the blank line in the middle stays, because removing it would
  // renumber the lines after it.
  P->Lines = {"a", "  ", "b  ", "", " "};
  P->Code = "compiled";
  TQXProcSrcCode* Blank = qxshell::AddProcedure("ORDERS", 'V', "Blank");
  // Spaces, tabs and carriage returns all count as blank, so nothing is left of these four lines.
  // The count is written as "0", and the code is cleared because it no longer has a source.
  Blank->Lines = {" ", "\t", "", "\r"};
  Blank->Code = "stale";
  TMemoryStream S;
  ProcManager().WriteSection("Orders", 'V', "", &S);
  EXPECT_EQ(Bytes(S), T("Init") + T("0") + T("") +                                      //
                          T("Sum") + T("3") + T("a") + T("") + T("b") + T("compiled") + //
                          T("Blank") + T("0") + T(""));
  // The write also changes the procedures themselves, so memory and record agree afterwards.
  EXPECT_EQ(P->Lines, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(Blank->Lines.empty());
  EXPECT_TRUE(Blank->Code.empty()) << "an empty procedure is changed";

  // A template carries no code, and reading one leaves every code empty.
  TMemoryStream Tmpl;
  // With a template name given, the code field is still written but is empty, which keeps the
  // entry layout the same for the reader. Sum keeps its "compiled" code in memory, as the next
  // plain write shows.
  ProcManager().WriteSection("Orders", 'V', "ORDERS", &Tmpl);
  EXPECT_EQ(Bytes(Tmpl), T("Init") + T("0") + T("") + T("Sum") + T("3") + T("a") + T("") + T("b") + T("") + T("Blank") +
                             T("0") + T(""));
  TMemoryStream WithCode;
  ProcManager().WriteSection("Orders", 'V', "", &WithCode);
  ProcManager().ReadSection("Copy", 'V', "ORDERS", &WithCode);
  ASSERT_NE(ProcManager().GetProc("Copy", 'V', "Sum"), nullptr);
  EXPECT_TRUE(ProcManager().GetProc("Copy", 'V', "Sum")->Code.empty());
  // The same stream is read a second time with no rewind in the test, so ReadSection has to start
  // from the beginning itself. Without a template name the code is taken over as stored.
  ProcManager().ReadSection("Plain", 'V', "", &WithCode);
  EXPECT_EQ(ProcManager().GetProc("Plain", 'V', "Sum")->Code, "compiled");
  EXPECT_EQ(ProcManager().GetProc("Plain", 'V', "Sum")->Lines, (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(ProcManagerTest, ReadingSectionsOfEveryShape) {
  struct Case {
    const char* What;
    std::string Body;
    std::vector<std::string> Procs;
    bool Raises;
  };
  // Too few bytes for a first length end the read quietly, while a section that breaks off inside
  // an entry raises. In the short read Sum announces two lines but has one, so Sum is not kept and
  // the finished Init is. The count "x1" fails in the first entry, so no procedure remains.
  const std::vector<Case> Cases = {
      {"no bytes", "", {}, false},
      {"one byte", "x", {}, false},
      {"two procedures", T("Init") + T("1") + T("? 1") + T("") + T("End") + T("0") + T("code"), {"Init", "End"}, false},
      {"a short read keeps what came before", T("Init") + T("0") + T("") + T("Sum") + T("2") + T("a"), {"Init"}, true},
      {"a count that is no number", T("Init") + T("x1") + T(""), {}, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    // Each case starts with no lists, otherwise the list of the case before would satisfy the
    // check that reading creates one.
    qxshell::ResetProcedures();
    TMemoryStream S;
    Fill(S, C.Body);
    if (C.Raises)
      EXPECT_ANY_THROW(ProcManager().ReadSection("F", 'R', "", &S));
    else
      ProcManager().ReadSection("F", 'R', "", &S);
    // The list is entered before the bytes are parsed, so it is there even after an exception. The
    // lower-case lookup also shows that form name and kind ignore case.
    ASSERT_NE(ProcManager().GetFormList("f", 'r'), nullptr) << "the list exists whatever was read";
    EXPECT_EQ(Names("F", 'R'), C.Procs);
  }
}

TEST_F(ProcManagerTest, AddingAndDeletingFollowTheFormsList) {
  qxshell::AddProcedure("Main", 'V', "Sum");
  EXPECT_EQ(Names("Main", 'V'), (std::vector<std::string>{"Init", "Sum"}));
  // Adding a name that is already present makes no second entry, and the first spelling stays.
  qxshell::AddProcedure("main", 'v', "sum");
  EXPECT_EQ(Names("Main", 'V'), (std::vector<std::string>{"Init", "Sum"})) << "names ignore case";
  EXPECT_EQ(ProcManager().GetFormLists().size(), 1u);
  // Init was put in at index 0 when the form's list was made, so the first added procedure has
  // index 1.
  EXPECT_EQ(ProcManager().FindProcIndex("MAIN", 'V', "SUM"), 1);
  EXPECT_EQ(ProcManager().FindProcIndex("Main", 'R', "Sum"), -1) << "another kind is another form";

  // "Init" is compared exactly when a form's list is made.
  qxshell::AddProcedure("Other", 'V', "INIT");
  // The list starts with Init, and "INIT" is not exactly that name, so it is added as a second
  // entry. In a list that already exists the comparison ignores case, as with "sum" above.
  EXPECT_EQ(Names("Other", 'V'), (std::vector<std::string>{"Init", "INIT"}));
  qxshell::AddProcedure("Third", 'V', "");
  // An empty name stands for Init, so the new list holds that one entry and nothing is added to
  // it.
  EXPECT_EQ(Names("Third", 'V'), std::vector<std::string>{"Init"});

  TStringList List;
  qxshell::ListProcedures("Main", 'V', &List);
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Get(1), "Sum");
  // The list carries a pointer to the manager's own procedure beside each name, not a copy, so a
  // caller can go from a chosen name straight to the live object.
  EXPECT_EQ(List.Objects(1), ProcManager().GetProc("Main", 'V', "Sum"));
  // The passed list is emptied first: the two entries for Main are gone even though the form asked
  // for has none.
  qxshell::ListProcedures("Nowhere", 'V', &List);
  EXPECT_EQ(List.Count(), 0);

  // Deleting an unknown name changes nothing and raises nothing.
  qxshell::DeleteProcedure("Main", 'V', "Nothing");
  EXPECT_EQ(Names("Main", 'V').size(), 2u);
  qxshell::DeleteProcedure("Main", 'V', "SUM");
  EXPECT_EQ(Names("Main", 'V'), std::vector<std::string>{"Init"});
  // The list held both "Init" and "INIT" here, and both go with it.
  qxshell::DeleteProcedure("Other", 'V', "Init");
  EXPECT_EQ(ProcManager().GetFormList("Other", 'V'), nullptr) << "deleting Init drops the whole list";
  // The empty name means Init for deleting as well, so this drops the whole list of the form.
  qxshell::DeleteProcedure("Third", 'V', "");
  EXPECT_EQ(ProcManager().FindFormList("Third", 'V'), -1);
  EXPECT_EQ(ProcManager().FindFormList("Main", 'V'), 0);
}

TEST_F(ProcManagerTest, BreakpointSectionBytesAndReading) {
  // AddProcedure returns the live procedure, so the assignment goes straight into the manager. The
  // numbers are kept in the given order, 7 before 2, without sorting.
  qxshell::AddProcedure("Main", 'V', "Sum")->Breakpoints = {7, 2};
  TMemoryStream S;
  // Leftover bytes show that the writer replaces the stream's content instead of appending to it.
  // It also leaves the position at 0, ready for a reader.
  S.Write("junk", 4);
  ProcManager().WriteBreakpoints("Main", 'V', &S);
  EXPECT_EQ(S.Position(), 0);
  EXPECT_EQ(Bytes(S), T("Init") + T("0") + T("Sum") + T("2") + T("7") + T("2"));

  TMemoryStream None;
  // Unlike WriteSection, this does not create a list for an unknown form, as the later lookup of
  // "Nowhere" confirms.
  ProcManager().WriteBreakpoints("Nowhere", 'V', &None);
  EXPECT_EQ(None.Size(), 0) << "a form without a list leaves the section empty";

  // Read twice, the entries double; an unknown procedure ends the section.
  ProcManager().ReadBreakpoints("Main", 'V', &S);
  // Reading appends to what a procedure already has: {7, 2} in memory plus {7, 2} from the section
  // makes four entries.
  EXPECT_EQ(ProcManager().GetProc("Main", 'V', "Sum")->Breakpoints, (std::vector<int32_t>{7, 2, 7, 2}));
  TMemoryStream Stop;
  // Init takes its 4, then the unknown name "Gone" ends the read. The 5 for Sum behind it is never
  // reached, so Sum still has the four entries from before.
  Fill(Stop, T("Init") + T("1") + T("4") + T("Gone") + T("1") + T("9") + T("Sum") + T("1") + T("5"));
  ProcManager().ReadBreakpoints("Main", 'V', &Stop);
  EXPECT_EQ(ProcManager().GetProc("Main", 'V', "Init")->Breakpoints, std::vector<int32_t>{4});
  EXPECT_EQ(ProcManager().GetProc("Main", 'V', "Sum")->Breakpoints.size(), 4u);
  // Nothing for a form without a list, and a bad number raises.
  ProcManager().ReadBreakpoints("Nowhere", 'V', &Stop);
  EXPECT_EQ(ProcManager().GetFormList("Nowhere", 'V'), nullptr);
  TMemoryStream Bad;
  Fill(Bad, T("Init") + T("1") + T("four"));
  EXPECT_ANY_THROW(ProcManager().ReadBreakpoints("Main", 'V', &Bad));
}

TEST_F(ProcManagerTest, CompileMessagesAndTheEditorLink) {
  // The line number is stored as passed, here 1; it is not taken from the "Line2" inside the text.
  qxshell::AddCompileMessage("(Sum)Line2: Syntax error", "Main", 'V', 1, "Sum");
  qxshell::ClearCompileMessages();
  ASSERT_EQ(ProcManager().Messages().size(), 1u) << "without the program editor the list stays";
  EXPECT_EQ(ProcManager().Messages()[0].ProcName, "Sum");
  EXPECT_EQ(ProcManager().Messages()[0].Line, 1);

  std::vector<std::string> Calls;
  // From here on the manager sees an editor that exists and is visible, so clearing really empties
  // the message list, where the same call above left it alone.
  qxshell::ProcEditorLink().Exists = [] { return true; };
  qxshell::ProcEditorLink().Visible = [] { return true; };
  qxshell::ProcEditorLink().ClearMessagePane = [&] { Calls.push_back("clear"); };
  qxshell::ProcEditorLink().ShowFirstMessage = [&] { Calls.push_back("show"); };
  qxshell::ProcEditorLink().FillTree = [&](const std::string& F, char K, const std::string& P) {
    Calls.push_back("tree " + F + K + P);
  };
  qxshell::ProcEditorLink().Open = [&](const std::string& F, char K, const std::string& P) {
    Calls.push_back("open " + F + K + P);
  };
  qxshell::ClearCompileMessages();
  EXPECT_TRUE(ProcManager().Messages().empty());
  qxshell::ShowCompileMessages();
  qxshell::AddProcedure("Main", 'V', "Sum");
  qxshell::DeleteProcedure("Main", 'V', "Sum");
  qxshell::EditProcedure("Main", 'V', "Tax");
  EXPECT_NE(ProcManager().GetProc("Main", 'V', "Tax"), nullptr) << "editing a missing procedure adds it";
  // The hub's hook is the same operation.
  ASSERT_TRUE(qxfw::SystemHooks().EditProcedure);
  qxfw::SystemHooks().EditProcedure("Main", 'V', "");
  // Deleting Sum moves the tree to Init, since the deleted name can no longer be selected. Editing
  // the missing Tax reports only an open, with no separate tree refill for the procedure it adds.
  // An empty name opens Init.
  EXPECT_EQ(Calls, (std::vector<std::string>{"clear", "show", "tree MainVSum", "tree MainVInit", "open MainVTax",
                                             "open MainVInit"}));
}

TEST_F(ProcManagerTest, WatchListLivesInTheProjectFile) {
  qx::test::ScratchDir Scratch("procmanager");
  shelltest::Prepare(Scratch);
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Scratch / "WATCH.QXS"));
  // A name is put in beforehand so that the load has something to remove; an empty list before and
  // after would prove nothing.
  ProcManager().WatchNames() = {"x"};
  qxshell::LoadWatchList();
  EXPECT_TRUE(ProcManager().WatchNames().empty()) << "an absent record gives an empty list";
  // The last entry is empty on purpose: it counts as a watch like the others and must come back,
  // so the stored count is 3 and not 2.
  ProcManager().WatchNames() = {"nTotal", "Main.Edit1.Text", ""};
  qxshell::SaveWatchList();
  TMemoryStream S;
  ASSERT_TRUE(qxfw::ReadStoreStream(qxfw::GetProjectFileName(), "QX WatchList", 'S', &S));
  // The record is the count as text and then the names, 5 + 10 + 19 + 4 = 38 bytes. The script
  // below finds it under the key "QX WatchListS", the record name followed by its kind letter.
  EXPECT_EQ(Bytes(S), T("3") + T("nTotal") + T("Main.Edit1.Text") + T(""));
  // The store library read from another language: a count, then the texts.
  EXPECT_TRUE(PythonOverStore(Scratch,
                              "d=record(b'QX WatchListS')\n"
                              "n,i=text(d,0); assert n==b'3', n\n"
                              "w=[]\n"
                              "for _ in range(3):\n"
                              "  t,i=text(d,i); w.append(t)\n"
                              "assert w==[b'nTotal',b'Main.Edit1.Text',b''] and i==len(d), w\n",
                              qxfw::GetProjectFileName()));
  // Emptied first, so the names compared below can only have come from the project file.
  ProcManager().WatchNames().clear();
  qxshell::LoadWatchList();
  EXPECT_EQ(ProcManager().WatchNames(), (std::vector<std::string>{"nTotal", "Main.Edit1.Text", ""}));
  qxfw::ResetProjectState();
}

// A stored form keeps its procedures and breakpoints: the procedure section
// is written before the breakpoint section, and both are read back when the
// form opens again.
TEST_F(ProcManagerTest, AStoredFormKeepsItsProceduresAndBreakpoints) {
  qx::test::ScratchDir Scratch("procmanager");
  shelltest::Prepare(Scratch);
  // The manager is installed before the form opens, because the open is already expected to fill
  // the form's list with Init and End.
  qxshell::InstallProcManager();
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Scratch / "PROCS.QXS"));
  qxfw::TNewRootForm* Form = qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, qxfw::kKeepPosition,
                                                    qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Names("Orders", 'V'), (std::vector<std::string>{"Init", "End"})) << "every form has both";
  TQXProcSrcCode* Sum = qxshell::AddProcedure("Orders", 'V', "Sum");
  // The trailing blanks and the empty last line are there to be cut by the save; the record and
  // the reopened form hold "x = 1" and "RETURN".
  Sum->Lines = {"x = 1  ", "RETURN", ""};
  Sum->Breakpoints = {1};
  ASSERT_TRUE(qxfw::SaveDesignedForm(Form));
  // Freeing the form drops its procedures from memory, so what the reopened form shows must come
  // from the record. Sum is not used past this point; the procedure is looked up again by name.
  Form->Free();
  EXPECT_EQ(ProcManager().GetFormList("Orders", 'V'), nullptr) << "a freed form drops its list";
  // The form record as the store library gives it to another language: the
  // image, then tagged sections, the procedures before the breakpoints.
  EXPECT_TRUE(PythonOverStore(Scratch,
                              "d=record(b'ORDERSV')\n"
                              "i=4+struct.unpack('<i',d[:4])[0]\n"
                              "s={}; order=[]\n"
                              "while i<len(d):\n"
                              "  t,i=text(d,i); b,i=text(d,i); s[t]=b; order.append(t)\n"
                              "assert order.index(b'QX Program Manager')<order.index(b'QX Breakpoint'), order\n"
                              "p=s[b'QX Program Manager']; i=0; procs=[]\n"
                              "while i<len(p):\n"
                              "  name,i=text(p,i); n,i=text(p,i); lines=[]\n"
                              "  for _ in range(int(n)):\n"
                              "    l,i=text(p,i); lines.append(l)\n"
                              "  code,i=text(p,i); procs.append((name,lines))\n"
                              "assert procs==[(b'Init',[]),(b'End',[]),(b'Sum',[b'x = 1',b'RETURN'])], procs\n"
                              "b=s[b'QX Breakpoint']; i=0; bps=[]\n"
                              "while i<len(b):\n"
                              "  name,i=text(b,i); n,i=text(b,i); lines=[]\n"
                              "  for _ in range(int(n)):\n"
                              "    l,i=text(b,i); lines.append(int(l))\n"
                              "  bps.append((name,lines))\n"
                              "assert bps==[(b'Init',[]),(b'End',[]),(b'Sum',[1])], bps\n",
                              qxfw::GetProjectFileName()));

  Form = qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false,
                                "");
  ASSERT_NE(Form, nullptr);
  const TStringList& Tags = qxfw::FormTagsRead();
  // The order matters because reading breakpoints stops at the first procedure it does not know:
  // with the breakpoint section first, the one for Sum would be lost. IndexOf gives -1 for a
  // missing tag, so checking Program against 0 and then Breaks against Program also proves that
  // both tags were read.
  const int Program = Tags.IndexOf("QX Program Manager"), Breaks = Tags.IndexOf("QX Breakpoint");
  EXPECT_GE(Program, 0);
  EXPECT_GT(Breaks, Program);
  // Init and End appear once each, although a new form gets them on opening and the record holds
  // them too.
  EXPECT_EQ(Names("Orders", 'V'), (std::vector<std::string>{"Init", "End", "Sum"}));
  EXPECT_EQ(ProcManager().GetFormLists().size(), 1u);
  ASSERT_NE(ProcManager().GetProc("Orders", 'V', "Sum"), nullptr);
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Sum")->Lines, (std::vector<std::string>{"x = 1", "RETURN"}));
  // Since reading breakpoints appends, a section read twice during the open would show here as {1,
  // 1}.
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Sum")->Breakpoints, std::vector<int32_t>{1});
  Form->Free();
  qxfw::ResetProjectState();
}

// The report designer writes its generated procedures through the forms'
// seam: the text replaces the procedure's lines or makes the procedure, the
// form is marked modified, the open editor shows it, and the form's record
// keeps it.
TEST_F(ProcManagerTest, GeneratedProcedureTextsReachTheStoredForm) {
  qx::test::ScratchDir Scratch("procmanager-lines");
  shelltest::Prepare(Scratch);
  qxshell::InstallProcManager();
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Scratch / "LINES.QXS"));
  qxfw::TNewRootForm* Form = qxfw::OpenDesignedForm("Sales", 'V', false, "", false, false, qxfw::kKeepPosition,
                                                    qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  // Counts how often the form reports a change through its designer, which lets the test tell one
  // notification from several.
  struct TMarks : TObject {
    int Count = 0;
    void Hit(TObject*) { ++Count; }
  } Marks;
  fwtest::TNullDesigner Designer;
  Designer.OnModified = TNotifyEvent::Bind<&TMarks::Hit>(&Marks);
  Form->SetDesigner(&Designer);
  std::vector<std::string> Trees;
  // Only Exists is set, not Visible, and that is enough for the tree to be refilled after a text
  // is set.
  qxshell::ProcEditorLink().Exists = [] { return true; };
  qxshell::ProcEditorLink().FillTree = [&](const std::string& F, char K, const std::string& P) {
    Trees.push_back(F + K + P);
  };

  qxforms::IFormProcedures* Seam = qxforms::GetFormProcedures();
  ASSERT_EQ(Seam, &ProcManager());
  EXPECT_TRUE(Seam->SetProcedureLines("Sales", 'V', "_Print", {"m=1", "Sales.Print(m)"}));
  EXPECT_EQ(Marks.Count, 1) << "the form is marked modified";
  EXPECT_EQ(Names("Sales", 'V').back(), "_Print");
  // Code is planted by hand so that the next call has something to throw away; otherwise the check
  // for empty code would pass without proving anything.
  ProcManager().GetProc("Sales", 'V', "_Print")->Code = "compiled";
  EXPECT_TRUE(Seam->SetProcedureLines("SALES", 'v', "_PRINT", {"Sales.Print(1)"}));
  TQXProcSrcCode* Print = ProcManager().GetProc("Sales", 'V', "_Print");
  ASSERT_NE(Print, nullptr);
  EXPECT_EQ(Print->Name, "_Print") << "a replaced procedure keeps its name";
  EXPECT_EQ(Print->Lines, std::vector<std::string>{"Sales.Print(1)"});
  EXPECT_TRUE(Print->Code.empty()) << "changed text is compiled again";
  const std::vector<std::string> After = Names("Sales", 'V');
  // The second call used another case for form, kind and name, so a case-sensitive lookup would
  // have left a second procedure in the list.
  EXPECT_EQ(std::count(After.begin(), After.end(), "_Print"), 1);
  EXPECT_EQ(Marks.Count, 2);
  EXPECT_TRUE(Seam->SetProcedureLines("Sales", 'V', "", {"x=1"}));
  EXPECT_EQ(ProcManager().GetProc("Sales", 'V', "Init")->Lines, std::vector<std::string>{"x=1"}) << "no name is Init";
  // The editor is given the form, kind and name as the caller spelled them, not as they are
  // stored, hence "SALESv_PRINT". The empty name is the exception and arrives as Init.
  EXPECT_EQ(Trees, (std::vector<std::string>{"SalesV_Print", "SALESv_PRINT", "SalesVInit"}));

  // The designer is a local of this test, so the form lets go of it before it is saved and freed.
  Form->SetDesigner(nullptr);
  ASSERT_TRUE(qxfw::SaveDesignedForm(Form));
  Form->Free();
  Form = qxfw::OpenDesignedForm("Sales", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false,
                                "");
  ASSERT_NE(Form, nullptr);
  ASSERT_NE(ProcManager().GetProc("Sales", 'V', "_Print"), nullptr);
  EXPECT_EQ(ProcManager().GetProc("Sales", 'V', "_Print")->Lines, std::vector<std::string>{"Sales.Print(1)"});
  Form->Free();
  qxfw::ResetProjectState();
}

// Leaving design compiles the open forms: a form whose procedures have no
// source is not marked modified (the code that runs an empty procedure is
// not the record's), while one whose source was compiled is; the engine still
// gets runnable code for the empty procedure.
TEST(ProcManagerCompile, FormsWithoutSourceStayUnmodifiedWhenCompiled) {
  qx::test::ScratchDir Scratch("procmanager-compile");
  shelltest::Prepare(Scratch);
  ASSERT_TRUE(qxshell::RunStartUp({Scratch / "APP.QXS"}));
  TForm* Main = Application->MainForm();
  ASSERT_NE(Main, nullptr);
  struct TMarks : TObject {
    int Count = 0;
    void Hit(TObject*) { ++Count; }
  } Marks;
  fwtest::TNullDesigner Designer;
  Designer.OnModified = TNotifyEvent::Bind<&TMarks::Hit>(&Marks);
  Main->SetDesigner(&Designer);
  const qxhost::IProcedureManager::TForm Form{"Main", 'V'};
  std::vector<std::string> Lines;
  std::string Stored, Runnable;
  // GetProcedure returns the code as it is stored with the form, while GetProgramCode returns what
  // the engine can run. For an Init without source the first is empty and the second is not.
  ASSERT_TRUE(ProcManager().GetProcedure(Form, "Init", Lines, Stored));
  EXPECT_TRUE(Stored.empty());
  ASSERT_TRUE(ProcManager().GetProgramCode(Form, "Init", Lines, Runnable));
  EXPECT_FALSE(Runnable.empty()) << "the engine runs empty code for a procedure without source";

  EXPECT_TRUE(qxhost::CompileAll(false));
  EXPECT_EQ(Marks.Count, 0) << "nothing was compiled into a record";
  // Asked again after compiling, because the code made for an empty procedure must not have found
  // its way into the stored one.
  ASSERT_TRUE(ProcManager().GetProcedure(Form, "Init", Lines, Stored));
  EXPECT_TRUE(Stored.empty());

  qxshell::AddProcedure("Main", 'V', "Sum")->Lines = {"x = 1"};
  // Set back to 0 after the procedure is added, so that whatever the adding reported is not
  // mistaken for an effect of the compile.
  Marks.Count = 0;
  EXPECT_TRUE(qxhost::CompileAll(false));
  // Init still has no source, so the single notification comes from Sum getting its code.
  EXPECT_EQ(Marks.Count, 1) << "the compiled code is saved with the form";
  // The local designer is detached while the main form still exists; closing the project and
  // shutting down come after that.
  Main->SetDesigner(nullptr);
  qxshell::CloseProject(true);
  qxshell::RunShutDown();
}
