/*
 * Tests CArchive and CFile over this system's files. Each test writes, either through a store-mode
 * CArchive or as raw bytes with WriteAll, to a per-process path under ZORBEL_TEST_OUTPUT, then
 * checks the bytes with ReadAll or reads them back through a load-mode archive. Values are stored
 * little-endian at their own width, with no tags or padding, so a file's length is the sum of the
 * widths written. Failures are thrown as CArchiveException or CFileException pointers, which
 * ThrownCause turns into their m_cause; CFile::Open given an error object reports through its
 * result instead.
 */
#include "platform/io/archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fifo.h"

namespace {

std::string TestPath(const char* name) {
  // The process id in the name keeps runs of the tests at the same time from sharing a file.
  return std::string(ZORBEL_TEST_OUTPUT) + "/archive-" + std::to_string(::getpid()) + "-" + name;
}

std::vector<BYTE> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable path gives an empty vector.
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The file is truncated first, so an empty vector leaves a zero-length file.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs `f` and returns the cause of the CArchiveException or CFileException it throws; -1 for none.
template <class F>
int ThrownCause(F f) {
  try {
    f();
  } catch (CArchiveException* e) {
    // The cause is copied before Delete frees the exception, since the exception cannot be read
    // afterwards.
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  } catch (CFileException* e) {
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

}  // namespace

TEST(CArchiveStore, WritesEachTypeLittleEndianAtItsOwnWidth) {
  const std::string path = TestPath("types.bin");
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    CArchive ar(&file, CArchive::store);
    EXPECT_TRUE(ar.IsStoring());
    // TRUE is stored as a 4-byte BOOL, not one byte.
    ar << short(-2) << int(-3) << 1.0 << TRUE;
    const BYTE raw[3] = {7, 8, 9};
    ar.Write(raw, 3);
    // Close flushes the archive's buffered bytes before the file itself is closed.
    ar.Close();
    file.Close();
  }
  // Worked: -2 is 0xFFFE in 16 bits, stored low byte first as FE FF; 1.0 is the double
  // 0x3FF0000000000000, stored as six zero bytes then F0 3F.
  const std::vector<BYTE> expected = {0xFE, 0xFF,                                      // short -2
                                      0xFD, 0xFF, 0xFF, 0xFF,                          // int -3
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // double 1.0
                                      0x01, 0x00, 0x00, 0x00,                          // BOOL
                                      7,    8,    9};
  EXPECT_EQ(expected, ReadAll(path));
}

TEST(CArchiveLoad, RoundTripsEveryType) {
  const std::string path = TestPath("roundtrip.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << short(-32768) << int(-123456789) << -12345.678;
  }  // the archive flushes when it goes away, before the file closes
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  // 2 + 4 + 8 = 14 bytes: no header and no type tags.
  EXPECT_EQ(2u + 4 + 8, file.GetLength());
  CArchive ar(&file, CArchive::load);
  EXPECT_TRUE(ar.IsLoading());
  short s;
  int i;
  double x;
  ar >> s >> i >> x;
  EXPECT_EQ(-32768, s);
  EXPECT_EQ(-123456789, i);
  // Exact equality holds because the double's eight bytes are stored and loaded unchanged.
  EXPECT_EQ(-12345.678, x);
}

TEST(CArchiveStore, DoubleThenShortIsTenBytes) {
  const std::string path = TestPath("ten.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << 2.0 << short(0x0102);
    ar.Close();
  }
  // 2.0 is the double 0x4000000000000000, giving seven zero bytes then 0x40, and the short 0x0102
  // follows as 02 01.
  const std::vector<BYTE> expected = {0, 0, 0, 0, 0, 0, 0, 0x40, 0x02, 0x01};
  EXPECT_EQ(expected, ReadAll(path));
}

TEST(CArchiveStore, CrossesTheBufferBoundaryIntact) {
  // 3,000 doubles and shorts interleaved: 30,000 bytes through a 4,096-byte buffer.
  const std::string path = TestPath("big.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    // Each pair takes 8 + 2 = 10 bytes; 4,096 is not a multiple of 10, so the 410th pair straddles
    // the first buffer flush.
    for (int k = 0; k < 3000; ++k) ar << k * 0.5 << static_cast<short>(k);
    ar.Close();
  }
  EXPECT_EQ(30000u, ReadAll(path).size());
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  for (int k = 0; k < 3000; ++k) {
    double x;
    short s;
    ar >> x >> s;
    ASSERT_EQ(k * 0.5, x);
    ASSERT_EQ(static_cast<short>(k), s);
  }
}

TEST(CArchiveLoad, ShortFileThrowsEndOfFileAtTheFirstMissingByte) {
  // Two whole shorts and half of a third: the first two load, the third throws.
  const std::string path = TestPath("short.bin");
  // Five bytes: the little-endian shorts 1 and 2, then one byte of a third.
  WriteAll(path, {0x01, 0x00, 0x02, 0x00, 0x03});
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  short values[3] = {-1, -1, -1};
  int loaded = 0;
  int cause = -1;
  try {
    for (short& v : values) {
      ar >> v;
      // loaded counts only the loads that returned, so it shows exactly where the throw came.
      ++loaded;
    }
  } catch (CException* e) {
    // Any other CException type leaves cause at -1, failing the check below.
    if (auto* archive = dynamic_cast<CArchiveException*>(e)) cause = archive->m_cause;
    e->Delete();
  }
  EXPECT_EQ(2, loaded);
  EXPECT_EQ(CArchiveException::endOfFile, cause);
  EXPECT_EQ(1, values[0]);
  EXPECT_EQ(2, values[1]);
  // A failed load leaves its target untouched rather than half filled.
  EXPECT_EQ(-1, values[2]);  // left as it was
}

TEST(CArchiveLoad, EmptyFileThrowsAndRawReadReportsWhatItGot) {
  const std::string path = TestPath("empty.bin");
  WriteAll(path, {});
  {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    short s = 0;
    EXPECT_EQ(CArchiveException::endOfFile, ThrownCause([&] { ar >> s; }));
  }
  WriteAll(path, {1, 2, 3});
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  BYTE raw[8] = {};
  // Raw Read does not throw on a short file: it returns the 3 bytes there are out of the 8 asked
  // for, then 0 at the end.
  EXPECT_EQ(3u, ar.Read(raw, sizeof raw));
  EXPECT_EQ(3, raw[2]);
  EXPECT_EQ(0u, ar.Read(raw, sizeof raw));
}

TEST(CArchiveMode, RefusesTheWrongDirection) {
  const std::string path = TestPath("mode.bin");
  WriteAll(path, {1, 2});
  CFile file(path.c_str(), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  // Storing into a load-mode archive throws readOnly rather than writing.
  EXPECT_EQ(CArchiveException::readOnly, ThrownCause([&] { ar << short(1); }));
}

TEST(CFileOpen, ReportsFailureByResultOrException) {
  CFile file;
  CFileException error;
  const std::string missing = TestPath("no-such-folder/x.bin");
  // With an error object Open returns FALSE and fills m_cause instead of throwing; a missing
  // parent folder counts as fileNotFound.
  EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open(ZORBEL_TEST_OUTPUT, CFile::modeRead, &error));  // a folder is no file
  // A null path fails even without an error object.
  EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));

  // The constructor that takes a path throws when it cannot open.
  EXPECT_EQ(CFileException::fileNotFound,
            ThrownCause([&] { CFile opened(missing.c_str(), CFile::modeRead); }));
}

