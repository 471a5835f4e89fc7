// The phrase box: the record's bytes and the old format, the group rules as
// the buttons apply them, the INI round trip, the record of the project file
// filled from the system store, and the question at a state switch.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "host/qxmacobj.h"
#include "qxfw/qxsystem.h"
#include "shell/phaseform.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shelltest.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

// Checks the phrase box at three levels: the record encoder and decoder on plain bytes, the box
// worked through its buttons over a scratch system store, and the box opened by a macro. Groups
// are compared as single strings built by MakePhraseGroup. Record and WriteRecord go past the box
// to the stored bytes, so a test can tell what the box holds from what has been saved. The tests
// that open the box point the system store at a scratch file and put the usual one back
// afterwards. Python and crudini confirm that the record and the INI file can be read by other
// programs.
QWidget* WidgetOf(TWinControl* Control); // the window system's widget of a control

namespace {

using qxshell::TQXPhasefForm;

// An empty result stands both for a record that could not be read and for one without bytes.
std::string Record(const std::string& File) {
  TMemoryStream M;
  if (!qxfw::ReadStoreStream(File, qxshell::kPhraseRecordName, 'S', &M)) return "";
  return std::string(static_cast<const char*>(M.Memory()), size_t(M.Size()));
}

void WriteRecord(const std::string& File, const std::string& Bytes) {
  TMemoryStream M;
  M.WriteBuffer(Bytes.data(), int32_t(Bytes.size()));
  // Writing leaves the position behind the last byte, so the stream is rewound before it is handed
  // to the store.
  M.SetPosition(0);
  ASSERT_TRUE(qxfw::WriteStoreStream(File, qxshell::kPhraseRecordName, 'S', &M));
}

std::string Entry(const std::string& Name, std::vector<std::string> Items) {
  return qxshell::MakePhraseGroup(Name, Items);
}

// sendEvent delivers synchronously, so the control has handled each key press and release by the
// time this returns, and a caller can check its state at once.
void Type(TWinControl* Control, const std::string& Text) {
  QWidget* W = WidgetOf(Control);
  for (char C : Text) {
    // The key code is that of the upper-case character while the event's text keeps its case: 'g'
    // sends key 0x47 with the text "g". A carriage return is sent as the Return key.
    const int Key = C == '\r' ? Qt::Key_Return : QChar(C).toUpper().unicode();
    QKeyEvent Down(QEvent::KeyPress, Key, Qt::NoModifier, QString(QChar(C)));
    QCoreApplication::sendEvent(W, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Qt::NoModifier, QString(QChar(C)));
    QCoreApplication::sendEvent(W, &Up);
  }
}

// Builds the expected header by hand, independently of the encoder: a 4-byte length, 21 bytes of
// text and a 4-byte version, 29 bytes in all. Both integers are copied in the machine's byte
// order, and the Python check below reads them as little-endian.
std::string Header(int32_t Version) {
  std::string B(4, '\0');
  // Counts the 19 characters of the title and the marker bytes 1 and 2 around it, but not the
  // version that follows.
  const int32_t N = 21;
  std::memcpy(B.data(), &N, 4);
  B += std::string("\x01QX20 Phrase Setting\x02");
  B.append(reinterpret_cast<const char*>(&Version), 4);
  return B;
}

TEST(PhraseRecord, BytesAndFormats) {
  ASSERT_EQ(qxshell::kPhraseHeader.size(), 21u);
  const std::vector<std::string> Groups{Entry("A", {"one", "two"}), Entry("B", {"x = 1"}), Entry("Empty", {})};
  const std::string Bytes = qxshell::EncodePhraseRecord(Groups);
  // Name and phrases are joined by byte 1 and each group ends with CR LF. "Empty" has no phrases,
  // so only its name and the line end are written.
  EXPECT_EQ(Bytes, Header(1) + "A\x01one\x01two\r\nB\x01x = 1\r\nEmpty\r\n");

  // Version is the decoder's return value. It is -1 when no header is recognised and the bytes are
  // read as the old format, with bracketed group names and one phrase per line. An unsupported
  // version such as 3 is still returned, but with no groups. The last case cuts the header after
  // 10 bytes, inside its title, so those bytes, zeros included, become one phrase of the group
  // Default.
  struct Case {
    const char* What;
    std::string Bytes;
    int Version;
    std::vector<std::string> Groups;
  } Cases[] = {
      {"our own", Bytes, 1, Groups},
      {"version 2 reads alike", Header(2) + "G\x01p\r\n", 2, {Entry("G", {"p"})}},
      {"a last line without its end", Header(1) + "G\x01p\r\nH", 1, {Entry("G", {"p"}), "H"}},
      {"another version loads nothing", Header(3) + "G\x01p\r\n", 3, {}},
      {"old format", "[A]\r\none\r\ntwo\r\n[B]\r\nthree\r\n", -1, {Entry("A", {"one", "two"}), Entry("B", {"three"})}},
      {"old format, LF alone and blank lines", "[A]\none\n\n[B]\n", -1, {Entry("A", {"one"}), Entry("B", {})}},
      {"old format, a phrase before any group",
       "lost?\n[B]\nb\n",
       -1,
       {Entry("Default", {"lost?"}), Entry("B", {"b"})}},
      {"a short header is the old format", Header(1).substr(0, 10), -1, {Entry("Default", {Header(1).substr(0, 10)})}},
  };
  for (const Case& C : Cases) {
    std::vector<std::string> Got;
    EXPECT_EQ(qxshell::DecodePhraseRecord(C.Bytes, Got), C.Version) << C.What;
    EXPECT_EQ(Got, C.Groups) << C.What;
  }
}

class PhraseBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    // With 6 the delete questions are accepted; the INI test switches to 7 to decline saving.
    shelltest::Dialogs().Answer = 6;
    InitApplication();
    qxfw::SetSystemStoreFile(SystemStore);
    // With PhraseSrc off the box works on the system store, which the line above points at a
    // scratch file. The options are global, so TearDown sets them back.
    qxfw::GetProjectOptions()->PhraseSrc = false;
    qxfw::GetProjectOptions()->CanModifyPhrase = true;
    // Messages arrive by two routes: this hook collects plain ones in Plain, while the delete and
    // save questions land in shelltest::Dialogs().Texts.
    DialogHook = [this](TDialogRequest& R) {
      Plain.push_back(R.Text);
      return IDOK;
    };
  }
  void TearDown() override {
    // Some tests have already closed the box, hence the check. A box still open is freed while the
    // hook and the scratch store are in place.
    if (qxshell::PhraseBox()) qxshell::PhraseBox()->Free();
    DialogHook = nullptr;
    qxfw::GetProjectOptions()->PhraseSrc = false;
    qxfw::GetProjectOptions()->CanModifyPhrase = false;
    qxfw::SetSystemStoreFile(shelltest::TestSystemStore());
  }
  TQXPhasefForm* Open() {
    qxshell::ShowPhraseBox(0);
    return qxshell::PhraseBox();
  }
  qx::test::ScratchDir Scratch{"qxshell"};
  // Built from Scratch, so it must stay declared after it; members are initialised in order of
  // declaration.
  std::string SystemStore = Scratch / "SYSTEM.QXS";
  std::vector<std::string> Plain;
};

