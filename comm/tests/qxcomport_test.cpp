// The serial port over socat pty pairs, with pyserial at the far end.
#include "comm/qxcomport.h"
#include "comm/commedit.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "formstest.h"
#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "rtl/classes.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "rtl/sysutils.h"
#include "serial/serialport.h"
#include "serialtest.h"
#include "ui/forms.h"
#include "ui/timer.h"

using serialtest::Hex;
using serialtest::PtyPair;
using serialtest::StartPeer;

namespace {

// Runs F and turns its outcome into text: the message of the Exception it raised, or "(nothing)"
// when it returned normally. A refusal and a success can so be compared by the same EXPECT_EQ.
// Anything thrown that is not an Exception passes through to the caller.
std::string Raised(const std::function<void()>& F) {
  try {
    F();
  } catch (Exception& E) { return E.Message; }
  return "(nothing)";
}

// Gives each test a fresh pty pair. End A is reached through the variable QX_COM2, so a TComPort
// with number 2 opens it; end B goes to the peer that StartPeer runs. Dialog requests land in
// shown and get a default answer, so none of them can block a test.
class ComPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      shown.push_back(R.text);
      return qxfw::TDialogAnswer{};
    });
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its pty
    // pair. TearDown still runs.
    ASSERT_TRUE(pty.Ready());
    ::setenv("QX_COM2", pty.A().c_str(), 1);
    // The number ties the port to the variable set just above. A test that builds its own TComPort
    // must also choose 2 to reach this pty.
    port.SetComPort(2);
    // Tests that keep this rate pass the same 115200 to StartPeer.
    port.SetBaudRate(115200);
    port.SetDataLen(8);
  }
  void TearDown() override {
    // The port may be open or already closed here, as some tests close it themselves; Close has to
    // accept both.
    port.Close();
    ::unsetenv("QX_COM2");
    // The hook's lambda captures this fixture, so it must be gone before the fixture is destroyed.
    qxfw::SetDialogTestHook(nullptr);
  }
  // Declared before port: members are destroyed in reverse order, so the port goes first and its
  // line last.
  PtyPair pty;
  TComPort port;
  std::vector<std::string> shown;
};

// One row of the table: set is applied to a new port, which must then hold code in LastCode and
// have raised text. An accepted value expects 0 and "(nothing)"; what only labels a failure.
struct SettingCase {
  const char* what;
  std::function<void(TComPort&)> set;
  int32_t code;
  const char* text;
};

TEST(ComPortSettings, RangesRefuseWithTheirCodeAndText) {
  InitApplication();
  const SettingCase cases[] = {
      {"baud 14400", [](TComPort& P) { P.SetBaudRate(14400); }, -9, "Com Does Not Support Baudrate"},
      {"port 5", [](TComPort& P) { P.SetComPort(5); }, -2, "Incorrect Comport Number"},
      {"port 0", [](TComPort& P) { P.SetComPort(0); }, -2, "Incorrect Comport Number"},
      {"parity -1", [](TComPort& P) { P.SetParity(-1); }, -11, "Incorrect Com Parity Parameter"},
      {"parity 5", [](TComPort& P) { P.SetParity(5); }, -11, "Incorrect Com Parity Parameter"},
      {"data 3", [](TComPort& P) { P.SetDataLen(3); }, -12, "Incorrect Com DataLength"},
      {"data 9", [](TComPort& P) { P.SetDataLen(9); }, -12, "Incorrect Com DataLength"},
      {"stop 3", [](TComPort& P) { P.SetStopBits(3); }, -13, "Incorrect Com StopBits"},
      {"baud unchanged", [](TComPort& P) { P.SetBaudRate(9600); }, 0, "(nothing)"},
      {"baud 256000", [](TComPort& P) { P.SetBaudRate(256000); }, 0, "(nothing)"},
  };
  for (const auto& c : cases) {
    // A new port for each row, so that the code of an earlier refusal cannot be mistaken for this
    // one's. For "parity 5", Raised returns "Incorrect Com Parity Parameter" and LastCode then
    // answers -11.
    TComPort p;
    EXPECT_EQ(Raised([&] { c.set(p); }), c.text) << c.what;
    EXPECT_EQ(p.LastCode(), c.code) << c.what;
  }
  // A code without a text of its own is answered with a general text that carries the number.
  EXPECT_EQ(TComPort::GetErrorMessage(-99), "Com Error ID:-99");
  EXPECT_EQ(TComPort::GetErrorMessage(-7), "Cannot Open ComPort");
  EXPECT_EQ(TComPort::GetErrorMessage(-17), "Send Error");

  TComPort a, b;
  a.SetComPort(3);
  a.SetBaudRate(56000);
  a.SetParity(3);
  a.MaxRecTime = 77;
  // MaxRecTime is a plain field without a setter, yet Assign has to carry it over together with
  // the checked settings.
  b.Assign(&a);
  EXPECT_EQ(b.ComPort(), 3);
  EXPECT_EQ(b.BaudRate(), 56000);
  EXPECT_EQ(b.Parity(), 3);
  EXPECT_EQ(b.MaxRecTime, 77);
}

