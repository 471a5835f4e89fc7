// Bands, sub-band-free band classes and the group objects of a report.
#include <algorithm>

#include "data/qxdb.h"
#include "db/fields.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "reports/qxcomps.h"
#include "reports/rptmsg.h"
#include "rptmacro.h"
#include "reports/visrep.h"

namespace qxreports {

// Paints report bands and works out the keys by which records are grouped. The panel classes build
// on TRptPanel, whose Paint finds the owning report through ReportOf, a walk up the parents that
// gives null outside a report. A group header owns a hidden TQXGroup and forwards its grouping
// properties to it, while a footer registers itself with its header's group. TQXGroup::GetKey then
// yields a key from an event handler, a macro or a list of fields. References to other components
// are cleared in Notification, so each setter that stores one also asks for a free notification.
TVisualReport* ReportOf(TControl* C) {
  for (TControl* P = C ? C->Parent() : nullptr; P; P = P->Parent())
    if (auto* R = dynamic_cast<TVisualReport*>(P)) return R;
  return nullptr;
}

// ---- TRptPanel ----

TRptPanel::TRptPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // The control style lists csOpaque because Paint covers the whole client area, so the background
  // need not be erased first.
  ControlStyle =
      TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque, csSetCaption};
  SetColor(clWhite);
  SetHeight(41);
  SetAlign(alTop);
  // Bands start hidden. TQXRptSubPanel switches itself back on in its own constructor.
  SetVisible(false);
}

// Looks at the direct parent alone. A sub-band inside a band gets null here, whereas ReportOf
// finds the report further up.
TVisualReport* TRptPanel::Report() const { return dynamic_cast<TVisualReport*>(Parent()); }

void TRptPanel::SetBorderStyle(TPenStyle V) {
  FBorderStyle = V;
  Invalidate();
}
void TRptPanel::SetPenSize(int V) {
  FPenSize = V;
  Invalidate();
}
void TRptPanel::SetShowGrid(bool V) {
  FShowGrid = V;
  Invalidate();
}

// Drawn into a bitmap of the client size, then copied to the screen. At design time a band
// outside a report warns once, shows the designer's grid running on across the bands, and leaves
// its outline open towards a band that starts at its bottom.
void TRptPanel::Paint() {
  const bool Designing = ComponentState().Contains(csDesigning);
  // Sub-bands share this method but normally sit inside a band, so the parent warning and the
  // search for a band below leave them out.
  const bool Sub = dynamic_cast<TRptSubPanel*>(this) != nullptr;
  if (Designing && !Sub && !FParentWarned && !Report()) {
    // Set before the warning is shown, so that a repaint while the message is open does not bring
    // up another one.
    FParentWarned = true;
    qxfw::ShowWarning(ReportMsg(msgParentMustBeReport));
  }
  const int W = ClientWidth(), H = ClientHeight();
  // Without an area there is nothing to draw and no bitmap to create. The check follows the
  // warning, so an empty band outside a report still warns.
  if (W <= 0 || H <= 0) return;
  TBitmap B(W, H);
  TCanvas* C = B.Canvas();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(Rect(0, 0, W, H));
  TVisualReport* R = ReportOf(this);
  // Where the band lies in the report's client area.
  TPoint Offset{0, 0};
  // Adds up Left and Top through each parent until the report, so a sub-band at 10 inside a band
  // at 50 gets an offset of 60.
  if (R)
    for (TControl* P = this; P && P != R; P = P->Parent()) Offset = TPoint{Offset.X + P->Left(), Offset.Y + P->Top()};
  if (Designing && R) {
    // The part of the report's background picture that lies under the band.
    if (TGraphic* G = R->Picture()->GetGraphic(); G && !G->GetEmpty()) {
      // The picture's rectangle is in report coordinates; moving it back by the band's offset
      // makes each band show its own slice.
      TRect PR = R->DesignPictureRect();
      OffsetRect(PR, -Offset.X, -Offset.Y);
      C->StretchDraw(PR, G);
    }
  }
  if (Designing && FShowGrid) {
    // The grid counts from the report's client origin, so it runs on across bands and sub-bands.
    int GX = 8, GY = 8;
    if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
      // A grid size below 1 would keep the loops below from advancing, so it is raised to 1.
      // Without an environment object the grid stays at 8.
      GX = std::max(1, int(Env->GridSizeX));
      GY = std::max(1, int(Env->GridSizeY));
    }
    // The first grid point inside the band. With an offset of 20 and a grid of 8, 20 % 8 is 4, so
    // drawing starts at 4, which is 24 in the report and a multiple of 8. The outer modulo turns a
    // full step into 0 when the band already lies on the grid.
    const int X0 = (GX - Offset.X % GX) % GX, Y0 = (GY - Offset.Y % GY) % GY;
    for (int Y = Y0; Y < H; Y += GY)
      for (int X = X0; X < W; X += GX) C->SetPixel(X, Y, clBlack);
  }
  // A band with a clear border still gets a dotted outline here, so its extent can be seen.
  C->Pen().SetStyle(FBorderStyle == psClear ? psDot : FBorderStyle);
  C->Pen().SetWidth(FPenSize);
  C->Pen().SetColor(clBlack);
  // The outline calls below must not fill, or they would paint over the picture and the grid.
  C->Brush().SetStyle(bsClear);
  // A band of the report that starts at this band's bottom closes the outline itself.
  TControl* Below = nullptr;
  if (!Sub && R)
    for (int i = 0; i < R->ControlCount() && !Below; ++i) {
      TControl* K = R->Controls(i);
      // The tops are compared exactly, so a gap or overlap of one pixel means this band closes its
      // own outline. The first match ends the search.
      if (K != this && dynamic_cast<TRptPanel*>(K) && K->Top() == Top() + Height()) Below = K;
    }
  if (Below) {
    // Left, top and right sides; the bottom is left to the band below.
    C->Polyline({{0, H - 1}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}});
    // A narrower band below covers just part of the bottom edge. With this band 600 wide and the
    // next 400, a line from 599 back to 400 closes the rest. Otherwise the stop is the report's
    // width, and no line is drawn when that reaches this band's right edge.
    const int StopX = Below->Width() < Width() ? Below->Width() : R->Width();
    if (StopX < W - 1) {
      C->MoveTo(W - 1, H - 1);
      C->LineTo(StopX, H - 1);
    }
  } else {
    C->Rectangle(0, 0, W, H);
  }
  // The finished picture goes to the screen in one step, which avoids showing the band half drawn.
  Canvas()->Draw(0, 0, &B);
  // Sub-bands repaint over the band.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* S = dynamic_cast<TRptSubPanel*>(Controls(i))) S->Invalidate();
}

