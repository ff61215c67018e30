// Creating documents and parsing text into them.
#include <algorithm>
#include <new>
#include <string>

#include "platform/xml/dom_tree.h"
#include "platform/xml/parser_text.h"

namespace platform::xml {

namespace {

// pugixml's defaults plus comments, processing instructions and the XML declaration kept as nodes.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

// Errors found after the parser itself accepted the text, or that it was kept from.
constexpr long kErrorSecondRoot = 100;
// Parse reports this code when the tree budget ran out; a failed malloc keeps the parser's own
// out-of-memory status instead.
constexpr long kErrorTooLarge = 101;
constexpr long kErrorOutOfMemory = pugi::status_out_of_memory;

// What the parse in progress on this thread may still take for its tree; null outside a
// parse (selections and other documents' work are not counted).
struct TreeBudget {
  // Lowered by each allocation and never raised by a free, so it bounds all that the parse
  // allocates, not what is still live at its end.
  size_t left;
  bool exceeded = false;
};
thread_local TreeBudget* treeBudget = nullptr;

// After the first parse every pugixml allocation comes here, but only a thread inside a
// CountedParse is charged. A request above what is left fails whole: with 100 bytes left, a
// request for 4096 gets nothing.
void* AllocateTreeMemory(size_t size) {
  if (TreeBudget* budget = treeBudget) {
    if (size > budget->left) {
      budget->exceeded = true;
      return nullptr;  // the parser stops with status_out_of_memory at the node it was making
    }
    budget->left -= size;
  }
  return std::malloc(size);
}

void FreeTreeMemory(void* memory) { std::free(memory); }

// Counts the parser's memory during a parse, for as long as the object lives.
class CountedParse {
 public:
  CountedParse() {
    // The static installs the allocator pair once, on the first parse, without a race between
    // threads.
    static const bool installed = (pugi::set_memory_management_functions(AllocateTreeMemory, FreeTreeMemory), true);
    (void)installed;
    treeBudget = &budget_;
  }
  ~CountedParse() { treeBudget = nullptr; }
  // Not copyable, because treeBudget points into this object's budget_.
  CountedParse(const CountedParse&) = delete;
  CountedParse& operator=(const CountedParse&) = delete;
  bool exceeded() const { return budget_.exceeded; }

