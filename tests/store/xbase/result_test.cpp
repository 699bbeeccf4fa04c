// Failures keep the file apart from the reason, and the reasons are the program's own words.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "core/cp850.h"
#include "folder.h"
#include "store/xbase/mem.h"
#include "store/xbase/result.h"
#include "store/xbase/table.h"

using xbase::Status;

// A failure keeps its file and its reason apart; error() joins them as "file: reason", and a
// failure without a file shows its reason alone.
TEST(Failures, KeepTheFileApartFromTheReason) {
  Status both = Status::fail("/x/T.DBF", "no existe");
  EXPECT_EQ(both.file(), "/x/T.DBF");
  EXPECT_EQ(both.reason(), "no existe");
  EXPECT_EQ(both.error(), "/x/T.DBF: no existe");  // as callers have always shown it
  Status alone = Status::fail("no hay tabla abierta con el alias X");
  EXPECT_EQ(alone.file(), "");
  EXPECT_EQ(alone.error(), alone.reason());
  EXPECT_EQ(alone.about("/x/T.DBF").error(), "/x/T.DBF: no hay tabla abierta con el alias X");
  // about() only fills in a file where none is named, so "/y" does not replace "/x/T.DBF".
  EXPECT_EQ(both.about("/y").file(), "/x/T.DBF");  // a failure keeps the file it names
  Status fine;
  EXPECT_TRUE(fine.ok());
  EXPECT_EQ(fine.error(), "");
  // A Result built from a failed Status reports the same file, reason and error text.
  xbase::Result<int> carried(both);
  EXPECT_EQ(carried.file(), "/x/T.DBF");
  EXPECT_EQ(carried.reason(), "no existe");
  EXPECT_EQ(carried.status().error(), both.error());
}

TEST(Failures, SystemErrorsHaveSpanishNames) {
  struct Case { int error; const char* utf8; };
  // Several errno values share one Spanish reason, and an errno without a name of its own is shown
  // by its number.
  const Case cases[] = {
      {ENOENT, "no existe"},        {EACCES, "permiso denegado"}, {EPERM, "permiso denegado"},
      {EROFS, "permiso denegado"},  {ENOSPC, "disco lleno"},      {EDQUOT, "disco lleno"},
      {EFBIG, "disco lleno"},       {EAGAIN, "bloqueado"},        {EDEADLK, "bloqueado"},
      {ETXTBSY, "bloqueado"},       {EIO, "dañado"},              {EXDEV, "error del sistema 18"},
  };
  // The expected texts are converted from UTF-8 to code page 850 first, since the reasons come in
  // that encoding.
  for (const Case& c : cases) EXPECT_EQ(xbase::system_reason(c.error), text::cp850(c.utf8)) << c.error;
}

TEST(Failures, TheEngineNamesTheFileAndSaysWhyInSpanish) {
  xbase_test::Folder dir;
  std::string path = dir / "T.DBF";
  auto missing = xbase::Table::open(path);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.file(), path);
  EXPECT_EQ(missing.reason(), "no existe");
  // A header whose length runs past the end of the file: 33 bytes, the header says 4,000.
  {
    std::ofstream out(path, std::ios::binary);
    std::string h(33, '\0');
    h[0] = 0x03;
    // Bytes 8 and 9 hold the header length, low byte first: 4000 is 0x0FA0, so 0xA0 then 0x0F.
    h[8] = static_cast<char>(4000 & 0xFF);
    h[9] = static_cast<char>(4000 >> 8);
    out << h;
  }
  auto bad = xbase::Table::open(path);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.file(), path);
  EXPECT_EQ(bad.reason(), text::cp850("no es una tabla legible: la cabecera tiene una longitud imposible"));
}
