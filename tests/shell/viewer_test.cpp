#include "shell/viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/memory_terminal.h"

namespace {

// The viewer is the workstation's choice; the shared configuration names one only from the
// list of known text viewers, never a shell or an interpreter, nor a program of its own.
TEST(Viewer, TheWorkstationChoosesAndTheConfigurationOnlyFromKnownViewers) {
  struct Case {
    const char* visor;       // DORVANE_VISOR, nullptr for unset
    const char* pager;       // PAGER, nullptr for unset
    const char* configured;  // MMEMDIRWIN
    shell::Viewer expected;
  };
  const Case cases[] = {
      {"/bin/cat", "/bin/more", "less", {{"/bin/cat"}, false}},          // the workstation's own
      {"/no/such/visor", nullptr, "less", {{"less"}, true}},             // one that is not there
      {nullptr, "/bin/cat", "C:\\WINDOWS\\NOTEPAD      ", {{"/bin/cat"}, true}},
      {nullptr, "/bin/cat", "/bin/sh", {{"/bin/cat"}, true}},            // a shell: never
      {nullptr, "/bin/cat", "sh", {{"/bin/cat"}, true}},
      {nullptr, "/bin/cat", "/usr/bin/perl", {{"/bin/cat"}, true}},      // an interpreter: never
      {nullptr, "/bin/cat", "/tmp/less", {{"/bin/cat"}, true}},          // not a system folder
      {nullptr, "/bin/cat", "less  ", {{"less"}, true}},                 // a known viewer
      {nullptr, "/no/such/pager", "", {{"less"}, true}},
      {nullptr, nullptr, "", {{"less"}, true}},
  };
  for (const Case& c : cases) {
    if (c.visor) setenv("DORVANE_VISOR", c.visor, 1);
    else unsetenv("DORVANE_VISOR");
    if (c.pager) setenv("PAGER", c.pager, 1);
    else unsetenv("PAGER");
    EXPECT_EQ(shell::viewer_command(c.configured), c.expected) << c.configured;
  }
  unsetenv("DORVANE_VISOR");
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
