// A program started by this one, whose output is read line by line as it comes (the
// installer run by the handheld program's first start, with its progress shown).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // waits for a program still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts argv[0] (a path) with its standard output and error on one pipe. False with a
  // message when it cannot be started.
  bool Start(const std::vector<std::string>& argv, std::string* error);
  // The next line of output without its line end; false at the end of the output.
  bool ReadLine(std::string* line);
  // Waits for the end and gives the exit status (128 + the signal for a killed program).
  int Wait();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
};

}  // namespace platform
