#include "store/xbase/stream.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/cp850.h"

namespace xbase {

namespace {

// A count with a point between thousands, as the messages show it: 3.240.
std::string thousands(std::uint32_t n) {
  std::string d = std::to_string(n), out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i && (d.size() - i) % 3 == 0) out += '.';
    out += d[i];
  }
  return out;
}

constexpr int kBuffer = 1 << 20;

}  // namespace

Result<std::unique_ptr<TableReader>> TableReader::open(const std::string& path, const std::vector<FieldDef>* expected) {
  std::unique_ptr<TableReader> r(new TableReader);
  r->path_ = path;
  r->file_ = std::fopen(path.c_str(), "rb");
  if (!r->file_) return Status::fail(path, system_reason(errno));
  std::setvbuf(r->file_, nullptr, _IOFBF, kBuffer);
  std::error_code ec;
  const auto size = static_cast<long long>(std::filesystem::file_size(path, ec));
  if (ec) return Status::fail(path, system_reason(ec.value()));
  std::string head(static_cast<std::size_t>(std::min<long long>(size, static_cast<long long>(kMaxHeader))), '\0');
  if (std::fread(head.data(), 1, head.size(), r->file_) != head.size())
    return Status::fail(path, text::cp850("no se puede leer"));
  auto layout = parse_header(head, size, path);
  if (!layout) return layout.status();
  if (expected && layout->fields != *expected)
    return Status::fail(path, text::cp850("la estructura de la tabla no es la esperada"));
  r->layout_ = std::move(*layout);
  r->count_ = records_in(r->layout_, size);
  if (r->layout_.header_count > r->count_)
    return Status::fail(path, text::cp850("ESTÁ DAÑADO (") + thousands(r->count_) + " DE " +
                                  thousands(r->layout_.header_count) + " REGISTROS)");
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
  w->file_ = std::fopen(path.c_str(), "wb");
  if (!w->file_) return Status::fail(path, system_reason(errno));
  std::setvbuf(w->file_, nullptr, _IOFBF, kBuffer);
  const std::string header = make_header(fields, 0);
  w->header_length_ = static_cast<long long>(header.size());
  if (std::fwrite(header.data(), 1, header.size(), w->file_) != header.size()) return w->failed();
  return w;
}

TableWriter::~TableWriter() {
  if (file_) std::fclose(file_);
}

Status TableWriter::add(std::string_view record) {
  record_length_ = static_cast<long long>(record.size());
  if (std::fwrite(record.data(), 1, record.size(), file_) != record.size()) return failed();
  ++count_;
  return {};
}

Status TableWriter::patch(long long offset, std::string_view bytes) {
  // Kept until the end: a seek of the stream would empty its buffer at every change.
  patches_.emplace_back(offset, std::string(bytes));
  return {};
}

Status TableWriter::finish() {
  const char eof = static_cast<char>(kEndOfFile);
  if (std::fwrite(&eof, 1, 1, file_) != 1 || std::fflush(file_) != 0) return failed();
  const int fd = fileno(file_);
  auto write_at = [fd](const std::string& bytes, long long offset) {
    return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) == static_cast<ssize_t>(bytes.size());
  };
  for (const auto& [offset, bytes] : patches_)
    if (!write_at(bytes, offset)) return failed();
  patches_.clear();
  if (!write_at(make_header(fields_, count_), 0) || ::fsync(fd) != 0) return failed();
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0) return failed();
  return {};
}

Status TableWriter::failed() const {
  return Status::fail(path_, text::cp850("no se puede escribir: ") + system_reason(errno));
}

}  // namespace xbase
