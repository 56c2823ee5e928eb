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

// Zero selects the pointer form in `formula`, any other value the shared term in `tformula`.
// Parsers and printers both consult it, so it has to keep its value between reading and printing:
// at zero, a formula that was read as a term prints an empty body.
int FormulaTermEncoding = 1;
int64_t global_formula_counter = INT64_MIN;

namespace {

/// Numbers as written in names: a negative identity counts from the smallest value (the first
/// formula is 1).
int64_t printedIdent(int64_t ident) {
    // A negative identity lies between 0 and INT64_MAX above the smallest value, so the difference
    // fits the signed result: INT64_MIN + 1 gives 1, and -1 gives INT64_MAX.
    return ident < 0 ? static_cast<int64_t>(static_cast<uint64_t>(ident) -
                                            static_cast<uint64_t>(INT64_MIN))
                     : ident;
}

// A wrapper without a formula in the selected representation prints nothing here, while the
// callers still write the punctuation around it.
void printFormulaBody(FILE* out, const WFormula* form, bool fullterms) {
    if (FormulaTermEncoding == 0) {
        if (form->formula != nullptr) {
            FormulaTPTPPrint(out, form->formula, fullterms, false);
        }
    } else if (form->tformula) {
        TFormulaTPTPPrint(out, form->terms, form->tformula, fullterms, false);
    }
}

/// A new wrapped pointer formula with a new identity (newTermWFormula's fields), taking one
/// reference to `formula`.
WFormula* newPointerWFormula(TermBank* terms, Formula* formula) {
    WFormula* form = newTermWFormula(terms, nullptr);
    form->formula = formula;
    if (formula != nullptr) {
        // This reference belongs to the wrapper and is the one WFormulaFree gives back.
        formula->refcount++;
    }
    return form;
}

/// The formula of an input_formula statement, in the representation FormulaTermEncoding
/// selects, wrapped.
WFormula* parseWrappedTPTP(Scanner* in, TermBank* terms) {
    if (FormulaTermEncoding == 0) {
        return newPointerWFormula(terms, FormulaTPTPParse(in, terms));
    }
    return newTermWFormula(terms, TFormulaTPTPParse(in, terms));
}

/// fof(name, role, formula[, source[, useful_info]]): WFormulaTSTPParse, inlined into the
/// statement reader WFormulaParse too, so that a statement costs no extra call.
[[gnu::always_inline]] inline WFormula* parseTSTPStatement(Scanner* in, TermBank* terms) {
    // The start is taken before the keyword is consumed, so that it denotes the beginning of the
    // statement.
    StatementStart start = statementStartAt(in);
    AcceptWord(in, "fof");
    if (FormulaTermEncoding == 0) {
        return readFOFStatementAfterKeyword<false>(in, terms, start);
    }
    return readFOFStatementAfterKeyword<true>(in, terms, start);
}

}  // namespace

Formula* parsePointerFormulaTSTP(Scanner* in, TermBank* terms) {
    Formula* formula = FormulaTSTPParse(in, terms);
    if (formula != nullptr) {
        // The result already carries one reference for the caller. Passing it to WFormulaAlloc
        // adds the wrapper's own, making two.
        formula->refcount++;
    }
    return formula;
}

WFormula* DefaultWFormulaAlloc() {
    return SizeClassNew<WFormula>();
}

WFormula* WFormulaAlloc(TermBank* terms, Formula* formula) {
    return newPointerWFormula(terms, formula);
}

WFormula* WTFormulaAlloc(TermBank* terms, TFormula* tformula) {
    return newTermWFormula(terms, tformula);
}

void WFormulaFree(WFormula* form) {
    // Several wrappers may share one pointer formula, and only the last one frees it: a count of 2
    // drops to 1 and the formula stays. A term-encoded formula is not released here, since its
    // cells belong to the bank.
    if (form->formula != nullptr && --form->formula->refcount == 0) {
        FormulaFree(form->formula);
    }
    // A block that holds the statement's origin record as well is as long as the record says;
    // the record stays in place when `info` was pointed at another one.
    std::size_t bytes = sizeof(WFormula);
    // The size has to be read before ClauseInfoFree runs, because it is stored in the record
    // directly behind the wrapper. That word also carries the kClauseInfoInOwner flag, which is
    // masked off to leave the byte count.
    if ((form->properties & WPInfoInBlock) != 0) {
        bytes += reinterpret_cast<const ClauseInfo*>(form + 1)->block_bytes & ~kClauseInfoInOwner;
    }
    ClauseInfoFree(form->info);
    SizeClassFree(form, bytes);
}

void WFormulaGCMarkCells(WFormula* form) {
    if (form->formula == nullptr && form->tformula != nullptr) {
        // Cells of the bank survive a collection only if marked, so each live term-encoded wrapper
        // must pass through here first.
        TBGCMarkTerm(form->terms, form->tformula);
    }
}

WFormula* WFormulaParse(Scanner* in, TermBank* terms) {
    if (ClausesHaveDisjointVariables) {
        // Forgetting the names of earlier statements makes an X here a different variable from an
        // X read before. The format-specific parsers skip this step when called directly.
        VarBankClearExtNamesNoReset(terms->vars);
    }
    switch (ScannerGetFormat(in)) {
        case LOPFormat:
            // There is no break because Error is relied on not to return; control would otherwise
            // run into the TPTP case.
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
    ClauseInfo* info = readStatementInfo(in, start, kStatementNameTokens);
    AcceptInpTok(in, TokComma);
    CheckInpId(in, "axiom|hypothesis|negated_conjecture|conjecture|lemma|unknown");
    // The roles lemma and unknown pass the check above but match no test below, so they keep the
    // axiom type.
    uint32_t type = CPTypeAxiom;
    if (TestInpId(in, "conjecture")) {
        type = CPTypeConjecture;
    } else if (TestInpId(in, "negated_conjecture")) {
        type = CPTypeNegConjecture;
    } else if (TestInpId(in, "hypothesis")) {
        type = CPTypeHypothesis;
    }
    // The tests above only look at the role token; it is consumed here.
    NextToken(in);
    AcceptInpTok(in, TokComma);
    WFormula* form = parseWrappedTPTP(in, terms);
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
    // The letter keeps the two identity ranges apart once the sign is gone: INT64_MIN + 3 prints
    // as fi_3, while 3 prints as fe_3.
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
    // Without `complete` the statement stays open after the formula, and the caller has to write
    // the closing parenthesis and full stop.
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
