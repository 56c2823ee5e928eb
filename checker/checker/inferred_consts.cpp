// The inferred-constant table.
#include "checker/checker/inferred_consts.h"

#include <typeinfo>

#include "checker/repr/orders.h"

namespace checker::checker {

std::unique_ptr<base::MSortedExtList> gInferredConsts;

namespace {

// An item is a ConstDefObj; a search key is the term itself.
const repr::TrmObj& KeyTerm(base::MObject* o) {
    // The exact dynamic type decides, so either side of a comparison may be an entry or a bare
    // term. An entry must have its Term set before it is compared, because it is dereferenced
    // here.
    if (typeid(*o) == typeid(repr::ConstDefObj))
        return *static_cast<repr::ConstDefObj*>(o)->Term;
    return *static_cast<repr::TrmObj*>(o);
}

int CompareInferredConsts(base::MObject* item, base::MObject* key) {
    return repr::CompareTrm(KeyTerm(item), KeyTerm(key));
}

}  // namespace

void CreateInferredConsts() {
    gInferredConsts = std::make_unique<base::MSortedExtList>(100, CompareInferredConsts);
}

void DisposeInferredConsts() {
    gInferredConsts.reset();
}

int32_t SearchInferredConst(const repr::TrmObj& t) {
    int32_t pos = 0;
    // The search yields a position in the sorted order, not an entry number; index translates it
    // below.
    if (!gInferredConsts->Search(const_cast<repr::TrmObj*>(&t), pos))
        return -1;
    return gInferredConsts->index[pos];
}

repr::ConstDefObj& InferredConstAt(int32_t nr) {
    return *static_cast<repr::ConstDefObj*>(gInferredConsts->At(nr));
}

int32_t InferredConstCount() {
    return gInferredConsts->count;
}

int32_t InsertInferredConst(std::unique_ptr<repr::ConstDefObj> entry) {
    // Read before the append: with entries 0 to 6 present, count is 7 and the new entry becomes
    // number 7.
    const int32_t nr = gInferredConsts->count;
    repr::AppendOwned(*gInferredConsts, std::move(entry));
    return nr;
}

}  // namespace checker::checker
