// The expression records of the parse file: every node type is written, read back and written
// again; the bytes of fixed records; the internal errors of unknown codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "checker/base/exit_report.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tree_test_util.h"

namespace parser_test {
namespace {

using checker::base::InFile;
using checker::base::OutFile;

// Selects the reader and writer pair for a record. The caller has to name it, because each sort
// has its own entry function and its own unknown-code error.
enum class Sort { Term, Type, Formula };

// Writes to the global OutFile, which must be open; Written opens and closes it around the call.
void WriteOf(Sort sort, const Expression& e) {
    switch (sort) {
        case Sort::Term:
            WriteTerm(e);
            break;
        case Sort::Type:
            WriteType(e);
            break;
        case Sort::Formula:
            WriteFormula(e);
            break;
    }
}

// Reads from the global InFile, which must be open with nothing of the record read yet, since the
// readers take the first symbol themselves. Formula leaves the switch so that the function ends in
// a return on every path.
ExprPtr ReadOf(Sort sort) {
    switch (sort) {
        case Sort::Term:
            return ReadTerm();
        case Sort::Type:
            return ReadType();
        case Sort::Formula:
            break;
    }
    return ReadFormula();
}

// InFile and OutFile are globals, so the helpers finish one stream use with Done before the next
// begins. This lets a test alternate writing and reading freely.
class ParseFileTest : public ::testing::Test {
protected:
    /// The bytes of the record of e.
    std::string Written(Sort sort, const Expression& e) {
        // The same file name serves every call, so the bytes are returned as a string and do not
        // depend on the file staying as it is.
        const std::string path = m_dir.Path("rec.par");
        OutFile.Init(path);
        WriteOf(sort, e);
        OutFile.Done();
        return tests::support::ReadFile(path);
    }

    /// The tree read back from the given bytes; the record must fill them.
    ExprPtr ReadBack(Sort sort, const std::string& bytes) {
        // The added "!" is a sentinel. The symbol read after the tree must be exactly it: a reader
        // that stops early leaves a symbol of the record there, and one that reads too far has
        // already swallowed it.
        const std::string path = m_dir.WriteFile("in.par", bytes + "!");
        InFile.Init(path);
        ExprPtr e = ReadOf(sort);
        InFile.ReadSymbol();
        EXPECT_EQ(InFile.Kind, '!') << "the reader stopped before the end of the record";
        InFile.Done();
        return e;
    }

