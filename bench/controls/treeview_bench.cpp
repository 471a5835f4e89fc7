// Tree view timings, run by hand: build/bin/treeview_bench (QT_QPA_PLATFORM=offscreen)
// A 20,000-line outline loaded with SetString against the same nodes added with AddChild
// (bound: 1.5 times); the nodes saved in their stored form and read back, 20,000 against
// 10,000 (bound: 2.2 times, so that the work grows linearly). Each for a tree three levels
// deep and for a flat one; every figure is the best of 25 runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "controls/qxtreeview.h"
#include "rtl/classes.h"
#include "ui/forms.h"

using qxcontrols::TQXTreeView;

namespace {

// The level of line I: every 100th line starts a top-level node, the line after every 10th a
// child of it, the others are grandchildren; a flat outline has only top-level lines.
int LevelOf(int I, bool Flat) { return Flat || I % 100 == 0 ? 0 : I % 10 == 1 ? 1 : 2; }

std::string Outline(int N, bool Flat) {
  std::string s;
  for (int i = 0; i < N; ++i) {
    s.append(size_t(LevelOf(i, Flat)), '\t');
    s += "Node " + std::to_string(i) + "\r\n";
  }
  return s;
}

double Best(const std::function<void()>& Run) {
  double best = 1e9;
  for (int k = 0; k < 25; ++k) {
    auto t0 = std::chrono::steady_clock::now();
    Run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void AddNodes(TQXTreeView& Tv, int N, bool Flat) {
  TTreeNodes* items = Tv.Items();
  items->BeginUpdate();
  items->Clear();
  TTreeNode* last[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < N; ++i) {
    const int level = LevelOf(i, Flat);
    last[level] = items->AddChild(level ? last[level - 1] : nullptr, "Node " + std::to_string(i));
  }
  items->EndUpdate();
}

double SaveAndLoad(TQXTreeView& Tv, int N, bool Flat) {
  AddNodes(Tv, N, Flat);
  return Best([&] {
    TMemoryStream m;
    Tv.Items()->WriteData(&m);
    m.SetPosition(0);
    Tv.Items()->ReadData(&m);
  });
}

} // namespace

int main() {
  InitApplication();
  bool ok = true;
  for (bool flat : {false, true}) {
    TQXTreeView tv(nullptr);
    const std::string text = Outline(20000, flat);
    const double add = Best([&] { AddNodes(tv, 20000, flat); });
    const double set = Best([&] { tv.SetString(text, 0, 0, -1); });
    if (tv.ItemCount() != 20000 || tv.ReadString() != text) {
      std::printf("the outline did not come back\n");
      return 1;
    }
    const double s10 = SaveAndLoad(tv, 10000, flat), s20 = SaveAndLoad(tv, 20000, flat);
    std::printf("%s tree: AddChild 20,000 %.1f ms, SetString 20,000 %.1f ms (%.2f times, bound 1.5)\n",
                flat ? "flat" : "three-level", add * 1e3, set * 1e3, set / add);
    std::printf("%s tree: save and load 10,000 %.1f ms, 20,000 %.1f ms (%.2f times, bound 2.2)\n",
                flat ? "flat" : "three-level", s10 * 1e3, s20 * 1e3, s20 / s10);
    ok = ok && set / add <= 1.5 && s20 / s10 <= 2.2;
  }
  std::printf(ok ? "within the bounds\n" : "OUT OF BOUNDS\n");
  return ok ? 0 : 1;
}
