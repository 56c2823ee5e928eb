// Inference documentation: the PCL and TSTP step lines of clause and formula steps.
#include "termtool/clauses/inference_doc.h"

#include "termtool/clauses/formula.h"
#include "termtool/clauses/tformula.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/term_rewrite.h"

namespace termtool::clauses {

using namespace termtool::lib;

int DocOutputFormat = kDocFormatPCL;
int PCLStepCompact = 0;
int PCLFullTerms = 1;
long ClauseIdentCounter = 0;

namespace {

constexpr const char* kFormatNotImplemented = "# Output format not implemented.\n";

bool isWatchList(const Clause* clause) {
    return (clause->properties & kDocWatchListClause) != 0;
}

bool knownFormat() {
    return DocOutputFormat == kDocFormatPCL || DocOutputFormat == kDocFormatTSTP;
}

/// Gives the object its new step identity; returns the previous one.
long takeIdent(int64_t& ident) {
    long old = static_cast<long>(ident);
    ident = ++ClauseIdentCounter;
    return old;
}

/// The origin of a statement as "word(source, position)"; a missing record prints as unknown.
void printOrigin(std::FILE* out, const ClauseInfo* info, const char* word, const char* quote) {
    static const ClauseInfo kUnknown{nullptr, nullptr, -1, -1, 0};
    ClauseSourceInfoPrint(out, info != nullptr ? info : &kUnknown, word, quote);
}

/// PCL head: the identity, the type word and its colon.
void pclHead(std::FILE* out, long ident, uint32_t type) {
    std::fprintf(out, PCLStepCompact ? "%ld:" : "%6ld : ", ident);
    std::fprintf(out, "%s:", pcl_type_str(type));
}

void pclClauseHead(std::FILE* out, const Clause* clause) {
    pclHead(out, static_cast<long>(clause->ident), ClauseQueryTPTPType(clause));
    ClausePCLPrint(out, clause, PCLFullTerms);
    std::fputs(" : ", out);
}

/// The tail of a PCL clause step: the wl mark and the comment, then the line feed.
void pclClauseTail(std::FILE* out, const Clause* clause, const char* comment) {
    if (isWatchList(clause)) {
        if (comment == nullptr) {
            std::fputs(PCLStepCompact ? ":'wl'" : " : 'wl'", out);
        } else {
            std::fprintf(out, PCLStepCompact ? ":'wl,%s'" : ": 'wl,%s'", comment);
        }
    } else if (comment != nullptr) {
        std::fprintf(out, PCLStepCompact ? ":'%s'" : " : '%s'", comment);
    }
    std::fputc('\n', out);
}

void tstpClauseHead(std::FILE* out, const Clause* clause) {
    ClauseTSTPPrint(out, clause, PCLFullTerms, false);
}

/// The tail of a TSTP clause step, with the statement's closing.
void tstpClauseTail(std::FILE* out, const Clause* clause, const char* comment) {
    if (isWatchList(clause)) {
        if (comment != nullptr) {
            std::fprintf(out, ",['wl,%s']", comment);
        } else {
            std::fputs(",['wl']", out);
        }
    } else if (comment != nullptr) {
        std::fprintf(out, ",['%s']", comment);
    }
    std::fputs(").\n", out);
}

/// The tails of the steps that take no comment: only the wl mark.
void pclMarkOnlyTail(std::FILE* out, const Clause* clause) {
    pclClauseTail(out, clause, nullptr);
}

void tstpMarkOnlyTail(std::FILE* out, const Clause* clause) {
    tstpClauseTail(out, clause, nullptr);
}

void formulaBody(std::FILE* out, const WFormula* form) {
    if (FormulaTermEncoding != 0 && form->tformula != nullptr) {
        TFormulaTPTPPrint(out, form->terms, form->tformula, PCLFullTerms, true);
    } else if (form->formula != nullptr) {
        FormulaTPTPPrint(out, form->formula, PCLFullTerms, true);
    } else if (form->tformula != nullptr) {
        TFormulaTPTPPrint(out, form->terms, form->tformula, PCLFullTerms, true);
    }
}

void pclFormulaHead(std::FILE* out, const WFormula* form) {
    pclHead(out, static_cast<long>(form->ident), WFormulaQueryType(form));
    formulaBody(out, form);
    std::fputs(" : ", out);
}

void pclFormulaTail(std::FILE* out, const char* comment) {
    if (comment != nullptr) {
        std::fprintf(out, PCLStepCompact ? ":'%s'" : " : '%s'", comment);
    }
    std::fputc('\n', out);
}

void tstpFormulaHead(std::FILE* out, const WFormula* form) {
    WFormulaTSTPPrint(out, form, PCLFullTerms, false);
}

void tstpFormulaTail(std::FILE* out, const char* comment) {
    if (comment != nullptr) {
        std::fprintf(out, ",['%s']", comment);
    }
    std::fputs(").\n", out);
}

long identOf(const Clause* clause) {
    return clause != nullptr ? static_cast<long>(clause->ident) : 0;
}

/// Names of the simple formula modifications and their TSTP justifications (%ld: old).
struct FormulaModification {
    int op;
    const char* pcl;
    const char* tstp;
};

constexpr FormulaModification kFormulaModifications[] = {
    {kDocFofSimplification,
     "fof_simplification(%ld)",
     ",inference(fof_simplification, [status(thm)],[c_0_%ld])"},
    {kDocFofNNF, "fof_nnf(%ld)", ",inference(fof_nnf, [status(thm)],[c_0_%ld])"},
    {kDocShiftQuantors,
     "shift_quantors(%ld)",
     ",inference(shift_quantors, [status(thm)],[c_0_%ld])"},
    {kDocDistribute, "distribute(%ld)", ",inference(distribute, [status(thm)],[c_0_%ld])"},
    {kDocVariableRename,
     "variable_rename(%ld)",
     ",inference(variable_rename, [status(thm)],[c_0_%ld])"},
    {kDocSkolemize, "skolemize(%ld)", ",inference(skolemize, [status(sab)], [c_0_%ld])"},
    {kDocAssumeNegation,
     "assume_negation(%ld)",
     ",inference(assume_negation, [status(cth)],[c_0_%ld])"},
};

/// The nested citations of n steps: `open` n times, then `first` with `old`, then `each` with
/// every cited identity in order.
template <class Cited>
void printNested(std::FILE* out,
                 long n,
                 const char* open,
                 const char* first,
                 long old,
                 const char* each,
                 Cited cited) {
    for (long i = 0; i < n; ++i) {
        std::fputs(open, out);
    }
    std::fprintf(out, first, old);
    for (long i = 0; i < n; ++i) {
        std::fprintf(out, each, cited(i));
    }
}

/// The step of a rewrite or an unfolding: n nested rw citations of the demodulators.
template <class Cited>
void documentRewrite(std::FILE* out,
                     Clause* clause,
                     long n,
                     Cited cited,
                     const char* pcl_comment,
                     const char* tstp_comment) {
    long old = takeIdent(clause->ident);
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        printNested(out, n, "rw(", "%ld", old, ",%ld)", cited);
        pclClauseTail(out, clause, pcl_comment);
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpClauseHead(out, clause);
        std::fputc(',', out);
        printNested(out,
                    n,
                    "inference(rw, [status(thm)],[",
                    "c_0_%ld",
                    old,
                    ",c_0_%ld,theory(equality)])",
                    cited);
        tstpClauseTail(out, clause, tstp_comment);
    } else {
        std::fputs(kFormatNotImplemented, out);
    }
}

}  // namespace

