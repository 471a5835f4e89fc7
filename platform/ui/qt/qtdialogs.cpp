// Qt dialogs behind message boxes, input boxes and the common dialogs.
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>

#include "qtgraphics.h"
#include "ui/dialogs.h"
#include "ui/printers.h"

namespace {

// Each request runs as a blocking Qt dialog. QtRunDialog picks a runner by the Kind string; the
// runner fills the dialog from the request, waits for it, and writes the choice back into the
// request or the component behind R.Dialog. A cancelled dialog returns before anything is written
// back, so the old values stay. Kind must agree with the real type of R.Dialog, because the
// runners cast it statically.
QString Q(const std::string& s) { return QString::fromStdString(s); }

int RunMessage(TDialogRequest& R) {
  QMessageBox box;
  box.setWindowTitle(Q(R.Caption));
  box.setText(Q(R.Text));
  switch (R.DlgType) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    default: break;
  }
  // Qt reports the clicked button as a pointer, so this map leads back to the request's result. As
  // all buttons share ActionRole, Qt can't tell default or escape from their roles; both are set
  // by comparing results.
  std::map<QAbstractButton*, int> results;
  for (auto& [caption, result] : R.Buttons) {
    QPushButton* b = box.addButton(Q(caption), QMessageBox::ActionRole);
    results[b] = result;
    if (result == R.DefaultResult) box.setDefaultButton(b);
    if (result == R.CancelResult) box.setEscapeButton(b);
  }
  box.exec();
  auto it = results.find(box.clickedButton());
  // A box closed without one of these buttons counts as cancelled.
  return it == results.end() ? R.CancelResult : it->second;
}

int RunInput(TDialogRequest& R) {
  bool ok = false;
  QString text = QInputDialog::getText(nullptr, Q(R.Caption), Q(R.Text), QLineEdit::Normal, Q(R.Value), &ok);
  if (!ok) return mrCancel;
  R.Value = text.toStdString();
  return mrOk;
}

int RunFile(TDialogRequest& R) {
  auto* d = static_cast<TOpenDialog*>(R.Dialog);
  QFileDialog dlg(nullptr, Q(R.Caption), Q(d->InitialDir));
  bool save = R.Kind == "save";
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dlg.setFileMode(QFileDialog::AnyFile);
  else if (d->Options.Contains(ofAllowMultiSelect))
    dlg.setFileMode(QFileDialog::ExistingFiles);
  else if (d->Options.Contains(ofFileMustExist))
    dlg.setFileMode(QFileDialog::ExistingFile);
  else
    dlg.setFileMode(QFileDialog::AnyFile);
  // Qt asks before overwriting unless told not to, so the question remains only for a save with
  // ofOverwritePrompt.
  if (!save || !d->Options.Contains(ofOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (const std::string& f : FilterToNameFilters(d->Filter)) filters << Q(f);
  // The test also keeps std::clamp valid, since with no filters its upper bound 0 would lie below
  // its lower bound 1.
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // FilterIndex counts from 1 and the list from 0: with three filters, 0 selects the first and 7
    // the third.
    int idx = std::clamp(d->FilterIndex, 1, int(filters.size())) - 1;
    dlg.selectNameFilter(filters[idx]);
  }
  if (!d->DefaultExt.empty()) dlg.setDefaultSuffix(Q(d->DefaultExt));
  if (!R.Value.empty()) dlg.selectFile(Q(R.Value));
  if (dlg.exec() != QDialog::Accepted) return mrCancel;
  int idx = int(filters.indexOf(dlg.selectedNameFilter()));
  // Without a matching filter indexOf gives -1, and FilterIndex keeps its value.
  if (idx >= 0) d->FilterIndex = idx + 1;
  // Several chosen files travel in one string, one path per line.
  R.Value = dlg.selectedFiles().join('\n').toStdString();
  return mrOk;
}

int RunFont(TDialogRequest& R) {
  auto* d = static_cast<TFontDialog*>(R.Dialog);
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, ToQFont(*d->Font()), nullptr, Q(R.Caption));
  if (!ok) return mrCancel;
  TFont* font = d->Font();
  font->SetName(f.family().toStdString());
  // pointSize is -1 for a font sized in pixels; the old size is kept then.
  if (f.pointSize() > 0) font->SetSize(f.pointSize());
  TFontStyles st;
  if (f.bold()) st.Include(fsBold);
  if (f.italic()) st.Include(fsItalic);
  if (f.underline()) st.Include(fsUnderline);
  if (f.strikeOut()) st.Include(fsStrikeOut);
  font->SetStyle(st);
  return mrOk;
}

