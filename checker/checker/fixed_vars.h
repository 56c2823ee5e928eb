// The fixed variables (constants) of the article in scope, numbered from 1 to at most 650.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "checker/repr/checker_services.h"
#include "checker/repr/corr_obj.h"

namespace checker::checker {

inline constexpr int32_t kMaxFixedVars = 650;

/// Entries 1 to 650 (entry 0 unused).
class FixedVarTable {
public:
    FixedVarTable() : m_entries(kMaxFixedVars + 1) {}

    /// Entry nr; outside 1 to 650 the run ends with internal assertion 2535.
    repr::FixedVarRec& At(int32_t nr);
    /// Entry nr gets the type (taken over), no defining term, no locus, no name; beyond 650
    /// the run ends with internal assertion 2535.
    void Enter(int32_t nr, repr::OwnedTyp typ);
    /// Disposes of the types and defining terms of the entries from..to.
    void DisposeRange(int32_t from, int32_t to);

private:
    std::vector<repr::FixedVarRec> m_entries;
};

/// Created by CreateFixedVars, null before.
extern std::unique_ptr<FixedVarTable> gFixedVars;

void CreateFixedVars();
void DisposeFixedVars();

}  // namespace checker::checker
