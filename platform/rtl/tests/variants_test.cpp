// Variant type codes, conversions and arrays.
#include <cstring>
#include <gtest/gtest.h>

#include "rtl/sysutils.h"
#include "rtl/variants.h"

TEST(Variant, TypeCodes) {
  EXPECT_EQ(varEmpty, 0);
  EXPECT_EQ(varOleStr, 8);
  EXPECT_EQ(varBoolean, 11);
  EXPECT_EQ(varByte, 0x11);
  EXPECT_EQ(varString, 0x100);
  // A flag, not a type: it is combined with the element's code, as in varArray | varInteger.
  EXPECT_EQ(varArray, 0x2000);
  // A fresh variant is Empty, which is a different state from Null.
  EXPECT_EQ(Variant().VarType(), varEmpty);
  EXPECT_EQ(Variant::Null().VarType(), varNull);
  EXPECT_EQ(Variant(int16_t(3)).VarType(), varSmallint);
  EXPECT_EQ(Variant(3).VarType(), varInteger);
  EXPECT_EQ(Variant(3.0f).VarType(), varSingle);
  EXPECT_EQ(Variant(3.0).VarType(), varDouble);
  // Currency, dates and OLE strings share their C++ types with other variants, so named functions
  // pick the code.
  EXPECT_EQ(Variant::FromCurrency(1.5).VarType(), varCurrency);
  EXPECT_EQ(Variant::FromDate(1).VarType(), varDate);
  EXPECT_EQ(Variant::FromOleStr("x").VarType(), varOleStr);
  EXPECT_EQ(Variant(true).VarType(), varBoolean);
  EXPECT_EQ(Variant(uint8_t(1)).VarType(), varByte);
  // A literal could also convert from pointer to bool in C++; this shows that the text constructor
  // wins.
  EXPECT_EQ(Variant("s").VarType(), varString);
  EXPECT_EQ(Variant(int64_t(1)).VarType(), varInt64);
}

TEST(Variant, Conversions) {
  EXPECT_EQ(Variant("42").AsInteger(), 42);
  EXPECT_EQ(Variant(" 2.5 ").AsDouble(), 2.5);
  EXPECT_EQ(Variant(2.5).AsInteger(), 2); // banker's rounding
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  // True converts to -1, all bits set, not to 1.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(Variant(12).AsString(), "12");
  EXPECT_EQ(Variant(0.1).AsString(), "0.1");
  EXPECT_EQ(Variant(false).AsString(), "False");
  EXPECT_TRUE(Variant("true").AsBoolean());
  EXPECT_TRUE(Variant("1").AsBoolean());
  // Empty converts to 0 or to empty text, while Null raises in the checks below. VarToStr is the
  // way to get text from a Null without an exception.
  EXPECT_EQ(Variant().AsInteger(), 0);
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_EQ(VarToStr(Variant::Null()), "");
  // Currency keeps four decimals, so 1.23456 is rounded to 1.2346.
  EXPECT_DOUBLE_EQ(Variant::FromCurrency(1.23456).AsDouble(), 1.2346);
  // Narrowing to a byte keeps the low eight bits, 300 - 256 = 44. Narrowing to varInteger raises
  // instead, as the 2^40 check at the end shows.
  EXPECT_EQ(Variant(300).AsType(varByte).AsInteger(), 44);
  EXPECT_EQ(Variant("7").AsType(varInteger).VarType(), varInteger);
  try {
    Variant("abc").AsInteger();
    FAIL();
  } catch (const EVariantError& E) {
    EXPECT_EQ(E.Message, "Could not convert variant of type (String) into type (Int64)");
  }
  EXPECT_THROW(Variant::Null().AsInteger(), EVariantError);
  EXPECT_THROW(Variant::Null().AsString(), EVariantError);
  EXPECT_THROW(Variant("x").AsBoolean(), EVariantError);
  EXPECT_THROW(Variant(1e300).AsInt64(), EVariantError);
  EXPECT_THROW(Variant(int64_t(1) << 40).AsType(varInteger), EVariantError);
}

