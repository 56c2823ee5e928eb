// Term banks: creation and release, top insertion (the one way cells enter a bank), the
// insertion walks, property twins through references, mark-and-sweep collection and the
// printers. Every walk keeps an explicit stack, so terms of any depth are safe.
#include "termtool/lib/term_bank.h"

#include <algorithm>
#include <new>
#include <vector>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/terms.h"

namespace termtool::lib {

int TBPrintInternalInfo = 0;
int TBPrintDetails = 0;
int OutputLevel = 1;

TermBank* TBAlloc(TermProperties prop_mask, Signature* sig) {
    auto* bank = new (SecureMalloc(sizeof(TermBank))) TermBank{};
    bank->prop_mask = prop_mask;
    bank->in_count = 0;
    bank->gc_state = TermNoProps;
    bank->sig = sig;
    bank->vars = VarBankAlloc();
    bank->min_term = nullptr;
    bank->rewrite_steps = 0;
    TermCellStoreInit(&bank->term_store);
    for (long code : {kSigTrueCode, kSigFalseCode}) {
        TermCell* templ = TermConstCellAlloc(code);
        TermCellSetProp(templ, TermPredicatePos);
        TermCell* shared = TBInsert(bank, templ, 0);
        TermFree(templ);
        (code == kSigTrueCode ? bank->true_term : bank->false_term) = shared;
    }
    return bank;
}

void TBFree(TermBank* bank) {
    QOV_DCHECK(TBCheckInvariants(bank));
    TermCellStoreExit(&bank->term_store);
    VarBankFree(bank->vars);
    bank->~TermBank();
    std::free(bank);
}

long TBTermNodes(TermBank* bank) {
    return bank->term_store.cell_count + VarBankCardinality(bank->vars);
}

TermCell* DefaultSharedTermCellAlloc() {
    TermCell* cell = TermDefaultCellAlloc();
    TermCellSetProp(cell, TermShared);
    return cell;
}

namespace {

// The properties of a new shared cell whose top had `props`: the collector's current state,
// the sharing bit, and the ground bit exactly when all its arguments have it.
TermProperties sharedProps(const TermBank* bank, TermProperties props, bool ground) {
    return (props & ~(TermGCMark | TermGround)) | bank->gc_state | TermShared |
           (ground ? TermGround : TermNoProps);
}

// Makes the new cell `top`, just stored, a shared cell of the bank: its entry number, weight,
// collector mark and the sharing and groundness bits.
void makeShared(TermBank* bank, TermCell* top) {
    top->entry_no = ++bank->in_count;
    long weight = 2;
    bool ground = true;
    for (long i = 0; i < top->arity; ++i) {
        weight += top->args[i]->weight;
        ground = ground && TermCellQueryProp(top->args[i], TermGround);
    }
    top->weight = weight;
    top->properties = sharedProps(bank, top->properties, ground);
}

// Adds the properties `props` of a top that was found again to the stored cell. Written only
// when a bit is missing, so that a cell found again keeps a clean cache line.
void mergeProps(TermCell* existing, TermProperties props) {
    if (!TermCellQueryProp(existing, props)) {
        TermCellSetProp(existing, props);
    }
}

// TermCellStoreInsert for a wide top, the way TBTermTopInsertArgs looks one up, so that both
// leave the trees alike: a top at its tree's root is found there, one in the store's wide index
// is found without a splay, and any other is looked up (and stored when new) and added to the
// index.
TermCell* insertWideCell(TermBank* bank, TermCell* top) {
    TermCellStore* store = &bank->term_store;
    TermCell* const* args = top->args;
    TermCell* root = store->trees[TermCellStoreTree(store, top)];
    if (root != nullptr &&
        TermCellStoreHoldsTop(
            root, top->f_code, top->arity, args, top->properties, bank->prop_mask)) {
        return root;
    }
    if (TermCell* found = TermCellStoreFindWide(
            store, top->f_code, top->arity, args, top->properties, bank->prop_mask)) {
        return found;
    }
    TermCell* existing = TermCellStoreInsert(store, top, bank->prop_mask);
    TermCellStoreRecordWide(store, existing != nullptr ? existing : top);
    return existing;
}

}  // namespace

TermCell* TBTermTopInsert(TermBank* bank, TermCell* top) {
    QOV_DCHECK(top->arity == 0 || reinterpret_cast<TermCell*>(top->args + top->arity) == top);
    TermCell* existing = TermCellStoreIsWide(top->arity)
                             ? insertWideCell(bank, top)
                             : TermCellStoreInsert(&bank->term_store, top, bank->prop_mask);
    if (existing != nullptr) {
        mergeProps(existing, top->properties);
        TermTopFree(top);
        return existing;
    }
    makeShared(bank, top);
    QOV_DCHECK(TBCellIsSound(bank, top));
    return top;
}

namespace {

// A new shared cell of the top `code`(`args`) with `props` in `block` (TermTopBlockSize(arity)
// bytes from the size classes), not yet stored. The cell is made shared (as makeShared does)
// while its arguments are copied in: the weight and groundness come from the arguments just
// read. Each field is written once; the tree links are set when the cell is linked. The store's
// order and buckets read only its code, arguments and properties, so it may be stored
// afterwards.
[[gnu::always_inline]] inline TermCell* fillNewTop(TermBank* bank,
                                                   void* block,
                                                   long code,
                                                   long arity,
                                                   TermCell* const* args,
                                                   TermProperties props) {
    TermCell* top = TermTopBareInBlock(block, code, arity);
    long weight = 2;
    // The arguments' properties are and-ed, without a branch per argument: the top is ground
    // when the ground bit survives.
    TermProperties common = TermGround;
    for (long i = 0; i < arity; ++i) {
        top->args[i] = args[i];
        weight += args[i]->weight;
        common &= args[i]->properties;
    }
    TBSetNewTopFields(bank, top, sharedProps(bank, props, common != 0), weight);
    return top;
}

// The new cell of a top that is not stored yet, stored at `place`.
[[gnu::always_inline]] inline TermCell* storeNewTop(TermBank* bank,
                                                    const TermCellStorePlace& place,
                                                    long code,
                                                    long arity,
                                                    TermCell* const* args,
                                                    TermProperties props) {
    TermCellStore* store = &bank->term_store;
    TermCell* top =
        fillNewTop(bank, SizeClassAlloc(TermTopBlockSize(arity)), code, arity, args, props);
    TermCellStoreInsertAt(store, top, place);
    QOV_DCHECK(TermCellStoreCheckBucket(store, TermCellStoreTree(store, top), bank->prop_mask));
    QOV_DCHECK(TBCellIsSound(bank, top));
    return top;
}

// The store's bookkeeping once the count of cells calls for it (see TermCellStoreCountInserted),
// after `top` was stored; returns `top`. A function of its own, reached by a jump.
[[gnu::noinline]] TermCell* keepLoadAfter(TermCellStore* store, TermCell* top) {
    TermCellStoreKeepLoad(store);
    return top;
}

// The properties of a top that its lookup passes on, with the top order of the key against the
// tree's root when the root has been compared already: one register, so that a function of six
// arguments more can be reached by a jump.
struct PropsAndRootOrder {
    TermProperties props;
    int root_cmp;
};

// A new cell whose block needs a call, linked at the root of `*tree`: an empty tree, or one
// whose root has no child on the key's side (`rest.root_cmp` is the order against the root).
[[gnu::noinline]] TermCell* storeInPlaceAllocating(TermBank* bank,
                                                   TermTree* tree,
                                                   long code,
                                                   long arity,
                                                   TermCell* const* args,
                                                   PropsAndRootOrder rest) {
    return storeNewTop(
        bank, TermCellStorePlace{tree, rest.root_cmp}, code, arity, args, rest.props);
}

// The new cell of a top that is not stored yet, linked as the root of `*tree`: an empty tree
// (`empty`, a constant where this is inlined), or one whose root has no child on the key's side
// (`cmp` is the order against that root). Makes
// no call, only jumps to its rare cases (a block that needs the system, a store due for its
// bookkeeping), so that the functions it is inlined in save few registers: saving and restoring
// all that the general path keeps in them cost about 20 instructions per new top.
[[gnu::always_inline]] inline TermCell* storeAtRootWithoutCall(TermBank* bank,
                                                               TermTree* tree,
                                                               bool empty,
                                                               int cmp,
                                                               long code,
                                                               long arity,
                                                               TermCell* const* args,
                                                               TermProperties props) {
    void* block = SizeClassAllocNoCall(TermTopBlockSize(arity));
    if (block == nullptr) [[unlikely]] {
        return storeInPlaceAllocating(bank, tree, code, arity, args, {props, cmp});
    }
    TermCell* top = fillNewTop(bank, block, code, arity, args, props);
    // TermCellStoreInsertAt, with the store's bookkeeping reached by a jump.
    if (empty) {
        top->left = nullptr;
        top->right = nullptr;
        *tree = top;
    } else {
        TermTreeLinkRoot(tree, top, cmp);
    }
    TermCellStore* store = &bank->term_store;
    long count = ++store->cell_count;
    store->arg_count += arity;
    QOV_DCHECK(TermCellStoreCheckBucket(store, TermCellStoreTree(store, top), bank->prop_mask));
    QOV_DCHECK(TBCellIsSound(bank, top));
    if (TermCellStoreLoadDue(store, count)) [[unlikely]] {
        return keepLoadAfter(store, top);
    }
    return top;
}

// TBTermTopInsertArgsInTree for an empty tree `*tree`: the new cell becomes its root. Most tops
// of a bank being filled are new, and most of their trees are still empty.
[[gnu::noinline]] TermCell* storeInEmptyTree(TermBank* bank,
                                             TermTree* tree,
                                             long code,
                                             long arity,
                                             TermCell* const* args,
                                             TermProperties props) {
    return storeAtRootWithoutCall(bank, tree, true, 0, code, arity, args, props);
}

// TBTermTopInsertArgsInTree for a tree whose root has been compared with the key already
// (`rest.root_cmp`, not 0) and whose search path is longer than the root and its child: the
// general splay, and a new cell linked at the root when no equal top is stored.
[[gnu::noinline]] TermCell* splayDeepAndStore(TermBank* bank,
                                              TermTree* tree,
                                              long code,
                                              long arity,
                                              TermCell* const* args,
                                              PropsAndRootOrder rest) {
    TermCellStorePlace place{tree, 0};
    TermTopKeyOrder order(TermTopKey{code, arity, args, rest.props}, bank->prop_mask);
    TermCell* existing = TermTreeSplayTopDeep(tree, order, rest.root_cmp, &place.cmp);
    if (existing != nullptr) {
        mergeProps(existing, rest.props);
        return existing;
    }
    return storeNewTop(bank, place, code, arity, args, rest.props);
}

// TBTermTopInsertArgsInTree for a tree that is not empty. As TermTreeSplayTop, its two short
// cases are done here, without the general splay: a new top below a root without a child on its
// side, linked as the new root, and a top found at the root's child, rotated up. Most trees of a
// bank hold one or two cells, so most lookups that miss the root end in one of them, and neither
// makes a call, so the function saves few registers. A longer search path jumps to
// splayDeepAndStore with the root's order.
[[gnu::noinline]] TermCell* splayAndStore(TermBank* bank,
                                          TermTree* tree,
                                          long code,
                                          long arity,
                                          TermCell* const* args,
                                          TermProperties props) {
    TermTopKeyOrder order(TermTopKey{code, arity, args, props}, bank->prop_mask);
    TermCell* root = *tree;
    int cmp = order(root);
    if (cmp == 0) {
        mergeProps(root, props);
        return root;
    }
    TermCell* child = cmp < 0 ? root->left : root->right;
    if (child == nullptr) {
        return storeAtRootWithoutCall(bank, tree, false, cmp, code, arity, args, props);
    }
    if (order(child) != 0) {
        return splayDeepAndStore(bank, tree, code, arity, args, {props, cmp});
    }
    TermTreeRotateUp(tree, child, cmp);
    mergeProps(child, props);
    return child;
}

// TBTermTopInsertArgsInTree for a wide top: the store's wide index first, then the lookup of
// the other tops, whose result is added to the index.
[[gnu::noinline]] TermCell* insertWideInTree(TermBank* bank,
                                             TermTree* tree,
                                             long code,
                                             long arity,
                                             TermCell* const* args,
                                             TermProperties props) {
    TermCellStore* store = &bank->term_store;
    if (TermCell* found = TermCellStoreFindWide(store, code, arity, args, props, bank->prop_mask)) {
        mergeProps(found, props);
        return found;
    }
    TermCell* cell = *tree == nullptr ? storeInEmptyTree(bank, tree, code, arity, args, props)
                                      : splayAndStore(bank, tree, code, arity, args, props);
    TermCellStoreRecordWide(store, cell);
    return cell;
}

}  // namespace

// Only a choice between functions, each reached by a jump, so that no path pays for another's
// saved registers.
TermCell* TBTermTopInsertArgsInTree(
    TermBank* bank, long tree, long code, long arity, TermCell* const* args, TermProperties props) {
    TermTree* root = &bank->term_store.trees[tree];
    if (TermCellStoreIsWide(arity)) [[unlikely]] {
        return insertWideInTree(bank, root, code, arity, args, props);
    }
    if (*root == nullptr) {
        return storeInEmptyTree(bank, root, code, arity, args, props);
    }
    return splayAndStore(bank, root, code, arity, args, props);
}

bool TBCellIsSound(const TermBank* bank, const TermCell* t) {
    long weight = 2;
    bool ground = true;
    for (long i = 0; i < t->arity; ++i) {
        weight += t->args[i]->weight;
        ground = ground && TermCellQueryProp(t->args[i], TermGround);
    }
    return TermCellQueryProp(t, TermShared) && t->entry_no >= 1 && t->entry_no <= bank->in_count &&
           t->weight == weight && TermCellQueryProp(t, TermGround) == ground;
}

bool TBCheckInvariants(const TermBank* bank) {
    if (!TermCellStoreCheckInvariants(&bank->term_store, bank->prop_mask)) {
        return false;
    }
    long trees = TermCellStoreTreeCount(&bank->term_store);
    for (long i = 0; i < trees; ++i) {
        TermTree tree = bank->term_store.trees[i];
        if (tree == nullptr) {
            continue;
        }
        TermTreeIterator* it = TermTreeTraverseInit(tree);
        bool sound = true;
        while (TermCell* t = TermTreeTraverseNext(it)) {
            if (!TBCellIsSound(bank, t)) {
                sound = false;
                break;
            }
        }
        TermTreeTraverseExit(it);
        if (!sound) {
            return false;
        }
    }
    return true;
}

namespace {

enum class InsertMode { kKeepPredPos, kNoProps, kRepl, kInstantiated };

// Shared copy of `term`. The walk is post-order: a frame holds a new top whose argument slots
// still reference source cells; each slot is replaced by its shared copy before the top itself
// is inserted.
TermCell* insertWalk(
    TermBank* bank, TermCell* term, long follow, InsertMode mode, TermCell* old, TermCell* repl) {
    struct Frame {
        TermCell* top;
        long follow;
        long next_arg;
    };

    // Either the finished shared result (returned) or null after pushing a frame for `t`.
    std::vector<Frame> stack;
    auto resolve = [&](TermCell* t, long f) -> TermCell* {
        if (mode == InsertMode::kRepl && t == old) {
            return repl;
        }
        if (mode == InsertMode::kInstantiated) {
            if (TermCellQueryProp(t, TermGround)) {
                return t;
            }
            if (t->binding != nullptr) {
                return t->binding;
            }
        } else {
            t = TermDeref(t, f);
        }
        if (TermIsVar(t)) {
            return VarBankFCodeAssertAlloc(bank->vars, t->f_code);
        }
        TermCell* top = TermEquivCellAlloc(t, nullptr);
        if (mode != InsertMode::kKeepPredPos) {
            top->properties = TermNoProps;
        }
        if (top->arity == 0) {
            return TBTermTopInsert(bank, top);
        }
        stack.push_back({top, f, 0});
        return nullptr;
    };
    TermCell* result = resolve(term, follow);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next_arg < frame.top->arity) {
            long i = frame.next_arg;
            TermCell* shared = resolve(frame.top->args[i], frame.follow);
            if (shared != nullptr) {
                // `frame` may have moved if resolve pushed; here it did not.
                frame.top->args[i] = shared;
                frame.next_arg++;
            }
            continue;
        }
        TermCell* shared = TBTermTopInsert(bank, frame.top);
        stack.pop_back();
        if (stack.empty()) {
            result = shared;
        } else {
            Frame& parent = stack.back();
            parent.top->args[parent.next_arg++] = shared;
        }
    }
    return result;
}

}  // namespace

