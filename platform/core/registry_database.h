// The registry's SQLite database inside a device image: its file and its tables.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/sqlite_db.h"

namespace platform {

inline constexpr char kRegistryFileName[] = "registry.db";

// Row ids of the two root keys.
inline constexpr int64_t kClassesRootId = 1;
inline constexpr int64_t kCurrentUserId = 2;

// Opens the database of an image, making the file and its tables when missing, in WAL
// mode so that readers and one writer of several processes work at once.
std::unique_ptr<SqliteDatabase> OpenRegistryDatabase(const std::filesystem::path& file, std::string* error);
// Makes a new, empty registry database.
bool CreateRegistryDatabase(const std::filesystem::path& file, std::string* error);

}  // namespace platform
