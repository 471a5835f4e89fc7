// Faxing a report: number format and dialling, the number list file, fax pages as G3 TIFF read
// by tiffinfo and efix, efax's command line and results, and the fax modem test on a socat pair.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "reportcase.h"
#include "reports/faxsend.h"
#include "reports/faxstatus.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

// POSIX leaves this declaration to the program. It stands outside the namespaces so that it names
// the C library's variable, which posix_spawnp needs below.
extern char** environ;

namespace qxreporttest {
namespace {

TEST(Fax, NumberFormat) {
  // Up to three groups joined by single hyphens pass, as do spaces and leading commas. An empty
  // string, a hyphen at either end, a doubled hyphen, a fourth group, letters and a semicolon are
  // refused.
  std::pair<std::string, bool> Cases[] = {
      {"0086-21-55501234", true}, {"021--55501234", false}, {"55501234-", false}, {"-55501234", false},
      {"1-2-3-4", false},         {"021 55501234", true},   {",,5550", true},     {"", false},
      {"5550x", false},           {"021-5550", true},       {"5550;rm", false},   {" 5", true},
  };
  for (const auto& [N, Valid] : Cases) EXPECT_EQ(IsValidFaxNumber(N), Valid) << "'" << N << "'";
}

TEST(Fax, DialNumbersFollowTheLocation) {
  // The prefix is dropped only when country and area both match. With area 21 and country 86,
  // 0086-21-55501234 becomes 55501234, but 021-55501234 names no country and stays whole. With
  // country 0 that missing country matches, so 021-5550 becomes 5550; the leading zero of 021 does
  // not count.
  struct TCase {
    std::string Number;
    TLocationCodes Location;
    std::string Dialled;
  } Cases[] = {
      {"0086-21-55501234", {"21", 86}, "55501234"},
      {"021-55501234", {"21", 86}, "021-55501234"},
      {"0086-10-55501234", {"21", 86}, "0086-10-55501234"},
      {"0049-21-5550", {"21", 86}, "0049-21-5550"},
      {"55501234", {"21", 0}, "55501234"},
      {"021-5550", {"21", 0}, "5550"},
      {"022-5550", {"21", 0}, "022-5550"},
      {"0-0-5550", {"", 0}, "5550"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(MakeDialNumber(C.Number, C.Location), C.Dialled) << C.Number;
  std::string Country, Area, Local;
  SplitFaxNumber("0086-21-55501234", Country, Area, Local);
  EXPECT_EQ(Country + "|" + Area + "|" + Local, "0086|21|55501234");
  SplitFaxNumber("5550", Country, Area, Local);
  // Parts that the number lacks come back as "0", not as empty strings.
  EXPECT_EQ(Country + "|" + Area + "|" + Local, "0|0|5550");
  // Without location settings the number is dialled as it stands, after an information box.
  unsetenv("QX_FAX_COUNTRY");
  unsetenv("QX_FAX_AREACODE");
  std::vector<std::string> Shown;
  // The hook holds Shown by reference, so it must be cleared before this test returns.
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& Q) {
    Shown.push_back(Q.text);
    return qxfw::TDialogAnswer{};
  });
  EXPECT_EQ(MakeDialNumber("021-5550"), "021-5550");
  setenv("QX_FAX_COUNTRY", "86", 1);
  setenv("QX_FAX_AREACODE", "21", 1);
  EXPECT_EQ(MakeDialNumber("0086-21-5550"), "5550");
  unsetenv("QX_FAX_COUNTRY");
  unsetenv("QX_FAX_AREACODE");
  qxfw::SetDialogTestHook(nullptr);
  // A single entry also shows that the second call, with both variables set, raised no box.
  EXPECT_EQ(Shown, std::vector<std::string>{"No AreaCode or Country Code Found in the system"});
}

TEST(Fax, TheNumberListIsAPrivateIniFile) {
  qx::test::ScratchDir Dir;
  // Needed just while the path is built, and it keeps the test away from the user's own list. The
  // calls below are given File explicitly.
  setenv("XDG_CONFIG_HOME", Dir.Path().c_str(), 1);
  std::string File = PhoneNumberListFile();
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(File, Dir.Path() + "/quorvex/PNList.ini");
  WritePhoneNumberList({{"0086-21-55501234", true}, {"5550", false}, {"021-1", true}}, File);
  struct stat St;
  ASSERT_EQ(::stat(File.c_str(), &St), 0);
  // The mask drops the file type bits that st_mode also carries. The list is readable by its owner
  // alone, and its folder adds the execute bit without which it could not be entered.
  EXPECT_EQ(St.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((Dir.Path() + "/quorvex").c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0700u);
  auto L = ReadPhoneNumberList(File);
  ASSERT_EQ(L.size(), 3u);
  EXPECT_EQ(L[1].Number, "5550");
  EXPECT_FALSE(L[1].Checked);
  EXPECT_TRUE(L[2].Checked);
  // A shorter list: the former third entry stays in the file and is not read.
  WritePhoneNumberList({{"777", true}}, File);
  std::string Text = qx::test::ReadBytes(File);
  EXPECT_NE(Text.find("[PN3]\nPhoneNumber=021-1"), std::string::npos) << Text;
  // One entry, though [PN3] is still in the text: the reader does not simply collect every section
  // it finds.
  ASSERT_EQ(ReadPhoneNumberList(File).size(), 1u);
  // Nothing left beside it.
  int Files = 0;
  // Adds 1 for each regular file, so a temporary file left by the writing would make the sum 2.
  for (auto& E : std::filesystem::directory_iterator(Dir.Path() + "/quorvex")) Files += E.is_regular_file();
  EXPECT_EQ(Files, 1);
  // An entry without a number is left out; State defaults to checked.
  std::ofstream(File, std::ios::binary) << "[PNCount]\r\nCount=3\r\n[PN1]\r\nPhoneNumber=1\r\n[PN2]\r\nState=1\r\n"
                                           "[PN3]\r\nPhoneNumber=3\r\nState=0\r\n";
  L = ReadPhoneNumberList(File);
  // [PN2] has a State but no number and is skipped, so the third section moves up to L[1]. Its
  // number compares equal to "3", which means the carriage return of the line end is not kept.
  ASSERT_EQ(L.size(), 2u);
  EXPECT_TRUE(L[0].Checked);
  EXPECT_EQ(L[1].Number, "3");
  // A missing file counts as an empty list, not as an error.
  EXPECT_TRUE(ReadPhoneNumberList(Dir.Path() + "/missing.ini").empty());
}

TEST(Fax, StateAndErrorTexts) {
  // State and message number. The two are equal at 1 and 7, 12 apart at 20 and 28, and 23 apart at
  // 40 and 43. States 0, 8 and 44 lie just outside those ranges and get message 63.
  std::pair<int, int> States[] = {{1, 1}, {7, 7}, {20, 8}, {28, 16}, {40, 17}, {43, 20}, {0, 63}, {8, 63}, {44, 63}};
  for (auto [State, Id] : States) EXPECT_EQ(FaxStateText(State), FaxMsg(Id)) << State;
  EXPECT_EQ(FaxErrorText(-8064, "x"), FaxMsg(23));
  EXPECT_EQ(FaxErrorText(-8070, "x"), FaxMsg(27));
  // A code without a message of its own falls back to the text passed in.
  EXPECT_EQ(FaxErrorText(-1, "x"), "x");
  EXPECT_EQ(FaxMsg(51), "International Call Sample: 0086-21-55501234");
  // The output can refine the exit status: 3 alone gives message 22, but with NO DIALTONE it gives
  // 26; 2 alone gives 28, with "voice call" 30.
  struct TCase {
    int Status;
    std::string Output;
    int Id;
  } Results[] = {{0, "", 20},
                 {1, "", 23},
                 {2, "", 28},
                 {3, "", 22},
                 {4, "", 25},
                 {5, "", 19},
                 {3, "efax: NO DIALTONE", 26},
                 {2, "voice call", 30}};
  for (const TCase& C : Results) EXPECT_EQ(EfaxResultText(C.Status, C.Output), FaxMsg(C.Id)) << C.Status;
  // Each argument is a string of its own, so the spaces and the semicolon stay inside the single T
  // argument.
  EXPECT_EQ(EfaxArguments("/dev/ttyS0", "5550; rm -rf /", "/tmp/f.tif"),
            (std::vector<std::string>{"efax", "-d", "/dev/ttyS0", "-t", "T5550; rm -rf /", "/tmp/f.tif"}));
}

TEST(Fax, PagesAreG3TiffPagesThatFaxToolsRead) {
  // A landscape page turns a quarter anticlockwise.
  TPixelBuffer L;
  L.Width = 3, L.Height = 2;
  L.Pixels = {1, 2, 3, 4, 5, 6};
  TPixelBuffer T;
  // The rows 1 2 3 and 4 5 6 become 3 6, 2 5 and 1 4: the right column ends up as the top row, and
  // width and height change places.
  TurnBitmap(L, T);
  EXPECT_EQ(T.Width, 2);
  EXPECT_EQ(T.Height, 3);
  EXPECT_EQ(T.Pixels, (std::vector<uint32_t>{3, 6, 2, 5, 1, 4}));
  // Two pages: a black bar on white across the top of an A4 page.
  TPixelBuffer Page;
  Page.Width = 794, Page.Height = 1123;
  Page.Pixels.assign(size_t(794 * 1123), 0xFFFFFFFF);
  for (int y = 100; y < 140; ++y)
    for (int x = 0; x < 794; ++x) Page.At(x, y) = 0xFF000000;
  qx::test::ScratchDir Dir;
  // High resolution doubles the lines from 1174 to 2348 and leaves the width at 1728 dots, so just
  // the vertical figures differ between the two passes.
  for (bool High : {false, true}) {
    std::string F = Dir.Path() + (High ? "/fine.tif" : "/normal.tif");
    WriteFaxTiff({Page, Page}, High, F);
    std::string Info = RunCommand("tiffinfo '" + F + "' 2>&1");
    EXPECT_NE(Info.find("CCITT Group 3"), std::string::npos) << Info;
    EXPECT_NE(Info.find("Image Width: 1728 Image Length: " + std::string(High ? "2348" : "1174")), std::string::npos)
        << Info;
    EXPECT_NE(Info.find(High ? "Resolution: 204, 196 pixels/inch" : "Resolution: 204, 98 pixels/inch"),
              std::string::npos)
        << Info;
    EXPECT_NE(Info.find("Page Number: 1-2"), std::string::npos) << Info;
    // efix reads both pages back: the bar in black rows.
    std::string Out = Dir.Path() + "/page%d.pbm";
    // The %d in the name is filled in with the page number, which gives the page1.pbm and
    // page2.pbm read below.
    RunCommand("efix -o pbm -n '" + Out + "' '" + F + "' 2>&1");
    for (int P : {1, 2}) {
      std::string Pbm = qx::test::ReadBytes(Dir.Path() + "/page" + std::to_string(P) + ".pbm");
      std::string Head = "P4 1728 " + std::string(High ? "2348" : "1174") + "\n";
      ASSERT_EQ(Pbm.substr(0, Head.size()), Head) << P;
      // A P4 file holds raw rows after its header, one bit a dot with 1 for black, so a row takes
      // 1728 / 8 = 216 bytes.
      auto Row = [&](int Y) { return Pbm.substr(Head.size() + size_t(Y) * 216, 216); };
      // 120 * 1174 / 1123 is about 125, well inside the bar of rows 100 to 139. Half of that, 62,
      // lies in the white above it.
      int Bar = High ? 250 : 125; // row 120 of the page
      EXPECT_EQ(Row(Bar).substr(0, 200), std::string(200, '\xff')) << P;
      EXPECT_EQ(Row(Bar / 2).substr(0, 200), std::string(200, '\0')) << P;
    }
  }
}

// The far end of a socat pair answering the fax class query as a modem would.
struct TModemPair {
  // Members are destroyed after the destructor body, so the folder with the links outlasts socat.
  qx::test::ScratchDir Dir{"qxfax"};
  // Stays at -1 when socat could not be started. The destructor tests for this because kill with
  // -1 would signal every process the user may signal.
  pid_t Socat = -1;
  std::string A, B;
  TModemPair() {
    A = Dir.Path() + "/modem", B = Dir.Path() + "/line";
    // Raw mode without echo passes the bytes unchanged and keeps a command from coming back to its
    // sender. The link option gives each end a fixed name in Dir.
    std::string PA = "pty,raw,echo=0,link=" + A, PB = "pty,raw,echo=0,link=" + B;
    char* Argv[] = {const_cast<char*>("socat"), PA.data(), PB.data(), nullptr};
    if (posix_spawnp(&Socat, "socat", nullptr, nullptr, Argv, environ) != 0) Socat = -1;
    // Spawning returns before socat has made its links, so this waits for both, at most 500 times
    // 10 ms. If they never appear the constructor still returns, and the tests stop at their check
    // of Pair.B.
    for (int i = 0; i < 500 && !(std::filesystem::exists(A) && std::filesystem::exists(B)); ++i) usleep(10000);
  }
  ~TModemPair() {
    if (Socat > 0) {
      ::kill(Socat, SIGTERM);
      ::waitpid(Socat, nullptr, 0);
    }
  }
};

TEST(Fax, TheModemIsAskedForItsFaxClasses) {
  unsetenv("QX_FAX_MODEM");
  EXPECT_EQ(IsFaxModem(), 3);
  TModemPair Pair;
  ASSERT_TRUE(std::filesystem::exists(Pair.B)) << "socat";
  // QX_COM7 gives the device behind port 7, and QX_FAX_MODEM picks that port.
  setenv("QX_COM7", Pair.B.c_str(), 1);
  setenv("QX_FAX_MODEM", "7", 1);
  // Answer 0 needs a class beyond 0 in the reply, with or without brackets. A lone 0 or ERROR
  // gives 1, and silence gives 2.
  struct TCase {
    std::string Reply;
    int Answer;
  } Cases[] = {{"\r\n0,1,2\r\n\r\nOK\r\n", 0},
               {"\r\n(0,1)\r\nOK\r\n", 0},
               {"\r\n0\r\nOK\r\n", 1},
               {"\r\nERROR\r\n", 1},
               {"", 2}};
  for (const TCase& C : Cases) {
    // Opened before the query goes out. O_NOCTTY keeps the terminal from becoming the controlling
    // one of the test process.
    int Fd = ::open(Pair.A.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(Fd, 0);
    std::string Heard;
    // The modem needs its own thread because IsFaxModem sends the query and waits for the reply in
    // the same call.
    std::thread Modem([&] {
      char Buf[64];
      while (Heard.find('\r') == std::string::npos) {
        pollfd P{Fd, POLLIN, 0};
        // Gives up after 3 seconds without input, so the join below cannot hang when no query
        // arrives.
        if (::poll(&P, 1, 3000) <= 0) break;
        ssize_t N = ::read(Fd, Buf, sizeof Buf);
        if (N <= 0) break;
        Heard.append(Buf, size_t(N));
      }
      if (!C.Reply.empty()) (void)!::write(Fd, C.Reply.data(), C.Reply.size());
    });
    EXPECT_EQ(IsFaxModem(), C.Answer) << C.Reply;
    // Heard and Fd belong to the thread until it has ended, so the join comes before the close and
    // the comparison.
    Modem.join();
    ::close(Fd);
    EXPECT_EQ(Heard, "AT+FCLASS=?\r");
  }
  unsetenv("QX_COM7");
  unsetenv("QX_FAX_MODEM");
}

// The status window reads efax's log as it grows: the state reached, the far end's station, the
// pages sent and the last page's lines, bytes and speed.
TEST(FaxStatus, TheWindowFollowsEfaxsMessages) {
  auto* Window = new TFaxStatusForm(nullptr);
  TFaxStatusForm& W = *Window;
  EXPECT_EQ(FaxStatusWindow(), Window);
  EXPECT_EQ(W.Caption(), "Fax Status");
  W.StartNumber("55501234", "/tmp/x.tif", 2, true);
  EXPECT_EQ(W.ValueText(35), "55501234");
  EXPECT_EQ(W.ValueText(33), "/tmp/x.tif");
  EXPECT_EQ(W.ValueText(36), "2");
  EXPECT_EQ(W.ValueText(42), "High");
  EXPECT_EQ(W.ValueText(43), "1728");
  EXPECT_EQ(W.ValueText(39), FaxMsg(1));
  const std::string Log[] = {
      "efax: 10:00 opened /dev/ttyS0\n",
      "efax: 10:01 dialing T55501234\n",
      "efax: 10:20 connected\nefax: 10:21 remote ID -> \"  +86 21 5550\"\n",
      "efax: 10:40 sent 20+2300 lines, 40000+0 bytes, 40 s  9600 bps\nefax: 10:41 MCF - page OK\n",
      "efax: 10:41 sent -> /tmp/x.tif\n",
      "efax: 11:20 done, returning 0 (success)\n",
  };
  // State is a message number. The page count moves on at "sent ->", not at the MCF line: after
  // the fourth chunk it is still 0/2, after the fifth 1/2 with page 2 current.
  struct TWant {
    int State;
    std::string Current, Progress;
  } Want[] = {{1, "1", "0/2"}, {2, "1", "0/2"}, {18, "1", "0/2"}, {7, "1", "0/2"}, {4, "2", "1/2"}, {20, "1", "1/2"}};
  std::string Output;
  for (size_t i = 0; i < std::size(Log); ++i) {
    // The window is given the whole log so far each time, not just the new piece. It must not
    // count a page twice: the last pass contains "sent ->" again and the progress stays at 1/2.
    Output += Log[i];
    W.TakeMessages(Output);
    EXPECT_EQ(W.ValueText(39), FaxMsg(Want[i].State)) << i;
    EXPECT_EQ(W.ValueText(37), Want[i].Current) << i;
    EXPECT_EQ(W.ValueText(32), Want[i].Progress) << i;
  }
  EXPECT_EQ(W.ValueText(40), "\"  +86 21 5550\"");
  // The log's 20+2300 lines are added up; the bytes below come from 40000+0 in the same way.
  EXPECT_EQ(W.ValueText(38), "2320");
  EXPECT_EQ(W.ValueText(45), "40000");
  EXPECT_EQ(W.ValueText(41), "9600");
  EXPECT_EQ(W.ValueText(46).back(), 's');
  Window->Free();
  // Freeing the window also clears the global pointer, so later callers find null and not a dead
  // form.
  EXPECT_EQ(FaxStatusWindow(), nullptr);
}

// Cancel in the status window stops the transmission running (efax ends at once) and no further
// number is dialled; the cancelled number is reported with the cancel text.
using FaxSending = ReportCase;

// Clicks the status window's Cancel once efax is dialling.
struct TCanceller : public TObject {
  bool SawWindow = false;
  void Tick(TObject*) {
    TFaxStatusForm* W = FaxStatusWindow();
    // Message 2 is what the window shows once efax has reported dialling. A click before that
    // could stop the script before it has logged its number.
    if (!W || W->ValueText(39) != FaxMsg(2)) return;
    SawWindow = W->Showing();
    W->CancelButton->Click();
  }
};

TEST_P(FaxSending, CancelInTheStatusWindowStopsTheTransmission) {
  MakeSales(DefaultSales());
  TVisualReport* R = SalesReport(OpenSales());
  R->Preview();
  TModemPair Pair;
  ASSERT_TRUE(std::filesystem::exists(Pair.B)) << "socat";
  // efax stands in as a script: it logs the number it dials and waits.
  const std::string Dialled = Scratch.Path() + "/dialled", Efax = Scratch.Path() + "/efax";
  // The arguments are -d, the device, -t and the number, so $4 is the number with its T. With exec
  // the sleep takes over the shell's process, so stopping that process ends the sleep too. Its 30
  // seconds exceed the 20 allowed below, so a cancel that does nothing fails the test.
  std::ofstream(Efax) << "#!/bin/sh\necho \"$4\" >> '" << Dialled
                      << "'\necho \"efax: 10:01 dialing $4\"\nexec sleep 30\n";
  ::chmod(Efax.c_str(), 0700);
  setenv("QX_EFAX", Efax.c_str(), 1);
  setenv("QX_COM7", Pair.B.c_str(), 1);
  setenv("QX_FAX_MODEM", "7", 1);
  // Without the two location settings an information box would add its own text to Shown.
  setenv("QX_FAX_COUNTRY", "86", 1);
  setenv("QX_FAX_AREACODE", "21", 1);
  std::vector<std::string> Shown;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& Q) {
    Shown.push_back(Q.text);
    return qxfw::TDialogAnswer{};
  });
  TCanceller Canceller;
  TTimer Timer(nullptr);
  // Ticks arrive only if SendFax keeps handling timer events while efax runs; otherwise Cancel is
  // never clicked.
  Timer.SetInterval(50);
  Timer.SetOnTimer(TNotifyEvent::Bind<&TCanceller::Tick>(&Canceller));
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendFax(R, {"55501234", "66601234"}, 1, 1, false), 0);
  const auto Took = std::chrono::steady_clock::now() - Start;
  Timer.SetEnabled(false);
  qxfw::SetDialogTestHook(nullptr);
  // The environment is shared by the whole process, and the modem and dialling tests count on
  // these being unset.
  for (const char* V : {"QX_EFAX", "QX_COM7", "QX_FAX_MODEM", "QX_FAX_COUNTRY", "QX_FAX_AREACODE"}) unsetenv(V);
  EXPECT_TRUE(Canceller.SawWindow) << "the status window showed while efax ran";
  EXPECT_LT(Took, std::chrono::seconds(20)) << "efax was stopped";
  // The script appends, so dialling the second number would have left a second line.
  EXPECT_EQ(qx::test::ReadBytes(Dialled), "T55501234\n") << "the second number is not dialled";
  ASSERT_EQ(Shown.size(), 1u);
  // Message 19 is also what EfaxResultText gives for exit status 5.
  EXPECT_EQ(Shown[0], "Called FaxNumber: 55501234\n\rMessage: " + FaxMsg(19));
  EXPECT_EQ(FaxStatusWindow(), nullptr) << "the window goes with the send";
}

INSTANTIATE_TEST_SUITE_P(Dbf, FaxSending, ::testing::Values(std::string("bde")));

} // namespace
} // namespace qxreporttest