TEST(ComPortSettings, DeviceComesFromTheSettingOrTheDefault) {
  ::unsetenv("QX_COM4");
  // With the variable cleared the default name applies, and its number is one lower than the
  // port's: 4 gives ttyS3.
  EXPECT_EQ(qx::serial::DeviceName(4), "/dev/ttyS3");
  ::setenv("QX_COM4", "/dev/ttyUSB0", 1);
  EXPECT_EQ(qx::serial::DeviceName(4), "/dev/ttyUSB0");
  ::unsetenv("QX_COM4");
}

TEST_F(ComPortTest, OpenFailuresLeaveThePortClosed) {
  ::setenv("QX_COM3", (pty.A() + ".missing").c_str(), 1);
  TComPort missing;
  missing.SetComPort(3);
  // The raised text names the port number, while the plain text for -7 does not, and the code left
  // in LastCode is -1. A failed Open also leaves Handle at -1.
  EXPECT_EQ(Raised([&] { missing.Open(); }), "Cannot Open ComPort 3");
  EXPECT_FALSE(missing.Active());
  EXPECT_EQ(missing.Handle(), -1);
  EXPECT_EQ(missing.LastCode(), -1);
  ::unsetenv("QX_COM3");

  // Settings Linux lines cannot take fail at Open with -14.
  for (auto set : {+[](TComPort& P) { P.SetDataLen(4); }, +[](TComPort& P) { P.SetStopBits(1); }}) {
    TComPort p;
    p.SetComPort(2);
    set(p);
    // The setters took these values without complaint, since set(p) runs outside Raised; only Open
    // finds that the line cannot carry them.
    EXPECT_EQ(Raised([&] { p.Open(); }), "Incorrect Com Parameters");
    EXPECT_EQ(p.LastCode(), -14);
    EXPECT_FALSE(p.Active());
  }

  // The device is taken exclusively, also against a second port of this process.
  port.Open();
  TComPort second;
  second.SetComPort(2);
  EXPECT_EQ(Raised([&] { second.Open(); }), "Cannot Open ComPort 2");
  // Settings can change only while the port is closed; the setter itself refuses and leaves -3.
  EXPECT_EQ(Raised([&] { port.SetBaudRate(9600); }), "Com Port Already Opened");
  EXPECT_EQ(port.LastCode(), -3);
  port.Close();
  // The first port's Close gives the device free, and the object whose Open failed before can be
  // used again.
  EXPECT_NO_THROW(second.Open());
}

TEST_F(ComPortTest, EveryRateOfTheTableAndEveryParityIsSet) {
  for (int32_t rate : kComBaudRates) {
    port.SetBaudRate(rate);
    for (int parity = 0; parity <= 4; ++parity) {
      port.SetParity(parity);
      ASSERT_NO_THROW(port.Open()) << rate << " " << parity;
      // The rate is read through the open handle, not from the port's own setting, so this shows
      // what reached the device.
      EXPECT_EQ(qx::serial::CurrentBaud(port.Handle()), rate);
      // Needed inside the inner loop: the next SetParity or SetBaudRate would be refused on an
      // open port.
      port.Close();
    }
  }
}

