/*
 * Checks the form record: a four-byte image size, the form's image, then tagged sections that
 * registered procedures save and load. Loading a record for the form being opened hands each known
 * section to its procedure and leaves the bare image in the stream; saving builds the record again
 * and carries over sections nobody is registered for. The procedures note their arguments in a
 * shared Seen, which the tests compare. The open in progress, the template flags and the
 * registrations are global state, so the fixture sets them up and clears them for each test. The
 * last two tests take the same path through a store file.
 */
#include "qxfw/qxformrec.h"

#include <gtest/gtest.h>

#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/filer.h"

#include "fwtest.h"

using namespace qxfw;

namespace {

// Reads the whole stream wherever its position was, and leaves it at the start.
std::string Bytes(TStream& m) {
  std::string s(size_t(m.Size()), '\0');
  m.SetPosition(0);
  if (!s.empty()) m.Read(s.data(), int32_t(s.size()));
  m.SetPosition(0);
  return s;
}

// Emptied first, because a shorter record would otherwise keep the tail of the one before it.
void Put(TMemoryStream& m, const std::string& s) {
  m.SetSize(0);
  m.SetPosition(0);
  m.Write(s.data(), int32_t(s.size()));
  m.SetPosition(0);
}

std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Text(const std::string& s) { return Int(int32_t(s.size())) + s; }
// Section("One", "1") is 4 + 3 + 4 + 1 = 12 bytes: tag length, tag, body size, body.
std::string Section(const std::string& tag, const std::string& body) {
  return Text(tag) + Int(int32_t(body.size())) + body;
}

// What the test sections' procedures saw.
struct Seen {
  std::vector<std::string> loads;
  std::vector<std::string> saves;
  std::string saveBody = "A-new";
};
// The section procedures are plain functions with no argument for a test object, so they reach the
// log through this function.
Seen& S() {
  static Seen s;
  return s;
}

void SaveA(TNewRootForm*, const std::string& comp, char kind, char target, const std::string& tmpl, TStream* sec) {
  S().saves.push_back("A " + comp + " " + kind + target + " [" + tmpl + "]");
  sec->Write(S().saveBody.data(), int32_t(S().saveBody.size()));
}
// Notes every argument, so that one string shows the form, its kind, the body and the template's
// name and kind.
void LoadA(const std::string& form, char kind, TStream* sec, const std::string& tmpl, char tkind) {
  S().loads.push_back("A " + form + " " + kind + " " + Bytes(*sec) + " [" + tmpl + "] " + tkind);
}
// Writes five fixed bytes and notes nothing, so `saves` holds lines from Alpha only.
void SaveB(TNewRootForm*, const std::string&, char, char, const std::string&, TStream* sec) { sec->Write("B-new", 5); }
void LoadB(const std::string& form, char kind, TStream* sec, const std::string&, char) {
  S().loads.push_back("B " + form + " " + kind + " " + Bytes(*sec));
}

class FormRecordTest : public ::testing::Test {
 protected:
  // Alpha is registered before Beta, and saving writes the sections in that order.
  void SetUp() override {
    S() = Seen{};
    RegisterFormSaveLoadProc("Alpha", SaveA, LoadA);
    RegisterFormSaveLoadProc("Beta", SaveB, LoadB);
  }
  void TearDown() override {
    UnregisterFormSaveLoadProc("Alpha");
    UnregisterFormSaveLoadProc("Beta");
    // An open left active would make the next test's resource names translate and its records
    // split.
    FormOpenInProgress() = TFormOpen{};
    SavingAsTemplate = CreatingFromTemplate = false;
  }
  // The read name and kind say which record is fetched, the form name and kind what is being
  // opened. They are the same here and differ only when a form is made from a template.
  void Open(const std::string& name, char kind) {
    TFormOpen& o = FormOpenInProgress();
    o.active = true;
    o.formName = o.readName = name;
    o.formKind = o.readKind = kind;
  }
};

std::string gOldRecord;
// Knows the form only in capitals, while the save below gives "Form1", so the name must arrive
// converted.
bool ReadOld(const std::string& name, char kind, TStream* rec) {
  if (name != "FORM1" || kind != 'V') return false;
  rec->Write(gOldRecord.data(), int32_t(gOldRecord.size()));
  return true;
}

} // namespace

