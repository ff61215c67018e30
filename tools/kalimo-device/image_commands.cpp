// create and info: making a device image and describing it.
#include <charconv>
#include <iostream>

#include "platform/core/device_image.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tools/kalimo-device/commands.h"

namespace kalimo_device {

namespace {

// A byte count, optionally followed by K, M or G (units of 1024).
bool ParseSize(const std::string& text, uint64_t* bytes) {
  // std::from_chars reads only the leading digits, with no sign, space or base prefix, and leaves
  // rest just past them. For "32M" it gives 32 and rest at 'M', so shift is 20 and the result is
  // 32 << 20 = 33554432.
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, *bytes);
  if (error != std::errc() || rest == text.data()) return false;
  if (rest == end) return true;
  // At most one character may follow the digits, so "32MB" or "32 M" is rejected.
  if (rest + 1 != end) return false;
  // Only K is accepted in both cases: "32k" works, but "32m" gives -1 and fails.
  const int shift = *rest == 'K' || *rest == 'k' ? 10 : *rest == 'M' ? 20 : *rest == 'G' ? 30 : -1;
  // The number must still fit in 64 bits after the shift, so with G the largest accepted count is
  // UINT64_MAX >> 30.
  if (shift < 0 || *bytes > (UINT64_MAX >> shift)) return false;
  *bytes <<= shift;
  return true;
}

}  // namespace

int CreateCommand(const Arguments& args) {
  std::string image;
  platform::DeviceImageInfo info;
  // Each option consumes the following word as its value. An option given as the last word has no
  // value, and since it starts with "--" it ends in the usage branch.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool hasValue = i + 1 < args.size();
    if (word == "--store-size" && hasValue) {
      // The pre-increment moves i onto the value, so the loop's ++i moves past it. On a parse
      // failure, args[i] is the rejected value.
      if (!ParseSize(args[++i], &info.storeSize))
        return Fail("--store-size: '" + args[i] + "' is not a number of bytes");
    } else if (word == "--processor" && hasValue) {
      info.processor = args[++i];
    } else if (word == "--card" && hasValue) {
      // --card may be repeated, and the cards are kept in the order given.
      info.cards.push_back(args[++i]);
    } else if (image.empty() && !word.starts_with("--")) {
      image = word;
    } else {
      return Usage(kCreateSyntax);
    }
  }
  if (image.empty()) return Usage(kCreateSyntax);
  std::string error;
  // The message CreateDeviceImage writes into error is the one reported.
  if (!platform::CreateDeviceImage(image, info, &error)) return Fail(error);
  return 0;
}

int InfoCommand(const Arguments& args) {
  // Takes exactly one word, the image path.
  if (args.size() != 1) return Usage(kInfoSyntax);
  if (!MountImage(args[0])) return kFailed;
  const auto info = platform::MountedDeviceInfo();
  uint64_t free = 0, total = 0;
  // u"\\" is the root of the mounted store. free and total are reused below for each card.
  if (!platform::GetDiskFreeSpaceEx(u"\\", &free, &total, nullptr)) return Fail("\\: " + LastDeviceError());
  std::cout << "image      " << platform::MountedImagePath().string() << "\n"
            << "processor  " << info.processor << "\n"
            << "store      " << total << " bytes, " << total - free << " used, " << free << " free\n";
  for (const auto& card : info.cards) {
    const std::u16string path = u"\\" + platform::Utf8ToUtf16(card);
    std::cout << "card       " << card;
    // A card whose space cannot be read is listed as not inserted with the device error text. The
    // listing continues and the command still returns 0.
    if (platform::GetDiskFreeSpaceEx(path, &free, &total, nullptr))
      std::cout << ": " << total << " bytes, " << free << " free\n";
    else
      std::cout << ": not inserted (" << LastDeviceError() << ")\n";
  }
  return 0;
}

}  // namespace kalimo_device
