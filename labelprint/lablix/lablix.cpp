#include "lablix.h"

#include "ez2000.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace qx::labelprint {

namespace {

const std::vector<TFieldKind> kKinds = {
    {"bar",
     {{"t", "Q"},
      {"x", "10"},
      {"y", "10"},
      {"narrow", "2"},
      {"wide", "5"},
      {"height", "50"},
      {"rotation", "0"},
      {"codereadable", "1"},
      {"readable", "0"},
      {"fieldno", ""},
      {"start_pos", "0"},
      {"length", ""},
      {"CheckCode", ""}}},
    {"ttext",
     {{"x", "10"},
      {"y", "10"},
      {"h", "32"},
      {"w", "32"},
      {"font", kLabelFont},
      {"readable", "0"},
      {"fieldno", ""},
      {"start_pos", "0"},
      {"length", ""},
      {"CheckCode", ""},
      {"Thick", "20"},
      {"Rotation", "0"}}},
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
      {"CheckCode", ""}}},
    {"Line", {{"x", "10"}, {"y", "10"}, {"x1", "10"}, {"y1", "10"}, {"mode", "o"}, {"readable", "0"}}},
    {"Prompt",
     {{"x", ""},
      {"y", ""},
      {"h", ""},
      {"w", ""},
      {"font", ""},
      {"data", ""},
      {"readable", "0"},
      {"Thick", "20"},
      {"Rotation", "0"}}},
    {"PrintNum", {{"Start_pos", ""}, {"length", ""}, {"enable", ""}}},
};

int Fields(int count) { return std::clamp(count, 0, kLablixMaxFields); }

// Characters start_pos .. start_pos + length - 1 of the label's line.
std::string Cut(const std::string& line, const TFieldValues& f, const char* startKey) {
  const long long first = StrToInt(FieldValue(f, startKey));
  const long long length = StrToInt(FieldValue(f, "length"));
  return CutRange(line, first, first + length - 1);
}

void TextOut(TEz2000Lib& lib, const TFieldValues& f, const std::string& text) {
  const int x = StrToInt(FieldValue(f, "x"));
  const int y = StrToInt(FieldValue(f, "y"));
  const int h = StrToInt(FieldValue(f, "h"));
  const int w = StrToInt(FieldValue(f, "w"));
  const int thick = StrToInt(FieldValue(f, "Thick"));
  if (FieldValue(f, "Rotation") == "0") {
    lib.ecTextOut(x, y, h, FieldValue(f, "font"), text, w, thick);
    return;
  }
  const int rotation = StrToInt(FieldValue(f, "Rotation"));
  lib.ecTextOutR(x, y, h, FieldValue(f, "font"), text, w, thick, rotation);
}

std::string Checked(const TFieldValues& f, const std::string& value) {
  return FieldValue(f, "CheckCode") == "0" ? value : ComputeEan13CheckDigit(value);
}

// Calls send(field, value) for each of the first `count` fields that is
// readable and whose part of the line is not empty.
template <class Send>
void ForEachReadableValue(const std::vector<TFieldValues>& fields, int count, const std::string& line, Send send) {
  for (int i = 0; i < Fields(count); ++i) {
    const TFieldValues& f = fields[static_cast<std::size_t>(i)];
    if (FieldValue(f, "readable") != "1") continue;
    const std::string value = Cut(line, f, "start_pos");
    if (!value.empty()) send(f, value);
  }
}

void PrintLabel(TEz2000Lib& lib, const TBarSettings& s, const TLablixCounts& c, const std::string& line, int copies) {
  const TFieldValues& lb = s.Label;
  auto L = [&](const char* key) -> const std::string& { return FieldValue(lb, key); };
  lib.sendcommand("^Q" + L("h") + "," + L("gap"));
  lib.sendcommand("^W" + L("w"));
  lib.sendcommand("^E" + L("BackFeed"));
  lib.sendcommand("^P" + std::to_string(copies));
  lib.sendcommand("^S" + L("speed"));
  lib.sendcommand("^H" + L("dark"));
  lib.sendcommand("^R0");
  lib.sendcommand("^L");
  ForEachReadableValue(s.Bar, c.BarNum, line, [&](const TFieldValues& f, const std::string& value) {
    auto F = [&](const char* key) -> const std::string& { return FieldValue(f, key); };
    lib.sendcommand("B" + F("t") + "," + F("x") + "," + F("y") + "," + F("narrow") + "," + F("wide") + "," +
                    F("height") + "," + F("rotation") + "," + F("codereadable") + "," + Trim(value));
  });
  for (int i = 0; i < Fields(c.PromptNum); ++i) {
    const TFieldValues& f = s.Prompt[static_cast<std::size_t>(i)];
    if (FieldValue(f, "readable") == "1" && !FieldValue(f, "data").empty()) TextOut(lib, f, FieldValue(f, "data"));
  }
  ForEachReadableValue(s.TText, c.TTextNum, line,
                       [&](const TFieldValues& f, const std::string& value) { TextOut(lib, f, Checked(f, value)); });
  ForEachReadableValue(s.AText, c.ATextNum, line, [&](const TFieldValues& f, const std::string& value) {
    auto F = [&](const char* key) -> const std::string& { return FieldValue(f, key); };
    lib.sendcommand("A" + F("font") + "," + F("x") + "," + F("y") + "," + F("x_mul") + "," + F("y_mul") + "," +
                    F("gap") + "," + F("rotation") + "," + Checked(f, value));
  });
  lib.sendcommand("E");
}

} // namespace

