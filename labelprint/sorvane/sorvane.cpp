/*
 * Loads a label layout, writes a copy of its settings and prints one label per data line through
 * TTscLib. PrintLabelBatch drives it: ReadFieldCounts tells how many sections of each kind to
 * load, ReadLabelSettings loads and copies them, and PrintFields draws one line's bars, texts and
 * prompts, in that order. Of the loaded kinds, bar, ttext and TPrompt are drawn and the first
 * PrintNum section supplies the copies; the rest are only loaded and copied. Errors travel as
 * exceptions, which end the batch.
 */
#include "sorvane.h"

#include "tsclib.h"

#include <algorithm>
#include <stdexcept>

namespace qx::labelprint {

namespace {

// Each kind is a section prefix with its keys and their defaults. A default also reaches the copy:
// a [Line1] without mode is copied with "o". Where an integer key such as FWeight defaults to
// empty, the layout has to supply it for a text that is printed, since StrToInt refuses an empty
// string.
const std::vector<TFieldKind> kKinds = {
    {"bar",
     {{"t", ""},
      {"x", ""},
      {"y", ""},
      {"narrow", ""},
      {"wide", ""},
      {"height", ""},
      {"rotation", ""},
      {"codereadable", ""},
      {"readable", ""},
      {"fieldno", ""},
      {"start_pos", ""},
      {"length", ""},
      {"CheckCode", ""},
      {"PreFixCode", ""},
      {"PostFixCode", ""},
      {"Trim", ""},
      {"Mode", ""},
      {"Numeric", ""}}},
    {"ttext", {{"x", "10"},        {"y", "10"},         {"h", "32"},        {"w", "32"},     {"font", kLabelFont},
               {"readable", "0"},  {"fieldno", ""},     {"start_pos", "0"}, {"length", ""},  {"CheckCode", ""},
               {"PreFixCode", ""}, {"PostFixCode", ""}, {"Trim", ""},       {"FItalic", ""}, {"FStrickOut", ""},
               {"idName", ""},     {"FWeight", ""},     {"MemMode", ""},    {"Funline", ""}, {"rotation", ""}}},
    {"atext",
     {{"x", "10"},
      {"y", "10"},
      {"x_mul", "1"},
      {"y_mul", "1"},
      {"gap", "1"},
      {"rotation", "0"},
      {"font", kLabelFont},
      {"readable", "0"},
      {"fieldno", ""},
      {"start_pos", "0"},
      {"length", ""},
      {"CheckCode", ""},
      {"PreFixCode", ""},
      {"PostFixCode", ""},
      {"Trim", ""},
      {"fontType", ""},
      {"mode", ""},
      {"numeric", ""}}},
    {"Image",
     {{"x", "10"}, {"y", "10"}, {"ImageTag", ""}, {"FileName", ""}, {"readable", ""}, {"mode", ""}, {"format", ""}}},
    {"Line", {{"x", ""}, {"y", ""}, {"w", ""}, {"h", ""}, {"m", ""}, {"c", ""}, {"mode", "o"}, {"readable", "0"}}},
    {"TPrompt",
     {{"x", ""},
      {"y", ""},
      {"h", ""},
      {"w", ""},
      {"font", ""},
      {"data", ""},
      {"readable", "0"},
      {"PreFixCode", ""},
      {"PostFixCode", ""},
      {"Trim", ""},
      {"FItalic", ""},
      {"FStrickOut", ""},
      {"idName", ""},
      {"FWeight", ""},
      {"MemMode", ""},
      {"Funline", ""},
      {"rotation", ""}}},
    {"APrompt",
     {{"x", ""},
      {"y", ""},
      {"x_mul", ""},
      {"y_mul", ""},
      {"gap", ""},
      {"rotation", ""},
      {"font", ""},
      {"readable", ""},
      {"PreFixCode", ""},
      {"PostFixCode", ""},
      {"Trim", ""},
      {"Decoder", ""},
      {"fontType", ""},
      {"mode", ""},
      {"numeric", ""},
      {"data", ""}}},
    {"PrintNum", {{"Start_pos", ""}, {"length", ""}, {"enable", ""}}},
};

// Keeps loops and table sizes in step: a count of 45 gives 40, a count of -2 gives 0. PrintFields
// indexes the loaded tables with the same clamped count that sized them.
int Fields(int count) { return std::clamp(count, 0, kSorvaneMaxFields); }

// Surrounding blanks are ignored; the empty test has to come before t[0] is looked at.
bool StartsWithAt(const std::string& s) {
  const std::string t = Trim(s);
  return !t.empty() && t[0] == '@';
}

// One label's context: its data line and what the fields need from [Label]/[Field].
struct TLabelLine {
  // References only: the object serves one pass of the batch loop and must not outlive the line,
  // settings or counts it was built from.
  const std::string& line;
  const TSorvaneSettings& s;
  const TSorvaneCounts& c;

