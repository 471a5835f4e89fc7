// The animation control with its drawn common clips.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "qx/fileio.h"
#include "ui/animate.h"
#include "uiprivate.h"

// ---- AVI clips ---------------------------------------------------------------------------------------

namespace {

// Reads byte by byte, so neither alignment nor the host's byte order matters. The caller makes
// sure that four bytes are there.
uint32_t U32(const uint8_t* P) {
  return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}
uint16_t U16(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }
bool Is(const uint8_t* P, const char* Id) { return std::memcmp(P, Id, 4) == 0; }

// Fills Clip from the chunks of an AVI file. Walk finds them, Format must accept a stream format
// before Frame may decode a picture, and each decoded picture is stored in full. A false from any
// of them ends the whole parse.
struct TAviReader {
  TAviReader(const uint8_t* Data, size_t Size, TAviClip& Clip) : data(Data), size(Size), clip(Clip) {}
  const uint8_t* data;
  size_t size;
  TAviClip& clip;
  int bits = 0;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;
  // Set for a negative height; otherwise the first stored row is the bottom one.
  bool topDown = false;
  bool haveFormat = false;

  // Walks the chunks of [Begin, End); false on a chunk that does not fit.
  bool Walk(size_t Begin, size_t End) {
    size_t p = Begin;
    while (p + 8 <= End) {
      const uint8_t* id = data + p;
      const size_t len = U32(data + p + 4);
      // The loop condition guarantees End - p >= 8, so the subtraction cannot wrap. Comparing this
      // way round also avoids adding a huge length to an offset.
      if (len > End - p - 8) return false;
      const size_t body = p + 8;
      if (Is(id, "LIST")) {
        if (len < 4) return false;
        // A list begins with a four-byte type, which is skipped; its chunks are walked like those
        // at the top level.
        if (!Walk(body + 4, body + len)) return false;
      } else if (Is(id, "strf") && !haveFormat) {
        if (!Format(body, len)) return false;
      } else if (id[2] == 'd' && (id[3] == 'b' || id[3] == 'c') && id[0] == '0' && id[1] == '0') {
        if (!haveFormat || !Frame(body, len)) return false;
      }
      // Chunks start at even offsets, so a body of 5 bytes takes up 6.
      p = body + len + (len & 1);
    }
    return true;
  }

  bool Format(size_t At, size_t Len) {
    if (Len < 40) return false;
    const uint8_t* h = data + At;
    const int32_t w = int32_t(U32(h + 4)), ht = int32_t(U32(h + 8));
    bits = U16(h + 14);
    compression = U32(h + 16);
    uint32_t used = U32(h + 32);
    const uint32_t headerSize = U32(h);
    if (w <= 0 || ht == 0 || w > 8192 || std::abs(ht) > 8192) return false;
    // Accepted are uncompressed pictures of 8, 24 or 32 bits and run-length coded ones of 8 bits.
    if (!((compression == 0 && (bits == 8 || bits == 24 || bits == 32)) || (compression == 1 && bits == 8)))
      return false;
    topDown = ht < 0;
    if (clip.Width != w || clip.Height != std::abs(ht)) {
      clip.Width = w;
      clip.Height = std::abs(ht);
    }
    if (bits == 8) {
      // Zero means a full table of 256 colours, and larger counts are cut to that.
      if (used == 0 || used > 256) used = 256;
      if (headerSize < 40 || headerSize > Len || (Len - headerSize) / 4 < used) return false;
      // Always 256 entries, so any byte of a picture is a valid index; colours the file does not
      // give are black.
      palette.resize(256, 0xFF000000u);
      for (uint32_t i = 0; i < used; ++i) {
        const uint8_t* q = h + headerSize + 4 * i;
        // The file stores blue, green, red: the bytes 10 20 30 (hex) become 0xFF302010, opaque.
        palette[i] = 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
      }
    }
    haveFormat = true;
    return true;
  }