TermCell* TBInsert(TermBank* bank, TermCell* term, long follow) {
    return insertWalk(bank, term, follow, InsertMode::kKeepPredPos, nullptr, nullptr);
}

TermCell* TBInsertNoProps(TermBank* bank, TermCell* term, long follow) {
    return insertWalk(bank, term, follow, InsertMode::kNoProps, nullptr, nullptr);
}

TermCell* TBInsertRepl(TermBank* bank, TermCell* term, long follow, TermCell* old, TermCell* repl) {
    return insertWalk(bank, term, follow, InsertMode::kRepl, old, repl);
}

TermCell* TBInsertInstantiated(TermBank* bank, TermCell* term) {
    return insertWalk(bank, term, 0, InsertMode::kInstantiated, nullptr, nullptr);
}

TermCell* TBAllocNewSkolem(TermBank* bank, PStack* vars, int predicate) {
    TermCell* templ = TermAllocNewSkolem(bank->sig, vars, predicate);
    TermCell* shared = TBInsert(bank, templ, 0);
    TermTopFree(templ);
    return shared;
}

TermCell* TBCreateMinTerm(TermBank* bank, long code) {
    if (bank->min_term == nullptr) {
        TermCell* templ = TermConstCellAlloc(code);
        bank->min_term = TBInsert(bank, templ, 0);
        TermTopFree(templ);
    }
    return bank->min_term;
}

