// The reading of an atom in the TSTP syntax into its term encoding, inline: the formula parsers
// read one for nearly every leaf of a formula, and inlined into them an atom costs no call
// beyond the term reader's. eqn.cpp reads its literals with the same steps.
#pragma once

#include <cstdint>

#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses::eqn_parse {

using lib::Scanner;
using lib::TermBank;
using lib::TermCell;

/// Term property of shared cells known to hold no symbol of the formula encoding, at their top
/// or below: the check never looks at such a cell again.
constexpr lib::TermProperties kEncodingChecked = 0x20000;

/// Whether the encoding check can skip `t`: a variable, or a cell checked before.
inline bool encodingChecked(const TermCell* t) {
    return lib::TermIsVar(t) || lib::TermCellQueryProp(t, kEncodingChecked);
}

/// Ends the run (status 2) when the unchecked term `t` holds a symbol of the formula encoding
/// ($eqn, $not, $qall, ...): such a term would be read as a formula cell and change what the
/// tool lists. Marks the cells it checked.
void checkNewTerm(Scanner* in, TermBank* bank, TermCell* t);

/// A term of an atom, checked: the check of a term seen before is one test.
[[gnu::always_inline]] inline TermCell* parseTerm(Scanner* in, TermBank* bank) {
    TermCell* t = lib::TBTermParse(in, bank);
    if (!encodingChecked(t)) {
        checkNewTerm(in, bank, t);
    }
    return t;
}

/// Replaces $false by $true, flipping the sign.
inline TermCell* normFalse(TermBank* bank, TermCell* t, bool& positive) {
    if (t == bank->false_term) {
        positive = !positive;
        return bank->true_term;
    }
    return t;
}

/// A non-equational atom (right side $true) marks its left side as standing at predicate
/// position; returns whether the literal is such an atom.
inline bool markAtomSides(TermBank* bank, TermCell* lterm, TermCell* rterm) {
    if (rterm != bank->true_term) {
        return false;
    }
    if (!lib::TermIsVar(lterm)) {
        lib::TermCellSetProp(lterm, lib::TermPredicatePos);
    }
    return true;
}

/// A literal as read, before it becomes a record or a term encoding.
struct Sides {
    TermCell* lterm;
    TermCell* rterm;
    bool positive;
};

/// l = r, l != r, or a plain atom, with the symbol kinds it shows recorded (a kind is queried
/// in place and recorded only when it is new).
[[gnu::always_inline]] inline Sides parseInfixAtom(Scanner* in, TermBank* bank, bool positive) {
    using lib::SigQueryProp;
    lib::Signature* sig = bank->sig;
    TermCell* lterm = normFalse(bank, parseTerm(in, bank), positive);
    if (!lib::TermIsVar(lterm) && !SigQueryProp(sig, lterm->f_code, lib::SymFunction)) {
        if (!lib::TestInpTok(in, lib::TokEqual | lib::TokNotEqual)) {
            if (!SigQueryProp(sig, lterm->f_code, lib::SymPredicate)) {
                lib::SigSetPredicate(sig, lterm->f_code, 1);
            }
            return Sides{lterm, bank->true_term, positive};
        }
        // $true and $false stay usable as atoms: they never become function symbols.
        if (lterm->f_code > lib::kSigFalseCode) {
            lib::SigSetFunction(sig, lterm->f_code, 1);
        }
    }
    lib::CheckInpTok(in, lib::TokEqual | lib::TokNotEqual);
    if (lib::TestInpTok(in, lib::TokNotEqual)) {
        positive = !positive;
    }
    lib::NextToken(in);
    TermCell* rterm = parseTerm(in, bank);
    if (!lib::TermIsVar(rterm) && rterm->f_code > lib::kSigFalseCode) {
        if (SigQueryProp(sig, rterm->f_code, lib::SymPredicate)) {
            lib::AktTokenError(
                in, "Predicate symbol used as function symbol in preceding atom", true);
        }
        if (!SigQueryProp(sig, rterm->f_code, lib::SymFunction)) {
            lib::SigSetFunction(sig, rterm->f_code, 1);
        }
    }
    return Sides{lterm, rterm, positive};
}

/// Reads an optional "~"; returns whether the literal stays positive (no "~").
inline bool parseOptionalTilde(Scanner* in) {
    if (lib::TestInpTok(in, lib::TokTilde)) {
        lib::NextToken(in);
        return false;
    }
    return true;
}

/// The code of $eqn, or of $neqn when not `positive`; a signature without the formula symbols
/// gets "$eq" or "$neq" on first use.
long literalCodeMadeNow(lib::Signature* sig, bool positive);

/// The shared cell $eqn(first, second), or $neqn(...) when not `positive`.
[[gnu::always_inline]] inline TermCell* encodeLiteral(TermBank* bank,
                                                      TermCell* first,
                                                      TermCell* second,
                                                      bool positive) {
    lib::Signature* sig = bank->sig;
    long code = positive ? sig->eqn_code : sig->neqn_code;
    if (code == 0) [[unlikely]] {
        code = literalCodeMadeNow(sig, positive);
    }
    TermCell* args[2] = {first, second};
    return lib::TBTermTopInsertArgs(bank, code, 2, args, lib::TermShared);
}

/// Starts loading the bank's tree slot that the encoding of a plain atom of two arguments will
/// look up, $eqn(top, $true), before the atom is read: the slot lies at a random place of a
/// large table, and its load, waited for right after the atom is read, is most of what a
/// one-atom statement waits for. The top cell of such an atom is mostly new (its arguments were
/// seen before), and a new cell of two arguments is carved next from the memory arena, behind
/// its argument array: so its address, and with it the slot, is known before it is made. When
/// the guess is wrong (the top exists, new constants are carved first, another arity, a reused
/// block), one needless line is fetched; nothing is read through the guessed address. Always
/// inline: a function that only prefetches counts as free of effects, and its call is dropped.
[[gnu::always_inline]] inline void prefetchNewAtomLiteralSlot(TermBank* bank) {
    constexpr long kGuessedArity = 2;
    auto next = reinterpret_cast<std::uintptr_t>(lib::mem_arena.next);
    TermCell* args[2] = {reinterpret_cast<TermCell*>(next + kGuessedArity * sizeof(TermCell*)),
                         bank->true_term};
    const lib::TermCellStore& store = bank->term_store;
    long tree = lib::TermCellStoreTreeOf(lib::TermCellStoreTopHashOf(bank->sig->eqn_code, 2, args),
                                         store.split_bits);
    __builtin_prefetch(&store.trees[tree]);
}

/// EqnFOFTBTermParse for a scanner in the TSTP syntax: [~] atom, read into its term encoding.
[[gnu::always_inline]] inline TermCell* formulaAtom(Scanner* in, TermBank* bank) {
    bool positive = parseOptionalTilde(in);
    Sides sides = parseInfixAtom(in, bank, positive);
    markAtomSides(bank, sides.lterm, sides.rterm);
    return encodeLiteral(bank, sides.lterm, sides.rterm, sides.positive);
}

}  // namespace termtool::clauses::eqn_parse