  uint32_t& Pixel(std::vector<uint32_t>& F, int X, int Row) {
    const int y = topDown ? Row : clip.Height - 1 - Row;
    return F[size_t(y) * size_t(clip.Width) + size_t(X)];
  }

  bool Frame(size_t At, size_t Len) {
    // Each picture starts as a copy of the one before, because run-length data may jump over
    // pixels that did not change. The first starts black.
    std::vector<uint32_t> f = clip.Frames.empty()
                                  ? std::vector<uint32_t>(size_t(clip.Width) * size_t(clip.Height), 0xFF000000u)
                                  : clip.Frames.back();
    // An empty chunk repeats the frame before.
    if (Len == 0) {
      clip.Frames.push_back(std::move(f));
      return true;
    }
    const uint8_t* d = data + At;
    if (compression == 0) {
      // Rows are padded to four bytes: 5 pixels of 24 bits need 15 bytes, and (120 + 31) / 32 * 4
      // gives 16.
      const size_t stride = ((size_t(clip.Width) * size_t(bits) + 31) / 32) * 4;
      // Checked for all rows at once, so the loops below need no bounds test on the data.
      if (Len / stride < size_t(clip.Height)) return false;
      for (int row = 0; row < clip.Height; ++row) {
        const uint8_t* line = d + size_t(row) * stride;
        for (int x = 0; x < clip.Width; ++x) {
          uint32_t v;
          if (bits == 8)
            v = palette[line[x]];
          else {
            const uint8_t* q = line + size_t(x) * size_t(bits / 8);
            v = 0xFF000000u | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
          }
          Pixel(f, x, row) = v;
        }
      }
    } else {
      // RLE8: runs, end of line, end of picture, jumps and literal runs.
      size_t p = 0;
      int x = 0, row = 0;
      auto put = [&](uint8_t Index) {
        // Pixels outside the picture are dropped but still counted, so a bad run cannot write past
        // the buffer.
        if (x < clip.Width && row < clip.Height) Pixel(f, x, row) = palette[Index];
        ++x;
      };
      // Data that ends without an end-of-picture code is accepted with what was drawn so far.
      while (p + 2 <= Len) {
        const uint8_t n = d[p], v = d[p + 1];
        p += 2;
        if (n > 0) {
          for (int k = 0; k < n; ++k) put(v);
        } else if (v == 0) {
          x = 0;
          ++row;
        } else if (v == 1) {
          break;
        } else if (v == 2) {
          if (p + 2 > Len) return false;
          // A jump moves right and on to later rows; the pixels it passes keep the colour of the
          // previous picture.
          x += d[p];
          row += d[p + 1];
          p += 2;
        } else {
          if (v > Len - p) return false;
          for (int k = 0; k < v; ++k) put(d[p + size_t(k)]);
          // Literal runs are padded to an even length: 3 pixels take up 4 bytes.
          p += size_t(v) + (v & 1);
        }
      }
    }
    clip.Frames.push_back(std::move(f));
    return true;
  }
};

} // namespace

// Everything is built in a local clip and moved out at the end, so a failed parse leaves Clip
// unchanged. The 72 bytes asked for first cover the header fields read below, the last of which
// starts at offset 68.
bool ParseAvi(const uint8_t* Data, size_t Size, TAviClip& Clip) {
  TAviClip c;
  if (!Data || Size < 72 || !Is(Data, "RIFF") || !Is(Data + 8, "AVI ")) return false;
  // The RIFF length leaves out its own 8 header bytes. A length beyond the data is cut to what is
  // there.
  const size_t riff = std::min<size_t>(Size, size_t(U32(Data + 4)) + 8);
  TAviReader r(Data, Size, c);
  if (!r.Walk(12, riff) || !r.haveFormat || c.Frames.empty()) return false;
  // The frame facts as the main header gives them.
  c.FrameCount = int(std::min<uint32_t>(U32(Data + 48), 1u << 20));
  const int w = int(std::min<uint32_t>(U32(Data + 64), 8192)), h = int(std::min<uint32_t>(U32(Data + 68), 8192));
  // The header must agree with the picture format, because PaintTo copies the pixels into a bitmap
  // of this size. The frame count may exceed the stored pictures; PaintTo then repeats the last
  // one.
  if (c.FrameCount <= 0 || w != c.Width || h != c.Height) return false;
  Clip = std::move(c);
  return true;
}

