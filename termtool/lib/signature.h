// Signature: the symbol table of the term library. Every function symbol, predicate symbol,
// built-in formula operator and special constant has a positive, dense code; for each code the
// table keeps the name, arity, alphabetic rank and property bits, and it records the codes of
// the built-in symbols used by the formula and clause layers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "termtool/lib/dstr.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/name_key.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/short_copy.h"

namespace termtool::lib {

struct PDArray;

/// A 32-bit set of symbol property bits.
using FunctionProperties = std::uint32_t;

inline constexpr FunctionProperties FPIgnoreProps = 0x0;
inline constexpr FunctionProperties SymPredicate = 0x1;     ///< predicate symbol
inline constexpr FunctionProperties SymFunction = 0x2;      ///< seen as function symbol
inline constexpr FunctionProperties SymFOFOperator = 0x4;   ///< first-order formula operator
inline constexpr FunctionProperties SymSpecial = 0x8;       ///< built-in or declared special
inline constexpr FunctionProperties SymAssociative = 0x10;  ///< associative
inline constexpr FunctionProperties SymCommutative = 0x20;  ///< commutative (both bits: AC)
inline constexpr FunctionProperties SymInterpreted = 0x40;  ///< "$" name, $true, $false
inline constexpr FunctionProperties SymInteger = 0x80;      ///< integer literal
inline constexpr FunctionProperties SymObject = 0x100;      ///< distinct object ("...")

/// Codes of the two fixed built-in constants (term banks build their terms from them).
inline constexpr long kSigTrueCode = 1;
inline constexpr long kSigFalseCode = 2;

/// One symbol, stored inside Signature::symbols at its code. 40 bytes: a lookup of a name reads
/// its hash slot and this one record, which holds what the readers need (arity, properties) and
/// the name's first and last 8 bytes, so that a name of at most 16 bytes is compared without
/// reading it (a third load that would wait on the record, which waits on the slot).
struct FuncCell {
    char* name;                     ///< own copy of the name (SizeClassAlloc of
                                    ///< name_length + 1 bytes)
    std::size_t name_length;        ///< strlen(name), so that lookups and printers need not
                                    ///< measure the name again
    std::uint64_t head;             ///< SigNameHead of the name
    std::uint64_t tail;             ///< SigNameTail of the name
    std::int32_t arity;             ///< number of arguments
    FunctionProperties properties;  ///< Sym* bits
};

/// One slot of the Signature's hash table of names: the low 32 bits of the name's hash and the
/// symbol's code (0 for a free slot). Eight bytes, so that the table of a large signature stays
/// small and a probe past the home slot mostly stays in its cache line.
struct SigNameSlot {
    std::uint32_t tag;
    std::uint32_t code;
};

/// The symbol table. Valid codes are 1 .. symbol_count; slot 0 of `symbols` is never used and
/// stays all zero bytes, as the name lookup expects.
/// Codes 1 .. internal_count are the built-in (internal) symbols.
struct Signature {
    long capacity;        ///< FuncCell slots (20 at creation, grows by 20); the array
                          ///< behind it has SigSlotsFor(capacity) slots
    long symbol_count;    ///< number of symbols
    long internal_count;  ///< codes 1 .. internal_count are internal
    FuncCell* symbols;    ///< indexed by code
    PStack* ac_axioms;    ///< identities of the AC axiom clauses (never filled here)
    long eqn_code;        ///< $eqn (0 until SigInsertFOFCodes)
    long neqn_code;       ///< $neqn
    PDArray* or_n_codes;  ///< arity -> code of "$or<arity>", created on first use
    long not_code;
    long qex_code;
    long qall_code;
    long and_code;
    long or_code;
    long impl_code;
    long equiv_code;
    long nand_code;
    long nor_code;
    long bimpl_code;
    long xor_code;
    long int_zero_code;                ///< zero of the successor notation of integers, 0 if unused
    long int_succ_code;                ///< successor of that notation, 0 if unused
    long skolem_counter;               ///< behind the names "qsk<n>_<arity>"
    long pred_counter;                 ///< behind the names "qpred<n>_<arity>"
    FunctionProperties distinct_mask;  ///< properties whose constants are pairwise distinct
    bool alpha_ranks_valid;            ///< `alpha_ranks` matches the current names
    /// Code -> 0-based rank of the name in byte order among all names; read it through
    /// SigGetAlphaRank (recomputed when it is asked for after a change, by sorting the names,
    /// so an insertion costs no ordered index).
    std::vector<std::int32_t> alpha_ranks;
    /// name -> code as an open-addressing hash table (a power-of-two number of slots, at most
    /// half of them used, probed linearly; code 0 marks a free slot): the lookup of every
    /// symbol occurrence goes here. Never empty: SigAlloc inserts the built-in symbols.
    BigArray<SigNameSlot> name_slots;
};

/// Number of FuncCell slots allocated for `capacity`: the smallest power of two not below it up
/// to 8,192, then 20,480, and past that the smallest multiple of a quarter of the power of two
/// below, so that growing `capacity` by 20 at a time reallocates the array only now and then,
/// and an array past 20,480 is at most a quarter larger than its capacity.
long SigSlotsFor(long capacity);

/// When set, SigAlloc adds "$nil" and "$cons" and the term layer accepts lists (0; never set).
extern int SigSupportLists;

/// Token kinds accepted wherever a symbol name is read (0x1f8).
extern TokenType SigIdentToken;

/// New Signature with "$true" (code 1) and "$false" (code 2), and "$nil"/"$cons" with lists.
Signature* SigAlloc();

/// Inserts the formula symbols $eqn .. $xor (codes 3 .. 15 without lists) and records them.
void SigInsertFOFCodes(Signature* sig);

/// Frees the names, the symbol array, the name index, the caches and the record.
void SigFree(Signature* sig);

/// Code of `name` with `arity`, inserted when new (SymSpecial exactly when `special`). An
/// existing name with another arity gives 0, a "Problem: <name> <arity> != <stored>" line on
/// standard error, and no change. An existing symbol gains (never loses) SymSpecial.
long SigInsertId(Signature* sig, const char* name, int arity, bool special);

/// SigInsertId for a `name` (zero-terminated) whose length and SigNameHash the caller has.
long SigInsertIdHashed(Signature* sig,
                       const char* name,
                       std::size_t length,
                       std::uint64_t hash,
                       int arity,
                       bool special);

/// The insertion of SigInsertIdHashed for a name the caller knows is not in the Signature (it
/// has just looked it up): the new symbol's code. Defined below (inline).
[[gnu::always_inline]] inline long SigInsertNewHashed(Signature* sig,
                                                      const char* name,
                                                      std::size_t length,
                                                      std::uint64_t hash,
                                                      int arity,
                                                      bool special);

/// Makes room for one more symbol: the symbol array grows when it is full, the name table
/// doubles before it would be more than half full.
void SigMakeRoomForSymbol(Signature* sig);

/// SigInsertId with `special` set, then SymFOFOperator.
long SigInsertFOFOp(Signature* sig, const char* name, int arity);

/// Code of `name`, or 0 if it is not in the Signature.
long SigFindFCode(Signature* sig, const char* name);

/// Whether the `length` bytes at `a` and `b` are equal, compared a word at a time (names are
/// short: a library call would cost more than the compare).
inline bool SigNamesEqual(const char* a, const char* b, std::size_t length) {
    std::size_t full = sig_words::FullWordBytes(length);
    for (std::size_t i = 0; i < full; i += 8) {
        if (sig_words::Load8(a + i) != sig_words::Load8(b + i)) {
            return false;
        }
    }
    return sig_words::LastWord(a, length) == sig_words::LastWord(b, length);
}

/// Whether the `length` bytes at `a` and `b`, more than 8, are equal from byte 8 up to their
/// last 8 bytes (the words of their heads and tails are compared apart).
inline bool SigNamesEqualInside(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 8; i + 8 < length; i += 8) {
        if (sig_words::Load8(a + i) != sig_words::Load8(b + i)) {
            return false;
        }
    }
    return true;
}

