/*
 * Puts Kalimo on the user's handheld and copies a destination document from the PC onto it.
 * InstallKalimoIfMissing compares file versions, then runs the packaged installer behind a
 * progress window and checks the version again. CopyDestinationToHandheld asks the user first,
 * then lists the document's files and measures main-memory space. When main memory lacks room, it
 * sends the voice files to a storage card. Each file goes through a FileReplacement, so a target
 * changes only when its copy commits.
 */
#include "device/start/first_start.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "device/app/show_error.h"
#include "device/start/install_progress.h"
#include "platform/core/default_handheld.h"
#include "platform/core/directory_tree.h"
#include "platform/core/errors.h"
#include "platform/core/file_replacement.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/format_text.h"
#include "platform/ui/version_resource.h"

namespace fs = std::filesystem;
using platform::Utf8ToUtf16;

namespace {

constexpr char16_t kNoPayload[] =
    u"Kalimo n'est pas installé sur le terminal et ses fichiers d'installation sont introuvables (%s).";
constexpr char16_t kInstallFailed[] = u"L'installation de Kalimo sur le terminal a échoué :\n%s";
constexpr char16_t kConfirmCopy[] = u"Copier la destination «\u00A0%s\u00A0» sur le terminal et l'ouvrir\u00A0?";
constexpr char16_t kReplaces[] = u"\nElle remplace celle du même nom.";
constexpr char16_t kNoRoom[] = u"Le terminal n'a pas assez de place pour la destination «\u00A0%s\u00A0».";
constexpr char16_t kCopyFailed[] = u"Impossible de copier %s sur le terminal.";
constexpr char16_t kDataFolder[] = u"\\Kalimo\\";
constexpr uint32_t kPiece = 8192;

// A missing program, or a directory at its path, means not installed. Otherwise an installed copy
// of this program's version or later counts as installed, and an older one leads to a new install.
bool IsInstalled() {
  const uint32_t attributes = platform::GetFileAttributes(platform::kInstalledProgram);
  if (attributes == platform::INVALID_FILE_ATTRIBUTES || (attributes & platform::FILE_ATTRIBUTE_DIRECTORY))
    return false;
  const uint64_t own = platform::ui::FileVersion(Utf8ToUtf16(platform::OwnProgramFile().string()));
  return platform::ui::FileVersion(platform::kInstalledProgram) >= own;
}

bool HasExtension(const fs::path& file, std::string_view extension) {
  return platform::EqualsNoCase(Utf8ToUtf16(file.extension().string()), Utf8ToUtf16(extension));
}

// The files of a destination beside its document: the document, its include files and its
// voice files (<CODE><name>.mp3), each with its size.
struct DestinationFiles {
  std::vector<fs::path> content, voices;
  uint64_t contentBytes = 0, voiceBytes = 0;
};

// Errors from the directory scan are ignored, so an unreadable folder gives empty lists. Every
// .inc file in the folder counts as content, whatever its name. A voice file's stem must be
// exactly two characters longer than the document's and end with its name, ignoring case: for
// "paris.klm", "FRparis.mp3" has a 7-character stem (5 + 2) and matches.
DestinationFiles ListDestination(const fs::path& document) {
  DestinationFiles files;
  const std::u16string name = Utf8ToUtf16(document.stem().string());
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(document.parent_path(), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::path& file = entry.path();
    const std::u16string stem = Utf8ToUtf16(file.stem().string());
    const uint64_t size = entry.file_size(ec);
    if (file == document || HasExtension(file, ".inc")) {
      files.content.push_back(file);
      files.contentBytes += size;
    } else if (HasExtension(file, ".mp3") && stem.size() == name.size() + 2 &&
               platform::EqualsNoCase(std::u16string_view(stem).substr(2), name)) {
      files.voices.push_back(file);
      files.voiceBytes += size;
    }
  }
  return files;
}

uint64_t FreeBytes(std::u16string_view root) {
  uint64_t free = 0;
  // A failed query gives 0, so that root counts as full.
  return platform::GetDiskFreeSpaceEx(root, &free, nullptr, nullptr) ? free : 0;
}

// The first storage card with room for `bytes`; empty when none has.
std::u16string CardWithRoom(uint64_t bytes) {
  std::u16string card;
  platform::FindData entry;
  const platform::HANDLE find = platform::FindFirstFile(u"\\*", &entry);
  if (find == platform::INVALID_HANDLE_VALUE) return card;
  // An entry counts as a card only when both the directory and the temporary attributes are set.
  constexpr uint32_t kCard = platform::FILE_ATTRIBUTE_DIRECTORY | platform::FILE_ATTRIBUTE_TEMPORARY;
  do {
    if ((entry.attributes & kCard) == kCard && FreeBytes(u"\\" + entry.name) > bytes) card = u"\\" + entry.name;
  } while (card.empty() && platform::FindNextFile(find, &entry));
  platform::FindClose(find);
  return card;
}

// Copies host files into a handheld folder, each written beside its target and swapped in.
bool CopyFiles(const std::vector<fs::path>& files, const std::u16string& folder) {
  // The folder tree is made before any file is opened, so an empty list still leaves the folder
  // behind.
  if (!platform::CreateDirectoryTree(folder)) return false;
  std::string piece(kPiece, '\0');
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    platform::FileReplacement target;
    if (!in || !target.Begin(folder + u"\\" + Utf8ToUtf16(file.filename().string()))) return false;
    // The last read may return fewer than kPiece bytes and set the end-of-file flags. Those bytes
    // are still written, and the loop then ends. An empty file writes nothing and commits an empty
    // target.
    while (in) {
      in.read(piece.data(), kPiece);
      const auto count = uint32_t(in.gcount());
      // End of file also sets failbit, so only bad() marks a real read error.
      if (in.bad() || (count && !target.Write(piece.data(), count))) return false;
    }
    if (!target.Commit()) return false;
  }
  return true;
}

}  // namespace

