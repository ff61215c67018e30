// Attribute editing and UTF-8 output with pugixml's writer.
#include "platform/xml/dom_edit.h"

#include <sstream>

#include "platform/core/text.h"
#include "platform/xml/dom_tree.h"

namespace platform::xml {

namespace {

// Attribute handles report NODE_ATTRIBUTE, so they too give a null node and the edits below refuse
// them.
pugi::xml_node Element(const DomNode& node) {
  if (node.nodeType() != NODE_ELEMENT) return {};
  return DomAccess::Node(node);
}

}  // namespace

bool SetAttribute(const DomNode& element, std::u16string_view name, std::u16string_view value) {
  pugi::xml_node node = Element(element);
  if (!node) return false;
  const std::string key = Utf16ToUtf8(name);
  // An existing attribute keeps its place and gets the new value; a new one is appended after the
  // others.
  pugi::xml_attribute attr = node.attribute(key.c_str());
  if (!attr) attr = node.append_attribute(key.c_str());
  return attr && attr.set_value(Utf16ToUtf8(value).c_str());
}

bool RemoveAttribute(const DomNode& element, std::u16string_view name) {
  pugi::xml_node node = Element(element);
  if (!node) return false;
  const std::string key = Utf16ToUtf8(name);
  // An attribute that is absent already counts as removed.
  return !node.attribute(key.c_str()) || node.remove_attribute(key.c_str());
}

std::string SaveChildren(const DomNode& node) {
  pugi::xml_node parent = DomAccess::Node(node);
  // An attribute handle has no children to write and gives an empty string, as does an empty
  // handle.
  if (!parent || DomAccess::Attr(node)) return {};
  std::ostringstream out;
  const unsigned flags = pugi::format_indent;
  for (pugi::xml_node child : parent.children()) child.print(out, "  ", flags, pugi::encoding_utf8);
  return out.str();
}

}  // namespace platform::xml
