#pragma once
// Records cut in the middle of their write.
//
// The system copies a write into the file page by page (4 KiB), so a workstation killed
// during the write of a record that crosses a page boundary can leave the record half new,
// half old, and nothing in the table tells such a record from a sound one. Before such a
// write, the record's old and new images go to a journal of this process's own in the
// table's folder (DVJ?????.JNL, held locked while the process runs), and are cleared after
// it. A workstation that finds the journal of one no longer running puts the new image in
// place when the record in the file is exactly such a mix of the two, and leaves it as it is
// otherwise (it was written again since).
//
// The journal is for workstations killed, whose writes the system still finishes: it is not
// synced to the disk. A record that lies within one page is copied whole and is not
// journalled.

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "store/xbase/result.h"

namespace xbase {

class FileHandle;

// Whether a write of `size` bytes at `offset` crosses a page boundary of the file.
bool crosses_page(off_t offset, std::size_t size);

// One record write under the journal: begin() puts the images on the journal of the table's
// folder, end() (after the record's write succeeded) clears them. Leaving without end() keeps
// the images, as for a write that failed half-way. One entry at a time per process and folder.
class JournalEntry {
 public:
  JournalEntry() = default;
  JournalEntry(const JournalEntry&) = delete;
  JournalEntry& operator=(const JournalEntry&) = delete;
  Status begin(const std::string& table_path, std::uint32_t recno, off_t offset,
               std::string_view old_image, std::string_view new_image);
  Status end();

 private:
  FileHandle* journal_ = nullptr;
  std::unique_lock<std::mutex> hold_;
};

struct MendedRecord {
  std::string table;  // the table's file name
  std::uint32_t recno;
};

// Looks at the journals in `folder` of workstations no longer running: each record one of
// them left cut in its write is put back whole, as its write meant it, and the journal is
// removed. A journal whose record is locked by a running workstation is kept for later.
Result<std::vector<MendedRecord>> mend_cut_records(const std::string& folder);

}  // namespace xbase