TEST_F(ComPortTest, BytesBothWaysWithThePeer) {
  port.Open();
  // The reader wants 11 bytes, the sum of the three sends below: 5 for "hello", 1 for the space
  // and 5 for "world".
  auto reader = StartPeer(pty.B(), 115200, {"read", "11"});
  EXPECT_EQ(port.SendStr("hello"), 5);
  EXPECT_EQ(port.SendChar(' '), 1);
  const char w[] = "world";
  // The length leaves out the closing zero of w, which is 6 bytes long.
  EXPECT_EQ(port.ComSends(w, 5), 5);
  std::string out;
  reader->Finish(&out);
  EXPECT_EQ(out, Hex("hello world") + "\n");

  auto writer = StartPeer(pty.B(), 115200, {"write", Hex("abc"), "100", Hex("defg")});
  char buf[8] = {};
  // The seven bytes come in two pieces, 3 and then 4; one receive has to gather both within its
  // limit.
  EXPECT_EQ(port.ComRecsInTime(buf, 7, 5000), 7);
  EXPECT_EQ(std::string(buf, 7), "abcdefg");
  writer->Finish();
  EXPECT_EQ(port.GetChar(), 0); // nothing within 10 ms
}

TEST_F(ComPortTest, WaitStringFindsTheTextAfterAFalseStart) {
  // Lower-case bytes match an upper-case text. The harder rows need a partial match to be kept
  // after a wrong byte. In "AAAB" the third A does not fit "AAB", but the last two A's still
  // count, so B completes it. In "ababac" the second b does not fit "ABAC"; the matcher must fall
  // back to the "AB" just read, and a and c then finish it. Starting from nothing would miss both.
  struct Case {
    std::string bytes, text;
    bool found;
  } cases[] = {
      {"xok", "OK", true},  {"OOK", "OK", true},    {"AAAB", "AAB", true},
      {"OXK", "OK", false}, {"abab", "ABAB", true}, {"ababac", "ABAC", true},
  };
  port.Open();
  for (const auto& c : cases) {
    // Bytes left over from one case must not help the next one to match.
    port.ClearInQueue();
    auto writer = StartPeer(pty.B(), 115200, {"write", Hex(c.bytes)});
    // The peer has finished before the clock starts, so the 300 ms measure the wait and not the
    // start of a process.
    writer->Finish();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.WaitStrInTime(c.text, 300), c.found) << c.bytes;
    // A miss must use up its time; 250 leaves some slack below the limit of 300.
    if (!c.found) { EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)); }
  }
  // An empty text counts as found at once, even with no time allowed.
  EXPECT_TRUE(port.WaitStrInTime("", 0));
}

TEST_F(ComPortTest, TimeLimitsRunOnTheEventLoopAndFireOnTimeOut) {
  int timeouts = 0;
  struct Counter : TObject {
    int* N = nullptr;
    void Hit(TObject*) { ++*N; }
  } counter;
  counter.N = &timeouts;
  port.OnTimeOut = TNotifyEvent::Bind<&Counter::Hit>(&counter);
  port.Open();
  char buf[4];
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.ComRecsInTime(buf, 4, 200), 0);
  auto took = std::chrono::steady_clock::now() - start;
  // The lower bound allows for timer rounding just under 200 ms, the upper one for a slow machine.
  EXPECT_GE(took, std::chrono::milliseconds(190));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
  EXPECT_EQ(timeouts, 1);
  // The default MaxRecTime of 1 ms returns almost at once.
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.ComRecs(buf, 4), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(timeouts, 2);
  // Cancelled from a timer while waiting: the receive ends early, without OnTimeOut.
  TTimer timer(nullptr);
  // Kept off until the handler and the interval are in place, so no tick comes early.
  timer.SetEnabled(false);
  struct Stop : TObject {
    TComPort* P;
    TTimer* T;
    void Fire(TObject*) {
      // Switched off on the first tick, so Cancel is called once. The tick can only arrive because
      // the receive runs the event loop while it waits.
      T->SetEnabled(false);
      P->Cancel();
    }
  } stop;
  stop.P = &port;
  stop.T = &timer;
  timer.OnTimer = TNotifyEvent::Bind<&Stop::Fire>(&stop);
  timer.SetInterval(50);
  timer.SetEnabled(true);
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.ComRecsInTime(buf, 4, 5000), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
  // Still 2 from the receives above: a cancelled receive is not counted as timed out.
  EXPECT_EQ(timeouts, 2);
}

