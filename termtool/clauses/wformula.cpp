// Wrapped formulas: allocation, the TPTP and TSTP statement parsers and the statement printers.
#include "termtool/clauses/wformula.h"

#include <climits>
#include <cstdlib>

#include "termtool/clauses/formula.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

int FormulaTermEncoding = 1;
int64_t global_formula_counter = INT64_MIN;

namespace {

/// Role words of fof statements (no "theorem").
constexpr RoleWordSet kFOFRoles = RoleWordSetOf(
    "axiom|definition|knowledge|assumption|hypothesis|conjecture|negated_conjecture|lemma|"
    "unknown|plain");

/// Statement names: an identifier, a double-quoted string or an integer.
constexpr TokenType kNameTokens = TokIdent | TokIdentNum | TokDQString | TokInteger;

/// Numbers as written in names: a negative identity counts from the smallest value (the first
/// formula is 1).
int64_t printedIdent(int64_t ident) {
    return ident < 0 ? static_cast<int64_t>(static_cast<uint64_t>(ident) -
                                            static_cast<uint64_t>(INT64_MIN))
                     : ident;
}

void printFormulaBody(FILE* out, const WFormula* form, bool fullterms) {
    if (FormulaTermEncoding == 0) {
        if (form->formula != nullptr) {
            FormulaTPTPPrint(out, form->formula, fullterms, false);
        }
    } else if (form->tformula) {
        TFormulaTPTPPrint(out, form->terms, form->tformula, fullterms, false);
    }
}

static_assert(sizeof(WFormula) == 4 * 2 + 8 * 8, "newWFormula writes every field of WFormula");

/// A new wrapped formula with a new identity, every field written once (a record cleared
/// first and then filled would be written twice; this runs once per statement). Takes one
/// reference to `formula`.
[[gnu::always_inline]] inline WFormula* newWFormula(TermBank* terms,
                                                    Formula* formula,
                                                    TFormula* tformula) {
    auto* form = static_cast<WFormula*>(SizeClassAlloc(sizeof(WFormula)));
    form->properties = 0;
    form->ident = ++global_formula_counter;
    form->terms = terms;
    form->info = nullptr;
    form->formula = formula;
    if (formula != nullptr) {
        formula->refcount++;
    }
    form->tformula = tformula;
    form->set = nullptr;
    form->pred = nullptr;
    form->succ = nullptr;
    return form;
}

/// The formula of a statement, in the representation FormulaTermEncoding selects, wrapped
/// (inlined into the statement parsers: it runs once per statement).
[[gnu::always_inline]] inline WFormula* parseWrapped(Scanner* in, TermBank* terms, bool tstp) {
    if (FormulaTermEncoding == 0) {
        Formula* formula = tstp ? FormulaTSTPParse(in, terms) : FormulaTPTPParse(in, terms);
        return newWFormula(terms, formula, nullptr);
    }
    TFormula* tform = tstp ? TFormulaTSTPParse(in, terms) : TFormulaTPTPParse(in, terms);
    return newWFormula(terms, nullptr, tform);
}

/// fof(name, role, formula[, source[, useful_info]]): WFormulaTSTPParse, inlined into the
/// statement reader WFormulaParse too, so that a statement costs no extra call.
[[gnu::always_inline]] inline WFormula* parseTSTPStatement(Scanner* in, TermBank* terms) {
    StatementStart start = statementStartAt(in);
    AcceptWord(in, "fof");
    AcceptInpTok(in, TokOpenParen);
    ClauseInfo* info = readStatementInfo(in, start, kNameTokens);
    AcceptInpTok(in, TokComma);
    uint32_t role = readTSTPRole(in, kFOFRoles);
    AcceptInpTok(in, TokComma);
    WFormula* form = parseWrapped(in, terms, true);
    if (TestInpTok(in, TokComma)) {  // most statements have no source: no call for them
        skipTSTPSourceAndInfo(in);
    }
    AcceptInpTok(in, TokCloseParen);
    AcceptInpTok(in, TokFullstop);
    form->properties = ClauseInitial | role;
    form->info = info;
    return form;
}

}  // namespace

