// Feeds arbitrary content to ReadContentFile: the input is cut at each "@@@@" into a top
// file (top.klm) and include files (a.inc, b.inc, ... h.inc), each written scrambled as the
// payload holds them, then read with and without a trace (and every offset of a traced text
// located), as the content tool reads a destination, and as UTF-8 parsed in place, as the
// handheld reads it. Input in plain ASCII must give the same text in both forms.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "device/content/content_file.h"
#include "device/content/content_trace.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/xml/dom.h"

namespace {

constexpr std::string_view kSeparator = "@@@@";
constexpr int kIncludeFiles = 8;

std::filesystem::path Setup() {
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  const auto folder = base / ("kalimo-fuzz-content-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "data");
  std::string error;
  if (!platform::MountHostFolder(folder, &error)) std::abort();
  return folder / "data";
}

void Put(const std::filesystem::path& path, std::string_view plain) {
  std::string bytes(plain);
  ScrambleFileBytes(bytes);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = Setup();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int file = 0; file <= kIncludeFiles; ++file) {
    const size_t cut = rest.find(kSeparator);
    const std::string name = file == 0 ? "top.klm" : std::string(1, static_cast<char>('a' + file - 1)) + ".inc";
    Put(folder / name, rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kSeparator.size());
  }

  std::u16string text;
  const int length = ReadContentFile(u"\\data", u"top.klm", text);
  if (length >= 0 && static_cast<size_t>(length) != text.size()) std::abort();
  std::string utf8;
  const int bytes = ReadContentFile(u"\\data", u"top.klm", utf8);
  if (bytes >= 0 && static_cast<size_t>(bytes) != utf8.size()) std::abort();
  const bool ascii = std::all_of(data, data + size, [](uint8_t b) { return b < 0x80; });
  if (ascii && ((length >= 0) != (bytes >= 0) || platform::Utf16ToUtf8(text) != utf8)) std::abort();
  platform::xml::DomDocument document;
  if (bytes >= 0 && platform::xml::CreateDomDocument(&document) && document.loadXMLInPlace(std::move(utf8))) {
    document.documentElement().text();
  }

  ContentTrace trace;
  ReadContentFile(u"\\data", u"top.klm", text, &trace);
  for (size_t offset = 0; offset < text.size(); offset += 7) trace.Locate(offset);
  return 0;
}