const char* pcl_type_str(uint32_t type) {
    switch (type) {
        case CPTypeConjecture:
            return "conj";
        case CPTypeNegConjecture:
            return "neg";
        default:
            return "";
    }
}

void DocClauseCreation(std::FILE* out,
                       long level,
                       Clause* clause,
                       int op,
                       const Clause* parent1,
                       const Clause* parent2,
                       const char* comment) {
    if (level < 2) {
        return;
    }
    const char* name = nullptr;
    switch (op) {
        case kDocInitial:
            break;
        case kDocParamod:
            name = "pm";
            break;
        case kDocSimParamod:
            name = "spm";
            break;
        case kDocEqFactor:
            name = "ef";
            break;
        case kDocOrderedFactor:
            name = "of";
            break;
        case kDocEqResolution:
            name = "er";
            break;
        case kDocSplit:
            name = "split";
            break;
        default:
            return;
    }
    takeIdent(clause->ident);
    long p1 = identOf(parent1);
    long p2 = identOf(parent2);
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        if (op == kDocInitial) {
            printOrigin(out, clause->info, "initial", "\"");
        } else if (op == kDocParamod || op == kDocSimParamod) {
            std::fprintf(out, "%s(%ld,%ld)", name, p1, p2);
        } else {
            std::fprintf(out, "%s(%ld)", name, p1);
        }
        pclClauseTail(out, clause, comment);
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpClauseHead(out, clause);
        switch (op) {
            case kDocInitial:
                std::fputs(", ", out);
                printOrigin(out, clause->info, "file", "'");
                break;
            case kDocParamod:
            case kDocSimParamod:
                std::fprintf(out,
                             ",inference(%s,[status(thm)],[c_0_%ld,c_0_%ld,theory(equality)])",
                             name,
                             p1,
                             p2);
                break;
            case kDocOrderedFactor:
                std::fprintf(out, ",inference(of,[status(thm)],[c_0_%ld,theory(equality:s)])", p1);
                break;
            case kDocSplit:
                std::fprintf(out, ",inference(split,[split(qsplit,[])],[c_0_%ld])", p1);
                break;
            default:
                std::fprintf(
                    out, ",inference(%s,[status(thm)],[c_0_%ld,theory(equality)])", name, p1);
                break;
        }
        tstpClauseTail(out, clause, comment);
    } else {
        std::fputs(kFormatNotImplemented, out);
    }
}

