/*
 * Wraps SQLite's C API. SqliteDatabase owns one connection and closes it when destroyed, and
 * SqliteStatement owns one prepared statement and finalizes it. SqliteTransaction pairs BEGIN
 * IMMEDIATE with COMMIT or a ROLLBACK on destruction. A statement that failed to prepare holds
 * null and Step reports Error for it, so callers need only check Step. Statements should be
 * destroyed before the database that made them, since sqlite3_close fails while prepared
 * statements remain.
 */
#include "platform/core/sqlite_db.h"

#include <sqlite3.h>

namespace platform {

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, bool create,
                                                     std::string* error) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file fails; NOFOLLOW refuses a path that is a symlink;
  // NOMUTEX means one connection must not be used by two threads at once.
  const int flags =
      SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still allocate a handle, which must be closed; when it is null the message
    // comes from the result code.
    if (error) *error = file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

bool SqliteDatabase::Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

SqliteStatement SqliteDatabase::Prepare(const char* sql) { return SqliteStatement(db_, sql); }

std::string SqliteDatabase::ErrorMessage() const { return sqlite3_errmsg(db_); }

int SqliteDatabase::Changes() const { return sqlite3_changes(db_); }

void SqliteDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

bool SqliteDatabase::Busy() const {
  const int code = sqlite3_errcode(db_);
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : stmt_(nullptr) {
  if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

// The moved-from statement keeps null, so its destructor finalizes nothing.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }

void SqliteStatement::Bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end after Bind; the explicit
  // size means the text needs no terminating zero.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindBlob(int index, const void* data, size_t size) {
  // A zero-length blob, not NULL, when there are no bytes.
  sqlite3_bind_blob(stmt_, index, size ? data : "", static_cast<int>(size), SQLITE_TRANSIENT);
}

SqliteStatement::Result SqliteStatement::Step() {
  if (!stmt_) return Result::Error;
  // Any other code, including SQLITE_BUSY after the busy timeout, is Error; Busy() then tells a
  // lock from other failures.
  switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW: return Result::Row;
    case SQLITE_DONE: return Result::Done;
    default: return Result::Error;
  }
}

int64_t SqliteStatement::Int(int column) { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::Text(int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The text is fetched before its byte count, as SQLite requires; a NULL column gives an empty
  // string, and embedded zeros are kept.
  return text ? std::string(text, sqlite3_column_bytes(stmt_, column)) : std::string();
}

std::string SqliteStatement::Blob(int column) {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  // A zero-length blob returns a null pointer, so it reads as empty, the same as NULL.
  return data ? std::string(data, sqlite3_column_bytes(stmt_, column)) : std::string();
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db), active_(db.Execute("BEGIN IMMEDIATE")) {}

SqliteTransaction::~SqliteTransaction() {
  if (active_) db_.Execute("ROLLBACK");
}

bool SqliteTransaction::Commit() {
  if (!active_) return false;
  // A failed COMMIT, such as a busy one, leaves active_ true, so the destructor still rolls back.
  active_ = !db_.Execute("COMMIT");
  return !active_;
}

}  // namespace platform
