/*
 * Runs a program with its standard output and error joined on one pipe and returns that output
 * line by line. Start keeps the child's id in pid_ and the pipe's read end in output_. ReadLine
 * buffers reads in pending_ and splits them at newlines. Wait closes the pipe, reaps the child and
 * resets both fields, and the destructor calls it.
 */
#include "platform/core/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

ChildProcess::~ChildProcess() { Wait(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, std::string* error) {
  int pipe[2];
  // O_CLOEXEC keeps the pipe out of the child except through the dup2 copies on descriptors 1 and
  // 2, which lose the flag.
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
  std::vector<char*> words;
  words.reserve(argv.size() + 1);
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  const int status = ::posix_spawn(&pid_, words[0], &actions, nullptr, words.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (status != 0) {
    ::close(pipe[0]);
    pid_ = -1;
    *error = "cannot start " + argv[0] + ": " + std::strerror(status);
    return false;
  }
  output_ = pipe[0];
  return true;
}

bool ChildProcess::ReadLine(std::string* line) {
  for (;;) {
    if (const size_t end = pending_.find('\n'); end != std::string::npos) {
      line->assign(pending_, 0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    char buffer[4096];
    const ssize_t n = output_ < 0 ? 0 : ::read(output_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // At end of output an unterminated last line is still returned: output "a\nb" gives "a", then
    // "b", then false.
    if (n <= 0) {
      if (pending_.empty()) return false;
      line->swap(pending_);
      pending_.clear();
      return true;
    }
    pending_.append(buffer, size_t(n));
  }
}

int ChildProcess::Wait() {
  if (output_ >= 0) ::close(output_);
  output_ = -1;
  if (pid_ < 0) return -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by signal 9 gives 137.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace platform
