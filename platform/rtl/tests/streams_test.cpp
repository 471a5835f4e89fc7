// Streams: short transfers raise, memory growth, files, CopyFrom.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "qx/testsupport.h"
#include "rtl/classes.h"
#include "rtl/formtext.h"

namespace {
// A stream that accepts or yields at most Limit bytes per call in total.
class TShortStream : public TStream {
 public:
  explicit TShortStream(int32_t Limit) : FLimit(Limit) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    // Reads and writes draw on the same allowance. Once it is used up, N is 0 and later calls
    // transfer nothing.
    int32_t N = std::min(Count, FLimit);
    std::memset(Buffer, 'r', N);
    FLimit -= N;
    return N;
  }
  int32_t Write(const void*, int32_t Count) override {
    int32_t N = std::min(Count, FLimit);
    FLimit -= N;
    return N;
  }
  int64_t Seek(int64_t, int) override { return 0; }

 private:
  int32_t FLimit;
};

using TTempDir = qx::test::ScratchDir;
} // namespace

TEST(Stream, ShortTransfersRaise) {
  char Buf[8];
  TShortStream R(5);
  // Five of the eight bytes arrive; ReadBuffer must report that as an error, where plain Read
  // would just return 5.
  EXPECT_THROW(R.ReadBuffer(Buf, 8), EReadError);
  TShortStream W(3);
  EXPECT_THROW(W.WriteBuffer(Buf, 4), EWriteError);
  TShortStream Ok(4);
  EXPECT_NO_THROW(Ok.WriteBuffer(Buf, 4));
  // The write used up the allowance, yet asking for zero bytes is not a short transfer.
  EXPECT_NO_THROW(Ok.ReadBuffer(Buf, 0));
  // Read errors are filer errors, as the component reader expects.
  EXPECT_THROW(R.ReadBuffer(Buf, 1), EFilerError);
}

TEST(Stream, MemoryStreamGrowsSeeksAndTruncates) {
  TMemoryStream M;
  M.WriteBuffer("hello", 5);
  EXPECT_EQ(M.Size(), 5);
  EXPECT_EQ(M.Position(), 5);
  M.SetPosition(10); // seeking past the end is allowed; a write fills the gap with zeros
  M.WriteBuffer("!", 1);
  // Five bytes of text, a gap of five and one more byte: 5 + 5 + 1 = 11.
  EXPECT_EQ(M.Size(), 11);
  EXPECT_EQ(static_cast<char*>(M.Memory())[7], 0);
  M.SetPosition(0);
  char Buf[16] = {};
  // Plain Read returns what is there, and 0 at the end, without raising.
  EXPECT_EQ(M.Read(Buf, 16), 11);
  EXPECT_EQ(std::string(Buf, 5), "hello");
  EXPECT_EQ(M.Read(Buf, 4), 0);
  EXPECT_EQ(M.Seek(-1, soFromEnd), 10);
  // The position was 10, beyond the new size, so it is pulled back to 3.
  M.SetSize(3);
  EXPECT_EQ(M.Position(), 3);
  EXPECT_EQ(M.Size(), 3);
  // Large writes keep their bytes.
  std::string Big(100000, 'x');
  // A marker in the last byte shows that the tail survives the buffer's growth.
  Big[99999] = 'y';
  M.Clear();
  M.WriteBuffer(Big.data(), static_cast<int32_t>(Big.size()));
  EXPECT_EQ(static_cast<char*>(M.Memory())[99999], 'y');
  // Only a lower bound, since the buffer may reserve more than it holds.
  EXPECT_GE(M.Capacity(), 100000);
}

TEST(Stream, StringStreamAndCopyFrom) {
  TStringStream S("abcdef");
  EXPECT_EQ(S.ReadString(3), "abc");
  // Reading three characters left the position at 3, so this overwrites "de" rather than
  // inserting.
  S.WriteString("XY");
  EXPECT_EQ(S.DataString(), "abcXYf");
  S.Seek(0, soFromEnd);
  S.WriteString("gh");
  EXPECT_EQ(S.DataString(), "abcXYfgh");
  EXPECT_EQ(S.Size(), 8);

  TMemoryStream M;
  S.SetPosition(5);
  EXPECT_EQ(M.CopyFrom(&S, 2), 2);
  EXPECT_EQ(std::string(static_cast<char*>(M.Memory()), 2), "fg");
  // Count 0 copies the whole source from its start.
  TMemoryStream All;
  // The source stands at 7 after the last copy; a copy from there would give one byte, not 8.
  EXPECT_EQ(All.CopyFrom(&S, 0), 8);
  EXPECT_EQ(std::string(static_cast<char*>(All.Memory()), 8), "abcXYfgh");
  S.SetPosition(7);
  // Only one byte is left after position 7, so an exact request for five fails.
  EXPECT_THROW(M.CopyFrom(&S, 5), EReadError);
}

