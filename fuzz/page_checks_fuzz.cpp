// Feeds arbitrary content to the page checks of `kalimo-content validate`: the input, read
// as UTF-8, is parsed with source positions as validate parses a destination, then checked;
// the report goes to /dev/null. Deep nesting, stray marks and odd node kinds must neither
// crash nor recurse without bound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "device/content/content_file.h"
#include "device/content/content_trace.h"
#include "platform/xml/dom.h"
#include "tools/kalimo-content/content_report.h"
#include "tools/kalimo-content/page_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FILE* const sink = std::fopen("/dev/null", "w");
  std::u16string text;
  DecodeUtf8(text, reinterpret_cast<const char*>(data), size);
  platform::xml::DomDocument document;
  if (!platform::xml::CreateDomDocument(&document) || !document.loadXML(text, true)) return 0;
  ContentTrace trace;
  trace.SetSpans({{0, trace.AddFile(u"\\fuzz\\fuzz.klm", text), 0}});
  ProblemReport report(sink);
  CheckPageStructure(document, trace, report);
  return 0;
}