TEST(Variant, ComparisonAndArithmetic) {
  EXPECT_TRUE(Variant(1) == Variant(1.0));
  // Text against a number is compared by value; two texts are compared exactly, including case.
  EXPECT_TRUE(Variant("10") == Variant(10));
  EXPECT_FALSE(Variant("a") == Variant("A"));
  EXPECT_TRUE(Variant::Null() == Variant::Null());
  EXPECT_FALSE(Variant::Null() == Variant(0));
  // Empty converts to 0 but does not compare equal to it.
  EXPECT_FALSE(Variant() == Variant(0));
  EXPECT_EQ((Variant(2) + Variant(3)).VarType(), varInteger);
  EXPECT_EQ((Variant(2) + Variant(3)).AsInteger(), 5);
  // The sum 2147483648 does not fit 32 bits, so the result widens to varInt64 instead of wrapping.
  EXPECT_EQ((Variant(INT32_MAX) + Variant(1)).VarType(), varInt64);
  EXPECT_EQ((Variant("ab") + Variant("cd")).AsString(), "abcd");
  EXPECT_DOUBLE_EQ((Variant(1) / Variant(4)).AsDouble(), 0.25);
  // Null spreads through arithmetic: the result is Null, not 1 and not an error.
  EXPECT_TRUE((Variant::Null() + Variant(1)).IsNull());
  EXPECT_EQ((Variant::FromDate(10) + Variant(1)).VarType(), varDate);
  EXPECT_THROW(Variant(1) / Variant(0), EZeroDivide);
  EXPECT_LT(Variant(1).Compare(Variant(2.5)), 0);
}

TEST(Variant, Arrays) {
  // Both bounds are inclusive, so 1 to 3 makes three elements, which start at zero.
  Variant A = VarArrayCreate(1, 3, varInteger);
  EXPECT_TRUE(VarIsArray(A));
  EXPECT_EQ(A.VarType(), varArray | varInteger);
  EXPECT_EQ(VarArrayLowBound(A), 1);
  EXPECT_EQ(VarArrayHighBound(A), 3);
  EXPECT_EQ(VarArrayDimCount(A), 1);
  EXPECT_EQ(A.GetElement(2).AsInteger(), 0);
  A.PutElement(2, Variant("15"));
  EXPECT_EQ(A.GetElement(2).VarType(), varInteger); // typed arrays convert
  Variant B = A;                                    // copies do not share elements
  // B has elements of its own, so A still holds 15 afterwards.
  B.PutElement(2, Variant(1));
  EXPECT_EQ(A.GetElement(2).AsInteger(), 15);
  // One above the high bound; the next line tries one below the low bound.
  EXPECT_THROW(A.GetElement(4), EVariantError);
  EXPECT_THROW(A.PutElement(0, Variant(1)), EVariantError);
  EXPECT_THROW(VarArrayLowBound(Variant(1)), EVariantError);
  Variant V = VarArrayOf({Variant(1), Variant("x"), Variant::Null()});
  // VarArrayOf counts from 0, so three values end at index 2, and each keeps its own type.
  EXPECT_EQ(VarArrayHighBound(V), 2);
  EXPECT_EQ(V.GetElement(1).AsString(), "x");
  EXPECT_TRUE(V.GetElement(2).IsNull());
  EXPECT_TRUE(V == VarArrayOf({Variant(1), Variant("x"), Variant::Null()}));
  EXPECT_THROW(VarArrayCreate(5, 1, varVariant), EVariantError);
  // A byte array made at once matches one filled element by element.
  const char Bytes[] = {'\0', 'A', '\xFF'};
  Variant Made = VarArrayOfBytes(1, Bytes, 3), Filled = VarArrayCreate(1, 3, varByte);
  // The cast matters where char is signed: '\xFF' would otherwise be -1 instead of 255. The index
  // is shifted by one because the array starts at 1.
  for (int I = 0; I < 3; ++I) Filled.PutElement(I + 1, Variant(static_cast<uint8_t>(Bytes[I])));
  EXPECT_EQ(Made.VarType(), varArray | varByte);
  EXPECT_EQ(VarArrayLowBound(Made), 1);
  EXPECT_EQ(VarArrayHighBound(Made), 3);
  EXPECT_EQ(Made.GetElement(3).AsInteger(), 255);
  EXPECT_EQ(Made.GetElement(3).VarType(), varByte);
  EXPECT_TRUE(Made == Filled);
  // An empty array has its high bound one below the low one: 0 and -1.
  EXPECT_EQ(VarArrayHighBound(VarArrayOfBytes(0, Bytes, 0)), -1);
}

