// Folding for the search: small French letters, accented or not, become plain capitals.
#pragma once

#include <string>

// In place; every other character, capitals included, stays; the length never changes.
void FoldText(std::u16string& text);
