// The installer run through its driver as a user runs it, and its windowless runs, on
// device images made per test.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "installer/manifest.h"
#include "installer/setup_text.h"
#include "platform/core/device_image.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/ui/version_resource.h"
#include "tests/support/setup_run.h"

namespace {

namespace fs = std::filesystem;

// Device path of the installed program. The uninstall test checks it twice: it must still exist
// after the rejected lowercase "/uninstall" run and be gone after the real removal.
constexpr char16_t kProgram[] = u"\\Windows\\Start Menu\\Programs\\kalimo.exe";

// Accepts the agreement and opens the options page.
constexpr char kToOptions[] = "click 1004\nclick 1\n";

// Texts of the agreement page (103) and the options page (104).
std::string License(const Screen& s, int id) { return s.ControlIn(103, id)["text"].toString().toStdString(); }
// Option is License with the page fixed to the options page; both read the "text" field of one
// control on a dumped screen and convert it to UTF-8.
std::string Option(const Screen& s, int id) { return s.ControlIn(104, id)["text"].toString().toStdString(); }

// Opens the key for reading and closes it at once. Any failure to open, not only a missing key,
// makes it report false.
bool HasKey(platform::HKEY root, std::u16string_view name) {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyEx(root, name, 0, platform::KEY_READ, &key) != platform::ERROR_SUCCESS) return false;
  platform::RegCloseKey(key);
  return true;
}

// Returns void because gtest's ASSERT macros return from the enclosing function. A failed creation
// ends MakeKey, not the calling test, which goes on with the key absent.
void MakeKey(platform::HKEY root, std::u16string_view name) {
  platform::HKEY key = nullptr;
  ASSERT_EQ(platform::RegCreateKeyEx(root, name, platform::KEY_WRITE, &key), platform::ERROR_SUCCESS);
  platform::RegCloseKey(key);
}

// A store's size as the options page writes it: megabytes with one decimal.
std::string Megabytes(uint64_t bytes) {
  char text[32];
  // Example: 3,000 bytes give 3000/1048576 ≈ 0.0029, printed "0.0"; 1,572,864 bytes give "1.5".
  std::snprintf(text, sizeof text, "%.1f", bytes / 1048576.0);
  return text;
}

