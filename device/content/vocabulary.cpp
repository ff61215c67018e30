#include "device/content/vocabulary.h"

#include "device/content/languages.h"
#include "platform/core/text.h"

namespace {

// Keys come from content: only an element name may go into the path, so that a key cannot
// change what the path selects (an empty key, "*", "a/..").
bool IsElementName(std::u16string_view key) {
  if (key.empty()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const char16_t c = key[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
    const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    if (!letter && (i == 0 || !other)) return false;
  }
  return true;
}

}  // namespace

bool LookupVocabulary(const platform::xml::DomDocument& vocabulary, int language, std::u16string_view key,
                      std::u16string& label) {
  label.clear();
  const std::u16string code = GetLanguageCode(language);
  if (code.empty() || !IsElementName(key)) return false;
  std::u16string path = u"//vocabulaire/";
  path += key;
  path += u'/';
  path += code;
  const platform::xml::DomNode node = vocabulary.selectSingleNode(path);
  if (!node) return false;
  label = node.text();
  return true;
}

void SplitNameList(std::u16string_view label, std::u16string* names, size_t count) {
  std::u16string_view rest = label;
  for (size_t i = 0; i < count; ++i) {
    const std::u16string_view piece = rest.substr(0, rest.find(u','));
    if (piece.size() < rest.size()) rest.remove_prefix(piece.size() + 1);
    names[i] = platform::Trim(piece);
  }
}