// ---- TQXRptPanel ----

TQXRptPanel::TQXRptPanel(TComponent* AOwner)
    : TRptPanel(AOwner),
      FWhen(new TQXMacroObject(this)),
      FInit(new TQXMacroObject(this)),
      FOut(new TQXMacroObject(this)) {}

void TQXRptPanel::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
void TQXRptPanel::SetInit(TQXMacroObject* V) { AssignMacro(FInit, V); }
void TQXRptPanel::SetOut(TQXMacroObject* V) { AssignMacro(FOut, V); }
// This and the two tests below serve as the Stored conditions of the published macros: an empty
// macro does not need to be written out with the form.
bool TQXRptPanel::WhenStored() const { return !FWhen->GetSource().empty(); }
bool TQXRptPanel::InitStored() const { return !FInit->GetSource().empty(); }
bool TQXRptPanel::OutStored() const { return !FOut->GetSource().empty(); }

// ---- Band classes ----

TQXGroupHeader::TQXGroupHeader(TComponent* AOwner) : TQXRptPanel(AOwner), FGroup(new TQXGroup(this)) {
  BandKind = 1;
  // The header is both the parent of its group and its HeaderPanel. GetKey finds the GroupbyFailed
  // flag through the latter.
  FGroup->SetParent(this);
  FGroup->SetHeaderPanel(this);
}
TQXGroupHeader::~TQXGroupHeader() = default;

int TQXGroupHeader::Level() const { return FGroup->Level(); }
void TQXGroupHeader::SetLevel(int V) {
  // An unchanged level is not passed on, which spares the group a repaint.
  if (V != FGroup->Level()) FGroup->SetLevel(V);
}
std::string TQXGroupHeader::Datafield() const { return FGroup->DataField(); }
void TQXGroupHeader::SetDatafield(const std::string& V) {
  if (V != FGroup->DataField()) FGroup->SetDataField(V);
}
TQXDataset* TQXGroupHeader::dataset() const { return FGroup->DataSet(); }
void TQXGroupHeader::Setdataset(TQXDataset* V) {
  // The test matters for null: handing null to the group also clears its data field, so this
  // happens when a dataset is taken away, not when there was none.
  if (V != FGroup->DataSet()) FGroup->SetDataSet(V);
}
TQXMacroObject* TQXGroupHeader::Groupby() const { return FGroup->Groupby(); }
void TQXGroupHeader::SetGroupby(TQXMacroObject* V) { FGroup->SetGroupby(V); }
bool TQXGroupHeader::GroupbyStored() const { return !FGroup->Groupby()->GetSource().empty(); }
void TQXGroupHeader::SetNewPage(bool V) {
  FNewPage = V;
  // The flag is kept in the header and in the group, so a change made here has to go to both.
  FGroup->SetNewPage(V);
}
void TQXGroupHeader::SetPaintnewPage(bool V) {
  FPaintNewPage = V;
  FGroup->SetPaintNewPage(V);
}

