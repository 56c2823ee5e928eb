// The parser tests' fixture: writes an environment and an article, parses the article with
// recording hook objects, and gives the errors reported ("code@line.col") and a trace of the
// items and blocks opened and closed, with every proposition's formula rendered from the hook
// calls ("(P & ~P)", "A[P > P]"), so that the tests see what the parser read.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "checker/base/console.h"
#include "checker/base/errors.h"
#include "checker/parser/parser.h"
#include "checker/parser/scanner.h"
#include "checker/parser/syntax_errors.h"
#include "checker/parser/syntax_objects.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/temp_dir.h"

namespace parser_test {

using checker::parser::TokenKind;

/// The environment of most parser tests: "=" (the first predicate, .prf entry 1), "in" and
/// "c=" with one argument on each side, "R2" with two right arguments, a mode "Element" of one
/// argument, a mode "Mode0" of none, a structure "Struct" over one, a functor "+", an attribute
/// "empty", a selector "carrier", brackets "[:" ":]" and the article "ABC".
inline constexpr const char* kTestVocabulary =
    "pred = 1 1\n"
    "pred in 1 1\n"
    "pred c= 1 1\n"
    "pred R2 1 2\n"
    "mode Element 1\n"
    "mode Mode0 0\n"
    "struct Struct 1\n"
    "func + 1 1\n"
    "attr empty 1\n"
    "sel carrier 1\n"
    "bracket [: :] 2\n"
    "article ABC\n";

/// What a parse left: the trace of the recording objects and the reported errors.
struct Recording {
    std::vector<std::string> trace;
    std::vector<std::string> errors;
    /// The text rendered by the last subexpression killed.
    std::string lastKilled;
};

inline Recording& Rec() {
    static Recording r;
    return r;
}

inline void RecordError(checker::base::Position pos, int code) {
    Rec().errors.push_back(std::to_string(code) + "@" + std::to_string(pos.Line) + "." +
                           std::to_string(pos.Col));
}

/// A subexpression that renders the formula it reads: atomic formulas "P", "S" (private),
/// "is" (attributive or qualifying), "thesis", "contradiction", "?" (incorrect); "~X", "(X & Y)",
/// "(X | Y)", "(X > Y)" (implies), "(X = Y)" (iff), "A[X]", "A[R: X]" (restricted), "E[X]".
class RecSubexp : public checker::parser::SubexpObj {
public:
    ~RecSubexp() override { Rec().lastKilled = m_text; }

    void FinishPredicativeFormula() override { m_text = "P"; }

    void FinishPrivPredFormula() override { m_text = "S"; }

    void FinishAttributiveFormula() override { m_text = "is"; }

    void FinishQualifyingFormula() override { m_text = "is"; }

    void ProcessThesis() override { m_text = "thesis"; }

    void ProcessContradiction() override { m_text = "contradiction"; }

    void InsertIncorrectFormula() override { m_text = "?"; }

    void InsertIncorrectPredicate() override { m_text = "?"; }

    void FinishNegatedFormula() override { m_text = "~" + Rec().lastKilled; }

    void ProcessBinaryConnective() override {
        m_left = m_text;
        switch (checker::parser::CurTok()) {
            case TokenKind::syAmpersand:
                m_op = " & ";
                break;
            case TokenKind::syOr:
                m_op = " | ";
                break;
            case TokenKind::syImplies:
                m_op = " > ";
                break;
            default:
                m_op = " = ";
                break;
        }
    }

    void FinishBinaryFormula() override { m_text = "(" + m_left + m_op + Rec().lastKilled + ")"; }

    void FinishRestriction() override { m_restriction = Rec().lastKilled + ": "; }

    void FinishUniversalFormula() override {
        m_text = "A[" + m_restriction + Rec().lastKilled + "]";
    }

    void FinishExistentialFormula() override { m_text = "E[" + Rec().lastKilled + "]"; }

private:
    std::string m_text;
    std::string m_left;
    std::string m_op;
    std::string m_restriction;
};

class RecExpression : public checker::parser::ExpressionObj {
public:
    using ExpressionObj::ExpressionObj;

    void CreateSubexpression() override {
        checker::parser::MakeCurrentSubexpression(std::make_unique<RecSubexp>());
    }
};

/// An item that traces its kind when created ("item 3") and killed ("~item 3"), each
/// proposition's formula ("prop (P & P)") and a few hooks whose order the tests check.
class RecItem : public checker::parser::ItemObj {
public:
    explicit RecItem(checker::parser::ItemKind aKind) : ItemObj(aKind) {
        Rec().trace.push_back("item " + std::to_string(kind));
    }

