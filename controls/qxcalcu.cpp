// The calculator: its keys' arithmetic, the window with its buttons, keyboard
// and display drag, and the menu command that opens it.
#include "controls/qxcalcu.h"

#include <charconv>
#include <cmath>

#include "qxfw/qxdialogform.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/editnotify.h"

namespace qxcontrols {

namespace {

// Implements a pocket calculator as a state machine without windows and a form that drives it. FA
// holds the left operand and running result, FX the current operand, FPending the operator waiting
// for it, and FDigits the entry being typed. Buttons and keys call the state's methods, and the
// form then copies label, memory mark and operator sign to the screen with UpdateView. An empty
// FDisplay means that no new operand has arrived, which Evaluate relies on. At most one window is
// opened through the menu command, tracked by a static pointer that the form sets and clears
// itself.
constexpr long double kOverflow = 1e11L;
// Matches the nine decimals that NumberText can show: anything smaller counts as zero.
constexpr long double kTiny = 1e-9L;

void CalculatorRows(const qxfw::TAddMessageRow& Add) { Add(0, "Caption", "Calculator"); }
const qxfw::TMessageSectionRegistrar calculatorSection("Calculator", kCalculatorSection, CalculatorRows);

// The entry's text as a number ("." is always the decimal point).
long double ValueOf(const std::string& Text) {
  // Stays 0 when the text holds no number, because from_chars leaves its target alone on failure.
  // It also rejects a leading plus, hence the skip below.
  double v = 0;
  const char* first = Text.data();
  const char* last = first + Text.size();
  if (first != last && *first == '+') ++first;
  std::from_chars(first, last, v);
  return v;
}

// The digits of a shown value: at most nine decimals, cut to eleven characters.
std::string NumberText(long double V) {
  // The sign is dropped here and added by the callers. The cut truncates: 1234.5678912345 becomes
  // "1234.567891".
  std::string text = FormatFloat("0.#########", double(std::fabs(V)));
  if (text.size() > 11) text.resize(11);
  return text;
}

// The one open calculator, or null; kept in a function so that it is set up on first use.
TQXCalcuForm*& TheCalculator() {
  static TQXCalcuForm* form = nullptr;
  return form;
}

void Beep() { MessageBeep(1000); }

} // namespace

// ---- TCalcuState -------------------------------------------------------------------------------------

void TCalcuState::Reset() {
  FError = false;
  FPending = opNone;
  FX = FA = 0;
  FSign.clear();
  FDigits.clear();
  FDisplay.clear();
  FLabel = "0";
  FImage = "NONE";
}

// FError makes the digit, operator and memory keys return at once; only Reset clears it.
void TCalcuState::Fail() {
  FLabel = "ERROR";
  if (OnBeep) OnBeep();
  FError = true;
}

void TCalcuState::Show(long double V) {
  FSign = V < 0 ? "-" : "";
  FDigits = NumberText(V);
  // Twelve characters are a sign and eleven digits or point.
  FDisplay = (FSign + FDigits).substr(0, 12);
  FLabel = FDisplay;
}

// A fresh entry with nothing pending drops the old result. After 2 + 3 = FA is 5; typing 7 sets it
// to 0, so that X^2 squares the 7 and not the 5.
void TCalcuState::StartRule() {
  if (FDigits.empty() && FPending == opNone) FA = 0;
}

void TCalcuState::Digit(char D) {
  if (FError) return;
  StartRule();
  if (D == '0') {
    // Leading zeros collapse into one, while "0." keeps taking zeros.
    if (FDigits.empty() || FDigits == "0")
      FDigits = "0";
    else if (FDigits.size() < 11)
      FDigits += '0';
    FDisplay = (FSign + FDigits).substr(0, 12);
    FLabel = FDisplay;
    FX = ValueOf(FDisplay);
    return;
  }
  // The lone zero gives way to the digit: 0 then 5 is "5", not "05".
  if (FDigits == "0") FDigits.clear();
  if (FDigits.size() < 11) FDigits += D;
  FDisplay = (FSign + FDigits).substr(0, 12);
  FLabel = FDigits;
  FX = ValueOf(FDigits);
}

void TCalcuState::Point() {
  if (FError) return;
  StartRule();
  // A point typed first becomes "0."; a second point, or one after eleven characters, is ignored.
  if (FDigits.empty())
    FDigits = "0.";
  else if (FDigits.find('.') == std::string::npos && FDigits.size() < 11)
    FDigits += '.';
  FDisplay = (FSign + FDigits).substr(0, 12);
  FLabel = FDisplay;
  FX = ValueOf(FDisplay);
}

void TCalcuState::BackSpace() {
  // A computed result has empty FDigits, so only an entry being typed can be shortened.
  if (FDigits.empty()) return;
  if (FDigits.size() == 1) {
    FDigits = "0";
    FSign.clear();
  } else {
    FDigits.pop_back();
  }
  FDisplay = (FSign + FDigits).substr(0, 12);
  FLabel = FDisplay;
  FX = ValueOf(FDisplay);
}

// Applies Op to FA and FX and leaves the result in FA and on the label. With opNone the entry
// simply becomes the left operand.
void TCalcuState::Evaluate(uint8_t Op) {
  // Without a new operand nothing is computed, so in 2 + * 3 = the second operator just replaces
  // the first and the result is 6.
  if (FDisplay.empty()) return;
  switch (Op) {
    case opAdd: FA += FX; break;
    case opSubtract: FA -= FX; break;
    case opMultiply: FA *= FX; break;
    case opDivide:
      if (FX == 0) {
        Fail();
        return;
      }
      FA /= FX;
      break;
    default: FA = FX; break;
  }
  if (std::fabs(FA) >= kOverflow) {
    Fail();
    return;
  }
  // Clears rounding residue: 0.1 + 0.2 - 0.3 leaves a remainder far below 1e-9 and shows 0.
  if (std::fabs(FA) < kTiny) FA = 0;
  Show(FA);
  // Must follow Show, which fills these fields again. Emptying them lets the next digit start a
  // new entry and stops the operand from being applied twice; FLabel keeps the result visible.
  FX = 0;
  FSign.clear();
  FDigits.clear();
  FDisplay.clear();
}

void TCalcuState::Operator(uint8_t Op) {
  if (FError) return;
  static const char* const images[] = {"ADD", "DEC", "MUL", "DIV"};
  // Op is the index, so only the four operators may be passed, numbered in the order of this
  // table; opNone may not.
  FImage = images[Op];
  // The waiting operator runs before the new one is stored, so keys work strictly left to right: 2
  // + 3 * 4 = gives 20.
  Evaluate(FPending);
  FPending = Op;
}

void TCalcuState::Equals() {
  if (FError) return;
  Evaluate(FPending);
  FImage = "NONE";
  // FA survives, so an operator pressed next carries on from the result.
  FPending = opNone;
}

void TCalcuState::Percent() {
  if (FError || FDigits.empty()) return;
  FImage = "NONE";
  // A hundredth of the entry itself, not a share of FA: 200 * 5 % shows 10.
  FX *= 0.01L;
  Evaluate(FPending);
  FPending = opNone;
}

// Squares the operand FX while an operator waits, otherwise the result in FA, or the entry when FA
// is 0. 3 + 4 X^2 = therefore gives 19.
void TCalcuState::Square() {
  if (FError) return;
  if (FPending != opNone) {
    if (FX == 0) return;
    FX *= FX;
    if (FX >= kOverflow) {
      Fail();
      return;
    }
    if (std::fabs(FX) < kTiny) FX = 0;
    FSign.clear();
    Show(FX);
  } else {
    if (FA == 0) FA = FX;
    if (FA == 0) return;
    FA *= FA;
    if (FA >= kOverflow) {
      Fail();
      return;
    }
    // FX gets the result too, because a following Evaluate with opNone copies FX into FA.
    FX = std::fabs(FA) < kTiny ? 0 : FA;
    FSign.clear();
    Show(FA);
  }
  // Only the digits go: typing starts a new number, while the filled FDisplay still lets Evaluate
  // use FX.
  FDigits.clear();
}

void TCalcuState::SquareRoot() {
  if (FError || FA < 0 || FX < 0 || FM < 0) return;
  if (FPending != opNone) {
    if (FX == 0) return;
    FX = std::sqrt(FX);
    if (std::fabs(FX) < kTiny) FX = 0;
    Show(FX);
  } else {
    if (FA == 0) FA = FX;
    if (FA == 0) return;
    FA = std::sqrt(FA);
    if (std::fabs(FA) < kTiny) FA = 0;
    // Kept equal for the same reason as in Square.
    FX = FA;
    Show(FA);
  }
  FDigits.clear();
  FSign.clear();
}

void TCalcuState::SignChange() {
  if (FError) return;
  if (FPending != opNone) {
    if (FX == 0) return;
    // Chosen from the old sign, before FX is negated below.
    FSign = FX > 0 ? "-" : "";
    FDigits = NumberText(FX);
    FDisplay = FSign + FDigits;
    FLabel = FDisplay;
    FX = -FX;
    FDigits.clear();
    return;
  }
  if (FA == 0) FA = FX;
  if (FA > 0) {
    FLabel = "-" + FLabel;
    FA = -FA;
  } else if (FA < 0) {
    FA = -FA;
    Show(FA);
    FSign.clear();
  }
  // FA now carries the value. With FDisplay empty, Evaluate does not overwrite it with FX: 5 +/- +
  // 3 = gives -2.
  FX = 0;
  FDigits.clear();
  FDisplay.clear();
}

void TCalcuState::MemoryAdd(bool Subtract) {
  if (FError) return;
  // Reads the label, so memory takes the number as shown: 2 / 3 adds 0.666666667.
  const long double v = ValueOf(FLabel);
  FM = Subtract ? FM - v : FM + v;
  if (std::fabs(FM) < kOverflow)
    FMemoryShown = true;
  else
    Fail();
}

void TCalcuState::MemoryClear() {
  if (FError) return;
  FM = 0;
  FMemoryShown = false;
}

void TCalcuState::MemoryRecall() {
  if (FError) return;
  Show(FM);
  FDigits.clear();
  FSign.clear();
  // With nothing pending the recalled number also replaces the old result, which Square and
  // SignChange would otherwise pick up.
  if (FPending == opNone) FA = FM;
  FX = FM;
}

// Returns whether the character belongs to the calculator, even if the state then ignores it
// because of an error.
bool TCalcuState::Key(char C) {
  switch (C) {
    case '+': Operator(opAdd); return true;
    case '-': Operator(opSubtract); return true;
    case '*': Operator(opMultiply); return true;
    case '/': Operator(opDivide); return true;
    case '.': Point(); return true;
    case 'c':
    case 'C':
    case 27: Reset(); return true;
    case 8: BackSpace(); return true;
    case 13: Equals(); return true;
    default:
      if (C >= '0' && C <= '9') {
        Digit(C);
        return true;
      }
      return false;
  }
}

// ---- TQXCalcuForm ------------------------------------------------------------------------------------

namespace {

// Name becomes the button's component name, by which ButtonClick picks the action, so both must
// change together. A null Name leaves a gap in the grid.
struct TKeyRow {
  const char* Name;
  const char* Caption;
};
// Five columns, six rows.
const TKeyRow kKeys[] = {
    {"BMR", "MR"},       {"BMC", "MC"},      {"BMPLUS", "M+"}, {"BMMINUS", "M-"}, {"BOFF", "OFF"}, {"BX2", "X^2"},
    {"BSQRT", "\u221a"}, {"BPERCENT", "%"},  {"BSIGN", "+/-"}, {"BC", "C"},       {"B7", "7"},     {"B8", "8"},
    {"B9", "9"},         {"BDIVI", "/"},     {"BBACK", "<-"},  {"B4", "4"},       {"B5", "5"},     {"B6", "6"},
    {"BMULT", "*"},      {nullptr, nullptr}, {"B1", "1"},      {"B2", "2"},       {"B3", "3"},     {"BMINU", "-"},
    {nullptr, nullptr},  {"B0", "0"},        {"BDOT", "."},    {"BEQ", "="},      {"BPLUS", "+"},  {nullptr, nullptr},
};

// The operator picture: the sign it stands for drawn on a small bitmap.
void DrawOperatorImage(TImage* Image, const std::string& Kind) {
  static const std::pair<const char*, const char*> signs[] = {{"ADD", "+"}, {"DEC", "-"}, {"MUL", "x"}, {"DIV", "/"}};
  std::string sign;
  for (const auto& [kind, text] : signs)
    if (Kind == kind) sign = text;
  // An unlisted kind such as "NONE" leaves the sign empty, and the white fill then wipes the
  // previous one.
  TBitmap* bmp = Image->Picture()->Bitmap();
  bmp->SetSize(Image->Width(), Image->Height());
  TCanvas* c = bmp->Canvas();
  c->Brush().SetColor(clWhite);
  c->Brush().SetStyle(bsSolid);
  c->FillRect(TRect{0, 0, Image->Width(), Image->Height()});
  if (!sign.empty())
    c->TextOut((Image->Width() - c->TextWidth(sign)) / 2, (Image->Height() - c->TextHeight(sign)) / 2, sign);
  Image->Invalidate();
}

} // namespace

TQXCalcuForm::TQXCalcuForm(TComponent* AOwner) : TForm(AOwner, 0) {
  TheCalculator() = this;
  qxfw::AnnounceSystemWindow(this);
  std::string caption;
  qxfw::GetMessageText(kCalculatorSection, 0, caption);
  SetCaption(caption);
  SetBorderStyle(bsSingle);
  SetClientWidth(5 * 40 + 12);
  SetClientHeight(44 + 6 * 30 + 8);
  Panel5 = new TPanel(this);
  Panel5->SetName("Panel5");
  Panel5->SetBounds(6, 6, ClientWidth() - 12, 32);
  Panel5->SetBevelOuter(bvLowered);
  Panel5->SetCaption("");
  Panel5->SetColor(clWhite);
  Panel5->SetParent(this);
  MEMMAP = new TImage(this);
  MEMMAP->SetName("MEMMAP");
  MEMMAP->SetBounds(4, 4, 14, 12);
  MEMMAP->SetParent(Panel5);
  {
    TBitmap* bmp = MEMMAP->Picture()->Bitmap();
    bmp->SetSize(14, 12);
    TCanvas* c = bmp->Canvas();
    c->Brush().SetColor(clWhite);
    c->FillRect(TRect{0, 0, 14, 12});
    c->Font().SetSize(7);
    c->TextOut(2, -1, "M");
  }
  MEMMAP->SetVisible(false);
  Image1 = new TImage(this);
  Image1->SetName("Image1");
  Image1->SetBounds(4, 16, 14, 14);
  Image1->SetParent(Panel5);
  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetAutoSize(false);
  Label1->SetAlignment(taRightJustify);
  Label1->SetBounds(22, 4, Panel5->Width() - 28, 24);
  Label1->Font()->SetSize(14);
  Label1->SetParent(Panel5);
  for (TControl* c : {static_cast<TControl*>(Label1), static_cast<TControl*>(Panel5)}) {
    c->OnMouseDown = TMouseEvent::Bind<&TQXCalcuForm::DisplayMouseDown>(this);
    c->OnDragOver = TDragOverEvent::Bind<&TQXCalcuForm::DisplayDragOver>(this);
  }
  // A one-pixel button that holds the keyboard focus, since speed buttons cannot take it.
  BB = new TButton(this);
  BB->SetName("BB");
  BB->SetCaption("");
  BB->SetBounds(0, 0, 1, 1);
  BB->SetParent(this);
  // The form sees every key first, so that typing reaches the calculator whatever holds the focus.
  SetKeyPreview(true);
  OnKeyPress = TKeyPressEvent::Bind<&TQXCalcuForm::BBKeyPress>(this);
  OnKeyDown = TKeyEvent::Bind<&TQXCalcuForm::BBKeyDown>(this);
  BB->OnClick = TNotifyEvent::Bind<&TQXCalcuForm::BBClick>(this);
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    if (!kKeys[i].Name) continue;
    auto* b = new TSpeedButton(this);
    b->SetName(kKeys[i].Name);
    b->SetCaption(kKeys[i].Caption);
    // The table index gives the cell: BEQ at 27 is column 2, row 5, so its corner is at 86, 194.
    b->SetBounds(6 + int(i % 5) * 40, 44 + int(i / 5) * 30, 38, 28);
    b->SetParent(this);
    b->OnClick = TNotifyEvent::Bind<&TQXCalcuForm::ButtonClick>(this);
    FButtons.push_back(b);
  }
  OnClose = TCloseEvent::Bind<&TQXCalcuForm::FormClose>(this);
  FState.OnBeep = &Beep;
  FState.Reset();
  // Needs the label and both images, so it comes after they are made.
  UpdateView();
  SetActiveControl(BB);
}

