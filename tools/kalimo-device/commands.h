// The subcommands of kalimo-device and what they share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalimo_device {

using Arguments = std::vector<std::string>;  // the words after the subcommand's name

int CreateCommand(const Arguments& args);
int InfoCommand(const Arguments& args);
int LsCommand(const Arguments& args);
int PushCommand(const Arguments& args);
int PullCommand(const Arguments& args);
int RegCommand(const Arguments& args);
int RunCommand(const Arguments& args);

// The usage line of each subcommand.
inline constexpr char kCreateSyntax[] = "create IMAGE [--store-size BYTES] [--processor NAME] [--card NAME]...";
inline constexpr char kInfoSyntax[] = "info IMAGE";
inline constexpr char kLsSyntax[] = "ls IMAGE [DEVICE-PATH]";
inline constexpr char kPushSyntax[] = "push IMAGE FILE... DEVICE-FOLDER";
inline constexpr char kPullSyntax[] = "pull IMAGE DEVICE-PATH FILE";
inline constexpr char kRegSyntax[] = "reg IMAGE";
inline constexpr char kRunSyntax[] = "run IMAGE [PROGRAM-ARGUMENTS]...";

// Exit statuses.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Prints "kalimo-device: MESSAGE" on standard error and returns kFailed.
int Fail(const std::string& message);
// Prints the usage line of a subcommand on standard error and returns kUsage.
int Usage(const std::string& line);
// A device error code as text: "The system cannot find the file specified. (error 2)".
std::string DeviceErrorText(uint32_t code);
// The same for the device's last error.
std::string LastDeviceError();
// Mounts the image for the command; false after printing why it cannot be.
bool MountImage(const std::string& image);

}  // namespace kalimo_device
