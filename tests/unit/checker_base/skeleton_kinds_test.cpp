// Kinds of constructors and notations with their letters and codes, and the index limits.
#include <gtest/gtest.h>

#include <string>

#include "checker/base/constructor_kinds.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "tests/unit/checker_base/skeleton_child.h"

namespace checker::base {
namespace {

using testing::Box;
using testing::ChildRun;

TEST(NotationKinds, LettersCodesAndConstructorKinds) {
    struct Case {
        NotationKind kind;
        char letter;
        uint8_t code;
        ConstructorsKind constr;
        IndexSort patterns;
        int pattLimit;
    };

    const Case cases[] = {
        {noMode, 'M', 239, coMode, ModePattIndex, 200},
        {noStructMode, 'L', 236, coStructMode, StructPattIndex, 40},
        {noAttribute, 'V', 172, coAttribute, AttrPattIndex, 300},
        {noPredicate, 'R', 242, coPredicate, PredPattIndex, 400},
        {noFunctor, 'K', 241, coFunctor, FuncPattIndex, 1000},
        {noSelector, 'U', 235, coSelector, SelectPattIndex, 200},
        {noAggregate, 'G', 237, coAggregate, StructPattIndex, 40},
        {noForgetFunctor, 'J', 233, coAggregate, StructPattIndex, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(NotationKindToLetter(c.kind), c.letter);
        EXPECT_EQ(LetterToNotationKind(c.letter), c.kind);
        EXPECT_EQ(NotationKindToTokenCode(c.kind), c.code);
        EXPECT_EQ(TokenCodeToNotationKind(c.code), c.kind);
        EXPECT_EQ(LetterToConstrKind(c.letter), c.constr);  // "J" and "G" both coAggregate
        EXPECT_EQ(ConstrKindToPattIndex(c.kind), c.patterns);
        EXPECT_EQ(PattIndexLimit(c.kind), c.pattLimit);
        if (c.kind != noForgetFunctor) {
            ConstructorsKind k = static_cast<ConstructorsKind>(c.kind);
            EXPECT_EQ(ConstrKindToLetter(k), c.letter);
            EXPECT_EQ(ConstrKindToTokenCode(k), c.code);
            EXPECT_EQ(TokenCodeToConstrKind(c.code), k);
        }
    }
}

TEST(ConstructorKinds, IndexSorts) {
    EXPECT_EQ(ConstrKindToIndex(coMode), ModeIndex);
    EXPECT_EQ(ConstrKindToIndex(coStructMode), StructIndex);
    EXPECT_EQ(ConstrKindToIndex(coAttribute), AttrIndex);
    EXPECT_EQ(ConstrKindToIndex(coPredicate), PredIndex);
    EXPECT_EQ(ConstrKindToIndex(coFunctor), FuncIndex);
    EXPECT_EQ(ConstrKindToIndex(coSelector), SelectIndex);
    EXPECT_EQ(ConstrKindToIndex(coAggregate), StructIndex);
}

// Values outside the tables end the run with their internal error (exit 99, line, box).
TEST(ConstructorKinds, OutsideTheTablesIsAnInternalError) {
    struct Case {
        const char* what;
        void (*call)();
        int nr;
    };

    const Case cases[] = {
        {"letter of constructor kind 7",
         [] { ConstrKindToLetter(static_cast<ConstructorsKind>(7)); },
         2205},
        {"letter of notation kind 8",
         [] { NotationKindToLetter(static_cast<NotationKind>(8)); },
         2205},
        {"constructor kind of X", [] { LetterToConstrKind('X'); }, 2206},
        {"constructor kind of m", [] { LetterToConstrKind('m'); }, 2206},
        {"notation kind of X", [] { LetterToNotationKind('X'); }, 2094},
        {"code of notation kind 8",
         [] { NotationKindToTokenCode(static_cast<NotationKind>(8)); },
         2205},
        {"code of constructor kind 7",
         [] { ConstrKindToTokenCode(static_cast<ConstructorsKind>(7)); },
         2206},
        {"notation kind of code 1", [] { TokenCodeToNotationKind(1); }, 2094},
        {"constructor kind of the forgetful functor", [] { TokenCodeToConstrKind(233); }, 2206},
        {"index of constructor kind 7",
         [] { ConstrKindToIndex(static_cast<ConstructorsKind>(7)); },
         2206},
        {"pattern index of kind 8", [] { ConstrKindToPattIndex(8); }, 2205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildRun run([&c] {
            InstallTestRunContext("abc");
            c.call();
        });
        EXPECT_EQ(run.ExitCode(), 99);
        EXPECT_EQ(run.File("abc.err"), "1 1 " + std::to_string(c.nr) + "\n");
        EXPECT_EQ(run.Out(), Box("Internal Error"));
    }
}

// Every sort counts up to its limit; the next count is overflow 911 + the sort's position.
TEST(IncIndexChecked, LimitsAndOverflowNumbers) {
    const int limits[kIndexSortCount] = {20,  40,  800, 25,  22,  50,   90,   650, 90,  50,
                                         40,  400, 0,   300, 400, 1500, 1000, 200, 200, 500,
                                         300, 40,  40,  100, 200, 0,    10,   3500};
    for (int s = 0; s < kIndexSortCount; ++s) {
        IndexSort sort = static_cast<IndexSort>(s);
        SCOPED_TRACE(s);
        EXPECT_EQ(IndexLimit(sort), limits[s]);
        ChildRun run([sort] {
            InstallTestRunContext("abc");
            int counter = 0;
            for (int i = 0; i < IndexLimit(sort); ++i)
                IncIndexChecked(counter, sort);
            std::printf("%d;", counter);
            IncIndexChecked(counter, sort);
            std::exit(0);
        });
        std::string nr = std::to_string(911 + s);
        EXPECT_EQ(run.ExitCode(), 97);
        EXPECT_EQ(run.File("abc.err"), "1 1 " + nr + "\n");
        EXPECT_EQ(run.Out(),
                  std::to_string(limits[s]) + ";" + Box("Qovar parameter overflow: " + nr));
    }
    // The numbers named for the sorts the passes count most.
    EXPECT_EQ(911 + LabIndex, 913);
    EXPECT_EQ(911 + FuncIndex, 926);
    EXPECT_EQ(911 + InferConstIndex, 938);
    EXPECT_EQ(911 + PrimIndex, 923);
    EXPECT_EQ(911 + RegClusterIndex, 936);
    EXPECT_EQ(911 + ImpSgnIndex, 922);
}

}  // namespace
}  // namespace checker::base
