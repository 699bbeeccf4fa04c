#include "shell/viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/memory_terminal.h"

namespace {

TEST(Viewer, AMissingConfiguredProgramFallsBackToThePager) {
  setenv("PAGER", "/bin/cat", 1);
  EXPECT_EQ(shell::viewer_command("C:\\WINDOWS\\NOTEPAD                     "),
            std::vector<std::string>{"/bin/cat"});
  EXPECT_EQ(shell::viewer_command("/bin/true  "), std::vector<std::string>{"/bin/true"});
  setenv("PAGER", "/no/such/pager", 1);
  EXPECT_EQ(shell::viewer_command(""), std::vector<std::string>{"less"});
  unsetenv("PAGER");
}

TEST(Viewer, RunsAProgramWithoutAShellAndReportsHowItEnded) {
  console::MemoryTerminal term;
  console::Console con(term);
  EXPECT_EQ(shell::run_and_wait(con, {"/bin/sh", "-c", "exit 3"}), 3);
  // A file name with shell characters is one argument, never a command.
  EXPECT_EQ(shell::run_and_wait(con, {"/bin/test", "-e", "/tmp; exit 7"}), 1);
  EXPECT_EQ(shell::run_and_wait(con, {"/no/such/program"}), 127);
}

TEST(Viewer, WindowsCodePageTextIsShownAsUtf8) {
  EXPECT_EQ(shell::windows_to_utf8("A\xf1o \xe1 \x80"), "Año á €");
}

}  // namespace