TEST(SetupWizard, AgreementOptionsAndAFinishedInstallThatKalimoRunsFrom) {
  TestImage image;
  TestPayload payload;
  // Each "dump" records one screen, seven in all: as opened, after clicking 1004, after clicking
  // 1005, the options page, after toggling 1011 and 1015, and after choosing combo row 1. The last
  // is the end message. Row 0 is selected again before Next, so the install itself goes to main
  // memory.
  KalimoRun run = RunSetupWizard(image.path(), payload,
                                 "dump\nclick 1004\ndump\nclick 1005\ndump\n" + std::string(kToOptions) +
                                     "dump\nclick 1011\nclick 1015\ndump\nselect 1022 1\ndump\nselect 1022 0\n"
                                     "click 1\nwait is now installed\ndump\nclick 1\n");
  // Checking the count before indexing turns a short run into one clear failure instead of
  // out-of-range reads below.
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 7u) << run.errors;
  // Next follows the agreement's radio buttons.
  EXPECT_FALSE(run.screens[0].Control(1)["enabled"].toBool());
  EXPECT_TRUE(run.screens[1].Control(1)["enabled"].toBool());
  // Clicking 1005 after 1004 turns Next off again, so its state follows the last radio choice, not
  // whether 1004 was ever clicked.
  EXPECT_FALSE(run.screens[2].Control(1)["enabled"].toBool());
  // The options page: sizes, stores (main memory first, then the card) and memory lines.
  const Screen& options = run.screens[3];
  // 3,000 bytes through the one-decimal megabyte rule give "0.0".
  EXPECT_EQ(Option(options, 1017), "0.0 Mb");  // 3000 bytes
  EXPECT_EQ(options.Rows(1022, "CComboBox"), (std::vector<std::string>{"Main memory", "Storage Card"}));
  EXPECT_EQ(Option(options, 1004), "Memory available : " + Megabytes(image.storeSize()) + " Mb");
  // With a complete payload 1023 is empty; the missing-file test below expects its warning in this
  // same control.
  EXPECT_EQ(options.Text(1023), "");
  // The page opens with the Chinese font and the destination's voice ticked (they fit).
  auto checked = [](const Screen& s, int id) { return s.ControlIn(104, id)["checked"].toBool(); };
  EXPECT_TRUE(checked(options, 1010));
  EXPECT_TRUE(checked(options, 1015));
  for (int id : {1011, 1012, 1013, 1014}) EXPECT_FALSE(checked(options, id)) << id;
  // The memory needed by what is checked: a voice on main memory counts; on the card it
  // does not. Sizes come from the payload, whose program is the build's own.
  std::vector<InstallEntry> entries;
  // The trailing "/" makes manifest entries resolve inside the payload folder. MeasureSources then
  // reads real file sizes, so the expected "Memory needed" line follows the actual payload instead
  // of fixed numbers.
  ParseManifest(LoadShippedManifestString, platform::Utf8ToUtf16(payload.path().string() + "/"), &entries);
  const SourceSizes sizes = MeasureSources(&entries, nullptr);
  auto needed = [&](const Screen& s, int store) {
    std::array<bool, kOptionSlots> ticked{};
    // Checkboxes 1010 to 1015 fill slots 0 to 5 in order; any slot past 5 stays false.
    for (size_t n = 0; n < 6; ++n) ticked[n] = checked(s, int(1010 + n));
    // The store argument is the combo row: 0 for main memory, 1 for the card, in the order the
    // combo lists them.
    const uint64_t bytes = NeededMemory(sizes, ticked, store);
    return "Memory needed : " + platform::Utf16ToUtf8(FormatMegabytes(bytes, kLanguageEnglish));
  };
  EXPECT_EQ(Option(options, 1005), needed(options, 0));
  EXPECT_TRUE(checked(run.screens[4], 1011));
  EXPECT_FALSE(checked(run.screens[4], 1015));
  EXPECT_EQ(Option(run.screens[4], 1005), needed(run.screens[4], 0));
  EXPECT_EQ(run.screens[5].Selection(1022), 1);
  // Screens 4 and 5 have the same ticks and differ only in the store, so the needed figure must be
  // recomputed when the store alone changes.
  EXPECT_EQ(Option(run.screens[5], 1005), needed(run.screens[5], 1));
  // The end message.
  EXPECT_EQ(run.screens[6].Text(0xFFFF), "Kalimo is now installed.");

  // Everything chosen is on the device: voices in main memory, the font in the fonts folder.
  EXPECT_EQ(platform::GetFileAttributes(u"\\Kalimo\\Beijing\\FRBeijing.mp3"), platform::FILE_ATTRIBUTE_ARCHIVE);
  // The install ran with 1011 ticked and 1015 unticked, so only the FR voice of these three was
  // copied.
  EXPECT_EQ(platform::GetFileAttributes(u"\\Kalimo\\Beijing\\USBeijing.mp3"), platform::INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(platform::GetFileAttributes(u"\\Kalimo\\Beijing\\CNBeijing.mp3"), platform::INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(platform::GetFileAttributes(u"\\Windows\\Fonts\\mssong.ttf"), platform::FILE_ATTRIBUTE_ARCHIVE);
  // The document must land byte for byte as in the payload, compared as host files inside the
  // image's root folder.
  EXPECT_EQ(ReadHost(image.path() / "root/Kalimo/Beijing/Beijing.klm"), ReadHost(payload.File("beijing/Beijing.klm")));

  // Tapping the installed program starts Kalimo on Beijing's home screen.
  image.PutSettingInt(u"afficherdemarrage", 0);
  std::string out;
  // The device tool runs the installed image headless through Qt's offscreen platform. It is fed
  // "dump" then "quit" on stdin under a 300-second timeout, with stderr dropped so only the dump
  // reaches out.
  ASSERT_EQ(RunShell("printf 'dump\\nquit\\n' | QT_QPA_PLATFORM=offscreen timeout 300 " + Quote(KALIMO_DEVICE_TOOL) +
                         " run " + Quote(image.path().string()) + " --drive - 2>/dev/null",
                     &out),
            0);
  EXPECT_NE(out.find("\"class\":\"CDlgAccueil\""), std::string::npos) << out;
  EXPECT_NE(out.find("Kalimo:P"), std::string::npos);
}

TEST(SetupWizard, LanguagesSwitchLiveOnEveryPage) {
  TestImage image;
  TestPayload payload;
  // Started under the French locale, the script dumps, sends 32773 and dumps, then sends 32772 and
  // goes to the options page. There it sends 32771, dumps, sends 32773, dumps, and clicks 2. That
  // gives French and Chinese agreement screens, then French and Chinese options screens.
  KalimoRun run = RunSetupWizard(image.path(), payload,
                                 "dump\ncommand 32773\ndump\ncommand 32772\n" + std::string(kToOptions) +
                                     "command 32771\ndump\ncommand 32773\ndump\nclick 2\n",
                                 {}, "fr_FR.UTF-8");
  EXPECT_EQ(run.status, 1) << run.errors;  // Cancel ends the wizard without success
  ASSERT_EQ(run.screens.size(), 4u) << run.errors;
  const Screen& french = run.screens[0];
  EXPECT_EQ(french.Text(1), "Suivant");
  // Before any command is sent, the first row listed under 59392 is 32771, ticked; after 32773 the
  // third row is the ticked one.
  EXPECT_EQ(french.Rows(59392)[0], "32771 checked");
  EXPECT_EQ(License(french, 1006), "Veuillez lire soigneusement la licence suivante :");
  EXPECT_EQ(License(french, 1003).rfind("CONTRAT DE LICENCE", 0), 0u);
  const Screen& chinese = run.screens[1];
  EXPECT_EQ(chinese.Text(1), "下一步");
  EXPECT_EQ(License(chinese, 1004), "我接受使用许可条款");
  // The Chinese interface keeps the English agreement text; rfind(x, 0) == 0 is a starts-with
  // test.
  EXPECT_EQ(License(chinese, 1003).rfind("END-USER LICENCE", 0), 0u);  // the English agreement
  EXPECT_EQ(chinese.Rows(59392)[2], "32773 checked");
  const Screen& options = run.screens[2];
  EXPECT_EQ(Option(options, 1009), "Options :");
  EXPECT_EQ(Option(options, 1011), "Français");
  const std::string store = Megabytes(image.storeSize());
  EXPECT_EQ(Option(options, 1004).rfind("Mémoire disponible : " + store + " Mo", 0), 0u) << Option(options, 1004);
  const Screen& optionsCn = run.screens[3];
  EXPECT_EQ(Option(optionsCn, 1025), "声音");
  // French writes the unit "Mo" where Chinese keeps "Mb"; only the start is compared, so anything
  // after the size is free.
  EXPECT_EQ(Option(optionsCn, 1004).rfind("可使用内存 : " + store + " Mb", 0), 0u);
  EXPECT_EQ(optionsCn.Text(2), "放弃");
}

TEST(SetupWizard, ACancelDuringAFileLeavesTheEarlierInstallationWorking) {
  TestImage image;
  TestPayload payload;
  // A silent install of the unchanged payload sets up the earlier installation whose tree and
  // vocabulary are snapshotted next.
  ASSERT_EQ(RunSetup(image.path(), {"/Silent", "/D", payload.path().string()}).status, 0);
  const auto installed = DeviceTree(image.path());
  const std::string vocabulary = ReadHost(image.path() / "root/Kalimo/vocabulaire.inc");
  TestPayload newer;
  // Appending "newer" makes these two files differ from the installed ones. If either stayed
  // replaced after the cancel, the tree or the text would no longer match.
  std::ofstream(newer.File("vocabulaire.inc"), std::ios::app) << "newer";
  std::ofstream(newer.File("beijing/Beijing.klm"), std::ios::app) << "newer";
  // The transfer is held inside its third file (Beijing.klm, after the vocabulary and the
  // font ticked by default: the program comes last) until the user cancels.
  KalimoRun run = RunSetupWizard(image.path(), newer,
                                 std::string(kToOptions) +
                                     "click 1\nwait already installed\nclick 6\nwait Beijing.klm\ndump\nclick 2\n"
                                     "wait really want\nclick 6\nwait Installation is cancelled\ndump\nclick 1\n",
                                 {"--hold-at", "3"});
  EXPECT_EQ(run.status, 1) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CSetupProgressDlg");
  EXPECT_EQ(run.screens[0].Title(), "Transfer in progress");
  EXPECT_EQ(run.screens[1].Text(0xFFFF), "Installation is cancelled.");
  EXPECT_EQ(DeviceTree(image.path()), installed);
  // vocabulaire.inc was copied before the held file, yet its old content is back, so the cancel
  // undoes files already written, not only the one in progress.
  EXPECT_EQ(ReadHost(image.path() / "root/Kalimo/vocabulaire.inc"), vocabulary);
}

TEST(SetupWizard, AHandheldThatDoesNotAnswerOrIsNotArmIsAskedAbout) {
  TestPayload payload;
  {
    // No image: the connection never answers; Retry asks again, Cancel gives up. The box is
    // centred on the wizard and its buttons speak the wizard's language.
    TestImage image;
    // The device path is a sibling of the image that is never created, so nothing answers, and a
    // connect timeout of 50 keeps each try short. Retry (4) must show the same box again before
    // Cancel (2) ends the run, giving two dumped screens: wizard, then box.
    KalimoRun run = RunSetupWizard(image.path().parent_path() / "unplugged", payload,
                                   "dump\n" + std::string(kToOptions) +
                                       "wait Check the connection\ndump\nclick 4\n"
                                       "wait Check the connection\nclick 2\n",
                                   {"--connect-timeout", "50"});
    EXPECT_EQ(run.status, 1) << run.errors;
    ASSERT_EQ(run.screens.size(), 2u) << run.errors;
    const Screen& box = run.screens[1];
    EXPECT_EQ(box.Text(0xFFFF), "The PocketPC has to be on and connected !\n Check the connection.");
    EXPECT_EQ(box.Text(4), "Retry");
    EXPECT_EQ(box.Text(2), "Cancel");
    const QJsonArray wizard = run.screens[0].Window()["rect"].toArray(), shown = box.Window()["rect"].toArray();
    ASSERT_EQ(wizard.size(), 4);
    ASSERT_EQ(shown.size(), 4);
    // Axis 0 pairs rect entries 0 and 2 and axis 1 entries 1 and 3, comparing midpoints within one
    // unit. Example: a wizard spanning 0 to 240 and a box spanning 40 to 200 both centre on 120.
    for (int axis : {0, 1})
      EXPECT_NEAR((shown[axis].toInt() + shown[axis + 2].toInt()) / 2.0,
                  (wizard[axis].toInt() + wizard[axis + 2].toInt()) / 2.0, 1.0)
          << axis;
  }
  {
    // In French the longer label gets a wider button.
    TestImage image;
    KalimoRun run = RunSetupWizard(image.path().parent_path() / "unplugged", payload,
                                   std::string(kToOptions) + "wait Vérifiez la connexion\ndump\nclick 2\n",
                                   {"--connect-timeout", "50"}, "fr_FR.UTF-8");
    ASSERT_EQ(run.screens.size(), 1u) << run.errors;
    EXPECT_EQ(run.screens[0].Text(4), "Réessayer");
    const QJsonArray retry = run.screens[0].Control(4)["rect"].toArray();
    ASSERT_EQ(retry.size(), 4);
    // Right minus left of the Retry button must exceed 60 to fit "Réessayer".
    EXPECT_GT(retry[2].toInt() - retry[0].toInt(), 60);
  }
  {
    TestImage image;
    // Appending processor=MIPS to device.ini makes the image report a non-ARM processor. The run
    // waits for the ARM warning and clicks 7, which ends it with status 1.
    std::ofstream(image.path() / "device.ini", std::ios::app) << "processor=MIPS\n";
    KalimoRun run = RunSetupWizard(image.path(), payload, std::string(kToOptions) + "wait ARM-based\nclick 7\n");
    EXPECT_EQ(run.status, 1) << run.errors;
  }
}

TEST(SetupWizard, AMissingPayloadFileIsShownAndTheFailedCopyLeavesNothing) {
  TestImage image;
  TestPayload payload;
  // Removing one payload file before the wizard opens shows the warning on the options page and
  // makes the copy fail.
  fs::remove(payload.File("beijing/parcs.inc"));
  const auto before = DeviceTree(image.path());
  KalimoRun run = RunSetupWizard(image.path(), payload,
                                 std::string(kToOptions) + "dump\nclick 1\nwait not complete\ndump\nclick 1\n");
  EXPECT_EQ(run.status, 1) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u) << run.errors;
  // 1023 may hold more than the warning, so only the warning is searched for.
  EXPECT_NE(run.screens[0].Text(1023).find("parcs.inc is missing!"), std::string::npos) << run.screens[0].Text(1023);
  EXPECT_EQ(run.screens[1].Text(0xFFFF),
            "An error occured. Installation is not complete.\nThe system cannot find the file specified.");
  // The tree snapshot taken before the run matches after, so the failed copy left no partial files
  // or folders.
  EXPECT_EQ(DeviceTree(image.path()), before);
}

