/*
 * Keeps the journal of a swap of files in the working folder and follows it after a cut-off. begin
 * writes the title, one "NAME 0|1" line per file (1 when a current file exists) and "FIN 0|1" (1
 * when an earlier backup was set aside) to a temporary file, locks it, syncs it and renames it
 * into place. The SwapJournal keeps that descriptor, and so the lock, until finish removes the
 * journal. resume_swap takes the same lock without waiting, reads the journal, decides from where
 * each file lies whether to go forward or back, makes the moves, syncs, and only then removes the
 * journal and the leftover folders.
 */
#include "utilities/swap_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "core/cp850.h"
#include "store/xbase/files.h"

namespace utilities {

namespace fs = std::filesystem;
using xbase::Status;

namespace {

// The first line of every journal; parse refuses a text that starts otherwise.
constexpr const char* kTitle = "TRASPASO";

Status failure(const std::string& path, int error) { return Status::fail(path, xbase::system_reason(error)); }

struct Entry {
  std::string name;
  bool had_old = false;
};

// A file name of the working folder: no separators, no leading dot.
bool plain_name(const std::string& name) {
  // Up to 12 characters from A-Z, 0-9, "." and "_", with no leading dot: "SOCEMPRE.DBF" (12)
  // passes, while "../X" or "a.dbf" fail, so a name joined to the folder stays a file of that
  // folder.
  if (name.empty() || name.size() > 12 || name[0] == '.') return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_')) return false;
  return true;
}

// "SOCEMPRE.DBF 1" gives an entry with had_old true, and "FIN 1" sets older. A line after FIN, a
// second space, a flag other than 0 or 1, or a journal with no entries makes the whole text
// unreadable.
bool parse(const std::string& text, std::vector<Entry>& entries, bool& older) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kTitle) return false;
  bool ended = false;
  while (std::getline(in, line)) {
    if (ended) return false;
    const auto space = line.find(' ');
    if (space == std::string::npos || line.size() != space + 2 || (line.back() != '0' && line.back() != '1'))
      return false;
    const std::string name = line.substr(0, space);
    const bool flag = line.back() == '1';
    if (name == "FIN") {
      older = flag;
      ended = true;
    } else if (plain_name(name)) {
      entries.push_back({name, flag});
    } else {
      return false;
    }
  }
  return ended && !entries.empty();
}


bool present(const fs::path& p) {
  std::error_code ec;
  // Only a regular file counts; a symbolic link at that path counts as absent.
  return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

Status move(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return Status::fail(from.string(), text::cp850("no se puede mover a ") + to.string() + ": " +
                                                 xbase::system_reason(ec.value()));
  return {};
}

}  // namespace

Status sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure(folder, errno);
  const int synced = ::fsync(fd);
  // errno is saved before close, which may change it.
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; they keep the order of renames themselves.
  if (synced != 0 && error != EINVAL && error != EROFS) return failure(folder, error);
  return {};
}

bool journal_present(const std::string& folder) {
  std::error_code ec;
  // Anything at the journal's path counts, even a link, so a transfer is refused whenever start-up
  // would have to look at it.
  return fs::symlink_status(fs::path(folder) / kJournal, ec).type() != fs::file_type::not_found;
}

xbase::Result<std::unique_ptr<SwapJournal>> SwapJournal::begin(const std::string& folder,
                                                               const std::vector<std::string>& names,
                                                               bool older) {
  const fs::path work(folder);
  std::string text = std::string(kTitle) + "\n";
  for (const std::string& name : names) {
    if (!plain_name(name)) return Status::fail(name, text::cp850("nombre de fichero no válido"));
    text += name + (present(work / name) ? " 1\n" : " 0\n");
  }
  text += std::string("FIN ") + (older ? "1" : "0") + "\n";
  // Written under a name of its own, locked, synced, then put in place: a journal is never
  // seen half-written, nor unlocked while its swap goes on.
  const std::string path = (work / kJournal).string();
  std::string temp;
  const int fd = xbase::create_temporary(path, temp);
  if (fd < 0) return failure(path, errno);
  Status s;
  // The lock is taken before the rename makes the journal visible, so a resume_swap elsewhere
  // finds it locked and reports Busy.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !xbase::write_fully(fd, text) || ::fsync(fd) != 0) s = failure(temp, errno);
  if (s) s = xbase::rename_file(temp, path);
  if (s) s = sync_folder(folder);
  if (!s) {
    ::unlink(temp.c_str());
    // The journal's path is removed only when it is this very file (same inode), never a journal
    // that another swap put there.
    if (xbase::file_exists(path)) {
      struct stat mine, there;
      if (::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &there) == 0 && mine.st_ino == there.st_ino)
        ::unlink(path.c_str());
    }
    ::close(fd);
    return s;
  }
  // The descriptor stays open: closing it would release the lock while the swap is still going on.
  return std::unique_ptr<SwapJournal>(new SwapJournal(folder, fd));
}

