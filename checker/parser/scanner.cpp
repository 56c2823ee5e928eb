// The tokeniser's word slicing, the article scanner's line reading and preparation, and the
// module-level token state of the Parser pass. Slicing keeps the tokens of a word as offsets
// into the word, so that a word costs no allocation beyond the texts of new identifiers.
#include "checker/parser/scanner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "checker/base/article_names.h"
#include "checker/base/compare.h"
#include "checker/base/exit_handler.h"
#include "checker/base/library_environment.h"
#include "checker/base/mobjects.h"
#include "checker/base/options.h"
#include "checker/base/xml_names.h"
#include "checker/base/xml_streams.h"

namespace checker::parser {

namespace {

/// The character that marks where an over-long line was cut.
constexpr char kCutMark = 30;
/// The character that replaces control and non-ASCII characters of a line.
constexpr char kIllegalMark = 31;

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

/// FNV-1a over the bytes of a text.
size_t TextHash(std::string_view text) {
    // The cast to unsigned char keeps bytes above 127 from being sign-extended. The final fold
    // mixes the upper half into the lower bits, which are the ones the slot mask uses.
    uint64_t h = 14695981039346656037ULL;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return static_cast<size_t>(h ^ (h >> 32));
}

bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MTokeniser

MTokeniser::MTokeniser() : dictionary(std::make_unique<TokensCollection>()) {
    m_pending.reserve(80);
}

MTokeniser::~MTokeniser() = default;

void MTokeniser::ReadLine() {
    base::Abstract();
}

bool MTokeniser::IsEof() const {
    base::Abstract();
}

bool MTokeniser::IsIdentChar(unsigned char) const {
    base::Abstract();
}

// The offsets count from 0 within the word, and `column` is the column of the word's first
// character. A token's position is therefore that of its last character: with column 5 and last 2
// it is 7.
void MTokeniser::AddPending(
    TokenKind aKind, int32_t aNr, int32_t first, int32_t length, int32_t last) {
    if (m_pending.size() >= static_cast<size_t>(base::kMaxListSize))
        base::ListErrorExit(base::kListOverflow);
    m_pending.push_back(PendingToken{aKind, aNr, first, length, column + last});
}

// Gives a text its number, adding it if new. Numbers follow first appearance from 1, so 0 can mark
// an empty slot. The mask needs a slot count that is a power of two, and the probe needs at least
// one empty slot to stop at.
int32_t MTokeniser::IdentifierNumber(std::string_view text) {
    size_t mask = m_identifierSlots.size() - 1;
    size_t slot = TextHash(text) & mask;
    for (; m_identifierSlots[slot] != 0; slot = (slot + 1) & mask) {
        const int32_t known = m_identifierSlots[slot];
        if (IdentifierText(known) == text)
            return known;
    }
    int32_t at = 0;
    // Only a new text gets this far. The search finds its place in the alphabetical index, while
    // its number depends on arrival alone.
    base::Bisect(identifiers.count, false, at, [&](int32_t k) {
        const auto* item = static_cast<const TokenObj*>(identifiers.items[identifiers.index[k]]);
        return base::CompareStrings(item->str, text);
    });
    const int32_t number = identifiers.count + 1;
    identifiers.AtInsert(
        at, std::make_unique<TokenObj>(TokenKind::Identifier, number, std::string(text)));
    // `slot` is still the empty one where the probe stopped, so no second search is needed.
    m_identifierSlots[slot] = number;
    // At most half of the slots stay filled, which keeps probes short and ensures that they end.
    // With 16 slots, the ninth identifier makes 18 > 16 and the table grows to 32.
    if (static_cast<size_t>(number) * 2 > m_identifierSlots.size()) {
        // Rehash into twice the slots.
        std::vector<int32_t> slots(m_identifierSlots.size() * 2, 0);
        mask = slots.size() - 1;
        for (int32_t n = 1; n <= number; ++n) {
            size_t s = TextHash(IdentifierText(n)) & mask;
            while (slots[s] != 0)
                s = (s + 1) & mask;
            slots[s] = n;
        }
        m_identifierSlots.swap(slots);
    }
    return number;
}

// Stores the answers of the virtual class tests for all 256 byte values. This waits for the first
// SliceLine because a base constructor cannot yet reach the derived overrides. Later changes in
// those answers would go unnoticed.
void MTokeniser::CacheCharClasses() {
    for (int c = 0; c < 256; ++c) {
        m_identChar[c] = IsIdentChar(static_cast<unsigned char>(c));
        m_identStart[c] = IsIdentStart(static_cast<unsigned char>(c));
    }
    // The blank ends every word, whatever a derived type says of it.
    m_identChar[' '] = false;
    m_identStart[' '] = false;
    m_classesCached = true;
}

const std::string& MTokeniser::IdentifierText(int32_t number) const {
    return static_cast<const TokenObj*>(identifiers.At(number - 1))->str;
}

// Cuts `word` into pending tokens. The word must end with a blank: the loops have no length check
// and stop only there. At each place an identifier run and a dictionary symbol compete, and the
// longer one wins.
void MTokeniser::SliceLine() {
    base::InternalAssert(kSliceWithPendingAssert, PendingCount() == 0);
    m_pending.clear();
    m_next = 0;
    if (!m_classesCached)
        CacheCharClasses();
    const TokensCollection& dict = *dictionary;
    const std::vector<std::string_view>& texts = dict.SortedTexts();
    const std::vector<int32_t>& common = dict.CommonPrefixes();
    const int32_t lastSorted = dict.count - 1;
    // Read as unsigned so that each byte can index the class tables directly.
    const auto* w = reinterpret_cast<const unsigned char*>(word.data());
    int32_t i = 0;
    while (w[i] != ' ') {
        int32_t j = i;
        if (m_identStart[w[i]]) {
            while (m_identChar[w[j]])
                ++j;
        }
        // Bytes below 32 are the marks set by PrepareLine. A run that touches one gives no token
        // of its own: for "ab" followed by a mark, the only token is the error at offset 2, and
        // slicing resumes after it.
        if (w[j] < 32) {
            AddPending(TokenKind::ErrorSymbol,
                       w[j] == kCutMark ? kLineTooLongError : kIllegalCharError,
                       j,
                       1,
                       j);
            i = j + 1;
            continue;
        }
        // When no run starts here, e is i - 1, the same as the initial bestEnd, so the identifier
        // branch below is not taken.
        const int32_t e = j - 1;

        // Longest dictionary match from i over the entries sorted by text: `matched`
        // characters of entry k agree with w[i, p).
        int32_t best = -1;
        int32_t bestEnd = i - 1;
        int32_t k = dict.FirstIndex(w[i]);
        if (k >= 0) {
            size_t matched = 1;
            int32_t p = i + 1;
            for (;;) {
                const std::string_view s = texts[static_cast<size_t>(k)];
                // The entry is matched to its end. Later matches in this walk are at least as
                // long, so overwriting `best` keeps the longest: with entries "a" and "ab" and the
                // word "abd", "a" is recorded first and then "ab".
                if (s.size() <= matched) {
                    best = k;
                    bestEnd = p - 1;
                }
                if (w[p] == ' ')
                    break;
                if (s.size() > matched) {
                    const auto c = static_cast<unsigned char>(s[matched]);
                    if (c == w[p]) {
                        ++matched;
                        ++p;
                        continue;
                    }
                    // Later entries with this prefix have a character at least as large here.
                    if (c > w[p])
                        break;
                }
                // The next entry is worth trying only if it shares all characters matched so far.
                // In sorted order, once one entry falls short of that prefix, the later ones do
                // too.
                if (k == lastSorted ||
                    static_cast<size_t>(common[static_cast<size_t>(k)]) < matched)
                    break;
                ++k;
            }
        }

        // The comparison is strict, so a dictionary symbol of equal length wins. With "set" in the
        // dictionary, "set" gives that symbol but "sets" an identifier.
        if (bestEnd < e) {
            const int32_t length = e - i + 1;
            const std::string_view run(word.data() + i, static_cast<size_t>(length));
            // A numeral starts with 1 to 9, or is "0" alone. A run such as "012" is neither and
            // becomes an identifier.
            bool digits = w[i] >= '1' && w[i] <= '9';
            for (int32_t q = i + 1; digits && q <= e; ++q)
                digits = IsDigit(w[q]);
            if (length == 1 && w[i] == '0') {
                AddPending(TokenKind::Numeral, 0, i, 1, e);
            } else if (digits) {
                // Starts above the limit, so a run of more than five digits is rejected without
                // conversion. The largest value computed is 99999, which cannot overflow.
                int32_t value = kMaxNumeral + 1;
                if (length <= 5) {
                    value = 0;
                    for (int32_t q = i; q <= e; ++q)
                        value = value * 10 + (w[q] - '0');
                }
                if (value > kMaxNumeral)
                    AddPending(TokenKind::ErrorSymbol, kNumeralTooBigError, i, length, e);
                else
                    AddPending(TokenKind::Numeral, value, i, length, e);
            } else {
                AddPending(TokenKind::Identifier, IdentifierNumber(run), i, length, e);
            }
            i = e + 1;
        } else if (best >= 0) {
            const TokenObj& entry = dict.SortedEntry(best);
            AddPending(entry.kind, entry.nr, i, bestEnd - i + 1, bestEnd);
            i = bestEnd + 1;
        } else {
            // Only one character is given up, so slicing goes on with the next one and the loop
            // always advances.
            AddPending(TokenKind::ErrorSymbol, kUnknownSymbolError, i, 1, i);
            ++i;
        }
    }
}

void MTokeniser::GetToken() {
    if (kind == TokenKind::EOT)
        return;
    // The next word is fetched only when all tokens of the current one are used, because pending
    // tokens are offsets into `word`. SliceLine asserts this. Once the end is reached, `kind`
    // stays EOT and further calls return at once.
    while (PendingCount() == 0) {
        ReadLine();
        if (IsEof()) {
            kind = TokenKind::EOT;
            nr = 0;
            str.clear();
            pos = base::Position{line, column + 1};
            return;
        }
        SliceLine();
    }
    const PendingToken& t = m_pending[m_next++];
    kind = t.kind;
    nr = t.nr;
    str.assign(word, static_cast<size_t>(t.first), static_cast<size_t>(t.length));
    pos = base::Position{line, t.column};
}

// Numerals are spelled from their value, as they are in neither table. A number unknown to its
// table gives an empty text.
std::string MTokeniser::TokenSpelling(TokenKind aKind, int32_t aNr) const {
    if (aKind == TokenKind::Numeral)
        return std::to_string(aNr);
    if (aKind == TokenKind::Identifier)
        return aNr >= 1 && aNr <= identifiers.count ? IdentifierText(aNr) : std::string();
    const TokenObj* entry = dictionary->FindKindNr(aKind, aNr);
    return entry != nullptr ? entry->str : std::string();
}

// ---------------------------------------------------------------------------------------------
// MScannObj

MScannObj::MScannObj(const std::string& articleFile, const std::string& dictionaryName)
    : MScannObj(DeferFirstToken{}, articleFile, dictionaryName) {
    // Runs after the delegated constructor has opened the file, so the scanner already holds its
    // first token, as InitLookAhead expects. The deferring constructor leaves this call to its
    // user.
    GetToken();
}

MScannObj::MScannObj(DeferFirstToken,
                     const std::string& articleFile,
                     const std::string& dictionaryName)
    : m_fileName(articleFile) {
    dictionary = std::make_unique<TokensCollection>(dictionaryName);
    do {
        m_fd = ::open(articleFile.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_fd < 0 && base::InterruptedCall(errno));
    if (m_fd < 0)
        base::IoFailure(errno, articleFile, false);
    m_buffer = std::make_unique<char[]>(kArticleBufferSize);
    // Filling the buffer now means that an empty file counts as ended before any line is read.
    m_fileEnded = !FillBuffer();
}

MScannObj::~MScannObj() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// Overwrites the buffer from its start, so the old content must be used up first. False means the
// end of the file; a read error goes to IoFailure, and an interrupted read is repeated.
bool MScannObj::FillBuffer() {
    m_bufPos = 0;
    m_bufCount = 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.get(), kArticleBufferSize);
        if (n >= 0) {
            m_bufCount = static_cast<int32_t>(n);
            return n > 0;
        }
        if (!base::InterruptedCall(errno))
            base::IoFailure(errno, m_fileName, false);
    }
}

bool MScannObj::ReadRawLine() {
    m_line.clear();
    if (m_fileEnded)
        return false;
    for (;;) {
        const char* start = m_buffer.get() + m_bufPos;
        const size_t avail = static_cast<size_t>(m_bufCount - m_bufPos);
        const auto* nl = static_cast<const char*>(std::memchr(start, '\n', avail));
        if (nl != nullptr) {
            m_line.append(start, static_cast<size_t>(nl - start));
            m_bufPos += static_cast<int32_t>(nl - start) + 1;
            break;
        }
        // The line goes on past the buffer, so this piece is saved before the refill overwrites
        // it. A last line without a newline ends when the refill finds nothing.
        m_line.append(start, avail);
        m_bufPos = m_bufCount;
        if (!FillBuffer()) {
            m_fileEnded = true;
            break;
        }
    }
    // Done on the assembled line, so a "\r\n" split between two buffer fills is handled too.
    if (!m_line.empty() && m_line.back() == '\r')
        m_line.pop_back();
    // Looks ahead as soon as the buffer is used up. For a file of just "a\n" the end is known once
    // "a" has been read; otherwise an empty extra line would follow.
    if (!m_fileEnded && m_bufPos >= m_bufCount)
        m_fileEnded = !FillBuffer();
    return true;
}

void MScannObj::PrepareLine() {
    const size_t comment = m_line.find("::");
    if (comment != std::string::npos) {
        // The comment is handed over before illegal characters are replaced, so the hook sees the
        // original text and nothing inside a comment is marked. The view points into m_line and
        // holds only until the resize below.
        HandleComment(
            line, static_cast<int32_t>(comment) + 1, std::string_view(m_line).substr(comment));
        m_line.resize(comment + 1);
        m_line[comment] = ' ';
    }
    size_t end = m_line.size();
    while (end > 0 && m_line[end - 1] == ' ')
        --end;
    m_line.resize(end);
    for (char& ch : m_line) {
        const auto c = static_cast<unsigned char>(ch);
        // Tabs fall under this as well, since only the blank separates words.
        if (c < 32 || c >= 127)
            ch = kIllegalMark;
    }
    // Exactly one blank ends every prepared line, even an empty one. ReadLine and SliceLine rely
    // on it to find the end of a word.
    m_line.push_back(' ');
    // This must follow the replacement above, which would turn the cut mark, 30, into the illegal
    // mark, 31. The mark stands just before the final blank, and SliceLine makes the error token
    // from it.
    if (!base::LongLines && m_line.size() > static_cast<size_t>(kMaxLineLength)) {
        m_line.resize(static_cast<size_t>(kMaxLineLength));
        m_line[kMaxLineLength - 2] = kCutMark;
        m_line[kMaxLineLength - 1] = ' ';
    }
}

void MScannObj::ReadLine() {
    // Moves from the word's first character to the blank after it: the word "abc" with its blank
    // has size 4, so column 5 becomes 8.
    column += static_cast<int32_t>(word.size()) - 1;
    // `column` counts from 1; the prepared line always ends with a blank. A column past the
    // line's end (a call after the end of the text) counts as a blank.
    const auto lineEnd = [this] { return static_cast<int32_t>(m_line.size()); };
    while (column > lineEnd() || m_line[static_cast<size_t>(column) - 1] == ' ') {
        if (column >= lineEnd()) {
            // Tested before reading on, so at the end of the text `word` and `column` stay as they
            // are and GetToken sees IsEof.
            if (IsEof())
                return;
            base::CheckUserBreak();
            ReadRawLine();
            ++line;
            PrepareLine();
            // The increment below makes this 1, the first column of the new line.
            column = 0;
        }
        ++column;
    }
    const size_t first = static_cast<size_t>(column) - 1;
    const size_t blank = m_line.find(' ', first);
    // The blank is copied along with the word, because SliceLine needs it as its stop.
    word.assign(m_line, first, blank - first + 1);
}

// Both conditions matter: m_fileEnded is set as soon as the last line has been taken, while its
// words may still be waiting.
bool MScannObj::IsEof() const {
    if (column < static_cast<int32_t>(m_line.size()))
        return false;
    return m_fileEnded;
}

bool MScannObj::IsIdentChar(unsigned char c) const {
    return IsLetter(c) || IsDigit(c) || c == '\'';
}

// By default comments are dropped. PrepareLine passes the line, the column counted from 1, and the
// text from "::" to the end of the line.
void MScannObj::HandleComment(int32_t, int32_t, std::string_view) {}

// ---------------------------------------------------------------------------------------------
// Module-level state

std::unique_ptr<MScannObj> Scanner;
// CurWord, AheadWord and PrevWord form a window of three tokens that ReadToken shifts by one. The
// scanner itself stands at AheadWord, one token beyond CurWord, whose position is kept in
// base::CurPos.
Token CurWord;
Token AheadWord;
base::Position AheadPos;
Token PrevWord;
base::Position PrevPos;
void (*ReadTokenProc)() = ReadToken;
std::unique_ptr<base::IntSequence> ModeArgCounts;
std::unique_ptr<base::IntSequence> StructArgCounts;
std::unique_ptr<base::IntSequence> PredArgCounts;

void StartScanningOnly(const std::string& articleFile, const std::string& envName) {
    Scanner = std::make_unique<MScannObj>(articleFile, envName);
    // Fills only AheadWord; the first ReadToken makes that token the current one.
    InitLookAhead();
}

void StartScanning(const std::string& articleFile, const std::string& envName) {
    StartScanningOnly(articleFile, envName);
    LoadPrfFile(envName);
}

void InitLookAhead() {
    // A place before the first column, which the first ReadToken then stores as PrevPos.
    base::CurPos = base::Position{1, 0};
    AheadWord = Token{Scanner->kind, Scanner->nr};
    AheadPos = Scanner->pos;
}

void ReadToken() {
    // The order of the shift matters: each value is saved before the next one overwrites it, and
    // the scanner moves on last.
    PrevWord = CurWord;
    PrevPos = base::CurPos;
    CurWord = AheadWord;
    base::CurPos = AheadPos;
    // Reported when the token becomes current, not when it is scanned, so the error is placed at
    // the cut mark.
    if (CurWord.Kind == TokenKind::ErrorSymbol && CurWord.Nr == kLineTooLongError)
        base::ErrorAtCurPos(kLineTooLongError);
    Scanner->GetToken();
    AheadWord = Token{Scanner->kind, Scanner->nr};
    AheadPos = Scanner->pos;
}

void DisposeScanner() {
    Scanner.reset();
}

void EndScanning(const std::string& envName) {
    // The identifiers live in the scanner, so they are written before it is released. Without a
    // scanner no file is written, but the count tables are still freed.
    if (Scanner)
        WriteIdentifiers(*Scanner, envName + ".idx");
    Scanner.reset();
    ModeArgCounts.reset();
    StructArgCounts.reset();
    PredArgCounts.reset();
}

void WriteIdentifiers(const MTokeniser& tokeniser, const std::string& fileName) {
    base::QovXOutStream out(fileName);
    out.WriteElemStart(base::elSymbols);
    out.WriteAttr(base::atAid, base::ArticleID);
    out.WriteEncodedAttr(base::atQovfiles, base::LibDir);
    out.WriteAttrsEnd();
    // Written in order of number, that is, of first appearance, not alphabetically.
    for (int32_t n = 1; n <= tokeniser.identifiers.count; ++n) {
        out.WriteElemStart(base::elSymbol);
        out.WriteAttr(base::atKind, "I");
        out.WriteIntAttr(base::atNr, n);
        out.WriteEncodedAttr(base::atName, tokeniser.IdentifierText(n));
        out.WriteEmptyEnd();
    }
    out.WriteElemEnd(base::elSymbols);
    out.Done();
}

// The first line holds three counts; then comes one line per entry for modes, structures and
// predicates in turn. With counts 2, 1 and 3, the next two lines are modes, the third is a
// structure and the last three are predicates.
void LoadPrfFile(const std::string& name) {
    const std::string path = name + ".prf";
    const std::string text = ReadTextFile(path);
    const std::vector<std::string_view> lines = SplitTextLines(text);
    if (lines.empty())
        base::RunError(kPrfShortError);
    size_t pos = 0;
    int32_t counts[3];
    for (int32_t& c : counts) {
        c = ReadNumberField(lines[0], pos);
        if (c < 0)
            base::RunError(kInvalidNumericFormat);
    }
    std::unique_ptr<base::IntSequence>* tables[3] = {
        &ModeArgCounts, &StructArgCounts, &PredArgCounts};
    size_t next = 1;
    for (int t = 0; t < 3; ++t) {
        auto table =
            std::make_unique<base::IntSequence>(std::min(counts[t], base::kMaxIntListSize) + 1);
        // A dummy entry 0 lets symbol numbers, which count from 1, index the table directly.
        table->Insert(0);
        for (int32_t k = 0; k < counts[t]; ++k, ++next) {
            // `next` runs on across all three tables, so a file with too few lines stops here,
            // whichever table is being filled.
            if (next >= lines.size())
                base::RunError(kPrfShortError);
            size_t p = 0;
            table->Insert(ReadNumberField(lines[next], p));
        }
        *tables[t] = std::move(table);
    }
}

void InitScanner() {
    Scanner.reset();
    ModeArgCounts.reset();
    StructArgCounts.reset();
    PredArgCounts.reset();
    ReadTokenProc = ReadToken;
    CurWord = AheadWord = PrevWord = Token{};
}

void DoneScanner() {
    // Drops everything without writing identifiers, unlike EndScanning.
    InitScanner();
}

}  // namespace checker::parser
