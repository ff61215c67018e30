#include "device/app/document_name.h"

#include "platform/core/text.h"

std::u16string DestinationKeyOf(std::u16string_view name) {
  return platform::AsciiLower(name.substr(0, name.find(u'.')));
}

DocumentName SplitDocumentName(std::u16string_view word, std::u16string_view dataFolder,
                               std::u16string_view extension) {
  DocumentName result{std::u16string(dataFolder), std::u16string(word), {}};
  const size_t slash = word.rfind(u'\\');
  const bool split = slash != std::u16string_view::npos && slash + 1 < word.size();
  if (split) {
    result.dataFolder = std::u16string(word.substr(0, slash));
    result.docFile = std::u16string(word.substr(slash + 1));
  }
  if (result.docFile.find(u'.') == std::u16string::npos) result.docFile += extension;
  result.destination = DestinationKeyOf(result.docFile);
  // A document inside its own destination folder (<data>\beijing\beijing.klm, as the
  // shell's open command passes it) keeps <data> as the data folder, where the vocabulary is.
  const size_t parent = result.dataFolder.rfind(u'\\');
  if (split && parent != std::u16string::npos &&
      platform::EqualsNoCase(std::u16string_view(result.dataFolder).substr(parent + 1), result.destination)) {
    result.dataFolder.resize(parent);
  }
  return result;
}