TEST_F(FormRecordTest, LoadingSplitsKnownUnknownAndReorderedSections) {
  // Sections out of registration order, one of an unregistered tag, tags in other case.
  std::string image =
      "TPF0\x08TQXForm\x05"
      "Form1\x00\x00";
  std::string record = Int(int32_t(image.size())) + image + Section("beta", "b-body") + Section("Gone", "xyz") +
                       Section("ALPHA", "a-body");
  Open("Form1", 'V');
  TMemoryStream m;
  Put(m, record);
  FormRecordLoaded("FORM1", 'V', &m);
  EXPECT_EQ(Bytes(m), image) << "the stream holds the image alone";
  EXPECT_EQ(m.Position(), 0);
  // The procedures run in the order of the record, Beta first, and tags match without regard to
  // case. They get the name as the open gives it, "Form1", and not the "FORM1" of the record. Gone
  // has no procedure but still appears among the tags read.
  EXPECT_EQ(S().loads, (std::vector<std::string>{"B Form1 V b-body", "A Form1 V a-body [] U"}));
  ASSERT_EQ(FormTagsRead().Count(), 3);
  EXPECT_EQ(FormTagsRead().Get(1), "Gone");

  // Another record than the one being opened is left alone.
  S().loads.clear();
  // The open reads FORM1, so the record of FORM2 keeps its size and sections and no procedure
  // runs.
  Put(m, record);
  FormRecordLoaded("FORM2", 'V', &m);
  EXPECT_EQ(Bytes(m), record);
  EXPECT_TRUE(S().loads.empty());

  // An image followed by nothing: no tags, no loads.
  Put(m, Int(int32_t(image.size())) + image);
  FormRecordLoaded("FORM1", 'V', &m);
  EXPECT_EQ(FormTagsRead().Count(), 0);
  EXPECT_TRUE(S().loads.empty());

  // A damaged section ends the split; the sections before it stay loaded.
  Put(m, Int(int32_t(image.size())) + image + Section("Beta", "ok") + Text("Alpha") + Int(99) + "short");
  // Alpha claims 99 bytes and only 5 follow, so it isn't handed over, but the image is still cut
  // out cleanly.
  FormRecordLoaded("FORM1", 'V', &m);
  EXPECT_EQ(S().loads, (std::vector<std::string>{"B Form1 V ok"}));
  EXPECT_EQ(Bytes(m), image);

  // From a template, load procedures get the template name and kind.
  S().loads.clear();
  // The record now read is the template's, so the open has to name TMPL and 'P' for it to match.
  // The procedure still gets the new form's name, with the kind 'R' in place of 'V'. Beta comes
  // first in the record, hence index 1 for Alpha.
  CreatingFromTemplate = true;
  FormOpenInProgress().readName = "Tmpl";
  FormOpenInProgress().readKind = 'P';
  Put(m, record);
  FormRecordLoaded("TMPL", 'P', &m);
  EXPECT_EQ(S().loads[1], "A Form1 R a-body [Tmpl] P");
}

