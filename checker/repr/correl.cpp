// The global tables of the representation and their set-up and end.
#include "checker/repr/correl.h"

#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/factories.h"

namespace checker::repr {

// Holds the global tables that the representation code shares, and ties their lifetime to one
// InitCorrel and DoneCorrel pair. The cluster lists, definition lists and numeral types are owned
// here, while the loci, bound variable and scheme functor types are bare pointers whose owners
// must outlive their use. Functor clusters stay sorted by term, through a comparison that takes a
// cluster or a bare term.
std::unique_ptr<base::MExtList> RegClusters;
std::unique_ptr<MCondClList> CondClusters;
std::unique_ptr<base::MSortedExtList> FuncClusters;
std::unique_ptr<base::MList> LocPredDefs;
std::unique_ptr<base::MList> LocFuncDefs;
TypObj* LociTypes[kMaxLociCount + 1] = {};
std::vector<TypObj*> BoundVarTypes;

void PushBoundVarType(TypObj* type) {
    // The null filler takes index 0, so the first type pushed lands at index 1, the outermost
    // binding level. Pops leave the filler in place as long as each one matches a push.
    if (BoundVarTypes.empty())
        BoundVarTypes.push_back(nullptr);
    BoundVarTypes.push_back(type);
}

void PopBoundVarType() {
    BoundVarTypes.pop_back();
}
std::vector<TypObj*> SchemeFuncTypes;
OwnedTyp ZeroNumeralTyp;
OwnedTyp NumeralTyp;
TypObj* ItTyp = nullptr;

namespace {

// The term of a functor cluster, or a term given as the key of a search; null for a cluster
// without term (an erroneous registration).
const TrmObj* ClusterTerm(base::MObject* o) {
    if (o == nullptr)
        return nullptr;
    if (const auto* c = dynamic_cast<const FClusterObj*>(o))
        return c->term.get();
    // Whatever is not a cluster is taken for a term unchecked, so search keys must be TrmObj.
    return static_cast<const TrmObj*>(o);
}

// Functor clusters in the order of their terms; a cluster without term sorts first.
int CompareFuncClusters(base::MObject* item, base::MObject* key) {
    const TrmObj* a = ClusterTerm(item);
    const TrmObj* b = ClusterTerm(key);
    // A null a against a real b gives 0 - 1 = -1, and two nulls give 0.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    return CompareFuncTrmNr(*a, *b);
}

std::unique_ptr<ConstrObj> DummyConstr(base::ConstructorsKind kind) {
    switch (kind) {
        case base::coStructMode:
            return std::make_unique<StructConstrObj>(0, "");
        case base::coPredicate:
            return std::make_unique<ConstrObj>(kind, 0, "");
        case base::coAggregate: {
            auto c = std::make_unique<AggrConstrObj>(0, "");
            c->type = NewInCorTyp();
            return c;
        }
        default: {
            auto c = std::make_unique<ConstrTypObj>(kind, 0, "");
            c->type = NewInCorTyp();
            return c;
        }
    }
}

}  // namespace

void InitCorrel() {
    BoundLevel = 0;
    InCorrTrmList = std::make_unique<TrmElem>();
    InCorrTrmList->term = NewInCorTrm();
    for (int k = 0; k < kConstrKindCount; ++k) {
        ConstrTable[k] = std::make_unique<base::MCollection>(128, 128);
        // The dummy takes index 0, so real constructors count from 1 and number 0 still finds an
        // object.
        AppendOwned(*ConstrTable[k], DummyConstr(static_cast<base::ConstructorsKind>(k)));
    }
    RegClusters = std::make_unique<base::MExtList>(100);
    CondClusters = std::make_unique<MCondClList>(100);
    FuncClusters = std::make_unique<base::MSortedExtList>(100, CompareFuncClusters);
    LocPredDefs = std::make_unique<base::MList>(40);
    LocFuncDefs = std::make_unique<base::MList>(50);
}

void DoneCorrel() {
    for (auto& table : ConstrTable)
        table.reset();
    RegClusters.reset();
    CondClusters.reset();
    FuncClusters.reset();
    LocPredDefs.reset();
    LocFuncDefs.reset();
    ZeroNumeralTyp.reset();
    NumeralTyp.reset();
    // These are borrowed, so they are cleared and not deleted.
    for (auto*& t : LociTypes)
        t = nullptr;
    BoundVarTypes.clear();
    SchemeFuncTypes.clear();
    ItTyp = nullptr;
    // Must come last: objects freed above may hold the shared list, and DisposeTrmList recognises
    // it only while this pointer is set.
    InCorrTrmList.reset();
}

}  // namespace checker::repr
