// Two real processes on one folder: the workstations of the office.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "core/cp850.h"
#include "folder.h"
#include "store/xbase/locking.h"
#include "store/xbase/workspace.h"

namespace {

using xbase::Table;
using xbase_test::Folder;

// A one-way channel of single bytes between the processes.
class Pipe {
 public:
  Pipe() { if (::pipe(fd_) != 0) throw std::runtime_error("pipe"); }
  ~Pipe() { ::close(fd_[0]); ::close(fd_[1]); }
  void send(char c) { if (::write(fd_[1], &c, 1) != 1) throw std::runtime_error("write"); }
  char receive() {
    char c = 0;
    return ::read(fd_[0], &c, 1) == 1 ? c : '\0';
  }
 private:
  int fd_[2];
};

// Runs `body` in a child process; its result is the child's exit status.
pid_t spawn(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

bool short_wait(double) {
  timespec ts{0, 1000000};
  nanosleep(&ts, nullptr);
  return false;
}

class Workstations : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir / "DATOS.DBF";
    ASSERT_TRUE(Table::create(path, xbase_test::section_fields()).ok());
    auto t = xbase_test::open_table(path);
    for (int i = 1; i <= 3; ++i) xbase_test::add_section(*t, i, "B ");
    ASSERT_TRUE(t->create_index(dir / "DATOS.NDX", "str(EMPRESA)+APARTADO").ok());
  }
  // Another workstation that locks record 2 and keeps it until told to let go.
  pid_t holder(Pipe& to_parent, Pipe& to_child) {
    return spawn([&] {
      auto t = Table::open(path);
      if (!t || !(*t)->go_to(2) || !(*t)->lock_record()) return 1;
      to_parent.send('L');
      to_child.receive();
      if (!(*t)->unlock()) return 2;
      to_parent.send('U');
      to_child.receive();
      return 0;
    });
  }
  Folder dir;
  std::string path;
};

TEST_F(Workstations, ReclockGivesUpAfterFiveAttemptsOverTwoSeconds) {
  Pipe up, down;
  pid_t other = holder(up, down);
  ASSERT_EQ(up.receive(), 'L');
  auto t = xbase_test::open_table(path);
  ASSERT_TRUE(t->go_to(2).ok());
  double waited = 0;
  int waits = 0;
  EXPECT_FALSE(xbase::reclock(*t, 2, [&](double s) { waited += s; ++waits; return false; }));
  EXPECT_EQ(waits, 4);  // five attempts
  EXPECT_EQ(waited, 2.0);
  down.send('1');
  down.send('2');
  EXPECT_EQ(wait_for(other), 0);
}

TEST_F(Workstations, ReclockWithoutLimitGetsTheLockAsSoonAsItIsReleased) {
  Pipe up, down;
  pid_t other = holder(up, down);
  ASSERT_EQ(up.receive(), 'L');
  auto t = xbase_test::open_table(path);
  ASSERT_TRUE(t->go_to(2).ok());
  int waits = 0;
  EXPECT_TRUE(xbase::reclock(*t, 0, [&](double) {
    if (++waits == 3) {  // the other workstation lets go during the third wait
      down.send('1');
      EXPECT_EQ(up.receive(), 'U');
    }
    return false;
  }));
  EXPECT_EQ(waits, 3);
  down.send('2');
  EXPECT_EQ(wait_for(other), 0);
}

