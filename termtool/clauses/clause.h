// Clauses and their origin records. A Clause owns its literal list, its ClauseInfo, its children
// set and its evaluations; it is a member of at most one ClauseSet ring (clause_set.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "termtool/clauses/eqn.h"
#include "termtool/lib/dstr.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/short_copy.h"
#include "termtool/lib/signature.h"

namespace termtool::lib {
struct PTreeCell;
}

namespace termtool::clauses {

struct ClauseSet;
struct Evals;

/// Origin of a clause or formula statement. Both strings may be absent. Records are made only
/// by ClauseInfoAlloc and the statement parsers, which set `block_bytes` and `source_ref`.
struct ClauseInfo {
    char* name;
    char* source;
    int64_t line;
    int64_t column;
    /// Bytes of the record's block from the size classes: the record and, right after it, the
    /// strings copied with it. A string that lies outside the block and is not the text of
    /// `source_ref` was allocated on its own (SecureStrdup) and is released with free().
    std::size_t block_bytes;
    /// A counted reference to the name of the stream the statement was read from, or null. The
    /// parsers point `source` at its text instead of copying it: every statement of a file
    /// shares the one name.
    termtool::lib::DStr* source_ref;
    /// Length of `name` (0 without one), set with it: the term tool's fact writer copies the
    /// name of every statement without measuring it again.
    std::size_t name_length;
};

/// Mark in `block_bytes` of an origin record that lies inside the block of the record that
/// owns it (a formula statement's wrapped formula): the other bits count the bytes from the
/// record to the block's end, and ClauseInfoFree releases the strings and the source reference
/// but leaves the block to its owner.
inline constexpr std::size_t kClauseInfoInOwner = std::size_t{1} << 63;

/// Clause property bits used by the clause layer.
constexpr uint32_t ClauseInitial = 0x1;
constexpr uint32_t ClauseInput = 0x2;
constexpr uint32_t ClauseMaximalMarked = 0x8;
constexpr uint32_t ClauseTypeMask = 0x380;

/// TPTP type values of the 3-bit type field (shared with wrapped formulas).
constexpr uint32_t CPTypeUnknown = 0x0;
constexpr uint32_t CPTypeAxiom = 0x80;
constexpr uint32_t CPTypeHypothesis = 0x100;
constexpr uint32_t CPTypeConjecture = 0x180;
constexpr uint32_t CPTypeLemma = 0x200;
constexpr uint32_t CPTypeNegConjecture = 0x280;
constexpr uint32_t CPTypeWatchClause = 0x380;

/// Forget variable names and restart numbering before each clause (initially 1).
extern int ClausesHaveLocalVariables;
/// Forget variable names, numbering goes on, before each clause and formula (initially 0).
extern int ClausesHaveDisjointVariables;
/// Last identity given by ClauseAlloc; starts at the smallest signed 64-bit value.
extern int64_t global_clause_counter;

/// A clause. `literals` holds the positive literals first; `pred`/`succ` are the ring links of
/// the owning `set` (none outside a set). The literal counts are 32-bit: a clause of a long
/// disjunction can have more literals than 16 bits count.
struct Clause {
    int64_t ident;
    uint64_t date;
    Eqn* literals;
    int32_t neg_lit_no;
    int32_t pos_lit_no;
    int64_t weight;
    Evals* evaluations;
    uint32_t properties;
    ClauseInfo* info;
    termtool::lib::PTreeCell* children;
    Clause* parent1;
    Clause* parent2;
    ClauseSet* set;
    Clause* pred;
    Clause* succ;
};

/// Copies both strings (each may be none) into one block with the record.
ClauseInfo* ClauseInfoAlloc(const char* name, const char* source, int64_t line, int64_t column);
/// Frees the strings and the record; none is ignored.
void ClauseInfoFree(ClauseInfo* info);
/// A record without a name at the source, line and column of the scanner's current token.
ClauseInfo* clauseInfoAtToken(Scanner* in);
/// Reads a statement name, a token of one of the kinds `kinds`; its literal (quotes included)
/// becomes the name of `info`.
void parseStatementName(Scanner* in, ClauseInfo* info, uint64_t kinds);

/// Where a statement starts: the source, line and column of its first token, kept while the
/// tokens up to its name are read. `source` is one counted reference (or null).
struct StatementStart {
    termtool::lib::DStr* source;
    long line;
    long column;
};

/// The position of the scanner's current token (takes a reference to its source).
inline StatementStart statementStartAt(Scanner* in) {
    termtool::lib::Token* tok = termtool::lib::AktToken(in);
    if (tok->source) {
        termtool::lib::DStrAddRef(tok->source);
    }
    return StatementStart{tok->source, tok->line, tok->column};
}

/// Reads a statement name, a token of one of the kinds `kinds`, and returns the statement's
/// origin record: that name (quotes included) at the position `start`, whose source reference
/// the record takes over. One allocation, where clauseInfoAtToken and parseStatementName take
/// three.
ClauseInfo* parseStatementInfo(Scanner* in, StatementStart& start, uint64_t kinds);

/// Whether the token is an identifier (TokIdent or TokIdentNum) spelled exactly `word`: TestId
/// for a list of one word, without scanning the list. The texts are compared a word at a time
/// with the words of `word` folded to constants: a string compare of a length such as 3 ("fof",
/// tested for every statement) would be a call of memcmp.
[[gnu::always_inline]] inline bool TokenIsWord(const termtool::lib::Token* tok,
                                               std::string_view word) {
    if (!termtool::lib::TestTok(tok, termtool::lib::Identifier) ||
        static_cast<std::size_t>(tok->literal->len) != word.size()) {
        return false;
    }
    if (word.size() == 3) {
        // A text of 3 characters has a buffer, and its zero byte follows them: its 4 bytes,
        // one load, are compared with the word's and a zero byte ("fof" and "cnf" are tested
        // for every statement).
        const char key[4] = {word[0], word[1], word[2], '\0'};
        return termtool::lib::sig_words::Load4(tok->literal->string) ==
               termtool::lib::sig_words::Load4(key);
    }
    return termtool::lib::SigNamesEqual(
        termtool::lib::DStrView(tok->literal), word.data(), word.size());
}

/// Reads the identifier `word` (AcceptInpId with a list of one word).
inline void AcceptWord(Scanner* in, const char* word) {
    if (!TokenIsWord(termtool::lib::AktToken(in), word)) {
        termtool::lib::CheckInpId(in, word);  // ends the program with its message
    }
    termtool::lib::NextToken(in);
}

/// The role words of statements, with the TPTP type each gives (as ClauseTypeParse reads them).
struct RoleWord {
    std::string_view word;
    uint32_t type;
};

inline constexpr RoleWord kRoleWords[] = {
    {"axiom", CPTypeAxiom},
    {"definition", CPTypeAxiom},
    {"knowledge", CPTypeAxiom},
    {"assumption", CPTypeNegConjecture},
    {"hypothesis", CPTypeHypothesis},
    {"conjecture", CPTypeConjecture},
    {"negated_conjecture", CPTypeNegConjecture},
    {"lemma", CPTypeLemma},
    {"unknown", CPTypeUnknown},
    {"plain", CPTypeUnknown},
    {"theorem", CPTypeUnknown},
    {"watchlist", CPTypeWatchClause},
};

/// A "|"-separated list of legal role words, also as a bit set over kRoleWords (bit i for row
/// i), so that a role is checked by one table look-up instead of reading the list. Only lists
/// whose words are all in kRoleWords can be made (RoleWordSetOf).
struct RoleWordSet {
    const char* words;
    uint32_t members;
};

/// Row of kRoleWords spelled `word`, or -1.
constexpr int RoleWordIndex(std::string_view word) {
    for (std::size_t i = 0; i < std::size(kRoleWords); i++) {
        if (kRoleWords[i].word == word) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

/// Row of kRoleWords that the token spells (an identifier only), or -1: RoleWordIndex of the
/// token's text, by one table look-up in place of a scan of kRoleWords.
int RoleWordOf(const termtool::lib::Token* tok);

/// The set of the list `words`; evaluated while compiling, where an unknown word is an error.
consteval RoleWordSet RoleWordSetOf(const char* words) {
    std::string_view rest(words);
    uint32_t members = 0;
    for (;;) {
        std::size_t bar = rest.find('|');
        int index = RoleWordIndex(rest.substr(0, bar));
        if (index < 0) {
            throw "role word missing from kRoleWords";
        }
        members |= uint32_t{1} << index;
        if (bar == std::string_view::npos) {
            return RoleWordSet{words, members};
        }
        rest.remove_prefix(bar + 1);
    }
}

/// Prints `inference`(source, name) with the source quoted by `quote`.
void ClauseSourceInfoPrint(FILE* out,
                           const ClauseInfo* info,
                           const char* inference,
                           const char* quote);

/// Takes over `literals`, puts the positive ones first, counts them, gives a new identity.
Clause* ClauseAlloc(Eqn* literals);
/// A clause with every field cleared; the caller sets the identity.
Clause* EmptyClauseAlloc();
/// Frees evaluations, literals, children set, info and the record.
void ClauseFree(Clause* clause);
/// Replaces the TPTP type field.
void ClauseSetTPTPType(Clause* clause, uint32_t type);

inline uint32_t ClauseQueryTPTPType(const Clause* clause) {
    return clause->properties & ClauseTypeMask;
}

inline long ClauseLiteralNumber(const Clause* clause) {
    return clause->pos_lit_no + clause->neg_lit_no;
}

/// Reads one clause statement in the scanner's format (LOP, TPTP input_clause, TSTP cnf).
Clause* ClauseParse(Scanner* in, TermBank* bank);
/// Reads "[" literals "]" (PCL syntax).
Clause* ClausePCLParse(Scanner* in, TermBank* bank);
/// Reads one role word of the "|"-separated list `legal`; returns its TPTP type.
uint32_t ClauseTypeParse(Scanner* in, const char* legal);
/// The same for a list given as a RoleWordSet.
uint32_t ClauseTypeParse(Scanner* in, const RoleWordSet& legal);
/// Whether a LOP clause can start at the current token.
bool ClauseStartsMaybe(Scanner* in);
/// Skips a TSTP source term: a name or integer, with an optional bracketed argument part.
void TSTPSkipSource(Scanner* in);
/// Reads the role of a TSTP statement: a word of `legal` (ClauseTypeParse) marked ClauseInput
/// unless "-derived" follows it, or "derived" alone (an axiom without the mark). Returns the
/// type bits together with the input mark.
uint32_t parseTSTPRole(Scanner* in, const char* legal);
/// The same for a list given as a RoleWordSet.
uint32_t parseTSTPRole(Scanner* in, const RoleWordSet& legal);
/// Skips the optional tail of a TSTP statement: "," and a source, then "," and a bracketed list.
void skipTSTPSourceAndInfo(Scanner* in);
/// The TSTP role word of a statement with these properties; an axiom that is not ClauseInput
/// is "plain".
const char* tstpRoleWord(uint32_t properties);

/// Writes the clause name: i_0_<n> for a negative identity, c_0_<n> otherwise.
void ClausePrintName(FILE* out, int64_t ident);
/// In the syntax of OutputFormat.
void ClausePrint(FILE* out, const Clause* clause, bool fullterms);
/// The TSTP statement; ")." only when `complete`.
void ClauseTSTPPrint(FILE* out, const Clause* clause, bool fullterms, bool complete);
/// The bracketed TSTP literal part.
void ClauseTSTPCorePrint(FILE* out, const Clause* clause, bool fullterms);
/// "[" literals "]" in TPTP literal syntax.
void ClausePCLPrint(FILE* out, const Clause* clause, bool fullterms);
void ClausePrintTPTPFormat(FILE* out, const Clause* clause);
void ClausePrintLOPFormat(FILE* out, const Clause* clause, bool fullterms);
void ClausePrintAxiom(FILE* out, const Clause* clause, bool fullterms);
void ClausePrintRule(FILE* out, const Clause* clause, bool fullterms);
void ClausePrintGoal(FILE* out, const Clause* clause, bool fullterms);
void ClausePrintQuery(FILE* out, const Clause* clause, bool fullterms);
void ClausePrintList(FILE* out, const Clause* clause, bool fullterms);

}  // namespace termtool::clauses

namespace termtool::clauses {

/// Sorts the literals with `compare` applied to references to literals (qsort style).
void ClauseSortLiterals(Clause* clause, int (*compare)(const void*, const void*));
/// Whether `compare` of each literal and its successor is never positive.
bool ClauseIsSorted(const Clause* clause, int (*compare)(const void*, const void*));
/// EqnCanonize on every literal, then the literals sorted by EqnCanonCompare.
void ClauseCanonize(Clause* clause);

/// Same identity, counts and properties; the literals copied into `bank`; weight 0; no
/// evaluations, info, children, parents or set.
Clause* ClauseCopy(const Clause* clause, TermBank* bank);
/// A ground copy in `bank` with every variable replaced by a fresh Skolem constant.
Clause* ClauseSkolemize(const Clause* clause, TermBank* bank);
/// Renumbers the variables in order of first occurrence (literal order, left side first),
/// using the variables of `varbank` (not the clause's own bank) as fresh ones.
Clause* ClauseNormalizeVars(Clause* clause, VarBank* varbank);

/// Orients the literals and marks the maximal ones; sets ClauseMaximalMarked; returns the
/// number of maximal literals.
long ClauseMarkMaximalTerms(OCB* ocb, Clause* clause);
/// EqnListMarkRestrictedTerms of the literals.
void ClauseMarkRestrictedTerms(Clause* clause);
/// Some literal is positive, maximal and equational.
bool ClauseHasMaxPosEqLit(const Clause* clause);

/// Adds `child` to the children set of `parent`.
void ClauseRegisterChild(Clause* parent, Clause* child);
/// Removes the clause from the children sets of its parents and clears the links.
void ClauseDetachParents(Clause* clause);
/// Every parent of `a` is absent or one of the parents of `b`.
bool ClauseParentsAreSubset(const Clause* a, const Clause* b);
/// Links the evaluations and the clause to each other.
void ClauseAddEvalCell(Clause* clause, Evals* evals);
/// Frees the evaluations and clears the field.
void ClauseRemoveEvaluations(Clause* clause);

/// Sort orders: class (no negative, mixed, only negative literals), literal counts, stored
/// weight, then the literals by EqnStructWeightCompare.
long ClauseStructWeightCompare(const Clause* a, const Clause* b);
/// The same on references to clauses (for sorting stacks of clauses).
int ClauseStructWeightCompareWrapper(const void* ra, const void* rb);
/// ClauseStructWeightCompare, then the literals by EqnStructWeightLexCompare, then identities.
long ClauseStructWeightLexCompare(const Clause* a, const Clause* b);
/// Literal counts (more first), then the literals by LiteralCompareFun; 0 for equal clauses.
int ClauseCompareFun(const void* a, const void* b);
/// The multiset test of the literals of `a` against those of `b` under `ocb`.
bool ClauseNotGreaterEqual(OCB* ocb, Clause* a, Clause* b);

/// Every variable of a negative literal occurs in a positive one (false with negative literals
/// but no positive one; true without negative literals).
bool ClauseIsRangeRestricted(const Clause* clause);
/// The same with the signs exchanged.
bool ClauseIsAntiRangeRestricted(const Clause* clause);
/// Every variable of a positive literal occurs in a negative one (true without positive ones).
bool ClauseIsTPTPRangeRestricted(const Clause* clause);
/// Every variable occurs in literals of both signs (false without literals of either sign).
bool ClauseIsStronglyRangeRestricted(const Clause* clause);
/// EqnIsDefinition of the literal of a unit clause; 0 for other clauses.
int ClauseIsEqDefinition(const Clause* clause, int min_arity);
/// A positive unit of standard weight at most 14 is not; otherwise EqnListIsACTrivial.
bool ClauseIsACRedundant(const Clause* clause);

/// Weights: sums of the literal weights (eqn.h) with the same parameters.
double ClauseWeight(const Clause* clause,
                    double max_term_multiplier,
                    double max_literal_multiplier,
                    double pos_multiplier,
                    long vweight,
                    long fweight,
                    bool count_eq_encoding);
double ClauseFunWeight(const Clause* clause,
                       double max_term_multiplier,
                       double max_literal_multiplier,
                       double pos_multiplier,
                       long vweight,
                       long flimit,
                       const long* fweights,
                       long default_fweight);
double ClauseNonLinearWeight(const Clause* clause,
                             double max_term_multiplier,
                             double max_literal_multiplier,
                             double pos_multiplier,
                             long vlweight,
                             long vweight,
                             long fweight,
                             bool count_eq_encoding);
double ClauseSymTypeWeight(const Clause* clause,
                           double max_term_multiplier,
                           double max_literal_multiplier,
                           double pos_multiplier,
                           long vweight,
                           long fweight,
                           long cweight,
                           long pweight);
/// The sum of the standard weights of both sides of all literals.
double ClauseStandardWeight(const Clause* clause);
/// LiteralWeight with maximal-term multiplier 1, times `unorientable_multiplier` for every
/// literal that is not oriented.
double ClauseOrientWeight(const Clause* clause,
                          double unorientable_multiplier,
                          double max_literal_multiplier,
                          double pos_multiplier,
                          long vweight,
                          long fweight,
                          bool count_eq_encoding);

}  // namespace termtool::clauses

// Statement heads: the name with the origin record and the TSTP role, read inline by the
// statement parsers of clauses and formulas. Every statement reads them once, so they are
// inlined into the parsers instead of costing calls (the out-of-line forms are declared above).
namespace termtool::clauses {

/// The key of a word in kRoleWordRows: its length (mod 16) and its first letter (mod 32). No
/// two role words share a key (checked below), so the key names the only row a word can be.
constexpr std::size_t roleWordKey(std::size_t length, unsigned char first) {
    return ((length & 15) << 5) | (first & 31);
}

/// For every key, 1 + the row of kRoleWords with that key, or 0.
struct RoleWordRows {
    uint8_t row[16 * 32];
};

consteval RoleWordRows roleWordRows() {
    RoleWordRows rows{};
    for (std::size_t i = 0; i < std::size(kRoleWords); i++) {
        std::string_view word = kRoleWords[i].word;
        uint8_t& slot = rows.row[roleWordKey(word.size(), static_cast<unsigned char>(word[0]))];
        if (slot != 0) {
            throw "two role words share a key";
        }
        slot = static_cast<uint8_t>(i + 1);
    }
    return rows;
}

inline constexpr RoleWordRows kRoleWordRows = roleWordRows();

/// RoleWordOf, inlined.
[[gnu::always_inline]] inline int roleWordRow(const termtool::lib::Token* tok) {
    // The length and first letter pick the one candidate row, and only that word is compared.
    if (!termtool::lib::TestTok(tok, termtool::lib::Identifier)) {
        return -1;
    }
    auto length = static_cast<std::size_t>(termtool::lib::DStrLen(tok->literal));
    if (length == 0) {
        return -1;
    }
    const char* text = termtool::lib::DStrView(tok->literal);
    int row = kRoleWordRows.row[roleWordKey(length, static_cast<unsigned char>(text[0]))] - 1;
    if (row < 0 || kRoleWords[row].word.size() != length ||
        !termtool::lib::SigNamesEqual(text, kRoleWords[row].word.data(), length)) {
        return -1;
    }
    return row;
}

/// The rest of a TSTP role after its word: an optional "-derived", which drops the input mark.
inline uint32_t readDerivedSuffix(Scanner* in, uint32_t type) {
    if (termtool::lib::TestInpTok(in, termtool::lib::TokHyphen)) {
        termtool::lib::NextToken(in);
        AcceptWord(in, "derived");
        return type;
    }
    return type | ClauseInput;
}

/// Row of "axiom" in kRoleWords.
inline constexpr int kAxiomRow = RoleWordIndex("axiom");

/// Whether the token is the identifier "axiom": its length and its five bytes, as one word,
/// compared with constants. A text of 5 bytes has a buffer, so its pointer is not tested.
[[gnu::always_inline]] inline bool tokenIsAxiom(const termtool::lib::Token* tok) {
    using termtool::lib::sig_words::LoadTail;
    return termtool::lib::TestTok(tok, termtool::lib::Identifier) && tok->literal->len == 5 &&
           LoadTail(tok->literal->string, 5) == LoadTail("axiom", 5);
}

/// parseTSTPRole for a RoleWordSet, inlined.
[[gnu::always_inline]] inline uint32_t readTSTPRole(Scanner* in, const RoleWordSet& legal) {
    // "axiom", the role of nearly every statement read, is told by one compare, without the
    // table look-up and the compare of the text with its row.
    if ((legal.members & (uint32_t{1} << kAxiomRow)) != 0 &&
        tokenIsAxiom(termtool::lib::AktToken(in))) {
        termtool::lib::NextToken(in);
        return readDerivedSuffix(in, CPTypeAxiom);
    }
    // The word is looked up once for the test and the type; a role word holds no digit, so the
    // identifier that spells it is a TokIdent, as ClauseTypeParse would accept.
    int index = roleWordRow(termtool::lib::AktToken(in));
    if (index < 0 || (legal.members & (uint32_t{1} << index)) == 0) {
        AcceptWord(in, "derived");
        return CPTypeAxiom;
    }
    termtool::lib::NextToken(in);
    return readDerivedSuffix(in, kRoleWords[index].type);
}

/// readTSTPRole, then the "," that follows the role in every statement: after the "axiom" of
/// nearly every statement, the one test of the next token for that comma also tells that no
/// "-derived" follows; only another token goes on to the suffix and then checks for the comma.
[[gnu::always_inline]] inline uint32_t readTSTPRoleAndComma(Scanner* in,
                                                           const RoleWordSet& legal) {
    uint32_t role;
    if ((legal.members & (uint32_t{1} << kAxiomRow)) != 0 &&
        tokenIsAxiom(termtool::lib::AktToken(in))) {
        termtool::lib::NextToken(in);
        if (termtool::lib::TestInpTok(in, termtool::lib::TokComma)) {
            role = CPTypeAxiom | ClauseInput;
        } else {
            role = readDerivedSuffix(in, CPTypeAxiom);
            termtool::lib::CheckInpTok(in, termtool::lib::TokComma);
        }
    } else {
        role = readTSTPRole(in, legal);
        termtool::lib::CheckInpTok(in, termtool::lib::TokComma);
    }
    termtool::lib::NextToken(in);
    return role;
}

/// parseStatementInfo, inlined.
[[gnu::always_inline]] inline ClauseInfo* readStatementInfo(Scanner* in,
                                                            StatementStart& start,
                                                            termtool::lib::TokenType kinds) {
    termtool::lib::CheckInpTok(in, kinds);
    const termtool::lib::DStr* name = termtool::lib::AktToken(in)->literal;
    termtool::lib::DStr* source = start.source;
    ClauseInfo* info;
    if (source != nullptr && source->string == nullptr) [[unlikely]] {
        // A source without a text buffer reads as "", which is copied.
        info = ClauseInfoAlloc(termtool::lib::DStrView(name), "", start.line, start.column);
    } else {
        // One block holds the record and the name with its zero byte; the record points at
        // the text of the source.
        std::size_t name_bytes = static_cast<std::size_t>(termtool::lib::DStrLen(name)) + 1;
        std::size_t bytes = sizeof(ClauseInfo) + name_bytes;
        info = static_cast<ClauseInfo*>(termtool::lib::SizeClassAlloc(bytes));
        info->name = reinterpret_cast<char*>(info + 1);
        termtool::lib::CopyShortBytes(info->name, termtool::lib::DStrView(name), name_bytes);
        info->source = source != nullptr ? source->string : nullptr;
        info->line = start.line;
        info->column = start.column;
        info->block_bytes = bytes;
        info->name_length = name_bytes - 1;
    }
    // The record takes over the start's reference to the source.
    info->source_ref = source;
    start.source = nullptr;
    termtool::lib::NextToken(in);
    return info;
}

}  // namespace termtool::clauses
