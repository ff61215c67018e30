// The device checks and the transfer over the link to a device image: pieces of 8,192
// bytes, and a cancelled or failed transfer that leaves the device as it was.
#include "installer/transfer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "installer/device_checks.h"
#include "platform/core/text.h"
#include "platform/link/link.h"
#include "tests/support/device_fixture.h"
#include "tests/support/setup_run.h"

namespace {

using namespace platform;

// Each test builds a device image under its own scratch folder, connects to it over the link, and
// drives the transfer with entries it makes itself instead of from a manifest.
class SetupTransfer : public ::testing::Test {
 public:
  // Creates an image with the given store size, cards and processor, makes it the link's device,
  // and connects. Connecting fills folders_ with the device's special folders.
  void Connect(uint64_t storeSize, std::vector<std::string> cards = {"Storage Card"}, std::string processor = "ARM") {
    DeviceImageInfo info;
    info.storeSize = storeSize;
    info.cards = std::move(cards);
    info.processor = std::move(processor);
    std::string error;
    ASSERT_TRUE(CreateDeviceImage(image(), info, &error)) << error;
    SelectLinkDevice(image(), {});
    ASSERT_TRUE(ConnectDevice(&folders_, 2000));
  }
  // Disconnecting runs after every test, including tests that never connected or whose connect
  // failed.
  void TearDown() override { DisconnectDevice(); }

  std::filesystem::path image() const { return temp_.path() / "image"; }
  std::filesystem::path source() const { return temp_.path() / "src"; }

  // A source file and its entry, selected, bound for `devicePath`.
  void Add(const std::string& name, const std::string& bytes, std::u16string devicePath) {
    std::filesystem::create_directories(source());
    std::ofstream(source() / name, std::ios::binary) << bytes;
    InstallEntry e;
    e.m_strSource = Utf8ToUtf16(source().string() + "/" + name);
    e.m_strDevicePath = std::move(devicePath);
    e.m_bSelected = true;
    e.m_dwSize = bytes.size();
    entries_.push_back(std::move(e));
  }