TermCell* TBFind(TermBank* bank, TermCell* term) {
    if (TermIsVar(term)) {
        return VarBankFCodeFind(bank->vars, term->f_code);
    }
    return TermCellStoreFind(&bank->term_store, term, bank->prop_mask);
}

namespace {

TermCell* propTwin(TermBank* bank, TermCell* t, TermProperties props) {
    TermCell* top = TermTopAlloc(t->f_code, t->arity);
    for (long i = 0; i < t->arity; ++i) {
        top->args[i] = t->args[i];
    }
    top->properties = props;
    return TBTermTopInsert(bank, top);
}

}  // namespace

void TBRefSetProp(TermBank* bank, TermCell** ref, TermProperties bits) {
    TermCell* t = *ref;
    if (TermIsVar(t) || TermCellQueryProp(t, bits)) {
        return;
    }
    *ref = propTwin(bank, t, (t->properties & TermPredicatePos) | bits);
}

void TBRefDelProp(TermBank* bank, TermCell** ref, TermProperties bits) {
    TermCell* t = *ref;
    if (TermIsVar(t) || !TermCellIsAnyPropSet(t, bits)) {
        return;
    }
    *ref = propTwin(bank, t, (t->properties & TermPredicatePos) & ~bits);
}

long TBTermDelPropCount(TermCell* term, TermProperties bits) {
    std::vector<TermCell*> stack;
    return TBTermDelPropReachable(term, bits, false, stack);
}

