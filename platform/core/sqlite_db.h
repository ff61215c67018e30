// A small RAII layer over SQLite's C API: a connection, prepared statements and
// transactions. The only place that includes sqlite3.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStatement;

class SqliteDatabase {
 public:
  // Opens (creating it when asked) a database file, never through a link. Null with a message.
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, bool create, std::string* error);
  // How long a statement waits for another connection's lock before it fails busy.
  void SetBusyTimeout(int milliseconds);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs statements without results; false on failure (see ErrorMessage).
  bool Execute(const char* sql);
  SqliteStatement Prepare(const char* sql);
  std::string ErrorMessage() const;
  // Rows changed by the last statement.
  int Changes() const;
  // The last failure was another connection's lock (it held on past the busy timeout).
  bool Busy() const;

 private:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool valid() const { return stmt_ != nullptr; }
  // Parameters are numbered from 1.
  void Bind(int index, int64_t value);
  void Bind(int index, std::string_view text);
  void BindBlob(int index, const void* data, size_t size);

  enum class Result { Row, Done, Error };
  Result Step();

  // Columns are numbered from 0.
  int64_t Int(int column);
  std::string Text(int column);
  std::string Blob(int column);

 private:
  sqlite3_stmt* stmt_;
};

// BEGIN IMMEDIATE on construction; rolled back on destruction unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  bool active() const { return active_; }
  bool Commit();

 private:
  SqliteDatabase& db_;
  bool active_;
};

}  // namespace platform
