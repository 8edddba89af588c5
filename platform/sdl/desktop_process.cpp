// posix_spawnp with /dev/null as standard input and, for RunProgram, a pipe
// for standard output. Pipes are made close-on-exec so only the child's copy
// (made by dup2, which clears the flag) survives into the program.
#include "platform/sdl/desktop_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace tinto {
namespace {

// argv for posix_spawnp; the strings stay owned by the caller's vector.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Spawns with stdin from /dev/null and, when stdoutFd >= 0, stdout into it.
int Spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd,
          pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  std::vector<char*> argv = Argv(program, args);
  const int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return err;
}

}  // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  std::string& error) {
  pid_t pid = 0;
  const int err = Spawn(program, args, -1, pid);
  if (err != 0) {
    error = "cannot start " + program + ": " + std::strerror(err);
    return false;
  }
  // Someone must wait for the child, or it stays behind as a zombie.
  std::thread([pid] { WaitFor(pid); }).detach();
  return true;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         size_t maxOutput) {
  ProgramResult result;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return result;
  }
  pid_t pid = 0;
  const int err = Spawn(program, args, fds[1], pid);
  ::close(fds[1]);
  if (err != 0) {
    ::close(fds[0]);
    result.error = "cannot start " + program + ": " + std::strerror(err);
    return result;
  }
  result.started = true;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Reading goes on past the limit so the program never blocks on a full pipe.
    const size_t room = maxOutput - std::min(maxOutput, result.output.size());
    result.output.append(buffer, std::min(room, size_t(n)));
  }
  ::close(fds[0]);
  result.exitCode = WaitFor(pid);
  return result;
}

bool ProgramInPath(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace tinto
