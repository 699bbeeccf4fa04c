#pragma once
// The pocket calculator ("+") and the peseta-to-euro converter ("/") of numeric fields: key
// handlers that data screens bind while they are read. Both start from the field's value and
// write their result into the field when the user finishes with Enter (Page Down and Page Up
// too); Escape leaves the field as it was. On closing they restore the data screen's bindings:
// Escape to F_ESCAPE, "+" to F_CALCULA, "/" to F_CALCEUR.

#include "shell/context.h"

namespace shell {

void F_CALCULA(Context& ctx);
void F_CALCEUR(Context& ctx);

// Binds the keys of a data screen's amount fields: Escape, the calculator and the converter.
void bind_data_keys(Context& ctx);

// Pesetas to one euro.
inline constexpr double kPesetasPerEuro = 166.386;

}  // namespace shell
