// Variable banks: cells indexed by minus their code, created on demand and owned by the bank,
// and the external-name map that the parsers use to turn input names into cells.
#include "termtool/lib/var_bank.h"

#include <bit>

#include "termtool/lib/memory.h"
#include "termtool/lib/term_cell.h"

namespace termtool::lib {

VarBank* VarBankAlloc() {
    auto* bank = new (SecureMalloc(sizeof(VarBank))) VarBank{};
    bank->variables.reserve(30);
    return bank;
}

void VarBankFree(VarBank* bank) {
    for (TermCell* var : bank->variables) {
        if (var != nullptr) {
            TermTopFree(var);
        }
    }
    bank->~VarBank();
    std::free(bank);
}

TermCell* VarBankFCodeFind(VarBank* bank, long code) {
    auto index = static_cast<std::size_t>(-code);
    return index < bank->variables.size() ? bank->variables[index] : nullptr;
}

TermCell* VarBankFCodeAssertAlloc(VarBank* bank, long code) {
    auto index = static_cast<std::size_t>(-code);
    if (index >= bank->variables.size()) {
        std::size_t size = bank->variables.empty() ? 30 : bank->variables.size();
        while (size <= index) {
            size *= 2;
        }
        bank->variables.resize(size, nullptr);
    }
    TermCell*& slot = bank->variables[index];
    if (slot == nullptr) {
        slot = TermDefaultCellAlloc();
        slot->f_code = code;
        slot->entry_no = code;
        TermCellSetProp(slot, TermShared);
        if (-code > bank->max_index) {
            bank->max_index = -code;
        }
    }
    return slot;
}

TermCell* VarBankGetFreshVar(VarBank* bank) {
    bank->fresh_count++;
    return VarBankFCodeAssertAlloc(bank, -bank->fresh_count);
}

namespace {

// Enters the name `ext_names[index]` (known to be absent) into the first free slot from its
// home slot.
void indexName(VarBank* bank, std::size_t index) {
    const std::string& name = bank->ext_names[index].name;
    std::uint64_t hash = SigNameHash(name.data(), name.size());
    std::size_t mask = bank->ext_slots.size() - 1;
    std::size_t i = hash & mask;
    while (bank->ext_slots[i].name != 0) {
        i = (i + 1) & mask;
    }
    bank->ext_slots[i] =
        VarNameSlot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(index + 1)};
}

// Makes the index `slots` (a power of two) free slots and enters every listed name.
void indexAllNames(VarBank* bank, std::size_t slots) {
    bank->ext_slots.assign(slots, VarNameSlot{});
    for (std::size_t i = 0; i < bank->ext_names.size(); i++) {
        indexName(bank, i);
    }
}

}  // namespace

TermCell* VarBankExtNameFindIndexed(VarBank* bank, std::string_view name) {
    std::size_t length = name.size();
    std::uint64_t head = SigNameHead(name.data(), length);
    std::uint64_t hash = SigNameHashFromHead(name.data(), length, head);
    const VarNameSlot* slots = bank->ext_slots.data();
    std::size_t mask = bank->ext_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        VarNameSlot slot = slots[i];
        if (slot.name == 0) {
            return nullptr;
        }
        if (slot.hash == static_cast<std::uint32_t>(hash)) {
            // Equal heads and lengths up to 8 bytes mean equal names.
            const VarExtName& known = bank->ext_names[slot.name - 1];
            if (known.head == head && known.name.size() == length &&
                (length <= 8 || SigNamesEqualAfterHead(known.name.data(), name.data(), length))) {
                return known.var;
            }
        }
    }
}

TermCell* VarBankExtNameAdd(VarBank* bank, std::string_view name) {
    TermCell* var = VarBankGetFreshVar(bank);
    bank->ext_names.push_back(
        VarExtName{SigNameHead(name.data(), name.size()), var, std::string(name)});
    std::size_t count = bank->ext_names.size();
    if (count == kVarBankListedNames + 1) {
        // The list has become long: from now on the names are looked up in the index.
        indexAllNames(bank, 4 * std::bit_ceil(count));
    } else if (count > kVarBankListedNames + 1) {
        if (2 * count > bank->ext_slots.size()) {
            indexAllNames(bank, 2 * bank->ext_slots.size());
        } else {
            indexName(bank, count - 1);
        }
    }
    return var;
}

void VarBankClearExtNames(VarBank* bank) {
    VarBankClearExtNamesNoReset(bank);
    bank->fresh_count = 0;
}

void VarBankClearExtNamesNoReset(VarBank* bank) {
    bank->ext_names.clear();
    bank->ext_slots.clear();
}

void VarBankVarsSetProp(VarBank* bank, TermProperties bits) {
    for (TermCell* var : bank->variables) {
        if (var != nullptr) {
            TermCellSetProp(var, bits);
        }
    }
}

void VarBankVarsDelProp(VarBank* bank, TermProperties bits) {
    for (TermCell* var : bank->variables) {
        if (var != nullptr) {
            TermCellDelProp(var, bits);
        }
    }
}

long VarBankCardinality(const VarBank* bank) {
    long count = 0;
    for (TermCell* var : bank->variables) {
        count += var != nullptr ? 1 : 0;
    }
    return count;
}

}  // namespace termtool::lib
