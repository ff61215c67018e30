// CreateFile and the calls on an open file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/core/device_paths.h"
#include "platform/core/errors.h"
#include "platform/core/file_attributes.h"
#include "platform/core/files.h"
#include "platform/core/handles.h"
#include "platform/core/host_errors.h"
#include "platform/core/share_locks.h"
#include "platform/core/transfer_buffer.h"

namespace platform {

namespace {

// Pieces written through a handle that shares the file with no one are gathered into host
// writes of this size, as a write-back cache would: nobody else can read the file meanwhile.
constexpr size_t kWriteBack = 256 * 1024;

// The gathering buffer of a closed handle, kept for the next one: fresh memory costs a page
// fault per page when first written (see transfer_buffer.h).
struct SpareBuffer {
  std::mutex mutex;
  TransferBuffer buffer;
};
// Never destroyed: handles may still be closed while the program exits.
SpareBuffer& Spare() {
  static SpareBuffer* const spare = new SpareBuffer;
  return *spare;
}

TransferBuffer TakeGatheringBuffer() {
  {
    std::lock_guard lock(Spare().mutex);
    if (Spare().buffer) return std::move(Spare().buffer);
  }
  return AllocateTransferBuffer(kWriteBack);
}

void KeepGatheringBuffer(TransferBuffer buffer) {
  std::lock_guard lock(Spare().mutex);
  if (!Spare().buffer) Spare().buffer = std::move(buffer);
}

// Writes all of `count` bytes at `offset`; false with the last error.
bool WriteAll(int fd, const char* data, size_t count, uint64_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(fd, data + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailWithErrno();
    done += static_cast<size_t>(n);
  }
  return true;
}

struct FileObject : HandleObject {
  FileObject(int descriptor, uint32_t accessMode, bool soleWriter, bool gathers, uint64_t size, StoreUsage* mainStore,
             std::shared_ptr<const Mount> owner)
      : fd(descriptor),
        access(accessMode),
        writeBack(gathers),
        store(mainStore),
        mount(std::move(owner)),
        hostSize(size) {
    if (soleWriter) knownSize = size;
  }
  ~FileObject() override {
    Flush();      // nobody is left to hear of a failure: CloseHandle reports it
    ::close(fd);  // releases the share locks too
    if (gathered) KeepGatheringBuffer(std::move(gathered));
  }
  bool Close() override {
    std::lock_guard lock(mutex);
    return Flush();
  }

  // Writes the gathered pieces to the host (called with the mutex held, or by the last
  // owner).
  bool Flush() {
    if (!gatheredSize) return true;
    const size_t size = gatheredSize;
    gatheredSize = 0;
    return WriteOut(gathered.get(), size, gatheredAt);
  }

  // Writes bytes whose growth of the file the store counts as not yet written: the gathered
  // pieces, or a piece too large to gather. On failure what did not reach the host gives its
  // room on the store back, and the handle's size is the host's again.
  bool WriteOut(const char* data, size_t size, uint64_t at) {
    const bool ok = WriteAll(fd, data, size, at);
    const uint64_t end = at + size;
    const uint64_t unwritten = end > hostSize ? end - hostSize : 0;
    if (store) store->CountUnwritten(-static_cast<int64_t>(unwritten));
    if (ok) {
      hostSize = std::max(hostSize, end);
      return true;
    }
    struct stat st;
    const uint64_t landed = ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : hostSize;
    if (store && *knownSize > landed) store->Release(*knownSize - landed);
    knownSize = hostSize = landed;
    return false;
  }

