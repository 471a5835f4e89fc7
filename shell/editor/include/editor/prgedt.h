// The syntax-colouring editor control: a rich edit whose plain text is coloured as the user
// types (keywords, reserved words, strings, symbols, comments), through its tokenizer. Colouring
// is display only: Text and Lines are what callers read and write. TSQLEdt is the control the
// SQL windows place: word wrap on, the SQL tokenizer.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/parser.h"
#include "ui/graphics.h"
#include "ui/menus.h"
#include "ui/richedit.h"

namespace qxeditor {

// Style slots; their order is that of the rich-text colour table.
enum : int {
  slotKeyword = 0,
  slotComment = 1,
  slotReserved = 2,
  slotString = 3,
  slotSpare = 4,
  slotSymbol = 5,
  slotDefault = 6,
  StyleSlotCount = 7
};

struct TStyleSlot {
  TColor Color = clBlack;
  TFontStyles Style;
};

class tprgedt : public TCustomRichEdit {
  QX_CLASS(tprgedt, TCustomRichEdit)
  explicit tprgedt(TComponent* AOwner);
  ~tprgedt() override;

  TParserType ParserType() const { return FParserType; }
  // Makes a tokenizer of the dialect; the text is not coloured again.
  void SetParserType(TParserType V);
  TCustomParser* Parser() const { return FParser.get(); }

  // The five stored font properties share one font object; colouring does not consult them.
  TFont* FontKeyword() const { return FFonts.get(); }
  void SetFontKeyword(TFont* V) { FFonts->Assign(V); }
  TFont* FontReserved() const { return FFonts.get(); }
  void SetFontReserved(TFont* V) { FFonts->Assign(V); }
  TFont* FontComment() const { return FFonts.get(); }
  void SetFontComment(TFont* V) { FFonts->Assign(V); }
  TFont* FontString() const { return FFonts.get(); }
  void SetFontString(TFont* V) { FFonts->Assign(V); }
  TFont* FontSymbol() const { return FFonts.get(); }
  void SetFontSymbol(TFont* V) { FFonts->Assign(V); }

  // Callers call it before they load new text; it has nothing to do.
  void Reset() {}

  TStyleSlot Slots[StyleSlotCount];
  // The slot a token of a kind is coloured with.
  int StyleOf(std::string_view Token, int Kind) const;
  // Colours the whole text again: what is shown or read is coloured when it is first needed,
  // from the start of the text on, as one pass of the tokenizer over the whole text colours it.
  void RecolourAll();
  // Colours the lines From .. To again (positions; with word wrap the whole text, as RecolourAll).
  void RecolourLines(int From, int To);

  int RedrawCount() const { return FRedrawCount; }
  bool Busy() const { return FBusy; }
  // How often a redraw suspension ended (the control repainted).
  int RedrawResumes() const { return FRedrawResumes; }
  // The rich-text header of the slots' formats (font table, colour table, the default slot).
  std::string BuildRtfHeader() const;
  const std::string& FontTable() const { return FFontTable; }

  // The word at a 0-based position of Text: its start and length (a separator is a word of one).
  void WordAt(const std::string& Text, int Pos, int& Start, int& Length) const;

  virtual void PopupCopy();
  virtual void PopupPaste();
  virtual void PopupCut();
  virtual void PopupSelectAll();
  virtual void BuildFontTable();

 protected:
  void WndProc(TMessage& Message) override;
  void CreateWnd() override;
  void ProvideFormats(int Pos) override;
  void TextEdited(int Pre, int OldEnd, int NewEnd) override;

 private:
  void InitSlots();
  void PopupItemClick(TObject* Sender);
  void FontWasChanged();
  // Gives a reported token its slot's format (the line break after it the default slot's).
  void FillToken(std::string_view Token, int Kind, std::vector<int>& Escapes, bool Eol);
  // The text with the line end that closes its last line: what the tokenizer reads.
  const std::string& Source();
  // The slots' formats among the edit's formats (FSlotIndex), made again when they changed.
  void InternSlots();
  // Colours from Resume on, up to the first line end at StopAt or later; false at the text's end.
  bool ColourFrom(TCustomParser::TResume& Resume, int StopAt);
  // Where the tokenizer may begin again at or before Pos: a kept stop of the colouring, or
  // without word wrap the start of the tokenizer's line (where nothing is in force).
  TCustomParser::TResume ResumeBefore(int Pos) const;
  void Checkpoint(const TCustomParser::TResume& R);
  // Gives From .. To a slot's format where it differs; true when it did.
  bool ApplySlot(int From, int To, int Slot);
  void SuspendRedraw() { Perform(WM_SETREDRAW, 0, 0); }
  void ResumeRedraw() { Perform(WM_SETREDRAW, 1, 0); }
  bool IsSeparator(char C) const;
  // The start and end (exclusive) of the line holding Pos; the whole text with word wrap.
  void LineBounds(int Pos, int& Start, int& End) const;
  // After a typed character or a deletion: the words around Pos, or the line when a string or
  // comment boundary moved.
  void RecolourEdit(const std::string& OldText, int EditPos, bool Deletion, int DeletedLength);
  void ColourWord(const std::string& Text, int Pos, int Kind);
  void SetInsertionSlot(int Slot);

  std::unique_ptr<TCustomParser> FParser;
  TParserType FParserType = ptSQL;
  std::unique_ptr<TFont> FFonts;
  std::unique_ptr<TPopupMenu> FPopup;
  std::string FFontTable;
  // The slots' formats and the document and default format they were read with.
  TRichCharFormat FSlotFormats[StyleSlotCount];
  std::string FSlotDocument;
  TRichCharFormat FSlotDefault;
  uint16_t FSlotIndex[StyleSlotCount] = {};
  std::string FSource;
  bool FSourceStale = true;
  // Where the tokenizer stopped while colouring (in order of position, the first at the text's
  // start): the colouring goes on from the last, the tests around an edit begin at one before it.
  std::vector<TCustomParser::TResume> FStops;
  int FLastEditPre = 0; // where the last edit began
  int FFillPos = 0;     // the colouring's place in the text (FillToken)
  int FRedrawCount = 0, FRedrawResumes = 0;
  bool FBusy = false;
  int FEditDepth = 0; // edits the control makes itself (keys, clipboard, colouring)
  bool FPasteMode = false;
};

class TSQLEdt : public tprgedt {
  QX_CLASS(TSQLEdt, tprgedt)
  explicit TSQLEdt(TComponent* AOwner);
};

} // namespace qxeditor