TEST(Stream, FileStreamModes) {
  TTempDir Dir;
  std::string F = Dir / "data.bin";
  EXPECT_THROW(TFileStream(F, fmOpenRead), EFOpenError);
  {
    // The block closes the file before its size is checked and it is opened again.
    TFileStream W(F, fmCreate);
    W.WriteBuffer("0123456789", 10);
    EXPECT_EQ(W.Size(), 10);
    W.SetSize(4); // cuts the file
  }
  EXPECT_EQ(FileSizeOf(F), 4);
  {
    TFileStream R(F, fmOpenRead | fmShareDenyNone);
    char Buf[8] = {};
    EXPECT_EQ(R.Read(Buf, 8), 4);
    // The buffer was zeroed, so the text ends after the four bytes read.
    EXPECT_EQ(std::string(Buf), "0123");
    EXPECT_EQ(R.Write("x", 1), 0); // opened for reading only
    EXPECT_EQ(R.FileName(), F);
  }
  {
    TFileStream RW(F, fmOpenReadWrite);
    // Opening for read and write keeps the content, but the position must be moved to append:
    // "0123" plus "45".
    RW.Seek(0, soFromEnd);
    RW.WriteBuffer("45", 2);
  }
  TMemoryStream M;
  M.LoadFromFile(F);
  EXPECT_EQ(std::string(static_cast<char*>(M.Memory()), 6), "012345");
  // The parent directory does not exist, so creation fails; the next line shows that a directory
  // cannot be opened as a file.
  EXPECT_THROW(TFileStream((Dir / "missing") + "/x", fmCreate), EFCreateError);
  EXPECT_THROW(TFileStream(Dir.Path(), fmOpenRead), EFOpenError);
}

TEST(Stream, SafeSaveKeepsTheOldFileWhenWritingFails) {
  TTempDir Dir;
  std::string F = Dir / "keep.txt";
  {
    TFileStream W(F, fmCreate);
    W.WriteBuffer("old", 3);
  }
  EXPECT_THROW(SaveFileSafely(F,
                              [](TStream* S) {
                                // Seven bytes are already written when the error comes. They must
                                // not reach keep.txt, and the exception must still get through to
                                // the caller.
                                S->WriteBuffer("partial", 7);
                                throw EWriteError("disk full");
                              }),
               EWriteError);
  TStringList L;
  L.LoadFromFile(F);
  // The file holds only "old"; Text ends each line with a line break.
  EXPECT_EQ(L.Text(), "old\r\n");
  // keep.txt must be the only entry, so the failed save left no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Dir()), std::filesystem::directory_iterator()), 1);
  TMemoryStream M;
  M.WriteBuffer("new", 3);
  M.SaveToFile(F);
  EXPECT_EQ(FileSizeOf(F), 3);
  L.LoadFromFile(F);
  EXPECT_EQ(L[0], "new");
}

// Component images and text files are saved whole or not at all, whatever
// file operation fails.
TEST(Stream, SavesSurviveAFaultAtEveryFileOperation) {
  TTempDir Dir;
  std::string Form = Dir / "Form1.dfm";
  TMemoryStream Image;
  std::string Bin = qx::rtl::ObjectTextToBinary("object Form1: TForm1\n  Caption = 'New'\n  Tag = 7\nend\n");
  Image.WriteBuffer(Bin.data(), static_cast<int32_t>(Bin.size()));
  // The old image differs from the new one, so a half-finished save can be told from either. The
  // callback is the save being tried and returns true only if SaveToFile did not throw.
  qx::test::ExpectSaveIsCrashSafe(Form, qx::rtl::ObjectTextToBinary("object Form1: TForm1\nend\n"), [&] {
    Image.SaveToFile(Form);
    return true;
  });

  std::string Text = Dir / "list.txt";
  TStringList L;
  L.Add("first");
  L.Add("second");
  // The same check for text: the new content is two lines, the old one a single line.
  qx::test::ExpectSaveIsCrashSafe(Text, "old\r\n", [&] {
    L.SaveToFile(Text);
    return true;
  });
}
