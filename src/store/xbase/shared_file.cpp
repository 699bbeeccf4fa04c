#include "store/xbase/shared_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>

#include "core/cp850.h"

namespace xbase {
namespace {

bool g_force_posix = false;
WriteHook g_write_hook;

struct Held {
  const FileHandle* owner;
  off_t start;
  off_t length;
  LockKind kind;
  off_t end() const { return start + length; }
};

}  // namespace

void force_posix_locks(bool on) { g_force_posix = on; }
void set_write_hook(WriteHook hook) { g_write_hook = std::move(hook); }

class SharedFile {
 public:
  SharedFile(int fd, std::string path) : fd_(fd), path_(std::move(path)), ofd_(!g_force_posix) {}
  ~SharedFile() { ::close(fd_); }

  int fd() const { return fd_; }

  Status attach(Share share) {
    if (exclusive_ > 0 || (share == Share::Exclusive && shared_ > 0))
      return Status::fail(path_, text::cp850("el fichero ya está abierto en uso exclusivo en este puesto"));
    if (share == Share::Exclusive || shared_ == 0) {
      int op = (share == Share::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
      if (::flock(fd_, op) != 0)
        return Status::fail(path_, text::cp850(share == Share::Exclusive
                                             ? "el fichero está en uso por otro puesto"
                                             : "el fichero está en uso exclusivo por otro puesto"));
    }
    (share == Share::Exclusive ? exclusive_ : shared_)++;
    return {};
  }
  void detach(Share share) { (share == Share::Exclusive ? exclusive_ : shared_)--; }

  bool try_lock(const FileHandle* owner, off_t start, off_t length, LockKind kind) {
    off_t end = start + length;
    for (const Held& h : held_) {
      if (h.start >= end || h.end() <= start) continue;
      if (h.owner != owner && (h.kind == LockKind::Write || kind == LockKind::Write)) return false;
    }
    for (Held& h : held_) {
      if (h.owner == owner && h.start == start && h.length == length) {
        if (h.kind == LockKind::Write || kind == LockKind::Read) return true;
        if (!kernel(start, length, F_WRLCK)) return false;
        h.kind = LockKind::Write;
        return true;
      }
    }
    if (!kernel(start, length, kind == LockKind::Write ? F_WRLCK : F_RDLCK)) return false;
    held_.push_back({owner, start, length, kind});
    return true;
  }

  void unlock(const FileHandle* owner, off_t start, off_t length) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
      return h.owner == owner && h.start == start && h.length == length;
    });
    if (it == held_.end()) return;
    held_.erase(it);
    settle(start, start + length);
  }

  // Two of the owner's ranges let go of at once: the kernel is told once for the span
  // between them, in the usual case where no other handle here holds anything inside it.
  void unlock_two(const FileHandle* owner, off_t first, off_t second) {
    auto forget = [&](off_t start) {
      auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
        return h.owner == owner && h.start == start && h.length == 1;
      });
      if (it != held_.end()) held_.erase(it);
    };
    forget(first);
    forget(second);
    settle(std::min(first, second), std::max(first, second) + 1);
  }

  void unlock_all(const FileHandle* owner) {
    std::vector<Held> mine;
    for (const Held& h : held_)
      if (h.owner == owner) mine.push_back(h);
    for (const Held& h : mine) unlock(owner, h.start, h.length);
  }

  bool holds(const FileHandle* owner, off_t start, off_t length) const {
    return std::any_of(held_.begin(), held_.end(), [&](const Held& h) {
      return h.owner == owner && h.start <= start && h.end() >= start + length;
    });
  }

 private:
  // The kernel holds, for each byte, the strongest lock any handle of this process still
  // holds there. After a release, each piece of the range is set to that strongest lock in one
  // call (unlock, downgrade or keep), so no other workstation can slip in between.
  void settle(off_t start, off_t end) {
    std::vector<off_t> cuts{start, end};
    for (const Held& h : held_) {
      if (h.start > start && h.start < end) cuts.push_back(h.start);
      if (h.end() > start && h.end() < end) cuts.push_back(h.end());
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      short type = F_UNLCK;
      for (const Held& h : held_) {
        if (h.start >= cuts[i + 1] || h.end() <= cuts[i]) continue;
        if (h.kind == LockKind::Write) type = F_WRLCK;
        else if (type == F_UNLCK) type = F_RDLCK;
      }
      kernel(cuts[i], cuts[i + 1] - cuts[i], type);
    }
  }

  bool kernel(off_t start, off_t length, short type) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    if (ofd_) {
      if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
      if (errno != EINVAL) return false;
      ofd_ = false;  // The file system refuses them: classic locks from now on.
      fl.l_pid = 0;
    }
    return ::fcntl(fd_, F_SETLK, &fl) == 0;
  }

  int fd_;
  std::string path_;
  bool ofd_;
  int shared_ = 0;
  int exclusive_ = 0;
  std::vector<Held> held_;
};

namespace {

// Keyed by process as well, so that a child after fork() opens its own descriptors
// instead of sharing the parent's open file descriptions (and their locks).
using Key = std::tuple<pid_t, dev_t, ino_t>;

std::map<Key, std::weak_ptr<SharedFile>>& registry() {
  static std::map<Key, std::weak_ptr<SharedFile>> files;
  return files;
}

std::string errno_text() { return system_reason(errno); }

}  // namespace

