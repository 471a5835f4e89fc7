// Handle table, path resolver, code pages, dynamic libraries, native calls.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "rtl/classes.h"
#include "rtl/codepage.h"
#include "qx/testsupport.h"
#include "rtl/dynlib.h"
#include "rtl/fficall.h"
#include "rtl/handles.h"
#include "rtl/paths.h"

// Exercises the runtime helpers that stand between program objects and the system: integer ids for
// objects and raw pointers, lookup of files whatever their letter case, text conversion, library
// loading and calls through bare function addresses. The handle table and the legacy code page
// outlive a single test, so the handle test takes out its entries and the code page test sets
// CP1252 back at the end. Path cases run against a small folder tree built on disk, and most
// native calls go to C-linkage functions defined just before their test.
TEST(HandleTable, IdsAreCheckedAndDieWithTheObject) {
  auto& H = THandleTable::Instance();
  auto* L = new TStringList();
  auto* C = new TComponent(nullptr);
  int32_t IdL = H.Add(L, 1);
  int32_t IdC = H.Add(C, 2);
  EXPECT_NE(IdL, 0);
  EXPECT_NE(IdL, IdC);
  EXPECT_EQ(H.Add(L, 1), IdL); // one id per object
  EXPECT_EQ(H.Find(IdL, 1), L);
  EXPECT_EQ(H.Find(IdL, 2), nullptr); // wrong kind
  EXPECT_EQ(H.Find(IdL), L);
  EXPECT_EQ(H.FindAs<TStrings>(IdL), L);
  EXPECT_EQ(H.FindAs<TComponent>(IdL), nullptr); // wrong class
  EXPECT_EQ(H.FindAs<TComponent>(IdC), C);
  EXPECT_EQ(H.IdOf(C), IdC);
  EXPECT_EQ(H.KindOf(IdC), 2);
  EXPECT_EQ(H.Find(0), nullptr);
  EXPECT_EQ(H.Find(-5), nullptr);

  // Freeing the object is enough to retire its id; no Remove call comes first. The stale id must
  // then give null, not a dangling pointer.
  L->Free();
  EXPECT_EQ(H.Find(IdL), nullptr);
  EXPECT_EQ(H.FindObject(IdL), nullptr);
  // A new object does not get the dead id back.
  auto* L2 = new TStringList();
  // The allocator may place L2 where L was, so an id tied to the address alone could come back to
  // life. The new id must lie above IdC, the last one handed out.
  int32_t IdL2 = H.Add(L2, 1);
  EXPECT_NE(IdL2, IdL);
  EXPECT_GT(IdL2, IdC);
  // Remove drops the entry while L2 is still alive, which is why the delete comes afterwards.
  H.Remove(IdL2);
  EXPECT_EQ(H.Find(IdL2), nullptr);
  delete L2;
  C->Free();
  EXPECT_EQ(H.Find(IdC), nullptr);

  int Raw = 5;
  // A plain int has no destructor that could tell the table it is gone, so the entry must be taken
  // out by hand with RemovePointer.
  int32_t IdRaw = H.AddPointer(&Raw, 9);
  EXPECT_EQ(H.Find(IdRaw, 9), &Raw);
  EXPECT_EQ(H.FindObject(IdRaw), nullptr); // not an object
  H.RemovePointer(&Raw);
  EXPECT_EQ(H.Find(IdRaw), nullptr);
}

namespace {
struct TTree {
  // Scratch must stay declared before Root: members are initialised in declaration order and Root
  // reads Scratch.Dir().
  qx::test::ScratchDir Scratch{"rtl_paths"};
  std::filesystem::path Root = Scratch.Dir();
  TTree() {
    // The folders have to exist before the files are written, because an ofstream does not create
    // them and a failed open would pass unnoticed here.
    std::filesystem::create_directories(Root / "Data" / "Sub Dir");
    std::ofstream(Root / "Data" / "Customer.Dbf") << "x";
    std::ofstream(Root / "Data" / "Sub Dir" / "orders.DBF") << "y";
    std::ofstream(Root / "Data" / "Größe.txt") << "z";
  }
  std::string S(const std::string& Rel) const { return (Root / Rel).string(); }
};
} // namespace

