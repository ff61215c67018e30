// Node accessors and XPath selections.
#include <cstring>
#include <exception>

#include "platform/core/text.h"
#include "platform/xml/dom_tree.h"
#include "platform/xml/parser_text.h"

namespace platform::xml {

namespace {

std::u16string Wide(const char* utf8) { return Utf8ToUtf16(utf8); }

// Visits the descendants of root in document order. pugixml's own walk steps from node to
// node inside the library: one call per node here instead of one per step.
template <typename Visit>
void ForEachDescendant(pugi::xml_node root, Visit visit) {
  // pugixml's traverse reports the descendants but not root itself. Walker keeps a reference to
  // visit, which lives until traverse returns, and returns true so the walk never stops early.
  struct Walker : pugi::xml_tree_walker {
    explicit Walker(Visit& v) : visit(v) {}
    bool for_each(pugi::xml_node& node) override {
      visit(node);
      return true;
    }
    Visit& visit;
  } walker(visit);
  root.traverse(walker);
}

// Only these make up text(); comments and processing instructions are left out.
bool IsTextual(pugi::xml_node_type type) { return type == pugi::node_pcdata || type == pugi::node_cdata; }

pugi::xpath_node Context(const DomNode& node) {
  const pugi::xml_attribute attr = DomAccess::Attr(node);
  // An attribute is passed together with its element, so a relative path such as .. leads from the
  // attribute to that element.
  return attr ? pugi::xpath_node(attr, DomAccess::Node(node)) : pugi::xpath_node(DomAccess::Node(node));
}

// Compiles an expression that gives nodes; false for anything else, invalid XPath included.
bool Compile(std::u16string_view xpath, std::unique_ptr<pugi::xpath_query>* query) {
  try {
    *query = std::make_unique<pugi::xpath_query>(Utf16ToUtf8(xpath).c_str());
    // Invalid XPath ends either in the catch below or in a query whose type is not a node set;
    // queries that give a number, string or boolean, such as count(a), are refused too.
    return (*query)->return_type() == pugi::xpath_type_node_set;
  } catch (const std::exception&) {
    return false;
  }
}

std::shared_ptr<DomListData> NewList(const DomNode& owner) {
  auto data = std::make_shared<DomListData>();
  // The list shares the owner's tree, which keeps the raw node pointers in its items alive.
  data->tree = DomAccess::Tree(owner);
  return data;
}

}  // namespace

// Compares raw pointers only: equal handles name the same node and the same attribute, and all
// empty handles are equal.
bool DomNode::operator==(const DomNode& other) const { return node_ == other.node_ && attr_ == other.attr_; }

std::u16string DomNode::nodeName() const {
  if (attr_) return Wide(DomAccess::Attr(*this).name());
  const pugi::xml_node node = DomAccess::Node(*this);
  switch (node.type()) {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration: return Wide(node.name());
    case pugi::node_pcdata: return u"#text";
    case pugi::node_cdata: return u"#cdata-section";
    case pugi::node_comment: return u"#comment";
    case pugi::node_document: return u"#document";
    // Declarations give their name like PIs do; a doctype or an empty handle gives an empty name.
    default: return {};
  }
}

DomNodeType DomNode::nodeType() const {
  if (attr_) return NODE_ATTRIBUTE;
  switch (DomAccess::Node(*this).type()) {
    case pugi::node_element: return NODE_ELEMENT;
    case pugi::node_pcdata: return NODE_TEXT;
    case pugi::node_cdata: return NODE_CDATA_SECTION;
    case pugi::node_pi:
    // The XML declaration is reported as a processing instruction.
    case pugi::node_declaration: return NODE_PROCESSING_INSTRUCTION;
    case pugi::node_comment: return NODE_COMMENT;
    case pugi::node_document: return NODE_DOCUMENT;
    case pugi::node_doctype: return NODE_DOCUMENT_TYPE;
    default: return NODE_INVALID;
  }
}

std::u16string DomNode::nodeValue() const {
  std::u16string out;
  nodeValue(out);
  return out;
}

// Fills a caller's string, so its capacity can be reused across calls.
void DomNode::nodeValue(std::u16string& out) const {
  out.clear();
  if (attr_) return AppendUtf8AsUtf16(DomAccess::Attr(*this).value(), out);
  const pugi::xml_node node = DomAccess::Node(*this);
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: return AppendUtf8AsUtf16(node.value(), out);
    // Elements, the document node, declarations and doctypes have no value here.
    default: return;
  }
}

std::u16string DomNode::text() const {
  std::u16string out;
  text(out);
  return out;
}

