// Private to the ui layer: device-independent bitmaps, as BMP files hold them and icons
// hold them (twice as high, with an AND mask after the colours).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/canvasbackend.h"

// Little-endian numbers of the file formats.
inline uint32_t ReadLE16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t ReadLE32(const uint8_t* p) { return ReadLE16(p) | ReadLE16(p + 2) << 16; }

// A whole BMP file. False for anything damaged or not supported; BitCount tells the bits
// per pixel the file used.
bool DecodeBmp(const std::string& Data, TPixelBuffer& Out, int& BitCount);
// A bitmap header, its colours and its pixels at Data (Size bytes, pixels from PixelOffset
// when nonzero, else right after the colours). IconMask: the height counts the AND mask
// too, which follows the colours and clears the pixels it sets.
bool DecodeDib(const uint8_t* Data, size_t Size, size_t PixelOffset, bool IconMask, TPixelBuffer& Out, int& BitCount);
// A BMP file of 1, 8 or 24 bits per pixel (colours reduced as needed).
std::string EncodeBmp(const TPixelBuffer& Pixels, int BitCount);
// A 32-bit icon image: the header (height doubled), the pixels and the AND mask.
std::string EncodeIconDib(const TPixelBuffer& Pixels);
