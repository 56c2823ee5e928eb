// The scanner of Qovar articles. It reads the article line by line, cuts comments, marks
// over-long lines and control characters, splits every blank-separated word into tokens by the
// longest match against the dictionary, and numbers identifiers in the order they first appear.
// The parser sees the tokens through the module-level current, look-ahead and previous tokens
// below; the position of the current token is base::CurPos, so errors land at it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/sorted_lists.h"
#include "checker/parser/token_codes.h"
#include "checker/parser/tokens_collection.h"

namespace checker::parser {

/// Internal assertion of SliceLine called while tokens of the previous word are still pending.
inline constexpr int kSliceWithPendingAssert = 2333;

/// Error numbers carried by the scanner's error tokens (kind ErrorSymbol).
inline constexpr int32_t kLineTooLongError = 200;    ///< a line cut at 80 characters, at column 79
inline constexpr int32_t kIllegalCharError = 201;    ///< a control or non-ASCII character
inline constexpr int32_t kNumeralTooBigError = 202;  ///< a numeral above 32767
inline constexpr int32_t kUnknownSymbolError = 203;  ///< a character that begins no token

/// Run-time error of a ".prf" file with fewer lines than its counts announce (a read past the
/// end of the file, "Disk read error").
inline constexpr int kPrfShortError = 100;

/// The largest numeral.
inline constexpr int32_t kMaxNumeral = 32767;
/// Prepared lines longer than this are cut unless base::LongLines is set.
inline constexpr int32_t kMaxLineLength = 80;
/// Size of the article's read buffer.
inline constexpr int32_t kArticleBufferSize = 16384;

/// A scanned token: text, kind, number, and the position of its last character.
class MTokenObj : public TokenObj {
public:
    base::Position pos;

    MTokenObj() : TokenObj(TokenKind::Blank, 0, std::string()) {}

    MTokenObj(const MTokenObj&) = default;

    std::unique_ptr<base::MObject> CopyObject() const override {
        return std::make_unique<MTokenObj>(*this);
    }
};

/// The tokeniser: splits words into tokens. Its inherited fields hold its current token, which
/// the module-level state takes over as the look-ahead token. Reading lines is left to a
/// derived type.
class MTokeniser : public MTokenObj {
public:
    /// The current word with the blank that ends it.
    std::string word = "  ";
    /// The number of the line that holds the word.
    int32_t line = 0;
    /// The column of the word's first character.
    int32_t column = 0;
    /// The dictionary the words are matched against.
    std::unique_ptr<TokensCollection> dictionary;
    /// The identifiers (TokenObj of kind Identifier) sorted by text; the one inserted at
    /// position i has number i + 1, the order of first appearance. Only the tokeniser enters
    /// identifiers, since it keeps a hash index of them beside the list.
    base::MSortedStrList identifiers{100};

    /// Init: blank kind, word of two blanks, line and column 0, nothing pending, an empty
    /// dictionary and identifier list.
    MTokeniser();
    MTokeniser(const MTokeniser&) = delete;
    MTokeniser& operator=(const MTokeniser&) = delete;
    ~MTokeniser() override;

    /// Splits the word into pending tokens; assertion kSliceWithPendingAssert when tokens are
    /// still pending.
    virtual void SliceLine();
    /// Advances the current token: EOT stays; otherwise the next pending token, reading and
    /// slicing the next word when none is pending; at the end of the text EOT with an empty
    /// text one column after the last word.
    virtual void GetToken();
    /// Advances to the next word, reading lines as needed; leaves the word unchanged at the end
    /// of the text. Abstract here.
    virtual void ReadLine();
    /// Whether the text is exhausted at the current column. Abstract here.
    virtual bool IsEof() const;
    /// Whether c may continue an identifier. Abstract here.
    virtual bool IsIdentChar(unsigned char c) const;

    /// Whether c may begin an identifier; by default IsIdentChar.
    virtual bool IsIdentStart(unsigned char c) const { return IsIdentChar(c); }

    /// The text of a token: Numeral its decimal value, Identifier the identifier with that
    /// number, any other kind the first dictionary entry in reading order with that kind and
    /// number; empty when there is none.
    virtual std::string TokenSpelling(TokenKind kind, int32_t nr) const;

    /// The text of identifier nr (1 to the identifier count).
    const std::string& IdentifierText(int32_t nr) const;

    /// Tokens of the current word not yet delivered.
    int32_t PendingCount() const { return static_cast<int32_t>(m_pending.size() - m_next); }

protected:
    /// One token of the sliced word: its text is word[first, first + length).
    struct PendingToken {
        TokenKind kind;
        int32_t nr;
        int32_t first;
        int32_t length;
        int32_t column;
    };

    /// Appends a pending token for word[first, first + length) whose last character is at
    /// word index last (0-based).
    void AddPending(TokenKind kind, int32_t nr, int32_t first, int32_t length, int32_t last);
    /// The number of the identifier with this text, entered when it is new.
    int32_t IdentifierNumber(std::string_view text);

