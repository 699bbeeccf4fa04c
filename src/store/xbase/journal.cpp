#include "store/xbase/journal.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <utility>

#include "core/cp850.h"
#include "store/xbase/shared_file.h"
#include "store/xbase/table.h"

namespace xbase {

namespace {

constexpr off_t kPage = 4096;
constexpr char kMagic[4] = {'D', 'V', 'J', '1'};
// The entry: magic, whole length (u32), record number (u32), offset (u64), image length
// (u32), the table's file name (length u8, then the name), the old image, the new image, and
// a hash (u64) of everything before it. Cleared, its magic is four zero bytes.
constexpr std::size_t kFixed = 4 + 4 + 4 + 8 + 4 + 1;
constexpr std::size_t kLargest = 1 << 20;

void put_le(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t get_le(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}

// A hash of the entry, eight bytes at a step, that a write of the journal cut off by a kill
// (part new entry, part old) does not match.
std::uint64_t entry_hash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  return h;
}

// A table's own name, as a journal may name it: no folder.
bool plain_name(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool journal_name(const std::string& name) {
  if (name.size() != 12 || name.compare(0, 3, "DVJ") != 0 || name.compare(8, 4, ".JNL") != 0) return false;
  for (std::size_t i = 3; i < 8; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// This process's number, asked of the system once and again only after a fork().
pid_t this_process() {
  static std::atomic<pid_t> pid{0};
  static std::once_flag once;
  std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, [] { pid.store(0); }); });
  pid_t p = pid.load(std::memory_order_relaxed);
  if (p == 0) pid.store(p = ::getpid(), std::memory_order_relaxed);
  return p;
}

// This process's journal in one folder: created at its first use, removed when the process
// ends normally. Held in exclusive use, so that others know its process runs.
struct Journal {
  std::unique_ptr<FileHandle> file;
  std::string path;
  pid_t owner = 0;
  std::mutex mutex;
  ~Journal() {
    // A process started by fork() leaves its parent's journal alone.
    if (file && owner == this_process()) {
      ::unlink(path.c_str());  // while still held: no other workstation takes it up meanwhile
      file.reset();
    }
  }
};

Result<Journal*> journal_of(const std::string& folder) {
  static std::mutex registry_mutex;
  static std::map<std::pair<pid_t, std::string>, std::unique_ptr<Journal>> journals;
  std::lock_guard<std::mutex> lock(registry_mutex);
  auto& slot = journals[{this_process(), folder}];
  if (slot) return slot.get();
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::random_device device;
  std::mt19937 pick(device() ^ static_cast<unsigned>(this_process()));
  int error = EEXIST;
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::string name = "DVJ";
    for (int i = 0; i < 5; ++i) name.push_back(kDigits[pick() % 36]);
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name + ".JNL";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if ((error = errno) == EEXIST) continue;
      break;
    }
    ::close(fd);
    // Another workstation looking for journals of ended ones may take the new file first
    // and remove it: then another name.
    auto file = FileHandle::open(path, Share::Exclusive);
    if (!file) continue;
    auto journal = std::make_unique<Journal>();
    journal->file = std::move(*file);
    journal->path = path;
    journal->owner = this_process();
    slot = std::move(journal);
    return slot.get();
  }
  journals.erase({this_process(), folder});
  return Status::fail(folder, "no se puede crear el diario de registros: " + system_reason(error));
}

// Whether `now`, the record as it stands, is the new image up to a page boundary of the file
// and the old one after it: a write cut between two pages.
bool cut_between_pages(std::string_view now, std::string_view old_image, std::string_view new_image, off_t offset) {
  if (now.size() != new_image.size() || old_image.size() != new_image.size() || now == new_image) return false;
  for (std::size_t k = static_cast<std::size_t>(kPage - offset % kPage); k < now.size(); k += kPage)
    if (now.substr(0, k) == new_image.substr(0, k) && now.substr(k) == old_image.substr(k)) return true;
  return false;
}

struct Written {
  std::string table;
  std::uint32_t recno = 0;
  off_t offset = 0;
  std::string_view old_image, new_image;
};

// The entry a journal holds; false when it holds none whole (cleared, or cut in its own
// write).
bool parse(std::string_view bytes, Written& e) {
  if (bytes.size() < kFixed + 8 || bytes.compare(0, 4, std::string_view(kMagic, 4)) != 0) return false;
  const std::size_t length = get_le(bytes, 4, 4);
  if (length < kFixed + 8 || length > bytes.size()) return false;
  if (entry_hash(bytes.substr(0, length - 8)) != get_le(bytes, length - 8, 8)) return false;
  e.recno = static_cast<std::uint32_t>(get_le(bytes, 8, 4));
  e.offset = static_cast<off_t>(get_le(bytes, 12, 8));
  const std::size_t n = get_le(bytes, 20, 4);
  const std::size_t name_length = static_cast<unsigned char>(bytes[24]);
  if (kFixed + name_length + 2 * n + 8 != length) return false;
  e.table = std::string(bytes.substr(kFixed, name_length));
  e.old_image = bytes.substr(kFixed + name_length, n);
  e.new_image = bytes.substr(kFixed + name_length + n, n);
  return plain_name(e.table) && e.recno != 0;
}

