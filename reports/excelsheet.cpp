// The BIFF4 worksheet writer.
#include "reports/excelsheet.h"

#include <algorithm>
#include <cstring>

#include "reports/exportgrid.h"
#include "rtl/classes.h"
#include "rtl/codepage.h"

namespace qxreports {

// ---- The paged list ----

std::unique_ptr<TBigList> TBigList::NewList() { return std::make_unique<TBigList>(); }

// Makes the following page on first use. It takes over the sort flag, the duplicate rule and the
// comparison, so the chain behaves as one list. The callers put an item into the new page at once,
// so it does not stay empty.
TBigList& TBigList::Next() {
  if (!FNext) {
    FNext = NewList();
    FNext->FSorted = FSorted;
    FNext->Duplicates = Duplicates;
    FNext->OnCompare = OnCompare;
  }
  return *FNext;
}

void TBigList::DropEmptyNext() {
  if (FNext && FNext->Count() == 0) FNext.reset();
}

// Indexes run through the chain: each page takes its own size off and passes the rest on. A
// negative index or one past the end gives null instead of an error.
void* TBigList::Items(int Index) const {
  if (Index < 0) return nullptr;
  if (Index < int(FPage.size())) return FPage[size_t(Index)];
  return FNext ? FNext->Items(Index - int(FPage.size())) : nullptr;
}

int TBigList::Count() const { return int(FPage.size()) + (FNext ? FNext->Count() : 0); }

// The -1 of a failed search must come back unchanged, because adding the page size to it would
// turn it into a valid-looking position.
int TBigList::IndexOf(void* Item) const {
  auto It = std::find(FPage.begin(), FPage.end(), Item);
  if (It != FPage.end()) return int(It - FPage.begin());
  if (!FNext) return -1;
  int I = FNext->IndexOf(Item);
  return I < 0 ? -1 : I + int(FPage.size());
}

// Finds where a sorted Add puts the item. OnCompare answers 0 when its first argument sorts before
// the second, 1 when they are equal and 2 when it sorts after.
int TBigList::FindInsertPosition(void* Item) {
  int N = Count(), Lo = 0, Hi = N;
  // The last added item narrows the search before any halving. Insert can shift items without
  // updating this hint, so it counts only while the remembered item still stands at the remembered
  // position.
  if (FLastAdded && FLastAddedAt >= 0 && Items(FLastAddedAt) == FLastAdded) {
    uint8_t R = OnCompare(Item, FLastAdded);
    if (R == 1) return FLastAddedAt;
    if (R == 2) {
      // Items that arrive in ascending order end here after one comparison, with no search.
      if (FLastAddedAt == N - 1) return N;
      Lo = FLastAddedAt + 1;
    } else {
      if (FLastAddedAt == 0) return 0;
      Hi = FLastAddedAt;
    }
  }
  // The first position whose item the new one does not sort after (equal keys go before).
  while (Lo < Hi) {
    // With keys 10, 20, 20, 30 and a new 20, Mid is 2, then 1, then 0. Only the 10 sorts before
    // the new key, so the result is 1, ahead of both equal keys.
    int Mid = Lo + (Hi - Lo) / 2;
    if (OnCompare(Item, Items(Mid)) == 2)
      Lo = Mid + 1;
    else
      Hi = Mid;
  }
  return Lo;
}

// Returns the item's position in the whole list. A sorted list without a comparison simply
// appends. When unsorted, a full page hands the item on and adds its own size to the position that
// comes back.
int TBigList::Add(void* Item) {
  int Position;
  if (FSorted && OnCompare) {
    Position = FindInsertPosition(Item);
    Insert(Position, Item);
  } else if (FPage.size() < size_t(PageSize)) {
    Position = int(FPage.size());
    FPage.push_back(Item);
  } else {
    Position = PageSize + Next().Add(Item);
  }
  FLastAdded = Item;
  FLastAddedAt = Position;
  return Position;
}

// Keeps each page full before the next one is used, which the index arithmetic in Items and Add
// relies on. A position outside the list is moved to its nearest end.
void TBigList::Insert(int Position, void* Item) {
  int Size = int(FPage.size());
  Position = std::clamp(Position, 0, Count());
  if (Size == PageSize && Position >= Size) {
    Next().Insert(Position - Size, Item);
    return;
  }
  // A full page first moves its last item to the front of the next page, which may push one on in
  // turn, so no page grows beyond PageSize.
  if (Size == PageSize) {
    Next().Insert(0, FPage.back());
    FPage.pop_back();
  }
  FPage.insert(FPage.begin() + std::min(Position, int(FPage.size())), Item);
}

void TBigList::Delete(int Position) {
  int Size = int(FPage.size());
  if (Position < 0 || Position >= Count()) throw EListError("Instructed to DELETE object at invalid list position.");
  if (Position < Size) {
    FPage.erase(FPage.begin() + Position);
    // The gap is filled with the first item of the next page, and the deletion there repeats this
    // down the chain. This needs a next page that is not empty, which DropEmptyNext ensures after
    // each deletion.
    if (FNext) {
      FPage.push_back(FNext->Items(0));
      FNext->Delete(0);
    }
  } else {
    FNext->Delete(Position - Size);
  }
  DropEmptyNext();
  FLastAddedAt = -1;
}

// Switching sorting on reorders the items already held through a temporary sorted list. Without a
// comparison only the flag changes.
void TBigList::SetSorted(bool On) {
  if (On == FSorted) return;
  FSorted = On;
  if (FNext) FNext->SetSorted(On);
  if (!On || Count() == 0 || !OnCompare) return;
  TBigList Temp;
  Temp.OnCompare = OnCompare;
  Temp.FSorted = true;
  for (int i = 0; i < Count(); ++i) Temp.Add(Items(i));
  Clear();
  // The items come back already in order, so the flag is off while they are appended and no second
  // search is made.
  FSorted = false;
  for (int i = 0; i < Temp.Count(); ++i) Add(Temp.Items(i));
  FSorted = true;
}

// Drops the pages and the search hint but does not delete the items; FreeAll does that for the
// lists that own theirs.
void TBigList::Clear() {
  FPage.clear();
  FNext.reset();
  FLastAdded = nullptr;
  FLastAddedAt = -1;
}

// ---- The sheet ----

namespace {

// T must be the type the items were created with, since the list holds untyped pointers and delete
// needs the right one.
template <class T>
void FreeAll(TBigList& L) {
  for (int i = 0; i < L.Count(); ++i) delete static_cast<T*>(L.Items(i));
  L.Clear();
}

// Stores a copy and returns its index. With Duplicates at 0 an equal record already in the table
// is reused and its index returned.
template <class T>
int AddRecord(TBigList& L, const T& R) {
  if (L.Duplicates == 0)
    for (int i = 0; i < L.Count(); ++i)
      if (*static_cast<T*>(L.Items(i)) == R) return i;
  return L.Add(new T(R));
}

struct TWriter {
  std::string Out;
  void W8(uint8_t V) { Out += char(V); }
  // Numbers go out low byte first whatever the machine's byte order: 0x0409 becomes 09 04.
  void W16(uint16_t V) { W8(uint8_t(V)), W8(uint8_t(V >> 8)); }
  void W32(uint32_t V) { W16(uint16_t(V)), W16(uint16_t(V >> 16)); }
  void Double(double V) {
    uint64_t B;
    std::memcpy(&B, &V, 8);
    W32(uint32_t(B)), W32(uint32_t(B >> 32));
  }
  // The length takes one byte here and two in Long, so a text written this way may have at most
  // 255 bytes.
  void Short(const std::string& S) { W8(uint8_t(S.size())), Out += S; }
  void Long(const std::string& S) { W16(uint16_t(S.size())), Out += S; }
  // A record: id, body length, body.
  void Record(uint16_t Id, const std::function<void(TWriter&)>& Body) {
    // The body is built apart because its length stands before it. Code page 1252 under id 0x0042
    // gives 42 00 02 00 E4 04.
    TWriter B;
    Body(B);
    W16(Id), W16(uint16_t(B.Out.size()));
    Out += B.Out;
  }
  void Words(uint16_t Id, std::initializer_list<uint16_t> Ws) {
    Record(Id, [&](TWriter& B) {
      for (uint16_t V : Ws) B.W16(V);
    });
  }
};

std::string CodePageName(uint16_t CodePage) {
  return CodePage == 32768 ? "MACINTOSH" : "CP" + std::to_string(CodePage);
}

} // namespace

TExcelSheet::TExcelSheet() {
  SetWriterName("Quorvex report");
  // Rows are kept sorted by index, so labels may be added in any row order and the row records
  // still come out ascending.
  FRows.OnCompare = [](void* A, void* B) -> uint8_t {
    uint16_t X = static_cast<TRow*>(A)->Index, Y = static_cast<TRow*>(B)->Index;
    return X < Y ? 0 : X == Y ? 1 : 2;
  };
  FRows.SetSorted(true);
}

// FRowOf points to the same rows as FRows, so they are freed once, through the list.
TExcelSheet::~TExcelSheet() {
  FreeAll<TFontRec>(FFonts);
  FreeAll<TFormat>(FFormats);
  FreeAll<TXF>(FXFs);
  FreeAll<TStyle>(FStyles);
  FreeAll<TLabelCell>(FCells);
  FreeAll<TRow>(FRows);
  for (TColInfo* C : FColInfos) delete C;
}

// The name always fills exactly 30 bytes, cut or padded with spaces.
void TExcelSheet::SetWriterName(const std::string& Name) {
  FWriterName = Name.substr(0, 30);
  FWriterName.resize(30, ' ');
}

// A code page outside this list is ignored and the former one stays. Call this before AddLabel,
// which converts its text at once, while the number itself is written only in Bytes.
void TExcelSheet::SetCodePage(int CodePage) {
  if (CodePage == 437 || CodePage == 1252 || CodePage == 32768 || CodePage == 936 || CodePage == 950)
    FCodePage = uint16_t(CodePage);
}

int TExcelSheet::AddFont(const TFontRec& F) { return AddRecord(FFonts, F); }
int TExcelSheet::AddFormat(const TFormat& F) { return AddRecord(FFormats, F); }
int TExcelSheet::AddXF(const TXF& X) { return AddRecord(FXFs, X); }
int TExcelSheet::AddStyle(const TStyle& S) {
  for (int i = 0; i < FStyles.Count(); ++i)
    if (*static_cast<TStyle*>(FStyles.Items(i)) == S) return i;
  return FStyles.Add(new TStyle(S));
}

void TExcelSheet::AddLabel(int Row, int Column, const std::string& Text) {
  if (Text.empty()) return;
  if (Row < 0 || Column < 0 || Row >= MaxRows || Column >= MaxColumns) return;
  auto* Cell = new TLabelCell;
  Cell->Row = uint16_t(Row);
  Cell->Column = uint16_t(Column);
  // These are positions in the XF table that AddDefaultTables builds, so both places must change
  // together.
  Cell->XF = RightAlignLabels ? 21 : 15;
  // Labels are 8-bit texts of at most 255 characters in the sheet's code page.
  Cell->Text = FromUtf8(Text, CodePageName(FCodePage));
  if (Cell->Text.size() > 255) Cell->Text.resize(255);
  FFirstRow = std::min(FFirstRow, Cell->Row);
  // The last row and column are kept one past the end: a single label in row 4, column 2 gives
  // rows 4 to 5 and columns 2 to 3.
  FLastRow = std::max(FLastRow, uint16_t(Cell->Row + 1));
  FFirstCol = std::min(FFirstCol, Cell->Column);
  FLastCol = std::max(FLastCol, uint16_t(Cell->Column + 1));
  TRow*& R = FRowOf[Cell->Row];
  if (!R) {
    R = new TRow;
    // The index must be set before the row joins FRows, whose sorted Add compares it.
    R->Index = Cell->Row;
    R->FirstColumn = Cell->Column;
    R->LastColumn = uint16_t(Cell->Column + 1);
    R->XF = Cell->XF;
    FRows.Add(R);
  }
  R->FirstColumn = std::min(R->FirstColumn, Cell->Column);
  R->LastColumn = std::max(R->LastColumn, uint16_t(Cell->Column + 1));
  FCells.Add(Cell);
}

// Setting a column again changes its entry, so each column has one width record.
void TExcelSheet::SetColumnWidth(int Column, int Width) {
  for (auto It = FColInfos.rbegin(); It != FColInfos.rend(); ++It)
    if ((*It)->Column == uint16_t(Column)) {
      (*It)->Width = uint16_t(Width);
      return;
    }
  auto* C = new TColInfo;
  C->Column = uint16_t(Column);
  C->Width = uint16_t(Width);
  FColInfos.push_back(C);
}

void TExcelSheet::AddDefaultTables() {
  // Equal entries must keep their own places, as other records refer to them by position. The
  // first and last fonts are equal, for example, and merging them would shift what follows.
  FFonts.Duplicates = FFormats.Duplicates = FXFs.Duplicates = 1;
  const uint16_t Options[] = {0, 1, 2, 3, 0}, Weights[] = {400, 700, 400, 700, 400};
  for (int i = 0; i < 5; ++i) AddFont(TFontRec{200, Options[i], 0x7FFF, Weights[i], "Arial"});
  const std::pair<uint16_t, const char*> Formats[] = {
      {7, "General"},
      {4, "0.00"},
      {5, "\"#\"#,##0;\\-\"#\"#,##0"},
      {6, "\"#\"#,##0;[Red]\\-\"#\"#,##0"},
      {7, "\"#\"#,##0.00;\\-\"#\"#,##0.00"},
      {8, "\"#\"#,##0.00;[Red]\\-\"#\"#,##0.00"},
      {42, " -\"#\"* #,##0 -;\\-\"#\"* #,##0 -; -\"#\"* \"-\" -; -@ -"},
      {41, " -* #,##0 -;\\-* #,##0 -; -* \"-\" -; -@ -"},
      {44, " -\"#\"* #,##0.00 -;\\-\"#\"* #,##0.00 -; -\"#\"* \"-\"?? -; -@ -"},
      {43, " -* #,##0.00 -;\\-* #,##0.00 -; -* \"-\"?? -; -@ -"},
  };
  for (const auto& [Id, Text] : Formats) AddFormat(TFormat{Id, Text});
  auto XF = [&](uint8_t Font, uint8_t Format, uint16_t Type, uint16_t Align) {
    TXF X;
    X.Font = Font, X.Format = Format;
    X.Words[0] = Type, X.Words[1] = Align, X.Words[2] = 0xCE00, X.Words[3] = 0, X.Words[4] = 0;
    AddXF(X);
  };
  XF(0, 0, 0xFFF5, 0x0120);
  for (int i = 0; i < 2; ++i) XF(1, 0, 0xFFF5, 0xF520);
  for (int i = 0; i < 2; ++i) XF(2, 0, 0xFFF5, 0xF520);
  for (int i = 0; i < 8; ++i) XF(0, 0, 0xFFF5, 0xF520);
  for (int i = 0; i < 2; ++i) XF(0, 0, 0xFFF5, 0xF420);
  // Fifteen entries come before this one, so it is number 15, the format of ordinary labels. Five
  // more follow, and the last entry is 21, for right-aligned labels.
  XF(0, 0, 0x0001, 0x0020);
  XF(5, 33, 0xFFF5, 0xF820);
  XF(5, 31, 0xFFF5, 0xF820);
  XF(5, 32, 0xFFF5, 0xF820);
  XF(5, 30, 0xFFF5, 0xF820);
  XF(5, 13, 0xFFF5, 0xF820);
  XF(5, 13, 0x0001, 0xF823);
  const std::pair<uint16_t, uint8_t> Styles[] = {{16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5}};
  for (const auto& [X, Id] : Styles) AddStyle(TStyle{X, 255, Id, 255, ""});
}

// Builds the whole sheet in memory, record after record. The default tables go in first, and their
// positions hold only if no font, format or XF was added earlier.
std::string TExcelSheet::Bytes() {
  AddDefaultTables();
  TWriter W;
  W.Words(0x0409, {0, 0x0010, 2412});
  W.Record(0x005C, [&](TWriter& B) { B.Long(FWriterName); });
  W.Record(0x020B, [&](TWriter& B) { B.W32(0), B.W16(FFirstRow), B.W16(FLastRow), B.W32(0), B.W16(0), B.W16(0); });
  W.Words(0x0042, {FCodePage});
  W.Words(0x000D, {1});
  W.Words(0x000C, {0});
  W.Words(0x000F, {1});
  W.Words(0x0011, {0});
  W.Record(0x0010, [](TWriter& B) { B.W32(1), B.W16(0), B.W16(0x0014); });
  W.Words(0x005F, {1});
  W.Words(0x002A, {0, 0});
  W.Words(0x002B, {1});
  W.Words(0x0082, {0});
  W.Words(0x0080, {0, 0, 0, 0});
  // The default row height: option flags and height (the record has both since BIFF3).
  W.Words(0x0225, {0, 264});
  W.Words(0x008C, {1, 44});
  for (int i = 0; i < FFonts.Count(); ++i) {
    auto* F = static_cast<TFontRec*>(FFonts.Items(i));
    W.Record(0x0231, [&](TWriter& B) { B.W16(F->Height), B.W16(F->Options), B.W16(F->ColorIndex), B.Short(F->Name); });
  }
  W.Record(0x0014, [&](TWriter& B) { B.Short(Header); });
  W.Record(0x0015, [&](TWriter& B) { B.Short(Footer); });
  W.Words(0x0083, {0});
  W.Words(0x0084, {0});
  for (uint16_t Id : {0x0026, 0x0027, 0x0028, 0x0029}) W.Record(Id, [](TWriter& B) { B.Double(0.0); });
  W.Record(0x00A1, [](TWriter& B) {
    for (uint16_t V : {0, 44, 1, 1, 1, 70, 29552, 28271}) B.W16(V);
    B.Double(0.5), B.Double(0.5), B.W16(0);
  });
  W.Words(0x0040, {0});
  W.Words(0x0056, {27});
  for (int i = 0; i < FFormats.Count(); ++i) {
    auto* F = static_cast<TFormat*>(FFormats.Items(i));
    W.Record(0x041E, [&](TWriter& B) { B.W16(F->Id), B.Short(F->Text); });
  }
  W.Record(0x0218, [](TWriter& B) { B.W16(0x0020), B.W8(0), B.W8(1), B.W16(0), B.W8(4); });
  W.Words(0x0019, {0});
  for (int i = 0; i < FXFs.Count(); ++i) {
    auto* X = static_cast<TXF*>(FXFs.Items(i));
    W.Record(0x0443, [&](TWriter& B) {
      B.W8(X->Font), B.W8(X->Format);
      for (uint16_t V : X->Words) B.W16(V);
    });
  }
  for (int i = 0; i < FStyles.Count(); ++i) {
    auto* S = static_cast<TStyle*>(FStyles.Items(i));
    W.Record(0x0293, [&](TWriter& B) {
      // The top bit tells the two layouts apart: XF 16 as a built-in style is written as 0x8010,
      // followed by its id and level, while other styles leave the bit clear and carry a name.
      if (S->BuiltIn)
        B.W16(S->XF | 0x8000), B.W8(S->Id), B.W8(S->Level);
      else
        B.W16(S->XF & 0x7FFF), B.Short(S->Name);
    });
  }
  W.Words(0x0055, {8});
  // The column number stands twice because the record covers a range, here of a single column.
  for (TColInfo* C : FColInfos) W.Words(0x007D, {C->Column, C->Column, C->Width, C->XF, C->Options, 0});
  W.Words(0x0200, {FFirstRow, FLastRow, FFirstCol, FLastCol, 0});
  for (int i = 0; i < FRows.Count(); ++i) {
    auto* R = static_cast<TRow*>(FRows.Items(i));
    // The 0x80 bit is set when the row names an XF of its own; a row whose first label used 15
    // gets it.
    uint16_t Flags = R->Options | (R->XF ? 0x80 : 0);
    W.Words(0x0208, {R->Index, R->FirstColumn, R->LastColumn, R->Height, 0, 0, Flags, R->XF});
  }
  for (int i = 0; i < FCells.Count(); ++i) {
    auto* C = static_cast<TLabelCell*>(FCells.Items(i));
    W.Record(0x0204, [&](TWriter& B) { B.W16(C->Row), B.W16(C->Column), B.W16(C->XF), B.Long(C->Text); });
  }
  W.Words(0x003D, {96, 36, 15132, 10164, 56, 0, 0, 0, 600});
  W.Record(0x023E, [](TWriter& B) { B.W16(0x06B6), B.W16(0), B.W16(0), B.W32(0); });
  W.Record(0x001D, [](TWriter& B) {
    for (uint8_t V : {3, 19, 0, 0, 0, 0, 0, 1, 0, 19, 0, 19, 0, 0, 0}) B.W8(V);
  });
  W.Record(0x00AB, [](TWriter& B) {
    B.W16(32);
    for (int i = 0; i < 16; ++i) B.W16(0xFFFF);
  });
  W.Record(0x000A, [](TWriter&) {});
  return W.Out;
}

void TExcelSheet::WriteFile() {
  // The bytes are complete before the file is opened for saving, so a failure while building them
  // leaves it alone.
  std::string Data = Bytes();
  SaveFileSafely(FileName, [&](TStream* S) { S->WriteBuffer(Data.data(), int32_t(Data.size())); });
}

void WriteExcelSheet(const TExportGrid& Grid, const std::string& FileName) {
  TExcelSheet Sheet;
  Sheet.FileName = FileName;
  // The legacy code page names the labels' bytes when the sheet can say it.
  std::string Cp = LegacyCodePage();
  // "CP936" gives 936. A name without the prefix, or with no number after it, leaves the sheet's
  // default code page.
  if (Cp.rfind("CP", 0) == 0) {
    try {
      Sheet.SetCodePage(std::stoi(Cp.substr(2)));
    } catch (const std::exception&) {}
  }
  // A grid width of 64 becomes 2560; 1638 is the largest width whose product still fits in 16
  // bits.
  for (int c = 0; c < Grid.ColCount(); ++c) Sheet.SetColumnWidth(c, uint16_t(Grid.Width(c) * 40));
  int Row = 0;
  for (int r = 0; r < Grid.RowCount(); ++r) {
    // Rows without text do not advance Row, so the sheet closes up: if grid row 1 is empty, grid
    // row 2 becomes sheet row 1.
    if (Grid.IsTextRowEmpty(r)) continue;
    for (int c = 0; c < Grid.ColCount(); ++c) {
      const TExportCell& Cell = Grid.Cell(c, r);
      // AddLabel reads this switch, so it is set anew for each cell; a cell without a description
      // gets the ordinary format.
      Sheet.RightAlignLabels = Cell.Desc && Cell.Desc->Alignment == 1;
      Sheet.AddLabel(Row, c, Cell.Text);
    }
    ++Row;
  }
  Sheet.WriteFile();
}

} // namespace qxreports
