// Clauses and clause info: creation and release, the clause statement parsers of the three
// input syntaxes, role words, TSTP source skipping and the clause printers.
#include "termtool/clauses/clause.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/evaluation.h"
#include "termtool/clauses/standard_weight.h"
#include "termtool/lib/basic_parsers.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/subst.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/var_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

// While set, ClauseParse and ClausePCLParse clear the external variable names before each clause,
// so an X in one clause is not tied by name to an X in the next.
int ClausesHaveLocalVariables = 1;
// Read by ClauseParse only, and independent of the switch above: with both set, both clearing
// calls run, in that order.
int ClausesHaveDisjointVariables = 0;
// Idents start at the lowest value, and ClauseAlloc increments before use, so the first clause
// gets INT64_MIN + 1. ClausePrintName turns the negative idents into names of their own.
int64_t global_clause_counter = INT64_MIN;

namespace {

// The set is worked out at compile time. Bit i of its members stands for row i of kRoleWords,
// which is what ClauseTypeParse tests.
constexpr RoleWordSet kTSTPClauseRoles = RoleWordSetOf(
    "axiom|definition|knowledge|assumption|hypothesis|conjecture|negated_conjecture|lemma|"
    "unknown|plain|theorem|watchlist");

}  // namespace

int RoleWordOf(const Token* tok) {
    return roleWordRow(tok);
}

namespace {

/// The TPTP type of a legal role word (ClauseTypeParse's mapping; unknown words give 0).
uint32_t roleTypeOf(const Token* tok) {
    int index = roleWordRow(tok);
    return index >= 0 ? kRoleWords[index].type : CPTypeUnknown;
}

/// Size of the block of a ClauseInfo with these strings stored after the record.
std::size_t infoBlockBytes(std::size_t name_len, std::size_t source_len) {
    // Both lengths must already include the zero bytes, as infoAllocMeasured passes them; an
    // absent string counts 0.
    return sizeof(ClauseInfo) + name_len + source_len;
}

void parseTSTPBody(Scanner* in, TermBank* bank, ClauseInfo** info, Eqn** list, uint32_t* props) {
    // Taken before the first token is accepted, because the origin of the clause is the position
    // of that token.
    StatementStart start = statementStartAt(in);
    AcceptWord(in, "cnf");
    AcceptInpTok(in, TokOpenParen);
    *info = readStatementInfo(in, start, TokIdent | TokIdentNum | TokDQString | TokInteger);
    AcceptInpTok(in, TokComma);
    // Also consumes the comma after the role, so the next token expected is the opening
    // parenthesis of the literals.
    uint32_t role = readTSTPRoleAndComma(in, kTSTPClauseRoles);
    AcceptInpTok(in, TokOpenParen);
    *list = EqnListParse(in, bank, TokBar);
    AcceptInpTok(in, TokCloseParen);
    if (TestInpTok(in, TokComma)) {  // most statements have no source: no call for them
        skipTSTPSourceAndInfo(in);
    }
    AcceptInpTok(in, TokCloseParen);
    *props = role;
}

void parseTPTPBody(Scanner* in, TermBank* bank, ClauseInfo** info, Eqn** list, uint32_t* props) {
    StatementStart start = statementStartAt(in);
    AcceptWord(in, "input_clause");
    AcceptInpTok(in, TokOpenParen);
    *info = readStatementInfo(in, start, TokIdent | TokIdentNum | TokDQString);
    AcceptInpTok(in, TokComma);
    static constexpr RoleWordSet kRoles =
        RoleWordSetOf("axiom|hypothesis|conjecture|lemma|unknown|watchlist");
    uint32_t type = ClauseTypeParse(in, kRoles);
    // An input clause with the role conjecture is stored as a negated conjecture. tptpRoleWord
    // maps both types back to "conjecture", so the role survives reading and printing.
    if (type == CPTypeConjecture) {
        type = CPTypeNegConjecture;
    }
    AcceptInpTok(in, TokComma);
    AcceptInpTok(in, TokOpenBracket);
    *list = EqnListParse(in, bank, TokComma);
    AcceptInpTok(in, TokCloseBracket);
    AcceptInpTok(in, TokCloseParen);
    *props = type | ClauseInput;
}

void parseLOPBody(Scanner* in, TermBank* bank, Eqn** list, uint32_t* props) {
    uint32_t type = CPTypeAxiom;
    // The head may be empty. What follows decides the form: a colon makes a rule, a question mark
    // a query, a full stop a fact, and "<" a general clause.
    Eqn* head = EqnListParse(in, bank, TokSemicolon);
    bool procedural = false;
    if (TestInpTok(in, TokColon)) {
        procedural = true;
        if (EqnListLength(head) > 1) {
            AktTokenError(in, "Procedural rule cannot have more than one head literal", false);
        }
    } else if (TestInpTok(in, TokQuestion)) {
        if (head) {
            AktTokenError(in, "Query should consist only of tail literals", false);
        }
        type = CPTypeNegConjecture;
    }
    // The full stop is only looked at here; ClauseParse accepts it for all three syntaxes.
    if (!TestInpTok(in, TokFullstop)) {
        AcceptInpTok(in, TokColon | TokQuestion | TokLess);
        // The hyphen must follow without a space, so ":-", "?-" and "<-" are accepted but ": -" is
        // not.
        AcceptInpTokNoSkip(in, TokHyphen);
        Eqn* tail = EqnListParse(in, bank, TokComma);
        if (procedural && tail == nullptr) {
            AktTokenError(in,
                          "Procedural rule or query needs at least one tail literal (Hey! I did "
                          "not make this  syntax! -RbR)",
                          false);
        }
        // Tail literals are written as conditions and stored as their negations: "p <- q, r."
        // becomes the clause p, not q, not r. The printers negate them back.
        EqnListNegateEqns(tail);
        EqnListAppend(&head, tail);
    } else if (EqnListLength(head) > 1) {
        AktTokenError(in, "Procedural fact cannot have more than one literal", false);
    }
    *list = head;
    *props = type | ClauseInput;
}

// Expects the bare type without other property bits, as ClauseQueryTPTPType gives it. Types
// without a case, such as that of a watchlist clause, print as "unknown".
const char* tptpRoleWord(uint32_t type) {
    switch (type) {
        case CPTypeAxiom:
            return "axiom";
        case CPTypeHypothesis:
            return "hypothesis";
        case CPTypeConjecture:
        case CPTypeNegConjecture:
            return "conjecture";
        case CPTypeLemma:
            return "lemma";
        default:
            return "unknown";
    }
}

/// Prints the literals of one sign (`positive`) with `separator`, negated when asked.
void printSigned(FILE* out,
                 const Clause* clause,
                 bool positive,
                 const char* separator,
                 bool negated,
                 bool fullterms) {
    bool first = true;
    for (const Eqn* e = clause->literals; e; e = e->next) {
        if (EqnIsPositive(e) != positive) {
            continue;
        }
        if (!first) {
            fputs(separator, out);
        }
        // Cleared only when a literal is printed, so literals of the other sign that are passed
        // over cause no stray separator.
        first = false;
        EqnPrint(out, e, negated, fullterms);
    }
}

/// `head`, then every literal negated as a LOP tail, then ".".
void printTail(FILE* out, const Clause* clause, const char* head, bool fullterms) {
    fputs(head, out);
    EqnListPrint(out, clause->literals, ", ", true, fullterms);
    putc('.', out);
}

}  // namespace