    // The test framework builds a new fixture for each test, so each test has its own directory
    // object.
    tests::support::TempDir m_dir{"qovpar"};
};

// Attribute 3 is positive and attribute 7 negated, so both signs are covered. The node's own
// position 4 2 is written first, but reading replaces it with that of the radix, for instance 4
// 12.
ExprPtr Attributed(ExprPtr radix) {
    std::vector<AttrNode> attrs{{3, P(4, 5), false}, {7, P(4, 9), true}};
    return std::make_unique<AttributedType>(std::move(radix), std::move(attrs), P(4, 2));
}

// The segments declare 2 + 1 = 3 variables, and the term and the formula between them use B1, B2
// and B3. The type of the second segment refers to B1, a variable of the first, so the segments
// are not independent of each other.
ExprPtr SampleFraenkel() {
    std::vector<MultipleTypeExp> segs;
    segs.emplace_back(std::vector<int32_t>{5, 6}, Mode(1, {}, P(7, 3)));
    segs.emplace_back(std::vector<int32_t>{8}, Mode(2, Args(Var('B', 1)), P(7, 9)));
    return std::make_unique<FraenkelTerm>(std::move(segs),
                                          Func('K', 4, Args(Var('B', 1), Var('B', 3)), P(7, 1)),
                                          Pred(2, Args(Var('B', 2), Var('C', 4)), P(7, 20)),
                                          P(7, 0));
}

// A row holds a function instead of a tree, so the static table builds no nodes at start-up and
// each call of make gives a fresh tree that the caller owns.
struct Case {
    const char* name;
    Sort sort;
    std::function<ExprPtr()> make;
};

// One row per node type of each record sort; a reader or writer that drops, reorders or
// misreads a field shows as a difference of the tree or of the second write.
const Case kCases[] = {
    {"locus", Sort::Term, [] { return Var('A', 2); }},
    {"bound", Sort::Term, [] { return Var('B', 12); }},
    {"constant", Sort::Term, [] { return Var('C', 0); }},
    {"numeral", Sort::Term, [] { return std::make_unique<NumeralTerm>(32767, P(1, 1)); }},
    {"functor with no arguments", Sort::Term, [] { return Func('K', 0, {}, P(2, 3)); }},
    {"functor", Sort::Term,
     [] { return Func('K', 9, Args(Var('C', 1), Func('K', 2, {}, P(3, 4))), P(3, 1)); }},
    {"aggregate", Sort::Term, [] { return Func('G', 3, Args(Var('C', 1)), P(2, 2)); }},
    {"private functor", Sort::Term, [] { return Func('H', 1, Args(Var('B', 1)), P(2, 7)); }},
    {"scheme functor", Sort::Term, [] { return Func('F', 2, Args(), P(2, 8)); }},
    {"selector", Sort::Term,
     [] { return std::make_unique<SelectorTerm>(4, Var('C', 3), P(5, 6)); }},
    {"forgetful functor", Sort::Term,
     [] { return std::make_unique<SubAggrTerm>(5, Func('K', 1, {}, P(6, 2)), P(6, 1)); }},
    {"qua", Sort::Term,
     [] { return std::make_unique<QualifiedTerm>(kKindQua, Var('C', 1), Mode(3), P(8, 8)); }},
    {"exactly", Sort::Term,
     [] {
         // Shares its node class with the "qua" row; only the kind differs, so a reader that mixes
         // the two up needs both rows to show.
         return std::make_unique<QualifiedTerm>(kKindExactly, Var('C', 1), Mode(3), P(8, 9));
     }},
    {"Fraenkel", Sort::Term, SampleFraenkel},
    {"it", Sort::Term, [] { return std::make_unique<ItTerm>(P(1, 1)); }},
    {"incorrect term", Sort::Term, [] { return std::make_unique<InCorrTerm>(P(1, 1)); }},
    {"mode", Sort::Type, [] { return Mode(4, Args(Var('C', 1), Var('A', 2)), P(9, 4)); }},
    {"structure", Sort::Type,
     [] { return std::make_unique<TypeExp>('G', 2, Args(Var('C', 1)), P(9, 5)); }},
    {"reserved type", Sort::Type,
     [] { return std::make_unique<ResDesNode>(3, Args(Var('B', 1), Var('C', 2)), 17, P(9, 6)); }},
    {"attributed type", Sort::Type, [] { return Attributed(Mode(1, {}, P(4, 12))); }},
    {"incorrect type", Sort::Type, [] { return std::make_unique<InCorrType>(P(9, 7)); }},
    {"conjunction", Sort::Formula,
     [] {
         // The operands are of different node types, so exchanging left and right cannot go
         // unnoticed.
         return std::make_unique<BinaryFormula>(kKindConj, Pred(1, Args(), P(1, 2)),
                                                std::make_unique<VerumFormula>(P(1, 4)), P(1, 3));
     }},
    {"disjunction", Sort::Formula,
     [] {
         return std::make_unique<BinaryFormula>(kKindOr, Pred(1, Args(), P(1, 2)),
                                                std::make_unique<ThesisFormula>(P(1, 4)),
                                                P(1, 3));
     }},
    {"iff", Sort::Formula,
     [] {
         // Both operands are predicates here, and their numbers 1 and 2 tell the left one from the
         // right.
         return std::make_unique<BinaryFormula>(kKindIff, Pred(1, Args(), P(1, 2)),
                                                Pred(2, Args(), P(1, 5)), P(1, 3));
     }},
    {"implies", Sort::Formula,
     [] {
         return std::make_unique<BinaryFormula>(kKindImplies, Pred(1, Args(), P(1, 2)),
                                                std::make_unique<InCorrFormula>(P(1, 5)),
                                                P(1, 3));
     }},
    {"negation", Sort::Formula,
     [] { return std::make_unique<NegativeFormula>(Pred(1, Args(Var('C', 1)), P(2, 2)), P(2, 1)); }},
    {"scheme predicate", Sort::Formula,
     [] { return std::make_unique<PredicateFormula>('P', 1, Args(Var('C', 1)), P(2, 3)); }},
    {"predicate", Sort::Formula, [] { return Pred(0, Args(Var('C', 1), Var('C', 2)), P(2, 4)); }},
    {"private predicate", Sort::Formula,
     [] { return std::make_unique<PredicateFormula>('S', 2, Args(Var('B', 1)), P(2, 5)); }},
    {"attributive", Sort::Formula,
     [] {
         // The true flag means negated, the sign written as "-" before the attribute.
         std::vector<AttrNode> attrs{{2, P(3, 8), true}};
         return std::make_unique<AttributiveFormula>(Var('C', 1), std::move(attrs), P(3, 1));
     }},
    {"qualifying", Sort::Formula,
     [] {
         // A type record inside a formula record. The position 3 2 given here does not survive
         // reading: the node takes 4 12, the last position read within its type.
         return std::make_unique<QualifyingFormula>(Var('C', 1), Attributed(Mode(2, {}, P(4, 12))),
                                                    P(3, 2));
     }},
    {"universal", Sort::Formula,
     [] {
         return std::make_unique<QuantifiedFormula>(kKindUniv, std::vector<int32_t>{4}, Mode(1),
                                                    Pred(1, Args(Var('B', 1)), P(5, 9)), P(5, 1));
     }},
    {"existential over two variables", Sort::Formula,
     [] {
         // Two identifiers share one type, and the body uses both variables, B1 and B2. A reader
         // that loses or repeats a list element would pass the single-variable row above.
         return std::make_unique<QuantifiedFormula>(
             kKindEx, std::vector<int32_t>{4, 5}, Mode(1, {}, P(5, 3)),
             Pred(1, Args(Var('B', 1), Var('B', 2)), P(5, 9)), P(5, 2));
     }},
    {"thesis", Sort::Formula, [] { return std::make_unique<ThesisFormula>(P(6, 1)); }},
    {"verum", Sort::Formula, [] { return std::make_unique<VerumFormula>(P(6, 2)); }},
    {"incorrect formula", Sort::Formula, [] { return std::make_unique<InCorrFormula>(P(6, 3)); }},
};

// The trees are compared after each reading, and the bytes from the second write on. SCOPED_TRACE
// names the row in a failure message, since the expectations let the loop go on to the next row.
TEST_F(ParseFileTest, EveryNodeTypeReadsBackAsWrittenAndWritesTheSameBytesAgain) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExprPtr tree = c.make();
        const std::string first = Written(c.sort, *tree);
        ExprPtr back = ReadBack(c.sort, first);
        EXPECT_EQ(TreeDiff(*tree, *back), "");
        // Not compared with the first write, because a position may change on the first reading:
        // an attributed type written as "4 2 a" comes back with its radix's position 4 12 and is
        // then written as "4 12 a".
        const std::string second = Written(c.sort, *back);
        ExprPtr again = ReadBack(c.sort, second);
        EXPECT_EQ(TreeDiff(*back, *again), "");
        // From the second write on the positions have settled, so another round has to give
        // identical bytes.
        EXPECT_EQ(Written(c.sort, *again), second);
        // A copy is as deep as the tree: writing it gives the same record.
        EXPECT_EQ(Written(c.sort, *tree->Clone()), first);
    }
}

