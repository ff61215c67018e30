// A large destination written like the payload: scrambled files with nested includes.
#pragma once

#include <cstddef>
#include <filesystem>

// Writes <folder>/beijing/beijing.klm and its include files, about targetBytes in all;
// returns the bytes written.
size_t WriteGeneratedDestination(const std::filesystem::path& folder, size_t targetBytes);
// The same with about lineCount lines in the categories (follow-up pages included, the
// address book not); returns the bytes written.
size_t WriteGeneratedDestinationOfLines(const std::filesystem::path& folder, size_t lineCount);
