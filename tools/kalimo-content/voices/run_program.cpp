/*
 * Runs external programs with posix_spawnp and reaps them with waitpid, never through a shell.
 * RunPrograms keeps a map from each child's pid to the index of its command, fills up to
 * `parallel` slots, then waits for any child and refills. Start builds the null-terminated
 * argument array and can send standard output to a file. Describe turns a wait status into a
 * message. Only the first failure's message is kept in *error.
 */
#include "tools/kalimo-content/voices/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace {

// Starts the program, its standard output into `output` when one is given; 0 when it could
// not be started.
pid_t Start(const std::vector<std::string>& argv, std::string* error, const std::filesystem::path& output = {}) {
  // The pointers point into argv's own strings, which outlive the spawn call; posix_spawnp wants a
  // null-terminated char* array, hence the const_cast and the final nullptr.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) {
    // The file is opened in the child, truncated or created with mode 0644 (subject to the umask),
    // and takes the place of standard output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // An empty argv gets EINVAL without a spawn, so args[0] is never the terminating nullptr;
  // posix_spawnp looks the program up on PATH.
  const int code = argv.empty() ? EINVAL : posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (code != 0) {
    *error = (argv.empty() ? std::string("(nothing)") : argv[0]) + " cannot be started: " + std::strerror(code) +
             (code == ENOENT ? " (scripts/bootstrap.sh installs it)" : "");
    // No child has pid 0, so 0 can stand for failure.
    return 0;
  }
  return pid;
}

// Called only for commands that were started, so argv[0] exists.
std::string Describe(const std::vector<std::string>& argv, int status) {
  const std::string& text = argv[0];
  if (WIFEXITED(status)) return text + " failed with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return text + " was ended by signal " + std::to_string(WTERMSIG(status));
  return text + " failed";
}

}  // namespace

bool RunProgram(const std::vector<std::string>& argv, std::string* error) { return RunPrograms({argv}, 1, error); }

bool RunPrograms(const std::vector<std::vector<std::string>>& commands, int parallel, std::string* error,
                 const std::vector<std::filesystem::path>& outputs) {
  std::map<pid_t, size_t> running;
  size_t next = 0;
  bool ok = true;
  // A value below 1 would never start anything, so it becomes 1.
  if (parallel < 1) parallel = 1;
  // After a failure `ok` is false, so no command starts, but the loop keeps waiting until every
  // running child is reaped.
  while (running.size() > 0 || (ok && next < commands.size())) {
    while (ok && next < commands.size() && static_cast<int>(running.size()) < parallel) {
      const pid_t pid = Start(commands[next], error, next < outputs.size() ? outputs[next] : std::filesystem::path());
      if (pid == 0) {
        ok = false;
        break;
      }
      running[pid] = next++;
    }
    if (running.empty()) break;
    int status = 0;
    // -1 waits for any child of the process, including ones this function did not start.
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) {
      // A signal interrupted the wait; nothing was reaped, so wait again.
      if (errno == EINTR) continue;
      *error = std::string("waiting for a program failed: ") + std::strerror(errno);
      return false;
    }
    auto it = running.find(done);
    if (it == running.end()) continue;  // a child started elsewhere
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      // Only the first failure writes *error, so a later failing child cannot hide the cause; a
      // start failure has already written it.
      if (ok) *error = Describe(commands[it->second], status);
      ok = false;
    }
    running.erase(it);
  }
  return ok;
}

// -D turns dither off, -q silences sox's progress output, and "rate -v" picks its very high
// quality resampler.
std::vector<std::string> ResampleCommand(const std::filesystem::path& from, int rate, const std::filesystem::path& to) {
  return {"sox", "-D", "-q", from.string(), "-r", std::to_string(rate), to.string(), "rate", "-v"};
}
