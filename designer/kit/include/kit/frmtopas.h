// The Pascal unit that goes with a form file (unit FrmToPas): a new unit when
// none exists, or the update of the existing one (the uses entries and fields
// of new components added, the fields of deleted ones removed), with a header
// block naming the unit and its backup.
#pragma once

#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/typinfo.h"
#include "qxfw/rtintf.h"

namespace qxkit {

class TFormToPas : public TObject {
  QX_CLASS(TFormToPas, TObject)
  TFormToPas() = default;
  // Writes the unit of the root (for a data-module design form, the wrapped
  // component); handler declarations only when a designer is given. Nothing
  // without a root. File errors pass to the caller.
  static void WriteUnit(TComponent* Root, qxfw::TRTIDesigner* Designer);

  // ---- The text operations, public for their tests ----
  // The trimmed line equals Word, begins with Word and a blank, holds it with
  // a blank on both sides, or is a blank and Word.
  static bool IsWordLine(const std::string& Line, const std::string& Word);
  // The first index in [From, To) whose line holds Text as a whole identifier
  // (before any "//"), outside multi-line comments; -1 when none.
  static int FindLine(const std::string& Text, const std::vector<std::string>& Lines, int From, int To);
  // Pieces of at most 77 characters cut after a separator (or at 77 when the
  // first 77 hold none), each trimmed; a text under 78 stays whole.
  static std::vector<std::string> SplitLine(const std::string& Text, char Separator);
  // "Name(Sender: TObject; var Key: Char);" from the event's method type.
  static std::string BuildDeclaration(const std::string& Name, const TMethodTypeData& Method);
  // "function " for a declaration with a result, else "procedure ".
  static std::string MethodKeyword(const std::string& Declaration);

  // The unit and backup files written by the last WriteUnit of this object.
  std::string UnitFileName() const { return FFolder + FUnitName + ".pas"; }
  std::string BackupFileName() const { return FFolder + FUnitName + "._pa"; }

 private:
  void Run(TComponent* Root, qxfw::TRTIDesigner* Designer);
  void Load();
  void CollectComponents();
  void CollectUses();
  void CollectDeclarations();
  void BuildNewUnit();
  void UpdateUnit();
  void Write();
  void AddDeclaration(const std::string& Declaration);

  TComponent* FRoot = nullptr;
  qxfw::TRTIDesigner* FDesigner = nullptr;
  std::string FUnitName, FClassName, FParentClassName, FRootName, FFolder;
  std::string FFormFileExt = ".DFM";
  bool FUpdate = false;
  bool FBackup = false; // the old text goes to the backup file
  std::vector<std::string> FLines, FOldLines;
  std::vector<TComponent*> FComponents;
  std::vector<std::string> FUses, FMissingUses, FDeclarations;
};

} // namespace qxkit
