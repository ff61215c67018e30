// Reading the handheld's content files: scrambled UTF-8 XML with include directives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ContentTrace;

// The scrambling generator: state = state * multiplier + addend (mod 2^32), a full-period
// generator, restarted from the seed for every file. Content files are produced with the
// same constants (kalimo-content pack).
inline constexpr uint32_t kScrambleSeed = 0x5A3C9E17u;
inline constexpr uint32_t kScrambleMultiplier = 1664525u;
inline constexpr uint32_t kScrambleAddend = 1013904223u;

// Include files nest at most this deep below the file that is read.
inline constexpr int kMaxIncludeDepth = 32;

// Bounds of one read, far above any real destination (a few dozen includes, well under a
// megabyte; 100,000 lines in five languages are about 54 M characters) yet small enough
// that a hostile tree of includes cannot hang a start-up: no content file may be larger
// than kMaxContentFileBytes, at most kMaxIncludeReads include files are read, and the
// files read hold at most kMaxExpandedCharacters characters in all.
inline constexpr uint64_t kMaxContentFileBytes = 32ull << 20;
inline constexpr size_t kMaxIncludeReads = 1000;
inline constexpr size_t kMaxExpandedCharacters = size_t{64} << 20;

// Reads folder + "\" + fileName, unscrambles it, decodes it and expands its include
// directives. Returns the number of UTF-16 characters of text, or -1 (text empty) when the
// file or an include file cannot be read or is too large, a directive is malformed, an
// include name leaves the folder, includes form a cycle, or the read passes its bounds.
int ReadContentFile(std::u16string_view folder, std::u16string_view fileName, std::u16string& text);

// The same, recording in trace where each part of the text came from and every problem
// met. With a trace the reading goes on after a problem: a directive that cannot be
// expanded stays in the text; the result is still -1. Past the bounds of a read it stops
// there too, with an empty text.
int ReadContentFile(std::u16string_view folder, std::u16string_view fileName, std::u16string& text,
                    ContentTrace* trace);

// The same as UTF-8, as the files hold it and the parser reads it: nothing is decoded. Returns
// the number of bytes of text, or -1 (text empty). The bounds are the same, in characters.
int ReadContentFile(std::u16string_view folder, std::u16string_view fileName, std::string& text);

// Unscrambles in place the whole 32-bit words of the buffer (byteCount / 4 of them);
// scrambling is the same operation.
void DescrambleBuffer(void* buffer, size_t byteCount);

// Scrambles or unscrambles the whole content of a file in place, its last partial word
// included, as the content tool writes files and ReadContentFile reads them.
void ScrambleFileBytes(std::string& bytes);

// Decodes UTF-8 bytes into text, up to a zero byte or byteCount. A leading 0xEF byte is
// taken for a byte-order mark and skipped with the two bytes after it. Continuation bytes
// are not checked; a sequence cut short by the end of the data is dropped.
void DecodeUtf8(std::u16string& text, const char* bytes, size_t byteCount);
