// The family's header control: the class library's header (a row of sections
// the user sizes and clicks, each clamped into its width limits) with the
// family's published list; its sections are TQXHeaderSection items.
#pragma once

#include "ui/headercontrol.h"

namespace qxcontrols {

class TQXHeaderSection : public TCustomHeaderSection {
  QX_CLASS(TQXHeaderSection, TCustomHeaderSection)
  explicit TQXHeaderSection(TCollection* Collection) : TCustomHeaderSection(Collection) {}
};

class TQXHeaderControl : public TCustomHeaderControl {
  QX_CLASS(TQXHeaderControl, TCustomHeaderControl)
  explicit TQXHeaderControl(TComponent* AOwner);
  TQXHeaderSection* Section(int Index) const { return static_cast<TQXHeaderSection*>(Sections()->Items(Index)); }
};

} // namespace qxcontrols
