/*
 * Streams a whole table through 1 MiB buffers. TableReader checks the header, takes the record
 * count from the file size, refuses a file shorter than its header states, then hands out records
 * in order. TableWriter gathers records in memory and writes them out in batches of about 1 MiB.
 * finish() then adds the end mark, writes the postponed patches and rewrites the header with the
 * final count. A writer is used as create, any add and patch calls, then finish.
 */
#include "store/xbase/stream.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/cp850.h"
#include "store/xbase/files.h"

namespace xbase {

namespace {

// A count with a point between thousands, as the messages show it: 3.240.
std::string thousands(std::uint32_t n) {
  std::string d = std::to_string(n), out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    // A point goes before each digit that has a multiple of three digits after it: 3240 gives "3"
    // then, at i=1, (4-1)%3==0, so "3.240".
    if (i && (d.size() - i) % 3 == 0) out += '.';
    out += d[i];
  }
  return out;
}

// 1 MiB, both the reader's stdio buffer and the writer's flush threshold.
constexpr int kBuffer = 1 << 20;

// All of `bytes` at `offset`, going on after interruptions.
bool write_at(int fd, std::string_view bytes, long long offset) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write also stops here, since looping on it would never finish.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

}  // namespace

Result<std::unique_ptr<TableReader>> TableReader::open(const std::string& path, const std::vector<FieldDef>* expected) {
  std::unique_ptr<TableReader> r(new TableReader);
  r->path_ = path;
  r->file_ = std::fopen(path.c_str(), "rb");
  if (!r->file_) return Status::fail(path, system_reason(errno));
  r->buffer_.reset(new char[kBuffer]);
  std::setvbuf(r->file_, r->buffer_.get(), _IOFBF, kBuffer);
  std::error_code ec;
  const auto size = static_cast<long long>(std::filesystem::file_size(path, ec));
  if (ec) return Status::fail(path, system_reason(ec.value()));
  // Only the leading kMaxHeader bytes at most are read for the header; smaller files are read
  // whole.
  std::string head(static_cast<std::size_t>(std::min<long long>(size, static_cast<long long>(kMaxHeader))), '\0');
  if (std::fread(head.data(), 1, head.size(), r->file_) != head.size())
    return Status::fail(path, text::cp850("no se puede leer"));
  auto layout = parse_header(head, size, path);
  if (!layout) return layout.status();
  if (expected && layout->fields != *expected)
    return Status::fail(path, text::cp850("la estructura de la tabla no es la esperada"));
  r->layout_ = std::move(*layout);
  r->count_ = records_in(r->layout_, size);
  // The header's count can only be trusted when the file really holds that many full records.
  if (r->layout_.header_count > r->count_)
    return Status::fail(path, text::cp850("ESTÁ DAÑADO (") + thousands(r->count_) + " DE " +
                                  thousands(r->layout_.header_count) + " REGISTROS)");
  // The stream is placed on the first record, so next() reads records back to back.
  if (std::fseek(r->file_, r->layout_.header_length, SEEK_SET) != 0) return Status::fail(path, system_reason(errno));
  return r;
}

TableReader::~TableReader() {
  if (file_) std::fclose(file_);
}

bool TableReader::next(std::string& record) {
  if (done_ >= count_) return false;
  record.resize(static_cast<std::size_t>(layout_.record_length));
  if (std::fread(record.data(), 1, record.size(), file_) != record.size()) {
    status_ = Status::fail(path_, text::cp850("no se puede leer"));
    return false;
  }
  ++done_;
  return true;
}

Result<std::unique_ptr<TableWriter>> TableWriter::create(const std::string& path, const std::vector<FieldDef>& fields) {
  std::unique_ptr<TableWriter> w(new TableWriter);
  w->path_ = path;
  w->fields_ = fields;
  w->fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (w->fd_ < 0) return Status::fail(path, system_reason(errno));
  w->buffer_.reserve(kBuffer + (1 << 16));
  // The header states zero records until finish() rewrites it, so an unfinished file claims no
  // records.
  w->buffer_ = make_header(fields, 0);
  return w;
}

TableWriter::~TableWriter() {
  if (fd_ >= 0) ::close(fd_);
}

Status TableWriter::write_out() {
  if (!write_fully(fd_, buffer_)) return failed();
  written_ += static_cast<long long>(buffer_.size());
  buffer_.clear();
  return {};
}

Status TableWriter::add(std::string_view record) {
  buffer_.append(record);
  ++count_;
  // Records stay in memory until the buffer reaches 1 MiB; the reserve above leaves room past
  // that.
  if (buffer_.size() >= static_cast<std::size_t>(kBuffer)) return write_out();
  return {};
}

Status TableWriter::patch(long long offset, std::string_view bytes) {
  // A patch lying wholly inside the unwritten buffer is applied there. For example, with
  // written_=1000 and 200 bytes buffered, 10 bytes at 1100 replace buffer bytes 100..109.
  // Otherwise the patch waits for finish().
  if (offset >= written_ && offset + static_cast<long long>(bytes.size()) <= next_offset())
    buffer_.replace(static_cast<std::size_t>(offset - written_), bytes.size(), bytes);
  else
    patches_.emplace_back(offset, std::string(bytes));
  return {};
}

Status TableWriter::finish() {
  buffer_.push_back(static_cast<char>(kEndOfFile));
  if (Status s = write_out(); !s) return s;
  // Postponed patches go after the last buffer is written, so they land on bytes already in the
  // file.
  for (const auto& [offset, bytes] : patches_)
    if (!write_at(fd_, bytes, offset)) return failed();
  patches_.clear();
  const std::string header = make_header(fields_, count_);
  // The header with the real count is written last and synced before the file is closed.
  if (!write_at(fd_, header, 0) || ::fsync(fd_) != 0) return failed();
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return failed();
  return {};
}

Status TableWriter::failed() const {
  return Status::fail(path_, text::cp850("no se puede escribir: ") + system_reason(errno));
}

}  // namespace xbase