WFormula* DefaultWFormulaAlloc() {
    return SizeClassNew<WFormula>();
}

WFormula* WFormulaAlloc(TermBank* terms, Formula* formula) {
    return newWFormula(terms, formula, nullptr);
}

WFormula* WTFormulaAlloc(TermBank* terms, TFormula* tformula) {
    return newWFormula(terms, nullptr, tformula);
}

void WFormulaFree(WFormula* form) {
    if (form->formula != nullptr && --form->formula->refcount == 0) {
        FormulaFree(form->formula);
    }
    ClauseInfoFree(form->info);
    SizeClassDelete(form);
}

void WFormulaGCMarkCells(WFormula* form) {
    if (form->formula == nullptr && form->tformula != nullptr) {
        TBGCMarkTerm(form->terms, form->tformula);
    }
}

WFormula* WFormulaParse(Scanner* in, TermBank* terms) {
    if (ClausesHaveDisjointVariables) {
        VarBankClearExtNamesNoReset(terms->vars);
    }
    switch (ScannerGetFormat(in)) {
        case LOPFormat:
            Error("LOP currently does not support full FOF!", kExitInputFormatError);
        case TPTPFormat:
            return WFormulaTPTPParse(in, terms);
        default:
            return parseTSTPStatement(in, terms);
    }
}

WFormula* WFormulaTPTPParse(Scanner* in, TermBank* terms) {
    StatementStart start = statementStartAt(in);
    AcceptWord(in, "input_formula");
    AcceptInpTok(in, TokOpenParen);
    ClauseInfo* info = readStatementInfo(in, start, kNameTokens);
    AcceptInpTok(in, TokComma);
    CheckInpId(in, "axiom|hypothesis|negated_conjecture|conjecture|lemma|unknown");
    uint32_t type = CPTypeAxiom;
    if (TestInpId(in, "conjecture")) {
        type = CPTypeConjecture;
    } else if (TestInpId(in, "negated_conjecture")) {
        type = CPTypeNegConjecture;
    } else if (TestInpId(in, "hypothesis")) {
        type = CPTypeHypothesis;
    }
    NextToken(in);
    AcceptInpTok(in, TokComma);
    WFormula* form = parseWrapped(in, terms, false);
    AcceptInpTok(in, TokCloseParen);
    AcceptInpTok(in, TokFullstop);
    form->properties = ClauseInitial | ClauseInput | type;
    form->info = info;
    return form;
}

WFormula* WFormulaTSTPParse(Scanner* in, TermBank* terms) {
    return parseTSTPStatement(in, terms);
}

void WFormulaTPTPPrint(FILE* out, const WFormula* form, bool fullterms) {
    const char* role = "unknown";
    switch (WFormulaQueryType(form)) {
        case CPTypeAxiom:
            role = "axiom";
            break;
        case CPTypeHypothesis:
            role = "hypothesis";
            break;
        case CPTypeConjecture:
        case CPTypeNegConjecture:
            role = "conjecture";
            break;
        default:
            break;
    }
    fprintf(out,
            "input_formula(f%c_%ld,%s,",
            form->ident < 0 ? 'i' : 'e',
            static_cast<long>(printedIdent(form->ident)),
            role);
    printFormulaBody(out, form, fullterms);
    fputs(").", out);
}

void WFormulaTSTPPrint(FILE* out, const WFormula* form, bool fullterms, bool complete) {
    fputs("fof(", out);
    ClausePrintName(out, form->ident);
    fprintf(out, ", %s, (", tstpRoleWord(form->properties));
    printFormulaBody(out, form, fullterms);
    fputs(") ", out);
    if (complete) {
        fputs(").", out);
    }
}

void WFormulaPrint(FILE* out, const WFormula* form, bool fullterms) {
    switch (OutputFormat) {
        case TPTPFormat:
            WFormulaTPTPPrint(out, form, fullterms);
            break;
        case LOPFormat:
            Warning("Currently no LOP FOF format, using TPTP");
            WFormulaTPTPPrint(out, form, fullterms);
            break;
        case TSTPFormat:
            WFormulaTSTPPrint(out, form, fullterms, true);
            break;
        default:
            break;
    }
}

}  // namespace termtool::clauses
