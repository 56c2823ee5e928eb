// Operations on single terms that need no term bank: reading prefix syntax into unshared cells,
// printing, copying, structural equality and orders, weights, depth and symbol/variable scans.
// Every walk uses an explicit stack, so terms of any depth are safe.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "termtool/lib/signature.h"
#include "termtool/lib/term_cell.h"
#include "termtool/lib/var_bank.h"

namespace termtool::lib {

struct Scanner;
struct Signature;
struct DStr;
struct PTreeCell;

/// Classification of a name token.
enum TermNameKind : int {
    SKVariable = 1,     ///< upper-case or "_" identifier not followed by "("
    SKPlain = 2,        ///< any other identifier, or a single-quoted string
    SKObject = 3,       ///< double-quoted string (marks `SymObject`)
    SKInteger = 4,      ///< integer (marks `SymInteger`)
    SKInterpreted = 5,  ///< "$name" (marks `SymInterpreted`)
};

/// When set (and the signature supports lists), `TermPrint` writes $cons/$nil chains as "[...]";
/// 1 initially, so that the list syntax read is the one printed.
extern int TermPrintLists;

/// Reads one term into unshared cells; variables are the cells of `vars` found or created by
/// name. Syntax errors and arity clashes end the program with status 2.
TermCell* TermParse(Scanner* in, Signature* sig, VarBank* vars);

/// Reads "(" ... ")" and stores an argument array of exactly the arity in `*args` (null for
/// "()"); returns the arity.
long TermParseArgList(Scanner* in, TermCell*** args, Signature* sig, VarBank* vars);

/// Appends the current token's text to `text`, checks it is a name, advances, and classifies it.
TermNameKind TermParseOperator(Scanner* in, DStr* text);

/// The symbol property that a name of `kind` gives its symbol (`SymObject`, `SymInteger` or
/// `SymInterpreted`), or none.
inline FunctionProperties TermNameKindProps(TermNameKind kind) {
    switch (kind) {
        case SKObject:
            return SymObject;
        case SKInteger:
            return SymInteger;
        case SKInterpreted:
            return SymInterpreted;
        default:
            return FPIgnoreProps;
    }
}

/// `SigInsertId` and then, when the code is not 0, the symbol property of `kind`.
long TermSigInsert(Signature* sig, const char* name, int arity, bool special, TermNameKind kind);

/// Unshared successor-notation term of `n` >= 0 (n + 1 cells, built without recursion).
TermCell* TermIntRepresentation(Signature* sig, long n);

/// Prints `term` in prefix syntax without blanks; variables as "X<n>" for code -n.
void TermPrint(std::FILE* out, TermCell* term, Signature* sig, long follow);

/// Appends the text that TermPrint writes for `term` to `text`.
void TermPrintToString(std::string& text, TermCell* term, Signature* sig, long follow);

/// Prints "(" the arguments separated by "," ")".
void TermPrintArgList(std::FILE* out, TermCell** args, long arity, Signature* sig, long follow);

/// Copy of the top of `term`: a variable gives the cell of the same code in `vars`; otherwise a
/// new cell with the same code and the same argument references, only `TermPredicatePos` kept.
TermCell* TermEquivCellAlloc(TermCell* term, VarBank* vars);

/// Unshared copy with bindings followed per `follow`; variables become the cells of `vars`.
TermCell* TermCopy(TermCell* term, VarBank* vars, long follow);

/// Unshared copy that keeps every variable reached as that very cell.
TermCell* TermCopyKeepVars(TermCell* term, long follow);

/// Structural equality following all bindings; variables equal by code.
int TermStructEqual(TermCell* a, TermCell* b);

/// Structural equality without following bindings; variables equal by code.
int TermStructEqualNoDeref(TermCell* a, TermCell* b);

/// As `TermStructEqualNoDeref`, but a variable equals only the identical cell.
int TermStructEqualNoDerefHardVars(TermCell* a, TermCell* b);

/// Structural equality with each side's bindings followed by its own count.
int TermStructEqualDeref(TermCell* a, TermCell* b, long follow_a, long follow_b);

/// As `TermStructEqualDeref`; a variable equals only itself reached with equal counts.
int TermStructEqualDerefHardVars(TermCell* a, TermCell* b, long follow_a, long follow_b);

/// $true first, then standard weight, arity and the arguments; codes are not compared.
long TermStructWeightCompare(TermCell* a, TermCell* b);

/// Codes first, then the arguments left to right; no bindings followed.
long TermLexCompare(TermCell* a, TermCell* b);

/// 1 if `equal(cell, test)` holds for some cell of `super` reached under `follow`.
int TermIsSubterm(TermCell* super,
                  TermCell* test,
                  long follow,
                  bool (*equal)(TermCell*, TermCell*));

/// 1 if `TermStructEqualDeref(cell, test, remaining, follow_test)` for some cell of `super`.
int TermIsSubtermDeref(TermCell* super, TermCell* test, long follow_super, long follow_test);

/// Sum over all cell occurrences: `vweight` per variable, `fweight` per symbol.
long TermWeight(TermCell* term, long vweight, long fweight);

/// As `TermWeight`; a symbol of code below `limit` weighs `fweights[code]`, others
/// `default_fweight`.
long TermFsumWeight(
    TermCell* term, long vweight, long limit, const long* fweights, long default_fweight);

/// `fweight` per symbol, `first_vweight` for each variable's first occurrence (marked with
/// `TermScratch`, which stays set) and `vweight` for later ones.
long TermNonLinearWeight(TermCell* term, long first_vweight, long vweight, long fweight);

/// Per occurrence: variable `vweight`, predicate-position cell `pweight`, other cell with
/// arguments `fweight`, other constant `cweight`.
long TermSymTypeWeight(TermCell* term, long vweight, long fweight, long cweight, long pweight);

/// 1 for a constant or variable, else 1 + the largest depth of an argument.
long TermDepth(TermCell* term);

/// 1 if `term` is f(X1, ..., Xn) with n >= `min_arity` and pairwise distinct variables.
int TermIsDefTerm(TermCell* term, int min_arity);

/// 1 if some cell of the term has `code`.
int TermHasFCode(TermCell* term, long code);

/// 1 if the term contains a variable (with `unbound_only`, an unbound one).
int TermHasVariables(TermCell* term, int unbound_only);

/// Most negative variable code in the term, 0 if it has none.
long TermFindMaxVarCode(TermCell* term);

/// Adds 1 to `counts[code]` for each symbol occurrence with code below `limit`.
void TermAddSymbolDistributionLimited(TermCell* term, long* counts, long limit);

/// For each non-variable cell at depth d (root at `depth`): entry e = code below `limit`, else 0;
/// `counts[e]` += 1 and `depths[e]` raised to d.
void TermAddSymbolFeaturesLimited(
    TermCell* term, long depth, long* counts, long* depths, long limit);

/// Post-order over non-variable cells: a code with rank 0 gets `*counter`, which then grows.
void TermComputeFunctionRanks(TermCell* term, long* ranks, long* counter);

/// Stores every variable of the term that has all of `bits` in the pointer set `set`; returns
/// how many were new.
long TermCollectPropVariables(TermCell* term, PTreeCell*& set, TermProperties bits);

/// First cell found on a cycle of bindings, or null; prints its progress to standard output.
TermCell* TermCheckConsistency(TermCell* term, long follow);

/// Number of variable cells of `bank` that have a binding; prints each of them (with `sig`
/// through the term printer, without it as the binding's address) between two framing lines.
/// It lives with the term printer it uses, so that the VarBank unit needs no term functions.
long VarBankCheckBindings(std::FILE* out, VarBank* bank, Signature* sig);

/// Top order of the term cell store: codes, then argument identities (three-way address
/// comparison), then the properties within `mask`. Inline: it is the inner loop of every lookup.
inline int TermTopCompare(const TermCell* a, const TermCell* b, TermProperties mask) {
    if (a->f_code != b->f_code) {
        return a->f_code < b->f_code ? -1 : 1;
    }
    for (long i = 0; i < a->arity; ++i) {
        auto x = reinterpret_cast<std::uintptr_t>(a->args[i]);
        auto y = reinterpret_cast<std::uintptr_t>(b->args[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    TermProperties pa = a->properties & mask;
    TermProperties pb = b->properties & mask;
    if (pa != pb) {
        return pa < pb ? -1 : 1;
    }
    return 0;
}

}  // namespace termtool::lib