// A byte array is one block: the lock gives the bytes' address, writes through
// it are seen element by element, and a copy is not changed by them.
TEST(Variant, ByteArrayLockGivesTheBlock) {
  // A zero byte and a byte above 127 show that the block is treated neither as text nor as signed
  // values.
  const char Bytes[] = {'a', '\0', 'c', '\x80'};
  Variant A = VarArrayOfBytes(0, Bytes, 4);
  Variant Copy = A;
  EXPECT_EQ(A.GetElement(3).AsInteger(), 0x80); // builds the element view
  {
    // Reading through a const reference must give the same bytes while the element view exists.
    const Variant& Read = A;
    EXPECT_EQ(std::memcmp(VarArrayLock(Read), Bytes, 4), 0);
    VarArrayUnlock(Read);
  }
  auto* P = static_cast<char*>(VarArrayLock(A));
  P[0] = 'z';
  VarArrayUnlock(A);
  EXPECT_EQ(A.GetElement(0).AsInteger(), 'z'); // the element view follows the block
  // The copy was taken before the write, so it keeps its 'a'.
  EXPECT_EQ(Copy.GetElement(0).AsInteger(), 'a');
  EXPECT_FALSE(A == Copy);
  // Now the other direction: a write through an element, 300 - 256 = 44, must show up in the
  // block.
  A.PutElement(2, Variant(300 - 256));
  EXPECT_EQ(static_cast<const char*>(VarArrayLock(static_cast<const Variant&>(A)))[2], 44);
  Variant Made = VarArrayCreate(1, 2, varByte);
  // A new byte array starts out zeroed.
  EXPECT_EQ(std::memcmp(VarArrayLock(Made), "\0\0", 2), 0);
  // Only byte arrays can be locked; an integer array and a plain value both raise.
  EXPECT_THROW(VarArrayLock(VarArrayCreate(0, 1, varInteger)), EVariantError);
  EXPECT_THROW(VarArrayLock(Variant(1)), EVariantError);
}

TEST(Variant, InterfacesAreHeldAndComparedByIdentity) {
  struct Probe : IInterface {
    explicit Probe(bool& Gone) : FGone(Gone) {}
    ~Probe() override { FGone = true; }
    // A reference, so the flag has to outlive the probe; that is why it is declared outside the
    // block below.
    bool& FGone;
  };
  bool gone = false;
  {
    auto p = std::make_shared<Probe>(gone);
    Variant a = Variant::FromInterface(p);
    Variant b = a;
    // From here on only the variants keep the probe alive.
    p.reset();
    EXPECT_EQ(a.VarType(), varDispatch);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == Variant::FromInterface(std::make_shared<Probe>(gone)));
    // The temporary probe in the line above set the flag when it died, so it is cleared before the
    // final check.
    gone = false;
    // The same object under another type code does not compare equal.
    EXPECT_FALSE(a == Variant::FromInterface(b.AsInterface(), varUnknown));
    EXPECT_FALSE(a == Variant(0));
    EXPECT_THROW(a.AsString(), EVariantError);
    EXPECT_THROW(a.AsInteger(), EVariantError);
    // A variant without an interface gives a null pointer rather than an exception.
    EXPECT_EQ(Variant(1).AsInterface(), nullptr);
    EXPECT_THROW(Variant::FromInterface(b.AsInterface(), varInteger), EVariantError);
  }
  // Leaving the block destroyed a and b, and with them the last references to the probe.
  EXPECT_TRUE(gone);
}
