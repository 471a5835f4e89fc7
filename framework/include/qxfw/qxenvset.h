// The environment settings: form designer grid, fonts, database defaults,
// help file and window behaviour, kept as the settings record
// "EnvironmentSettingInfo" of the system store. One object per process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "rtl/classes.h"

class TFont;

namespace qxfw {

constexpr int32_t kEnvironmentVersion = 0x20000;
constexpr const char* kEnvironmentRecord = "EnvironmentSettingInfo";
constexpr const char* kEnvironmentHeader = "\001QX20 Environment Setting\002";
constexpr int32_t kSystemDefaultCharset = -1024;

class TQXEnvironment : public TPersistent {
  QX_CLASS(TQXEnvironment, TPersistent)
  TQXEnvironment();
  ~TQXEnvironment() override;

  int32_t LoadedVersion = 0;
  bool SaveOnChange = true;
  int32_t GridSizeX = 8;
  int32_t GridSizeY = 8;
  bool DisplayGrid = true;
  bool SnapToGrid = true;
  bool ShowComponentCaption = false;
  bool SaveFormPos = true;
  bool StayOnTop = true;
  bool MenuAutoDrop = false;
  std::string ComputerName, ServerName, DatabaseName;
  int32_t WhileChar = 255;
  int32_t WhileCharCS = 122;
  int32_t TableLevel = 5;    // not stored
  std::string TableLanguage; // not stored
  std::string HelpFile = "QX20Help.hlp";
  bool CompleteProp = true;
  int32_t SysFontCharset = kSystemDefaultCharset;
  int32_t EditorTreeViewWidth = 100;
  TFont& EditFont() const { return *FEditFont; }
  TFont& SysFont() const { return *FSysFont; }

  void Assign(TPersistent* Source) override;
  void SetEditFont(const TFont& Font);
  void SetStayOnTop(bool Value);
  void SetMenuAutoDrop(bool Value);
  void SetEditorTreeViewWidth(int32_t Value);

  // The whole record in the current layout.
  void SaveToStream(TStream* Stream) const;
  // Reads a record of this or an older layout. A damaged record raises its
  // stream error and changes nothing.
  void LoadFromStream(TStream* Stream);
  // From and to the system store; a missing record changes nothing. A
  // damaged one is refused with its message; false then.
  bool Load();
  void Save();

 private:
  std::unique_ptr<TFont> FEditFont, FSysFont;
};

// The environment, made with its defaults on first use; nil once the
// program's end has begun (FinalizeEnvironment).
TQXEnvironment* GetEnvironment();
void FinalizeEnvironment();
using TEnvironmentChangeProc = void (*)(TQXEnvironment* Environment);
void RegisterEnvironmentChangeProc(TEnvironmentChangeProc Proc); // each once
void NotifyEnvironmentChange();

} // namespace qxfw