void DocClauseFromForm(std::FILE* out, long level, Clause* clause, const WFormula* formula) {
    clause->properties &= ~ClauseInput;
    if (level < 2) {
        return;
    }
    if (!knownFormat()) {
        std::fputs(kFormatNotImplemented, out);
        return;
    }
    takeIdent(clause->ident);
    long from = static_cast<long>(formula->ident);
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        std::fprintf(out, "split_conjunct(%ld)", from);
        pclMarkOnlyTail(out, clause);
    } else {
        tstpClauseHead(out, clause);
        std::fprintf(out, ",inference(split_conjunct, [status(thm)],[c_0_%ld])", from);
        tstpMarkOnlyTail(out, clause);
    }
}

void DocClauseModification(std::FILE* out,
                           long level,
                           Clause* clause,
                           int op,
                           const Clause* partner,
                           Signature* sig,
                           const char* comment) {
    clause->properties &= ~ClauseInput;
    if (level < 2) {
        return;
    }
    if (op < kDocSimplifyReflect || op > kDocCondense) {
        std::fprintf(out, "# Clause modification %d not yet implemented.\n", op);
        return;
    }
    long old = takeIdent(clause->ident);
    long p = identOf(partner);
    PStack* ac = sig != nullptr ? sig->ac_axioms : nullptr;
    long ac_count = ac != nullptr ? PStackDepth(ac) : 0;
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        switch (op) {
            case kDocSimplifyReflect:
                std::fprintf(out, "sr(%ld,%ld)", old, p);
                break;
            case kDocContextSimplifyReflect:
                std::fprintf(out, "csr(%ld,%ld)", old, p);
                break;
            case kDocACResolution:
                std::fprintf(out, "ar(%ld", old);
                for (long i = 0; i < ac_count; ++i) {
                    std::fprintf(out, ",%ld", PStackElementInt(ac, i));
                }
                std::fputc(')', out);
                break;
            default:
                std::fprintf(out, "cn(%ld)", old);
                break;
        }
        pclClauseTail(out, clause, comment);
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpClauseHead(out, clause);
        switch (op) {
            case kDocSimplifyReflect:
                std::fprintf(
                    out, ",inference(sr,[status(thm)],[c_0_%ld,c_0_%ld,theory(equality)])", old, p);
                break;
            case kDocContextSimplifyReflect:
                std::fprintf(out,
                             ",inference(csr,[status(thm)],[c_0_%ld,c_0_%ld,theory(equality:s)])",
                             old,
                             p);
                break;
            case kDocACResolution:
                std::fprintf(out, ",inference(ar,[status(thm)],[c_0_%ld,theory(equality)", old);
                for (long i = 0; i < ac_count; ++i) {
                    std::fprintf(out, ",c_0_%ld", PStackElementInt(ac, i));
                }
                std::fputs("])", out);
                break;
            default:
                std::fprintf(
                    out, ",inference(cn,[status(thm)],[c_0_%ld, theory(equality:s)])", old);
                break;
        }
        tstpClauseTail(out, clause, comment);
    } else {
        std::fputs(kFormatNotImplemented, out);
    }
}