TEST_F(FormRecordTest, SavingWritesRegisteredSectionsThenCarriesUnknownOnes) {
  std::string image = "IMG";
  // Gone and Later have no procedures; they stand between and after the known sections to show
  // that their place in the record doesn't matter.
  gOldRecord = Int(3) + "old" + Section("Beta", "b-old") + Section("Gone", "kept \x01\x02") +
               Section("Alpha", "a-old") + Section("Later", "L");
  TStringList tags;
  for (const char* t : {"Beta", "Gone", "Alpha", "Later"}) tags.Add(t);
  TFormRecordSave save;
  save.componentName = "Form1";
  save.storeName = "Form1";
  save.kind = 'V';
  save.sectionTags = &tags;
  save.readOldRecord = ReadOld;
  TMemoryStream m;
  Put(m, image);
  BuildFormRecord(save, &m);
  // The old image and the old bodies of Alpha and Beta are dropped. Gone and Later follow the new
  // sections in their old order, byte for byte.
  EXPECT_EQ(Bytes(m), Int(3) + "IMG" + Section("Alpha", "A-new") + Section("Beta", "B-new") +
                          Section("Gone", "kept \x01\x02") + Section("Later", "L"));
  // The list is rewritten to match the new record, so that the next save knows which sections to
  // carry.
  ASSERT_EQ(tags.Count(), 4);
  EXPECT_EQ(tags.Get(0), "Alpha");
  EXPECT_EQ(tags.Get(3), "Later");
  EXPECT_EQ(S().saves, (std::vector<std::string>{"A Form1 VT []"}));

  // As a template: the store name goes to every save procedure.
  SavingAsTemplate = true;
  // ReadOld refuses the kind 'P', so this save finds no old record. The target passed to the
  // procedures changes from 'T' to 'P'.
  save.kind = 'P';
  S().saves.clear();
  Put(m, image);
  BuildFormRecord(save, &m);
  EXPECT_EQ(S().saves, (std::vector<std::string>{"A Form1 PP [Form1]"}));
}

TEST_F(FormRecordTest, ReplacingASection) {
  std::string base = Int(2) + "im" + Section("One", "1") + Section("Two", "22");
  TMemoryStream rec, sec;
  Put(rec, base);
  Put(sec, "new");
  // "two" finds "Two", and the section keeps its own spelling. A tag that isn't there, such as
  // "Three", is added at the end. `sec` isn't rewound between the calls and still gives its whole
  // body the second time.
  ReplaceFormSection("two", &rec, &sec);
  EXPECT_EQ(Bytes(rec), Int(2) + "im" + Section("One", "1") + Section("Two", "new"));
  ReplaceFormSection("Three", &rec, &sec);
  EXPECT_EQ(Bytes(rec), Int(2) + "im" + Section("One", "1") + Section("Two", "new") + Section("Three", "new"));
  // A damaged record stays as it was.
  std::string broken = base + Text("X") + Int(50);
  Put(rec, broken);
  EXPECT_THROW(ReplaceFormSection("One", &rec, &sec), Exception);
  EXPECT_EQ(Bytes(rec), broken);

  // SetUp has registered "Alpha", and a tag that differs only in case counts as a duplicate.
  EXPECT_THROW(RegisterFormSaveLoadProc("alpha", SaveA, LoadA), Exception);
}

TEST_F(FormRecordTest, ResourceNamesWhileAFormOpens) {
  std::string name = "TNewRootForm";
  char kind = 'F';
  TranslateFormResourceName(name, kind);
  EXPECT_EQ(name, "TNewRootForm") << "nothing changes without an open";
  Open("Orders", 'V');
  // The name of the root class stands for the form being opened, so it becomes that form's name in
  // capitals, and the 'F' gives way to the form's kind.
  TranslateFormResourceName(name, kind);
  EXPECT_EQ(name + kind, "ORDERSV");
  // Another form class gets a name under which no image is found, so only the root class brings in
  // the stored form.
  name = "TQXForm";
  TranslateFormResourceName(name, kind);
  EXPECT_EQ(name + kind, "###NULL###U");
}

