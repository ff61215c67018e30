// Kernel-object handles (files, folder searches, events): one table per process so that a
// closed or foreign handle is refused with ERROR_INVALID_HANDLE instead of being used.
#pragma once

#include <memory>

#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace platform {

// Base of every object a HANDLE stands for; CloseHandle destroys it whatever its kind.
struct HandleObject {
  virtual ~HandleObject() = default;
  // Called by CloseHandle: finishes what the object still owes (a file's gathered writes);
  // false with the last error when that fails.
  virtual bool Close() { return true; }
};

// Enters the object into the table and returns its handle.
HANDLE AddHandle(std::shared_ptr<HandleObject> object);
// The live object of a handle, or null when the handle is unknown or closed.
std::shared_ptr<HandleObject> FindHandleObject(HANDLE handle);
// Takes the object out of the table; null when the handle is not in it.
std::shared_ptr<HandleObject> RemoveHandle(HANDLE handle);

// The object of a handle of kind T, or null with ERROR_INVALID_HANDLE. The object stays
// alive while the result is held, even if another thread closes the handle meanwhile.
template <class T>
std::shared_ptr<T> FindHandle(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(FindHandleObject(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

}  // namespace platform