Result<std::unique_ptr<FileHandle>> FileHandle::open(const std::string& path, Share share) {
  // A link planted in the shared folder is refused, never followed to the file it names.
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return Status::fail(path, errno_text());
  if (S_ISLNK(st.st_mode)) return Status::fail(path, text::cp850("es un enlace simbólico; no se sigue"));
  if (!S_ISREG(st.st_mode)) return Status::fail(path, "no es un fichero normal");
  Key key{::getpid(), st.st_dev, st.st_ino};
  auto& files = registry();
  std::shared_ptr<SharedFile> file;
  if (auto it = files.find(key); it != files.end()) file = it->second.lock();
  if (share == Share::Snapshot) {
    // Read through the descriptor this process already has on the file: closing a second one
    // would drop the process's locks on it where the kernel keeps them per process.
    if (file) return snapshot(path, file->fd());
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Status::fail(path, errno == ELOOP ? text::cp850("es un enlace simbólico; no se sigue") : errno_text());
    auto handle = snapshot(path, fd);
    ::close(fd);
    return handle;
  }
  if (!file) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Status::fail(path, errno == ELOOP ? text::cp850("es un enlace simbólico; no se sigue") : errno_text());
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
      ::close(fd);
      return Status::fail(path, "el fichero ha cambiado al abrirlo");
    }
    file = std::make_shared<SharedFile>(fd, path);
    files[key] = file;
  }
  if (Status s = file->attach(share); !s) return s;
  return std::unique_ptr<FileHandle>(new FileHandle(std::move(file), path, share));
}

FileHandle::FileHandle(std::shared_ptr<SharedFile> file, std::string path, Share share)
    : file_(std::move(file)), path_(std::move(path)), share_(share) {}

Result<std::unique_ptr<FileHandle>> FileHandle::snapshot(const std::string& path, int fd) {
  std::unique_ptr<FileHandle> h(new FileHandle(nullptr, path, Share::Snapshot));
  struct stat st;
  if (::fstat(fd, &st) != 0) return Status::fail(path, errno_text());
  // Fresh memory, not cleared first (the read fills it), in large pages where the system
  // gives them: a table of tens of megabytes would otherwise cost a page fault every 4 KB.
  const std::size_t want = static_cast<std::size_t>(st.st_size);
  if (want > 0) {
    constexpr std::size_t kLarge = 2u << 20;
    const std::size_t mapped = (want + kLarge - 1) / kLarge * kLarge;
    void* m = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return Status::fail(path, errno_text());
    static_cast<void>(::madvise(m, mapped, MADV_HUGEPAGE));
    h->bytes_.data = static_cast<char*>(m);
    h->bytes_.mapped = mapped;
  }
  std::size_t done = 0;
  while (done < want) {
    ssize_t n = ::pread(fd, h->bytes_.data + done, want - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::fail(path, errno_text());
    if (n == 0) break;  // the file was cut meanwhile: what there is
    done += static_cast<std::size_t>(n);
  }
  h->bytes_.size = done;
  return h;
}

FileHandle::Bytes::~Bytes() {
  if (data) ::munmap(data, mapped);
}

FileHandle::~FileHandle() {
  if (!file_) return;
  file_->unlock_all(this);
  file_->detach(share_);
}

int FileHandle::fd() const { return file_ ? file_->fd() : -1; }

bool FileHandle::try_lock(off_t start, off_t length, LockKind kind) {
  return !file_ || file_->try_lock(this, start, length, kind);
}
void FileHandle::unlock(off_t start, off_t length) {
  if (file_) file_->unlock(this, start, length);
}
void FileHandle::unlock_two(off_t first, off_t second) {
  if (file_) file_->unlock_two(this, first, second);
}
void FileHandle::unlock_all() {
  if (file_) file_->unlock_all(this);
}
bool FileHandle::holds(off_t start, off_t length) const { return !file_ || file_->holds(this, start, length); }

Status FileHandle::read_at(void* buffer, std::size_t size, off_t offset) const {
  if (!file_) {
    if (offset < 0 || static_cast<std::size_t>(offset) + size > bytes_.size)
      return Status::fail(path_, text::cp850("el fichero es más corto de lo que debe"));
    if (size > 0) std::memcpy(buffer, bytes_.data + offset, size);
    return {};
  }
  auto* p = static_cast<char*>(buffer);
  while (size > 0) {
    ssize_t n = ::pread(fd(), p, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::fail(path_, errno_text());
    if (n == 0) return Status::fail(path_, text::cp850("el fichero es más corto de lo que debe"));
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return {};
}

Status FileHandle::write_at(const void* buffer, std::size_t size, off_t offset) {
  if (!file_) return Status::fail(path_, text::cp850("no se puede escribir en una copia de lectura"));
  if (g_write_hook)
    if (int error = g_write_hook(path_, size, offset); error != 0)
      return Status::fail(path_, "no se puede escribir: " + system_reason(error));
  const auto* p = static_cast<const char*>(buffer);
  while (size > 0) {
    ssize_t n = ::pwrite(fd(), p, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Status::fail(path_, "no se puede escribir: " + errno_text());
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return {};
}

Result<off_t> FileHandle::size() const {
  if (!file_) return static_cast<off_t>(bytes_.size);
  // The end of the file, not fstat: asking for the file's times makes the system stamp
  // every following write with a fine-grained time, and so log the file's inode again each
  // time, where a write within the same clock tick otherwise leaves it alone.
  off_t end = ::lseek(fd(), 0, SEEK_END);
  if (end < 0) return Status::fail(path_, errno_text());
  return end;
}

Status FileHandle::truncate(off_t size) {
  if (!file_) return Status::fail(path_, text::cp850("no se puede escribir en una copia de lectura"));
  if (::ftruncate(fd(), size) != 0) return Status::fail(path_, errno_text());
  return {};
}

Status FileHandle::sync() {
  if (!file_) return {};
  if (::fsync(fd()) != 0) return Status::fail(path_, "no se puede pasar al disco: " + errno_text());
  return {};
}

}  // namespace xbase
