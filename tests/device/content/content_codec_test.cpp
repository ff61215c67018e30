#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "device/content/content_file.h"
#include "device/content/content_loops.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(Scrambling, KnownStreamAndWholeWordsOnly) {
  // Payload files are made with these bytes: a change of the generator breaks every one.
  std::string bytes = "<donnees/>";
  DescrambleBuffer(bytes.data(), bytes.size());
  EXPECT_EQ(Hex(bytes.substr(0, 8)), "b640d0060faf493b");
  EXPECT_EQ(bytes.substr(8), "/>");  // the partial last word is left alone
  DescrambleBuffer(bytes.data(), bytes.size());
  EXPECT_EQ(bytes, "<donnees/>");
}

TEST(Scrambling, LongBufferFollowsTheGenerator) {
  // Zeros scramble to the generator's states, word by word (little-endian), whatever the
  // number of words worked on at once.
  std::string bytes(4002, '\0');
  DescrambleBuffer(bytes.data(), bytes.size());
  const std::pair<size_t, uint32_t> states[] = {
      {0, 0x68bf248a},   {1, 0x482cca61},   {2, 0x82d0e04c},   {3, 0x01d49f3b}, {4, 0x986f8b5e},
      {5, 0x07ce7b25},   {6, 0xed98f240},   {7, 0xe5f8c09f},   {8, 0xd6571572}, {249, 0x06264099},
      {250, 0x190e3124}, {998, 0x87eff9a0}, {999, 0x21b4607f},
  };
  for (const auto& [word, state] : states) {
    uint32_t value = 0;
    for (int k = 3; k >= 0; --k)
      value = value << 8 | static_cast<unsigned char>(bytes[word * 4 + static_cast<size_t>(k)]);
    EXPECT_EQ(value, state) << word;
  }
  EXPECT_EQ(bytes.substr(4000), std::string(2, '\0'));
}

TEST(Utf8Decoding, Table) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"ascii", "abc", u"abc"},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "abc",
       u"abc"},
      {"accents", "\xC3\xA9\xC3\xA0\xC3\xA7", u"\u00e9\u00e0\u00e7"},
      {"chinese", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4e2d\u6587"},
      {"four bytes keep the low 16 bits", "\xF0\x9F\x98\x80!", u"\uF600!"},
      {"stray continuation byte leads two bytes",
       "\x80"
       "AB",
       u"\uEFC1B"},
      {"malformed three bytes use the sum",
       "\xE9"
       "ABz",
       u"\u8002z"},
      {"cut short at the end", "ab\xE4\xB8", u"ab"},
      {"cut short four bytes", "ab\xF0\x9F\x98", u"ab"},
      {"zero byte ends the text", std::string("abcdefghij\0klmnopqrstu", 22), u"abcdefghij"},
      {"lone 0xEF is a short mark", "\xEF", u""},
      {"two bytes of a mark", "\xEF\xBB", u""},
      {"runs around a non-ASCII character",
       "0123456789abcdefghij\xC3\xA9"
       "0123456789",
       u"0123456789abcdefghij\u00e90123456789"},
      {"empty", "", u""},
  };
  for (const Case& c : cases) {
    std::u16string text = u"previous";
    DecodeUtf8(text, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

TEST(Utf8Decoding, LongRunsAcrossBlocks) {
  // Long ASCII runs are widened in blocks; the characters between them and the block
  // boundaries must come out in place.
  std::string bytes;
  std::u16string expected;
  for (int i = 0; i < 3000; ++i) {
    bytes += std::string(static_cast<size_t>(i % 37), 'a' + static_cast<char>(i % 26)) + "\xC3\xA9\xE5\x8C\x97";
    expected += std::u16string(static_cast<size_t>(i % 37), static_cast<char16_t>(u'a' + i % 26)) + u"\u00e9\u5317";
  }
  std::u16string text;
  DecodeUtf8(text, bytes.data(), bytes.size());
  EXPECT_EQ(text, expected);
}

TEST(Utf8Decoding, WithAndWithoutMarkDecodeAlike) {
  const std::string plain = "<FR>Ou est la gare ? \xC3\xA0 \xE5\x8C\x97\xE4\xBA\xAC</FR>";
  const std::string marked = "\xEF\xBB\xBF" + plain;
  std::u16string a, b;
  DecodeUtf8(a, plain.data(), plain.size());
  DecodeUtf8(b, marked.data(), marked.size());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.back(), u'>');
}

// The vector forms of the reader's loops and their plain forms, both compiled in every build,
// give the same results on inputs mixing ASCII runs, multi-byte sequences, zeros, "!" and
// directives at every alignment and length, some long enough for every block size.
TEST(ContentLoops, VectorAndPlainFormsAgree) {
  const std::string pieces[] = {"<a>",
                                "abcdefghijklmnopqrstuvwxyz",
                                "!",
                                "<!--include \"x\" -->",
                                "<!--includ",
                                "\xC3\xA9",
                                "\xE5\x8C\x97",
                                "\xF0\x9F\x98\x80",
                                std::string(1, '\0'),
                                " ",
                                "\xEF\xBB\xBF"};
  std::mt19937 random(2026);
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
    if (round % 20 == 0) {  // past the 4,080 bytes after which the vector count sums its lanes
      std::string copy = bytes;
      std::erase(copy, '\0');
      bytes = copy;
      while (!copy.empty() && bytes.size() < 9000) bytes += copy;
    }
    SCOPED_TRACE(round);

    std::string plain = bytes, vector = bytes;
    content_loops::Descramble(plain.data(), plain.size(), false);
    content_loops::Descramble(vector.data(), vector.size(), true);
    EXPECT_EQ(plain, vector);

    std::u16string plainText = u"stale", vectorText;
    content_loops::DecodeUtf8(plainText, bytes.data(), bytes.size(), false);
    content_loops::DecodeUtf8(vectorText, bytes.data(), bytes.size(), true);
    EXPECT_EQ(plainText, vectorText);

    const size_t characters = content_loops::CountCharacters(bytes, false);
    EXPECT_EQ(content_loops::CountCharacters(bytes, true), characters);
    // What the read of UTF-8 counts against its bound is what decoding makes.
    if (bytes.find('\0') == std::string::npos && (bytes.empty() || bytes[0] != '\xEF')) {
      EXPECT_EQ(characters, plainText.size());
    }

    for (size_t from = 0; from <= vectorText.size(); from += 1 + random() % 5)
      EXPECT_EQ(content_loops::FindDirective(vectorText, from, false),
                content_loops::FindDirective(vectorText, from, true));
  }
}

}  // namespace
