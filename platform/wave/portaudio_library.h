// PortAudio's functions, looked up in the shared library when sound output is first
// needed: the program starts without mapping the sound system's libraries (ALSA, JACK and
// what they pull in), and runs without sound where PortAudio is not installed.
#pragma once

#include <portaudio.h>

namespace platform {

struct PortAudioLibrary {
  decltype(&Pa_Initialize) Initialize;
  decltype(&Pa_Terminate) Terminate;
  decltype(&Pa_GetDefaultOutputDevice) GetDefaultOutputDevice;
  decltype(&Pa_GetDeviceCount) GetDeviceCount;
  decltype(&Pa_GetDeviceInfo) GetDeviceInfo;
  decltype(&Pa_OpenStream) OpenStream;
  decltype(&Pa_StartStream) StartStream;
  decltype(&Pa_StopStream) StopStream;
  decltype(&Pa_CloseStream) CloseStream;
  decltype(&Pa_IsStreamStopped) IsStreamStopped;
};

// The library loaded once for the process, or null when it cannot be: one line on standard
// error then says why, and there is no PortAudio output.
const PortAudioLibrary* LoadPortAudio();

// The file LoadPortAudio opens; takes effect only before its first call (a test points it
// at a library that does not exist).
void SetPortAudioLibraryFile(const char* file);

}  // namespace platform
