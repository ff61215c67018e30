// Labels of the user interface from the vocabulary document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xml/dom.h"

// The text of //vocabulaire/<key>/<code of language>, untrimmed. False with an empty label
// when the key, its language element or the language's code is missing, or when the key
// is not an element name.
bool LookupVocabulary(const platform::xml::DomDocument& vocabulary, int language, std::u16string_view key,
                      std::u16string& label);

// Exactly `count` names from a comma-separated label, each trimmed; when the label has
// fewer, its last name fills the rest.
void SplitNameList(std::u16string_view label, std::u16string* names, size_t count);
