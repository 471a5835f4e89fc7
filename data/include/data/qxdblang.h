// What the data layer asks of the command language: run a text (an event text
// or condition in execute mode, an expression in evaluate mode) with a data
// set as the current one, and answer the result letter and text. The language
// host installs an implementation; without one every run is undefined (U).
#pragma once

#include <string>
#include <vector>

#include "rtl/sysutils.h"

class TQXDataset;

// Letter: 0 nothing ran (empty source); U undefined or failed; E engine error;
// L logical ("T"/"F"); N number as text; C text; D date stamp.
struct TQXLangResult {
  char Letter = 0;
  std::string Text;
};

enum class TQXRunMode { Execute = 0, Evaluate = 3 };

class IQXLanguage {
 public:
  virtual ~IQXLanguage() = default;
  // Runs Source with Context as the current data set (nil: none). Event texts
  // take no parameters: they read the data set they run for.
  virtual TQXLangResult Run(const std::string& Source, TQXRunMode Mode, TQXDataset* Context) = 0;
};

// Installs the language (nil: none); answers the one installed before.
IQXLanguage* SetDataLanguage(IQXLanguage* Language);
IQXLanguage* GetDataLanguage();

// Raises the command-language kernel exception of the language host
// (116 invalid date, 122 type mismatch, 123 working area not found, 125 no free working area).
[[noreturn]] void RaiseKernelError(int Number);

// A command-language text owned by a data set, with the result of its last run.
class TQXDataMacro {
 public:
  const std::string& Source() const { return FSource; }
  // Trims; a changed text forgets the last result.
  void SetSource(const std::string& Value);
  bool IsEmpty() const { return FSource.empty(); }
  // Execute mode with the data set made current; true when the run did not fail.
  bool ExecuteWith(TQXDataset* Context);
  // Evaluate mode (an expression's value).
  bool ExecuteWatchWith(TQXDataset* Context);
  char ResultLetter() const { return FResult.Letter; }
  const std::string& ResultText() const { return FResult.Text; }

 private:
  bool RunWith(TQXDataset* Context, TQXRunMode Mode);
  std::string FSource;
  TQXLangResult FResult;
};
