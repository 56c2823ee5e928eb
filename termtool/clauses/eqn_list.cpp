// Literal list operations: building and taking apart, properties, searches and tests,
// simplification, ordering marks, walks over all sides, printing and parsing.
#include "termtool/clauses/eqn_list.h"

#include <algorithm>

#include "termtool/lib/pstack.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

// Follows the links to the one that holds null and returns its address, not the last literal. For
// an empty list that is `ref` itself, so a caller can store through the result without a special
// case.
Eqn** listEnd(Eqn** ref) {
    while (*ref) {
        ref = &(*ref)->next;
    }
    return ref;
}

/// Whether a literal list in the scanner's format can start at the current token.
bool literalStarts(Scanner* in) {
    // In TPTP format a literal opens with its sign, so a plus or hyphen decides. The other formats
    // can open directly with an atom, a negation or, when lists are supported, a bracket.
    if (ScannerGetFormat(in) == TPTPFormat) {
        return TestInpTok(in, TokPlus | TokHyphen);
    }
    TokenType starts = SigIdentToken | TokTilde | TokStar;
    if (SigSupportLists) {
        starts |= TokOpenBracket;
    }
    return TestInpTok(in, starts);
}

}  // namespace

// Frees the literal cells only; the terms stay in their bank. The successor is read before
// EqnFree, because the link is lost with the cell.
void EqnListFree(Eqn* list) {
    while (list) {
        Eqn* next = list->next;
        EqnFree(list);
        list = next;
    }
}

long EqnListLength(const Eqn* list) {
    long n = 0;
    for (; list; list = list->next) {
        n++;
    }
    return n;
}

// Walks the whole first list, so repeated appends to a growing list cost quadratic time. The cells
// of `list2` become part of the first list, and passing the same list twice would close a cycle.
Eqn* EqnListAppend(Eqn** ref, Eqn* list2) {
    *listEnd(ref) = list2;
    return *ref;
}

// Flips the sign bit in place, so a second call restores the list. Other bits, including the
// maximality marks, stay as they were although the sign they were computed for has changed.
Eqn* EqnListNegateEqns(Eqn* list) {
    for (Eqn* e = list; e; e = e->next) {
        e->properties ^= EqnPositive;
    }
    return list;
}

// `*ref` must not be null. Afterwards `*ref` is the former successor, so a loop that extracts must
// test the same `ref` again instead of advancing it.
Eqn* EqnListExtractElement(Eqn** ref) {
    Eqn* e = *ref;
    *ref = e->next;
    e->next = nullptr;
    return e;
}

// Overwrites `eqn->next`, so `eqn` must be a single literal; anything linked behind it would be
// lost to the list.
void EqnListInsertElement(Eqn** ref, Eqn* eqn) {
    eqn->next = *ref;
    *ref = eqn;
}

long EqnListSetProp(Eqn* list, uint32_t props) {
    long n = 0;
    for (; list; list = list->next, n++) {
        list->properties |= props;
    }
    return n;
}

long EqnListDelProp(Eqn* list, uint32_t props) {
    long n = 0;
    for (; list; list = list->next, n++) {
        list->properties &= ~props;
    }
    return n;
}

// An empty list yields null with no token consumed. Once a separator has been read another literal
// is mandatory, so a trailing separator ends in the syntax error of EqnParse.
Eqn* EqnListParse(Scanner* in, TermBank* bank, uint64_t separators) {
    if (!literalStarts(in)) {
        return nullptr;
    }
    Eqn* list = EqnParse(in, bank);
    Eqn** tail = &list->next;
    while (TestInpTok(in, separators)) {
        NextToken(in);
        Eqn* e = EqnParse(in, bank);
        *tail = e;
        tail = &e->next;
    }
    return list;
}

void EqnListPrint(FILE* out, const Eqn* list, const char* separator, bool negated, bool fullterms) {
    for (const Eqn* e = list; e; e = e->next) {
        EqnPrint(out, e, negated, fullterms);
        if (e->next) {
            fputs(separator, out);
        }
    }
}

void EqnListTSTPPrint(FILE* out, const Eqn* list, const char* separator, bool fullterms) {
    for (const Eqn* e = list; e; e = e->next) {
        EqnTSTPPrint(out, e, fullterms);
        if (e->next) {
            fputs(separator, out);
        }
    }
}

}  // namespace termtool::clauses

