// Three-way comparisons used by the containers.
#include "checker/base/compare.h"

#include <cstring>

namespace checker::base {

int CompareStrings(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    if (n > 0) {
        // memcmp compares as unsigned char, which is the order wanted.
        int c = std::memcmp(a.data(), b.data(), n);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace checker::base
