// Inference documentation: the PCL and TSTP step lines of clause and formula steps.
#include "termtool/clauses/inference_doc.h"

#include <functional>

#include "termtool/clauses/formula.h"
#include "termtool/clauses/tformula.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/term_rewrite.h"

namespace termtool::clauses {

using namespace termtool::lib;

// Writes each recorded inference step as one proof line: a head with the object's new number and
// text, a justification naming the old or parent numbers, and a tail with an optional comment. The
// Doc functions test the level, renumber the object through takeIdent, and pass one justification
// per format to clauseStep or formulaStep, which run the one that DocOutputFormat selects.
// Renumbering has to come before printing, because the heads read the identity from the object
// itself, while the old number survives only in takeIdent's result. All steps share
// ClauseIdentCounter, so clause and formula steps draw from one number sequence.
int DocOutputFormat = kDocFormatPCL;
// Switches only the fixed text of the PCL heads and tails; the separator between the printed
// object and its justification is the same in both modes.
int PCLStepCompact = 0;
int PCLFullTerms = 1;
// Clause and formula steps both count here, so a citation needs no hint about which kind of object
// it names. There is no locking around the increment.
long ClauseIdentCounter = 0;

namespace {

// Shared by printsStep, which prints it before an identity is taken, and by clauseStep and
// formulaStep, which print it afterwards.
constexpr const char* kFormatNotImplemented = "# Output format not implemented.\n";

bool isWatchList(const Clause* clause) {
    return (clause->properties & kDocWatchListClause) != 0;
}

bool knownFormat() {
    return DocOutputFormat == kDocFormatPCL || DocOutputFormat == kDocFormatTSTP;
}

/// Whether a step of detail `target` is printed at `level`; a step that would be printed in a
/// format without step output prints the not-implemented line in its place.
bool printsStep(std::FILE* out, long level, long target) {
    // The level is tested first, so a step that is too detailed for the level stays silent even
    // when the format is unknown.
    if (level < target) {
        return false;
    }
    // Callers return on false before they call takeIdent, so an unknown format uses up no identity
    // on this path. Functions that test only the level do use one up, and get the same message
    // from clauseStep or formulaStep.
    if (!knownFormat()) {
        std::fputs(kFormatNotImplemented, out);
        return false;
    }
    return true;
}

/// Gives the object its new step identity; returns the previous one.
long takeIdent(int64_t& ident) {
    // The old number must be saved before the overwrite, since it is what the justification of a
    // modification cites.
    long old = static_cast<long>(ident);
    // The increment comes first: with the counter at 0 the first step gets 1, which keeps 0 free
    // for the absent parent that identOf reports.
    ident = ++ClauseIdentCounter;
    return old;
}

/// The origin of a statement as "word(source, position)"; a missing record prints as unknown.
void printOrigin(std::FILE* out, const ClauseInfo* info, const char* word, const char* quote) {
    // Stands in for a null record, with null names and positions of -1, so that
    // ClauseSourceInfoPrint is handed a record in either case.
    static const ClauseInfo kUnknown{nullptr, nullptr, -1, -1, 0, nullptr, 0};
    ClauseSourceInfoPrint(out, info != nullptr ? info : &kUnknown, word, quote);
}

/// PCL head: the identity, the type word and its colon.
void pclHead(std::FILE* out, long ident, uint32_t type) {
    // For identity 42 of a conjecture the normal form gives "    42 : conj:", padded to six
    // columns, and the compact form "42:conj:". An empty type word still leaves its colon.
    std::fprintf(out, PCLStepCompact ? "%ld:" : "%6ld : ", ident);
    std::fprintf(out, "%s:", pcl_type_str(type));
}

// Prints clause->ident as it stands, so takeIdent must already have run; otherwise the line would
// carry the number of the previous step.
void pclClauseHead(std::FILE* out, const Clause* clause) {
    pclHead(out, static_cast<long>(clause->ident), ClauseQueryTPTPType(clause));
    ClausePCLPrint(out, clause, PCLFullTerms);
    std::fputs(" : ", out);
}

/// The tail of a PCL clause step: the wl mark and the comment, then the line feed.
void pclClauseTail(std::FILE* out, const Clause* clause, const char* comment) {
    // A watch-list clause gets its mark even without a comment; with one, both share a single
    // quoted field, as in 'wl,text'. A null comment means no field, whereas an empty string still
    // prints a pair of quotes.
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

// Leaves the statement open: the justification is appended next and tstpClauseTail writes the
// closing parenthesis and full stop.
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
    // Written on every path, since it closes the statement that tstpClauseHead began.
    std::fputs(").\n", out);
}

// A formula may hold a term-encoded form, a pointer form or both. FormulaTermEncoding decides
// which one wins when both exist; if the preferred one is absent the other is printed, and with
// neither the body stays empty.
void formulaBody(std::FILE* out, const WFormula* form) {
    if (FormulaTermEncoding != 0 && form->tformula != nullptr) {
        TFormulaTPTPPrint(out, form->terms, form->tformula, PCLFullTerms, true);
    } else if (form->formula != nullptr) {
        FormulaTPTPPrint(out, form->formula, PCLFullTerms, true);
    } else if (form->tformula != nullptr) {
        TFormulaTPTPPrint(out, form->terms, form->tformula, PCLFullTerms, true);
    }
}

// As with clauses, the identity is read from the object, so it must have been renewed before this
// call.
void pclFormulaHead(std::FILE* out, const WFormula* form) {
    pclHead(out, static_cast<long>(form->ident), WFormulaQueryType(form));
    formulaBody(out, form);
    std::fputs(" : ", out);
}

// Formula steps carry no watch-list mark, so only the comment decides whether there is a quoted
// field.
void pclFormulaTail(std::FILE* out, const char* comment) {
    if (comment != nullptr) {
        std::fprintf(out, PCLStepCompact ? ":'%s'" : " : '%s'", comment);
    }
    std::fputc('\n', out);
}

void tstpFormulaHead(std::FILE* out, const WFormula* form) {
    WFormulaTSTPPrint(out, form, PCLFullTerms, false);
}

// Closes the statement opened by tstpFormulaHead, with or without a comment.
void tstpFormulaTail(std::FILE* out, const char* comment) {
    if (comment != nullptr) {
        std::fprintf(out, ",['%s']", comment);
    }
    std::fputs(").\n", out);
}

// Lets callers pass null for a parent or partner that the inference does not have. The 0 is
// harmless where the chosen format does not print it, as with the second parent of a factoring
// step.
long identOf(const Clause* clause) {
    return clause != nullptr ? static_cast<long>(clause->ident) : 0;
}

/// The clause modifications 9 to 12: the head of each justification (printed with the old
/// identity and the partner's, which the heads of ar and cn do not use), the citation of each
/// AC axiom (ar only) and the end.
struct ClauseModification {
    // The heads are printf formats that receive two numbers, the old identity and the partner's,
    // in that order. A head may use fewer, since printf ignores surplus arguments, but it must not
    // swap them. The items take one number, and the ends are written literally.
    const char* pcl_head;
    const char* pcl_item;
    const char* pcl_end;
    const char* tstp_head;
    const char* tstp_item;
    const char* tstp_end;
};

// DocClauseModification indexes this table with op - kDocSimplifyReflect, so the rows must stay in
// the order of the codes 9 to 12. For example, op 11 picks row 2, the ar entry. A new row needs
// the next code and a wider range check.
constexpr ClauseModification kClauseModifications[] = {
    {"sr(%ld,%ld)",
     "",
     "",
     ",inference(sr,[status(thm)],[c_0_%ld,c_0_%ld,theory(equality)])",
     "",
     ""},
    {"csr(%ld,%ld)",
     "",
     "",
     ",inference(csr,[status(thm)],[c_0_%ld,c_0_%ld,theory(equality:s)])",
     "",
     ""},
    {"ar(%ld",
     ",%ld",
     ")",
     ",inference(ar,[status(thm)],[c_0_%ld,theory(equality)",
     ",c_0_%ld",
     "])"},
    {"cn(%ld)", "", "", ",inference(cn,[status(thm)],[c_0_%ld, theory(equality:s)])", "", ""},
};

/// Names of the simple formula modifications and their TSTP justifications (%ld: old).
struct FormulaModification {
    // The operation is stored in the row because the codes have gaps, which rules out indexing by
    // code.
    int op;
    const char* pcl;
    const char* tstp;
};

// Rows are found by their op, so their order is free. Each format string must contain exactly one
// %ld, because cite passes exactly one number.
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
    // All openings come first because the nesting grows outwards: the innermost citation holds the
    // old identity and each later step wraps it. With n = 2, old = 5 and cited 7 and 9, the PCL
    // rewrite strings give rw(rw(5,7),9). With n = 0 only the old identity is printed.
    for (long i = 0; i < n; ++i) {
        std::fputs(open, out);
    }
    std::fprintf(out, first, old);
    for (long i = 0; i < n; ++i) {
        // The citations run in the order in which the steps were applied, so the last one closes
        // the outermost level. The openings go through fputs, but this string and the first one
        // are formats that need one %ld each.
        std::fprintf(out, each, cited(i));
    }
}

/// Writes what a step prints after its head in one format.
using Justification = std::function<void(std::FILE*)>;

/// A clause step in the current format: head, justification and tail (with the comment of
/// that format), or the message of an unsupported format.
void clauseStep(std::FILE* out,
                const Clause* clause,
                const Justification& pcl,
                const Justification& tstp,
                const char* pcl_comment,
                const char* tstp_comment) {
    // Only the justification of the current format is called, and it is called before this
    // function returns. Callers may therefore capture their locals by reference.
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        pcl(out);
        pclClauseTail(out, clause, pcl_comment);
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpClauseHead(out, clause);
        tstp(out);
        tstpClauseTail(out, clause, tstp_comment);
    } else {
        // By now the caller has already renumbered the clause, so the identity is spent although
        // no step is printed.
        std::fputs(kFormatNotImplemented, out);
    }
}

