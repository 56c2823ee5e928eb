// The lookup paths of term reading: splaying a tree and linking a new root in two steps, top
// insertion from an argument list probed without allocation, the signature's lookup by length
// and hash with short names compared in their symbol's head word, and the reader's symbol
// lookup while a name's token is current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "termtool/lib/term_cell_store.h"
#include "termtool/lib/term_tree.h"
#include "tests/unit/termtool_lib/free_lists_on.h"
#include "tests/unit/termtool_lib/term_test_util.h"

namespace term_test {
namespace {

// The codes (or another field) of a tree in pre-order, with -1 for every missing child: equal
// strings mean equal shapes; trees of two banks filled in the same order compare by their
// entry numbers.
std::string Shape(TermTree root, long TermCell::*label = &TermCell::f_code) {
    std::string out;
    std::vector<TermCell*> stack{root};
    while (!stack.empty()) {
        TermCell* cell = stack.back();
        stack.pop_back();
        if (cell == nullptr) {
            out += "-1 ";
            continue;
        }
        out += std::to_string(cell->*label) + " ";
        stack.push_back(cell->right);
        stack.push_back(cell->left);
    }
    return out;
}

TEST(TermTreeSplayAndLink, BuildsTheTreesThatInsertionBuilds) {
    std::mt19937 rng(7);
    TermTree inserted = nullptr;
    TermTree linked = nullptr;
    std::vector<TermCell*> cells;
    for (int step = 0; step < 400; ++step) {
        long code = 1 + static_cast<long>(rng() % 150);  // repeats: found, not inserted
        TermCell* a = TermConstCellAlloc(code);
        TermCell* b = TermConstCellAlloc(code);
        TermCell* found_a = TermTreeInsert(&inserted, a, 0);
        int cmp = 99;
        TermCell* found_b = TermTreeSplay(&linked, b, 0, &cmp);
        ASSERT_EQ(found_a == nullptr, found_b == nullptr) << step;
        if (found_b == nullptr) {
            TermTreeLinkRoot(&linked, b, cmp);
            cells.push_back(a);
            cells.push_back(b);
        } else {
            EXPECT_EQ(cmp, 0);
            EXPECT_EQ(found_b, linked);  // the equal cell is the root after splaying
            EXPECT_EQ(found_b->f_code, code);
            TermTopFree(a);
            TermTopFree(b);
        }
        ASSERT_EQ(Shape(inserted), Shape(linked)) << step;
    }
    EXPECT_EQ(TermTreeNodes(linked) * 2, static_cast<long>(cells.size()));
    for (TermCell* c : cells) {
        TermTopFree(c);
    }
}

// Textbook top-down splaying (Sleator and Tarjan) with a header cell, kept here as the
// reference the tree's own splaying must agree with shape for shape: the order in which the
// bank printer visits a tree depends on its shape.
TermCell* ReferenceSplay(TermCell* tree, const TermCell* key) {
    TermCell header{};
    TermCell* l = &header;
    TermCell* r = &header;
    for (;;) {
        int cmp = TermTopCompare(key, tree, 0);
        if (cmp < 0) {
            if (tree->left == nullptr) {
                break;
            }
            if (TermTopCompare(key, tree->left, 0) < 0) {
                TermCell* y = tree->left;
                tree->left = y->right;
                y->right = tree;
                tree = y;
                if (tree->left == nullptr) {
                    break;
                }
            }
            r->left = tree;
            r = tree;
            tree = tree->left;
        } else if (cmp > 0) {
            if (tree->right == nullptr) {
                break;
            }
            if (TermTopCompare(key, tree->right, 0) > 0) {
                TermCell* y = tree->right;
                tree->right = y->left;
                y->left = tree;
                tree = y;
                if (tree->right == nullptr) {
                    break;
                }
            }
            l->right = tree;
            l = tree;
            tree = tree->right;
        } else {
            break;
        }
    }
    l->right = tree->left;
    r->left = tree->right;
    tree->left = header.right;
    tree->right = header.left;
    return tree;
}

void ReferenceInsert(TermTree* root, TermCell* cell) {
    if (*root == nullptr) {
        cell->left = cell->right = nullptr;
        *root = cell;
        return;
    }
    TermCell* top = ReferenceSplay(*root, cell);
    int cmp = TermTopCompare(cell, top, 0);
    ASSERT_NE(cmp, 0);
    if (cmp < 0) {
        cell->left = top->left;
        cell->right = top;
        top->left = nullptr;
    } else {
        cell->right = top->right;
        cell->left = top;
        top->right = nullptr;
    }
    *root = cell;
}

TEST(TermTreeSplayAndLink, ShapesFollowTextbookSplaying) {
    std::mt19937 rng(11);
    TermTree mine = nullptr;
    TermTree reference = nullptr;
    std::vector<long> present;
    for (int step = 0; step < 3000; ++step) {
        long code = 1 + static_cast<long>(rng() % 300);
        TermCell probe{};
        probe.f_code = code;
        bool known = std::find(present.begin(), present.end(), code) != present.end();
        switch (rng() % 3) {
            case 0:  // insert (or find, when present)
                if (!known) {
                    EXPECT_EQ(TermTreeInsert(&mine, TermConstCellAlloc(code), 0), nullptr);
                    ReferenceInsert(&reference, TermConstCellAlloc(code));
                    present.push_back(code);
                    break;
                }
                [[fallthrough]];
            case 1:  // find
                if (reference != nullptr) {
                    reference = ReferenceSplay(reference, &probe);
                }
                EXPECT_EQ(TermTreeFind(&mine, &probe, 0) != nullptr, known);
                break;
            default:  // extract
                if (known) {
                    TermTopFree(TermTreeExtract(&mine, &probe, 0));
                    TermCell* top = ReferenceSplay(reference, &probe);
                    if (top->left != nullptr) {
                        TermCell* rest = ReferenceSplay(top->left, &probe);
                        rest->right = top->right;
                        reference = rest;
                    } else {
                        reference = top->right;
                    }
                    TermTopFree(top);
                    present.erase(std::find(present.begin(), present.end(), code));
                }
                break;
        }
        ASSERT_EQ(Shape(mine), Shape(reference)) << step;
    }
    TermTreeFree(&mine);
    TermTreeFree(&reference);
}

TEST(TermTreeSplayAndLink, EmptyTreeAndSmallerOrGreaterKeys) {
    TermTree tree = nullptr;
    TermCell* mid = TermConstCellAlloc(20);
    int cmp = 99;
    EXPECT_EQ(TermTreeSplay(&tree, mid, 0, &cmp), nullptr);
    TermTreeLinkRoot(&tree, mid, cmp);
    EXPECT_EQ(tree, mid);
    EXPECT_EQ(mid->left, nullptr);
    EXPECT_EQ(mid->right, nullptr);
    TermCell* low = TermConstCellAlloc(10);
    EXPECT_EQ(TermTreeSplay(&tree, low, 0, &cmp), nullptr);
    EXPECT_LT(cmp, 0);
    TermTreeLinkRoot(&tree, low, cmp);
    EXPECT_EQ(tree, low);
    EXPECT_EQ(low->right, mid);
    TermCell* high = TermConstCellAlloc(30);
    EXPECT_EQ(TermTreeSplay(&tree, high, 0, &cmp), nullptr);
    EXPECT_GT(cmp, 0);
    TermTreeLinkRoot(&tree, high, cmp);
    EXPECT_EQ(tree, high);
    EXPECT_EQ(Shape(tree), "30 20 10 -1 -1 -1 -1 ");
    TermTreeFree(&tree);
}

// The splay for a top given by its parts must order as the splay for a key cell with that top:
// same cell found, same order reported, same shape after every step. Codes of arity 0 to 4 (one
// arity per code) over few arguments, so that tops differ in the first, second or a later
// argument only, and twins differ in their masked properties alone.
TEST(TermTreeSplayAndLink, TopKeysOrderAsKeyCells) {
    std::mt19937 rng(5);
    std::vector<TermCell*> pool;
    for (long c = 0; c < 3; ++c) {
        pool.push_back(TermConstCellAlloc(100 + c));
    }
    TermTree celled = nullptr;
    TermTree keyed = nullptr;
    std::vector<TermCell*> cells;
    for (int step = 0; step < 2000; ++step) {
        long code = 1 + static_cast<long>(rng() % 5);
        long arity = code - 1;
        TermCell* args[4];
        for (long i = 0; i < arity; ++i) {
            args[i] = pool[rng() % pool.size()];
        }
        TermProperties props = rng() % 3 == 0 ? TermRestricted : TermNoProps;
        TermProperties mask = TermRestricted;
        auto make = [&] {
            TermCell* cell = TermTopAlloc(code, arity);
            std::copy(args, args + arity, cell->args);
            cell->properties = props;
            cell->entry_no = step;
            return cell;
        };
        TermCell* a = make();
        int cmp_cell = 99;
        TermCell* found_cell = TermTreeSplay(&celled, a, mask, &cmp_cell);
        int cmp_key = 99;
        TermCell* found_key =
            TermTreeSplayTop(&keyed, TermTopKey{code, arity, args, props}, mask, &cmp_key);
        ASSERT_EQ(cmp_cell, cmp_key) << step;
        ASSERT_EQ(found_cell == nullptr, found_key == nullptr) << step;
        if (found_cell == nullptr) {
            TermTreeLinkRoot(&celled, a, cmp_cell);
            TermTreeLinkRoot(&keyed, make(), cmp_key);
        } else {
            EXPECT_EQ(found_cell->entry_no, found_key->entry_no) << step;
            TermTopFree(a);
        }
        ASSERT_EQ(Shape(celled, &TermCell::entry_no), Shape(keyed, &TermCell::entry_no)) << step;
    }
    EXPECT_GT(TermTreeNodes(keyed), 100);
    TermTreeFree(&celled);
    TermTreeFree(&keyed);
    for (TermCell* c : pool) {
        TermTopFree(c);
    }
}

// A bank top of `code` over `args` built as a cell and handed to TBTermTopInsert.
TermCell* ClassicTop(TermBank* bank, long code, std::vector<TermCell*> args, TermProperties p) {
    TermCell* top = TermTopAlloc(code, static_cast<long>(args.size()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        top->args[i] = args[i];
    }
    top->properties = p;
    return TBTermTopInsert(bank, top);
}

TEST_F(TermFixture, TopInsertFromArgumentsMatchesTopInsertion) {
    long f = SigInsertId(m_sig, "f", 2, false);
    long a = SigInsertId(m_sig, "a", 0, false);
    TermBank* classic = TBAlloc(0, m_sig);
    TermCell* x = VarBankFCodeAssertAlloc(m_bank->vars, -1);
    TermCell* cx = VarBankFCodeAssertAlloc(classic->vars, -1);

    TermCell* ca = ClassicTop(classic, a, {}, TermShared);
    TermCell* cfa = ClassicTop(classic, f, {ca, cx}, TermShared);
    TermCell* na = TBTermTopInsertArgs(m_bank, a, 0, nullptr, TermShared);
    TermCell* args[2] = {na, x};
    TermCell* nfa = TBTermTopInsertArgs(m_bank, f, 2, args, TermShared);

    for (auto [mine, theirs] : {std::pair{na, ca}, std::pair{nfa, cfa}}) {
        EXPECT_EQ(mine->entry_no, theirs->entry_no);
        EXPECT_EQ(mine->weight, theirs->weight);
        EXPECT_EQ(mine->properties, theirs->properties);
        EXPECT_EQ(mine->arity, theirs->arity);
    }
    EXPECT_FALSE(TermCellQueryProp(nfa, TermGround));
    EXPECT_TRUE(TermCellQueryProp(na, TermGround));
    EXPECT_EQ(nfa->weight, 5);

    // The cell has its own argument array: the caller's array may change afterwards.
    EXPECT_NE(nfa->args, args);
    args[1] = nullptr;
    EXPECT_EQ(nfa->args[1], x);

    // A stored top is found, gains the properties and costs no new entry.
    long before = m_bank->in_count;
    long cells = m_bank->term_store.cell_count;
    TermCell* again[2] = {na, x};
    EXPECT_EQ(TBTermTopInsertArgs(m_bank, f, 2, again, TermPrintSelected), nfa);
    EXPECT_TRUE(TermCellQueryProp(nfa, TermPrintSelected | TermShared));
    EXPECT_EQ(m_bank->in_count, before);
    EXPECT_EQ(m_bank->term_store.cell_count, cells);
    EXPECT_EQ(m_bank->term_store.arg_count, 2);

    // Bits the caller passes that insertion derives itself (ground, the collector's mark) do
    // not survive, before a sweep and after one, where "unmarked" is the other value.
    TermProperties odd = TermShared | TermGround | TermGCMark;
    long h = SigInsertId(m_sig, "h", 1, false);
    TermCell* hx = TBTermTopInsertArgs(m_bank, h, 1, &x, odd);
    EXPECT_EQ(hx->properties, ClassicTop(classic, h, {cx}, odd)->properties);
    EXPECT_EQ(hx->properties & TermGCMark, TermNoProps);
    EXPECT_FALSE(TermCellQueryProp(hx, TermGround));
    int saved_level = OutputLevel;
    OutputLevel = 0;
    TBGCMarkTerm(m_bank, nfa);
    TBGCMarkTerm(classic, cfa);
    TBGCSweep(m_bank);
    TBGCSweep(classic);
    OutputLevel = saved_level;
    long g = SigInsertId(m_sig, "g", 2, false);
    TermCell* gargs[2] = {nfa, na};
    TermCell* mine = TBTermTopInsertArgs(m_bank, g, 2, gargs, odd);
    TermCell* theirs = ClassicTop(classic, g, {cfa, ca}, odd);
    EXPECT_EQ(mine->properties, theirs->properties);
    EXPECT_EQ(mine->properties & TermGCMark, m_bank->gc_state);
    EXPECT_FALSE(TermCellQueryProp(mine, TermGround));  // x is below it
    EXPECT_EQ(mine->weight, theirs->weight);
    EXPECT_EQ(mine->entry_no, theirs->entry_no);
    TBFree(classic);
}

// Tops f(a,b,c_i) share their bucket (code and first two arguments), so one tree holds them
// all; found at its root or deeper, they must leave that tree exactly as top insertion does,
// or the bank's walks would visit the cells in another order.
TEST(TermBankTopInsertArgs, FoundTopsLeaveTheTreeAsTopInsertionDoes) {
    Signature* sig = SigAlloc();
    TermBank* probed = TBAlloc(TermRestricted, sig);
    TermBank* classic = TBAlloc(TermRestricted, sig);
    long f = SigInsertId(sig, "f", 3, false);
    std::vector<TermCell*> mine;
    std::vector<TermCell*> theirs;
    for (int i = 0; i < 12; ++i) {
        long c = SigInsertId(sig, ("c" + std::to_string(i)).c_str(), 0, false);
        mine.push_back(TBTermTopInsertArgs(probed, c, 0, nullptr, TermShared));
        theirs.push_back(ClassicTop(classic, c, {}, TermShared));
    }
    // The tops are ordered by the addresses of their arguments: the third arguments of both
    // banks must stand in the same address order, whatever blocks the allocator handed out.
    std::sort(mine.begin() + 2, mine.end(), std::less<>());
    std::sort(theirs.begin() + 2, theirs.end(), std::less<>());
    // A constant whose bucket happens to be that of the f tops (its code against their address
    // hash) would stand in one bank's tree only.
    TermCell* mine_args[3] = {mine[0], mine[1], mine[2]};
    long mine_f = TermCellStoreTree(&probed->term_store,
                                    TBTermTopInsertArgs(probed, f, 3, mine_args, TermShared));
    long their_f =
        TermCellStoreTree(&classic->term_store,
                          ClassicTop(classic, f, {theirs[0], theirs[1], theirs[2]}, TermShared));
    bool clash = false;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        clash = clash || TermCellStoreTree(&probed->term_store, mine[i]) == mine_f ||
                TermCellStoreTree(&classic->term_store, theirs[i]) == their_f;
    }
    std::mt19937 rng(11);
    for (int step = 0; step < (clash ? 0 : 600); ++step) {
        std::size_t third = 2 + rng() % 10;
        // Twins told apart by the bank's mask land in the same tree as well.
        TermProperties props = TermShared | (rng() % 3 == 0 ? TermRestricted : 0);
        TermCell* args[3] = {mine[0], mine[1], mine[third]};
        TermCell* a = TBTermTopInsertArgs(probed, f, 3, args, props);
        TermCell* b = ClassicTop(classic, f, {theirs[0], theirs[1], theirs[third]}, props);
        ASSERT_EQ(a->entry_no, b->entry_no) << step;
        ASSERT_EQ(a->properties, b->properties) << step;
        TermTree mine_tree = probed->term_store.trees[TermCellStoreTree(&probed->term_store, a)];
        TermTree their_tree = classic->term_store.trees[TermCellStoreTree(&classic->term_store, b)];
        ASSERT_EQ(Shape(mine_tree, &TermCell::entry_no), Shape(their_tree, &TermCell::entry_no))
            << step;
    }
    EXPECT_EQ(probed->term_store.cell_count, classic->term_store.cell_count);
    EXPECT_TRUE(TBCheckInvariants(probed));
    TBFree(probed);
    TBFree(classic);
    SigFree(sig);
}

TEST(TermBankTopInsertArgs, MaskedPropertiesKeepTwinsApart) {
    Signature* sig = SigAlloc();
    TermBank* bank = TBAlloc(TermRestricted, sig);
    long g = SigInsertId(sig, "g", 1, false);
    TermCell* c = TBTermTopInsertArgs(bank, SigInsertId(sig, "c", 0, false), 0, nullptr, 0);
    TermCell* plain = TBTermTopInsertArgs(bank, g, 1, &c, TermShared);
    TermCell* restricted = TBTermTopInsertArgs(bank, g, 1, &c, TermShared | TermRestricted);
    EXPECT_NE(plain, restricted);
    EXPECT_EQ(TBTermTopInsertArgs(bank, g, 1, &c, TermRestricted), restricted);
    EXPECT_EQ(TBTermTopInsertArgs(bank, g, 1, &c, 0), plain);
    EXPECT_EQ(bank->term_store.cell_count, 5);  // $true, $false, c and the two g(c)
    TBFree(bank);
    SigFree(sig);
}

// Wide tops (three or more arguments) are kept in the store's wide index and found there without
// a splay. A cell's home slot comes from the code and the first three arguments only, so tops
// that differ in the code, a fourth argument or a masked property share a probe run and tell
// each other apart there: each lookup, through the reader, through top insertion of a built
// cell or through a probe of the arguments, must find the cell of its own top, in a bank with
// the restricted bit in its mask.
TEST_F(TermFixture, WideTopsSharingASlotAreToldApart) {
    TermBank* bank = TBAlloc(TermRestricted, m_sig);
    TermCell* a = Shared("a", bank);
    TermCell* b = Shared("b", bank);
    std::vector<TermCell*> third;
    for (int i = 0; i < 6; ++i) {
        third.push_back(Shared(("c" + std::to_string(i)).c_str(), bank));
    }
    TermCell* d0 = Shared("d0", bank);
    TermCell* d1 = Shared("d1", bank);
    long p = SigInsertId(m_sig, "p", 3, false);
    long q = SigInsertId(m_sig, "q", 3, false);
    long r = SigInsertId(m_sig, "r", 4, false);

    struct Top {
        long code;
        std::vector<TermCell*> args;
        TermProperties props;
    };

    std::vector<Top> tops;
    for (TermCell* c : third) {
        tops.push_back({p, {a, b, c}, TermShared});
        tops.push_back({p, {a, b, c}, TermShared | TermRestricted});  // a twin
        tops.push_back({q, {a, b, c}, TermShared});                   // another code
        tops.push_back({r, {a, b, c, d0}, TermShared});               // a fourth argument
        tops.push_back({r, {a, b, c, d1}, TermShared});
    }
    std::vector<TermCell*> cells(tops.size(), nullptr);
    std::mt19937 rng(5);
    for (int step = 0; step < 2000; ++step) {
        std::size_t k = rng() % tops.size();
        const Top& top = tops[k];
        TermCell* found = nullptr;
        switch (rng() % 3) {
            case 0:
                found = TBTermTopInsertArgs(
                    bank, top.code, static_cast<long>(top.args.size()), top.args.data(), top.props);
                break;
            case 1:
                found = ClassicTop(bank, top.code, top.args, top.props);
                break;
            default: {
                std::string text = SigFindName(m_sig, top.code) + std::string("(");
                for (std::size_t i = 0; i < top.args.size(); ++i) {
                    text +=
                        (i > 0 ? "," : "") + std::string(SigFindName(m_sig, top.args[i]->f_code));
                }
                found = top.props == TermShared ? Shared((text + ")").c_str(), bank) : nullptr;
                if (found == nullptr) {
                    continue;  // the reader makes no restricted tops
                }
            }
        }
        if (cells[k] == nullptr) {
            cells[k] = found;
        }
        ASSERT_EQ(found, cells[k]) << step;
        ASSERT_EQ(found->f_code, top.code) << step;
        ASSERT_EQ(TermCellGiveProps(found, TermRestricted), top.props & TermRestricted) << step;
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::unique(cells.begin(), cells.end()) - cells.begin(),
              static_cast<long>(tops.size()));
    EXPECT_EQ(bank->term_store.wide_count, tops.size());
    EXPECT_TRUE(TBCheckInvariants(bank));
    TBFree(bank);
}

// A cell that leaves the store leaves the wide index too: a cell swept or extracted that stayed
// in it would be found again after its block was given back (the sanitizer build sees the
// read) and fails the store's check. The same tops read afterwards are new cells.
TEST_F(TermFixture, WideCellsLeaveTheWideIndexWithTheStore) {
    std::vector<TermCell*> constants;
    for (const char* name : {"a", "b", "c0", "c1", "c2"}) {
        constants.push_back(Shared(name));
    }
    auto readAll = [&] {
        std::vector<TermCell*> cells;
        for (int round = 0; round < 3; ++round) {  // found below the root from the second on
            for (const char* text : {"p(a,b,c0)", "p(a,b,c1)", "p(a,b,c2)"}) {
                cells.push_back(Shared(text));
            }
        }
        return cells;
    };
    std::vector<TermCell*> first = readAll();
    ASSERT_EQ(m_bank->term_store.wide_count, 3U);
    EXPECT_EQ(first[0], first[3]);
    EXPECT_TRUE(TBCheckInvariants(m_bank));

    int saved_level = OutputLevel;
    OutputLevel = 0;
    for (TermCell* c : constants) {
        TBGCMarkTerm(m_bank, c);
    }
    EXPECT_EQ(TBGCSweep(m_bank), 3);
    OutputLevel = saved_level;
    EXPECT_EQ(m_bank->term_store.wide_count, 0U);
    EXPECT_TRUE(TBCheckInvariants(m_bank));
    long in_count = m_bank->in_count;
    std::vector<TermCell*> second = readAll();
    EXPECT_EQ(m_bank->in_count, in_count + 3);
    EXPECT_EQ(second[0], second[6]);
    EXPECT_TRUE(TBCheckInvariants(m_bank));

    // Extracted from below the root, where the table had found it.
    TermCell* middle = second[1];
    ASSERT_EQ(TermCellStoreFindWide(&m_bank->term_store,
                                    middle->f_code,
                                    3,
                                    middle->args,
                                    middle->properties,
                                    m_bank->prop_mask),
              middle);
    TermCell* extracted = TermCellStoreExtract(&m_bank->term_store, middle, m_bank->prop_mask);
    ASSERT_EQ(extracted, middle);
    EXPECT_EQ(m_bank->term_store.wide_count, 2U);
    EXPECT_EQ(TermCellStoreFindWide(
                  &m_bank->term_store, middle->f_code, 3, middle->args, middle->properties, 0),
              nullptr);
    EXPECT_TRUE(TBCheckInvariants(m_bank));
    TermCell* again = Shared("p(a,b,c1)");
    EXPECT_EQ(again->entry_no, in_count + 4);
    TermTopFree(extracted);
    EXPECT_TRUE(TBCheckInvariants(m_bank));
}

// A new top in an empty tree takes its own short path, which gets its block without a call
// where it can (a free list's head, the room left in the current chunk) and leaves the rest to
// the general allocation, and leaves the store's bookkeeping to a jump as well: the table backed
// at 16 cells, the trees split past two cells per tree. Enough tops of two arguments over distinct
// constants, most in trees of their own, pass through every one of these, with the free lists on
// and off; after a sweep, new tops take the blocks it gave back. Each new cell must be what top
// insertion of a built cell makes, and be found again.
class EmptyTreeInsertion : public termtool::lib::testing::FreeListsOn,
                           public ::testing::WithParamInterface<bool> {};

TEST_P(EmptyTreeInsertion, NewTopsAreSoundAndFoundThroughBucketSplits) {
    SizeClassCaching = GetParam();
    Signature* sig = SigAlloc();
    TermBank* bank = TBAlloc(0, sig);
    TermBank* classic = TBAlloc(0, sig);
    long f = SigInsertId(sig, "f", 2, false);
    std::vector<TermCell*> mine;
    std::vector<TermCell*> theirs;
    for (int i = 0; i < 300; ++i) {
        long c = SigInsertId(sig, ("c" + std::to_string(i)).c_str(), 0, false);
        mine.push_back(TBTermTopInsertArgs(bank, c, 0, nullptr, TermShared));
        theirs.push_back(ClassicTop(classic, c, {}, TermShared));
    }
    auto insertBoth = [&](long code, int i, int j) {
        TermCell* args[2] = {mine[i], mine[j]};
        TermCell* a = TBTermTopInsertArgs(bank, code, 2, args, TermShared);
        TermCell* b = ClassicTop(classic, code, {theirs[i], theirs[j]}, TermShared);
        EXPECT_EQ(a->entry_no, b->entry_no);
        EXPECT_EQ(a->properties, b->properties);
        EXPECT_EQ(a->weight, 6);
        EXPECT_TRUE(TBCellIsSound(bank, a));
        return a;
    };
    ASSERT_EQ(bank->term_store.split_bits, 0);
    std::vector<TermCell*> tops;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            tops.push_back(insertBoth(f, i, j));
        }
    }
    EXPECT_GT(bank->term_store.split_bits, 0);
    long in_count = bank->in_count;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            TermCell* args[2] = {mine[i], mine[j]};
            ASSERT_EQ(TBTermTopInsertArgs(bank, f, 2, args, TermShared), tops[i * 300 + j]);
        }
    }
    EXPECT_EQ(bank->in_count, in_count);
    EXPECT_TRUE(TBCheckInvariants(bank));

    // A sweep that keeps the constants gives the tops' blocks back; new tops take them.
    int saved_level = OutputLevel;
    OutputLevel = 0;
    for (int i = 0; i < 300; ++i) {
        TBGCMarkTerm(bank, mine[i]);
        TBGCMarkTerm(classic, theirs[i]);
    }
    EXPECT_EQ(TBGCSweep(bank), 300 * 300);
    EXPECT_EQ(TBGCSweep(classic), 300 * 300);
    OutputLevel = saved_level;
    long freed = MemFreeListLength(TermTopBlockSize(2));
    long g = SigInsertId(sig, "g", 2, false);
    for (int i = 0; i < 100; ++i) {
        insertBoth(g, i, 299 - i);
    }
    if (GetParam()) {
        EXPECT_EQ(MemFreeListLength(TermTopBlockSize(2)), freed - 2 * 100);  // both banks
    }
    EXPECT_EQ(bank->term_store.cell_count, 2 + 300 + 100);
    EXPECT_TRUE(TBCheckInvariants(bank));
    TBFree(bank);
    TBFree(classic);
    SigFree(sig);
}

