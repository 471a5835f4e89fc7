// The export grid: pages turned into a table of cells, pictures written beside the export file.
#include "reports/exportgrid.h"

#include <algorithm>
#include <cstdio>

#include "controls/qxchart.h"
#include "reports/qxbarcode.h"
#include "reports/qxcomps.h"
#include "rtl/codepage.h"
#include "rtl/sysutils.h"

namespace qxreports {

// ---- The grid ----

void TExportGrid::SetCell(int Col, int Row, const std::string& Text, THTMLCell* Desc) {
  // Negative positions are ignored; larger ones make the grid grow. SetCell(2, 1) on an empty grid
  // leaves two rows of three cells.
  if (Col < 0 || Row < 0) return;
  // Rows must keep equal length, so a new column widens the existing rows, and rows added later
  // start at the current width.
  if (Col >= FColCount) {
    FColCount = Col + 1;
    for (auto& R : FRows) R.resize(size_t(FColCount));
  }
  while (int(FRows.size()) <= Row) FRows.emplace_back(size_t(FColCount));
  TExportCell& C = FRows[size_t(Row)][size_t(Col)];
  // Text is appended, so two controls that land in one cell are joined without a separator, while
  // the description is that of the last writer. Desc is a plain pointer and must outlive the use
  // of the grid.
  C.Text += Text;
  C.Desc = Desc;
}

// The row must exist. A picture cell holds its file name as text, so a row with only a picture
// does not count as empty.
bool TExportGrid::IsTextRowEmpty(int Row) const {
  for (const TExportCell& C : FRows[size_t(Row)])
    if (!C.Text.empty()) return false;
  return true;
}

// ---- The run ----

TGridExport::TGridExport(TVisualReport* Report, const std::string& FileName) : FReport(Report), FFileName(FileName) {}

TGridExport::~TGridExport() = default;

namespace {

// PadCellText relies on the same codes: 1 is right, 2 is centred and anything else is left.
uint8_t AlignmentCode(TAlignment A) { return A == taRightJustify ? 1 : A == taCenter ? 2 : 0; }

// A control that fails this test gets no TComponentInfo, and ExportControlText and ExportPicture
// then return without writing a cell.
bool IsExportable(TControl* C) {
  return dynamic_cast<TQXRptVControl*>(C) || dynamic_cast<TQXRptMemo*>(C) || dynamic_cast<TQXRptSum*>(C) ||
         dynamic_cast<TQXRptVariable*>(C) || dynamic_cast<TQXRptImage*>(C) || dynamic_cast<TQXBarCode*>(C) ||
         dynamic_cast<TCustomChart*>(C);
}

TAlignment AlignmentOf(TControl* C) {
  if (auto* V = dynamic_cast<TQXRptVControl*>(C)) return V->Alignment();
  if (auto* K = dynamic_cast<TQXRptControl*>(C)) return K->Alignment();
  return taLeftJustify;
}

} // namespace

// Keeps the list sorted and free of duplicates, which the binary searches in this class depend on.
void TGridExport::AddColumnPosition(std::vector<int>& Positions, int X) {
  if (X < 0) X = 0;
  auto It = std::lower_bound(Positions.begin(), Positions.end(), X);
  if (It == Positions.end() || *It != X) Positions.insert(It, X);
}

// Measures the distance from the last kept position, not from the direct neighbour. With a
// CellWidth of 10, the positions 0, 6, 12, 18, 25 become 0, 12, 25.
void TGridExport::ThinPositions(std::vector<int>& Positions, int CellWidth) {
  if (Positions.size() < 2) return;
  std::vector<int> Kept{Positions[0]};
  for (size_t i = 1; i < Positions.size(); ++i)
    if (Positions[i] - Kept.back() >= CellWidth) Kept.push_back(Positions[i]);
  Positions.swap(Kept);
}

// Adds up the offsets of nested containers, so X and Y are relative to the band. A container that
// is exportable itself still has its children walked.
void TGridExport::CollectExportComponents(TWinControl* Parent, int OffsetX, int OffsetY) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* C = Parent->Controls(i);
    if (IsExportable(C)) {
      auto Info = std::make_unique<TComponentInfo>();
      Info->Component = C;
      Info->X = OffsetX + C->Left();
      Info->Y = OffsetY + C->Top();
      AddColumnPosition(FPositions, Info->X);
      // The map and the grid cells hold raw pointers. They stay valid while FInfos grows because
      // each info is a separate heap object.
      FInfoOf[C] = Info.get();
      FInfos.push_back(std::move(Info));
    }
    if (auto* W = dynamic_cast<TWinControl*>(C); W && W->ControlCount() > 0)
      CollectExportComponents(W, OffsetX + W->Left(), OffsetY + W->Top());
  }
}

