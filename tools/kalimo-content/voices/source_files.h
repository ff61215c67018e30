// The content files of a destination, each parsed on its own (include directives stay
// comments), so that attributes can be written into the file an element came from and the
// file written back, scrambled, with its include structure unchanged.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "device/content/content_trace.h"
#include "platform/xml/dom.h"

class SourceFiles {
 public:
  // The element of a file of the mounted handheld that starts at `where` (a place given by
  // DestinationDocument::Locate). Empty, with a message, when the file cannot be read or
  // parsed or has no element there.
  platform::xml::DomNode ElementAt(const ContentLocation& where, std::string* error);

  // Writes every file that was changed, scrambled, in place.
  bool SaveChanged(std::string* error);

  // Marks the file that holds an element given by ElementAt as changed.
  void MarkChanged(const std::u16string& file);

 private:
  struct File {
    std::u16string path;
    bool changed = false;
    platform::xml::DomDocument document;
    platform::xml::DomNode content;  // the document node, or the element wrapping a fragment
    std::map<std::pair<size_t, size_t>, platform::xml::DomNode> elements;  // by line and column
  };
  bool Load(const std::u16string& path, File* file, std::string* error);

  std::map<std::u16string, File> files_;  // by path in lower case
};

// The bytes of a content file of the mounted handheld, unscrambled and decoded (its include
// directives not expanded). False when it cannot be read.
bool ReadDecodedFile(std::u16string_view path, std::u16string* text);

// Writes text to a content file of the mounted handheld, UTF-8 encoded and scrambled.
bool WriteScrambledFile(std::u16string_view path, const std::string& utf8, std::string* error);
