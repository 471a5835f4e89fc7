// Completion of command-language names in the SQL editor: a dot typed after a
// dotted name (a form, then its components and object properties) lists the
// published properties and owned components of the object the name reaches.
#pragma once

#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/typinfo.h"

namespace qxsdw {

// The kinds of property the completion lists: integer, character, enumeration,
// float, short string, set, class, wide character, long string, wide string,
// variant and array (no events, records or interfaces).
constexpr uint32_t kCompletionKinds = 0x3EFE;

// The parts of a dotted path: "." and "->" separate them; empty parts are kept;
// a "." at the very end stays on the last part.
std::vector<std::string> SplitComponentPath(const std::string& Path);
// The object a path names, starting at an open designed form (name compared
// without case), through owned components or published object properties; nil
// when a part names neither.
TObject* ResolveComponentPath(const std::string& Path);
// The published properties of Instance's class whose kind bit is in Kinds (in
// the class's order), then, for a component, its owned components' names.
std::vector<std::string> ListMemberNames(TObject* Instance, uint32_t Kinds);

// The word before the caret of Text (caret at character index Index, the dot
// just typed before it): the text back to the last blank, without a leading
// "(" or "&(".
std::string WordBeforeCaret(const std::string& Text, int Index);

} // namespace qxsdw