void TGridExport::PrepareExportColumns() {
  for (int i = 0; i < FReport->ControlCount(); ++i)
    if (auto* Band = dynamic_cast<TQXRptPanel*>(FReport->Controls(i))) CollectExportComponents(Band, 0, 0);
  // Thinning has to wait until the bands are collected and must precede the loop below, since a
  // column number is an index into the thinned list.
  ThinPositions(FPositions, FReport->CellWidth());
  for (auto& Info : FInfos) {
    if (Info->X < 0) {
      Info->Column = 0;
      continue;
    }
    // The list cannot be empty here, as each info added a position and thinning keeps the first.
    // With positions 0, 12, 25, an X of 18 finds 25 at index 2 and so gets column 1.
    auto It = std::upper_bound(FPositions.begin() + 1, FPositions.end(), Info->X);
    if (It != FPositions.end()) {
      Info->Column = int(It - FPositions.begin()) - 1;
    } else {
      // The last column has no right neighbour to give its width, so the widest component in it
      // does.
      Info->Column = int(FPositions.size()) - 1;
      FLastColumnWidth = std::max(FLastColumnWidth, Info->Component->Width());
    }
  }
}

TComponentInfo* TGridExport::FindComponentInfo(TControl* C) const {
  auto It = FInfoOf.find(C);
  return It == FInfoOf.end() ? nullptr : It->second;
}

// Stacks the pages in one grid. If the first page reached row 40, the next page starts at offset
// 41. It must run before a row is placed, because it changes FRowOffset and resets FHighestRow.
void TGridExport::PageChange() {
  int Page = FReport->CurrentPage();
  if (Page > FPageMarker) {
    FRowOffset += FHighestRow + 1;
    FPageMarker = Page;
    FHighestRow = 0;
  }
}

void TGridExport::UpdateCellSpan(TComponentInfo* Info) {
  PageChange();
  int N = int(FPositions.size());
  int W = Info->Component->Width();
  if (Info->Column == N - 1 && W > FLastColumnWidth) FLastColumnWidth = W;
  int DetailWidth = FReport->Detail() ? FReport->Detail()->Width() : 0;
  if (DetailWidth <= 0 || N == 0) return;
  // Each whole detail width passed counts as N further columns. With positions 0, 50, 100, a
  // detail width of 150, X 50 and W 60, Right is 110, Q is 0 and no position lies beyond 110, so
  // the span is 3 - 1 = 2.
  int Right = Info->X + W, Q = Right / DetailWidth, Rem = Right % DetailWidth;
  auto It = std::upper_bound(FPositions.begin(), FPositions.end(), Rem);
  int Span = (It != FPositions.end() ? int(It - FPositions.begin()) : N) - Info->Column + Q * N;
  // The info is shared by the cells its control fills, so the span only grows and keeps the widest
  // need.
  Info->Span = std::max(Info->Span, Span);
}

void TGridExport::ExportControlText(TControl* C, const TRect& R, const std::string& Text, int) {
  TComponentInfo* Info = FindComponentInfo(C);
  if (!Info) return;
  Info->Background = C->Color();
  Info->Alignment = AlignmentCode(AlignmentOf(C));
  Info->Font.Assign(*C->Font());
  Info->Kind = 0;
  UpdateCellSpan(Info);
  // The lower limit of 1 prevents a division by zero. A Top of 45 with a cell height of 20 gives
  // row 2.
  int Row = R.Top / std::max(1, FReport->CellHeight());
  FHighestRow = std::max(FHighestRow, Row);
  FGrid.SetCell(Info->Column, Row + FRowOffset, Text, Info);
}