// The store serves the image of the base form class from the record of the
// form being opened; its sections reach their load procedures.
TEST_F(FormRecordTest, StoredImagesServedByClassName) {
  fwtest::TempDir dir;
  SetSupportLibraryPath(HOLMIRD_SO);
  std::string store = dir / "P.QXS";
  std::string image = "TPF0 image bytes";
  TMemoryStream rec;
  Put(rec, Int(int32_t(image.size())) + image + Section("Alpha", "from store"));
  ASSERT_TRUE(WriteStoreStream(store, "ORDERS", 'V', &rec));
  // A second record under a class name and kind 'F', to be found without an open.
  Put(rec, Int(3) + "kit");
  ASSERT_TRUE(WriteStoreStream(store, "TKITFORM", 'F', &rec));
  SetCurrentStoreFile(store);

  TMemoryStream out;
  EXPECT_TRUE(ProvideStoredFormImage("TKITFORM", &out)) << "kit forms by name, kind F";
  EXPECT_EQ(Bytes(out), Int(3) + "kit") << "not split without an open";
  EXPECT_FALSE(ProvideStoredFormImage("TOTHER", &out));

  // From here on the same call with the root class's name serves the record of ORDERS.
  Open("Orders", 'V');
  EXPECT_TRUE(ProvideStoredFormImage("TNewRootForm", &out));
  EXPECT_EQ(Bytes(out), image);
  EXPECT_EQ(S().loads, (std::vector<std::string>{"A Orders V from store [] U"}));
  EXPECT_FALSE(ProvideStoredFormImage("TQXForm", &out)) << "classes between have no image";
  // Claims an image of 50 bytes where 11 follow.
  Put(rec, Int(50) + "short image");
  ASSERT_TRUE(WriteStoreStream(store, "ORDERS", 'V', &rec));
  EXPECT_FALSE(ProvideStoredFormImage("TNewRootForm", &out)) << "a damaged record leaves the form empty";
  SetCurrentStoreFile("");
}

namespace {

// A small component with a single property, enough to show a value making the whole trip.
class TStoredPanel : public TComponent {
  QX_CLASS(TStoredPanel, TComponent)
  using TComponent::TComponent;
  int32_t FWidth = 0;
  void SetWidth(int32_t v) { FWidth = v; }
};

} // namespace

QX_BEGIN_CLASS(TStoredPanel, "FormRecTest")
b.Property("Width", &TStoredPanel::FWidth, &TStoredPanel::SetWidth).Default(0);
QX_END_CLASS(TStoredPanel)

// A component written through a record node, stored as a form record and read
// back by the class library through the provider chain.
TEST_F(FormRecordTest, ComponentsComeBackThroughTheProviderChain) {
  fwtest::TempDir dir;
  SetSupportLibraryPath(HOLMIRD_SO);
  std::string store = dir / "P.QXS";
  SetCurrentStoreFile(store);

  TStoredPanel original(nullptr);
  original.SetName("Orders");
  original.SetWidth(321);
  TBasicFormNode node;
  node.Name = "ORDERS";
  node.Kind = 'V';
  // Puts the bare image into the node's stream. BuildFormRecord then turns that same stream into a
  // full record, so it must run before the node is written to the store.
  node.WriteComponent(&original, nullptr);
  TStringList tags;
  TFormRecordSave save;
  save.componentName = "Orders";
  save.storeName = "Orders";
  save.kind = 'V';
  save.sectionTags = &tags;
  BuildFormRecord(save, node.Stream);
  ASSERT_TRUE(TSysIO(store).Write(&node));

  // The id is kept to remove the provider at the end; otherwise it would go on answering in later
  // tests.
  int id = InstallStoredFormProvider();
  Open("Orders", 'V');
  TStoredPanel copy(nullptr);
  // Asks for the root class's name although the component is a TStoredPanel. The open in progress
  // turns that name into ORDERS with kind 'V', which is the record written above.
  EXPECT_TRUE(ReadComponentResource(&copy, "TNewRootForm"));
  EXPECT_EQ(copy.FWidth, 321);
  // Reading the component also ran the load procedures, in the order in which the save wrote the
  // sections.
  EXPECT_EQ(S().loads, (std::vector<std::string>{"A Orders V A-new [] U", "B Orders V B-new"}));
  RemoveFormImageProvider(id);
  SetCurrentStoreFile("");
}
