// The MIME reader and the files of received mail.
#include "comm/qxmime.h"

#include <unistd.h>

#include <cstdio>
#include <functional>

#include "comm/mimecode.h"
#include "comm/qxsocket.h"
#include "qx/fileio.h"
#include "rtl/sysutils.h"

namespace {

// Takes received mail apart into its MIME parts, decodes them and stores the results in new files.
// ParseMessage reads the main header and lets SplitParts and MakePart, which call each other for
// nested multiparts, fill a flat list of pieces. DecodePart then turns the body lines of a piece
// into bytes, and StoreNewFile writes such bytes under an unused name. Pieces point back to the
// line list they came from, so that list must live until they are decoded.
const char* const kKnownFields[] = {"MIME-VERSION:",
                                    "CONTENT-TYPE:",
                                    "CONTENT-TRANSFER-ENCODING:",
                                    "CONTENT-DISPOSITION:",
                                    "FROM:",
                                    "RECEIVED:",
                                    "TO:",
                                    "CC:",
                                    "BCC:",
                                    "SUBJECT:",
                                    "DATE:",
                                    "MESSAGE-ID:"};

bool Blank(const std::string& L) { return Trim(L).empty(); }

// The known field a text begins with, or "".
std::string KnownField(const std::string& Text) {
  // The longest known name has 26 characters, so the first 28 are enough to compare.
  std::string up = UpperCase(Text.substr(0, 28));
  for (const char* f : kKnownFields)
    if (up.rfind(f, 0) == 0) return f;
  return std::string();
}

using TFieldHandler = std::function<void(const std::string& Field, const std::string& Value)>;

// Reads a header from line I (unfolding continuation lines) up to its blank
// line or Last; answers the line behind the blank line.
int ReadHeader(const std::vector<std::string>& Lines, int I, int Last, const TFieldHandler& Handler) {
  // Holds the field being collected. It is handed over only when the next field, the blank line or
  // the end shows that it is complete.
  std::string acc;
  auto hand = [&] {
    std::string f = KnownField(acc);
    if (!f.empty()) Handler(f, Trim(acc.substr(f.size())));
  };
  for (; I <= Last; ++I) {
    const std::string& l = Lines[size_t(I)];
    if (Blank(l)) {
      hand();
      return I + 1;
    }
    // Reading l[0] is valid because the blank test above has caught empty lines.
    if (l[0] == ' ' || l[0] == '\t') {
      acc += " " + l;
    } else {
      hand();
      acc = l;
    }
  }
  // A header that runs to Last without a blank line still delivers its final field; the result
  // Last + 1 then means no body.
  hand();
  return I;
}

std::string BeforeSemicolon(const std::string& V) { return Trim(V.substr(0, V.find(';'))); }

// Declared ahead because MakePart and SplitParts call each other.
void SplitParts(const std::vector<std::string>& Lines, const std::string& Boundary, int From, int To,
                TMailParts& Parts);

void MakePart(const std::vector<std::string>& Lines, int S, int E, bool EndIsDelimiter, TMailParts& Parts) {
  int first = S + 1, last = EndIsDelimiter ? E - 1 : E;
  if (last < first) return;
  auto part = std::make_unique<TMailPiece>();
  TMailPiece& p = *part;
  p.FirstLine = first;
  p.LastLine = last;
  p.Source = &Lines;
  int i = first;
  while (i <= last && Blank(Lines[size_t(i)])) ++i;
  int body = ReadHeader(Lines, i, last, [&](const std::string& F, const std::string& V) {
    if (F == "CONTENT-TYPE:") {
      p.ContentType = BeforeSemicolon(V);
      std::string b = BoundaryParameter(V);
      if (!b.empty()) p.Boundary = b;
    } else if (F == "CONTENT-TRANSFER-ENCODING:") {
      p.Encoding = EncodingIndex(BeforeSemicolon(V));
    } else if (F == "CONTENT-DISPOSITION:") {
      size_t start = 0;
      while (start <= V.size()) {
        size_t e = V.find(';', start);
        if (e == std::string::npos) e = V.size();
        std::string item = Trim(V.substr(start, e - start)), up = UpperCase(item);
        // Parts marked inline count as attachments too, so they are stored and listed alike.
        if (up == "ATTACHMENT" || up == "INLINE") p.IsAttachment = true;
        if (up.rfind("FILENAME=", 0) == 0) {
          std::string n = item.substr(9);
          // Strips the quotes at both ends; a lone quote gives an empty name.
          if (!n.empty() && n[0] == '"') n = n.size() >= 2 ? n.substr(1, n.size() - 2) : std::string();
          p.FileName = n;
        }
        start = e + 1;
      }
    }
  });
  for (int k = body; k <= last; ++k) p.BodyLines.push_back(Lines[size_t(k)]);
  std::string nested = p.Boundary;
  // The container goes in before its children, so Parts keeps the order of the message. The
  // reference p stays valid, as only the pointer moves.
  Parts.push_back(std::move(part));
  if (!nested.empty())
    for (int k = body; k <= last; ++k)
      if (Lines[size_t(k)] == "--" + nested) {
        SplitParts(Lines, nested, body, last, Parts);
        break;
      }
}

// Text before the first delimiter is skipped. Each further delimiter ends one part and opens the
// next; the closing form with "--" at its end stops the loop. If it is missing, the last part runs
// to To.
void SplitParts(const std::vector<std::string>& Lines, const std::string& Boundary, int From, int To,
                TMailParts& Parts) {
  const std::string delim = "--" + Boundary, close = delim + "--";
  int s = From;
  while (s <= To && Lines[size_t(s)] != delim) ++s;
  if (s > To) return;
  for (;;) {
    int j = s + 1;
    while (j <= To && Lines[size_t(j)] != delim && Lines[size_t(j)] != close) ++j;
    if (j > To) {
      MakePart(Lines, s, To, false, Parts);
      return;
    }
    MakePart(Lines, s, j, true, Parts);
    if (Lines[size_t(j)] == close) return;
    s = j;
  }
}

} // namespace

