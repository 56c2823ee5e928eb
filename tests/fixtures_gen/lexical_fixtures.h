// The lexical part of the tests' fixture generator: the standard test dictionary with every
// reserved word and punctuation mark of the language, and an environment's vocabulary written
// as ".dct", ".prf" and ".frm" files from a short readable description, so that tests can scan
// and parse articles that read naturally.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/parser/token_codes.h"

namespace tests::fixtures {

/// One dictionary entry.
struct DictWord {
    checker::parser::TokenKind kind;
    int32_t nr;
    std::string text;
};

/// The language's words with their test spellings: "environ" (176), "begin" (178), "theorem"
/// (236), "for" (157), "holds" (245), ";", ":", the directive words (kind D, numbers 1-8:
/// vocabularies, notations, definitions, theorems, schemes, registrations, constructors,
/// requirements), the properties (X) and correctness conditions (Y) by their numbers, the
/// placeholders "$1" to "$10" (Z), and "def" (Q 1) and "sch" (Q 2). The full list is in the
/// folder's README.
const std::vector<DictWord>& StandardWords();

/// The ".dct" text of a list of words, one "<kind byte><nr> <text>" line each.
std::string DctText(const std::vector<DictWord>& words);

/// One format of the ".frm" file: kind letter, symbol, and the argument counts (for K the
/// right bracket symbol and the arguments between the brackets).
struct FormatSpec {
    char kind;
    int32_t symbol;
    int32_t args = 0;   ///< prefix kinds: the arguments; O, R: right of the symbol; K: inside
    int32_t left = 0;   ///< O, R: arguments left of the symbol
    int32_t right = 0;  ///< K: the right bracket symbol
};

/// An environment's vocabulary, read from a description of one symbol per line, fields
/// separated by blanks (a line whose first field begins with '#' is a comment):
///   mode Element 1       M symbol, 1 argument after "of" (.prf), format M 1
///   struct Struct 1      G symbol, 1 argument after "over" (.prf), format G 1
///   pred < 1 1           R symbol, format R with 1 left and 1 right argument (.prf: right)
///   func + 1 1           O symbol, format O with 1 left and 1 right argument
///   func * 1 1 64        the same with the symbol's priority in the ".frm"
///   attr empty 1         V symbol, format V with 1 argument
///   sel carrier 1        U symbol, format U with 1 argument
///   bracket [: :] 2      K and L symbols, format K with 2 arguments between them
///   article ABC          A symbol (an article name)
///   word R 3 <=          a raw entry: kind letter (or #<decimal code>), number, text
///   word M 2 Any 0       the same for M, G or R with its ".prf" argument count, no format
///   priority O 1 64      the priority of symbol O 1 in the ".frm", no format
/// Symbols are numbered from 1 within their kind in order of appearance. The first pred line
/// gives ".prf" entry 1, which the parser also reads for "=". A malformed description throws
/// std::invalid_argument.
class VocabularyFixture {
public:
    explicit VocabularyFixture(std::string_view description = {});

    /// The vocabulary's own words, in order of description.
    const std::vector<DictWord>& Words() const { return m_words; }

    /// The ".dct" text: the standard words first (so a reserved word keeps its role when a
    /// symbol is spelled the same), then the vocabulary's words.
    std::string Dct() const;
    /// The ".prf" text: the three counts, then one line per mode, structure and predicate.
    std::string Prf() const;

    /// The formats in order of description.
    const std::vector<FormatSpec>& Formats() const { return m_formats; }

    /// Writes base + ".dct", base + ".prf" and base + ".frm".
    void WriteFiles(const std::string& base) const;
    /// Writes the formats file (XML, through the formats writer of the checker).
    void WriteFrm(const std::string& fileName) const;

private:
    void AddLine(std::string_view line);
    int32_t NextNumber(checker::parser::TokenKind kind);

    std::vector<DictWord> m_words;
    std::vector<FormatSpec> m_formats;

    /// Priorities of symbols for the ".frm": kind letter, symbol, value.
    struct Priority {
        char kind;
        int32_t symbol;
        int32_t value;
    };

    std::vector<Priority> m_priorities;
    std::vector<int32_t> m_modeArgs;
    std::vector<int32_t> m_structArgs;
    std::vector<int32_t> m_predArgs;
    int32_t m_counts[256] = {};
};

/// Writes text to path (any bytes; the file is created or replaced); throws std::runtime_error
/// when it cannot be written.
void WriteTextFile(const std::string& path, std::string_view text);

}  // namespace tests::fixtures
