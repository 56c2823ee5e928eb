// The test environment of the representation.
#include "tests/unit/checker_repr/repr_fixture.h"

#include "checker/base/constructor_kinds.h"
#include "checker/base/requirements.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"

namespace repr_test {

using checker::base::ConstructorsKind;

// Builds types, adjectives and loci for the tests, captures reported errors, and sets up and
// clears the global tables of the representation. The TestEnv constructor creates the tables and
// installs its services; the Add methods then append constructors and clusters, and a
// constructor's number is its index in the table of its kind. Because the tables, flags and hooks
// are global, the destructor has to undo everything, or one test would leak into the next.
cr::OwnedTyp Mode(int32_t nr, cr::OwnedTrmList args, char kind) {
    return std::make_unique<cr::TypObj>(
        kind, cr::NewEmptyAttrColl(), cr::NewEmptyAttrColl(), nr, std::move(args));
}

cr::OwnedTyp ModeWith(int32_t nr, cr::OwnedAttrColl lower, cr::OwnedTrmList args) {
    // The copy has to be taken before lower is moved into the type below. The type then owns two
    // separate collections, so rounding up one leaves the other as it was.
    cr::OwnedAttrColl upper = cr::CopyAttrColl(*lower);
    return std::make_unique<cr::TypObj>(
        'M', std::move(lower), std::move(upper), nr, std::move(args));
}

cr::OwnedAttr Attr(int32_t nr, uint8_t value, cr::OwnedTrmList args, int32_t pid) {
    return cr::OwnedAttr(new cr::AttrObj(value, nr, std::move(args), pid));
}

cr::OwnedAttrColl Attrs(std::initializer_list<int> attrs) {
    cr::OwnedAttrColl c = cr::NewEmptyAttrColl();
    // The sign becomes the value and the magnitude the number: -5 is attribute 5 with value 0, and
    // 5 is the same attribute with value 1.
    for (int a : attrs)
        c->Insert(Attr(a < 0 ? -a : a, a < 0 ? 0 : 1));
    return c;
}

std::vector<int> SignedAttrs(const cr::MAttrCollection& c) {
    std::vector<int> out;
    // The result follows the order of the collection, which need not be the order in which the
    // adjectives were given to Attrs.
    for (int32_t i = 0; i < c.count; ++i)
        out.push_back(c.AttrAt(i)->value ? c.AttrAt(i)->nr : -c.AttrAt(i)->nr);
    return out;
}

checker::base::MCollection AnyLoci(int32_t n) {
    checker::base::MCollection loci(0, 4);
    // Each locus gets a type object of its own, since the collection takes ownership of what is
    // appended.
    for (int32_t i = 0; i < n; ++i)
        cr::AppendOwned(loci, Mode(1));
    return loci;
}

namespace {

// Record is a free function without a context argument, so it finds the living recorder through
// this pointer.
ErrorRecorder* recorder = nullptr;

void Record(checker::base::Position, int code) {
    recorder->codes.push_back(code);
}

}  // namespace

ErrorRecorder::ErrorRecorder() : m_saved(checker::base::ErrorHook) {
    // The pointer is set before the hook is installed and cleared only after the hook is put back,
    // so Record does not run without a recorder. The destructor clears it to null and not to an
    // earlier recorder, hence one at a time.
    recorder = this;
    checker::base::ErrorHook = Record;
}

ErrorRecorder::~ErrorRecorder() {
    checker::base::ErrorHook = m_saved;
    recorder = nullptr;
}

namespace {

void AddArgTypes(cr::ConstrObj& c, int32_t nargs) {
    for (int32_t i = 0; i < nargs; ++i)
        cr::AppendOwned(c.argTypes, Mode(1));
}

int32_t Append(ConstructorsKind kind, std::unique_ptr<cr::ConstrObj> c) {
    // The count before appending is the index the constructor will get. The number is kept in a
    // local because c is empty after the move.
    c->nr = cr::ConstrTable[kind]->count;
    const int32_t nr = c->nr;
    cr::AppendOwned(*cr::ConstrTable[kind], std::move(c));
    return nr;
}

}  // namespace

TestEnv::TestEnv() {
    // The tables must exist before AddMode and AddPred append to them at the end of this
    // constructor.
    cr::InitCorrel();
    checker::base::InitReqInfo();
    // Both requirements are set to 1 ahead of time. This holds only because the mode and the
    // predicate added below are the first of their kinds, so nothing may be added before them.
    checker::base::ReqValue[checker::base::rqAny] = 1;
    checker::base::ReqValue[checker::base::rqEqualsTo] = 1;
    cr::InstallCheckerServices(&services);
    services.theorems = std::make_unique<checker::base::IntPairKeyCollection>(100, 16);
    services.defTheorems = std::make_unique<checker::base::IntPairKeyCollection>(100, 16);
    // Mode 1, the rqAny mode, and predicate 1, the equality.
    AddMode(Mode(1));
    AddPred(2);
}

// The body runs before the members are destroyed, so the global services pointer is already null
// when the services object goes away.
TestEnv::~TestEnv() {
    cr::DisposeTrmTypCache();
    // The flags and BoundLevel are plain globals that a test may change; they return to their
    // starting values here.
    cr::gCalcLociTypes = false;
    cr::DisposeLociTable();
    cr::StopLociSubstitution();
    cr::DoneCorrel();
    cr::AttrSharing = false;
    cr::DisposeSharedAttrs();
    cr::InstallCheckerServices(nullptr);
    cr::BoundLevel = 0;
    checker::base::InitReqInfo();
}

int32_t TestEnv::AddMode(cr::OwnedTyp mother, int32_t nargs, int32_t redef, uint8_t superfluous) {
    auto c = std::make_unique<cr::ConstrTypObj>(checker::base::coMode, 0, "TEST");
    AddArgTypes(*c, nargs);
    c->type = std::move(mother);
    // redef is the number of the constructor being redefined, such as 2 for a mode that redefines
    // mode 2; the default 0 names none.
    c->SetRedefinition(redef, superfluous);
    return Append(checker::base::coMode, std::move(c));
}

int32_t TestEnv::AddStruct(int32_t nargs) {
    auto c = std::make_unique<cr::StructConstrObj>(0, "TEST");
    AddArgTypes(*c, nargs);
    return Append(checker::base::coStructMode, std::move(c));
}

int32_t TestEnv::AddAttr(int32_t nargs, int32_t redef, uint8_t superfluous) {
    auto c = std::make_unique<cr::ConstrTypObj>(checker::base::coAttribute, 0, "TEST");
    AddArgTypes(*c, nargs);
    c->type = Mode(1);
    c->SetRedefinition(redef, superfluous);
    return Append(checker::base::coAttribute, std::move(c));
}

int32_t TestEnv::AddFunctor(cr::OwnedTyp result,
                            int32_t nargs,
                            int32_t redef,
                            uint8_t superfluous) {
    auto c = std::make_unique<cr::ConstrTypObj>(checker::base::coFunctor, 0, "TEST");
    AddArgTypes(*c, nargs);
    c->type = std::move(result);
    c->SetRedefinition(redef, superfluous);
    return Append(checker::base::coFunctor, std::move(c));
}

int32_t TestEnv::AddPred(int32_t nargs, int32_t redef, uint8_t superfluous) {
    // A predicate has no result type, so the plain ConstrObj is enough here, where modes,
    // attributes and functors need a ConstrTypObj.
    auto c = std::make_unique<cr::ConstrObj>(checker::base::coPredicate, 0, "TEST");
    AddArgTypes(*c, nargs);
    c->SetRedefinition(redef, superfluous);
    return Append(checker::base::coPredicate, std::move(c));
}

void TestEnv::SetConst(int32_t nr, cr::OwnedTyp type) {
    // The former type is released. The vector has 651 entries, so at throws for a number above
    // 650.
    services.fixedVars.at(nr).Typ = std::move(type);
}

void TestEnv::AddCondCluster(cr::OwnedAttrColl antecedent,
                             cr::OwnedAttrColl consequent,
                             checker::base::MCollection&& loci,
                             cr::OwnedTyp type,
                             bool pending) {
    auto c = std::make_unique<cr::CClusterObj>(
        std::move(antecedent), std::move(consequent), std::move(loci), std::move(type));
    // A pending cluster is stored but takes no part in rounding up until AcceptAll is called;
    // Insert makes it usable at once.
    if (pending)
        cr::CondClusters->InsertExt(std::move(c));
    else
        cr::CondClusters->Insert(std::move(c));
}

void TestEnv::AddFuncCluster(cr::OwnedAttrColl consequent,
                             checker::base::MCollection&& loci,
                             cr::OwnedTrm term,
                             cr::OwnedTyp type) {
    cr::FuncClusters->Insert(std::make_unique<cr::FClusterObj>(
        std::move(consequent), std::move(loci), std::move(term), std::move(type)));
}

int32_t TestEnv::AddInferredConst(cr::OwnedTrm term, cr::OwnedTyp type) {
    services.inferred.push_back(
        std::make_unique<cr::ConstDefObj>(std::move(term), std::move(type)));
    // Numbers start at 0 and equal the index that TestServices::InferredConst looks up, so the
    // first constant added is 0.
    return static_cast<int32_t>(services.inferred.size()) - 1;
}

}  // namespace repr_test