// Each path component found on disk takes the disk's spelling, and the rest stays as given:
// "data/NEW.DBF" becomes "Data/NEW.DBF". Folding pairs Ö with ö but does not expand ß, so
// "GRÖSSE.TXT" does not match "Größe.txt" while "GRÖßE.TXT" does.
TEST(PathResolver, MatchesComponentsIgnoringCase) {
  TTree T;
  struct Case {
    std::string In;
    std::string Out;
    bool Exists;
  } Cases[] = {
      {T.S("DATA/CUSTOMER.DBF"), T.S("Data/Customer.Dbf"), true},
      {T.Root.string() + "\\data\\sub dir\\ORDERS.dbf", T.S("Data/Sub Dir/orders.DBF"), true},
      {T.S("Data/Customer.Dbf"), T.S("Data/Customer.Dbf"), true},
      {T.S("data/GRÖSSE.TXT"), T.S("Data/GRÖSSE.TXT"), false},
      {T.S("data/GRÖßE.TXT"), T.S("Data/Größe.txt"), true},
      {T.S("data/NEW.DBF"), T.S("Data/NEW.DBF"), false}, // new files keep the given case
      {T.S("nodir/X/y.dbf"), T.S("nodir/X/y.dbf"), false},
      {T.S("data//./customer.dbf"), T.S("Data/./Customer.Dbf"), true},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(ResolvePath(C.In), C.Out) << C.In;
    std::string R;
    EXPECT_EQ(ResolveExistingPath(C.In, R), C.Exists) << C.In;
    if (C.Exists) { EXPECT_EQ(R, C.Out); }
  }
  // Relative names against a base folder.
  EXPECT_EQ(ResolvePath("sub dir\\Orders.dbf", T.S("Data")), T.S("Data/Sub Dir/orders.DBF"));
  // The base folder is matched the same way, so "data" turns into "Data".
  EXPECT_EQ(ResolvePath("CUSTOMER.DBF", T.S("data")), T.S("Data/Customer.Dbf"));
  EXPECT_EQ(ResolvePath("/abs/Path.dbf", T.S("Data")), "/abs/Path.dbf");
}

