// Sorvane: the layout file "TscFormat.ini", its copy "output.ini" and the
// print job through the first maker's printer library.
#pragma once

#include "publib.h"

#include <string>
#include <vector>

namespace qx::labelprint {

class TTscLib;

constexpr int kSorvaneMaxFields = 40;

struct TSorvaneCounts {
  int BarNum = 0, TTextNum = 0, ATextNum = 0, TPromptNum = 0, APromptNum = 0, LineNum = 0, ImageNum = 0, PrintNum = 0;
  std::string MType, Data, ParseTag;
};

struct TSorvaneSettings {
  std::string Data, DebugMode;
  TFieldValues Label; // the 28 [Label] keys
  std::vector<TFieldValues> Bar, TText, AText, Image, Line, TPrompt, APrompt, PrintNum;
};

const TFieldKind& SorvaneKind(const std::string& prefix);
extern const std::vector<std::string> kSorvaneLabelKeys;

TSorvaneCounts ReadFieldCounts(const std::string& layoutPath);
// Reads the layout into memory and copies every value read into outputPath
// (a copy that cannot be written does not stop the run).
TSorvaneSettings ReadLabelSettings(const TSorvaneCounts& counts, const std::string& layoutPath,
                                   const std::string& outputPath);
// One batch: one label per data line.
void PrintLabelBatch(const std::string& layoutPath, const std::string& outputPath, TTscLib& lib);

} // namespace qx::labelprint
