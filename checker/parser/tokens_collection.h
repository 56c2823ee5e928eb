// The scanner's dictionary: every written form of the language and of the environment's
// vocabularies with its token kind and number, read from a ".dct" file. Beside the entries in
// reading order it keeps them sorted by text with an index of the first entry per first
// character, which the scanner's longest match walks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"
#include "checker/parser/token_codes.h"

namespace checker::parser {

/// Internal error of a dictionary entry whose text is empty or begins with a character below 30
/// (no slot of the first-character index could hold it); the run ends before anything is parsed.
inline constexpr int kBadDictionaryEntryError = 2334;
/// Run-time error of a ".dct" or ".prf" file whose number field is not a decimal number in the
/// 32-bit range (the I/O check's "invalid numeric format").
inline constexpr int kInvalidNumericFormat = 106;

/// The lowest character that can begin a dictionary text; below it lie the scanner's own marks.
inline constexpr int kFirstIndexedChar = 30;

/// The whole content of a file; a failure to open or read ends the run with its I/O error.
std::string ReadTextFile(const std::string& path);
/// Creates or replaces the file with the text; a failure ends the run with its I/O error.
void WriteTextFileOrFail(const std::string& path, std::string_view text);
/// The lines of a text: each ends at a LF, a CR before the LF belonging to the line end; a last
/// line without LF counts, and nothing follows a final LF.
std::vector<std::string_view> SplitTextLines(std::string_view text);
/// A number field of a line from pos on: leading blanks skipped, then an optional '-' and
/// decimal digits; pos moves past them. A field without digits or outside the 32-bit range
/// ends the run with kInvalidNumericFormat.
int32_t ReadNumberField(std::string_view line, size_t& pos);

/// One dictionary entry or one identifier: its text (`str`), kind and number.
class TokenObj : public base::MStrObj {
public:
    TokenKind kind;
    int32_t nr;

    TokenObj(TokenKind aKind, int32_t aNr, std::string text)
        : base::MStrObj(std::move(text)), kind(aKind), nr(aNr) {}

    TokenObj(const TokenObj&) = default;

    std::unique_ptr<base::MObject> CopyObject() const override {
        return std::make_unique<TokenObj>(*this);
    }
};

/// The dictionary: TokenObj entries in reading order with an index sorted by text. When one text
/// is entered twice, the first entry wins and the later one is dropped.
class TokensCollection : public base::MSortedStrList {
public:
    /// An empty dictionary.
    TokensCollection();
    /// Init(name): reads name + ".dct" (a file that cannot be opened or read ends the run with
    /// its I/O error; a malformed number with kInvalidNumericFormat) and builds the index of
    /// first characters (an empty text, or one beginning below character 30, is internal
    /// error kBadDictionaryEntryError).
    explicit TokensCollection(const std::string& name);
    TokensCollection(const TokensCollection&) = delete;
    TokensCollection& operator=(const TokensCollection&) = delete;
    ~TokensCollection() override;

    /// Enters (kind, nr, text) unless an entry with that text is present; whether it did.
    bool InsertToken(TokenKind kind, int32_t nr, std::string_view text);
    /// Writes the entries in reading order to name + ".dct": kind byte, nr, one blank, text.
    void StoreDct(const std::string& name) const;

    /// The entry at insertion (reading-order) position i.
    const TokenObj& EntryAt(int32_t i) const { return *static_cast<const TokenObj*>(At(i)); }

    /// The entry at sorted position k (0 to count - 1).
    const TokenObj& SortedEntry(int32_t k) const {
        return *static_cast<const TokenObj*>(items[index[k]]);
    }

    /// The sorted position of the first entry whose text begins with c; -1 when there is none
    /// (always for characters below 30).
    int32_t FirstIndex(unsigned char c) const {
        if (m_indexStale)
            BuildFirstIndex();
        return c < kFirstIndexedChar ? -1 : m_first[c - kFirstIndexedChar];
    }

    /// The first entry in reading order with this kind and number, or null.
    const TokenObj* FindKindNr(TokenKind kind, int32_t nr) const;

    /// The texts in sorted order, parallel to SortedEntry; valid until the next insertion.
    const std::vector<std::string_view>& SortedTexts() const {
        if (m_indexStale)
            BuildFirstIndex();
        return m_sortedTexts;
    }

    /// Per sorted position k below count - 1 the length of the common prefix of the texts of
    /// entries k and k + 1; valid until the next insertion.
    const std::vector<int32_t>& CommonPrefixes() const {
        if (m_indexStale)
            BuildFirstIndex();
        return m_commonPrefixes;
    }

private:
    /// Fills the first-character index from the sorted order; ends the run on an entry it
    /// cannot index.
    void BuildFirstIndex() const;

    mutable std::array<int32_t, 256 - kFirstIndexedChar> m_first;
    mutable std::vector<std::string_view> m_sortedTexts;
    mutable std::vector<int32_t> m_commonPrefixes;
    mutable bool m_indexStale = true;
};

}  // namespace checker::parser
