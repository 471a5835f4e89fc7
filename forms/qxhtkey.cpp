// The short-cut registry: per form, the controls that registered a hot-key
// handler, asked from the last registration to the first; and the input
// method memory.
#include "forms/qxhtkey.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "forms/qxpanel.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxprjoptions.h"
#include "ui/forms.h"

namespace qxforms {

namespace {

struct TRegistration {
  TShortCutHandler Handler;
  TComponent* Control;
};

// Receives the free notification of every registered control.
class TNewComponent : public TComponent {
  QX_CLASS(TNewComponent, TComponent)
  explicit TNewComponent(TComponent* AOwner) : TComponent(AOwner) {}
  std::function<void(TComponent*)> OnRemove;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && OnRemove) OnRemove(AComponent);
  }
};

// The form whose short cuts a form's keys reach: a panel's modal dialog stands
// for the form the panel came from.
TCustomForm* HomeForm(TCustomForm* Form) {
  while (auto* dialog = dynamic_cast<TModalForm*>(Form)) {
    if (!dialog->OwnerForm || dialog->OwnerForm == Form) break;
    Form = dialog->OwnerForm;
  }
  return Form;
}

class TShortCutFormList {
 public:
  TShortCutFormList() : FWatcher(new TNewComponent(nullptr)) {
    FWatcher->OnRemove = [this](TComponent* C) { Removed(C); };
  }
  ~TShortCutFormList() { FWatcher->Free(); }

  struct TEntry {
    TCustomForm* Form;
    std::vector<TRegistration> Items;
  };
  TEntry* Find(TCustomForm* Form) {
    for (auto& e : FEntries)
      if (e.Form == Form) return &e;
    return nullptr;
  }
  void Register(TShortCutHandler Handler, TComponent* Control) {
    TCustomForm* form = HomeForm(qxfw::GetOwningForm(Control));
    if (!form) return;
    TEntry* e = Find(form);
    if (!e) {
      FEntries.push_back({form, {}});
      e = &FEntries.back();
      form->FreeNotification(FWatcher);
    }
    for (auto& r : e->Items)
      if (r.Control == Control) {
        r.Handler = Handler;
        return;
      }
    e->Items.push_back({Handler, Control});
    Control->FreeNotification(FWatcher);
  }
  void Unregister(TComponent* C) {
    auto it = std::find_if(FEntries.begin(), FEntries.end(), [C](const TEntry& e) { return e.Form == C; });
    if (it != FEntries.end()) {
      FEntries.erase(it);
      return;
    }
    for (auto e = FEntries.begin(); e != FEntries.end(); ++e) {
      auto r = std::find_if(e->Items.begin(), e->Items.end(), [C](const TRegistration& x) { return x.Control == C; });
      if (r == e->Items.end()) continue;
      e->Items.erase(r);
      if (e->Items.empty()) FEntries.erase(e);
      return;
    }
  }
  bool Dispatch(TCustomForm* Form, uint16_t Key, TShiftState Shift, int Mode) {
    if (!Form || !Form->KeyPreview()) return false;
    TEntry* e = Find(Form);
    if (!e) return false;
    TShortCut sc = ShortCut(Key, Shift);
    bool answer = false;
    // A handler may register or unregister: walk a copy.
    std::vector<TRegistration> items = e->Items;
    for (auto r = items.rbegin(); r != items.rend(); ++r) {
      if (!Eligible(r->Control)) continue;
      answer = r->Handler(r->Control, sc, Mode);
      if (Mode != scmAct && answer) return true;
    }
    return answer;
  }

 private:
  static bool Eligible(TComponent* C) {
    auto* control = dynamic_cast<TControl*>(C);
    if (!control) return true;
    for (TControl* c = control; c; c = c->Parent())
      if (!c->Enabled()) return false;
    TCustomForm* form = HomeForm(GetParentForm(control));
    // While a panel's dialog is active its form's short cuts stay live.
    return Screen && form && form == HomeForm(Screen->ActiveCustomForm());
  }
  void Removed(TComponent* C) { Unregister(C); }
  TNewComponent* FWatcher;
  std::vector<TEntry> FEntries;
};

QX_IMPLEMENT_CLASS(TNewComponent, "QXHtKey")

std::unique_ptr<TShortCutFormList>& Registry() {
  static std::unique_ptr<TShortCutFormList> r;
  return r;
}
bool& Finished() {
  static bool f = false;
  return f;
}

} // namespace

void RegisterShortCut(TShortCutHandler Handler, TComponent* Control) {
  if (Finished() || !Handler || !Control) return;
  if (!Registry()) Registry() = std::make_unique<TShortCutFormList>();
  Registry()->Register(Handler, Control);
}

void UnregisterShortCuts(TComponent* FormOrControl) {
  if (Finished() || !Registry() || !FormOrControl) return;
  Registry()->Unregister(FormOrControl);
}

bool FormShortCutKeyDown(TCustomForm* Form, uint16_t Key, TShiftState Shift) {
  if (Finished() || !Registry()) return false;
  if (Registry()->Dispatch(Form, Key, Shift, scmExclusive)) return false;
  return Registry()->Dispatch(Form, Key, Shift, scmAct);
}

bool ControlShortCutKeyDown(TControl* Control, uint16_t Key, TShiftState Shift) {
  if (Finished() || !Registry() || !Control) return false;
  TCustomForm* form = HomeForm(GetParentForm(Control));
  if (Registry()->Dispatch(form, Key, Shift, scmExclusive)) return false;
  return Registry()->Dispatch(form, Key, Shift, scmQuery);
}

int ShortCutCount(TCustomForm* Form) {
  if (!Registry()) return 0;
  auto* e = Registry()->Find(Form);
  return e ? int(e->Items.size()) : 0;
}

void FinishShortCuts() {
  Registry().reset();
  Finished() = true;
}

// ---- Input methods -----------------------------------------------------------------------------

std::string TQXImeManager::LocaleIme() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "C";
}

std::vector<std::string> TQXImeManager::InstalledImes() const {
  std::vector<std::string> list;
  if (Screen)
    for (int i = 0; i < Screen->Imes()->Count(); ++i) list.push_back(Screen->Imes()->Get(i));
  if (list.empty()) list.push_back(LocaleIme());
  return list;
}

void TQXImeManager::SetImeName(const std::string& Name) {
  auto list = InstalledImes();
  if (std::find(list.begin(), list.end(), Name) != list.end()) FImeName = Name;
}

std::string TQXImeManager::ImeForEntry(bool CE) const {
  if (!CE) return "";
  if (!FImeName.empty()) return FImeName;
  auto list = InstalledImes();
  if (qxfw::TPrjOptionsMan* o = qxfw::GetProjectOptions())
    if (std::find(list.begin(), list.end(), o->DefaultIme) != list.end()) return o->DefaultIme;
  return list.empty() ? "" : list.front();
}

TQXImeManager& ImeManager() {
  static TQXImeManager m;
  return m;
}

} // namespace qxforms
