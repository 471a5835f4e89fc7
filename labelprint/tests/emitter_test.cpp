/*
 * Checks both back ends of the printer libraries: journals that write each call as a line of text,
 * and emitters that turn calls into TSPL or EZPL commands. Env switches the environment variables
 * that select journal, device and code page for one scope, and TScratch supplies the folder the
 * output lands in. Expected output is compared as whole strings, so spacing, order and line ends
 * all count. The RawQueue tests replace the system's lp command to see what a print queue would
 * receive.
 */
#include "ez2000.h"
#include "labelport.h"
#include "testutil.h"
#include "tsclib.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>

using namespace qx::labelprint;
using qxtest::ReadText;
using qxtest::TScratch;
using qxtest::WriteText;

namespace {

// Sets a variable for one scope and puts the former state back. Nested objects for the same name
// unwind in reverse order, which restores each earlier value.
class Env {
 public:
  Env(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. had_
    // keeps a variable that was unset apart from one that was empty.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~Env() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the object; string literals do.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(Journal, OneLinePerCallWithQuotedTexts) {
  // Numbers stand bare, texts are quoted, and a quote inside a text is doubled.
  EXPECT_EQ(TCallJournal::Format("barcode", {std::string("100"), 50, std::string("say \"hi\""), -90}),
            "barcode(\"100\",50,\"say \"\"hi\"\"\",-90)");
  EXPECT_EQ(TCallJournal::Format("closeport", {}), "closeport()");
  TScratch s;
  auto tsc = CreateTscJournal(s / "j.txt");
  tsc->openport("TSC");
  tsc->windowsfont(1, 2, 3, 90, 700, 0, "細明體", "x");
  tsc->closeport();
  EXPECT_EQ(ReadText(s / "j.txt"), "openport(\"TSC\")\nwindowsfont(1,2,3,90,700,0,\"細明體\",\"x\")\ncloseport()\n");
  // A missing folder goes unnoticed at creation and fails on the first call.
  auto bad = CreateEz2000Journal(s / "missing/j.txt");
  EXPECT_THROW(bad->openport("0"), ELabelPrinterError);
}

TEST(Journal, ChosenByEnvironment) {
  TScratch s;
  {
    // With both variables set the journal wins and the device file is not created. The two
    // libraries append to one journal.
    Env j("QX_LABEL_JOURNAL", s / "j.txt");
    Env d("QX_LABEL_DEVICE", s / "dev.out");
    CreateEz2000Lib()->sendcommand("^L");
    CreateTscLib()->clearbuffer();
  }
  EXPECT_EQ(ReadText(s / "j.txt"), "sendcommand(\"^L\")\nclearbuffer()\n");
  EXPECT_FALSE(std::filesystem::exists(s / "dev.out"));
}

TEST(TsplEmitter, CommandsForOneLabel) {
  TScratch s;
  Env d("QX_LABEL_DEVICE", s / "out.prn");
  auto lib = CreateTscEmitter();
  lib->openport("ignored");
  lib->setup("60", "40", "4", "8", "0", "2", "");
  lib->clearbuffer();
  // The quote inside AB"C must not end the TSPL string, so it is sent as \["].
  lib->barcode("100", "50", "128", "80", "1", "0", "2", "2", "AB\"C");
  lib->windowsfont(10, 20, 32, 90, 400, 0, "Arial", "Text");
  // Height selects font and scale: 32 gives font "4", 100 gives font "5" doubled, 5 gives the
  // smallest, "1". An angle of 45 comes out as 0, while 90 is kept.
  lib->windowsfont(10, 60, 100, 45, 400, 0, "Arial", "Big");
  lib->windowsfont(10, 90, 5, 0, 400, 0, "Arial", "tiny");
  lib->printlabel("1", "3");
  lib->closeport();
  lib->openport("ignored"); // a second label is appended, not written over
  // Empty arguments leave out SIZE, SPEED and DENSITY, and the media line is BLINE where the first
  // setup gave GAP.
  lib->setup("", "", "", "", "1", "3", "1.5");
  lib->closeport();
  EXPECT_EQ(ReadText(s / "out.prn"),
            "SIZE 60 mm,40 mm\r\nGAP 2 mm,0 mm\r\nSPEED 4\r\nDENSITY 8\r\nDIRECTION 0\r\nCLS\r\n"
            "BARCODE 100,50,\"128\",80,1,0,2,2,\"AB\\[\"]C\"\r\n"
            "TEXT 10,20,\"4\",90,1,1,\"Text\"\r\n"
            "TEXT 10,60,\"5\",0,2,2,\"Big\"\r\n"
            "TEXT 10,90,\"1\",0,1,1,\"tiny\"\r\n"
            "PRINT 1,3\r\n"
            "BLINE 3 mm,1.5 mm\r\nDIRECTION 0\r\n");
}

TEST(TsplEmitter, RefusesValuesThatWouldChangeTheCommand) {
  TScratch s;
  Env d("QX_LABEL_DEVICE", s / "out.prn");
  auto lib = CreateTscEmitter();
  lib->openport("x");
  // A comma inside a number would shift the arguments after it, so the call is refused; the final
  // comparison shows that refused calls leave no bytes behind.
  EXPECT_THROW(lib->barcode("100,1", "50", "128", "80", "1", "0", "2", "2", "1"), ELabelPrinterError);
  EXPECT_THROW(lib->printlabel("1", ""), ELabelPrinterError);
  // CR and LF each become a blank, so "PRINT 9" stays barcode data instead of starting a command.
  lib->barcode("1", "2", "128", "3", "1", "0", "2", "2", "line\r\nPRINT 9");
  lib->closeport();
  EXPECT_EQ(ReadText(s / "out.prn"), "BARCODE 1,2,\"128\",3,1,0,2,2,\"line  PRINT 9\"\r\n");
}

TEST(EzplEmitter, CommandsPassAndTextOutBecomesBitmapText) {
  TScratch s;
  Env d("QX_LABEL_DEVICE", s / "out.prn");
  auto lib = CreateEz2000Emitter();
  lib->openport("0");
  lib->sendcommand("^Q25,3");
  lib->ecTextOut(10, 20, 32, "Arial", "Lot", 12, 20);
  // Heights 32, 130 and 8 give the fonts AE, AH doubled and AA. 270 and -90 are the same turn, and
  // both are sent as 3.
  lib->ecTextOutR(10, 60, 130, "Arial", "Turned", 12, 20, 270);
  lib->ecTextOutR(10, 90, 8, "Arial", "small", 12, 20, -90);
  lib->sendcommand("E");
  lib->closeport();
  EXPECT_EQ(ReadText(s / "out.prn"),
            "^Q25,3\r\nAE,10,20,1,1,0,0,Lot\r\nAH,10,60,2,2,0,3,Turned\r\nAA,10,90,1,1,0,3,small\r\nE\r\n");
}

TEST(PrinterPort, TargetsFromPortNames) {
  // A name with a slash is a file, "0" is the USB printer device, "lp:" alone is a queue without a
  // name, and other names are queues.
  struct Case {
    const char *port, *name;
    bool queue;
  } cases[] = {{"/tmp/x.prn", "/tmp/x.prn", false}, {"./out.prn", "./out.prn", false},
               {"0", "/dev/usb/lp0", false},        {"lp:", "", true},
               {"lp:Zebra", "Zebra", true},         {"TSC TTP-243", "TSC TTP-243", true}};
  for (const Case& c : cases) {
    const TPortTarget t = ResolvePortTarget(c.port);
    EXPECT_EQ(t.name, c.name) << c.port;
    EXPECT_EQ(t.kind == TPortTarget::Kind::Queue, c.queue) << c.port;
  }
  EXPECT_THROW(ResolvePortTarget(""), ELabelPrinterError);
  // Set only after the table: the variable overrides the port name and would change each case
  // above.
  Env d("QX_LABEL_DEVICE", "lp:Override");
  EXPECT_EQ(ResolvePortTarget("0").name, "Override");
}

TEST(PrinterPort, FailuresAreReported) {
  TScratch s;
  TPrinterPort p;
  EXPECT_THROW(p.Open(s / "no/such/folder/out.prn"), ELabelPrinterError);
  EXPECT_THROW(p.Open("/dev/qx-no-such-printer"), ELabelPrinterError);
  EXPECT_FALSE(std::filesystem::exists("/dev/qx-no-such-printer")); // never created
  EXPECT_THROW(p.Write("x"), ELabelPrinterError);                   // not open
  // /dev/full opens normally but fails each write for lack of space, which tests the write error
  // apart from the open error.
  p.Open("/dev/full");
  EXPECT_THROW(p.Write("CLS\r\n"), ELabelPrinterError);
}

// A stand-in "lp" on PATH records its arguments and what it was given.
class RawQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = s_ / "bin";
    std::filesystem::create_directories(bin);
    // The script writes one argument per line, so an argument containing blanks stays
    // recognizable.
    WriteText(bin + "/lp",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$LP_ARGS\"\ncat > \"$LP_DATA\"\nexit ${LP_STATUS:-0}\n");
    ::chmod((bin + "/lp").c_str(), 0755);
    // The old PATH stays behind the new folder because the script itself needs cat.
    path_ = std::make_unique<Env>("PATH", bin + ":" + std::getenv("PATH"));
    args_ = std::make_unique<Env>("LP_ARGS", s_ / "args");
    data_ = std::make_unique<Env>("LP_DATA", s_ / "data");
  }
  TScratch s_;
  // Held by pointer so that the settings last beyond SetUp; they are destroyed, and the variables
  // restored, before the scratch folder goes.
  std::unique_ptr<Env> path_, args_, data_;
};