INSTANTIATE_TEST_SUITE_P(FreeLists, EmptyTreeInsertion, ::testing::Bool());

// A constant of a code greater than every stored code goes in as its tree's root, above the
// whole old tree, without a lookup. Constants whose codes differ by the bucket count share a
// tree; after the smallest is found again, the root has all the others on its right, where a
// wrong link would lose them or break the order.
TEST(TermBankTopInsertNewConstant, NewCodesGoAboveEveryCellOfTheirTree) {
    Signature* sig = SigAlloc();
    TermBank* bank = TBAlloc(0, sig);
    auto code = [](long k) { return 7 + k * TermCellStoreBuckets; };
    std::vector<TermCell*> cells;
    for (long k = 0; k < 4; ++k) {
        cells.push_back(TBTermTopInsertArgs(bank, code(k), 0, nullptr, TermShared));
    }
    TermTree& tree = bank->term_store.trees[TermCellStoreTree(&bank->term_store, cells[0])];
    ASSERT_EQ(TBTermTopInsertArgs(bank, code(0), 0, nullptr, TermShared), cells[0]);
    ASSERT_EQ(tree, cells[0]);
    ASSERT_NE(cells[0]->right, nullptr);

    TermCell* fresh = TBTermTopInsertNewConstant(bank, code(4));
    EXPECT_EQ(tree, fresh);
    EXPECT_EQ(fresh->left, cells[0]);
    EXPECT_EQ(fresh->right, nullptr);
    EXPECT_EQ(fresh->entry_no, bank->in_count);
    EXPECT_TRUE(TBCellIsSound(bank, fresh));
    cells.push_back(fresh);
    cells.push_back(TBTermTopInsertNewConstant(bank, code(5) + 1));  // a tree of its own
    EXPECT_TRUE(TBCheckInvariants(bank));
    long in_count = bank->in_count;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(TBTermTopInsertArgs(bank, cells[k]->f_code, 0, nullptr, TermShared), cells[k])
            << k;
    }
    EXPECT_EQ(bank->in_count, in_count);
    EXPECT_EQ(bank->term_store.cell_count, 2 + 6);  // $true, $false

    // After a sweep has flipped the collector's state, a new constant carries the new state's
    // mark of an unmarked cell, or the next sweep would keep it for good.
    TBGCSweep(bank);
    TermCell* after_sweep = TBTermTopInsertNewConstant(bank, code(6));
    EXPECT_EQ(TermCellGiveProps(after_sweep, TermGCMark), bank->gc_state);
    EXPECT_EQ(TBGCSweep(bank), 1);
    EXPECT_TRUE(TBCheckInvariants(bank));
    TBFree(bank);
    SigFree(sig);
}