TQXCalcuForm::~TQXCalcuForm() {
  // The check keeps an older form from clearing the pointer of a newer one.
  if (TheCalculator() == this) TheCalculator() = nullptr;
}

TSpeedButton* TQXCalcuForm::ButtonOf(const std::string& CaptionOrName) const {
  for (TSpeedButton* b : FButtons)
    if (b->Caption() == CaptionOrName || SameText(b->Name(), CaptionOrName)) return b;
  return nullptr;
}

// The state does not report its changes, so each handler that alters it calls this afterwards.
void TQXCalcuForm::UpdateView() {
  Label1->SetCaption(FState.Shown());
  MEMMAP->SetVisible(FState.MemoryShown());
  DrawOperatorImage(Image1, FState.OperatorImage());
}

void TQXCalcuForm::ButtonClick(TObject* Sender) {
  auto* b = static_cast<TSpeedButton*>(Sender);
  const std::string name = b->Name();
  if (name == "BOFF") {
    Close();
    // Leaves before touching the view, as closing frees the form.
    return;
  }
  if (name == "BMR")
    FState.MemoryRecall();
  else if (name == "BMC")
    FState.MemoryClear();
  else if (name == "BMPLUS")
    FState.MemoryAdd(false);
  else if (name == "BMMINUS")
    FState.MemoryAdd(true);
  else if (name == "BX2")
    FState.Square();
  else if (name == "BSQRT")
    FState.SquareRoot();
  else if (name == "BPERCENT")
    FState.Percent();
  else if (name == "BSIGN")
    FState.SignChange();
  else if (name == "BC")
    FState.Reset();
  else if (name == "BBACK")
    FState.BackSpace();
  else if (name == "BDIVI")
    FState.Operator(TCalcuState::opDivide);
  else if (name == "BMULT")
    FState.Operator(TCalcuState::opMultiply);
  else if (name == "BMINU")
    FState.Operator(TCalcuState::opSubtract);
  else if (name == "BPLUS")
    FState.Operator(TCalcuState::opAdd);
  else if (name == "BEQ")
    FState.Equals();
  else if (name == "BDOT")
    FState.Point();
  else if (name.size() == 2 && name[0] == 'B' && name[1] >= '0' && name[1] <= '9')
    FState.Digit(name[1]);
  UpdateView();
  if (BB->CanFocus()) BB->SetFocus();
}