namespace {

/// ClauseInfoAlloc for strings whose lengths are known (a null string is absent; a present one
/// is followed by its zero byte), so that the parsers, which hold them in DStrs, measure
/// nothing.
ClauseInfo* infoAllocMeasured(const char* name,
                              std::size_t name_len,
                              const char* source,
                              std::size_t source_len,
                              int64_t line,
                              int64_t column) {
    // One block: the record, then the name's and the source's characters with their ends.
    std::size_t name_bytes = name ? name_len + 1 : 0;
    // An empty string still takes one byte and stays distinct from an absent one, which takes none
    // and is stored as null.
    std::size_t source_bytes = source ? source_len + 1 : 0;
    // For the name "c1" and the source "a.p" the strings take 3 + 4 bytes, so the block is the
    // record plus 7, with the source starting 3 bytes after the name.
    std::size_t bytes = infoBlockBytes(name_bytes, source_bytes);
    auto* info = static_cast<ClauseInfo*>(SizeClassAlloc(bytes));
    char* text = reinterpret_cast<char*>(info + 1);
    info->name = nullptr;
    if (name) {
        info->name = static_cast<char*>(std::memcpy(text, name, name_bytes));
        text += name_bytes;
    }
    info->source = source ? static_cast<char*>(std::memcpy(text, source, source_bytes)) : nullptr;
    info->line = line;
    info->column = column;
    // ClauseInfoFree needs this exact size, both to tell which strings lie in the block and to
    // hand the block back to the size-class allocator.
    info->block_bytes = bytes;
    info->source_ref = nullptr;
    info->name_length = name ? name_len : 0;
    return info;
}

}  // namespace

ClauseInfo* ClauseInfoAlloc(const char* name, const char* source, int64_t line, int64_t column) {
    return infoAllocMeasured(
        name, name ? std::strlen(name) : 0, source, source ? std::strlen(source) : 0, line, column);
}

// Accepts null. A string may be owned in three ways: inside the block, on the heap by itself, or
// as the view of the counted string in source_ref. Each way needs its own release.
void ClauseInfoFree(ClauseInfo* info) {
    if (info == nullptr) {
        return;
    }
    // Strings stored in the block go with it; one set later on its own is freed by itself.
    auto block = reinterpret_cast<std::uintptr_t>(info);
    // The field also carries the kClauseInfoInOwner flag, which has to be masked off before the
    // value is used as a size.
    std::size_t bytes = info->block_bytes & ~kClauseInfoInOwner;
    // Compares integers, since ordering pointers into unrelated blocks is unspecified in C++. A
    // null string counts as outside the block, and free then does nothing with it.
    auto in_block = [&](const char* text) {
        auto at = reinterpret_cast<std::uintptr_t>(text);
        return at >= block && at < block + bytes;
    };
    if (!in_block(info->name)) {
        free(info->name);
    }
    // When the source is the text of source_ref, DStrFree below gives up the reference and the
    // characters must not be freed separately.
    bool shared = info->source_ref != nullptr && info->source == DStrView(info->source_ref);
    if (!shared && !in_block(info->source)) {
        free(info->source);
    }
    DStrFree(info->source_ref);
    // A record inside its owner's block goes with that block.
    if ((info->block_bytes & kClauseInfoInOwner) == 0) {
        SizeClassFree(info, bytes);
    }
}

// Must run before the token is consumed. The name is left null, for parseStatementName to set
// later.
ClauseInfo* clauseInfoAtToken(Scanner* in) {
    Token* tok = AktToken(in);
    return ClauseInfoAlloc(
        nullptr, tok->source ? DStrView(tok->source) : nullptr, tok->line, tok->column);
}

// Expects an info without a name, because the old pointer is overwritten and not freed. The new
// name lies outside the info's block, the case ClauseInfoFree handles with free.
void parseStatementName(Scanner* in, ClauseInfo* info, TokenType kinds) {
    CheckInpTok(in, kinds);
    // Copied before NextToken, since the literal belongs to the current token and changes as the
    // scanner moves on.
    info->name = SecureStrdup(DStrView(AktToken(in)->literal));
    info->name_length = static_cast<std::size_t>(DStrLen(AktToken(in)->literal));
    NextToken(in);
}