/// SigNamesEqual for names of `length` bytes, more than 8, whose first 8 bytes (their heads)
/// are known to be equal: the words from byte 8 on, the last one the name's last 8 bytes.
inline bool SigNamesEqualAfterHead(const char* a, const char* b, std::size_t length) {
    return SigNamesEqualInside(a, b, length) &&
           sig_words::Load8(a + length - 8) == sig_words::Load8(b + length - 8);
}

/// The last 8 bytes of a name of `length` bytes longer than 8, 0 for a shorter one (its head
/// holds all of it). With the head, it determines every byte of a name of up to 16 bytes.
inline std::uint64_t SigNameTail(const char* name, std::size_t length) {
    return length > 8 ? sig_words::Load8(name + length - 8) : 0;
}

/// Whether the symbol `f` has the name of `length` bytes at `name`, whose head is `head`: the
/// length, the head and the tail are compared in the record; only a name longer than 16 bytes
/// is compared further, with the symbol's copy of the name.
inline bool SigSymbolHasName(const FuncCell& f,
                             const char* name,
                             std::size_t length,
                             std::uint64_t head) {
    return f.name_length == length && f.head == head &&
           (length <= 8 ||
            (f.tail == sig_words::Load8(name + length - 8) &&
             (length <= 16 || SigNamesEqualInside(f.name, name, length))));
}