// Runs the main thread's messages until Done holds, and answers False once Ms have passed. The
// hand-overs of the port's watcher arrive through these messages, so a plain sleep would never see
// them. With a Done that is always false it serves as a pause that keeps pumping, which the tests
// use to show that nothing more arrives.
bool WaitUntil(const std::function<bool()>& Done, int Ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Application->ProcessMessages();
    usleep(1000);
  }
  return true;
}

TEST_F(ComPortTest, GuardsRefuseAClosedPortAndASecondReceive) {
  char buf[4];
  EXPECT_EQ(Raised([&] { port.ComRecs(buf, 1); }), "Com Port:2 Open Failed");
  port.Open();
  // A timer fires while a receive waits in the event loop; its receive is refused.
  std::string nested;
  struct Nest : TObject {
    TComPort* P;
    std::string* Out;
    TTimer* T;
    // Runs inside the outer receive. Raised catches the refusal here, so that the exception does
    // not travel through the event loop and the waiting receive.
    void Fire(TObject*) {
      T->SetEnabled(false);
      char b[1];
      *Out = Raised([&] { P->ComRecs(b, 1); });
    }
  };
  TTimer timer(nullptr);
  timer.SetEnabled(false);
  Nest nest;
  nest.P = &port;
  nest.Out = &nested;
  nest.T = &timer;
  timer.OnTimer = TNotifyEvent::Bind<&Nest::Fire>(&nest);
  timer.SetInterval(30);
  timer.SetEnabled(true);
  // The refused inner call must not disturb the outer one, which runs to its own limit and then
  // clears its busy mark.
  EXPECT_EQ(port.ComRecsInTime(buf, 1, 300), 0);
  EXPECT_EQ(nested, "Com Port:2 Busy");
  EXPECT_FALSE(port.RecBusy());
}