  // CutRange takes an inclusive end, hence the -1: start 5 with length 3 asks for 5 to 7. The sum
  // is done in long long so that a huge start or length cannot overflow int.
  std::string Cut(const TFieldValues& f, const char* startKey, int length) const {
    const long long first = StrToInt(FieldValue(f, startKey));
    return CutRange(line, first, first + length - 1);
  }
  // For a negative length the start key is a field number, not a character position. FieldCount is
  // converted only here, so a bad value there goes unnoticed until something uses delimited data.
  std::string Delimited(const TFieldValues& f, const char* startKey) const {
    const int k = StrToInt(FieldValue(f, startKey));
    return CutDelimited(line, k, StrToInt(FieldValue(s.Label, "FieldCount")), c.ParseTag);
  }
};

// All five numbers are converted before the library is called, so a bad one throws with nothing
// sent for this text.
void PrintText(TTscLib& lib, const TFieldValues& f, const std::string& text) {
  const int x = StrToInt(FieldValue(f, "x"));
  const int y = StrToInt(FieldValue(f, "y"));
  const int h = StrToInt(FieldValue(f, "h"));
  const int rotation = StrToInt(FieldValue(f, "rotation"));
  const int weight = StrToInt(FieldValue(f, "FWeight"));
  lib.windowsfont(x, y, h, rotation, weight, 0, FieldValue(f, "font"), text);
}

// Texts must run before prompts: they fill composed, which "@F" prompts join. composed outlives
// the label, but a text either rewrites its entry for each label or, when unreadable or of length
// 0, leaves it empty, so no value carries over from the label before.
void PrintFields(TTscLib& lib, const TLabelLine& l, std::vector<std::string>& composed) {
  const TSorvaneSettings& s = l.s;
  for (int i = 0; i < Fields(l.c.BarNum); ++i) {
    const TFieldValues& f = s.Bar[static_cast<std::size_t>(i)];
    if (FieldValue(f, "readable") != "1") continue;
    const std::string length = Trim(FieldValue(f, "length"));
    std::string value;
    bool stamp = false;
    // length selects the source: "0" with a start_pos beginning with "@" gives a date stamp, 12
    // cuts twelve characters, -1 takes a delimited field, and 0 without "@" skips the bar.
    if (length == "0" && StartsWithAt(FieldValue(f, "start_pos"))) {
      value = MakeDateStamp(FieldValue(f, "start_pos"));
      stamp = true;
    } else {
      // An empty length is not taken as 0: it throws here and ends the batch.
      const int n = StrToInt(length);
      if (n > 0)
        value = l.Cut(f, "start_pos", n);
      else if (n < 0)
        value = l.Delimited(f, "start_pos");
      else
        continue;
    }
    // Empty data drops the bar, while a stamp is sent whatever MakeDateStamp returned.
    if (stamp || !value.empty())
      lib.barcode(FieldValue(f, "x"), FieldValue(f, "y"), FieldValue(f, "t"), FieldValue(f, "height"),
                  FieldValue(f, "codereadable"), FieldValue(f, "rotation"), FieldValue(f, "narrow"),
                  FieldValue(f, "wide"), value);
  }
  for (int i = 0; i < Fields(l.c.TTextNum); ++i) {
    const TFieldValues& f = s.TText[static_cast<std::size_t>(i)];
    if (FieldValue(f, "readable") != "1") continue;
    const int n = StrToInt(Trim(FieldValue(f, "length")));
    if (n == 0) {
      // A stamp is printed but not stored in composed, so a join finds an empty entry for this
      // text.
      if (StartsWithAt(FieldValue(f, "start_pos"))) PrintText(lib, f, MakeDateStamp(FieldValue(f, "start_pos")));
      continue;
    }
    const std::string value = n > 0 ? l.Cut(f, "start_pos", n) : l.Delimited(f, "start_pos");
    // Stored before the empty check and without any check digit step: prefix "<", value
    // "590123412345" and postfix ">" give "<590123412345>", and an empty value gives "<>". The
    // prefix and postfix show up only in joins, not in the text printed below.
    composed[static_cast<std::size_t>(i)] = FieldValue(f, "PreFixCode") + value + FieldValue(f, "PostFixCode");
    if (value.empty()) continue;
    // Only "0" turns this off; an empty CheckCode, the default, counts as on. Delimited values
    // skip it. A value with a non-digit, such as "4006381333XX", throws and ends the batch.
    if (n > 0 && FieldValue(f, "CheckCode") != "0")
      PrintText(lib, f, ComputeEan13CheckDigit(value));
    else
      PrintText(lib, f, value);
  }
  for (int i = 0; i < Fields(l.c.TPromptNum); ++i) {
    const TFieldValues& f = s.TPrompt[static_cast<std::size_t>(i)];
    if (FieldValue(f, "readable") != "1") continue;
    const std::string& d = FieldValue(f, "data");
    const std::string t = Trim(d);
    // The trimmed text decides, but the untrimmed one is printed, so leading blanks survive. Plain
    // text and "@0..." print as they stand, "@F..." is a join of composed texts, and any other "@"
    // text, including "@" alone, prints nothing.
    if (t.empty() || t[0] != '@')
      PrintText(lib, f, d);
    else if (t.size() > 1 && t[1] == '0')
      PrintText(lib, f, d);
    else if (t.size() > 1 && t[1] == 'F')
      PrintText(lib, f, JoinTextFields(d, FieldValue(f, "Trim"), composed));
  }
}

} // namespace

// This list drives both the reading and the copying of [Label], so a key added here is loaded and
// copied without further changes.
const std::vector<std::string> kSorvaneLabelKeys = {
    "port",       "h",        "gap",        "w",       "speed",      "paper",      "dark",
    "line",       "BackFeed", "Printpage",  "TimeAdd", "FieldCount", "baudrate",   "nDataBit",
    "nParity",    "nStopBit", "nHandShake", "Lh_x",    "Lh_y",       "Lh_r",       "Pctransfer",
    "Pccut_peel", "PcLength", "Pczero",     "Pcpause", "Pcunit",     "Pcposition", "Pcmargin"};

const TFieldKind& SorvaneKind(const std::string& prefix) { return FindFieldKind(kKinds, prefix); }

// The counts are returned as read, not limited to the valid range; code that sizes or walks a
// table has to pass them through Fields.
TSorvaneCounts ReadFieldCounts(const std::string& layoutPath) {
  TProfile p;
  p.Load(layoutPath);
  TSorvaneCounts c;
  c.BarNum = ReadLayoutCount(p, "BarNum", 0);
  c.TTextNum = ReadLayoutCount(p, "TTextNum", 0);
  c.ATextNum = ReadLayoutCount(p, "ATextNum", 0);
  c.TPromptNum = ReadLayoutCount(p, "TPromptNum", 0);
  c.APromptNum = ReadLayoutCount(p, "APromptNum", 0);
  c.LineNum = ReadLayoutCount(p, "LineNum", 0);
  c.ImageNum = ReadLayoutCount(p, "ImageNum", 0);
  // The one count that defaults to 1, so the section holding the copy count is loaded even when
  // the layout does not mention it.
  c.PrintNum = ReadLayoutCount(p, "PrintNum", 1);
  c.MType = ReadLayoutText(p, "Field", "MType", "0");
  c.Data = ReadLayoutText(p, "System", "Data", "");
  c.ParseTag = ReadLayoutText(p, "Field", "ParseTag", "");
  return c;
}

TSorvaneSettings ReadLabelSettings(const TSorvaneCounts& c, const std::string& layoutPath,
                                   const std::string& outputPath) {
  TProfile layout, out;
  layout.Load(layoutPath);
  // Loading the earlier copy first keeps keys that this run does not write.
  out.Load(outputPath);
  TSorvaneSettings s;
  // With another DATATYPE s.Data stays empty, and so does DATA in the copy.
  if (layout.Read("System", "DATATYPE", "DATA") == "DATA") s.Data = layout.Read("System", "DATA", "");
  s.DebugMode = layout.Read("System", "DebugMode", "");
  for (const std::string& key : kSorvaneLabelKeys) s.Label[key] = layout.Read("Label", key, "");
  out.Write("System", "DATA", s.Data);
  out.Write("System", "DebugMode", s.DebugMode);
  for (const std::string& key : kSorvaneLabelKeys) out.Write("Label", key, s.Label[key]);
  // ReadFieldTable fills the table and writes the same values into out, so every call has to come
  // before Save.
  s.Bar = ReadFieldTable(layout, out, SorvaneKind("bar"), Fields(c.BarNum));
  s.TText = ReadFieldTable(layout, out, SorvaneKind("ttext"), Fields(c.TTextNum));
  s.AText = ReadFieldTable(layout, out, SorvaneKind("atext"), Fields(c.ATextNum));
  s.Image = ReadFieldTable(layout, out, SorvaneKind("Image"), Fields(c.ImageNum));
  s.Line = ReadFieldTable(layout, out, SorvaneKind("Line"), Fields(c.LineNum));
  s.TPrompt = ReadFieldTable(layout, out, SorvaneKind("TPrompt"), Fields(c.TPromptNum));
  s.APrompt = ReadFieldTable(layout, out, SorvaneKind("APrompt"), Fields(c.APromptNum));
  s.PrintNum = ReadFieldTable(layout, out, SorvaneKind("PrintNum"), Fields(c.PrintNum));
  out.Save(outputPath); // not checked: the copy is a by-product of the run
  return s;
}

void PrintLabelBatch(const std::string& layoutPath, const std::string& outputPath, TTscLib& lib) {
  const TSorvaneCounts c = ReadFieldCounts(layoutPath);
  const TSorvaneSettings s = ReadLabelSettings(c, layoutPath, outputPath);
  // Read straight from the layout, because s.Data is empty when DATATYPE is not "DATA". By now the
  // copy is already written, so it exists even if the data file cannot be opened.
  const std::string dataName = ReadIniValue("System", "DATA", "", layoutPath);
  const TDataLines data(ResolvePath(dataName));
  const TFieldValues none;
  // PrintNum is empty for a count of 0 or less; the named empty object then keeps the reference
  // valid for the whole batch.
  const TFieldValues& copyField = s.PrintNum.empty() ? none : s.PrintNum[0];
  // Sized to the limit that Fields enforces, so each text index fits.
  std::vector<std::string> composed(kSorvaneMaxFields);
  int copies = 0;
  for (std::size_t n = 1; n <= data.Count(); ++n) {
    const TLabelLine l{data.Line(static_cast<int>(n)), s, c};
    if (FieldValue(copyField, "enable") == "1") {
      const int length = StrToInt(FieldValue(copyField, "length"));
      const std::string text = length > 0 ? l.Cut(copyField, "Start_pos", length) : l.Delimited(copyField, "Start_pos");
      int value = 0;
      // A count that is empty, not an integer or below 1 ends the whole batch, not just this line,
      // and does so before the port is opened. Without an enabled copy count this is never reached
      // and copies stays 0.
      if (text.empty() || !TryStrToInt(text, value) || value < 1) break;
      copies = value;
    }
    const TFieldValues& lb = s.Label;
    // Each label opens the port and releases it, also when printing fails.
    WithOpenPort(lib, FieldValue(lb, "port"), [&] {
      lib.setup(FieldValue(lb, "w"), FieldValue(lb, "h"), FieldValue(lb, "speed"), FieldValue(lb, "dark"),
                FieldValue(lb, "paper"), FieldValue(lb, "gap"), FieldValue(lb, "line"));
      // Empties the printer's image buffer before drawing; otherwise fields of the previous label
      // could print again.
      lib.clearbuffer();
      PrintFields(lib, l, composed);
      lib.printlabel("1", std::to_string(copies));
    });
  }
}

} // namespace qx::labelprint