/// The same for a formula step.
void formulaStep(std::FILE* out,
                 const WFormula* form,
                 const Justification& pcl,
                 const Justification& tstp,
                 const char* comment) {
    // Same sequence as clauseStep, but both formats share one comment.
    if (DocOutputFormat == kDocFormatPCL) {
        pclFormulaHead(out, form);
        pcl(out);
        pclFormulaTail(out, comment);
    } else if (DocOutputFormat == kDocFormatTSTP) {
        tstpFormulaHead(out, form);
        tstp(out);
        tstpFormulaTail(out, comment);
    } else {
        std::fputs(kFormatNotImplemented, out);
    }
}

/// A justification that prints one number with `format`.
Justification cite(const char* format, long ident) {
    // Captures the format pointer and not its text, so the string must outlive the returned
    // function; the callers pass literals or entries of a constant table.
    return [format, ident](std::FILE* out) { std::fprintf(out, format, ident); };
}

/// The step of a rewrite or an unfolding: n nested rw citations of the demodulators.
template <class Cited>
void documentRewrite(std::FILE* out,
                     Clause* clause,
                     long n,
                     Cited cited,
                     const char* pcl_comment,
                     const char* tstp_comment) {
    // Taken before the head is printed, so the head shows the new number and the innermost
    // citation the old one.
    long old = takeIdent(clause->ident);
    clauseStep(
        out,
        clause,
        [&](std::FILE* o) { printNested(o, n, "rw(", "%ld", old, ",%ld)", cited); },
        [&](std::FILE* o) {
            // printNested begins directly with the inference term, so the comma that separates it
            // from the printed clause has to be written here.
            std::fputc(',', o);
            printNested(o,
                        n,
                        "inference(rw, [status(thm)],[",
                        "c_0_%ld",
                        old,
                        ",c_0_%ld,theory(equality)])",
                        cited);
        },
        pcl_comment,
        tstp_comment);
}

}  // namespace