TEST_F(RawQueue, WholeStreamGoesToLpAtClose) {
  auto lib = CreateTscEmitter();
  lib->openport("lp:Label Printer;rm -rf");
  lib->clearbuffer();
  // Nothing reaches lp while the port is open.
  EXPECT_FALSE(std::filesystem::exists(s_ / "data"));
  lib->printlabel("1", "1");
  lib->closeport();
  EXPECT_EQ(ReadText(s_ / "args"), "-dLabel Printer;rm -rf\n-o\nraw\n"); // one argv entry, no shell
  EXPECT_EQ(ReadText(s_ / "data"), "CLS\r\nPRINT 1,1\r\n");
  // Without a queue name the -d option is left out, so lp picks its default.
  lib->openport("lp:");
  lib->closeport();
  EXPECT_EQ(ReadText(s_ / "args"), "-o\nraw\n");
}

TEST_F(RawQueue, FailingLpIsReported) {
  Env status("LP_STATUS", "1");
  auto lib = CreateEz2000Emitter();
  lib->openport("lp:Q");
  lib->sendcommand("E");
  EXPECT_THROW(lib->closeport(), ELabelPrinterError);
  // lp can no longer be found, so this failure is told apart from a nonzero exit by its message.
  // The same emitter opens again after the failed close.
  Env nopath("PATH", s_ / "empty");
  lib->openport("lp:Q");
  try {
    lib->closeport();
    FAIL();
  } catch (const ELabelPrinterError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot run lp"), std::string::npos) << e.what();
  }
}