// Compares with literal bytes, because a round trip cannot show a mistake that the writer and the
// reader share, such as two fields exchanged in both.
TEST_F(ParseFileTest, FixedRecordsHaveTheirBytes) {
    struct Bytes {
        const char* name;
        Sort sort;
        std::function<ExprPtr()> make;
        std::string expected;
    };
    // A literal is split after a code byte when the next character is a hex digit: "\xd5C1" would
    // be taken as one long escape. "\x9dN1" needs no split, as N is not a hex digit.
    const Bytes rows[] = {
        // The numeral's value follows a second "N", so that it reads back as one symbol.
        {"numeral 7", Sort::Term, [] { return std::make_unique<NumeralTerm>(7, P(1, 1)); },
         "NN7 "},
        // An empty argument list is the single ";".
        {"functor without arguments", Sort::Term, [] { return Func('K', 5, {}, P(3, 4)); },
         "K5 3 4 ;"},
        {"predicate", Sort::Formula, [] { return Pred(1, Args(Var('C', 2), Var('B', 1)), P(2, 6)); },
         "2 6 R1 .C2 .B1 ;"},
        // "+" positive, "-" negated; the radix follows the list without a closing ";".
        {"attributed type", Sort::Type, [] { return Attributed(Mode(1, {}, P(4, 12))); },
         "4 2 a.4 5 +V3 .4 9 -V7 ;4 12 M1 ;"},
        {"qua", Sort::Term,
         [] {
             // The node's position 8 8 comes last, after the type, while the type puts its own 8 6
             // in front of its symbol.
             return std::make_unique<QualifiedTerm>(kKindQua, Var('C', 1), Mode(3, {}, P(8, 6)),
                                                    P(8, 8));
         },
         "\xd5" "C1 8 6 M3 ;8 8 "},
        {"universal", Sort::Formula,
         [] {
             // In order: position 5 1, the kind, the variable count N1, the identifier I4, the
             // type with its position 5 3, then the body, which begins with 5 9. Nothing closes
             // the record after the body.
             return std::make_unique<QuantifiedFormula>(kKindUniv, std::vector<int32_t>{4},
                                                        Mode(1, {}, P(5, 3)),
                                                        std::make_unique<VerumFormula>(P(5, 9)),
                                                        P(5, 1));
         },
         "5 1 \x9dN1 I4 5 3 M1 ;5 9 %"},
    };
    for (const Bytes& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Written(r.sort, *r.make()), r.expected);
    }
}