ClauseInfo* parseStatementInfo(Scanner* in, StatementStart& start, TokenType kinds) {
    return readStatementInfo(in, start, kinds);
}

void ClauseSourceInfoPrint(FILE* out,
                           const ClauseInfo* info,
                           const char* inference,
                           const char* quote) {
    fprintf(out, "%s(", inference);
    if (info->source) {
        fprintf(out, "%s%s%s", quote, info->source, quote);
    } else {
        fputs("unknown", out);
    }
    fputs(", ", out);
    if (info->name) {
        fputs(info->name, out);
    } else if (info->line >= 0) {
        fprintf(out,
                "at_line_%ld_column_%ld",
                static_cast<long>(info->line),
                static_cast<long>(info->column));
    } else {
        fputs("unknown", out);
    }
    putc(')', out);
}

// Leaves the clause counter alone, so clauseLike can give the record the ident of an existing
// clause without using up a new one.
Clause* EmptyClauseAlloc() {
    return SizeClassNew<Clause>();
}

// Takes over the list and relinks its cells without copying. Positive literals come first, each
// sign keeps its input order, and the two counts are set to match; code that changes signs or
// removes literals later has to keep the counts right.
Clause* ClauseAlloc(Eqn* literals) {
    Clause* clause = EmptyClauseAlloc();
    clause->ident = ++global_clause_counter;
    Eqn* pos = nullptr;
    // The tail pointers hold the address of the last link, so appending takes constant time and an
    // empty list needs no special case. Without positive literals, joining the parts writes the
    // negative list straight into `pos`.
    Eqn** pos_tail = &pos;
    Eqn* neg = nullptr;
    Eqn** neg_tail = &neg;
    int pos_no = 0;
    int neg_no = 0;
    while (literals) {
        Eqn* e = literals;
        literals = e->next;
        e->next = nullptr;
        if (EqnIsPositive(e)) {
            *pos_tail = e;
            pos_tail = &e->next;
            pos_no++;
        } else {
            *neg_tail = e;
            neg_tail = &e->next;
            neg_no++;
        }
    }
    *pos_tail = neg;
    clause->literals = pos;
    clause->pos_lit_no = static_cast<int32_t>(pos_no);
    clause->neg_lit_no = static_cast<int32_t>(neg_no);
    return clause;
}

// Frees the evaluations, literals and info with the record, but only the tree of children, not the
// child clauses. It does not remove the clause from the trees of its parents; ClauseDetachParents
// does that and has to run while the clause still exists.
void ClauseFree(Clause* clause) {
    EvalsFree(clause->evaluations);
    EqnListFree(clause->literals);
    PTreeFree(clause->children);
    ClauseInfoFree(clause->info);
    SizeClassDelete(clause);
}

void ClauseSetTPTPType(Clause* clause, uint32_t type) {
    // Touches the type bits only, so flags such as ClauseInitial and ClauseInput keep their
    // values.
    clause->properties = (clause->properties & ~ClauseTypeMask) | (type & ClauseTypeMask);
}

Clause* ClauseParse(Scanner* in, TermBank* bank) {
    // The names are cleared before any literal is read; inside the statement equal names must
    // still give the same variable.
    if (ClausesHaveLocalVariables) {
        VarBankClearExtNames(bank->vars);
    }
    if (ClausesHaveDisjointVariables) {
        VarBankClearExtNamesNoReset(bank->vars);
    }
    // The origin is the position of the statement's first token; TPTP and TSTP statements
    // add their name when they read it.
    ClauseInfo* info = nullptr;
    Eqn* list = nullptr;
    uint32_t props = 0;
    switch (ScannerGetFormat(in)) {
        case TPTPFormat:
            parseTPTPBody(in, bank, &info, &list, &props);
            break;
        case TSTPFormat:
            parseTSTPBody(in, bank, &info, &list, &props);
            break;
        default:
            // The LOP body never sees the info, so the position is taken here, before its first
            // token is consumed.
            info = clauseInfoAtToken(in);
            parseLOPBody(in, bank, &list, &props);
            break;
    }
    AcceptInpTok(in, TokFullstop);
    Clause* clause = ClauseAlloc(list);
    clause->info = info;
    // Each clause read here is marked ClauseInitial, on top of the type and input flags its body
    // parser reported.
    clause->properties |= ClauseInitial | props;
    return clause;
}

// Reads a bracketed literal list without a closing full stop. The clause gets neither an info nor
// the ClauseInitial mark.
Clause* ClausePCLParse(Scanner* in, TermBank* bank) {
    if (ClausesHaveLocalVariables) {
        VarBankClearExtNames(bank->vars);
    }
    AcceptInpTok(in, TokOpenBracket);
    Eqn* list = EqnListParse(in, bank, TokComma);
    AcceptInpTok(in, TokCloseBracket);
    Clause* clause = ClauseAlloc(list);
    // The type is derived from the signs: a clause without positive literals, the empty list
    // included, becomes a conjecture, any other an axiom.
    ClauseSetTPTPType(clause, clause->pos_lit_no == 0 ? CPTypeConjecture : CPTypeAxiom);
    return clause;
}

uint32_t ClauseTypeParse(Scanner* in, const char* legal) {
    CheckInpId(in, legal);
    // Looked up before the token is accepted, because accepting it makes the next token the
    // current one.
    uint32_t type = roleTypeOf(AktToken(in));
    AcceptInpTok(in, TokIdent);
    return type;
}

