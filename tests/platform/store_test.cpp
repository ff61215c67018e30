#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "tests/platform/device_fixture.h"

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
  EXPECT_EQ(GetFileSize(more), 0u);  // nothing half written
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
