/*
 * Cuts the word before the caret out of query text, finds the live object that a path names and
 * lists that object's members. A path is split into parts; the first is matched against the active
 * forms, the later ones against owned components and then class properties. The functions share no
 * state, and a path that can't be followed gives null.
 */
#include "sqlwindow/sqlcompletion.h"

#include <algorithm>

#include "forms/qxforms.h"
#include "rtl/sysutils.h"

namespace qxsdw {

// Splits at "." and "->", so "Form1.Query1->Owner" gives three parts. A trailing "->" adds an
// empty last part, but a trailing "." stays in the text: "Form1." is one part.
std::vector<std::string> SplitComponentPath(const std::string& Path) {
  std::vector<std::string> Parts;
  std::string Part;
  for (size_t I = 0; I < Path.size(); ++I) {
    const bool Last = I + 1 == Path.size();
    const char C = Path[I];
    if (C == '.' && !Last) {
      Parts.push_back(Part);
      Part.clear();
    } else if (C == '-' && !Last && Path[I + 1] == '>') {
      Parts.push_back(Part);
      Part.clear();
      ++I;
      if (I + 1 == Path.size()) {
        Parts.push_back("");
        return Parts;
      }
    } else {
      Part += C;
      if (Last) {
        Parts.push_back(Part);
        Part.clear();
      }
    }
  }
  return Parts;
}

TObject* ResolveComponentPath(const std::string& Path) {
  qxforms::TQXActiveFormList* Forms = qxforms::ActiveFormList();
  if (!Forms) return nullptr;
  const std::vector<std::string> Parts = SplitComponentPath(Path);
  if (Parts.empty()) return nullptr;
  TObject* Current = nullptr;
  for (int I = 0; I < Forms->GetCount() && !Current; ++I)
    if (SameText(Forms->GetForm(I)->Name(), Parts[0])) Current = Forms->GetForm(I);
  for (size_t K = 1; K < Parts.size() && Current; ++K) {
    // An owned component wins over a property of the same name.
    if (auto* C = dynamic_cast<TComponent*>(Current))
      if (TComponent* Owned = C->FindComponent(Parts[K])) {
        Current = Owned;
        continue;
      }
    PPropInfo P = GetPropInfo(Current, Parts[K]);
    Current = P && P->Kind() == tkClass ? GetObjectProp(Current, P) : nullptr;
  }
  return Current;
}

// Kinds holds one bit per property kind and filters only the properties; named components are
// added whatever it holds.
std::vector<std::string> ListMemberNames(TObject* Instance, uint32_t Kinds) {
  std::vector<std::string> Names;
  if (!Instance) return Names;
  for (PPropInfo P : GetPropList(Instance->ClassType()))
    if (Kinds & (1u << static_cast<unsigned>(P->Kind()))) Names.push_back(P->Name);
  if (auto* C = dynamic_cast<TComponent*>(Instance))
    for (int I = 0; I < C->ComponentCount(); ++I)
      if (!C->Components(I)->Name().empty()) Names.push_back(C->Components(I)->Name());
  return Names;
}

// Index counts in the trimmed text, and the character just before it is left out: "a = &(Form1."
// with Index 12 gives "Form1".
std::string WordBeforeCaret(const std::string& RawText, int Index) {
  const std::string Text = Trim(RawText);
  Index = std::clamp(Index, 0, static_cast<int>(Text.size()));
  int Start = 1;
  for (int P = Index; P >= 1; --P)
    if (Text[static_cast<size_t>(P - 1)] == ' ') {
      Start = P;
      break;
    }
  std::string Word = Trim(Text.substr(static_cast<size_t>(Start - 1), static_cast<size_t>(std::max(0, Index - Start))));
  if (Word.rfind("&(", 0) == 0)
    Word.erase(0, 2);
  else if (Word.rfind("(", 0) == 0)
    Word.erase(0, 1);
  return Trim(Word);
}

} // namespace qxsdw
