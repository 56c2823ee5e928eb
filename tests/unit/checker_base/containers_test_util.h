// Test helpers for the containers: an item that counts live instances, so that tests see
// leaks and double disposals, and a compare function on its key.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/mobjects.h"

namespace containers_test {

/// An item with an integer key and a serial number; Live counts the instances alive.
struct Counted : checker::base::MObject {
    static inline int Live = 0;
    int32_t key;
    int32_t serial;

    explicit Counted(int32_t k, int32_t s = 0) : key(k), serial(s) { ++Live; }

    Counted(const Counted& o) : MObject(o), key(o.key), serial(o.serial) { ++Live; }

    ~Counted() override { --Live; }

    std::unique_ptr<checker::base::MObject> CopyObject() const override {
        return std::make_unique<Counted>(*this);
    }
};

/// A container's owning insert of an item the test keeps a pointer to, to look at it later.
inline std::unique_ptr<checker::base::MObject> Own(checker::base::MObject* item) {
    return std::unique_ptr<checker::base::MObject>(item);
}

/// Order of two Counted by key.
inline int CompareCounted(checker::base::MObject* a, checker::base::MObject* b) {
    int32_t x = static_cast<Counted*>(a)->key, y = static_cast<Counted*>(b)->key;
    return x < y ? -1 : (x > y ? 1 : 0);
}

inline int32_t KeyAt(const checker::base::MList& l, int32_t i) {
    return static_cast<Counted*>(l.items[i])->key;
}

}  // namespace containers_test