// Finds the column from the rectangle, not from a prepared info. With positions 0, 50, 100 and a
// detail width of 150, a Left of 210 gives Q 1 and a remaining Left of 60, hence column 1 and grid
// column 1 + 1 * 3 = 4.
void TGridExport::ExportDetailTitle(TControl* C, const TRect& R, TAlignment A, const std::string& Text, int) {
  PageChange();
  int N = int(FPositions.size());
  int DetailWidth = FReport->Detail() ? FReport->Detail()->Width() : 0;
  if (N == 0 || DetailWidth <= 0) return;
  int Q = R.Left / DetailWidth, Left = R.Left % DetailWidth, Right = R.Right - Q * DetailWidth;
  auto It = std::upper_bound(FPositions.begin() + 1, FPositions.end(), Left);
  int Column = It != FPositions.end() ? int(It - FPositions.begin()) - 1 : N - 1;
  TDetailTitleInfo* Info = nullptr;
  // One title info serves a control and column pair, so titles repeated on later pages or in other
  // detail columns reuse it.
  for (auto& T : FTitles)
    if (T->Component == C && T->Column == Column) Info = T.get();
  if (!Info) {
    FTitles.push_back(std::make_unique<TDetailTitleInfo>());
    Info = FTitles.back().get();
    Info->Component = C;
    Info->Column = Column;
  }
  Info->Alignment = AlignmentCode(A);
  Info->Background = C->Color();
  Info->Font.Assign(*C->Font());
  Info->Kind = 0;
  auto End = std::upper_bound(FPositions.begin() + Column, FPositions.end(), Right);
  Info->Span = (End != FPositions.end() ? int(End - FPositions.begin()) : N) - Column;
  int Row = R.Top / std::max(1, FReport->CellHeight());
  FHighestRow = std::max(FHighestRow, Row);
  FGrid.SetCell(Column + Q * N, Row + FRowOffset, Text, Info);
}

// Called only when a picture is about to be written, so an export without pictures creates no
// folder. Run clears the flag.
void TGridExport::ForcePictureFolder() {
  if (FPictureFolderMade) return;
  std::string Dir = FPictureFolder + FPictureFolderName;
  if (!DirectoryExists(Dir) && !ForceDirectories(Dir)) throw EFCreateError("Cannot create file " + Dir);
  FPictureFolderMade = true;
}

// The counter is written in hexadecimal: the first name ends in Img00000.jpg, the seventeenth in
// Img00010.jpg. Even eight digits fit the buffer with the terminator. The name is relative to the
// export file's folder.
std::string TGridExport::NewPictureName() {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "Img%05X.jpg", unsigned(FPictureCounter++));
  return FPictureFolderName + Buf;
}

void TGridExport::SaveBitmapAsJpeg(TBitmap& Bitmap, const std::string& RelativeName) {
  TJPEGImage Jpeg;
  Jpeg.CompressionQuality = 80;
  Jpeg.Assign(&Bitmap);
  TBytes Bytes;
  Jpeg.SaveToBytes(Bytes);
  std::string Data(Bytes.begin(), Bytes.end());
  SaveFileSafely(FPictureFolder + RelativeName, [&](TStream* S) { S->WriteBuffer(Data.data(), int32_t(Data.size())); });
}

void TGridExport::ExportPicture(TControl* C, const TRect& R, int) {
  TComponentInfo* Info = FindComponentInfo(C);
  if (!Info) return;
  Info->Kind = 1;
  UpdateCellSpan(Info);
  int Row = R.Top / std::max(1, FReport->CellHeight());
  FHighestRow = std::max(FHighestRow, Row);
  int W = std::max(1, C->Width()), H = std::max(1, C->Height());
  std::string Name;
  if (auto* I = dynamic_cast<TQXRptImage*>(C)) {
    // An image bound to a data field may differ from record to record and gets a new file each
    // time. One without a field is drawn once and its file is reused.
    if (!I->DataField().empty() || Info->PictureFile.empty()) {
      ForcePictureFolder();
      Name = NewPictureName();
      TBitmap B(W, H);
      TCanvas* BC = B.Canvas();
      BC->Brush().SetColor(I->Color());
      BC->Brush().SetStyle(bsSolid);
      // JPEG has no transparency, so the whole area is filled first. An empty graphic leaves a
      // plain picture in the control's colour.
      BC->FillRect(TRect{0, 0, W, H});
      if (TGraphic* G = I->Picture() ? I->Picture()->GetGraphic() : nullptr; G && !G->GetEmpty()) {
        if (I->Stretch())
          BC->StretchDraw(TRect{0, 0, W, H}, G);
        else if (I->Center())
          BC->Draw((W - G->GetWidth()) / 2, (H - G->GetHeight()) / 2, G);
        else
          BC->Draw(0, 0, G);
      }
      SaveBitmapAsJpeg(B, Name);
      Info->PictureFile = Name;
    } else {
      Name = Info->PictureFile;
    }
  } else {
    ForcePictureFolder();
    Name = NewPictureName();
    TBitmap B(W, H);
    TCanvas* BC = B.Canvas();
    BC->Brush().SetColor(clWhite);
    BC->Brush().SetStyle(bsSolid);
    BC->FillRect(TRect{0, 0, W, H});
    if (auto* Chart = dynamic_cast<TCustomChart*>(C))
      qxcontrols::DrawChart(Chart, BC, TRect{0, 0, R.Width(), R.Height()});
    else if (auto* Bar = dynamic_cast<TQXBarCode*>(C))
      Bar->DrawReport(BC, TRect{0, 0, W, H}, FReport->DispPercent() * 0.01, 1.0);
    SaveBitmapAsJpeg(B, Name);
  }
  Info->PictureWidth = std::max(Info->PictureWidth, C->Width());
  Info->PictureHeight = std::max(Info->PictureHeight, C->Height());
  FGrid.SetCell(Info->Column, Row + FRowOffset, Name, Info);
}