uint32_t ClauseTypeParse(Scanner* in, const RoleWordSet& legal) {
    int index = roleWordRow(AktToken(in));
    // Tests membership with one bit instead of comparing words: for a word in row 3 of kRoleWords
    // the mask is 8. The table must therefore have no more than 32 rows.
    if (index < 0 || (legal.members & (uint32_t{1} << index)) == 0) {
        CheckInpId(in, legal.words);  // ends the program with its message
    }
    AcceptInpTok(in, TokIdent);
    return index >= 0 ? kRoleWords[index].type : CPTypeUnknown;
}

// Looks ahead without consuming anything, so a caller can decide whether to call ClauseParse. It
// checks only the first one or two tokens; true does not mean that the clause will parse.
bool ClauseStartsMaybe(Scanner* in) {
    TokenType starts = SigIdentToken | TokTilde | TokStar;
    if (SigSupportLists) {
        starts |= TokOpenBracket;
    }
    if (TestInpTok(in, starts)) {
        return true;
    }
    // The hyphen must touch the sign before it, as parseLOPBody demands, so "<-" starts a clause
    // and "< -" does not.
    return TestInpTok(in, TokQuestion | TokLess) && TestTok(LookToken(in, 1), TokHyphen) &&
           LookToken(in, 1)->skipped == 0;
}

// A source is one name or number, optionally with a parenthesised argument list that is skipped
// whole. Nothing of it is stored.
void TSTPSkipSource(Scanner* in) {
    AcceptInpTok(in, TokIdent | TokIdentNum | TokInteger);
    if (TestInpTok(in, TokOpenParen)) {
        ParseSkipParenthesizedExpr(in);
    }
}

uint32_t parseTSTPRole(Scanner* in, const char* legal) {
    // The word "derived" standing alone takes the place of a role and gives an axiom type. Any
    // other word outside `legal` fails in AcceptInpId.
    if (!TestInpId(in, legal)) {
        AcceptInpId(in, "derived");
        return CPTypeAxiom;
    }
    return readDerivedSuffix(in, ClauseTypeParse(in, legal));
}

uint32_t parseTSTPRole(Scanner* in, const RoleWordSet& legal) {
    return readTSTPRole(in, legal);
}

// Does nothing unless a comma comes next, so it may also be called for statements without a
// source.
void skipTSTPSourceAndInfo(Scanner* in) {
    if (!TestInpTok(in, TokComma)) {
        return;
    }
    NextToken(in);
    TSTPSkipSource(in);
    // After the source there may be one more comma with a bracketed list, as in ",src,[x]".
    // Anything but an opening bracket there is an error.
    if (TestInpTok(in, TokComma)) {
        NextToken(in);
        CheckInpTok(in, TokOpenBracket);
        ParseSkipParenthesizedExpr(in);
    }
}

const char* tstpRoleWord(uint32_t properties) {
    switch (properties & ClauseTypeMask) {
        case CPTypeAxiom:
            // Only axioms read as input print as "axiom"; those without the ClauseInput flag print
            // as "plain".
            return (properties & ClauseInput) ? "axiom" : "plain";
        case CPTypeHypothesis:
            return "hypothesis";
        case CPTypeConjecture:
            return "conjecture";
        case CPTypeLemma:
            return "lemma";
        case CPTypeNegConjecture:
            return "negated_conjecture";
        default:
            return "plain";
    }
}

void ClausePrintName(FILE* out, int64_t ident) {
    // Names count up from the start of the negative range: ident INT64_MIN + 1 prints as i_0_1,
    // while ident 5 prints as c_0_5. The two prefixes keep the ranges apart.
    if (ident < 0) {
        fprintf(out,
                "i_0_%lu",
                static_cast<unsigned long>(static_cast<uint64_t>(ident) -
                                           static_cast<uint64_t>(INT64_MIN)));
    } else {
        fprintf(out, "c_0_%ld", static_cast<long>(ident));
    }
}

void ClausePrintTPTPFormat(FILE* out, const Clause* clause) {
    fputs("input_clause(", out);
    ClausePrintName(out, clause->ident);
    fprintf(out, ",%s,[", tptpRoleWord(ClauseQueryTPTPType(clause)));
    // Terms are printed in full whatever the caller of ClausePrint asked for, because this format
    // function takes no such option.
    EqnListPrint(out, clause->literals, ",", false, true);
    fputs("]).", out);
}

void ClauseTSTPCorePrint(FILE* out, const Clause* clause, bool fullterms) {
    putc('(', out);
    if (clause->literals) {
        EqnListTSTPPrint(out, clause->literals, "|", fullterms);
    } else {
        // The empty clause has no literals to print, and "()" would not be a formula, so it is
        // written as the constant for falsehood.
        fputs("$false", out);
    }
    putc(')', out);
}

void ClauseTSTPPrint(FILE* out, const Clause* clause, bool fullterms, bool complete) {
    fputs("cnf(", out);
    ClausePrintName(out, clause->ident);
    fprintf(out, ",%s,", tstpRoleWord(clause->properties));
    ClauseTSTPCorePrint(out, clause, fullterms);
    // With `complete` false the statement stays open after the literals, so the caller can append
    // a source and must then write the closing ")." itself.
    if (complete) {
        fputs(").", out);
    }
}

// Filters by sign and so does not depend on the order of the literals. The clause p, q, not r
// prints as "p; q <- r."; the empty clause prints as " <- .".
void ClausePrintAxiom(FILE* out, const Clause* clause, bool fullterms) {
    printSigned(out, clause, true, "; ", false, fullterms);
    fputs(" <- ", out);
    printSigned(out, clause, false, ", ", true, fullterms);
    putc('.', out);
}