TEST(SignatureLookup, NamesAroundTheHeadLimitAndSharedPrefixes) {
    Signature* sig = SigAlloc();
    // Names of 6 to 10 bytes with common prefixes: up to 8 bytes a name is compared in the
    // symbol's head word, longer ones also with the rest of the symbol's name.
    std::string full = "abcdefghijklmn";
    std::vector<long> codes;
    for (std::size_t len = 6; len <= 10; ++len) {
        codes.push_back(SigInsertId(sig, full.substr(0, len).c_str(), 1, false));
    }
    std::string buffer = full + "XYZ";  // the lookup needs no terminating zero
    for (std::size_t len = 6; len <= 10; ++len) {
        SCOPED_TRACE(len);
        long code = codes[len - 6];
        EXPECT_EQ(SigFindFCode(sig, full.substr(0, len).c_str()), code);
        std::uint64_t hash = SigNameHash(buffer.data(), len);
        EXPECT_EQ(SigFindFCodeHashed(sig, buffer.data(), len, hash), code);
        EXPECT_EQ(sig->symbols[code].name_length, len);
        EXPECT_EQ(SigInsertId(sig, full.substr(0, len).c_str(), 1, false), code);
    }
    for (std::size_t len : {1u, 5u, 11u, 14u}) {
        EXPECT_EQ(SigFindFCodeHashed(sig, buffer.data(), len, SigNameHash(buffer.data(), len)), 0)
            << len;
    }
    // The empty name is a name like any other (its head is 0, as the unused symbol record's).
    EXPECT_EQ(SigFindFCodeHashed(sig, "", 0, SigNameHash("", 0)), 0);
    long empty = SigInsertId(sig, "", 0, false);
    EXPECT_GT(empty, 0);
    EXPECT_EQ(SigFindFCode(sig, ""), empty);
    // The same 8 bytes as a longer name's prefix, and names differing in the last byte.
    EXPECT_EQ(SigFindFCode(sig, "abcdefgX"), 0);
    EXPECT_EQ(SigFindFCode(sig, "abcdefghX"), 0);
    EXPECT_EQ(SigFindFCode(sig, "abcdefghiX"), 0);

    // Lookups under the hash of a stored name reach its slot: only the name comparison can
    // reject them (as it must for a real collision of the hashes).
    struct Probe {
        const char* text;
        const char* stored;
    } probes[] = {
        {"abcdefg", "abcdefgh"},        // shorter, both within a head
        {"abcdefgx", "abcdefgh"},       // same length, last byte differs
        {"abcdefghX", "abcdefghi"},     // same head, the byte after it differs
        {"abcdefgh", "abcdefghi"},      // a head-held length against a longer name
        {"abcdefghijk", "abcdefghij"},  // longer than the stored long name
        {"abcdefghiz", "abcdefghij"},   // both longer than a head, last byte differs
        {"ab", "abb"},                  // heads of 2 and 3 bytes hold the same bytes
    };

    SigInsertId(sig, "abb", 0, false);
    for (const Probe& p : probes) {
        std::string stored = p.stored;
        std::uint64_t hash = SigNameHash(stored.data(), stored.size());
        EXPECT_EQ(SigFindFCodeHashed(sig, p.text, std::strlen(p.text), hash), 0) << p.text;
        EXPECT_NE(SigFindFCodeHashed(sig, stored.data(), stored.size(), hash), 0) << p.stored;
    }
    SigFree(sig);
}