    std::vector<PendingToken> m_pending;  ///< the sliced word; entries before m_next delivered
    size_t m_next = 0;

private:
    /// Fills the character classes from IsIdentChar and IsIdentStart, which a derived type
    /// fixes with its type: asked once, at the first word, when every override is in force.
    void CacheCharClasses();

    /// Open-addressing hash index of the identifiers: a power-of-two number of slots, each 0
    /// or an identifier's number; kept at most half full.
    std::vector<int32_t> m_identifierSlots = std::vector<int32_t>(256, 0);
    bool m_classesCached = false;
    bool m_identChar[256] = {};
    bool m_identStart[256] = {};
};

/// The article scanner: reads the article file with its own buffer.
class MScannObj : public MTokeniser {
public:
    /// Init: the dictionary from dictionaryName + ".dct", the article opened for reading (a
    /// failure ends the run with its I/O error), the line one blank, and the first token read.
    MScannObj(const std::string& articleFile, const std::string& dictionaryName);
    ~MScannObj() override;

    void ReadLine() override;
    bool IsEof() const override;
    /// Letters, digits and the apostrophe.
    bool IsIdentChar(unsigned char c) const override;
    /// Called for every line holding "::" with the line number, the column of the "::" and the
    /// text from it to the line's end; does nothing here.
    virtual void HandleComment(int32_t lineNr, int32_t col, std::string_view comment);

    /// The current prepared line (with its closing blank).
    const std::string& CurrentLine() const { return m_line; }

protected:
    struct DeferFirstToken {};

    /// As the public constructor but without reading the first token: a derived type that
    /// overrides the character classes or HandleComment uses it and calls GetToken at the end
    /// of its own constructor, so that the first token is read with its overrides in force.
    MScannObj(DeferFirstToken, const std::string& articleFile, const std::string& dictionaryName);

private:
    /// Reads the next raw line of the file into m_line (line end removed); false at the end.
    bool ReadRawLine();
    /// Comment cut, trimming, control characters, closing blank and the 80-column rule.
    void PrepareLine();
    /// Refills the read buffer; false at the end of the file.
    bool FillBuffer();

    int m_fd = -1;
    std::string m_fileName;
    std::unique_ptr<char[]> m_buffer;
    int32_t m_bufPos = 0;
    int32_t m_bufCount = 0;
    bool m_fileEnded = false;
    std::string m_line = " ";
};

/// A token as the parser sees it: kind and number.
struct Token {
    TokenKind Kind = TokenKind::Blank;
    int32_t Nr = 0;
};

/// The scanner of the Parser pass; null outside it.
extern std::unique_ptr<MScannObj> Scanner;
/// The current token; its position is base::CurPos.
extern Token CurWord;
/// The look-ahead token and its position.
extern Token AheadWord;
extern base::Position AheadPos;
/// The previous token and its position.
extern Token PrevWord;
extern base::Position PrevPos;
/// The operation through which the parser reads the next token; ReadToken.
extern void (*ReadTokenProc)();

/// The argument counts of the ".prf" file; entry k belongs to symbol k (entry 0 is 0):
/// arguments after syOf per mode, after syOver per structure, right arguments per predicate
/// (entry 1 serves syEquality). Null outside the Parser pass.
extern std::unique_ptr<base::IntSequence> ModeArgCounts;
extern std::unique_ptr<base::IntSequence> StructArgCounts;
extern std::unique_ptr<base::IntSequence> PredArgCounts;

/// Creates Scanner over the article with the dictionary envName + ".dct", then InitLookAhead
/// and LoadPrfFile(envName).
void StartScanning(const std::string& articleFile, const std::string& envName);
/// StartScanning without the ".prf" tables.
void StartScanningOnly(const std::string& articleFile, const std::string& envName);
/// CurPos := line 1, column 0; the look-ahead := the scanner's current token.
void InitLookAhead();
/// Previous := current; current := look-ahead (CurPos its position), reporting error 200 at
/// once when it is that error token; then the scanner's next token becomes the look-ahead.
void ReadToken();
/// Destroys Scanner.
void DisposeScanner();
/// Writes envName + ".idx" from the scanner's identifiers, destroys Scanner and the tables.
void EndScanning(const std::string& envName);
/// Reads name + ".prf" into the three tables (a malformed number: kInvalidNumericFormat).
void LoadPrfFile(const std::string& name);
/// Writes the identifiers file: root "Symbols" with "aid" and "qovfiles", one "Symbol" per
/// identifier in order of its number with "kind" "I", "nr" and "name".
void WriteIdentifiers(const MTokeniser& tokeniser, const std::string& fileName);

/// Module initialisation: no scanner, no tables, ReadTokenProc := ReadToken.
void InitScanner();
/// Module finalisation: disposes of the scanner and the tables when they are still there.
void DoneScanner();

}  // namespace checker::parser
