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

/// The nine connectives ($not, $and, ... $xor) are the only symbols that carry SymFOFOperator:
/// one property test covers them, and four comparisons cover the atom and quantifier symbols.
/// All of them are internal symbols, made before any symbol of the input, except the literal
/// symbols of a signature that was given no formula symbols, which are made on first use: a
/// symbol of the input, the common case, is told apart by its code and two comparisons,
/// without a look at its record in the symbol table.
[[gnu::always_inline]] inline bool isEncodingSymbol(const lib::Signature* sig, long f) {
    if (f <= lib::kSigFalseCode) {
        return false;
    }
    if (f > sig->internal_count) {
        return f == sig->eqn_code || f == sig->neqn_code;
    }
    return lib::SigQueryProp(sig, f, lib::SymFOFOperator) || f == sig->eqn_code ||
           f == sig->neqn_code || f == sig->qex_code || f == sig->qall_code;
}

/// Ends the run: the input term holds the encoding symbol `f`. Kept out of the checks, which
/// then need fewer registers.
[[noreturn, gnu::noinline, gnu::cold]] void encodingSymbolError(Scanner* in,
                                                                const lib::Signature* sig,
                                                                long f);

/// The arguments of checkNewTerm's term from `last` down, argument `last` being an unchecked
/// term with subterms.
void checkNewArguments(Scanner* in, TermBank* bank, TermCell* t, long last);

/// checkNewTerm, inline: the top cell and new constant arguments of an unchecked term tested
/// here, so that the common new atom over arguments checked before or new constants costs no
/// walk and, inlined into the one-atom path that reads such atoms, no call (the error's
/// apart). At the first unchecked argument with subterms, that one and those before it go to
/// checkNewArguments.
[[gnu::always_inline]] inline void checkNewTermInline(Scanner* in, TermBank* bank, TermCell* t) {
    if (isEncodingSymbol(bank->sig, t->f_code)) [[unlikely]] {
        encodingSymbolError(in, bank->sig, t->f_code);
    }
    lib::TermCellSetProp(t, kEncodingChecked);
    for (long i = t->arity; i-- > 0;) {
        TermCell* arg = t->args[i];
        if (encodingChecked(arg)) {
            continue;
        }
        if (arg->arity != 0) {
            checkNewArguments(in, bank, t, i);
            return;
        }
        if (isEncodingSymbol(bank->sig, arg->f_code)) [[unlikely]] {
            encodingSymbolError(in, bank->sig, arg->f_code);
        }
        lib::TermCellSetProp(arg, kEncodingChecked);
    }
}

/// Ends the run (status 2) when the unchecked term `t` holds a symbol of the formula encoding
/// ($eqn, $not, $qall, ...): such a term would be read as a formula cell and change what the
/// tool lists. Marks the cells it checked. checkNewTermInline out of line: the one call of the
/// readers that inline the rest.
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

/// parseInfixAtom after its left term `first`, read and checked.
[[gnu::always_inline]] inline Sides parseInfixAtomAfter(Scanner* in,
                                                        TermBank* bank,
                                                        TermCell* first,
                                                        bool positive) {
    using lib::SigQueryProp;
    lib::Signature* sig = bank->sig;
    TermCell* lterm = normFalse(bank, first, positive);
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

/// l = r, l != r, or a plain atom, with the symbol kinds it shows recorded (a kind is queried
/// in place and recorded only when it is new).
[[gnu::always_inline]] inline Sides parseInfixAtom(Scanner* in, TermBank* bank, bool positive) {
    return parseInfixAtomAfter(in, bank, parseTerm(in, bank), positive);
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

/// The encodings of one plain atom (a top t, no "="): $eqn(t, $true), and $not of it once
/// asked for (null until then). `key` is the top's address with the memo's current read in its
/// high bits (AtomMemo::salt), so that entries of earlier reads match no top.
struct AtomMemoEntry {
    std::uintptr_t key;
    TermCell* literal;
    TermCell* negation;
};

/// The encodings of the plain atoms met while the set reader reads a file, by their top cell.
/// A file mostly repeats its atoms in some statements (puzzles, tables), and each of their
/// encodings is a bank look-up whose two dependent loads, a tree slot and its root cell, lie
/// at random places of large tables; the memo's entry of a top, in a small table, hands out the
/// same cells. It is sound because a bank holds one cell of each top and the set reader frees
/// no cell of its bank while it reads: the cell a look-up found once is the one every later
/// look-up would find, and it already carries the properties the look-up would give it. The
/// set reader opens the memo for its bank (AtomMemoScope); at other times it serves no bank.
/// Only tops read before are looked up: the top of an atom read for the first time is new, and
/// so are its encodings, which the bank makes. The table is made once kAtomMemoWarmUp such
/// atoms were read, so that a file whose atoms (nearly) all differ never touches it.
struct AtomMemo {
    TermBank* bank;          ///< the bank served while open, else null
    AtomMemoEntry* entries;  ///< kAtomMemoEntries entries once made, else null
    std::uintptr_t salt;     ///< the current read's number, in the bits above every address
    long warm_up;            ///< atoms over tops read before still to come before it is made
};

/// Entries of the memo's table, a power of two: 24 KB, for files of up to about a thousand
/// repeated atoms (an entry that another top takes over is only looked up in the bank again).
inline constexpr std::size_t kAtomMemoEntries = 1024;
/// Atoms over tops read before that a read takes before the memo's table is made: the table
/// pays for its pages only where many atoms repeat.
inline constexpr long kAtomMemoWarmUp = 1024;
/// The lowest bit of AtomMemo::salt: addresses of the x86-64 user space lie below 2^47.
inline constexpr int kAtomMemoSaltShift = 48;

extern AtomMemo atom_memo;

/// The memo entry of `key` (AtomMemoEntry::key) in its table, made when the warm-up is over;
/// null before.
AtomMemoEntry* atomMemoEntryMade(std::uintptr_t key);

/// Opens the memo for `bank` while it lives, unless it is open already (an included file is
/// read while its includer's scope stays open).
class AtomMemoScope {
public:
    explicit AtomMemoScope(TermBank* bank);
    ~AtomMemoScope();
    AtomMemoScope(const AtomMemoScope&) = delete;
    AtomMemoScope& operator=(const AtomMemoScope&) = delete;

private:
    bool opened_;
};

/// The slot of `key` in a table of kAtomMemoEntries.
inline std::size_t atomMemoSlot(std::uintptr_t key) {
    constexpr int kBits = __builtin_ctzll(kAtomMemoEntries);
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ULL) >>
                                    (64 - kBits));
}

