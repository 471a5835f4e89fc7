// The ActiveX control host of stored forms. No ActiveX control can be hosted
// on this platform (no registry, no COM type libraries): the host keeps the
// control's CLSID and its saved state ("ControlData") as they were read and
// writes them back unchanged, paints the "ActiveXControl" placeholder, and
// answers the language's late-bound calls with "OLEObject Not Active!".
#pragma once

#include <string>

#include "host/controlevents.h"
#include "rtl/classes.h"
#include "rtl/variants.h"
#include "ui/controls.h"

namespace qxcontrols {

// The hosted control's events: ten values passed by reference.
QX_EVENT(TVOCEvent, void(Variant& V0, Variant& V1, Variant& V2, Variant& V3, Variant& V4, Variant& V5, Variant& V6,
                         Variant& V7, Variant& V8, Variant& V9));

class TQXOleControl : public TCustomControl {
  QX_CLASS(TQXOleControl, TCustomControl)
  explicit TQXOleControl(TComponent* AOwner);

  const std::string& CLSID() const { return FCLSID; }
  // A new identifier clears the texts bound to the control's events. While the form loads it is
  // kept as read (with the saved state); at run time no control can be made: "Unknown GUID" goes
  // to the application's exception handler and the host stays empty.
  void SetCLSID(const std::string& V);
  const std::string& Configuration() const { return FConfiguration; }
  void SetConfiguration(const std::string& V) { FConfiguration = V; }
  // The saved state of the hosted control as read from the form.
  const std::string& ControlData() const { return FControlData; }

  // Removes the language texts bound to VOCEvent00 .. VOCEvent19 and the eight standard events.
  void ClearEventBindings();
  // Late-bound access: no control is ever active here.
  Variant GetPropertyByName(const std::string& Name);
  void SetPropertyByName(const std::string& Name, const Variant& Value);
  void CallMethod(const std::string& Name, uint16_t Flags, const Variant& Args, bool TestOnly);
  void CallFunction(const std::string& Name, uint16_t Flags, Variant& Result, const Variant& Args, bool TestOnly);

  TVOCEvent VOCEvent00, VOCEvent01, VOCEvent02, VOCEvent03, VOCEvent04, VOCEvent05, VOCEvent06, VOCEvent07, VOCEvent08,
      VOCEvent09, VOCEvent10, VOCEvent11, VOCEvent12, VOCEvent13, VOCEvent14, VOCEvent15, VOCEvent16, VOCEvent17,
      VOCEvent18, VOCEvent19;

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Paint() override;

 private:
  std::string FCLSID;
  std::string FConfiguration = "Customize";
  std::string FControlData;
};

// The host's event object: a text bound to VOCEvent00 .. VOCEvent19 gets the ten values as
// by-reference parameters of their own types and leaves its values in them.
class TQXOleEventObj : public qxhost::TQXWinControlEventObj {
  QX_CLASS(TQXOleEventObj, qxhost::TQXWinControlEventObj)
  explicit TQXOleEventObj(TComponent* Component) : qxhost::TQXWinControlEventObj(Component) {}
  bool GetEventHandler(const std::string& Name, TMethod& Code) override;
  template <int N>
  void VOCEvent(Variant& V0, Variant& V1, Variant& V2, Variant& V3, Variant& V4, Variant& V5, Variant& V6, Variant& V7,
                Variant& V8, Variant& V9) {
    Run(N, {&V0, &V1, &V2, &V3, &V4, &V5, &V6, &V7, &V8, &V9});
  }

 private:
  void Run(int Index, const std::vector<Variant*>& Values);
};

} // namespace qxcontrols
