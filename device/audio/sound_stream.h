// Decoder state of one sound player.
#pragma once

#include <cstdint>

#include "platform/core/files.h"
#include "platform/mpeg/mpeg.h"

// The Xing record of a variable-bit-rate file's first frame.
struct XingRecord {
  uint32_t flags = 0;  // 1 frames, 2 bytes, 4 table of contents, 8 scale; 0 when not a Xing frame
  uint32_t frames = 0;
  uint32_t bytes = 0;
  uint8_t toc[100] = {};
  uint32_t scale = 0;
};

struct SoundStream {
  static constexpr uint32_t kInputBytes = 40000;

  uint32_t fileSize = 0;  // bytes of the voice file, the ID3v2 tag included
  XingRecord xing;
  platform::MpegStream stream;
  platform::MpegFrame frame;
  platform::MpegHeader reference;  // header found by Open: sample rate, mode, bit rate
  platform::MpegSynth synth;
  uint32_t pcmPos = 0;  // samples of the synthesiser's PCM already handed out
  uint32_t sampleRate = 0;
  bool stereo = false;
  uint8_t input[kInputBytes];
  uint32_t inputFill = 0;
};

// Reads the first frames from the file's current position and gives the header the player
// goes by: the first frame's when it is a Xing frame (the record is then filled), else the
// second frame's. False when no frame can be decoded.
bool FindReferenceHeader(platform::HANDLE file, XingRecord* xing, platform::MpegHeader* header);

// The Xing test on the ancillary bits of a stream's last decoded frame.
bool ReadXingRecord(const platform::MpegStream& stream, XingRecord* xing);
