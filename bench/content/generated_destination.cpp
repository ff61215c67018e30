/*
 * Writes a synthetic destination, every file scrambled: six categories sit in the top document,
 * six are pulled in through two levels of include files, and twenty address-book entries each come
 * from an include file of their own. Both entry points size one 100-line category, either by its
 * bytes or by its lines, and scale from that to the number of lines per category.
 */
#include "generated_destination.h"

#include <fstream>
#include <string>

#include "device/content/content_file.h"

namespace {

// One line in the five languages, with voice stretches; every tenth line opens a
// follow-up page of its own (two levels at most).
std::string Line(int n, int depth) {
  const std::string k = std::to_string(n);
  std::string line = "<ligne>\n";
  // The voice stretch depends on the last digit of n: for n = 37 it is "0:07.120-0:07.980".
  line += "  <FR son=\"0:0" + std::to_string(n % 10) + ".120-0:0" + std::to_string(n % 10) +
          ".980\">Je voudrais r\xC3\xA9server une chambre {formelle} pour [deux, trois, quatre] personnes n\xC2\xB0" +
          k + "...</FR>\n";
  line +=
      "  <US son=\"1:01.5-1:02.7\">I would like to book a room for [two, three, four] people no. " + k + "...</US>\n";
  line +=
      "  <IT son=\"2:10-2:11.300\">Vorrei prenotare una camera per [due, tre, quattro] persone n. " + k + "...</IT>\n";
  line += "  <SP son=\"3:00.5-3:01.500\">Quisiera reservar una habitaci\xC3\xB3n para [dos, tres, cuatro] personas n." +
          k + "...</SP>\n";
  line +=
      "  <CN son=\"4:00-4:01\">\xE6\x88\x91\xE6\x83\xB3\xE9\xA2\x84\xE8\xAE\xA2\xE4\xB8\x80\xE4\xB8\xAA[\xE4\xB8\xA4,"
      "\xE4\xB8\x89,\xE5\x9B\x9B]\xE4\xBA\xBA\xE7\x9A\x84\xE6\x88\xBF\xE9\x97\xB4" +
      k + "...</CN>\n";
  if (n % 10 == 0 && depth < 2) {
    line += "  <page><locuteur>\n";
    for (int i = 1; i <= 5; ++i) line += Line(n * 10 + i, depth + 1);
    line += "  </locuteur></page>\n";
  }
  return line + "</ligne>\n";
}

std::string Contexte(int index, int lines) {
  std::string text =
      "<contexte titre=\"t" + std::to_string(index) + "\" locuteur=\"client\" interlocuteur=\"serveur\">\n";
  text += "<page tri=\"1\"><locuteur>\n";
  for (int i = 0; i < lines; ++i) text += Line(index * 1000 + i, 0);
  text += "</locuteur><interlocuteur>\n";
  // The other side's lines start at depth 1, so every tenth of them still opens one follow-up
  // page.
  for (int i = 0; i < lines / 4; ++i) text += Line(index * 1000 + 500 + i, 1);
  return text + "</interlocuteur></page></contexte>\n";
}

// Returns the size of the plain text, taken before ScrambleFileBytes changes the string in place.
size_t Write(const std::filesystem::path& path, std::string plain) {
  const size_t size = plain.size();
  ScrambleFileBytes(plain);
  std::ofstream(path, std::ios::binary) << plain;
  return size;
}

// Twelve categories of `lines` top-level lines each on the speaking side (and a quarter as
// many on the other): six in the document, six in include files of a second level pulled
// in by one first-level file each.
size_t WriteCategories(const std::filesystem::path& folder, int lines) {
  const std::filesystem::path dest = folder / "beijing";
  std::filesystem::create_directories(dest);
  size_t written = 0;
  std::string top = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<donnees langue=\"CN\">\n";
  for (int c = 1; c <= 6; ++c) top += Contexte(c, lines);
  for (int c = 7; c <= 12; ++c) {
    // PartN.inc holds only a comment and the include of PartNa.inc, which holds the category, so
    // these six categories lie two include levels down.
    const std::string part = "Part" + std::to_string(c);
    top += "<!--include \"" + part + "\" -->\n";
    written += Write(dest / (part + ".inc"),
                     "<!-- section " + std::to_string(c) + " -->\n<!--include \"" + part + "a\" -->\n");
    written += Write(dest / (part + "a.inc"), Contexte(c, lines));
  }
  top += "<guide><page tri=\"1\"><locuteur>\n";
  for (int r = 1; r <= 20; ++r) {
    const std::string name = "Restaurants" + std::to_string(r);
    top += "<!--include \"" + name + "\" -->\n";
    written += Write(dest / (name + ".inc"), Line(r, 1));
  }
  top += "</locuteur></page></guide>\n</donnees>\n";
  return written + Write(dest / "beijing.klm", top);
}

// Searches again from at + 1, so overlapping occurrences are counted too.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

size_t WriteGeneratedDestination(const std::filesystem::path& folder, size_t targetBytes) {
  // The bytes of one 100-line category set the scale. If it took 100,000 bytes, a 5 MiB target
  // would give 5,242,880 × 100 / 1,200,000 = 436 lines per category. The address book and the
  // include wrappers are not counted, hence "about".
  const size_t perHundredLines = Contexte(1, 100).size();
  return WriteCategories(folder, static_cast<int>(targetBytes * 100 / (12 * perHundredLines)));
}

size_t WriteGeneratedDestinationOfLines(const std::filesystem::path& folder, size_t lineCount) {
  // Counts every <ligne>, those on follow-up pages included. At 150 per hundred lines, 100,000
  // lines give 100,000 × 100 / 1,800 = 5,555 per category.
  const size_t perHundredLines = Count(Contexte(1, 100), "<ligne>");
  return WriteCategories(folder, static_cast<int>(lineCount * 100 / (12 * perHundredLines)));
}
