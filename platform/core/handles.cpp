#include "platform/core/handles.h"

#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<HANDLE, std::shared_ptr<HandleObject>> objects;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

HANDLE AddHandle(std::shared_ptr<HandleObject> object) {
  // The object's address is unique while it lives, and it lives while it is in the table.
  HANDLE handle = reinterpret_cast<HANDLE>(object.get());
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  table.objects[handle] = std::move(object);
  return handle;
}

std::shared_ptr<HandleObject> FindHandleObject(HANDLE handle) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.objects.find(handle);
  return it == table.objects.end() ? nullptr : it->second;
}

std::shared_ptr<HandleObject> RemoveHandle(HANDLE handle) {
  auto& table = Table();
  std::lock_guard lock(table.mutex);
  auto it = table.objects.find(handle);
  if (it == table.objects.end()) return nullptr;
  std::shared_ptr<HandleObject> object = std::move(it->second);
  table.objects.erase(it);
  return object;  // destroyed by the caller, after the lock is released
}

bool CloseHandle(HANDLE handle) {
  const std::shared_ptr<HandleObject> object = RemoveHandle(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return object->Close();
}

}  // namespace platform
