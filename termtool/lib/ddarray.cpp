// DDArray: growable arrays of doubles, entry-wise sums and quantile selection.
#include "termtool/lib/ddarray.h"

#include <algorithm>

#include "termtool/lib/memory.h"

namespace termtool::lib {

DDArray* DDArrayAlloc(long size, long grow) {
    DDArray* array = SizeClassNew<DDArray>();
    array->length = size;
    array->step = grow;
    array->entries = entryBlockAllocZeroed<double>(size);  // all bits 0 is 0.0
    return array;
}

void DDArrayFree(DDArray* array) {
    entryArrayFree(array);
}

void DDArayEnlarge(DDArray* array, long index) {
    // A step that is not positive cannot enlarge the array by steps: it doubles instead.
    enlargeZeroed(array, index);
}

void DDArrayAdd(DDArray* target, DDArray* source, long n) {
    for (long i = 0; i < n; i++) {
        double sum = DDArrayElement(target, i) + DDArrayElement(source, i);
        DDArrayAssign(target, i, sum);
    }
}

void DDArrayDebugPrint(FILE* out, DDArray* array, long n) {
    for (long i = 0; i < n; i++) {
        std::fprintf(out, " %5.3f ", DDArrayElement(array, i));
        if (i % 10 == 9) {
            std::fprintf(out, "\n");
        }
    }
    std::fprintf(out, "\n");
}

double DDArraySelectPart(DDArray* array, long n, double part) {
    long r1 = static_cast<long>(static_cast<double>(n - 1) * part);
    long r2 = static_cast<long>(static_cast<double>(n - 1) * part + 0.5);
    std::printf("Rank1,2: %ld, %ld\n", r1, r2);

    double* a = array->entries;
    long lo = 0;
    long hi = n - 1;
    while (lo < hi) {
        long mid = lo + (hi - lo) / 2;
        double pivot = (a[lo] + a[mid] + a[hi]) / 3.0;
        // Keep the pivot within the three values so that rounding cannot put every entry of
        // the range on one side (which would stop the range from shrinking).
        pivot =
            std::clamp(pivot, std::min({a[lo], a[mid], a[hi]}), std::max({a[lo], a[mid], a[hi]}));
        // Three-way partition: [lo, lt) < pivot, [lt, i) == pivot, (gt, hi] > pivot.
        long lt = lo;
        long i = lo;
        long gt = hi;
        while (i <= gt) {
            if (a[i] < pivot) {
                std::swap(a[lt++], a[i++]);
            } else if (a[i] > pivot) {
                std::swap(a[i], a[gt--]);
            } else {
                i++;
            }
        }
        if (r1 < lt) {
            hi = lt - 1;
        } else if (r1 > gt) {
            lo = gt + 1;
        } else {
            break;  // rank r1 lies among entries equal to the pivot
        }
    }
    if (r1 == r2) {
        return a[r1];
    }
    double next = a[r1 + 1];
    for (long i = r1 + 2; i < n; i++) {
        next = std::min(next, a[i]);
    }
    return (a[r1] + next) / 2.0;
}

}  // namespace termtool::lib
