// FixedDArray: fixed-size arrays of longs.
#include "termtool/lib/fixed_darray.h"

#include <cstring>

#include "termtool/lib/memory.h"

namespace termtool::lib {

namespace {

std::size_t bytesOf(long length) {
    return static_cast<std::size_t>(length) * sizeof(long);
}

}  // namespace

FixedDArray* FixedDArrayAlloc(long size) {
    FixedDArray* array = SizeClassNew<FixedDArray>();
    array->length = size;
    array->entries = static_cast<long*>(SizeClassAlloc(bytesOf(size)));
    return array;
}

void FixedDArrayFree(FixedDArray* array) {
    if (array == nullptr) {
        return;
    }
    SizeClassFree(array->entries, bytesOf(array->length));
    SizeClassDelete(array);
}

FixedDArray* FixedDArrayCopy(const FixedDArray* array) {
    if (array == nullptr) {
        return nullptr;
    }
    FixedDArray* copy = FixedDArrayAlloc(array->length);
    std::memcpy(copy->entries, array->entries, bytesOf(array->length));
    return copy;
}

void FixedDArrayPrint(FILE* out, const FixedDArray* array) {
    std::fprintf(out, "# Size %ld:", array->length);
    for (long i = 0; i < array->length; i++) {
        std::fprintf(out, " %4ld", array->entries[i]);
    }
    std::fprintf(out, "\n");
}

}  // namespace termtool::lib
