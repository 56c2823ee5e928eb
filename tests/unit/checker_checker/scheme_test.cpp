// Scheme justifications through the program's Checker pass: each row of one article is matched
// against a library scheme and either reports the reason at its position or leaves one
// SchemeInstantiation record in .fex; the article's own scheme cannot be cited inside its proof.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/checker_checker/checker_run.h"

namespace {

// The library schemes of the rows. S1:8 has twelve functors, more than the ten the record's
// functor table would hold were it of fixed size.
const char* const kSchemes =
    "esh {\n"
    "Scheme 1 1 ((M 1)) (P 1 (F 1)) (for (M 1) (P 1 (B 1)))\n"
    "Scheme 1 2 ((M 1)) (P 1 (F 1)) (P 1 (F 1))\n"
    "Scheme 1 3 ((M 1))\n"
    "Scheme 1 4 ((M 1)) (and (P 1 (F 1)) (P 1 (F 1)))\n"
    "Scheme 1 5 ((M 1)) (for (M 1) (R 9 (B 1) (F 1)))\n"
    "Scheme 1 6 ((M 2)) (R 3 (F 1))\n"
    "Scheme 1 8 ((M 1) (M 1) (M 1) (M 1) (M 1) (M 1) (M 1) (M 1) (M 1) (M 1) (M 1) (M 1)) "
    "(R 9 (F 11) (F 12))\n"
    "}\n";

// c1 of the root mode M1, c2 of M2 (whose mother is M1); premises A1 to A4.
const char* const kRows =
    "env chk\n"
    "Set\n"
    "Set (N 1) (M 2)\n"
    "Proposition @1,1 #1 (for (M 1) (R 3 (B 1))) skip\n"
    "Proposition @1,2 #2 (for (M 1) (R 4 (B 1))) skip\n"
    "Proposition @1,3 #3 (R 3 c1) skip\n"
    "Proposition @1,4 #4 (not (R 3 c1)) skip\n"
    // A correct instance: P1 is R3, F1 is c1.
    "Proposition @11,1 (R 3 c1) from 1 1 A1\n"
    // No scheme of article 2; no scheme 9; a scheme without formulas; a premise missing.
    "Proposition @12,1 (R 3 c1) from 2 1\n"
    "Proposition @13,1 (R 3 c1) from 1 9\n"
    "Proposition @14,1 (R 3 c1) from 1 3\n"
    "Proposition @15,1 (R 3 c1) from 1 1\n"
    // F1 is of type M2: c1 (of M1) does not widen to it.
    "Proposition @16,1 (R 3 c1) from 1 6\n"
    // R4 is not R3.
    "Proposition @17,1 (R 4 c2) from 1 6\n"
    // F1 is c1 after the first conjunct; the second conjunct's arguments fail (the reason of
    // the predicate's arguments overwrites that of the functor).
    "Proposition @18,1 (and (R 3 c1) (R 3 c2)) from 1 4\n"
    // F1 would be the variable bound by the scheme's own quantifier.
    "Proposition @19,1 (for (M 1) (R 9 (B 1) (B 1))) from 1 5\n"
    // P1 is R3 after the thesis; the premise's R4 is another predicate, at the premise.
    "Proposition @20,1 (R 3 c1) from 1 1 A2\n"
    // P1 stands for the negation of R3 after the thesis; the premise's R3 is the other
    // polarity.
    "Proposition @21,1 (not (R 3 c1)) from 1 2 A3\n"
    // The same polarity twice.
    "Proposition @22,1 (not (R 3 c1)) from 1 2 A4\n"
    // F11 and F12 are both c1.
    "Proposition @23,1 (R 9 c1 c1) from 1 8\n";

std::string Record(int line, const std::string& body) {
    return "<SchemeInstantiation line=\"" + std::to_string(line) + "\" col=\"30\">\n" + body +
           "</SchemeInstantiation>\n";
}

std::string ConstInstance(int instnr) {
    return "<FuncInstance instnr=\"" + std::to_string(instnr) +
           "\">\n<Const nr=\"1\" vid=\"0\"/>\n</FuncInstance>\n";
}

const std::string kR3 = "<PredInstance instnr=\"1\" kind=\"R\" nr=\"3\"/>\n";

const std::string kRowErrors =
    "12 30 191\n13 30 196\n14 30 195\n15 30 194\n16 30 26\n17 30 20\n18 30 23\n19 30 27\n"
    "20 41 24\n21 41 24\n";

// The three records between the root's tags, whatever the root's attributes are.
std::string Records(const std::string& fex) {
    const size_t start = fex.find("<SchemeInstantiation");
    const size_t end = fex.rfind("</SchemeInstantiation>");
    if (start == std::string::npos || end == std::string::npos)
        return "";
    return fex.substr(start, end + std::string("</SchemeInstantiation>\n").size() - start);
}

TEST(SchemeJustification, EachRowReportsItsReasonOrLeavesItsRecord) {
    struct Case {
        const char* name;
        const char* extra;
    };

    // A stale use count (S1:1 counted once, used three times) changes nothing: the count goes
    // down only while it is there, and the scheme's formulas stay.
    const Case cases[] = {{"counted uses", ""}, {"stale count", "refcount S 1 1 1\n"}};
    const std::string records = Record(11, ConstInstance(1) + kR3) +
                                Record(22, ConstInstance(1) + kR3) +
                                Record(23, ConstInstance(11) + ConstInstance(12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = checker_test::RunChecker(std::string(kRows) + c.extra + kSchemes);
        EXPECT_EQ(run->ExitCode(), 1) << run->Out() << run->Err();  // errors reported
        EXPECT_EQ(run->File("art.err"), kRowErrors);
        EXPECT_EQ(Records(run->File("art.fex")), records);
    }
}

// The article's own scheme is still being proved inside its block.
TEST(SchemeJustification, TheOwnSchemeCannotBeCitedInsideItsProof) {
    auto run = checker_test::RunChecker(
        "env chk\n"
        "SchemeBlock @30,1 schemenr=1 {\n"
        "SchemeFuncDecl () (M 1)\n"
        "SchemePremises {\n"
        "}\n"
        "Proposition @31,1 (R 3 (F 1)) proof {\n"
        "Proposition @32,1 (R 3 (F 1)) from 0 1\n"
        "}\n"
        "}\n");
    EXPECT_EQ(run->ExitCode(), 1) << run->Out() << run->Err();  // errors reported
    EXPECT_EQ(run->File("art.err"), "32 30 196\n");
    EXPECT_EQ(Records(run->File("art.fex")), "");
}

// After its block the article's own scheme is cited like a library one, with its functor's
// declared type.
TEST(SchemeJustification, TheOwnSchemeIsMatchedAfterItsBlock) {
    auto run = checker_test::RunChecker(
        "env chk\n"
        "SchemeBlock @2,1 schemenr=1 {\n"
        "SchemeFuncDecl () (M 2)\n"
        "SchemePredDecl ((M 1))\n"
        "SchemePremises {\n"
        "Proposition @5,1 #1 (for (M 1) (P 1 (B 1)))\n"
        "}\n"
        "Proposition @7,1 (P 1 (F 1)) skip\n"
        "} @8,1\n"
        "Set\n"
        "Set (N 1) (M 2)\n"
        "Proposition @11,1 #1 (for (M 1) (R 3 (B 1))) skip\n"
        "Proposition @12,1 (R 3 c2) from 0 1 A1\n"
        "Proposition @13,1 (R 4 c2) from 0 1 A1\n"
        "Proposition @14,1 (R 3 c1) from 0 1 A1\n");
    // c1 is of M1, which does not widen to the functor's M2 (26); the scheme predicate's
    // arguments then fail, and that reason is the last (23).
    EXPECT_EQ(run->File("art.err"), "13 41 24\n14 30 23\n");
    EXPECT_EQ(Records(run->File("art.fex")),
              Record(12,
                     "<FuncInstance instnr=\"1\">\n<Const nr=\"2\" vid=\"0\"/>\n</FuncInstance>\n" +
                         kR3));
}

// One scheme S1:1 and one thesis over c1 (of M1) and c2 (of M4, two steps below M1).
struct MatchCase {
    const char* name;
    const char* scheme;  // after "Scheme 1 1": the functor types, the thesis, the premises
    const char* thesis;
    const char* err;
    const char* record;  // the body of the one record; null when there is none
};

const MatchCase kMatchCases[] = {
    // A match that binds nothing still leaves its record, empty.
    {"nothing bound", "() verum", "verum", "", ""},
    // c2's type widens through M2 to the functor's M1.
    {"instance type widened",
     "((M 1)) (R 3 (F 1))",
     "(R 3 c2)",
     "",
     "<FuncInstance instnr=\"1\">\n<Const nr=\"2\" vid=\"0\"/>\n</FuncInstance>\n"},
    {"instance type narrower than the functor's",
     "((M 4)) (R 3 (F 1))",
     "(R 3 c1)",
     "5 30 26\n",
     nullptr},
    {"argument-less functor bound to another term",
     "((M 1)) (R 9 (F 1) (F 1))",
     "(R 9 c1 c2)",
     "5 30 25\n",
     nullptr},
    // A functor with arguments binds the functor; its argument-less argument binds the term.
    {"functor bound",
     "((M 1) (M 1)) (R 3 (F 1 (F 2)))",
     "(R 3 (K 1 c1))",
     "",
     "<FuncInstance instnr=\"2\">\n<Const nr=\"1\" vid=\"0\"/>\n</FuncInstance>\n"
     "<FuncInstance instnr=\"1\" kind=\"K\" nr=\"1\"/>\n"},
    // The bindings are recorded by kind letter, then scheme number, whatever the order they
    // were made in: F1 (to K1) before F3 (to H1), P2 (to S1) before P1 (to R5).
    {"bindings recorded in table order",
     "((M 1) (M 1) (M 1)) (and (R 3 (F 1 (F 2))) (R 4 (F 3 (F 2))) (P 2 (F 2)) (P 1 (F 2)))",
     "(and (R 3 (K 1 c1)) (R 4 (H 1 c1 c1)) (S 1 c1 (R 5 c1)) (R 5 c1))",
     "",
     "<FuncInstance instnr=\"2\">\n<Const nr=\"1\" vid=\"0\"/>\n</FuncInstance>\n"
     "<FuncInstance instnr=\"3\" kind=\"H\" nr=\"1\"/>\n"
     "<FuncInstance instnr=\"1\" kind=\"K\" nr=\"1\"/>\n"
     "<PredInstance instnr=\"1\" kind=\"R\" nr=\"5\"/>\n"
     "<PredInstance instnr=\"2\" kind=\"S\" nr=\"1\"/>\n"},
    {"functor against a constant",
     "((M 1) (M 1)) (R 3 (F 1 (F 2)))",
     "(R 3 c1)",
     "5 30 21\n",
     nullptr},
    {"functor's type does not fit",
     "((M 2) (M 1)) (R 3 (F 1 (F 2)))",
     "(R 3 (K 1 c1))",
     "5 30 30\n",
     nullptr},
    {"functor bound to another functor",
     "((M 1) (M 1)) (and (R 3 (F 1 (F 2))) (R 4 (F 1 (F 2))))",
     "(and (R 3 (K 1 c1)) (R 4 (K 6 c1)))",
     "5 30 29\n",
     nullptr},
    {"functor's arguments differ",
     "((M 1) (M 1)) (and (R 3 (F 1 (F 2))) (R 4 (F 1 (F 2))))",
     "(and (R 3 (K 1 c1)) (R 4 (K 1 c2)))",
     "5 30 28\n",
     nullptr},
    {"functor bound under another kind",
     "((M 1) (M 1)) (and (R 3 (F 1 (F 2))) (R 4 (F 1 (F 2))))",
     "(and (R 3 (K 1 c1)) (R 4 (H 1 c1 c1)))",
     "5 30 32\n",
     nullptr},
    {"scheme predicate against a qualifying formula",
     "((M 1)) (P 1 (F 1))",
     "(is c1 (M 1))",
     "5 30 22\n",
     nullptr},
    {"scheme predicate bound under another kind",
     "((M 1)) (and (P 1 (F 1)) (P 1 (F 1)))",
     "(and (R 3 c1) (S 1 c1 (R 3 c1)))",
     "5 30 31\n",
     nullptr},
    // The instance's private predicate stands for its value.
    {"private predicate followed",
     "((M 1)) (R 3 (F 1))",
     "(S 1 c1 (R 3 c1))",
     "",
     "<FuncInstance instnr=\"1\">\n<Const nr=\"1\" vid=\"0\"/>\n</FuncInstance>\n"},
    // A negation is taken apart only where it stands for a scheme predicate.
    {"lone negation of the scheme", "((M 1)) (not (R 3 (F 1)))", "(R 3 c1)", "5 30 20\n", nullptr},
    {"lone negation of the instance",
     "((M 1)) (R 3 (F 1))",
     "(not (R 3 c1))",
     "5 30 20\n",
     nullptr},
    {"negation on both sides",
     "((M 1)) (not (R 3 (F 1)))",
     "(not (R 3 c1))",
     "",
     "<FuncInstance instnr=\"1\">\n<Const nr=\"1\" vid=\"0\"/>\n</FuncInstance>\n"},
    // The variable types of quantifiers must be the same, adjectives included.
    {"quantifier types differ",
     "() (for (M 1) (R 3 (B 1)))",
     "(for (M 2) (R 3 (B 1)))",
     "5 30 20\n",
     nullptr},
    {"quantifier adjectives missing",
     "() (for (M 1 [V1]) (R 3 (B 1)))",
     "(for (M 1) (R 3 (B 1)))",
     "5 30 20\n",
     nullptr},
    {"quantifier adjectives extra",
     "() (for (M 1 [V1]) (R 3 (B 1)))",
     "(for (M 1 [V1 V2]) (R 3 (B 1)))",
     "5 30 20\n",
     nullptr},
    {"quantifier adjectives equal",
     "() (for (M 1 [V1]) (R 3 (B 1)))",
     "(for (M 1 [V1]) (R 3 (B 1)))",
     "",
     ""},
    // Inside a Fraenkel term the term for a scheme functor must not use its variable.
    {"Fraenkel variable captured",
     "((M 1)) (R 3 (fraenkel ((M 1)) (B 1) (R 4 (F 1))))",
     "(R 3 (fraenkel ((M 1)) (B 1) (R 4 (B 1))))",
     "5 30 27\n",
     nullptr},
    {"Fraenkel matched",
     "((M 1)) (R 3 (fraenkel ((M 1)) (B 1) (R 4 (F 1))))",
     "(R 3 (fraenkel ((M 1)) (B 1) (R 4 c1)))",
     "",
     "<FuncInstance instnr=\"1\">\n<Const nr=\"1\" vid=\"0\"/>\n</FuncInstance>\n"},
};

TEST(SchemeJustification, TheMatchBindsConsistentlyAndNamesTheFailingTest) {
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE(c.name);
        auto run = checker_test::RunChecker(std::string("env chk\n"
                                                        "Set\n"
                                                        "Set (N 1) (M 4)\n"
                                                        "DefFunc ((M 1)) (A 1) (M 1)\n"
                                                        "Proposition @5,1 ") +
                                            c.thesis + " from 1 1\nesh {\nScheme 1 1 " + c.scheme +
                                            "\n}\n");
        EXPECT_EQ(run->File("art.err"), c.err);
        EXPECT_EQ(Records(run->File("art.fex")), c.record ? Record(5, c.record) : "");
    }
}

// Structure types: c1 of L2 widens along its prefix to L1 and, as every structure, to the root
// mode; c2 of L1 does not narrow to L2.
TEST(SchemeJustification, AStructureWidensAlongItsPrefixes) {
    auto run = checker_test::RunChecker(
        "env struct\n"
        "Set (N 1) (G 2)\n"
        "Set (N 1) (G 1)\n"
        "Proposition @5,1 (R 2 c1 c1) from 1 1\n"
        "Proposition @6,1 (R 2 c1 c1) from 1 3\n"
        "Proposition @7,1 (R 2 c2 c2) from 1 2\n"
        "esh {\n"
        "Scheme 1 1 ((G 1)) (R 2 (F 1) (F 1))\n"
        "Scheme 1 2 ((G 2)) (R 2 (F 1) (F 1))\n"
        "Scheme 1 3 ((M 1)) (R 2 (F 1) (F 1))\n"
        "}\n");
    EXPECT_EQ(run->File("art.err"), "7 30 26\n");
    const std::string c1 =
        "<FuncInstance instnr=\"1\">\n<Const nr=\"1\" vid=\"0\"/>\n</FuncInstance>\n";
    EXPECT_EQ(Records(run->File("art.fex")), Record(5, c1) + Record(6, c1));
}

}  // namespace