TEST_F(PhraseBoxTest, AnOldRecordIsConvertedAndRewrittenAtOnce) {
  WriteRecord(SystemStore, "[A]\r\none\r\ntwo\r\n[B]\r\nthree\r\n");
  TQXPhasefForm* Box = Open();
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->HeaderVersion(), -1);
  EXPECT_EQ(Box->Groups(), (std::vector<std::string>{Entry("A", {"one", "two"}), Entry("B", {"three"})}));
  // Opening alone has replaced the stored bytes, with no click on Save. That is why the box
  // reports no change below although the format is a new one.
  EXPECT_EQ(Record(SystemStore), Header(1) + "A\x01one\x01two\r\nB\x01three\r\n");
  // The store library itself, called from another language, reads the
  // record laid out as the phrase box's format says.
  const std::string Script =
      "import ctypes,struct,sys\n"
      "h=ctypes.CDLL(sys.argv[1])\n"
      "assert h.OpenCIO(sys.argv[2].encode())==1\n"
      "k=b'PhraseBoxSettingInfoS'\n"
      "n=h.GetRecordLength(k)\n"
      "b=ctypes.create_string_buffer(n); l=ctypes.c_int(n)\n"
      "assert h.ReadRecordByKey(k,b,ctypes.byref(l))==1\n"
      "d=b.raw[:l.value]; h.CloseCIO()\n"
      "t=struct.unpack('<i',d[:4])[0]\n"
      "assert d[4:4+t]==b'\\x01QX20 Phrase Setting\\x02', d[:30]\n"
      "assert struct.unpack('<i',d[4+t:8+t])[0]==1\n"
      "g=[x.split(b'\\x01') for x in d[8+t:].split(b'\\r\\n')[:-1]]\n"
      "assert g==[[b'A',b'one',b'two'],[b'B',b'three']], g\n";
  // The stream that writes the script is a temporary destroyed at the end of its statement, so the
  // file is complete before Python starts.
  const std::string ScriptFile = Scratch / "phrases.py";
  { std::ofstream(ScriptFile) << Script; }
  // A failed Python assertion ends the script with a non-zero status, so 0 means that every check
  // in it held.
  EXPECT_EQ(
      std::system(("/usr/bin/python3 " + ScriptFile + " " + QX_BIN_DIR + "/libholmird.so " + SystemStore).c_str()), 0);
  EXPECT_FALSE(Box->Changed());
  EXPECT_EQ(Box->TabSet1->Tabs()->Count(), 2);
  EXPECT_EQ(Box->StringGrid1->RowCount(), 2);
  EXPECT_EQ(Box->StringGrid1->Cells(0, 1), "two");
  EXPECT_TRUE(Box->Editable()) << "the project lets the phrases change in run state";
  EXPECT_TRUE(Box->Panel12->Visible());
  // Freed so that the next Open builds a new box under the changed option.
  Box->Free();

  qxfw::GetProjectOptions()->CanModifyPhrase = false;
  Box = Open();
  EXPECT_FALSE(Box->Editable());
  EXPECT_FALSE(Box->Panel12->Visible());
  EXPECT_FALSE(Box->file1->Visible());
  EXPECT_EQ(Box->panel11->Width(), Box->ClientWidth() - 5) << "the list fills the window";
}