long TBTermDelPropReachable(TermCell* term,
                            TermProperties bits,
                            bool skip_variables,
                            std::vector<TermCell*>& stack) {
    // Arguments are tested before they are pushed, so the stack holds only cells still to be
    // cleared (a shared cell may stand on it twice; the second visit finds it cleared).
    auto wanted = [&](TermCell* t) {
        return !(skip_variables && TermIsVar(t)) && TermCellQueryProp(t, bits);
    };
    stack.clear();
    if (!wanted(term)) {
        return 0;
    }
    long count = 0;
    stack.push_back(term);
    while (!stack.empty()) {
        TermCell* t = stack.back();
        stack.pop_back();
        if (!TermCellQueryProp(t, bits)) {
            continue;
        }
        TermCellDelProp(t, bits);
        ++count;
        for (long i = 0; i < t->arity; ++i) {
            if (wanted(t->args[i])) {
                stack.push_back(t->args[i]);
            }
        }
    }
    return count;
}

int TBTermStructEqual(TermCell* a, TermCell* b) {
    return TermStructEqualNoDeref(a, b);
}

void TBGCMarkTerm(TermBank* bank, TermCell* term) {
    std::vector<TermCell*> stack{term};
    while (!stack.empty()) {
        TermCell* t = stack.back();
        stack.pop_back();
        if ((t->properties & TermGCMark) != bank->gc_state) {
            continue;
        }
        t->properties ^= TermGCMark;
        for (long i = 0; i < t->arity; ++i) {
            stack.push_back(t->args[i]);
        }
        if (TermCellQueryProp(t, TermRewritten) && t->rw_target != nullptr) {
            stack.push_back(t->rw_target);
        }
    }
}

