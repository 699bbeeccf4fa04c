#include "store/xbase/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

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

Status copy_file(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Status::fail(from, system_reason(errno));
  std::string temp = to + ".new";
  int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    ::close(in);
    return Status::fail(to, "no se puede crear: " + system_reason(errno));
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) { ok = n == 0; break; }
    if (::write(out, buf, static_cast<std::size_t>(n)) != n) { ok = false; break; }
  }
  ::close(in);
  ok = ::close(out) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), to.c_str()) != 0) {
    ::unlink(temp.c_str());
    return Status::fail(to, "no se puede copiar desde " + from);
  }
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
