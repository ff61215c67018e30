// Starred lines: where each lies in the destination's categories and how it was composed
// (the alternative chosen on every level, what was put into its gap), kept in the settings
// per destination. A favourite whose lines are no longer in the content is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/content/document_access.h"

struct Favourite {
  int category = -1;                       // the index of its contexte among the categories
  std::vector<std::pair<int, int>> lines;  // each level's line (its index in the page) and choice
  uint32_t check = 0;                      // LinesCheck of those lines when starred
  // What was put into the gap: in the destination's language, the traveller's, the reading.
  std::u16string inserted, insertedSource, insertedReading;
  std::vector<std::u16string> insertedSpoken;  // the keys of the words that say it (SpokenWords)

  bool operator==(const Favourite&) const = default;
};

// The favourite of the traveller's side of a category's page stack.
Favourite MakeFavourite(int category, const PageStack& pages);

// Its text in the settings, and back; nullopt for a text that is not one.
std::u16string EncodeFavourite(const Favourite& favourite);
std::optional<Favourite> DecodeFavourite(std::u16string_view text);

// A digest of the texts of every level's selected line in every language: a line moved,
// changed or removed from the content no longer matches.
uint32_t LinesCheck(const PageStack& pages);

// The page stack of a favourite on the categories `contexts`; nullopt when the category or
// a line is missing, or when the lines are no longer those starred.
std::optional<PageStack> FavouritePages(const Favourite& favourite, const platform::xml::DomNodeList& contexts);

// The favourites of the current destination, in the order starred.
std::vector<Favourite> ReadFavourites();
bool WriteFavourites(const std::vector<Favourite>& favourites);
