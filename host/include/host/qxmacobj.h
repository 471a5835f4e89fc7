// Macro objects: a piece of command language text held by a property of a
// control, data set or report object, run through the engine in one of four
// ways, keeping the result as a type letter and a text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/classes.h"
#include "talvex/context.h"

class TTokenList;

namespace qxhost {

class TQXMacroObject;
using TMacroRunHook = void (*)(TQXMacroObject* Macro, uint8_t Mode);

// Run modes.
enum : uint8_t { rmMacro = 0, rmCompiled = 1, rmCommandLine = 2, rmWatch = 3 };
// ResultType after a command-line run.
constexpr uint8_t kCommandLineResult = 1;

class TQXMacroObject : public TPersistent {
  QX_CLASS(TQXMacroObject, TPersistent)
  // CreateWithForm: FormName is fixed now (resolved from the owner when empty).
  TQXMacroObject(const std::string& FormName, TPersistent* AOwner);
  explicit TQXMacroObject(TPersistent* AOwner);
  ~TQXMacroObject() override;

  void Assign(TPersistent* Source) override;
  const std::string& GetSource() const { return FSource; }
  // Trimmed; an equal text changes nothing and calls no hook.
  void SetSource(const std::string& Value);
  const std::string& FormName() const { return FFormName; }
  TPersistent* Owner() const { return FOwner; }

  // Each answers true when no run-time error was reported during the run.
  bool Execute() { return RunMode(rmMacro, nullptr); }
  bool ExecuteWatch() { return RunMode(rmWatch, nullptr); }
  bool ExecuteWith(TComponent* Dataset) { return RunMode(rmMacro, Dataset); }
  bool ExecuteWatchWith(TComponent* Dataset) { return RunMode(rmWatch, Dataset); }
  bool RunCommandLine() { return RunMode(rmCommandLine, nullptr); }
  bool RunMode(uint8_t Mode, TComponent* Dataset);
  void Compile();
  // The module name runs use: FormName, else the store name of the owner's form.
  std::string GetFormName() const;
  // Assigns Value to the memory variable named by Source ('C', 'D' or 'N').
  void SetVariable(const std::string& Value, uint8_t Type);

  uint8_t ResultType = 0;
  std::string ResultText;
  void* ResultValue = nullptr; // the engine's, valid until the next engine call
  TTokenList* PCode = nullptr;
  bool Stale = false;
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;
  TMacroRunHook BeforeRun = nullptr;
  TMacroRunHook AfterRun = nullptr;

 protected:
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  std::string FSource;
  std::string FFormName;
  TPersistent* FOwner;
};

// Runs Text as a macro (mode 0) for a text no macro object holds. An empty
// text gives the type byte 0 and an empty result.
bool RunMacroText(const std::string& Text, const std::string& FormName, TPersistent* Owner, uint8_t& Type,
                  std::string& Result);

// A text run again and again as RunMacroText runs it (an event's text), without the
// result text: the engine keeps the text's compiled form, and the object's handle finds
// it again without the text's lookup. Not copied or moved: the handle refers to Text.
class TQXRunText {
 public:
  explicit TQXRunText(std::string Text) : FText(std::move(Text)) {}
  TQXRunText(const TQXRunText&) = delete;
  TQXRunText& operator=(const TQXRunText&) = delete;
  const std::string& Text() const { return FText; }
  // True when no run-time error was reported during the run. The object is not used
  // once the text runs (the text may free it).
  bool Run(const std::string& FormName, TPersistent* Owner);

 private:
  const std::string FText;
  TMacroHandle FHandle{};
  // The form name of the last run, and in upper case as the engine keeps it.
  std::string FForm;
  std::string FUpperForm;
};

// The form name a macro of Owner runs under: FormName trimmed, else the store
// name of the designed form that holds Owner (empty when none).
std::string ResolveMacroFormName(const std::string& FormName, TPersistent* Owner);

// Makes Dataset the current data set of its form and answers the one that was
// current (nil when none or when its owner is no designed form); raises the
// invalid-cast exception for a component that is not a data set of the
// family. Installed by the data layer; without it every data set is refused.
using TCurrentDatasetSwitch = std::function<TComponent*(TComponent* Dataset)>;
void SetCurrentDatasetSwitch(TCurrentDatasetSwitch Switch);

} // namespace qxhost
