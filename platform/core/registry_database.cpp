/*
 * Opens the registry's SQLite database and makes its tables. LinkedRegistryFile checks the
 * database and its side files for links before anything is opened. OpenRegistryDatabase then opens
 * the connection, sets its busy wait, switches to WAL, and writes the schema only when the two
 * tables are not both present. The schema's INSERT OR IGNORE adds the root keys with ids 1 and 2
 * without touching rows already there. CreateRegistryDatabase is the same open with create set,
 * dropping the connection once made.
 */
#include "platform/core/registry_database.h"

namespace platform {

namespace {

// Names are kept as given and compared through their folded form (FoldCase, UTF-8).
const char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS reg_values(
  key INTEGER NOT NULL,
  name TEXT NOT NULL,
  folded TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, folded)) WITHOUT ROWID;
INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES
  (1, NULL, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT'),
  (2, NULL, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER');
)sql";

}  // namespace

std::filesystem::path LinkedRegistryFile(const std::filesystem::path& file) {
  // The empty suffix tests the database file itself; the first link in this order is the one
  // reported.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::path name = file;
    name += suffix;
    // With ec, a side file that does not exist gives a not-found status rather than throwing, so
    // it never counts as a link.
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(name, ec))) return name;
  }
  return {};
}

std::unique_ptr<SqliteDatabase> OpenRegistryDatabase(const std::filesystem::path& file, bool create, std::string* error,
                                                     int busyTimeoutMs, bool* busy) {
  if (busy) *busy = false;
  if (const auto link = LinkedRegistryFile(file); !link.empty()) {
    if (error) *error = link.string() + " is a link: the registry's files must lie in the image";
    return nullptr;
  }
  auto db = SqliteDatabase::Open(file, create, error);
  if (!db) return nullptr;
  db->SetBusyTimeout(busyTimeoutMs);
  // Reads the connection's last error, so it must run right after the statement that failed.
  const auto failed = [&]() -> std::unique_ptr<SqliteDatabase> {
    if (error) *error = file.string() + ": " + db->ErrorMessage();
    if (busy) *busy = db->Busy();
    return nullptr;
  };
  if (!db->Execute("PRAGMA journal_mode=WAL") || !db->Execute("PRAGMA synchronous=NORMAL")) return failed();
  // The tables are written only when missing, so a registry that another process is
  // writing to can still be read meanwhile.
  auto tables =
      db->Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'reg_values')");
  const SqliteStatement::Result step = tables.Step();
  if (step == SqliteStatement::Result::Error) return failed();
  if (tables.Int(0) == 2) return db;
  SqliteTransaction transaction(*db);
  // BEGIN IMMEDIATE takes the write lock, so another process's lock makes this fail busy; a failed
  // Commit leaves the transaction active and its destructor rolls back.
  if (!transaction.active() || !db->Execute(kSchema) || !transaction.Commit()) return failed();
  return db;
}

bool CreateRegistryDatabase(const std::filesystem::path& file, std::string* error) {
  return OpenRegistryDatabase(file, true, error) != nullptr;
}

}  // namespace platform
