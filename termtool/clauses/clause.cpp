// Clauses and clause info: creation and release, the clause statement parsers of the three
// input syntaxes, role words, TSTP source skipping and the clause printers.
#include "termtool/clauses/clause.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "termtool/clauses/eqn_list.h"
#include "termtool/clauses/evaluation.h"
#include "termtool/lib/basic_parsers.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

int ClausesHaveLocalVariables = 1;
int ClausesHaveDisjointVariables = 0;
int64_t global_clause_counter = INT64_MIN;

namespace {

constexpr RoleWordSet kTSTPClauseRoles = RoleWordSetOf(
    "axiom|definition|knowledge|assumption|hypothesis|conjecture|negated_conjecture|lemma|"
    "unknown|plain|theorem|watchlist");

/// Row of kRoleWords that the token spells (an identifier only), or -1.
int roleWordOf(const Token* tok) {
    if (!TestTok(tok, Identifier)) {
        return -1;
    }
    return RoleWordIndex(std::string_view(DStrView(tok->literal), DStrLen(tok->literal)));
}

/// Whether the token is a word of `legal`.
bool isLegalRole(const Token* tok, const RoleWordSet& legal) {
    int index = roleWordOf(tok);
    return index >= 0 && (legal.members & (uint32_t{1} << index)) != 0;
}

/// The TPTP type of a legal role word (ClauseTypeParse's mapping; unknown words give 0).
uint32_t roleTypeOf(const Token* tok) {
    int index = roleWordOf(tok);
    return index >= 0 ? kRoleWords[index].type : CPTypeUnknown;
}

/// The rest of a TSTP role after its word: an optional "-derived", which drops the input mark.
uint32_t derivedSuffix(Scanner* in, uint32_t type) {
    if (TestInpTok(in, TokHyphen)) {
        NextToken(in);
        AcceptWord(in, "derived");
        return type;
    }
    return type | ClauseInput;
}

/// Size of the block of a ClauseInfo with these strings stored after the record.
std::size_t infoBlockBytes(std::size_t name_len, std::size_t source_len) {
    return sizeof(ClauseInfo) + name_len + source_len;
}

void parseTSTPBody(Scanner* in, TermBank* bank, ClauseInfo** info, Eqn** list, uint32_t* props) {
    StatementStart start = statementStartAt(in);
    AcceptWord(in, "cnf");
    AcceptInpTok(in, TokOpenParen);
    *info = parseStatementInfo(in, start, TokIdent | TokIdentNum | TokDQString | TokInteger);
    AcceptInpTok(in, TokComma);
    uint32_t role = parseTSTPRole(in, kTSTPClauseRoles);
    AcceptInpTok(in, TokComma);
    AcceptInpTok(in, TokOpenParen);
    *list = EqnListParse(in, bank, TokBar);
    AcceptInpTok(in, TokCloseParen);
    skipTSTPSourceAndInfo(in);
    AcceptInpTok(in, TokCloseParen);
    *props = role;
}

void parseTPTPBody(Scanner* in, TermBank* bank, ClauseInfo** info, Eqn** list, uint32_t* props) {
    StatementStart start = statementStartAt(in);
    AcceptWord(in, "input_clause");
    AcceptInpTok(in, TokOpenParen);
    *info = parseStatementInfo(in, start, TokIdent | TokIdentNum | TokDQString);
    AcceptInpTok(in, TokComma);
    static constexpr RoleWordSet kRoles =
        RoleWordSetOf("axiom|hypothesis|conjecture|lemma|unknown|watchlist");
    uint32_t type = ClauseTypeParse(in, kRoles);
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
    if (!TestInpTok(in, TokFullstop)) {
        AcceptInpTok(in, TokColon | TokQuestion | TokLess);
        AcceptInpTokNoSkip(in, TokHyphen);
        Eqn* tail = EqnListParse(in, bank, TokComma);
        if (procedural && tail == nullptr) {
            AktTokenError(in,
                          "Procedural rule or query needs at least one tail literal (Hey! I did "
                          "not make this  syntax! -RbR)",
                          false);
        }
        EqnListNegateEqns(tail);
        EqnListAppend(&head, tail);
    } else if (EqnListLength(head) > 1) {
        AktTokenError(in, "Procedural fact cannot have more than one literal", false);
    }
    *list = head;
    *props = type | ClauseInput;
}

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

ClauseInfo* ClauseInfoAlloc(const char* name, const char* source, int64_t line, int64_t column) {
    // One block: the record, then the name's and the source's characters with their ends.
    std::size_t name_bytes = name ? std::strlen(name) + 1 : 0;
    std::size_t source_bytes = source ? std::strlen(source) + 1 : 0;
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
    info->block_bytes = bytes;
    return info;
}

void ClauseInfoFree(ClauseInfo* info) {
    if (info == nullptr) {
        return;
    }
    // Strings stored in the block go with it; one set later on its own is freed by itself.
    auto block = reinterpret_cast<std::uintptr_t>(info);
    auto in_block = [&](const char* text) {
        auto at = reinterpret_cast<std::uintptr_t>(text);
        return at >= block && at < block + info->block_bytes;
    };
    if (!in_block(info->name)) {
        free(info->name);
    }
    if (!in_block(info->source)) {
        free(info->source);
    }
    SizeClassFree(info, info->block_bytes);
}

ClauseInfo* clauseInfoAtToken(Scanner* in) {
    Token* tok = AktToken(in);
    return ClauseInfoAlloc(
        nullptr, tok->source ? DStrView(tok->source) : nullptr, tok->line, tok->column);
}

void parseStatementName(Scanner* in, ClauseInfo* info, TokenType kinds) {
    CheckInpTok(in, kinds);
    info->name = SecureStrdup(DStrView(AktToken(in)->literal));
    NextToken(in);
}

StatementStart statementStartAt(Scanner* in) {
    Token* tok = AktToken(in);
    if (tok->source) {
        DStrAddRef(tok->source);
    }
    return StatementStart{tok->source, tok->line, tok->column};
}

ClauseInfo* parseStatementInfo(Scanner* in, StatementStart& start, TokenType kinds) {
    CheckInpTok(in, kinds);
    ClauseInfo* info = ClauseInfoAlloc(DStrView(AktToken(in)->literal),
                                       start.source ? DStrView(start.source) : nullptr,
                                       start.line,
                                       start.column);
    DStrFree(start.source);
    start.source = nullptr;
    NextToken(in);
    return info;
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

Clause* EmptyClauseAlloc() {
    return SizeClassNew<Clause>();
}

Clause* ClauseAlloc(Eqn* literals) {
    Clause* clause = EmptyClauseAlloc();
    clause->ident = ++global_clause_counter;
    Eqn* pos = nullptr;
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
    clause->pos_lit_no = static_cast<int16_t>(pos_no);
    clause->neg_lit_no = static_cast<int16_t>(neg_no);
    return clause;
}

void ClauseFree(Clause* clause) {
    EvalsFree(clause->evaluations);
    EqnListFree(clause->literals);
    PTreeFree(clause->children);
    ClauseInfoFree(clause->info);
    SizeClassDelete(clause);
}

void ClauseSetTPTPType(Clause* clause, uint32_t type) {
    clause->properties = (clause->properties & ~ClauseTypeMask) | (type & ClauseTypeMask);
}

Clause* ClauseParse(Scanner* in, TermBank* bank) {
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
            info = clauseInfoAtToken(in);
            parseLOPBody(in, bank, &list, &props);
            break;
    }
    AcceptInpTok(in, TokFullstop);
    Clause* clause = ClauseAlloc(list);
    clause->info = info;
    clause->properties |= ClauseInitial | props;
    return clause;
}

Clause* ClausePCLParse(Scanner* in, TermBank* bank) {
    if (ClausesHaveLocalVariables) {
        VarBankClearExtNames(bank->vars);
    }
    AcceptInpTok(in, TokOpenBracket);
    Eqn* list = EqnListParse(in, bank, TokComma);
    AcceptInpTok(in, TokCloseBracket);
    Clause* clause = ClauseAlloc(list);
    ClauseSetTPTPType(clause, clause->pos_lit_no == 0 ? CPTypeConjecture : CPTypeAxiom);
    return clause;
}

uint32_t ClauseTypeParse(Scanner* in, const char* legal) {
    CheckInpId(in, legal);
    uint32_t type = roleTypeOf(AktToken(in));
    AcceptInpTok(in, TokIdent);
    return type;
}

uint32_t ClauseTypeParse(Scanner* in, const RoleWordSet& legal) {
    int index = roleWordOf(AktToken(in));
    if (index < 0 || (legal.members & (uint32_t{1} << index)) == 0) {
        CheckInpId(in, legal.words);  // ends the program with its message
    }
    AcceptInpTok(in, TokIdent);
    return index >= 0 ? kRoleWords[index].type : CPTypeUnknown;
}

bool ClauseStartsMaybe(Scanner* in) {
    TokenType starts = SigIdentToken | TokTilde | TokStar;
    if (SigSupportLists) {
        starts |= TokOpenBracket;
    }
    if (TestInpTok(in, starts)) {
        return true;
    }
    return TestInpTok(in, TokQuestion | TokLess) && TestTok(LookToken(in, 1), TokHyphen) &&
           LookToken(in, 1)->skipped == 0;
}

void TSTPSkipSource(Scanner* in) {
    AcceptInpTok(in, TokIdent | TokIdentNum | TokInteger);
    if (TestInpTok(in, TokOpenParen)) {
        ParseSkipParenthesizedExpr(in);
    }
}

uint32_t parseTSTPRole(Scanner* in, const char* legal) {
    if (!TestInpId(in, legal)) {
        AcceptInpId(in, "derived");
        return CPTypeAxiom;
    }
    return derivedSuffix(in, ClauseTypeParse(in, legal));
}

uint32_t parseTSTPRole(Scanner* in, const RoleWordSet& legal) {
    if (!isLegalRole(AktToken(in), legal)) {
        AcceptWord(in, "derived");
        return CPTypeAxiom;
    }
    return derivedSuffix(in, ClauseTypeParse(in, legal));
}

void skipTSTPSourceAndInfo(Scanner* in) {
    if (!TestInpTok(in, TokComma)) {
        return;
    }
    NextToken(in);
    TSTPSkipSource(in);
    if (TestInpTok(in, TokComma)) {
        NextToken(in);
        CheckInpTok(in, TokOpenBracket);
        ParseSkipParenthesizedExpr(in);
    }
}

const char* tstpRoleWord(uint32_t properties) {
    switch (properties & ClauseTypeMask) {
        case CPTypeAxiom:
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
    EqnListPrint(out, clause->literals, ",", false, true);
    fputs("]).", out);
}

void ClauseTSTPCorePrint(FILE* out, const Clause* clause, bool fullterms) {
    putc('(', out);
    if (clause->literals) {
        EqnListTSTPPrint(out, clause->literals, "|", fullterms);
    } else {
        fputs("$false", out);
    }
    putc(')', out);
}

void ClauseTSTPPrint(FILE* out, const Clause* clause, bool fullterms, bool complete) {
    fputs("cnf(", out);
    ClausePrintName(out, clause->ident);
    fprintf(out, ",%s,", tstpRoleWord(clause->properties));
    ClauseTSTPCorePrint(out, clause, fullterms);
    if (complete) {
        fputs(").", out);
    }
}

void ClausePrintAxiom(FILE* out, const Clause* clause, bool fullterms) {
    printSigned(out, clause, true, "; ", false, fullterms);
    fputs(" <- ", out);
    printSigned(out, clause, false, ", ", true, fullterms);
    putc('.', out);
}

void ClausePrintRule(FILE* out, const Clause* clause, bool fullterms) {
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
    if ((type == CPTypeConjecture || type == CPTypeNegConjecture) && clause->literals) {
        ClausePrintQuery(out, clause, fullterms);
    } else {
        ClausePrintAxiom(out, clause, fullterms);
    }
}

void ClausePCLPrint(FILE* out, const Clause* clause, bool fullterms) {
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

void ClauseSortLiterals(Clause* clause, int (*compare)(const void*, const void*)) {
    long n = ClauseLiteralNumber(clause);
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
    lits.back()->next = nullptr;
    clause->literals = lits.front();
}

}  // namespace termtool::clauses