TEST_F(ComPortTest, TheWatcherHandsArrivalsToTheMainThreadButNotDuringAReceive) {
  int arrivals = 0;
  std::thread::id where;
  struct Count : TObject {
    int* N;
    std::thread::id* Where;
    void Arrive(TObject*) {
      ++*N;
      *Where = std::this_thread::get_id();
    }
  } count;
  count.N = &arrivals;
  count.Where = &where;
  port.OnDataArrive = TNotifyEvent::Bind<&Count::Arrive>(&count);
  port.Open();
  StartPeer(pty.B(), 115200, {"write", Hex("a")})->Finish();
  EXPECT_TRUE(WaitUntil([&] { return arrivals > 0; }));
  // The handler noted the thread it ran on; it has to be the test's own thread and not the
  // watcher's.
  EXPECT_EQ(where, std::this_thread::get_id());
  // The handler only counts and leaves "a" unread; without this the byte would fill part of buf in
  // the receive below.
  port.ClearInQueue();

  arrivals = 0;
  auto writer = StartPeer(pty.B(), 115200, {"write", Hex("b"), "100", Hex("c")});
  char buf[2];
  EXPECT_EQ(port.ComRecsInTime(buf, 2, 3000), 2);
  writer->Finish();
  // Gives a late hand-over time to run, so that the zero below means something.
  WaitUntil([] { return false; }, 100);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(ComPortTest, TheEmptiedOutputQueueIsHandedOverAfterASend) {
  struct Empty : TObject {
    int N = 0;
    void Done(TObject*) { ++N; }
  } empty;
  port.OnOutQueEmpty = TNotifyEvent::Bind<&Empty::Done>(&empty);
  port.Open();
  WaitUntil([] { return false; }, 100);
  EXPECT_EQ(empty.N, 0); // nothing was written yet
  auto reader = StartPeer(pty.B(), 115200, {"read", "3"});
  EXPECT_EQ(port.SendStr("abc"), 3);
  EXPECT_TRUE(WaitUntil([&] { return empty.N == 1; }));
  std::string out;
  reader->Finish(&out);
  EXPECT_EQ(out, Hex("abc") + "\n");
  WaitUntil([] { return false; }, 100);
  EXPECT_EQ(empty.N, 1); // once per send
}

TEST_F(ComPortTest, AHandlerThatRaisesIsShownAndRunsAgainOnTheNextArrival) {
  struct Raise : TObject {
    int N = 0;
    std::vector<std::string> Shown;
    void Arrive(TObject* Sender) {
      auto* p = static_cast<TComPort*>(Sender);
      // The byte is taken out before the exception, so the second run can only come from the
      // second peer's byte.
      p->ClearInQueue();
      if (++N == 1) throw Exception("handler failed");
    }
    void Failed(TObject*, Exception* E) { Shown.push_back(E->Message); }
  } raise;
  Application->OnException = TExceptionEvent::Bind<&Raise::Failed>(&raise);
  port.OnDataArrive = TNotifyEvent::Bind<&Raise::Arrive>(&raise);
  port.Open();
  StartPeer(pty.B(), 115200, {"write", Hex("1")})->Finish();
  // Waits for both, as the exception is reported only after the handler has been left.
  EXPECT_TRUE(WaitUntil([&] { return raise.N == 1 && !raise.Shown.empty(); }));
  StartPeer(pty.B(), 115200, {"write", Hex("2")})->Finish();
  EXPECT_TRUE(WaitUntil([&] { return raise.N == 2; }));
  // The handler is bound to a local object, while Application outlives this test.
  Application->OnException = TExceptionEvent();
  EXPECT_EQ(raise.Shown, std::vector<std::string>{"handler failed"});
}

TEST_F(ComPortTest, CloseJoinsTheWatcherWhileAHandOverIsPending) {
  int arrivals = 0;
  struct Count : TObject {
    int* N;
    void Arrive(TObject*) { ++*N; }
  } count;
  count.N = &arrivals;
  port.OnDataArrive = TNotifyEvent::Bind<&Count::Arrive>(&count);
  port.Open();
  StartPeer(pty.B(), 115200, {"write", Hex("pending")})->Finish();
  // The watcher has posted its hand-over and waits for the main thread, which
  // does not pump: Close must still end it.
  usleep(100000);
  auto start = std::chrono::steady_clock::now();
  // The main thread is the one inside Close, so a join that waited for it to pump would never
  // return.
  port.Close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_FALSE(port.Active());
  WaitUntil([] { return false; }, 100); // the stale message finds no watcher
  EXPECT_EQ(arrivals, 0);
  // Reopened, the port works again.
  port.Open();
  StartPeer(pty.B(), 115200, {"write", Hex("x")})->Finish();
  EXPECT_TRUE(WaitUntil([&] { return arrivals > 0; }));
}

} // namespace

