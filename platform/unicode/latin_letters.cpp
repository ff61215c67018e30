/*
 * Maps one Latin letter to the uppercase ASCII letters it reduces to. ICU's Latin-ASCII
 * transliterator, shared and made once, strips the marks, and the root locale then uppercases the
 * result. Any result holding a character outside A to Z is rejected as empty.
 */
#include "platform/unicode/latin_letters.h"

#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <memory>

namespace platform {

namespace {

// Made once: loading the transliteration rules is the costly part.
icu::Transliterator* LatinToAscii() {
  static const std::unique_ptr<icu::Transliterator> instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(t) : nullptr;
  }();
  return instance.get();
}

}  // namespace

std::u16string PlainLatinCapitals(char16_t letter) {
  UErrorCode status = U_ZERO_ERROR;
  // The letter must be alphabetic and of the Latin script.
  if (!u_isalpha(letter) || uscript_getScript(letter, &status) != USCRIPT_LATIN || U_FAILURE(status)) return {};
  icu::Transliterator* ascii = LatinToAscii();
  if (!ascii) return {};
  icu::UnicodeString text(letter);
  ascii->transliterate(text);
  text.toUpper(icu::Locale::getRoot());
  std::u16string plain;
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t c = text.charAt(i);
    // One stray non-letter makes the whole result empty.
    if (c < u'A' || c > u'Z') return {};
    plain += c;
  }
  return plain;
}

}  // namespace platform
