/*
 * Opens the PortAudio shared library when it is first needed and fills a table of its function
 * pointers by looking up each symbol by name. LoadPortAudio does the load once per process through
 * a function-local static, so every later call returns the same table, or the same null, without
 * trying again. SetPortAudioLibraryFile changes the file name, but only before that first call.
 */
#include "platform/wave/portaudio_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

// Read only by the first LoadPortAudio call. SetPortAudioLibraryFile stores the caller's pointer
// itself, so that string has to live until the load.
const char* g_file = "libportaudio.so.2";

// Casts the looked-up address to the slot's function-pointer type; a missing symbol leaves the
// slot null and puts its name in *missing for Load's message.
template <typename Function>
bool Bind(void* handle, const char* name, Function* slot, std::string* missing) {
  *slot = reinterpret_cast<Function>(dlsym(handle, name));
  if (!*slot) *missing = name;
  return *slot != nullptr;
}

// The table, or null with the reason in *error. The library stays loaded until exit:
// PortAudio is terminated from a static destructor.
const PortAudioLibrary* Load(std::string* error) {
  void* handle = dlopen(g_file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror can return null, and the file name is reported then.
    const char* reason = dlerror();
    *error = reason ? reason : g_file;
    return nullptr;
  }
  // Static, so the returned pointer stays valid for the whole process.
  static PortAudioLibrary library;
  std::string missing;
  // The && chain stops at the first symbol not found, so missing names just that one.
  bool complete = Bind(handle, "Pa_Initialize", &library.Initialize, &missing) &&
                  Bind(handle, "Pa_Terminate", &library.Terminate, &missing) &&
                  Bind(handle, "Pa_GetDefaultOutputDevice", &library.GetDefaultOutputDevice, &missing) &&
                  Bind(handle, "Pa_GetDeviceCount", &library.GetDeviceCount, &missing) &&
                  Bind(handle, "Pa_GetDeviceInfo", &library.GetDeviceInfo, &missing) &&
                  Bind(handle, "Pa_OpenStream", &library.OpenStream, &missing) &&
                  Bind(handle, "Pa_StartStream", &library.StartStream, &missing) &&
                  Bind(handle, "Pa_StopStream", &library.StopStream, &missing) &&
                  Bind(handle, "Pa_CloseStream", &library.CloseStream, &missing) &&
                  Bind(handle, "Pa_IsStreamStopped", &library.IsStreamStopped, &missing);
  if (complete) return &library;
  *error = std::string(g_file) + " has no " + missing;
  dlclose(handle);
  return nullptr;
}

}  // namespace

const PortAudioLibrary* LoadPortAudio() {
  // Static initialisation runs the lambda exactly once, even with concurrent callers, and the
  // failure line is printed only then.
  static const PortAudioLibrary* const library = [] {
    std::string error;
    const PortAudioLibrary* loaded = Load(&error);
    if (!loaded) std::fprintf(stderr, "No sound: the sound library could not be loaded (%s).\n", error.c_str());
    return loaded;
  }();
  return library;
}

void SetPortAudioLibraryFile(const char* file) { g_file = file; }

}  // namespace platform