// A pipe or a device where a file was expected is refused at once, whatever the mode: a read
// from a pipe would wait for a writer, one from a device could go on for ever.
TEST(CFileOpen, OnlyARegularFileOpensAndNothingWaits) {
  const std::string pipe = TestPath("pipe.bin");
  // The fifo has no writer, so an ordinary open or read of it would block; the test returning at
  // all shows Open refuses it without waiting.
  zorbel::test::FifoWithoutWriter fifo(pipe);
  ASSERT_TRUE(fifo.ok());
  const struct {
    const char* path;
    UINT flags;
  } cases[] = {
      {pipe.c_str(), CFile::modeRead},
      {pipe.c_str(), CFile::modeReadWrite},
      {"/dev/null", CFile::modeRead},
      {"/dev/null", CFile::modeCreate | CFile::modeWrite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.flags));
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path, c.flags, &error));
    // Pipes and devices alike give invalidFile, in read, read-write and create-write modes.
    EXPECT_EQ(CFileException::invalidFile, error.m_cause);
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_EQ(CFileException::invalidFile, ThrownCause([&] { CFile opened(pipe.c_str(), CFile::modeRead); }));

  // A regular file opened the same way reads and writes as ever.
  const std::string path = TestPath("regular.bin");
  WriteAll(path, {1, 2, 3});
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeReadWrite));
  BYTE buf[3] = {};
  EXPECT_EQ(3u, file.Read(buf, sizeof buf));
  EXPECT_EQ(3, buf[2]);
}

TEST(CFileOps, CreateTruncatesAndLengthWorks) {
  const std::string path = TestPath("ops.bin");
  WriteAll(path, std::vector<BYTE>(100, 0xEE));
  CFile file;
  // Backslash separators as the program writes them map to this system's.
  std::string windowsStyle = path;
  for (char& c : windowsStyle)
    if (c == '/') c = '\\';
  // modeCreate truncates the 100 bytes already there to 0, and the backslashed path names the same
  // file.
  ASSERT_TRUE(file.Open(windowsStyle.c_str(), CFile::modeCreate | CFile::modeReadWrite));
  EXPECT_EQ(0u, file.GetLength());
  file.Write("abcdef", 6);
  EXPECT_EQ(6u, file.GetLength());
  // The position follows the write: 6 bytes written from 0 leaves it at 6.
  EXPECT_EQ(6u, file.GetPosition());
  file.Close();
  char buf[1] = {};
  EXPECT_FALSE(file.IsOpen());
  // Reading a closed CFile throws invalidFile rather than returning 0.
  EXPECT_EQ(CFileException::invalidFile, ThrownCause([&] { file.Read(buf, 1); }));
}
