// Help requests: OnHelp handlers, the help file opened at a topic (seen through the opener),
// F1 on a control asking for the nearest topic up its parents.
#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "qtevents.h"
#include "uitest.h"

namespace {

struct HelpFiles {
  qx::test::ScratchDir scratch{"qxhelp"};
  std::string dir = scratch.Path(), html, pdf, txt;
  HelpFiles() {
    html = dir + "/my help.html";
    pdf = dir + "/guide.PDF";
    txt = dir + "/readme.txt";
    for (const std::string* f : {&html, &pdf, &txt}) std::ofstream(*f) << "help";
  }
};

// Catches the addresses instead of opening them.
struct Opened {
  std::vector<std::string> urls;
  bool answer = true;
  Opened() {
    HelpOpener = [this](const std::string& u) {
      urls.push_back(u);
      return answer;
    };
  }
  ~Opened() { HelpOpener = nullptr; }
};

struct THelpSink : TObject {
  std::function<bool(uint16_t, intptr_t, bool&)> fn;
  bool Help(uint16_t c, intptr_t d, bool& call) { return fn(c, d, call); }
};
THelpEvent OnHelpDo(std::function<bool(uint16_t, intptr_t, bool&)> f) {
  static std::vector<std::unique_ptr<THelpSink>> pool;
  pool.push_back(std::make_unique<THelpSink>());
  pool.back()->fn = std::move(f);
  return THelpEvent::Bind<&THelpSink::Help>(pool.back().get());
}

std::string FileUrl(const std::string& path) {
  std::string out = "file://";
  for (char c : path) out += c == ' ' ? std::string("%20") : std::string(1, c);
  return out;
}

} // namespace

