#pragma once
// The list editor: every list section (activities, administrators, holdings, shareholders,
// related-party operations, members of a transparent entity) is edited ten entries at a time,
// moving with the arrow and page keys; blanking an entry's key field empties it; the list is
// stored as one record per entry (two for administrators).

#include <string>
#include <string_view>
#include <vector>

#include "entry/list_kinds.h"
#include "shell/context.h"
#include "core/value.h"

namespace entry {

// One entry: its fields' values in the kind's field order, and for administrators the second
// record, kept as text.
struct ListEntry {
  std::vector<value::Value> values;
  std::string second;
  bool empty() const;
};

// Entries read from a section's records (deleted and blank ones passed over).
std::vector<ListEntry> load_entries(const ListKind& kind, const std::vector<std::string>& records,
                                    const std::vector<bool>& deleted);
// The records an entry is stored as.
std::vector<std::string> entry_records(const ListKind& kind, const ListEntry& entry, bool first);
ListEntry empty_entry(const ListKind& kind);

// The members' shares as the liquidation reads them: residents, non-residents, unidentified.
struct MemberShares {
  double residents = 0, non_residents = 0, unidentified = 100;
};
MemberShares member_shares(const ListKind& kind, const std::vector<ListEntry>& entries);

// Edits the list `kind` of the open company on the screen block `block` ("NO": the next one).
// False when the user abandoned it (Escape, or "-" at the confirmation); `force_store` stores
// it even without an edit pass.
bool F_ENTRA(shell::Context& ctx, std::string_view kind, std::string_view block, bool force_store = false);

}  // namespace entry
