// A destination's document read as the handheld reads it (unscrambled, includes expanded,
// parsed), with the place in the source files of every part of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/content/content_trace.h"
#include "platform/xml/dom.h"
#include "tools/kalimo-content/voices/spoken_text.h"

// "beijing/Destinations.inc:12:5" for a handheld path "\beijing\Destinations.inc", line 12,
// column 5; only the file when the line is not known.
std::string DescribeLocation(const ContentLocation& where);

struct LanguageElement {
  platform::xml::DomNode element;  // FR, US, IT, SP or CN of a ligne
  ContentLocation where;
};

// What the voice says for a language element: its spoken form (attribute lecture) when it
// has one, else its text, cut into pieces (ReadSpokenLine). False with a message when the
// spoken form is not cut into the same pieces as the text.
bool ReadElementSpeech(const platform::xml::DomNode& element, SpokenLine* line, std::string* error);
// The spoken form of an element: its lecture attribute, empty when it has none.
std::u16string SpokenFormOf(const platform::xml::DomNode& element);

class DestinationDocument {
 public:
  // Reads folder\file of the mounted handheld. False with a message when it cannot be read
  // or parsed.
  bool Read(std::u16string_view folder, std::u16string_view file, std::string* error);

  // The language elements named code of every line of the phrasebook (the pages below the
  // contexte elements, at any depth), in document order. The address book is not spoken.
  std::vector<LanguageElement> PhrasebookElements(std::u16string_view code) const;
  // The words that say numbers, dates and times in the language (<voix><mots langue=code>).
  std::vector<LanguageElement> NumberWordElements(std::u16string_view code) const;
  // Everything the voice of the language says: the phrasebook's lines, then the number words.
  std::vector<LanguageElement> SpokenElements(std::u16string_view code) const;

  ContentLocation Locate(const platform::xml::DomNode& node) const;
  const platform::xml::DomDocument& document() const { return document_; }
  // The destination's name: the document's file name without its extension ("Beijing").
  const std::u16string& name() const { return name_; }
  const std::u16string& folder() const { return folder_; }

 private:
  platform::xml::DomDocument document_;
  ContentTrace trace_;
  std::u16string folder_;
  std::u16string name_;
};