bool IsHostDocument(const std::string& word) {
  std::error_code ec;
  // The extension test ignores case. A path that cannot be examined counts as no document.
  return HasExtension(word, ".klm") && fs::is_regular_file(word, ec);
}

bool InstallKalimoIfMissing(const fs::path& image) {
  if (IsInstalled()) return true;
  const fs::path program = platform::OwnProgramFile();
  const fs::path payload = platform::PackagedPayload(program);
  std::error_code ec;
  // Without the payload folder the installer could not run, so this is reported before any window
  // opens.
  if (!fs::is_directory(payload, ec)) {
    ShowError(kNoPayload, Utf8ToUtf16(payload.string()).c_str(), 0);
    return false;
  }
  CInstallProgressDlg progress({(program.parent_path() / "kalimo-setup").string(), "--device", image.string(),
                                "/Silent", "/D", payload.string()});
  const intptr_t result = progress.Run();
  // A successful exit alone is not enough: the version check must now pass too, or the outcome
  // text is shown as the failure.
  if (result == platform::IDOK && IsInstalled()) return true;
  ShowError(kInstallFailed, progress.m_strOutcome.c_str(), 0);
  return false;
}

CopyOutcome CopyDestinationToHandheld(const fs::path& document, std::u16string* devicePath) {
  const std::u16string name = Utf8ToUtf16(document.stem().string());
  const std::u16string folder = kDataFolder + name;
  // Any existing entry at the folder's path, file or directory, adds the replacement note.
  const bool replaces = platform::GetFileAttributes(folder) != platform::INVALID_FILE_ATTRIBUTES;
  std::u16string question = platform::ui::FormatText(kConfirmCopy, name.c_str());
  if (replaces) question += kReplaces;
  if (platform::MessageBox(question, kApplicationTitle, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
      platform::IDYES)
    return CopyOutcome::kDeclined;

  const DestinationFiles files = ListDestination(document);
  const uint64_t mainFree = FreeBytes(u"\\");
  std::u16string voiceFolder = folder;
  // Comparisons use >=, so an exact fit counts as too little. Example: 3 MB of content, 10 MB of
  // voices and 12 MB free give 13 >= 12. A card with more than 10 MB free is sought, content stays
  // in main memory (3 < 12), and voices go to the card's \Kalimo\<name>. With no such card the
  // copy fails, even though the content alone would fit.
  if (files.contentBytes + files.voiceBytes >= mainFree) {
    const std::u16string card = CardWithRoom(files.voiceBytes);
    if (card.empty() || files.contentBytes >= mainFree) {
      ShowError(kNoRoom, name.c_str(), 0);
      return CopyOutcome::kFailed;
    }
    voiceFolder = card + folder;
  }
  if (!CopyFiles(files.content, folder) || !CopyFiles(files.voices, voiceFolder)) {
    // The error code is read right after the failing copy, before the message box can change it.
    const std::u16string reason = platform::FormatErrorMessage(platform::GetLastError());
    ShowError(std::u16string(kCopyFailed) + u"\n" + reason, Utf8ToUtf16(document.parent_path().string()).c_str(), 0);
    return CopyOutcome::kFailed;
  }
  // Voice files are looked for in main memory first: older ones left there would be played.
  if (voiceFolder != folder)
    for (const fs::path& voice : files.voices)
      platform::DeleteFile(folder + u"\\" + Utf8ToUtf16(voice.filename().string()));
  *devicePath = folder + u"\\" + Utf8ToUtf16(document.filename().string());
  return CopyOutcome::kCopied;
}
