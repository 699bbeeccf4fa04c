#pragma once
// The journal of a swap of files in the working folder: the current files moved into
// TRASPASO.BAK and new ones, built whole in TRASPASO.NEW, moved into their place.
//
// Before the first move the journal TRASPASO.JRN is written and synced, with the folder: it
// names each file swapped and whether a current file was there to keep, and whether an
// earlier backup was set aside as TRASPASO.OLD. After the last move the folders are synced
// and the journal removed. Whoever finds a journal (a workstation switched off in the middle,
// a crash, a power cut that kept any part of the moves) finishes the swap forward when every
// new file is at hand, in TRASPASO.NEW or already in place, and otherwise puts every file
// back from TRASPASO.BAK. A file's state is read from where it lies: it is in TRASPASO.NEW
// until it is placed, so each file is found either before its moves, between them, or after.
//
// The workstation swapping holds a lock on the journal while it works; a journal whose lock
// is held belongs to a swap in progress elsewhere and is left alone.

#include <memory>
#include <string>
#include <vector>

#include "store/xbase/result.h"

namespace utilities {

inline constexpr const char* kJournal = "TRASPASO.JRN";
inline constexpr const char* kNewFolder = "TRASPASO.NEW";
inline constexpr const char* kBackupFolder = "TRASPASO.BAK";
inline constexpr const char* kOlderFolder = "TRASPASO.OLD";

// Syncs a folder, so that the renames and removals made in it survive a power cut.
xbase::Status sync_folder(const std::string& folder);

bool journal_present(const std::string& folder);

class SwapJournal {
 public:
  // Writes the journal of a swap of `names` (the current files that exist are told apart
  // from those that do not now) and holds it. `older`: an earlier backup was set aside.
  static xbase::Result<std::unique_ptr<SwapJournal>> begin(const std::string& folder,
                                                            const std::vector<std::string>& names,
                                                            bool older);
  ~SwapJournal();  // lets go of the journal (left in the folder unless finished)
  SwapJournal(const SwapJournal&) = delete;
  SwapJournal& operator=(const SwapJournal&) = delete;

  // The swap is over (done or undone): the folders synced, the journal removed.
  xbase::Status finish();

 private:
  SwapJournal(std::string folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
  std::string folder_;
  int fd_;
};

enum class Resumed {
  Nothing,   // no journal: nothing was cut off
  Finished,  // the swap was finished forward: the new files are in place
  PutBack,   // the swap was undone: the files are those before it
  Busy,      // a swap is in progress on another workstation
  Failed,    // the journal could not be followed (status says why); it is left in place
};

struct Resumption {
  Resumed outcome = Resumed::Nothing;
  xbase::Status status;
};

// Finishes or undoes a swap whose journal lies in `folder`.
Resumption resume_swap(const std::string& folder);

}  // namespace utilities