/// Code of the name made of the `length` bytes at `name` (no terminating zero needed; it must
/// hold no zero byte), whose hash and head are in `key`, or 0 if it is not in the Signature.
/// For readers that have measured the name (SigNameMeasure) and look it up before inserting it.
/// Always inlined: the probe is a few instructions per slot, fewer than a call costs, and a
/// symbol is read only when its slot's tag matches.
[[gnu::always_inline]] inline long SigFindFCodeKeyed(const Signature* sig,
                                                     const char* name,
                                                     std::size_t length,
                                                     SigNameKey key) {
    const SigNameSlot* slots = sig->name_slots.data();
    std::size_t mask = sig->name_slots.size() - 1;
    auto tag = static_cast<std::uint32_t>(key.hash);
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        SigNameSlot slot = slots[i];
        // A free slot's tag may match too; its code 0 leads to the never used symbol record 0,
        // whose name has length 0 and head 0, so that even an empty name finds 0 there.
        if (slot.tag == tag && SigSymbolHasName(sig->symbols[slot.code], name, length, key.head)) {
            return slot.code;
        }
        if (slot.code == 0) {
            return 0;
        }
    }
}

/// SigFindFCodeKeyed for a name whose SigNameHash is `hash`.
inline long SigFindFCodeHashed(const Signature* sig,
                               const char* name,
                               std::size_t length,
                               std::uint64_t hash) {
    return SigFindFCodeKeyed(sig, name, length, {hash, SigNameHead(name, length)});
}

// Always inlined, so that a reader inserting many new symbols makes them in its own frame (left
// to itself, the compiler kept it a call in the reader's step for a new constant); the rare
// steps, growing the tables, are a call.
[[gnu::always_inline]] inline long SigInsertNewHashed(Signature* sig,
                                                      const char* name,
                                                      std::size_t length,
                                                      std::uint64_t hash,
                                                      int arity,
                                                      bool special) {
    QOV_DCHECK(SigFindFCodeHashed(sig, name, length, hash) == 0);
    if (sig->symbol_count + 1 == sig->capacity ||
        2 * static_cast<std::size_t>(sig->symbol_count + 1) > sig->name_slots.size()) [[unlikely]] {
        SigMakeRoomForSymbol(sig);
    }
    long code = ++sig->symbol_count;
    FuncCell& f = sig->symbols[code];
    // The names come from the size classes: most are short and carved side by side from the
    // chunks, which takes fewer pages than a malloc block each.
    f.name = static_cast<char*>(SizeClassAlloc(length + 1));
    CopyShortBytes(f.name, name, length + 1);
    f.name_length = length;
    f.head = SigNameHead(name, length);
    f.tail = SigNameTail(name, length);
    f.arity = arity;
    f.properties = special ? SymSpecial : 0;
    // The name was looked up in vain: it goes to the first free slot from its home slot,
    // without comparing names.
    auto tag = static_cast<std::uint32_t>(hash);
    SigNameSlot* slots = sig->name_slots.data();
    std::size_t mask = sig->name_slots.size() - 1;
    std::size_t i = tag & mask;
    while (slots[i].code != 0) {
        i = (i + 1) & mask;
    }
    slots[i] = SigNameSlot{tag, static_cast<std::uint32_t>(code)};
    sig->alpha_ranks_valid = false;
    return code;
}

/// Name of the symbol `code` (1 .. symbol_count).
inline const char* SigFindName(const Signature* sig, long code) {
    return sig->symbols[code].name;
}