void DomNode::text(std::u16string& out) const {
  out.clear();
  const pugi::xml_node node = DomAccess::Node(*this);
  // Attributes and leaf nodes give their own value. Elements and the document join their pcdata
  // and CDATA descendants in document order, so <a>x<!--c--><b>y</b><![CDATA[z]]></a> gives xyz.
  if (attr_ || (node && node.type() != pugi::node_element && node.type() != pugi::node_document)) {
    nodeValue(out);
    return;
  }
  ForEachDescendant(node, [&](pugi::xml_node n) {
    if (IsTextual(n.type())) AppendUtf8AsUtf16(n.value(), out);
  });
}

DomAttributes DomNode::attributes() const {
  // An attribute has no attributes of its own; other nodes that are not elements get an empty set
  // from MakeAttributes.
  if (attr_) return {};
  return DomAccess::MakeAttributes(tree_, DomAccess::Node(*this));
}

DomNodeList DomNode::childNodes() const {
  if (!node_) return {};
  auto data = NewList(*this);
  // The list is a snapshot taken at this call; an attribute handle gets a list of length 0.
  if (!attr_) {
    for (pugi::xml_node child : DomAccess::Node(*this).children())
      data->items.emplace_back(child.internal_object(), nullptr);
  }
  return DomAccess::MakeList(std::move(data));
}

DomNode DomNode::parentNode() const {
  // Attribute handles have no parent or siblings here, and a null result becomes an empty handle
  // in MakeNode.
  if (attr_) return {};
  return DomAccess::MakeNode(tree_, DomAccess::Node(*this).parent());
}

DomNode DomNode::previousSibling() const {
  if (attr_) return {};
  return DomAccess::MakeNode(tree_, DomAccess::Node(*this).previous_sibling());
}

DomNode DomNode::firstChild() const {
  if (attr_) return {};
  return DomAccess::MakeNode(tree_, DomAccess::Node(*this).first_child());
}

DomNode DomNode::nextSibling() const {
  if (attr_) return {};
  return DomAccess::MakeNode(tree_, DomAccess::Node(*this).next_sibling());
}

DomNode DomNode::selectSingleNode(std::u16string_view xpath) const {
  std::unique_ptr<pugi::xpath_query> query;
  if (!node_ || !Compile(xpath, &query)) return {};
  try {
    const pugi::xpath_node found = query->evaluate_node(Context(*this));
    // evaluate_node gives the first match in document order; an attribute match becomes its
    // element plus the attribute.
    return DomAccess::MakeNode(tree_, found.attribute() ? found.parent() : found.node(), found.attribute());
  } catch (const std::exception&) {
    return {};
  }
}

DomNodeList DomNode::selectNodes(std::u16string_view xpath) const {
  std::unique_ptr<pugi::xpath_query> query;
  if (!node_ || !Compile(xpath, &query)) return {};
  try {
    pugi::xpath_node_set found = query->evaluate_node_set(Context(*this));
    // Puts the set in document order, which it need not have after evaluation.
    found.sort();
    auto data = NewList(*this);
    data->items.reserve(found.size());
    for (const pugi::xpath_node& n : found) {
      if (n.attribute()) {
        data->items.emplace_back(n.parent().internal_object(), n.attribute().internal_object());
      } else {
        data->items.emplace_back(n.node().internal_object(), nullptr);
      }
    }
    return DomAccess::MakeList(std::move(data));
  } catch (const std::exception&) {
    return {};
  }
}

DomNodeList DomNode::getElementsByTagName(std::u16string_view name) const {
  if (!node_) return {};
  auto data = NewList(*this);
  if (!attr_) {
    const std::string wanted = Utf16ToUtf8(name);
    const bool all = wanted == "*";
    // Names compare byte for byte in UTF-8, so case matters, and "*" takes every element. The node
    // the search starts from is never included.
    ForEachDescendant(DomAccess::Node(*this), [&](pugi::xml_node n) {
      if (n.type() == pugi::node_element && (all || std::strcmp(wanted.c_str(), n.name()) == 0))
        data->items.emplace_back(n.internal_object(), nullptr);
    });
  }
  return DomAccess::MakeList(std::move(data));
}

long DomNode::sourceOffset() const {
  // Returns -1 when positions were not kept, as after loadXMLInPlace or after loadXML without
  // keepPositions.
  if (!node_ || tree_->checkpoints.empty()) return -1;
  const ptrdiff_t offset = DomAccess::Node(*this).offset_debug();
  if (offset < 0) return -1;
  // Example: byte offset 5000 uses checkpoint 1, which holds the UTF-16 count at byte 4096, and
  // then counts on through bytes 4096 to 4999.
  const size_t k = static_cast<size_t>(offset) / DomTree::kPositionStride;
  if (k >= tree_->checkpoints.size()) return -1;
  return static_cast<long>(Utf16OffsetInUtf8(tree_->source, k * DomTree::kPositionStride, tree_->checkpoints[k],
                                             static_cast<size_t>(offset)));
}

}  // namespace platform::xml
