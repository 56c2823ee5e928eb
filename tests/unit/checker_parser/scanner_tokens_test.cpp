// The scanner's tokens: longest match against the dictionary, identifiers and numerals, error
// tokens, comments, line preparation and positions, as the parser sees them through ReadToken.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "checker/base/article_names.h"
#include "checker/base/library_environment.h"
#include "checker/parser/scanner.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_parser/scanner_test_util.h"

using namespace checker::parser;
using scanner_test::ScannerTest;
using Tokens = std::vector<std::string>;

namespace {

TEST_F(ScannerTest, MixedLineGivesIdentifiersNumeralsAndTheNumeralError) {
    const std::string savedId = checker::base::ArticleID;
    const std::string savedLib = checker::base::LibDir;
    checker::base::ArticleID = "ART";
    checker::base::LibDir = "/lib/";
    EXPECT_EQ(Scan("form for 007 12a 0 32767 32768 x:: note\n"),
              (Tokens{"I1@1.4",
                      "syFor@1.8",
                      "I2@1.12",
                      "I3@1.16",
                      "N0@1.18",
                      "N32767@1.24",
                      "?202@1.30",
                      "I4@1.32",
                      "EOT@1.34"}));
    // The scanner reports only error 200 itself; 202 is left to the parser.
    EXPECT_TRUE(scanner_test::ReportedErrors().empty());
    EndScanning(Path("env"));
    EXPECT_EQ(tests::support::ReadFile(Path("env.idx")),
              "<?xml version=\"1.0\"?>\n"
              "<Symbols aid=\"ART\" qovfiles=\"&#47;lib&#47;\">\n"
              "<Symbol kind=\"I\" nr=\"1\" name=\"form\"/>\n"
              "<Symbol kind=\"I\" nr=\"2\" name=\"007\"/>\n"
              "<Symbol kind=\"I\" nr=\"3\" name=\"12a\"/>\n"
              "<Symbol kind=\"I\" nr=\"4\" name=\"x\"/>\n"
              "</Symbols>\n");
    checker::base::ArticleID = savedId;
    checker::base::LibDir = savedLib;
}

// A subtype that collects the comments the scanner hands over.
class CommentScanner : public MScannObj {
public:
    CommentScanner(const std::string& article, const std::string& dict)
        : MScannObj(DeferFirstToken{}, article, dict) {
        GetToken();
    }

    void HandleComment(int32_t lineNr, int32_t col, std::string_view text) override {
        comments.push_back(std::to_string(lineNr) + "." + std::to_string(col) + " " +
                           std::string(text));
    }

    std::vector<std::string> comments;
};

TEST_F(ScannerTest, CommentsReachTheHookWithTheirLineAndColumn) {
    WriteEnv("x:: note\n\nabc ::  two::three\n:: whole line\n");
    CommentScanner s(Path("art.qov"), Path("env"));
    std::vector<std::string> tokens;
    while (s.kind != TokenKind::EOT) {
        tokens.push_back(scanner_test::Render(s.kind, s.nr, s.pos));
        s.GetToken();
    }
    // The first comment is read with the first token, so the subtype's hook already served it.
    EXPECT_EQ(s.comments,
              (std::vector<std::string>{"1.2 :: note", "3.5 ::  two::three", "4.1 :: whole line"}));
    EXPECT_EQ(tokens, (Tokens{"I1@1.1", "I2@3.3"}));
}

struct Case {
    const char* name;
    const char* article;
    const char* vocabulary;
    Tokens expected;
};

// Names the case in failure messages, in place of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ScannerCases : public ScannerTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ScannerCases, Tokens) {
    const Case& c = GetParam();
    EXPECT_EQ(Scan(c.article, c.vocabulary), c.expected);
}