bool ReadAviFile(const std::string& Path, TAviClip& Clip) {
  qx::fileio::File f;
  if (!qx::fileio::Open(f, Path, qx::fileio::Access::Read)) return false;
  const int64_t n = qx::fileio::Size(f);
  // 72 bytes is the least that ParseAvi accepts; the upper limit of 256 MiB bounds the memory
  // taken for one file.
  if (n < 72 || n > (int64_t(256) << 20)) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  const bool ok = qx::fileio::ReadExact(f, bytes.data(), bytes.size());
  qx::fileio::Close(f);
  return ok && ParseAvi(bytes.data(), bytes.size(), Clip);
}

// ---- the common clips --------------------------------------------------------------------------------

bool CommonAVIInfo(TCommonAVI Clip, int& Frames, int& Width, int& Height) {
  // The drawn clips have fixed sizes and lengths, which OpenClip and DrawCommonAVIFrame both take
  // from here. Any other value answers false with all three set to zero.
  switch (Clip) {
    case aviFindFolder:
    case aviFindFile:
    case aviFindComputer: Frames = 24, Width = 80, Height = 50; return true;
    case aviCopyFiles:
    case aviCopyFile: Frames = 35, Width = 272, Height = 60; return true;
    case aviRecycleFile:
    case aviEmptyRecycle:
    case aviDeleteFile: Frames = 30, Width = 272, Height = 60; return true;
    default: Frames = Width = Height = 0; return false;
  }
}

namespace {
void DrawFolder(TCanvas* C, int x, int y, bool Open) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(TColor(0x00C0FF));
  C->Rectangle(x, y + 4, x + 36, y + 30);
  C->Rectangle(x, y, x + 14, y + 5);
  // An open folder gets a slanted front over the lower part of its body, so it is drawn last.
  if (Open) {
    C->Brush().SetColor(TColor(0x80E0FF));
    C->Polygon({{x + 4, y + 10}, {x + 40, y + 10}, {x + 36, y + 30}, {x, y + 30}});
  }
}
void DrawPage(TCanvas* C, int x, int y) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clWhite);
  C->Rectangle(x, y, x + 14, y + 18);
  for (int l = 0; l < 4; ++l) {
    C->MoveTo(x + 3, y + 4 + l * 3);
    C->LineTo(x + 11, y + 4 + l * 3);
  }
}
void DrawBin(TCanvas* C, int x, int y, bool Full) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clSilver);
  C->Rectangle(x, y + 6, x + 28, y + 40);
  C->Rectangle(x - 3, y, x + 31, y + 7);
  if (Full) {
    C->Brush().SetColor(clWhite);
    C->Rectangle(x + 6, y + 12, x + 22, y + 20);
  }
}
} // namespace

