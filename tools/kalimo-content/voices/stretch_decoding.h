// What the handheld plays for a stretch of a voice file: the sound player decodes it into a
// scratch WAV file, which is read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/kalimo-content/voices/wav_file.h"

class StretchDecoder {
 public:
  StretchDecoder();
  // Removes the scratch file and gives the wave output back to its usual choice.
  ~StretchDecoder();
  StretchDecoder(const StretchDecoder&) = delete;
  StretchDecoder& operator=(const StretchDecoder&) = delete;

  // Plays lengthMs from startMs of the voice file (a path of the mounted handheld) as the
  // player does; a stretch past the end of the file gives fewer samples. False, with a
  // message, when the player cannot open the file or the output cannot be read back.
  bool Decode(std::u16string_view voiceFile, int32_t startMs, int32_t lengthMs, PcmSound* sound, std::string* error);

 private:
  std::filesystem::path scratch_;
};