int RunColor(TDialogRequest& R) {
  auto* d = static_cast<TColorDialog*>(R.Dialog);
  QColor c = QColorDialog::getColor(ToQColor(d->Color), nullptr, Q(R.Caption));
  // Cancelling is reported as an invalid colour.
  if (!c.isValid()) return mrCancel;
  d->Color = FromQColor(c);
  return mrOk;
}

int RunPrint(TDialogRequest& R) {
  QPrinter printer;
  printer.setPrinterName(Q(Printer()->PrinterName()));
  if (R.Kind == "printersetup") {
    QPageSetupDialog dlg(&printer);
    return dlg.exec() == QDialog::Accepted ? mrOk : mrCancel;
  }
  auto* d = static_cast<TPrintDialog*>(R.Dialog);
  if (!d->PrinterName.empty()) printer.setPrinterName(Q(d->PrinterName));
  if (d->PrintToFile && !R.Value.empty()) printer.setOutputFileName(Q(R.Value));
  // Paper sizes are in tenths of a millimetre, so 2100 by 2970 means 210 by 297 mm. Code 256
  // stands for a custom size here and on the way back; other positive codes are Windows paper ids.
  if (d->PaperCode == 256 && d->PaperWidth > 0 && d->PaperHeight > 0)
    printer.setPageSize(QPageSize(QSizeF(d->PaperWidth / 10.0, d->PaperHeight / 10.0), QPageSize::Millimeter));
  else if (d->PaperCode > 0)
    printer.setPageSize(QPageSize(QPageSize::id(d->PaperCode)));
  printer.setPageOrientation(d->Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setCollateCopies(d->Collate);
  if (d->Copies > 0) printer.setCopyCount(d->Copies);
  QPrintDialog dlg(&printer);
  dlg.setMinMax(d->MinPage, d->MaxPage);
  // When both are 0 no range is preset.
  if (d->FromPage || d->ToPage) printer.setFromTo(d->FromPage, d->ToPage);
  if (dlg.exec() != QDialog::Accepted) return mrCancel;
  d->PrinterName = printer.printerName().toStdString();
  // The dialog's own PDF printer writes to the file named in it.
  d->PrintToFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
  // Emptied for a job that goes to a real printer, so a name left from an earlier run does not
  // linger.
  R.Value = d->PrintToFile ? printer.outputFileName().toStdString() : std::string();
  QPageSize size = printer.pageLayout().pageSize();
  d->PaperCode = size.id() == QPageSize::Custom ? 256 : size.windowsId();
  QSizeF mm = size.size(QPageSize::Millimeter);
  // Adding 0.5 rounds to the nearest tenth: 215.9 mm becomes 2159.
  d->PaperWidth = int(mm.width() * 10 + 0.5);
  d->PaperHeight = int(mm.height() * 10 + 0.5);
  d->Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  d->Copies = printer.copyCount();
  d->Collate = printer.collateCopies();
  d->FromPage = printer.fromPage();
  d->ToPage = printer.toPage();
  // Any range other than pages or selection is reported as prAllPages.
  d->PrintRange = printer.printRange() == QPrinter::PageRange   ? prPageNums
                  : printer.printRange() == QPrinter::Selection ? prSelection
                                                                : prAllPages;
  return mrOk;
}

int RunFind(TDialogRequest& R) {
  bool ok = false;
  QString text = QInputDialog::getText(nullptr, Q(R.Caption), "Find what:", QLineEdit::Normal, Q(R.Value), &ok);
  // The answer is 0 or 1 here, not one of the mr codes.
  if (!ok) return 0;
  static_cast<TFindDialog*>(R.Dialog)->FindText = text.toStdString();
  return 1;
}

} // namespace

int QtRunDialog(TDialogRequest& R) {
  if (R.Kind == "message") return RunMessage(R);
  if (R.Kind == "input") return RunInput(R);
  if (R.Kind == "open" || R.Kind == "save") return RunFile(R);
  if (R.Kind == "font") return RunFont(R);
  if (R.Kind == "color") return RunColor(R);
  if (R.Kind == "print" || R.Kind == "printersetup") return RunPrint(R);
  if (R.Kind == "find" || R.Kind == "replace") return RunFind(R);
  // An unknown Kind is answered like a cancelled dialog.
  return mrCancel;
}