void ClausePrintRule(FILE* out, const Clause* clause, bool fullterms) {
    // Takes the first literal as the head whatever its sign and negates all later ones, so it
    // suits clauses with one positive literal in front, the order ClauseAlloc sets up.
    const Eqn* first = clause->literals;
    if (first) {
        EqnPrint(out, first, false, fullterms);
        if (first->next) {
            fputs(" <- ", out);
            EqnListPrint(out, first->next, ", ", true, fullterms);
        }
    } else {
        fputs(" <- ", out);
    }
    putc('.', out);
}

void ClausePrintGoal(FILE* out, const Clause* clause, bool fullterms) {
    printTail(out, clause, "<- ", fullterms);
}

void ClausePrintQuery(FILE* out, const Clause* clause, bool fullterms) {
    printTail(out, clause, "?- ", fullterms);
}

void ClausePrintList(FILE* out, const Clause* clause, bool fullterms) {
    EqnListPrint(out, clause->literals, "; ", false, fullterms);
    fputs(" <-.", out);
}

void ClausePrintLOPFormat(FILE* out, const Clause* clause, bool fullterms) {
    uint32_t type = ClauseQueryTPTPType(clause);
    // An empty conjecture goes to ClausePrintAxiom instead, since a query without a tail literal
    // would print as a bare "?- .".
    if ((type == CPTypeConjecture || type == CPTypeNegConjecture) && clause->literals) {
        ClausePrintQuery(out, clause, fullterms);
    } else {
        ClausePrintAxiom(out, clause, fullterms);
    }
}

void ClausePCLPrint(FILE* out, const Clause* clause, bool fullterms) {
    // The output format is a global that the literal printer consults. It is switched to TPTP for
    // the list and put back, so the caller's choice survives.
    int saved = OutputFormat;
    OutputFormat = TPTPFormat;
    putc('[', out);
    EqnListPrint(out, clause->literals, ",", false, fullterms);
    putc(']', out);
    OutputFormat = saved;
}

void ClausePrint(FILE* out, const Clause* clause, bool fullterms) {
    switch (OutputFormat) {
        case TPTPFormat:
            ClausePrintTPTPFormat(out, clause);
            break;
        case TSTPFormat:
            ClauseTSTPPrint(out, clause, fullterms, true);
            break;
        default:
            ClausePrintLOPFormat(out, clause, fullterms);
            break;
    }
}

}  // namespace termtool::clauses

namespace termtool::clauses {

// Relinks the existing cells, so pointers to literals stay valid and the counts do not change. The
// comparison receives pointers to Eqn pointers, as qsort passes array elements. The order of
// literals that compare equal is not defined.
void ClauseSortLiterals(Clause* clause, int (*compare)(const void*, const void*)) {
    long n = ClauseLiteralNumber(clause);
    // Besides saving work this keeps empty lists away from front() and back() below.
    if (n < 2) {
        return;
    }
    std::vector<Eqn*> lits;
    lits.reserve(static_cast<size_t>(n));
    for (Eqn* e = clause->literals; e; e = e->next) {
        lits.push_back(e);
    }
    qsort(lits.data(), lits.size(), sizeof(Eqn*), compare);
    for (size_t i = 0; i + 1 < lits.size(); i++) {
        lits[i]->next = lits[i + 1];
    }
    // The literal that is now last may have had a successor in the old order; without this the
    // list could run in a circle.
    lits.back()->next = nullptr;
    clause->literals = lits.front();
}

}  // namespace termtool::clauses

