/*
 * Loads content files one at a time into DOM documents, with each element indexed by the line and
 * column where it starts, and writes changed files back. ElementAt loads a file the first time it
 * is needed and finds an element by place. The caller then edits the element and calls
 * MarkChanged, and SaveChanged serialises every changed file and writes it scrambled. A file not
 * ending in .klm is parsed wrapped in a fragment element on the same line. Offsets are moved back
 * by the wrapper's length, so places match the file as stored.
 */
#include "tools/kalimo-content/voices/source_files.h"

#include <fstream>
#include <iterator>

#include "device/content/content_file.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/xml/dom_edit.h"
#include "tools/kalimo-content/voices/destination_document.h"

using platform::xml::DomNode;
using platform::xml::DomNodeList;

namespace {

// A fragment (an include file) is parsed inside this element, on the same lines.
constexpr std::u16string_view kWrapperOpen = u"<kalimo-fragment>";
constexpr std::u16string_view kWrapperClose = u"</kalimo-fragment>";

// Compared without case; a name that is only ".klm" does not count as a document.
bool IsDocument(std::u16string_view path) {
  return path.size() > 4 && platform::EqualsNoCase(path.substr(path.size() - 4), u".klm");
}

}  // namespace

bool ReadDecodedFile(std::u16string_view path, std::u16string* text) {
  // HostPathOf maps the handheld's path to a path on this machine.
  std::ifstream in(platform::HostPathOf(path), std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only bad() means a read error; hitting end of file is how the whole-file read ends.
  if (in.bad()) return false;
  // The raw bytes go through ScrambleFileBytes before UTF-8 decoding, as WriteScrambledFile passes
  // text through it before writing.
  ScrambleFileBytes(bytes);
  text->clear();
  DecodeUtf8(*text, bytes.c_str(), bytes.size());
  return true;
}

bool WriteScrambledFile(std::u16string_view path, const std::string& utf8, std::string* error) {
  std::string bytes = utf8;
  ScrambleFileBytes(bytes);
  const auto host = platform::HostPathOf(path);
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, so a failed flush also counts; an empty host path is reported the same
  // way.
  if (host.empty() || !out) {
    *error = DescribeLocation({std::u16string(path), 0, 0}) + ": cannot be written";
    return false;
  }
  return true;
}

bool SourceFiles::Load(const std::u16string& path, File* file, std::string* error) {
  const std::string shown = DescribeLocation({path, 0, 0});
  std::u16string text;
  if (!ReadDecodedFile(path, &text)) {
    *error = shown + ": cannot be read";
    return false;
  }
  const bool document = IsDocument(path);
  // For a fragment, every offset in the parsed text is too large by the 17 code units of the
  // opening wrapper.
  const size_t shift = document ? 0 : kWrapperOpen.size();
  std::u16string parsed = document ? text : std::u16string(kWrapperOpen) + text + std::u16string(kWrapperClose);
  if (!platform::xml::CreateDomDocument(&file->document) || !file->document.loadXML(parsed, true)) {
    *error = shown + ": " + platform::Utf16ToUtf8(file->document.parseError().reason);
    return false;
  }
  // For a fragment this is the wrapper element, so SaveChildren later writes only what the file
  // itself held.
  file->content = document ? file->document.documentNode() : file->document.documentElement();
  // Lines and columns as the trace of the expanded text counts them.
  ContentTrace lines;
  // A trace of this one file, unexpanded, so Locate turns an offset in `text` into its line and
  // column.
  lines.SetSpans({{0, lines.AddFile(path, text), 0}});
  const DomNodeList all = file->content.selectNodes(u".//*");
  for (long i = 0; i < all.length(); ++i) {
    const DomNode element = all.item(i);
    const long offset = element.sourceOffset();
    // Offsets before the shift belong to the wrapper element itself, which is not in the file.
    if (offset < static_cast<long>(shift)) continue;
    const ContentLocation where = lines.Locate(static_cast<size_t>(offset) - shift);
    file->elements[{where.line, where.column}] = element;
  }
  return true;
}

DomNode SourceFiles::ElementAt(const ContentLocation& where, std::string* error) {
  // Lower-cased, so two paths that differ only in ASCII case share one loaded file and one set of
  // edits.
  const std::u16string key = platform::AsciiLower(where.file);
  auto it = files_.find(key);
  if (it == files_.end()) {
    File file;
    file.path = where.file;
    // A file that fails to load is not stored, so a later call tries to read it again.
    if (!Load(where.file, &file, error)) return {};
    it = files_.emplace(key, std::move(file)).first;
  }
  const auto found = it->second.elements.find({where.line, where.column});
  if (found == it->second.elements.end()) {
    *error = DescribeLocation(where) + ": no element starts here in the file itself";
    return {};
  }
  return found->second;
}

void SourceFiles::MarkChanged(const std::u16string& file) {
  const auto it = files_.find(platform::AsciiLower(file));
  // A file that was never loaded through ElementAt is ignored.
  if (it != files_.end()) it->second.changed = true;
}

bool SourceFiles::SaveChanged(std::string* error) {
  // Stops at the first file that cannot be written; files already written stay written and are no
  // longer marked.
  for (auto& [key, file] : files_) {
    if (!file.changed) continue;
    if (!WriteScrambledFile(file.path, platform::xml::SaveChildren(file.content), error)) return false;
    file.changed = false;
  }
  return true;
}