 private:
  TreeBudget budget_{kMaxTreeBytes};
};

// New and cleared documents share this tree, so documentNode still finds a document node.
const std::shared_ptr<const DomTree>& EmptyTree() {
  static const std::shared_ptr<const DomTree> empty = std::make_shared<const DomTree>();
  return empty;
}

DomParseError MakeError(long code, std::u16string reason, std::u16string_view text, size_t utf8Offset) {
  DomParseError error;
  error.errorCode = code;
  error.reason = std::move(reason);
  const size_t pos = Utf16OffsetInText(text, utf8Offset);
  const std::u16string_view before = text.substr(0, pos);
  const size_t lastBreak = before.rfind(u'\n');
  error.filepos = static_cast<long>(pos);
  error.line = 1 + static_cast<long>(std::count(before.begin(), before.end(), u'\n'));
  error.linepos = static_cast<long>(lastBreak == std::u16string_view::npos ? pos + 1 : pos - lastBreak);
  return error;
}

std::u16string AsciiText(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// The copy is taken before parsing rewrites the buffer in place. Each checkpoint counts only the
// stride since the one before, so a 10000-byte text gets checkpoints at bytes 0, 4096 and 8192.
void KeepPositions(DomTree& tree, size_t size) {
  tree.source.assign(tree.buffer.get(), size);
  tree.checkpoints.reserve(size / DomTree::kPositionStride + 1);
  size_t units = 0;
  for (size_t at = 0; at <= size; at += DomTree::kPositionStride) {
    units = Utf16OffsetInUtf8(tree.source, at == 0 ? 0 : at - DomTree::kPositionStride, units, at);
    tree.checkpoints.push_back(static_cast<uint32_t>(units));
  }
}

}  // namespace

struct DomDocument::State {
  // Handles hold their own reference to a tree, so replacing it here leaves nodes from an earlier
  // load valid.
  std::shared_ptr<const DomTree> tree = EmptyTree();
  DomParseError error;
};

bool CreateDomDocument(DomDocument* document) {
  // Dropped first, so a failed allocation leaves no state, and later calls then return false or
  // empty results.
  document->state_.reset();
  try {
    document->state_ = std::make_shared<DomDocument::State>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool DomDocument::Clear() {
  if (!state_) return false;
  state_->tree = EmptyTree();
  state_->error = DomParseError{};
  return true;
}

bool DomDocument::loadXML(std::u16string_view text, bool keepPositions) {
  // Clear runs first and the new tree is stored only after every check passes, so a failed load
  // leaves the document empty.
  if (!Clear()) return false;
  try {
    auto tree = std::make_shared<DomTree>();
    size_t size = 0;
    tree->buffer = EncodeForParser(text, &size);
    if (!tree->buffer) throw std::bad_alloc();
    if (keepPositions) KeepPositions(*tree, size);
    // Read before tree is moved into the call, because the call's arguments may be evaluated in
    // any order.
    char* const buffer = tree->buffer.get();
    return Parse(std::move(tree), buffer, size, text);
  } catch (const std::bad_alloc&) {
    state_->error = MakeError(kErrorOutOfMemory, u"Out of memory", text, 0);
    return false;
  }
}

bool DomDocument::loadXMLInPlace(std::string&& text) {
  if (!Clear()) return false;
  try {
    auto tree = std::make_shared<DomTree>();
    tree->text = std::move(text);
    text.clear();
    char* const buffer = tree->text.data();
    const size_t size = tree->text.size();
    return Parse(std::move(tree), buffer, size, {});
  } catch (const std::bad_alloc&) {
    state_->error = MakeError(kErrorOutOfMemory, u"Out of memory", {}, 0);
    return false;
  }
}

bool DomDocument::Parse(std::shared_ptr<DomTree> tree, char* buffer, size_t size, std::u16string_view text) {
  CountedParse counted;
  const pugi::xml_parse_result result = tree->doc.load_buffer_inplace(buffer, size, kParseFlags, pugi::encoding_utf8);
  // Running out of budget also fails the parse as out of memory; only exceeded() tells the two
  // cases apart.
  if (!result && counted.exceeded()) {
    const std::string reason =
        "Too many nodes: the document's tree would take more than " + std::to_string(kMaxTreeBytes >> 20) + " MB";
    state_->error = MakeError(kErrorTooLarge, AsciiText(reason.c_str()), text, result.offset);
    return false;
  }
  if (!result) {
    state_->error = MakeError(result.status, AsciiText(result.description()), text, result.offset);
    return false;
  }
  // The parser accepts fragments; a document has exactly one root element.
  int roots = 0;
  for (pugi::xml_node child : tree->doc.children()) {
    // Only element children count; comments, PIs and the declaration may stand beside the root. An
    // unknown offset (-1) is reported as 0.
    if (child.type() == pugi::node_element && ++roots == 2) {
      state_->error = MakeError(kErrorSecondRoot, u"Only one top level element is allowed", text,
                                static_cast<size_t>(std::max<ptrdiff_t>(child.offset_debug(), 0)));
      return false;
    }
  }
  state_->tree = std::move(tree);
  return true;
}

const DomParseError& DomDocument::parseError() const {
  static const DomParseError none;
  return state_ ? state_->error : none;
}

DomNode DomDocument::documentNode() const {
  if (!state_) return {};
  return DomAccess::MakeNode(state_->tree, state_->tree->doc);
}

DomNode DomDocument::documentElement() const {
  if (!state_) return {};
  return DomAccess::MakeNode(state_->tree, state_->tree->doc.document_element());
}

}  // namespace platform::xml