enum class Outcome { Done, Mended, Later };

// The record a journal names, put back whole when it was cut in its write.
Result<Outcome> mend(const std::string& folder, const Written& e) {
  const std::string path = folder + "/" + e.table;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return Outcome::Done;  // the table is gone
  auto opened = Table::open(path, Share::Shared);
  if (!opened) return Outcome::Later;  // in exclusive use elsewhere, or unreadable now
  Table& t = **opened;
  if (e.recno > t.reccount() || t.record_offset(e.recno) != e.offset) return Outcome::Done;
  auto locked = t.lock_at(e.recno);
  if (!locked) return locked.status();
  if (!*locked) return Outcome::Later;  // a running workstation has the record
  Outcome outcome = Outcome::Done;
  Status s;
  if (cut_between_pages(t.image(), e.old_image, e.new_image, e.offset)) {
    s = t.put_image(e.new_image);
    outcome = Outcome::Mended;
  }
  if (Status u = t.unlock(); s && !u) s = u;
  if (!s) return s;
  return outcome;
}

}  // namespace

bool crosses_page(off_t offset, std::size_t size) {
  return size > 1 && offset / kPage != (offset + static_cast<off_t>(size) - 1) / kPage;
}

Status JournalEntry::begin(const std::string& table_path, std::uint32_t recno, off_t offset,
                           std::string_view old_image, std::string_view new_image) {
  const std::size_t slash = table_path.rfind('/');
  auto journal = journal_of(slash == std::string::npos ? std::string() : table_path.substr(0, slash));
  if (!journal) return journal.status();
  const std::string_view name = slash == std::string::npos ? std::string_view(table_path)
                                                           : std::string_view(table_path).substr(slash + 1);
  if (!plain_name(name))
    return Status::fail(table_path, text::cp850("el nombre no cabe en el diario de registros"));
  hold_ = std::unique_lock<std::mutex>((*journal)->mutex);
  const std::size_t length = kFixed + name.size() + 2 * new_image.size() + 8;
  std::string bytes;
  bytes.reserve(length);
  bytes.append(kMagic, 4);
  put_le(bytes, length, 4);
  put_le(bytes, recno, 4);
  put_le(bytes, static_cast<std::uint64_t>(offset), 8);
  put_le(bytes, new_image.size(), 4);
  bytes.push_back(static_cast<char>(name.size()));
  bytes += name;
  bytes += old_image;
  bytes += new_image;
  put_le(bytes, entry_hash(bytes), 8);
  if (Status s = (*journal)->file->write_at(bytes.data(), bytes.size(), 0); !s) {
    hold_ = {};
    return s;
  }
  journal_ = (*journal)->file.get();
  return {};
}

Status JournalEntry::end() {
  if (!journal_) return {};
  static const char kCleared[4] = {0, 0, 0, 0};
  Status s = journal_->write_at(kCleared, sizeof kCleared, 0);
  journal_ = nullptr;
  hold_ = {};
  return s;
}

Result<std::vector<MendedRecord>> mend_cut_records(const std::string& folder) {
  std::vector<MendedRecord> mended;
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (journal_name(name)) names.push_back(name);
  }
  if (ec) return Status::fail(folder, "no se puede leer la carpeta: " + ec.message());
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    // Held by its process, which is running; a link or anything else is not a journal.
    auto file = FileHandle::open(path, Share::Exclusive);
    if (!file) continue;
    auto size = (*file)->size();
    if (!size) return size.status();
    std::string bytes(static_cast<std::size_t>(std::min<off_t>(*size, kLargest)), '\0');
    if (Status s = (*file)->read_at(bytes.data(), bytes.size(), 0); !s) return s;
    Written e;
    if (parse(bytes, e)) {
      auto outcome = mend(folder, e);
      if (!outcome) return outcome.status();
      if (*outcome == Outcome::Later) continue;
      if (*outcome == Outcome::Mended) mended.push_back({e.table, e.recno});
    }
    // Removed while still held, so that no other workstation takes it up meanwhile.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
      return Status::fail(path, "no se puede borrar: " + system_reason(errno));
  }
  return mended;
}

}  // namespace xbase
