/*
 * Implements the stats command. It mounts the folder of the given destination document, reads the
 * document by its file name and prints two Markdown tables on standard output. The first table has
 * one row per language voice. It counts phrasebook lines, lines with a son attribute and choice
 * groups, the last found the way the line reader finds them. It adds the address-book entries and
 * the voice file's duration and size from MeasureVoiceFile. PrintSituations then adds one row per
 * situation.
 */
#include "tools/kalimo-content/voices/stats_command.h"

#include <cstdio>
#include <filesystem>

#include "device/audio/sound_stream.h"
#include "device/content/document_access.h"
#include "platform/core/device_image.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/voices/destination_document.h"
#include "tools/kalimo-content/voices/son_value.h"
#include "tools/kalimo-content/voices/speech_synthesis.h"
#include "tools/kalimo-content/voices/voice_checks.h"

using platform::xml::DomNode;
using platform::xml::DomNodeList;

namespace {

constexpr const char* kStatsUsage =
    "usage: kalimo-content stats DESTINATION.klm\n"
    "  Prints, per language, the phrasebook's lines (and how many have a voice stretch), its\n"
    "  pages and choice groups, the address book's entries and the voice file's duration and size;\n"
    "  then, per situation, its lines on each side, its pages and its choice groups.\n";

// present stays false when the file cannot be opened or has no header with a bit rate; bytes may
// still be set then.
struct VoiceFileSize {
  bool present = false;
  uint32_t bytes = 0;
  int64_t ms = 0;  // as the player reckons it: size over bit rate
};

VoiceFileSize MeasureVoiceFile(std::u16string_view path) {
  using namespace platform;
  VoiceFileSize size;
  const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return size;
  XingRecord xing;
  MpegHeader header;
  size.bytes = GetFileSize(file);
  // The bitrate > 0 test keeps the division below from being by zero.
  if (FindReferenceHeader(file, &xing, &header) && header.bitrate > 0) {
    size.present = true;
    // Computed in double, so bytes * 1000 cannot wrap. With a bit rate of 32000, 120000 bytes give
    // 120000 * 1000 / 4000 = 30000 ms.
    size.ms = static_cast<int64_t>(size.bytes * 1000.0 / (header.bitrate * 0.125));
  }
  CloseHandle(file);
  return size;
}

// One row per situation: its lines on each side (follow-up pages included), its pages and
// the lines with a choice group (counted in French: validate makes every language agree).
void PrintSituations(const platform::xml::DomDocument& document) {
  std::printf("\n| # | situation | lines | traveller | local person | pages | choice groups |\n");
  std::printf("|---:|---|---:|---:|---:|---:|---:|\n");
  const DomNodeList contexts = document.selectNodes(u"/donnees/contexte");
  for (long i = 0; i < contexts.length(); ++i) {
    const DomNode contexte = contexts.item(i);
    // .//ligne finds lines at any depth, so the lines of follow-up pages are counted too.
    const DomNodeList lines = contexte.selectNodes(u".//ligne");
    int traveller = 0, groups = 0;
    for (long k = 0; k < lines.length(); ++k) {
      const DomNode line = lines.item(k);
      // A line directly under locuteur counts for the traveller. Every other line counts for the
      // local person, as lines minus traveller.
      if (line.parentNode().nodeName() == u"locuteur") ++traveller;
      std::u16string text;
      std::vector<std::u16string> alternatives;
      int position = 0;
      // A line without French text is still counted among the lines, but it cannot add a choice
      // group.
      if (!GetElementText(line.selectSingleNode(u"FR"), text)) continue;
      StripBraces(text);
      if (ExtractBracketList(text, alternatives, &position)) ++groups;
    }
    // The c_str results of temporaries stay valid until the end of the printf statement.
    std::printf("| %ld | %s | %ld | %d | %ld | %ld | %d |\n", i + 1,
                platform::Utf16ToUtf8(contexte.attributes().getNamedItem(u"titre").nodeValue()).c_str(), lines.length(),
                traveller, lines.length() - traveller, contexte.selectNodes(u".//page").length(), groups);
  }
}

}  // namespace

int RunStatsCommand(const std::vector<std::string>& arguments) {
  // Exactly one argument is accepted, and it must not start with '-'.
  if (arguments.size() != 1 || arguments[0].empty() || arguments[0][0] == '-') {
    // Only a lone --help or -h counts as a request for help: the usage then goes to stdout with
    // status 0. Any other misuse sends it to stderr with status 2.
    const bool help = arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h");
    std::fputs(kStatsUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  const std::filesystem::path path = arguments[0];
  std::string error;
  DestinationDocument document;
  // The parent folder, or "." for a bare file name, is mounted as the root, so the document is
  // read by its file name alone.
  if (!platform::MountHostFolder(path.parent_path().empty() ? "." : path.parent_path(), &error) ||
      !document.Read(u"", platform::Utf8ToUtf16(path.filename().string()), &error)) {
    std::fprintf(stderr, "kalimo-content stats: %s\n", error.c_str());
    return 1;
  }
  // Pages are counted once over the whole document, so every language's row shows the same number.
  const long pages = document.document().selectNodes(u"/donnees/contexte//page").length();
  std::printf(
      "| language | lines | lines spoken | pages | choice groups | address entries | voice file | duration | size |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---|---:|---:|\n");
  for (const LanguageVoice& voice : LanguageVoices()) {
    int lines = 0, spoken = 0, groups = 0;
    for (const LanguageElement& element : document.PhrasebookElements(voice.code)) {
      std::u16string text;
      // Elements without text are not counted at all.
      if (!GetElementText(element.element, text)) continue;
      ++lines;
      // Only the presence of son is counted; an empty value counts too.
      if (element.element.attributes().getNamedItem(u"son")) ++spoken;
      std::vector<std::u16string> alternatives;
      int position = 0;
      StripBraces(text);
      if (ExtractBracketList(text, alternatives, &position)) ++groups;
    }
    // The [nom] predicate keeps only the language elements of the guide's lines that have a nom
    // child.
    const long entries =
        document.document().selectNodes(u"/donnees/guide//ligne/" + std::u16string(voice.code) + u"[nom]").length();
    const std::u16string file = VoiceFilePath(document, voice.code);
    // A missing or unreadable file shows "missing" as its duration and an empty size.
    const VoiceFileSize size = MeasureVoiceFile(file);
    std::printf("| %s | %d | %d | %ld | %d | %ld | %s | %s | %s |\n", platform::Utf16ToUtf8(voice.code).c_str(), lines,
                spoken, pages, groups, entries, DescribeLocation({file, 0, 0}).c_str(),
                size.present ? platform::Utf16ToUtf8(FormatSonTime(size.ms)).c_str() : "missing",
                size.present ? (std::to_string(size.bytes / 1024) + " KB").c_str() : "");
  }
  PrintSituations(document.document());
  return 0;
}
