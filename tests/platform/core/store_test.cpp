#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "tests/support/device_fixture.h"

using namespace platform;

using MainStore = DeviceTest;

namespace {

uint64_t FreeBytes(std::u16string_view path) {
  uint64_t free = 0, total = 0, totalFree = 0;
  EXPECT_TRUE(GetDiskFreeSpaceEx(path, &free, &total, &totalFree));
  EXPECT_LE(free, totalFree);
  EXPECT_LE(totalFree, total);
  return free;
}

// Writes `size` bytes in pieces of 4 KB; the number written before the first failure.
uint64_t WritePieces(HANDLE file, uint64_t size) {
  const std::string piece(4096, 'k');
  uint64_t done = 0;
  while (done < size) {
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(piece.size(), size - done));
    uint32_t written = 0;
    if (!WriteFile(file, piece.data(), count, &written)) break;
    done += written;
  }
  return done;
}

}  // namespace

TEST_F(MainStore, WritesBeyondTheStoreSizeFailWithDiskFull) {
  uint64_t total = 0;
  EXPECT_TRUE(GetDiskFreeSpaceEx(u"\\", nullptr, &total, nullptr));
  EXPECT_EQ(total, kStoreSize);
  EXPECT_EQ(FreeBytes(u"\\"), kStoreSize);
  HANDLE big = CreateFile(u"\\Temp\\big.bin", GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_EQ(WritePieces(big, 60000), 60000u);
  EXPECT_EQ(FreeBytes(u"\\Windows"), kStoreSize - 60000);

  HANDLE more = CreateFile(u"\\My Documents\\more.bin", GENERIC_WRITE, 0, CREATE_ALWAYS);
  uint32_t written = 99;
  const std::string piece(8192, 'm');
  EXPECT_FALSE(WriteFile(more, piece.data(), 8192, &written));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(GetFileSize(more), 0u);                            // nothing half written
  EXPECT_TRUE(WriteFile(more, piece.data(), 5536, &written));  // exactly what is left
  EXPECT_EQ(FreeBytes(u"\\"), 0u);

  // Rewriting bytes a file already has needs no room; growing it by one byte does.
  SetFilePointer(big, 0, FILE_BEGIN);
  EXPECT_EQ(WritePieces(big, 4096), 4096u);
  SetFilePointer(big, 60000, FILE_BEGIN);
  EXPECT_FALSE(SetEndOfFile(big) && WriteFile(big, "x", 1, &written));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);

  // A storage card is a store of its own: the host disk's free space.
  HANDLE card = CreateFile(u"\\Storage Card\\voice.mp3", GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_EQ(WritePieces(card, 100000), 100000u);
  EXPECT_GT(FreeBytes(u"\\Storage Card"), kStoreSize);
  for (HANDLE file : {big, more, card}) CloseHandle(file);

  EXPECT_TRUE(DeleteFile(u"\\Temp\\big.bin"));
  EXPECT_EQ(FreeBytes(u"\\"), kStoreSize - 5536);
}

TEST_F(MainStore, FreeBytesSeeOtherProcessesFiles) {
  EXPECT_EQ(FreeBytes(u"\\"), kStoreSize);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(WriteDeviceFile(u"\\Temp\\other.bin", std::string(30000, 'o')) ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(FreeBytes(u"\\"), kStoreSize - 30000);
  // A file opened now for writing counts with what the other process wrote.
  HANDLE file = CreateFile(u"\\Temp\\mine.bin", GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_EQ(WritePieces(file, 40000), (kStoreSize - 30000) / 4096 * 4096);  // the piece that does not fit fails whole
  CloseHandle(file);
}

TEST_F(MainStore, GatheredWritesReachTheHostAndAFailureIsReportedByTheCallThatWrites) {
  // A handle that shares the file with no one gathers its pieces; one that shares reading
  // writes each piece through, so a reader sees it at once.
  const std::string piece(8192, 'g');
  HANDLE shared = CreateFile(u"\\Temp\\shared.bin", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  uint32_t written = 0;
  ASSERT_TRUE(WriteFile(shared, piece.data(), 8192, &written));
  HANDLE reader = CreateFile(u"\\Temp\\shared.bin", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  std::string seen(8192, '\0');
  EXPECT_TRUE(ReadFile(reader, seen.data(), 8192, &written));
  EXPECT_EQ(written, 8192u);
  EXPECT_TRUE(seen == piece);
  CloseHandle(reader);
  CloseHandle(shared);

  HANDLE own = CreateFile(u"\\Temp\\own.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_TRUE(WriteFile(own, piece.data(), 8192, &written));
  EXPECT_EQ(FreeBytes(u"\\"), kStoreSize - 8192 * 2);  // counted before it is on the host
  EXPECT_EQ(GetFileSize(own), 8192u);
  std::string back(8192, '\0');
  SetFilePointer(own, 0, FILE_BEGIN);
  ASSERT_TRUE(ReadFile(own, back.data(), 8192, &written));
  EXPECT_TRUE(back == piece);
  EXPECT_TRUE(CloseHandle(own));

  // The host takes no more than 12,000 bytes of a file: the gathering handle hears of it
  // at the close, the writing-through one at the piece; either way the store counts what
  // the host holds.
  const struct Case {
    uint32_t share;
    int failingPiece;  // 0: none, the close fails
  } cases[] = {{0, 0}, {FILE_SHARE_READ, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    HANDLE file = CreateFile(u"\\Temp\\refused.bin", GENERIC_WRITE, c.share, CREATE_ALWAYS);
    bool closed = false;
    int failed = 0;
    {
      HostFileSizeLimit limit(12000);
      for (int i = 1; i <= 3 && !failed; ++i)
        if (!WriteFile(file, piece.data(), 8192, &written)) failed = i;
      closed = CloseHandle(file);
    }
    EXPECT_EQ(failed, c.failingPiece);
    EXPECT_EQ(closed, c.failingPiece != 0);
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(ReadDeviceFile(u"\\Temp\\refused.bin").size(), 12000u);
    EXPECT_EQ(FreeBytes(u"\\"), kStoreSize - 8192 * 2 - 12000);
  }
}