// DecodePart treats 2 and 3 specially and copies the rest line by line. An unknown or empty value
// gives 6.
uint8_t EncodingIndex(const std::string& Value) {
  std::string v = UpperCase(Trim(Value));
  if (v == "7BIT") return 1;
  if (v == "BASE64") return 2;
  if (v == "QUOTED-PRINTABLE") return 3;
  if (v == "8BIT") return 4;
  if (v == "BINARY") return 5;
  return 6;
}

// Searches an upper-case copy but cuts from the original, because delimiters are compared with
// case. From multipart/mixed; boundary="b1"; x=y it returns b1.
std::string BoundaryParameter(const std::string& Value) {
  size_t p = UpperCase(Value).find("BOUNDARY");
  if (p == std::string::npos) return std::string();
  p += 8;
  while (p < Value.size() && (Value[p] == ' ' || Value[p] == '\t' || Value[p] == '=')) ++p;
  std::string rest = Trim(Value.substr(p));
  rest = Trim(rest.substr(0, rest.find(';')));
  if (!rest.empty() && rest[0] == '"') rest = rest.size() >= 2 ? rest.substr(1, rest.size() - 2) : std::string();
  return rest;
}

// Fills Parts only for a multipart message with MIME version 1.0; otherwise the list stays empty
// and callers use the raw lines.
void ParseMessage(const std::vector<std::string>& Lines, TMailParts& Parts) {
  Parts.clear();
  int i = 0, last = int(Lines.size()) - 1;
  while (i <= last && Blank(Lines[size_t(i)])) ++i;
  bool mime = false;
  std::string boundary;
  int body = ReadHeader(Lines, i, last, [&](const std::string& F, const std::string& V) {
    // Three characters are compared, so a comment behind the version does no harm.
    if (F == "MIME-VERSION:") mime = V.substr(0, 3) == "1.0";
    if (F == "CONTENT-TYPE:") {
      std::string b = BoundaryParameter(V);
      if (!b.empty()) boundary = b;
    }
  });
  if (!mime || boundary.empty()) return;
  SplitParts(Lines, boundary, body, last, Parts);
}