long TBGCSweep(TermBank* bank) {
    TBGCMarkTerm(bank, bank->true_term);
    TBGCMarkTerm(bank, bank->false_term);
    if (bank->min_term != nullptr) {
        TBGCMarkTerm(bank, bank->min_term);
    }
    if (Verbose) {
        std::fprintf(stderr, "%s: %s", ProgName, "Garbage collection started.\n");
        std::fflush(stderr);
    }
    long count = TermCellStoreGCSweep(&bank->term_store, bank->gc_state, bank->prop_mask);
    // The abbreviations are no root of the collection: drop them all so that none can name a
    // reclaimed cell; a later reference to one of them is undefined.
    bank->abbrev_index.clear();
    if (Verbose) {
        std::fprintf(stderr, "Garbage collection reclaimed %ld unused term cells.\n", count);
    }
    if (OutputLevel) {
        std::fprintf(GlobalOut, "# Garbage collection reclaimed %ld unused term cells.\n", count);
    }
    bank->gc_state ^= TermGCMark;
    return count;
}

void TBPrintTermCompact(std::FILE* out, TermBank* bank, TermCell* term) {
    struct Item {
        TermCell* cell;
        char punct;
    };

    std::vector<Item> stack{{term, 0}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        if (item.punct != 0) {
            std::fputc(item.punct, out);
            continue;
        }
        TermCell* t = item.cell;
        if (TermCellQueryProp(t, TermPrinted)) {
            std::fprintf(out, "*%ld", t->entry_no);
            continue;
        }
        if (TermIsVar(t)) {
            std::fprintf(out, "X%ld", -t->f_code);
            continue;
        }
        TermProperties props = TermCellGiveProps(t, bank->prop_mask);
        if (props != 0) {
            std::fprintf(out, "*%ld/%d:", t->entry_no, static_cast<int>(props));
        } else {
            std::fprintf(out, "*%ld:", t->entry_no);
        }
        TermCellSetProp(t, TermPrinted);
        std::fputs(SigFindName(bank->sig, t->f_code), out);
        if (t->arity > 0) {
            std::fputc('(', out);
            stack.push_back({nullptr, ')'});
            for (long i = t->arity; i-- > 0;) {
                stack.push_back({t->args[i], 0});
                if (i > 0) {
                    stack.push_back({nullptr, ','});
                }
            }
        }
    }
}

