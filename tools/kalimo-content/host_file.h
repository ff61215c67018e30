// Whole files of the host (the authors' sources and the payload), outside any handheld.
#pragma once

#include <filesystem>
#include <string>

// False with a message on failure.
bool ReadHostFile(const std::filesystem::path& path, std::string* bytes, std::string* error);
// Creates the folders above the file when needed.
bool WriteHostFile(const std::filesystem::path& path, const std::string& bytes, std::string* error);
