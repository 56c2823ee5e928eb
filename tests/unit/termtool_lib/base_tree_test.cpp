// Splay trees against the standard containers (random operation sequences), their traversal
// orders, set operations and debug printers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "termtool/lib/num_tree.h"
#include "termtool/lib/obj_tree.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/str_tree.h"
#include "tests/support/file_text.h"

namespace termtool::lib {
namespace {

using tests::support::CaptureText;

// Only i_val is set, so the tests read these values back through i_val and no other member.
IntOrP longEntry(long v) {
    IntOrP e;
    e.i_val = v;
    return e;
}

// Each random test spreads these operations over a few thousand frequent keys, so hits and misses
// both occur often: with 3000 string keys, each one is drawn about 33 times.
constexpr int kRandomOps = 100000;

// Expects the in-order walk to give the cells of exactly `keys`, in their order, and then its
// end; releases the walk.
template <class Cell, class Keys>
void ExpectWalkGives(PStack* walk, Cell* (*next)(PStack*), const Keys& keys) {
    // Counts the cells matched so far, so a failure names the position in the walk as well as the
    // differing keys.
    long at = 0;
    for (const auto& key : keys) {
        Cell* cell = next(walk);
        if (cell == nullptr) {
            ADD_FAILURE() << "the walk ends after " << at << " cells";
            // Stops before the null cell is dereferenced; the check for the end and the release
            // below still run.
            break;
        }
        EXPECT_EQ(cell->key, key) << "cell " << at;
        ++at;
    }
    // Without this call a walk that gives surplus cells after the last expected key would pass.
    EXPECT_EQ(next(walk), nullptr);
    PStackRelease(walk);
}

// Runs the same random operations on the tree and on a std::map and compares every result. The map
// holds the value given at the first store, so a later store that overwrote a present key would
// show up in the find case.
TEST(BaseTree, StrTreeAgreesWithStdMap) {
    // The fixed seed gives the same operation sequence in every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    std::map<std::string, long> model;
    StrTreeCell* tree = nullptr;
    auto keyOf = [&rng] {
        char key[16];
        // Keys run from "k0" to "k2999", at most five characters and the terminator, which fits
        // the buffer.
        std::snprintf(key, sizeof key, "k%u", static_cast<unsigned>(rng() % 3000));
        return std::string(key);
    };
    for (int i = 0; i < kRandomOps; i++) {
        std::string key = keyOf();
        switch (rng() % 4) {
            case 0: {  // store: new keys only
                // A null result means the key was present and nothing was stored. emplace also
                // keeps the old value in that case, so both sides still agree on the first value.
                StrTreeCell* cell = StrTreeStore(tree, key.c_str(), longEntry(i), longEntry(-i));
                bool is_new = model.emplace(key, i).second;
                ASSERT_EQ(cell != nullptr, is_new);
                if (cell != nullptr) {
                    ASSERT_NE(cell->key, key.c_str());  // the tree keeps its own copy
                }
                break;
            }
            case 1: {  // find: splays the found key to the root
                StrTreeCell* cell = StrTreeFind(tree, key.c_str());
                auto it = model.find(key);
                ASSERT_EQ(cell != nullptr, it != model.end());
                if (cell != nullptr) {
                    ASSERT_EQ(cell->val1.i_val, it->second);
                    // The tree variable itself is updated by the call, so the caller must go on
                    // with the new root and not with an earlier copy of it.
                    ASSERT_EQ(tree, cell);
                }
                break;
            }
            case 2:
                // The erase is part of the comparison and must run exactly once per step; the
                // assertion evaluates each argument once.
                ASSERT_EQ(StrTreeDeleteEntry(tree, key.c_str()), model.erase(key) == 1);
                break;
            default: {
                // Unlike the deletion above, extraction hands the cell over to the caller. It must
                // come back without sons, or freeing it here would leave the caller holding links
                // into the tree.
                StrTreeCell* cell = StrTreeExtractEntry(tree, key.c_str());
                ASSERT_EQ(cell != nullptr, model.erase(key) == 1);
                if (cell != nullptr) {
                    ASSERT_EQ(cell->lson, nullptr);
                    ASSERT_EQ(cell->rson, nullptr);
                    ASSERT_STREQ(cell->key, key.c_str());
                    StrTreeCellFree(cell);
                }
            }
        }
        // A full walk visits up to 3000 cells, so it is made only at steps 0, 10000, up to 90000
        // and after the last one, 99999.
        if (i % 10000 == 0 || i == kRandomOps - 1) {
            PStack* walk = StrTreeTraverseInit(tree);
            auto it = model.begin();
            while (StrTreeCell* cell = StrTreeTraverseNext(walk)) {
                ASSERT_NE(it, model.end());
                ASSERT_EQ(std::string(cell->key), it->first);
                ++it;
            }
            // The checks inside the loop catch surplus or misplaced cells; this one catches a walk
            // that ends too early.
            ASSERT_EQ(it, model.end());
            PStackRelease(walk);
        }
    }
    StrTreeFree(tree);
}

TEST(BaseTree, NumTreeAgreesWithStdMap) {
    std::mt19937_64 rng(777);
    std::map<long, long> model;
    NumTreeCell* tree = nullptr;
    // Small keys collide often; some of very different magnitude test the signed order.
    auto keyOf = [&rng]() -> long {
        // One draw in eight is any 64-bit value, one is plus or minus 2^62, and six lie in the
        // small range. The distance from -2^62 to 2^62 is 2^63, which does not fit a signed 64-bit
        // long, so a comparison by subtraction would give a wrong order.
        switch (rng() % 8) {
            case 0:
                return static_cast<long>(rng());  // any 64-bit value, negative ones included
            case 1:
                return (rng() % 2 == 0 ? -1L : 1L) << 62;
            default:
                // The remainder 0 gives -1000 and 1999 gives 999.
                return static_cast<long>(rng() % 2000) - 1000;
        }
    };
    for (int i = 0; i < kRandomOps; i++) {
        long key = keyOf();
        switch (rng() % 5) {
            case 0:
            case 1:
                // Here the store reports only whether the key was new, with no cell to inspect.
                ASSERT_EQ(NumTreeStore(tree, key, longEntry(i), longEntry(0)),
                          model.emplace(key, i).second);
                break;
            case 2: {
                NumTreeCell* cell = NumTreeFind(tree, key);
                auto it = model.find(key);
                ASSERT_EQ(cell != nullptr, it != model.end());
                if (cell != nullptr) {
                    ASSERT_EQ(cell->val1.i_val, it->second);
                }
                break;
            }
            case 3:
                ASSERT_EQ(NumTreeDeleteEntry(tree, key), model.erase(key) == 1);
                break;
            default: {
                // The limited walk yields exactly the keys >= limit, ascending.
                PStack* walk = NumTreeLimitedTraverseInit(tree, key);
                // lower_bound gives the first key not below the limit, which is where the walk
                // must start even when the limit itself is not in the tree.
                auto it = model.lower_bound(key);
                int checked = 0;
                while (NumTreeCell* cell = NumTreeTraverseNext(walk)) {
                    ASSERT_NE(it, model.end());
                    ASSERT_EQ(cell->key, it->first);
                    ++it;
                    // The tree holds many hundreds of keys and every fifth step makes such a walk,
                    // so 50 cells are checked at most. The rest of the walk is abandoned and its
                    // stack released below.
                    if (++checked == 50) {
                        break;
                    }
                }
                // Fewer than 50 cells means the walk ended by itself, so the map must be at its
                // end too. After a cut at 50 nothing is known about the end.
                if (checked < 50) {
                    ASSERT_EQ(it, model.end());
                }
                PStackRelease(walk);
            }
        }
        if (i % 20000 == 0) {
            ASSERT_EQ(NumTreeNodes(tree), static_cast<long>(model.size()));
            NumTreeCell* max = NumTreeMaxNode(tree);
            // An empty tree has no maximum, so null is expected exactly when the map is empty.
            ASSERT_EQ(max == nullptr, model.empty());
            if (max != nullptr) {
                ASSERT_EQ(max->key, model.rbegin()->first);
            }
        }
    }
    ExpectWalkGives(NumTreeTraverseInit(tree), NumTreeTraverseNext, std::views::keys(model));
    NumTreeFree(tree);
}

TEST(BaseTree, PTreeAgreesWithStdSet) {
    std::mt19937 rng(4242);
    // Only the addresses of the elements serve as keys; their contents play no part.
    static char objects[5000];
    std::set<void*> model;
    PTreeCell* tree = nullptr;
    for (int i = 0; i < kRandomOps; i++) {
        void* key = &objects[rng() % 5000];
        switch (rng() % 5) {
            case 0:
            case 1:
                ASSERT_EQ(PTreeStore(tree, key), model.insert(key).second);
                break;
            case 2:
                ASSERT_EQ(PTreeFind(tree, key) != nullptr, model.count(key) == 1);
                break;
            case 3: {
                // The binary search leaves the shape alone.
                PTreeCell* root = tree;
                ASSERT_EQ(PTreeFindBinary(tree, key) != nullptr, model.count(key) == 1);
                ASSERT_EQ(tree, root);
                break;
            }
            default:
                // Extraction returns the key itself and null for a miss, so the map's erase count
                // is turned into the same form.
                ASSERT_EQ(PTreeExtractKey(tree, key), model.erase(key) == 1 ? key : nullptr);
        }
    }
    ASSERT_EQ(PTreeNodes(tree), static_cast<long>(model.size()));
    // This relies on the tree and std::set ordering pointers alike.
    ExpectWalkGives(PTreeTraverseInit(tree), PTreeTraverseNext, model);
    PTreeFree(tree);
}

// Keys 1..7 of a fixed array, as pointers.
char slots[8];

// Elements of one array have rising addresses, so P(1) < P(2) and so on up to P(7), and the
// expected orders can be written with small numbers.
void* P(int i) {
    return &slots[i];
}

// Collects the keys into a set, so that trees can be compared by content: splaying gives equal key
// sets different shapes.
std::set<void*> keysOf(PTreeCell* tree) {
    std::set<void*> keys;
    PStack* walk = PTreeTraverseInit(tree);
    while (PTreeCell* cell = PTreeTraverseNext(walk)) {
        keys.insert(cell->key);
    }
    PStackRelease(walk);
    return keys;
}

// Stores the keys in the given order, which affects the shape but not the contents. The caller
// owns the tree and must free it or pass it to a call that consumes it.
PTreeCell* treeOf(std::initializer_list<int> keys) {
    PTreeCell* tree = nullptr;
    for (int k : keys) {
        PTreeStore(tree, P(k));
    }
    return tree;
}

TEST(BaseTree, PTreeToPStackVisitsCellThenRightThenLeft) {
    // The balanced tree 4(2(1,3),6(5,7)) built by hand, so that its shape is known.
    PTreeCell* cells[8];
    for (int i = 1; i <= 7; i++) {
        // The leaves 1, 3, 5 and 7 are never linked below, so their sons must already be null in a
        // fresh cell.
        cells[i] = PTreeCellAllocEmpty();
        cells[i]->key = P(i);
    }
    auto link = [&cells](int parent, int left, int right) {
        cells[parent]->lson = cells[left];
        cells[parent]->rson = cells[right];
    };
    link(4, 2, 6);
    link(2, 1, 3);
    link(6, 5, 7);
    PStack* stack = PStackNew();
    EXPECT_EQ(PTreeToPStack(stack, cells[4]), 7);
    std::vector<void*> order;
    for (long i = 0; i < PStackDepth(stack); i++) {
        order.push_back(PStackElementP(stack, i));
    }
    // The whole right subtree comes before the left one: 4, then 6 with 7 and 5, then 2 with 3 and
    // 1.
    EXPECT_EQ(order, (std::vector<void*>{P(4), P(6), P(7), P(5), P(2), P(3), P(1)}));
    // The debug printer walks the same order, ten keys per line.
    std::string expected = "\n#";
    // Addresses change from run to run, so the expected text is built from the same pointers.
    // Seven keys fit on one line, hence a single "#".
    for (int k : {4, 6, 7, 5, 2, 3, 1}) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %7p", P(k));
        expected += buf;
    }
    expected += "\n";
    long printed = 0;
    EXPECT_EQ(CaptureText([&](FILE* out) { printed = PTreeDebugPrint(out, cells[4]); }), expected);
    EXPECT_EQ(printed, 7);
    // Back into a tree: all 7 are new the first time, none the second.
    PTreeCell* copy = nullptr;
    // The conversion only reads the stack; the second call depends on the seven pointers still
    // being there.
    EXPECT_EQ(PStackToPTree(copy, stack), 7);
    EXPECT_EQ(PStackToPTree(copy, stack), 0);
    EXPECT_EQ(keysOf(copy), keysOf(cells[4]));
    PStackRelease(stack);
    PTreeFree(copy);
    PTreeFree(cells[4]);
}

TEST(BaseTree, PTreeSetOperations) {
    // Merge consumes `other`; true only when a key was new.
    PTreeCell* a = treeOf({1, 2, 3});
    PTreeCell* same = treeOf({3, 2, 1});
    EXPECT_FALSE(PTreeMerge(a, same));
    EXPECT_EQ(same, nullptr);
    EXPECT_EQ(keysOf(a), (std::set<void*>{P(1), P(2), P(3)}));
    PTreeCell* more = treeOf({3, 4});
    EXPECT_TRUE(PTreeMerge(a, more));
    EXPECT_EQ(keysOf(a), (std::set<void*>{P(1), P(2), P(3), P(4)}));

    // InsertTree leaves `other` alone.
    PTreeCell* b = treeOf({4, 5, 6});
    PTreeCell* c = nullptr;
    PTreeInsertTree(c, b);
    PTreeInsertTree(c, a);
    EXPECT_EQ(keysOf(c), (std::set<void*>{P(1), P(2), P(3), P(4), P(5), P(6)}));
    EXPECT_EQ(keysOf(b), (std::set<void*>{P(4), P(5), P(6)}));

    // Intersection makes a new tree; SharedElement finds a common key or none.
    PTreeCell* i = PTreeIntersection(a, b);
    EXPECT_EQ(keysOf(i), (std::set<void*>{P(4)}));
    // 4 is the only common key, so the result does not depend on which shared key the search meets
    // first.
    EXPECT_EQ(PTreeSharedElement(a, b), P(4));
    PTreeCell* d = treeOf({7});
    EXPECT_EQ(PTreeSharedElement(a, d), nullptr);

    // DestrIntersection keeps the common keys and counts the dropped ones.
    PTreeCell* e = PTreeCopy(c);
    // e starts as 1 to 6 and a holds 1 to 4.
    EXPECT_EQ(PTreeDestrIntersection(e, a), 2);  // 5 and 6 dropped
    EXPECT_EQ(keysOf(e), keysOf(a));
    PTreeCell* empty = nullptr;
    EXPECT_EQ(PTreeDestrIntersection(e, empty), 4);  // empty other empties root
    EXPECT_EQ(e, nullptr);

    // Root extraction until empty; extracting the only cell leaves an empty tree.
    PTreeCell* f = treeOf({2});
    EXPECT_EQ(PTreeExtractRootKey(f), P(2));
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(PTreeExtractRootKey(f), nullptr);
    EXPECT_FALSE(PTreeDeleteEntry(f, P(2)));
    EXPECT_EQ(PTreeFind(f, P(2)), nullptr);  // empty tree: none, nothing allocated

    // The trees same, more, e and f are already null at this point: the first two were consumed by
    // merges, the others emptied.
    for (PTreeCell* t : {a, b, c, i, d}) {
        PTreeFree(t);
    }
}

TEST(BaseTree, NumTreeEdgeCasesAndDebugPrint) {
    NumTreeCell* tree = nullptr;
    EXPECT_EQ(NumTreeFind(tree, 1), nullptr);
    EXPECT_EQ(NumTreeMaxNode(tree), nullptr);
    EXPECT_EQ(NumTreeNodes(tree), 0);
    const long big = 1L << 62;
    EXPECT_TRUE(NumTreeStore(tree, big, longEntry(1), longEntry(2)));
    EXPECT_TRUE(NumTreeStore(tree, -big, longEntry(3), longEntry(4)));
    EXPECT_TRUE(NumTreeStore(tree, 0, longEntry(5), longEntry(6)));
    EXPECT_FALSE(NumTreeStore(tree, 0, longEntry(7), longEntry(8)));  // present: unchanged
    EXPECT_EQ(NumTreeFind(tree, 0)->val1.i_val, 5);
    EXPECT_EQ(NumTreeMaxNode(tree)->key, big);

    // Limit above all keys: nothing; limit equal to a key: that key first.
    PStack* walk = NumTreeLimitedTraverseInit(tree, big + 1);
    EXPECT_EQ(NumTreeTraverseNext(walk), nullptr);
    PStackRelease(walk);
    walk = NumTreeLimitedTraverseInit(tree, 0);
    EXPECT_EQ(NumTreeTraverseNext(walk)->key, 0);
    EXPECT_EQ(NumTreeTraverseNext(walk)->key, big);
    EXPECT_EQ(NumTreeTraverseNext(walk), nullptr);
    PStackRelease(walk);

    // The root is 0 after the find: print its shape, keys only and in full.
    ASSERT_EQ(tree->key, 0);
    // With 0 at the root, the smaller and the larger key must each be a son, which fixes the
    // printed shape.
    ASSERT_NE(tree->lson, nullptr);
    ASSERT_NE(tree->rson, nullptr);
    long size = 0;
    std::string keys = CaptureText([&](FILE* out) { size = NumTreeDebugPrint(out, tree, true); });
    EXPECT_EQ(size, 3);
    const std::string small = std::to_string(-big);
    const std::string large = std::to_string(big);
    // The printer gives the cell, then its left and then its right subtree, indented by four
    // spaces per level, so the root stands first and not in key order.
    EXPECT_EQ(keys, "0\n    " + small + "\n    " + large + "\nTree size: 3\n");

    NumTreeCell* only = nullptr;
    NumTreeStore(only, 9, longEntry(1), longEntry(2));
    NumTreeStore(only, 4, longEntry(3), longEntry(4));  // 4 becomes the root, 9 its rson
    std::string full = CaptureText([&](FILE* out) { NumTreeDebugPrint(out, only, false); });
    char expected[512];
    // The text of a null %p depends on the C library, so the expected string is formatted with the
    // same conversion. The missing left son of 4 prints as "[]", while the leaf 9 prints nothing
    // for its two. This must be done before 9 is extracted, since it reads only->rson.
    std::snprintf(expected,
                  sizeof expected,
                  "4\n Val1: 3  Val2: 4\n lson: %p  rson: %p\n    []\n    9\n     Val1: 1  Val2: "
                  "2\n     lson: %p  rson: %p\nTree size: 2\n",
                  static_cast<void*>(nullptr),
                  static_cast<void*>(only->rson),
                  static_cast<void*>(nullptr),
                  static_cast<void*>(nullptr));
    EXPECT_EQ(full, expected);

    NumTreeCell* one = NumTreeExtractEntry(only, 9);
    ASSERT_NE(one, nullptr);
    NumTreeCellFree(one);
    EXPECT_TRUE(NumTreeDeleteEntry(only, 4));
    EXPECT_EQ(only, nullptr);  // extracting the last cell leaves an empty tree
    NumTreeFree(tree);
}

TEST(BaseTree, StrTreeEdgeCases) {
    StrTreeCell* tree = nullptr;
    EXPECT_EQ(StrTreeFind(tree, "x"), nullptr);
    ASSERT_NE(StrTreeStore(tree, "b", longEntry(1), longEntry(0)), nullptr);
    EXPECT_EQ(StrTreeStore(tree, "b", longEntry(2), longEntry(0)), nullptr);  // present
    EXPECT_EQ(StrTreeFind(tree, "b")->val1.i_val, 1);
    // Byte-wise order: "B" < "a" < "b" < "ba".
    for (const char* k : {"ba", "a", "B"}) {
        StrTreeStore(tree, k, longEntry(0), longEntry(0));
    }
    std::vector<std::string> order;
    PStack* walk = StrTreeTraverseInit(tree);
    while (StrTreeCell* cell = StrTreeTraverseNext(walk)) {
        order.emplace_back(cell->key);
    }
    PStackRelease(walk);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "a", "b", "ba"}));
    // A miss splays a neighbour of the key to the root.
    EXPECT_EQ(StrTreeFind(tree, "aa"), nullptr);
    // "aa" lies between "a" and "b", and either neighbour may end up at the root, so both are
    // accepted.
    EXPECT_TRUE(std::strcmp(tree->key, "a") == 0 || std::strcmp(tree->key, "b") == 0);
    StrTreeFree(tree);
}

