// Node lists and the attributes of an element.
#include "platform/core/text.h"
#include "platform/xml/dom_tree.h"

namespace platform::xml {

// A default list has no data, so its length is 0 and every item is empty.
long DomNodeList::length() const { return data_ ? static_cast<long>(data_->items.size()) : 0; }

DomNode DomNodeList::item(long index) const {
  if (index < 0 || index >= length()) return {};
  const auto& [node, attr] = data_->items[static_cast<size_t>(index)];
  return DomAccess::MakeNode(data_->tree, pugi::xml_node(node), pugi::xml_attribute(attr));
}

// Walks the attribute chain on each call, as item does up to its index, so reading all n items by
// index takes about n²/2 steps.
long DomAttributes::length() const {
  long count = 0;
  for (pugi::xml_attribute a = pugi::xml_node(element_).first_attribute(); a; a = a.next_attribute()) ++count;
  return count;
}

DomNode DomAttributes::item(long index) const {
  // Negative indexes and indexes past the last attribute give an empty handle.
  if (index < 0) return {};
  const pugi::xml_node element(element_);
  pugi::xml_attribute a = element.first_attribute();
  for (long i = 0; a && i < index; ++i) a = a.next_attribute();
  return a ? DomAccess::MakeNode(tree_, element, a) : DomNode{};
}

DomNode DomAttributes::getNamedItem(std::u16string_view name) const {
  const pugi::xml_node element(element_);
  // The UTF-8 name must match exactly, case included.
  const pugi::xml_attribute a = element.attribute(Utf16ToUtf8(name).c_str());
  return a ? DomAccess::MakeNode(tree_, element, a) : DomNode{};
}

}  // namespace platform::xml
