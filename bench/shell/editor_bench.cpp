// The syntax-colouring editor against the plain rich edit: setting a 5,000-line SQL text, and a
// key typed inside a word of it.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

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
double KeyMs(Edit& E, int Pos, int Rounds) {
  double Total = 0;
  for (int R = 0; R < Rounds; ++R) {
    CHARRANGE C{Pos, Pos};
    E.Perform(EM_EXSETSEL, 0, LPARAM(&C));
    auto A = Clock::now();
    E.Perform(WM_KEYDOWN, 'X', 0);
    E.Perform(WM_CHAR, 'x', 0);
    E.Perform(WM_KEYUP, 'X', 0);
    Total += Ms(Clock::now() - A);
    E.Perform(WM_KEYDOWN, VK_BACK, 0);
    E.Perform(WM_CHAR, VK_BACK, 0);
  }
  return Total / Rounds;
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
      // Where the editor's time goes: the tokenizer alone, and reading and setting the coloured
      // document (as the edit writes it).
      qxeditor::TMSSQLParser P(nullptr);
      P.OnToken = [](std::string_view, int, void*, std::vector<int>& E, bool) { E.clear(); };
      std::string Out;
      auto A = Clock::now();
      P.Parse(T, Out, std::nullopt, nullptr);
      const double ParseMs = Ms(Clock::now() - A);
      TRichDocument Doc;
      Sql.SetPlainText(false);
      TMemoryStream Written;
      Sql.Lines()->SaveToStream(&Written);
      Sql.SetPlainText(true);
      const std::string Rtf(static_cast<const char*>(Written.Memory()), static_cast<size_t>(Written.Size()));
      A = Clock::now();
      ReadRichText(Rtf, TRichCharFormat(), Doc);
      const double ReadMs = Ms(Clock::now() - A);
      A = Clock::now();
      Plain.SetDocument(Doc);
      const double DocMs = Ms(Clock::now() - A);
      A = Clock::now();
      P.StatesAround(T, static_cast<int>(T.size() / 2));
      const double StateMs = Ms(Clock::now() - A);
      std::printf(
          "  of which: tokenizer %.1f ms, rich text reader %.1f ms (%zu bytes, %zu runs), SetDocument %.1f ms; "
          "state in the middle %.1f ms\n",
          ParseMs, ReadMs, Rtf.size(), Doc.Runs.size(), DocMs, StateMs);
    }
    const int Pos = static_cast<int>(T.find("price", T.size() / 2)) + 2;
    const double PlainKey = KeyMs(Plain, Pos, 50), SqlKey = KeyMs(Sql, Pos, 50);
    std::printf("key inside a word: plain rich edit %.3f ms, TSQLEdt %.3f ms, ratio %.2f (limit 3)\n", PlainKey, SqlKey,
                SqlKey / PlainKey);
  }
  DoneApplication();
  return 0;
}