const Case kCases[] = {
    // An identifier run longer than every dictionary match is one identifier.
    {"ReservedWordPrefix",
     "beginning begin;",
     "",
     {"I1@1.9", "syBegin@1.15", "sySemiColon@1.16", "EOT@1.18"}},
    // A symbol longer than the identifier run it starts with wins over the identifier.
    {"SymbolLongerThanRun", "x+y x", "func x+ 1 1", {"O1@1.2", "I1@1.3", "I2@1.5", "EOT@1.7"}},
    // Overlapping entries: the longest complete one is taken, a partial match yields nothing.
    {"OverlappingSymbols",
     "...(#a ..a .=",
     "",
     {"syThreeDots@1.3",
      "syStructLeftBracket@1.5",
      "I1@1.6",
      "?203@1.8",
      "?203@1.9",
      "I1@1.10",
      "syIterativeEquality@1.13",
      "EOT@1.15"}},
    // An entry and its extension: the shorter one is kept when the word stops in between.
    {"ShorterEntryKept",
     "((x (",
     "",
     {"syLeftParent@1.1", "syLeftParent@1.2", "I1@1.3", "syLeftParent@1.5", "EOT@1.7"}},
    // Numerals: 0 alone, no leading zeros, at most 32767.
    {"Numerals",
     "0 00 32767 32768 123456 9 12a",
     "",
     {"N0@1.1",
      "I1@1.4",
      "N32767@1.10",
      "?202@1.16",
      "?202@1.23",
      "N9@1.25",
      "I2@1.29",
      "EOT@1.31"}},
    // A repeated identifier keeps its first number; the apostrophe continues identifiers.
    {"IdentifierNumbers", "a b' a b'", "", {"I1@1.1", "I2@1.4", "I1@1.6", "I2@1.9", "EOT@1.11"}},
    // A tab inside a line is an illegal character; an identifier before it yields no token.
    {"TabIsIllegal", "a\tb ab\tc", "", {"?201@1.2", "I1@1.3", "?201@1.7", "I2@1.8", "EOT@1.10"}},
    // A character that begins no symbol, identifier or numeral.
    {"UnknownCharacter", "a~b", "", {"I1@1.1", "?203@1.2", "I2@1.3", "EOT@1.5"}},
    // Bytes from 127 up are illegal characters, also at the end of the line.
    {"NonAsciiBytes", "\xc3\xa9 x\x7f", "", {"?201@1.1", "?201@1.2", "?201@1.5", "EOT@1.7"}},
    // A control character at the very end of a line is illegal as anywhere else.
    {"ControlAtLineEnd", "x\x01", "", {"?201@1.2", "EOT@1.4"}},
    // "::" ends the line even inside a word.
    {"CommentInsideWord", "a::b c", "", {"I1@1.1", "EOT@1.3"}},
    // Blank lines, leading blanks and trailing blanks; CR before LF belongs to the line end.
    {"LinesAndBlanks", "\r\n\n   x   \r\ny", "", {"I1@3.4", "I2@4.1", "EOT@4.3"}},
    // Vocabulary symbols carry their kind and number.
    {"VocabularySymbols",
     "Element of X is empty",
     "mode Element 1\nattr empty 1",
     {"M1@1.7", "syOf@1.10", "I1@1.12", "syIs@1.15", "V1@1.21", "EOT@1.23"}},
    // A text entered twice: the first entry wins, also over a later vocabulary word.
    {"FirstEntryWins",
     "+ for",
     "func + 1 1\nword O 2 +\nword O 3 for",
     {"O1@1.1", "syFor@1.5", "EOT@1.7"}},
    // The empty article gives EOT at once.
    {"EmptyArticle", "", "", {"EOT@0.2"}},
};

INSTANTIATE_TEST_SUITE_P(Scanner,
                         ScannerCases,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.name);
                         });

