#pragma once
// The page views of the review: each reproduces one or more pages of the form from its fixed
// text lines (the texts table, under the page's key) with the stored values laid over them by
// the line writer. Views only read.

#include <map>
#include <string>

#include "review/review.h"

namespace review {

// Positions the texts table one record before the block keyed `key`, so that the view's first
// line written is the key record itself.
void before_block(shell::Context& ctx, std::string_view key);
// The same for record `record` of the block (0 the key record).
void before_record(shell::Context& ctx, std::string_view key, int record);

// The views of the identification, accounts and special-regime pages ("1 ", "2 ", "3 ", "7 ",
// "10", "21", "23", "24"), added to `views` by code (views_identification.cpp).
void add_identification_views(std::map<std::string, View>& views);
// The views of the tax pages ("12" with "14", "15", "16", "17", "22", "26") (views_tax.cpp).
void add_tax_views(std::map<std::string, View>& views);

}  // namespace review
