/*
 * Reads a destination's document through ReadContentFile and parses it into a DOM. A ContentTrace
 * kept alongside maps offsets in the expanded text back to the source files. Read must succeed
 * before the element queries or Locate are used, since both depend on document_ and trace_. The
 * queries pair each selected node with its source location, and ReadElementSpeech chooses between
 * an element's text and its lecture attribute.
 */
#include "tools/kalimo-content/voices/destination_document.h"

#include <algorithm>
#include <filesystem>

#include "device/content/content_file.h"
#include "device/content/document_access.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"

using platform::xml::DomNode;
using platform::xml::DomNodeList;

std::string DescribeLocation(const ContentLocation& where) {
  // The handheld compares names without regard to case: name the files as they stand on
  // the mounted folder, when it is still mounted.
  const std::filesystem::path root = platform::HostPathOf(u"\\");
  const std::filesystem::path host = where.file.empty() ? std::filesystem::path() : platform::HostPathOf(where.file);
  std::string path;
  const std::filesystem::path relative = host.empty() ? host : host.lexically_relative(root);
  // A file outside the mounted root, or no root at all, gives an empty path or one starting with
  // "..". The handheld path is then shown instead, with its leading backslash dropped and slashes
  // turned forward: "\beijing\Destinations.inc" becomes "beijing/Destinations.inc".
  if (!root.empty() && !relative.empty() && *relative.begin() != "..") {
    path = relative.generic_string();
  } else {
    path = platform::Utf16ToUtf8(where.file);
    if (!path.empty() && path[0] == '\\') path.erase(0, 1);
    std::replace(path.begin(), path.end(), '\\', '/');
  }
  if (where.line == 0) return path;
  return path + ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
}

bool DestinationDocument::Read(std::u16string_view folder, std::u16string_view file, std::string* error) {
  folder_ = folder;
  // Only the last dot ends the name: "Beijing.klm" gives "Beijing", and a file without a dot is
  // named whole.
  const size_t dot = file.rfind(u'.');
  name_ = file.substr(0, dot == std::u16string_view::npos ? file.size() : dot);
  std::u16string text;
  // Reset so that a second Read keeps none of the problems or offsets of the first.
  trace_ = ContentTrace();
  const std::string shown = DescribeLocation({std::u16string(folder) + u"\\" + std::u16string(file), 0, 0});
  if (ReadContentFile(folder, file, text, &trace_) < 0) {
    *error = shown + ": cannot be read with its include files";
    for (const ContentProblem& problem : trace_.problems())
      *error += "\n  " + DescribeLocation(problem.where) + ": " + platform::Utf16ToUtf8(problem.name);
    return false;
  }
  // The parser's file position is an offset in the expanded text, which the trace turns back into
  // a place in the include file holding it.
  if (!platform::xml::CreateDomDocument(&document_) || !document_.loadXML(text, true)) {
    const auto& parseError = document_.parseError();
    *error = DescribeLocation(trace_.Locate(static_cast<size_t>(parseError.filepos))) + ": " +
             platform::Utf16ToUtf8(parseError.reason);
    return false;
  }
  return true;
}

namespace {

std::vector<LanguageElement> SelectElements(const DestinationDocument& document, const std::u16string& path) {
  std::vector<LanguageElement> elements;
  const DomNodeList list = document.document().selectNodes(path);
  for (long i = 0; i < list.length(); ++i) {
    const DomNode element = list.item(i);
    elements.push_back({element, document.Locate(element)});
  }
  return elements;
}

}  // namespace

std::vector<LanguageElement> DestinationDocument::PhrasebookElements(std::u16string_view code) const {
  // "//" finds ligne elements at any depth below each contexte, and code names the child element
  // to take.
  return SelectElements(*this, u"/donnees/contexte//ligne/" + std::u16string(code));
}

std::vector<LanguageElement> DestinationDocument::NumberWordElements(std::u16string_view code) const {
  return SelectElements(*this, u"/donnees/voix/mots[@langue='" + std::u16string(code) + u"']/mot");
}

std::vector<LanguageElement> DestinationDocument::SpokenElements(std::u16string_view code) const {
  std::vector<LanguageElement> elements = PhrasebookElements(code);
  for (LanguageElement& word : NumberWordElements(code)) elements.push_back(std::move(word));
  return elements;
}

ContentLocation DestinationDocument::Locate(const DomNode& node) const {
  const long offset = node.sourceOffset();
  // A node with no source offset (negative) gets an empty location instead of a trace lookup.
  return offset < 0 ? ContentLocation{} : trace_.Locate(static_cast<size_t>(offset));
}

std::u16string SpokenFormOf(const DomNode& element) {
  // Rows are written "\n" as in the text.
  return ExpandLineBreaks(element.attributes().getNamedItem(u"lecture").nodeValue());
}

bool ReadElementSpeech(const DomNode& element, SpokenLine* line, std::string* error) {
  std::u16string text;
  GetElementText(element, text);
  *line = ReadSpokenLine(text);
  const std::u16string spoken = SpokenFormOf(element);
  // With no lecture attribute, the text's own pieces are what is said.
  if (spoken.empty()) return true;
  const SpokenLine spokenLine = ReadSpokenLine(spoken);
  const std::string difference = ShapeDifference(*line, spokenLine);
  // On a mismatch, line keeps the pieces of the text and only the difference is reported.
  if (!difference.empty()) {
    *error = "the spoken form (lecture) is not cut as the text: " + difference;
    return false;
  }
  *line = spokenLine;
  return true;
}
