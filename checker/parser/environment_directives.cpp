// The environment part's reader with its error recovery, and the description's file form.
#include "checker/parser/environment_directives.h"

#include <vector>

#include "checker/base/article_names.h"
#include "checker/base/console.h"
#include "checker/base/exit_handler.h"
#include "checker/base/file_checks.h"
#include "checker/base/library_environment.h"
#include "checker/base/utilities.h"
#include "checker/parser/token_codes.h"
#include "checker/parser/tokens_collection.h"

namespace checker::parser {

namespace {

constexpr const char* kHiddenArticle = "HIDDEN";

/// Where skipping after an error of the environment part stops.
constexpr TokenSet kDirectiveSkipSet = {
    TokenKind::EOT,
    TokenKind::syDefinition,
    TokenKind::syProof,
    TokenKind::sySemiColon,
    TokenKind::syNow,
    TokenKind::syEnd,
    TokenKind::syDirective,
    TokenKind::syEnviron,
    TokenKind::syBegin,
    TokenKind::syReserve,
    TokenKind::syScheme,
    TokenKind::syTheorem,
    TokenKind::syStruct,
};

/// The state of one ReadEnvironment: `ok` is false from an error reported with skipping until
/// the next directive begins, so that one mistake is reported once.
class EnvironmentReader {
public:
    explicit EnvironmentReader(EnvironmentDescr& description) : m_descr(description) {}

    void Run();

private:
    /// Reports the error once per directive and skips to a token of kDirectiveSkipSet. At an
    /// error token of the scanner its own number is reported at it instead (200 excepted,
    /// which ReadToken reported already).
    void ErrorWithSkip(int code, base::Position at);
    /// Reports the error without skipping, while no error was reported with skipping.
    void ErrorHere(int code);
    /// Reads the ";" that ends a directive, else error 217 one column after the current token.
    void ExpectSemicolon();
    void ReadDirective(DirectiveKind kind);