void TBPrintTerm(std::FILE* out, TermBank* bank, TermCell* term, int full) {
    if (full) {
        TermPrint(out, term, bank->sig, 0);
    } else {
        TBPrintTermCompact(out, bank, term);
    }
}

namespace {

// Every stored cell, bucket by bucket (a bucket's trees in turn); within a tree a cell before
// its subtrees and its right subtree before its left one.
std::vector<TermCell*> storeCells(TermBank* bank, bool selected_only) {
    std::vector<TermCell*> cells;
    std::vector<TermCell*> stack;
    long trees = TermCellStoreTreeCount(&bank->term_store);
    for (long i = 0; i < trees; ++i) {
        TermTree tree = bank->term_store.trees[i];
        if (tree == nullptr) {
            continue;
        }
        stack.assign(1, tree);
        while (!stack.empty()) {
            TermCell* cell = stack.back();
            stack.pop_back();
            if (!selected_only || TermCellQueryProp(cell, TermPrintSelected)) {
                cells.push_back(cell);
            }
            if (cell->left != nullptr) {
                stack.push_back(cell->left);
            }
            if (cell->right != nullptr) {
                stack.push_back(cell->right);
            }
        }
    }
    return cells;
}

}  // namespace

void TBPrintBankInOrder(std::FILE* out, TermBank* bank) {
    std::vector<TermCell*> cells = storeCells(bank, false);
    std::sort(cells.begin(), cells.end(), [](const TermCell* a, const TermCell* b) {
        return a->entry_no < b->entry_no;
    });
    for (TermCell* t : cells) {
        std::fprintf(out, "*%ld : ", t->entry_no);
        if (TermIsVar(t)) {
            std::fprintf(out, "X%ld", -t->f_code);
        } else {
            std::fputs(SigFindName(bank->sig, t->f_code), out);
        }
        if (t->arity > 0) {
            std::fputc('(', out);
            for (long i = 0; i < t->arity; ++i) {
                if (i > 0) {
                    std::fputc(',', out);
                }
                std::fprintf(out, "*%ld", t->args[i]->entry_no);
            }
            std::fputc(')', out);
        }
        if (TBPrintInternalInfo) {
            std::fprintf(out, "\t/*  Properties: %10d */", static_cast<int>(t->properties));
        }
        std::fputc('\n', out);
    }
}

void TBPrintBankTerms(std::FILE* out, TermBank* bank) {
    for (TermCell* t : storeCells(bank, true)) {
        TBPrintTermCompact(out, bank, t);
        std::fputc('\n', out);
    }
}

}  // namespace termtool::lib
