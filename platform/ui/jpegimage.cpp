// JPEG pictures through libjpeg. Errors jump back out of the library; nothing with a
// destructor lives across the jumps.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

#include "ui/canvasbackend.h"

namespace {
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};
void JpegErrorExit(j_common_ptr cinfo) {
  auto err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->jump, 1);
}
void JpegSilence(j_common_ptr, int) {}

// Decodes into img (sized before the scan lines are read); false with the library's
// message on failure.
bool DecodeJpeg(const TBytes& data, TPixelBuffer& img, bool grayscale, std::string& message) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.emit_message = JpegSilence;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    message = err.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), (unsigned long)data.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  int w = int(cinfo.output_width), h = int(cinfo.output_height), comps = cinfo.output_components;
  if (int64_t(w) * h > (int64_t(1) << 26)) {
    jpeg_destroy_decompress(&cinfo);
    message = "Image is too large";
    return false;
  }
  img.Reset(w, h, false, 0);
  JSAMPARRAY row =
      (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, JDIMENSION(w * comps), 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = int(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, row, 1);
    uint32_t* line = &img.At(0, y);
    for (int x = 0; x < w; ++x) {
      const JSAMPLE* s = row[0] + x * comps;
      uint32_t r = s[0], g = comps == 1 ? s[0] : s[1], b = comps == 1 ? s[0] : s[2];
      line[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool EncodeJpeg(const TPixelBuffer& img, int quality, bool grayscale, TBytes& out, std::string& message) {
  jpeg_compress_struct cinfo;
  JpegError err;
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    free(mem);
    message = err.message;
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = JDIMENSION(img.Width);
  cinfo.image_height = JDIMENSION(img.Height);
  cinfo.input_components = grayscale ? 1 : 3;
  cinfo.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(size_t(img.Width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* line = img.Pixels.data() + size_t(cinfo.next_scanline) * size_t(img.Width);
    for (int x = 0; x < img.Width; ++x) {
      uint32_t r = (line[x] >> 16) & 255, g = (line[x] >> 8) & 255, b = line[x] & 255;
      if (grayscale)
        row[size_t(x)] = JSAMPLE((r * 11 + g * 16 + b * 5) / 32);
      else {
        row[size_t(x) * 3] = JSAMPLE(r);
        row[size_t(x) * 3 + 1] = JSAMPLE(g);
        row[size_t(x) * 3 + 2] = JSAMPLE(b);
      }
    }
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&cinfo, &rp, 1);
  }
  jpeg_finish_compress(&cinfo);
  out.assign(reinterpret_cast<const char*>(mem), size);
  jpeg_destroy_compress(&cinfo);
  free(mem);
  return true;
}
} // namespace

TJPEGImage::TJPEGImage() : FImage(std::make_unique<TPixelBuffer>()) {}
TJPEGImage::~TJPEGImage() = default;
int TJPEGImage::GetWidth() const { return FImage->Width; }
int TJPEGImage::GetHeight() const { return FImage->Height; }
bool TJPEGImage::GetEmpty() const { return FImage->Empty(); }

void TJPEGImage::Draw(TCanvas* canvas, const TRect& r) { canvas->DrawPixels(r, *FImage, canvas->CopyMode); }

void TJPEGImage::LoadFromBytes(const TBytes& data) {
  if (data.size() < 4 || uint8_t(data[0]) != 0xFF || uint8_t(data[1]) != 0xD8)
    throw EInvalidGraphic("JPEG error #53: not a JPEG file");
  TPixelBuffer img;
  std::string msg;
  if (!DecodeJpeg(data, img, Grayscale, msg)) throw EInvalidGraphic("JPEG error: " + msg);
  *FImage = std::move(img);
  FData = data;
  Changed();
}

void TJPEGImage::SaveToBytes(TBytes& data) const {
  if (!FData.empty() || FImage->Empty()) {
    data = FData;
    return;
  }
  std::string msg;
  if (!EncodeJpeg(*FImage, CompressionQuality, Grayscale, data, msg)) throw EInvalidGraphic("JPEG error: " + msg);
}

void TJPEGImage::Assign(const TGraphic* src) {
  if (auto j = dynamic_cast<const TJPEGImage*>(src)) {
    *FImage = *j->FImage;
    FData = j->FData;
    CompressionQuality = j->CompressionQuality;
    Grayscale = j->Grayscale;
    Changed();
    return;
  }
  if (auto b = dynamic_cast<const TBitmap*>(src)) {
    // A new encoding of the bitmap's pixels.
    std::string msg;
    TBytes data;
    if (!EncodeJpeg(b->Image(), CompressionQuality, Grayscale, data, msg)) throw EInvalidGraphic("JPEG error: " + msg);
    FData = data;
    DecodeJpeg(FData, *FImage, Grayscale, msg);
    Changed();
    return;
  }
  TGraphic::Assign(src);
}

#include "rtl/typinfo.h"
QX_IMPLEMENT_CLASS(TJPEGImage, "Graphics")
