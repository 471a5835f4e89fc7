// The Windows metafile writer: a display list as the records of a 16-bit WMF (memory metafile,
// no placeable header), in the list's pixels under an anisotropic mapping, for the pictures an
// RTF document embeds (\pict\wmetafile8).
#pragma once

#include <string>

#include "ui/displaylist.h"

namespace qxreports {

std::string DisplayListAsWmf(const TDisplayList& List);
// An enhanced metafile's drawing as a WMF of Width x Height pixels.
std::string EmfAsWmf(const std::string& Emf, int Width, int Height);

} // namespace qxreports
