#pragma once
// One open file of the working folder, shared by every handle this process has on it.
//
// Workstations exclude each other with byte-range locks. The kernel keeps those per open file
// (open-file-description locks), or, on file systems that refuse them, per process (classic
// POSIX locks, which closing any descriptor of the file drops). Either way the process keeps
// exactly one descriptor per file, so closing one handle never drops another handle's locks,
// and keeps its own table of which handle holds which range, so that two handles in one
// process (two workstations in a test, or the same table opened twice) exclude each other
// just as two processes do.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/xbase/result.h"

namespace xbase {

// Snapshot: the file read whole into memory when it is opened, and read from there; no locks,
// no writes. For reading many records at once (a batch over every company) without a system
// call per record; what another workstation writes afterwards is not seen.
enum class Share { Shared, Exclusive, Snapshot };
enum class LockKind { Read, Write };

// Use classic POSIX locks from now on, as on a file system that refuses the others (tests).
void force_posix_locks(bool on);

// For tests of failures and of workstations cut off half-way: every write through a
// FileHandle first asks the hook, which answers 0 to let it go ahead or an errno to make it
// fail with nothing written. Empty (the default): every write goes ahead.
using WriteHook = std::function<int(const std::string& path, std::size_t size, off_t offset)>;
void set_write_hook(WriteHook hook);

class SharedFile;

// One handle's view of a shared file: its opening mode and the locks it owns. Closing the
// handle releases its locks; the descriptor is closed with the last handle.
class FileHandle {
 public:
  // Opens an existing file for reading and writing. Shared opening takes a shared whole-file
  // lock, exclusive opening an exclusive one; the other mode then fails at once. A snapshot
  // reads the file whole and holds no descriptor and no lock.
  static Result<std::unique_ptr<FileHandle>> open(const std::string& path, Share share);
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  const std::string& path() const { return path_; }
  Share share() const { return share_; }
  int fd() const;

  // Immediate attempt; false when another handle (here or in another process) holds a
  // conflicting lock.
  bool try_lock(off_t start, off_t length, LockKind kind);
  void unlock(off_t start, off_t length);
  // Releases two one-byte locks of this handle's; everything between them that this process
  // holds stays held.
  void unlock_two(off_t first, off_t second);
  void unlock_all();
  bool holds(off_t start, off_t length) const;

  // Whole reads and writes; a short read is an error.
  Status read_at(void* buffer, std::size_t size, off_t offset) const;
  Status write_at(const void* buffer, std::size_t size, off_t offset);
  Result<off_t> size() const;
  Status truncate(off_t size);
  Status sync();

 private:
  FileHandle(std::shared_ptr<SharedFile> file, std::string path, Share share);
  static Result<std::unique_ptr<FileHandle>> snapshot(const std::string& path, int fd);
  std::shared_ptr<SharedFile> file_;
  // A snapshot's contents, in memory of its own (large pages where the system has them).
  struct Bytes {
    char* data = nullptr;
    std::size_t size = 0, mapped = 0;
    Bytes() = default;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    ~Bytes();
  };
  Bytes bytes_;
  std::string path_;
  Share share_;
};

}  // namespace xbase