// New company numbers: each workstation holds record 1 of the fixed texts while it finds the
// next free number and appends the register record. Two at once never get the same number.
TEST_F(Workstations, SimultaneousNumberAllocationsGiveDifferentNumbers) {
  ASSERT_TRUE(Table::create(dir / "TEXTO.DBF", {{"CLAVE", 'C', 2, 0}, {"TEXTO", 'C', 78, 0}}).ok());
  ASSERT_TRUE(Table::create(dir / "EMPRE.DBF", {{"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 35, 0}}).ok());
  {
    auto texts = xbase_test::open_table(dir / "TEXTO.DBF");
    ASSERT_TRUE(texts->append_blank().ok());
    auto reg = xbase_test::open_table(dir / "EMPRE.DBF");
    ASSERT_TRUE(reg->create_index(dir / "EMPRE.NDX", "NUMERO").ok());
  }
  const int kEach = 25;
  Pipe ready, go;
  auto allocate = [&] {
    xbase::Workspace ws;
    if (!ws.use(1, dir / "TEXTO.DBF", "TEXTO") || !ws.use(2, dir / "EMPRE.DBF", "EMPRE") ||
        !ws.current()->attach_index(dir / "EMPRE.NDX"))
      return 1;
    ready.send('R');
    go.receive();
    for (int i = 0; i < kEach; ++i) {
      Table& texts = *ws.alias("TEXTO");
      Table& reg = *ws.alias("EMPRE");
      if (!texts.go_top() || !xbase::reclock(texts, 0, short_wait)) return 2;
      if (!reg.go_bottom()) return 3;
      double number = reg.eof() ? 1 : reg.get("NUMERO").number() + 1;
      if (!xbase::addrec(reg, 0, short_wait) || !reg.put("NUMERO", number) || !reg.unlock()) return 4;
      if (!texts.unlock()) return 5;
    }
    return 0;
  };
  pid_t p1 = spawn(allocate), p2 = spawn(allocate);
  ASSERT_EQ(ready.receive(), 'R');
  ASSERT_EQ(ready.receive(), 'R');
  go.send('G');
  go.send('G');
  EXPECT_EQ(wait_for(p1), 0);
  EXPECT_EQ(wait_for(p2), 0);
  auto reg = xbase_test::open_table(dir / "EMPRE.DBF");
  ASSERT_TRUE(reg->attach_index(dir / "EMPRE.NDX").ok());
  std::vector<double> numbers = xbase_test::column(*reg, "NUMERO"), expected;
  for (int n = 1; n <= 2 * kEach; ++n) expected.push_back(n);
  EXPECT_EQ(numbers, expected);
  EXPECT_TRUE(reg->check_indexes().ok());
}

// Appends by two workstations at once give distinct records, all in the index, and a third
// that cached index pages before sees every one of them at its next seek.
TEST_F(Workstations, SimultaneousAppendsAllReachTheIndex) {
  auto watcher = xbase_test::open_table(path);
  ASSERT_TRUE(watcher->attach_index(dir / "DATOS.NDX").ok());
  ASSERT_TRUE(watcher->seek("  1B ").ok());
  const int kEach = 300;
  Pipe ready, go;
  auto appender = [&](int first) {
    return [&, first] {
      auto t = Table::open(path);
      if (!t || !(*t)->attach_index(dir / "DATOS.NDX")) return 1;
      ready.send('R');
      go.receive();
      for (int i = 0; i < kEach; ++i) {
        if (!xbase::addrec(**t, 0, short_wait)) return 2;
        if (!(*t)->put("EMPRESA", first + i) || !(*t)->put("APARTADO", std::string("PE")) ||
            !(*t)->unlock())
          return 3;
      }
      return 0;
    };
  };
  pid_t p1 = spawn(appender(100)), p2 = spawn(appender(400));
  ASSERT_EQ(ready.receive(), 'R');
  ASSERT_EQ(ready.receive(), 'R');
  go.send('G');
  go.send('G');
  EXPECT_EQ(wait_for(p1), 0);
  EXPECT_EQ(wait_for(p2), 0);
  EXPECT_EQ(watcher->reccount(), 3u + 2 * kEach);
  for (int company : {100, 250, 399, 400, 699}) {
    ASSERT_TRUE(watcher->seek(std::to_string(company) + "PE").ok());
    EXPECT_TRUE(watcher->found()) << company;
  }
  EXPECT_EQ(xbase_test::column(*watcher, "EMPRESA").size(), 3u + 2 * kEach);
  EXPECT_TRUE(watcher->check_indexes().ok());
}

// A workstation killed in the middle of its appends and writes: every record it finished is
// there, the table opens, and the index is checked and, if the kill caught it half-way,
// rebuilt.
TEST_F(Workstations, AKilledWorkstationLeavesEveryFinishedRecord) {
  Pipe done;
  pid_t worker = spawn([&] {
    auto t = Table::open(path);
    if (!t || !(*t)->attach_index(dir / "DATOS.NDX")) return 1;
    for (int i = 0;; ++i) {
      if (!xbase::addrec(**t, 0, short_wait)) return 2;
      if (!(*t)->put("EMPRESA", i % 900 + 10) || !(*t)->put("APARTADO", std::string("L1")) ||
          !(*t)->put(3, i * 1.25) || !(*t)->unlock())
        return 3;
      done.send('D');
    }
  });
  for (int i = 0; i < 150; ++i) ASSERT_EQ(done.receive(), 'D');
  ::kill(worker, SIGKILL);
  EXPECT_EQ(wait_for(worker), 100 + SIGKILL);
  auto t = xbase_test::open_table(path);
  ASSERT_GE(t->reccount(), 3u + 150);
  for (std::uint32_t r = 4; r < 4 + 150; ++r) {
    ASSERT_TRUE(t->go_to(r).ok());
    EXPECT_EQ(t->get(3).number(), (r - 4) * 1.25) << r;
    EXPECT_EQ(t->get("APARTADO").text(), "L1");
  }
  ASSERT_TRUE(t->attach_index(dir / "DATOS.NDX").ok());
  if (!t->check_indexes()) {
    ASSERT_TRUE(t->reindex().ok());
  }
  EXPECT_TRUE(t->check_indexes().ok());
}

// Another program appends a record and puts it into the index only when it releases it; while
// it holds the record, the check calls the index sound (but does not vouch for it), and once
// the record is released without its entry, the check calls it damaged.
TEST_F(Workstations, ARecordHeldElsewhereAndMissingFromTheIndexIsWorkInProgress) {
  Pipe up, down;
  pid_t other = spawn([&] {
    auto t = Table::open(path);  // the index left closed: record 4 gets no entry
    if (!t) return 1;
    auto added = (*t)->append_blank();
    if (!added || !*added || (*t)->recno() != 4) return 2;
    up.send('L');
    down.receive();
    if (!(*t)->unlock()) return 3;
    up.send('U');
    down.receive();
    return 0;
  });
  ASSERT_EQ(up.receive(), 'L');
  auto t = xbase_test::open_table(path);
  ASSERT_TRUE(t->attach_index(dir / "DATOS.NDX").ok());
  EXPECT_EQ(t->reccount(), 4u);
  xbase::Status s = t->check_indexes();
  EXPECT_TRUE(s.ok()) << s.error();
  down.send('1');
  ASSERT_EQ(up.receive(), 'U');
  s = t->check_indexes();
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.reason().find(text::cp850("un registro que falta en el índice")), std::string::npos) << s.error();
  down.send('2');
  EXPECT_EQ(wait_for(other), 0);
}

}  // namespace
