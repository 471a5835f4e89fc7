// A user's day with the orders sample, end to end: the real QX20 on a copy of the sample under
// the virtual display, real mouse and keys through xdotool, every effect checked from outside
// the program (dbfread for the tables, Free Pascal's TDbf for the tag order, the store library
// and Free Pascal's component reader for the project file, pdftotext's text of the report printed
// to a PDF against Python's sums over the tables, the watch window's value cell against the same
// value typed as a number) and screenshots left in build/test-pictures/journey/.
// The measures asked of QX20 are taken on the way and written to journey/figures.txt.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qx/fpctext.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"

namespace {

namespace fs = std::filesystem;
using qx::test::XSession;
using Clock = std::chrono::steady_clock;

// Where the sample's Main form keeps its controls (client coordinates, from its form text).
constexpr int kNavigatorLeft = 8, kNavigatorButton = 27, kButtonsTop = 20;
constexpr int kSeekButton = 10;
constexpr int kRepeatOrderX = 398, kEntryX = 498, kReportX = 598, kChartX = 698;
constexpr int kSecondCustomerRowY = 110, kNewCustomerRowY = 258;
constexpr int kLookupX = 400, kLookupY = 320; // the hidden lookup list CustLookup
// The report preview's tool bar (client coordinates of the maximised preview).
constexpr int kPreviewPrintX = 333, kPreviewSetupX = 361, kPreviewButtonsY = 18;
// The program editor: its text's first line, line height and a point right of the text; the line
// of POSTORD that sets the amount. The watch window's first row and its value column.
constexpr int kEditorFirstLineY = 52, kEditorLineHeight = 14, kEditorEndX = 600, kAmountLine = 6;
constexpr int kWatchRowY = 37, kWatchRowHeight = 25, kWatchValueX = 140;

std::string Picture(const std::string& Name) { return "journey/" + Name; }

std::string Output(const std::string& Command) {
  std::string Out;
  if (FILE* P = popen(Command.c_str(), "r")) {
    char Buf[4096];
    while (size_t N = fread(Buf, 1, sizeof Buf, P)) Out.append(Buf, N);
    pclose(P);
  }
  return Out;
}

std::string Quote(const std::string& S) { return "'" + S + "'"; }

// A Python program over the sample's tables (Debian's interpreter, where dbfread lives).
std::string Python(const std::string& Program, const std::string& Dir) {
  const std::string File = Dir + "/check.py";
  std::ofstream(File) << "import sys, dbfread\n" << Program;
  return Output("/usr/bin/python3 " + Quote(File) + " " + Quote(Dir) + " 2>&1");
}

double MsSince(Clock::time_point From) {
  return std::chrono::duration<double, std::milli>(Clock::now() - From).count();
}

// The resident memory of a process in kB (0 when it cannot be read).
long ResidentKb(pid_t Pid) {
  std::ifstream In("/proc/" + std::to_string(Pid) + "/status");
  for (std::string Line; std::getline(In, Line);)
    if (Line.rfind("VmRSS:", 0) == 0) return std::atol(Line.c_str() + 6);
  return 0;
}

// One record of a project file read through the store library: the component image of a form.
std::string FormImage(const std::string& Project, const std::string& Key) {
  void* Lib = dlopen(HOLMIRD_SO, RTLD_NOW | RTLD_LOCAL);
  if (!Lib) return {};
  using TOpen = int (*)(const char*);
  using TClose = int (*)();
  using TLength = int (*)(const char*);
  using TRead = int (*)(const char*, void*, int*);
  auto Open = reinterpret_cast<TOpen>(dlsym(Lib, "OpenCIO"));
  auto Close = reinterpret_cast<TClose>(dlsym(Lib, "CloseCIO"));
  auto Length = reinterpret_cast<TLength>(dlsym(Lib, "GetRecordLength"));
  auto Read = reinterpret_cast<TRead>(dlsym(Lib, "ReadRecordByKey"));
  std::string Record;
  if (Open && Close && Length && Read && Open(Project.c_str()) == 1) {
    const int N = Length(Key.c_str());
    if (N > 4) {
      Record.resize(size_t(N));
      int Got = 0;
      if (Read(Key.c_str(), Record.data(), &Got) != 1) Record.clear();
      Record.resize(size_t(std::max(0, Got)));
    }
    Close();
  }
  dlclose(Lib);
  // The record starts with its image: a 32-bit length, then the image.
  if (Record.size() < 8) return {};
  uint32_t Size = 0;
  std::memcpy(&Size, Record.data(), 4);
  return Record.substr(4, std::min<size_t>(Size, Record.size() - 4));
}

// An integer property of an object block in form text ("object Name: ..." ... "Prop = N").
int PropertyOf(const std::string& Text, const std::string& Object, const std::string& Prop) {
  const size_t At = Text.find("object " + Object + ":");
  if (At == std::string::npos) return -1;
  const size_t End = Text.find("\n  end", At);
  const size_t P = Text.find("    " + Prop + " = ", At);
  if (P == std::string::npos || P > End) return -1;
  return std::atoi(Text.c_str() + P + Prop.size() + 7);
}

class Journey : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_XSESSION(S);
    fs::create_directories(qx::test::PicturePath("journey"));
    fs::copy(fs::path(QX_BIN_DIR).parent_path() / "examples" / "orders", Sample);
    ASSERT_TRUE(fs::exists(Sample / "ORDERS.QXS")) << "the build made no orders sample";
  }

  // Starts QX20 on a project and answers the milliseconds until the window titled so shows.
  double StartQX20(const fs::path& Project, const std::string& Title, pid_t& Pid) {
    const auto From = Clock::now();
    Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), Project.string()}, Project.parent_path());
    const std::string W = S.WaitForWindow(Title);
    return W.empty() ? -1 : MsSince(From);
  }

  void Click(const std::string& Window, int X, int Y) {
    S.MoveIn(Window, X, Y);
    S.Xdo({"click", "1"});
  }

  // A press in one window, moves in steps and a release in another, as a hand drags.
  void Drag(const std::string& From, int X1, int Y1, const std::string& To, int X2, int Y2) {
    S.MoveIn(From, X1, Y1);
    S.Xdo({"mousedown", "1"});
    S.MoveIn(From, X1 + 10, Y1 + 4);
    S.MoveIn(From, X1 - 40, Y1 + 10);
    for (int I = 4; I >= 0; --I) S.MoveIn(To, X2 - 20 * I, Y2 - 10 * I);
    S.Xdo({"mouseup", "1"});
  }

  // Does Action and waits until a part of a window's pixels changes (a key's effect shows).
  bool Changes(const std::string& Window, int X, int Y, int W, int H, const std::function<void()>& Action) {
    const std::string File = Scratch / "pixels.rgb";
    const std::string Before = S.WindowPixels(Window, X, Y, W, H, File);
    Action();
    return XSession::WaitFor([&] { return S.WindowPixels(Window, X, Y, W, H, File) != Before; },
                             std::chrono::seconds(5));
  }

  // One pixel of a window as "R G B" (8 bits each).
  std::string PixelOf(const std::string& Window, int X, int Y) {
    const std::string P = S.WindowPixels(Window, X, Y, 1, 1, Scratch / "pixel.rgb");
    if (P.size() != 3 && P.size() != 6) return "?";
    const size_t D = P.size() / 3;
    return std::to_string(uint8_t(P[0])) + " " + std::to_string(uint8_t(P[D])) + " " + std::to_string(uint8_t(P[2 * D]));
  }

  // The pixels of the value cell of a watch window's row (0 the first).
  std::string WatchValue(const std::string& Watch, int Row) {
    return S.WindowPixels(Watch, kWatchValueX, kWatchRowY - 10 + Row * kWatchRowHeight, 170, 18, Scratch / "cell.rgb");
  }

  // A question box answered with its default button (Yes) whenever one comes up.
  void AnswerYes() {
    const std::string Q = S.WaitForWindow("^QX 2.0 Message$", std::chrono::seconds(15));
    if (!Q.empty()) S.PressKey(Q, "Return");
  }

  qx::test::ScratchDir Scratch{"journey"};
  const fs::path Sample = Scratch.Dir() / "orders";
  XSession S{{"XDG_RUNTIME_DIR=" + Scratch.Path()}};
  std::map<std::string, std::string> Figures;
};