// The longest match against random dictionaries over a small alphabet, beside a plain model:
// at each place the longest entry that is a prefix of the rest of the word, an identifier when
// the run of identifier characters there is longer, else error 203 for one character.
TEST_F(ScannerTest, LongestMatchAgreesWithAPlainModelOnRandomDictionaries) {
    std::mt19937 random(17);
    const std::string alphabet = "ab(#).=";
    auto randomText = [&](size_t maxLength) {
        std::string t;
        const size_t n = 1 + random() % maxLength;
        for (size_t i = 0; i < n; ++i)
            t.push_back(alphabet[random() % alphabet.size()]);
        return t;
    };
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> entries;
        std::string dct;
        for (int e = 0; e < 12; ++e) {
            const std::string t = randomText(4);
            if (std::find(entries.begin(), entries.end(), t) != entries.end())
                continue;
            entries.push_back(t);
            dct += "O" + std::to_string(entries.size()) + " " + t + "\n";
        }
        std::string article;
        std::vector<std::string> expected;
        std::vector<std::string> identifiers;
        for (int w = 0; w < 8; ++w) {
            const std::string word = randomText(9);
            const int32_t column = static_cast<int32_t>(article.size()) + 1;
            article += word + " ";
            size_t i = 0;
            while (i < word.size()) {
                size_t run = i;
                while (run < word.size() && (word[run] == 'a' || word[run] == 'b'))
                    ++run;
                size_t best = 0;
                int32_t bestNr = 0;
                for (size_t k = 0; k < entries.size(); ++k) {
                    if (entries[k].size() > best &&
                        word.compare(i, entries[k].size(), entries[k]) == 0) {
                        best = entries[k].size();
                        bestNr = static_cast<int32_t>(k) + 1;
                    }
                }
                std::string name;
                size_t length;
                if (run - i > best) {
                    const std::string id = word.substr(i, run - i);
                    auto at = std::find(identifiers.begin(), identifiers.end(), id);
                    if (at == identifiers.end())
                        at = identifiers.insert(identifiers.end(), id);
                    name = "I" + std::to_string(at - identifiers.begin() + 1);
                    length = run - i;
                } else if (best > 0) {
                    name = "O" + std::to_string(bestNr);
                    length = best;
                } else {
                    name = "?203";
                    length = 1;
                }
                i += length;
                expected.push_back(name + "@1." +
                                   std::to_string(column + static_cast<int32_t>(i) - 1));
            }
        }
        expected.push_back("EOT@1." + std::to_string(article.size() + 1));
        m_tmp->WriteFile("env.dct", dct);
        m_tmp->WriteFile("env.prf", "0 0 0\n");
        m_tmp->WriteFile("art.qov", article);
        EXPECT_EQ(ScanAll(), expected) << "dictionary:\n" << dct << "article: " << article;
        DisposeScanner();
    }
}

TEST_F(ScannerTest, EndOfTextIsSticky) {
    Scan("x\n");
    EXPECT_EQ(CurWord.Kind, TokenKind::EOT);
    const checker::base::Position at = checker::base::CurPos;
    for (int i = 0; i < 3; ++i) {
        ReadToken();
        EXPECT_EQ(CurWord.Kind, TokenKind::EOT);
        EXPECT_EQ(AheadWord.Kind, TokenKind::EOT);
        EXPECT_EQ(checker::base::CurPos.Line, at.Line);
        EXPECT_EQ(checker::base::CurPos.Col, at.Col);
    }
}

TEST_F(ScannerTest, ReadingPastTheEndLeavesTheWordAlone) {
    WriteEnv("x y");
    MScannObj s(Path("art.qov"), Path("env"));
    while (s.kind != TokenKind::EOT)
        s.GetToken();
    EXPECT_EQ(s.pos.Col, 5);
    // Direct calls after the end of the text neither move past the line nor change the word.
    for (int i = 0; i < 3; ++i) {
        s.ReadLine();
        EXPECT_TRUE(s.IsEof());
        EXPECT_EQ(s.word, "y ");
    }
}

// Lines of n characters made of two-letter words: "ab ab ... ab" or ending in "a".
std::string LineOf(int n) {
    std::string s;
    while (static_cast<int>(s.size()) + 3 <= n)
        s += "ab ";
    s += std::string("ab").substr(0, static_cast<size_t>(n) - s.size());
    return s;
}

