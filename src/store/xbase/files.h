#pragma once
// File operations the program uses on templates, marker files and work files.

#include <string>

#include "store/xbase/result.h"

namespace xbase {

// Fails when `to` exists, as a rename on the office's old system did.
Status rename_file(const std::string& from, const std::string& to);
// Replaces `to` whole: the copy is written beside it and renamed into place.
Status copy_file(const std::string& from, const std::string& to);
Status erase_file(const std::string& path);
bool file_exists(const std::string& path);

}  // namespace xbase