TQXGroupFooter::TQXGroupFooter(TComponent* AOwner) : TQXRptPanel(AOwner) { BandKind = 2; }

void TQXGroupFooter::SetHeader(TQXGroupHeader* V) {
  FHeader = V;
  if (V) {
    // Links the other direction too: the group learns its footer from the footer's side. Group()
    // exists from the header's constructor on, so no null test is needed.
    V->Group()->SetFooterPanel(this);
    V->FreeNotification(this);
  }
}

void TQXGroupFooter::Notification(TComponent* AComponent, TOperation Operation) {
  TQXRptPanel::Notification(AComponent, Operation);
  // The inherited call runs first and the header pointer is dropped after it, without touching the
  // header, which is being removed.
  if (Operation == opRemove && AComponent == FHeader) FHeader = nullptr;
}

TQXPageHeader::TQXPageHeader(TComponent* AOwner) : TQXRptPanel(AOwner) { BandKind = 3; }

TQXPageDetail::TQXPageDetail(TComponent* AOwner) : TQXRptPanel(AOwner) { BandKind = 4; }

void TQXPageDetail::SetColumns(int V) {
  if (V < 1) V = 1; // a column count below 1 counts as 1
  if (V == FColumns) return;
  // Stored before the report is looked up, so a detail band that is not directly on a report still
  // keeps its count; just its width stays as it was.
  FColumns = V;
  if (TVisualReport* R = Report()) {
    R->SetColumns(V);
    bool Design = ComponentState().Contains(csDesigning);
    // The band becomes one column wide. For a report 800 wide and two columns, that is 400 at run
    // time and (800 + 20) / 2 = 410 at design time, where 20 pixels are added for each column
    // after the first.
    SetWidth(Design ? (R->Width() + 20 * (V - 1)) / V : R->Width() / V);
  }
}

void TQXPageDetail::SetColumnOrientation(TColumnOrientation V) {
  FColumnOrientation = V;
  if (TVisualReport* R = Report()) R->SetColumnOrientation(V);
}

TQXPageFooter::TQXPageFooter(TComponent* AOwner) : TQXRptPanel(AOwner) { BandKind = 5; }

TQXReportBand::TQXReportBand(TComponent* AOwner) : TQXRptPanel(AOwner) {}

void TQXReportBand::SetDataSet(TQXDataset* V) {
  FDataSet = V;
  // Asks to be told when the dataset is freed; Notification below then clears FDataSet. Without
  // this the pointer could be left dangling when the dataset belongs to another owner.
  if (V) V->FreeNotification(this);
}

