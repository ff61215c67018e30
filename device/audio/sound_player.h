// Plays stretches of one MP3 voice file through the wave output, synchronously: Play
// returns when the stretch has been heard.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "device/audio/sound_stream.h"
#include "platform/core/files.h"
#include "platform/stretch/time_stretch.h"
#include "platform/wave/wave_out.h"

class CSoundPlayer {
 public:
  static constexpr int kBufferCount = 16;
  static constexpr uint32_t kBufferBytes = 32768;
  static constexpr uint32_t kRegionBytes = 0x100000;
  static constexpr uint32_t kWaitMs = 1000;
  static constexpr uint32_t kDrainPollMs = 100;

  CSoundPlayer();
  ~CSoundPlayer();
  CSoundPlayer(const CSoundPlayer&) = delete;
  CSoundPlayer& operator=(const CSoundPlayer&) = delete;

  // Opens the voice file (a handheld path), finds its reference header and opens the wave
  // output. False on any failure; the player is then only to be destroyed.
  bool Open(std::u16string_view path);
  // Plays lengthMs milliseconds from startMs milliseconds into the audio. A length of 0
  // plays to the end of the file; a negative length plays nothing. False only when the
  // player is not open.
  bool Play(int32_t startMs, int32_t lengthMs);
  // Stops the device, releases the buffers, restores the volume, closes device and file.
  void Close();
  // The speed of the stretches played from now on against the recorded one, the pitch
  // kept (0.75: a quarter slower); 1 plays the samples as decoded.
  void SetTempo(double tempo) { m_dTempo = tempo; }

  // True when the wave output refused a buffer or could not finish writing (a WAV file on
  // a full disk): what was heard is then incomplete.
  bool OutputFailed() const { return m_bOutputFailed; }
  // Frames decoded since Open: 0 when nothing in the file could be decoded.
  uint32_t FramesDecoded() const { return m_nFramesDecoded; }

 private:
  bool OpenOutput();
  bool SeekAudio(int64_t offset);
  bool QueueFreeBuffers();
  bool FillBuffer(uint8_t* destination, uint32_t* length);
  // The decoded samples as they are, or passed through the time-stretcher.
  bool FillDecoded(uint8_t* destination, uint32_t* length);
  bool FillStretched(uint8_t* destination, uint32_t* length);
  bool DecodeNextFrame();
  bool AnyBufferQueued() const;
  void CloseDevice();

  platform::HANDLE m_hFile = nullptr;
  platform::HANDLE m_hEvent = nullptr;
  std::unique_ptr<SoundStream> m_pStream;
  platform::HWAVEOUT m_hWaveOut = nullptr;
  uint32_t m_nDataOffset = 0;
  uint32_t m_dwSavedVolume = 0;
  uint32_t m_nSampleLimit = 0;
  uint32_t m_nSamplesPlayed = 0;
  uint32_t m_nFramesDecoded = 0;
  double m_dTotalMs = 0;
  platform::WAVEHDR m_headers[kBufferCount];
  std::unique_ptr<uint8_t[]> m_pBuffers;
  bool m_bVolumeSaved = false;
  double m_dTempo = 1.0;
  std::unique_ptr<platform::TimeStretch> m_pStretch;  // for the stretch playing, when slowed
  bool m_bStretchInputDone = false;                   // its last decoded sample is in
  bool m_bOutputFailed = false;
};
