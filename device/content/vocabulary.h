// Labels of the user interface from the vocabulary document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/xml/dom.h"

// The labels of a vocabulary document by key and language, built once so that a lookup
// takes the same time whatever the vocabulary's size.
class VocabularyIndex {
 public:
  explicit VocabularyIndex(const platform::xml::DomDocument& vocabulary);
  // As LookupVocabulary.
  bool Lookup(int language, std::u16string_view key, std::u16string& label) const;
  // True when built from the tree the document holds now.
  bool IsOf(const platform::xml::DomDocument& vocabulary) const { return vocabulary.documentNode() == root_; }

 private:
  platform::xml::DomNode root_;                                        // keeps the indexed tree alive
  std::unordered_map<std::u16string, platform::xml::DomNode> labels_;  // "key/code"
};

// The text of //vocabulaire/<key>/<code of language>, untrimmed. False with an empty label
// when the key, its language element or the language's code is missing, or when the key
// is not an element name. Looks up an index of the document, built on the first lookup
// after the document was loaded.
bool LookupVocabulary(const platform::xml::DomDocument& vocabulary, int language, std::u16string_view key,
                      std::u16string& label);

// Exactly `count` names from a comma-separated label, each trimmed; when the label has
// fewer, its last name fills the rest.
void SplitNameList(std::u16string_view label, std::u16string* names, size_t count);