namespace {

// Adds the component to the fixture. The inherited port serves here only as a source of settings
// and stays closed, since the device is exclusive and the component has to open it.
class LineTransferTest : public ComPortTest {
 protected:
  void SetUp() override {
    ComPortTest::SetUp();
    comp = new TQXComPort(nullptr);
    comp->Configuration()->Assign(&port);
  }
  void TearDown() override {
    // Freed before the base takes away the variable, the dialog hook and, later, the pty.
    comp->Free();
    ComPortTest::TearDown();
  }
  TQXComPort* comp = nullptr;
};

// The component's code objects: a text runs in place of the matching event;
// without text the event is called, with the component as Sender.
TEST_F(LineTransferTest, CodeObjectsRunInPlaceOfTheEvents) {
  formstest::RequireEngine();
  // The key joins the form's store name and the routine's name. Note prints its argument, so an
  // entry in Printed shows that a code object's text has run.
  formstest::Host().Sources["SER.NOTE"] = "PARAMETERS c\n? c\nRETURN .T.";
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Ser");
  // Owned by the form, so form->Free() at the end releases it as well.
  auto* owned = new TQXComPort(form);
  owned->Configuration()->Assign(&port);
  struct Events : TObject {
    std::vector<std::string> Got;
    TObject* Sender = nullptr;
    void Arrive(TObject* S) {
      Got.push_back("arrive");
      Sender = S;
      static_cast<TQXComPort*>(S)->Configuration()->ClearInQueue();
    }
    void Empty(TObject*) { Got.push_back("empty"); }
  } events;
  owned->OnDataArrive = TNotifyEvent::Bind<&Events::Arrive>(&events);
  owned->OnOutQueEmpty = TNotifyEvent::Bind<&Events::Empty>(&events);
  owned->ArriveObj()->SetSource("Note('arrived')");
  owned->EmptyObj()->SetSource("Note('emptied')");
  auto& printed = formstest::Host().Printed;
  printed.clear();
  owned->SetActive(true);
  ASSERT_TRUE(owned->Active());
  StartPeer(pty.B(), 115200, {"write", Hex("a")})->Finish();
  EXPECT_TRUE(WaitUntil([&] { return std::count(printed.begin(), printed.end(), "arrived") > 0; }));
  // The script does not read the port, so the byte is removed here; Events::Arrive does that
  // itself.
  owned->Configuration()->ClearInQueue();
  auto reader = StartPeer(pty.B(), 115200, {"read", "2"});
  EXPECT_EQ(owned->Configuration()->SendStr("xy"), 2);
  EXPECT_TRUE(WaitUntil([&] { return std::count(printed.begin(), printed.end(), "emptied") > 0; }));
  reader->Finish();
  // Both events were bound all along, yet neither was called while the texts were set.
  EXPECT_TRUE(events.Got.empty());

  // Without text the events come back.
  owned->ArriveObj()->SetSource("");
  owned->EmptyObj()->SetSource("");
  StartPeer(pty.B(), 115200, {"write", Hex("b")})->Finish();
  EXPECT_TRUE(WaitUntil([&] { return !events.Got.empty(); }));
  EXPECT_EQ(events.Got[0], "arrive");
  EXPECT_EQ(events.Sender, owned);
  form->Free();
}

// The settings of an open port are not edited: the designer's double click
// raises "Com Port Already Opened" (code -3) and shows no dialog.
TEST_F(LineTransferTest, TheEditorsRefuseAnOpenPort) {
  RegisterComPortEditors(); // as the palette's page routine does in the programs
  comp->SetActive(true);
  ASSERT_TRUE(comp->Active());
  TComponentEditorPtr editor = GetComponentEditor(comp, nullptr);
  try {
    editor->Edit();
    FAIL() << "no refusal";
  } catch (const Exception& E) { EXPECT_EQ(E.Message, "Com Port Already Opened"); }
  EXPECT_EQ(comp->Configuration()->LastCode(), -3);
  // The second way to the same dialog, through the property editor of Configuration, has to refuse
  // as well.
  TPropertyEditorPtr prop = CreatePropertyEditor(GetPropInfo(comp, "Configuration"), 1, nullptr, comp->ClassType());
  prop->SetPropEntry(0, comp, GetPropInfo(comp, "Configuration"));
  EXPECT_THROW(prop->Edit(), Exception);
  for (int i = 0; i < Screen->FormCount(); ++i) EXPECT_FALSE(dynamic_cast<TComPortEditor*>(Screen->Forms(i)));
}

// A stored form that holds an open port: the settings written after Active
// are taken, and the port opens once the form is read.
TEST_F(LineTransferTest, AStoredOpenPortOpensWithTheSettingsAfterIt) {
  const std::string text =
      "object Com1: TQXComPort\n  Active = True\n  ComPort = 2\n  BaudRate = 19200\n"
      "  DataLen = 8\n  ArriveObj.Source = 'Note(1)'\nend\n";
  TStringStream image(qx::rtl::ObjectTextToBinary(text));
  auto* read = new TQXComPort(nullptr);
  ReadComponentFromStream(&image, read);
  EXPECT_TRUE(read->Active());
  // BaudRate stands after Active in the text. Had the port opened at the Active line, this setting
  // would have been refused as one for an open port.
  EXPECT_EQ(read->BaudRate(), 19200);
  EXPECT_EQ(read->DataLen(), 8);
  EXPECT_EQ(read->ArriveObj()->GetSource(), "Note(1)");
  EXPECT_THROW(read->SetParams(), Exception);
  EXPECT_EQ(read->Configuration()->LastCode(), -3);
  read->Free();
}

TEST_F(LineTransferTest, GetStringsKeepsLongLinesAndDropsTwoEscapes) {
  comp->Configuration()->SetBaudRate(9600);
  comp->SetActive(true);
  const std::string longLine(600, 'q');
  // The "-" stands for an empty line. The last literal is split because c and d are hex digits and
  // would otherwise be read as part of the escape before them.
  auto sender = StartPeer(pty.B(), 9600,
                          {"sendlines", "0", Hex("first"), "-", Hex(longLine),
                           Hex("ab\x1b\x1b"
                               "cd")});
  TStringList got;
  // The answer is 0 although four lines arrive; the lines are counted in the list.
  EXPECT_EQ(comp->GetStrings(&got), 0);
  EXPECT_EQ(sender->Finish(), 0);
  ASSERT_EQ(got.Count(), 4);
  EXPECT_EQ(got.Get(0), "first");
  EXPECT_EQ(got.Get(1), "");
  EXPECT_EQ(got.Get(2), longLine);
  EXPECT_EQ(got.Get(3), "abcd");
  EXPECT_FALSE(comp->Configuration()->RecBusy());
  EXPECT_FALSE(comp->Configuration()->SendBusy());
}

TEST_F(LineTransferTest, APauseEndsTheTransferOnlyAfterTwentyByteTimes) {
  // Twenty byte times are 200 bits at ten bits a byte. At 9600 baud that is only about 21 ms, so
  // the 50 ms gap applies and the first pause ends the transfer after one line; at 300 baud all
  // three lines get through.
  struct Case {
    int32_t baud;
    size_t lines;
  } cases[] = {{9600, 1}, {300, 3}};
  for (const auto& c : cases) {
    comp->Configuration()->SetBaudRate(c.baud);
    comp->SetActive(true);
    // 300 ms between lines: past the 50 ms gap at 9600 baud, within 20 byte times (667 ms) at 300.
    auto sender = StartPeer(pty.B(), c.baud, {"sendlines", "300", Hex("one"), Hex("two"), Hex("three")});
    TStringList got;
    comp->GetStrings(&got);
    EXPECT_EQ(size_t(got.Count()), c.lines) << c.baud;
    sender->Finish();
    // Closed so that the next round, and the 110 baud below, may change the rate.
    comp->SetActive(false);
  }
  comp->Configuration()->SetBaudRate(110);
  // 200 bits at 110 baud take about 1818 ms.
  EXPECT_GE(comp->GapTime(), 1800);
}

TEST_F(LineTransferTest, SendStringsCountsTheAcknowledgedLines) {
  comp->SetActive(true);
  struct Case {
    std::vector<std::string> lines;
  } cases[] = {{{}}, {{"one", "", std::string(700, 'z')}}};
  for (const auto& c : cases) {
    auto receiver = StartPeer(pty.B(), 115200, {"getlines"});
    TStringList list;
    for (const auto& l : c.lines) list.Add(l);
    // An empty list is still a full transfer: it answers 0 and the receiver sees the end.
    EXPECT_EQ(comp->SendStrings(&list), int32_t(c.lines.size()));
    std::string out;
    EXPECT_EQ(receiver->Finish(&out), 0);
    std::string want;
    for (const auto& l : c.lines) want += (l.empty() ? "-" : Hex(l)) + "\n";
    EXPECT_EQ(out, want + "end\n");
  }
}

TEST_F(LineTransferTest, GetStringsWaitsUntilCancelled) {
  comp->SetActive(true);
  TTimer timer(nullptr);
  timer.SetEnabled(false);
  struct Stop : TObject {
    TQXComPort* C;
    TTimer* T;
    void Fire(TObject*) {
      T->SetEnabled(false);
      C->Cancel();
    }
  } stop;
  stop.C = comp;
  stop.T = &timer;
  timer.OnTimer = TNotifyEvent::Bind<&Stop::Fire>(&stop);
  timer.SetInterval(300);
  timer.SetEnabled(true);
  TStringList got;
  auto start = std::chrono::steady_clock::now();
  // No peer is started. Before the first line no gap ends the wait, so only the timer's Cancel
  // does, after about 300 ms.
  EXPECT_EQ(comp->GetStrings(&got), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(280));
  EXPECT_EQ(got.Count(), 0);
}

} // namespace
