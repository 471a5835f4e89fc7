// Text files of programs and of the engine itself (definitions, program files,
// the file and memo built-ins), the line and separator splitters, and the
// data-file name rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "talvex/context.h"

namespace talvex {

// Files of this size or more are not read as text (error 106).
constexpr size_t kTextFileLimit = 65531;
// Lines are cut to this many bytes unless a caller gives its own limit.
constexpr size_t kLineLimit = 512;

// The whole file, ended at its first Ctrl-Z. A missing or unreadable file
// raises the file error, a file too large error 106; both answer false.
bool ReadTextFile(TEngineContext* ctx, const std::string& name, std::string& text);
// The same without errors: false and an empty text on any failure.
bool ReadTextFileQuietly(const std::string& name, std::string& text);
// The whole file without its last byte (compiled program files), with the
// errors of ReadTextFile.
bool ReadWholeFile(TEngineContext* ctx, const std::string& name, std::string& text);
// Creates or truncates the file (read and write for the owner only) and
// writes the text and one Ctrl-Z. A failure raises the file error.
bool WriteTextFile(TEngineContext* ctx, const std::string& name, std::string_view text);
// Opens or creates the file; a file that is not empty gets CR LF over its
// last byte (its Ctrl-Z); then the text and one Ctrl-Z.
bool AppendTextFile(TEngineContext* ctx, const std::string& name, std::string_view text);

// Lines end at CR, LF or CR LF; each is cut at `limit` bytes (0: kLineLimit)
// without splitting a character.
std::vector<std::string> SplitLines(std::string_view text, size_t limit = 0);
// As SplitLines with tabs expanded to eight blanks; `longest` receives the
// length of the longest line.
std::vector<std::string> SplitLinesExpanded(std::string_view text, size_t limit, size_t& longest);
// Line n (1-based) of the text, empty when there is none.
std::string LineOf(std::string_view text, long long n, size_t limit = 0);

// Pieces of the text at `separator`. With `quotes` a separator inside a
// quoted part ('...' or "...", counted from the piece's start) does not
// split; a TAB separator always splits.
std::vector<std::string> SplitAt(std::string_view text, char separator, bool quotes = true);
// Piece n (0-based), empty when there is none.
std::string FieldOf(std::string_view text, long long n, char separator, bool quotes = true);

// The file name a program's data name stands for: DataPath in front of a
// bare name, the default extension added when the name has none, and names
// beginning with TEMP made unique per station.
std::string DataFileName(const TEngineContext* ctx, std::string_view name, std::string_view extension);
// Where the extension of a file name begins: its first point after the last
// folder separator ('\\', '/' or ':'), npos when the file's own name has none.
size_t ExtensionPoint(std::string_view name);

} // namespace talvex
