// The names of the token codes and of the parse-file record codes, and the parser's token sets.
#include "checker/parser/token_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace checker::parser;

namespace {

/// A code and the name it is printed with.
struct Row {
    int code;
    const char* name;
};

TEST(TokenCodes, NamesOfNamedAndUnnamedCodes) {
    const Row rows[] = {
        {33, "EOT"},
        {34, "syFrom"},
        {39, "syBy"},
        {63, "ErrorSymbol"},
        {65, "QAXIdentifier"},
        {73, "Identifier"},
        {93, "syRigthBracket"},  // the name keeps its spelling
        {135, "syCorrectness"},
        {157, "syFor"},
        {176, "syEnviron"},
        {178, "syBegin"},
        {236, "syTheorem"},
        {245, "syHolds"},
        {254, "syAnd"},
        // Codes without a name give their own character.
        {48, "0"},
        {81, "Q"},   // the reference-kind word has no name in dumps
        {104, "h"},  // nor has "with" of identify
        {66, "B"},
        {255, "\xff"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(TokenCodeName(static_cast<uint8_t>(r.code)), r.name);
    }
    EXPECT_EQ(TokenCodeName(0), std::string(1, '\0'));
    EXPECT_EQ(TokenCodeName(TokenKind::syWith), "h");
    EXPECT_EQ(TokenCodeName(TokenKind::syReferenceKind), "Q");
}

TEST(TokenCodes, EveryNamedTokenCodeHasOneDistinctName) {
    // 115 codes are named; a slip in the table would give a code its character or a second
    // code the same name.
    std::set<std::string> names;
    int named = 0;
    for (int c = 0; c < 256; ++c) {
        const std::string n = TokenCodeName(static_cast<uint8_t>(c));
        if (n.size() > 1) {
            ++named;
            names.insert(n);
        }
    }
    EXPECT_EQ(named, 115);
    EXPECT_EQ(names.size(), 115U);
}

TEST(RecordCodes, NamesIncludingTheCodesWithTwoRoles) {
    const Row rows[] = {
        {34, "ikInfFrom"},
        {62, "ikMscEndBlock"},
        {71, "ikTrmAggreg|ikTypStruct"},
        {86, "ikAtrPos|ikFrmAttr"},
        {136, "ikItmDefExpandMode|ikMscExpansion"},
        {171, "ikCluReg1|ikItmCluRegistered"},
        {227, "ikBlcPerCases|ikMscProperties"},
        {232, "ikTrmFraenkel"},
        {236, "ikSgnStructMode|ikItmTheorem"},
        {240, "ikItmRedefMode|ikFrmIff"},
        {243, "ikItmRedefPred|ikFrmImplies"},
        {254, "ikMscDefLabel"},
        // Unnamed record codes give their own character.
        {33, "!"},
        {73, "I"},
        {178, "\xb2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(ItemKindName(static_cast<uint8_t>(r.code)), r.name);
    }
    // Both enumerators of a two-role code name the same byte.
    EXPECT_EQ(static_cast<int>(RecordCode::ikTrmAggreg), static_cast<int>(RecordCode::ikTypStruct));
    EXPECT_EQ(ItemKindName(RecordCode::ikTypStruct), "ikTrmAggreg|ikTypStruct");
    int named = 0;
    for (int c = 0; c < 256; ++c)
        named += ItemKindName(static_cast<uint8_t>(c)).size() > 1 ? 1 : 0;
    EXPECT_EQ(named, 84);
}

TEST(TokenSets, MembersOfTheStopTermStartAndTypeStartSets) {
    EXPECT_EQ(kStopSet.Count(), 22);
    EXPECT_EQ(kTermStartSet.Count(), 11);
    EXPECT_EQ(kTypeStartSet.Count(), 6);
    EXPECT_TRUE(kStopSet.Contains(TokenKind::EOT));
    EXPECT_TRUE(kStopSet.Contains(TokenKind::sySemiColon));
    EXPECT_TRUE(kStopSet.Contains(TokenKind::syDeffunc));  // the highest code, 250
    EXPECT_FALSE(kStopSet.Contains(TokenKind::syComma));
    EXPECT_FALSE(kStopSet.Contains(TokenKind::syAnd));
    EXPECT_TRUE(kTermStartSet.Contains(TokenKind::syIt));
    EXPECT_TRUE(kTermStartSet.Contains(TokenKind::Numeral));
    EXPECT_FALSE(kTermStartSet.Contains(TokenKind::ModeSymbol));
    EXPECT_TRUE(kTypeStartSet.Contains(TokenKind::ModeSymbol));
    EXPECT_TRUE(kTypeStartSet.Contains(TokenKind::syNon));
    EXPECT_FALSE(kTypeStartSet.Contains(TokenKind::Identifier));
    // Bits of neighbouring words do not leak: 64 and 128 apart from members.
    EXPECT_FALSE(kStopSet.Contains(static_cast<TokenKind>(59 + 64)));
    EXPECT_FALSE(kStopSet.Contains(static_cast<TokenKind>(59 + 128)));
}

}  // namespace
