#pragma once
// The main menu with its three sub-menus and the exit question.

#include "shell/context.h"

namespace app {

using shell::Context;

// Runs the main menu until the user confirms leaving.
void main_menu(Context& ctx);

// The exit question; true when the user confirms leaving.
bool exit_question(Context& ctx);

}  // namespace app
