// The printer and paper size editors over the application's printer object.
#include "integration/printeredit.h"

#include "rtl/sysutils.h"
#include "ui/printers.h"

namespace qxintegration {

// Offers printer names and paper sizes as drop-down lists for properties and turns the chosen text
// into the stored value. The two editors share this flag: TPrinterEditor sets it whenever its
// value is read or written, and TPaperSizeEditor reads it to choose between the fixed table and
// the current printer's own papers. The paper list therefore depends on the printer property
// handled last. Paper sizes are stored as numeric codes, with names used for display and input.
bool NoDefaultPrinter = true;

namespace {

// Stored in the property as it stands and compared with exact case, so it is data as well as a
// caption.
constexpr const char* kNone = "None";

struct TFixedPaper {
  const char* Name;
  int Code;
};
// The papers without a printer, in list order; offered in the order of kOffered.
constexpr TFixedPaper kFixedPapers[] = {{"A3", DMPAPER_A3},    {"A4", DMPAPER_A4}, {"A5", DMPAPER_A5},
                                        {"B4", DMPAPER_B4},    {"B5", DMPAPER_B5}, {"Letter", DMPAPER_LETTER},
                                        {"User", DMPAPER_USER}};
// Each name here must also be in kFixedPapers, or SetValue would refuse the choice. Case may
// differ: "LETTER" finds "Letter" through SameText.
constexpr const char* kOffered[] = {"A4", "LETTER", "B4", "A5", "A3", "B5", "USER"};

// The current printer's papers; raises when there is no printer to ask.
std::vector<TPaperInfo> PrinterPapers() {
  TPrinter* printer = Printer();
  if (printer->PrinterIndex() < 0) throw EPrinter("There is no default printer currently selected");
  return printer->PaperList();
}

// A paper name as the printer reports it: at most 64 characters, up to its first zero character.
std::string PaperName(const std::string& Name) {
  std::string n = Name.substr(0, Name.find('\0'));
  return n.size() > 64 ? n.substr(0, 64) : n;
}

} // namespace

// ---- TPaperSizeEditor ---------------------------------------------------------------------------

TPropertyAttributes TPaperSizeEditor::GetAttributes() const {
  return {paValueList, paSortList, paReadOnly, paRevertable};
}

void TPaperSizeEditor::Initialize() {
  if (!FNames) FNames = std::make_unique<TStringList>();
  if (!FCodes) FCodes = std::make_unique<TStringList>();
  // Names and codes are paired by index, so sorting either list would join names to the wrong
  // codes.
  FNames->SetSorted(false);
  FCodes->SetSorted(false);
}

std::string TPaperSizeEditor::GetValue() const {
  int64_t code = GetOrdValueAt(0);
  // Zero means no paper size; it shows as blank, and SetValue writes it back for an empty text.
  if (code == 0) return "";
  if (NoDefaultPrinter) {
    for (const TFixedPaper& p : kFixedPapers)
      if (p.Code == code) return p.Name;
    return "";
  }
  for (const TPaperInfo& p : PrinterPapers())
    if (p.Code == code) return PaperName(p.Name);
  return "";
}

void TPaperSizeEditor::FillFixed() const {
  for (const TFixedPaper& p : kFixedPapers) {
    FNames->Add(p.Name);
    FCodes->Add(IntToStr(p.Code));
  }
}

void TPaperSizeEditor::GetValues(const std::function<void(const std::string&)>& Proc) const {
  // The lists are made on first use, and the cast is needed because this method is const.
  if (!FNames) const_cast<TPaperSizeEditor*>(this)->Initialize();
  FNames->Clear();
  FCodes->Clear();
  std::vector<TPaperInfo> papers;
  // Tells a failed query from a printer that answers with no papers: just the former falls back to
  // the fixed table.
  bool asked = false;
  if (!NoDefaultPrinter) {
    try {
      papers = PrinterPapers();
      asked = true;
    } catch (const Exception&) {}
  }
  if (!asked) {
    FillFixed();
    for (const char* name : kOffered) Proc(name);
    return;
  }
  for (const TPaperInfo& p : papers) {
    // A printer may list two of its sizes under one code (11x17 and Tabloid): the first serves.
    if (FCodes->IndexOf(IntToStr(p.Code)) >= 0) continue;
    FNames->Add(PaperName(p.Name));
    FCodes->Add(IntToStr(p.Code));
    Proc(PaperName(p.Name));
  }
}

void TPaperSizeEditor::SetValue(const std::string& Value) {
  if (Value.empty()) {
    SetOrdValue(0);
    return;
  }
  // Called for its side effect of filling both lists; the names it offers are dropped.
  if (!FNames || FNames->Count() == 0) GetValues([](const std::string&) {});
  for (int i = 0; i < FNames->Count(); ++i)
    if (SameText(FNames->Get(i), Value)) {
      SetOrdValue(StrToInt(FCodes->Get(i)));
      return;
    }
  throw EPropertyError("Invalid property value");
}

// ---- TPrinterEditor -----------------------------------------------------------------------------

TPropertyAttributes TPrinterEditor::GetAttributes() const {
  return {paValueList, paSortList, paReadOnly, paRevertable};
}

std::string TPrinterEditor::GetValue() const {
  std::string name = GetStrValueAt(0);
  // Reading the value also updates the flag: "None" sets it, any other text resets it.
  NoDefaultPrinter = name == kNone;
  return name;
}

void TPrinterEditor::GetValues(const std::function<void(const std::string&)>& Proc) const {
  std::vector<std::string> names;
  try {
    TStrings* printers = Printer()->Printers();
    // Names are gathered before any is offered, so a failure part way leaves just "None" in the
    // list.
    for (int i = 0; i < printers->Count(); ++i) names.push_back(printers->Get(i));
  } catch (const Exception&) { names.clear(); }
  for (const std::string& n : names) Proc(n);
  Proc(kNone);
}

void TPrinterEditor::SetValue(const std::string& Value) {
  if (Value != kNone) {
    NoDefaultPrinter = false;
    TPrinter* printer = Printer();
    TStrings* printers = printer->Printers();
    for (int i = 0; i < printers->Count(); ++i)
      if (printers->Get(i) == Value) {
        printer->SetPrinterIndex(i);
        break;
      }
  } else {
    NoDefaultPrinter = true;
  }
  SetStrValue(Value);
}

} // namespace qxintegration
