// Starting other programs of the desktop (xdg-open, zenity, kdialog) the safe
// way: straight through posix_spawnp, never through a shell, each argument
// handed over as one argv element exactly as given, so nothing in an address
// or a file name is ever interpreted. The program's standard input is
// /dev/null.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tinto {

// Starts a program and lets it run on its own; a helper thread collects it
// when it ends. False (and why in error) when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  std::string& error);

struct ProgramResult {
  bool started = false;
  int exitCode = -1;   // -1 when it did not end normally
  std::string output;  // its standard output, at most the limit asked for
  std::string error;   // why it could not be started
};

// Runs a program to its end and returns what it printed. Blocks: call it on
// a worker thread when the program waits for the player.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         size_t maxOutput = 64 * 1024);

// Whether the program is found in the PATH (and may be run).
bool ProgramInPath(const std::string& program);

}  // namespace tinto
