#pragma once
// A working folder holding 998 companies with full sections: about 60,000 DATOS and 30,000
// CARAC records, the register, and the supplied fixed texts and configuration.

#include <string>

namespace bench_data {

// Writes the folder (made anew) from the supplied data in `data_dir`; false on a failure,
// which it prints.
bool make_full_folder(const std::string& folder, const std::string& data_dir);

}  // namespace bench_data
