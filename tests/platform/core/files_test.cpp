/*
 * Tests the file API the platform layer emulates over a device image mounted as a host folder
 * tree. Paths resolve component by component, ignoring case but keeping the stored spelling, and
 * never leave the mounted root, even through links or folders swapped during a call. Handles carry
 * Win32-style dispositions, sharing, seeks and last-error codes. FileReplacement writes a hidden
 * partial file beside its target and swaps it in only on Commit. Every fixture test runs on a
 * fresh mount, while the FileSystemMounts tests unmount first and mount their own images.
 */
#include "platform/core/files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/core/directory_tree.h"
#include "platform/core/errors.h"
#include "platform/core/file_replacement.h"
#include "platform/core/text.h"
#include "tests/support/device_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

using FileSystem = DeviceTest;

// "\KALIMO\Beijing" is created inside the existing "Kalimo" folder, so look-ups match any spelling
// while new entries take the spelling given.
TEST_F(FileSystem, NamesResolveWithoutRegardToCaseAndKeepTheCaseGiven) {
  ASSERT_TRUE(CreateDirectory(u"\\Kalimo"));
  ASSERT_TRUE(CreateDirectory(u"\\KALIMO\\Beijing"));
  ASSERT_TRUE(WriteDeviceFile(u"\\kalimo\\beijing\\Beijing.klm", "doc"));
  ASSERT_TRUE(CreateDirectory(u"\\Kalimo\\Musées"));

  EXPECT_TRUE(fs::is_regular_file(root() / "Kalimo" / "Beijing" / "Beijing.klm"));
  EXPECT_EQ(ReadDeviceFile(u"\\KALIMO\\BEIJING\\beijing.KLM"), "doc");
  // No leading backslash, forward slashes and a "." component all resolve to the same file.
  EXPECT_EQ(ReadDeviceFile(u"kalimo/beijing/./BEIJING.klm"), "doc");  // no leading "\", slashes
  EXPECT_EQ(GetFileAttributes(u"\\kalimo\\MUSÉES"), FILE_ATTRIBUTE_DIRECTORY);

  // Replacing through another spelling keeps the stored name.
  ASSERT_TRUE(WriteDeviceFile(u"\\KALIMO\\BEIJING\\BEIJING.KLM", "new"));
  EXPECT_EQ(ReadDeviceFile(u"\\Kalimo\\Beijing\\Beijing.klm"), "new");
  // The write through an upper-case spelling replaced the content of the stored "Beijing.klm"
  // without making a second host file.
  EXPECT_FALSE(fs::exists(root() / "Kalimo" / "Beijing" / "BEIJING.KLM"));
  EXPECT_FALSE(CreateDirectory(u"\\kalimo"));
  // A folder that exists under another spelling counts as existing.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST_F(FileSystem, AttributesOfFoldersCardsAndFiles) {
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\a.txt", "x"));
  ASSERT_TRUE(CreateDirectory(u"\\Temp\\Storage Card"));  // only the root's folder is a card
  const struct {
    const char16_t* path;
    uint32_t attributes;
    uint32_t error;
  } cases[] = {
      {u"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"\\Windows\\Fonts", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"\\Windows\\Start Menu\\Programs", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"Storage Card", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY, 0},
      {u"\\STORAGE CARD", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY, 0},
      {u"\\Temp\\Storage Card", FILE_ATTRIBUTE_DIRECTORY, 0},
      {u"\\Temp\\a.txt", FILE_ATTRIBUTE_ARCHIVE, 0},
      {u"\\Temp\\b.txt", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {u"\\Nowhere\\b.txt", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {u"\\Temp\\a.txt\\b", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {u"\\Temp\\a?.txt", INVALID_FILE_ATTRIBUTES, ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    // Clears the last error before each call so a code left by the previous case cannot satisfy
    // this one; only cases with a non-zero error check it.
    SetLastError(0);
    EXPECT_EQ(GetFileAttributes(c.path), c.attributes) << Utf16ToUtf8(c.path);
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error) << Utf16ToUtf8(c.path);
    }
  }
}

TEST_F(FileSystem, ListingGivesEveryEntryThenEndsWithNoMoreFiles) {
  ASSERT_TRUE(CreateDirectory(u"\\Kalimo"));
  for (auto name : {u"\\Kalimo\\vocabulaire.inc", u"\\Kalimo\\Notes.txt", u"\\Kalimo\\Extra.INC"})
    ASSERT_TRUE(WriteDeviceFile(name, "12345"));
  ASSERT_TRUE(CreateDirectory(u"\\Kalimo\\Beijing"));

  // Collects names, marking folders with "/", and records the last error after the final
  // FindNextFile, or after FindFirstFile if that failed. The vectors compared below therefore also
  // fix the listing order.
  auto list = [](std::u16string_view pattern, uint32_t* endError) {
    std::vector<std::string> names;
    FindData data;
    HANDLE find = FindFirstFile(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
      *endError = GetLastError();
      return names;
    }
    do names.push_back(Utf16ToUtf8(data.name) + (data.attributes & FILE_ATTRIBUTE_DIRECTORY ? "/" : ""));
    while (FindNextFile(find, &data));
    *endError = GetLastError();
    EXPECT_TRUE(FindClose(find));
    return names;
  };
  uint32_t end = 0;
  EXPECT_EQ(list(u"\\Kalimo\\*", &end),
            (std::vector<std::string>{"Beijing/", "Extra.INC", "Notes.txt", "vocabulaire.inc"}));
  EXPECT_EQ(end, ERROR_NO_MORE_FILES);
  EXPECT_EQ(list(u"\\kalimo\\*.inc", &end), (std::vector<std::string>{"Extra.INC", "vocabulaire.inc"}));
  // "*.*" also matches the folder Beijing, whose name has no dot, giving all four entries.
  EXPECT_EQ(list(u"\\Kalimo\\*.*", &end).size(), 4u);
  // A pattern without wildcards returns the one matching entry, in its stored spelling.
  EXPECT_EQ(list(u"\\KALIMO\\NOTES.TXT", &end), (std::vector<std::string>{"Notes.txt"}));
  EXPECT_EQ(list(u"\\*", &end), (std::vector<std::string>{"Kalimo/", "My Documents/", "Program Files/", "Storage Card/",
                                                          "Temp/", "Windows/"}));
  EXPECT_EQ(list(u"\\Kalimo\\Beijing\\*", &end).size(), 0u);
  // An existing but empty folder fails FindFirstFile with ERROR_FILE_NOT_FOUND, while a missing
  // folder gives ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(end, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(list(u"\\Missing\\*", &end).size(), 0u);
  EXPECT_EQ(end, ERROR_PATH_NOT_FOUND);

  // The card is marked in the listing of the root, as the storage card scan reads it.
  FindData data;
  HANDLE find = FindFirstFile(u"\\Storage Card", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
  EXPECT_FALSE(FindNextFile(find, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  FindClose(find);
  // The handle is already closed, so a second FindClose fails with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(FindClose(find));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileSystem, ReadWriteSeekAndSize) {
  HANDLE file = CreateFile(u"\\Temp\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  uint32_t count = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &count));
  EXPECT_EQ(count, 11u);
  EXPECT_EQ(GetFileSize(file), 11u);
  EXPECT_EQ(SetFilePointer(file, 6, FILE_BEGIN), 6u);
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count));
  EXPECT_EQ(std::string(buffer, count), "world");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count));  // at the end: success, nothing read
  EXPECT_EQ(count, 0u);
  // From the end of the 11-byte file, -5 gives offset 6; the next -1 from there gives 5.
  EXPECT_EQ(SetFilePointer(file, -5, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(file, -1, FILE_CURRENT), 5u);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file), 5u);
  // From offset 5 after truncating to 5 bytes, -6 would give -1, so the seek fails with
  // ERROR_NEGATIVE_SEEK.
  EXPECT_EQ(SetFilePointer(file, -6, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(file, 3, FILE_BEGIN), 3u);  // a beyond-the-end write fills with zeros
  EXPECT_EQ(SetFilePointer(file, 10, FILE_BEGIN), 10u);
  ASSERT_TRUE(WriteFile(file, "!", 1, &count));
  EXPECT_TRUE(CloseHandle(file));
  // "hello" (offsets 0 to 4), five zero bytes at 5 to 9 and "!" at 10 make 11 bytes. The seek to 3
  // wrote nothing by itself.
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\data.bin"), std::string("hello\0\0\0\0\0!", 11));

  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // After close, the handle is refused by every call, including GetFileSize, which returns
  // INVALID_FILE_SIZE.
  EXPECT_EQ(GetFileSize(file), INVALID_FILE_SIZE);

  HANDLE reader = CreateFile(u"\\Temp\\data.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(reader);
  // A folder cannot be opened as a file, even for reading.
  EXPECT_EQ(CreateFile(u"\\Temp", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// A handle that shares its file with no one gathers its pieces into large host writes: a
// piece that does not fit beside the gathered ones, and one larger than a whole gathering,
// land whole and in order, also after a seek and across handles reusing one buffer.
TEST_F(FileSystem, GatheredPiecesOfEverySizeLandInOrder) {
  // Two rounds recreate the file with CREATE_ALWAYS. The fill letter shifts by round, so bytes
  // left from round 0 would not match round 1.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    HANDLE file = CreateFile(u"\\Storage Card\\pieces.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string expected;
    // The pieces total 1,988,921 bytes; the zero-length piece must succeed and report 0 written.
    const uint32_t sizes[] = {1, 8192, 100000, 200000, 0, 300000, 5, 262144, 70000, 1 << 20, 3};
    for (size_t i = 0; i < std::size(sizes); ++i) {
      const std::string piece(sizes[i], static_cast<char>('a' + i + round));
      uint32_t written = 0;
      ASSERT_TRUE(WriteFile(file, piece.data(), sizes[i], &written)) << i;
      EXPECT_EQ(written, sizes[i]);
      expected += piece;
    }
    // Back over what is gathered and on the host: the seek sends the gathered pieces first.
    EXPECT_EQ(SetFilePointer(file, 250000, FILE_BEGIN), 250000u);
    uint32_t written = 0;
    ASSERT_TRUE(WriteFile(file, "seek", 4, &written));
    expected.replace(250000, 4, "seek");
    EXPECT_EQ(GetFileSize(file), expected.size());
    EXPECT_TRUE(CloseHandle(file));
    const std::string landed = ReadDeviceFile(u"\\Storage Card\\pieces.bin");
    EXPECT_EQ(landed.size(), expected.size());
    // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing two strings of about 2 MB.
    EXPECT_TRUE(landed == expected);
  }
}

TEST_F(FileSystem, CreationDispositions) {
  const struct {
    uint32_t disposition;
    bool exists;
    bool opens;
    uint32_t error;
    // A null contentAfter means the file must not exist afterwards; otherwise it is its exact
    // content.
    const char* contentAfter;
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("disposition " + std::to_string(c.disposition) + (c.exists ? " on a file" : " on nothing"));
    // Result ignored; this only clears what the previous case left.
    DeleteFile(u"\\Temp\\f.txt");
    if (c.exists) {
      ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\f.txt", "old"));
    }
    HANDLE file = CreateFile(u"\\Temp\\f.txt", GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    // The last error is checked on success too: CREATE_ALWAYS and OPEN_ALWAYS on an existing file
    // set ERROR_ALREADY_EXISTS even though they open it.
    EXPECT_EQ(GetLastError(), c.error);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (c.contentAfter) {
      EXPECT_EQ(ReadDeviceFile(u"\\Temp\\f.txt"), c.contentAfter);
    } else {
      EXPECT_EQ(GetFileAttributes(u"\\Temp\\f.txt"), INVALID_FILE_ATTRIBUTES);
    }
  }
  // The loop's last case left f.txt existing and empty, so this refusal comes from truncating
  // without write access, not from a missing file.
  EXPECT_EQ(CreateFile(u"\\Temp\\f.txt", GENERIC_READ, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateFile(u"\\Missing\\f.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileSystem, FoldersAreMadeAndRemoved) {
  EXPECT_FALSE(CreateDirectory(u"\\A\\B"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(CreateDirectory(u"\\A"));
  ASSERT_TRUE(CreateDirectory(u"\\A\\B"));
  // Folder names match regardless of case here too; a folder with an entry in it is not removed.
  EXPECT_FALSE(RemoveDirectory(u"\\a"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_TRUE(RemoveDirectory(u"\\a\\b"));
  EXPECT_TRUE(RemoveDirectory(u"\\a"));
  // The root's Storage Card folder can never be removed, and DeleteFile refuses folders.
  EXPECT_FALSE(RemoveDirectory(u"\\Storage Card"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFile(u"\\Temp"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFile(u"\\Temp\\none"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileSystem, PathsNeverLeaveTheMountedRoot) {
  // Outside the root but inside the image, and outside the image.
  std::ofstream(image() / "secret.txt") << "secret";
  ASSERT_TRUE(CreateDirectory(u"\\Kalimo"));
  ASSERT_TRUE(WriteDeviceFile(u"\\Kalimo\\common.inc", "shared"));
  fs::create_symlink(image(), root() / "up");                    // a folder link out
  fs::create_symlink(image() / "secret.txt", root() / "s.txt");  // a file link out
  fs::create_symlink(root() / "Kalimo", root() / "inside");      // a link that stays in

  const struct {
    const char16_t* path;
    uint32_t error;
  } refused[] = {
      {u"\\..\\secret.txt", ERROR_PATH_NOT_FOUND},
      {u"..\\device.ini", ERROR_PATH_NOT_FOUND},
      {u"\\Kalimo\\..\\..\\secret.txt", ERROR_PATH_NOT_FOUND},
      {u"\\Kalimo/../../registry.db", ERROR_PATH_NOT_FOUND},
      {u"\\up\\secret.txt", ERROR_PATH_NOT_FOUND},
      {u"\\UP\\secret.txt", ERROR_PATH_NOT_FOUND},  // the link found by the case-insensitive look-up
      {u"\\s.txt", ERROR_ACCESS_DENIED},
      {u"\\Kalimo\\a:b", ERROR_INVALID_NAME},
      {u"\\Kalimo\\a*b", ERROR_INVALID_NAME},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(Utf16ToUtf8(c.path));
    EXPECT_EQ(CreateFile(c.path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
    // The write attempt must fail too, so nothing outside is created or truncated; its error is
    // not checked.
    EXPECT_EQ(CreateFile(c.path, GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  }
  // ".." that stays inside the root resolves, though this test never creates Beijing.
  EXPECT_EQ(ReadDeviceFile(u"\\Kalimo\\Beijing\\..\\common.inc"), "shared");
  EXPECT_EQ(ReadDeviceFile(u"\\inside\\common.inc"), "shared");
  EXPECT_EQ(ReadDeviceFile(u"\\INSIDE\\common.inc"), "shared");
  // The first byte is still 's', so the write attempts through s.txt did not truncate the file
  // outside.
  EXPECT_EQ(std::ifstream(image() / "secret.txt").rdbuf()->sgetc(), 's');  // left untouched

  // The links out are not listed; the one inside is.
  std::vector<std::u16string> names;
  FindData data;
  HANDLE find = FindFirstFile(u"\\*", &data);
  do names.push_back(data.name);
  while (FindNextFile(find, &data));
  FindClose(find);
  EXPECT_EQ(std::count(names.begin(), names.end(), u"inside"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), u"up"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), u"s.txt"), 0);
}

TEST_F(FileSystem, ReadOnlyFilesCannotBeWrittenNorDeleted) {
  HANDLE file = CreateFile(u"\\Temp\\ro.txt", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // A read-only file reports the archive flag alongside read-only.
  EXPECT_EQ(GetFileAttributes(u"\\Temp\\ro.txt"), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(CreateFile(u"\\Temp\\ro.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFile(u"\\Temp\\ro.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileSystem, MoveFileExRenamesInOneStepAndRefusesWhatItMustNot) {
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\new.tmp", "new"));
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\old.txt", "old"));
  // Without MOVEFILE_REPLACE_EXISTING an existing target, matched regardless of case, is refused
  // and keeps its content.
  EXPECT_FALSE(MoveFileEx(u"\\Temp\\new.tmp", u"\\temp\\OLD.TXT"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\old.txt"), "old");

  // A file open elsewhere is neither replaced nor moved.
  HANDLE reader = CreateFile(u"\\Temp\\old.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(MoveFileEx(u"\\Temp\\new.tmp", u"\\Temp\\old.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(reader);

  ASSERT_TRUE(MoveFileEx(u"\\Temp\\new.tmp", u"\\temp\\OLD.TXT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\old.txt"), "new");
  EXPECT_EQ(GetFileAttributes(u"\\Temp\\new.tmp"), INVALID_FILE_ATTRIBUTES);

  // A move to another folder on the same store succeeds, while the refusals below show the card
  // counts as a different store.
  ASSERT_TRUE(MoveFileEx(u"\\Temp\\old.txt", u"\\My Documents\\moved.txt"));
  EXPECT_EQ(ReadDeviceFile(u"\\My Documents\\moved.txt"), "new");

  const struct {
    const char16_t* from;
    const char16_t* to;
    uint32_t error;
  } refused[] = {
      {u"\\Temp\\missing.txt", u"\\Temp\\x.txt", ERROR_FILE_NOT_FOUND},
      {u"\\My Documents", u"\\Temp\\x", ERROR_ACCESS_DENIED},
      {u"\\My Documents\\moved.txt", u"\\Storage Card\\moved.txt", ERROR_NOT_SAME_DEVICE},
      {u"\\My Documents\\moved.txt", u"\\Nowhere\\moved.txt", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(MoveFileEx(c.from, c.to, MOVEFILE_REPLACE_EXISTING)) << Utf16ToUtf8(c.from);
    EXPECT_EQ(GetLastError(), c.error) << Utf16ToUtf8(c.from);
  }
}

// ReplaceFile keeps the old file by a second name before the new one takes the first name
// over, so the target is never missing; it refuses what MoveFileEx refuses.
TEST_F(FileSystem, ReplaceFileKeepsTheOldFileAndNeverLeavesTheTargetMissing) {
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\a.txt", "old"));
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\a.new", "new"));
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\a.old", "an earlier backup"));
  // The arguments are the file replaced, the replacement and the backup name. The earlier a.old is
  // overwritten by the old content.
  ASSERT_TRUE(ReplaceFile(u"\\temp\\A.TXT", u"\\Temp\\a.new", u"\\Temp\\a.old"));
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\a.txt"), "new");
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\a.old"), "old");
  EXPECT_EQ(GetFileAttributes(u"\\Temp\\a.new"), INVALID_FILE_ATTRIBUTES);
  // Moving the backup back is the roll-back: one rename again.
  ASSERT_TRUE(MoveFileEx(u"\\Temp\\a.old", u"\\Temp\\a.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\a.txt"), "old");

  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\b.new", "new"));
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\locked.txt", "locked"));
  ASSERT_TRUE(WriteDeviceFile(u"\\Storage Card\\c.txt", "on the card"));
  HANDLE reader = CreateFile(u"\\Temp\\locked.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  const struct {
    const char16_t* replaced;
    const char16_t* backup;
    uint32_t error;
  } refused[] = {
      {u"\\Temp\\missing.txt", u"\\Temp\\m.old", ERROR_FILE_NOT_FOUND},
      {u"\\Temp\\locked.txt", u"\\Temp\\l.old", ERROR_SHARING_VIOLATION},
      {u"\\My Documents", u"\\Temp\\d.old", ERROR_ACCESS_DENIED},
      {u"\\Storage Card\\c.txt", u"\\Storage Card\\c.old", ERROR_NOT_SAME_DEVICE},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(ReplaceFile(c.replaced, u"\\Temp\\b.new", c.backup)) << Utf16ToUtf8(c.replaced);
    EXPECT_EQ(GetLastError(), c.error) << Utf16ToUtf8(c.replaced);
    // Each refusal leaves no backup behind; after the loop b.new is still intact.
    EXPECT_EQ(GetFileAttributes(c.backup), INVALID_FILE_ATTRIBUTES) << Utf16ToUtf8(c.replaced);
  }
  CloseHandle(reader);
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\locked.txt"), "locked");
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\b.new"), "new");
}

// A replacement writes beside the target: a writer killed in the middle leaves the old file
// whole and a partial file that is not listed, which the next replacement takes over.
TEST_F(FileSystem, AKilledReplacementLeavesTheOldFileWhole) {
  ASSERT_TRUE(WriteDeviceFile(u"\\Temp\\data.bin", "old"));
  const pid_t child = ::fork();
  if (child == 0) {
    FileReplacement replacement;
    // The child begins a replacement, writes nine bytes and kills itself with SIGKILL, so no
    // destructor or cleanup runs. _exit(3) runs only if Begin or Write failed, and the parent's
    // WIFSIGNALED check then fails.
    if (replacement.Begin(u"\\Temp\\data.bin") && replacement.Write("new, half", 9)) ::kill(::getpid(), SIGKILL);
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\data.bin"), "old");
  // The partial file can be reached by its name, yet the listing of \Temp below shows data.bin
  // alone.
  EXPECT_NE(GetFileAttributes(u"\\Temp\\data.bin.kalimo-partial"), INVALID_FILE_ATTRIBUTES);
  FindData entry;
  HANDLE find = FindFirstFile(u"\\Temp\\*", &entry);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(entry.name, u"data.bin");
  EXPECT_FALSE(FindNextFile(find, &entry));
  FindClose(find);

  FileReplacement replacement;
  ASSERT_TRUE(replacement.Begin(u"\\Temp\\data.bin"));
  FileReplacement second;  // the same target meanwhile
  // A second replacement of a target already being replaced is refused with a sharing violation
  // until the first ends.
  EXPECT_FALSE(second.Begin(u"\\Temp\\data.bin"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  ASSERT_TRUE(replacement.Write("new", 3));
  ASSERT_TRUE(replacement.Commit());
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\data.bin"), "new");
  EXPECT_EQ(GetFileAttributes(u"\\Temp\\data.bin.kalimo-partial"), INVALID_FILE_ATTRIBUTES);

  // A read-only target is not replaced, and nothing is left beside it.
  HANDLE file = CreateFile(u"\\Temp\\ro.txt", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // Begin and Write succeed on a read-only target; the refusal comes only at Commit.
  ASSERT_TRUE(replacement.Begin(u"\\Temp\\ro.txt"));
  ASSERT_TRUE(replacement.Write("x", 1));
  EXPECT_FALSE(replacement.Commit());
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetFileAttributes(u"\\Temp\\ro.txt.kalimo-partial"), INVALID_FILE_ATTRIBUTES);

  // Nor is it when the host refuses the bytes as the partial file is closed.
  const std::string bytes(20000, 'x');
  ASSERT_TRUE(replacement.Begin(u"\\Temp\\data.bin"));
  ASSERT_TRUE(replacement.Write(bytes.data(), 20000));
  {
    // The limit holds only inside this block. The 20,000 bytes exceed 12,000, so Commit fails and
    // the earlier "new" content stays.
    HostFileSizeLimit limit(12000);
    EXPECT_FALSE(replacement.Commit());
  }
  EXPECT_EQ(ReadDeviceFile(u"\\Temp\\data.bin"), "new");
  EXPECT_EQ(GetFileAttributes(u"\\Temp\\data.bin.kalimo-partial"), INVALID_FILE_ATTRIBUTES);
}

// Paths are resolved folder by folder from the one before: folders nested 40 deep with
// long names, whose host path (5 KB) is longer than the host takes in one call, are made,
// written and read.
TEST_F(FileSystem, DeepPathsAreResolvedFolderByFolder) {
  std::u16string path = u"\\Temp";
  for (int level = 0; level < 40; ++level) {
    // Forty levels of 120 characters plus separators, with "\Temp", make 4,845 characters. Names
    // cycle a to z and then a to n, one letter per level.
    path += u"\\" + std::u16string(120, u'a' + level % 26);
    ASSERT_TRUE(CreateDirectory(path)) << level << ": " << GetLastError();
  }
  ASSERT_TRUE(WriteDeviceFile(path + u"\\deep.txt", "deep"));
  EXPECT_EQ(ReadDeviceFile(path + u"\\DEEP.TXT"), "deep");
  EXPECT_EQ(GetFileAttributes(path + u"\\deep.txt"), FILE_ATTRIBUTE_ARCHIVE);
  // A whole path of missing folders is made in one resolution; a file in the way stops it.
  ASSERT_TRUE(CreateDirectoryTree(path + u"\\More\\and\\more"));
  EXPECT_EQ(GetFileAttributes(path + u"\\more\\AND\\more"), FILE_ATTRIBUTE_DIRECTORY);
  // Making a tree that already exists succeeds; a file in the middle of the path stops it with
  // ERROR_PATH_NOT_FOUND.
  EXPECT_TRUE(CreateDirectoryTree(path + u"\\more"));
  EXPECT_FALSE(CreateDirectoryTree(path + u"\\deep.txt\\below"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(DeleteFile(path + u"\\deep.txt"));
}

// While alive, swaps the folder root/Temp/d with root/Temp/swap, a link to a folder outside
// the image, again and again.
class FolderSwapper {
 public:
  FolderSwapper(const fs::path& root, const fs::path& outside) {
    fs::create_directories(root / "Temp" / "d");
    fs::create_directory_symlink(outside, root / "Temp" / "swap");
    // The thread keeps exchanging the two names atomically with renameat2 and ignores failures;
    // the lambda copies the paths so they outlive the constructor.
    thread_ = std::thread([this, a = (root / "Temp" / "d").string(), b = (root / "Temp" / "swap").string()] {
      while (!stop_) ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    });
  }
  ~FolderSwapper() {
    // stop_ is atomic because the swapping thread reads it; the destructor joins so no swap runs
    // after the object is gone.
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Files created in the folder meanwhile land in it or are refused, never outside the image.
TEST_F(FileSystem, AFolderSwappedForALinkIsNotFollowedOut) {
  const fs::path outside = image() / "outside";
  fs::create_directories(outside);
  {
    FolderSwapper swapper(root(), outside);
    // Whether each create succeeds or is refused is not checked; only the outside folder must stay
    // empty.
    for (int i = 0; i < 300; ++i) {
      const HANDLE file = CreateFile(u"\\Temp\\d\\f" + ToText(i) + u".txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
  }
  EXPECT_TRUE(fs::is_empty(outside));
}

// Listings of the folder and counts of the store meanwhile never see the folder outside,
// whose file is larger than the whole store.
TEST_F(FileSystem, AFolderSwappedForALinkIsNeitherListedNorCountedOutside) {
  const fs::path outside = image() / "outside";
  fs::create_directories(outside);
  // The outside file is twice the store size, so counting it would push free space below
  // kStoreSize, which is what the loop counts as a leak.
  std::ofstream(outside / "secret.txt") << std::string(2 * kStoreSize, 's');
  int listedOutside = 0, countedOutside = 0;
  {
    FolderSwapper swapper(root(), outside);
    for (int i = 0; i < 3000; ++i) {
      FindData data;
      const HANDLE find = FindFirstFile(u"\\Temp\\d\\*", &data);
      if (find != INVALID_HANDLE_VALUE) {
        do listedOutside += data.name == u"secret.txt";
        while (FindNextFile(find, &data));
        FindClose(find);
      }
      uint64_t free = 0;
      ASSERT_TRUE(GetDiskFreeSpaceEx(u"\\", &free, nullptr, nullptr));
      countedOutside += free < kStoreSize;
    }
  }
  EXPECT_EQ(listedOutside, 0);
  EXPECT_EQ(countedOutside, 0);
}

// Links at the image's top level would take every write of the handheld's files or of its
// registry out of the image: such an image is refused with the link named.
TEST(FileSystemMounts, AnImageWithALinkAtItsTopLevelIsRefused) {
  UnmountDevice();
  // For each top-level entry, a fresh image moves the real entry outside, or creates an empty one
  // where none exists, and links it back. The mount must fail naming the link, leave nothing
  // mounted and leave the link as it was.
  for (const char* name : {"root", "registry.db", "registry.db-wal", "registry.db-shm"}) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    const fs::path image = folder.path() / "image", outside = folder.path() / "outside";
    std::string error;
    ASSERT_TRUE(CreateDeviceImage(image, DeviceImageInfo{}, &error)) << error;
    fs::create_directories(outside);
    const fs::path entry = image / name;
    if (fs::exists(entry))
      fs::rename(entry, outside / name);
    else
      std::ofstream(outside / name) << "";
    fs::create_symlink(outside / name, entry);
    EXPECT_FALSE(MountDeviceImage(image, &error));
    EXPECT_NE(error.find(entry.string() + " is a link"), std::string::npos) << error;
    EXPECT_EQ(GetFileAttributes(u"\\"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(fs::symlink_status(entry).type(), fs::file_type::symlink);  // left as it was
  }
}

TEST(FileSystemMounts, NothingMountedAndPlainHostFolders) {
  UnmountDevice();
  EXPECT_EQ(GetFileAttributes(u"\\"), INVALID_FILE_ATTRIBUTES);
  // With nothing mounted, every path fails with ERROR_DEVICE_NOT_CONNECTED.
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(CreateFile(u"\\a", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);

  ScratchFolder folder;
  std::string error;
  // A plain folder is refused as an image, but MountHostFolder mounts the same folder directly and
  // reports no image path.
  EXPECT_FALSE(MountDeviceImage(folder.path(), &error));
  EXPECT_NE(error.find("not a device image"), std::string::npos) << error;
  std::ofstream(folder.path() / "Beijing.klm") << "content";
  ASSERT_TRUE(MountHostFolder(folder.path(), &error)) << error;
  EXPECT_EQ(MountedImagePath(), fs::path());
  // Look-ups in a host folder also ignore case and give the canonical host path of the stored
  // name.
  EXPECT_EQ(HostPathOf(u"\\BEIJING.KLM"), fs::canonical(folder.path() / "Beijing.klm"));
  EXPECT_EQ(GetFileAttributes(u"\\beijing.klm"), FILE_ATTRIBUTE_ARCHIVE);
  uint64_t free = 0, total = 0;
  EXPECT_TRUE(GetDiskFreeSpaceEx(u"\\", &free, &total, nullptr));  // the host disk's, no store limit
  EXPECT_GT(total, 0u);
  UnmountDevice();
}