void TQXReportBand::Notification(TComponent* AComponent, TOperation Operation) {
  TQXRptPanel::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

TQXReportHeader::TQXReportHeader(TComponent* AOwner) : TQXReportBand(AOwner) { BandKind = 6; }
TQXReportFooter::TQXReportFooter(TComponent* AOwner) : TQXReportBand(AOwner) { BandKind = 7; }

// ---- Sub-bands and movable panels ----

TRptSubPanel::TRptSubPanel(TComponent* AOwner) : TRptPanel(AOwner) {
  // Undoes the alTop set by the base constructor, since a sub-band is placed freely inside its
  // band.
  SetAlign(alNone);
  SetWidth(60);
}

TQXRptSubPanel::TQXRptSubPanel(TComponent* AOwner)
    : TRptSubPanel(AOwner),
      FGroupby(new TQXMacroObject(this)),
      FInit(new TQXMacroObject(this)),
      FOut(new TQXMacroObject(this)),
      FWhen(new TQXMacroObject(this)) {
  // Reverses the base class, which hides its panels on creation.
  SetVisible(true);
}

void TQXRptSubPanel::SetDataSet(TQXDataset* V) {
  FDataSet = V;
  if (V) V->FreeNotification(this);
}
void TQXRptSubPanel::SetGroupby(TQXMacroObject* V) { AssignMacro(FGroupby, V); }
void TQXRptSubPanel::SetInit(TQXMacroObject* V) { AssignMacro(FInit, V); }
void TQXRptSubPanel::SetOut(TQXMacroObject* V) { AssignMacro(FOut, V); }
void TQXRptSubPanel::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
bool TQXRptSubPanel::GroupbyStored() const { return HasSource(FGroupby); }
bool TQXRptSubPanel::InitStored() const { return HasSource(FInit); }
bool TQXRptSubPanel::OutStored() const { return HasSource(FOut); }
bool TQXRptSubPanel::WhenStored() const { return HasSource(FWhen); }

void TQXRptSubPanel::SetMoveablePanel(TQXMoveablePanel* V) {
  FMoveablePanel = V;
  if (V) V->FreeNotification(this);
}

void TQXRptSubPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TRptSubPanel::Notification(AComponent, Operation);
  // The rest clears references, which makes sense for a removal alone; an insertion must leave
  // them as they are.
  if (Operation != opRemove) return;
  if (AComponent == FDataSet) FDataSet = nullptr;
  // Compared as TComponent pointers, the type that the notification delivers. The object is on its
  // way out, so its address is tested and nothing in it is used.
  if (AComponent == static_cast<TComponent*>(FMoveablePanel)) FMoveablePanel = nullptr;
}

TQXMoveablePanel::TQXMoveablePanel(TComponent* AOwner) : TCustomControl(AOwner), FWhen(new TQXMacroObject(this)) {
  ControlStyle = TControlStyle{csAcceptsControls};
  SetHeight(30);
  SetWidth(100);
}

void TQXMoveablePanel::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
bool TQXMoveablePanel::WhenStored() const { return HasSource(FWhen); }

void TQXMoveablePanel::Paint() {
  TCanvas* C = Canvas();
  C->Pen().SetColor(clBlack);
  C->Pen().SetStyle(psSolid);
  C->Pen().SetWidth(1);
  // The clear brush leaves the inside of the rectangle unpainted, so just the outline is drawn.
  C->Brush().SetStyle(bsClear);
  C->Rectangle(ClientRect());
}

// ---- Groups ----

TRptGroup::TRptGroup(TComponent* AOwner) : TCustomControl(AOwner) {
  // A group is a control so that it can have a parent, but it has nothing to show: it takes no
  // space and stays hidden.
  SetWidth(0);
  SetHeight(0);
  SetVisible(false);
}

void TRptGroup::SetLevel(int V) {
  FLevel = V;
  Invalidate();
}

// Builds the key by joining the display texts of the fields named in a list split at semicolons,
// so "City;Zip" gives the city's text followed by the zip's. As the formatted text is used, two
// values that display alike give the same key.
std::string TRptGroup::FieldListKey(TDataSet* DataSet, const std::string& List) {
  std::string Key;
  size_t Start = 0;
  while (true) {
    size_t Semi = List.find(';', Start);
    std::string FieldName = List.substr(Start, Semi == std::string::npos ? std::string::npos : Semi - Start);
    if (Start > 0 && FieldName.size() > 255) FieldName.resize(255);
    TField* F = DataSet->FindField(FieldName);
    // A missing field stops with an error that names the group and the field. An empty name, such
    // as the one after a trailing semicolon, is looked up like the others.
    if (!F) throw EReportError(ReportMsg(capGroup) + Name() + ReportMsg(msgFieldNotFound) + ":" + FieldName);
    Key += F->DisplayText();
    // Tested after the field was added, so the last name, which has no semicolon behind it, still
    // counts.
    if (Semi == std::string::npos) break;
    Start = Semi + 1;
  }
  return Key;
}

void TRptGroup::GetKey(std::string& Value) {
  Value.clear();
  // A base group has no dataset of its own, so without both MultiKey and a handler the key stays
  // empty.
  if (FMultiKey && OnGetKey) {
    OnGetKey(this, Value);
    return;
  }
}

TQXGroup::TQXGroup(TComponent* AOwner) : TRptGroup(AOwner), FGroupby(new TQXMacroObject(this)) {}
TQXGroup::~TQXGroup() = default;

void TQXGroup::SetDataSet(TQXDataset* V) {
  FDataSet = V;
  if (V)
    V->FreeNotification(this);
  else
    SetDataField("");
}