void DocClauseQuote(std::FILE* out,
                    long level,
                    long target,
                    Clause* clause,
                    const char* comment,
                    const Clause* partner) {
    clause->properties &= ~ClauseInput;
    if (level < target) {
        return;
    }
    if (!knownFormat()) {
        std::fputs(kFormatNotImplemented, out);
        return;
    }
    long old = takeIdent(clause->ident);
    const char* text = comment != nullptr ? comment : "";
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        std::fprintf(out, "%ld", old);
        if (partner != nullptr) {
            std::fprintf(out, " : '%s(%ld)'\n", text, identOf(partner));
        } else {
            pclClauseTail(out, clause, comment);
        }
        return;
    }
    tstpClauseHead(out, clause);
    std::fprintf(out, ", c_0_%ld", old);
    if (partner != nullptr) {
        std::fprintf(out, ",['%s(c_0_%ld)']).\n", text, identOf(partner));
    } else if (comment != nullptr) {
        std::fprintf(out, ",['%s']).\n", comment);
    } else {
        std::fputs(").\n", out);
    }
}

void DocClauseRewrite(
    std::FILE* out, long level, const ClauseSideRef* ref, TermCell* from, const char* comment) {
    Clause* clause = ref->clause;
    clause->properties &= ~ClauseInput;
    if (level < 2) {
        return;
    }
    TermCell* to = ref->side == 1 ? ref->literal->lterm : ref->literal->rterm;
    PStack* demods = PStackNew();
    TermComputeRWSequence(demods, from, to);
    auto cited = [demods](long i) {
        return identOf(static_cast<const Clause*>(PStackElementP(demods, i)));
    };
    documentRewrite(out, clause, PStackDepth(demods), cited, comment, comment);
    PStackRelease(demods);
}

void DocClauseEqUnfold(
    std::FILE* out, long level, Clause* clause, const ClauseSideRef* demod, const PStack* steps) {
    clause->properties &= ~ClauseInput;
    if (level < 2) {
        return;
    }
    long demod_ident = identOf(demod->clause);
    documentRewrite(
        out,
        clause,
        PStackDepth(steps),
        [demod_ident](long) { return demod_ident; },
        "unfolding",
        "Unfolding");
}

void DocIntroSplitDefRest(std::FILE* out, long level, Clause* clause, const Clause* defined) {
    if (level < 2) {
        return;
    }
    if (!knownFormat()) {
        std::fputs(kFormatNotImplemented, out);
        return;
    }
    takeIdent(clause->ident);
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        std::fprintf(out, "split_equiv(%ld)", identOf(defined));
        pclMarkOnlyTail(out, clause);
    } else {
        tstpClauseHead(out, clause);
        std::fprintf(out, ",inference(split_equiv, [status(thm)],[c_0_%ld])", identOf(defined));
        tstpMarkOnlyTail(out, clause);
    }
}