void DrawCommonAVIFrame(TCanvas* C, TCommonAVI Clip, int Frame, int X, int Y, TColor Back) {
  int frames, w, h;
  if (!CommonAVIInfo(Clip, frames, w, h)) return;
  // Wraps in both directions: with 24 frames, 24 becomes 0 and -1 becomes 23.
  Frame = ((Frame % frames) + frames) % frames;
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(Back);
  C->Pen().SetColor(Back);
  C->FillRect(TRect{X, Y, X + w, Y + h});
  // Progress from 0 on the first frame to 1 on the last. The known clips have at least 24 frames,
  // so the divisor is not zero.
  double t = double(Frame) / double(frames - 1);
  switch (Clip) {
    case aviCopyFiles:
    case aviCopyFile: {
      // A page flies in an arc from the left folder to the right one.
      DrawFolder(C, X + 8, Y + 24, true);
      DrawFolder(C, X + w - 48, Y + 24, false);
      // With w = 272 the page travels 188 pixels, from X + 28 to X + 216. The sine lifts it by up
      // to 24 pixels halfway and brings it back to its starting height at the end.
      int px = X + 28 + int(t * (w - 84));
      int py = Y + 26 - int(std::sin(t * M_PI) * 24);
      DrawPage(C, px, py);
      if (Clip == aviCopyFiles) DrawPage(C, X + 14, Y + 18);
      break;
    }
    case aviRecycleFile:
    case aviDeleteFile:
    case aviEmptyRecycle: {
      bool toBin = Clip != aviDeleteFile;
      if (Clip == aviEmptyRecycle) {
        DrawBin(C, X + 14, Y + 12, t < 0.5);
      } else {
        DrawFolder(C, X + 8, Y + 24, true);
        // The bin looks full only in the last tenth, when the page arrives.
        if (toBin) DrawBin(C, X + w - 44, Y + 12, t > 0.9);
      }
      int px = X + 28 + int(t * (w - 84));
      int py = Y + 26 - int(std::sin(t * M_PI) * 24);
      // With aviDeleteFile there is no bin, so the page simply vanishes at four fifths of the way.
      // When the bin is emptied, the page starts beside it instead of at a folder.
      if (toBin || t < 0.8) DrawPage(C, Clip == aviEmptyRecycle ? X + 40 + int(t * (w - 80)) : px, py);
      break;
    }
    default: {
      // A magnifying glass circles over a folder, a page or a computer.
      if (Clip == aviFindFolder)
        DrawFolder(C, X + 20, Y + 14, false);
      else if (Clip == aviFindFile)
        DrawPage(C, X + 30, Y + 16);
      else {
        C->Brush().SetColor(clSilver);
        C->Rectangle(X + 22, Y + 10, X + 56, Y + 36);
        C->Brush().SetColor(clTeal);
        C->Rectangle(X + 26, Y + 14, X + 52, Y + 32);
        C->Brush().SetColor(clSilver);
        C->Rectangle(X + 18, Y + 38, X + 60, Y + 44);
      }
      // One full turn over the clip, so the last frame matches the first and a repeat shows no
      // jump.
      double a = t * 2 * M_PI;
      int cx = X + 40 + int(std::cos(a) * 16), cy = Y + 24 + int(std::sin(a) * 10);
      C->Pen().SetColor(clBlack);
      C->Pen().SetWidth(2);
      // A clear brush lets the picture underneath show through the lens.
      C->Brush().SetStyle(bsClear);
      C->Ellipse(cx - 8, cy - 8, cx + 8, cy + 8);
      C->MoveTo(cx + 6, cy + 6);
      C->LineTo(cx + 13, cy + 13);
      // Back to one pixel, as the canvas keeps its pen for later drawing.
      C->Pen().SetWidth(1);
      break;
    }
  }
}

// ---- TCustomAnimate ---------------------------------------------------------------------------------------

TCustomAnimate::TCustomAnimate(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  FParentColor = true;
  SetBounds(0, 0, 100, 80);
}

TCustomAnimate::~TCustomAnimate() {
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), 1);
}

void TCustomAnimate::SetAutoSize(bool V) {
  FAutoSize = V;
  // Without an open clip there is no frame size yet; OpenClip then does the resizing.
  if (V && FOpen) SetBounds(Left(), Top(), FFrameWidth, FFrameHeight);
}