TEST(SignatureLookup, EveryNameIsFoundAfterTheTableGrows) {
    Signature* sig = SigAlloc();
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        names.push_back((i % 3 == 0 ? "a_rather_long_symbol_name_" : "s") + std::to_string(i));
        EXPECT_EQ(SigInsertId(sig, names.back().c_str(), i % 4, false), sig->symbol_count);
    }
    EXPECT_GE(sig->name_slots.size(), 2 * static_cast<std::size_t>(sig->symbol_count));
    for (int i = 0; i < 3000; ++i) {
        long code = SigFindFCode(sig, names[i].c_str());
        ASSERT_EQ(code, i + 3) << names[i];  // after $true and $false
        EXPECT_EQ(SigFindName(sig, code), names[i]);
    }
    EXPECT_EQ(SigFindFCode(sig, "$true"), 1);
    EXPECT_EQ(SigFindFCode(sig, "s3001"), 0);
    SigFree(sig);
}

TEST(SignatureLookup, MeasuredNamesEndAtTheirFirstZeroByte) {
    const std::vector<char> text = {'a', 'b', '\0', 'c', 'd'};
    SigNameKey key{};
    EXPECT_EQ(SigNameMeasure(text.data(), text.size(), &key), 2u);
    EXPECT_EQ(key.hash, SigNameHash("ab", 2));
    EXPECT_EQ(key.head, SigNameHead("ab", 2));
    EXPECT_EQ(SigNameMeasure("abcd", 3, &key), 3u);
    EXPECT_EQ(key.hash, SigNameHash("abc", 3));
    EXPECT_EQ(key.head, SigNameHead("abc", 3));
    EXPECT_EQ(SigNameMeasure("", 0, &key), 0u);
    EXPECT_EQ(key.hash, SigNameHash("", 0));
    EXPECT_EQ(key.head, 0u);
}

