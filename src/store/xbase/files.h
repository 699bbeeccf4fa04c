#pragma once
// File operations the program uses on templates, marker files and work files.

#include <string>
#include <string_view>

#include "store/xbase/result.h"

namespace xbase {

// Fails when `to` exists, as a rename on the office's old system did.
Status rename_file(const std::string& from, const std::string& to);
// Replaces `to` whole: the copy is written beside it and renamed into place.
Status copy_file(const std::string& from, const std::string& to);
Status erase_file(const std::string& path);
bool file_exists(const std::string& path);

// Creates a new file beside `path` under a name no other writer uses (path.<process>.<n>.tmp),
// exclusively and never through a link; its descriptor, or -1 with errno set.
int create_temporary(const std::string& path, std::string& temporary);

// Writes all of `bytes` at the descriptor's position, going on after interruptions; false
// (errno set) when the system refuses a write.
bool write_fully(int fd, std::string_view bytes);

// Writes `bytes` as a new file beside `path` under a name no other writer uses (created
// exclusively, never through a link), then renames it into place: the file is replaced whole
// or not at all, and writers at the same time never spoil each other's file. Without
// `replace`, an existing file is kept and the write fails.
Status write_whole_file(const std::string& path, std::string_view bytes, bool replace, bool sync);

}  // namespace xbase