SwapJournal::~SwapJournal() {
  if (fd_ >= 0) ::close(fd_);
}

Status SwapJournal::finish() {
  const fs::path work(folder_);
  // The moves into the backup and into place are made durable before the journal that could undo
  // them goes; the folder is synced again after the unlink so the removal survives too.
  if (fs::is_directory(work / kBackupFolder))
    if (Status s = sync_folder((work / kBackupFolder).string()); !s) return s;
  if (Status s = sync_folder(folder_); !s) return s;
  const std::string path = (work / kJournal).string();
  if (::unlink(path.c_str()) != 0) return failure(path, errno);
  Status s = sync_folder(folder_);
  ::close(fd_);
  fd_ = -1;
  return s;
}

Resumption resume_swap(const std::string& folder) {
  Resumption r;
  const fs::path work(folder), fresh = work / kNewFolder, backup = work / kBackupFolder, older_path = work / kOlderFolder;
  const std::string path = (work / kJournal).string();
  // A journal that is a symbolic link fails to open and is reported as Failed; ENOENT means no
  // swap was cut off (Nothing).
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return r;
    r.outcome = Resumed::Failed;
    r.status = failure(path, errno);
    return r;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // EWOULDBLOCK means another workstation holds the lock, so its swap is still running.
    r.outcome = errno == EWOULDBLOCK ? Resumed::Busy : Resumed::Failed;
    r.status = errno == EWOULDBLOCK ? Status::fail(path, text::cp850("otro puesto está haciendo un traspaso"))
                                    : failure(path, errno);
    return r;
  }
  // The swap may have ended between the opening and the lock: the journal then is gone.
  struct stat mine, there;
  if (::fstat(fd, &mine) != 0 || ::stat(path.c_str(), &there) != 0 || mine.st_ino != there.st_ino) return r;
  // The whole file is read at once, using the size fstat gave.
  std::string text(static_cast<std::size_t>(mine.st_size), '\0');
  if (::pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    r.outcome = Resumed::Failed;
    r.status = failure(path, errno);
    return r;
  }
  std::vector<Entry> entries;
  bool older = false;
  if (!parse(text, entries, older)) {
    r.outcome = Resumed::Failed;
    r.status = Status::fail(path, text::cp850("el diario del traspaso no se puede leer; nada se ha tocado"));
    return r;
  }
  // A new file is at hand when it is still in TRASPASO.NEW or already in place (its current
  // file, if there was one, kept in the backup).
  bool forward = true;
  // Going forward needs every file to be in TRASPASO.NEW or already placed. For example, an entry
  // with had_old whose new copy is gone and whose backup is missing is neither, so the swap is
  // undone.
  for (const Entry& e : entries)
    if (!present(fresh / e.name) && !(present(work / e.name) && (!e.had_old || present(backup / e.name)))) forward = false;
  Status s;
  std::error_code ec;
  if (forward) {
    fs::create_directory(backup, ec);
    for (const Entry& e : entries) {
      // Placed files are skipped, and an old file goes into the backup only if it is not there
      // yet, so each move is made at most once, whatever point the cut-off reached.
      if (!s || !present(fresh / e.name)) continue;
      if (e.had_old && present(work / e.name) && !present(backup / e.name)) s = move(work / e.name, backup / e.name);
      if (s) s = move(fresh / e.name, work / e.name);
    }
  } else {
    for (const Entry& e : entries) {
      if (!s) break;
      // A placed file goes back into TRASPASO.NEW before its old copy leaves the backup; a file
      // never placed only gets its old copy back.
      const bool placed = !present(fresh / e.name) && present(work / e.name) && (!e.had_old || present(backup / e.name));
      if (placed) {
        fs::create_directory(fresh, ec);
        s = move(work / e.name, fresh / e.name);
      }
      if (s && e.had_old && present(backup / e.name)) s = move(backup / e.name, work / e.name);
    }
  }
  if (s && fs::is_directory(backup)) s = sync_folder(backup.string());
  if (s) s = sync_folder(folder);
  if (s && ::unlink(path.c_str()) != 0) s = failure(path, errno);
  if (s) s = sync_folder(folder);
  if (!s) {
    r.outcome = Resumed::Failed;
    r.status = s;
    return r;
  }
  // The journal is already gone, so cleanup failures are ignored. Forward drops the set-aside
  // backup; back drops the new backup and returns the set-aside one as TRASPASO.BAK.
  fs::remove_all(fresh, ec);
  if (forward) {
    if (older) fs::remove_all(older_path, ec);
  } else {
    fs::remove_all(backup, ec);
    if (older && fs::exists(older_path)) fs::rename(older_path, backup, ec);
  }
  r.outcome = forward ? Resumed::Finished : Resumed::PutBack;
  return r;
}

}  // namespace utilities