TEST_F(PhraseBoxTest, PhrasesAndGroupsAsTheButtonsChangeThem) {
  // "ab" occurs twice and also begins "abc", so an edit that searched for the text instead of
  // using the row would hit the wrong phrase.
  WriteRecord(SystemStore, qxshell::EncodePhraseRecord({Entry("G", {"ab", "abc", "ab"})}));
  TQXPhasefForm* Box = Open();
  ASSERT_NE(Box, nullptr);
  // Changing the second "ab" touches neither "abc" nor the first "ab".
  Box->StringGrid1->SetRow(2);
  Box->btnModify->Click();
  EXPECT_TRUE(Box->EditingPhrase());
  EXPECT_EQ(Box->edtPhrase->Text(), "ab");
  const int EditingHeight = Box->ClientHeight();
  Box->edtPhrase->SetText("ab2");
  Box->btnEditOK->Click();
  EXPECT_FALSE(Box->EditingPhrase());
  EXPECT_LT(Box->ClientHeight(), EditingHeight) << "the edit panel is hidden again";
  EXPECT_EQ(Box->Groups()[0], Entry("G", {"ab", "abc", "ab2"}));
  // Deleting "ab" leaves "abc" whole.
  Box->StringGrid1->SetRow(0);
  // The rows are now ab, abc, ab2. Removing the text "ab" wherever it occurs would also damage the
  // other two.
  Box->DEL->Click();
  EXPECT_EQ(Box->Groups()[0], Entry("G", {"abc", "ab2"}));
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(shelltest::Dialogs().Texts[0], "Do you really want to delete this item?");
  // New, and an empty text acting as Cancel.
  Box->NEW->Click();
  Box->edtPhrase->SetText("fresh");
  Box->btnEditOK->Click();
  // The edit field has to start empty again: had "fresh" stayed in it, OK would have added the
  // phrase a second time.
  Box->NEW->Click();
  Box->btnEditOK->Click();
  EXPECT_EQ(Box->Groups()[0], Entry("G", {"abc", "ab2", "fresh"}));
  // Reordering swaps the two rows.
  Box->MoveRow(2, 0);
  // Rows 2 and 0 trade places and ab2 keeps row 1. Moving the phrase to the front instead would
  // have given fresh, abc, ab2. The selection goes along to row 0.
  EXPECT_EQ(Box->Groups()[0], Entry("G", {"fresh", "ab2", "abc"}));
  EXPECT_EQ(Box->StringGrid1->Row(), 0);
  EXPECT_EQ(Box->StringGrid1->Cells(0, 2), "abc");

  // A group named like one that exists (case ignored) is refused.
  Box->ADDITEMS->Click();
  EXPECT_TRUE(Box->Edit1->Visible());
  EXPECT_FALSE(Box->btnOK->Enabled()) << "until the name has text";
  Type(Box->Edit1, "g");
  EXPECT_TRUE(Box->btnOK->Enabled());
  Box->btnOK->Click();
  // "g" collides with the group G, and the refusal comes through the plain message hook, not as a
  // question.
  EXPECT_EQ(Plain, std::vector<std::string>{"hi, there is a group with this name."});
  EXPECT_EQ(Box->Groups().size(), 1u);
  EXPECT_TRUE(Box->Edit1->Visible()) << "the state stays";
  // The refused "g" is still in the field and is cleared before the next name is typed.
  Box->Edit1->Perform(WM_SETTEXT, 0, LPARAM(""));
  // The carriage return at the end accepts the name, as a click on btnOK would.
  Type(Box->Edit1, "Second\r");
  EXPECT_FALSE(Box->Edit1->Visible());
  ASSERT_EQ(Box->Groups().size(), 2u);
  EXPECT_EQ(Box->CurrentGroup(), 1);
  EXPECT_EQ(Box->TabSet1->TabIndex(), 1);
  EXPECT_TRUE(Box->Panel1->Visible()) << "a group without phrases shows the blank panel";
  EXPECT_FALSE(Box->StringGrid1->Visible());

  // Deleting the groups: the tab before the last one is selected, and the
  // last group's removal leaves the default group.
  Box->DELITEMS->Click();
  EXPECT_EQ(Box->CurrentGroup(), 0);
  EXPECT_EQ(Box->TabSet1->Tabs()->Count(), 1);
  Box->DELITEMS->Click();
  EXPECT_EQ(Box->Groups(), std::vector<std::string>{"Default"});
  EXPECT_EQ(Box->TabSet1->Tabs()->Strings(0), "Default");
  EXPECT_TRUE(Box->Changed());

  // Save writes the record; nothing was written before.
  EXPECT_EQ(Record(SystemStore), qxshell::EncodePhraseRecord({Entry("G", {"ab", "abc", "ab"})}));
  Box->Save->Click();
  EXPECT_EQ(Record(SystemStore), qxshell::EncodePhraseRecord({"Default"}));
  EXPECT_FALSE(Box->Changed());
}