void TCustomAnimate::DoOpen() {
  if (OnOpen) OnOpen(this);
}
void TCustomAnimate::DoClose() {
  if (OnClose) OnClose(this);
}
void TCustomAnimate::DoStart() {
  if (OnStart) OnStart(this);
}
void TCustomAnimate::DoStop() {
  if (OnStop) OnStop(this);
  FActive = false;
}

void TCustomAnimate::OpenClip() {
  // Cleared first, so each early return below leaves the clip closed. A file that cannot be read
  // raises nothing here; callers that need a clip go through CheckOpen.
  FOpen = false;
  if (FRecreateNeeded && HandleAllocated()) RecreateWnd();
  FRecreateNeeded = false;
  int frames = 0, w = 0, h = 0;
  // PaintTo draws from the file's pictures whenever FClip is set, so an old one must not outlive a
  // change to a drawn clip.
  FClip.reset();
  if (FCommonAVI != aviNone) {
    CommonAVIInfo(FCommonAVI, frames, w, h);
  } else if (!FFileName.empty()) {
    auto clip = std::make_unique<TAviClip>();
    if (!ReadAviFile(FFileName, *clip)) return;
    frames = clip->FrameCount;
    w = clip->Width;
    h = clip->Height;
    FClip = std::move(clip);
  } else {
    return;
  }
  FFrameCount = frames;
  FFrameWidth = w;
  FFrameHeight = h;
  // The range covers the whole clip. FStartFrame and FStopFrame count from 1, while FCurrent and
  // the play range count from 0.
  FStartFrame = 1;
  FStopFrame = frames;
  FCurrent = 0;
  // Set before the event, so a handler already finds the clip open.
  FOpen = true;
  DoOpen();
  if (FAutoSize) SetBounds(Left(), Top(), w, h);
  Invalidate();
}

void TCustomAnimate::CloseClip() {
  if (FActive) Stop();
  // A closed clip plays nothing more: no stop of it is still to come.
  StopTimer();
  // Stop has just started its one-frame play and counted a pending stop; both are dropped here, or
  // the next clip's real end would go unreported.
  FPlaying = FStopPlay = false;
  FPendingStops = 0;
  FOpen = false;
  // A negative frame makes PaintTo show the background only.
  FCurrent = -1;
  DoClose();
  Invalidate();
}

void TCustomAnimate::SetOpen(bool V) {
  if (V == FOpen) return;
  if (V)
    OpenClip();
  else
    CloseClip();
}

// Opens the clip on demand. After it returns, FFrameCount is at least 1, which the clamps in Play
// and Seek need.
void TCustomAnimate::CheckOpen() {
  if (!FOpen) OpenClip();
  if (!FOpen) throw Exception("Cannot open AVI");
}

void TCustomAnimate::Reset() {
  if (FOpen) CloseClip();
  OpenClip();
  // Seek calls CheckOpen, so a source that did not open raises its exception here. SetFileName
  // relies on that to notice a bad file.
  Seek(1);
}

void TCustomAnimate::SourceChanged(bool HasSource) {
  // While properties are being read, the source is only stored; Loaded opens it once they are all
  // in.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
  if (HasSource)
    Reset();
  else if (FOpen)
    CloseClip();
}

void TCustomAnimate::SetCommonAVI(TCommonAVI V) {
  if (V == FCommonAVI) return;
  if (FCommonAVI == aviNone) FRecreateNeeded = true;
  FCommonAVI = V;
  // Only one kind of source is set at a time, so choosing a drawn clip clears the others.
  FFileName.clear();
  FResHandle = 0;
  FResName.clear();
  FResId = 0;
  SourceChanged(V != aviNone);
}