/// An atom's encoding with the memo entry of its top: null when it is no plain positive atom
/// over a top read before, or the memo serves another bank (or has no table yet).
struct EncodedAtom {
    TermCell* literal;
    AtomMemoEntry* memo;
};

/// The literal of the plain positive atom over `top`, a top read before, with its memo entry:
/// the entry's when it holds the top, else the bank's (then kept in the entry).
[[gnu::always_inline]] inline EncodedAtom encodeSeenPlainAtom(TermBank* bank, TermCell* top) {
    if (atom_memo.bank == bank) {
        std::uintptr_t key = reinterpret_cast<std::uintptr_t>(top) | atom_memo.salt;
        AtomMemoEntry* entry = atom_memo.entries != nullptr
                                   ? &atom_memo.entries[atomMemoSlot(key)]
                                   : atomMemoEntryMade(key);
        if (entry != nullptr) {
            if (entry->key != key) {
                entry->key = key;
                entry->literal = encodeLiteral(bank, top, bank->true_term, true);
                entry->negation = nullptr;
            }
            return EncodedAtom{entry->literal, entry};
        }
    }
    return EncodedAtom{encodeLiteral(bank, top, bank->true_term, true), nullptr};
}

/// [~] atom, from its (optional) sign on: `positive` is false after a "~". A plain positive
/// atom whose top was read before takes its literal from the memo (encodeSeenPlainAtom); an
/// atom whose top is new is read on a path of its own, which never looks at the memo. With
/// `check_inline`, for the one-atom path whose atoms are mostly new, a new top is checked
/// inline; elsewhere, where it mostly is not, by a call, which costs the reader less code.
template <bool check_inline>
[[gnu::always_inline]] inline EncodedAtom encodeFormulaAtom(Scanner* in,
                                                            TermBank* bank,
                                                            bool positive) {
    TermCell* first = lib::TBTermParse(in, bank);
    if (!encodingChecked(first)) {
        if constexpr (check_inline) {
            checkNewTermInline(in, bank, first);
        } else {
            checkNewTerm(in, bank, first);
        }
        Sides sides = parseInfixAtomAfter(in, bank, first, positive);
        markAtomSides(bank, sides.lterm, sides.rterm);
        return EncodedAtom{encodeLiteral(bank, sides.lterm, sides.rterm, sides.positive),
                           nullptr};
    }
    Sides sides = parseInfixAtomAfter(in, bank, first, positive);
    bool plain = markAtomSides(bank, sides.lterm, sides.rterm);
    if (plain && sides.positive && sides.lterm == first && !lib::TermIsVar(first)) {
        return encodeSeenPlainAtom(bank, first);
    }
    return EncodedAtom{encodeLiteral(bank, sides.lterm, sides.rterm, sides.positive), nullptr};
}

/// EqnFOFTBTermParse for a scanner in the TSTP syntax: [~] atom, read into its term encoding.
[[gnu::always_inline]] inline TermCell* formulaAtom(Scanner* in, TermBank* bank) {
    bool positive = parseOptionalTilde(in);
    Sides sides = parseInfixAtom(in, bank, positive);
    markAtomSides(bank, sides.lterm, sides.rterm);
    return encodeLiteral(bank, sides.lterm, sides.rterm, sides.positive);
}

}  // namespace termtool::clauses::eqn_parse
