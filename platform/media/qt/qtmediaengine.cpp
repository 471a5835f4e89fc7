// The media engine over Qt Multimedia: one player with its audio output and its video sink per
// device, on the FFmpeg back end. A module of its own (libqxmediaqt.so), loaded when the first
// device opens, so that a program starts without Qt Multimedia and the sound libraries under it;
// it uses nothing of the program's but the engine's interface, which is all inline.
#include <algorithm>
#include <utility>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QImage>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QSize>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "eventwait.h"
#include "media/mci.h"

namespace qx::media {

namespace {

class TQtMediaEngine : public TMediaEngine {
 public:
  TQtMediaEngine() {
    FPlayer.setAudioOutput(&FOutput);
    FPlayer.setVideoOutput(&FSink);
    // The sink hears frames on the decoder's thread; the sink's own (this) thread takes them.
    QObject::connect(&FSink, &QVideoSink::videoFrameChanged, &FSink, [this](const QVideoFrame& F) { TakeFrame(F); });
    FWatch.setInterval(10);
    QObject::connect(&FWatch, &QTimer::timeout, [this] { CheckEnd(FPlayer.position()); });
    QObject::connect(&FPlayer, &QMediaPlayer::positionChanged, [this](qint64 Pos) { CheckEnd(Pos); });
    QObject::connect(&FPlayer, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus S) {
      if (S == QMediaPlayer::EndOfMedia && FPlaying) Finish();
    });
  }
  ~TQtMediaEngine() override {
    FWatch.stop();
    FSink.disconnect();
    FPlayer.stop();
  }

  MCIERROR Load(const std::string& Path) override {
    // Without a sound output the player never gets ready: refused at once.
    if (QMediaDevices::audioOutputs().isEmpty()) return MCIERR_NO_SOUND_OUTPUT;
    FPlayer.setSource(QUrl::fromLocalFile(QString::fromStdString(Path)));
    auto status = [this] { return FPlayer.mediaStatus(); };
    qt::WaitInEventLoop(
        [&] {
          auto s = status();
          return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia ||
                 FPlayer.error() != QMediaPlayer::NoError;
        },
        10000);
    if (FPlayer.error() != QMediaPlayer::NoError || status() == QMediaPlayer::InvalidMedia) return MCIERR_INVALID_FILE;
    if (status() == QMediaPlayer::LoadedMedia) return 0;
    return MCIERR_HARDWARE; // still loading after the time allowed
  }
  bool HasVideo() const override { return FPlayer.hasVideo(); }
  bool HasAudio() const override { return FPlayer.hasAudio(); }
  TPoint VideoSize() const override {
    if (!FPlayer.hasVideo()) return TPoint{0, 0};
    const QSize s = FPlayer.metaData().value(QMediaMetaData::Resolution).toSize();
    return TPoint{s.width(), s.height()};
  }
  double FrameRate() const override {
    const double r = FPlayer.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    return r > 0 ? r : 25.0;
  }
  int64_t Duration() const override { return FPlayer.duration(); }
  int64_t Position() const override { return FAtEnd ? FPlayer.duration() : FPlayer.position(); }
  void SetPosition(int64_t Ms) override {
    FAtEnd = false;
    FPlayer.setPosition(Ms);
  }
  void Play() override {
    if (FAtEnd) {
      FAtEnd = false;
      FPlayer.setPosition(FPlayer.duration());
    }
    FPlaying = true;
    FPlayer.play();
    FWatch.start();
  }
  void Pause() override {
    FPlaying = false;
    FWatch.stop();
    FPlayer.pause();
  }
  void SetEndAt(int64_t Ms) override { FEndAt = Ms; }
  const TPixelBuffer& Frame() const override { return FFrame; }

 private:
  // Pausing and seeking make the player report its position again from inside these calls:
  // the play counts as ended before them, so that report finds nothing to end and the range
  // ends once, with one seek.
  void CheckEnd(qint64 Pos) {
    if (!FPlaying || FEndAt < 0 || Pos < FEndAt) return;
    const int64_t end = std::exchange(FEndAt, -1);
    FPlaying = false;
    FWatch.stop();
    FPlayer.pause();
    FPlayer.setPosition(end);
    Finish();
  }
  void TakeFrame(const QVideoFrame& F) {
    if (!F.isValid()) return;
    const QImage image = F.toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return;
    FFrame.Width = image.width();
    FFrame.Height = image.height();
    FFrame.Alpha = false;
    FFrame.Pixels.resize(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      std::copy(line, line + image.width(), FFrame.Pixels.begin() + ptrdiff_t(y) * image.width());
    }
    if (OnFrame) OnFrame();
  }
  void Finish() {
    FPlaying = false;
    FWatch.stop();
    FEndAt = -1;
    // At the end of the medium the player keeps its position there until the next seek.
    FAtEnd = FPlayer.mediaStatus() == QMediaPlayer::EndOfMedia;
    if (OnEnd) OnEnd();
  }
  // The outputs outlive the player that uses them.
  QAudioOutput FOutput;
  QVideoSink FSink;
  QMediaPlayer FPlayer;
  TPixelBuffer FFrame;
  QTimer FWatch;
  int64_t FEndAt = -1;
  bool FPlaying = false, FAtEnd = false;
};

} // namespace

} // namespace qx::media

// The module's one entry: a new engine, freed by the caller through its virtual destructor.
extern "C" __attribute__((visibility("default"))) qx::media::TMediaEngine* qx_media_engine_create() {
  // The FFmpeg back end reads every format FFmpeg reads and needs no further plug-ins.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  return new qx::media::TQtMediaEngine();
}