TEST(CodePages, RoundTripsAndReplacement) {
  EXPECT_EQ(LegacyCodePage(), "CP1252");
  EXPECT_EQ(ToUtf8("caf\xE9 \x80"), "café €");
  EXPECT_EQ(FromUtf8("café €"), "caf\xE9 \x80");
  // One mark stands for each character, not each byte: the six UTF-8 bytes here give two marks.
  EXPECT_EQ(FromUtf8("日本"), "??");    // not in CP1252
  EXPECT_EQ(ToUtf8("a\x81z"), "a?z");   // undefined in CP1252
  EXPECT_EQ(FromUtf8("a\xFFz"), "a?z"); // invalid UTF-8
  // Traditional and simplified Chinese code pages.
  EXPECT_EQ(FromUtf8("中文", "CP950"), "\xA4\xA4\xA4\xE5");
  EXPECT_EQ(ToUtf8("\xA4\xA4\xA4\xE5", "950"), "中文");
  EXPECT_EQ(FromUtf8("中文", "CP936"), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(ToUtf8("\xD6\xD0\xCE\xC4", "cp936"), "中文");
  EXPECT_EQ(ToUtf8("ab\xA4", "CP950"), "ab?"); // truncated double-byte character
  // Calls that name no code page use this setting, and a bare number is stored with the CP prefix.
  SetLegacyCodePage("936");
  EXPECT_EQ(LegacyCodePage(), "CP936");
  EXPECT_EQ(ToUtf8("\xD6\xD0"), "中");
  SetLegacyCodePage("CP1252");
  // A refused name must leave the page set before it in force.
  EXPECT_THROW(SetLegacyCodePage("NO-SUCH-CODEPAGE"), EConvertError);
  EXPECT_EQ(LegacyCodePage(), "CP1252");

  EXPECT_TRUE(IsValidUtf8("héllo 中"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));     // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
  // E4 opens a three-byte character, but only two of its bytes are there.
  EXPECT_FALSE(IsValidUtf8("ab\xE4\xB8"));
  std::string S = "ab中c"; // 中 takes bytes 2..4
  // The result is the longest cut within the limit that splits no character. Limits 3 and 4 fall
  // inside 中 and drop back to 2, 5 falls just behind it, and 99 is held to the string's 6 bytes.
  EXPECT_EQ(Utf8SafeLength(S, 3), 2u);
  EXPECT_EQ(Utf8SafeLength(S, 4), 2u);
  EXPECT_EQ(Utf8SafeLength(S, 5), 5u);
  EXPECT_EQ(Utf8SafeLength(S, 99), 6u);
}

TEST(DynLib, LoadsOnlyByAbsolutePath) {
  Dl_info Info{};
  // Asking the loader where cos lives gives an absolute path without assuming a library folder.
  // The cast picks the double overload of cos.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&::cos)), &Info), 0);
  std::string LibM = Info.dli_fname;
  ASSERT_EQ(LibM[0], '/');
  TDynLib L;
  EXPECT_FALSE(L.Load("libm.so.6"));
  EXPECT_NE(L.LastError().find("not absolute"), std::string::npos);
  EXPECT_FALSE(L.Load("/no/such/lib.so"));
  ASSERT_TRUE(L.Load(LibM)) << L.LastError();
  auto* Cos = reinterpret_cast<double (*)(double)>(L.Symbol("cos"));
  ASSERT_NE(Cos, nullptr);
  EXPECT_DOUBLE_EQ(Cos(0), 1.0);
  EXPECT_EQ(L.Symbol("no_such_symbol_here"), nullptr);
  L.Unload();
  EXPECT_FALSE(L.Loaded());
  // Cos still holds its old address here, but it must not be called once the library is unloaded.
  EXPECT_EQ(L.Symbol("cos"), nullptr);
  std::string Dir = ExecutableDir();
  EXPECT_EQ(Dir.back(), '/');
  EXPECT_TRUE(DirectoryExists(Dir));
}

extern "C" {
// Every argument adds its own amount to the sum, so a lost or swapped one shows. The factor 10
// keeps the fraction of C visible: 2.5 adds 25.
static int32_t FfiMix(int32_t A, int64_t B, double C, const char* S) {
  return static_cast<int32_t>(A + B + static_cast<int64_t>(C * 10) + static_cast<int64_t>(std::strlen(S)));
}
static double FfiScale(double X, int32_t N, double Y) { return X * N + Y; }
static int64_t FfiBig(int64_t A) { return A * 3; }
static const char* FfiGreeting(int32_t Which) { return Which ? "hello" : nullptr; }
static void* FfiSame(void* P) { return P; }
static int FfiCalls = 0;
static void FfiTouch() { ++FfiCalls; }
static int32_t FfiNeg() { return -7; }
}

// A bare address carries no signature, so the argument kinds and the result kind given must match
// the C function. The result kind also decides which field is read: I, D, S or P.
TEST(FfiCall, ArgumentAndResultKinds) {
  auto R = FfiCall(reinterpret_cast<void*>(&FfiMix),
                   {TFfiValue::Int32(1), TFfiValue::Int64(100), TFfiValue::Double(2.5), TFfiValue::String("abcd")},
                   TFfiKind::Int32);
  EXPECT_EQ(R.I, 1 + 100 + 25 + 4);
  R = FfiCall(reinterpret_cast<void*>(&FfiScale),
              {TFfiValue::Double(1.5), TFfiValue::Int32(4), TFfiValue::Double(0.25)}, TFfiKind::Double);
  EXPECT_DOUBLE_EQ(R.D, 6.25);
  R = FfiCall(reinterpret_cast<void*>(&FfiBig), {TFfiValue::Int64(INT64_C(1) << 40)}, TFfiKind::Int64);
  // The value needs more than 32 bits, so a result cut to 32 bits would fail.
  EXPECT_EQ(R.I, INT64_C(3) << 40);
  EXPECT_EQ(FfiCall(reinterpret_cast<void*>(&FfiGreeting), {TFfiValue::Int32(1)}, TFfiKind::String).S, "hello");
  // A null char pointer comes back as an empty string.
  EXPECT_EQ(FfiCall(reinterpret_cast<void*>(&FfiGreeting), {TFfiValue::Int32(0)}, TFfiKind::String).S, "");
  int X;
  EXPECT_EQ(FfiCall(reinterpret_cast<void*>(&FfiSame), {TFfiValue::Pointer(&X)}, TFfiKind::Pointer).P, &X);
  FfiCall(reinterpret_cast<void*>(&FfiTouch), {}, TFfiKind::Void);
  // The counter is not reset, so exactly one call may have happened by now.
  EXPECT_EQ(FfiCalls, 1);
  EXPECT_EQ(FfiCall(reinterpret_cast<void*>(&FfiNeg), {}, TFfiKind::Int32).I, -7);
  // Through a loaded library as the command language does.
  EXPECT_EQ(FfiCall(dlsym(RTLD_DEFAULT, "strlen"), {TFfiValue::String("quorvex")}, TFfiKind::Int64).I, 7);
  EXPECT_THROW(FfiCall(nullptr, {}, TFfiKind::Void), EInvalidOperation);
  EXPECT_THROW(FfiCall(reinterpret_cast<void*>(&FfiTouch), {TFfiValue()}, TFfiKind::Void), EInvalidOperation);
}