/// Arity of the symbol `code`.
inline int SigFindArity(const Signature* sig, long code) {
    return sig->symbols[code].arity;
}

/// True when `code` is a built-in (internal) symbol.
inline bool SigIsInternal(const Signature* sig, long code) {
    return code <= sig->internal_count;
}

inline bool SigQueryProp(const Signature* sig, long code, FunctionProperties props) {
    return (sig->symbols[code].properties & props) == props;
}

inline void SigSetFuncProp(Signature* sig, long code, FunctionProperties props) {
    sig->symbols[code].properties |= props;
}

inline void SigDelFuncProp(Signature* sig, long code, FunctionProperties props) {
    sig->symbols[code].properties &= ~props;
}

inline FunctionProperties SigGetFuncProps(const Signature* sig, long code) {
    return sig->symbols[code].properties;
}

void SigSetPredicate(Signature* sig, long code, int flag);
int SigIsPredicate(const Signature* sig, long code);
void SigSetFunction(Signature* sig, long code, int flag);
int SigIsFunction(const Signature* sig, long code);
void SigSetSpecial(Signature* sig, long code, int flag);
int SigIsSpecial(const Signature* sig, long code);

/// Sets (flag non-zero) or clears SymSpecial on every symbol.
void SigSetAllSpecial(Signature* sig, int flag);

/// neqn_code for eqn_code, else eqn_code.
long SigGetOtherEqnCode(const Signature* sig, long code);

/// Code of "$or<n>" with arity n (special), inserted on first request and cached.
long SigGetOrNCode(Signature* sig, int n);

/// Code of a new symbol "qsk<counter>_<arity>" (not special); names in use are skipped.
long SigGetNewSkolemCode(Signature* sig, int arity);

/// Code of a new predicate "qpred<counter>_<arity>" (not special, SymPredicate set).
long SigGetNewPredicateCode(Signature* sig, int arity);

/// Recomputes `alpha_ranks` from the name order (cheap when nothing changed).
void SigComputeAlphaRanks(Signature* sig);

/// 0-based position of the name of `code` in byte order among all names of the Signature.
int SigGetAlphaRank(Signature* sig, long code);

/// Largest arity of all symbols (internal ones included); 0 if none.
int SigFindMaxUsedArity(const Signature* sig);
/// Largest / smallest arity of a non-internal predicate; 0 / 2147483647 if none.
int SigFindMaxPredicateArity(const Signature* sig);
int SigFindMinPredicateArity(const Signature* sig);
/// Largest / smallest arity of a non-internal function symbol; 0 / 2147483647 if none.
int SigFindMaxFunctionArity(const Signature* sig);
int SigFindMinFunctionArity(const Signature* sig);

/// Number of non-internal predicates (`predicates` non-zero) or function symbols of `arity`.
int SigCountAritySymbols(const Signature* sig, int arity, int predicates);
/// Number of non-internal predicates or function symbols.
int SigCountSymbols(const Signature* sig, int predicates);

/// Adds 1 to distribution[arity] for every symbol (internal ones included) whose SymPredicate
/// bit matches `predicates` and whose `selected` entry is non-zero; returns the largest such
/// arity, or -1 if none qualified.
int SigAddSymbolArities(const Signature* sig,
                        PDArray* distribution,
                        int predicates,
                        const bool selected[]);

/// Appends the current token's text (a SigIdentToken) to `text` and advances.
void SigParseOperator(Scanner* in, DStr* text);

/// Reads a name that must already be in the Signature; returns its code (status 2 otherwise).
long SigParseKnownOperator(Scanner* in, Signature* sig);

/// Reads "name : arity" and inserts it; an arity clash ends with status 2.
long SigParseSymbolDeclaration(Scanner* in, Signature* sig, bool special);

/// Reads declarations while a name followed by ":" is ahead; code of the last one, 0 if none.
long SigParse(Scanner* in, Signature* sig, bool special);

/// The table of all symbols.
void SigPrint(FILE* out, const Signature* sig);

/// The symbols with SymSpecial.
void SigPrintSpecial(FILE* out, const Signature* sig);

/// One line per symbol with the AC bits (nothing for the others).
void SigPrintACStatus(FILE* out, const Signature* sig);

}  // namespace termtool::lib
