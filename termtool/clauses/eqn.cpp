// Literals: allocation, the three input syntaxes, the term encoding and the printers.
#include "termtool/clauses/eqn.h"

#include <cstring>
#include <vector>

#include "termtool/clauses/eqn_parse.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;
using namespace eqn_parse;

int OutputFormat = LOPFormat;
int EqnUseInfix = 1;
int EqnFullEquationalRep = 0;

namespace {

/// The walk's stack, kept from one check to the next so that a check allocates nothing once it
/// has grown (a check never starts another one). A vector is constant-initialised, so this
/// static needs no guard.
std::vector<TermCell*> encoding_check_stack;

/// The symbols that encode formulas ($eqn, $not, $qall, ...) may not occur in input terms:
/// such a term would be read as a formula cell and change what the tool lists. Only cells not
/// checked before are visited: the walk goes on straight into the last unchecked argument and
/// stacks only the other unchecked ones, so that the common atom (a new top over checked
/// arguments) stacks nothing. The caller skips a checked term (encodingChecked), the most
/// common case, without the cost of a call.
[[gnu::noinline]] void checkNoEncodingSymbols(Scanner* in, TermBank* bank, TermCell* term) {
    const Signature* sig = bank->sig;
    std::vector<TermCell*>& stack = encoding_check_stack;
    stack.clear();
    TermCell* t = term;
    for (;;) {
        if (isEncodingSymbol(sig, t->f_code)) [[unlikely]] {
            encodingSymbolError(in, sig, t->f_code);
        }
        TermCellSetProp(t, kEncodingChecked);
        TermCell* next = nullptr;
        for (long i = 0; i < t->arity; i++) {
            TermCell* arg = t->args[i];
            if (!encodingChecked(arg)) {
                if (next != nullptr) {
                    stack.push_back(next);
                }
                next = arg;
            }
        }
        if (next != nullptr) {
            t = next;
        } else if (!stack.empty()) {
            t = stack.back();
            stack.pop_back();
        } else {
            return;
        }
    }
}

/// The left side of a non-equational atom: variables may not stand there.
void markPredicate(Scanner* in, TermBank* bank, TermCell* t) {
    if (TermIsVar(t)) {
        AktTokenError(in, "Individual variable used at predicate position", false);
    }
    SigSetPredicate(bank->sig, t->f_code, 1);
}

/// equal(l, r) or a plain atom.
Sides parsePrefixAtom(Scanner* in, TermBank* bank, bool positive) {
    TermCell* lterm;
    TermCell* rterm = bank->true_term;
    if (TestInpId(in, "equal")) {
        NextToken(in);
        AcceptInpTok(in, TokOpenParen);
        lterm = normFalse(bank, parseTerm(in, bank), positive);
        AcceptInpTok(in, TokComma);
        rterm = normFalse(bank, parseTerm(in, bank), positive);
        AcceptInpTok(in, TokCloseParen);
        if (rterm != bank->true_term) {
            return Sides{lterm, rterm, positive};
        }
    } else {
        lterm = normFalse(bank, parseTerm(in, bank), positive);
    }
    markPredicate(in, bank, lterm);
    return Sides{lterm, rterm, positive};
}

/// The atom after the sign, in the scanner's syntax: prefix (TPTP), infix (TSTP) or, in LOP,
/// prefix when it starts with "equal" and infix otherwise. Inlined like the readers it picks.
[[gnu::always_inline]] inline Sides parseAtomOfFormat(Scanner* in, TermBank* bank, bool positive) {
    switch (ScannerGetFormat(in)) {
        case TPTPFormat:
            return parsePrefixAtom(in, bank, positive);
        case TSTPFormat:
            return parseInfixAtom(in, bank, positive);
        default:
            if (TestInpId(in, "equal")) {
                return parsePrefixAtom(in, bank, positive);
            }
            return parseInfixAtom(in, bank, positive);
    }
}

/// The literal record of what was read.
Eqn* toEqn(TermBank* bank, const Sides& sides) {
    return EqnAlloc(sides.lterm, sides.rterm, bank, sides.positive);
}

void printTerm(FILE* out, const Eqn* eqn, TermCell* t, bool fullterms) {
    TBPrintTerm(out, eqn->bank, t, fullterms ? 1 : 0);
}

/// equal(l, r).
void printPrefixEquation(FILE* out, const Eqn* eqn, bool fullterms) {
    fputs("equal(", out);
    printTerm(out, eqn, eqn->lterm, fullterms);
    fputs(", ", out);
    printTerm(out, eqn, eqn->rterm, fullterms);
    putc(')', out);
}

/// l=r, or l!=r when not `positive`.
void printInfixEquation(FILE* out, const Eqn* eqn, bool positive, bool fullterms) {
    printTerm(out, eqn, eqn->lterm, fullterms);
    fputs(positive ? "=" : "!=", out);
    printTerm(out, eqn, eqn->rterm, fullterms);
}

/// The left side as an atom, after "~" when not `positive`.
void printAtom(FILE* out, const Eqn* eqn, bool positive, bool fullterms) {
    if (!positive) {
        putc('~', out);
    }
    printTerm(out, eqn, eqn->lterm, fullterms);
}

}  // namespace

