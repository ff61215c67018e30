/*
 * Finds the MPEG header that a player goes by. FindReferenceHeader fills an 8 KB buffer from the
 * file, feeds it to a frame decoder, and refills it behind the undecoded tail. ReadXingRecord
 * checks the ancillary bits of the first decoded frame. A Xing first frame gives its own header;
 * otherwise decoding goes on and the second frame's header is taken, or the first frame's when
 * nothing more decodes.
 */
#include <cstring>

#include "device/audio/sound_stream.h"
#include "platform/core/files.h"

using namespace platform;

bool ReadXingRecord(const MpegStream& stream, XingRecord* xing) {
  constexpr uint32_t kXing = 0x58696E67;  // "Xing"
  MpegBitReader bits = stream.Ancillary();
  unsigned remaining = stream.AncillaryBits();
  // take counts the ancillary bits before they are read, so a short frame fails instead of reading
  // past its data. The 64 bits cover the tag and the flags word, and the 800 bits cover the 100
  // table bytes.
  auto take = [&](unsigned count) {
    if (remaining < count) return false;
    remaining -= count;
    return true;
  };
  // Cleared first, so flags stays 0 on any failure and marks the frame as not Xing.
  xing->flags = 0;
  if (!take(64) || bits.Read(32) != kXing) return false;
  uint32_t flags = bits.Read(32);
  if (flags & 1) {
    if (!take(32)) return false;
    xing->frames = bits.Read(32);
  }
  if (flags & 2) {
    if (!take(32)) return false;
    xing->bytes = bits.Read(32);
  }
  if (flags & 4) {
    if (!take(800)) return false;
    for (uint8_t& entry : xing->toc) entry = static_cast<uint8_t>(bits.Read(8));
  }
  if (flags & 8) {
    if (!take(32)) return false;
    xing->scale = bits.Read(32);
  }
  xing->flags = flags;
  return true;
}

bool FindReferenceHeader(HANDLE file, XingRecord* xing, MpegHeader* header) {
  constexpr uint32_t kBufferBytes = 8192;
  uint8_t buffer[kBufferBytes];
  uint32_t fill = 0;
  int decoded = 0;
  MpegStream stream;
  MpegFrame frame;
  stream.Init();
  frame.Init();
  for (;;) {
    if (fill < kBufferBytes) {
      uint32_t read = 0;
      if (!ReadFile(file, buffer + fill, kBufferBytes - fill, &read) || read == 0) return false;
      fill += read;
    }
    stream.Buffer(buffer, fill);
    for (;;) {
      int error = frame.Decode(stream);
      if (error == MPEG_ERROR_NONE) {
        *header = frame.Header();
        // Only the first decoded frame is tested. When it is not Xing, decoding continues, and the
        // second frame returns through here with its own header.
        if (++decoded == 1 && !ReadXingRecord(stream, xing)) continue;
        return true;
      }
      if (MpegRecoverable(error)) continue;
      if (decoded > 0) return true;  // the last decoded frame's header
      if (error != MPEG_ERROR_BUFLEN) return false;
      break;
    }
    // Keep what the decoder has not used and read more behind it.
    const uint8_t* next = stream.NextFrame();
    // When the stream knows no frame position, the whole fill is kept.
    uint32_t keep = next ? static_cast<uint32_t>(buffer + fill - next) : fill;
    // Nothing was consumed and there is no room to read more, so no frame fits in 8192 bytes.
    if (keep == kBufferBytes) return false;  // a full buffer without one frame in it
    std::memmove(buffer, buffer + fill - keep, keep);
    fill = keep;
  }
}