// The bytes are given by hand and the value is checked directly, so the result rests on neither
// the writer nor the tree comparison.
TEST_F(ParseFileTest, NumeralSevenReadsBackWithItsValue) {
    ExprPtr e = ReadBack(Sort::Term, "NN7 ");
    auto* n = dynamic_cast<NumeralTerm*>(e.get());
    // Stops the test here when the node type is wrong, since the next line follows the pointer.
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Value, 7);
}

TEST_F(ParseFileTest, ReadersTakeTheLastPositionReadWhereTheRecordsSaySo) {
    // The attributed type takes the radix's position (the last one read), the qualifying formula
    // that of its type's radix; the type records keep their leading positions.
    ExprPtr e = ReadBack(Sort::Formula, "3 2 \x90" "C1 4 2 a.4 5 +V3 ;4 12 M1 ;");
    auto* q = dynamic_cast<QualifyingFormula*>(e.get());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Pos.Line, 4);
    EXPECT_EQ(q->Pos.Col, 12);
    auto* a = dynamic_cast<AttributedType*>(q->Type.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Pos.Col, 12);
    EXPECT_EQ(a->Subject->Pos.Col, 12);
    ASSERT_EQ(a->Attrs.size(), 1u);
    // An attribute keeps the position written before it: 4 5 stays, although 4 12 is read later.
    EXPECT_EQ(a->Attrs[0].Pos.Col, 5);
}

// An unknown code ends the process, so each row runs in a child process of the test framework.
TEST_F(ParseFileTest, UnknownCodesEndTheRunWithTheirInternalError) {
    struct Bad {
        const char* name;
        Sort sort;
        std::string bytes;
        int error;
    };
    // "R" and "M" are good codes of the wrong sort: the first begins a predicate and the second a
    // mode, so each reader has to refuse the other's records. These bytes need no "!" because
    // reading ends at the code.
    const Bad rows[] = {
        {"term", Sort::Term, "Z1 ", 2402},
        {"type", Sort::Type, "1 1 R1 ;", 2401},
        {"formula", Sort::Formula, "1 1 M1 ;", 2403},
    };
    for (const Bad& b : rows) {
        SCOPED_TRACE(b.name);
        const std::string path = m_dir.WriteFile("bad.par", b.bytes);
        const std::string errBase = m_dir.Path("fatal");
        // The exit with 0 is reached only if the reader accepts the code, and it then fails the
        // expected status 99.
        EXPECT_EXIT(
            {
                checker::base::InstallTestRunContext(errBase);
                InFile.Init(path);
                ReadOf(b.sort);
                std::exit(0);
            },
            ::testing::ExitedWithCode(99), "");
        // The child leaves its report on disk, which is how the parent can check the error number
        // as well as the exit status. For the term row the whole file is "1 1 2402" and a newline.
        EXPECT_EQ(tests::support::ReadFile(errBase + ".err"),
                  "1 1 " + std::to_string(b.error) + "\n");
    }
}

}  // namespace
}  // namespace parser_test