namespace eqn_parse {

[[noreturn, gnu::noinline, gnu::cold]] void encodingSymbolError(Scanner* in,
                                                                const Signature* sig,
                                                                long f) {
    AktTokenError(in,
                  ErrStrPrintf("Symbol %s of the internal formula encoding used in input",
                               SigFindName(sig, f)),
                  false);
}

/// Whether a symbol of the formula encoding may stand below the top of a term read: the term
/// reader makes the top symbol of every argument it reads a function symbol (a predicate there
/// is its own error), and nothing else makes an encoding symbol one. While no internal symbol
/// is a function symbol, no term read so far holds an encoding symbol below its top. (The
/// encoding's symbols are internal, except $eq/$neq made on first use, which are predicates;
/// the other internal symbols are few, and one of them as a function only means "may".)
bool encodingSymbolMayBeArgument(const Signature* sig) {
    FunctionProperties kinds = 0;
    for (long f = kSigFalseCode + 1; f <= sig->internal_count; f++) {
        kinds |= sig->symbols[f].properties;
    }
    return (kinds & SymFunction) != 0;
}

/// checkNoEncodingSymbols of an unchecked argument with subterms: walked only when an encoding
/// symbol may stand below a top at all (encodingSymbolMayBeArgument), which in a run that goes
/// on it never does; otherwise it is clean and marked so.
[[gnu::noinline]] void checkNewArgument(Scanner* in, TermBank* bank, TermCell* arg) {
    if (encodingSymbolMayBeArgument(bank->sig)) [[unlikely]] {
        checkNoEncodingSymbols(in, bank, arg);
    } else {
        TermCellSetProp(arg, kEncodingChecked);
    }
}

/// The arguments of checkNewTerm's term from `last` down, argument `last` being an unchecked
/// term with subterms: each unchecked one, last first, as the walk would go on from the top
/// itself, so that a term with several encoding symbols reports the same one.
[[gnu::noinline]] void checkNewArguments(Scanner* in, TermBank* bank, TermCell* t, long last) {
    for (long i = last + 1; i-- > 0;) {
        TermCell* arg = t->args[i];
        if (encodingChecked(arg)) {
            continue;
        }
        if (arg->arity == 0) {
            if (isEncodingSymbol(bank->sig, arg->f_code)) [[unlikely]] {
                encodingSymbolError(in, bank->sig, arg->f_code);
            }
            TermCellSetProp(arg, kEncodingChecked);
        } else {
            checkNewArgument(in, bank, arg);
        }
    }
}

[[gnu::noinline]] void checkNewTerm(Scanner* in, TermBank* bank, TermCell* t) {
    checkNewTermInline(in, bank, t);
}

AtomMemo atom_memo = {nullptr, nullptr, 0, 0};

AtomMemoEntry* atomMemoEntryMade(std::uintptr_t key) {
    if (--atom_memo.warm_up > 0) {
        return nullptr;
    }
    // In small pages: the huge pages are the bank's and the tables', and a table that pushed
    // one of them into a further huge page would cost more than the memo saves.
    atom_memo.entries = static_cast<AtomMemoEntry*>(
        MemBigAllocSmallPages(kAtomMemoEntries * sizeof(AtomMemoEntry)));
    return &atom_memo.entries[atomMemoSlot(key)];
}

AtomMemoScope::AtomMemoScope(TermBank* bank) : opened_(atom_memo.bank == nullptr) {
    if (!opened_) {
        return;
    }
    atom_memo.bank = bank;
    atom_memo.warm_up = kAtomMemoWarmUp;
    // A new number for this read: the entries of earlier reads, whose tops may have been freed
    // and their addresses reused, match no key of this one. After 2^16 reads the table is
    // cleared and the numbers start over.
    atom_memo.salt += std::uintptr_t{1} << kAtomMemoSaltShift;
    if (atom_memo.salt == 0) {
        atom_memo.salt = std::uintptr_t{1} << kAtomMemoSaltShift;
        if (atom_memo.entries != nullptr) {
            std::memset(atom_memo.entries, 0, kAtomMemoEntries * sizeof(AtomMemoEntry));
        }
    }
}

AtomMemoScope::~AtomMemoScope() {
    if (opened_) {
        atom_memo.bank = nullptr;
    }
}

/// The literal symbols of a signature without the formula symbols, made on first use.
[[gnu::noinline, gnu::cold]] long literalCodeMadeNow(Signature* sig, bool positive) {
    if (positive) {
        sig->eqn_code = SigInsertId(sig, "$eq", 2, true);
        SigSetPredicate(sig, sig->eqn_code, 1);
        return sig->eqn_code;
    }
    sig->neqn_code = SigInsertId(sig, "$neq", 2, true);
    SigSetPredicate(sig, sig->neqn_code, 1);
    return sig->neqn_code;
}

}  // namespace eqn_parse