TEST_F(Journey, AUsersDayWithTheOrdersSample) {
  // The yardstick: a minimal Qt Widgets program showing one window on the same display.
  const auto BaseFrom = Clock::now();
  const pid_t Base = S.Start({std::string(QX_BIN_DIR) + "/minimalwindow"});
  ASSERT_FALSE(S.WaitForWindow("^Minimal Window$").empty()) << "the minimal program showed nothing";
  const double BaseMs = MsSince(BaseFrom);
  XSession::Stop(Base);

  // QX20 on a copy of the sample: the running Main form with the customers and their orders.
  pid_t Pid = 0;
  const double StartMs = StartQX20(Sample / "ORDERS.QXS", "^Customers and Orders$", Pid);
  ASSERT_GT(StartMs, 0) << "QX20 showed no Main form";
  const std::string Main = S.WaitForWindow("^Customers and Orders$");
  ASSERT_TRUE(S.Settle(Main));
  EXPECT_TRUE(S.Screenshot(Picture("running_main.png")));
  // Where the hidden lookup list lies (it serves the orders grid's customer column): the grid's
  // rows, which it must not cover after a round through design either.
  const std::string UnderLookup = S.WindowPixels(Main, kLookupX, kLookupY, 300, 150, Scratch / "lookup.rgb");
  EXPECT_FALSE(UnderLookup.empty());
  Figures["start, minimal Qt program (ms)"] = std::to_string(int(BaseMs));
  Figures["start, QX20 to the sample's Main (ms)"] = std::to_string(int(StartMs));

  // The customer entry form opened from Main, then the design state from the state-switch window.
  Click(Main, kEntryX, kButtonsTop);
  std::string Entry = S.WaitForWindow("^Customer Entry$");
  ASSERT_FALSE(Entry.empty()) << "Entry opened no form";
  const std::string Switch = S.FindWindowBySize("qx20", 150, 260, 60);
  ASSERT_FALSE(Switch.empty()) << "no state-switch window";
  std::string Bar;
  XSession::WaitFor([&] {
    Click(Switch, 44 + 2 * 52 + 25, 14);
    Bar = S.WaitForWindow("^Quorvex Version 2.2$", std::chrono::seconds(3));
    return !Bar.empty();
  });
  ASSERT_FALSE(Bar.empty()) << "Design brought no system bar";
  Entry = S.WaitForWindow("^Customer Entry <Main Layer>$");
  ASSERT_FALSE(Entry.empty());
  // The entry form set where Main does not lie under it, then View, Database Module for it.
  S.Xdo({"windowmove", "--sync", Entry, "40", "680"});
  ASSERT_TRUE(S.Settle(Entry));
  ASSERT_TRUE(S.PressKey(Bar, "alt+v"));
  S.Xdo({"key", "b"});
  const std::string Container = S.WaitForWindow("^Database Container$");
  ASSERT_FALSE(Container.empty()) << "View, Database Module opened no container";
  S.Xdo({"windowmove", "--sync", Container, "680", "420"});
  ASSERT_TRUE(S.Settle(Container));
  EXPECT_TRUE(S.Screenshot(Picture("design_container.png")));

  // The CUSTOMER window's caption, in the active caption colour, places its field rows.
  int CX = -1, CY = -1;
  ASSERT_TRUE(S.FindActiveCaption(Container, 300, 150, Scratch / "band.rgb", CX, CY))
      << "no table window in the container";

  // NAME and CITY dragged onto the entry form become a captioned edit each.
  Drag(Container, CX + 20, CY + 43 + 13, Entry, 100, 40);
  ASSERT_TRUE(S.Settle(Container));
  Drag(Container, CX + 20, CY + 43 + 26, Entry, 100, 100);
  EXPECT_TRUE(S.Screenshot(Picture("design_fields_dropped.png")));
  // The CITY edit moved 40 pixels down with the mouse.
  ASSERT_TRUE(S.Settle(Entry));
  S.MoveIn(Entry, 210, 112);
  S.Xdo({"mousedown", "1"});
  S.MoveIn(Entry, 210, 113);
  S.MoveIn(Entry, 210, 132);
  S.MoveIn(Entry, 210, 152);
  S.Xdo({"mouseup", "1"});
  EXPECT_TRUE(S.Screenshot(Picture("design.png")));

  // Run from the bar's menu; the changed forms are saved on Yes.
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  ASSERT_TRUE(S.PressKey(Bar, "r"));
  AnswerYes();
  ASSERT_TRUE(S.WaitForNoWindow("^Quorvex Version 2.2$")) << "still designing";
  Entry = S.WaitForWindow("^Customer Entry$");
  ASSERT_FALSE(Entry.empty());
  EXPECT_TRUE(S.Screenshot(Picture("running_entry.png")));
  ASSERT_TRUE(S.Settle(Main));
  EXPECT_TRUE(S.Screenshot(Picture("running_main_after_design.png")));
  EXPECT_EQ(S.WindowPixels(Main, kLookupX, kLookupY, 300, 150, Scratch / "lookup.rgb"), UnderLookup)
      << "the hidden lookup list shows after a round through design";

  // The saved entry form read through the store library and Free Pascal's reader: two edits
  // bound to NAME and CITY, CITY's 40 pixels further down than where it was dropped.
  const std::string Image = FormImage((Sample / "ORDERS.QXS").string(), "ENTRYV");
  ASSERT_FALSE(Image.empty()) << "no ENTRY record";
  std::string Text;
  ASSERT_TRUE(qx::test::FpcComponentText(Scratch.Path(), Image.data(), Image.size(), Text)) << Text;
  EXPECT_NE(Text.find("DataField = 'NAME'"), std::string::npos) << Text;
  EXPECT_NE(Text.find("DataField = 'CITY'"), std::string::npos) << Text;
  const int NameTop = PropertyOf(Text, "Edit0", "Top"), CityTop = PropertyOf(Text, "Edit1", "Top");
  EXPECT_NEAR(CityTop - NameTop, 100, 8) << Text;

  // A new customer typed into Main's grid: Ctrl+End, Down appends, the cells typed, Up posts.
  ASSERT_TRUE(S.Settle(Main));
  // The grid takes the focus with a click on the second customer (its row lights up), then
  // Ctrl+End brings the last customer into the bottom row and Down appends below it.
  EXPECT_TRUE(Changes(Main, 8, kSecondCustomerRowY - 10, 500, 20, [&] { Click(Main, 100, kSecondCustomerRowY); }));
  EXPECT_TRUE(Changes(Main, 8, kNewCustomerRowY - 10, 500, 20, [&] {
    S.Xdo({"key", "ctrl+End"});
  })) << "Ctrl+End did not scroll";
  EXPECT_TRUE(Changes(Main, 8, kNewCustomerRowY - 10, 500, 20, [&] { S.Xdo({"key", "Down"}); })) << "no new row";
  const std::pair<int, const char*> Cells[] = {{20, "C00013"}, {100, "Nordlys Optikk"}, {350, "Bodo"}};
  for (const auto& [X, Value] : Cells) {
    if (X != 20) S.Xdo({"key", "Tab"});
    Changes(Main, X, kNewCustomerRowY - 10, 60, 20, [&] { S.Xdo({"key", "F2"}); });
    EXPECT_TRUE(Changes(Main, X, kNewCustomerRowY - 10, 60, 20,
                        [&] {
                          S.Xdo({"type", "--delay", "40", Value});
                        }))
        << Value << " did not show";
  }
  EXPECT_TRUE(S.Screenshot(Picture("typing_customer.png")));
  S.Xdo({"key", "Up"});
  const std::string Customers =
      "print('|'.join('%s,%s,%s' % (r['CUSTNO'], r['NAME'], r['CITY']) for r in "
      "dbfread.DBF(sys.argv[1] + '/CUSTOMER.DBF', encoding='cp1252')))\n";
  EXPECT_TRUE(XSession::WaitFor([&] {
    return Python(Customers, Sample.string()).find("C00013,Nordlys Optikk,Bodo") != std::string::npos;
  })) << Python(Customers, Sample.string());

  // Free Pascal's TDbf walks the CUSTNO tag with the new customer last.
  const std::string Walker = Scratch / "tdbfwalk";
  Output("fpc -v0 -O1 -FE" + Scratch.Path() + " -FU" + Scratch.Path() + " " +
         Quote(std::string(QX_SOURCE_DIR) + "/platform/db/tests/fixtures/tdbfwalk.pas") + " >/dev/null 2>&1");
  fs::copy_file(Sample / "CUSTOMER.DBF", Scratch.Dir() / "customer.dbf");
  fs::copy_file(Sample / "CUSTOMER.MDX", Scratch.Dir() / "customer.mdx");
  const std::string Walk = Output(Quote(Walker) + " " + Quote(Scratch / "customer.dbf") + " CUSTNO");
  std::vector<std::string> Keys;
  std::istringstream Lines(Walk);
  for (std::string L; std::getline(Lines, L);)
    if (L.size() > 8) Keys.push_back(L.substr(L.find(' ') + 1, 6));
  ASSERT_EQ(Keys.size(), 13u) << Walk;
  EXPECT_TRUE(std::is_sorted(Keys.begin(), Keys.end())) << Walk;
  EXPECT_EQ(Keys.back(), "C00013");

  // The seek form from the navigator finds the new customer; Repeat Order then posts an order
  // of 100 for it (it has none to repeat) and its balance follows.
  Click(Main, kNavigatorLeft + kSeekButton * kNavigatorButton + kNavigatorButton / 2, kButtonsTop);
  const std::string Seek = S.WaitForWindow("^SeekBuiler$");
  ASSERT_FALSE(Seek.empty()) << "the navigator opened no seek form";
  ASSERT_TRUE(S.Focus(Seek));
  S.Xdo({"type", "--delay", "40", "C00013"});
  EXPECT_TRUE(S.Screenshot(Picture("seek.png")));
  ASSERT_TRUE(S.PressKey(Seek, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^SeekBuiler$"));
  ASSERT_TRUE(S.Settle(Main));
  Click(Main, kRepeatOrderX, kButtonsTop);
  const std::string LastOrder =
      "r = list(dbfread.DBF(sys.argv[1] + '/ORDERS.DBF'))[-1]\n"
      "c = [c for c in dbfread.DBF(sys.argv[1] + '/CUSTOMER.DBF') if c['CUSTNO'] == 'C00013']\n"
      "print(r['ORDERNO'], r['CUSTNO'], r['AMOUNT'], c[0]['BALANCE'] if c else None)\n";
  EXPECT_TRUE(XSession::WaitFor([&] { return Python(LastOrder, Sample.string()) == "39 C00013 100.0 100.0\n"; }))
      << Python(LastOrder, Sample.string());
  EXPECT_TRUE(S.Screenshot(Picture("running_grid.png")));

  // The report: its preview, timed from the click to the window; the text export's group totals
  // against Python's sums over the tables.
  const auto ReportFrom = Clock::now();
  Click(Main, kReportX, kButtonsTop);
  const std::string Preview = S.WaitForWindow("^Orders by Customer$");
  ASSERT_FALSE(Preview.empty()) << "Report opened no preview";
  Figures["report, click to the first preview page (ms)"] = std::to_string(int(MsSince(ReportFrom)));
  ASSERT_TRUE(S.Settle(Preview));
  EXPECT_TRUE(S.Screenshot(Picture("report_preview.png")));
  Figures["memory, QX20 with the sample open (resident kB)"] = std::to_string(ResidentKb(Pid));
  EXPECT_LE(ResidentKb(Pid), 150 * 1024);
  // Printed to a PDF file: the tool bar's Set-up button (the fourth after the zoom box, 28 pixels
  // apart) brings the print dialog, whose PDF printer takes the file typed into its output file
  // field; the Print button then prints every page there.
  const std::string Pdf = Scratch / "report.pdf";
  std::string PrintBox;
  XSession::WaitFor([&] {
    Click(Preview, kPreviewSetupX, kPreviewButtonsY);
    PrintBox = S.WaitForWindow("^Print$", std::chrono::seconds(5));
    return !PrintBox.empty();
  });
  ASSERT_FALSE(PrintBox.empty()) << "Set-up brought no print dialog";
  ASSERT_TRUE(S.PressKey(PrintBox, "alt+f"));
  S.Xdo({"type", "--delay", "20", Pdf});
  EXPECT_TRUE(S.Screenshot(Picture("print_dialog.png")));
  ASSERT_TRUE(S.PressKey(PrintBox, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^Print$"));
  ASSERT_TRUE(S.Settle(Preview));
  Click(Preview, kPreviewPrintX, kPreviewButtonsY);
  // The PDF's text as pdftotext lays it out, once the whole document is there.
  std::string PdfText;
  EXPECT_TRUE(XSession::WaitFor([&] {
    PdfText = fs::exists(Pdf) ? Output("pdftotext -layout " + Quote(Pdf) + " - 2>/dev/null") : "";
    return PdfText.find("Grand total") != std::string::npos;
  })) << "no PDF printed";
  std::ofstream(Scratch / "report.txt") << PdfText;
  const std::string Totals = Python(
      "import re\n"
      "sums = {}\n"
      "for r in dbfread.DBF(sys.argv[1] + '/ORDERS.DBF'):\n"
      "    sums[r['CUSTNO']] = sums.get(r['CUSTNO'], 0) + r['AMOUNT']\n"
      "got, cust, grand = {}, None, None\n"
      "for line in open(sys.argv[1] + '/../report.txt', encoding='utf-8', errors='replace'):\n"
      "    m = re.match(r'\\s*(C\\d{5}) ', line)\n"
      "    if m: cust = m.group(1)\n"
      "    if 'Customer total' in line: got[cust] = float(line.split()[-1])\n"
      "    if 'Grand total' in line: grand = float(line.split()[-1])\n"
      "bad = [c for c in sums if abs(sums[c] - got.get(c, -1)) > 0.005]\n"
      "print(len(got), 'groups', 'bad', bad, 'grand', grand is not None and abs(grand - sum(sums.values())) < 0.005)\n",
      Sample.string());
  EXPECT_EQ(Totals, "13 groups bad [] grand True\n") << PdfText;
  S.Xdo({"windowclose", Preview});
  ASSERT_TRUE(S.WaitForNoWindow("^Orders by Customer$"));

  // The chart of orders per month.
  ASSERT_TRUE(S.Settle(Main));
  Click(Main, kChartX, kButtonsTop);
  const std::string Chart = S.WaitForWindow("^Orders per Month$");
  ASSERT_FALSE(Chart.empty()) << "Chart opened no chart";
  ASSERT_TRUE(S.Settle(Chart));
  EXPECT_TRUE(S.Screenshot(Picture("chart.png")));

  // The debugger on the program Repeat Order runs. The chart closed and the first customer made
  // current (Ctrl+Home in the grid); Design from the state-switch window, then Debug Run from the
  // bar's menu: the program editor comes up beside the running forms.
  S.Xdo({"windowclose", Chart});
  ASSERT_TRUE(S.WaitForNoWindow("^Orders per Month$"));
  ASSERT_TRUE(S.Settle(Main));
  Click(Main, 100, kSecondCustomerRowY);
  EXPECT_TRUE(Changes(Main, 8, 40, 500, 250, [&] { S.Xdo({"key", "ctrl+Home"}); })) << "Ctrl+Home did not scroll";
  const std::string Expected = Python(
      "mine = [r for r in dbfread.DBF(sys.argv[1] + '/ORDERS.DBF') if r['CUSTNO'] == 'C00001']\n"
      "a = mine[-1]['AMOUNT'] if mine and mine[-1]['AMOUNT'] > 0 else 100\n"
      "b = [c['BALANCE'] for c in dbfread.DBF(sys.argv[1] + '/CUSTOMER.DBF') if c['CUSTNO'] == 'C00001'][0]\n"
      "print('%.15g %.2f' % (a, a + b))\n",
      Sample.string());
  const std::string Amount = Expected.substr(0, Expected.find(' '));
  ASSERT_TRUE(S.Settle(Main));
  Bar.clear();
  XSession::WaitFor([&] {
    Click(S.FindWindowBySize("qx20", 150, 260, 60), 44 + 2 * 52 + 25, 14);
    Bar = S.WaitForWindow("^Quorvex Version 2.2$", std::chrono::seconds(3));
    return !Bar.empty();
  });
  ASSERT_FALSE(Bar.empty()) << "Design brought no system bar";
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  ASSERT_TRUE(S.PressKey(Bar, "d"));
  std::string Editor;
  XSession::WaitFor([&] {
    if (const std::string Q = S.WaitForWindow("^QX 2.0 Message$", std::chrono::milliseconds(1)); !Q.empty())
      S.PressKey(Q, "Return");
    Editor = S.WaitForWindow("^Program Editor$", std::chrono::milliseconds(1));
    return !Editor.empty();
  });
  ASSERT_FALSE(Editor.empty()) << "Debug Run opened no program editor";
  S.Xdo({"windowmove", "--sync", Editor, "640", "560"});
  ASSERT_TRUE(S.Settle(Editor));
  const std::string RunMain = S.WaitForWindow("^Customers and Orders$");
  ASSERT_FALSE(RunMain.empty());
  // POSTORD, the last procedure of Main in the editor's tree (Init and End come first), shows its
  // text; a click on the line that sets the amount and F9 make it a breakpoint (green).
  ASSERT_TRUE(Changes(Editor, 120, 44, 400, 120, [&] {
    Click(Editor, 40, 54);
    S.Xdo({"key", "End"});
  })) << "the tree showed no procedure";
  const int AmountLineY = kEditorFirstLineY + kAmountLine * kEditorLineHeight;
  Click(Editor, 300, AmountLineY);
  S.Xdo({"key", "F9"});
  EXPECT_TRUE(XSession::WaitFor([&] { return PixelOf(Editor, kEditorEndX, AmountLineY) == "0 128 0"; }))
      << PixelOf(Editor, kEditorEndX, AmountLineY);
  // Repeat Order runs the program, which stops at the breakpoint (the line turns blue).
  S.Xdo({"windowactivate", "--sync", RunMain});
  Click(RunMain, kRepeatOrderX, kButtonsTop);
  ASSERT_TRUE(XSession::WaitFor([&] { return PixelOf(Editor, kEditorEndX, AmountLineY) == "0 0 255"; }))
      << "no stop at the breakpoint";
  // The watch window: nAmount in the first row, and in the second the amount the program should
  // take (the customer's last order, read from ORDERS.DBF), typed as a number. Before the line
  // runs, nAmount has no value and the two rows differ.
  std::string Watch;
  XSession::WaitFor([&] {
    S.Xdo({"windowactivate", "--sync", Editor});
    Click(Editor, 6 * 56 + 28, 20);
    Watch = S.WaitForWindow("^Watch Window$", std::chrono::seconds(3));
    return !Watch.empty();
  });
  ASSERT_FALSE(Watch.empty()) << "Watch showed no watch window";
  S.Xdo({"windowmove", "--sync", Watch, "60", "690"});
  ASSERT_TRUE(S.Settle(Watch));
  Click(Watch, 60, kWatchRowY);
  S.Xdo({"type", "--delay", "20", "nAmount"});
  S.Xdo({"key", "Return"});
  // Down adds the second row and moves the cell editor there.
  EXPECT_TRUE(Changes(Watch, 0, kWatchRowY - 12, 136, 2 * kWatchRowHeight, [&] { S.Xdo({"key", "Down"}); }));
  S.Xdo({"type", "--delay", "20", Amount});
  EXPECT_TRUE(Changes(Watch, kWatchValueX, kWatchRowY + kWatchRowHeight - 10, 150, 20, [&] {
    S.Xdo({"key", "Return"});
  })) << "the typed amount showed no value";
  EXPECT_NE(WatchValue(Watch, 0), WatchValue(Watch, 1));
  // Step over (F7): the amount's line runs and the program stops at the next one; nAmount now
  // shows the amount of the customer's last order, pixel for pixel what the typed number shows.
  ASSERT_TRUE(S.PressKey(Editor, "F7"));
  ASSERT_TRUE(XSession::WaitFor([&] {
    return PixelOf(Editor, kEditorEndX, AmountLineY + kEditorLineHeight) == "0 0 255";
  })) << "the step stopped nowhere";
  EXPECT_TRUE(XSession::WaitFor([&] { return WatchValue(Watch, 0) == WatchValue(Watch, 1); }, std::chrono::seconds(5)))
      << "nAmount does not show " << Amount;
  EXPECT_TRUE(S.Screenshot(Picture("debugger.png")));
  // Run (F2) goes on to the end: the order is posted with that amount and the balance follows.
  ASSERT_TRUE(S.PressKey(Editor, "F2"));
  const std::string Posted =
      "r = list(dbfread.DBF(sys.argv[1] + '/ORDERS.DBF'))[-1]\n"
      "c = [c for c in dbfread.DBF(sys.argv[1] + '/CUSTOMER.DBF') if c['CUSTNO'] == r['CUSTNO']]\n"
      "print('%.15g %.2f' % (r['AMOUNT'], c[0]['BALANCE']), r['CUSTNO'], r['ORDERNO'])\n";
  EXPECT_TRUE(XSession::WaitFor([&] {
    return Python(Posted, Sample.string()) == Expected.substr(0, Expected.size() - 1) + " C00001 40\n";
  })) << Python(Posted, Sample.string()) << " after " << Expected;

  // Quit: closing Main ends QX20 (a question to save is answered Yes), and nothing typed is lost.
  ASSERT_TRUE(S.PressKey(RunMain, "alt+F4"));
  ASSERT_TRUE(XSession::WaitFor([&] {
    if (const std::string Q = S.WaitForWindow("^QX 2.0 Message$", std::chrono::milliseconds(1)); !Q.empty())
      S.PressKey(Q, "Return");
    return XSession::Ended(Pid);
  })) << "QX20 did not end";
  EXPECT_NE(Python(Customers, Sample.string()).find("C00013,Nordlys Optikk,Bodo"), std::string::npos);

  // The form with the grid over 10,000 customers: a sample made with that many, QX20's start to
  // its Main against the sample's own start.
  const fs::path Big = Scratch.Dir() / "big";
  ASSERT_EQ(S.Run({std::string(QX_BIN_DIR) + "/sampleproject", std::string(QX_SOURCE_DIR) + "/examples/orders",
                   Big.string(), "--customers", "10000"}),
            0);
  pid_t BigPid = 0;
  const double BigMs = StartQX20(Big / "ORDERS.QXS", "^Customers and Orders$", BigPid);
  ASSERT_GT(BigMs, 0);
  EXPECT_TRUE(S.Screenshot(Picture("running_10000_customers.png")));
  Figures["start, QX20 to Main over 10,000 customers (ms)"] = std::to_string(int(BigMs));
  Figures["grid over 10,000 customers, beyond the sample's start (ms)"] = std::to_string(int(BigMs - StartMs));
  Figures["memory, QX20 over 10,000 customers (resident kB)"] = std::to_string(ResidentKb(BigPid));
  XSession::Stop(BigPid);

  std::ofstream Out(qx::test::PicturePath(Picture("figures.txt")));
  for (const auto& [Name, Value] : Figures) {
    Out << Name << ": " << Value << "\n";
    std::printf("%s: %s\n", Name.c_str(), Value.c_str());
  }
}

} // namespace
