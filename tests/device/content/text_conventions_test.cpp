/*
 * Table tests for the text helpers applied to content lines. StripBraces and FoldText change a
 * string in place through ExpectInPlace. ExtractBracketList, SplitSemicolonList and GetElementText
 * are checked with their outputs seeded with stale values, so each case also shows what a miss
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/content/document_access.h"
#include "device/content/fold_text.h"
#include "platform/xml/dom.h"

namespace {

using Strings = std::vector<std::u16string>;

// A text changed in place and the text expected.
struct InPlace {
  std::u16string in, out;
};

// The array is taken by reference so that N is the table's length; change must be a plain function
// of type void(std::u16string&).
template <size_t N>
void ExpectInPlace(const InPlace (&cases)[N], void (*change)(std::u16string&)) {
  for (const InPlace& c : cases) {
    std::u16string text = c.in;
    change(text);
    EXPECT_EQ(text, c.out) << std::string(c.in.begin(), c.in.end());
  }
}

// Each {...} is removed along with one of the blanks around it, and the line's ends are trimmed. A
// { with no closing } stays as text, and so does a } that comes before any {.
TEST(StripBraces, Table) {
  const InPlace cases[] = {
      {u"Bonjour {formel} madame", u"Bonjour madame"}, {u"Merci {}", u"Merci"}, {u"a {b", u"a {b"},
      {u"  {note} Oui {x}{y} non  ", u"Oui non"},      {u"} x {y}", u"} x"},    {u"", u""},
      // Lines longer than the blocks the delimiters are searched by, a note on either side
      // of a block's edge.
      {u"Je voudrais une {très} grande chambre {formel}", u"Je voudrais une grande chambre"},
      {u"Une chambre pour deux personnes, s'il vous plaît {poli} merci", u"Une chambre pour deux personnes, s'il "
                                                                          u"vous plaît merci"},
  };
  ExpectInPlace(cases, StripBraces);
}

// Only the first [...] with something inside is taken: its items are split on commas and trimmed,
// empty items are dropped, and both blanks that stood around it are kept. position is the index of
// the [, 3 in the first case. With no list the text is untouched, alternatives end empty and
// position stays -1.
TEST(ExtractBracketList, Table) {
  struct Case {
    std::u16string in;
    bool found;
    std::u16string text;
    Strings alternatives;
    int position;
  } cases[] = {
      {u"Un [caf\u00e9, th\u00e9 , ,eau] svp", true, u"Un  svp", {u"caf\u00e9", u"th\u00e9", u"eau"}, 3},
      {u"[a][b]", true, u"[b]", {u"a"}, 0},
      {u"x [] y", false, u"x [] y", {}, -1},
      {u"x [a, b", false, u"x [a, b", {}, -1},
      {u"x ] y [ , ]", true, u"x ] y ", {}, 6},
      {u"rien", false, u"rien", {}, -1},
      {u"Je voudrais une chambre pour [deux, trois] personnes", true, u"Je voudrais une chambre pour  personnes",
       {u"deux", u"trois"}, 29},
  };
  for (Case& c : cases) {
    std::u16string text = c.in;
    Strings alternatives = {u"stale"};
    int position = -1;
    EXPECT_EQ(ExtractBracketList(text, alternatives, &position), c.found);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(alternatives, c.alternatives);
    EXPECT_EQ(position, c.position);
  }
}

// Pieces come back trimmed and in reverse order, with blank pieces dropped. The call returns true
// even when nothing is left, and the stale entry is replaced in each case.
TEST(SplitSemicolonList, PiecesInReverseOrder) {
  struct Case {
    std::u16string in;
    Strings out;
  } cases[] = {
      {u"0:01-0:02; 0:03-0:04", {u"0:03-0:04", u"0:01-0:02"}},
      {u";;", {}},
      {u" a ;b; ;c", {u"c", u"b", u"a"}},
      {u"", {}},
  };
  for (Case& c : cases) {
    Strings list = {u"stale"};
    EXPECT_TRUE(SplitSemicolonList(c.in, list));
    EXPECT_EQ(list, c.out);
  }
}

// GetElementText takes the element's first text child, trims it and turns a written backslash-n
// into CR LF. US has only an element child and fails; IT skips the comment and the nom element and
// stops before poi; a lone trailing backslash stays. A missing element gives false and an empty
// text.
TEST(GetElementText, FirstTextChildWithLineBreaks) {
  platform::xml::DomDocument doc;
  ASSERT_TRUE(platform::xml::CreateDomDocument(&doc));
  ASSERT_TRUE(
      doc.loadXML(u"<l><FR>  Bonjour\\nmadame  </FR><US><nom>Hotel</nom></US><IT><!--c--><nom>x</nom> dopo <b/>poi</IT>"
                  u"<SP>a\\</SP></l>"));
  struct Case {
    const char16_t* code;
    bool found;
    std::u16string text;
  } cases[] = {
      {u"FR", true, u"Bonjour\r\nmadame"},
      {u"US", false, u""},
      {u"IT", true, u"dopo"},
      {u"SP", true, u"a\\"},
      {u"CN", false, u""},
  };
  for (const Case& c : cases) {
    std::u16string text = u"stale";
    EXPECT_EQ(GetElementText(doc.selectSingleNode(std::u16string(u"//") + c.code), text), c.found);
    EXPECT_EQ(text, c.text);
  }
}

// Letters lose their marks and become upper case, and œ, æ and ß become OE, AE and SS. Anything
// outside the Latin script, including ¿, « and ×, is left as it is.
TEST(FoldText, EveryLatinLetterLosesItsMarksAndLigaturesAreSpelledOut) {
  const InPlace cases[] = {
      {u"O\u00f9 est la gare ?", u"OU EST LA GARE ?"},
      {u"\u00c7a co\u00fbte combien", u"CA COUTE COMBIEN"},
      {u"\u00c9t\u00e9 \u00c0 No\u00ebl, \u00c8 lontano?", u"ETE A NOEL, E LONTANO?"},
      {u"a\u00e0\u00e2bc\u00e7de\u00e9\u00e8\u00ea\u00ebfghi\u00ee\u00efjklmno\u00f4\u00f6pqrstu\u00f9\u00fb\u00fcvwxy"
       u"z",
       u"AAABCCDEEEEEFGHIIIJKLMNOOOPQRSTUUUUVWXYZ"},
      // Spanish, Italian, German, Nordic, Polish, Czech, Vietnamese letters.
      {u"ba\u00f1o \u00bfd\u00f3nde? \u00edsola \u00f2 \u00e5\u00f8 \u0142\u00f3d\u017a \u010d\u0159 \u1ebf",
       u"BANO \u00bfDONDE? ISOLA O AO LODZ CR E"},
      // Ligatures grow the text, also after the first one.
      {u"\u0153uf, \u00c6sop, Stra\u00dfe, \u0153il", u"OEUF, AESOP, STRASSE, OEIL"},
      // Long lines, folded a block of ASCII at a time: letters on either side of a block's
      // edge, the characters next to the small letters in ASCII, a ligature after blocks.
      {u"je voudrais une chambre pour deux personnes", u"JE VOUDRAIS UNE CHAMBRE POUR DEUX PERSONNES"},
      {u"abcdefghijklmno\u00e9pqrstuvwxyz@[`{~]\u00e0", u"ABCDEFGHIJKLMNOEPQRSTUVWXYZ@[`{~]A"},
      {u"une omelette aux fines herbes et un b\u0153uf", u"UNE OMELETTE AUX FINES HERBES ET UN BOEUF"},
      // Not letters of the Latin script: they stay.
      {u"\u4e2d\u6587 123,!\u00ab\u00d7\u00bd \u03b1\u0431", u"\u4e2d\u6587 123,!\u00ab\u00d7\u00bd \u03b1\u0431"},
      {u"", u""},
  };
  ExpectInPlace(cases, FoldText);
}

}  // namespace