  // Reads a device file through the link in a single ReadFile of GetFileSize bytes. "<missing>"
  // stands for a file that will not open.
  static std::string Read(std::u16string_view path) {
    HANDLE file = CeCreateFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(GetFileSize(file), '\0');
    uint32_t read = 0;
    ReadFile(file, bytes.data(), uint32_t(bytes.size()), &read);
    CeCloseHandle(file);
    return bytes;
  }
  static void Write(std::u16string_view path, const std::string& bytes) {
    // Creates each parent folder in turn. The search starts after the leading backslash, so
    // "\Kalimo\Beijing\three.inc" makes "\Kalimo" and then "\Kalimo\Beijing". CREATE_ALWAYS then
    // replaces any file already there.
    for (size_t at = path.find(u'\\', 1); at != std::u16string_view::npos; at = path.find(u'\\', at + 1))
      CeCreateDirectory(path.substr(0, at));
    HANDLE file = CeCreateFile(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    uint32_t written = 0;
    WriteFile(file, bytes.data(), uint32_t(bytes.size()), &written);
    CeCloseHandle(file);
  }
  // Lists the image's folders with a trailing '/' and its files with their sizes, so comparing
  // before and after catches any file or folder left behind.
  std::vector<std::string> Tree() const { return DeviceTree(image()); }

  ScratchFolder temp_;
  DeviceFolders folders_;
  std::vector<InstallEntry> entries_;
};

TEST_F(SetupTransfer, ConnectionFoldersProcessorAndStores) {
  // Two cards and a MIPS processor, with the cards given out of name order.
  Connect(1 << 20, {"Storage Card", "CF Card"}, "MIPS");
  EXPECT_EQ(folders_.m_strProgramsMenu, u"\\Windows\\Start Menu\\Programs");
  EXPECT_EQ(folders_.m_strFonts, u"\\Windows\\Fonts");
  EXPECT_FALSE(IsArmDevice());
  // Free memory equals the store size the image was made with.
  EXPECT_EQ(GetDeviceFreeMemory(), 1u << 20);
  // A file at the root must not be taken for a store. Only the two card folders are listed, in
  // name order.
  Write(u"\\Temp.txt", "a file of the root is no store");
  std::vector<std::u16string> stores;
  ASSERT_TRUE(ListDeviceStores(&stores));
  EXPECT_EQ(stores, (std::vector<std::u16string>{u"CF Card", u"Storage Card"}));
  EXPECT_EQ(CheckDeviceRegistry(), ERROR_SUCCESS);
}

TEST_F(SetupTransfer, AMissingImageNeverAnswers) {
  // No image exists at this path, so the connect gives up after its wait of 50. After that, device
  // calls fail with ERROR_DEVICE_NOT_CONNECTED.
  SelectLinkDevice(temp_.path() / "nowhere", {});
  EXPECT_FALSE(ConnectDevice(&folders_, 50));
  EXPECT_EQ(CeGetFileAttributes(u"\\"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(CeGetLastError(), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(SetupTransfer, FilesGoInPiecesOf8192Bytes) {
  Connect(1 << 20);
  Add("a.bin", std::string(20000, 'a'), u"\\Kalimo\\Beijing\\a.bin");
  Add("empty.bin", "", u"\\Kalimo\\empty.bin");
  std::vector<uint32_t> pieces;
  std::vector<std::u16string> begun;
  TransferHooks hooks;
  hooks.chunkWritten = [&](uint32_t n) { pieces.push_back(n); };
  hooks.beginFile = [&](const InstallEntry& e) { begun.push_back(e.m_strDevicePath); };
  DeviceTransfer transfer;
  ASSERT_EQ(transfer.Run(entries_, hooks), kTransferFinished);
  transfer.Commit();
  // The 20000 bytes go as 8192 + 8192 + 3616, and the empty file still makes one piece of 0 bytes.
  EXPECT_EQ(pieces, (std::vector<uint32_t>{8192, 8192, 3616, 0}));
  EXPECT_EQ(begun, (std::vector<std::u16string>{u"\\Kalimo\\Beijing\\a.bin", u"\\Kalimo\\empty.bin"}));
  EXPECT_EQ(Read(u"\\Kalimo\\Beijing\\a.bin"), std::string(20000, 'a'));
  EXPECT_EQ(Read(u"\\Kalimo\\empty.bin"), "");
  // After Commit, no .kalimo-new file is left beside the copied one.
  EXPECT_EQ(CeGetFileAttributes(u"\\Kalimo\\Beijing\\a.bin.kalimo-new"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SetupTransfer, CancelDuringTheThirdFileBringsTheEarlierInstallationBack) {
  Connect(1 << 20);
  // An earlier installation: three files of four, the fourth never installed.
  Write(u"\\Kalimo\\one.inc", "old one");
  Write(u"\\Kalimo\\two.inc", "old two");
  Write(u"\\Kalimo\\Beijing\\three.inc", std::string(9000, 'o'));
  const auto before = Tree();
  Add("one.inc", "new one", u"\\Kalimo\\one.inc");
  Add("two.inc", "new two, longer", u"\\Kalimo\\two.inc");
  Add("three.inc", std::string(20000, 'n'), u"\\Kalimo\\Beijing\\three.inc");
  // four.inc goes to a folder that does not exist yet. Tree matching before at the end shows the
  // roll-back also removes folders the run made.
  Add("four.inc", "new four", u"\\Kalimo\\Beijing\\More\\four.inc");
  bool cancel = false;
  std::vector<std::string> duringThird;
  TransferHooks hooks;
  hooks.cancelled = [&] { return cancel; };
  // Called with the file's 1-based number once its first piece is written. The cancel flag set
  // here is read back through hooks.cancelled.
  hooks.firstChunkWritten = [&](int file) {
    if (file != 3) return;
    cancel = true;  // the user cancels while the third file is being written
    duringThird = {Read(u"\\Kalimo\\one.inc"), Read(u"\\Kalimo\\Beijing\\three.inc").substr(0, 1)};
  };
  DeviceTransfer transfer;
  ASSERT_EQ(transfer.Run(entries_, hooks), kTransferCancelled);
  // The new files are in place until the roll-back; the one being written is not yet.
  EXPECT_EQ(duringThird, (std::vector<std::string>{"new one", "o"}));
  // RollBack puts back the old bytes of each replaced file and removes what the run created.
  transfer.RollBack();
  EXPECT_EQ(Read(u"\\Kalimo\\one.inc"), "old one");
  EXPECT_EQ(Read(u"\\Kalimo\\two.inc"), "old two");
  EXPECT_EQ(Read(u"\\Kalimo\\Beijing\\three.inc"), std::string(9000, 'o'));
  EXPECT_EQ(Tree(), before);
}

TEST_F(SetupTransfer, AStoreThatFillsUpHalfWayLeavesTheDeviceAsItWas) {
  // A 64 KiB store already holding 10000 bytes cannot take 12000 + 20000 + 40000 more, so the
  // transfer runs out of space part-way.
  Connect(64 * 1024);
  Write(u"\\Kalimo\\one.inc", std::string(10000, 'o'));
  const auto before = Tree();
  Add("one.inc", std::string(12000, 'n'), u"\\Kalimo\\one.inc");
  Add("two.inc", std::string(20000, 'n'), u"\\Kalimo\\Beijing\\two.inc");
  Add("three.inc", std::string(40000, 'n'), u"\\Kalimo\\Beijing\\three.inc");
  DeviceTransfer transfer;
  ASSERT_EQ(transfer.Run(entries_, {}), kTransferFailed);
  EXPECT_EQ(transfer.LastError(), ERROR_DISK_FULL);
  transfer.RollBack();
  EXPECT_EQ(Read(u"\\Kalimo\\one.inc"), std::string(10000, 'o'));
  EXPECT_EQ(Tree(), before);
}

TEST_F(SetupTransfer, AWriteTheHostRefusesAtTheCloseFailsTheFileAndRollsBack) {
  Connect(1 << 20);
  Write(u"\\Kalimo\\one.inc", "old one");
  const auto before = Tree();
  Add("one.inc", "new one", u"\\Kalimo\\one.inc");
  Add("two.inc", std::string(20000, 'n'), u"\\Kalimo\\Beijing\\two.inc");
  DeviceTransfer transfer;
  TransferOutcome outcome;
  {
    // Every piece of two.inc is taken; the host refuses the bytes when the file is closed.
    HostFileSizeLimit limit(12000);
    outcome = transfer.Run(entries_, {});
  }
  ASSERT_EQ(outcome, kTransferFailed);
  EXPECT_NE(transfer.LastError(), ERROR_SUCCESS);
  transfer.RollBack();
  EXPECT_EQ(Read(u"\\Kalimo\\one.inc"), "old one");
  EXPECT_EQ(Tree(), before);
}

TEST_F(SetupTransfer, BadSourcesAndFilesWhereFoldersBelongFailWithoutLeftovers) {
  struct Case {
    const char* what;
    std::function<void(SetupTransfer&)> arrange;
    uint32_t error;
  } cases[] = {
      {"missing source", [](SetupTransfer& t) { t.entries_[1].m_strSource += u".gone"; }, ERROR_FILE_NOT_FOUND},
      {"file for a folder", [](SetupTransfer&) { Write(u"\\Kalimo\\Beijing", "a file"); }, ERROR_PATH_NOT_FOUND},
      // A link that appears after the sources were measured is not copied through.
      {"source that is a link",
       [](SetupTransfer& t) {
         std::filesystem::remove(t.source() / "two.inc");
         // two.inc becomes a link to one.inc after Add took its size, and the run fails with
         // ERROR_ACCESS_DENIED.
         std::filesystem::create_symlink(t.source() / "one.inc", t.source() / "two.inc");
       },
       ERROR_ACCESS_DENIED},
  };
  Connect(1 << 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entries_.clear();
    // Undoes what the previous case left: the file blocking \Kalimo\Beijing and the \Kalimo
    // folder.
    CeDeleteFile(u"\\Kalimo\\Beijing");
    CeRemoveDirectory(u"\\Kalimo");
    Add("one.inc", "one", u"\\Kalimo\\one.inc");
    Add("two.inc", "two", u"\\Kalimo\\Beijing\\two.inc");
    c.arrange(*this);
    // Taken after arrange, so the blocking file counts as part of the device as it was.
    const auto before = Tree();
    DeviceTransfer transfer;
    ASSERT_EQ(transfer.Run(entries_, {}), kTransferFailed);
    EXPECT_EQ(transfer.LastError(), c.error);
    transfer.RollBack();
    EXPECT_EQ(Tree(), before);
  }
}

// The programs menu's entry is copied after every other file, so that a first install
// stopped part-way leaves nothing to tap that would miss its files.
TEST_F(SetupTransfer, TheProgramsMenuEntryComesLast) {
  Connect(1 << 20);
  // The program is added first, but the run must begin it last.
  Add("kalimo.exe", "program", u"\\Windows\\Start Menu\\Programs\\kalimo.exe");
  // Only this entry gets the %CE1% target of the programs menu; Add leaves every other target
  // empty.
  entries_.back().m_strTarget = u"%CE1%\\kalimo.exe";
  Add("vocabulaire.inc", "labels", u"\\Kalimo\\vocabulaire.inc");
  Add("Beijing.klm", "document", u"\\Kalimo\\Beijing\\Beijing.klm");
  std::vector<std::u16string> begun;
  TransferHooks hooks;
  hooks.beginFile = [&](const InstallEntry& e) { begun.push_back(e.m_strDevicePath); };
  DeviceTransfer transfer;
  ASSERT_EQ(transfer.Run(entries_, hooks), kTransferFinished);
  transfer.Commit();
  EXPECT_EQ(begun, (std::vector<std::u16string>{u"\\Kalimo\\vocabulaire.inc", u"\\Kalimo\\Beijing\\Beijing.klm",
                                                u"\\Windows\\Start Menu\\Programs\\kalimo.exe"}));
}

// What a killed transfer leaves beside the files, on main memory and on a card, is
// finished by the next run: a kept file whose file is missing goes back, the rest goes.
TEST_F(SetupTransfer, LeftoversOfAKilledTransferAreFinished) {
  Connect(1 << 20);
  // Entries carry only device paths and kinds. No entry names the card, yet the voice's leftovers
  // on the card are expected to be finished.
  entries_ = {{u"", u"\\Kalimo\\vocabulaire.inc", u"", kKindAlways},
              {u"", u"\\Kalimo\\Beijing\\Beijing.klm", u"", kKindAlways},
              {u"", u"\\Kalimo\\Beijing\\Hotels.inc", u"", kKindAlways},
              {u"", u"\\Kalimo\\Beijing\\FRBeijing.mp3", u"", kKindVoice}};
  struct Left {
    const char16_t* path;
    const char* bytes;
  } left[] = {
      {u"\\Kalimo\\vocabulaire.inc.kalimo-old", "old labels"},  // its file missing: it goes back
      {u"\\Kalimo\\vocabulaire.inc.kalimo-new", "half"},
      {u"\\Kalimo\\Beijing\\Beijing.klm", "new document"},
      {u"\\Kalimo\\Beijing\\Beijing.klm.kalimo-old", "old document"},
      {u"\\Kalimo\\Beijing\\Hotels.inc.kalimo-new", "half"},
      {u"\\Storage Card\\Kalimo\\Beijing\\FRBeijing.mp3.kalimo-old", "old voice"},
      {u"\\Storage Card\\Kalimo\\Beijing\\FRBeijing.mp3", "new voice"},
      {u"\\Kalimo\\Beijing\\notes.txt.kalimo-old", "not ours"},
  };
  for (const Left& l : left) Write(l.path, l.bytes);
  ClearTransferLeftovers(entries_, folders_);
  // The sizes trace the outcome. vocabulaire.inc is back at 10 bytes of "old labels". Beijing.klm
  // and the voice keep their new 12 and 9 bytes, with their .kalimo-old copies gone. Hotels.inc's
  // half copy is gone, and notes.txt.kalimo-old, which belongs to no entry, stays at 8.
  EXPECT_EQ(Tree(),
            (std::vector<std::string>{
                "Kalimo/", "Kalimo/Beijing/", "Kalimo/Beijing/Beijing.klm 12", "Kalimo/Beijing/notes.txt.kalimo-old 8",
                "Kalimo/vocabulaire.inc 10", "My Documents/", "Program Files/", "Storage Card/", "Storage Card/Kalimo/",
                "Storage Card/Kalimo/Beijing/", "Storage Card/Kalimo/Beijing/FRBeijing.mp3 9", "Temp/", "Windows/",
                "Windows/Fonts/", "Windows/Start Menu/", "Windows/Start Menu/Programs/"}));
  EXPECT_EQ(Read(u"\\Kalimo\\vocabulaire.inc"), "old labels");
}

TEST_F(SetupTransfer, EarlierInstallationAndRunningProgram) {
  Connect(1 << 20);
  Add("kalimo.exe", "program", u"\\Windows\\Start Menu\\Programs\\kalimo.exe");
  Add("mssong.ttf", "font", u"\\Windows\\Fonts\\mssong.ttf");
  Write(u"\\Windows\\Fonts\\mssong.ttf", "font");
  EXPECT_FALSE(IsAlreadyInstalled(entries_));  // a font alone is no installation
  EXPECT_FALSE(IsApplicationRunning(entries_));
  Write(u"\\Windows\\Start Menu\\Programs\\kalimo.exe", "program");
  EXPECT_TRUE(IsAlreadyInstalled(entries_));
  // The running program holds its file open for reading, sharing only reading.
  HANDLE running =
      CreateFile(u"\\Windows\\Start Menu\\Programs\\kalimo.exe", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(running, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(IsApplicationRunning(entries_));
  // Once the handle is closed, the program no longer counts as running.
  CloseHandle(running);
  EXPECT_FALSE(IsApplicationRunning(entries_));
}

TEST_F(SetupTransfer, RegistryKeysGoAndABrokenRegistryIsReported) {
  Connect(1 << 20);
  HKEY key = nullptr;
  // The program's settings key and its document class key, both to be removed below.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane\\Kalimo\\Settings", KEY_WRITE, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, u".klm", KEY_WRITE, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // The maker's key stays while it holds another program's key or a value of its own, and
  // goes with Kalimo's when that was all it held.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane\\Other", KEY_WRITE, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // First call: the program's keys go, while the maker's key stays for its Other subkey.
  EXPECT_EQ(DeleteRegistryKeys(), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane\\Kalimo", 0, KEY_READ, &key),
            LONG(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u".klm", 0, KEY_READ, &key), LONG(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane", 0, KEY_READ, &key), LONG(ERROR_SUCCESS));
  RegCloseKey(key);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Orvane\\Other"), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane", 0, KEY_WRITE, &key), ERROR_SUCCESS);
  const uint32_t one = 1;
  // Now the maker's key holds only a value of its own, and it still stays.
  ASSERT_EQ(RegSetValueEx(key, u"Licence", REG_DWORD, &one, sizeof one), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(DeleteRegistryKeys(), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane", 0, KEY_READ, &key), LONG(ERROR_SUCCESS));
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane", 0, KEY_WRITE, &key), ERROR_SUCCESS);
  // With the value gone the maker's key is empty, so the next call removes it while Software above
  // it stays.
  ASSERT_EQ(RegDeleteValue(key, u"Licence"), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(DeleteRegistryKeys(), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane", 0, KEY_READ, &key), LONG(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), LONG(ERROR_SUCCESS));
  RegCloseKey(key);

  // The database is corrupted while disconnected, and its -wal and -shm files are removed, so the
  // next connect reads only the overwritten file.
  DisconnectDevice();
  std::ofstream(image() / "registry.db", std::ios::trunc) << "this is not a database";
  std::filesystem::remove(image() / "registry.db-wal");
  std::filesystem::remove(image() / "registry.db-shm");
  ASSERT_TRUE(ConnectDevice(&folders_, 2000));
  // Both the check and the deletion report ERROR_BADDB.
  EXPECT_EQ(CheckDeviceRegistry(), ERROR_BADDB);
  EXPECT_EQ(DeleteRegistryKeys(), ERROR_BADDB);
}

}  // namespace
