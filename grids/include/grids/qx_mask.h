// The family's masked single-line edit and its data-aware descendant.
//
// TQxCustomMaskEdit edits position by position under an xBase picture used as
// a mask: the caret always selects one character, typed characters overwrite it
// when the mask letter at that position accepts them, literals of the mask are
// skipped, and Delete pulls the rest of a field one position left. A character
// of several UTF-8 bytes takes as many consecutive positions of one mask letter
// and is never split.
#pragma once

#include <string>

#include "rtl/sysutils.h"
#include "ui/stdctrls.h"

namespace qxgrids {

// Section 106 "QXEdit" and its one message.
constexpr int kEditSection = 106;
constexpr int kErrMaskErrorMsg = 0;

// The error of masked and data edits; its text is message 106/0.
QX_EXCEPTION(EDBEditError, Exception);
// Raises EDBEditError with the text of message 106/0.
[[noreturn]] void RaiseMaskError();

// The mask letters and what they accept (the xBase picture alphabet).
bool IsMaskLetter(char M);
// Whether the character (all its bytes) may stand at a position of mask letter M;
// a one-byte character is converted as the letter asks (to upper case for !, L, Y).
bool AcceptsChar(char M, std::string& Char);

class TQxCustomMaskEdit : public TCustomEdit {
  QX_CLASS(TQxCustomMaskEdit, TCustomEdit)
  explicit TQxCustomMaskEdit(TComponent* AOwner);
  ~TQxCustomMaskEdit() override;

  const std::string& EditMask() const { return FEditMask; }
  void SetEditMask(const std::string& Value);
  // The way every picture reaches the edit: "@" pictures other than "@L" are
  // turned into a mask by the engine, "@L" keeps the mask, others are the mask.
  void ApplyPicture(const std::string& Picture);
  const std::string& PictureText() const { return FPictureText; }

  bool IsMasked() const { return !FEditMask.empty(); }
  bool IsNumberMask() const { return false; }
  bool EnableMask() const { return FEnableMask; }
  void SetEnableMask(bool Value);
  bool HasDataLink() const { return FHasDataLink; }
  void SetHasDataLink(bool Value) { FHasDataLink = Value; }
  int PositionCount() const { return FMaskLen; }
  int CaretPosition() const { return FCaretPos; }
  bool Typed() const { return FTyped; }

  // The window text, literals included.
  std::string EditText() const { return Text(); }
  void SetEditText(const std::string& Value);
  // Unmasked the window text; masked the edit text without literals, trailing blanks cut.
  std::string GetText() const;
  void SetTextValue(const std::string& Value);
  int GetTextLen() const { return int(GetText().size()); }
  int MaxLength() const { return TCustomEdit::MaxLength(); }
  void SetMaxLength(int Value);

  // Places the caret on Pos with the character there selected (masked).
  void SetCursor(int Pos);
  void CheckCursor();
  void ValidateEdit() {}
  // Blanks every edit position from Pos on and places the caret on the first of them.
  void ClearFrom(int Pos);

  // Lays Value onto the mask's positions from the left, literals inserted.
  std::string FormatThroughMask(const std::string& Value, char Blank) const;
  // Deletes the characters at literal positions and cuts trailing blanks.
  std::string RemoveLiterals(const std::string& Value) const;
  // The text over every position of the mask: a shorter text (a program may set the edit text as
  // it stands) gets blanks up to the mask's length, so that keys edit positions that exist.
  std::string TextOverMask() const;

  virtual bool EditCanModify() { return true; }
  virtual void Reset();

  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;
  // The masked edit's own entry and leaving handling, for descendants that
  // decide when it runs.
  void MaskEnter();
  void MaskExit();
  // Typing one whole character (all its UTF-8 bytes) under the mask.
  void CharKeys(const std::string& Char);
  void DeleteKeys(uint16_t Key);
  void PasteMasked(const std::string& Clip);

  bool IsLiteralAt(int Pos) const;
  int NextEditPos(int Pos) const;
  int PriorEditPos(int Pos) const;
  // The byte length of the character at Pos of the edit text (1 for a blank or a byte that starts nothing).
  int CharLenAt(int Pos) const;
  void StepForward(int S, int N);
  void StepBack(int S);
  // Sets the edit text keeping the modified mark on.
  void PutText(const std::string& Value);

  std::string FConvertedValue; // the value the data edit derives from the text
  std::string FValueOnEntry;
  bool FTyped = false;

 private:
  std::string FEditMask, FSavedMask, FPictureText;
  bool FEnableMask = true;
  char FBlank = ' ';
  int FMaskLen = 0;
  int FCaretPos = 0;
  int FPressX = 0;
  bool FSettingMask = false;
  bool FHasDataLink = false;
  std::string FPendingChar; // the bytes of a UTF-8 character typed so far
};

} // namespace qxgrids
