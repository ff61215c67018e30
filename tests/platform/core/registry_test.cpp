/*
 * Tests a registry API whose keys and values live in a registry.db SQLite file inside a mounted
 * device image. The DeviceTest fixture supplies that image through image(), and the tests remount
 * it with MountDeviceImage or UnmountDevice. They check how values and byte counts round-trip,
 * case-insensitive names that keep their spelling, recursive key deletion, value enumeration, and
 * writes from two processes. They also check which error code comes back when the database file is
 * missing, replaced, read-only, reached through a linked side file, or locked by another
 * connection.
 */
#include "platform/core/registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/core/errors.h"
#include "platform/core/sqlite_db.h"
#include "platform/core/text.h"
#include "tests/support/device_fixture.h"

using namespace platform;

namespace {

// Backslash-separated path under HKEY_CURRENT_USER that most tests create and reopen.
const std::u16string kSettings = u"Software\\Orvane\\Kalimo\\Settings";

// Stores the text with its terminating NUL, at two bytes per UTF-16 unit; "beijing.klm" is 11
// units, so (11 + 1) * 2 = 24 bytes.
LONG SetString(HKEY key, std::u16string_view name, std::u16string_view text) {
  std::u16string value(text);
  return RegSetValueEx(key, name, REG_SZ, value.c_str(), static_cast<uint32_t>((value.size() + 1) * 2));
}

// A failed create is a non-fatal expectation that names the path, and the test carries on with
// whatever handle comes back.
HKEY CreateKey(HKEY parent, std::u16string_view path, uint32_t* disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(parent, path, KEY_WRITE, &key, disposition), ERROR_SUCCESS) << Utf16ToUtf8(path);
  return key;
}

// Reads the whole host file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadHostText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects subkey names from index 0 up to the first index that does not return ERROR_SUCCESS, in
// the order RegEnumKeyEx gives them.
std::vector<std::string> SubKeys(HKEY key) {
  std::vector<std::string> names;
  std::u16string name;
  for (uint32_t i = 0; RegEnumKeyEx(key, i, &name) == ERROR_SUCCESS; ++i) names.push_back(Utf16ToUtf8(name));
  return names;
}

}  // namespace

using Registry = DeviceTest;

