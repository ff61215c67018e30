#include "tools/kalimo-content/content_report.h"

#include "device/content/content_file.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/voices/destination_document.h"

namespace {

std::string Quoted(std::u16string_view name) { return "\"" + platform::Utf16ToUtf8(name) + "\""; }

std::string DescribeProblem(const ContentProblem& problem) {
  switch (problem.kind) {
    case ContentProblemKind::kMissingFile:
      return problem.where.file.empty() ? Quoted(problem.name) + " cannot be read"
                                        : "missing include file " + Quoted(problem.name);
    case ContentProblemKind::kUnclosedDirective:
      return "include directive without \"-->\" (the rest of the file is not expanded)";
    case ContentProblemKind::kShortName:
      return "include directive without a name between its delimiters (the character just before \"-->\" "
             "never belongs to the name)";
    case ContentProblemKind::kOutsideFolder:
      return "include " + Quoted(problem.name) + " would leave the data folder";
    case ContentProblemKind::kCycle:
      return "include " + Quoted(problem.name) + " is already being expanded (an include cycle)";
    case ContentProblemKind::kTooDeep:
      return "include " + Quoted(problem.name) + " nests deeper than " + std::to_string(kMaxIncludeDepth) +
             " files";
  }
  return "unknown problem";
}

}  // namespace

std::string SourceName(std::u16string_view devicePath) {
  return DescribeLocation({std::u16string(devicePath), 0, 0});
}

void ProblemReport::Add(const ContentLocation& where, const std::string& message) {
  ++count_;
  if (where.file.empty()) {
    std::fprintf(out_, "%s\n", message.c_str());
  } else {
    std::fprintf(out_, "%s:%zu:%zu: %s\n", SourceName(where.file).c_str(), where.line, where.column, message.c_str());
  }
}

void ProblemReport::AddReadProblems(const ContentTrace& trace) {
  for (const ContentProblem& problem : trace.problems()) Add(problem.where, DescribeProblem(problem));
}
