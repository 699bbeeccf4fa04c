#pragma once
// Perl's XBase module stands in for the other xBase programs of the office that read our
// tables and indexes. Tests that use it skip where perl or the module is missing.

#include <stdio.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testing_perl {

inline bool have_perl_xbase() { return std::system("perl -MXBase -e 1 >/dev/null 2>&1") == 0; }

// Runs a Perl script (XBase and XBase::Index loaded) written into folder `dir`; its output
// and errors together.
inline std::string run_perl(const std::string& dir, const std::string& script) {
  const std::string file = dir + "/script.pl";
  std::ofstream(file) << "use strict; use XBase; use XBase::Index;\n" << script;
  std::string out;
  FILE* p = ::popen(("perl " + file + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

}  // namespace testing_perl
