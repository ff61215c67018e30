// ReadContentFile: one read and unscrambling per file, then include expansion, in UTF-16
// (decoded) or in UTF-8 (the bytes as they are).
#include "device/content/content_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "device/content/content_loops.h"
#include "device/content/content_trace.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::u16string_view kDirectiveStart = u"<!--include";
constexpr std::u16string_view kDirectiveEnd = u"-->";
constexpr std::u16string_view kIncludeExtension = u".inc";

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

// A content file unscrambled, with zeros behind its data.
struct FileBytes {
  std::unique_ptr<char, FreeDeleter> buffer;
  size_t size = 0;
};

// The whole file, unscrambled; false with the reason when it cannot be opened or read, or
// is larger than a content file may be.
bool ReadUnscrambled(std::u16string_view path, FileBytes* file, ContentProblemKind* problem) {
  using namespace platform;
  *problem = ContentProblemKind::kMissingFile;
  const HANDLE handle = CreateFile(path, GENERIC_READ, 0, OPEN_EXISTING);
  if (handle == INVALID_HANDLE_VALUE) return false;
  uint32_t high = 0;
  const uint32_t low = GetFileSize(handle, &high);
  const uint64_t size = (uint64_t{high} << 32) | low;
  const bool sized = low != INVALID_FILE_SIZE || GetLastError() == ERROR_SUCCESS;
  if (sized && size > kMaxContentFileBytes) *problem = ContentProblemKind::kTooLarge;
  // Zeros behind the data: the last partial word unscrambles whole and the text ends.
  file->buffer.reset(sized && size <= kMaxContentFileBytes ? static_cast<char*>(std::malloc(size + 5)) : nullptr);
  if (file->buffer) std::memset(file->buffer.get() + size, 0, 5);
  uint32_t read = 0;
  const bool ok = file->buffer && ReadFile(handle, file->buffer.get(), low, &read) && read == low;
  CloseHandle(handle);
  if (!ok) return false;
  DescrambleBuffer(file->buffer.get(), size + 4);
  file->buffer.get()[size] = 0;
  file->size = size;
  return true;
}

// The end of a directive in either form of the text.
template <typename Char>
constexpr std::basic_string_view<Char> kEndMarker;
template <>
constexpr std::u16string_view kEndMarker<char16_t> = kDirectiveEnd;
template <>
constexpr std::string_view kEndMarker<char> = "-->";

// A file's text as the expansion reads it: decoded into UTF-16, or the UTF-8 bytes
// themselves, which are what the parser reads. The UTF-8 form drops what decoding drops (a
// byte-order mark, everything from a zero byte on, a sequence cut short by the end), so
// that both forms hold the same characters.
template <typename Char>
struct FileText {
  std::basic_string_view<Char> text;
  FileBytes bytes;         // what text points into: the UTF-8 form
  std::u16string decoded;  // the UTF-16 form
};

// Reads the file into `file`; false with the reason when it cannot be read.
template <typename Char>
bool ReadText(std::u16string_view path, FileText<Char>& file, ContentProblemKind* problem) {
  if (!ReadUnscrambled(path, &file.bytes, problem)) return false;
  const char* bytes = file.bytes.buffer.get();
  const size_t size = file.bytes.size;
  if constexpr (std::is_same_v<Char, char16_t>) {
    DecodeUtf8(file.decoded, bytes, size);
    file.bytes = {};
    file.text = file.decoded;
  } else {
    const size_t begin = size > 0 && static_cast<unsigned char>(bytes[0]) == 0xEF ? std::min<size_t>(size, 3) : 0;
    const void* zero = std::memchr(bytes + begin, 0, size - begin);
    size_t end = zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : size;
    // A sequence cut short by the end: its lead is among the last three bytes.
    for (size_t k = end; k > begin && k + 3 >= end; --k) {
      const unsigned char b = static_cast<unsigned char>(bytes[k - 1]);
      if ((b & 0xC0) == 0x80) continue;
      const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (k - 1 + length > end) end = k - 1;
      break;
    }
    file.text = std::string_view(bytes + begin, end - begin);
  }
  return true;
}

// Where a file is named: the directive of an include (its file and offset), or nowhere for
// the file a read starts from.
struct Directive {
  static constexpr uint32_t kNoFile = ~uint32_t{0};
  uint32_t file = kNoFile;
  size_t offset = 0;
};

// The content tool's record of a read, beside the include algorithm: which files were read,
// where each stretch of the expanded text came from, what went wrong. Without a trace it
// records nothing, and the algorithm stops at the first problem.
class ReadTrace {
 public:
  explicit ReadTrace(ContentTrace* trace) : trace_(trace) {}

