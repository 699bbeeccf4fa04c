// Build tool: turns the tax agency's record design of form 200 (data/aeat/dr200_2022.json)
// into the program's table of the fields of every page the internet file carries.
//
//   mkdesign <design.json> <output.inc> <page tag>...
//
// The table is written as C++ initialisers (see design.h). Descriptions are converted to code
// page 850, as the program's messages are. A page named on the command line that the design
// lacks, or a page whose fields leave a gap or overlap, stops the build.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/cp850.h"

namespace {

// A C++ string literal of code page 850 bytes: every byte outside printable ASCII, the quote
// and the backslash written as an octal escape.
std::string literal(const std::string& cp850) {
  std::string out = "\"";
  for (unsigned char ch : cp850) {
    if (ch < 0x20 || ch >= 0x7F || ch == '"' || ch == '\\' || ch == '?') {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", ch);
      out += esc;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

char type_code(const nlohmann::json& f) {
  const std::string t = f.at("type").get<std::string>();
  const std::string kind = f.value("kind", "");
  if (kind == "tag") return 'G';
  if (kind == "reserved") return 'R';
  if (kind == "date") return 'D';
  if (t == "Num") return 'U';
  if (t == "N") return f.value("signed", true) ? 'N' : 'U';
  if (t == "A") return 'A';
  return 'T';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "mkdesign <design.json> <output.inc> <page tag>...\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "mkdesign: cannot read " << argv[1] << "\n";
    return 1;
  }
  const nlohmann::json design = nlohmann::json::parse(in);
  const nlohmann::json& pages = design.at("pages");

  std::ostringstream out;
  out << "// Written by mkdesign from " << "data/aeat/dr200_2022.json" << ": do not edit.\n";
  for (int a = 3; a < argc; ++a) {
    const std::string tag = argv[a];
    if (!pages.contains(tag)) {
      std::cerr << "mkdesign: the design has no page " << tag << "\n";
      return 1;
    }
    const nlohmann::json& page = pages.at(tag);
    const int total = page.at("total").get<int>();
    out << "static const DesignField kFields" << tag << "[] = {\n";
    int next = 1;
    for (const nlohmann::json& f : page.at("fields")) {
      if (!f.at("pos").is_number_integer() || !f.at("len").is_number_integer()) {
        std::cerr << "mkdesign: page " << tag << " has a field without a position\n";
        return 1;
      }
      const int pos = f.at("pos").get<int>(), len = f.at("len").get<int>();
      if (pos != next) {
        std::cerr << "mkdesign: page " << tag << " field at " << pos << " should start at " << next << "\n";
        return 1;
      }
      next = pos + len;
      std::string allowed;
      if (f.contains("allowed"))
        for (const nlohmann::json& v : f.at("allowed")) allowed += v.get<std::string>() + "|";
      std::string constant = f.value("constant", "");
      out << "  {" << pos << ", " << len << ", '" << type_code(f) << "', "
          << literal(f.value("box", "")) << ", " << literal(text::cp850(f.value("desc", ""))) << ", "
          << literal(allowed) << ", " << literal(constant) << "},\n";
    }
    if (next != total + 1) {
      std::cerr << "mkdesign: page " << tag << " fields end at " << next - 1 << ", its total is " << total << "\n";
      return 1;
    }
    out << "};\n";
  }
  out << "static const DesignPage kDesignPages[] = {\n";
  for (int a = 3; a < argc; ++a) {
    const std::string tag = argv[a];
    out << "  {\"" << tag << "\", " << pages.at(tag).at("total").get<int>() << ", kFields" << tag
        << ", sizeof kFields" << tag << " / sizeof kFields" << tag << "[0]},\n";
  }
  out << "};\n";

  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  if (!file.flush()) {
    std::cerr << "mkdesign: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
