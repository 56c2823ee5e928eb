// Vocabularies: named sets of symbols, each with a kind letter (G, K, L, M, O, R, U, V) and a
// text, functor symbols (O) also with a priority. ".voc" files hold one vocabulary, one symbol
// per line; vocabulary list texts hold several, each introduced by "#" and its name and a line
// of counts. The passes use only the counts (AbsVocabularyObj).
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"
#include "checker/base/string_list.h"

namespace checker::base {

/// The kind letters of symbols in the order every count line and walk uses.
inline constexpr std::string_view kSymbolKindLetters = "GKLMORUV";
/// Priority of a functor symbol whose line gives none.
inline constexpr uint8_t kDefaultFunctorPriority = 64;

/// Whether a line already trimmed of blanks is a symbol line: a kind letter, then for O a text
/// optionally followed by a blank and a decimal priority (the text before it not empty), for
/// every other kind a text without blanks.
bool IsSymbolLine(std::string_view line);

/// One symbol of a vocabulary.
class TSymbol : public MObject {
public:
    char Kind = 0;                ///< the kind letter
    PStrCopy TextCopy = nullptr;  ///< the symbol as written, at most 255 characters; owned
    uint8_t Priority = 0;         ///< for kind O the priority, else 0

    TSymbol(char kind, std::string_view text, uint8_t priority);
    /// InitFromLine: kind := the first character, text := the rest trimmed; for kind O the
    /// priority is 64 unless a blank and a number follow the text (a priority outside 0 to 255
    /// is held to that range). The line must not be empty.
    static std::unique_ptr<TSymbol> InitFromLine(std::string_view line);
    /// InitFromText: reads one line and trims it; a symbol line gives its symbol as
    /// InitFromLine does, any other line a symbol without text and with priority 0.
    static std::unique_ptr<TSymbol> InitFromText(std::istream& in);
    TSymbol(const TSymbol& other);
    TSymbol& operator=(const TSymbol&) = delete;
    /// Done: releases the text copy.
    ~TSymbol() override;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<TSymbol>(*this);
    }

    /// The symbol's text without its kind letter.
    std::string_view SymbolText() const { return StrCopyText(TextCopy); }

    /// The kind letter and the text; for kind O with a priority other than 64, a blank and the
    /// priority follow.
    std::string Text() const;
    /// Text() as one line.
    void WriteLine(std::ostream& out) const;
};

/// The number of symbols of each kind of a vocabulary.
class AbsVocabularyObj : public MObject {
public:
    /// Counts indexed by the letters 'A' to 'Z' (SymbolCnt[k - 'A']).
    std::array<uint16_t, 26> SymbolCnt{};

    /// Init: every count 0.
    AbsVocabularyObj() = default;
    AbsVocabularyObj(const AbsVocabularyObj&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<AbsVocabularyObj>(*this);
    }

    /// The count of a kind letter 'A' to 'Z' (0 for any other character).
    uint16_t Count(char kind) const;
    /// A reference to the count of a kind letter 'A' to 'Z'.
    uint16_t& CountRef(char kind);
};

/// A vocabulary with its symbols in the order they were read.
class TVocabulary : public AbsVocabularyObj {
public:
    MCollection Symbols{10, 10};  ///< TSymbol items, owned

    /// Init: no symbols, counts 0.
    TVocabulary() = default;
    TVocabulary(const TVocabulary& other);

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<TVocabulary>(*this);
    }

    /// InitFromFile: the symbol lines of a ".voc" file in their order, each counted under its
    /// kind; other lines (empty ones included) are skipped; a file that cannot be opened gives
    /// an empty vocabulary. The caller owns the result.
    static std::unique_ptr<TVocabulary> InitFromFile(const std::string& fileName);
    /// InitFromText: from a list text positioned at a counts line, the counts and as many
    /// symbol lines as their total. A count that is no number ends the run with I/O error 106.
    static std::unique_ptr<TVocabulary> InitFromText(std::istream& in);

    /// The "#" line with the name, the counts line and one line per symbol.
    void WriteText(std::string_view name, std::ostream& out) const;

    /// The symbol at position i.
    TSymbol* SymbolAt(int32_t i) const { return static_cast<TSymbol*>(Symbols.At(i)); }
};

/// The vocabulary of a ".voc" file (".voc" appended when the name has no extension), or null
/// when the file does not exist.
std::unique_ptr<TVocabulary> LoadVocabulary(const std::string& name);

/// Reads the text from its start; at the first line "#" + name (compared exactly) the
/// vocabulary that follows it; null when there is none.
std::unique_ptr<TVocabulary> FindVocabulary(std::string_view name, std::istream& in);

/// Reads every vocabulary of a list file into a new sorted MStringList (capacity 1000) under
/// its name; the list owns the vocabularies. The file must be openable (else the run stops as
/// CheckFileCanOpen stops it); a name met twice ends the run with list error -5 (run-time
/// error 217).
std::unique_ptr<MStringList> LoadVocabularies(const std::string& fileName);

/// Creates the file and writes every vocabulary of the list (TVocabulary objects) in its order.
void StoreVocabularies(const std::string& fileName, const MStringList& list);

}  // namespace checker::base
