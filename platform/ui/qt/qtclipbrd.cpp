// The system clipboard over QClipboard: a content becomes one QMimeData.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "qtgraphics.h"
#include "uiprivate.h"

namespace {

// Publish turns one content into a single QMimeData carrying text, picture and typed byte blocks
// together, and handing it over replaces whatever the clipboard held before. The reading methods
// keep no state: each one asks the clipboard again through Current and tests the pointer before
// using it. CreateClipboardBackend gives the class out behind its base interface.
class TQtClipboard : public TClipboardBackend {
 public:
  void Publish(TClipboardContent Content) override {
    auto mime = std::make_unique<QMimeData>();
    if (Content.HasText) mime->setText(QString::fromStdString(Content.Text));
    if (!Content.Picture.Empty()) mime->setImageData(ToQImage(Content.Picture));
    // Text already sits under "text/plain", so an entry of that type here replaces it. The length
    // is passed along, so zero bytes inside a block survive.
    for (const auto& [type, bytes] : Content.Data)
      mime->setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
    // The clipboard takes the data over.
    QGuiApplication::clipboard()->setMimeData(mime.release());
  }
  void Clear() override { QGuiApplication::clipboard()->clear(); }

  bool HasText() const override {
    const QMimeData* m = Current();
    return m && m->hasText();
  }
  std::string Text() const override {
    const QMimeData* m = Current();
    return m && m->hasText() ? m->text().toStdString() : std::string();
  }
  bool HasPicture() const override {
    const QMimeData* m = Current();
    return m && m->hasImage();
  }
  bool Picture(TPixelBuffer& Pixels) const override {
    const QMimeData* m = Current();
    if (!m || !m->hasImage()) return false;
    QImage img = qvariant_cast<QImage>(m->imageData());
    // An announced image may still not convert to a QImage; Pixels then stays as it was.
    if (img.isNull()) return false;
    FromQImage(img, Pixels);
    return true;
  }
  std::vector<std::string> DataTypes() const override {
    std::vector<std::string> types;
    if (const QMimeData* m = Current())
      for (const QString& f : m->formats()) types.push_back(f.toStdString());
    return types;
  }
  bool HasData(const std::string& Type) const override {
    const QMimeData* m = Current();
    return m && m->hasFormat(QString::fromStdString(Type));
  }
  std::string Data(const std::string& Type) const override {
    const QMimeData* m = Current();
    if (!m) return "";
    // An absent type gives an empty array, the same answer as empty data; HasData tells the two
    // apart.
    QByteArray b = m->data(QString::fromStdString(Type));
    return std::string(b.constData(), size_t(b.size()));
  }

 private:
  // The clipboard owns the returned object and may drop it when its content changes, so the
  // pointer must not be kept beyond one call.
  static const QMimeData* Current() { return QGuiApplication::clipboard()->mimeData(); }
};

} // namespace

std::unique_ptr<TClipboardBackend> CreateClipboardBackend() { return std::make_unique<TQtClipboard>(); }