const char* pcl_type_str(uint32_t type) {
    // Compares whole values and tests no bits, so the argument must be the bare type; a type mixed
    // with other property bits would give the empty string.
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
    // Below level 2 the clause also keeps its identity, so numbers are used only for steps that
    // are documented.
    if (level < 2) {
        return;
    }
    // Stays null for the initial step alone, whose justifications print the clause's origin and
    // never use the name.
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
            // Leaves before takeIdent, so an unsupported code uses up no number.
            return;
    }
    // The previous number is dropped because a creation step cites its parents, not an earlier
    // state of the clause.
    takeIdent(clause->ident);
    // Read after the clause got its new number, so a parent has to be a different object from the
    // clause; otherwise the step would cite itself.
    long p1 = identOf(parent1);
    long p2 = identOf(parent2);
    auto pcl = [&](std::FILE* o) {
        if (op == kDocInitial) {
            printOrigin(o, clause->info, "initial", "\"");
        } else if (op == kDocParamod || op == kDocSimParamod) {
            std::fprintf(o, "%s(%ld,%ld)", name, p1, p2);
        } else {
            std::fprintf(o, "%s(%ld)", name, p1);
        }
    };
    auto tstp = [&](std::FILE* o) {
        switch (op) {
            case kDocInitial:
                std::fputs(", ", o);
                printOrigin(o, clause->info, "file", "'");
                break;
            case kDocParamod:
            case kDocSimParamod:
                std::fprintf(o,
                             ",inference(%s,[status(thm)],[c_0_%ld,c_0_%ld,theory(equality)])",
                             name,
                             p1,
                             p2);
                break;
            case kDocOrderedFactor:
                std::fprintf(o, ",inference(of,[status(thm)],[c_0_%ld,theory(equality:s)])", p1);
                break;
            case kDocSplit:
                std::fprintf(o, ",inference(split,[split(qsplit,[])],[c_0_%ld])", p1);
                break;
            // Reached by ef and er, which have one parent and the same theory annotation. With
            // parent 5, er gives ",inference(er,[status(thm)],[c_0_5,theory(equality)])".
            default:
                std::fprintf(
                    o, ",inference(%s,[status(thm)],[c_0_%ld,theory(equality)])", name, p1);
                break;
        }
    };
    clauseStep(out, clause, pcl, tstp, comment, comment);
}