TEST_F(Registry, ValuesKeepTheirBytesAndByteCounts) {
  uint32_t disposition = 0;
  HKEY key = CreateKey(HKEY_CURRENT_USER, kSettings, &disposition);
  // The fixture's registry starts without this key, so the first create must report a new key.
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(SetString(key, u"Fichier", u"beijing.klm"), ERROR_SUCCESS);
  const uint32_t origine = 32771;
  ASSERT_EQ(RegSetValueEx(key, u"Origine", REG_DWORD, &origine, 4), ERROR_SUCCESS);
  // Zero bytes of binary data with a null pointer are accepted.
  ASSERT_EQ(RegSetValueEx(key, u"Empty", REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  // A REG_DWORD given only 2 bytes is refused rather than padded.
  EXPECT_EQ(RegSetValueEx(key, u"Short", REG_DWORD, &origine, 2), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_SUCCESS);
  uint32_t type = 0, size = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"Fichier", &type, nullptr, &size), ERROR_SUCCESS);  // the size alone
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, (11u + 1) * 2);
  char16_t text[40];
  size = sizeof text;
  // The name is matched regardless of case, and size is cut from the 80-byte buffer to the 24
  // bytes actually stored.
  EXPECT_EQ(RegQueryValueEx(key, u"fichier", &type, text, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 24u);
  EXPECT_EQ(std::u16string(text), u"beijing.klm");

  uint32_t number = 0xFFFFFFFF;
  size = 4;
  EXPECT_EQ(RegQueryValueEx(key, u"ORIGINE", &type, &number, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(number, 32771u);
  size = 7;
  // With 7 bytes of room for an empty value, size comes back as 0.
  EXPECT_EQ(RegQueryValueEx(key, u"Empty", &type, text, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);

  number = 0xFFFFFFFF;
  size = 4;
  EXPECT_EQ(RegQueryValueEx(key, u"Destination", &type, &number, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(number, 0xFFFFFFFFu);  // an absent value leaves the caller's preset
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Other", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // HKEY_CLASSES_ROOT is a separate tree, so the path created under HKEY_CURRENT_USER is not found
  // there.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, kSettings, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, TooSmallBufferGivesMoreDataAndTheNeededSize) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, kSettings);
  // 32 units plus the NUL make 33 units, or 66 bytes, which exactly fills buffer[33]; the 33-unit
  // string below needs 68 bytes, 2 too many.
  ASSERT_EQ(SetString(key, u"Recherche0", std::u16string(32, u'a')), ERROR_SUCCESS);  // 66 bytes
  ASSERT_EQ(SetString(key, u"Recherche1", std::u16string(33, u'b')), ERROR_SUCCESS);  // 68 bytes
  char16_t buffer[33];
  uint32_t size = sizeof buffer;
  EXPECT_EQ(RegQueryValueEx(key, u"Recherche0", nullptr, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 66u);
  // The buffer is zeroed so that any partial copy on ERROR_MORE_DATA would show in buffer[0].
  std::memset(buffer, 0, sizeof buffer);
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueEx(key, u"Recherche1", nullptr, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 68u);
  EXPECT_EQ(buffer[0], 0);  // nothing copied
  // A data buffer without a size pointer is refused.
  EXPECT_EQ(RegQueryValueEx(key, u"Recherche1", nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(Registry, KeyNamesIgnoreCaseAndKeepTheirSpelling) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, kSettings);
  RegCloseKey(key);
  uint32_t disposition = 0;
  // The same path in other letter case opens the key made just above instead of creating a second
  // one.
  key = CreateKey(HKEY_CURRENT_USER, u"SOFTWARE\\orvane\\KALIMO\\settings", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  ASSERT_EQ(SetString(key, u"Euro", u"10.00"), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"software\\ORVANE", 0, KEY_READ, &key), ERROR_SUCCESS);
  // Enumeration returns the spelling used at creation, "Kalimo", not the "KALIMO" of the later
  // call.
  EXPECT_EQ(SubKeys(key), (std::vector<std::string>{"Kalimo"}));
  RegCloseKey(key);
  EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), (std::vector<std::string>{"Software"}));
  // key was already closed above, so closing it again reports an invalid handle.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, DeletingAKeyTakesEverythingBelowIt) {
  // The keys the installer removes, with the program's file type beside them.
  HKEY settings = CreateKey(HKEY_CURRENT_USER, kSettings);
  SetString(settings, u"Fichier", u"beijing.klm");
  HKEY command = CreateKey(HKEY_CLASSES_ROOT, u"KalimoFile\\Shell\\Open\\Command");
  SetString(command, u"", u"\"\\Windows\\Start Menu\\Programs\\kalimo.exe\" \"%1\"");
  // .klm has no subkeys and is not under KalimoFile, so it must survive the deletions below.
  RegCloseKey(CreateKey(HKEY_CLASSES_ROOT, u".klm"));
  // A sibling of Kalimo that must remain after Kalimo is deleted.
  RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Software\\Orvane\\Other"));

  // A lowercase path deletes Kalimo together with Settings and its values.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"software\\orvane\\kalimo"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, u"KalimoFile"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, u"KalimoFile"), ERROR_FILE_NOT_FOUND);

  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u"KalimoFile\\Shell", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // KalimoFile and its Shell\Open\Command chain are gone, and only .klm remains.
  EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT), (std::vector<std::string>{".klm"}));
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(key), (std::vector<std::string>{"Other"}));
  RegCloseKey(key);

  // A handle to a deleted key cannot bring it back to life.
  EXPECT_EQ(SetString(settings, u"Fichier", u"x"), ERROR_KEY_DELETED);
  uint32_t size = 0;
  // Through the stale handle the value is simply absent.
  EXPECT_EQ(RegQueryValueEx(settings, u"Fichier", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(settings);
  RegCloseKey(command);
  // An empty subkey path is refused rather than deleting the key the handle names.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u""), ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, ValuesAreEnumeratedAndDeleted) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, kSettings);
  SetString(key, u"Fichier", u"beijing.klm");
  const uint32_t one = 1;
  RegSetValueEx(key, u"afficherdemarrage", REG_DWORD, &one, 4);
  std::u16string name;
  uint32_t type = 0;
  std::string data;
  // Index 0 is the value set second, so enumeration does not follow insertion order; here
  // "afficherdemarrage" comes before "Fichier".
  ASSERT_EQ(RegEnumValue(key, 0, &name, &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(name, u"afficherdemarrage");
  // Data comes back as the raw stored bytes: the DWORD 1 as 4 bytes, low byte first.
  EXPECT_EQ(data, std::string("\1\0\0\0", 4));
  ASSERT_EQ(RegEnumValue(key, 1, &name, &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(name, u"Fichier");
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(data.size(), 24u);
  EXPECT_EQ(RegEnumValue(key, 2, &name, &type, &data), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegDeleteValue(key, u"FICHIER"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, u"Fichier"), ERROR_FILE_NOT_FOUND);
  // After the delete only one value is left, so index 1 is past the end.
  EXPECT_EQ(RegEnumValue(key, 1, &name, &type, &data), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

// Two forked children each write 40 DWORDs under one key; the parent then remounts and reads all
// 80 back.
TEST_F(Registry, TwoProcessesWriteOneImage) {
  constexpr int kValues = 40;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      int failures = 0;
      for (int i = 0; i < kValues; ++i) {
        HKEY key = nullptr;
        // Each iteration creates or opens the key again, so both children repeatedly go through
        // the shared database; every non-success return adds one to failures.
        failures += RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Shared", KEY_WRITE, &key) != ERROR_SUCCESS;
        // Each child writes its own names and values; for p = 1 and i = 39 the name is "P1-39" and
        // the value is 1039.
        const uint32_t value = p * 1000 + i;
        const std::u16string name = u"P" + ToText(p) + u"-" + ToText(i);
        failures += RegSetValueEx(key, name, REG_DWORD, &value, 4) != ERROR_SUCCESS;
        RegCloseKey(key);
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = -1;
    ::waitpid(child, &status, 0);
    // A raw status of 0 means the child exited normally with code 0, that is, with no failed call.
    EXPECT_EQ(status, 0);
  }
  // Seen again after a fresh mount: the values are in the image's database file.
  UnmountDevice();
  std::string error;
  // Remounting makes the reads below go to the database file rather than to anything the parent
  // had open before.
  ASSERT_TRUE(MountDeviceImage(image(), &error)) << error;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"software\\shared", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kValues; ++i) {
      uint32_t value = 0, size = 4;
      EXPECT_EQ(RegQueryValueEx(key, u"P" + ToText(p) + u"-" + ToText(i), nullptr, &value, &size), ERROR_SUCCESS);
      EXPECT_EQ(value, static_cast<uint32_t>(p * 1000 + i));
    }
  RegCloseKey(key);
}

// No fixture here: with nothing mounted, and then with only a host folder mounted, registry calls
// report no device, and no registry.db appears in the folder.
TEST(RegistryMounts, NoRegistryWithoutAnImage) {
  UnmountDevice();
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", KEY_WRITE, &key), ERROR_DEVICE_NOT_CONNECTED);
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(MountHostFolder(folder.path(), &error)) << error;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", KEY_WRITE, &key), ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "registry.db"));
  UnmountDevice();
}

// registry.db deleted or replaced under the open connection: every call says so, nothing
// is written into the lost file, and no empty registry is made in its place.
TEST_F(Registry, ADatabaseThatDisappearedOrWasReplacedIsReported) {
  const std::filesystem::path db = image() / "registry.db";
  HKEY key = CreateKey(HKEY_CURRENT_USER, kSettings);
  ASSERT_EQ(SetString(key, u"Fichier", u"beijing.klm"), ERROR_SUCCESS);
  // The copy holds the same rows but is a different file from the one the open connection uses.
  std::filesystem::copy_file(db, image() / "copy.db");

  // The rename puts a new file at registry.db's path, while the connection still has the old one
  // open.
  std::filesystem::rename(image() / "copy.db", db);  // replaced
  EXPECT_EQ(SetString(key, u"Fichier", u"paris.klm"), ERROR_REGISTRY_IO_FAILED);
  ASSERT_TRUE(std::filesystem::remove(db));  // deleted
  EXPECT_EQ(SetString(key, u"Fichier", u"rome.klm"), ERROR_REGISTRY_IO_FAILED);
  HKEY again = nullptr;
  // Opening a key after the delete also fails instead of starting an empty database.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &again), ERROR_REGISTRY_IO_FAILED);
  RegCloseKey(key);

  std::string error;
  // Even after a new mount, the missing database is reported and not recreated.
  ASSERT_TRUE(MountDeviceImage(image(), &error)) << error;  // a fresh start does not make one either
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, KEY_WRITE, &again), ERROR_REGISTRY_IO_FAILED);
  EXPECT_FALSE(std::filesystem::exists(db));
}

// A read-only registry.db is access denied (not a corrupt database), and works again once
// it is writable, its side files too.
TEST_F(Registry, AReadOnlyDatabaseIsAccessDeniedAndRecovers) {
  const std::filesystem::path db = image() / "registry.db";
  HKEY key = CreateKey(HKEY_CURRENT_USER, kSettings);
  ASSERT_EQ(SetString(key, u"Fichier", u"beijing.klm"), ERROR_SUCCESS);
  RegCloseKey(key);
  namespace fs = std::filesystem;
  // Removes every write bit from registry.db.
  fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
  std::string error;
  // After a remount, a new connection to the read-only file is denied even for reading.
  ASSERT_TRUE(MountDeviceImage(image(), &error)) << error;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
  // Leaves a one-byte, owner-read-only -shm file beside the database.
  std::ofstream(image() / "registry.db-shm").put('\0');  // as a read-only database's connection leaves it
  fs::permissions(image() / "registry.db-shm", fs::perms::owner_read);

  fs::permissions(db, fs::perms::owner_write, fs::perm_options::add);
  // Once the database is writable again, opening for write succeeds despite the read-only -shm.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_WRITE, &key), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key, u"Fichier", u"paris.klm"), ERROR_SUCCESS);
  RegCloseKey(key);
  // The -shm side file has been given owner write permission again.
  EXPECT_NE(fs::status(image() / "registry.db-shm").permissions() & fs::perms::owner_write, fs::perms::none);
}

// A link named like a side file of the database, made while the image is mounted (before
// the first call opens the database, then under an open connection): no call follows it,
// so the permissions and bytes of the file it leads to stay as they were; every call is
// refused until it is gone.
TEST_F(Registry, ASideFileThatIsALinkIsNeverFollowed) {
  namespace fs = std::filesystem;
  // Repeated for both the WAL and the shared-memory side file names.
  for (const char* side : {"registry.db-wal", "registry.db-shm"}) {
    SCOPED_TRACE(side);
    // The link target sits outside the image folder and is read-only with known text, so any write
    // or permission change through the link would show.
    const fs::path outside = image().parent_path() / (std::string(side) + ".outside");
    std::ofstream(outside) << "not the registry's";
    fs::permissions(outside, fs::perms::owner_read);
    // Any real side file is removed first so the link can take its name.
    fs::remove(image() / side);
    fs::create_symlink(outside, image() / side);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(fs::status(outside).permissions(), fs::perms::owner_read);
    EXPECT_EQ(ReadHostText(outside), "not the registry's");
    fs::remove(image() / side);
    // With the link removed, the same create succeeds.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, KEY_WRITE, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
}

// A registry that another process holds is reported as busy, not as corrupt: held so that
// not even a reader gets in, a call waits once and the next one gives up at once; held by
// a writer, reads go on and writes are busy; once the lock is gone everything works again.
TEST_F(Registry, ARegistryLockedElsewhereIsBusyNotCorrupt) {
  std::string error;
  // A second connection to the same file, opened outside the registry code, holds the locks.
  auto other = SqliteDatabase::Open(image() / "registry.db", false, &error);
  ASSERT_TRUE(other) << error;
  // Exclusive locking mode plus an exclusive transaction keeps even readers out.
  ASSERT_TRUE(other->Execute("PRAGMA locking_mode=EXCLUSIVE"));
  ASSERT_TRUE(other->Execute("BEGIN EXCLUSIVE"));
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, KEY_WRITE, &key), ERROR_BUSY);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_BUSY);
  // ERROR_BUSY has its own message text.
  EXPECT_EQ(FormatErrorMessage(ERROR_BUSY), u"The requested resource is in use by another program; try again.");
  // Dropping the connection releases its lock.
  other.reset();

  key = CreateKey(HKEY_CURRENT_USER, kSettings);
  ASSERT_EQ(SetString(key, u"Fichier", u"beijing.klm"), ERROR_SUCCESS);
  other = SqliteDatabase::Open(image() / "registry.db", false, &error);
  ASSERT_TRUE(other) << error;
  // An immediate transaction holds a write lock but still lets readers in.
  ASSERT_TRUE(other->Execute("BEGIN IMMEDIATE"));  // another program's write under way
  char16_t text[32] = {};
  uint32_t size = sizeof text;
  EXPECT_EQ(RegQueryValueEx(key, u"Fichier", nullptr, text, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"beijing.klm");
  EXPECT_EQ(SetString(key, u"Fichier", u"paris.klm"), ERROR_BUSY);
  // A second write is still busy while the other transaction is open.
  EXPECT_EQ(SetString(key, u"Fichier", u"rome.klm"), ERROR_BUSY);
  other.reset();
  // With the other connection gone, the same write succeeds.
  EXPECT_EQ(SetString(key, u"Fichier", u"paris.klm"), ERROR_SUCCESS);
  RegCloseKey(key);
}
