// Inside of the DOM handles: the parsed tree they share and the way handles are made.
// Only the DOM's own sources include this file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml/dom.h"

namespace platform::xml {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};
using MallocBuffer = std::unique_ptr<char, FreeDeleter>;

struct DomTree {
  // The UTF-8 text the tree was parsed from in place, one or the other: encoded from UTF-16,
  // or taken over from the caller. Declared before doc, so that it outlives it.
  MallocBuffer buffer;
  std::string text;
  pugi::xml_document doc;
  // Kept on request: a copy of the UTF-8 text before parsing and the UTF-16 offset at
  // every kPositionStride bytes of it, to turn node offsets into UTF-16 offsets.
  std::string source;
  std::vector<uint32_t> checkpoints;
  static constexpr size_t kPositionStride = 4096;
};

struct DomListData {
  std::shared_ptr<const DomTree> tree;
  std::vector<std::pair<pugi::xml_node_struct*, pugi::xml_attribute_struct*>> items;
};

struct DomAccess {
  static DomNode MakeNode(const std::shared_ptr<const DomTree>& tree, pugi::xml_node node,
                          pugi::xml_attribute attr = {}) {
    DomNode result;
    if (!node) return result;
    result.tree_ = tree;
    result.node_ = node.internal_object();
    result.attr_ = attr.internal_object();
    return result;
  }
  static pugi::xml_node Node(const DomNode& n) { return pugi::xml_node(n.node_); }
  static pugi::xml_attribute Attr(const DomNode& n) { return pugi::xml_attribute(n.attr_); }
  static const std::shared_ptr<const DomTree>& Tree(const DomNode& n) { return n.tree_; }

  static DomNodeList MakeList(std::shared_ptr<const DomListData> data) {
    DomNodeList list;
    list.data_ = std::move(data);
    return list;
  }
  static DomAttributes MakeAttributes(const std::shared_ptr<const DomTree>& tree, pugi::xml_node element) {
    DomAttributes attributes;
    if (element.type() != pugi::node_element) return attributes;
    attributes.tree_ = tree;
    attributes.element_ = element.internal_object();
    return attributes;
  }
};

}  // namespace platform::xml
