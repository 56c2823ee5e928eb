// Term banks: terms with perfect sharing, so that two terms of one bank are equal exactly when
// they are the same cell. Terms enter bottom-up through top insertion into the bank's cell store;
// the bank also reads terms straight into shared form (with the compact "*n:" abbreviations),
// prints them in full or compactly, and reclaims unreachable cells by mark and sweep.
#pragma once

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/term_cell.h"
#include "termtool/lib/term_cell_store.h"
#include "termtool/lib/var_bank.h"

namespace termtool::lib {

struct Signature;
struct Scanner;
struct PStack;

/// When set, `TBPrintBankInOrder` adds each cell's properties. 0; nothing sets it.
extern int TBPrintInternalInfo;
/// When set, the proof-state statistics add their shared-term lines. 0; nothing sets it.
extern int TBPrintDetails;
/// Documentation level of the library's proof output (1 initially); a sweep reports its count
/// on `GlobalOut` when it is non-zero.
extern int OutputLevel;

struct TermBank {
    /// Properties that tell otherwise equal cells apart (0 for ordinary banks).
    TermProperties prop_mask;
    /// Cells made shared so far; the next one gets entry number in_count + 1. Only grows.
    long in_count;
    /// Abbreviation number -> shared term of the compact syntax. Its size follows the number of
    /// abbreviations defined; a sweep clears it so no entry names a reclaimed cell.
    std::unordered_map<long, TermCell*> abbrev_index;
    /// 0 or TermGCMark: the mark value meaning "unmarked" in the current collection cycle.
    TermProperties gc_state;
    /// The symbol table; shared, not owned.
    Signature* sig;
    /// The bank's variables; owned.
    VarBank* vars;
    /// The constants $true (code 1) and $false (code 2), with TermPredicatePos.
    TermCell* true_term;
    TermCell* false_term;
    /// Constant made by `TBCreateMinTerm`, or null.
    TermCell* min_term;
    /// Reported by the proof-state statistics; nothing changes it.
    unsigned long rewrite_steps;
    TermCellStore term_store;
};

/// New bank over `sig` (not owned) with its own VarBank; $true and $false get entry numbers 1
/// and 2.
TermBank* TBAlloc(TermProperties prop_mask, Signature* sig);

/// Frees every cell, the abbreviations, the VarBank and the bank; not the signature.
void TBFree(TermBank* bank);

/// Stored cells plus the VarBank's variable cells.
long TBTermNodes(TermBank* bank);

/// Whether the shared cell `t` of `bank` carries what insertion derived for it: the sharing
/// bit, an entry number the bank gave out, the weight 2 plus its arguments' weights, and the
/// ground bit exactly when all its arguments have it. Reads only `t` and its arguments.
bool TBCellIsSound(const TermBank* bank, const TermCell* t);

/// Whether the whole bank is sound: its cell store (order, buckets, counters, no two equal
/// tops) and every stored cell as TBCellIsSound says. Costs a walk of every cell; the checking
/// build runs it when the bank is freed, and tests run it after they change a bank.
bool TBCheckInvariants(const TermBank* bank);

/// Blank cell with `TermShared` set, for parsers that build constant tops for `TBTermTopInsert`.
/// It has no room for arguments: a top with arguments comes from `TermTopAlloc`.
TermCell* DefaultSharedTermCellAlloc();

/// Top insertion: `top`'s arguments are already shared cells of this bank. Takes over `top`,
/// which must come from `TermTopAlloc` (or be a blank cell of arity 0): the bank gives its cells
/// back as such blocks. Returns the shared cell (an existing one receives `top`'s properties).
TermCell* TBTermTopInsert(TermBank* bank, TermCell* top);

/// Top insertion of the top with code `code`, the `arity` arguments `args[0 .. arity)` (shared
/// cells of this bank) and the properties `props`, as if a cell with that top had been built and
/// handed to `TBTermTopInsert`; but the store is probed with a scratch key first, so that a cell
/// and argument array are allocated only when no equal top is stored yet. `args` is only read.
inline TermCell* TBTermTopInsertArgs(
    TermBank* bank, long code, long arity, TermCell* const* args, TermProperties props);

/// Index of the tree of the store of `bank` that a top of code `code` over the `arity`
/// arguments `args` belongs to.
inline long TBTopTree(const TermBank* bank, long code, long arity, TermCell* const* args);

/// `TBTermTopInsertArgs` for a caller that has found the top's tree already (`TBTopTree`, with
/// no insertion into the bank since): a reader that fetches the tree's slot ahead of time.
inline TermCell* TBTermTopInsertArgsAt(TermBank* bank,
                                       long tree,
                                       long code,
                                       long arity,
                                       TermCell* const* args,
                                       TermProperties props);

/// The rest of `TBTermTopInsertArgs` once the root of the top's tree (index `tree`) is known not
/// to hold it: splays that tree, and inserts a new cell when no equal top is stored.
TermCell* TBTermTopInsertArgsInTree(
    TermBank* bank, long tree, long code, long arity, TermCell* const* args, TermProperties props);

/// Fills the fields of a new shared cell other than its code, arguments and tree links: its
/// properties `props` (already those of a shared cell), the bank's next entry number, its
/// `weight`, and no binding or rewrite link. Each field is written once.
[[gnu::always_inline]] inline void TBSetNewTopFields(TermBank* bank,
                                                     TermCell* top,
                                                     TermProperties props,
                                                     long weight) {
    top->properties = props;
    top->entry_no = ++bank->in_count;
    top->weight = weight;
    top->binding = nullptr;
    top->rw_target = nullptr;
    top->rw_demod = nullptr;
}

/// Top insertion as `TBTermTopInsertArgs(bank, code, 0, nullptr, TermShared)` of a constant
/// whose code is greater than every stored cell's code: the code of a symbol just entered into
/// the signature, whose codes only grow. No equal top can be stored, and the top is greater
/// than every cell of its tree (the top order compares codes first), so the new cell becomes
/// its tree's root with the old tree on its left: no lookup is made and no stored cell is read,
/// each of which would be a cache miss in a large bank. Inline, as a constant needs nothing
/// but its cell: a problem of many new constants makes one at almost every name.
[[gnu::always_inline]] inline TermCell* TBTermTopInsertNewConstant(TermBank* bank, long code) {
    TermCell* top = TermTopAllocBare(code, 0);
    TBSetNewTopFields(bank, top, TermShared | TermGround | bank->gc_state, 2);
    TermCellStoreInsertGreatest(&bank->term_store, top);
    // The bucket check fails if the tree held a top of this code or a greater one.
    QOV_DCHECK(TermCellStoreCheckBucket(
        &bank->term_store, TermCellStoreTree(&bank->term_store, top), bank->prop_mask));
    QOV_DCHECK(TBCellIsSound(bank, top));
    return top;
}

inline long TBTopTree(const TermBank* bank, long code, long arity, TermCell* const* args) {
    return TermCellStoreTreeOf(TermCellStoreTopHashOf(code, arity, args),
                               bank->term_store.split_bits);
}

// Repeated input mostly finds its tops at the root of their tree (a lookup splays the cell it
// finds to the root, and most trees hold one cell), so that case is tested here, inline in the
// reader, before any call: the tree is left as it is, exactly as a splay for its root leaves it.
inline TermCell* TBTermTopInsertArgs(
    TermBank* bank, long code, long arity, TermCell* const* args, TermProperties props) {
    return TBTermTopInsertArgsAt(bank, TBTopTree(bank, code, arity, args), code, arity, args, props);
}

inline TermCell* TBTermTopInsertArgsAt(TermBank* bank,
                                       long tree,
                                       long code,
                                       long arity,
                                       TermCell* const* args,
                                       TermProperties props) {
    QOV_DCHECK(tree == TBTopTree(bank, code, arity, args));
    TermCell* root = bank->term_store.trees[tree];
    if (root != nullptr && TermCellStoreHoldsTop(root, code, arity, args, props, bank->prop_mask)) {
        if (!TermCellQueryProp(root, props)) {
            TermCellSetProp(root, props);
        }
        return root;
    }
    return TBTermTopInsertArgsInTree(bank, tree, code, arity, args, props);
}

/// Shared copy of any term, bindings followed per `follow`; new tops keep only
/// `TermPredicatePos`. The source is not changed. Iterative.
TermCell* TBInsert(TermBank* bank, TermCell* term, long follow);

/// As `TBInsert` with the properties of every new top cleared.
TermCell* TBInsertNoProps(TermBank* bank, TermCell* term, long follow);

/// As `TBInsertNoProps`, with every occurrence of the cell `old` (by identity, before bindings
/// are followed) replaced by the shared cell `repl`.
TermCell* TBInsertRepl(TermBank* bank, TermCell* term, long follow, TermCell* old, TermCell* repl);

/// Shared instance of a shared term of this bank under the current bindings (one level).
TermCell* TBInsertInstantiated(TermBank* bank, TermCell* term);

/// Shared term of a new Skolem function (or predicate) over the variables on `vars`.
TermCell* TBAllocNewSkolem(TermBank* bank, PStack* vars, int predicate);

/// The bank's minimal constant: inserted with `code` on the first call, returned afterwards.
TermCell* TBCreateMinTerm(TermBank* bank, long code);

/// For a variable: the bank's variable of that code or null; otherwise the shared cell whose
/// top equals `term`'s (whose arguments must be shared cells of the bank), or null.
TermCell* TBFind(TermBank* bank, TermCell* term);

/// Points `*ref` at the cell with the same top plus `bits` (the same cell when `prop_mask` does
/// not cover them). Nothing for variables or when all bits are set already.
void TBRefSetProp(TermBank* bank, TermCell** ref, TermProperties bits);

/// Points `*ref` at the cell with the same top less `bits` (the same cell, bits unchanged, when
/// `prop_mask` does not cover them). Nothing for variables or when none of the bits is set.
void TBRefDelProp(TermBank* bank, TermCell** ref, TermProperties bits);

/// Clears `bits` from the root down on cells that have all of them (skipping below cells that
/// lack one); returns the number of cells cleared.
long TBTermDelPropCount(TermCell* term, TermProperties bits);

/// The walk of TBTermDelPropCount with the caller's work storage (emptied first, kept for the
/// next call): clears `bits` on `term` and on every cell below it reached through cells that
/// have all of them, each cell once; with `skip_variables` variables are neither visited nor
/// cleared. Returns the number of cells cleared.
long TBTermDelPropReachable(TermCell* term,
                            TermProperties bits,
                            bool skip_variables,
                            std::vector<TermCell*>& stack);

/// Structural equality without following bindings; variables equal by code. Iterative.
int TBTermStructEqual(TermCell* a, TermCell* b);

/// Marks `term` and everything reachable from it (arguments, rewrite targets) as live.
void TBGCMarkTerm(TermBank* bank, TermCell* term);

/// Marks the bank's own terms, deletes every unmarked cell, clears the abbreviations and flips
/// `gc_state`; returns the number of cells reclaimed.
long TBGCSweep(TermBank* bank);

/// Compact syntax: "*n:" or "*n/p:" plus the term at a cell's first printing (which sets
/// `TermPrinted`), "*n" afterwards, "X<n>" for variables. The caller clears `TermPrinted` when a
/// new output unit starts. Iterative.
void TBPrintTermCompact(std::FILE* out, TermBank* bank, TermCell* term);

/// `TermPrint` following no bindings when `full` is non-zero, else `TBPrintTermCompact`.
void TBPrintTerm(std::FILE* out, TermBank* bank, TermCell* term, int full);

/// One line per stored cell in entry-number order: "*n : name(*a,*b)".
void TBPrintBankInOrder(std::FILE* out, TermBank* bank);

/// Every cell with `TermPrintSelected`, bucket by bucket, compactly, one per line.
void TBPrintBankTerms(std::FILE* out, TermBank* bank);

/// Reads one term straight into shared form (compact abbreviations included). Errors end the
/// program with status 2. Iterative, so any nesting depth is fine.
TermCell* TBTermParse(Scanner* in, TermBank* bank);

/// Reads "(" shared terms separated by "," ")" into an array of exactly the arity (null for
/// "()"); a predicate symbol as argument is an error, other argument symbols become functions.
long TBTermParseArgList(Scanner* in, TermCell*** args, TermBank* bank);

/// Identity of shared terms of one bank.
inline bool TBTermEqual(const TermCell* a, const TermCell* b) {
    return a == b;
}

}  // namespace termtool::lib