void DocClauseFromForm(std::FILE* out, long level, Clause* clause, const WFormula* formula) {
    // Cleared before the level test because the clause stops counting as input whether or not the
    // step is printed. Moving this below the return would make the property depend on the output
    // level.
    clause->properties &= ~ClauseInput;
    if (!printsStep(out, level, 2)) {
        return;
    }
    takeIdent(clause->ident);
    // The formula is only cited and keeps its own identity, so several clauses split from one
    // formula all name the same source.
    long from = static_cast<long>(formula->ident);
    clauseStep(out,
               clause,
               cite("split_conjunct(%ld)", from),
               cite(",inference(split_conjunct, [status(thm)],[c_0_%ld])", from),
               nullptr,
               nullptr);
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
    // Also guards the table lookup below, which has rows for just this range. The message is
    // printed in any format and no identity is used.
    if (op < kDocSimplifyReflect || op > kDocCondense) {
        std::fprintf(out, "# Clause modification %d not yet implemented.\n", op);
        return;
    }
    long old = takeIdent(clause->ident);
    long p = identOf(partner);
    // Only the AC resolution step cites the AC axioms.
    PStack* ac = sig != nullptr && op == kDocACResolution ? sig->ac_axioms : nullptr;
    long ac_count = ac != nullptr ? PStackDepth(ac) : 0;
    const ClauseModification& mod = kClauseModifications[op - kDocSimplifyReflect];
    auto justification = [&](const char* head, const char* item, const char* end) {
        // Captures by value because head, item and end are parameters of the enclosing lambda and
        // are gone by the time the returned function runs.
        return [=](std::FILE* o) {
            // With old 5 and AC axioms 1 and 2, the three parts of ar combine to "ar(5,1,2)" in
            // PCL. In TSTP the axioms follow the theory entry as ",c_0_1,c_0_2".
            std::fprintf(o, head, old, p);
            for (long i = 0; i < ac_count; ++i) {
                std::fprintf(o, item, PStackElementInt(ac, i));
            }
            std::fputs(end, o);
        };
    };
    auto pcl = justification(mod.pcl_head, mod.pcl_item, mod.pcl_end);
    auto tstp = justification(mod.tstp_head, mod.tstp_item, mod.tstp_end);
    clauseStep(out, clause, pcl, tstp, comment, comment);
}