    ~RecItem() override { Rec().trace.push_back("~item " + std::to_string(kind)); }

    void CreateExpression(checker::parser::ExpKind aKind) override {
        checker::parser::MakeCurrentExpression(std::make_unique<RecExpression>(aKind));
    }

    void FinishProposition() override { Rec().trace.push_back("prop " + Rec().lastKilled); }

    void FinishDefiniens() override { Rec().trace.push_back("definiens"); }

    void FinishCorrectnessConditions() override { Rec().trace.push_back("conditions"); }
};

/// A block that creates recording items and blocks and traces itself like RecItem.
class RecBlock : public checker::parser::BlockObj {
public:
    explicit RecBlock(checker::parser::BlockKind aKind) : BlockObj(aKind) {
        Rec().trace.push_back("block " + std::to_string(kind));
    }

    ~RecBlock() override { Rec().trace.push_back("~block " + std::to_string(kind)); }

    void CreateItem(checker::parser::ItemKind aKind) override {
        checker::parser::MakeCurrentItem(std::make_unique<RecItem>(aKind));
    }

    void CreateBlock(checker::parser::BlockKind aKind) override {
        checker::parser::MakeCurrentBlock(std::make_unique<RecBlock>(aKind));
    }

    void ProcessBegin() override { Rec().trace.push_back("begin"); }

    void ProcessRedefine() override { Rec().trace.push_back("redefine"); }

    void FinishDefinition() override { Rec().trace.push_back("definition end"); }
};

/// A row of an error table: a text, parsed after "environ" and "begin" (its first line is line
/// 3), and the errors it gives.
struct ErrorCase {
    const char* name;
    const char* text;
    std::vector<std::string> errors;
};

/// A scratch directory with the environment "env" and the error hook recording.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tmp = std::make_unique<tests::support::TempDir>("qovparse");
        ASSERT_FALSE(m_tmp->Dir().empty());
        m_savedHook = checker::base::ErrorHook;
        checker::base::ErrorHook = RecordError;
        checker::parser::InitScanner();
        Rec() = Recording{};
    }

    void TearDown() override {
        checker::parser::DoneScanner();
        checker::base::ErrorHook = m_savedHook;
        m_tmp.reset();
    }

    /// Parses "environ begin" followed by the text, in the environment of kTestVocabulary (or
    /// the given one), with a recording main block; the main block's kill ends the trace.
    const Recording& Parse(const std::string& text, const char* vocabulary = kTestVocabulary) {
        return ParseArticle("environ\nbegin\n" + text, vocabulary);
    }

    /// As Parse for a whole article.
    const Recording& ParseArticle(const std::string& article,
                                  const char* vocabulary = kTestVocabulary) {
        using namespace checker::parser;
        tests::fixtures::VocabularyFixture(vocabulary).WriteFiles(m_tmp->Path("env"));
        m_tmp->WriteFile("art.qov", article);
        Rec() = Recording{};
        StartScanning(m_tmp->Path("art.qov"), m_tmp->Path("env"));
        // The current token of an earlier parse would be read as this text's first.
        CurWord = Token{};
        MakeCurrentBlock(std::make_unique<RecBlock>(blMain));
        ParseText();
        EXPECT_EQ(gBlockPtr, nullptr) << "the main block was not killed";
        EXPECT_EQ(gItemPtr, nullptr) << "an item was left open";
        EXPECT_EQ(gSubexpPtr, nullptr) << "a subexpression was left open";
        EXPECT_EQ(NestingGuard::Depth(), 0);
        DisposeScanner();
        return Rec();
    }

    /// Parses each text of the error table, with a line end after it, and expects its errors.
    template <std::size_t N>
    void ExpectErrors(const ErrorCase (&cases)[N]) {
        for (const ErrorCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Parse(std::string(c.text) + "\n").errors, c.errors);
        }
    }

    /// The propositions of the last parse, in order ("prop " stripped).
    static std::vector<std::string> Propositions() {
        std::vector<std::string> out;
        for (const std::string& t : Rec().trace)
            if (t.rfind("prop ", 0) == 0)
                out.push_back(t.substr(5));
        return out;
    }

    std::unique_ptr<tests::support::TempDir> m_tmp;

private:
    checker::base::ErrorHookProc m_savedHook = nullptr;
};

}  // namespace parser_test