    EnvironmentDescr& m_descr;
    bool m_ok = true;
};

void EnvironmentReader::ErrorWithSkip(int code, base::Position at) {
    if (!m_ok)
        return;
    m_ok = false;
    if (CurWord.Kind == TokenKind::ErrorSymbol && CurWord.Nr != kLineTooLongError)
        base::ReportError(base::CurPos, CurWord.Nr);
    else
        base::ReportError(at, code);
    while (!kDirectiveSkipSet.Contains(CurWord.Kind))
        ReadToken();
}

void EnvironmentReader::ErrorHere(int code) {
    if (m_ok)
        base::ReportError(base::CurPos, code);
}

void EnvironmentReader::ExpectSemicolon() {
    if (CurWord.Kind == TokenKind::sySemiColon) {
        ReadToken();
        return;
    }
    ErrorWithSkip(kMissingSemicolonError, base::Position{base::CurPos.Line, base::CurPos.Col + 1});
}

void EnvironmentReader::ReadDirective(DirectiveKind kind) {
    ReadToken();
    for (;;) {
        if (CurWord.Kind != TokenKind::Identifier) {
            ErrorWithSkip(kNoArticleNameError, base::CurPos);
        } else {
            const std::string name = Scanner->TokenSpelling(TokenKind::Identifier, CurWord.Nr);
            if (name.size() > kMaxArticleNameLength)
                ErrorHere(kNameTooLongError);
            else if (name != base::UpperCase(name))
                ErrorHere(kNameNotUpperCaseError);
            else if (!m_descr.Insert(kind, name, base::CurPos))
                ErrorHere(kArticleNamedTwiceError);
            // A refused name is read past too, so that the names after it are still read.
            ReadToken();
        }
        if (CurWord.Kind != TokenKind::syComma)
            break;
        ReadToken();
    }
    ExpectSemicolon();
}

void EnvironmentReader::Run() {
    if (CurWord.Kind == TokenKind::syEnviron)
        ReadToken();
    else
        ErrorHere(kMissingEnvironError);
    m_descr.Reset();
    while (CurWord.Kind != TokenKind::syBegin) {
        m_ok = true;
        base::ProgressHook(base::CurPos.Line, base::ErrorCount);
        switch (CurWord.Kind) {
            case TokenKind::EOT:
                return;
            case TokenKind::syDefinition:
            case TokenKind::syProof:
            case TokenKind::syNow:
            case TokenKind::syReserve:
            case TokenKind::syScheme:
            case TokenKind::syTheorem:
            case TokenKind::syStruct:
                ErrorWithSkip(kTextBeforeBeginError, base::CurPos);
                return;
            case TokenKind::syEnd:
                ReadToken();
                ErrorWithSkip(kEndInEnvironmentError, PrevPos);
                break;
            case TokenKind::syEnviron:
                ReadToken();
                ErrorWithSkip(kSecondEnvironError, PrevPos);
                break;
            default:
                // A directive word whose number names no kind is no directive.
                if (CurWord.Kind == TokenKind::syDirective && CurWord.Nr >= 1 &&
                    CurWord.Nr <= kDirectiveKindCount) {
                    ReadDirective(static_cast<DirectiveKind>(CurWord.Nr - 1));
                    break;
                }
                ErrorWithSkip(kNoDirectiveError, base::CurPos);
                m_ok = true;
                ExpectSemicolon();
                break;
        }
    }
}

/// The next line of a description file; a file that ends early ends the run.
std::string_view NextLine(const std::vector<std::string_view>& lines, size_t& next) {
    if (next >= lines.size())
        base::RunError(kPrfShortError);
    return lines[next++];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// EnvironmentDescr

EnvironmentDescr::EnvironmentDescr() {
    Reset();
}

EnvironmentDescr::EnvironmentDescr(EmptyTag) {}

EnvironmentDescr::EnvironmentDescr(const std::string& fileName) {
    base::CheckFileCanOpen(fileName);
    const std::string text = ReadTextFile(fileName);
    const std::vector<std::string_view> lines = SplitTextLines(text);
    size_t next = 0;
    for (int k = 0; k < kDirectiveKindCount; ++k) {
        size_t pos = 0;
        const int32_t n = ReadNumberField(NextLine(lines, next), pos);
        if (n < 0)
            base::RunError(kInvalidNumericFormat);
        for (int32_t i = 0; i < n; ++i) {
            const std::string_view name = NextLine(lines, next);
            const std::string_view where = NextLine(lines, next);
            size_t p = 0;
            base::Position at;
            at.Line = ReadNumberField(where, p);
            at.Col = ReadNumberField(where, p);
            Insert(static_cast<DirectiveKind>(k), name, at);
        }
    }
}

EnvironmentDescr::~EnvironmentDescr() = default;

bool EnvironmentDescr::Insert(DirectiveKind kind, std::string_view name, base::Position at) {
    base::MSortedStrList& list = List(kind);
    if (list.IndexOfStr(std::string(name)) >= 0)
        return false;
    list.Insert(std::make_unique<ImpArticleId>(std::string(name), at));
    return true;
}

void EnvironmentDescr::Reset() {
    for (base::MSortedStrList& list : m_lists)
        list.FreeAll();
    const base::Position first{1, 1};
    for (DirectiveKind k : {DirectiveKind::syVocabularies,
                            DirectiveKind::syNotations,
                            DirectiveKind::syConstructors,
                            DirectiveKind::syRequirements})
        Insert(k, kHiddenArticle, first);
}

void EnvironmentDescr::StoreToFile(const std::string& fileName) const {
    std::string out;
    for (const base::MSortedStrList& list : m_lists) {
        out += std::to_string(list.count) + "\n";
        for (int32_t i = 0; i < list.count; ++i) {
            const auto* id = static_cast<const ImpArticleId*>(list.At(i));
            out += id->str + "\n";
            out += std::to_string(id->pos.Line) + " " + std::to_string(id->pos.Col) + " \n";
        }
    }
    WriteTextFileOrFail(fileName, out);
}

// ---------------------------------------------------------------------------------------------
// AccScannObj and the reader

AccScannObj::AccScannObj(const std::string& articleFile, const std::string& dictionaryName)
    : MScannObj(DeferFirstToken{}, articleFile, dictionaryName) {
    GetToken();
}

AccScannObj::~AccScannObj() = default;

bool AccScannObj::IsIdentChar(unsigned char c) const {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

void ReadEnvironment(EnvironmentDescr& description) {
    const std::string article = base::ArticleName + base::ArticleExt;
    base::CheckFileCanOpen(base::LibDir + "qovar.dct");
    base::CheckFileCanOpen(article);
    Scanner = std::make_unique<AccScannObj>(article, base::LibDir + "qovar");
    InitLookAhead();
    ReadToken();
    EnvironmentReader(description).Run();
    DisposeScanner();
}

}  // namespace checker::parser
