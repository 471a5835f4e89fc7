// Global forms (kind G): opened hidden with every project, never shown at run
// time, hidden instead of closed until the project closes, and linked into
// the designer of every other designed form, so that their components can be
// referred to from those forms.
#pragma once

#include <functional>

#include "forms/qxforms.h"

namespace qxshell {

// Posted by a global form to itself when a designed form was inserted
// (lParam that form): the global form links itself into its designer.
constexpr unsigned WM_QXLINKGLOBALFORM = 0x0400 + 209;

class TQXGlobalForm : public qxforms::TQXCustomForm {
  QX_CLASS(TQXGlobalForm, qxforms::TQXCustomForm)
  explicit TQXGlobalForm(TComponent* AOwner);
  ~TQXGlobalForm() override;

  bool Fixed() const { return FFixed; }
  void SetFixed(bool V) { FFixed = V; }
  // Linked once per life into the designers on the screen.
  bool Linked = false;
  // Set when the application's main form goes: a close request closes for real.
  bool ProjectClosing = false;

  void StartDesign() override;
  void PrepareContents(bool IsNew, bool ForDesign) override;
  void WndProc(TMessage& Message) override;
  // Acted on only while the form is designed: at run time it stays hidden.
  void SetVisible(bool V) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void HideForDesign(bool SaveChanges);
  bool FFixed = false;
};

// What the form designer does for a global form that is hidden: its caption
// board and its design container window go too. Filled by the designer.
struct TGlobalFormHooks {
  std::function<void(TCustomForm* Form)> HideDesignWindows;
};
TGlobalFormHooks& GlobalFormHooks();

// The state-change procedure of the global forms (registered with the kind).
void GlobalFormsStateChange(uint8_t OldState, uint8_t NewState, int Phase);

} // namespace qxshell