void TQXCalcuForm::BBKeyPress(TObject*, char& Key) {
  // Acting here as well would run one key press twice, for example removing two digits with one
  // Backspace.
  if (Key == 8 || Key == 27 || Key == 13) return; // handled as keys
  if (FState.Key(Key)) {
    UpdateView();
    Key = 0;
  }
}

void TQXCalcuForm::BBKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Only these three key codes equal their characters in Key. Others must not pass: the Delete
  // key's code 46 would be read as a point.
  if (Key == 8 || Key == 27 || Key == 13) {
    FState.Key(char(Key));
    UpdateView();
    Key = 0;
  }
}

void TQXCalcuForm::BBClick(TObject*) {
  FState.Equals();
  UpdateView();
}

void TQXCalcuForm::DisplayMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  // The label is the drag source even when the press lands on the panel around it.
  if (Button == mbLeft) Label1->BeginDrag(false);
}

void TQXCalcuForm::DisplayDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
  Accept = dynamic_cast<TCustomLabel*>(Source) != nullptr;
}

// Freeing the form runs the destructor, which clears the pointer; the next opening starts anew,
// with empty memory.
void TQXCalcuForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

QX_IMPLEMENT_CLASS(TQXCalcuForm, "QXCalcu")

TQXCalcuForm* CalculatorWindow() { return TheCalculator(); }

void OpenCalculator() {
  // The constructor stores the pointer itself, so the result of new is not needed; Application
  // owns the form.
  if (!TheCalculator()) new TQXCalcuForm(Application);
  TheCalculator()->Show();
}

namespace {
struct TCalculatorRegistrar {
  TCalculatorRegistrar() {
    qxfw::RegisterMenuCommand("menuToolsCalculator", "", [](TObject*) { OpenCalculator(); });
  }
} calculatorRegistrar;
} // namespace

} // namespace qxcontrols