void DocClauseQuote(std::FILE* out,
                    long level,
                    long target,
                    Clause* clause,
                    const char* comment,
                    const Clause* partner) {
    clause->properties &= ~ClauseInput;
    // The caller sets the threshold, so unlike the other steps a quote is not tied to level 2.
    if (!printsStep(out, level, target)) {
        return;
    }
    long old = takeIdent(clause->ident);
    // Needed for the partner form, which passes the text to %s and must not hand it a null
    // pointer.
    const char* text = comment != nullptr ? comment : "";
    if (DocOutputFormat == kDocFormatPCL) {
        pclClauseHead(out, clause);
        std::fprintf(out, "%ld", old);
        if (partner != nullptr) {
            // This form writes its own quoted field and line feed, so the common tail must not
            // follow. With comment text "x" and partner 7 the field is 'x(7)'.
            std::fprintf(out, " : '%s(%ld)'\n", text, identOf(partner));
        } else {
            pclClauseTail(out, clause, comment);
        }
        return;
    }
    // printsStep let only the two known formats through, so what is not PCL here is TSTP.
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
    // The literal must already hold the rewritten term, since the present side serves as the end
    // point of the rewrite sequence. Side 1 is the left term and any other value means the right
    // one.
    TermCell* to = ref->side == 1 ? ref->literal->lterm : ref->literal->rterm;
    PStack* demods = PStackNew();
    // Fills the stack with the demodulator clauses that lead from the old term to the new one;
    // their number sets the nesting depth of the justification.
    TermComputeRWSequence(demods, from, to);
    auto cited = [demods](long i) {
        return identOf(static_cast<const Clause*>(PStackElementP(demods, i)));
    };
    documentRewrite(out, clause, PStackDepth(demods), cited, comment, comment);
    // Released only after printing, because the citation function reads the stack through a
    // captured pointer. The clauses on it are left alone.
    PStackRelease(demods);
}

void DocClauseEqUnfold(
    std::FILE* out, long level, Clause* clause, const ClauseSideRef* demod, const PStack* steps) {
    clause->properties &= ~ClauseInput;
    if (level < 2) {
        return;
    }
    // Read before documentRewrite renumbers the clause, and then fixed for all citations.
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
    if (!printsStep(out, level, 2)) {
        return;
    }
    // The clause's previous number is not cited; the justification names the clause that was
    // split.
    takeIdent(clause->ident);
    long from = identOf(defined);
    clauseStep(out,
               clause,
               cite("split_equiv(%ld)", from),
               cite(",inference(split_equiv, [status(thm)],[c_0_%ld])", from),
               nullptr,
               nullptr);
}

void DocClauseApplyDefs(
    std::FILE* out, long level, Clause* clause, long old, const long* defs, long count) {
    if (!printsStep(out, level, 2)) {
        return;
    }
    // The returned number is ignored in favour of the caller's old, since the clause may have been
    // renumbered in the meantime, as DocIntroSplitDef does. The caller must save that number
    // beforehand.
    takeIdent(clause->ident);
    auto cited = [defs](long i) { return defs[i]; };
    // With old 5 and definitions 7 and 9, the PCL justification is apply_def(apply_def(5,7),9). A
    // count of 0 leaves just the 5 and never reads defs.
    clauseStep(
        out,
        clause,
        [&](std::FILE* o) { printNested(o, count, "apply_def(", "%ld", old, ",%ld)", cited); },
        [&](std::FILE* o) {
            std::fputc(',', o);
            printNested(o,
                        count,
                        "inference(apply_def, [status(thm)],[",
                        "c_0_%ld",
                        old,
                        ",c_0_%ld])",
                        cited);
        },
        "split",
        "split");
}