// Names are hashed and measured a word at a time: every length around the word and head
// sizes, with a zero byte at each place, from a buffer of exactly the name's size (the
// sanitizer build catches a load past its end).
TEST(SignatureLookup, WordwiseMeasureAndHashAtEveryLengthAndZeroPosition) {
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t zero = 0; zero <= length; ++zero) {  // `length`: no zero byte
            SCOPED_TRACE(::testing::Message() << "length " << length << " zero at " << zero);
            std::vector<char> text(length);
            for (std::size_t i = 0; i < length; ++i) {
                text[i] = static_cast<char>('A' + i);
            }
            if (zero < length) {
                text[zero] = '\0';
            }
            SigNameKey key{};
            ASSERT_EQ(SigNameMeasure(text.data(), length, &key), zero);
            EXPECT_EQ(key.hash, SigNameHash(text.data(), zero));
            EXPECT_EQ(key.head, SigNameHead(text.data(), zero));
            EXPECT_EQ(SigNameHashFromHead(text.data(), zero, key.head), key.hash);
        }
    }
}

// Names that differ in one byte anywhere, or are prefixes of each other, are different symbols,
// short ones held in their slots and long ones alike.
TEST(SignatureLookup, NamesDifferingInOneByteAtAnyPlace) {
    Signature* sig = SigAlloc();
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= 20; ++length) {
        std::string base(length, 'q');
        names.push_back(base);
        for (std::size_t i = 0; i < length; ++i) {
            std::string other = base;
            other[i] = 'r';
            names.push_back(other);
        }
    }
    for (const std::string& name : names) {
        ASSERT_EQ(SigFindFCode(sig, name.c_str()), 0) << name;
        SigInsertId(sig, name.c_str(), 0, false);
    }
    for (const std::string& name : names) {
        long code = SigFindFCode(sig, name.c_str());
        ASSERT_NE(code, 0) << name;
        EXPECT_EQ(SigFindName(sig, code), name);
        std::vector<char> exact(name.begin(), name.end());  // no terminating zero
        EXPECT_EQ(SigFindFCodeHashed(
                      sig, exact.data(), exact.size(), SigNameHash(exact.data(), exact.size())),
                  code)
            << name;
    }
    SigFree(sig);
}

