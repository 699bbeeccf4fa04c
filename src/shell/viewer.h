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

// The program that opens text files: the configured one (MMEMDIRWIN, trimmed) when it exists
// here; otherwise $PAGER, or less.
std::vector<std::string> viewer_command(const std::string& configured);

// Opens `file` in the viewer and waits until it is closed. The text files are written in the
// Windows code page; when the fallback pager shows them, it is given a UTF-8 copy.
void view_file(console::Console& con, const std::string& configured, const std::string& file);

// Windows code page 1252 text as UTF-8.
std::string windows_to_utf8(const std::string& bytes);

}  // namespace shell