TEST(CodePage, PrinterTextIsConverted) {
  {
    Env utf8("QX_LABEL_CODEPAGE", "UTF-8");
    EXPECT_EQ(PrinterText("細\r\nb"), "細  b");
  }
  ::unsetenv("QX_LABEL_CODEPAGE");
  EXPECT_EQ(PrinterText("Caf\xC3\xA9"), "Caf\xE9"); // CP1252 when nothing is set
  // CP1252 has no such character; the text is refused rather than sent with a substitute.
  EXPECT_THROW(PrinterText("細"), ELabelPrinterError);
  Env cp("QX_LABEL_CODEPAGE", "CP950");
  const std::string big5 = PrinterText("細明體");
  ASSERT_EQ(big5.size(), 6u); // two bytes per character
  // Converting back checks the bytes without writing them into the test.
  iconv_t cd = ::iconv_open("UTF-8", "CP950");
  std::string in = big5, out(32, '\0');
  char* ip = in.data();
  char* op = out.data();
  std::size_t il = in.size(), ol = out.size();
  ASSERT_NE(::iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1));
  ::iconv_close(cd);
  // iconv leaves the unused room in ol: 9 bytes written leave 23 of 32.
  out.resize(out.size() - ol);
  EXPECT_EQ(out, "細明體");
  Env unknown("QX_LABEL_CODEPAGE", "NO-SUCH-CODEPAGE");
  EXPECT_THROW(PrinterText("x"), ELabelPrinterError);
}

} // namespace
