// The BIFF4 worksheet writer: a paged list of records (TBigList) and TExcelSheet, which writes a
// whole one-sheet file of text labels with the fixed prologue, font, format, XF and style tables,
// column widths, rows, labels and window settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/sysutils.h"

namespace qxreports {

class TExportGrid;

// A list of object references in pages of at most 3900 items, the items past the first page in
// an overflow list made on demand. Sorted with a compare callback, Add inserts in order.
class TBigList {
 public:
  static constexpr int PageSize = 3900;
  // 0: the new item sorts before the existing one, 1: equal, 2: after.
  using TCompare = std::function<uint8_t(void* NewItem, void* Existing)>;

  virtual ~TBigList() = default;
  void* Items(int Index) const;
  int Count() const;
  int Add(void* Item);
  void Insert(int Position, void* Item);
  int IndexOf(void* Item) const;
  // Raises EListError "Instructed to DELETE object at invalid list position." past the end.
  void Delete(int Position);
  void SetSorted(bool On);
  bool Sorted() const { return FSorted; }
  virtual void Clear();
  uint8_t Duplicates = 0; // 1: the sheet's stores add without looking for an equal record
  TCompare OnCompare;
  // Pages in use (the first page and the overflow lists).
  int Pages() const { return 1 + (FNext ? FNext->Pages() : 0); }

 protected:
  virtual std::unique_ptr<TBigList> NewList();

 private:
  int FindInsertPosition(void* Item);
  TBigList& Next();
  void DropEmptyNext();
  std::vector<void*> FPage;
  std::unique_ptr<TBigList> FNext;
  bool FSorted = false;
  void* FLastAdded = nullptr;
  int FLastAddedAt = -1;
};

// Records of the sheet.
struct TLabelCell {
  uint16_t Row = 0, Column = 0, XF = 15;
  uint8_t Kind = 0;
  std::string Text; // in the sheet's code page
};
struct TRow {
  uint16_t Index = 0, FirstColumn = 0xFFFF, LastColumn = 0, Height = 0x8000, Options = 0, XF = 0;
};
struct TFontRec {
  uint16_t Height = 200, Options = 0, ColorIndex = 0x7FFF, Weight = 400;
  std::string Name;
  bool operator==(const TFontRec&) const = default;
};
struct TFormat {
  uint16_t Id = 0;
  std::string Text;
  bool operator==(const TFormat&) const = default;
};
struct TXF {
  uint8_t Font = 0, Format = 0;
  uint16_t Words[5] = {0, 0, 0, 0, 0};
  bool operator==(const TXF&) const = default;
};
struct TStyle {
  uint16_t XF = 0;
  uint8_t BuiltIn = 255, Id = 0, Level = 255;
  std::string Name;
  bool operator==(const TStyle&) const = default;
};
struct TColInfo {
  uint16_t Column = 0, Width = 0, XF = 15, Options = 0;
};

class TExcelSheet {
 public:
  TExcelSheet();
  ~TExcelSheet();
  TExcelSheet(const TExcelSheet&) = delete;
  TExcelSheet& operator=(const TExcelSheet&) = delete;

  std::string FileName = "EXCEL.XLS";
  std::string Header = "&A", Footer = "Page &P";
  int MaxRows = 16000, MaxColumns = 16000;
  bool RightAlignLabels = false;
  const std::string& WriterName() const { return FWriterName; }
  void SetWriterName(const std::string& Name); // cut or padded to 30 characters
  uint16_t CodePage() const { return FCodePage; }
  void SetCodePage(int CodePage); // 437, 1252, 32768, 936 and 950; others leave it as it was

  // A text label (UTF-8; written in the code page, cut to 255 bytes); an empty text adds nothing.
  void AddLabel(int Row, int Column, const std::string& Text);
  void SetColumnWidth(int Column, int Width);
  // The file's bytes, and the file written (raises the file errors).
  std::string Bytes();
  void WriteFile();

  int AddFont(const TFontRec& F);
  int AddFormat(const TFormat& F);
  int AddXF(const TXF& X);
  int AddStyle(const TStyle& S);

 private:
  void AddDefaultTables();
  std::string FWriterName;
  uint16_t FCodePage = 1252;
  uint16_t FFirstRow = 0xFFFF, FLastRow = 0, FFirstCol = 0xFFFF, FLastCol = 0;
  TBigList FFonts, FFormats, FXFs, FStyles, FCells, FRows;
  std::vector<TColInfo*> FColInfos;
  std::unordered_map<uint16_t, TRow*> FRowOf;
};

// The grid of the export as a worksheet: column widths of pixels x 40, one sheet row per grid row
// holding text, right-aligned labels where the cell's description says so.
void WriteExcelSheet(const TExportGrid& Grid, const std::string& FileName);

} // namespace qxreports
