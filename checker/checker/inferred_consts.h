// The table of inferred constants of the Checker pass: one entry per ground term met, numbered
// from 0 in insertion order and found by term through an index sorted by CompareTrm.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

/// ConstDefObj items, accepted entries in insertion order with their sorted index; an entry's
/// number is its position. Created by CreateInferredConsts, null before.
extern std::unique_ptr<base::MSortedExtList> gInferredConsts;

/// A new empty table of capacity 100 (the old one disposed).
void CreateInferredConsts();
void DisposeInferredConsts();
/// The number of the entry whose term equals t in the order of CompareTrm, or -1.
int32_t SearchInferredConst(const repr::TrmObj& t);
/// Entry nr; outside the accepted entries: the list error of the table.
repr::ConstDefObj& InferredConstAt(int32_t nr);
/// The number the next inserted entry receives.
int32_t InferredConstCount();
/// Inserts the entry (taken over) and returns its number.
int32_t InsertInferredConst(std::unique_ptr<repr::ConstDefObj> entry);

}  // namespace checker::checker