// A symbol's record holds its name's length, first and last 8 bytes; a lookup compares the
// symbol's copy of the name only for the bytes between those (names of more than 16 bytes).
// For every length around the word sizes, the record matches its own name and no name that
// differs in one byte at any place, in the head, the tail or the bytes between; the names
// compared lie in blocks of exactly their length, so that a load past either end shows in the
// checking build.
TEST(SignatureLookup, SymbolRecordTellsNamesDifferingInOneByteApart) {
    Signature* sig = SigAlloc();
    for (std::size_t length = 1; length <= 40; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i) {
            name += static_cast<char>('a' + (i * 5 + length) % 26);
        }
        long code = SigInsertId(sig, name.c_str(), 0, false);
        const FuncCell& f = sig->symbols[code];
        std::vector<char> other(name.begin(), name.end());
        EXPECT_TRUE(SigSymbolHasName(f, other.data(), length, SigNameHead(other.data(), length)))
            << length;
        for (std::size_t i = 0; i < length; ++i) {
            other[i] = '#';
            EXPECT_FALSE(
                SigSymbolHasName(f, other.data(), length, SigNameHead(other.data(), length)))
                << length << " at " << i;
            other[i] = name[i];
        }
    }
    SigFree(sig);
}

// The name tables pick a name's home slot from the low bits of its hash and probe linearly:
// names that differ in one byte, wherever it is, must get different home slots about as often
// as random slots would, or such families of names (numbered names that differ in their last
// bytes above all) fill one run of slots and every lookup among them walks it. 26 names that
// differ at one place take about 26 of 1024 slots at random; a hash that lost the byte gives 1.
// Lookups rarely compare two different names (their hash tags differ first), so the word
// compares are checked on their own: names of every length that differ in one byte, at every
// place, are unequal; the names lie in blocks of exactly their length, so that a load past
// either end shows in the checking build.
TEST(SignatureLookup, WordCompareOfNamesDifferingInOneByte) {
    for (std::size_t length = 1; length <= 40; ++length) {
        std::vector<char> a(length);
        for (std::size_t i = 0; i < length; ++i) {
            a[i] = static_cast<char>('a' + (i * 5) % 26);
        }
        std::vector<char> b = a;
        EXPECT_TRUE(SigNamesEqual(a.data(), b.data(), length)) << length;
        if (length > 8) {
            EXPECT_TRUE(SigNamesEqualAfterHead(a.data(), b.data(), length)) << length;
        }
        for (std::size_t i = 0; i < length; ++i) {
            b[i] = '#';
            EXPECT_FALSE(SigNamesEqual(a.data(), b.data(), length)) << length << " at " << i;
            if (length > 8 && i >= 8) {
                EXPECT_FALSE(SigNamesEqualAfterHead(a.data(), b.data(), length))
                    << length << " at " << i;
            }
            b[i] = a[i];
        }
    }
}

