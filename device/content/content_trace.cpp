/*
 * Records, while a content file is read, the files read with their line starts, the problems met
 * and the spans of the expanded text, and turns offsets back into file, line and column. AddFile's
 * returned index is how AddProblem and the spans name a file; Locate maps an output offset through
 * the spans to a source offset, then through that file's line starts.
 */
#include "device/content/content_trace.h"

#include <algorithm>

uint32_t ContentTrace::AddFile(std::u16string_view path, std::u16string_view decodedText) {
  // The first line start is 0, so every offset has a start at or before it and LocateInFile's line
  // is at least 1.
  SourceFile file{std::u16string(path), {0}};
  for (size_t i = 0; i < decodedText.size(); ++i) {
    if (decodedText[i] == u'\n') file.lineStarts.push_back(i + 1);
  }
  files_.push_back(std::move(file));
  return static_cast<uint32_t>(files_.size() - 1);
}

void ContentTrace::AddProblem(ContentProblemKind kind, std::u16string_view name, uint32_t file, size_t sourceOffset) {
  problems_.push_back({kind, std::u16string(name), LocateInFile(file, sourceOffset)});
}

void ContentTrace::AddProblem(ContentProblemKind kind, std::u16string_view name) {
  problems_.push_back({kind, std::u16string(name), {}});
}

ContentLocation ContentTrace::LocateInFile(uint32_t file, size_t sourceOffset) const {
  if (file >= files_.size()) return {};
  const std::vector<size_t>& starts = files_[file].lineStarts;
  const auto after = std::upper_bound(starts.begin(), starts.end(), sourceOffset);
  const size_t line = static_cast<size_t>(after - starts.begin());
  return {files_[file].path, line, sourceOffset - starts[line - 1] + 1};
}

ContentLocation ContentTrace::Locate(size_t offset) const {
  const auto after = std::upper_bound(spans_.begin(), spans_.end(), offset,
                                      [](size_t value, const ContentSpan& span) { return value < span.start; });
  if (after == spans_.begin()) return {};
  const ContentSpan& span = *(after - 1);
  return LocateInFile(span.file, span.sourceOffset + (offset - span.start));
}