  const int fd;
  const uint32_t access;
  const bool writeBack;                      // gathers written pieces (the handle has the file to itself)
  StoreUsage* const store;                   // the main store's usage when the file lies on it, else null
  const std::shared_ptr<const Mount> mount;  // keeps `store` alive
  // The handle's own file pointer: reads and writes go to it (pread, pwrite), so a piece
  // costs one system call.
  std::mutex mutex;
  uint64_t position = 0;
  // The file's size, kept by a handle that no other handle can write beside (its share
  // mode denies writing), so a write needs no fstat to know how much the file grows.
  std::optional<uint64_t> knownSize;
  // Pieces not yet written to the host, which start at `gatheredAt` and end at `position`
  // (every other move of the position writes them first). `hostSize` is the size on the
  // host; `knownSize` is the larger of it and the end of the gathered pieces.
  TransferBuffer gathered;  // kWriteBack bytes, taken at the first piece
  size_t gatheredSize = 0;
  uint64_t gatheredAt = 0;
  uint64_t hostSize;
};

HANDLE FailHandle(uint32_t error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

std::shared_ptr<FileObject> FileWithAccess(HANDLE file, uint32_t access) {
  auto object = FindHandle<FileObject>(file);
  if (object && !(object->access & access)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return object;
}

// The file of a read or a write of `count` bytes at `buffer`; zeroes the caller's count.
std::shared_ptr<FileObject> FileToTransfer(HANDLE file, uint32_t access, const void* buffer, uint32_t count,
                                           uint32_t* done) {
  if (done) *done = 0;
  if (!buffer && count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return FileWithAccess(file, access);
}

// The file's size as the handle knows it, else as the host says; false with the last error.
bool SizeOf(const FileObject& file, uint64_t* size) {
  if (file.knownSize) {
    *size = *file.knownSize;
    return true;
  }
  struct stat st;
  if (::fstat(file.fd, &st) != 0) return FailWithErrno();
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

// Takes room on the main store for the file to reach `end` bytes (called with the file's
// mutex held).
bool MakeRoom(const FileObject& file, uint64_t end) {
  if (!file.store) return true;
  uint64_t size = 0;
  if (!SizeOf(file, &size)) return false;
  if (end > size && !file.store->Grow(end - size)) {
    SetLastError(ERROR_DISK_FULL);
    return false;
  }
  return true;
}

// Opens (or creates) the host file and takes its share locks, under the share gate so that
// the check, the locks and a truncation happen as one step for every process.
// The file is opened relative to the folder that was resolved, never following a link.
// `size` receives the file's size as it was found (0 for a file created).
uint32_t OpenShared(const Mount& mount, const ResolvedPath& resolved, uint32_t access, uint32_t share,
                    uint32_t disposition, int* fd, bool* created, uint64_t* size) {
  const bool mayCreate = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  const int flags = O_CLOEXEC | O_NOFOLLOW | ((access & GENERIC_WRITE) ? O_RDWR : O_RDONLY);
  const int folder = resolved.folder->fd;
  const char* name = resolved.entry.c_str();
  ShareGate gate(mount);
  *fd = disposition == CREATE_NEW ? -1 : ::openat(folder, name, flags);
  if (*fd < 0 && (disposition == CREATE_NEW || errno == ENOENT)) {
    if (!mayCreate) return ERROR_FILE_NOT_FOUND;
    *fd = ::openat(folder, name, flags | O_CREAT | O_EXCL, 0666);
    *created = *fd >= 0;
  }
  if (*fd < 0) return errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno);

  uint32_t error = TakeShareLocks(*fd, access, share);
  struct stat st;
  *size = 0;
  if (error == ERROR_SUCCESS && !*created) {
    if (::fstat(*fd, &st) == 0)
      *size = static_cast<uint64_t>(st.st_size);
    else
      error = ErrorFromErrno(errno);
  }
  if (error == ERROR_SUCCESS && !*created && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) &&
      ::ftruncate(*fd, 0) != 0)
    error = ErrorFromErrno(errno);
  if (error != ERROR_SUCCESS) {
    if (*created) ::unlinkat(folder, name, 0);
    ::close(*fd);
    *fd = -1;
  }
  return error;
}

}  // namespace

HANDLE CreateFile(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition,
                  uint32_t attributes) {
  const auto mount = CurrentMount();
  if (!mount) return INVALID_HANDLE_VALUE;
  const bool writes = access & GENERIC_WRITE;
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING || (disposition == TRUNCATE_EXISTING && !writes))
    return FailHandle(ERROR_INVALID_PARAMETER);
  ResolvedPath resolved;
  if (!ResolveDevicePath(*mount, path, &resolved)) return INVALID_HANDLE_VALUE;
  if (resolved.isDirectory) return FailHandle(ERROR_ACCESS_DENIED);
  FindData existing;
  if (writes && resolved.exists && DescribeEntry(resolved, false, &existing) &&
      (existing.attributes & FILE_ATTRIBUTE_READONLY))
    return FailHandle(ERROR_ACCESS_DENIED);  // also when the host would let its superuser write

  int fd = -1;
  bool created = false;
  uint64_t size = 0;
  const uint32_t opened = OpenShared(*mount, resolved, access, share, disposition, &fd, &created, &size);
  if (opened != ERROR_SUCCESS) return FailHandle(opened);
  if (created && (attributes & FILE_ATTRIBUTE_READONLY)) ::fchmod(fd, 0444);

  StoreUsage* store = resolved.onCard ? nullptr : mount->store.get();
  if (!created && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING)) {
    if (store) store->Release(size);
    size = 0;
  }
  if (store && writes) store->RefreshIfOld();  // other processes may have changed the store
  const bool soleWriter = writes && !(share & FILE_SHARE_WRITE);
  const bool gathers = writes && !(share & (FILE_SHARE_READ | FILE_SHARE_WRITE));
  const HANDLE handle = AddHandle(std::make_shared<FileObject>(fd, access, soleWriter, gathers, size, store, mount));
  const bool reportsExisting = !created && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

bool ReadFile(HANDLE file, void* buffer, uint32_t count, uint32_t* read) {
  const auto object = FileToTransfer(file, GENERIC_READ, buffer, count, read);
  if (!object) return false;
  std::lock_guard lock(object->mutex);
  if (!object->Flush()) return false;
  uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(object->fd, static_cast<char*>(buffer) + done, count - done,
                              static_cast<off_t>(object->position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailWithErrno();
    if (n == 0) break;  // end of file: success with fewer bytes
    done += static_cast<uint32_t>(n);
  }
  object->position += done;
  if (read) *read = done;
  return true;
}

bool WriteFile(HANDLE file, const void* data, uint32_t count, uint32_t* written) {
  const auto object = FileToTransfer(file, GENERIC_WRITE, data, count, written);
  if (!object) return false;
  std::lock_guard lock(object->mutex);
  // A piece that does not fit beside the gathered ones sends them first.
  if (object->writeBack && object->gatheredSize + count > kWriteBack && !object->Flush()) return false;
  // The room is taken piece by piece, so a full store fails at the piece that does not fit.
  if (!MakeRoom(*object, object->position + count)) return false;
  const char* bytes = static_cast<const char*>(data);
  if (object->writeBack) {
    const uint64_t at = object->position, end = at + count;
    // What grows the file past its size is on the store's count but not yet on the host.
    if (object->store && end > *object->knownSize)
      object->store->CountUnwritten(static_cast<int64_t>(end - *object->knownSize));
    object->position = end;
    *object->knownSize = std::max(*object->knownSize, end);
    bool ok = true;
    if (count >= kWriteBack) {
      ok = object->WriteOut(bytes, count, at);
    } else if (count) {
      if (!object->gathered) object->gathered = TakeGatheringBuffer();
      if (!object->gatheredSize) object->gatheredAt = at;
      std::memcpy(object->gathered.get() + object->gatheredSize, bytes, count);
      object->gatheredSize += count;
      ok = object->gatheredSize < kWriteBack || object->Flush();
    }
    if (written && ok) *written = count;
    return ok;
  }
  const bool ok = WriteAll(object->fd, bytes, count, object->position);
  if (ok) object->position += count;
  if (object->knownSize) *object->knownSize = std::max(*object->knownSize, object->position);
  if (written && ok) *written = count;
  return ok;
}

uint32_t SetFilePointer(HANDLE file, int32_t distance, uint32_t origin) {
  const auto object = FindHandle<FileObject>(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  std::lock_guard lock(object->mutex);
  if (!object->Flush()) return INVALID_SET_FILE_POINTER;
  uint64_t base = 0;
  switch (origin) {
    case FILE_BEGIN: break;
    case FILE_CURRENT: base = object->position; break;
    case FILE_END:
      if (!SizeOf(*object, &base)) return INVALID_SET_FILE_POINTER;
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
  }
  if (distance < 0 && base < static_cast<uint64_t>(-int64_t{distance})) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  object->position = base + static_cast<uint64_t>(int64_t{distance});
  return static_cast<uint32_t>(object->position);
}

uint32_t GetFileSize(HANDLE file, uint32_t* high) {
  const auto object = FindHandle<FileObject>(file);
  if (!object) return INVALID_FILE_SIZE;
  std::unique_lock lock(object->mutex);
  if (!object->Flush()) return INVALID_FILE_SIZE;
  lock.unlock();
  struct stat st;
  if (::fstat(object->fd, &st) != 0) {
    FailWithErrno();
    return INVALID_FILE_SIZE;
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (high) {
    *high = static_cast<uint32_t>(size >> 32);
    SetLastError(ERROR_SUCCESS);
  }
  return static_cast<uint32_t>(size);
}

bool SetEndOfFile(HANDLE file) {
  const auto object = FileWithAccess(file, GENERIC_WRITE);
  if (!object) return false;
  std::lock_guard lock(object->mutex);
  uint64_t size = 0;
  if (!object->Flush() || !SizeOf(*object, &size) || !MakeRoom(*object, object->position)) return false;
  if (::ftruncate(object->fd, static_cast<off_t>(object->position)) != 0) return FailWithErrno();
  if (object->store && object->position < size) object->store->Release(size - object->position);
  if (object->knownSize) object->knownSize = object->position;
  object->hostSize = object->position;
  return true;
}

}  // namespace platform