TEST(SetupWizard, ARunningKalimoIsAskedToQuit) {
  TestImage image;
  TestPayload payload;
  ASSERT_EQ(RunSetup(image.path(), {"/Silent", "/D", payload.path().string()}).status, 0);
  image.PutSettingInt(u"afficherdemarrage", 0);
  const fs::path out = image.path().parent_path() / "run.out";
  // popen with "w" gives the test the running program's stdin, while its stdout goes to run.out
  // beside the image.
  FILE* program = ::popen(("QT_QPA_PLATFORM=offscreen timeout 300 " + Quote(KALIMO_DEVICE_TOOL) + " run " +
                           Quote(image.path().string()) + " --drive - > " + Quote(out.string()) + " 2>/dev/null")
                              .c_str(),
                          "w");
  ASSERT_NE(program, nullptr);
  std::fputs("dump\n", program);
  std::fflush(program);
  // Polls every 50 ms, up to 6,000 times (300 s, the tool's own timeout), until the first dump
  // appears. Only then is Kalimo known to be running, and the installer is started.
  for (int i = 0; i < 6000 && ReadHost(out).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));

  KalimoRun run = RunSetupWizard(image.path(), payload,
                                 std::string(kToOptions) +
                                     "click 1\nwait already installed\nclick 6\n"
                                     "wait quit and retry\ndump\nclick 2\n");
  // The silent run is made before "quit" is sent, so it also meets a running Kalimo.
  KalimoRun silent = RunSetup(image.path(), {"/Silent", "/D", payload.path().string()});
  std::fputs("quit\n", program);
  // pclose gives the shell's exit status; 0 shows Kalimo ended on "quit" rather than by the
  // timeout.
  EXPECT_EQ(::pclose(program), 0);
  EXPECT_EQ(run.status, 1) << run.errors;
  ASSERT_EQ(run.screens.size(), 1u) << run.errors;
  EXPECT_EQ(run.screens[0].Text(0xFFFF), "Kalimo is running on the PocketPC. Please, quit and retry.");
  EXPECT_EQ(silent.status, 1);
  EXPECT_NE(silent.output.find("Kalimo is running on the PocketPC."), std::string::npos) << silent.output;
}

