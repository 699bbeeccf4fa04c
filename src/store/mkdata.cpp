// Build tool: writes the supplied data into a folder.
//   mkdata TEXTS_SOURCE MEMORY_SOURCE OUTPUT_FOLDER
// gives SOCTEXTO.DBF, SOCMEMOR.RES, SOCEMPRE.RES, SOCCARAC.RES and SOCDATOS.RES.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "store/supplied.h"

namespace {

// Reads the whole file in binary mode, so carriage returns reach the parsers unchanged; it returns
// false only when the file cannot be opened.
bool slurp(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Prints the message to standard error and returns 1, which main passes back as its exit status.
int fail(const std::string& message) {
  std::fprintf(stderr, "mkdata: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly three arguments are required; any other count prints the usage line and exits with 1.
  if (argc != 4) return fail("usage: mkdata TEXTS_SOURCE MEMORY_SOURCE OUTPUT_FOLDER");
  const std::string out = argv[3];
  std::string texts, memory;
  if (!slurp(argv[1], texts)) return fail(std::string("cannot read ") + argv[1]);
  if (!slurp(argv[2], memory)) return fail(std::string("cannot read ") + argv[2]);

  auto blocks = store::parse_texts(texts, argv[1]);
  if (!blocks) return fail(blocks.error());
  // SOCTEXTO.DBF is written before the memory source is parsed, so an error there still leaves it
  // behind, without the later files.
  if (auto s = store::write_texts(*blocks, out + "/SOCTEXTO.DBF"); !s) return fail(s.error());

  auto vars = store::parse_memory(memory, argv[2]);
  if (!vars) return fail(vars.error());
  if (auto s = xbase::write_mem(out + "/SOCMEMOR.RES", *vars, "*"); !s) return fail(s.error());

  if (auto s = store::write_empty_tables(out); !s) return fail(s.error());
  return 0;
}
