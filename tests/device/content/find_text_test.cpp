// The block-wise search of UTF-16 text against the standard library's, at every place
// around the edges of its blocks.
#include "device/content/find_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t kLength = 40;  // two and a half blocks

TEST(FindChar, FindsWhatTheStandardSearchFindsAtEveryPlaceAndStart) {
  for (size_t place = 0; place <= kLength; ++place) {  // kLength: nowhere
    std::u16string text(kLength, u'a');
    if (place < kLength) text[place] = u'\u00e9';
    const std::u16string_view view = text;
    for (size_t from = 0; from <= kLength + 1; ++from)
      EXPECT_EQ(FindChar(view, u'\u00e9', from), view.find(u'\u00e9', from)) << place << " from " << from;
  }
  EXPECT_EQ(FindChar(u"", u'a'), std::u16string_view::npos);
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