namespace termtool::clauses {

bool ClauseIsSorted(const Clause* clause, int (*compare)(const void*, const void*)) {
    for (Eqn* e = clause->literals; e && e->next; e = e->next) {
        // Passes the addresses of two Eqn pointers, the same shape qsort uses, so one comparison
        // function serves here and in ClauseSortLiterals. Equal neighbours count as sorted; empty
        // and single lists give true.
        if (compare(&e, &e->next) > 0) {
            return false;
        }
    }
    return true;
}

void ClauseCanonize(Clause* clause) {
    // The literals are brought into canonical form before the sort, because the comparison looks
    // at their sides and would otherwise order them by the old form.
    for (Eqn* e = clause->literals; e; e = e->next) {
        EqnCanonize(e);
    }
    ClauseSortLiterals(clause, EqnCanonCompare);
}

namespace {

/// A clause record with the identity, counts and properties of `clause` and the literal list
/// `literals`.
Clause* clauseLike(const Clause* clause, Eqn* literals) {
    // Takes over `literals`. The info, parents, children, evaluations and weight are not carried
    // over; the copy shares the original's ident, so ident alone does not tell the two apart.
    Clause* copy = EmptyClauseAlloc();
    copy->ident = clause->ident;
    copy->literals = literals;
    copy->pos_lit_no = clause->pos_lit_no;
    copy->neg_lit_no = clause->neg_lit_no;
    copy->properties = clause->properties;
    return copy;
}

}  // namespace

Clause* ClauseCopy(const Clause* clause, TermBank* bank) {
    return clauseLike(clause, EqnListCopy(clause->literals, bank));
}

Clause* ClauseSkolemize(const Clause* clause, TermBank* bank) {
    Subst* subst = SubstAlloc();
    for (Eqn* e = clause->literals; e; e = e->next) {
        // One substitution spans all literals, so a variable that occurs in several of them gets
        // the same replacement everywhere.
        SubstSkolemizeTerm(e->lterm, subst, bank->sig);
        SubstSkolemizeTerm(e->rterm, subst, bank->sig);
    }
    // The bindings have to be in place while the list is copied, since the copy is what takes up
    // the replacements. Backtracking afterwards leaves the original clause unchanged.
    Clause* copy = clauseLike(clause, EqnListCopy(clause->literals, bank));
    SubstBacktrackSkolem(subst);
    SubstFree(subst);
    return copy;
}

Clause* ClauseNormalizeVars(Clause* clause, VarBank* varbank) {
    if (clause->literals == nullptr) {
        return clause;
    }
    Subst* subst = SubstAlloc();
    // Fresh variables are handed out from the first one again, so clauses that differ only in
    // variable names end up with the same variables.
    varbank->fresh_count = 0;
    NormSubstEqnListExcept(clause->literals, nullptr, subst, varbank);
    // An empty substitution means that no variable needs a new name, and the old list is kept
    // without copying.
    if (!PStackIsEmpty(subst)) {
        // Copied before the old list is freed and before the bindings are undone, because the copy
        // reads both. Pointers to the old literals are invalid after this.
        Eqn* renamed = EqnListCopy(clause->literals, clause->literals->bank);
        EqnListFree(clause->literals);
        clause->literals = renamed;
    }
    SubstBacktrack(subst);
    SubstFree(subst);
    return clause;
}

long ClauseMarkMaximalTerms(OCB* ocb, Clause* clause) {
    // Orientation comes before the search for maximal literals, so that the literals are compared
    // with their sides already in order.
    EqnListOrient(ocb, clause->literals);
    long n = EqnListMaximalLiterals(ocb, clause->literals);
    clause->properties |= ClauseMaximalMarked;
    return n;
}

void ClauseMarkRestrictedTerms(Clause* clause) {
    EqnListMarkRestrictedTerms(clause->literals);
}

bool ClauseHasMaxPosEqLit(const Clause* clause) {
    for (const Eqn* e = clause->literals; e; e = e->next) {
        // Reads the EqnMaximal property as it stands and compares nothing, so the answer is only
        // as current as the last marking of the clause.
        if (EqnIsPositive(e) && (e->properties & EqnMaximal) && EqnIsEquational(e)) {
            return true;
        }
    }
    return false;
}

// Records one direction only; parent1 and parent2 of the child have to be set by the caller.
// ClauseDetachParents undoes both directions.
void ClauseRegisterChild(Clause* parent, Clause* child) {
    PTreeStore(parent->children, child);
}

void ClauseDetachParents(Clause* clause) {
    for (Clause** parent : {&clause->parent1, &clause->parent2}) {
        if (*parent) {
            // Removes the clause from the parent's tree before the pointer is cleared, so no
            // parent keeps a reference to a clause about to be freed. Null parents are skipped,
            // which makes a second call harmless.
            PTreeDeleteEntry((*parent)->children, clause);
            *parent = nullptr;
        }
    }
}

bool ClauseParentsAreSubset(const Clause* a, const Clause* b) {
    for (const Clause* parent : {a->parent1, a->parent2}) {
        // Null parents are passed over, so a clause without parents is a subset of every other.
        // The position of a parent does not matter: parents (p, q) match (q, p).
        if (parent && parent != b->parent1 && parent != b->parent2) {
            return false;
        }
    }
    return true;
}

void ClauseAddEvalCell(Clause* clause, Evals* evals) {
    // The clause takes over the cells, and ClauseFree or ClauseRemoveEvaluations releases them. An
    // earlier set is not freed here, so it has to be removed first.
    clause->evaluations = evals;
    evals->owner = clause;
}

void ClauseRemoveEvaluations(Clause* clause) {
    EvalsFree(clause->evaluations);
    // Reset to null so that a later ClauseFree does not release the same cells again.
    clause->evaluations = nullptr;
}

namespace {

long clauseClass(const Clause* c) {
    // Class 0 is a clause without negative literals, the empty clause included; 1 has both signs,
    // 2 only negative ones. The lower class sorts first.
    if (c->neg_lit_no == 0) {
        return 0;
    }
    return c->pos_lit_no > 0 ? 1 : 2;
}

long countsCompare(const Clause* a, const Clause* b) {
    // The keys run from coarse to fine: class, negative count, positive count, weight. One
    // positive and three negative literals (class 1) thus come before a single negative literal
    // (class 2). The weight field is read as stored, so it must be set beforehand.
    if (long d = clauseClass(a) - clauseClass(b)) {
        return d;
    }
    if (long d = a->neg_lit_no - b->neg_lit_no) {
        return d;
    }
    if (long d = a->pos_lit_no - b->pos_lit_no) {
        return d;
    }
    return a->weight - b->weight;
}

/// The first non-zero `cmp` of the literals in list order (the lists have equal length when
/// the counts agree).
template <class Cmp>
long literalsCompare(const Clause* a, const Clause* b, Cmp cmp) {
    for (const Eqn *ea = a->literals, *eb = b->literals; ea && eb; ea = ea->next, eb = eb->next) {
        if (long d = cmp(ea, eb)) {
            return d;
        }
    }
    return 0;
}

}  // namespace

long ClauseStructWeightCompare(const Clause* a, const Clause* b) {
    // The literals are compared only when all counts agree, which gives both lists the same
    // length.
    if (long d = countsCompare(a, b)) {
        return d;
    }
    return literalsCompare(a, b, EqnStructWeightCompare);
}

int ClauseStructWeightCompareWrapper(const void* ra, const void* rb) {
    long d = ClauseStructWeightCompare(*static_cast<Clause* const*>(ra),
                                       *static_cast<Clause* const*>(rb));
    // Reduced to the sign, because a long difference cut down to int could change its sign or
    // become 0. This form takes pointers to clause pointers, as qsort does on an array of clauses.
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

long ClauseStructWeightLexCompare(const Clause* a, const Clause* b) {
    if (long d = ClauseStructWeightCompare(a, b)) {
        return d;
    }
    // A second pass over all literals: a difference in structural weight in any literal outranks a
    // lexical difference in an earlier one.
    if (long d = literalsCompare(a, b, EqnStructWeightLexCompare)) {
        return d;
    }
    // The ident breaks the last ties, so different idents never compare equal. It is compared, not
    // subtracted, because idents run from near INT64_MIN and a difference could overflow.
    return a->ident < b->ident ? -1 : (a->ident > b->ident ? 1 : 0);
}

int ClauseCompareFun(const void* va, const void* vb) {
    const auto* a = static_cast<const Clause*>(va);
    const auto* b = static_cast<const Clause*>(vb);
    // Larger counts come first: with 1 positive literal in a and 3 in b the result is 2, which
    // puts a behind b. Unlike the wrapper above, this function takes the clause pointers
    // themselves.
    if (int d = b->pos_lit_no - a->pos_lit_no) {
        return d;
    }
    if (int d = b->neg_lit_no - a->neg_lit_no) {
        return d;
    }
    return static_cast<int>(literalsCompare(a, b, LiteralCompareFun));
}

bool ClauseNotGreaterEqual(OCB* ocb, Clause* a, Clause* b) {
    constexpr uint32_t marks = EqnPairedMark | EqnDominatedMark;
    EqnListDelProp(a->literals, marks);
    Eqn* m = a->literals;
    for (Eqn* l = b->literals; l; l = l->next) {
        l->properties &= ~marks;
        if (m == nullptr) {
            return true;
        }
        bool partner = false;
        bool dominated = false;
        while (m && !(l->properties & EqnPairedMark)) {
            if (m->properties & EqnPairedMark) {
                m = m->next;
                continue;
            }
            CompareResult r = LiteralCompare(ocb, m, l);
            if (r == kCompareEqual) {
                m->properties |= EqnPairedMark;
                l->properties |= EqnPairedMark;
                partner = true;
            } else if (r == kCompareGreater) {
                Eqn* equal = nullptr;
                if (!(m->properties & EqnDominatedMark) && l->next) {
                    for (Eqn* later = l->next; later && !equal; later = later->next) {
                        if (!(later->properties & EqnPairedMark) &&
                            LiteralCompare(ocb, m, later) == kCompareEqual) {
                            equal = later;
                        }
                    }
                }
                if (equal) {
                    m->properties |= EqnPairedMark;
                    equal->properties |= EqnPairedMark;
                } else {
                    m->properties |= EqnDominatedMark;
                    l->properties |= EqnDominatedMark;
                    dominated = true;
                }
            }
            m = m->next;
        }
        if (!partner && !dominated) {
            return true;
        }
    }
    return false;
}

namespace {

// Must not carry a meaning of its own across a call to variablesCovered, which sets and clears it
// in the terms of the clause.
constexpr TermProperties kOtherSignMark = 0x200;

/// Whether every variable of the literals of sign `of_positive` occurs in a literal of the
/// other sign. Marks: the cells of the tested literals get TermScratch and 0x200, the cells of
/// the others lose 0x200; a walk of the tested sides through the cells still carrying 0x200
/// then meets exactly the variables of the tested sign only. Both marks are cleared after.
bool variablesCovered(const Clause* clause, bool of_positive) {
    constexpr TermProperties both = TermScratch | kOtherSignMark;
    for (const Eqn* e = clause->literals; e; e = e->next) {
        if (EqnIsPositive(e) == of_positive) {
            TermSetProp(e->lterm, 0, both);
            TermSetProp(e->rterm, 0, both);
        }
    }
    for (const Eqn* e = clause->literals; e; e = e->next) {
        // Needs its own pass after all marks are set: terms may share cells, and a later set would
        // restore a mark already removed. For p(X, Y) and not q(X), testing the positive sign, X
        // loses the mark and Y keeps it, so the result is false.
        if (EqnIsPositive(e) != of_positive) {
            TermDelProp(e->lterm, 0, kOtherSignMark);
            TermDelProp(e->rterm, 0, kOtherSignMark);
        }
    }
    bool covered = true;
    std::vector<TermCell*> work;
    for (const Eqn* e = clause->literals; e && covered; e = e->next) {
        if (EqnIsPositive(e) != of_positive) {
            continue;
        }
        work = {e->lterm, e->rterm};
        while (!work.empty() && covered) {
            TermCell* t = work.back();
            work.pop_back();
            // An unmarked cell also occurs on the other sign or was visited before. In both cases
            // nothing below it can be an uncovered variable that is still to be found, so the walk
            // skips it whole.
            if (!TermCellQueryProp(t, kOtherSignMark)) {
                continue;
            }
            // Removed on the first visit, so a shared subterm is expanded only once however often
            // it occurs.
            TermCellDelProp(t, kOtherSignMark);
            if (TermIsVar(t)) {
                covered = !TermCellQueryProp(t, TermScratch);
                continue;
            }
            for (int i = 0; i < t->arity; i++) {
                work.push_back(t->args[i]);
            }
        }
    }
    // Runs over both signs and also after an early end, since the cells are shared with other
    // users and must not keep the marks.
    for (const Eqn* e = clause->literals; e; e = e->next) {
        TermDelProp(e->lterm, 0, both);
        TermDelProp(e->rterm, 0, both);
    }
    return covered;
}

/// Every variable of the literals of one sign (the positive ones when `anti`) occurs in a
/// literal of the other sign: true without literals of the covered sign, false without
/// literals of the covering one.
bool coveredBySign(const Clause* clause, bool anti) {
    // `anti` selects which sign must be covered: false asks that the variables of negative
    // literals occur in positive ones, true the reverse.
    long covering = anti ? clause->neg_lit_no : clause->pos_lit_no;
    long covered = anti ? clause->pos_lit_no : clause->neg_lit_no;
    // This test comes first, so the empty clause is true in both directions.
    if (covered == 0) {
        return true;
    }
    if (covering == 0) {
        return false;
    }
    return variablesCovered(clause, anti);
}

}  // namespace

bool ClauseIsRangeRestricted(const Clause* clause) {
    return coveredBySign(clause, false);
}

bool ClauseIsAntiRangeRestricted(const Clause* clause) {
    return coveredBySign(clause, true);
}

bool ClauseIsTPTPRangeRestricted(const Clause* clause) {
    // Differs from ClauseIsAntiRangeRestricted only without negative literals: there p(a) is
    // accepted, because it has no variable to cover, while the other test rejects each such
    // clause.
    if (clause->pos_lit_no == 0) {
        return true;
    }
    return variablesCovered(clause, true);
}

bool ClauseIsStronglyRangeRestricted(const Clause* clause) {
    if (clause->literals == nullptr) {
        return true;
    }
    // A non-empty clause with one sign only is rejected even if it is ground.
    if (clause->pos_lit_no == 0 || clause->neg_lit_no == 0) {
        return false;
    }
    // Both directions together mean that the positive and the negative literals have exactly the
    // same variables.
    return variablesCovered(clause, true) && variablesCovered(clause, false);
}

// Only unit clauses can qualify; for these the result of EqnIsDefinition is passed on unchanged.
int ClauseIsEqDefinition(const Clause* clause, int min_arity) {
    if (ClauseLiteralNumber(clause) != 1) {
        return 0;
    }
    return EqnIsDefinition(clause->literals, min_arity);
}

bool ClauseIsACRedundant(const Clause* clause) {
    // A single positive literal whose two sides weigh 14 or less together is never reported, and
    // the triviality test is skipped. Sides of 7 and 7 stay below the limit; 7 and 8 go on to the
    // test.
    if (ClauseLiteralNumber(clause) == 1 && clause->pos_lit_no == 1 &&
        TermStandardWeight(clause->literals->lterm) + TermStandardWeight(clause->literals->rterm) <=
            14) {
        return false;
    }
    return EqnListIsACTrivial(clause->literals);
}

namespace {

/// The sum of `weight(literal)` over the literals.
template <class Weight>
double sumOverLiterals(const Clause* clause, Weight weight) {
    // The empty clause weighs 0.0 under every weight function built on this helper.
    double sum = 0.0;
    for (const Eqn* e = clause->literals; e; e = e->next) {
        sum += weight(e);
    }
    return sum;
}

}  // namespace

double ClauseWeight(const Clause* clause,
                    double max_term_multiplier,
                    double max_literal_multiplier,
                    double pos_multiplier,
                    long vweight,
                    long fweight,
                    bool count_eq_encoding) {
    // The multipliers are applied inside LiteralWeight, literal by literal, so the clause adds
    // nothing of its own beyond the sum.
    return sumOverLiterals(clause, [&](const Eqn* e) {
        return LiteralWeight(e, max_term_multiplier, max_literal_multiplier, pos_multiplier,
                             vweight, fweight, count_eq_encoding);
    });
}

double ClauseFunWeight(const Clause* clause,
                       double max_term_multiplier,
                       double max_literal_multiplier,
                       double pos_multiplier,
                       long vweight,
                       long flimit,
                       const long* fweights,
                       long default_fweight) {
    return sumOverLiterals(clause, [&](const Eqn* e) {
        return LiteralFunWeight(e, max_term_multiplier, max_literal_multiplier, pos_multiplier,
                                vweight, flimit, fweights, default_fweight);
    });
}

double ClauseNonLinearWeight(const Clause* clause,
                             double max_term_multiplier,
                             double max_literal_multiplier,
                             double pos_multiplier,
                             long vlweight,
                             long vweight,
                             long fweight,
                             bool count_eq_encoding) {
    return sumOverLiterals(clause, [&](const Eqn* e) {
        return LiteralNonLinearWeight(e, max_term_multiplier, max_literal_multiplier,
                                      pos_multiplier, vlweight, vweight, fweight,
                                      count_eq_encoding);
    });
}

double ClauseSymTypeWeight(const Clause* clause,
                           double max_term_multiplier,
                           double max_literal_multiplier,
                           double pos_multiplier,
                           long vweight,
                           long fweight,
                           long cweight,
                           long pweight) {
    return sumOverLiterals(clause, [&](const Eqn* e) {
        return LiteralSymTypeWeight(e, max_term_multiplier, max_literal_multiplier,
                                    pos_multiplier, vweight, fweight, cweight, pweight);
    });
}

double ClauseStandardWeight(const Clause* clause) {
    // Uses no multipliers and no maximality or orientation marks, so the result depends on the
    // terms alone.
    return sumOverLiterals(clause, [](const Eqn* e) {
        return static_cast<double>(TermStandardWeight(e->lterm) + TermStandardWeight(e->rterm));
    });
}

double ClauseOrientWeight(const Clause* clause,
                          double unorientable_multiplier,
                          double max_literal_multiplier,
                          double pos_multiplier,
                          long vweight,
                          long fweight,
                          bool count_eq_encoding) {
    return sumOverLiterals(clause, [&](const Eqn* e) {
        // The multiplier for maximal terms is fixed at 1.0, which leaves the orientation penalty
        // as the only factor specific to this function.
        double w = LiteralWeight(e, 1.0, max_literal_multiplier, pos_multiplier, vweight, fweight,
                                 count_eq_encoding);
        // Depends on the EqnOriented mark, so the literals must have been oriented before. An
        // unoriented literal of weight 6 with a multiplier of 1.5 counts 9, an oriented one stays
        // at 6.
        return (e->properties & EqnOriented) ? w : w * unorientable_multiplier;
    });
}

}  // namespace termtool::clauses
