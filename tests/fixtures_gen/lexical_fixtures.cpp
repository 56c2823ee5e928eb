// The standard test dictionary and the writers of ".dct", ".prf" and ".frm" fixtures.
#include "tests/fixtures_gen/lexical_fixtures.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "checker/base/formats.h"
#include "checker/base/int_containers.h"

namespace tests::fixtures {

using checker::parser::TokenKind;

namespace {

// Builds the lexical files of a test article from a fixed word table and a line-by-line
// description of further symbols. The VocabularyFixture constructor passes each line to AddLine,
// which numbers the symbols and collects words, formats, priorities and argument counts in member
// tables. Dct, Prf and WriteFrm only read these tables, and WriteFiles writes all three results
// under one base path. The order of the lines matters: symbols are numbered as they come, and the
// aggregate or forgetful functor of a structure must follow it. A malformed line throws
// std::invalid_argument, a text file that cannot be written std::runtime_error.
std::vector<DictWord> MakeStandardWords() {
    using K = TokenKind;
    // Number 0 marks words that their kind alone identifies. Where several words share a kind the
    // number tells them apart, as with "def" (1) and "sch" (2).
    std::vector<DictWord> w = {
        {K::syFrom, 0, "from"},
        {K::syIdentify, 0, "identify"},
        {K::syThesis, 0, "thesis"},
        {K::syContradiction, 0, "contradiction"},
        {K::syAmpersand, 0, "&"},
        {K::syBy, 0, "by"},
        {K::syLeftParent, 0, "("},
        {K::syRightParent, 0, ")"},
        {K::syRegistration, 0, "registration"},
        {K::syDefinition, 0, "definition"},
        {K::syComma, 0, ","},
        {K::syNotation, 0, "notation"},
        {K::syThreeDots, 0, "..."},
        {K::syProof, 0, "proof"},
        {K::syColon, 0, ":"},
        {K::sySemiColon, 0, ";"},
        {K::syNow, 0, "now"},
        {K::syEquality, 0, "="},
        {K::syEnd, 0, "end"},
        {K::syAtProof, 0, "@proof"},
        {K::syLeftBracket, 0, "["},
        {K::syRigthBracket, 0, "]"},
        {K::syAccording, 0, "according"},
        {K::syEquals, 0, "equals"},
        {K::syWith, 0, "with"},
        {K::syWrt, 0, "wrt"},
        {K::sySection, 0, "section"},
        {K::syTo, 0, "to"},
        {K::syWhen, 0, "when"},
        {K::syLeftBrace, 0, "{"},
        {K::syRightBrace, 0, "}"},
        {K::syCorrectness, 0, "correctness"},
        {K::syIf, 0, "if"},
        {K::syIs, 0, "is"},
        {K::syOtherwise, 0, "otherwise"},
        {K::syEx, 0, "ex"},
        {K::syFor, 0, "for"},
        {K::syDefine, 0, "define"},
        {K::syBeing, 0, "being"},
        {K::syOver, 0, "over"},
        {K::syCanceled, 0, "canceled"},
        {K::syOr, 0, "or"},
        {K::syWhere, 0, "where"},
        {K::syNon, 0, "non"},
        {K::syNot, 0, "not"},
        {K::syCluster, 0, "cluster"},
        {K::syAttr, 0, "attr"},
        {K::syStructLeftBracket, 0, "(#"},
        {K::syStructRightBracket, 0, "#)"},
        {K::syEnviron, 0, "environ"},
        {K::syBegin, 0, "begin"},
        {K::syHence, 0, "hence"},
        {K::syHereby, 0, "hereby"},
        {K::syThen, 0, "then"},
        {K::syIterativeEquality, 0, ".="},
        {K::sySynonym, 0, "synonym"},
        {K::syAntonym, 0, "antonym"},
        {K::syLet, 0, "let"},
        {K::syTake, 0, "take"},
        {K::syAssume, 0, "assume"},
        {K::syThus, 0, "thus"},
        {K::syGiven, 0, "given"},
        {K::sySuppose, 0, "suppose"},
        {K::syConsider, 0, "consider"},
        {K::syArrow, 0, "->"},
        {K::syAs, 0, "as"},
        {K::syQua, 0, "qua"},
        {K::syBe, 0, "be"},
        {K::syReserve, 0, "reserve"},
        {K::sySet, 0, "set"},
        {K::sySelector, 0, "selector"},
        {K::syCases, 0, "cases"},
        {K::syPer, 0, "per"},
        {K::syScheme, 0, "scheme"},
        {K::syRedefine, 0, "redefine"},
        {K::syReconsider, 0, "reconsider"},
        {K::syCase, 0, "case"},
        {K::syPrefix, 0, "prefix"},
        {K::syThe, 0, "the"},
        {K::syIt, 0, "it"},
        {K::syTheorem, 0, "theorem"},
        {K::syStruct, 0, "struct"},
        {K::syExactly, 0, "exactly"},
        {K::syMode, 0, "mode"},
        {K::syIff, 0, "iff"},
        {K::syFunc, 0, "func"},
        {K::syPred, 0, "pred"},
        {K::syImplies, 0, "implies"},
        {K::sySt, 0, "st"},
        {K::syHolds, 0, "holds"},
        {K::syProvided, 0, "provided"},
        {K::syMeans, 0, "means"},
        {K::syOf, 0, "of"},
        {K::syDefpred, 0, "defpred"},
        {K::syDeffunc, 0, "deffunc"},
        {K::sySuch, 0, "such"},
        {K::syThat, 0, "that"},
        {K::syAggregate, 0, "aggregate"},
        {K::syAnd, 0, "and"},
        {K::syReferenceKind, 1, "def"},
        {K::syReferenceKind, 2, "sch"},
    };
    // The position in the array gives the number, from "vocabularies" as 1 to "requirements" as 8,
    // so reordering the words renumbers them.
    const char* directives[] = {"vocabularies",
                                "notations",
                                "definitions",
                                "theorems",
                                "schemes",
                                "registrations",
                                "constructors",
                                "requirements"};
    // The bound repeats the length of the array by hand, as in the two loops below: a word added
    // to an array is left out until its bound is raised too.
    for (int i = 0; i < 8; ++i)
        w.push_back({K::syDirective, i + 1, directives[i]});
    // Numbered as the properties of constructors (1 to 12) and the correctness conditions
    // (1 to 5) are numbered.
    const char* properties[] = {"symmetry",
                                "reflexivity",
                                "irreflexivity",
                                "associativity",
                                "transitivity",
                                "commutativity",
                                "connectedness",
                                "antisymmetry",
                                "idempotence",
                                "involutiveness",
                                "projectivity",
                                "abstractness"};
    for (int i = 0; i < 12; ++i)
        w.push_back({K::syProperty, i + 1, properties[i]});
    const char* conditions[] = {
        "coherence", "compatibility", "consistency", "existence", "uniqueness"};
    for (int i = 0; i < 5; ++i)
        w.push_back({K::syCorrectnessCondition, i + 1, conditions[i]});
    // Here the number is also part of the text: "$1" has number 1 and "$10" number 10.
    for (int i = 1; i <= 10; ++i)
        w.push_back({K::syDollarSign, i, "$" + std::to_string(i)});
    return w;
}

/// The blank-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view line) {
    // The fields are views into the line, so they are valid only as long as the text behind it.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        // Blanks at the end of the line leave i and j both at its size; without this test they
        // would add an empty field. Callers rely on fields never being empty when they look at the
        // first character.
        if (j > i)
            out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Reads a decimal number with an optional leading minus: "-3" starts at index 1, collects 3 and
// returns -3. Any other character, a plus sign included, throws. The line is used only for the
// message about an empty field, which "#" followed by nothing would give.
int32_t Number(std::string_view field, std::string_view line) {
    if (field.empty())
        throw std::invalid_argument("vocabulary description: missing number in '" +
                                    std::string(line) + "'");
    int32_t v = 0;
    bool negative = field[0] == '-';
    for (size_t i = negative ? 1 : 0; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            throw std::invalid_argument("vocabulary description: bad number '" +
                                        std::string(field) + "'");
        v = v * 10 + (field[i] - '0');
    }
    return negative ? -v : v;
}

}  // namespace

// Built on the first call and shared by all later ones, so the reference stays valid until the
// program ends.
const std::vector<DictWord>& StandardWords() {
    static const std::vector<DictWord> words = MakeStandardWords();
    return words;
}

// Each word becomes one line: the kind as a single raw byte, the number in decimal, a blank and
// the text. A word of kind 'M' with number 2 and text "set" gives "M2 set".
std::string DctText(const std::vector<DictWord>& words) {
    std::string out;
    for (const DictWord& w : words) {
        out.push_back(static_cast<char>(w.kind));
        out += std::to_string(w.nr);
        out.push_back(' ');
        out += w.text;
        out.push_back('\n');
    }
    return out;
}

VocabularyFixture::VocabularyFixture(std::string_view description) {
    size_t start = 0;
    // With "a\nb" (size 3) the lines start at 0 and 2, and start then becomes 4, which ends the
    // loop. The "<=" also admits the empty line after a final newline, which the test below skips.
    while (start <= description.size()) {
        size_t end = description.find('\n', start);
        if (end == std::string_view::npos)
            end = description.size();
        const std::string_view line = description.substr(start, end - start);
        const std::vector<std::string_view> f = Fields(line);
        // The empty test must come first, as a blank line has no f[0]. Only a '#' that opens the
        // first field makes a comment line, so the "#<code>" kinds of "word" lines are not
        // affected.
        if (!f.empty() && f[0][0] != '#')
            AddLine(line);
        start = end + 1;
    }
}

// Every kind has its own counter, so numbers of different kinds do not influence each other.
// "word" lines bring their own number and leave the counters as they are.
int32_t VocabularyFixture::NextNumber(TokenKind kind) {
    return ++m_counts[static_cast<uint8_t>(kind)];
}

// Handles one line: the first field selects the kind of entry, and the rest are checked and stored
// in the member tables.
void VocabularyFixture::AddLine(std::string_view line) {
    const std::vector<std::string_view> f = Fields(line);
    if (f.empty())
        return;
    const std::string_view what = f[0];
    // The count includes the keyword: need(3) asks for the keyword and two more fields.
    auto need = [&](size_t n) {
        if (f.size() != n)
            throw std::invalid_argument("vocabulary description: wrong number of fields in '" +
                                        std::string(line) + "'");
    };
    auto add = [&](TokenKind kind, std::string_view text) {
        const int32_t nr = NextNumber(kind);
        m_words.push_back({kind, nr, std::string(text)});
        return nr;
    };
    if (what == "mode" || what == "struct" || what == "attr" || what == "sel") {
        need(3);
        // Read before add is called, so a bad number throws before the symbol is numbered or
        // stored.
        const int32_t args = Number(f[2], line);
        const TokenKind kind = what == "mode"     ? TokenKind::ModeSymbol
                               : what == "struct" ? TokenKind::StructureSymbol
                               : what == "attr"   ? TokenKind::AttributeSymbol
                                                  : TokenKind::SelectorSymbol;
        const int32_t nr = add(kind, f[1]);
        // A structure's own format is its mode's, "L"; "G" is the format of its aggregate.
        const char formatKind = what == "struct" ? 'L' : static_cast<char>(kind);
        m_formats.push_back({formatKind, nr, args, 0, 0});
        // Only modes and structures add a count for the ".prf" here; attributes and selectors have
        // just a word and a format.
        if (what == "mode")
            m_modeArgs.push_back(args);
        if (what == "struct")
            m_structArgs.push_back(args);
    } else if (what == "pred" || what == "func") {
        // A "func" line may have a fifth field, its priority; every other line of this branch
        // needs exactly four.
        if (what != "func" || f.size() != 5)
            need(4);
        const int32_t left = Number(f[2], line);
        const int32_t right = Number(f[3], line);
        const TokenKind kind =
            what == "pred" ? TokenKind::PredicateSymbol : TokenKind::FunctorSymbol;
        const int32_t nr = add(kind, f[1]);
        // The description gives left before right, but the format holds the right count first, in
        // args. "func + 1 2" is stored with args 2 and left 1.
        m_formats.push_back({static_cast<char>(kind), nr, right, left, 0});
        // Only the count of right arguments goes into the ".prf" table.
        if (what == "pred")
            m_predArgs.push_back(right);
        // Reached with five fields only by "func": "func + 1 1 32" stores value 32 for kind 'O'
        // and the number just given to "+".
        if (f.size() == 5)
            m_priorities.push_back({'O', nr, Number(f[4], line)});
    } else if (what == "aggr" || what == "forget") {
        // The aggregate and the forgetful functor of a structure described before: formats of
        // its symbol, no word of their own.
        need(what == "aggr" ? 3 : 2);
        // 0 means not found. The search does not stop at a match, so if a name occurs twice the
        // structure described last is taken.
        int32_t nr = 0;
        for (const DictWord& w : m_words)
            if (w.kind == TokenKind::StructureSymbol && w.text == f[1])
                nr = w.nr;
        if (nr == 0)
            throw std::invalid_argument("vocabulary description: no structure '" +
                                        std::string(f[1]) + "' before '" + std::string(line) +
                                        "'");
        // The forgetful functor takes one argument, so its line has no count.
        const int32_t args = what == "aggr" ? Number(f[2], line) : 1;
        m_formats.push_back({what == "aggr" ? 'G' : 'J', nr, args, 0, 0});
    } else if (what == "bracket") {
        need(4);
        // The two brackets are symbols of different kinds with separate counters, so their numbers
        // can differ. The format therefore keeps both, the left one as its symbol and the right
        // one in the last field.
        const int32_t leftNr = add(TokenKind::LeftFunctorBracketSymbol, f[1]);
        const int32_t rightNr = add(TokenKind::RightFunctorBracketSymbol, f[2]);
        m_formats.push_back({'K', leftNr, Number(f[3], line), 0, rightNr});
    } else if (what == "article") {
        need(2);
        add(TokenKind::QAXIdentifier, f[1]);
    } else if (what == "priority") {
        // Gives a priority to any kind letter and symbol number, without checking that the symbol
        // has been described. "priority O 1 32" stores the same entry as a fifth field of 32 on
        // the line of functor 1.
        need(4);
        if (f[1].size() != 1)
            throw std::invalid_argument("vocabulary description: a kind is one letter in '" +
                                        std::string(line) + "'");
        m_priorities.push_back({f[1][0], Number(f[2], line), Number(f[3], line)});
    } else if (what == "word") {
        // Adds a word with the kind and number as written and no format, with an optional argument
        // count as fifth field.
        if (f.size() != 5)
            need(4);
        const std::string_view kn = f[1];
        uint8_t code = static_cast<uint8_t>(kn[0]);
        // A single character is its own code, while a longer kind must be '#' and a decimal code:
        // "#65" means the same as "A".
        if (kn.size() > 1) {
            if (kn[0] != '#')
                throw std::invalid_argument(
                    "vocabulary description: a kind is one letter or "
                    "#<code> in '" +
                    std::string(line) + "'");
            const int32_t n = Number(kn.substr(1), line);
            // Checked before the cast, which would otherwise turn 256 into 0 without notice.
            if (n < 0 || n > 255)
                throw std::invalid_argument("vocabulary description: no byte code in '" +
                                            std::string(line) + "'");
            code = static_cast<uint8_t>(n);
        }
        m_words.push_back({static_cast<TokenKind>(code), Number(f[2], line), std::string(f[3])});
        if (f.size() == 5) {
            // A mode, structure or predicate symbol without a format still has its argument
            // count in the ".prf".
            const int32_t args = Number(f[4], line);
            // The count is appended with no symbol number beside it, so its place in the ".prf"
            // follows from the order of the lines alone.
            if (code == 'M')
                m_modeArgs.push_back(args);
            else if (code == 'G')
                m_structArgs.push_back(args);
            else if (code == 'R')
                m_predArgs.push_back(args);
            else
                throw std::invalid_argument(
                    "vocabulary description: an argument count belongs to M, G or R in '" +
                    std::string(line) + "'");
        }
    } else {
        throw std::invalid_argument("vocabulary description: unknown item '" + std::string(what) +
                                    "'");
    }
}

std::string VocabularyFixture::Dct() const {
    // The standard words come first, then the fixture's own in the order of their lines.
    return DctText(StandardWords()) + DctText(m_words);
}

std::string VocabularyFixture::Prf() const {
    // The first line holds the three table sizes, and the counts follow one per line in the same
    // order. Mode counts 0 and 1, no structures and one predicate count 2 give the lines "2 0 1",
    // "0", "1" and "2".
    std::string out = std::to_string(m_modeArgs.size()) + " " +
                      std::to_string(m_structArgs.size()) + " " +
                      std::to_string(m_predArgs.size()) + "\n";
    for (const auto* table : {&m_modeArgs, &m_structArgs, &m_predArgs})
        for (int32_t n : *table)
            out += std::to_string(n) + "\n";
    return out;
}

void VocabularyFixture::WriteFrm(const std::string& fileName) const {
    namespace base = checker::base;
    base::FormatsList list(100);
    for (const FormatSpec& f : m_formats) {
        // Counts are narrowed to a byte here, so a description has to keep them between 0 and 255.
        const auto args = static_cast<uint8_t>(f.args);
        const auto left = static_cast<uint8_t>(f.left);
        switch (f.kind) {
            case 'O':
                list.CollectFuncFormat(f.symbol, left, args);
                break;
            case 'R':
                list.CollectPredFormat(f.symbol, left, args);
                break;
            // For brackets, right is the number of the closing symbol and not an argument count,
            // and args counts what stands between the two.
            case 'K':
                list.CollectBracketFormat(f.symbol, f.right, args, 0, 0);
                break;
            default:
                // Takes the kinds with arguments on one side only, among them 'L', 'G' and 'J';
                // the kind is passed on because it is not implied by the call.
                list.CollectPrefixFormat(f.kind, f.symbol, args);
                break;
        }
    }
    // The writer writes the module's priorities: for the file they are the fixture's own.
    std::unique_ptr<base::BinIntFunc> own;
    // Without priorities own stays null, and the file is then written with no priority table set
    // at all.
    if (!m_priorities.empty()) {
        own = std::make_unique<base::BinIntFunc>(10);
        for (const Priority& p : m_priorities)
            own->Assign(static_cast<unsigned char>(p.kind), p.symbol, p.value);
    }
    std::swap(own, base::SymbolPriorities);
    list.StoreXML(fileName);
    // The second swap puts the module's own table back. Without it later code would see the
    // fixture's priorities, and the former table would be destroyed together with own.
    std::swap(own, base::SymbolPriorities);
}

// The base is a path without extension; existing files of these names are overwritten.
void VocabularyFixture::WriteFiles(const std::string& base) const {
    WriteTextFile(base + ".dct", Dct());
    WriteTextFile(base + ".prf", Prf());
    WriteFrm(base + ".frm");
}

// Binary mode keeps each newline a single byte on every platform, so the text reaches the file
// unchanged. An empty text is no error: zero bytes written equals its size.
void WriteTextFile(const std::string& path, std::string_view text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its result counts too, since buffered data may fail to reach the disk only at this point.
    if (std::fclose(f) != 0 || !ok)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace tests::fixtures
