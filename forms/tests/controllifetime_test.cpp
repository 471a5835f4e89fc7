// The family's buttons, memo and combo box call the user's events in the
// middle of their own key and mouse handling; a handler that frees the
// control, its parent or its form ends the handling there.
#include <gtest/gtest.h>

#include "forms/qxactivebar.h"
#include "forms/qxbutton.h"
#include "forms/qxcombo.h"
#include "forms/qxmemo.h"
#include "forms/qxmpage.h"
#include "formstest.h"
#include "qx/freeprobe.h"
#include "ui/forms.h"
#include "ui/panel.h"

using namespace qxforms;

namespace {

struct TFreeingHandlers : TObject {
  TObject* target = nullptr;
  void Key(TObject*, uint16_t&, TShiftState) { target->Free(); }
  void KeyPress(TObject*, char&) { target->Free(); }
  void Mouse(TObject*, TMouseButton, TShiftState, int, int) { target->Free(); }
  void Notify(TObject*) { target->Free(); }
};

enum class TKind { ButtonDown, ButtonUp, MemoDown, MemoKeyDown, MemoKeyPress, ComboEnterKey, PageTabClick, ItemClick };
const char* const kNames[] = {"button mouse down",    "button mouse up",      "memo mouse down",
                              "memo key down",        "memo key press",       "combo box Enter key",
                              "multi-page tab click", "active bar item click"};

TEST(ControlLifetime, FamilyHandlersFreeControlParentOrForm) {
  formstest::Host();
  TFreeingHandlers handlers;
  for (int victim = 0; victim < 3; ++victim)
    for (TKind kind : {TKind::ButtonDown, TKind::ButtonUp, TKind::MemoDown, TKind::MemoKeyDown, TKind::MemoKeyPress,
                       TKind::ComboEnterKey, TKind::PageTabClick, TKind::ItemClick}) {
      SCOPED_TRACE(std::string(kNames[int(kind)]) + " frees the " +
                   (victim == 0   ? "control"
                    : victim == 1 ? "panel"
                                  : "form"));
      auto* form = new qx::test::TFreeProbe<TForm>(nullptr, 0);
      form->SetBounds(10, 10, 400, 300);
      auto* panel = new qx::test::TFreeProbe<TPanel>(form);
      panel->SetParent(form);
      panel->SetBounds(5, 5, 380, 280);
      TControl* control = nullptr;
      const TKeyEvent key = TKeyEvent::Bind<&TFreeingHandlers::Key>(&handlers);
      const TMouseEvent mouse = TMouseEvent::Bind<&TFreeingHandlers::Mouse>(&handlers);
      switch (kind) {
        case TKind::ButtonDown:
        case TKind::ButtonUp: {
          auto* b = new qx::test::TFreeProbe<TQXBitBtn>(form);
          (kind == TKind::ButtonDown ? b->OnMouseDown : b->OnMouseUp) = mouse;
          control = b;
          break;
        }
        case TKind::MemoDown:
        case TKind::MemoKeyDown:
        case TKind::MemoKeyPress: {
          auto* m = new qx::test::TFreeProbe<TQXMemo>(form);
          if (kind == TKind::MemoDown) m->OnMouseDown = mouse;
          if (kind == TKind::MemoKeyDown) m->OnKeyDown = key;
          if (kind == TKind::MemoKeyPress) m->OnKeyPress = TKeyPressEvent::Bind<&TFreeingHandlers::KeyPress>(&handlers);
          control = m;
          break;
        }
        case TKind::ComboEnterKey: {
          auto* c = new qx::test::TFreeProbe<TQXCombo>(form);
          c->SetEnterExit(true);
          c->OnKeyDown = key;
          control = c;
          break;
        }
        case TKind::PageTabClick: {
          auto* m = new qx::test::TFreeProbe<TQXMultiPage>(form);
          m->SetParent(panel);
          m->Pages()->Add("Two");
          m->SetPageIndex(0);
          m->OnChange = TNotifyEvent::Bind<&TFreeingHandlers::Notify>(&handlers);
          control = m;
          break;
        }
        case TKind::ItemClick: {
          auto* i = new qx::test::TFreeProbe<TActiveItem>(form);
          i->OnClick = TNotifyEvent::Bind<&TFreeingHandlers::Notify>(&handlers);
          control = i;
          break;
        }
      }
      control->SetParent(panel);
      control->SetBounds(5, 5, 150, 60);
      handlers.target = victim == 0   ? static_cast<TObject*>(control)
                        : victim == 1 ? static_cast<TObject*>(panel)
                                      : static_cast<TObject*>(form);
      form->Show();
      LPARAM at = MAKELPARAM(10, 10);
      if (kind == TKind::PageTabClick) {
        auto* m = static_cast<TQXMultiPage*>(control);
        m->RefreshTab();
        const TTabOutline second = m->Outlines()[1];
        at = MAKELPARAM((second[1].X + second[2].X) / 2, m->TabSetRect().Top + 10);
      }
      switch (kind) {
        case TKind::ButtonDown:
        case TKind::MemoDown: control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at); break;
        case TKind::PageTabClick: control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at); break;
        case TKind::ButtonUp:
        case TKind::ItemClick:
          control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
          control->Perform(WM_LBUTTONUP, 0, at);
          break;
        case TKind::MemoKeyDown: control->Perform(WM_KEYDOWN, VK_INSERT, 0); break;
        case TKind::MemoKeyPress: control->Perform(WM_CHAR, 'a', 0); break;
        case TKind::ComboEnterKey: control->Perform(WM_KEYDOWN, VK_RETURN, 0); break;
      }
      EXPECT_EQ(qx::test::FreedProbes(), victim + 1);
      if (victim < 2) form->Free();
      Application->ProcessMessages();
      qx::test::ReleaseFreedProbes();
    }
}

} // namespace
