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

std::unique_ptr<SqliteDatabase> OpenRegistryDatabase(const std::filesystem::path& file, bool create,
                                                     std::string* error) {
  auto db = SqliteDatabase::Open(file, create, error);
  if (!db) return nullptr;
  if (!db->Execute("PRAGMA journal_mode=WAL") || !db->Execute("PRAGMA synchronous=NORMAL")) {
    if (error) *error = file.string() + ": " + db->ErrorMessage();
    return nullptr;
  }
  SqliteTransaction transaction(*db);
  if (!transaction.active() || !db->Execute(kSchema) || !transaction.Commit()) {
    if (error) *error = file.string() + ": " + db->ErrorMessage();
    return nullptr;
  }
  return db;
}

bool CreateRegistryDatabase(const std::filesystem::path& file, std::string* error) {
  return OpenRegistryDatabase(file, true, error) != nullptr;
}

}  // namespace platform
