#include "platform/core/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/mount.h"
#include "platform/core/registry_database.h"
#include "platform/core/text.h"

namespace platform {

struct RegistryKey {
  int64_t id;
};

namespace {

RegistryKey classesRoot{kClassesRootId};
RegistryKey currentUser{kCurrentUserId};

// The open database of the mounted image and the keys opened on it. Calls of all threads
// go through it one at a time; each call is one SQLite transaction.
struct RegistryState {
  std::mutex mutex;
  std::shared_ptr<const Mount> mount;  // whose database `db` is
  std::unique_ptr<SqliteDatabase> db;
  bool busy = false;  // the last call found another process's lock
  pid_t opener = 0;   // a connection is not used across fork()
  dev_t device = 0;   // the file `db` was opened on
  ino_t inode = 0;
  std::unordered_set<HKEY> openKeys;
};

RegistryState& Registry() {
  static RegistryState state;
  return state;
}

LONG Result(uint32_t error) { return static_cast<LONG>(error); }

// How long a call waits for another process's lock right after a call that waited in vain.
constexpr int kBusyAgainTimeoutMs = 100;

// The result of a lookup that found no row: `missing` when there is none, else a database failure.
LONG NoRow(SqliteStatement::Result step, uint32_t missing) {
  return Result(step == SqliteStatement::Result::Done ? missing : ERROR_BADDB);
}

std::string Folded(std::u16string_view name) { return Utf16ToUtf8(FoldCase(name)); }

std::vector<std::u16string> KeyNames(std::u16string_view path) {
  std::vector<std::u16string> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool KeyExists(SqliteDatabase& db, int64_t id) {
  auto statement = db.Prepare("SELECT 1 FROM keys WHERE id = ?1");
  statement.Bind(1, id);
  return statement.Step() == SqliteStatement::Result::Row;
}

// The id of the child key, 0 when it does not exist, -1 on a database failure.
int64_t ChildKey(SqliteDatabase& db, int64_t parent, std::u16string_view name) {
  auto statement = db.Prepare("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
  statement.Bind(1, parent);
  statement.Bind(2, Folded(name));
  switch (statement.Step()) {
    case SqliteStatement::Result::Row: return statement.Int(0);
    case SqliteStatement::Result::Done: return 0;
    default: return -1;
  }
}

int64_t AddKey(SqliteDatabase& db, int64_t parent, std::u16string_view name) {
  auto statement = db.Prepare("INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3) RETURNING id");
  statement.Bind(1, parent);
  statement.Bind(2, Utf16ToUtf8(name));
  statement.Bind(3, Folded(name));
  return statement.Step() == SqliteStatement::Result::Row ? statement.Int(0) : -1;
}

bool ReadOnly(const std::filesystem::path& file, const struct stat& st) {
  // The mode decides, also for a superuser whom the host would let write.
  return (st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

// SQLite makes its -wal and -shm files with the database's mode: made while the database
// was read-only, they would keep it read-only after it is writable again. Each is opened
// without following a link and changed through what was opened, so no file outside the
// image has its permissions changed.
void MakeSideFilesWritable(const std::filesystem::path& file, const struct stat& database) {
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = file.string() + suffix;
    const int fd = ::open(side.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0)
      ::fchmod(fd, (st.st_mode | database.st_mode) & 07777);
    ::close(fd);
  }
}

// Whether the database file of the mount can be used: it must still be the file the open
// connection was made on (ERROR_REGISTRY_IO_FAILED when it disappeared or was replaced:
// what is written would be lost), writable and none of its files a link (ERROR_ACCESS_DENIED).
LONG CheckDatabaseFile(const RegistryState& state, const std::filesystem::path& file, struct stat* st) {
  if (::lstat(file.c_str(), st) != 0) return Result(ERROR_REGISTRY_IO_FAILED);
  // A link among its files would have SQLite write outside the image.
  if (!LinkedRegistryFile(file).empty()) return Result(ERROR_ACCESS_DENIED);
  if (state.db && (st->st_dev != state.device || st->st_ino != state.inode)) return Result(ERROR_REGISTRY_IO_FAILED);
  if (ReadOnly(file, *st)) return Result(ERROR_ACCESS_DENIED);
  return Result(ERROR_SUCCESS);
}

// Runs `body` on the mounted image's database with the key's row id, the state locked.
LONG WithKey(HKEY key, const std::function<LONG(SqliteDatabase&, int64_t)>& body) {
  auto& state = Registry();
  std::lock_guard lock(state.mutex);
  const auto mount = CurrentMount();
  if (!mount || mount->image.empty()) return Result(ERROR_DEVICE_NOT_CONNECTED);
  if (key != HKEY_CLASSES_ROOT && key != HKEY_CURRENT_USER && !state.openKeys.count(key))
    return Result(ERROR_INVALID_HANDLE);
  if (state.db && state.opener != ::getpid()) (void)state.db.release();  // the parent's, left alone
  if (state.mount != mount) state.db.reset();
  const std::filesystem::path file = mount->image / kRegistryFileName;
  struct stat st;
  if (const LONG status = CheckDatabaseFile(state, file, &st); status != ERROR_SUCCESS) return status;
  // Once a call has waited in vain for another process's lock, the next ones wait only
  // briefly until one gets through: a registry held elsewhere costs one wait, not one a call.
  const int timeout = state.busy ? kBusyAgainTimeoutMs : kRegistryBusyTimeoutMs;
  if (!state.db) {
    MakeSideFilesWritable(file, st);
    state.db = OpenRegistryDatabase(file, false, nullptr, timeout, &state.busy);
    state.mount = mount;
    state.opener = ::getpid();
    state.device = st.st_dev;
    state.inode = st.st_ino;
    if (!state.db) {
      state.mount = nullptr;
      return Result(state.busy ? ERROR_BUSY : ERROR_BADDB);
    }
  } else {
    state.db->SetBusyTimeout(timeout);
  }
  LONG result = body(*state.db, key->id);
  if (result == ERROR_BADDB && state.db->Busy()) result = Result(ERROR_BUSY);
  state.busy = result == ERROR_BUSY;
  return result;
}

LONG NewHandle(int64_t id, HKEY* result) {
  auto* key = new RegistryKey{id};
  Registry().openKeys.insert(key);
  *result = key;
  return Result(ERROR_SUCCESS);
}

// Runs a change to the key in one transaction, committed only when `body` succeeds;
// ERROR_KEY_DELETED when the key has been deleted since it was opened.
LONG WriteInTransaction(SqliteDatabase& db, int64_t key, const std::function<LONG()>& body) {
  SqliteTransaction transaction(db);
  if (!transaction.active()) return Result(ERROR_BADDB);
  if (!KeyExists(db, key)) return Result(ERROR_KEY_DELETED);
  const LONG result = body();
  if (result != ERROR_SUCCESS) return result;
  return transaction.Commit() ? result : Result(ERROR_BADDB);
}

}  // namespace

HKEY const HKEY_CLASSES_ROOT = &classesRoot;
HKEY const HKEY_CURRENT_USER = &currentUser;

LONG RegOpenKeyEx(HKEY parent, std::u16string_view subKey, uint32_t, uint32_t, HKEY* result) {
  if (!result) return Result(ERROR_INVALID_PARAMETER);
  return WithKey(parent, [&](SqliteDatabase& db, int64_t id) {
    if (!KeyExists(db, id)) return Result(ERROR_KEY_DELETED);
    for (const auto& name : KeyNames(subKey)) {
      id = ChildKey(db, id, name);
      if (id <= 0) return Result(id == 0 ? ERROR_FILE_NOT_FOUND : ERROR_BADDB);
    }
    return NewHandle(id, result);
  });
}

LONG RegCreateKeyEx(HKEY parent, std::u16string_view subKey, uint32_t, HKEY* result, uint32_t* disposition) {
  if (!result) return Result(ERROR_INVALID_PARAMETER);
  return WithKey(parent, [&](SqliteDatabase& db, int64_t id) {
    bool created = false;
    const LONG status = WriteInTransaction(db, id, [&] {
      for (const auto& name : KeyNames(subKey)) {
        int64_t child = ChildKey(db, id, name);
        if (child == 0) {
          child = AddKey(db, id, name);
          created = true;
        }
        if (child < 0) return Result(ERROR_BADDB);
        id = child;
      }
      return Result(ERROR_SUCCESS);
    });
    if (status != ERROR_SUCCESS) return status;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return NewHandle(id, result);
  });
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER) return Result(ERROR_SUCCESS);
  auto& state = Registry();
  std::lock_guard lock(state.mutex);
  if (!state.openKeys.erase(key)) return Result(ERROR_INVALID_HANDLE);
  delete key;
  return Result(ERROR_SUCCESS);
}

LONG RegSetValueEx(HKEY key, std::u16string_view name, uint32_t type, const void* data, uint32_t size) {
  if ((!data && size) || (type == REG_DWORD && size != 4)) return Result(ERROR_INVALID_PARAMETER);
  return WithKey(key, [&](SqliteDatabase& db, int64_t id) {
    return WriteInTransaction(db, id, [&] {
      auto statement = db.Prepare(
          "INSERT INTO reg_values(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
      statement.Bind(1, id);
      statement.Bind(2, Utf16ToUtf8(name));
      statement.Bind(3, Folded(name));
      statement.Bind(4, int64_t{type});
      statement.BindBlob(5, data, size);
      return Result(statement.Step() == SqliteStatement::Result::Done ? ERROR_SUCCESS : ERROR_BADDB);
    });
  });
}

LONG RegQueryValueEx(HKEY key, std::u16string_view name, uint32_t* type, void* data, uint32_t* size) {
  if (data && !size) return Result(ERROR_INVALID_PARAMETER);
  return WithKey(key, [&](SqliteDatabase& db, int64_t id) {
    auto statement = db.Prepare("SELECT type, data FROM reg_values WHERE key = ?1 AND folded = ?2");
    statement.Bind(1, id);
    statement.Bind(2, Folded(name));
    const auto step = statement.Step();
    if (step != SqliteStatement::Result::Row) return NoRow(step, ERROR_FILE_NOT_FOUND);
    const std::string bytes = statement.Blob(1);
    if (type) *type = static_cast<uint32_t>(statement.Int(0));
    const uint32_t needed = static_cast<uint32_t>(bytes.size());
    if (data && *size < needed) {
      *size = needed;
      return Result(ERROR_MORE_DATA);
    }
    if (data) std::memcpy(data, bytes.data(), needed);
    if (size) *size = needed;
    return Result(ERROR_SUCCESS);
  });
}

LONG RegDeleteValue(HKEY key, std::u16string_view name) {
  return WithKey(key, [&](SqliteDatabase& db, int64_t id) {
    return WriteInTransaction(db, id, [&] {
      auto statement = db.Prepare("DELETE FROM reg_values WHERE key = ?1 AND folded = ?2");
      statement.Bind(1, id);
      statement.Bind(2, Folded(name));
      if (statement.Step() != SqliteStatement::Result::Done) return Result(ERROR_BADDB);
      return Result(db.Changes() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    });
  });
}

LONG RegDeleteKey(HKEY parent, std::u16string_view subKey) {
  const auto names = KeyNames(subKey);
  if (names.empty()) return Result(ERROR_INVALID_PARAMETER);  // never a key itself, nor a root
  return WithKey(parent, [&](SqliteDatabase& db, int64_t id) {
    return WriteInTransaction(db, id, [&] {
      for (const auto& name : names) {
        id = ChildKey(db, id, name);
        if (id <= 0) return Result(id == 0 ? ERROR_FILE_NOT_FOUND : ERROR_BADDB);
      }
      // The key and every key below it: their values first, then the keys.
      const std::string below =
          "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN below ON keys.parent = "
          "below.id) ";
      for (const char* removal : {"DELETE FROM reg_values WHERE key IN below", "DELETE FROM keys WHERE id IN below"}) {
        auto statement = db.Prepare((below + removal).c_str());
        statement.Bind(1, id);
        if (statement.Step() != SqliteStatement::Result::Done) return Result(ERROR_BADDB);
      }
      return Result(ERROR_SUCCESS);
    });
  });
}

LONG RegEnumKeyEx(HKEY key, uint32_t index, std::u16string* name) {
  if (!name) return Result(ERROR_INVALID_PARAMETER);
  return WithKey(key, [&](SqliteDatabase& db, int64_t id) {
    auto statement = db.Prepare("SELECT name FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
    statement.Bind(1, id);
    statement.Bind(2, int64_t{index});
    const auto step = statement.Step();
    if (step != SqliteStatement::Result::Row) return NoRow(step, ERROR_NO_MORE_ITEMS);
    *name = Utf8ToUtf16(statement.Text(0));
    return Result(ERROR_SUCCESS);
  });
}

LONG RegEnumValue(HKEY key, uint32_t index, std::u16string* name, uint32_t* type, std::string* data) {
  if (!name) return Result(ERROR_INVALID_PARAMETER);
  return WithKey(key, [&](SqliteDatabase& db, int64_t id) {
    auto statement =
        db.Prepare("SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
    statement.Bind(1, id);
    statement.Bind(2, int64_t{index});
    const auto step = statement.Step();
    if (step != SqliteStatement::Result::Row) return NoRow(step, ERROR_NO_MORE_ITEMS);
    *name = Utf8ToUtf16(statement.Text(0));
    if (type) *type = static_cast<uint32_t>(statement.Int(1));
    if (data) *data = statement.Blob(2);
    return Result(ERROR_SUCCESS);
  });
}

}  // namespace platform
