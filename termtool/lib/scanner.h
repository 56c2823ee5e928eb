// Scanner of the term library: turns a stack of input streams into tokens for the
// recursive-descent parsers, keeping a ring of four tokens (the current one and three of
// look-ahead), and produces the library's syntax error messages (always fatal, status 2).
// Token kinds are single bits of a 64-bit word so that a parser tests a token against a set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "termtool/lib/dstr.h"
#include "termtool/lib/name_key.h"
#include "termtool/lib/str_tree.h"
#include "termtool/lib/stream.h"

namespace termtool::lib {

/// A token kind (one bit) or a set of kinds (the OR of bits).
using TokenType = std::uint64_t;

inline constexpr TokenType NoToken = 0;
inline constexpr TokenType TokEnd = TokenType{1} << 0;
inline constexpr TokenType TokSpace = TokenType{1} << 1;
inline constexpr TokenType TokComment = TokenType{1} << 2;
inline constexpr TokenType TokIdent = TokenType{1} << 3;
inline constexpr TokenType TokIdentNum = TokenType{1} << 4;
inline constexpr TokenType TokDollarIdent = TokenType{1} << 5;
inline constexpr TokenType TokDQString = TokenType{1} << 6;
inline constexpr TokenType TokSQString = TokenType{1} << 7;
inline constexpr TokenType TokInteger = TokenType{1} << 8;
inline constexpr TokenType TokOpenParen = TokenType{1} << 9;
inline constexpr TokenType TokCloseParen = TokenType{1} << 10;
inline constexpr TokenType TokOpenBrace = TokenType{1} << 11;
inline constexpr TokenType TokCloseBrace = TokenType{1} << 12;
inline constexpr TokenType TokOpenBracket = TokenType{1} << 13;
inline constexpr TokenType TokCloseBracket = TokenType{1} << 14;
inline constexpr TokenType TokLess = TokenType{1} << 15;
inline constexpr TokenType TokGreater = TokenType{1} << 16;
inline constexpr TokenType TokEqual = TokenType{1} << 17;
inline constexpr TokenType TokNotEqual = TokenType{1} << 18;
inline constexpr TokenType TokTilde = TokenType{1} << 19;
inline constexpr TokenType TokBang = TokenType{1} << 20;
inline constexpr TokenType TokQuestion = TokenType{1} << 21;
inline constexpr TokenType TokComma = TokenType{1} << 22;
inline constexpr TokenType TokSemicolon = TokenType{1} << 23;
inline constexpr TokenType TokColon = TokenType{1} << 24;
inline constexpr TokenType TokHyphen = TokenType{1} << 25;
inline constexpr TokenType TokPlus = TokenType{1} << 26;
inline constexpr TokenType TokStar = TokenType{1} << 27;
inline constexpr TokenType TokFullstop = TokenType{1} << 28;
inline constexpr TokenType TokDollar = TokenType{1} << 29;
inline constexpr TokenType TokSlash = TokenType{1} << 30;
inline constexpr TokenType TokBar = TokenType{1} << 31;
inline constexpr TokenType TokAmpersand = TokenType{1} << 32;
inline constexpr TokenType TokImplies = TokenType{1} << 33;
inline constexpr TokenType TokImpliedBy = TokenType{1} << 34;
inline constexpr TokenType TokEquiv = TokenType{1} << 35;
inline constexpr TokenType TokXor = TokenType{1} << 36;
inline constexpr TokenType TokNand = TokenType{1} << 37;
inline constexpr TokenType TokNor = TokenType{1} << 38;

/// Number of token kinds (bits 0 .. 38).
inline constexpr int kTokenKindCount = 39;

/// Skipped material: white space and comments.
inline constexpr TokenType SkipToken = TokSpace | TokComment;
/// Plain identifiers, with or without trailing digits.
inline constexpr TokenType Identifier = TokIdent | TokIdentNum;
/// The three opening brackets and the three closing ones.
inline constexpr TokenType OpenBracketToken = TokOpenParen | TokOpenBrace | TokOpenBracket;
inline constexpr TokenType CloseBracketToken = TokCloseParen | TokCloseBrace | TokCloseBracket;

/// Input syntaxes a scanner can be set to (Scanner::format).
inline constexpr int LOPFormat = 0;
inline constexpr int TPTPFormat = 1;
inline constexpr int TSTPFormat = 2;

/// Description text of the single kind at `bit` (0 .. 38), as used in messages.
const char* TokenKindDescription(int bit);

/// One token of the ring. Layout: kind (8) | literal (8) | numval (8) | comment (8) |
/// line (8) | skipped (4, padded) | column (8) | source (8) | stream_type (8).
/// Line and column are apart: side by side, the compiler writes the two as one wide store
/// from vector registers, which takes more instructions than the two stores.
/// The DStrs are owned by the token (`source` is one counted reference to the stream's name or
/// text, so a token keeps naming its origin after the stream is closed).
struct Token {
    TokenType kind;          ///< the token's kind (one bit)
    DStr* literal;           ///< characters as read (quotes of strings included)
    std::uint64_t numval;    ///< value of a TokInteger; not kept for other kinds (TokenNumval)
    DStr* comment;           ///< white space and comments skipped before (unless dropped)
    long line;               ///< line of the token's first character
    int skipped;             ///< 1 if white space or a comment was skipped before the token
    long column;             ///< column of the token's first character
    DStr* source;            ///< counted reference to the source stream's `source`, or null
    StreamType stream_type;  ///< the source stream's type
};

/// Tokens in the ring: the current one and three of look-ahead.
inline constexpr int kTokenRingSize = 4;

/// Tokenizer over a stack of streams. Owns its streams, its four tokens and its texts.
struct Scanner {
    Stream* streams;               ///< top of the stream stack (the innermost include)
    DStr* base_dir;                ///< directory of the file read, ending in "/" or empty
    int format;                    ///< LOPFormat, TPTPFormat or TSTPFormat; LOPFormat at creation
    DStr* scratch;                 ///< scratch text for messages and the basic parsers
    int drop_comments;             ///< 1: skipped text is not kept in the tokens' `comment`
    const char* include_words;     ///< "|"-separated words read as include statements, or null
    Token tokens[kTokenRingSize];  ///< the ring
    /// Of a token of the ring that is a TokIdent or TokIdentNum, at its ring index: its
    /// literal's SigNameHash and SigNameHead, made while the identifier is read, so that a
    /// reader looking the name up need not read it again (TokenNameKey); not kept for other
    /// kinds. Beside the ring rather than in the tokens, which stay small.
    SigNameKey name_keys[kTokenRingSize];
    int cur_token;                 ///< ring index of the current token
    /// 1 when NextToken may read the common tokens on its direct path: white space and
    /// comments are dropped, and no include words were ever set (so the stream is the one
    /// every token of the ring names).
    int direct_tokens;
    /// What NextToken's direct path makes of a token's first character, by its byte: a table
    /// that sends every token on to the general path unless direct_tokens is 1. Looked up
    /// instead of testing direct_tokens, so that the test costs nothing per token.
    const std::uint64_t* direct_info;
    char* include_origin;  ///< position text of the include statement that opened it, or null
    /// A table of 8-byte slots indexed by the low bits of a name's hash, to be warmed: the
    /// slot of every identifier's name key's hash & warm_mask is prefetched when the identifier
    /// is read, three tokens before it becomes the current one. Set by a reader that looks
    /// names up (ScannerWarmNameSlots); an address only, never read through: a stale one costs
    /// a useless prefetch and nothing else. None (0, mask 0) at creation.
    std::uintptr_t warm_slots;
    /// Number of slots of warm_slots less one (a power of two less one); 0: no table is warmed.
    std::uint64_t warm_mask;
};

/// Bytes of one slot of the table ScannerWarmNameSlots names.
inline constexpr std::size_t kWarmSlotBytes = 8;

/// Names the table of `slot_count` (a power of two, more than 1) slots of kWarmSlotBytes at
/// `slots` whose slot of each identifier's name the scanner prefetches from now on.
inline void ScannerWarmNameSlots(Scanner* scanner, const void* slots, std::size_t slot_count) {
    scanner->warm_slots = reinterpret_cast<std::uintptr_t>(slots);
    scanner->warm_mask = slot_count - 1;
}

/// Opens a scanner over a text (`type` a text stream type, `name` the text) or a file
/// (`type` StreamTypeFile: "-" is standard input; a relative name is tried under `base_dir`,
/// then under the TPTP directory). A file that cannot be opened ends with status 4. The ring is
/// filled with four real tokens; the caller owns the scanner (DestroyScanner).
Scanner* CreateScanner(StreamType type, const char* name, bool drop_comments, const char* base_dir);

/// Releases the tokens, closes the top stream and recycles the record.
void DestroyScanner(Scanner* scanner);

/// Advances by one token; returns the new ring index of the current token.
int NextToken(Scanner* scanner);

/// The current token.
inline Token* AktToken(Scanner* scanner) {
    return &scanner->tokens[scanner->cur_token];
}

/// The kind of the current token.
inline TokenType AktTokenType(Scanner* scanner) {
    return AktToken(scanner)->kind;
}

/// The look-ahead token `k` (0 = current, 1 .. 3 ahead).
inline Token* LookToken(Scanner* scanner, int k) {
    static_assert((kTokenRingSize & (kTokenRingSize - 1)) == 0, "the ring wraps with a mask");
    return &scanner->tokens[(scanner->cur_token + k) & (kTokenRingSize - 1)];
}

/// The name key (Scanner::name_keys) of the look-ahead token `k` (0 = current, 1 .. 3 ahead),
/// a TokIdent or TokIdentNum.
inline const SigNameKey& TokenNameKey(const Scanner* scanner, int k) {
    return scanner->name_keys[(scanner->cur_token + k) & (kTokenRingSize - 1)];
}

/// The token's number: the value of a TokInteger, the trailing number of a TokIdentNum
/// (saturated at the largest unsigned value), 0 for every other kind. Only an integer keeps
/// its value in `numval`: no parser asks for an identifier's number, so it is computed from
/// the literal when asked for instead of on every identifier read.
std::uint64_t TokenNumval(const Token* token);

/// True when the token's kind is in `kinds`.
inline bool TestTok(const Token* token, TokenType kinds) {
    return (token->kind & kinds) != 0;
}

/// True when the first `length` characters of `text` equal one whole element of the
/// "|"-separated list `names`.
bool str_n_element(const char* text, const char* names, long length);

/// The token is a TokIdent or TokIdentNum whose text is one element of `names`.
bool TestId(const Token* token, const char* names);

/// The token is a TokIdentNum whose text without its trailing digits is one element of `names`.
bool TestIdnum(const Token* token, const char* names);

inline bool TestInpTok(Scanner* scanner, TokenType kinds) {
    return TestTok(AktToken(scanner), kinds);
}

inline bool TestInpId(Scanner* scanner, const char* names) {
    return TestId(AktToken(scanner), names);
}

inline bool TestInpIdnum(Scanner* scanner, const char* names) {
    return TestIdnum(AktToken(scanner), names);
}

/// True when nothing was skipped before the current token.
inline bool TestInpNoSkip(Scanner* scanner) {
    return AktToken(scanner)->skipped == 0;
}

/// The token error of CheckInpTok for a current token whose kind is not in `kinds`.
[[noreturn]] void CheckInpTokFail(Scanner* scanner, TokenType kinds);

/// The token error of CheckInpTokNoSkip for a current token that is preceded by skipped text
/// or whose kind is not in `kinds`.
[[noreturn]] void CheckInpTokNoSkipFail(Scanner* scanner, TokenType kinds);

/// Nothing if the current token's kind is in `kinds`; otherwise the token error
/// "<expected> expected, but <found> read " (status 2). Inline: the parsers check almost every
/// token, and the check nearly always passes.
inline void CheckInpTok(Scanner* scanner, TokenType kinds) {
    if (!TestInpTok(scanner, kinds)) {
        CheckInpTokFail(scanner, kinds);
    }
}

/// As CheckInpTok, but a token preceded by white space or a comment is an error as well.
inline void CheckInpTokNoSkip(Scanner* scanner, TokenType kinds) {
    if (AktToken(scanner)->skipped != 0 || !TestInpTok(scanner, kinds)) {
        CheckInpTokNoSkipFail(scanner, kinds);
    }
}

/// Nothing if TestId(current, names); otherwise "Identifier (<names>) expected, but ..." (status
/// 2).
void CheckInpId(Scanner* scanner, const char* names);

/// CheckInpTok, then NextToken.
inline void AcceptInpTok(Scanner* scanner, TokenType kinds) {
    CheckInpTok(scanner, kinds);
    NextToken(scanner);
}

/// CheckInpTokNoSkip, then NextToken.
inline void AcceptInpTokNoSkip(Scanner* scanner, TokenType kinds) {
    CheckInpTokNoSkip(scanner, kinds);
    NextToken(scanner);
}

/// CheckInpId, then NextToken.
inline void AcceptInpId(Scanner* scanner, const char* names) {
    CheckInpId(scanner, names);
    NextToken(scanner);
}

/// Ends the program with status 2: "<position>(just read '<literal>'): <message>" of the
/// current token, through SysError (with the system's error text) when `system_error` is set.
[[noreturn]] void AktTokenError(Scanner* scanner, const char* message, bool system_error);

/// "<source>:<line>:(Column <column>):" in a static buffer valid until the next call. For a
/// text stream the source is shown as `<type>: "<text>"` (the text cut after 4092 characters).
const char* PosRep(StreamType type, const DStr* source, long line, long column);

/// PosRep of the token's origin.
const char* TokenPosRep(const Token* token);

/// New text (release with free()): the descriptions of all kinds in `kinds`, in bit order,
/// joined by " or "; "No token (probably EOF)" for the empty set.
char* DescribeToken(TokenType kinds);

/// Diagnostic print of a token.
void PrintToken(FILE* out, const Token* token);

/// Reads one include statement `include('<file>'[, <selection>]).` at the current token and
/// returns a new scanner over the included file (resolved against this scanner's directory,
/// then the TPTP directory). The selection's names are stored in `*names` (values 0); an empty
/// list "[]" stores "** Not a legal name**" with both values 1. The caller owns the scanner.
Scanner* ScannerParseInclude(Scanner* scanner, StrTreeCell** names);

inline int ScannerGetFormat(const Scanner* scanner) {
    return scanner->format;
}

inline void ScannerSetFormat(Scanner* scanner, int format) {
    scanner->format = format;
}

/// Directory of the file being read ("" or ending in "/").
inline const char* ScannerGetDefaultDir(const Scanner* scanner) {
    return DStrView(scanner->base_dir);
}

/// Words read as scanner-level include statements ("|"-separated), or null for none. Once
/// set, the tokens may come from other streams, and NextToken reads all of them on its
/// general path.
void ScannerSetIncludeWords(Scanner* scanner, const char* words);

}  // namespace termtool::lib
