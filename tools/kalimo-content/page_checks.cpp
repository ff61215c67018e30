#include "tools/kalimo-content/page_checks.h"

#include <string>
#include <utility>
#include <vector>

#include "device/content/compose_sentence.h"
#include "device/content/document_access.h"
#include "device/content/languages.h"
#include "platform/core/text.h"

using platform::Utf16ToUtf8;
using platform::xml::DomNode;
using platform::xml::DomNodeList;

namespace {

class PageChecker {
 public:
  PageChecker(const ContentTrace& trace, ProblemReport& report) : trace_(trace), report_(report) {}

  // Between the first and the last contexte of a donnees, every node must be a contexte:
  // the home screen binds by position, but a found line's category is counted back over
  // contexte siblings only.
  void CheckContexts(const DomNode& donnees) {
    const DomNodeList children = donnees.childNodes();
    long first = -1, last = -1;
    for (long i = 0; i < children.length(); ++i) {
      if (children.item(i).nodeName() != u"contexte") continue;
      if (first < 0) first = i;
      last = i;
    }
    for (long i = first + 1; first >= 0 && i < last; ++i) {
      const DomNode node = children.item(i);
      if (node.nodeName() == u"contexte") continue;
      Report(node, 0,
             Describe(node) +
                 " between two contexte elements (the categories after it would open "
                 "with the wrong title when found by a search)");
    }
  }

  // Braces and brackets in every text below the node, in document order. The walk goes
  // from node to node without recursion: a hostile file may nest elements far deeper than
  // a call stack has room for.
  void CheckTexts(const DomNode& top) {
    DomNode node = top.firstChild();
    while (node) {
      const platform::xml::DomNodeType type = node.nodeType();
      if (type == platform::xml::NODE_TEXT) CheckMarks(node);
      if (DomNode child = type == platform::xml::NODE_ELEMENT ? node.firstChild() : DomNode()) {
        node = std::move(child);
        continue;
      }
      // The next sibling of the node or of the nearest ancestor below `top` that has one.
      while (node) {
        if (DomNode sibling = node.nextSibling()) {
          node = std::move(sibling);
          break;
        }
        DomNode parent = node.parentNode();
        node = parent == top ? DomNode() : std::move(parent);
      }
    }
  }

  // A phrasebook line: its languages against each other, and its follow-up page.
  void CheckLine(const DomNode& line) {
    std::string withEllipsis, withoutEllipsis, alternatives;
    size_t firstCount = 0;
    bool countsDiffer = false, first = true;
    for (int language : kCodedLanguages) {
      const std::u16string code = GetLanguageCode(language);
      const DomNode element = line.selectSingleNode(code);
      std::u16string text;
      if (!GetElementText(element, text)) continue;
      Append(text.find(kGapMarker) != std::u16string::npos ? withEllipsis : withoutEllipsis, code);
      std::vector<std::u16string> choices;
      int position = 0;
      StripBraces(text);
      ExtractBracketList(text, choices, &position);
      if (!first && choices.size() != firstCount) countsDiffer = true;
      if (first) firstCount = choices.size();
      first = false;
      Append(alternatives, code + u" " + platform::Utf8ToUtf16(std::to_string(choices.size())));
    }
    if (countsDiffer) Report(line, 0, "the languages differ in their number of choice alternatives: " + alternatives);
    if (!withEllipsis.empty() && !withoutEllipsis.empty()) {
      Report(line, 0, "\"...\" in " + withEllipsis + " but not in " + withoutEllipsis);
    }
    if (withEllipsis.empty() && !withoutEllipsis.empty() && line.selectSingleNode(u"page")) {
      Report(line.selectSingleNode(u"page"), 0,
             "follow-up page under a line without \"...\": its lines have no place in the sentence");
    }
  }

 private:
  static void Append(std::string& list, std::u16string_view code) {
    if (!list.empty()) list += ", ";
    list += Utf16ToUtf8(code);
  }

  static std::string Describe(const DomNode& node) {
    switch (node.nodeType()) {
      case platform::xml::NODE_COMMENT: return "comment";
      case platform::xml::NODE_PROCESSING_INSTRUCTION: return "processing instruction";
      case platform::xml::NODE_ELEMENT: return "element " + Utf16ToUtf8(node.nodeName());
      default: return "text";
    }
  }

  // Notes {...} and choice groups [...] are each closed before the next opens; a blank
  // before "..." would give two blanks where the sentence is joined.
  void CheckMarks(const DomNode& textNode) {
    const std::u16string text = textNode.nodeValue();
    char16_t open = 0;
    size_t openAt = 0;
    for (size_t k = 0; k < text.size(); ++k) {
      const char16_t c = text[k];
      if (c == u'{' || c == u'[') {
        if (open) return Report(textNode, k, std::string("\"") + char(c) + "\" inside \"" + char(open) + "\"");
        open = c;
        openAt = k;
      } else if (c == u'}' || c == u']') {
        const char16_t expected = c == u'}' ? u'{' : u'[';
        if (open != expected)
          return Report(textNode, k, std::string("\"") + char(c) + "\" without its \"" + char(expected) + "\"");
        open = 0;
      }
    }
    if (open) Report(textNode, openAt, std::string("\"") + char(open) + "\" never closed");
    for (size_t at = text.find(kGapMarker); at != std::u16string::npos;
         at = text.find(kGapMarker, at + kGapMarker.size())) {
      if (at > 0 && platform::IsSpace(text[at - 1])) {
        Report(textNode, at - 1, "blank before \"...\" (the composed sentence would have two blanks there)");
      }
    }
  }

  // At the node's place, shifted by a number of characters within a text node.
  void Report(const DomNode& node, size_t shift, const std::string& message) {
    const long offset = node.sourceOffset();
    report_.Add(offset < 0 ? ContentLocation{} : trace_.Locate(static_cast<size_t>(offset) + shift), message);
  }

  const ContentTrace& trace_;
  ProblemReport& report_;
};

}  // namespace

void CheckPageStructure(const platform::xml::DomDocument& document, const ContentTrace& trace, ProblemReport& report) {
  PageChecker checker(trace, report);
  const DomNodeList donnees = document.selectNodes(u"//donnees");
  for (long i = 0; i < donnees.length(); ++i) checker.CheckContexts(donnees.item(i));
  checker.CheckTexts(document.documentNode());
  const DomNodeList lines = document.selectNodes(u"//contexte//ligne");
  for (long i = 0; i < lines.length(); ++i) checker.CheckLine(lines.item(i));
}
