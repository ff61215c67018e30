// ReadContentFile: one read, unscrambling, decoding, then include expansion.
#include "device/content/content_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "device/content/content_trace.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::u16string_view kDirectiveStart = u"<!--include";
constexpr std::u16string_view kDirectiveEnd = u"-->";
constexpr std::u16string_view kIncludeExtension = u".inc";

// The next "<!--include" at or after from. Markup has a "<" every few characters but few
// "!": the scan looks for the "!" (eight characters at a time where it can) and checks
// the characters around it.
size_t FindDirective(std::u16string_view text, size_t from) {
  constexpr size_t kBang = 1;  // index of "!" in the directive
  size_t i = from + kBang;
  while (i + kDirectiveStart.size() - kBang <= text.size()) {
#if defined(__SSE2__)
    if (i + 8 <= text.size()) {
      const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const int bangs = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, _mm_set1_epi16(u'!')));
      if (bangs == 0) {
        i += 8;
        continue;
      }
      i += static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(bangs))) / 2;
    }
#endif
    if (text[i] == u'!' && text.compare(i - kBang, kDirectiveStart.size(), kDirectiveStart) == 0) return i - kBang;
    ++i;
  }
  return std::u16string_view::npos;
}

// An include name may hold a relative path but must stay inside the folder that is read:
// no absolute path, no drive, no ".." above it.
bool StaysInFolder(std::u16string_view name) {
  if (name.empty() || name[0] == u'\\' || name[0] == u'/' || name.find(u':') != std::u16string_view::npos) {
    return false;
  }
  int depth = 0;
  size_t pos = 0;
  while (pos <= name.size()) {
    size_t next = name.find_first_of(u"\\/", pos);
    if (next == std::u16string_view::npos) next = name.size();
    const std::u16string_view part = name.substr(pos, next - pos);
    if (part == u"..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != u".") {
      ++depth;
    }
    pos = next + 1;
  }
  return true;
}

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// The whole file, unscrambled and decoded; false when it cannot be opened or read.
bool ReadDecoded(std::u16string_view path, std::u16string& text) {
  using namespace platform;
  const HANDLE file = CreateFile(path, GENERIC_READ, 0, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return false;
  const uint32_t size = GetFileSize(file);
  // Zeros behind the data: the last partial word unscrambles whole and the text ends.
  std::unique_ptr<char, FreeDeleter> buffer(
      size == INVALID_FILE_SIZE ? nullptr : static_cast<char*>(std::malloc(size_t{size} + 5)));
  if (buffer) std::memset(buffer.get() + size, 0, 5);
  uint32_t read = 0;
  const bool ok = buffer && ReadFile(file, buffer.get(), size, &read) && read == size;
  CloseHandle(file);
  if (!ok) return false;
  DescrambleBuffer(buffer.get(), size_t{size} + 4);
  buffer.get()[size] = 0;
  DecodeUtf8(text, buffer.get(), size);
  return true;
}

enum class Outcome { kRead, kIncomplete, kFailed };

class ContentReader {
 public:
  ContentReader(std::u16string_view folder, ContentTrace* trace) : folder_(folder), trace_(trace) {}

  // Reads and expands one file. problem tells why it could not be read (kFailed); spans,
  // when traced, are relative to text.
  Outcome Read(std::u16string_view fileName, int depth, std::u16string& text, std::vector<ContentSpan>* spans,
               ContentProblemKind* problem) {
    std::u16string path = folder_ + u"\\";
    path += fileName;
    const std::u16string key = platform::AsciiLower(path);
    *problem = ContentProblemKind::kMissingFile;
    if (depth > kMaxIncludeDepth) {
      *problem = ContentProblemKind::kTooDeep;
      return Outcome::kFailed;
    }
    if (std::find(open_.begin(), open_.end(), key) != open_.end()) {
      *problem = ContentProblemKind::kCycle;
      return Outcome::kFailed;
    }
    if (!ReadDecoded(path, text)) return Outcome::kFailed;
    const uint32_t file = trace_ ? trace_->AddFile(path, text) : 0;
    open_.push_back(key);
    const bool complete = Expand(text, file, depth, spans);
    open_.pop_back();
    return complete ? Outcome::kRead : Outcome::kIncomplete;
  }

 private:
  // Replaces each directive by the expanded include file. Without a trace it stops at the
  // first problem; with one it records it, leaves the directive and goes on.
  bool Expand(std::u16string& text, uint32_t file, int depth, std::vector<ContentSpan>* spans) {
    bool complete = true;
    size_t tailStart = 0;   // the text from tailStart on is this file's own,
    size_t tailSource = 0;  // from tailSource on
    if (spans) spans->push_back({0, file, 0});
    size_t start = 0;
    for (;;) {
      const size_t at = FindDirective(text, start);
      if (at == std::u16string::npos) break;
      const size_t sourceAt = tailSource + (at - tailStart);
      const size_t close = text.find(kDirectiveEnd, at);
      if (close == std::u16string::npos) {
        Note(ContentProblemKind::kUnclosedDirective, {}, file, sourceAt);
        return false;
      }
      const size_t end = close + kDirectiveEnd.size();
      // The name lies between two delimiters; the character just before "-->" is dropped.
      const size_t nameStart = at + kDirectiveStart.size();
      const std::u16string trimmed =
          platform::Trim(std::u16string_view(text).substr(nameStart, close - 1 > nameStart ? close - 1 - nameStart : 0));
      std::u16string included;
      std::vector<ContentSpan> includedSpans;
      Outcome outcome = Outcome::kFailed;
      ContentProblemKind problem = ContentProblemKind::kShortName;
      std::u16string name;
      if (trimmed.size() >= 3) {
        name = trimmed.substr(1, trimmed.size() - 2);
        name += kIncludeExtension;
        problem = ContentProblemKind::kOutsideFolder;
        if (StaysInFolder(name)) outcome = Read(name, depth + 1, included, spans ? &includedSpans : nullptr, &problem);
      }
      if (outcome != Outcome::kRead) {
        complete = false;
        if (!trace_) return false;
        if (outcome == Outcome::kFailed) {
          Note(problem, name, file, sourceAt);
          start = end;
          continue;
        }
      }
      // In place when the capacity allows (the tail moved once, the text copied once),
      // otherwise into one new buffer.
      text.replace(at, end - at, included);
      if (spans) {
        for (const ContentSpan& span : includedSpans) spans->push_back({at + span.start, span.file, span.sourceOffset});
        tailStart = at + included.size();
        tailSource = sourceAt + (end - at);
        spans->push_back({tailStart, file, tailSource});
      }
      start = at + included.size();
    }
    return complete;
  }

  void Note(ContentProblemKind kind, std::u16string_view name, uint32_t file, size_t sourceOffset) {
    if (trace_) trace_->AddProblem(kind, name, file, sourceOffset);
  }

  std::u16string folder_;
  ContentTrace* trace_;
  std::vector<std::u16string> open_;  // files being expanded, by lower-case path
};

}  // namespace

int ReadContentFile(std::u16string_view folder, std::u16string_view fileName, std::u16string& text,
                    ContentTrace* trace) {
  ContentReader reader(folder, trace);
  std::vector<ContentSpan> spans;
  ContentProblemKind problem;
  text.clear();
  const Outcome outcome = reader.Read(fileName, 0, text, trace ? &spans : nullptr, &problem);
  if (trace) {
    trace->SetSpans(std::move(spans));
    if (outcome == Outcome::kFailed) trace->AddProblem(problem, fileName);
  }
  if (outcome != Outcome::kRead) {
    if (!trace) text.clear();
    return -1;
  }
  return static_cast<int>(text.size());
}

int ReadContentFile(std::u16string_view folder, std::u16string_view fileName, std::u16string& text) {
  return ReadContentFile(folder, fileName, text, nullptr);
}