TEST(SignatureLookup, NamesDifferingInOneByteGetSpreadHomeSlots) {
    for (std::size_t length = 1; length <= 24; ++length) {
        for (std::size_t place = 0; place < length; ++place) {
            std::string name(length, 'k');
            std::vector<std::uint64_t> homes;
            for (char c = 'a'; c <= 'z'; ++c) {
                name[place] = c;
                homes.push_back(SigNameHash(name.data(), length) & 1023);
            }
            std::sort(homes.begin(), homes.end());
            auto distinct = std::unique(homes.begin(), homes.end()) - homes.begin();
            EXPECT_GE(distinct, 20) << "length " << length << ", byte " << place;
        }
    }
}

// The same for the variable names of a bank and numbered symbol names as inputs have them:
// "X1".."X600" and "GENR_PVARR_100".."GENR_PVARR_699" each spread over a table of 2048 slots.
TEST(SignatureLookup, NumberedNamesGetSpreadHomeSlots) {
    for (const char* prefix : {"X", "c", "item_", "s__Quantity", "GENR_PVARR_"}) {
        std::vector<std::uint64_t> homes;
        for (int i = 100; i < 700; ++i) {
            std::string name = prefix + std::to_string(i);
            homes.push_back(SigNameHash(name.data(), name.size()) & 2047);
        }
        std::sort(homes.begin(), homes.end());
        auto distinct = std::unique(homes.begin(), homes.end()) - homes.begin();
        // 600 random slots of 2048 give about 525 distinct ones.
        EXPECT_GE(distinct, 450) << prefix;
    }
}

// The names of open symbols wait in the reader's name buffer: long names and deep nesting make
// it grow while earlier names are still needed.
// The reader finds the bank tree of a term of a known symbol before it reads the term's ")",
// and inserts the term there afterwards. Read while the store splits its trees, read again
// after, and nested (a term closing inside another one), every term is the one cell that the
// direct top insertion finds for the same top; a symbol met with a new arity takes the other
// path and is refused as before.
TEST_F(TermFixture, ReadTermsAreTheBanksCellsAcrossStoreSplits) {
    auto c = [](int i) { return "c" + std::to_string(i); };
    auto text = [&](int i, int j) { return "f(" + c(i) + "," + c(j) + ")"; };
    ASSERT_EQ(m_bank->term_store.split_bits, 0);
    std::vector<TermCell*> read;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            read.push_back(Shared(text(i, j).c_str()));
        }
    }
    ASSERT_GT(m_bank->term_store.split_bits, 0);
    long f = SigFindFCode(m_sig, "f");
    for (int i = 0; i < 300; i += 13) {
        for (int j = 0; j < 300; j += 7) {
            TermCell* args[2] = {Shared(c(i).c_str()), Shared(c(j).c_str())};
            EXPECT_EQ(TBTermTopInsertArgs(m_bank, f, 2, args, TermShared), read[i * 300 + j]);
            EXPECT_EQ(Shared(text(i, j).c_str()), read[i * 300 + j]);
            TermCell* nested = Shared(("g(" + text(i, j) + "," + text(j, i) + ")").c_str());
            EXPECT_EQ(nested->args[0], read[i * 300 + j]);
            EXPECT_EQ(nested->args[1], read[j * 300 + i]);
        }
    }
    EXPECT_TRUE(TBCheckInvariants(m_bank));
}

