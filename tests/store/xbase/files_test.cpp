// The writer of whole files: a temporary file of the writer's own, never through a link,
// renamed into place; nothing left behind when a write fails.

#include "store/xbase/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "folder.h"

namespace {

namespace fs = std::filesystem;
using xbase_test::Folder;

std::string read(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<std::string> names(const Folder& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir.path())) out.insert(e.path().filename().string());
  return out;
}

// A file outside the folder that a planted link names: it must never change.
struct Outside {
  Folder dir;
  std::string path = dir / "PASSWD";
  Outside() { std::ofstream(path) << "outside"; }
};

TEST(WholeFileWriter, ALinkAtTheTargetIsReplacedNotFollowed) {
  Folder dir;
  Outside outside;
  const std::string target = dir / "LISSOCIE.TXT";
  fs::create_symlink(outside.path, target);
  ASSERT_TRUE(xbase::write_whole_file(target, "listing", true, true).ok());
  EXPECT_EQ(read(outside.path), "outside");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(read(target), "listing");
  EXPECT_EQ(names(dir), (std::set<std::string>{"LISSOCIE.TXT"}));
}

TEST(WholeFileWriter, LinksAtTemporaryNamesAreRefused) {
  Folder dir;
  Outside outside;
  const std::string target = dir / "LISSOCIE.TXT";
  std::ofstream(target) << "previous";
  // The plain name of older writers, and every name this process's writer could take next.
  fs::create_symlink(outside.path, target + ".tmp");
  // A first temporary file shows where this process's count of names stands.
  std::string probe;
  const int fd = xbase::create_temporary(target, probe);
  ASSERT_GE(fd, 0);
  ::close(fd);
  fs::remove(probe);
  const std::string mine = target + "." + std::to_string(::getpid()) + ".";
  ASSERT_EQ(probe.rfind(mine, 0), 0u) << probe;
  const int next = std::stoi(probe.substr(mine.size())) + 1;
  for (int n = next; n < next + 1000; ++n) fs::create_symlink(outside.path, mine + std::to_string(n) + ".tmp");
  const xbase::Status s = xbase::write_whole_file(target, "listing", true, true);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(read(outside.path), "outside");
  EXPECT_EQ(read(target), "previous");
  EXPECT_EQ(names(dir).size(), 1u + 1 + 1000) << "nothing added, nothing removed";
}

TEST(WholeFileWriter, TwoWritersGetDistinctTemporaryFiles) {
  Folder dir;
  const std::string target = dir / "LISSOCIE.TXT";
  std::string first, second;
  const int a = xbase::create_temporary(target, first);
  const int b = xbase::create_temporary(target, second);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(first, second);
  ::close(a);
  ::close(b);
  // Another process (another workstation) takes a name of its own too.
  int pipe_fd[2];
  ASSERT_EQ(::pipe(pipe_fd), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::string name;
    const int fd = xbase::create_temporary(target, name);
    name += "\n";
    const bool sent = fd >= 0 && ::write(pipe_fd[1], name.data(), name.size()) == static_cast<ssize_t>(name.size());
    ::_exit(sent ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  char buf[512] = {};
  const ssize_t n = ::read(pipe_fd[0], buf, sizeof buf - 1);
  ::close(pipe_fd[0]);
  ::close(pipe_fd[1]);
  ASSERT_GT(n, 0);
  const std::string third(buf, static_cast<std::size_t>(n - 1));
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(names(dir).size(), 3u);
}

// A write that fails half-way (the file size limit reached) keeps the previous file and leaves
// no temporary file.
TEST(WholeFileWriter, AFailedWriteLeavesThePreviousFileAndNoTemporary) {
  Folder dir;
  const std::string target = dir / "VISSOCIE.TXT";
  std::ofstream(target) << "previous";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const xbase::Status s = xbase::write_whole_file(target, std::string(100, 'x'), true, true);
    ::_exit(s.ok() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write failed";
  EXPECT_EQ(read(target), "previous");
  EXPECT_EQ(names(dir), (std::set<std::string>{"VISSOCIE.TXT"}));
}

}  // namespace
