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

// The first of the database file and the side files SQLite makes beside it (-wal, -shm,
// -journal) that is a host link, or an empty path when none is: SQLite would read and
// write what the link leads to, outside the image.
std::filesystem::path LinkedRegistryFile(const std::filesystem::path& file);

// How long a registry call waits for another process's transaction before it gives up.
inline constexpr int kRegistryBusyTimeoutMs = 2000;

// Opens the database of an image in WAL mode, so that readers and one writer of several
// processes work at once, making its tables when missing; the file itself is made only
// when `create` is true (a new image), so that a registry that disappeared is never
// replaced by an empty one. A database or side file that is a link is refused. Statements
// wait up to busyTimeoutMs for another process's lock; *busy tells whether that lock made
// the opening fail.
std::unique_ptr<SqliteDatabase> OpenRegistryDatabase(const std::filesystem::path& file, bool create, std::string* error,
                                                     int busyTimeoutMs = kRegistryBusyTimeoutMs, bool* busy = nullptr);
// Makes a new, empty registry database.
bool CreateRegistryDatabase(const std::filesystem::path& file, std::string* error);

}  // namespace platform