TEST_F(TermFixture, LongNamesOfOpenSymbolsSurviveTheNameBufferGrowing) {
    std::string outer(5000, 'o');
    std::string inner(70000, 'i');
    std::string text = outer + "(" + inner + "(" + outer + "(c)))";
    TermCell* t = Shared(text.c_str());
    EXPECT_EQ(Print(t), text);
    EXPECT_EQ(t->f_code, t->args[0]->args[0]->f_code);
    EXPECT_EQ(SigFindName(m_sig, t->args[0]->f_code), inner);
    TermCell* u = Unshared(text.c_str());
    EXPECT_EQ(Print(u), text);
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "s" + std::to_string(i) + std::string(200, 'x') + "(";
    }
    deep += "c" + std::string(300, ')');
    EXPECT_EQ(Print(Shared(deep.c_str())), deep);
}

// A symbol known before the reader meets it gets the property of the name's kind all the same.
TEST_F(TermFixture, KnownSymbolsGainTheirKindsProperty) {
    struct Case {
        const char* name;
        FunctionProperties bit;
    } cases[] = {
        {"\"obj\"", SymObject},
        {"42", SymInteger},
        {"$foo", SymInterpreted},
        {"'quoted'", 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long code = SigInsertId(m_sig, c.name, 0, false);
        ASSERT_EQ(SigGetFuncProps(m_sig, code), 0u);
        EXPECT_EQ(Shared(c.name)->f_code, code);
        EXPECT_EQ(SigGetFuncProps(m_sig, code), c.bit);
        long other =
            SigInsertId(m_sig, (std::string("p") + std::to_string(code)).c_str(), 1, false);
        std::string text = std::string(SigFindName(m_sig, other)) + "(" + c.name + ")";
        EXPECT_EQ(Unshared(text.c_str())->args[0]->f_code, code);
        EXPECT_EQ(SigGetFuncProps(m_sig, code), c.bit);
    }
}

// A name new when the reader meets it may be inserted by one of its own subterms before its
// argument list closes; both occurrences are one symbol.
TEST_F(TermFixture, SymbolFirstInsertedInsideItsOwnArguments) {
    long count = m_sig->symbol_count;
    TermCell* t = Shared("nest(nest(leaf))");
    EXPECT_EQ(m_sig->symbol_count, count + 2);
    EXPECT_EQ(t->f_code, t->args[0]->f_code);
    EXPECT_EQ(t->f_code, Code("nest"));
    TermCell* u = Unshared("wrap(wrap(wrap(X)))");
    EXPECT_EQ(u->f_code, u->args[0]->args[0]->f_code);
    EXPECT_EQ(Print(u), "wrap(wrap(wrap(X1)))");
    EXPECT_EQ(m_sig->symbol_count, count + 3);
}

// New symbols are numbered in the order their terms end (the codes reach the output), whether
// they are constants, inserted as soon as they are read, or symbols with arguments, inserted
// once these are read; known ones keep their codes.
TEST_F(TermFixture, NewSymbolsAreNumberedAsTheirTermsEnd) {
    long before = m_sig->symbol_count;
    long b = SigInsertId(m_sig, "b", 0, false);
    TermCell* t = Shared("f(g(a),b,h(g(c),d),e)");
    EXPECT_EQ(Code("a"), before + 2);
    EXPECT_EQ(Code("g"), before + 3);
    EXPECT_EQ(Code("b"), b);
    EXPECT_EQ(Code("c"), before + 4);
    EXPECT_EQ(Code("d"), before + 5);
    EXPECT_EQ(Code("h"), before + 6);
    EXPECT_EQ(Code("e"), before + 7);
    EXPECT_EQ(Code("f"), before + 8);
    EXPECT_EQ(t->f_code, Code("f"));
    EXPECT_EQ(Print(Unshared("k(f(g(a),b,h(g(c),d),e),z)")), "k(f(g(a),b,h(g(c),d),e),z)");
    EXPECT_EQ(Code("z"), before + 9);
    EXPECT_EQ(Code("k"), before + 10);
}

TEST(TermReaderClashes, NewKnownAndLongNamesAreReportedWithTheirPlace) {
    struct Case {
        const char* name;
        bool shared;
        const char* text;
        std::string err;
    } cases[] = {
        {"shared, inserted by its own argument",
         true,
         "f(f(a,b))",
         "Problem: f 1 != 2\nondrik: " + StringPos("f(f(a,b))", 1, 1) +
             "f used with arity 1, but registered with arity 2\n"},
        {"unshared, inserted by its own argument",
         false,
         "f(f(a,b))",
         "Problem: f 1 != 2\nondrik: " + StringPos("f(f(a,b))", 1, 1) +
             " f used with arity 1 but registered with arity 2\n"},
        {"shared, a name longer than the head word of its symbol",
         true,
         "g(a_long_function_name(a),a_long_function_name)",
         "Problem: a_long_function_name 0 != 1\nondrik: " +
             StringPos("g(a_long_function_name(a),a_long_function_name)", 1, 27) +
             "a_long_function_name used with arity 0, but registered with arity 1\n"},
        // Known when met: the name is not kept by the reader, the message takes it from the
        // signature, and the position is that of the second occurrence.
        {"shared, a known constant given arguments",
         true,
         "g(c,c(a))",
         "Problem: c 1 != 0\nondrik: " + StringPos("g(c,c(a))", 1, 5) +
             "c used with arity 1, but registered with arity 0\n"},
        {"unshared, a known symbol with another number of arguments",
         false,
         "g(h(a),h(a,b))",
         "Problem: h 2 != 1\nondrik: " + StringPos("g(h(a),h(a,b))", 1, 8) +
             " h used with arity 2 but registered with arity 1\n"},
        {"shared, a known symbol given no arguments",
         true,
         "g(h(a),h())",
         "Problem: h 0 != 1\nondrik: " + StringPos("g(h(a),h())", 1, 8) +
             "h used with arity 0, but registered with arity 1\n"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = RunChild([&c] {
            Signature* sig = SigAlloc();
            Scanner* in = CreateScanner(StreamTypeUserString, c.text, true, nullptr);
            if (c.shared) {
                TBTermParse(in, TBAlloc(0, sig));
            } else {
                TermParse(in, sig, VarBankAlloc());
            }
        });
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace term_test
