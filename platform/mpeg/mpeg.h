// MPEG audio decoding (layers I to III, fixed point): thin classes over libmad's stream,
// frame, synthesiser and bit reader, so that the player's own algorithms drive the decoder
// call by call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// Samples in fixed point with 28 fraction bits (1.0 = 0x10000000).
using MpegFixed = int32_t;

enum : int {
  MPEG_ERROR_NONE = 0x0000,
  MPEG_ERROR_BUFLEN = 0x0001,  // the buffer ends before the next frame does
  MPEG_ERROR_BUFPTR = 0x0002,  // no buffer given
};
// Errors after which decoding can go on with the next frame.
inline bool MpegRecoverable(int error) { return (error & 0xff00) != 0; }

enum MpegMode : int {
  MPEG_MODE_SINGLE_CHANNEL = 0,
  MPEG_MODE_DUAL_CHANNEL = 1,
  MPEG_MODE_JOINT_STEREO = 2,
  MPEG_MODE_STEREO = 3,
};

struct MpegHeader {
  uint32_t bitrate = 0;     // bits per second
  uint32_t samplerate = 0;  // Hz
  MpegMode mode = MPEG_MODE_SINGLE_CHANNEL;
};

// Reads bits most significant first from a position in the stream's data.
class MpegBitReader {
 public:
  MpegBitReader();
  // At most 32 bits per call.
  uint32_t Read(unsigned bits);

 private:
  friend class MpegStream;
  alignas(8) unsigned char m_state[24];
};

// The bit stream: the caller's buffer of file data and the position of the next frame.
class MpegStream {
 public:
  MpegStream();
  ~MpegStream();
  MpegStream(const MpegStream&) = delete;
  MpegStream& operator=(const MpegStream&) = delete;

  void Init();
  void Finish();
  // Decodes from data[0..length); the data must stay in place while it is used.
  void Buffer(const uint8_t* data, size_t length);
  // Start of the next frame in the buffer (null before any buffer was given).
  const uint8_t* NextFrame() const;
  int Error() const;
  // The ancillary bits of the last decoded frame.
  MpegBitReader Ancillary() const;
  unsigned AncillaryBits() const;

 private:
  friend class MpegFrame;
  struct State;
  std::unique_ptr<State> m_state;
};

class MpegFrame {
 public:
  MpegFrame();
  ~MpegFrame();
  MpegFrame(const MpegFrame&) = delete;
  MpegFrame& operator=(const MpegFrame&) = delete;

  void Init();
  void Finish();
  // Decodes the next frame of the stream: 0 on success, else the stream's error code.
  int Decode(MpegStream& stream);
  MpegHeader Header() const;

 private:
  friend class MpegSynth;
  struct State;
  std::unique_ptr<State> m_state;
};

// Turns a decoded frame into PCM: up to 1152 samples per channel, one or two channels.
class MpegSynth {
 public:
  MpegSynth();
  ~MpegSynth();
  MpegSynth(const MpegSynth&) = delete;
  MpegSynth& operator=(const MpegSynth&) = delete;

  void Init();
  void Synth(const MpegFrame& frame);
  unsigned Length() const;    // samples per channel of the last frame (0 before any)
  unsigned Channels() const;  // 1 or 2
  const MpegFixed* Samples(unsigned channel) const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace platform