TEST(SetupWizard, UninstallRemovesTheFilesOnEveryStoreTheFoldersAndTheRegistryKeys) {
  TestImage image;
  TestPayload payload;
  ASSERT_EQ(RunSetup(image.path(), {"/Silent", "/D", payload.path().string()}).status, 0);
  // An earlier installation put two voices on the storage card.
  for (const char16_t* voice :
       {u"\\Storage Card\\Kalimo\\Beijing\\CNBeijing.mp3", u"\\Storage Card\\Kalimo\\Beijing\\FRBeijing.mp3"})
    image.PutHostFile(voice, payload.File("beijing/CNBeijing.mp3"));
  MakeKey(platform::HKEY_CURRENT_USER, u"Software\\Orvane\\Kalimo\\Settings");
  MakeKey(platform::HKEY_CLASSES_ROOT, u".klm");
  MakeKey(platform::HKEY_CLASSES_ROOT, u"KalimoFile\\DefaultIcon");
  // A user file in a folder the installer does not own, which must survive the removal.
  platform::CreateFile(u"\\My Documents\\notes.txt", platform::GENERIC_WRITE, 0, platform::CREATE_NEW);
  // The removal run shows its progress and ends with a message; /uninstall is no switch.
  KalimoRun wrongCase = RunSetupWizard(image.path(), payload, "click 2\n", {"/uninstall"});
  EXPECT_EQ(wrongCase.status, 1);
  EXPECT_EQ(platform::GetFileAttributes(kProgram), platform::FILE_ATTRIBUTE_ARCHIVE);
  KalimoRun run =
      RunSetupWizard(image.path(), payload, "wait Kalimo已从PDA上删除\ndump\nclick 1\n", {"/Uninstall"}, "zh_CN.UTF-8");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 1u) << run.errors;
  EXPECT_EQ(run.screens[0].Text(0xFFFF), "Kalimo已从PDA上删除。");
  EXPECT_EQ(run.screens[0].Text(1), "确定");
  for (const char16_t* path :
       {kProgram, u"\\Kalimo\\vocabulaire.inc", u"\\Kalimo\\Beijing\\Beijing.klm", u"\\Kalimo\\Beijing\\CNBeijing.mp3",
        u"\\Windows\\Fonts\\mssong.ttf", u"\\Storage Card\\Kalimo\\Beijing\\CNBeijing.mp3", u"\\Kalimo\\Beijing",
        u"\\Kalimo", u"\\Storage Card\\Kalimo"})
    EXPECT_EQ(platform::GetFileAttributes(path), platform::INVALID_FILE_ATTRIBUTES) << platform::Utf16ToUtf8(path);
  // The device's own folders stay, emptied or not.
  EXPECT_NE(platform::GetFileAttributes(u"\\Windows\\Fonts"), platform::INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(platform::GetFileAttributes(u"\\Storage Card"), platform::INVALID_FILE_ATTRIBUTES);
  // The whole branch under Software holding the settings key is removed, while Software itself
  // remains.
  EXPECT_FALSE(HasKey(platform::HKEY_CURRENT_USER, u"Software\\Orvane"));
  EXPECT_TRUE(HasKey(platform::HKEY_CURRENT_USER, u"Software"));
  EXPECT_FALSE(HasKey(platform::HKEY_CLASSES_ROOT, u".klm"));
  EXPECT_FALSE(HasKey(platform::HKEY_CLASSES_ROOT, u"KalimoFile"));
  EXPECT_EQ(platform::GetFileAttributes(u"\\My Documents\\notes.txt"), platform::FILE_ATTRIBUTE_ARCHIVE);

  // The silent removal prints the end message; a folder holding the user's own file stays.
  ASSERT_EQ(RunSetup(image.path(), {"/Silent", "/D", payload.path().string()}).status, 0);
  // Created after a fresh install, so \Kalimo holds a file the installer never wrote.
  platform::CreateFile(u"\\Kalimo\\mine.txt", platform::GENERIC_WRITE, 0, platform::CREATE_NEW);
  KalimoRun silent = RunSetup(image.path(), {"/Silent", "/Uninstall"});
  EXPECT_EQ(silent.status, 0) << silent.output;
  EXPECT_NE(silent.output.find("Kalimo has been removed from the PocketPC."), std::string::npos) << silent.output;
  EXPECT_EQ(platform::GetFileAttributes(u"\\Kalimo\\Beijing"), platform::INVALID_FILE_ATTRIBUTES);
  // \Kalimo stays because mine.txt is still in it, while the emptied Beijing folder below it is
  // removed.
  EXPECT_EQ(platform::GetFileAttributes(u"\\Kalimo\\mine.txt"), platform::FILE_ATTRIBUTE_ARCHIVE);
}

