// Sends the process's standard error to /dev/null for the life of the object: the sound
// system's libraries print probing noise there (missing cards, no JACK server).
#pragma once

namespace platform {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int m_saved = -1;
};

}  // namespace platform
