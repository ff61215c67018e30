// The byte-wise search of UTF-16 text against the standard library's, also among
// characters that share a byte with the one searched.
#include "device/content/find_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(FindChar, FindsWhatTheStandardSearchFindsAtEveryPlaceAndStart) {
  // The character among others that share one of its bytes, or none: "N" is 0x004E, "一"
  // 0x4E00, "乎" 0x4E4E.
  const std::pair<char16_t, char16_t> pairs[] = {
      {u'a', u'\u00e9'}, {u'N', u'\u4e00'}, {u'\u4e4e', u'N'}, {u'\u4e4e', u'\u4e00'}, {u'\u00e9', u'\u00e8'},
  };
  constexpr size_t kLength = 40;
  for (const auto& [other, c] : pairs) {
    for (size_t place = 0; place <= kLength; ++place) {  // kLength: nowhere
      std::u16string text(kLength, other);
      if (place < kLength) text[place] = c;
      const std::u16string_view view = text;
      for (size_t from = 0; from <= kLength + 1; ++from)
        EXPECT_EQ(FindChar(view, c, from), view.find(c, from)) << int(c) << " at " << place << " from " << from;
    }
  }
  EXPECT_EQ(FindChar(u"", u'a'), std::u16string_view::npos);
  EXPECT_EQ(FindChar(u"abc", u'a', std::u16string_view::npos), std::u16string_view::npos);
}

TEST(FindText, FindsWhatTheStandardSearchFinds) {
  const std::u16string_view text = u"CHAMBRE CHAMBRE POUR DEUX PERSONNES PERSONNE\u4e2d\u6587";
  const std::u16string_view whats[] = {u"PERSONNES", u"PERSONNE", u"CHAMBRE", u"E",  u"NE\u4e2d", u"\u6587",
                                       u"\u6587X",   u"DEUXX",    u"PP",      u"SS", u"",         text};
  for (const std::u16string_view what : whats)
    for (size_t from = 0; from <= text.size() + 1; ++from)
      EXPECT_EQ(FindText(text, what, from), text.find(what, from)) << std::string(what.begin(), what.end()) << from;
}

}  // namespace