void TCustomAnimate::SetFileName(const std::string& V) {
  if (V == FFileName) return;
  // Copied before the fields change, so that a file that does not open can be undone completely.
  const std::string oldName = FFileName, oldResName = FResName;
  const TCommonAVI oldCommon = FCommonAVI;
  const intptr_t oldHandle = FResHandle;
  const int oldId = FResId;
  FFileName = V;
  FCommonAVI = aviNone;
  FResHandle = 0;
  FResName.clear();
  FResId = 0;
  try {
    SourceChanged(!V.empty());
  } catch (...) {
    // The previous source comes back.
    FFileName = oldName;
    FCommonAVI = oldCommon;
    FResHandle = oldHandle;
    FResName = oldResName;
    FResId = oldId;
    // The failed attempt closed the old clip, so it is opened again before the exception goes on
    // to the caller.
    if (!FOpen && (FCommonAVI != aviNone || !FFileName.empty())) OpenClip();
    throw;
  }
}

void TCustomAnimate::SetResHandle(intptr_t V) {
  if (V == FResHandle) return;
  FResHandle = V;
  FCommonAVI = aviNone;
  FFileName.clear();
  FRecreateNeeded = true;
  SourceChanged(V != 0);
}

void TCustomAnimate::SetResId(int V) {
  if (V == FResId) return;
  if (FCommonAVI != aviNone || !FFileName.empty()) FRecreateNeeded = true;
  FResId = V;
  FCommonAVI = aviNone;
  FFileName.clear();
  FResName.clear();
  SourceChanged(V != 0);
}

void TCustomAnimate::SetResName(const std::string& V) {
  if (V == FResName) return;
  if (FCommonAVI != aviNone || !FFileName.empty()) FRecreateNeeded = true;
  FResName = V;
  FCommonAVI = aviNone;
  FFileName.clear();
  FResId = 0;
  SourceChanged(!V.empty());
}

void TCustomAnimate::CreateWnd() {
  TWinControl::CreateWnd();
  FRecreateNeeded = false;
  // The clip stays open with the control; a playing one goes on in the new window.
  if (FPlaying && !FTimerOn) {
    SetTimer(Handle(), 1, FrameInterval);
    FTimerOn = true;
  }
}

void TCustomAnimate::DestroyWnd() {
  // Before the base class destroys the window, because KillTimer needs its handle.
  StopTimer();
  TWinControl::DestroyWnd();
}

void TCustomAnimate::StopTimer() {
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), 1);
  FTimerOn = false;
}

// Sets up the range, counted from 0 and including both ends; the timer then drives Advance.
// Without a window only the state is set, and CreateWnd starts the timer later.
void TCustomAnimate::StartPlaying(int From, int To, int Count) {
  // A Stop's one-frame play that a new play replaces never ends by itself: nothing to wait for.
  if (FPlaying && FStopPlay && FPendingStops > 0) --FPendingStops;
  FStopPlay = false;
  FPlayFrom = From;
  FPlayTo = To;
  // Zero or less means endless, held as -1, which Advance never counts down.
  FPlaysLeft = Count <= 0 ? -1 : Count;
  FCurrent = FPlayFrom;
  FPlaying = true;
  if (!FTimerOn && HandleAllocated()) {
    SetTimer(Handle(), 1, FrameInterval);
    FTimerOn = true;
  }
  Invalidate();
}

void TCustomAnimate::Play(int FromFrame, int ToFrame, int Count) {
  CheckOpen();
  // Out-of-range frames are moved to the nearest valid one: Play(0, 99, 1) on 24 frames plays 1 to
  // 24, stored as 0 to 23. The second clamp uses FromFrame as its lower bound, so the range never
  // runs backwards.
  FromFrame = std::clamp(FromFrame, 1, FFrameCount);
  ToFrame = std::clamp(ToFrame, FromFrame, FFrameCount);
  FActive = true;
  StartPlaying(FromFrame - 1, ToFrame - 1, Count);
  DoStart();
}

void TCustomAnimate::StopNotification() {
  // The stop that follows a Stop's one-frame play was reported already.
  if (FPendingStops > 0)
    --FPendingStops;
  else
    DoStop();
}

