/*
 * Writes the Pascal unit that belongs to a form or data module, either as new text or as an update
 * of the unit already on disk. WriteUnit makes one writer, whose Run takes the names from the
 * root, loads an existing unit, collects components, units and event handlers, then builds or
 * updates the lines and saves them. FLines holds the text throughout, and FUpdate, set by Load,
 * decides which path the later steps take. An update changes the first uses clause and the
 * component fields; handler declarations and bodies go into a new unit only.
 */
#include "kit/frmtopas.h"

#include <algorithm>
#include <cctype>

#include "design/propedit.h"
#include "rtl/sysutils.h"
#include "qxfw/rtiform.h"
#include "kit/fixdfm.h"
#include "kit/kitstart.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TFormToPas, "FrmToPas")

namespace {

// The start of a new unit's uses clause; CollectUses appends component units that are not among
// these.
const std::vector<std::string> kFixedUses = {"Windows",  "Messages", "SysUtils", "Classes",
                                             "Graphics", "Controls", "Forms",    "Dialogs"};

// The cast matters because isalnum is undefined for negative values, which a plain char can hold.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether Text stands in Line as a whole identifier (case ignored), before any "//".
bool HoldsIdentifier(const std::string& Line, const std::string& Text) {
  if (Text.empty()) return false;
  std::string line = LowerCase(Line), text = LowerCase(Text);
  size_t slashes = line.find("//");
  for (size_t p = line.find(text); p != std::string::npos && p < slashes; p = line.find(text, p + 1)) {
    // A neighbouring character rules a match out only where Text itself has an identifier
    // character at that edge. Button1 is not found in "Button10: TButton", since a 0 follows it,
    // and the search then goes on one character further.
    bool before = p == 0 || !IsIdentChar(line[p - 1]) || !IsIdentChar(text.front());
    size_t end = p + text.size();
    bool after = end >= line.size() || !IsIdentChar(line[end]) || !IsIdentChar(text.back());
    if (before && after) return true;
  }
  return false;
}

// Walks a line for comment delimiters; Closer holds the delimiter that ends the open comment.
// A delimiter between single quotes does not count. Answers whether the line ended a comment.
bool ScanComments(const std::string& Line, std::string& Closer) {
  bool closed = false;
  bool quoted = false;
  for (size_t i = 0; i < Line.size(); ++i) {
    char c = Line[i];
    // Inside a comment only its own closer counts, so quotes, "//" and other openers are passed
    // over. Closer outlives the call: "a { b" leaves "}" in it, and a next line "c } d" clears it
    // and answers true.
    if (!Closer.empty()) {
      if (Line.compare(i, Closer.size(), Closer) == 0) {
        i += Closer.size() - 1;
        Closer.clear();
        closed = true;
      }
      continue;
    }
    if (c == '\'') {
      // A doubled quote inside a string toggles twice and so leaves the state as it was.
      quoted = !quoted;
    } else if (!quoted) {
      if (Line.compare(i, 2, "//") == 0) break;
      if (c == '{') {
        Closer = "}";
      } else if (Line.compare(i, 2, "(*") == 0) {
        Closer = "*)";
        // Steps over the star, so that "(*)" is not taken as opened and closed at once.
        ++i;
      }
    }
  }
  return closed;
}

std::string Join(const std::vector<std::string>& Items, const std::string& Separator) {
  std::string out;
  for (size_t i = 0; i < Items.size(); ++i) out += (i ? Separator : std::string()) + Items[i];
  return out;
}

bool Contains(const std::vector<std::string>& Items, const std::string& Item) {
  return std::any_of(Items.begin(), Items.end(), [&](const std::string& s) { return SameText(s, Item); });
}

// The unit names of every uses clause of the lines.
std::vector<std::string> UsedUnits(const std::vector<std::string>& Lines) {
  std::vector<std::string> units;
  for (size_t i = 0; i < Lines.size(); ++i) {
    // Joins lines until the semicolon, then cuts at commas. "uses Forms, Unit1 in 'Unit1.pas';"
    // gives Forms and Unit1.
    if (!TFormToPas::IsWordLine(Lines[i], "uses")) continue;
    std::string text = Lines[i].substr(Lines[i].find("uses") + 4);
    for (size_t j = i + 1; text.find(';') == std::string::npos && j < Lines.size(); ++j) text += " " + Lines[j];
    text = text.substr(0, text.find(';'));
    size_t start = 0;
    while (start <= text.size()) {
      size_t comma = text.find(',', start);
      std::string entry = Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      size_t blank = entry.find_first_of(" \t"); // "Unit1 in 'Unit1.pas'"
      if (!entry.empty()) units.push_back(entry.substr(0, blank));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return units;
}

// Cuts a declaration line at blanks when it is 78 characters or longer.
void AddSplit(std::vector<std::string>& Lines, const std::string& Text, const std::string& First,
              const std::string& Further) {
  // The indents are added after the split, so a finished line can be longer than a piece by the
  // width of its indent.
  std::vector<std::string> pieces = TFormToPas::SplitLine(Text, ' ');
  for (size_t i = 0; i < pieces.size(); ++i) Lines.push_back((i ? Further : First) + pieces[i]);
}

} // namespace

// ---- Text operations ----

bool TFormToPas::IsWordLine(const std::string& Line, const std::string& Word) {
  // Case counts here, unlike in FindLine. The word must be the whole trimmed line, start the line
  // before a blank, or stand between two blanks: "  private" and "    procedure Foo;" match, while
  // "  end;" does not match "end". Only the first occurrence in the line is tried.
  if (Trim(Line) == Word) return true;
  if (Line.rfind(Word + " ", 0) == 0) return true;
  size_t p = Line.find(Word);
  if (p != std::string::npos && p > 0 && Line[p - 1] == ' ' && p + Word.size() < Line.size() &&
      Line[p + Word.size()] == ' ')
    return true;
  return Line == " " + Word;
}

int TFormToPas::FindLine(const std::string& Text, const std::vector<std::string>& Lines, int From, int To) {
  std::string closer;
  To = std::min<int>(To, int(Lines.size()));
  for (int i = 0; i < To; ++i) {
    bool inside = !closer.empty();
    bool closes = ScanComments(Lines[i], closer);
    if (i < From || (inside && !closes)) continue;
    if (HoldsIdentifier(Lines[i], Text)) return i;
  }
  return -1;
}

// Cuts Text into trimmed pieces of at most 77 characters, each cut falling just after a separator
// where possible, so a comma stays at the end of its line. With 100 characters and the last usable
// comma at index 70, the first piece has 71 characters and 29 remain to be trimmed. Empty text
// still gives one empty piece.
std::vector<std::string> TFormToPas::SplitLine(const std::string& Text, char Separator) {
  const size_t kPiece = 77;
  std::vector<std::string> pieces;
  std::string rest = Text;
  while (rest.size() > kPiece) {
    size_t cut;
    if (rest[kPiece - 1] == Separator) {
      cut = kPiece;
    } else {
      size_t last = rest.rfind(Separator, kPiece - 1);
      // No separator in the first 77 characters: a hard cut, so that the split always advances.
      cut = last == std::string::npos || last == 0 ? kPiece : last + 1;
    }
    std::string piece = Trim(rest.substr(0, cut));
    if (!piece.empty()) pieces.push_back(piece);
    rest = rest.substr(cut);
  }
  std::string last = Trim(rest);
  if (!last.empty() || pieces.empty()) pieces.push_back(last);
  return pieces;
}

// Each parameter is added with a closing "; " and the last one is trimmed afterwards. A procedure
// gives "Button1Click(Sender: TObject);", a function something like "Ask(Data: Integer ):
// Boolean;". Without parameters the brackets stay, as in "Run();".
std::string TFormToPas::BuildDeclaration(const std::string& Name, const TMethodTypeData& Method) {
  std::string params;
  for (const TMethodParam& p : Method.Params) {
    if (p.Flags.Contains(pfVar)) params += "var ";
    if (p.Flags.Contains(pfConst)) params += "const ";
    params += p.ParamName + ": " + (p.Flags.Contains(pfArray) ? "array of " : "") + p.TypeName + "; ";
  }
  if (Method.MethodKind == mkFunction) {
    // The parameter text keeps the blank after its last parameter.
    if (!params.empty()) params.erase(params.size() - 2, 1);
    return Name + "(" + params + "): " + Method.ResultType + ";";
  }
  if (!params.empty()) params.erase(params.size() - 2);
  return Name + "(" + params + ");";
}

// ---- Writing a unit ----

void TFormToPas::WriteUnit(TComponent* Root, TRTIDesigner* Designer) {
  // Each call uses a fresh writer, so no lines or flags carry over from one unit to the next.
  if (!Root) return;
  TFormToPas writer;
  writer.Run(Root, Designer);
}

void TFormToPas::Run(TComponent* Root, TRTIDesigner* Designer) {
  FRoot = Root;
  FDesigner = Designer;
  FRootName = Root->Name();
  if (auto* load = dynamic_cast<TRTLoadForm*>(Root)) {
    std::string file = ExtractFileName(load->FileName());
    // The unit name ends at the first dot but the extension starts at the last: "Main.old.dfm"
    // gives unit Main and extension ".dfm".
    FUnitName = file.substr(0, file.find('.'));
    FFolder = ExtractFilePath(load->FileName());
    FClassName = load->FileClassName();
    // The directive names the form file as it is spelled: file names differ by case here.
    size_t dot = file.rfind('.');
    if (dot != std::string::npos && dot > 0) FFormFileExt = file.substr(dot);
    // The class the file's form derives from: its ancestor file's class, else a form or a data module.
    if (load->AncestorForm())
      FParentClassName = load->AncestorForm()->FileClassName();
    else
      FParentClassName = load->DataModuleView ? "TDataModule" : "TForm";
  } else {
    FUnitName = Root->ClassType()->UnitName();
    FFolder = KitWorkFolder();
    FClassName = Root->ClassName();
    FParentClassName = Root->ClassParent() ? Root->ClassParent()->ClassName() : "TComponent";
  }
  // File names are appended directly to the folder. An empty folder stays empty, as a slash alone
  // would mean the root directory.
  if (!FFolder.empty() && FFolder.back() != '/') FFolder += '/';
  // Load has to come first, because it sets FUpdate. CollectComponents then looks for missing
  // units only in an update, and CollectUses builds a full list only for a new unit. Both need the
  // component list, which CollectComponents fills.
  Load();
  CollectComponents();
  CollectUses();
  CollectDeclarations();
  if (FUpdate)
    UpdateUnit();
  else
    BuildNewUnit();
  Write();
}

void TFormToPas::Load() {
  std::string file = UnitFileName();
  if (!::FileExists(file)) return;
  TStringList text;
  text.LoadFromFile(file);
  for (int i = 0; i < text.Count(); ++i) FLines.push_back(text.Strings(i));
  // Copied before the lines may be cleared below, so the backup has the old text in either case.
  FOldLines = FLines;
  FUpdate = true;
  FBackup = true;
  // A unit that does not name the class is not this form's: a fresh unit, the old text kept in the backup.
  if (FindLine(FClassName, FLines, 0, int(FLines.size()) - 1) < 0) {
    FLines.clear();
    FUpdate = false;
  }
}

void TFormToPas::CollectComponents() {
  for (int i = 0; i < FRoot->ComponentCount(); ++i) {
    TComponent* c = FRoot->Components(i);
    if (std::string(c->ClassName()) == "TRTCompContainer") continue;
    FComponents.push_back(c);
  }
  if (!FUpdate) return;
  std::vector<std::string> used = UsedUnits(FLines);
  for (TComponent* c : FComponents) {
    std::string unit = c->ClassType()->UnitName();
    if (!unit.empty() && !Contains(used, unit) && !Contains(FMissingUses, unit)) FMissingUses.push_back(unit);
  }
}

void TFormToPas::CollectUses() {
  if (FUpdate) return;
  FUses = kFixedUses;
  for (TComponent* c : FComponents) {
    std::string unit = c->ClassType()->UnitName();
    if (!unit.empty() && !Contains(FUses, unit)) FUses.push_back(unit);
  }
}

// Events that share a handler give the same declaration, which must appear once in the class. The
// comparison ignores case, as Pascal does.
void TFormToPas::AddDeclaration(const std::string& Declaration) {
  if (!Contains(FDeclarations, Declaration)) FDeclarations.push_back(Declaration);
}

std::string TFormToPas::MethodKeyword(const std::string& Declaration) {
  // A handler that returns a value is a function: its declaration ends with "): Type;".
  size_t close = Declaration.rfind(')');
  return close != std::string::npos && Declaration.compare(close, 2, "):") == 0 ? "function " : "procedure ";
}

void TFormToPas::CollectDeclarations() {
  // Without a designer no handlers are collected, and a new unit then has fields but no event
  // methods.
  if (!FDesigner) return;
  // The root's own events first, then those of its components.
  std::vector<TComponent*> owners{FRoot};
  owners.insert(owners.end(), FComponents.begin(), FComponents.end());
  auto* designed = dynamic_cast<TRTIForm*>(FRoot);
  for (TComponent* c : owners) {
    GetComponentProperties({c}, tkMethods, [&](TPropertyEditorPtr editor) {
      PPropInfo prop = editor->GetPropInfo();
      if (!prop) return;
      std::string handler = editor->GetValue();
      // The root's own events: the editor looks for the handler in the root's owner.
      TMethod method = GetMethodProp(c, prop);
      // The method's name is looked up in the root only if the method is bound to the root object.
      // Going through TObject gives the address in the form used for the comparison with Data.
      if (handler.empty() && method.Code && method.Data == static_cast<void*>(static_cast<TObject*>(FRoot)))
        handler = FRoot->MethodName(method.Code);
      // A designed form keeps its handlers as method items, not as code.
      if (handler.empty() && designed)
        if (TMethodItem* item = designed->FindItemFor(c, prop->Name)) handler = item->Name;
      if (handler.empty()) return;
      AddDeclaration(BuildDeclaration(handler, GetMethodTypeData(prop->TypeFn())));
    });
  }
}

void TFormToPas::BuildNewUnit() {
  std::vector<std::string>& l = FLines;
  l = {"unit " + FUnitName + ";", "", "interface", "", "uses"};
  std::string uses = Join(FUses, ", ") + ";";
  // Splitting at commas keeps each unit name whole and leaves the comma at the line's end.
  for (const std::string& piece : SplitLine(uses, ',')) l.push_back("  " + piece);
  l.insert(l.end(), {"", "type", "  " + FClassName + " = class(" + FParentClassName + ")"});
  for (TComponent* c : FComponents) l.push_back("    " + c->Name() + ": " + c->ClassName() + ";");
  for (const std::string& d : FDeclarations) AddSplit(l, MethodKeyword(d) + d, "    ", "      ");
  l.insert(l.end(),
           {"  private", "    { Private declarations }", "  public", "    { Public declarations }", "  end;", "", "var",
            "  " + FRootName + ": " + FClassName + ";", "", "implementation", "", "{$R *" + FFormFileExt + "}", ""});
  for (const std::string& d : FDeclarations) {
    // The body repeats the class declaration with the class name in front, such as "procedure
    // TForm1.Button1Click(Sender: TObject);", so both come from the same FDeclarations entry.
    AddSplit(l, MethodKeyword(d) + FClassName + "." + d, "", "  ");
    l.insert(l.end(), {"begin", "", "end;", ""});
  }
  l.push_back("end.");
}

void TFormToPas::UpdateUnit() {
  std::vector<std::string>& l = FLines;
  // Units the new components need, at the first uses clause.
  if (!FMissingUses.empty()) {
    int at = -1;
    for (size_t i = 0; i < l.size() && at < 0; ++i)
      if (IsWordLine(l[i], "uses")) at = int(i);
    if (at >= 0) {
      // The trailing comma joins the new names to those already there. For a missing ExtCtrls,
      // "uses Forms;" becomes "uses", "  ExtCtrls," and " Forms;" on three lines, which is why the
      // word is first moved to a line of its own.
      std::vector<std::string> pieces = SplitLine(Join(FMissingUses, ", ") + ", ", ',');
      if (Trim(l[at]) != "uses") {
        l[at].erase(l[at].find("uses"), 4);
        l.insert(l.begin() + at, "uses");
      }
      for (const std::string& piece : pieces) l.insert(l.begin() + at + 1, "  " + piece);
    }
  }
  // Searched only now, since the lines inserted for the units shift the class down.
  int classLine = FindLine(FClassName, l, 0, int(l.size()));
  // Searched afresh at each call because inserted fields move the line. A unit without one is
  // treated as interface to its end.
  auto implementationLine = [&] {
    for (int i = int(l.size()) - 1; i >= 0; --i)
      if (IsWordLine(l[i], "implementation")) return i;
    return int(l.size());
  };
  if (classLine < 0) return;
  // Fields of new components, after the last field line that names a present one.
  int impl = implementationLine();
  int insertAt = classLine + 1;
  std::vector<TComponent*> missing;
  for (TComponent* c : FComponents) {
    int found = FindLine(c->Name(), l, classLine + 1, impl);
    if (found < 0)
      missing.push_back(c);
    else
      insertAt = std::max(insertAt, found + 1);
  }
  // Every field goes in at the same index, so several new ones end up in reverse order.
  for (TComponent* c : missing) l.insert(l.begin() + insertAt, "    " + c->Name() + ": " + c->ClassName() + ";");
  // Fields of deleted components (and empty lines) before the first method, visibility or end line.
  impl = implementationLine();
  std::vector<int> stale;
  for (int i = classLine + 1; i < impl; ++i) {
    const std::string& line = l[i];
    if (IsWordLine(line, "procedure") || IsWordLine(line, "function") || IsWordLine(line, "private") ||
        IsWordLine(line, "protected") || IsWordLine(line, "public") || IsWordLine(line, "published"))
      break;
    std::string trimmed = Trim(line);
    if (trimmed == "end" || trimmed.rfind("end;", 0) == 0) break; // a class without sections ends here
    if (line.find('(') != std::string::npos) continue;
    // The text before the colon is taken as the field name: "Button9: TButton;" is stale once no
    // component is called Button9. An empty line gives an empty name and goes too, while lines
    // with a bracket or a comment ahead of the colon stay.
    std::string name = Trim(line.substr(0, line.find(':')));
    if (name.find('{') != std::string::npos || name.find("//") != std::string::npos) continue;
    bool current =
        std::any_of(FComponents.begin(), FComponents.end(), [&](TComponent* c) { return SameText(c->Name(), name); });
    if (!current) stale.push_back(i);
  }
  // Erased from the bottom up, so the indices still to come remain valid.
  for (auto it = stale.rbegin(); it != stale.rend(); ++it) l.erase(l.begin() + *it);
}

void TFormToPas::Write() {
  std::string unitFile = FFolder + FUnitName + ".PAS", backupFile = FFolder + FUnitName + "._PA";
  std::vector<std::string> header = {"//--------------- Modified on: " + DateTimeToStr(Now()) + " -------------------",
                                     "// Framix Convert form to DFM and PAS"};
  if (FBackup) header.push_back("// Backup File: " + backupFile);
  header.push_back("// Created File: " + unitFile);
  header.push_back("//-----------------------------------------------------------------------");
  header.push_back("");
  // The header goes above whatever the lines hold, so repeated updates stack their headers, the
  // newest on top. FindLine passes over these lines, as their text follows "//".
  FLines.insert(FLines.begin(), header.begin(), header.end());
  TStringList text;
  text.LineBreak = "\n";
  for (const std::string& line : FLines) text.Add(line);
  text.SaveToFile(UnitFileName());
  // The backup is written from the lines that Load kept in memory, so it does not matter that the
  // unit file has already been replaced.
  if (FBackup) {
    TStringList old;
    old.LineBreak = "\n";
    for (const std::string& line : FOldLines) old.Add(line);
    old.SaveToFile(BackupFileName());
  }
}

} // namespace qxkit
