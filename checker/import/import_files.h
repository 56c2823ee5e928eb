// The selection files of the import: the ".cho" file of ready-made renumbering maps and
// constructor totals, and the ".sgl" list of article names.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/mobjects.h"
#include "checker/repr/constr_table.h"

namespace checker::import {

/// Per constructor kind, the initial capacity of a map read from ".cho" (less one): the limits
/// of the kinds' index sorts.
inline constexpr std::array<int32_t, repr::kConstrKindCount> ConstrCapacity = {
    200, 40, 500, 300, 1500, 100, 40};

/// Reads EnvName + ".cho" into ConstrRenumber and ConstrTotals ("Can't open" when absent).
void ReadChoFile();

/// The names of the ".sgl" file (MStrObj each), null before ReadSglFile.
extern std::unique_ptr<base::MList> SglList;
/// Reads EnvName + ".sgl" into a new SglList: a count, then one name per line, kept whole.
void ReadSglFile();

}  // namespace checker::import
