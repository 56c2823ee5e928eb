// Variable banks with many external names: the names stay distinct and found when the bank
// moves from searching its short list to its hash index, as the index doubles, and after the
// names are cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "termtool/lib/var_bank.h"

namespace {

using namespace termtool::lib;

// The name "<prefix><i>".
std::string Name(std::size_t i, const std::string& prefix = "V") {
    return prefix + std::to_string(i);
}

// Registers names <prefix>0 .. <prefix><count-1> and checks that each got its own fresh
// variable and that every one of them is found again afterwards.
void CheckNames(VarBank* bank,
                std::size_t count,
                long first_code,
                const std::string& prefix = "V") {
    std::vector<TermCell*> vars;
    for (std::size_t i = 0; i < count; i++) {
        std::string name = Name(i, prefix);
        TermCell* var = VarBankExtNameAssertAlloc(bank, name);
        ASSERT_NE(var, nullptr);
        EXPECT_EQ(var->f_code, first_code - static_cast<long>(i)) << name;
        EXPECT_EQ(VarBankExtNameAssertAlloc(bank, name), var) << name;
        vars.push_back(var);
    }
    for (std::size_t i = 0; i < count; i++) {
        EXPECT_EQ(VarBankExtNameFind(bank, Name(i, prefix)), vars[i]) << i;
    }
    EXPECT_EQ(VarBankExtNameFind(bank, Name(count, prefix)), nullptr);
    EXPECT_EQ(VarBankExtNameFind(bank, "W0"), nullptr);
}

// The index compares names of at most 8 bytes by their first word only: names sharing their
// first 8 bytes, and longer names, must stay apart in the list and in the index.
TEST(VarBankNames, NamesSharingTheirFirstWordOrLongerThanIt) {
    for (const char* prefix : {"X", "ABCDEFG", "ABCDEFGH", "A_rather_long_variable_name_"}) {
        SCOPED_TRACE(prefix);
        VarBank* bank = VarBankAlloc();
        CheckNames(bank, 300, -1, prefix);
        EXPECT_EQ(VarBankExtNameFind(bank, std::string(prefix)), nullptr);
        EXPECT_EQ(VarBankExtNameFind(bank, std::string(prefix) + "0x"), nullptr);
        VarBankFree(bank);
    }
}

TEST(VarBankNames, ShortAndLongNameListsAcrossTheirClearing) {
    for (std::size_t count : {std::size_t{1},
                              kVarBankListedNames,
                              kVarBankListedNames + 1,
                              kVarBankListedNames + 2,
                              std::size_t{200},
                              std::size_t{5000}}) {
        SCOPED_TRACE(count);
        VarBank* bank = VarBankAlloc();
        CheckNames(bank, count, -1);
        // A reset forgets the names (index included) and hands out the same codes again.
        VarBankClearExtNames(bank);
        EXPECT_EQ(VarBankExtNameFind(bank, "V0"), nullptr);
        CheckNames(bank, count, -1);
        // Clearing without the reset keeps counting.
        VarBankClearExtNamesNoReset(bank);
        EXPECT_EQ(VarBankExtNameFind(bank, "V0"), nullptr);
        CheckNames(bank, 3, -static_cast<long>(count) - 1);
        VarBankFree(bank);
    }
}

}  // namespace
