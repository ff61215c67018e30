#include "device/content/vocabulary.h"

#include <mutex>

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

VocabularyIndex::VocabularyIndex(const platform::xml::DomDocument& vocabulary) : root_(vocabulary.documentNode()) {
  // Every language element of every key, in document order: the first one of a key and
  // code is the one the path //vocabulaire/<key>/<code> selects.
  const platform::xml::DomNodeList elements = vocabulary.selectNodes(u"//vocabulaire/*/*");
  labels_.reserve(static_cast<size_t>(elements.length()));
  for (long i = 0; i < elements.length(); ++i) {
    const platform::xml::DomNode element = elements.item(i);
    labels_.emplace(element.parentNode().nodeName() + u'/' + element.nodeName(), element);
  }
}

bool VocabularyIndex::Lookup(int language, std::u16string_view key, std::u16string& label) const {
  label.clear();
  const std::u16string code = GetLanguageCode(language);
  if (code.empty() || !IsElementName(key)) return false;
  std::u16string name(key);
  name += u'/';
  name += code;
  const auto found = labels_.find(name);
  if (found == labels_.end()) return false;
  label = found->second.text();
  return true;
}

bool LookupVocabulary(const platform::xml::DomDocument& vocabulary, int language, std::u16string_view key,
                      std::u16string& label) {
  // The index of the last vocabulary looked up; it holds that document's tree, so a
  // document loaded since (a new tree) is always told apart and indexed afresh.
  static std::mutex mutex;
  static std::shared_ptr<const VocabularyIndex> last;
  std::shared_ptr<const VocabularyIndex> index;
  {
    std::lock_guard lock(mutex);
    if (!last || !last->IsOf(vocabulary)) last = std::make_shared<const VocabularyIndex>(vocabulary);
    index = last;
  }
  return index->Lookup(language, key, label);
}

void SplitNameList(std::u16string_view label, std::u16string* names, size_t count) {
  std::u16string_view rest = label;
  for (size_t i = 0; i < count; ++i) {
    const std::u16string_view piece = rest.substr(0, rest.find(u','));
    if (piece.size() < rest.size()) rest.remove_prefix(piece.size() + 1);
    names[i] = platform::Trim(piece);
  }
}
