// The environment of the Checker pass's tests: modes, attributes, predicates and functors over
// the root mode with the requirements the checker's built-in reasoning looks for.
#include "tests/fixtures_gen/env_fixtures.h"

namespace tests::fixtures {

namespace cb = checker::base;

namespace {

// The 32 requirement values of ".ere", in requirement order.
constexpr int32_t kChkRequirements[cb::kRequirementCount] = {
    0, 1, 1, 2, 1, 2, 3, 9, 11, 0, 0, 0, 3, 4, 10, 6, 7, 0, 8, 0, 0, 0, 0, 5, 0, 0, 2, 3, 0, 0, 0, 0};

EnvFixture MakeChk(const char* name, bool poly) {
    EnvBuilder b(name);
    b.Mode({}, "M1");
    b.Mode({}, "M1");
    b.Mode({"M1"}, "M1");
    b.Mode({}, "M2");
    for (int i = 0; i < 4; ++i)
        b.Attribute({"M1"}, "M1");
    b.Predicate({"M1", "M1"}, {cb::syReflexivity, cb::sySymmetry}, 1, 2);
    b.Predicate({"M1", "M1"});
    b.Predicate({"M1"});
    b.Predicate({"M1"});
    b.Predicate({"M1"});
    b.Predicate({"M1", "M1"}, {cb::sySymmetry}, 1, 2);
    b.Predicate({"M1", "M1"}, {cb::syIrreflexivity}, 1, 2);
    b.Predicate({"M1", "M1"}, {cb::syAntisymmetry}, 1, 2);
    b.Predicate({"M1", "M1"});
    b.Predicate({"M1", "M1"});
    b.Predicate({"M1", "M1"});
    b.Functor({"M1"}, "M1");
    b.Functor({}, "M1");
    b.Functor({"M1", "M1"}, "M1", {cb::syCommutativity}, 1, 2);
    b.Functor({"M1", "M1"}, "M1", {cb::syCommutativity}, 1, 2);
    b.Functor({"M1", "M1"}, "M1");
    b.Functor({"M1"}, "M1");
    b.Functor({"M1", "M1"}, "M1", {cb::syCommutativity}, 1, 2);
    b.Functor({"M1", "M1"}, "M1");
    b.Functor({"M1"}, "M1");
    EnvFixture env = b.Take();
    for (int r = 0; r < cb::kRequirementCount; ++r)
        env.requirements[r] = kChkRequirements[r];
    if (poly)
        env.requirements[30] = 4;
    return env;
}

}  // namespace

EnvFixture ChkEnvFixture() {
    return MakeChk("chk", false);
}

EnvFixture ChkPolyEnvFixture() {
    return MakeChk("chk-poly", true);
}

}  // namespace tests::fixtures
