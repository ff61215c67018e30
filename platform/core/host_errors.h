// The handheld error code for a failed host system call.
#pragma once

#include <cstdint>

namespace platform {

// Maps an errno value to the nearest handheld error code.
uint32_t ErrorFromErrno(int error);
// Sets the last error from errno and returns false, for the common failure path.
bool FailWithErrno();

}  // namespace platform
