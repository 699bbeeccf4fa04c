#pragma once
// The program's entry point: run-time settings, configuration, tables, title screen and the
// main menu, until the user confirms leaving.

#include <string>

#include "shell/context.h"

namespace app {

using shell::Context;

// Runs the program on the context's working folder; returns its exit status (0 when the user
// left through the exit question, 1 when he gave up after a failure or the program was asked
// to end by a signal or a closed terminal).
int SOC(Context& ctx);

// The title screen.
void TITULSOC(Context& ctx);

// Start-up pieces, in their order. Each returns false when the user gave up after a failure.
// Configuration: start values, SOCMEMOR.MEM (imported from the previous edition's folder or
// made from SOCMEMOR.RES on a first run), the fixed rules applied after reading it.
bool load_configuration(Context& ctx);
// The four tables, opened shared in their areas; a missing table is made from its .RES file
// and a missing index is rebuilt.
bool open_tables(Context& ctx);

// The folder that stands for the drive root: DORVANE_UNIDAD, or the working folder's parent.
std::string drive_root_for(const std::string& working_folder);

}  // namespace app
