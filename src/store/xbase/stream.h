#pragma once
// A table read or written once from start to end, for the tools that stream a whole table
// (the transfer from the previous year): records as stored, flag byte first, through large
// buffers, no index, no locks.
//
// The reader takes the table as opening it would (the header and its fields checked, the
// record count from the file's size) and is stricter about its end: a header that states
// more records than the file holds is a table cut short (a copy that stopped, a full disk)
// and is refused whole, never read as far as it goes.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/xbase/dbf.h"
#include "store/xbase/result.h"

namespace xbase {

class TableReader {
 public:
  // The table at `path`; when `expected` is given its fields must be those.
  static Result<std::unique_ptr<TableReader>> open(const std::string& path,
                                                   const std::vector<FieldDef>* expected = nullptr);
  ~TableReader();
  TableReader(const TableReader&) = delete;
  TableReader& operator=(const TableReader&) = delete;

  const DbfLayout& layout() const { return layout_; }
  std::uint32_t count() const { return count_; }

  // The next record, deleted ones included; false at the end or on a failure (status()).
  bool next(std::string& record);
  const Status& status() const { return status_; }

 private:
  TableReader() = default;
  std::string path_;
  std::unique_ptr<char[]> buffer_;  // the stream's own: given none, the library takes 4 KiB
  std::FILE* file_ = nullptr;
  DbfLayout layout_;
  std::uint32_t count_ = 0, done_ = 0;
  Status status_;
};

// A new table file written from start to end; its header takes the count, and everything
// goes to the disk, when it is finished. A record already written may be changed in part
// (`patch`): in memory while it is still in the writer's buffer, else when the table is
// finished.
class TableWriter {
 public:
  static Result<std::unique_ptr<TableWriter>> create(const std::string& path, const std::vector<FieldDef>& fields);
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // Where the next record will stand in the file.
  long long next_offset() const { return written_ + static_cast<long long>(buffer_.size()); }
  Status add(std::string_view record);
  Status patch(long long offset, std::string_view bytes);
  Status finish();
  std::uint32_t count() const { return count_; }

 private:
  TableWriter() = default;
  Status failed() const;
  Status write_out();
  std::string path_;
  std::vector<FieldDef> fields_;
  int fd_ = -1;
  std::string buffer_;    // the bytes after `written_`, not yet in the file
  long long written_ = 0;  // bytes in the file
  std::uint32_t count_ = 0;
  std::vector<std::pair<long long, std::string>> patches_;
};

}  // namespace xbase