void DocFormulaCreation(
    std::FILE* out, long level, WFormula* formula, int op, const char* comment) {
    // Both tests come before takeIdent, so a code other than these two leaves the formula's number
    // unchanged.
    if (level < 2 || (op != kDocInitial && op != kDocIntroDefinition)) {
        return;
    }
    takeIdent(formula->ident);
    formulaStep(
        out,
        formula,
        [&](std::FILE* o) {
            if (op == kDocInitial) {
                printOrigin(o, formula->info, "initial", "\"");
            } else {
                // A definition has no parents, so this justification cites no identity.
                std::fputs("introduced", o);
            }
        },
        [&](std::FILE* o) {
            std::fputs(", ", o);
            if (op == kDocInitial) {
                printOrigin(o, formula->info, "file", "'");
            } else {
                std::fputs("introduced(definition)", o);
            }
        },
        comment);
}

void DocFormulaModification(
    std::FILE* out, long level, WFormula* formula, int op, const char* comment) {
    // As for clauses, the property is dropped at every output level.
    formula->properties &= ~ClauseInput;
    if (level < 2) {
        return;
    }
    // Taken before the operation is looked up, so the number changes even when the search finds
    // nothing and the function returns without printing.
    long old = takeIdent(formula->ident);
    const FormulaModification* mod = nullptr;
    // The scan runs to the end of the table, so if two rows shared a code the later one would be
    // used.
    for (const FormulaModification& m : kFormulaModifications) {
        if (m.op == op) {
            mod = &m;
        }
    }
    if (mod == nullptr) {
        return;
    }
    formulaStep(out, formula, cite(mod->pcl, old), cite(mod->tstp, old), comment);
}

void DocFormulaIntroDefs(
    std::FILE* out, long level, WFormula* formula, const PStack* defs, const char* comment) {
    if (level < 2) {
        return;
    }
    long old = takeIdent(formula->ident);
    // This stack holds the identities themselves as integers, unlike the one in DocClauseRewrite,
    // which holds clause pointers.
    auto cited = [defs](long i) { return PStackElementInt(defs, i); };
    long n = PStackDepth(defs);
    formulaStep(
        out,
        formula,
        [&](std::FILE* o) { printNested(o, n, "apply_def(", "%ld", old, ",%ld)", cited); },
        [&](std::FILE* o) {
            std::fputs(", ", o);
            printNested(o, n, "apply_def(", "c_0_%ld", old, ",c_0_%ld)", cited);
        },
        comment);
}

void DocIntroSplitDef(std::FILE* out, long level, Clause* clause, Eqn* lit) {
    // Below this level no definition is built and the clause keeps its identity.
    if (level < 2) {
        return;
    }
    TermBank* bank = lit->bank;
    // Flips the literal's sign for the time of the encoding, so TFormulaLitAlloc sees the opposite
    // polarity. The exclusive or works for either starting sign.
    lit->properties ^= EqnPositive;
    TFormula* def = TFormulaFCodeAlloc(bank,
                                       bank->sig->equiv_code,
                                       TFormulaLitAlloc(lit),
                                       TFormulaClauseClosedEncode(bank, clause));
    // The second flip restores the caller's literal, and has to wait until the encoding above has
    // read it.
    lit->properties ^= EqnPositive;
    WFormula* formula = WTFormulaAlloc(bank, def);
    // The wrapper gets a step number like any other formula, because the printed head takes its
    // identity from there.
    takeIdent(formula->ident);
    formulaStep(
        out,
        formula,
        [](std::FILE* o) { std::fputs("introduced", o); },
        [](std::FILE* o) { std::fputs(", introduced(definition)", o); },
        "split");
    // Copied before the wrapper is freed. From here on, a step that names this clause as its
    // source, such as DocIntroSplitDefRest, cites the definition's line.
    clause->ident = formula->ident;
    WFormulaFree(formula);
}

}  // namespace termtool::clauses