void TQXGroup::SetGroupby(TQXMacroObject* V) { AssignMacro(FGroupby, V); }

void TQXGroup::Notification(TComponent* AComponent, TOperation Operation) {
  TRptGroup::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) {
    FDataSet = nullptr;
    SetDataField("");
  }
}

void TQXGroup::GetKey(std::string& Value) {
  // Cleared up front, so each early return below hands back an empty key and not the caller's old
  // text.
  Value.clear();
  if (MultiKey() && OnGetKey) {
    OnGetKey(this, Value);
    return;
  }
  if (!FDataSet) return;
  // With neither a field nor a macro there is nothing to group by. This also keeps FieldListKey
  // from being called with an empty list, which would make it look up a field without a name.
  if (DataField().empty() && FGroupby->GetSource().empty()) return;
  // Field values and the macro need an open dataset. A closed one gives an empty key, not an
  // error.
  if (!FDataSet->Active()) return;
  // The macro wins: when it has source text, DataField is ignored, even if the macro fails.
  if (!FGroupby->GetSource().empty()) {
    auto* Header = dynamic_cast<TQXGroupHeader*>(HeaderPanel());
    // After one failure the macro is not run again while the flag is set, so a faulty expression
    // does not fail anew for each record. A group without a TQXGroupHeader has no such memory and
    // tries each time.
    if (Header && Header->GroupbyFailed) return;
    if (!FGroupby->ExecuteWith(FDataSet)) {
      if (Header) Header->GroupbyFailed = true;
      return;
    }
    // A result of type 'U' leaves the key empty, like a failed run, but does not set the failure
    // flag.
    if (FGroupby->ResultType == 'U') return;
    Value = FGroupby->ResultText;
    return;
  }
  // Reached just when there is no macro source and the data field is not empty.
  Value = FieldListKey(FDataSet, DataField());
}

// ---- Published properties ----

QX_BEGIN_CLASS(TRptPanel, "visrep")
PublishControl(b, pubAlign | pubColor | pubFont, {clWindow, false, false});
b.Property("BorderStyle", &TRptPanel::BorderStyle, &TRptPanel::SetBorderStyle).Default(psClear);
b.Property("PenSize", &TRptPanel::PenSize, &TRptPanel::SetPenSize).Default(1);
b.Property("ShowGrid", &TRptPanel::ShowGrid, &TRptPanel::SetShowGrid).Default(true);
QX_END_CLASS(TRptPanel)

QX_BEGIN_CLASS(TQXRptPanel, "visrep")
b.Property("Aligns", &TQXRptPanel::Aligns, &TQXRptPanel::SetAligns).Default(AlpTop);
// The three macros are written under the conditions tested by WhenStored, InitStored and
// OutStored, because an object property has no simple default to compare with.
b.Property("When", &TQXRptPanel::When, &TQXRptPanel::SetWhen).Stored(&TQXRptPanel::WhenStored);
b.Property("Init", &TQXRptPanel::Init, &TQXRptPanel::SetInit).Stored(&TQXRptPanel::InitStored);
b.Property("Out", &TQXRptPanel::Out, &TQXRptPanel::SetOut).Stored(&TQXRptPanel::OutStored);
QX_END_CLASS(TQXRptPanel)

QX_BEGIN_CLASS(TQXGroupHeader, "visrep")
b.Property("Level", &TQXGroupHeader::Level, &TQXGroupHeader::SetLevel).Default(0);
b.Property("Datafield", &TQXGroupHeader::Datafield, &TQXGroupHeader::SetDatafield);
b.Property("dataset", &TQXGroupHeader::dataset, &TQXGroupHeader::Setdataset);
b.Property("Groupby", &TQXGroupHeader::Groupby, &TQXGroupHeader::SetGroupby).Stored(&TQXGroupHeader::GroupbyStored);
b.Property("NewPage", &TQXGroupHeader::NewPage, &TQXGroupHeader::SetNewPage).Default(false);
b.Property("PaintnewPage", &TQXGroupHeader::PaintnewPage, &TQXGroupHeader::SetPaintnewPage).Default(false);
QX_END_CLASS(TQXGroupHeader)

QX_BEGIN_CLASS(TQXGroupFooter, "visrep")
b.Property("Header", &TQXGroupFooter::Header, &TQXGroupFooter::SetHeader);
QX_END_CLASS(TQXGroupFooter)

QX_IMPLEMENT_CLASS(TQXPageHeader, "visrep")

