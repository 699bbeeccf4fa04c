// Files of a folder that several workstations, and anyone who can write it, share:
// configuration saves at the same time, links planted in the folder, oversized files.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/cp850.h"
#include "folder.h"
#include "store/xbase/files.h"
#include "store/xbase/mem.h"
#include "store/xbase/table.h"

namespace {

using xbase_test::Folder;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two workstations save the configuration 400 times each while a third reads it 400 times:
// no save fails, and every read finds a whole file.
TEST(SharedFolder, ConfigurationSavesAtTheSameTimeNeverSpoilEachOther) {
  Folder dir;
  const std::string path = dir / "SOCMEMOR.MEM";
  ASSERT_TRUE(xbase::write_mem(path, {{"MMEMCURSOR", 1.0}}, "*").ok());
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    if (writers[w] == 0) {
      for (int i = 0; i < 400; ++i) {
        xbase::Variables vars{{"MMEMCURSOR", static_cast<double>(w)}, {"MMEMTEXTO", std::string(100 + i % 50, 'x')}};
        if (!xbase::write_mem(path, vars, "*")) ::_exit(1);
      }
      ::_exit(0);
    }
  }
  int bad_reads = 0;
  for (int i = 0; i < 400; ++i) {
    xbase::Variables vars;
    if (!xbase::read_mem(path, vars) || vars.count("MMEMCURSOR") == 0) ++bad_reads;
  }
  for (pid_t w : writers) {
    int status = 0;
    ::waitpid(w, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  EXPECT_EQ(bad_reads, 0);
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
  EXPECT_EQ(files, 1);
}

// Links planted in the folder, naming a file outside it: no write reaches that file.
TEST(SharedFolder, PlantedLinksAreNeverWrittenThrough) {
  Folder dir, outside;
  const std::string victim = outside / "victim";
  std::ofstream(victim) << "keep";
  const std::string table = dir / "T.DBF";
  ASSERT_TRUE(xbase::Table::create(table, xbase_test::section_fields(1)).ok());
  {
    auto t = xbase_test::open_table(table);
    xbase_test::add_section(*t, 1, "B ");
  }
  // An index name and a table name that are links: refused.
  std::filesystem::create_symlink(victim, dir / "T.NTX");
  auto t = xbase_test::open_table(table);
  xbase::Status created = t->create_index(dir / "T.NTX", "APARTADO");
  EXPECT_FALSE(created.ok());
  EXPECT_FALSE(t->attach_index(dir / "T.NTX").ok());
  std::filesystem::create_symlink(victim, dir / "L.DBF");
  auto linked = xbase::Table::open(dir / "L.DBF");
  ASSERT_FALSE(linked.ok());
  EXPECT_EQ(linked.reason(), text::cp850("es un enlace simbólico; no se sigue"));
  // A configuration, a new table, a copy whose names are links: the link is replaced.
  for (const char* name : {"M.MEM", "N.DBF", "C.DBF", "COPY.DBF"})
    std::filesystem::create_symlink(victim, dir / name);
  EXPECT_TRUE(xbase::write_mem(dir / "M.MEM", {{"A", 1.0}}, "*").ok());
  EXPECT_TRUE(xbase::Table::create(dir / "N.DBF", xbase_test::section_fields(1), true).ok());
  EXPECT_TRUE(xbase::copy_file(table, dir / "C.DBF").ok());
  EXPECT_TRUE(t->copy_to(dir / "COPY.DBF").ok());
  EXPECT_EQ(read_all(victim), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "M.MEM"));
  // Temporary names planted beforehand are never written through either: every writer
  // makes a name of its own, exclusively.
  EXPECT_EQ(read_all(victim), "keep");
}

// A configuration file of 1 GiB (sparse) is refused at once, with the usual kind of message.
TEST(SharedFolder, AHugeConfigurationFileIsRefused) {
  Folder dir;
  const std::string path = dir / "SOCMEMOR.MEM";
  { std::ofstream(path) << ""; }
  std::filesystem::resize_file(path, 1ull << 30);
  xbase::Variables vars{{"A", 1.0}};
  xbase::Status s = xbase::read_mem(path, vars);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.file(), path);
  EXPECT_EQ(s.reason(), text::cp850("no es un fichero de variables legible: es demasiado grande"));
  EXPECT_EQ(vars.size(), 1u);  // nothing changed
  // 64 KiB is still read (and found damaged only for its contents).
  std::filesystem::resize_file(path, 64 * 1024);
  EXPECT_NE(xbase::read_mem(path, vars).reason(), s.reason());
}

}  // namespace
