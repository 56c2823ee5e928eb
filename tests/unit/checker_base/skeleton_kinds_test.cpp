// Kinds of constructors and notations with their letters and codes, and the index limits.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "checker/base/constructor_kinds.h"
#include "checker/base/exit_handler.h"
#include "checker/base/exit_report.h"
#include "checker/base/qov_streams.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_base/files_test_util.h"
#include "tests/unit/checker_base/skeleton_child.h"

namespace checker::base {
namespace {

using testing::Box;
using testing::ChildRun;

// Every kind goes to its letter and its parse-file code and back; no two kinds share either;
// the constructor kinds agree with the notation kinds they share, the forgetful functor's
// letter naming an aggregate, and each has a counting sort of its own; each notation kind's
// pattern limit is that of its sort.
TEST(NotationKinds, RoundTripOverEveryKind) {
    std::set<char> letters;
    std::set<int> codes;
    std::set<IndexSort> indexes;
    for (int n = noMode; n <= noForgetFunctor; ++n) {
        auto kind = static_cast<NotationKind>(n);
        SCOPED_TRACE(n);
        char letter = NotationKindToLetter(kind);
        uint8_t code = NotationKindToTokenCode(kind);
        EXPECT_TRUE(letters.insert(letter).second) << "letter " << letter << " twice";
        EXPECT_TRUE(codes.insert(code).second) << "code " << int(code) << " twice";
        EXPECT_EQ(LetterToNotationKind(letter), kind);
        EXPECT_EQ(TokenCodeToNotationKind(code), kind);
        EXPECT_EQ(PattIndexLimit(n), IndexLimit(ConstrKindToPattIndex(n)));
        if (kind == noForgetFunctor) {
            EXPECT_EQ(LetterToConstrKind(letter), coAggregate);
            continue;
        }
        auto constr = static_cast<ConstructorsKind>(n);
        EXPECT_EQ(ConstrKindToLetter(constr), letter);
        EXPECT_EQ(ConstrKindToTokenCode(constr), code);
        EXPECT_EQ(TokenCodeToConstrKind(code), constr);
        EXPECT_EQ(LetterToConstrKind(letter), constr);
        if (constr != coAggregate) {
            EXPECT_TRUE(indexes.insert(ConstrKindToIndex(constr)).second) << "index shared";
        }
    }
    // An aggregate is counted with the structure modes it builds.
    EXPECT_EQ(ConstrKindToIndex(coAggregate), ConstrKindToIndex(coStructMode));
}

// The letters and codes as the intermediate files hold them: a symbol per notation kind
// written with its letter and code reads back as the same kind both ways.
class KindsInFiles : public files_test::ScratchDir {};

TEST_F(KindsInFiles, LettersAndCodesReadBackFromACompactFile) {
    std::string p = Path("kinds.par");
    {
        QovOutStream out(p);
        for (int n = noMode; n <= noForgetFunctor; ++n) {
            auto kind = static_cast<NotationKind>(n);
            out.PutSymbol(NotationKindToLetter(kind), NotationKindToTokenCode(kind));
        }
    }
    EXPECT_EQ(tests::support::ReadFile(p), "M239 L236 V172 R242 K241 U235 G237 J233 ");
    QovInStream in(p);
    for (int n = noMode; n <= noForgetFunctor; ++n) {
        SCOPED_TRACE(n);
        in.ReadSymbol();
        EXPECT_EQ(LetterToNotationKind(in.Kind), n);
        EXPECT_EQ(TokenCodeToNotationKind(static_cast<uint8_t>(in.Nr)), n);
    }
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