  bool goesOnAfterProblems() const { return trace_ != nullptr; }

  // A trace is kept of UTF-16 reads only: its offsets are in UTF-16 characters.
  template <typename Char>
  uint32_t FileRead(std::u16string_view path, std::basic_string_view<Char> text) {
    if constexpr (std::is_same_v<Char, char16_t>) {
      if (trace_) return trace_->AddFile(path, text);
    }
    return 0;
  }
  // The expanded text from outputOffset on comes from file, from sourceOffset on.
  void Copied(size_t outputOffset, uint32_t file, size_t sourceOffset) {
    if (trace_) spans_.push_back({outputOffset, file, sourceOffset});
  }
  void Problem(ContentProblemKind kind, std::u16string_view name, const Directive& at) {
    if (!trace_) return;
    if (at.file == Directive::kNoFile) {
      trace_->AddProblem(kind, name);
    } else {
      trace_->AddProblem(kind, name, at.file, at.offset);
    }
  }
  void Finish() {
    if (trace_) trace_->SetSpans(std::move(spans_));
  }

 private:
  ContentTrace* trace_;
  std::vector<ContentSpan> spans_;
};

enum class Outcome {
  kRead,        // expanded whole
  kIncomplete,  // read, but an include in it (or below) failed
  kFailed,      // not read at all
  kStopped,     // past the bounds of the read: everything stops
};

// One read: the folder, the files read, the pieces of them that make the output in order,
// the files being expanded and what has been taken. The output is put together once at
// the end, at its exact size, from the files held until then.
template <typename Char>
struct Expansion {
  std::u16string folder;
  ReadTrace& trace;
  std::deque<FileText<Char>> files;  // a deque: pieces point into its elements
  std::vector<std::basic_string_view<Char>> pieces;
  size_t produced = 0;               // the size of the output so far
  std::vector<std::u16string> open;  // files being expanded, by lower-case path
  size_t includesRead = 0;
  size_t charactersRead = 0;
  bool counting = false;  // UTF-8: characters are counted, no longer bytes
};

// Adds the text of the file just read to what the read has taken; false past the bound.
// UTF-8 text is taken by its bytes, never fewer than its characters, until those pass the
// bound; from there on every file read is counted by its characters.
template <typename Char>
bool Take(Expansion<Char>& x, std::basic_string_view<Char> text) {
  if constexpr (std::is_same_v<Char, char16_t>) {
    x.charactersRead += text.size();
  } else if (x.counting) {
    x.charactersRead += content_loops::CountCharacters(text);
  } else {
    x.charactersRead += text.size();
    if (x.charactersRead > kMaxExpandedCharacters) {
      x.counting = true;
      x.charactersRead = 0;
      for (const FileText<Char>& file : x.files) x.charactersRead += content_loops::CountCharacters(file.text);
    }
  }
  return x.charactersRead <= kMaxExpandedCharacters;
}

// The include name of a directive: what lies between its two delimiters (any characters,
// after trimming blanks), the character just before "-->" never belonging to it, with
// ".inc" added; empty when there is no room for a name.
template <typename Char>
std::u16string IncludeName(std::basic_string_view<Char> text, size_t at, size_t close) {
  const size_t nameStart = at + kDirectiveStart.size();
  const std::basic_string_view<Char> between =
      text.substr(nameStart, close - 1 > nameStart ? close - 1 - nameStart : 0);
  std::u16string trimmed;
  if constexpr (std::is_same_v<Char, char16_t>) {
    trimmed = platform::Trim(between);
  } else {
    trimmed = platform::Trim(platform::Utf8ToUtf16(between));
  }
  if (trimmed.size() < 3) return {};
  return trimmed.substr(1, trimmed.size() - 2) + std::u16string(kIncludeExtension);
}