void DocClauseApplyDefs(
    std::FILE* out, long level, Clause* clause, long old, const long* defs, long count) {
    if (level < 2) {
        return;
    }
    if (!knownFormat()) {
        std::fputs(kFormatNotImplemented, out);
        return;
    }
    takeIdent(clause->ident);
    auto cited = [defs](long i) { return defs[i]; };
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        printNested(out, count, "apply_def(", "%ld", old, ",%ld)", cited);
        pclClauseTail(out, clause, "split");
    } else {
        tstpClauseHead(out, clause);
        std::fputc(',', out);
        printNested(out,
                    count,
                    "inference(apply_def, [status(thm)],[",
                    "c_0_%ld",
                    old,
                    ",c_0_%ld])",
                    cited);
        tstpClauseTail(out, clause, "split");
    }
}

void DocFormulaCreation(
    std::FILE* out, long level, WFormula* formula, int op, const char* comment) {
    if (level < 2 || (op != kDocInitial && op != kDocIntroDefinition)) {
        return;
    }
    takeIdent(formula->ident);
    if (DocOutputFormat == kDocFormatPCL) {
        pclFormulaHead(out, formula);
        if (op == kDocInitial) {
            printOrigin(out, formula->info, "initial", "\"");
        } else {
            std::fputs("introduced", out);
        }
        pclFormulaTail(out, comment);
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpFormulaHead(out, formula);
        std::fputs(", ", out);
        if (op == kDocInitial) {
            printOrigin(out, formula->info, "file", "'");
        } else {
            std::fputs("introduced(definition)", out);
        }
        tstpFormulaTail(out, comment);
    } else {
        std::fputs(kFormatNotImplemented, out);
    }
}

void DocFormulaModification(
    std::FILE* out, long level, WFormula* formula, int op, const char* comment) {
    formula->properties &= ~ClauseInput;
    if (level < 2) {
        return;
    }
    long old = takeIdent(formula->ident);
    const FormulaModification* mod = nullptr;
    for (const FormulaModification& m : kFormulaModifications) {
        if (m.op == op) {
            mod = &m;
        }
    }
    if (mod == nullptr) {
        return;
    }
    if (DocOutputFormat == kDocFormatPCL) {
        pclFormulaHead(out, formula);
        std::fprintf(out, mod->pcl, old);
        pclFormulaTail(out, comment);
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpFormulaHead(out, formula);
        std::fprintf(out, mod->tstp, old);
        tstpFormulaTail(out, comment);
    } else {
        std::fputs(kFormatNotImplemented, out);
    }
}

void DocFormulaIntroDefs(
    std::FILE* out, long level, WFormula* formula, const PStack* defs, const char* comment) {
    if (level < 2) {
        return;
    }
    long old = takeIdent(formula->ident);
    auto cited = [defs](long i) { return PStackElementInt(defs, i); };
    long n = PStackDepth(defs);
    if (DocOutputFormat == kDocFormatPCL) {
        pclFormulaHead(out, formula);
        printNested(out, n, "apply_def(", "%ld", old, ",%ld)", cited);
        pclFormulaTail(out, comment);
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpFormulaHead(out, formula);
        std::fputs(", ", out);
        printNested(out, n, "apply_def(", "c_0_%ld", old, ",c_0_%ld)", cited);
        tstpFormulaTail(out, comment);
    } else {
        std::fputs(kFormatNotImplemented, out);
    }
}

void DocIntroSplitDef(std::FILE* out, long level, Clause* clause, Eqn* lit) {
    if (level < 2) {
        return;
    }
    TermBank* bank = lit->bank;
    lit->properties ^= EqnPositive;
    TFormula* def = TFormulaFCodeAlloc(bank,
                                       bank->sig->equiv_code,
                                       TFormulaLitAlloc(lit),
                                       TFormulaClauseClosedEncode(bank, clause));
    lit->properties ^= EqnPositive;
    WFormula* formula = WTFormulaAlloc(bank, def);
    takeIdent(formula->ident);
    if (DocOutputFormat == kDocFormatPCL) {
        pclFormulaHead(out, formula);
        std::fputs("introduced", out);
        pclFormulaTail(out, "split");
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpFormulaHead(out, formula);
        std::fputs(", introduced(definition)", out);
        tstpFormulaTail(out, "split");
    } else {
        std::fputs(kFormatNotImplemented, out);
    }
    clause->ident = formula->ident;
    WFormulaFree(formula);
}

}  // namespace termtool::clauses
