#include "shell/viewer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "core/cp850.h"

namespace shell {

bool executable(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

namespace {

// The upper half of code page 1252 (0x80-0x9F differ from Latin-1).
constexpr char32_t k1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

std::string windows_to_utf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    text::append_utf8(out, b >= 0x80 && b < 0xA0 ? k1252High[b - 0x80] : static_cast<char32_t>(b));
  }
  return out;
}

int run_and_wait(console::Console& con, const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  con.present();
  con.suspend();
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = -1;
  if (pid > 0) {
    while (waitpid(pid, &status, 0) < 0) {
    }
  }
  con.resume();
  con.present();
  if (pid < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// The text viewers MMEMDIRWIN may name. The configuration lies in the shared folder, which
// anyone who can write the folder can change, so it names a program only from this list: by
// its bare name (looked up in PATH) or in /bin, /usr/bin or /usr/local/bin. Never a shell,
// an interpreter, or a program from the folder itself.
constexpr const char* kKnownViewers[] = {
    "less",  "more", "most",  "pg",   "nano", "gedit",    "gnome-text-editor", "mousepad",
    "pluma", "xed",  "kate",  "kwrite", "leafpad", "featherpad"};

bool known_viewer(const std::string& program) {
  std::string name = program;
  for (const char* dir : {"/bin/", "/usr/bin/", "/usr/local/bin/"})
    if (program.rfind(dir, 0) == 0) name = program.substr(std::string(dir).size());
  if (name.empty() || name.find('/') != std::string::npos) return false;
  for (const char* known : kKnownViewers)
    if (name == known) return true;
  return false;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(text::trim(value)) : std::string();
}

}  // namespace

Viewer viewer_command(const std::string& configured) {
  if (std::string own = environment("DORVANE_VISOR"); executable(own)) return {{own}, false};
  std::string program(text::trim(configured));
  if (known_viewer(program) && executable(program)) return {{program}, true};
  if (std::string pager = environment("PAGER"); executable(pager)) return {{pager}, true};
  return {{"less"}, true};
}

void view_file(console::Console& con, const std::string& configured, const std::string& file) {
  Viewer viewer = viewer_command(configured);
  std::vector<std::string> argv = viewer.argv;
  if (!viewer.utf8) {
    argv.push_back(file);
    run_and_wait(con, argv);
    return;
  }
  // Viewers of this system read UTF-8: give them a converted copy, removed afterwards.
  std::ifstream in(file, std::ios::binary);
  std::stringstream raw;
  raw << in.rdbuf();
  char tmp[] = "/tmp/dorvane-view-XXXXXX";
  int fd = mkstemp(tmp);
  if (fd < 0) {
    argv.push_back(file);
    run_and_wait(con, argv);
    return;
  }
  std::string utf = windows_to_utf8(raw.str());
  if (write(fd, utf.data(), utf.size()) != static_cast<ssize_t>(utf.size())) {
    // a short copy is still worth showing
  }
  ::close(fd);
  argv.push_back(tmp);
  run_and_wait(con, argv);
  unlink(tmp);
}

}  // namespace shell
