// The fixture generator's vocabulary files as the checker reads them back: the dictionary, the
// argument counts and the formats the parser looks up.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "checker/base/formats.h"
#include "checker/parser/tokens_collection.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using namespace checker::parser;
using tests::fixtures::VocabularyFixture;

namespace {

TEST(FixturesGen, VocabularyFilesReadBackAsDescribed) {
    tests::support::TempDir tmp("qovfix");
    const VocabularyFixture v(
        "# a comment line\n"
        "mode Element 1\n"
        "struct Str 2\n"
        "pred in 1 1\n"
        "pred <> 2 1\n"
        "func + 1 2\n"
        "attr empty 1\n"
        "sel carrier 1\n"
        "bracket [: :] 2\n"
        "article ABC\n"
        "word #200 7 lett\n");
    v.WriteFiles(tmp.Path("env"));

    const TokensCollection dict(tmp.Path("env"));
    auto entry = [&](const char* text) -> const TokenObj* {
        const int32_t i = dict.IndexOfStr(text);
        return i < 0 ? nullptr : &dict.EntryAt(i);
    };
    ASSERT_NE(entry("<>"), nullptr);
    EXPECT_EQ(entry("<>")->kind, TokenKind::PredicateSymbol);
    EXPECT_EQ(entry("<>")->nr, 2);
    EXPECT_EQ(entry(":]")->kind, TokenKind::RightFunctorBracketSymbol);
    EXPECT_EQ(entry("ABC")->kind, TokenKind::QAXIdentifier);
    EXPECT_EQ(entry("lett")->kind, TokenKind::syLet);
    EXPECT_EQ(entry("lett")->nr, 7);
    EXPECT_EQ(entry("holds")->kind, TokenKind::syHolds);

    EXPECT_EQ(tests::support::ReadFile(tmp.Path("env.prf")), "1 1 2\n1\n2\n1\n1\n");

    // Each described format is found by the lookup the parser makes for its symbol.
    const std::unique_ptr<checker::base::FormatsList> formats =
        checker::base::FormatsList::InitFromFile(tmp.Path("env.frm"));
    ASSERT_EQ(formats->count, 8);
    EXPECT_EQ(formats->LookUpPrefixFormat('M', 1, 1), 1);
    EXPECT_EQ(formats->LookUpPrefixFormat('L', 1, 2), 2);
    EXPECT_EQ(formats->LookUpPredFormat(1, 1, 1), 3);
    EXPECT_EQ(formats->LookUpPredFormat(2, 2, 1), 4);
    EXPECT_EQ(formats->LookUpFuncFormat(1, 1, 2), 5);
    EXPECT_EQ(formats->LookUpPrefixFormat('V', 1, 1), 6);
    EXPECT_EQ(formats->LookUpPrefixFormat('U', 1, 1), 7);
    EXPECT_EQ(formats->LookUpBracketFormat(1, 1, 2, 0, 0), 8);
}

TEST(FixturesGen, FunctorPrioritiesReachTheFormatsFile) {
    tests::support::TempDir tmp("qovfix");
    VocabularyFixture("func + 1 1 64\nfunc * 1 1\nfunc - 1 1 32").WriteFrm(tmp.Path("env.frm"));
    std::unique_ptr<checker::base::BinIntFunc> saved = std::move(checker::base::SymbolPriorities);
    checker::base::FormatsList::InitFromFile(tmp.Path("env.frm"));
    ASSERT_NE(checker::base::SymbolPriorities, nullptr);
    EXPECT_EQ(checker::base::SymbolPriorities->count, 2);
    EXPECT_EQ(checker::base::SymbolPriorities->Value('O', 1), 64);
    EXPECT_FALSE(checker::base::SymbolPriorities->HasKey('O', 2));
    EXPECT_EQ(checker::base::SymbolPriorities->Value('O', 3), 32);
    checker::base::SymbolPriorities = std::move(saved);
}

TEST(FixturesGen, MalformedDescriptionsAreRefused) {
    const char* bad[] = {
        "mode Element",      // the argument count is missing
        "func + 1",          // a right count is missing
        "pred < x 1",        // not a number
        "colour red",        // no such item
        "article ABC DEF",   // one name per line
        "word #x 1 text",    // a code needs digits
        "word #300 1 text",  // a code is a byte
        "word OO 1 text",    // a kind is one letter
        "word O 1",          // the text is missing
    };
    for (const char* d : bad) {
        SCOPED_TRACE(d);
        EXPECT_THROW(VocabularyFixture{d}, std::invalid_argument);
    }
}

}  // namespace