namespace termtool::clauses {

// Relinks the literals in array order and ignores their old links. With n = 3 the loop sets 0 to 1
// and 1 to 2, then the last link is cleared. The entries must be distinct, since a repeated one
// would lose its first link or form a cycle.
Eqn* EqnListFromArray(Eqn** array, long n) {
    if (n <= 0) {
        return nullptr;
    }
    for (long i = 0; i + 1 < n; i++) {
        array[i]->next = array[i + 1];
    }
    array[n - 1]->next = nullptr;
    return array[0];
}

// The stack holds pointers to literals that remain linked in the list, with the last literal on
// top. The caller gets a new stack but no second ownership of the literals.
PStack* EqnListToStack(Eqn* list) {
    PStack* stack = PStackNew();
    for (Eqn* e = list; e; e = e->next) {
        PStackPushP(stack, e);
    }
    return stack;
}

// Moves out the literals that carry all bits of `props`, or with `negate` those that lack at least
// one. Each is pushed on the front of the result, so matches a, b, c come back as c, b, a, while
// the remaining literals keep their order.
Eqn* EqnListExtractByProps(Eqn** ref, uint32_t props, bool negate) {
    Eqn* extracted = nullptr;
    while (*ref) {
        bool has = ((*ref)->properties & props) == props;
        if (has != negate) {
            Eqn* e = EqnListExtractElement(ref);
            e->next = extracted;
            extracted = e;
        } else {
            ref = &(*ref)->next;
        }
    }
    return extracted;
}

void EqnListDeleteElement(Eqn** ref) {
    EqnFree(EqnListExtractElement(ref));
}

namespace {

/// A list of `make(literal)` for every literal of `list` but `except`, in order.
template <class Make>
Eqn* copyList(const Eqn* list, const Eqn* except, Make make) {
    Eqn* head = nullptr;
    Eqn** tail = &head;
    for (const Eqn* e = list; e; e = e->next) {
        if (e == except) {
            continue;
        }
        *tail = make(e);
        tail = &(*tail)->next;
    }
    return head;
}

}  // namespace

// The copies share the term cells of the originals. Only the sign is handed over and EqnAlloc
// derives the equational bit anew, so orientation and maximality marks are not carried across.
Eqn* EqnListFlatCopy(const Eqn* list) {
    return copyList(list, nullptr, [](const Eqn* e) {
        return EqnAlloc(e->lterm, e->rterm, e->bank, EqnIsPositive(e));
    });
}

Eqn* EqnListCopy(const Eqn* list, TermBank* bank) {
    return copyList(list, nullptr, [bank](const Eqn* e) { return EqnCopy(e, bank); });
}

Eqn* EqnListCopyExcept(const Eqn* list, const Eqn* except, TermBank* bank) {
    return copyList(list, except, [bank](const Eqn* e) { return EqnCopy(e, bank); });
}

Eqn* EqnListCopyRepl(const Eqn* list, TermBank* bank, TermCell* old, TermCell* repl) {
    return copyList(list, nullptr,
                    [=](const Eqn* e) { return EqnCopyRepl(e, bank, old, repl); });
}

long EqnListFlipProp(Eqn* list, uint32_t props) {
    long n = 0;
    for (; list; list = list->next, n++) {
        list->properties ^= props;
    }
    return n;
}

// A literal counts only if it has every bit of `props`; with `props` 0 the result is the list
// length.
long EqnListQueryPropNumber(const Eqn* list, uint32_t props) {
    long n = 0;
    for (; list; list = list->next) {
        if ((list->properties & props) == props) {
            n++;
        }
    }
    return n;
}

Eqn* EqnListFindNegPureVarLit(Eqn* list) {
    for (Eqn* e = list; e; e = e->next) {
        if (EqnIsNegative(e) && TermIsVar(e->lterm) && TermIsVar(e->rterm)) {
            return e;
        }
    }
    return nullptr;
}

Eqn* EqnListFindTrue(Eqn* list) {
    for (Eqn* e = list; e; e = e->next) {
        if (EqnIsTrue(e)) {
            return e;
        }
    }
    return nullptr;
}

// True if one literal is true by itself or two literals are complementary. Starting `other` behind
// `e` visits each pair once, which is still quadratic in the length.
bool EqnListIsTrivial(Eqn* list) {
    for (Eqn* e = list; e; e = e->next) {
        if (EqnIsTrue(e)) {
            return true;
        }
        for (Eqn* other = e->next; other; other = other->next) {
            // EqnEqual ignores signs, so they are compared here, and first because that is cheap.
            // Pointer identity suffices as term equality because terms in a bank are shared.
            if (EqnIsPositive(e) != EqnIsPositive(other) &&
                EqnEqual(e, other, TermCellsIdentical)) {
                return true;
            }
        }
    }
    return false;
}

// Only positive literals count: a negative one with AC-equal sides is false, and
// EqnListRemoveACResolved drops it instead.
bool EqnListIsACTrivial(const Eqn* list) {
    for (const Eqn* e = list; e; e = e->next) {
        if (EqnIsPositive(e) && EqnIsACTrivial(e)) {
            return true;
        }
    }
    return false;
}

// Reads the TermGround property stored in the top cells instead of walking the terms. An empty
// list is ground.
bool EqnListIsGround(const Eqn* list) {
    for (const Eqn* e = list; e; e = e->next) {
        if (!TermCellQueryProp(e->lterm, TermGround) || !TermCellQueryProp(e->rterm, TermGround)) {
            return false;
        }
    }
    return true;
}

bool EqnListIsEquational(const Eqn* list) {
    for (const Eqn* e = list; e; e = e->next) {
        if (EqnIsEquational(e)) {
            return true;
        }
    }
    return false;
}

// True for the empty list, for which EqnListIsEquational is false, so neither test implies the
// other.
bool EqnListIsPureEquational(const Eqn* list) {
    for (const Eqn* e = list; e; e = e->next) {
        if (!EqnIsEquational(e)) {
            return false;
        }
    }
    return true;
}

namespace {

/// Unlinks and frees every literal from `ref` on for which `drop` holds; returns how many.
template <class Drop>
long removeWhere(Eqn** ref, Drop drop) {
    long n = 0;
    while (*ref) {
        if (drop(*ref)) {
            EqnListDeleteElement(ref);
            n++;
        } else {
            ref = &(*ref)->next;
        }
    }
    return n;
}

}  // namespace

long EqnListRemoveResolved(Eqn** ref) {
    return removeWhere(ref, [](Eqn* e) { return EqnIsFalse(e); });
}

long EqnListRemoveACResolved(Eqn** ref) {
    return removeWhere(ref, [](Eqn* e) { return EqnIsNegative(e) && EqnIsACTrivial(e); });
}

// Keeps the first of each group of equal literals: a, b, a, a becomes a, b and the result is 2.
// Removal begins at the link behind `e`, so the head is never freed and a plain pointer suffices
// as parameter.
long EqnListRemoveDuplicates(Eqn* list, TermEqualFun eq) {
    long n = 0;
    for (Eqn* e = list; e; e = e->next) {
        n += removeWhere(&e->next, [&](Eqn* later) {
            return EqnIsPositive(later) == EqnIsPositive(e) && EqnEqual(later, e, eq);
        });
    }
    return n;
}

// Counts literals whose sides were exchanged, not those that became oriented; a literal already in
// the right order adds nothing.
long EqnListOrient(OCB* ocb, Eqn* list) {
    long n = 0;
    for (Eqn* e = list; e; e = e->next) {
        if (EqnOrient(ocb, e)) {
            n++;
        }
    }
    return n;
}

// Marks all literals as maximal and strictly maximal, then lets pairwise comparisons clear marks.
// For a < b with c incomparable to both, the count goes from 3 to 2, leaving b and c marked. An
// equal pair loses only the strict mark, so the result counts EqnMaximal literals.
long EqnListMaximalLiterals(OCB* ocb, Eqn* list) {
    constexpr uint32_t both = EqnMaximal | EqnStrictlyMaximal;
    long count = EqnListSetProp(list, both);
    for (Eqn* p = list; p; p = p->next) {
        for (Eqn* r = p->next; r; r = r->next) {
            // A dominated literal can be skipped because the order is transitive: whatever it
            // exceeds is also below the literal that beat it. The skip also ensures that `count`
            // drops at most once per literal.
            if (!(p->properties & EqnMaximal) || !(r->properties & EqnMaximal)) {
                continue;
            }
            switch (LiteralCompare(ocb, p, r)) {
            case kCompareGreater:
                r->properties &= ~both;
                count--;
                break;
            case kCompareLess:
                p->properties &= ~both;
                count--;
                break;
            case kCompareEqual:
                p->properties &= ~EqnStrictlyMaximal;
                r->properties &= ~EqnStrictlyMaximal;
                break;
            default:
                break;
            }
        }
    }
    return count;
}

// Compares only with literals marked EqnMaximal, so the marks from EqnListMaximalLiterals must be
// current; with no marks set the answer is true. `eqn` itself is excluded by address.
bool EqnListEqnIsMaximal(OCB* ocb, Eqn* list, const Eqn* eqn) {
    for (Eqn* e = list; e; e = e->next) {
        if (e != eqn && (e->properties & EqnMaximal) && LiteralGreater(ocb, e, eqn)) {
            return false;
        }
    }
    return true;
}

bool EqnListEqnIsStrictlyMaximal(OCB* ocb, Eqn* list, const Eqn* eqn) {
    for (Eqn* e = list; e; e = e->next) {
        if (e == eqn || !(e->properties & EqnMaximal)) {
            continue;
        }
        CompareResult r = LiteralCompare(ocb, e, eqn);
        // Unlike the plain maximality test, an equal literal elsewhere in the list is enough to
        // fail.
        if (r == kCompareGreater || r == kCompareEqual) {
            return false;
        }
    }
    return true;
}

// Works on left sides only. The side is passed by address, which lets the bank put a different
// shared cell in its place.
void EqnListMarkRestrictedTerms(Eqn* list) {
    for (Eqn* e = list; e; e = e->next) {
        bool positive_maximal = EqnIsPositive(e) && (e->properties & EqnMaximal);
        if (!positive_maximal) {
            TBRefDelProp(e->bank, &e->lterm, TermRestricted);
        } else if (e->properties & EqnOriented) {
            TBRefSetProp(e->bank, &e->lterm, TermRestricted);
        }
    }
}

void EqnListDeleteTermProperties(Eqn* list, TermProperties props) {
    for (Eqn* e = list; e; e = e->next) {
        TBRefDelProp(e->bank, &e->lterm, props);
        TBRefDelProp(e->bank, &e->rterm, props);
    }
}

// Marks through each literal's own bank, so the list may mix literals of several banks.
void EqnListGCMarkTerms(const Eqn* list) {
    for (const Eqn* e = list; e; e = e->next) {
        TBGCMarkTerm(e->bank, e->lterm);
        TBGCMarkTerm(e->bank, e->rterm);
    }
}

// All literals share `subst`, so a variable bound in one literal keeps that binding in the later
// ones, and the list order decides the numbering. The counter is saved before the first literal,
// so the caller can restore it; with `except` null every literal takes part.
long NormSubstEqnListExcept(Eqn* list, const Eqn* except, Subst* subst, VarBank* vars) {
    long before = vars->fresh_count;
    for (Eqn* e = list; e; e = e->next) {
        if (e != except) {
            SubstNormEqn(e, subst, vars);
        }
    }
    return before;
}

long EqnListDepth(const Eqn* list) {
    long depth = 0;
    for (const Eqn* e = list; e; e = e->next) {
        depth = std::max({depth, TermDepth(e->lterm), TermDepth(e->rterm)});
    }
    return depth;
}

// Adds to `counts` for both sides. INT64_MAX as the limit leaves no symbol out, so the array needs
// a slot for every symbol code in the list.
void EqnListAddSymbolDistribution(const Eqn* list, long* counts) {
    for (const Eqn* e = list; e; e = e->next) {
        TermAddSymbolDistributionLimited(e->lterm, counts, INT64_MAX);
        TermAddSymbolDistributionLimited(e->rterm, counts, INT64_MAX);
    }
}

// `ranks` and `count` are handed on from term to term, left side before right, so the ranks depend
// on the order of the literals and sides.
void EqnListComputeFunctionRanks(const Eqn* list, long* ranks, long* count) {
    for (const Eqn* e = list; e; e = e->next) {
        TermComputeFunctionRanks(e->lterm, ranks, count);
        TermComputeFunctionRanks(e->rterm, ranks, count);
    }
}

long EqnListCollectVariables(const Eqn* list, PTreeCell*& set) {
    long n = 0;
    for (const Eqn* e = list; e; e = e->next) {
        n += TermCollectPropVariables(e->lterm, set, TermNoProps);
        n += TermCollectPropVariables(e->rterm, set, TermNoProps);
    }
    return n;
}

// The cells are shared, so the properties also show in other literals that use the same terms.
void EqnListTermSetProp(const Eqn* list, TermProperties props) {
    for (const Eqn* e = list; e; e = e->next) {
        TermSetProp(e->lterm, 0, props);
        TermSetProp(e->rterm, 0, props);
    }
}

long EqnListTBTermDelPropCount(const Eqn* list, TermProperties props) {
    long n = 0;
    for (const Eqn* e = list; e; e = e->next) {
        n += TBTermDelPropCount(e->lterm, props);
        n += TBTermDelPropCount(e->rterm, props);
    }
    return n;
}

long EqnListTermDelProp(const Eqn* list, TermProperties props) {
    for (const Eqn* e = list; e; e = e->next) {
        TermDelProp(e->lterm, 0, props);
        TermDelProp(e->rterm, 0, props);
    }
    return 0;
}

}  // namespace termtool::clauses
