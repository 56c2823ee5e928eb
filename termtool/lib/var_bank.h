// The variables of a term bank: one shared cell per variable code, created on demand and kept
// until the bank is freed, plus the map from external (input) variable names to cells. Clearing
// the names and the fresh counter makes the next input reuse codes -1, -2, ... and their cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "termtool/lib/signature.h"
#include "termtool/lib/term_cell.h"

namespace termtool::lib {

/// One slot of a bank's index of external names: the low half of the name's SigNameHash and
/// its place in `ext_names` plus one (0: a free slot). Eight bytes, so that the index of an
/// input with thousands of variables stays a few pages.
struct VarNameSlot {
    std::uint32_t hash;
    std::uint32_t name;
};

/// An external variable name and its cell (the code is the cell's `f_code`). The name's
/// SigNameHead sits beside the cell, so that the index compares a name of at most 8 bytes
/// without reading the string.
struct VarExtName {
    std::uint64_t head;
    TermCell* var;
    std::string name;
};

/// Number of external names a bank searches in order before it also indexes them in a map.
inline constexpr std::size_t kVarBankListedNames = 16;

struct VarBank {
    /// Fresh variables handed out since the last reset; the next has code -(fresh_count + 1).
    long fresh_count = 0;
    /// Largest index (minus the code) of any variable cell created in this bank.
    long max_index = 0;
    /// External variable names and their cells, in the order they were met. Inputs name few
    /// variables, so the names are searched here in order, with no hashing or node allocation;
    /// the list keeps its storage from one input to the next.
    std::vector<VarExtName> ext_names;
    /// The same names as an open-addressing hash table (a power-of-two number of slots, at most
    /// half full, probed linearly), filled only once an input names more than
    /// kVarBankListedNames variables, so that long inputs do not search a long list. A lookup
    /// hashes the name once and compares it only with names of the same hash; forgetting the
    /// names empties it without a pass over its slots.
    std::vector<VarNameSlot> ext_slots;
    /// Index (minus the code) -> variable cell or null; at most one cell per code.
    std::vector<TermCell*> variables;
};

/// New bank: counters 0, no names, no variables.
VarBank* VarBankAlloc();

/// Frees the names, every variable cell, and the bank.
void VarBankFree(VarBank* bank);

/// The variable cell of `code` (< 0), or null.
TermCell* VarBankFCodeFind(VarBank* bank, long code);

/// The variable cell of `code` (< 0), created if absent; raises `max_index`, leaves
/// `fresh_count` alone.
TermCell* VarBankFCodeAssertAlloc(VarBank* bank, long code);

/// Increments `fresh_count` and returns the cell of code -`fresh_count` (created if absent).
TermCell* VarBankGetFreshVar(VarBank* bank);

/// The cell registered for `name` in the hash map (only valid once the bank has more than
/// kVarBankListedNames names), or null.
TermCell* VarBankExtNameFindIndexed(VarBank* bank, std::string_view name);

/// Registers the new name `name` for the next fresh variable and returns that cell.
TermCell* VarBankExtNameAdd(VarBank* bank, std::string_view name);

/// The cell registered for `name`, or null. Inline: the reader calls it for every variable
/// occurrence, and the few names of an input are compared right here, byte by byte (they are
/// short: most differ in their length or first byte), without a library call.
inline TermCell* VarBankExtNameFind(VarBank* bank, std::string_view name) {
    if (bank->ext_names.size() > kVarBankListedNames) {
        return VarBankExtNameFindIndexed(bank, name);
    }
    for (const VarExtName& known : bank->ext_names) {
        if (known.name.size() != name.size()) {
            continue;
        }
        std::size_t i = 0;
        while (i < name.size() && known.name[i] == name[i]) {
            ++i;
        }
        if (i == name.size()) {
            return known.var;
        }
    }
    return nullptr;
}

/// The cell registered for `name`; an unknown name takes the next fresh variable.
inline TermCell* VarBankExtNameAssertAlloc(VarBank* bank, std::string_view name) {
    if (TermCell* known = VarBankExtNameFind(bank, name); known != nullptr) {
        return known;
    }
    return VarBankExtNameAdd(bank, name);
}

/// Forgets every name and resets `fresh_count` to 0; the cells stay, so the next names get the
/// very same cells of codes -1, -2, ...
void VarBankClearExtNames(VarBank* bank);

/// Forgets every name but keeps counting: new names get new codes.
void VarBankClearExtNamesNoReset(VarBank* bank);

/// Sets `bits` on every variable cell of the bank.
void VarBankVarsSetProp(VarBank* bank, TermProperties bits);

/// Clears `bits` on every variable cell of the bank.
void VarBankVarsDelProp(VarBank* bank, TermProperties bits);

/// Number of variable cells the bank holds.
long VarBankCardinality(const VarBank* bank);

}  // namespace termtool::lib