// Without a detail band this returns early and Writer is not called. Otherwise the columns must be
// prepared before pages are exported, and the widths come last because the cells decide the column
// count.
void TGridExport::Run(int From, int To, const std::function<void(const TExportGrid&)>& Writer) {
  if (!FReport->Detail()) return;
  FRowOffset = FHighestRow = FLastColumnWidth = FPictureCounter = 0;
  FPageMarker = From;
  FPictureFolderMade = false;
  FPictureFolder = ExtractFilePath(FFileName);
  FPictureFolderName = ChangeFileExt(ExtractFileName(FFileName), "") + "_img/";
  PrepareExportColumns();
  // Lives until Run returns, so both the pages and Writer are handled while it exists.
  TExportRun ExportRun(FReport, this);
  if (To <= 0) To = FReport->TotalPages();
  if (FReport->TotalPages() > 0) To = std::min(To, FReport->TotalPages());
  From = std::max(From, 1);
  FPageMarker = From;
  for (int p = From; p <= To && !FReport->Aborted(); ++p) FReport->ExportPage(p);
  // The width row.
  int N = int(FPositions.size());
  FGrid.Widths.assign(size_t(FGrid.ColCount()), 0);
  if (N > 0)
    for (int c = 0; c < FGrid.ColCount(); ++c) {
      int k = c % N;
      // Columns repeat every N for each detail column. With positions 0, 50, 100 and a last width
      // of 80, the widths run 50, 50, 80, 50, 50, 80.
      FGrid.Widths[size_t(c)] = k + 1 < N ? FPositions[size_t(k + 1)] - FPositions[size_t(k)] : FLastColumnWidth;
    }
  Writer(FGrid);
}

// ---- The text file ----

namespace {

// Counts characters, not bytes, so that a multi-byte UTF-8 letter takes one place in the padding.
int CharCount(const std::string& S) {
  int N = 0;
  for (size_t i = 0; i < S.size(); ++N) NextUtf8OrByte(S, i);
  return N;
}

} // namespace

// Text that is too long is returned whole, never cut. An odd blank goes to the right when
// centring: "ab" in 5 places gets one blank before and two after.
std::string PadCellText(const std::string& Text, int N, int Alignment) {
  int Len = CharCount(Text);
  if (Len >= N) return Text;
  int Fill = N - Len;
  if (Alignment == 1) return std::string(size_t(Fill), ' ') + Text;
  if (Alignment == 2) return std::string(size_t(Fill / 2), ' ') + Text + std::string(size_t(Fill - Fill / 2), ' ');
  return Text + std::string(size_t(Fill), ' ');
}

// CharWidth must not be 0, as it divides the column widths. Rows without text produce no line.
std::string GridAsText(const TExportGrid& Grid, int CharWidth) {
  std::string Out;
  for (int r = 0; r < Grid.RowCount(); ++r) {
    if (Grid.IsTextRowEmpty(r)) continue;
    std::string Line;
    int Skip = 1;
    for (int c = 0; c < Grid.ColCount(); ++c) {
      // Skip counts the columns taken by the last written cell, itself included. A value of 3
      // passes over the next two columns and is back at 1 for the one after.
      if (Skip >= 2) {
        --Skip;
        continue;
      }
      const TExportCell& Cell = Grid.Cell(c, r);
      if (Cell.Desc && Cell.Desc->Kind == 1) continue;
      if (Cell.Desc) {
        std::string Text = Cell.Text;
        int Width = Grid.Width(c);
        Skip = 1;
        for (int k = 1; k < Cell.Desc->Span && c + k < Grid.ColCount(); ++k) {
          // A covered column with text of its own ends the span early, so that its text is not
          // lost.
          if (!Grid.Cell(c + k, r).Text.empty()) break;
          Text += ' ';
          Width += Grid.Width(c + k);
          ++Skip;
        }
        Line += PadCellText(Text, Width / CharWidth, Cell.Desc->Alignment);
      } else {
        Line += PadCellText(Cell.Text, Grid.Width(c) / CharWidth, 0);
      }
    }
    Out += Line + "\r\n";
  }
  return Out;
}

} // namespace qxreports
