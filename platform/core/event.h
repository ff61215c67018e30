// Events and waits of the handheld's core services. An event is signalled by one thread
// (e.g. a sound driver) and waited for by another, with a time-out. Events are handles:
// CloseHandle (files.h) closes them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/files.h"

namespace platform {

enum : uint32_t {
  WAIT_OBJECT_0 = 0,
  WAIT_TIMEOUT = 258,
  WAIT_FAILED = 0xFFFFFFFFu,
  INFINITE = 0xFFFFFFFFu,
};

// An auto-reset event lets one wait through per SetEvent and clears itself; a manual-reset
// event stays signalled until ResetEvent. Named events are not supported: a name fails with
// ERROR_INVALID_PARAMETER. Returns nullptr on failure.
HANDLE CreateEvent(bool manualReset, bool initialState, std::u16string_view name = {});
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);
// WAIT_OBJECT_0 when the event is (or becomes) signalled within timeoutMs, WAIT_TIMEOUT
// otherwise, WAIT_FAILED (ERROR_INVALID_HANDLE) for a handle that is not an open event.
// INFINITE waits without a limit.
uint32_t WaitForSingleObject(HANDLE event, uint32_t timeoutMs);

void Sleep(uint32_t milliseconds);

}  // namespace platform
