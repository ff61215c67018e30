// Folding for the search: Latin letters, small or capital, with or without marks, become
// plain capitals; ligatures become the letters they join ("œ" is "OE", "ß" is "SS").
#pragma once

#include <string>

// In place; every character that is not a Latin letter (digits, punctuation, Chinese) stays.
// A ligature makes the text longer.
void FoldText(std::u16string& text);
