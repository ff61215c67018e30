/*
 * Shared helpers of the kalimo-device subcommands: messages go to standard error and return the
 * exit status the subcommand passes on, and device error codes become text ending in their number.
 */
#include <iostream>

#include "platform/core/device_image.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "tools/kalimo-device/commands.h"

namespace kalimo_device {

int Fail(const std::string& message) {
  std::cerr << "kalimo-device: " << message << "\n";
  return kFailed;
}

int Usage(const std::string& line) {
  std::cerr << "usage: kalimo-device " << line << "\n";
  return kUsage;
}

std::string DeviceErrorText(uint32_t code) {
  return platform::Utf16ToUtf8(platform::FormatErrorMessage(code)) + " (error " + std::to_string(code) + ")";
}

std::string LastDeviceError() { return DeviceErrorText(platform::GetLastError()); }

// The status from Fail is dropped here, so callers return kFailed themselves.
bool MountImage(const std::string& image) {
  std::string error;
  if (platform::MountDeviceImage(image, &error)) return true;
  Fail(error);
  return false;
}

}  // namespace kalimo_device
