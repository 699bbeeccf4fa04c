#pragma once
// Opening a generated text file in the external viewer, and running a program and waiting for
// it with the terminal handed over.

#include <string>
#include <vector>

#include "console/console.h"

namespace shell {

// Whether `program` (a path, or a name looked up in PATH) can be run here.
bool executable(const std::string& program);

// Runs argv[0] with its arguments (no shell), the terminal handed over while it runs; returns
// its exit status, or -1 when it could not be started.
int run_and_wait(console::Console& con, const std::vector<std::string>& argv);

// The program that opens text files, the workstation's choice first: DORVANE_VISOR from the
// environment (given the file itself as its one argument); else the configured one
// (MMEMDIRWIN, trimmed) when it is one of a short list of known text viewers and exists here;
// else $PAGER; else less. All but the first are given a UTF-8 copy of the file.
struct Viewer {
  std::vector<std::string> argv;
  bool utf8;
  bool operator==(const Viewer&) const = default;
};
Viewer viewer_command(const std::string& configured);

// Opens `file` in the viewer and waits until it is closed. The text files are written in the
// Windows code page; a viewer of this system is given a UTF-8 copy.
void view_file(console::Console& con, const std::string& configured, const std::string& file);

// Windows code page 1252 text as UTF-8.
std::string windows_to_utf8(const std::string& bytes);

}  // namespace shell