// Appends the decoded bytes to Out and answers false if a decoder throws. Path is only noted, no
// file is written here. Afterwards the link to the source lines is cut, so those may go.
bool DecodePart(TMailPiece& Part, std::string& Out, const std::string& Path) {
  Part.SavedPath = Path;
  bool ok = true;
  try {
    if (Part.Encoding == 2)
      Out += qx::comm::Base64Decode(Part.BodyLines);
    else {
      // The line break before the next delimiter belongs to the delimiter (RFC 2046).
      std::string text;
      if (Part.Encoding == 3)
        text = qx::comm::QuotedPrintableDecode(Part.BodyLines);
      else
        for (const auto& l : Part.BodyLines) text += l + "\r\n";
      // A last line ending in '=' is a soft break, so a line break at the end of the text is then
      // content and must stay.
      bool soft = Part.Encoding == 3 && !Part.BodyLines.empty() && !Part.BodyLines.back().empty() &&
                  Part.BodyLines.back().back() == '=';
      if (!soft && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
      Out += text;
    }
  } catch (const std::exception&) { ok = false; }
  Part.Source = nullptr;
  Part.FirstLine = Part.LastLine = -1;
  return ok;
}

// Accepts both line endings; a final one adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitMailLines(const std::string& Text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < Text.size()) {
    size_t e = Text.find('\n', start);
    if (e == std::string::npos) e = Text.size();
    std::string l = Text.substr(start, e - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
    start = e + 1;
  }
  return out;
}

// Uses the configured folder only if it exists. Otherwise user 1000 gets "/tmp/qxmail-1000" when
// TMPDIR is unset or empty; failing to make it throws.
std::string MailFolder(const std::string& SaveDir) {
  std::string d = Trim(SaveDir);
  if (!d.empty() && DirectoryExists(d)) return d;
  // Not the shared temporary folder: received mail is the user's alone.
  const char* tmp = getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/qxmail-" + std::to_string(getuid());
  if (!qx::fileio::MakePrivateFolder(folder)) throw Exception("Cannot make the mail folder '" + folder + "'");
  return folder;
}

// Answers the full path, or an empty string on failure. Prefix "MSG", tick 01234, number 7 and
// suffix "ATT0001" give "MSG01234Num0007ATT0001".
std::string StoreNewFile(const std::string& Folder, const std::string& Prefix, int Number, const std::string& Suffix,
                         const std::string& Bytes) {
  std::string sep = !Folder.empty() && (Folder.back() == '/' || Folder.back() == '\\') ? "" : "/";
  for (int attempt = 0; attempt < 100000; ++attempt) {
    char tick[16], num[16];
    // Adding the attempt moves on to another name after a collision, even if the clock has not
    // advanced.
    std::snprintf(tick, sizeof tick, "%05d", int((TickCount() + uint64_t(attempt)) % 100000));
    std::snprintf(num, sizeof num, "%04d", Number % 10000);
    std::string name = Folder + sep + Prefix + tick + "Num" + num + Suffix;
    qx::fileio::File f;
    if (!qx::fileio::Create(f, name, true)) {
      if (errno == EEXIST) continue; // never over an existing file
      return std::string();
    }
    bool ok = qx::fileio::Write(f, Bytes.data(), Bytes.size());
    // Close stands first in the expression, so the file is closed even after a failed write.
    ok = qx::fileio::Close(f) && ok;
    return ok ? name : std::string();
  }
  return std::string();
}
