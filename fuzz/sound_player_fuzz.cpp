// Feeds arbitrary bytes as a voice file to the sound player: Open, then a few stretches
// (the first four bytes choose them), then Close, all to a WAV device writing to /dev/null.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "device/audio/sound_player.h"
#include "platform/core/device_image.h"
#include "platform/wave/wave_out.h"

namespace {

std::filesystem::path Setup() {
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  auto folder = base / ("kalimo-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string error;
  if (!platform::MountHostFolder(folder, &error) || !platform::SelectWaveOutput("wav:/dev/null", &error)) std::abort();
  return folder / "voice.mp3";
}

}  // namespace

// The player commits a 1 MB buffer region on every Open and releases it on Close.
// AddressSanitizer gives a block that large a mapping of its own and, above 64 KB of shadow
// (this one has 128 KB), clears the shadow by mapping fresh pages over it: two more system
// calls with TLB flushes per input, a third of the run time. Clearing it with memset
// checks exactly the same.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name AddressSanitizer looks for
extern "C" const char* __asan_default_options() { return "clear_shadow_mmap_threshold=4194304"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = Setup();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  uint8_t choice[4] = {};
  for (size_t i = 0; i < 4 && i < size; ++i) choice[i] = data[i];
  CSoundPlayer player;
  if (player.Open(u"\\voice.mp3")) {
    player.Play(0, 0);
    player.Play(choice[0] * 40, choice[1] * 40);
    player.Play(static_cast<int8_t>(choice[2]) * 1000, static_cast<int8_t>(choice[3]) * 50);
    player.Close();
  }
  return 0;
}
