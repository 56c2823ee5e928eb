// The adjective collection: sorted by CompareAttr, contradiction turns it into the empty
// inconsistent collection, and with sharing on the argument-less adjectives are taken from one
// table. The table is keyed by (number, value, pid), so that sharing never changes the pid
// that a writer shows for an occurrence.
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "checker/base/errors.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/orders.h"

namespace checker::repr {

bool AttrSharing = false;

namespace {

using SharedKey = std::tuple<int32_t, uint8_t, int32_t>;

// The table is never destroyed: a run that ends inside a pass (exit after an internal error)
// still holds types whose collections point to shared adjectives, and the static objects that
// own those types go after the table would. ReleaseEnvironment empties it.
std::map<SharedKey, std::unique_ptr<AttrObj>>& SharedTable() {
    static auto* table = new std::map<SharedKey, std::unique_ptr<AttrObj>>;
    return *table;
}

// With sharing on, the table's adjective in place of an argument-less one (which is freed
// unless it is that very adjective), or the given one entered into the table.
AttrObj* Shared(AttrObj* a) {
    if (!AttrSharing || a->args != nullptr)
        return a;
    auto& table = SharedTable();
    SharedKey key{a->nr, a->value, a->pid};
    auto it = table.find(key);
    if (it != table.end()) {
        if (it->second.get() != a)
            AttrDisposer()(a);
        return it->second.get();
    }
    if (!a->shared) {
        a->shared = true;
        table.emplace(key, std::unique_ptr<AttrObj>(a));
    }
    return a;
}

}  // namespace

void DisposeSharedAttrs() {
    SharedTable().clear();
}

int32_t SharedAttrCount() {
    return static_cast<int32_t>(SharedTable().size());
}

MAttrCollection::MAttrCollection(int32_t aLimit, int32_t aDelta)
    : base::MSortedCollection(aLimit, aDelta) {}

MAttrCollection::~MAttrCollection() {
    for (int32_t i = 0; i < count; ++i)
        FreeItem(items[i]);
    count = 0;
}

void MAttrCollection::Insert(std::unique_ptr<base::MObject>&& item) {
    Insert(OwnedAttr(static_cast<AttrObj*>(item.release())));
}

void MAttrCollection::Insert(OwnedAttr&& owned) {
    AttrObj* a = owned.release();
    if (!consistent) {
        AttrDisposer()(a);
        return;
    }
    int32_t pos = 0;
    if (!Search(a, pos)) {
        StoreAt(pos, Shared(a));
        QOV_DCHECK_INVARIANTS(MAttrCollection);
        return;
    }
    const bool stored = AttrAt(pos) == a;
    if (AttrAt(pos)->value != a->value)
        MarkInconsistent();
    if (!stored)
        AttrDisposer()(a);
}

void MAttrCollection::AtInsert(int32_t i, std::unique_ptr<base::MObject>&& item) {
    AtInsertAttr(i, OwnedAttr(static_cast<AttrObj*>(item.release())));
}

void MAttrCollection::AtInsertAttr(int32_t i, OwnedAttr&& a) {
    StoreAt(i, Shared(a.release()));
}

void MAttrCollection::FreeItem(base::MObject* item) {
    AttrDisposer()(static_cast<AttrObj*>(item));
}

int MAttrCollection::Compare(void* k1, void* k2) const {
    return CompareAttr(*static_cast<AttrObj*>(static_cast<base::MObject*>(k1)),
                       *static_cast<AttrObj*>(static_cast<base::MObject*>(k2)));
}

void MAttrCollection::MarkInconsistent() {
    for (int32_t i = 0; i < count; ++i)
        FreeItem(items[i]);
    count = 0;
    SetLimit(0);
    consistent = false;
    QOV_DCHECK_INVARIANTS(MAttrCollection);
}

AttrObj* MAttrCollection::FindAttr(int32_t nr, TrmList args) const {
    // A key adjective that borrows the arguments for the search.
    AttrObj key(1, nr, OwnedTrmList(args));
    int32_t pos = 0;
    bool found = Search(&key, pos);
    (void)key.args.release();
    return found ? AttrAt(pos) : nullptr;
}

void MAttrCollection::InsertAttr(int32_t nr, uint8_t value, OwnedTrmList args) {
    if (!consistent)
        return;
    Insert(OwnedAttr(new AttrObj(value, nr, std::move(args))));
}

void MAttrCollection::RenewAttrs() {
    for (int32_t i = 0; i < count; ++i) {
        AttrObj* a = AttrAt(i);
        if (a->pid > 0) {
            items[i] = new AttrObj(a->value, a->nr, CopyTrmList(a->args.get()));
            AttrDisposer()(a);
        }
    }
}

void MAttrCollection::EnlargeBy(const MAttrCollection& other) {
    if (!consistent)
        return;
    if (!other.consistent) {
        MarkInconsistent();
        return;
    }
    if (other.count == 0)
        return;
    // The copies are made first: under a loci substitution their order may differ from the
    // order of the originals, so they are sorted and merged as copies.
    std::vector<OwnedAttr> copies;
    copies.reserve(other.count);
    for (int32_t j = 0; j < other.count; ++j)
        copies.push_back(CopyAttr(*other.AttrAt(j)));
    std::stable_sort(copies.begin(), copies.end(), [](const OwnedAttr& x, const OwnedAttr& y) {
        return CompareAttr(*x, *y) < 0;
    });
    // A clash between two copies or between a copy and an adjective present makes the
    // collection inconsistent; it is found before anything changes.
    for (size_t j = 1; j < copies.size(); ++j) {
        if (CompareAttr(*copies[j - 1], *copies[j]) == 0 &&
            copies[j - 1]->value != copies[j]->value) {
            MarkInconsistent();
            return;
        }
    }
    // Of equal copies the first decides.
    copies.erase(std::unique(copies.begin(),
                             copies.end(),
                             [](const OwnedAttr& x, const OwnedAttr& y) {
                                 return CompareAttr(*x, *y) == 0;
                             }),
                 copies.end());
    for (const OwnedAttr& c : copies) {
        int32_t pos = 0;
        if (Search(c.get(), pos) && AttrAt(pos)->value != c->value) {
            MarkInconsistent();
            return;
        }
    }
    const int32_t capacity = count + other.count;
    auto** fresh = new base::MObject*[capacity];
    int32_t n = 0;
    int32_t i = 0;
    size_t j = 0;
    while (i < count || j < copies.size()) {
        if (j == copies.size()) {
            fresh[n++] = items[i++];
            continue;
        }
        int c = i < count ? CompareAttr(*AttrAt(i), *copies[j]) : 1;
        if (c < 0) {
            fresh[n++] = items[i++];
        } else if (c > 0) {
            fresh[n++] = Shared(copies[j++].release());
        } else {
            ++j;  // the adjective of this collection stays
        }
    }
    delete[] items;
    items = fresh;
    count = n;
    limit = capacity;
    QOV_DCHECK_INVARIANTS(MAttrCollection);
}

void MAttrCollection::checkInvariants() const {
    base::MSortedCollection::checkInvariants();
    QOV_INVARIANT(consistent || count == 0);
}

bool MAttrCollection::IsSubsetOf(const MAttrCollection& other, AttrTest test) const {
    if (count > other.count)
        return false;
    int32_t j = 0;
    for (int32_t i = 0; i < count; ++i) {
        const AttrObj& a = *AttrAt(i);
        const int32_t base = OriginalAttrNr(a);
        while (j < other.count && OriginalAttrNr(*other.AttrAt(j)) < base)
            ++j;
        bool met = false;
        for (int32_t k = j; k < other.count && OriginalAttrNr(*other.AttrAt(k)) == base; ++k) {
            if (test(*other.AttrAt(k), a)) {
                met = true;
                break;
            }
        }
        if (!met)
            return false;
    }
    return true;
}

bool MAttrCollection::IsEqualTo(const MAttrCollection& other, AttrTest test) const {
    if (count != other.count)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!test(*other.AttrAt(i), *AttrAt(i)))
            return false;
    }
    return true;
}

}  // namespace checker::repr
