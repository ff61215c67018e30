// The install manifest: the files that make up the handheld installation, one row each
// ("source, kind, destination folder"), read from the installer's string resources.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr unsigned kFirstManifestString = 143;

enum : int32_t {
  kKindAlways = 0,    // always installed, counted in the base size
  kKindOptional = 1,  // optional, installed where its row says (the Chinese font)
  kKindVoice = 2,     // optional voice file, installed on the chosen store
};

struct InstallEntry {
  std::u16string m_strSource;      // full host path of the source file on the PC
  std::u16string m_strTarget;      // device path with macros
  std::u16string m_strDevicePath;  // final device path, set when the selection is prepared
  int32_t m_nKind = kKindAlways;
  bool m_bSelected = false;
  uint64_t m_dwSize = 0;  // bytes of the source file (its full size, also past 4 GB)
};

// Reads rows from string id 143 on, through `loadString` (false: the id has no string),
// until a row "$" or a missing id, and appends one entry per row. Source paths are
// `sourceFolder` (ending with "/") followed by the row's source, its backslashes made "/".
using StringLoader = std::function<bool(unsigned id, std::u16string* text)>;
void ParseManifest(const StringLoader& loadString, const std::u16string& sourceFolder,
                   std::vector<InstallEntry>* entries);

// The macro of the programs menu's folder, where the program's entry goes.
inline constexpr std::u16string_view kProgramsMenuMacro = u"%CE1%";

// The device's folders that replace the macros %CE0%, %CE1% and %CE15%.
struct DeviceFolders {
  std::u16string m_strProgramFiles = u"\\Program Files";
  std::u16string m_strProgramsMenu;
  std::u16string m_strFonts;
};
std::u16string ExpandDeviceMacros(const std::u16string& path, const DeviceFolders& folders);

// Sizes of the sources: the base (kind 0 and any kind but 1 and 2) and the optional rows
// in manifest order.
inline constexpr size_t kOptionSlots = 10;
struct SourceSizes {
  uint64_t base = 0;
  std::array<uint64_t, kOptionSlots> optional{};
  size_t optionalCount = 0;
};

// The folder of the files to install, a host path ending with "/": the D switch's value, or
// the payload packaged with the installer (PREFIX/lib/TRIPLET/kalimo/payload for PREFIX/bin/kalimo-setup).
std::u16string SourceFolderFrom(const std::u16string& switchValue, const std::u16string& ownExecutable);

// Fills m_dwSize of every entry from the PC's files and returns the sizes. `onProblem` is
// called with the source path and the message that tells what is wrong
// (MSG_NOT_REGULAR_FILE for a link, a folder, a FIFO..., MSG_IS_MISSING for a missing
// kind-0 file); such an entry counts 0 bytes.
using SourceProblemReport = std::function<void(const std::u16string& source, int message)>;
SourceSizes MeasureSources(std::vector<InstallEntry>* entries, const SourceProblemReport& onProblem);

// Bytes of main memory the choice needs: the base, the font when checked, and the checked
// voices when they go to main memory (store 0). `checked[n]` is option n's check box.
uint64_t NeededMemory(const SourceSizes& sizes, const std::array<bool, kOptionSlots>& checked, int store);

// The option boxes ticked when the options page opens, and the store chosen for the voices
// (0: main memory, n: the n-th storage card): the Chinese font and the voice of the
// destination's language, each when its file is there and main memory holds it with what is
// already chosen; a voice that main memory cannot hold goes to the first storage card.
inline constexpr size_t kFontOption = 0;
inline constexpr size_t kDestinationVoiceOption = 5;  // CNBeijing.mp3, the last voice row
struct DefaultChoice {
  std::array<bool, kOptionSlots> checked{};
  int store = 0;
};
DefaultChoice DefaultOptions(const SourceSizes& sizes, uint64_t freeMemory, size_t storageCards);

// Sets the selection and the final device paths: every kind-0 row, option n when checked;
// voice rows get `storePrefix` (a card's folder name, empty for main memory).
void PrepareSelection(std::vector<InstallEntry>* entries, const std::array<bool, kOptionSlots>& checked,
                      const std::u16string& storePrefix, const DeviceFolders& folders);

// Megabytes with one decimal and the unit, as the options page shows sizes.
std::u16string FormatMegabytes(uint64_t bytes, int language);

// The shipped manifest's rows (string ids 143 on, "$" last).
const std::vector<std::u16string>& ShippedManifestRows();
// A StringLoader over the shipped rows, for a run that registers no resources.
bool LoadShippedManifestString(unsigned id, std::u16string* text);