QX_BEGIN_CLASS(TQXPageDetail, "visrep")
b.Property("Columns", &TQXPageDetail::Columns, &TQXPageDetail::SetColumns).Default(1);
b.Property("ColumnOrientation", &TQXPageDetail::ColumnOrientation, &TQXPageDetail::SetColumnOrientation)
    .Default(oHorizontal);
QX_END_CLASS(TQXPageDetail)

QX_IMPLEMENT_CLASS(TQXPageFooter, "visrep")

QX_BEGIN_CLASS(TQXReportBand, "visrep")
b.Property("DataSet", &TQXReportBand::DataSet, &TQXReportBand::SetDataSet);
QX_END_CLASS(TQXReportBand)

QX_IMPLEMENT_CLASS(TQXReportHeader, "visrep")
QX_IMPLEMENT_CLASS(TQXReportFooter, "visrep")

QX_BEGIN_CLASS(TRptSubPanel, "visrep")
b.Property("DetailCount", &TRptSubPanel::DetailCount, &TRptSubPanel::SetDetailCount).Default(0);
b.Property("Moveable", &TRptSubPanel::Moveable, &TRptSubPanel::SetMoveable).Default(false);
QX_END_CLASS(TRptSubPanel)

QX_BEGIN_CLASS(TQXRptSubPanel, "visrep")
b.Property("DataSet", &TQXRptSubPanel::DataSet, &TQXRptSubPanel::SetDataSet);
b.Property("Groupby", &TQXRptSubPanel::Groupby, &TQXRptSubPanel::SetGroupby).Stored(&TQXRptSubPanel::GroupbyStored);
b.Property("Init", &TQXRptSubPanel::Init, &TQXRptSubPanel::SetInit).Stored(&TQXRptSubPanel::InitStored);
b.Property("Out", &TQXRptSubPanel::Out, &TQXRptSubPanel::SetOut).Stored(&TQXRptSubPanel::OutStored);
b.Property("When", &TQXRptSubPanel::When, &TQXRptSubPanel::SetWhen).Stored(&TQXRptSubPanel::WhenStored);
b.Property("MoveDown", &TQXRptSubPanel::MoveDown, &TQXRptSubPanel::SetMoveDown).Default(false);
b.Property("MoveablePanel", &TQXRptSubPanel::MoveablePanel, &TQXRptSubPanel::SetMoveablePanel);
QX_END_CLASS(TQXRptSubPanel)

QX_BEGIN_CLASS(TQXMoveablePanel, "visrep")
PublishControl(b, pubColor | pubFont, {clBtnFace, false, false});
b.Property("When", &TQXMoveablePanel::When, &TQXMoveablePanel::SetWhen).Stored(&TQXMoveablePanel::WhenStored);
QX_END_CLASS(TQXMoveablePanel)

QX_BEGIN_CLASS(TRptGroup, "visrep")
b.Property("DetailCount", &TRptGroup::DetailCount, &TRptGroup::SetDetailCount).Default(0);
b.Property("PageNumber", &TRptGroup::PageNumber, &TRptGroup::SetPageNumber).Default(1);
b.Property("HeaderPanel", &TRptGroup::HeaderPanel, &TRptGroup::SetHeaderPanel);
b.Property("FooterPanel", &TRptGroup::FooterPanel, &TRptGroup::SetFooterPanel);
b.Property("BeforePanel", &TRptGroup::BeforePanel, &TRptGroup::SetBeforePanel);
b.Property("AfterPanel", &TRptGroup::AfterPanel, &TRptGroup::SetAfterPanel);
b.Property("MultiKey", &TRptGroup::MultiKey, &TRptGroup::SetMultiKey).Default(false);
b.Property("Level", &TRptGroup::Level, &TRptGroup::SetLevel).Default(0);
b.Property("NewPage", &TRptGroup::NewPage, &TRptGroup::SetNewPage).Default(false);
b.Property("PaintNewPage", &TRptGroup::PaintNewPage, &TRptGroup::SetPaintNewPage).Default(false);
QX_END_CLASS(TRptGroup)

QX_BEGIN_CLASS(TQXGroup, "visrep")
b.Property("DataSet", &TQXGroup::DataSet, &TQXGroup::SetDataSet);
b.Property("DataField", &TQXGroup::DataField, &TQXGroup::SetDataField);
b.Property("Groupby", &TQXGroup::Groupby, &TQXGroup::SetGroupby);
QX_END_CLASS(TQXGroup)

} // namespace qxreports
