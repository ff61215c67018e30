/*
 * Turns the problems recorded while reading content into text lines, writes them to the report's
 * stream and counts each one. DescribeProblem maps each problem kind to a message, with names
 * passed through Quoted. Add puts a FILE:LINE:COLUMN prefix in front when the problem has a file.
 * AddReadProblems runs every problem of a trace through these two.
 */
#include "tools/kalimo-content/content_report.h"

#include <cstdio>

#include "device/content/content_file.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/voices/destination_document.h"

namespace {

// A name from content between quotes; control characters (a NUL would cut the line) are
// shown escaped as \xNN.
std::string Quoted(std::u16string_view name) {
  std::string quoted = "\"";
  for (char c : platform::Utf16ToUtf8(name)) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of the UTF-8 form are tested one by one. Each byte of a multi-byte sequence is 0x80 or
    // above, so non-ASCII text passes unchanged, while a tab (0x09) becomes \x09. The 5-byte
    // buffer holds "\xNN" plus its NUL.
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string DescribeProblem(const ContentProblem& problem) {
  switch (problem.kind) {
    case ContentProblemKind::kMissingFile:
      // An empty file location means the starting file itself could not be read; otherwise an
      // include named at that location is missing.
      return problem.where.file.empty() ? Quoted(problem.name) + " cannot be read"
                                        : "missing include file " + Quoted(problem.name);
    case ContentProblemKind::kUnclosedDirective:
      return "include directive without \"-->\" (the rest of the file is not expanded)";
    case ContentProblemKind::kShortName:
      return "include directive without a name between its delimiters (the character just before \"-->\" "
             "never belongs to the name)";
    case ContentProblemKind::kOutsideFolder: return "include " + Quoted(problem.name) + " would leave the data folder";
    case ContentProblemKind::kCycle:
      return "include " + Quoted(problem.name) + " is already being expanded (an include cycle)";
    case ContentProblemKind::kTooDeep:
      return "include " + Quoted(problem.name) + " nests deeper than " + std::to_string(kMaxIncludeDepth) + " files";
    case ContentProblemKind::kTooLarge:
      // Shifting right by 20 divides by 1 MiB, rounding down.
      return Quoted(problem.name) + " is larger than " + std::to_string(kMaxContentFileBytes >> 20) +
             " MB: content files are not read beyond that";
    case ContentProblemKind::kOverBudget:
      return "include " + Quoted(problem.name) + " goes past what one read takes (" + std::to_string(kMaxIncludeReads) +
             " includes, " + std::to_string(kMaxExpandedCharacters >> 20) + " M characters): the reading stops";
  }
  // Reached only for a kind value outside the cases of the switch.
  return "unknown problem";
}

}  // namespace

std::string SourceName(std::u16string_view devicePath) { return DescribeLocation({std::u16string(devicePath), 0, 0}); }

void ProblemReport::Add(const ContentLocation& where, const std::string& message) {
  ++count_;
  // A problem without a file is printed as its message alone, with no location prefix.
  if (where.file.empty()) {
    std::fprintf(out_, "%s\n", message.c_str());
  } else {
    // For example "beijing/Hotels.inc:12:5: message", with the device path shown through
    // SourceName.
    std::fprintf(out_, "%s:%zu:%zu: %s\n", SourceName(where.file).c_str(), where.line, where.column, message.c_str());
  }
}

void ProblemReport::AddReadProblems(const ContentTrace& trace) {
  for (const ContentProblem& problem : trace.problems()) Add(problem.where, DescribeProblem(problem));
}