TEST(SetupProgram, VersionResourceAndHelp) {
  using namespace platform::ui;
  const std::u16string path = platform::Utf8ToUtf16(KALIMO_SETUP);
  // The reported size sizes the buffer; zero means the setup program carries no version resource.
  std::vector<uint8_t> data(GetFileVersionInfoSize(path));
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(GetFileVersionInfo(path, uint32_t(data.size()), data.data()));
  const void* value = nullptr;
  uint32_t length = 0;
  // Querying "\" returns the fixed version block inside the buffer.
  ASSERT_TRUE(VerQueryValue(data.data(), u"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  // MS 0x00010000 splits into 1 and 0 and LS 0x00000001 into 0 and 1, so the file version is
  // 1.0.0.1.
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
  for (const char16_t* name :
       {u"\\StringFileInfo\\040c04b0\\ProductName", u"\\StringFileInfo\\040c04b0\\FileDescription"}) {
    ASSERT_TRUE(VerQueryValue(data.data(), name, &value, &length));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), u"Kalimo Setup");
  }
  std::string help;
  EXPECT_EQ(RunShell(Quote(KALIMO_SETUP) + " --help", &help), 0);
  // --help must name every switch and option listed, each checked on its own so a failure names
  // the missing word.
  for (const char* word : {"/D FOLDER", "/Uninstall", "/Silent", "--device", "--drive"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(SetupSilent, InstallsIntoMainMemoryAndSpeaksTheUsersLanguage) {
  TestImage image;
  TestPayload payload;
  // A French locale and no wizard: progress and the end message are printed in French. The listed
  // files, including a voice and the font, must be in main memory.
  KalimoRun run = RunSetup(image.path(), {"/Silent", "/D", payload.path().string()}, "fr_FR.UTF-8");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Copie \\Kalimo\\Beijing\\Beijing.klm"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("[100%] Kalimo est maintenant installé."), std::string::npos) << run.output;
  for (const char16_t* path : {kProgram, u"\\Kalimo\\Beijing\\SPBeijing.mp3", u"\\Windows\\Fonts\\mssong.ttf"})
    EXPECT_EQ(platform::GetFileAttributes(path), platform::FILE_ATTRIBUTE_ARCHIVE);
}

TEST(SetupSilent, BadInputFailsClearlyAndWritesNothing) {
  // what labels the trace, arrange plants one fault in the fresh image, payload or arguments, and
  // message is a substring the output must contain.
  struct Case {
    const char* what;
    std::function<void(const TestImage&, const TestPayload&, std::vector<std::string>&)> arrange;
    const char* message;
  } cases[] = {
      {"a missing payload file",
       [](const TestImage&, const TestPayload& p, std::vector<std::string>&) {
         fs::remove(p.File("beijing/parcs.inc"));
       },
       "parcs.inc is missing!"},
      {"a D switch pointing nowhere",
       [](const TestImage&, const TestPayload& p, std::vector<std::string>& args) {
         // args[2] is the folder after /D; here it names a path that does not exist.
         args[2] = (p.path() / "nowhere").string();
       },
       "kalimo.exe is missing!"},
      {"an unreadable source folder",
       [](const TestImage&, const TestPayload& p, std::vector<std::string>& args) {
         std::ofstream(p.path() / "plain-file") << "not a folder";
         // /D names a plain file, so every payload file is missing. Only the shared suffix is
         // checked, since which file is named first is not pinned.
         args[2] = (p.path() / "plain-file").string();
       },
       "is missing!"},
      {"a locked registry",
       [](const TestImage& i, const TestPayload&, std::vector<std::string>&) {
         // registry.db is overwritten with plain text and its -wal and -shm companions are
         // removed, so the registry cannot be opened.
         std::ofstream(i.path() / "registry.db", std::ios::trunc) << "locked";
         fs::remove(i.path() / "registry.db-wal");
         fs::remove(i.path() / "registry.db-shm");
       },
       "Error on PocketPC!"},
      {"a full store",
       [](const TestImage& i, const TestPayload&, std::vector<std::string>&) {
         // Fills My Documents up to 4 MiB (4 << 20 = 4,194,304 bytes) short of the store's size,
         // leaving too little for the install.
         std::ofstream(i.path() / "root/My Documents/big.bin") << std::string(i.storeSize() - (4 << 20), 'x');
       },
       "Insufficient Memory!"},
      {"a file where a folder belongs",
       [](const TestImage& i, const TestPayload&, std::vector<std::string>&) {
         // A plain file named Kalimo at the root stands where the install folder must be made.
         std::ofstream(i.path() / "root/Kalimo") << "a file";
       },
       "An error occured. Installation is not complete. The system cannot find the path specified."},
      {"no device",
       [](const TestImage&, const TestPayload&, std::vector<std::string>& args) {
         // Prepends the device options, pointing at an image that does not exist, ahead of
         // /Silent.
         args.insert(args.begin(), {"--device", "/nonexistent/image", "--connect-timeout", "100"});
       },
       "The PocketPC has to be on and connected !"},
  };
  TestPayload payload;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestImage image;
    // Each case gets its own image and payload, so a fault planted by one case never reaches the
    // next.
    TestPayload own;
    std::vector<std::string> args = {"/Silent", "/D", own.path().string()};
    c.arrange(image, own, args);
    platform::UnmountDevice();  // the test must not hold the registry it broke
    // Taken after arrange and the unmount, so the planted fault is part of the state the failed
    // run must leave as it was.
    const auto before = DeviceTree(image.path());
    KalimoRun run = RunSetup(image.path(), args);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(DeviceTree(image.path()), before);
  }
}

}  // namespace