const std::vector<std::pair<std::string, std::string>> kLablixLabelKeys = {
    {"port", "0"},  {"h", "25"},   {"gap", "3"},  {"w", "3"},         {"speed", "2"},
    {"paper", "0"}, {"dark", "5"}, {"line", "0"}, {"BackFeed", "12"}, {"Printpage", "1"}};

TLablixPaths TLablixPaths::FromEnvironment() {
  TLablixPaths p;
  if (const char* v = std::getenv("QX_LABLIX_INSTALLER"); v && *v) p.Installer = v;
  if (const char* v = std::getenv("QX_LABLIX_DATA"); v && *v) p.Data = v;
  return p;
}

const TFieldKind& LablixKind(const std::string& prefix) { return FindFieldKind(kKinds, prefix); }

TLablixCounts ReadLablixCounts(const std::string& layoutPath) {
  TProfile p;
  p.Load(layoutPath);
  TLablixCounts c;
  c.BarNum = ReadLayoutCount(p, "BarNum", 0);
  c.TTextNum = ReadLayoutCount(p, "TTextNum", 0);
  c.ATextNum = ReadLayoutCount(p, "ATextNum", 0);
  c.PromptNum = ReadLayoutCount(p, "PromptNum", 0);
  c.LineNum = ReadLayoutCount(p, "LineNum", 0);
  c.ImageNum = ReadLayoutCount(p, "ImageNum", 0);
  c.PrintNum = ReadLayoutCount(p, "PrintNum", 1);
  c.MType = ReadLayoutText(p, "Field", "MType", "0");
  c.Data = ReadLayoutText(p, "System", "Data", "");
  return c;
}

TBarSettings ReadBarSettings(const TLablixCounts& c, const std::string& layoutPath, const std::string& outputPath) {
  TProfile layout, out;
  layout.Load(layoutPath);
  out.Load(outputPath);
  TBarSettings s;
  s.Data = layout.Read("System", "DATA", "");
  s.DataType = layout.Read("System", "DATATYPE", "DATA");
  s.Version = layout.Read("System", "Version", "");
  if (s.DataType == "DATA") s.Data = layout.Read("System", "DATA", "");
  s.DebugMode = layout.Read("System", "DebugMode", "0");
  for (const auto& [key, def] : kLablixLabelKeys) s.Label[key] = layout.Read("Label", key, def);
  out.Write("System", "DATA", s.Data);
  out.Write("System", "DebugMode", s.DebugMode);
  for (const auto& kv : kLablixLabelKeys) out.Write("Label", kv.first, s.Label[kv.first]);
  s.Bar = ReadFieldTable(layout, out, LablixKind("bar"), Fields(c.BarNum));
  s.TText = ReadFieldTable(layout, out, LablixKind("ttext"), Fields(c.TTextNum));
  s.AText = ReadFieldTable(layout, out, LablixKind("atext"), Fields(c.ATextNum));
  s.Line = ReadFieldTable(layout, out, LablixKind("Line"), Fields(c.LineNum));
  s.Prompt = ReadFieldTable(layout, out, LablixKind("Prompt"), Fields(c.PromptNum));
  s.PrintNum = ReadFieldTable(layout, out, LablixKind("PrintNum"), Fields(c.PrintNum));
  out.Save(outputPath); // not checked: the copy is a by-product of the run
  return s;
}

TBarPrintResult BarPrint(const std::string& layoutPath, const std::string& outputPath, TEz2000Lib& lib,
                         const TLablixPaths& paths) {
  const TLablixCounts c = ReadLablixCounts(layoutPath);
  const TBarSettings s = ReadBarSettings(c, layoutPath, outputPath);
  const char state = s.Version.size() >= 3 ? s.Version[2] : '\0';
  if (state == '0') {
    // First run. There is no port driver to install here: the printer's
    // device comes from the port setting; only the marker moves on.
    WriteIniValue("System", "Version", "XP1", layoutPath);
    return TBarPrintResult::FirstRun;
  }
  if (state == '1') {
    const std::string installer = ResolvePath(paths.Installer);
    struct stat st {};
    if (::stat(installer.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(installer.c_str());
  }

  WithOpenPort(lib, FieldValue(s.Label, "port"), [&] {
    // The lines are counted and cut from the same file: the one the layout names.
    const TDataLines data(ResolvePath(s.Data.empty() ? paths.Data : s.Data));
    const TFieldValues none;
    const TFieldValues& copyField = s.PrintNum.empty() ? none : s.PrintNum[0];
    int copies = 0;
    for (std::size_t n = 1; n <= data.Count(); ++n) {
      const std::string& line = data.Line(static_cast<int>(n));
      if (FieldValue(copyField, "enable") == "1") {
        const std::string text = Cut(line, copyField, "Start_pos");
        int value = 0;
        if (text.empty() || !TryStrToInt(text, value) || value < 1) break;
        copies = value;
      }
      PrintLabel(lib, s, c, line, copies);
    }
  });
  return TBarPrintResult::Printed;
}

} // namespace qx::labelprint
