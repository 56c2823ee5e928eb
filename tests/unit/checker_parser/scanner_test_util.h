// A scratch-directory fixture for the scanner tests: writes a vocabulary's environment files and
// an article, scans it through the module-level token state, and renders the tokens compactly
// ("I1@1.4" for identifier 1 at line 1, column 4; "syFor@1.8"; "?202@1.30"; "EOT@2.1").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/options.h"
#include "checker/parser/scanner.h"
#include "checker/parser/token_codes.h"
#include "tests/fixtures_gen/lexical_fixtures.h"
#include "tests/support/temp_dir.h"

namespace scanner_test {

/// The name of a token: a vocabulary or scanner letter with its number ("I1", "N0", "O2",
/// "?202"), else the code's name with the number when it is not 0 ("syFor", "syDirective1").
inline std::string TokenName(checker::parser::TokenKind kind, int32_t nr) {
    const auto code = static_cast<uint8_t>(kind);
    if ((code >= 'A' && code <= 'Z') || kind == checker::parser::TokenKind::ErrorSymbol)
        return std::string(1, static_cast<char>(code)) + std::to_string(nr);
    std::string name = checker::parser::TokenCodeName(kind);
    return nr != 0 ? name + std::to_string(nr) : name;
}

inline std::string Render(checker::parser::TokenKind kind, int32_t nr, checker::base::Position p) {
    return TokenName(kind, nr) + "@" + std::to_string(p.Line) + "." + std::to_string(p.Col);
}

/// Errors reported while a test runs, as "code@line.col".
inline std::vector<std::string>& ReportedErrors() {
    static std::vector<std::string> errors;
    return errors;
}

inline void RecordError(checker::base::Position pos, int code) {
    ReportedErrors().push_back(std::to_string(code) + "@" + std::to_string(pos.Line) + "." +
                               std::to_string(pos.Col));
}

/// A scratch directory, the error hook recording into ReportedErrors, and LongLines restored.
class ScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tmp = std::make_unique<tests::support::TempDir>("qovscan");
        ASSERT_FALSE(m_tmp->Dir().empty());
        m_savedHook = checker::base::ErrorHook;
        m_savedLongLines = checker::base::LongLines;
        checker::base::ErrorHook = RecordError;
        ReportedErrors().clear();
        checker::parser::InitScanner();
    }

    void TearDown() override {
        checker::parser::DoneScanner();
        checker::base::ErrorHook = m_savedHook;
        checker::base::LongLines = m_savedLongLines;
        m_tmp.reset();
    }

    std::string Path(const std::string& name) const { return m_tmp->Path(name); }

    /// Writes the vocabulary's ".dct", ".prf" and ".frm" as "<dir>/env.*" and the article as
    /// "<dir>/art.qov".
    void WriteEnv(const std::string& article, const std::string& vocabulary = "") {
        tests::fixtures::VocabularyFixture(vocabulary).WriteFiles(Path("env"));
        m_tmp->WriteFile("art.qov", article);
    }

    /// Scans the article with ReadToken up to and including EOT; every token rendered.
    std::vector<std::string> ScanAll() {
        using namespace checker::parser;
        StartScanning(Path("art.qov"), Path("env"));
        std::vector<std::string> out;
        for (int guard = 0; guard < 100000; ++guard) {
            ReadTokenProc();
            out.push_back(Render(CurWord.Kind, CurWord.Nr, checker::base::CurPos));
            if (CurWord.Kind == TokenKind::EOT)
                break;
        }
        return out;
    }

    /// WriteEnv, then ScanAll.
    std::vector<std::string> Scan(const std::string& article, const std::string& vocabulary = "") {
        WriteEnv(article, vocabulary);
        return ScanAll();
    }

    std::unique_ptr<tests::support::TempDir> m_tmp;

private:
    checker::base::ErrorHookProc m_savedHook = nullptr;
    bool m_savedLongLines = false;
};

}  // namespace scanner_test
