/*
 * Tests that CreateFile refuses a second open with ERROR_SHARING_VIOLATION when the two handles'
 * access and share modes clash, and that paths match whatever their letter case. It also tests
 * that a refused open or replacement leaves the contents whole and that an open file cannot be
 * deleted. It covers how the file named by SetModuleFileName is held open, and that a handle held
 * in one forked process blocks opens and deletes in another.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "tests/support/device_fixture.h"

using namespace platform;

using ShareModes = DeviceTest;

namespace {
// Short names so each row of the case table fits on one line; a share flag says what later handles
// may do beside this one.
constexpr uint32_t R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
}

// A second open succeeds when its access is within the first's share and the first's access is
// within its own share; for example, a first handle R sharing SR blocks a second W. Handles with
// access 0 are never checked.
TEST_F(ShareModes, SecondOpenFollowsTheWindowsRule) {
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\f.bin", "data"));
  const struct {
    const char* what;
    uint32_t access1, share1, access2, share2;
    bool opens;
  } cases[] = {
      {"two readers sharing reading", R, SR, R, SR, true},
      {"first denies reading", R, 0, R, SR | SW, false},
      {"second denies the first's reading", R, SR | SW, R, 0, false},
      {"first denies writing", R, SR, W, SR | SW, false},
      {"second does not share the first's writing", W, SR, R, SR, false},
      {"reader sharing the first's writing", W, SR, R, SR | SW, true},
      {"two read-writers sharing everything", R | W, SR | SW, R | W, SR | SW, true},
      {"attributes-only handles take no part", 0, 0, R | W, 0, true},
      {"attributes-only open beside an exclusive one", R | W, 0, 0, 0, true},
      // The installer against a running program (held for reading, sharing reading):
      {"running check: read, sharing only writing", R, SR, R, SW, false},
      {"copy: write, not shared", R, SR, W, 0, false},
      {"skip: read, sharing reading", R, SR, R, SR, true},
      // A content file is read with sharing denied; voice files share everything.
      {"content file read twice", R, 0, R, 0, false},
      {"voice file read twice", R, SR | SW, R, SR | SW, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HANDLE first = CreateFile(u"\\Temp\\f.bin", c.access1, c.share1, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // Same file in other letter case, so the sharing check runs on the file, not the spelling of
    // its path.
    HANDLE second = CreateFile(u"\\TEMP\\F.BIN", c.access2, c.share2, OPEN_EXISTING);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens);
    if (second == INVALID_HANDLE_VALUE) {
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    } else {
      CloseHandle(second);
    }
    CloseHandle(first);
    // With the first handle closed the same open must succeed, so any refusal above came from the
    // clash and not from the modes alone.
    second = CreateFile(u"\\Temp\\f.bin", c.access2, c.share2, OPEN_EXISTING);  // free again
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    CloseHandle(second);
  }
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\f.bin"), "data");  // no refused open truncated it
}

TEST_F(ShareModes, RefusedReplacementLeavesTheFileWhole) {
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\f.bin", "data"));
  HANDLE reader = CreateFile(u"\\Temp\\f.bin", R, SR, OPEN_EXISTING);
  // The reader shares only reading, so even CREATE_ALWAYS is refused before it can empty the file.
  EXPECT_EQ(CreateFile(u"\\Temp\\f.bin", W, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // Sharing everything does not help: the reader's share still excludes this handle's writing.
  EXPECT_EQ(CreateFile(u"\\Temp\\f.bin", W, SR | SW, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  CloseHandle(reader);
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\f.bin"), "data");
}

TEST_F(ShareModes, AnOpenFileCannotBeDeleted) {
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\f.bin", "data"));
  HANDLE file = CreateFile(u"\\Temp\\f.bin", R, SR | SW, OPEN_EXISTING);
  // Any open handle blocks deletion here, even one that shares both reading and writing.
  EXPECT_FALSE(DeleteFile(u"\\temp\\F.bin"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(file);
  EXPECT_TRUE(DeleteFile(u"\\Temp\\f.bin"));
  EXPECT_EQ(GetFileAttributes(u"\\Temp\\f.bin"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ShareModes, TheRunningProgramsFileIsHeldOpen) {
  const std::u16string program = u"\\Windows\\Start Menu\\Programs\\kalimo.exe";
  ASSERT_TRUE(WriteDeviceFile(program, "program"));
  // No program name is recorded before SetModuleFileName.
  EXPECT_EQ(GetModuleFileName(), u"");
  ASSERT_TRUE(SetModuleFileName(program));
  EXPECT_EQ(GetModuleFileName(), program);
  // The held handle acts as a reader sharing reading: this open shares only writing, so it is
  // refused, while the R/SR open below succeeds.
  EXPECT_EQ(CreateFile(program, R, SW, OPEN_EXISTING), INVALID_HANDLE_VALUE);  // seen running
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFile(program));
  HANDLE reader = CreateFile(program, R, SR, OPEN_EXISTING);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);

  // Fails when the file is missing but still records the name, and the earlier program file is no
  // longer held, so the delete below succeeds.
  EXPECT_FALSE(SetModuleFileName(u"\\Program Files\\missing.exe"));  // named, nothing held
  EXPECT_EQ(GetModuleFileName(), u"\\Program Files\\missing.exe");
  EXPECT_TRUE(DeleteFile(program));
}

// Two pipes order the steps: the child reports whether its exclusive open worked, then blocks
// until the parent has probed and sends the release byte.
TEST_F(ShareModes, HonouredBetweenProcesses) {
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\f.bin", "data"));
  int opened[2], release[2];
  ASSERT_EQ(::pipe(opened), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // holds the file open, not shared, until told to let go
    HANDLE file = CreateFile(u"\\Temp\\f.bin", R, 0, OPEN_EXISTING);
    const char state = file == INVALID_HANDLE_VALUE ? 'n' : 'y';
    char go;
    // Exit code 2 on a failed pipe read or write makes the parent's status check fail.
    if (::write(opened[1], &state, 1) != 1 || ::read(release[0], &go, 1) != 1) ::_exit(2);
    CloseHandle(file);
    ::_exit(0);
  }
  char state = 0;
  // Blocks until the child has tried its open, so the probes below never run before the file is
  // held.
  ASSERT_EQ(::read(opened[0], &state, 1), 1);
  ASSERT_EQ(state, 'y');
  EXPECT_EQ(CreateFile(u"\\Temp\\f.bin", R, SR | SW, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFile(u"\\Temp\\f.bin"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Zero only for a normal exit with code 0, which the child reaches only after both pipe steps
  // succeeded.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\f.bin"), "data");
  for (int fd : {opened[0], opened[1], release[0], release[1]}) ::close(fd);
}
