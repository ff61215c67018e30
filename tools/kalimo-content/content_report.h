// The problems the tool finds, printed one a line as FILE:LINE:COLUMN: MESSAGE.
#pragma once

#include <cstdio>
#include <string>

#include "device/content/content_trace.h"

class ProblemReport {
 public:
  explicit ProblemReport(FILE* out) : out_(out) {}
  void Add(const ContentLocation& where, const std::string& message);
  // Every problem of a read, at its directive.
  void AddReadProblems(const ContentTrace& trace);
  int count() const { return count_; }

 private:
  FILE* out_;
  int count_ = 0;
};

// A handheld path as the authors' tree names it: beijing/Hotels.inc.
std::string SourceName(std::u16string_view devicePath);
