// What every automation object shares: the variants that carry objects and
// argument lists.
#include "dispatch/dispatch.h"

namespace qxdispatch {

Variant DispatchVariant(TDispatchRef Disp) { return Variant::FromInterface(std::move(Disp), varDispatch); }

TDispatchRef VariantDispatch(const Variant& V) {
  if (V.VarType() != varDispatch) return nullptr;
  return std::dynamic_pointer_cast<IDispatch>(V.AsInterface());
}

std::vector<Variant> ArgumentList(const Variant& Args) {
  if (Args.IsEmpty()) return {};
  if (!Args.IsArray()) return {Args};
  std::vector<Variant> out;
  for (int i = Args.ArrayLowBound(); i <= Args.ArrayHighBound(); ++i) out.push_back(Args.GetElement(i));
  return out;
}

} // namespace qxdispatch
