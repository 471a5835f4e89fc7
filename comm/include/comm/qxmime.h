// Received mail: the MIME parts of a message held as lines, their decoding,
// and the files a received message and its attachments are stored in.
#pragma once
#include <memory>
#include <string>
#include <vector>

// One MIME part of a message.
class TMailPiece {
 public:
  std::vector<std::string> BodyLines;
  std::string ContentType;
  uint8_t Encoding = 0; // 1 7BIT, 2 BASE64, 3 QUOTED-PRINTABLE, 4 8BIT, 5 BINARY, 6 other, 0 none
  std::string FileName, SavedPath;
  bool IsAttachment = false;
  int FirstLine = -1, LastLine = -1;
  const std::vector<std::string>* Source = nullptr;
  std::string Boundary;
};
using TMailParts = std::vector<std::unique_ptr<TMailPiece>>;

// The parts of a MIME 1.0 multipart message (nested multiparts follow their
// container in the flat list); no parts for any other message.
void ParseMessage(const std::vector<std::string>& Lines, TMailParts& Parts);
// The part's body decoded into Out (what was decoded before a fault stays);
// false when the decoding failed.
bool DecodePart(TMailPiece& Part, std::string& Out, const std::string& Path);
// The encoding index of a Content-Transfer-Encoding value.
uint8_t EncodingIndex(const std::string& Value);
// The boundary parameter of a Content-Type value ("" when it has none).
std::string BoundaryParameter(const std::string& Value);

// The lines of a received text, each without its LF or CR LF.
std::vector<std::string> SplitMailLines(const std::string& Text);

// Where received mail is stored: SaveDir when it names a folder, else a
// private folder of the user's (made with mode 0700 when missing).
std::string MailFolder(const std::string& SaveDir);
// Stores Lines (each followed by CR LF) under a new name of Folder: Prefix
// ("MSG" or "Hdr"), five tick digits, "Num" and the message number in four
// digits; never over an existing file. The full name, or "" when writing failed.
std::string StoreNewFile(const std::string& Folder, const std::string& Prefix, int Number, const std::string& Suffix,
                         const std::string& Bytes);