void TCustomAnimate::Seek(int Frame) {
  CheckOpen();
  if (FActive || FPlaying) {
    StopTimer();
    // The cancelled one-frame play will not end by itself, so its pending stop is taken back. Seek
    // itself raises no OnStop.
    if (FStopPlay && FPendingStops > 0) --FPendingStops;
    FActive = FPlaying = FStopPlay = false;
  }
  FCurrent = std::clamp(Frame, 1, FFrameCount) - 1;
  Invalidate();
}

void TCustomAnimate::Stop() {
  StopTimer();
  if (FOpen) {
    // StartFrame shows by a play of that one frame, whose own stop is not reported again.
    const int start = std::clamp(FStartFrame, 1, std::max(1, FFrameCount)) - 1;
    StartPlaying(start, start, 1);
    // Set after StartPlaying, which clears the flag. If an earlier one-frame play was still
    // running, StartPlaying has already taken back its pending stop, so the count stays right when
    // Stop is called twice.
    FStopPlay = true;
    ++FPendingStops;
  } else {
    if (FStopPlay && FPendingStops > 0) --FPendingStops;
    FPlaying = FStopPlay = false;
  }
  FActive = false;
  // The stop is reported at once. When the one-frame play ends a tick later, StopNotification uses
  // up the pending count instead of reporting again.
  DoStop();
  Invalidate();
}

// One timer tick: the next frame, or the next play of the range, or the end.
void TCustomAnimate::Advance() {
  if (!FPlaying || !FOpen) return;
  if (FCurrent < FPlayTo) {
    ++FCurrent;
  } else if (FPlaysLeft < 0 || --FPlaysLeft > 0) {
    FCurrent = FPlayFrom;
  } else {
    StopTimer();
    // The state is settled before the notification, so an OnStop handler finds no play running.
    FPlaying = FStopPlay = false;
    StopNotification();
  }
  Invalidate();
}

void TCustomAnimate::SetActive(bool V) {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
    // The clip is not open yet while loading, so the wish is kept for Loaded.
    FActivateAfterLoad = V;
    return;
  }
  if (V)
    Play(FStartFrame, FStopFrame, FRepetitions);
  else if (FActive)
    Stop();
}

void TCustomAnimate::Loaded() {
  TWinControl::Loaded();
  // The source read with the form opens now (a clip that does not open stays closed).
  if (!FOpen && (FCommonAVI != aviNone || !FFileName.empty())) OpenClip();
  if (FActivateAfterLoad) {
    // Cleared before SetActive, which may throw if there is no clip to play.
    FActivateAfterLoad = false;
    SetActive(true);
  }
}

void TCustomAnimate::SetRepetitions(int V) {
  FRepetitions = V;
  // A running play keeps the count it was started with, so it is stopped; the new value applies to
  // the next activation.
  if (FActive) Stop();
}

void TCustomAnimate::SetStartFrame(int V) {
  FStartFrame = V;
  // The order matters: Stop shows the start frame by a short play, which Seek then cancels to show
  // the frame directly. A value below 1 is stored without seeking.
  if (FActive) Stop();
  if (FOpen && V >= 1) Seek(V);
}

void TCustomAnimate::SetStopFrame(int V) {
  FStopFrame = V;
  if (FActive) Stop();
}

void TCustomAnimate::DefaultHandler(TMessage& M) {
  // The id must match the one given to SetTimer; other timers go on to the base class.
  if (M.Msg == WM_TIMER && M.WParam == 1) {
    Advance();
    return;
  }
  TWinControl::DefaultHandler(M);
}

