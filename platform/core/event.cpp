/*
 * Events are handle objects, each holding a mutex, a condition variable and two flags. CreateEvent
 * registers one with AddHandle, and the other calls find it with FindHandle<EventObject>, so a
 * handle of another kind fails there. SetEvent raises the flag and wakes waiters; a wait on an
 * auto-reset event lowers it again.
 */
#include "platform/core/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/handles.h"

namespace platform {

namespace {

struct EventObject : HandleObject {
  std::mutex mutex;
  std::condition_variable changed;
  bool manualReset = false;
  bool signalled = false;
};

}  // namespace

HANDLE CreateEvent(bool manualReset, bool initialState, std::u16string_view name) {
  // Any non-empty name is refused before anything is allocated.
  if (!name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto event = std::make_shared<EventObject>();
  event->manualReset = manualReset;
  event->signalled = initialState;
  return AddHandle(std::move(event));
}

bool SetEvent(HANDLE handle) {
  auto event = FindHandle<EventObject>(handle);
  if (!event) return false;
  {
    std::lock_guard lock(event->mutex);
    event->signalled = true;
  }
  // A manual-reset event stays signalled, so every waiter may pass. An auto-reset event lets just
  // one through, so waking more would only send the others back to sleep.
  if (event->manualReset)
    event->changed.notify_all();
  else
    event->changed.notify_one();
  return true;
}

bool ResetEvent(HANDLE handle) {
  auto event = FindHandle<EventObject>(handle);
  if (!event) return false;
  std::lock_guard lock(event->mutex);
  event->signalled = false;
  return true;
}

uint32_t WaitForSingleObject(HANDLE handle, uint32_t timeoutMs) {
  auto event = FindHandle<EventObject>(handle);
  if (!event) return WAIT_FAILED;
  std::unique_lock lock(event->mutex);
  // The predicate is checked again after every wake, so a spurious wake-up is not taken for a
  // signal.
  auto isSignalled = [&event] { return event->signalled; };
  if (timeoutMs == INFINITE) {
    event->changed.wait(lock, isSignalled);
  } else {
    // The deadline uses the steady clock, so a change of wall time does not stretch or cut the
    // wait. With timeoutMs 0, wait_until checks the flag once and returns at once.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!event->changed.wait_until(lock, deadline, isSignalled)) return WAIT_TIMEOUT;
  }
  // The flag is cleared while the lock is still held, so only one waiter passes per SetEvent.
  if (!event->manualReset) event->signalled = false;
  return WAIT_OBJECT_0;
}

void Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace platform
