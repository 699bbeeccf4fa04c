// The journal of a swap of files: whatever prefix of the moves was made when a workstation
// was cut off, the swap is finished forward (every new file at hand) or put back whole.

#include "utilities/swap_journal.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using utilities::Resumed;

struct Dir {
  fs::path path;
  Dir() {
    char name[] = "/tmp/swap-journal-XXXXXX";
    path = ::mkdtemp(name);
  }
  ~Dir() { fs::remove_all(path); }
};

void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    out[fs::relative(e.path(), dir).string()] = s.str();
  }
  return out;
}

// A working folder with A.DBF and B.DBF (no C.MEM yet), and the new A, B and C built in
// TRASPASO.NEW; optionally an earlier backup set aside as TRASPASO.OLD, as the transfer does.
struct Swap {
  Dir dir;
  fs::path work = dir.path, fresh = work / "TRASPASO.NEW", backup = work / "TRASPASO.BAK",
           older = work / "TRASPASO.OLD";
  std::vector<std::string> names{"A.DBF", "B.DBF", "C.MEM"};
  explicit Swap(bool earlier_backup) {
    write(work / "A.DBF", "old A");
    write(work / "B.DBF", "old B");
    fs::create_directory(fresh);
    for (const std::string& n : names) write(fresh / n, "new " + n.substr(0, 1));
    if (earlier_backup) {
      fs::create_directory(older);
      write(older / "A.DBF", "earlier A");
    }
    fs::create_directory(backup);
  }
  // The moves of the swap in their order: each current file into the backup, then the new
  // one into its place.
  std::vector<std::function<void()>> moves() {
    std::vector<std::function<void()>> m;
    for (const std::string& n : names) {
      if (n != "C.MEM") m.push_back([this, n] { fs::rename(work / n, backup / n); });
      m.push_back([this, n] { fs::rename(fresh / n, work / n); });
    }
    return m;
  }
};

const std::map<std::string, std::string> kAllNew = {
    {"A.DBF", "new A"}, {"B.DBF", "new B"}, {"C.MEM", "new C"},
    {"TRASPASO.BAK/A.DBF", "old A"}, {"TRASPASO.BAK/B.DBF", "old B"}};
const std::map<std::string, std::string> kAllOld = {{"A.DBF", "old A"}, {"B.DBF", "old B"}};

TEST(SwapJournal, ACutAfterAnyNumberOfMovesIsFinishedForward) {
  // Five moves (C.MEM had no current file to keep): cut off after 0, 1, ... 5 of them.
  for (int done = 0; done <= 5; ++done) {
    for (bool earlier : {false, true}) {
      SCOPED_TRACE("after " + std::to_string(done) + " moves" + (earlier ? ", an earlier backup" : ""));
      Swap s(earlier);
      {
        auto journal = utilities::SwapJournal::begin(s.work.string(), s.names, earlier);
        ASSERT_TRUE(journal.ok()) << journal.error();
        auto moves = s.moves();
        ASSERT_EQ(moves.size(), 5u);
        for (int i = 0; i < done; ++i) moves[static_cast<std::size_t>(i)]();
      }  // cut off: the journal stays, its lock goes
      ASSERT_TRUE(utilities::journal_present(s.work.string()));
      const utilities::Resumption r = utilities::resume_swap(s.work.string());
      EXPECT_EQ(r.outcome, Resumed::Finished) << r.status.error();
      EXPECT_EQ(snapshot(s.work), kAllNew);
      EXPECT_FALSE(utilities::journal_present(s.work.string()));
      // Nothing left to do a second time.
      EXPECT_EQ(utilities::resume_swap(s.work.string()).outcome, Resumed::Nothing);
    }
  }
}

TEST(SwapJournal, WithANewFileLostEverythingIsPutBack) {
  for (int done = 0; done <= 4; ++done) {
    for (bool earlier : {false, true}) {
      SCOPED_TRACE("after " + std::to_string(done) + " moves" + (earlier ? ", an earlier backup" : ""));
      Swap s(earlier);
      {
        auto journal = utilities::SwapJournal::begin(s.work.string(), s.names, earlier);
        ASSERT_TRUE(journal.ok()) << journal.error();
        auto moves = s.moves();
        for (int i = 0; i < done; ++i) moves[static_cast<std::size_t>(i)]();
      }
      fs::remove(s.fresh / "C.MEM");  // the last new file, not yet placed, is gone
      const utilities::Resumption r = utilities::resume_swap(s.work.string());
      EXPECT_EQ(r.outcome, Resumed::PutBack) << r.status.error();
      auto expected = kAllOld;
      if (earlier) expected["TRASPASO.BAK/A.DBF"] = "earlier A";  // the earlier backup is back
      EXPECT_EQ(snapshot(s.work), expected);
    }
  }
}

TEST(SwapJournal, ASwapInProgressElsewhereIsLeftAlone) {
  Swap s(false);
  auto journal = utilities::SwapJournal::begin(s.work.string(), s.names, false);
  ASSERT_TRUE(journal.ok());
  s.moves()[0]();
  const auto before = snapshot(s.work);
  EXPECT_EQ(utilities::resume_swap(s.work.string()).outcome, Resumed::Busy);
  EXPECT_EQ(snapshot(s.work), before);
  // Its end removes the journal.
  for (std::size_t i = 1; i < 5; ++i) s.moves()[i]();
  ASSERT_TRUE((*journal)->finish().ok());
  EXPECT_FALSE(utilities::journal_present(s.work.string()));
  EXPECT_EQ(utilities::resume_swap(s.work.string()).outcome, Resumed::Nothing);
}

TEST(SwapJournal, AJournalThatCannotBeReadTouchesNothing) {
  for (const char* text : {"", "TRASPASO\n", "TRASPASO\nA.DBF 1\n", "TRASPASO\n../X 1\nFIN 0\n",
                           "TRASPASO\nA.DBF 2\nFIN 0\n", "OTRA COSA\nA.DBF 1\nFIN 0\n"}) {
    SCOPED_TRACE(text);
    Swap s(false);
    s.moves()[0]();
    write(s.work / "TRASPASO.JRN", text);
    const auto before = snapshot(s.work);
    const utilities::Resumption r = utilities::resume_swap(s.work.string());
    EXPECT_EQ(r.outcome, Resumed::Failed);
    EXPECT_EQ(snapshot(s.work), before);
  }
}

TEST(SwapJournal, OnlyOneJournalAtATime) {
  Swap s(false);
  auto first = utilities::SwapJournal::begin(s.work.string(), s.names, false);
  ASSERT_TRUE(first.ok());
  auto second = utilities::SwapJournal::begin(s.work.string(), s.names, false);
  EXPECT_FALSE(second.ok());
  EXPECT_TRUE(utilities::journal_present(s.work.string()));
}

}  // namespace
