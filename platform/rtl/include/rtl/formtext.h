// Component images ("TPF0") as a value tree, and their conversion to and from form text.
//
// This layer works on bytes only: it needs no class registry. The tree keeps every value in the
// exact binary form it was read in (integer width, string kind, raw float bytes, collection order
// values, filer flags), so binary -> tree -> binary is byte-identical, and binary -> text -> binary
// is byte-identical for every image this library writes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qx::rtl {

// Value-type codes of the binary image.
enum TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  // Not a stored code: a whole component record standing in a list (the charts file their
  // series as key and component pairs), written as its record, in text as an object block.
  vaComponent = 0xFF,
};

// Filer flags of a component header (stored as 0xF0 | flags before the class name).
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// Raised for a malformed binary image (never a crash, never an unbounded allocation).
class EFormImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised for malformed form text; Line is 1-based.
class EFormTextError : public EFormImageError {
 public:
  EFormTextError(const std::string& Msg, int Line);
  int Line;
};

struct TImageProperty;

struct TImageItem;

struct TImageObject;

struct TImageValue {
  TValueType Type = vaNull;
  int64_t Int = 0;                     // integer kinds; vaCurrency holds the value * 10000
  std::string Bytes;                   // strings (as stored), identifier, binary data, raw float bytes
  std::vector<std::string> Set;        // vaSet element names
  std::vector<TImageValue> List;       // vaList elements
  std::vector<TImageItem> Items;       // vaCollection items
  std::vector<TImageObject> Component; // vaComponent: the record (one)

  bool operator==(const TImageValue&) const;
};

struct TImageProperty {
  std::string Name;
  TImageValue Value;
  bool operator==(const TImageProperty&) const = default;
};

struct TImageItem {
  bool HasOrder = false;
  TImageValue Order; // integer value, kept in its stored width
  std::vector<TImageProperty> Props;
  bool operator==(const TImageItem&) const = default;
};

struct TImageObject {
  uint8_t Flags = 0;    // TFilerFlag bits
  TImageValue ChildPos; // integer, meaningful with ffChildPos
  std::string ClassName;
  std::string Name;
  std::vector<TImageProperty> Props;
  std::vector<TImageObject> Children;
  bool operator==(const TImageObject&) const;
};

// Deepest nesting of objects, lists and collections accepted by the readers.
constexpr int MaxImageNesting = 200;

// Binary image (starting with "TPF0") -> tree and back.
TImageObject ParseImage(const std::string& Bytes);
std::string WriteImage(const TImageObject& Root);

// Form text -> tree (any of the accepted spellings) and tree -> canonical form text.
TImageObject ParseFormText(const std::string& Text);
std::string WriteFormText(const TImageObject& Root);

// The resource wrapping of binary form files: 0xFF, type 10, upper-case name, flags 0x1030, size.
bool IsResourceImage(const std::string& Bytes);
std::string UnwrapResource(const std::string& Bytes); // image inside; checked
std::string WrapResource(const std::string& Image, const std::string& ResName);
std::string WrapResource(const std::string& Image); // name: root class upper case

// Conversions in the class library's naming. Binary input may carry the resource wrapping.
std::string ObjectBinaryToText(const std::string& Image);
std::string ObjectTextToBinary(const std::string& Text);
std::string ObjectResourceToText(const std::string& Resource);
std::string ObjectTextToResource(const std::string& Text);

// Integer value in the smallest stored form.
TImageValue MakeIntValue(int64_t V);
// Float values from a native double; Extended is stored as an 80-bit extended.
TImageValue MakeExtendedValue(long double V);
long double ExtendedValue(const TImageValue& V);
// A string value in the kind the writer chooses: plain ASCII as vaString/vaLString, text with
// other valid UTF-8 as vaUTF8String, anything else as raw bytes.
TImageValue MakeStringValue(const std::string& Utf8);
// The value of any string kind as UTF-8. Plain strings that are not valid UTF-8 come from
// programs of the 8-bit era and are converted from the legacy code page (rtl/codepage.h).
std::string StringValueUtf8(const TImageValue& V);

// 80-bit extended <-> long double (x86 layout, little-endian), also on other hosts.
std::string EncodeExtended(long double V);
long double DecodeExtended(const std::string& Raw10);

} // namespace qx::rtl
