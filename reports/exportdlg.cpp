// The export dialogs.
#include "reports/exportdlg.h"

#include "reports/rptmsg.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"

namespace qxreports {

namespace {

// One table row per export format drives a single dialog, so the formats differ mainly in data.
// The constructor builds the controls from the row that Kind selects and binds the handlers.
// Browsing changes only the text in the file name box; the results are read from the controls when
// OkBtnClick runs. Callers should use FileName, Launch, AllPages, FromPage and ToPage only after
// the dialog has closed with mrOk.
struct TKindInfo {
  const char *Caption, *FileName, *Filter, *Ext;
  int CaptionMsg, LaunchMsg;
  const char *LaunchName, *LaunchCaption;
};
// Indexed directly by TKind, so the rows must stand in the order of that enumeration. A message
// number of 0 selects the row's own caption: the first row shows message 101, the HTML row its
// literal text.
const TKindInfo kKinds[] = {
    {"SaveToRtfFile", "QXReport.Rtf", "Rich Text File|*.rtf", "rtf", 101, 109, "LaunchWordBox", "Launch Winword"},
    {"Save to Excel file", "ExcelReport.xls", "Excel file(*.xls)|*.xls|All files(*.*)|*.*", "xls", 120, 121,
     "LaunchExcelBox", "Launch Excel"},
    {"Save to HTML file", "HTMLReport.htm", "HTML file(*.htm,*.html)|*.htm;*.html|All files(*.*)|*.*", "htm", 0, 0,
     "AutoOpenBox", "Open File"},
    {"Save to TXT file", "TXTReport.txt", "TXT file(*.txt)|*.txt|All files(*.*)|*.*", "txt", 0, 0, "AutoOpenBox",
     "Open File"},
};

} // namespace

TExportSaveDialog::TExportSaveDialog(TComponent* AOwner, TKind Kind) : TForm(AOwner, 0), FKind(Kind) {
  const TKindInfo& K = kKinds[Kind];
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(360);
  SetClientHeight(230);
  SetCaption(K.CaptionMsg ? ReportMsg(K.CaptionMsg) : K.Caption);
  SaveGroup = MakeDialogControl<TGroupBox>(this, this, "SaveGroup", 8, 8, 344, 80);
  SaveGroup->SetCaption(ReportMsg(107));
  NameLabel = MakeDialogControl<TLabel>(this, SaveGroup, "NameLabel", 10, 22, 70, 16);
  NameLabel->SetCaption(ReportMsg(104));
  FileNameEdit = MakeDialogControl<TEdit>(this, SaveGroup, "FileNameEdit", 80, 18, 170, 22);
  FileNameEdit->SetText(K.FileName);
  BrowseBtn = MakeDialogControl<TButton>(this, SaveGroup, "BrowseBtn", 258, 17, 75, 24);
  BrowseBtn->SetCaption(ReportMsg(102));
  BrowseBtn->OnClick = TNotifyEvent::Bind<&TExportSaveDialog::BrowseBtnClick>(this);
  LaunchBox = MakeDialogControl<TCheckBox>(this, SaveGroup, K.LaunchName, 10, 50, 150, 20);
  LaunchBox->SetCaption(K.LaunchMsg ? ReportMsg(K.LaunchMsg) : K.LaunchCaption);
  // Only the RTF dialog gets this box, so code using ScalingBox must check the kind first.
  if (Kind == ekRtf) {
    ScalingBox = MakeDialogControl<TCheckBox>(this, SaveGroup, "ScalingBox", 170, 50, 160, 20);
    ScalingBox->SetCaption(ReportMsg(112));
  }
  PageGroup = MakeDialogControl<TRadioGroup>(this, this, "PageGroup", 8, 96, 344, 90);
  PageGroup->SetCaption(ReportMsg(108));
  // The order of these two items is fixed: PageKeyPress and OkBtnClick take index 1 as the page
  // range.
  PageGroup->Items()->Add(ReportMsg(110));
  PageGroup->Items()->Add(ReportMsg(111));
  PageGroup->SetItemIndex(0);
  FromText = MakeDialogControl<TLabel>(this, this, "FromText", 120, 154, 40, 16);
  FromText->SetCaption(ReportMsg(105));
  FromEdit = MakeDialogControl<TEdit>(this, this, "FromEdit", 160, 150, 50, 22);
  FromEdit->SetText("1");
  FromEdit->OnKeyPress = TKeyPressEvent::Bind<&TExportSaveDialog::PageKeyPress>(this);
  ToText = MakeDialogControl<TLabel>(this, this, "ToText", 220, 154, 30, 16);
  ToText->SetCaption(ReportMsg(106));
  EndEdit = MakeDialogControl<TEdit>(this, this, "EndEdit", 250, 150, 50, 22);
  EndEdit->OnKeyPress = TKeyPressEvent::Bind<&TExportSaveDialog::PageKeyPress>(this);
  OkBtn = MakeDialogControl<TButton>(this, this, "OkBtn", 180, 196, 80, 26);
  OkBtn->SetCaption(ReportMsg(103));
  OkBtn->SetDefault(true);
  // OK has a handler instead of a modal result because it must be able to refuse bad page numbers.
  OkBtn->OnClick = TNotifyEvent::Bind<&TExportSaveDialog::OkBtnClick>(this);
  CancelBtn = MakeDialogControl<TButton>(this, this, "CancelBtn", 270, 196, 80, 26);
  CancelBtn->SetCaption(ReportMsg(93));
  CancelBtn->SetCancel(true);
  CancelBtn->SetModalResult(mrCancel);
}

void TExportSaveDialog::BrowseBtnClick(TObject*) {
  const TKindInfo& K = kKinds[FKind];
  TSaveDialog D(this);
  D.Filter = K.Filter;
  D.DefaultExt = K.Ext;
  D.FileName = FileNameEdit->Text();
  if (D.Execute()) FileNameEdit->SetText(D.FileName);
}

// A key typed in either page box selects the page range, even if the key itself is then dropped.
// Setting Key to 0 swallows it. Text that arrives without key presses is checked only by StrToInt
// in OkBtnClick.
void TExportSaveDialog::PageKeyPress(TObject*, char& Key) {
  PageGroup->SetItemIndex(1);
  if (!((Key >= '0' && Key <= '9') || Key == '\b')) Key = 0;
}

void TExportSaveDialog::OkBtnClick(TObject*) {
  if (PageGroup->ItemIndex() == 1) {
    // A box without a number keeps the dialog open after the conversion error.
    try {
      FromPage = StrToInt(FromEdit->Text());
      ToPage = StrToInt(EndEdit->Text());
    } catch (const EConvertError& E) {
      ShowMessage(E.Message);
      return;
    }
    AllPages = false;
  } else {
    AllPages = true;
    // TGridExport::Run raises a From of -1 to 1 and reads a To of -1 as the last page, so this
    // pair also means the whole report there.
    FromPage = ToPage = -1;
  }
  Launch = LaunchBox->Checked();
  FileName = FileNameEdit->Text();
  if (FKind != ekRtf) {
    // A name whose folder does not exist goes into the current folder.
    std::string Folder = ExtractFilePath(FileName);
    // With /tmp as the current folder, both "x.txt" and "/missing/x.txt" become "/tmp/x.txt".
    if (Folder.empty() || !DirectoryExists(Folder))
      FileName = IncludeTrailingPathDelimiter(GetCurrentDir()) + ExtractFileName(FileName);
  }
  // This comes last because it lets the dialog close, and the results must be complete by then.
  SetModalResult(mrOk);
}

QX_IMPLEMENT_CLASS(TExportSaveDialog, "exportdlg")
QX_IMPLEMENT_CLASS(TRtfSaveDlg, "exportdlg")
QX_IMPLEMENT_CLASS(TExcelSaveDialog, "exportdlg")
QX_IMPLEMENT_CLASS(THTMLSaveDialog, "exportdlg")
QX_IMPLEMENT_CLASS(TTXTSaveDialog, "exportdlg")

} // namespace qxreports
