// The test environment of the representation: builders of terms, types, formulas and adjectives
// from a few calls, and an environment whose global tables (constructors, clusters, inferred
// constants, fixed variables) are filled directly by the test. One TestEnv per test: it sets the
// tables up and takes everything down again, so that each test starts from the same state.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "checker/base/errors.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/factories.h"
#include "checker/repr/proposition_obj.h"

namespace repr_test {

namespace cr = checker::repr;

/// A variable-like term ('A' locus, 'B' bound, 'C' constant, 'D' inferred constant, 'N' ...).
inline cr::OwnedTrm V(char kind, int32_t nr) {
    return cr::NewVarTrm(kind, nr);
}

/// A term list of the given terms (taken over), built through NewTrmList.
inline cr::OwnedTrmList Args() {
    return nullptr;
}

template <class... Rest>
cr::OwnedTrmList Args(cr::OwnedTrm first, Rest&&... rest) {
    return cr::NewTrmList(std::move(first), Args(std::forward<Rest>(rest)...));
}

/// A functor term 'K' nr (or another functor-like kind) of the given arguments.
template <class... T>
cr::OwnedTrm K(int32_t nr, T&&... args) {
    return cr::NewFuncTrmOfKind('K', nr, Args(std::forward<T>(args)...));
}

template <class... T>
cr::OwnedTrm FunOf(char kind, int32_t nr, T&&... args) {
    return cr::NewFuncTrmOfKind(kind, nr, Args(std::forward<T>(args)...));
}

/// A mode type 'M' nr with empty adjectives (or a structure type with kind 'G').
cr::OwnedTyp Mode(int32_t nr, cr::OwnedTrmList args = nullptr, char kind = 'M');
/// A type with the given lower adjectives, copied to its upper ones as well.
cr::OwnedTyp ModeWith(int32_t nr, cr::OwnedAttrColl lower, cr::OwnedTrmList args = nullptr);
/// An adjective (value 1 = as written).
cr::OwnedAttr Attr(int32_t nr, uint8_t value = 1, cr::OwnedTrmList args = nullptr, int32_t pid = 0);
/// A collection of argument-less adjectives given as signed numbers: 5 for attribute 5, -5
/// for its negation.
cr::OwnedAttrColl Attrs(std::initializer_list<int> attrs);
/// The adjectives of a collection as signed numbers.
std::vector<int> SignedAttrs(const cr::MAttrCollection& c);
/// n loci types, each the rqAny mode.
checker::base::MCollection AnyLoci(int32_t n);

/// A predicate formula 'R' nr.
template <class... T>
cr::OwnedFrm R(int32_t nr, T&&... args) {
    return cr::NewPredFrm('R', nr, Args(std::forward<T>(args)...));
}

/// Records the numbers of the errors reported while it lives (through ErrorHook) and puts the
/// hook back after. One at a time.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    std::vector<int> codes;

private:
    checker::base::ErrorHookProc m_saved;
};

/// Services of the Checker pass as the tests fill them.
class TestServices : public cr::CheckerServices {
public:
    std::vector<std::unique_ptr<cr::ConstDefObj>> inferred;
    std::vector<cr::FixedVarRec> fixedVars = std::vector<cr::FixedVarRec>(651);
    std::vector<std::unique_ptr<cr::PropositionObj>> labelled;  ///< index = label
    std::unique_ptr<checker::base::IntPairKeyCollection> theorems;
    std::unique_ptr<checker::base::IntPairKeyCollection> defTheorems;

    cr::ConstDefObj& InferredConst(int32_t nr) override { return *inferred.at(nr); }

    cr::FixedVarRec& FixedVar(int32_t nr) override { return fixedVars.at(nr); }

    cr::PropositionObj& LabelledProp(int32_t label) override { return *labelled.at(label); }

    checker::base::IntPairKeyCollection& Theorems() override { return *theorems; }

    checker::base::IntPairKeyCollection& DefTheorems() override { return *defTheorems; }
};

/// The environment of one test: InitCorrel with mode 1 as the rqAny mode and predicate 1 as the
/// equality (rqEqualsTo), the test services installed. The destructor takes it all down.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    /// A mode with the mother type and n argument types (each the rqAny mode); its number.
    int32_t AddMode(cr::OwnedTyp mother,
                    int32_t nargs = 0,
                    int32_t redef = 0,
                    uint8_t superfluous = 0);
    /// A structure mode with n argument types; its number.
    int32_t AddStruct(int32_t nargs = 0);
    int32_t AddAttr(int32_t nargs = 0, int32_t redef = 0, uint8_t superfluous = 0);
    int32_t AddFunctor(cr::OwnedTyp result,
                       int32_t nargs,
                       int32_t redef = 0,
                       uint8_t superfluous = 0);
    int32_t AddPred(int32_t nargs, int32_t redef = 0, uint8_t superfluous = 0);
    /// Fixed variable nr (a 'C' term) gets the type.
    void SetConst(int32_t nr, cr::OwnedTyp type);
    /// A conditional cluster; accepted at once unless pending.
    void AddCondCluster(cr::OwnedAttrColl antecedent,
                        cr::OwnedAttrColl consequent,
                        checker::base::MCollection&& loci,
                        cr::OwnedTyp type,
                        bool pending = false);
    /// A functor cluster.
    void AddFuncCluster(cr::OwnedAttrColl consequent,
                        checker::base::MCollection&& loci,
                        cr::OwnedTrm term,
                        cr::OwnedTyp type = nullptr);
    /// An inferred constant standing for the term; its number.
    int32_t AddInferredConst(cr::OwnedTrm term, cr::OwnedTyp type = nullptr);

    TestServices services;
};

}  // namespace repr_test