// Compares the objects behind the keys as C strings; the trees below see two buffers with the same
// text as one key.
int compareStrings(const void* a, const void* b) {
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

TEST(BaseTree, ObjectTreeUsesTheGivenComparison) {
    // Distinct buffers with equal contents compare equal.
    char one[] = "one";
    char one_again[] = "one";
    char two[] = "two";
    char three[] = "three";
    PTreeCell* tree = nullptr;
    // Null means the object was stored; a present equal object is returned instead, and the new
    // one stays out of the tree.
    EXPECT_EQ(PTreeObjStore(tree, one, compareStrings), nullptr);
    EXPECT_EQ(PTreeObjStore(tree, two, compareStrings), nullptr);
    EXPECT_EQ(PTreeObjStore(tree, one_again, compareStrings), one);  // the present object
    EXPECT_EQ(PTreeObjFind(tree, one_again, compareStrings)->key, one);
    PTreeCell* root = tree;
    EXPECT_EQ(PTreeObjFindBinary(tree, two, compareStrings)->key, two);
    EXPECT_EQ(tree, root);
    EXPECT_EQ(PTreeObjFind(tree, three, compareStrings), nullptr);

    PTreeCell* other = nullptr;
    PTreeObjStore(other, three, compareStrings);
    PTreeObjStore(other, one_again, compareStrings);
    // The tree holds one and two, the other three and one_again: four cells, of which one pair is
    // equal, so three remain.
    PTreeObjMerge(tree, other, compareStrings);  // one_again's cell is released
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(PTreeNodes(tree), 3);
    // The address of one, not of one_again, shows that the merge kept the object that was there
    // first.
    EXPECT_EQ(PTreeObjExtractObject(tree, one_again, compareStrings), one);
    EXPECT_EQ(PTreeObjExtractObject(tree, one_again, compareStrings), nullptr);
    // Any equal string works as a search key, here a literal that was never stored.
    PTreeCell* cell = PTreeObjExtractEntry(tree, "two", compareStrings);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->key, two);
    // The caller owns the extracted cell, but its key is a local array, which the release of the
    // cell must leave alone.
    PTreeCellFree(cell);
    EXPECT_EQ(PTreeObjExtractRootObject(tree, compareStrings), three);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(PTreeObjExtractRootObject(tree, compareStrings), nullptr);
}

TEST(BaseTree, PCmpFunOrdersPointerValues) {
    char a[2] = {0, 0};
    EXPECT_EQ(PCmpFun(&a[0], &a[1]), -1);
    EXPECT_EQ(PCmpFun(&a[1], &a[0]), 1);
    EXPECT_EQ(PCmpFun(&a[1], &a[1]), 0);
    // Unsigned order: an address with the top bit set is the largest.
    EXPECT_EQ(PCmpFun(reinterpret_cast<void*>(~0UL), &a[0]), 1);
}

}  // namespace
}  // namespace termtool::lib
