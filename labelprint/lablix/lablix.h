// Lablix: the layout file "Bar1.ini", its copy "output.ini", the first-run
// bookkeeping and the print job through the second maker's printer library.
#pragma once

#include "publib.h"

#include <string>
#include <vector>

namespace qx::labelprint {

class TEz2000Lib;

constexpr int kLablixMaxFields = 20;

struct TLablixCounts {
  int BarNum = 0, TTextNum = 0, ATextNum = 0, PromptNum = 0, LineNum = 0, ImageNum = 0, PrintNum = 0;
  std::string MType, Data;
};

struct TBarSettings {
  std::string Data, DataType, Version, DebugMode;
  TFieldValues Label; // the ten [Label] keys
  std::vector<TFieldValues> Bar, TText, AText, Line, Prompt, PrintNum;
};

// Where the fixed Windows paths of the program live here. Both are relative
// to the working folder unless absolute.
struct TLablixPaths {
  std::string Installer = "Brenk/Port95nt.exe"; // QX_LABLIX_INSTALLER
  std::string Data = "Brenk/Barcode.txt";       // QX_LABLIX_DATA
  static TLablixPaths FromEnvironment();
};

const TFieldKind& LablixKind(const std::string& prefix);
extern const std::vector<std::pair<std::string, std::string>> kLablixLabelKeys;

TLablixCounts ReadLablixCounts(const std::string& layoutPath);
TBarSettings ReadBarSettings(const TLablixCounts& counts, const std::string& layoutPath, const std::string& outputPath);

enum class TBarPrintResult { FirstRun, Printed };
TBarPrintResult BarPrint(const std::string& layoutPath, const std::string& outputPath, TEz2000Lib& lib,
                         const TLablixPaths& paths);

} // namespace qx::labelprint
