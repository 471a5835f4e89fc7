// The syntax-colouring editor against the plain rich edit: setting a 5,000-line SQL text, and a
// key typed inside a word of it.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/prgedt.h"
#include "rtl/classes.h"
#include "ui/forms.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

std::string SqlText(int Lines) {
  std::string T;
  for (int I = 0; I < Lines; ++I) {
    if (I) T += "\r\n";
    T += "SELECT name, price * 2 FROM items WHERE code = 'A" + std::to_string(I) +
         "' AND qty >= " + std::to_string(I % 97);
  }
  return T;
}

template <class Edit>
double SetTextMs(Edit& E, const std::string& T, int Rounds) {
  double Best = 1e30;
  for (int R = 0; R < Rounds; ++R) {
    E.SetText("");
    auto A = Clock::now();
    E.SetText(T);
    Best = std::min(Best, Ms(Clock::now() - A));
  }
  return Best;
}

// A letter typed inside the word "price" of the middle line, then taken back with Backspace
// (the time of the typed key alone is measured).
template <class Edit>
double KeyMs(Edit& E, int Pos) {
  CHARRANGE C{Pos, Pos};
  E.Perform(EM_EXSETSEL, 0, LPARAM(&C));
  auto A = Clock::now();
  E.Perform(WM_KEYDOWN, 'X', 0);
  E.Perform(WM_CHAR, 'x', 0);
  E.Perform(WM_KEYUP, 'X', 0);
  const double T = Ms(Clock::now() - A);
  E.Perform(WM_KEYDOWN, VK_BACK, 0);
  E.Perform(WM_CHAR, VK_BACK, 0);
  return T;
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  InitApplication();
  {
    TForm Form(nullptr);
    Form.SetBounds(0, 0, 800, 600);
    TRichEdit Plain(&Form);
    Plain.SetParent(&Form);
    Plain.SetWordWrap(true);
    Plain.SetPlainText(true);
    qxeditor::TSQLEdt Sql(&Form);
    Form.Show();
    const std::string T = SqlText(5000);
    // Batches of five settings each; on a loaded machine the best batch is the figure.
    double PlainSet = 1e30, SqlSet = 1e30;
    for (int Batch = 1; Batch <= 4; ++Batch) {
      const double P = SetTextMs(Plain, T, 5), S = SetTextMs(Sql, T, 5);
      std::printf("  batch %d: plain rich edit %.2f ms, TSQLEdt %.2f ms\n", Batch, P, S);
      PlainSet = std::min(PlainSet, P);
      SqlSet = std::min(SqlSet, S);
    }
    std::printf(
        "set 5,000 lines (%zu bytes), best batch: plain rich edit %.2f ms, TSQLEdt %.2f ms, ratio %.2f (limit 5)\n",
        T.size(), PlainSet, SqlSet, SqlSet / PlainSet);
    {
      // What the setting leaves to later: the colours of the first screen (50 lines; painting
      // reads them), and of the whole text (as when every line has been shown or read).
      size_t Screen = 0;
      for (int L = 0; L < 50 && Screen != std::string::npos; ++L) Screen = T.find('\n', Screen + 1);
      std::vector<double> First;
      for (int R = 0; R < 9; ++R) {
        Sql.SetText("");
        auto A = Clock::now();
        Sql.SetText(T);
        Sql.CharFormatAt(static_cast<int>(Screen));
        First.push_back(Ms(Clock::now() - A));
      }
      const double SqlFirst = Median(First);
      std::vector<double> All;
      for (int R = 0; R < 9; ++R) {
        Sql.SetText("");
        Sql.SetText(T);
        auto A = Clock::now();
        Sql.CharFormatAt(static_cast<int>(T.size()) - 1);
        All.push_back(Ms(Clock::now() - A));
      }
      qxeditor::TMSSQLParser P(nullptr);
      P.OnToken = [](std::string_view, int, void*, std::vector<int>& E, bool) { E.clear(); };
      std::string Out;
      auto A = Clock::now();
      P.Parse(T, Out, std::nullopt, nullptr);
      const double ParseMs = Ms(Clock::now() - A);
      std::printf(
          "TSQLEdt set with the first screen coloured (median): %.2f ms, %.2f times the plain set\n"
          "colouring the whole text after setting it (median): %.2f ms (the tokenizer alone %.2f ms)\n",
          SqlFirst, SqlFirst / PlainSet, Median(All), ParseMs);
    }
    // The keys: the editor's text coloured through to its end, as after scrolling through it.
    Plain.SetText(T);
    Sql.SetText(T);
    Sql.CharFormatAt(static_cast<int>(T.size()) - 1);
    const int Pos = static_cast<int>(T.find("price", T.size() / 2)) + 2;
    // The two edits take turns, so that both see the same machine; the medians of 51 keys.
    std::vector<double> PlainKeys, SqlKeys;
    for (int R = 0; R < 51; ++R) {
      PlainKeys.push_back(KeyMs(Plain, Pos));
      SqlKeys.push_back(KeyMs(Sql, Pos));
    }
    const double PlainKey = Median(PlainKeys), SqlKey = Median(SqlKeys);
    std::printf("key inside a word (median): plain rich edit %.3f ms, TSQLEdt %.3f ms, ratio %.2f (limit 3)\n",
                PlainKey, SqlKey, SqlKey / PlainKey);
  }
  DoneApplication();
  return 0;
}