TEST_F(ScannerTest, LongLinesAreCutAtColumn80UnlessAllowed) {
    ASSERT_EQ(LineOf(80).size(), 80U);
    ASSERT_EQ(LineOf(79).size(), 79U);

    struct Row {
        const char* name;
        int length;
        bool longLines;
        std::string last;  // the last token before EOT
        std::vector<std::string> errors;
    };

    const Row rows[] = {
        // 79 characters stay whole: the last word is the identifier "a" at column 79.
        {"79", 79, false, "I2@1.79", {}},
        // 80 characters keep 78: the mark at column 79 is error 200, reported by ReadToken.
        {"80", 80, false, "?200@1.79", {"200@1.79"}},
        {"200", 200, false, "?200@1.79", {"200@1.79"}},
        // With -l nothing is cut.
        {"80 with -l", 80, true, "I1@1.80", {}},
        {"200 with -l", 200, true, "I1@1.200", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        checker::base::LongLines = r.longLines;
        scanner_test::ReportedErrors().clear();
        const Tokens t = Scan(LineOf(r.length) + "\nfor\n");
        ASSERT_GE(t.size(), 3U);
        EXPECT_EQ(t[t.size() - 3], r.last);
        EXPECT_EQ(t[t.size() - 2], "syFor@2.3");  // the next line is read normally
        EXPECT_EQ(scanner_test::ReportedErrors(), r.errors);
        DisposeScanner();
    }
}

TEST_F(ScannerTest, ReadTokenKeepsPreviousCurrentAndLookAhead) {
    WriteEnv("let x\nbe");
    StartScanning(Path("art.qov"), Path("env"));
    EXPECT_EQ(checker::base::CurPos.Line, 1);
    EXPECT_EQ(checker::base::CurPos.Col, 0);
    EXPECT_EQ(AheadWord.Kind, TokenKind::syLet);
    ReadToken();
    ReadToken();
    EXPECT_EQ(PrevWord.Kind, TokenKind::syLet);
    EXPECT_EQ(PrevPos.Col, 3);
    EXPECT_EQ(CurWord.Kind, TokenKind::Identifier);
    EXPECT_EQ(CurWord.Nr, 1);
    EXPECT_EQ(checker::base::CurPos.Col, 5);
    EXPECT_EQ(AheadWord.Kind, TokenKind::syBe);
    EXPECT_EQ(AheadPos.Line, 2);
    EXPECT_EQ(AheadPos.Col, 2);
}

TEST_F(ScannerTest, TokenSpellingOfEachClass) {
    Scan("007 x", "func + 1 1\nword O 1 plus\nword D 9 moredirective");
    ASSERT_NE(Scanner, nullptr);
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::Identifier, 1), "007");
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::Identifier, 2), "x");
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::Identifier, 3), "");
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::Numeral, 32767), "32767");
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::syFor, 0), "for");
    // The first entry in reading order with that kind and number.
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::FunctorSymbol, 1), "+");
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::syDirective, 1), "vocabularies");
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::syDirective, 9), "moredirective");
    EXPECT_EQ(Scanner->TokenSpelling(TokenKind::FunctorSymbol, 7), "");
}

TEST_F(ScannerTest, PrfTablesStartWithAZeroEntry) {
    WriteEnv("x", "mode Element 1\nmode Set' 0\nstruct Str 2\npred < 1 1\npred in 1 3");
    StartScanning(Path("art.qov"), Path("env"));
    auto values = [](const checker::base::IntSequence& s) {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < s.count; ++i)
            v.push_back(s.Value(i));
        return v;
    };
    ASSERT_NE(ModeArgCounts, nullptr);
    EXPECT_EQ(values(*ModeArgCounts), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(values(*StructArgCounts), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(values(*PredArgCounts), (std::vector<int32_t>{0, 1, 3}));
    EndScanning(Path("env"));
    EXPECT_EQ(Scanner, nullptr);
    EXPECT_EQ(ModeArgCounts, nullptr);
    EXPECT_EQ(PredArgCounts, nullptr);
}

TEST_F(ScannerTest, ScanningOnlyLeavesThePrfTablesAlone) {
    m_tmp->WriteFile("env.dct", "O1 +\n");
    m_tmp->WriteFile("art.qov", "+");
    StartScanningOnly(Path("art.qov"), Path("env"));  // there is no env.prf
    EXPECT_EQ(ModeArgCounts, nullptr);
    ReadToken();
    EXPECT_EQ(scanner_test::Render(CurWord.Kind, CurWord.Nr, checker::base::CurPos), "O1@1.1");
}

}  // namespace