TEST_F(PhraseBoxTest, IniExportAndImport) {
  WriteRecord(SystemStore, qxshell::EncodePhraseRecord({Entry("Greetings", {"Dear Sir", "x = 1"}), Entry("Nothing", {}),
                                                        Entry("Closing", {"Yours"})}));
  TQXPhasefForm* Box = Open();
  ASSERT_NE(Box, nullptr);
  // The file is given a stale line before the export, which has to replace the contents and not
  // append to them.
  const std::string Ini = Scratch / "phrases.ini";
  { std::ofstream(Ini) << "stale\n"; }
  Box->ExportToIni(Ini);
  // Another program reads what was written.
  auto Crudini = [&](const std::string& Args) {
    std::string Out;
    // crudini's error output is merged into the result, so a failed call shows its message in the
    // mismatch. Without arguments it lists the sections, with a section the keys, and with both
    // the value.
    FILE* P = popen(("crudini --get " + Ini + " " + Args + " 2>&1").c_str(), "r");
    char Buf[256];
    while (P && fgets(Buf, sizeof Buf, P)) Out += Buf;
    if (P) pclose(P);
    return Out;
  };
  EXPECT_EQ(Crudini(""), "Greetings\nClosing\n") << "a group without phrases writes no section";
  EXPECT_EQ(Crudini("Greetings"), "Phrase1\nPhrase2\n");
  // The value itself contains an equals sign; only the first one in a line separates key and
  // value.
  EXPECT_EQ(Crudini("Greetings Phrase2"), "x = 1\n");
  EXPECT_EQ(Crudini("Closing Phrase1"), "Yours\n");

  // The import replaces all groups. "Nothing" is gone afterwards because the export wrote no
  // section for it.
  Box->ImportFromIni(Ini);
  EXPECT_EQ(Box->Groups(),
            (std::vector<std::string>{Entry("Greetings", {"Dear Sir", "x = 1"}), Entry("Closing", {"Yours"})}));
  EXPECT_TRUE(Box->Changed());

  // Any key counts, empty values are skipped; a file without sections gives the default group.
  { std::ofstream(Ini) << "[S]\nPhrase1=x = 1\nPhrase2=\nOther=y\n"; }
  Box->ImportFromIni(Ini);
  // Phrases keep the order of the file: Phrase1 gives "x = 1", the empty Phrase2 is dropped and
  // Other gives "y".
  EXPECT_EQ(Box->Groups(), std::vector<std::string>{Entry("S", {"x = 1", "y"})});
  EXPECT_EQ(Box->TabSet1->Tabs()->Strings(0), "S");
  { std::ofstream(Ini) << "; nothing\n"; }
  Box->ImportFromIni(Ini);
  EXPECT_EQ(Box->Groups(), std::vector<std::string>{"Default"});

  // At a state switch the question comes once: No closes without saving.
  shelltest::Dialogs().Answer = 7;
  const std::string Before = Record(SystemStore);
  // The imports left the box changed, which is what makes closing it ask.
  qxshell::FreePhraseBox();
  EXPECT_EQ(qxshell::PhraseBox(), nullptr);
  // The list holds this one question only, so exporting and importing have asked nothing.
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"The phrase was Changed. Save it?"});
  EXPECT_EQ(Record(SystemStore), Before);
}

