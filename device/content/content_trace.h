// What the content tool learns while a content file is read: the files the expanded text
// came from, where each stretch of it came from, and the problems met on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ContentLocation {
  std::u16string file;  // the handheld path of the file; empty when unknown
  size_t line = 0;      // 1-based; 0 when unknown
  size_t column = 0;    // 1-based, in UTF-16 characters
};

enum class ContentProblemKind {
  kMissingFile,        // the file named cannot be opened or read
  kUnclosedDirective,  // an include directive without "-->"
  kShortName,          // an include directive whose name is too short
  kOutsideFolder,      // an include name that would leave the data folder
  kCycle,              // an include of a file already being expanded
  kTooDeep,            // includes nested deeper than kMaxIncludeDepth
  kTooLarge,           // a file larger than kMaxContentFileBytes
  kOverBudget,         // more includes or more text than a read may take
};

struct ContentProblem {
  ContentProblemKind kind;
  std::u16string name;    // the include file named by the directive, or the file read
  ContentLocation where;  // the directive; no file for the file read itself
};

// From `start` on, the expanded text is the text of file `file` from `sourceOffset` on.
struct ContentSpan {
  size_t start;
  uint32_t file;
  size_t sourceOffset;
};

class ContentTrace {
 public:
  // Where the character at an offset of the expanded text was written.
  ContentLocation Locate(size_t offset) const;
  const std::vector<ContentProblem>& problems() const { return problems_; }

  // Used while reading.
  uint32_t AddFile(std::u16string_view path, std::u16string_view decodedText);
  void AddProblem(ContentProblemKind kind, std::u16string_view name, uint32_t file, size_t sourceOffset);
  void AddProblem(ContentProblemKind kind, std::u16string_view name);
  void SetSpans(std::vector<ContentSpan> spans) { spans_ = std::move(spans); }

 private:
  struct SourceFile {
    std::u16string path;
    std::vector<size_t> lineStarts;
  };
  ContentLocation LocateInFile(uint32_t file, size_t sourceOffset) const;

  std::vector<SourceFile> files_;
  std::vector<ContentSpan> spans_;
  std::vector<ContentProblem> problems_;
};
