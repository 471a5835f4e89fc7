// Variant: a tagged value with the original variant type codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

enum : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varDispatch = 0x0009,
  varError = 0x000A,
  varBoolean = 0x000B,
  varVariant = 0x000C,
  varUnknown = 0x000D,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varString = 0x0100,
  varTypeMask = 0x0FFF,
  varArray = 0x2000,
  varByRef = 0x4000
};

// An interface a variant may hold (varDispatch, varUnknown); the variant keeps
// it alive while it holds it.
class IInterface {
 public:
  virtual ~IInterface() = default;
};

class Variant {
 public:
  Variant() = default;
  Variant(int V) : FType(varInteger), FInt(V) {}
  Variant(int16_t V) : FType(varSmallint), FInt(V) {}
  Variant(uint8_t V) : FType(varByte), FInt(V) {}
  Variant(int64_t V) : FType(varInt64), FInt(V) {}
  Variant(uint32_t V) : FType(varLongWord), FInt(V) {}
  Variant(double V) : FType(varDouble), FDouble(V) {}
  Variant(float V) : FType(varSingle), FDouble(V) {}
  Variant(bool V) : FType(varBoolean), FInt(V ? 1 : 0) {}
  Variant(const std::string& V) : FType(varString), FStr(V) {}
  Variant(std::string&& V) : FType(varString), FStr(std::move(V)) {}
  Variant(const char* V) : FType(varString), FStr(V ? V : "") {}

  static Variant Null();
  static Variant FromDate(double DateTime);
  static Variant FromCurrency(double Value); // kept as a scaled 64-bit integer
  static Variant FromOleStr(const std::string& S);
  static Variant FromError(int32_t Code);
  // Type is varDispatch or varUnknown.
  static Variant FromInterface(std::shared_ptr<IInterface> Intf, uint16_t Type = varDispatch);

  uint16_t VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsArray() const { return (FType & varArray) != 0; }

  // Conversions raise EVariantError when the value cannot be converted.
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  bool AsBoolean() const;
  std::string AsString() const;
  double AsDateTime() const { return AsDouble(); }
  Variant AsType(uint16_t VarType) const;
  // The interface a varDispatch or varUnknown variant holds; nil for any other.
  const std::shared_ptr<IInterface>& AsInterface() const { return FIntf; }

  explicit operator int32_t() const { return AsInteger(); }
  explicit operator int64_t() const { return AsInt64(); }
  explicit operator double() const { return AsDouble(); }
  explicit operator bool() const { return AsBoolean(); }
  explicit operator std::string() const { return AsString(); }

  // Variant arrays (one dimension). A byte array (varByte elements) keeps its
  // bytes as one block: VarArrayLock gives their address, and reading it
  // element by element builds the element view only when asked.
  int ArrayLowBound() const;
  int ArrayHighBound() const;
  const Variant& GetElement(int Index) const;
  void PutElement(int Index, const Variant& V);

  // Strict equality: same value after the usual comparison rules; Null equals only Null.
  friend bool operator==(const Variant& A, const Variant& B);
  // Arithmetic on numbers; + joins two strings. Null is contagious.
  friend Variant operator+(const Variant& A, const Variant& B);
  friend Variant operator-(const Variant& A, const Variant& B);
  friend Variant operator*(const Variant& A, const Variant& B);
  friend Variant operator/(const Variant& A, const Variant& B);
  int Compare(const Variant& Other) const; // -1, 0, 1

 private:
  friend Variant VarArrayCreate(int Low, int High, uint16_t VarType);
  friend Variant VarArrayOfBytes(int Low, const void* Data, size_t Count);
  // The address of a byte array's bytes (the array is made unshared first when
  // locked for writing); VarArrayUnlock ends the lock. Raises EVariantError for
  // anything but a byte array.
  void* VarArrayLock(Variant& V);
  const void* VarArrayLock(const Variant& V);
  inline void VarArrayUnlock(const Variant&) {}
  friend void* VarArrayLock(Variant& V);
  friend const void* VarArrayLock(const Variant& V);
  uint16_t FType = varEmpty;
  int64_t FInt = 0;                  // integers, boolean, currency (x10000), error code
  double FDouble = 0;                // single, double, date
  std::string FStr;                  // string, olestr
  std::shared_ptr<IInterface> FIntf; // dispatch, unknown
  struct ArrayData {
    int Low = 0;
    std::vector<Variant> Items; // elements; for a byte array the element view, built when read
    std::string Bytes;          // a byte array's bytes
    bool IsBytes = false;
    size_t Count() const { return IsBytes ? Bytes.size() : Items.size(); }
  };
  std::shared_ptr<ArrayData> FArray;
  void Unique();
};

const char* VarTypeName(uint16_t VarType);
Variant VarArrayCreate(int Low, int High, uint16_t VarType);
Variant VarArrayOf(std::initializer_list<Variant> Values);
// A byte array (varByte elements from Low) holding Count bytes of Data.
Variant VarArrayOfBytes(int Low, const void* Data, size_t Count);
// The address of a byte array's bytes (the array is made unshared first when
// locked for writing); VarArrayUnlock ends the lock. Raises EVariantError for
// anything but a byte array.
void* VarArrayLock(Variant& V);
const void* VarArrayLock(const Variant& V);
inline void VarArrayUnlock(const Variant&) {}
inline uint16_t VarType(const Variant& V) { return V.VarType(); }
inline bool VarIsNull(const Variant& V) { return V.IsNull(); }
inline bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
inline bool VarIsArray(const Variant& V) { return V.IsArray(); }
int VarArrayLowBound(const Variant& V, int Dim = 1);
int VarArrayHighBound(const Variant& V, int Dim = 1);
int VarArrayDimCount(const Variant& V);
std::string VarToStr(const Variant& V); // Null and Empty give ""
Variant VarAsType(const Variant& V, uint16_t VarType);
