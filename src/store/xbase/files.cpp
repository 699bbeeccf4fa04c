#include "store/xbase/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace xbase {

Status rename_file(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno == EINVAL || errno == ENOSYS) {  // file systems without no-replace renames
    if (::access(to.c_str(), F_OK) == 0) return Status::fail(to, "el fichero ya existe");
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
  }
  return Status::fail(from, "no se puede renombrar como " + to + ": " + system_reason(errno));
}

namespace {

// A file of its own beside `path`: path.<pid>.<n>.tmp, created exclusively and without
// following a link.
int create_beside(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Closes the new file and renames it into place (over the old one when `replace`).
Status place(int fd, const std::string& temp, const std::string& path, bool ok, bool replace, bool sync) {
  int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (ok && sync && ::fsync(fd) != 0) { ok = false; error = errno; }
  if (::close(fd) != 0 && ok) { ok = false; error = errno; }
  if (!ok) {
    ::unlink(temp.c_str());
    return Status::fail(path, "no se puede escribir: " + system_reason(error));
  }
  if (replace) {
    // A rename replaces a link itself, never the file it names.
    if (::rename(temp.c_str(), path.c_str()) == 0) return {};
    error = errno;
    ::unlink(temp.c_str());
    return Status::fail(path, "no se puede escribir: " + system_reason(error));
  }
  Status s = rename_file(temp, path);
  ::unlink(temp.c_str());
  if (!s && ::access(path.c_str(), F_OK) == 0) return Status::fail(path, "el fichero ya existe");
  return s.ok() ? s : Status::fail(path, s.reason());
}

}  // namespace

int create_temporary(const std::string& path, std::string& temporary) { return create_beside(path, temporary); }

bool write_fully(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

Status write_whole_file(const std::string& path, std::string_view bytes, bool replace, bool sync) {
  std::string temp;
  int fd = create_beside(path, temp);
  if (fd < 0) return Status::fail(path, "no se puede crear: " + system_reason(errno));
  errno = 0;
  bool ok = write_fully(fd, bytes);
  return place(fd, temp, path, ok, replace, sync);
}

Status copy_file(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Status::fail(from, system_reason(errno));
  std::string temp;
  int out = create_beside(to, temp);
  if (out < 0) {
    int error = errno;
    ::close(in);
    return Status::fail(to, "no se puede crear: " + system_reason(error));
  }
  char buf[65536];
  bool ok = true;
  errno = 0;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { ok = n == 0; break; }
    if (!write_fully(out, std::string_view(buf, static_cast<std::size_t>(n)))) { ok = false; break; }
  }
  ::close(in);
  if (Status s = place(out, temp, to, ok, true, false); !s)
    return Status::fail(to, "no se puede copiar desde " + from + ": " + s.reason());
  return {};
}

Status erase_file(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return Status::fail(path, "no se puede borrar: " + system_reason(errno));
  return {};
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace xbase
