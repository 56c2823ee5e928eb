// Variable banks: cells indexed by minus their code, created on demand and owned by the bank,
// and the external-name map that the parsers use to turn input names into cells.
#include "termtool/lib/var_bank.h"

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

TermCell* VarBankExtNameFindIndexed(VarBank* bank, std::string_view name) {
    auto it = bank->ext_index.find(name);
    return it == bank->ext_index.end() ? nullptr : it->second;
}

TermCell* VarBankExtNameAdd(VarBank* bank, std::string_view name) {
    TermCell* var = VarBankGetFreshVar(bank);
    bank->ext_names.emplace_back(std::string(name), var);
    if (bank->ext_names.size() == kVarBankListedNames + 1) {
        // The list has become long: from now on the names are looked up in the map.
        for (const auto& [known, cell] : bank->ext_names) {
            bank->ext_index.emplace(known, cell);
        }
    } else if (bank->ext_names.size() > kVarBankListedNames + 1) {
        bank->ext_index.emplace(std::string(name), var);
    }
    return var;
}

void VarBankClearExtNames(VarBank* bank) {
    VarBankClearExtNamesNoReset(bank);
    bank->fresh_count = 0;
}

void VarBankClearExtNamesNoReset(VarBank* bank) {
    bank->ext_names.clear();
    if (!bank->ext_index.empty()) {
        bank->ext_index.clear();
    }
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