TEST_F(PhraseBoxTest, AProjectWithoutPhrasesTakesTheSystemStoresIntoItsFile) {
  WriteRecord(SystemStore, "[Shared]\r\nfrom the system\r\n");
  const std::string Project = Scratch / "APP.QXS";
  ASSERT_TRUE(qxfw::CreateProjectFile(Project));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Project));
  qxfw::GetProjectOptions()->PhraseSrc = true;
  // With PhraseSrc on, the record belongs to the open project's file and no longer to the system
  // store.
  EXPECT_EQ(qxshell::PhraseStoreFile(), qxfw::GetProjectFileName());
  TQXPhasefForm* Box = Open();
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->Groups(), std::vector<std::string>{Entry("Shared", {"from the system"})});
  // Opening the box has already written the copy, and in the current format, although the source
  // is still in the old one.
  EXPECT_EQ(Record(Project), qxshell::EncodePhraseRecord({Entry("Shared", {"from the system"})}));
  EXPECT_EQ(Record(SystemStore), "[Shared]\r\nfrom the system\r\n") << "the system store is left alone";
  Box->Free();

  // The project's own record wins from now on.
  WriteRecord(Project, qxshell::EncodePhraseRecord({Entry("Own", {"p"})}));
  // The earlier box was freed before the record was replaced, so this one loads the new bytes.
  Box = Open();
  EXPECT_EQ(Box->Groups(), std::vector<std::string>{Entry("Own", {"p"})});
  Box->Free();
  // Lets go of the project while its scratch directory still exists; the fixture removes that
  // later.
  qxfw::ResetProjectState();
}

} // namespace

namespace {

// A program opens the phrase box on a tab through the engine's phrase slot.
TEST(PhraseBoxFromAProgram, PhraseOpensTheBoxOnTheTabAsked) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch);
  // This test has no fixture, so it redirects the system store itself, before the start up runs,
  // and restores it as its last step.
  qxfw::SetSystemStoreFile(Scratch / "SYSTEM.QXS");
  ASSERT_TRUE(qxshell::RunStartUp({Scratch / "APP.QXS"}));
  WriteRecord(Scratch / "SYSTEM.QXS", qxshell::EncodePhraseRecord({Entry("A", {"a"}), Entry("B", {"b1", "b2"})}));
  uint8_t Type = 0;
  std::string Result;
  // Tabs count from 0, so PHRASE(1) opens group B, whose second row is "b2".
  EXPECT_TRUE(qxhost::RunMacroText("PHRASE(1)", "Main", nullptr, Type, Result));
  qxshell::TQXPhasefForm* Box = qxshell::PhraseBox();
  ASSERT_NE(Box, nullptr);
  EXPECT_TRUE(Box->Visible());
  EXPECT_EQ(Box->CurrentGroup(), 1);
  EXPECT_EQ(Box->StringGrid1->Cells(0, 1), "b2");
  EXPECT_FALSE(Box->Editable()) << "run state, and the project does not allow it";
  // Every state switch closes it.
  qxfw::SetSystemState(qxfw::ssMove);
  // The box is gone without the test freeing it, so the pointer taken above must not be used from
  // here on.
  EXPECT_EQ(qxshell::PhraseBox(), nullptr);
  qxshell::CloseProject(true);
  qxshell::RunShutDown();
  qxfw::SetSystemStoreFile(shelltest::TestSystemStore());
}

} // namespace