TEST(Help, AddressesOfTopicsAndKeywords) {
  HelpFiles files;
  const std::string html = FileUrl(files.html), pdf = FileUrl(files.pdf), txt = FileUrl(files.txt);
  const char* key = "Print & preview";
  const char* jump = "JumpID(\"\",\"setup_page\")";
  struct Case {
    std::string file;
    uint16_t cmd;
    intptr_t data;
    std::string url;
  };
  const Case cases[] = {
      {files.html, HELP_CONTEXT, 120, html + "#120"},
      {files.html, HELP_CONTEXTPOPUP, 7, html + "#7"},
      {files.html, HELP_KEY, intptr_t(key), html + "?search=Print%20%26%20preview"},
      {files.html, HELP_PARTIALKEY, intptr_t(""), html},
      {files.html, HELP_COMMAND, intptr_t(jump), html + "#setup_page"},
      {files.html, HELP_CONTENTS, 0, html},
      {files.html, HELP_FINDER, 0, html},
      {files.pdf, HELP_CONTEXT, 5, pdf + "#nameddest=5"},
      {files.pdf, HELP_KEY, intptr_t(key), pdf + "#search=Print%20%26%20preview"},
      {files.txt, HELP_CONTEXT, 5, txt},
      {files.txt, HELP_KEY, intptr_t(key), txt},
      {files.html, HELP_QUIT, 0, ""},
      {files.dir + "/missing.html", HELP_CONTEXT, 1, ""},
      {files.dir, HELP_CONTENTS, 0, ""}, // a folder is no help file
      {"", HELP_CONTENTS, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpUrl(c.file, c.cmd, c.data), c.url) << c.file << " " << c.cmd;
  // The command numbers are the classic ones.
  EXPECT_EQ(HELP_CONTEXT, 1);
  EXPECT_EQ(HELP_QUIT, 2);
  EXPECT_EQ(HELP_CONTENTS, 3);
  EXPECT_EQ(HELP_FINDER, 11);
  EXPECT_EQ(HELP_KEY, 0x101);
  EXPECT_EQ(HELP_COMMAND, 0x102);
  EXPECT_EQ(HELP_PARTIALKEY, 0x105);
}

TEST(Help, ApplicationRequests) {
  InitApplication();
  HelpFiles files;
  Opened opened;
  Application->SetHelpFile(files.html);
  EXPECT_TRUE(Application->HelpContext(300));
  EXPECT_TRUE(Application->HelpKeyword("Totals"));
  EXPECT_TRUE(Application->HelpJump("intro"));
  EXPECT_TRUE(Application->HelpCommand(HELP_CONTENTS, 0));
  EXPECT_EQ(opened.urls, (std::vector<std::string>{FileUrl(files.html) + "#300", FileUrl(files.html) + "?search=Totals",
                                                   FileUrl(files.html) + "#intro", FileUrl(files.html)}));
  // The opener's failure is the answer.
  opened.answer = false;
  EXPECT_FALSE(Application->HelpContext(1));
  opened.answer = true;
  // A missing help file or none at all answers false and opens nothing.
  opened.urls.clear();
  Application->SetHelpFile(files.dir + "/gone.html");
  EXPECT_FALSE(Application->HelpContext(1));
  Application->SetHelpFile("");
  EXPECT_FALSE(Application->HelpKeyword("x"));
  EXPECT_TRUE(opened.urls.empty());
}

TEST(Help, OnHelpHandlersDecide) {
  InitApplication();
  HelpFiles files;
  Opened opened;
  Application->SetHelpFile(files.txt);
  std::vector<std::string> seen;
  // The handler answers and keeps the file closed.
  Application->OnHelp = OnHelpDo([&](uint16_t cmd, intptr_t data, bool& call) {
    seen.push_back("app " + std::to_string(cmd) + " " +
                   (cmd == HELP_KEY ? std::string(reinterpret_cast<const char*>(data)) : std::to_string(data)));
    call = false;
    return true;
  });
  EXPECT_TRUE(Application->HelpContext(9));
  EXPECT_TRUE(Application->HelpKeyword("Stock"));
  EXPECT_EQ(seen, (std::vector<std::string>{"app 1 9", "app 257 Stock"}));
  EXPECT_TRUE(opened.urls.empty());
  // A handler that lets the help go on: the file answers.
  Application->OnHelp = OnHelpDo([&](uint16_t, intptr_t, bool&) { return false; });
  EXPECT_TRUE(Application->HelpContext(9));
  EXPECT_EQ(opened.urls.size(), 1u);

  // The active form's handler and help file come first.
  TFormFixture f;
  f.form->SetHelpFile(files.pdf);
  f.form->Show();
  f.form->SetFocus();
  ASSERT_EQ(Screen->ActiveCustomForm(), f.form);
  opened.urls.clear();
  EXPECT_TRUE(Application->HelpContext(4));
  EXPECT_EQ(opened.urls, std::vector<std::string>{FileUrl(files.pdf) + "#nameddest=4"});
  int formCalls = 0;
  f.form->OnHelp = OnHelpDo([&](uint16_t, intptr_t, bool& call) {
    ++formCalls;
    call = false;
    return false;
  });
  EXPECT_FALSE(Application->HelpContext(4));
  EXPECT_EQ(formCalls, 1);
  EXPECT_EQ(opened.urls.size(), 1u);
  Application->OnHelp = nullptr;
  Application->SetHelpFile("");
}

TEST(Help, F1AsksForTheNearestTopic) {
  InitApplication();
  HelpFiles files;
  Opened opened;
  Application->SetHelpFile(files.html);
  TFormFixture f;
  auto* panel = new TPanel(f.form);
  panel->SetBounds(0, 0, 200, 100);
  panel->SetParent(f.form);
  TWinControl* inner = MakeBox(f.form, panel, "Inner", 10, 10);
  TWinControl* own = MakeBox(f.form, panel, "Own", 10, 40);
  TWinControl* outside = MakeBox(f.form, f.form, "Outside", 10, 150);
  own->SetHelpContext(77);
  panel->SetHelpContext(20);
  f.form->Show();
  auto pressF1 = [](TWinControl* c) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(c), &down);
  };
  struct Case {
    TWinControl* control;
    std::string url;
  };
  const Case cases[] = {
      {own, FileUrl(files.html) + "#77"}, {inner, FileUrl(files.html) + "#20"}, // from the panel it sits on
  };
  for (const Case& c : cases) {
    opened.urls.clear();
    pressF1(c.control);
    EXPECT_EQ(opened.urls, std::vector<std::string>{c.url}) << c.control->Name();
  }
  // No topic anywhere up the parents: nothing is asked.
  opened.urls.clear();
  pressF1(outside);
  EXPECT_TRUE(opened.urls.empty());
  // The form's own topic serves its direct children.
  f.form->SetHelpContext(5);
  pressF1(outside);
  EXPECT_EQ(opened.urls, std::vector<std::string>{FileUrl(files.html) + "#5"});
  // A key handler that takes F1 keeps the help closed.
  opened.urls.clear();
  own->OnKeyDown = OnKeyDo([](TObject*, uint16_t& k, TShiftState) {
    if (k == VK_F1) k = 0;
  });
  pressF1(own);
  EXPECT_TRUE(opened.urls.empty());
  // Forms publish their help file and handler.
  EXPECT_NE(GetPropInfo(TForm::StaticClass(), "HelpFile"), nullptr);
  EXPECT_NE(GetPropInfo(TForm::StaticClass(), "OnHelp"), nullptr);
  EXPECT_NE(GetPropInfo(TPanel::StaticClass(), "HelpContext"), nullptr);
  Application->SetHelpFile("");
}
