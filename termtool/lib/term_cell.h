// Term cells: the one node type of every term of the term library (unshared terms, shared bank
// cells and the variables of a VarBank), their property bits, and the property walks over terms.
// Variables carry a binding, so a substitution is just a set of bound variable cells; every walk
// takes a `follow` count saying how far bindings are followed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "termtool/lib/memory.h"

namespace termtool::lib {

struct Signature;
struct PStack;

/// A 32-bit set of named term property bits.
using TermProperties = std::uint32_t;

inline constexpr TermProperties TermNoProps = 0x0;
/// Kept apart by banks whose property mask covers it (the proof state's bank).
inline constexpr TermProperties TermRestricted = 0x1;
/// Cells that `TBPrintBankTerms` prints.
inline constexpr TermProperties TermPrintSelected = 0x2;
/// Shared cell without variables.
inline constexpr TermProperties TermGround = 0x4;
/// Term at predicate position; the only bit that cell copies keep.
inline constexpr TermProperties TermPredicatePos = 0x8;
/// Set together with a rewrite link on request.
inline constexpr TermProperties TermRWMarked = 0x40;
/// Scratch mark; each user clears it on the cells it inspects before use.
inline constexpr TermProperties TermScratch = 0x100;
/// Set by the compact printer on every cell it printed in full.
inline constexpr TermProperties TermPrinted = 0x400;
/// The cell carries a rewrite link (`rw_target`, `rw_demod`).
inline constexpr TermProperties TermRewritten = 0x1000;
/// Bank cell or VarBank variable: `weight` and `entry_no` are valid.
inline constexpr TermProperties TermShared = 0x4000;
/// Garbage-collection mark of the owning bank.
inline constexpr TermProperties TermGCMark = 0x8000;

/// Layout (80 bytes on LP64, plus `arity` * 8 bytes of argument array):
///   properties | arity        (4 + 4)
///   f_code                    (8)   > 0 symbol code, < 0 variable code
///   args                      (8)   owned array of `arity` references (null when arity 0)
///   left | right              (16)  links of the TermTree holding a shared cell
///   entry_no                  (8)   shared: insertion number; variable: its code
///   weight                    (8)   shared: standard weight (variable 1, symbol 2)
///   binding                   (8)   variables only: current binding or null
///   rw_target | rw_demod      (16)  rewrite link, valid while TermRewritten is set
/// The fields a store lookup reads on every cell of its search path (code, arity, arguments,
/// tree links) come first and lie within 40 bytes, so that a visit mostly touches one cache
/// line; the printers' entry number follows.
/// The argument array owns its slots, not the cells they reference.
struct TermCell {
    TermProperties properties;
    std::int32_t arity;
    long f_code;
    TermCell** args;
    TermCell* left;
    TermCell* right;
    long entry_no;
    long weight;
    TermCell* binding;
    TermCell* rw_target;
    void* rw_demod;
};

/// True for a variable cell (negative code).
inline bool TermIsVar(const TermCell* t) {
    return t->f_code < 0;
}

/// True for a non-variable cell without arguments.
inline bool TermIsConst(const TermCell* t) {
    return t->f_code > 0 && t->arity == 0;
}

/// True when the cell has all of `bits`.
inline bool TermCellQueryProp(const TermCell* t, TermProperties bits) {
    return (t->properties & bits) == bits;
}

/// True when the cell has at least one of `bits`.
inline bool TermCellIsAnyPropSet(const TermCell* t, TermProperties bits) {
    return (t->properties & bits) != 0;
}

inline void TermCellSetProp(TermCell* t, TermProperties bits) {
    t->properties |= bits;
}

inline void TermCellDelProp(TermCell* t, TermProperties bits) {
    t->properties &= ~bits;
}

/// The properties of the cell within `mask`.
inline TermProperties TermCellGiveProps(const TermCell* t, TermProperties mask) {
    return t->properties & mask;
}

/// Follows the bindings of `t` as the count `follow` allows (-1: all, n >= 0: at most n) and
/// returns the cell reached; `follow` is decreased by one per binding followed unless it is -1.
inline TermCell* TermDeref(TermCell* t, long& follow) {
    while (t->binding && follow != 0) {
        t = t->binding;
        if (follow > 0) {
            --follow;
        }
    }
    return t;
}

/// Size in bytes of the argument array of `arity` entries.
inline long TermArgArraySize(long arity) {
    return arity * static_cast<long>(sizeof(TermCell*));
}

/// Argument array of `arity` entries from the size classes (content undefined); null for 0.
TermCell** TermArgArrayAlloc(long arity);

/// Gives back an argument array of `arity` entries (null allowed for arity 0).
void TermArgArrayFree(TermCell** args, long arity);

/// Blank cell: properties 0, arity 0, no arguments, no binding, weight 1, no rewrite link and no
/// tree links; `f_code` and `entry_no` are left for the caller.
TermCell* TermDefaultCellAlloc();

/// As `TermDefaultCellAlloc` with `f_code` = `code` and weight 2.
TermCell* TermConstCellAlloc(long code);

/// Bytes of the one block of a TermTopAlloc cell of `arity` arguments: the array, then the cell.
inline std::size_t TermTopBlockSize(long arity) {
    return static_cast<std::size_t>(TermArgArraySize(arity)) + sizeof(TermCell);
}

/// The cell of a TermTopAlloc in `block`, a block of TermTopBlockSize(`arity`) bytes from the
/// size classes (SizeClassAlloc or SizeClassAllocNoCall), with only `f_code`, `arity` and `args`
/// set: the caller sets every other field and fills the argument slots. It is freed as any
/// TermTopAlloc cell.
inline TermCell* TermTopBareInBlock(void* block, long code, long arity) {
    // The argument array lies right before the cell, in the same block: a lookup that compares
    // a cell's code and then its arguments mostly finds both in one cache line.
    auto* args = static_cast<TermCell**>(block);
    auto* cell = reinterpret_cast<TermCell*>(args + arity);
    cell->arity = static_cast<std::int32_t>(arity);
    cell->f_code = code;
    cell->args = arity == 0 ? nullptr : args;
    return cell;
}

/// TermTopBareInBlock in a new block. For the bank's new cells, which would otherwise have most
/// fields written twice. Inline: it is a free-list pop or a carve and three stores.
inline TermCell* TermTopAllocBare(long code, long arity) {
    return TermTopBareInBlock(SizeClassAlloc(TermTopBlockSize(arity)), code, arity);
}

/// Blank cell with `f_code` and `arity` set and an argument array of `arity` entries that the
/// caller fills. Cell and array are one block (the array first), so the array stays the cell's
/// for its whole life: neither `args` nor `arity` may be changed.
TermCell* TermTopAlloc(long code, long arity);

/// Returns the cell of a TermTopAlloc or TermDefaultCellAlloc with its argument array; the
/// arguments are not touched.
void TermTopFree(TermCell* cell);

/// Frees an unshared term: every non-variable cell with its argument array. Variables met are
/// left alone (they belong to a VarBank). Iterative, so any depth is fine.
void TermFree(TermCell* term);

/// Unshared term of a new Skolem function (or a new predicate when `predicate` is non-zero)
/// applied to the entries of the PStack `vars`, bottom first. Weight 1 as a blank cell.
TermCell* TermAllocNewSkolem(Signature* sig, PStack* vars, int predicate);

/// Sets `bits` on every cell reached from `term` under `follow`.
void TermSetProp(TermCell* term, long follow, TermProperties bits);

/// Clears `bits` on every cell reached from `term` under `follow`.
void TermDelProp(TermCell* term, long follow, TermProperties bits);

/// 1 if some cell reached from `term` under `follow` has all of `bits`, else 0.
int TermSearchProp(TermCell* term, long follow, TermProperties bits);

/// As `TermSetProp`, acting on variable cells only.
void TermVarSetProp(TermCell* term, long follow, TermProperties bits);

/// As `TermDelProp`, acting on variable cells only.
void TermVarDelProp(TermCell* term, long follow, TermProperties bits);

/// As `TermSearchProp`, testing variable cells only.
int TermVarSearchProp(TermCell* term, long follow, TermProperties bits);

}  // namespace termtool::lib
