// Editing a parsed document for the content tools: attributes of elements, and the text of
// a document or of a node's children written back as UTF-8 XML. The handheld never edits.
#pragma once

#include <string>
#include <string_view>

#include "platform/xml/dom.h"

namespace platform::xml {

// Sets (adds or replaces) an attribute of an element. False when the node is not an element.
bool SetAttribute(const DomNode& element, std::u16string_view name, std::u16string_view value);

// Removes an attribute of an element; true when the element no longer has it.
bool RemoveAttribute(const DomNode& element, std::u16string_view name);

// The node's children as UTF-8 XML, one node per line, indented by two blanks per level.
// For the document node this is the whole document; for an element it leaves out the
// element's own tags, so a fragment parsed inside a wrapping element comes back without it.
std::string SaveChildren(const DomNode& node);

}  // namespace platform::xml