// The include algorithm: appends the text of folder\fileName to the output with each
// directive replaced by the expanded include file it names. Every file is read once per
// directive naming it and every character is copied once, so the work is linear in what
// is read; the bounds of the read keep that finite.
template <typename Char>
Outcome ExpandFile(Expansion<Char>& x, std::u16string_view fileName, int depth, const Directive& namedAt) {
  const std::u16string path = x.folder + u"\\" + std::u16string(fileName);
  const std::u16string key = platform::AsciiLower(path);
  const auto fail = [&](ContentProblemKind kind, Outcome outcome) {
    x.trace.Problem(kind, fileName, namedAt);
    return outcome;
  };
  if (depth > kMaxIncludeDepth) return fail(ContentProblemKind::kTooDeep, Outcome::kFailed);
  if (std::find(x.open.begin(), x.open.end(), key) != x.open.end())
    return fail(ContentProblemKind::kCycle, Outcome::kFailed);
  if (depth > 0 && ++x.includesRead > kMaxIncludeReads) return fail(ContentProblemKind::kOverBudget, Outcome::kStopped);
  FileText<Char>& read = x.files.emplace_back();
  ContentProblemKind problem;
  if (!ReadText(path, read, &problem)) {
    x.files.pop_back();
    return fail(problem, Outcome::kFailed);
  }
  const std::basic_string_view<Char> text = read.text;
  if (!Take(x, text)) return fail(ContentProblemKind::kOverBudget, Outcome::kStopped);

  const uint32_t file = x.trace.FileRead(path, text);
  const auto copy = [&](size_t from, size_t to) {
    x.trace.Copied(x.produced, file, from);
    x.pieces.push_back(text.substr(from, to - from));
    x.produced += to - from;
  };
  x.open.push_back(key);
  bool complete = true;
  size_t from = 0;  // text before `from` is done with
  for (;;) {
    const size_t at = content_loops::FindDirective(text, from);
    copy(from, at == text.npos ? text.size() : at);
    if (at == text.npos) break;
    const Directive here{file, at};
    const size_t close = text.find(kEndMarker<Char>, at);
    if (close == text.npos) {
      x.trace.Problem(ContentProblemKind::kUnclosedDirective, {}, here);
      complete = false;
      if (x.trace.goesOnAfterProblems()) copy(at, text.size());  // the rest stays as it is
      break;
    }
    const size_t end = close + kDirectiveEnd.size();
    const std::u16string name = IncludeName<Char>(text, at, close);
    Outcome outcome = Outcome::kFailed;
    if (name.empty()) {
      x.trace.Problem(ContentProblemKind::kShortName, {}, here);
    } else if (!StaysInFolder(name)) {
      x.trace.Problem(ContentProblemKind::kOutsideFolder, name, here);
    } else {
      outcome = ExpandFile(x, name, depth + 1, here);
    }
    if (outcome == Outcome::kStopped) return outcome;
    if (outcome != Outcome::kRead) {
      complete = false;
      if (!x.trace.goesOnAfterProblems()) break;
      if (outcome == Outcome::kFailed) copy(at, end);  // the directive stays
    }
    from = end;
  }
  x.open.pop_back();
  return complete ? Outcome::kRead : Outcome::kIncomplete;
}

}  // namespace

// Markup has a "<" every few characters but few "!": the scan looks for the "!" (eight
// characters at a time in the vector form) and checks the characters around it.
size_t content_loops::FindDirective(std::u16string_view text, size_t from, [[maybe_unused]] bool vector) {
  constexpr size_t kBang = 1;  // index of "!" in the directive
  size_t i = from + kBang;
  while (i + kDirectiveStart.size() - kBang <= text.size()) {
#if defined(__SSE2__)
    if (vector && i + 8 <= text.size()) {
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

// The UTF-8 form finds the "!" with memchr.
size_t content_loops::FindDirective(std::string_view text, size_t from) {
  constexpr size_t kBang = 1;
  constexpr std::string_view kStart = "<!--include";
  for (size_t i = text.find('!', from + kBang); i != text.npos; i = text.find('!', i + 1)) {
    if (text.compare(i - kBang, kStart.size(), kStart) == 0) return i - kBang;
  }
  return text.npos;
}

namespace {

template <typename Char>
int Read(std::u16string_view folder, std::u16string_view fileName, std::basic_string<Char>& text, ContentTrace* trace) {
  text.clear();
  ReadTrace tracing(trace);
  Expansion<Char> x{std::u16string(folder), tracing};
  const Outcome outcome = ExpandFile(x, fileName, 0, Directive{});
  tracing.Finish();
  if (outcome == Outcome::kRead || (trace && outcome != Outcome::kStopped)) {
    text.reserve(x.produced);
    for (const std::basic_string_view<Char> piece : x.pieces) text.append(piece);
  }
  return outcome == Outcome::kRead ? static_cast<int>(text.size()) : -1;
}

}  // namespace

int ReadContentFile(std::u16string_view folder, std::u16string_view fileName, std::u16string& text,
                    ContentTrace* trace) {
  return Read(folder, fileName, text, trace);
}

int ReadContentFile(std::u16string_view folder, std::u16string_view fileName, std::u16string& text) {
  return Read(folder, fileName, text, nullptr);
}

int ReadContentFile(std::u16string_view folder, std::u16string_view fileName, std::string& text) {
  return Read(folder, fileName, text, nullptr);
}