void TCustomAnimate::PaintTo(TCanvas* C, TRect r) {
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  if (ComponentState().Contains(csDesigning)) {
    // At design time a one-pixel frame of dashes on the control's colour; the frames inside it.
    // Dashes of three pixels with gaps of two, round the ring.
    C->Brush().SetColor(clBlack);
    for (int x = r.Left; x < r.Right; x += 5) {
      C->FillRect(Rect(x, r.Top, std::min(x + 3, r.Right), r.Top + 1));
      C->FillRect(Rect(x, r.Bottom - 1, std::min(x + 3, r.Right), r.Bottom));
    }
    for (int y = r.Top; y < r.Bottom; y += 5) {
      C->FillRect(Rect(r.Left, y, r.Left + 1, std::min(y + 3, r.Bottom)));
      C->FillRect(Rect(r.Right - 1, y, r.Right, std::min(y + 3, r.Bottom)));
    }
    C->Brush().SetColor(Color());
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  // An empty area is left before a bitmap of no size would be made.
  if (!FOpen || FCurrent < 0 || r.Width() <= 0 || r.Height() <= 0) return;
  // The frame is cut to the area inside the design frame.
  TBitmap area(r.Width(), r.Height());
  TCanvas* A = area.Canvas();
  A->Brush().SetColor(Color());
  A->FillRect(Rect(0, 0, r.Width(), r.Height()));
  // A clip larger than the area gets a negative offset and shows its middle: 272 in 100 gives -86.
  // The bitmap of the area's size cuts off the rest.
  const int x = FCenter ? (r.Width() - FFrameWidth) / 2 : 0, y = FCenter ? (r.Height() - FFrameHeight) / 2 : 0;
  if (FClip) {
    // Frames past the ones the file holds show its last one.
    const auto& pixels = FClip->Frames[size_t(std::min<int>(FCurrent, int(FClip->Frames.size()) - 1))];
    TBitmap frame(FFrameWidth, FFrameHeight);
    frame.Image().Pixels = pixels;
    A->Draw(x, y, &frame);
  } else {
    DrawCommonAVIFrame(A, FCommonAVI, FCurrent, x, y, Color());
  }
  C->Draw(r.Left, r.Top, &area);
}

void TCustomAnimate::PaintWindow(void* DC) {
  PaintFramed(this, FCanvas.get(), DC, [&](TCanvas* C, TRect r) { PaintTo(C, r); });
}

QX_IMPLEMENT_CLASS(TCustomAnimate, "ComCtrls")

QX_BEGIN_CLASS(TAnimate, "ComCtrls")
PublishInherited(b, "Active", &TCustomAnimate::Active, &TCustomAnimate::SetActive).NoDefault();
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "AutoSize", &TCustomAnimate::AutoSize, &TCustomAnimate::SetAutoSize).Default(true);
PublishInherited(b, "Center", &TCustomAnimate::Center, &TCustomAnimate::SetCenter).Default(true);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor);
PublishInherited(b, "CommonAVI", &TCustomAnimate::CommonAVI, &TCustomAnimate::SetCommonAVI).Default(aviNone);
PublishInherited(b, "FileName", &TCustomAnimate::FileName, &TCustomAnimate::SetFileName);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "Repetitions", &TCustomAnimate::Repetitions, &TCustomAnimate::SetRepetitions).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "StartFrame", &TCustomAnimate::StartFrame, &TCustomAnimate::SetStartFrame).Default(1);
// The default is the value TWriter leaves out. OpenClip sets the stop frame to the clip's length,
// so a control with an open clip normally has it written.
PublishInherited(b, "StopFrame", &TCustomAnimate::StopFrame, &TCustomAnimate::SetStopFrame).Default(0);
PublishInherited(b, "Timers", &TCustomAnimate::Timers, &TCustomAnimate::SetTimers).Default(false);
PublishInherited(b, "Transparent", &TCustomAnimate::Transparent, &TCustomAnimate::SetTransparent).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClose", &TCustomAnimate::OnClose);
PublishEvent(b, "OnOpen", &TCustomAnimate::OnOpen);
PublishEvent(b, "OnStart", &TCustomAnimate::OnStart);
PublishEvent(b, "OnStop", &TCustomAnimate::OnStop);
QX_END_CLASS(TAnimate)
