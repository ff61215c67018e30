// The XML DOM of the handheld: documents parsed from UTF-16 strings or UTF-8 text, read
// with XPath selections and node accessors.
//
// DomDocument, DomNode, DomNodeList and DomAttributes are shared handles: copying one
// shares the object, and a node or list keeps the parsed tree it belongs to alive for as
// long as it is held, also after its document was loaded again or dropped. An empty
// handle (default-constructed, or a failed selection) tests false and answers every
// accessor with an empty result.
//
// Parsing keeps comments and processing instructions as nodes and drops text nodes made
// only of white space.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace platform::xml {

enum DomNodeType : int {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
};

struct DomTree;
struct DomListData;
class DomNodeList;
class DomAttributes;

class DomNode {
 public:
  DomNode() = default;
  explicit operator bool() const { return node_ != nullptr; }
  // The same node of the same tree.
  bool operator==(const DomNode& other) const;

  // Element or attribute name, processing-instruction target, or "#text", "#comment",
  // "#cdata-section", "#document".
  std::u16string nodeName() const;
  DomNodeType nodeType() const;
  // Value of an attribute, text, comment, CDATA section or processing instruction; empty
  // for elements and documents.
  std::u16string nodeValue() const;
  // The same into `out`, whose storage is reused.
  void nodeValue(std::u16string& out) const;
  // Whole text content: the text and CDATA below the node, in document order, untrimmed.
  std::u16string text() const;
  // The same into `out`, whose storage is reused (one pass over many nodes).
  void text(std::u16string& out) const;

  DomAttributes attributes() const;
  DomNodeList childNodes() const;
  DomNode parentNode() const;  // empty for attributes and for the document
  DomNode previousSibling() const;
  // Empty for attributes and when there is none.
  DomNode firstChild() const;
  DomNode nextSibling() const;

  // XPath selections evaluated with this node as context. An expression that is not valid
  // XPath, or that does not give nodes, yields an empty handle.
  DomNode selectSingleNode(std::u16string_view xpath) const;
  DomNodeList selectNodes(std::u16string_view xpath) const;
  // Descendant elements with that name ("*": all), in document order.
  DomNodeList getElementsByTagName(std::u16string_view name) const;

  // Offset, in UTF-16 characters of the text given to loadXML, where the node starts;
  // -1 unless the document was loaded with source positions kept.
  long sourceOffset() const;

 private:
  friend struct DomAccess;
  std::shared_ptr<const DomTree> tree_;
  pugi::xml_node_struct* node_ = nullptr;       // the node; for an attribute, its element
  pugi::xml_attribute_struct* attr_ = nullptr;  // set for attribute nodes
};

class DomNodeList {
 public:
  DomNodeList() = default;
  explicit operator bool() const { return data_ != nullptr; }
  long length() const;
  DomNode item(long index) const;  // empty outside 0 .. length - 1

 private:
  friend struct DomAccess;
  std::shared_ptr<const DomListData> data_;
};

class DomAttributes {
 public:
  DomAttributes() = default;
  explicit operator bool() const { return element_ != nullptr; }
  long length() const;
  DomNode item(long index) const;
  DomNode getNamedItem(std::u16string_view name) const;

 private:
  friend struct DomAccess;
  std::shared_ptr<const DomTree> tree_;
  pugi::xml_node_struct* element_ = nullptr;
};

struct DomParseError {
  long errorCode = 0;     // 0 when the last load succeeded
  std::u16string reason;  // what is wrong, in English
  long filepos = 0;       // UTF-16 offset in the loaded text where the error was found
  long line = 0;          // 1-based line and column of that offset
  long linepos = 0;
};

// The most memory a parsed document's tree (its nodes and attributes; their text stays
// in the document's copy of the text) may take: a document with more nodes than fit, such
// as millions of empty elements, fails to load with a clear reason, found while parsing,
// instead of taking the memory of the whole device. A destination of 100,000 lines in five
// languages (the search benchmark's) loads within it.
inline constexpr size_t kMaxTreeBytes = size_t{96} << 20;

class DomDocument {
 public:
  DomDocument() = default;
  explicit operator bool() const { return state_ != nullptr; }

  // Parses the text, replacing what the document held. On failure the document is empty
  // and parseError() says why. keepPositions makes DomNode::sourceOffset() available.
  bool loadXML(std::u16string_view text, bool keepPositions = false);
  // Parses UTF-8 text in place: the document takes the text over as the buffer its tree
  // points into, so that nothing is converted or copied. The text is empty afterwards; a
  // parse error has its code and reason but no place (the parser has written over the text).
  bool loadXMLInPlace(std::string&& text);
  const DomParseError& parseError() const;

  DomNode documentNode() const;
  DomNode documentElement() const;
  DomNode selectSingleNode(std::u16string_view xpath) const { return documentNode().selectSingleNode(xpath); }
  DomNodeList selectNodes(std::u16string_view xpath) const { return documentNode().selectNodes(xpath); }
  DomNodeList getElementsByTagName(std::u16string_view name) const { return documentNode().getElementsByTagName(name); }

 private:
  friend bool CreateDomDocument(DomDocument* document);
  // Lets the previous tree go (before a new one is built); false without a document.
  bool Clear();
  // Parses buffer (size bytes of UTF-8, owned by tree) in place; text is the UTF-16 text it
  // was encoded from, to place errors, or empty.
  bool Parse(std::shared_ptr<DomTree> tree, char* buffer, size_t size, std::u16string_view text);
  struct State;
  std::shared_ptr<State> state_;
};

// Creates an empty document; false (and an empty handle) when memory is short.
bool CreateDomDocument(DomDocument* document);

}  // namespace platform::xml
