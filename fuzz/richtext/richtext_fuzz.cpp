// The RTF reader on arbitrary input: no crash, valid text, and a stable write-read round trip.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/comctrls.h"
#include "rtl/codepage.h"

namespace {
[[noreturn]] void Fail(const char* what, size_t at) {
  std::fprintf(stderr, "%s at %zu\n", what, at);
  std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string in(reinterpret_cast<const char*>(Data), Size);
  TRichCharFormat def;
  def.Name = "Arial";
  TRichDocument doc;
  if (!ReadRichText(in, def, doc)) return 0;
  if (!IsValidUtf8(doc.Text)) Fail("invalid text", 0);
  // The runs cover the text in order, each with a format of the table.
  for (size_t r = 0; r < doc.Runs.size(); ++r) {
    if (doc.Runs[r].Start >= doc.Text.size() ||
        (r == 0 ? doc.Runs[r].Start != 0 : doc.Runs[r].Start <= doc.Runs[r - 1].Start))
      Fail("run out of order", r);
    if (doc.Runs[r].Format >= doc.Formats.size()) Fail("run format", r);
  }
  if (doc.Runs.empty() != doc.Text.empty()) Fail("runs", doc.Runs.size());
  std::string out = WriteRichText(doc);
  TRichDocument again;
  if (!ReadRichText(out, def, again)) Fail("written text unreadable", 0);
  if (again.Text != doc.Text) Fail("text differs", 0);
  for (size_t i = 0; i < doc.Text.size(); ++i) {
    const TRichCharFormat &a = doc.FormatAt(i), &b = again.FormatAt(i);
    if (a.Name != b.Name) Fail("name differs", i);
    if (a.Height != b.Height || a.Color != b.Color || !(a.Style == b.Style)) Fail("format differs", i);
  }
  return 0;
}
