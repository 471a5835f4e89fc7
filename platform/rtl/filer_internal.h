// Shared between the reader, the writer and the fixup list; not a public header.
#pragma once

#include <string>
#include <vector>

#include "rtl/filer.h"

namespace filer_internal {

struct TIntConsts {
  PTypeInfo Type;
  TIdentToInt IdentToInt;
  TIntToIdent IntToIdent;
};
std::vector<TIntConsts>& IntConsts();
const TIntConsts* FindIntConsts(PTypeInfo T);

// A reference of Instance.Prop that waits for the root RootName (empty: Root itself) and the
// component Path inside it.
void AddGlobalFixup(TPersistent* Instance, PPropInfo Prop, TComponent* Root, const std::string& RootName,
                    const std::string& Path);

} // namespace filer_internal