Eqn* EqnAlloc(TermCell* lterm, TermCell* rterm, TermBank* bank, bool positive) {
    auto* eqn = SizeClassNew<Eqn>();
    eqn->properties = positive ? EqnPositive : 0;
    eqn->lterm = lterm;
    eqn->rterm = rterm;
    eqn->bank = bank;
    eqn->next = nullptr;
    if (!markAtomSides(bank, lterm, rterm)) {
        eqn->properties |= EqnEquational;
    }
    return eqn;
}

void EqnFree(Eqn* eqn) {
    SizeClassDelete(eqn);
}

Eqn* EqnParse(Scanner* in, TermBank* bank) {
    if (ScannerGetFormat(in) == TPTPFormat) {
        // Clause literals of the TPTP syntax carry a doubled sign, "++" or "--".
        CheckInpTok(in, TokPlus | TokHyphen);
        TokenType sign = AktTokenType(in);
        NextToken(in);
        AcceptInpTokNoSkip(in, sign);
        return toEqn(bank, parsePrefixAtom(in, bank, sign == TokPlus));
    }
    bool positive = parseOptionalTilde(in);
    return toEqn(bank, parseAtomOfFormat(in, bank, positive));
}

Eqn* EqnFOFParse(Scanner* in, TermBank* bank) {
    bool positive = parseOptionalTilde(in);
    return toEqn(bank, parseAtomOfFormat(in, bank, positive));
}

TermCell* EqnFOFTBTermParse(Scanner* in, TermBank* bank) {
    bool positive = parseOptionalTilde(in);
    Sides sides = parseAtomOfFormat(in, bank, positive);
    markAtomSides(bank, sides.lterm, sides.rterm);
    return encodeLiteral(bank, sides.lterm, sides.rterm, sides.positive);
}

TermCell* EqnTBTermParse(Scanner* in, TermBank* bank) {
    Eqn* eqn = EqnParse(in, bank);
    TermCell* t = EqnTermsTBTermEncode(bank, eqn->lterm, eqn->rterm, EqnIsPositive(eqn), false);
    EqnFree(eqn);
    return t;
}

TermCell* EqnTermsTBTermEncode(
    TermBank* bank, TermCell* lterm, TermCell* rterm, bool positive, bool reversed) {
    return reversed ? encodeLiteral(bank, rterm, lterm, positive)
                    : encodeLiteral(bank, lterm, rterm, positive);
}

