// The clipboard over QClipboard: formats become MIME types.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "qtgraphics.h"
#include "ui/clipbrd.h"

struct TClipboardData {
  std::unique_ptr<QMimeData> Mime = std::make_unique<QMimeData>();
};

namespace {
QString MimeOf(UINT Format) {
  std::string name = ClipboardFormatName(Format);
  return name.empty() ? QString() : "application/x-qx-" + QString::fromStdString(name).toLower();
}
const QMimeData* Current() { return QGuiApplication::clipboard()->mimeData(); }
} // namespace

TClipboard::TClipboard() : FData(std::make_unique<TClipboardData>()) {}
TClipboard::~TClipboard() = default;

void TClipboard::Clear() {
  FData->Mime = std::make_unique<QMimeData>();
  if (FOpenRefCount == 0)
    QGuiApplication::clipboard()->clear();
  else
    FEmptied = true;
}

void TClipboard::Adding() {
  if (FOpenRefCount == 0) {
    FData->Mime = std::make_unique<QMimeData>();
  } else if (!FEmptied) {
    Clear();
  }
}

void TClipboard::Publish() {
  // The clipboard takes the data over.
  QGuiApplication::clipboard()->setMimeData(FData->Mime.release());
  FData->Mime = std::make_unique<QMimeData>();
  FEmptied = false;
}

bool TClipboard::HasFormat(UINT Format) const {
  const QMimeData* m = Current();
  if (!m) return false;
  switch (Format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return m->hasText();
    case CF_BITMAP: return m->hasImage();
    default: {
      QString mime = MimeOf(Format);
      return !mime.isEmpty() && m->hasFormat(mime);
    }
  }
}

int TClipboard::FormatCount() const {
  int n = 0;
  while (Formats(n)) ++n;
  return n;
}

UINT TClipboard::Formats(int Index) const {
  const QMimeData* m = Current();
  if (!m || Index < 0) return 0;
  std::vector<UINT> list;
  if (m->hasText()) list.push_back(CF_TEXT);
  if (m->hasImage()) list.push_back(CF_BITMAP);
  for (const QString& f : m->formats()) {
    if (!f.startsWith("application/x-qx-")) continue;
    UINT id = RegisterClipboardFormat(f.mid(17).toStdString());
    list.push_back(id);
  }
  return size_t(Index) < list.size() ? list[size_t(Index)] : 0;
}

std::string TClipboard::AsText() const {
  const QMimeData* m = Current();
  return m && m->hasText() ? m->text().toStdString() : std::string();
}

void TClipboard::SetAsText(const std::string& Value) {
  Adding();
  FData->Mime->setText(QString::fromStdString(Value));
  if (FOpenRefCount == 0)
    Publish();
  else
    FEmptied = true;
}

void TClipboard::SetBytes(UINT Format, const std::string& Data) {
  QString mime = MimeOf(Format);
  if (mime.isEmpty()) throw EInvalidOperation("Clipboard format " + std::to_string(Format) + " is not registered");
  Adding();
  FData->Mime->setData(mime, QByteArray(Data.data(), qsizetype(Data.size())));
  if (FOpenRefCount == 0)
    Publish();
  else
    FEmptied = true;
}

std::string TClipboard::GetBytes(UINT Format) const {
  const QMimeData* m = Current();
  QString mime = MimeOf(Format);
  if (!m || mime.isEmpty() || !m->hasFormat(mime)) return "";
  QByteArray b = m->data(mime);
  return std::string(b.constData(), size_t(b.size()));
}

void TClipboard::SetBitmap(const TBitmap* Bitmap) {
  if (!Bitmap || Bitmap->GetEmpty()) return;
  Adding();
  FData->Mime->setImageData(ToQImage(Bitmap->Image()));
  if (FOpenRefCount == 0)
    Publish();
  else
    FEmptied = true;
}

bool TClipboard::GetBitmap(TBitmap* Bitmap) const {
  const QMimeData* m = Current();
  if (!m || !m->hasImage() || !Bitmap) return false;
  QImage img = qvariant_cast<QImage>(m->imageData());
  if (img.isNull()) return false;
  Bitmap->SetSize(img.width(), img.height());
  FromQImage(img, Bitmap->Image());
  return true;
}
