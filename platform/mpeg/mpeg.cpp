/*
 * Wraps libmad's stream, frame, synthesiser and bit pointer behind the classes of mpeg.h, keeping
 * each libmad object inside a privately defined State so callers never include mad.h. A caller
 * gives MpegStream a buffer, MpegFrame::Decode reads the next frame from it, and MpegSynth turns
 * that frame into PCM; MpegBitReader copies the stream's position in the last frame's ancillary
 * data.
 */
#include "platform/mpeg/mpeg.h"

#include <mad.h>

#include <cstring>
#include <new>

namespace platform {

// These checks let the header's byte storage hold a mad_bitptr and let samples, error codes and
// modes pass between libmad and the wrapper by plain casts.
static_assert(sizeof(mad_bitptr) <= sizeof(MpegBitReader) && alignof(mad_bitptr) <= 8);
static_assert(sizeof(mad_fixed_t) == sizeof(MpegFixed));
static_assert(int{MAD_ERROR_BUFLEN} == int{MPEG_ERROR_BUFLEN} && int{MAD_ERROR_BUFPTR} == int{MPEG_ERROR_BUFPTR});
static_assert(int{MAD_MODE_SINGLE_CHANNEL} == int{MPEG_MODE_SINGLE_CHANNEL} &&
              int{MAD_MODE_STEREO} == int{MPEG_MODE_STEREO});

namespace {
// std::launder gives a usable pointer to the mad_bitptr built in the byte array by placement new.
mad_bitptr* BitPtr(unsigned char* storage) { return std::launder(reinterpret_cast<mad_bitptr*>(storage)); }
}  // namespace

MpegBitReader::MpegBitReader() { new (m_state) mad_bitptr{}; }

uint32_t MpegBitReader::Read(unsigned bits) { return static_cast<uint32_t>(mad_bit_read(BitPtr(m_state), bits)); }

// A libmad object with its init and finish calls: finished once after each init.
template <class T, void (*InitCall)(T*), void (*FinishCall)(T*)>
struct LibmadObject {
  T object{};
  bool active = false;
  // Finishes any earlier init before starting again, so Init may be called repeatedly without
  // leaving libmad state unfinished.
  void Init() {
    Finish();
    InitCall(&object);
    active = true;
  }
  void Finish() {
    if (active) FinishCall(&object);
    active = false;
  }
  // Finish does nothing for an object never initialised or already finished.
  ~LibmadObject() { Finish(); }
};

struct MpegStream::State : LibmadObject<mad_stream, mad_stream_init, mad_stream_finish> {};

MpegStream::MpegStream() : m_state(new State) {}
MpegStream::~MpegStream() = default;
void MpegStream::Init() { m_state->Init(); }
void MpegStream::Finish() { m_state->Finish(); }

void MpegStream::Buffer(const uint8_t* data, size_t length) { mad_stream_buffer(&m_state->object, data, length); }
const uint8_t* MpegStream::NextFrame() const { return m_state->object.next_frame; }
int MpegStream::Error() const { return m_state->object.error; }
unsigned MpegStream::AncillaryBits() const { return m_state->object.anc_bitlen; }

MpegBitReader MpegStream::Ancillary() const {
  MpegBitReader reader;
  *BitPtr(reader.m_state) = m_state->object.anc_ptr;
  return reader;
}

struct MpegFrame::State : LibmadObject<mad_frame, mad_frame_init, mad_frame_finish> {};

MpegFrame::MpegFrame() : m_state(new State) {}
MpegFrame::~MpegFrame() = default;
void MpegFrame::Init() { m_state->Init(); }
void MpegFrame::Finish() { m_state->Finish(); }

int MpegFrame::Decode(MpegStream& stream) {
  // libmad returns 0 on success and otherwise leaves the reason in the stream, which is passed on
  // unchanged.
  if (mad_frame_decode(&m_state->object, &stream.m_state->object) == 0) return MPEG_ERROR_NONE;
  return stream.m_state->object.error;
}

MpegHeader MpegFrame::Header() const {
  const mad_header& h = m_state->object.header;
  return {static_cast<uint32_t>(h.bitrate), h.samplerate, static_cast<MpegMode>(h.mode)};
}

struct MpegSynth::State {
  mad_synth synth;
};

// Initialised at construction; Init runs mad_synth_init again, and no finish call is made.
MpegSynth::MpegSynth() : m_state(new State{}) { mad_synth_init(&m_state->synth); }
MpegSynth::~MpegSynth() = default;

void MpegSynth::Init() { mad_synth_init(&m_state->synth); }
void MpegSynth::Synth(const MpegFrame& frame) { mad_synth_frame(&m_state->synth, &frame.m_state->object); }
unsigned MpegSynth::Length() const { return m_state->synth.pcm.length; }
unsigned MpegSynth::Channels() const { return m_state->synth.pcm.channels; }
// The mask keeps the index at 0 or 1, so channel 2 reads channel 0.
const MpegFixed* MpegSynth::Samples(unsigned channel) const { return m_state->synth.pcm.samples[channel & 1]; }

}  // namespace platform