TermCell* EqnSharedTop(
    TermBank* bank, long op, int arity, TermCell* first, TermCell* second, uint32_t props) {
    // Formula encodings repeat (the same literals and connectives over the same shared
    // arguments): the bank is probed with the arguments before any cell is allocated.
    TermCell* args[2] = {first, second};
    if (arity <= 2) {
        return TBTermTopInsertArgs(bank, op, arity, args, props);
    }
    TermCell* top = TermTopAlloc(op, arity);
    top->properties = props;
    for (int i = 0; i < arity; i++) {
        top->args[i] = i < 2 ? args[i] : nullptr;
    }
    return TBTermTopInsert(bank, top);
}

Eqn* EqnTBTermDecode(TermBank* bank, TermCell* term) {
    return EqnAlloc(term->args[0], term->args[1], bank, term->f_code == bank->sig->eqn_code);
}

void EqnPrint(FILE* out, const Eqn* eqn, bool negated, bool fullterms) {
    bool positive = EqnIsPositive(eqn) != negated;
    bool equational = EqnIsEquational(eqn);
    if (OutputFormat == TPTPFormat) {
        fputs(positive ? "++" : "--", out);
        if (!equational) {
            printTerm(out, eqn, eqn->lterm, fullterms);
        } else {
            printPrefixEquation(out, eqn, fullterms);
        }
        return;
    }
    if (EqnUseInfix && (equational || EqnFullEquationalRep)) {
        printInfixEquation(out, eqn, positive, fullterms);
        return;
    }
    if (eqn->rterm == eqn->bank->true_term && !EqnFullEquationalRep) {
        printAtom(out, eqn, positive, fullterms);
    } else {
        if (!positive) {
            putc('~', out);
        }
        printPrefixEquation(out, eqn, fullterms);
    }
}

void EqnFOFPrint(FILE* out, const Eqn* eqn, bool negated, bool fullterms, bool pcl) {
    bool positive = EqnIsPositive(eqn) != negated;
    bool equational = EqnIsEquational(eqn);
    if ((OutputFormat != LOPFormat && OutputFormat != TSTPFormat) || pcl) {
        if (!equational) {
            printAtom(out, eqn, positive, fullterms);
            return;
        }
        if (!positive) {
            putc('~', out);
        }
        printPrefixEquation(out, eqn, fullterms);
        return;
    }
    if (equational) {
        printInfixEquation(out, eqn, positive, fullterms);
    } else {
        printAtom(out, eqn, positive, fullterms);
    }
}

void EqnTSTPPrint(FILE* out, const Eqn* eqn, bool fullterms) {
    if (EqnIsNegative(eqn) && eqn->lterm == eqn->rterm) {
        fputs("$false", out);
        return;
    }
    if (EqnIsEquational(eqn)) {
        printInfixEquation(out, eqn, EqnIsPositive(eqn), fullterms);
    } else {
        printAtom(out, eqn, EqnIsPositive(eqn), fullterms);
    }
}

void EqnSwapSidesSimple(Eqn* eqn) {
    TermCell* tmp = eqn->lterm;
    eqn->lterm = eqn->rterm;
    eqn->rterm = tmp;
}

void EqnSwapSides(Eqn* eqn) {
    EqnSwapSidesSimple(eqn);
    eqn->properties &= ~(EqnOriented | EqnOrientationKnown);
}

}  // namespace termtool::clauses

namespace termtool::clauses {

long EqnSubsumeCompare(const Eqn* a, const Eqn* b) {
    long pa = (a->properties & EqnPositive) ? 1 : 0;
    long pb = (b->properties & EqnPositive) ? 1 : 0;
    if (pa != pb) {
        return pa - pb;
    }
    long ea = EqnIsEquational(a) ? 1 : 0;
    long eb = EqnIsEquational(b) ? 1 : 0;
    if (ea != eb) {
        return ea - eb;
    }
    if (!ea) {
        long d = a->lterm->f_code - b->lterm->f_code;
        if (d != 0) {
            return d;
        }
    }
    return (a->lterm->weight + a->rterm->weight) - (b->lterm->weight + b->rterm->weight);
}

int EqnSubsumeInverseCompareRef(const void* ra, const void* rb) {
    long c = EqnSubsumeCompare(*static_cast<Eqn* const*>(rb), *static_cast<Eqn* const*>(ra));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace termtool::clauses
