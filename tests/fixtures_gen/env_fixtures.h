// The environment part of the tests' fixture generator: an environment described in a few
// lines of code (types, terms and formulas in the text form of expr_text.h) and written as the
// files of an article's environment (".ere", ".atr", ".ecl", ".dfs", ".eid", ".eno", ".eth",
// ".esh") through the project's own environment writer. The named fixtures are the shared
// environments of the Parser, Analyzer and Checker tests.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/base/constructor_kinds.h"
#include "checker/base/int_containers.h"
#include "checker/base/property_kinds.h"
#include "checker/base/requirements.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/identify.h"
#include "checker/repr/pattern_obj.h"

namespace tests::fixtures {

/// A registration of the environment: a cluster, or an erroneous one of the given kind.
struct ClusterEntry {
    std::unique_ptr<checker::repr::ClusterObj> cluster;  ///< null: an ErrorCluster
    checker::base::ClusterKind kind = checker::base::clRegistered;
};

/// An environment ready to be written.
struct EnvFixture {
    std::string name;
    std::array<int32_t, checker::base::kRequirementCount> requirements{};
    std::vector<std::unique_ptr<checker::repr::ConstrObj>> constructors;  ///< in file order
    std::vector<ClusterEntry> clusters;                                   ///< in file order
    std::vector<std::unique_ptr<checker::repr::PatternObj>> patterns;
    std::vector<std::unique_ptr<checker::repr::DefiniensObj>> definientia;
    std::vector<std::unique_ptr<checker::repr::ExpConstrDefObj>> identifications;
    bool writeDfs = false;  ///< ".dfs" is written (also when empty)
    bool writeEid = false;  ///< ".eid" is written (also when empty)

    /// Constructors of the kind.
    int32_t Count(checker::base::ConstructorsKind kind) const;
};

using Props = std::initializer_list<checker::base::PropertyKind>;
using Texts = std::initializer_list<std::string_view>;

/// Builds an EnvFixture; constructors are numbered per kind from 1 in the order they are
/// added, and each adder returns the new number.
class EnvBuilder {
public:
    explicit EnvBuilder(std::string name);
    /// Goes on describing an environment (a named one, say): new constructors are numbered
    /// after those it holds.
    explicit EnvBuilder(EnvFixture&& env);

    EnvBuilder& Req(checker::base::Requirement req, int32_t nr);

    /// A mode with the argument types and the mother type; redefNr/superfluous for a
    /// redefinition.
    int32_t Mode(Texts args, std::string_view mother, int32_t redefNr = 0, int superfluous = 0);
    /// An attribute of the subject type (the last locus) with the argument types.
    int32_t Attribute(Texts args, std::string_view subject);
    int32_t Predicate(Texts args,
                      Props props = {},
                      int32_t arg1 = 0,
                      int32_t arg2 = 0,
                      int32_t redefNr = 0,
                      int superfluous = 0);
    int32_t Functor(Texts args,
                    std::string_view result,
                    Props props = {},
                    int32_t arg1 = 0,
                    int32_t arg2 = 0,
                    int32_t redefNr = 0,
                    int superfluous = 0);
    int32_t Selector(Texts args, std::string_view result);
    /// A structure mode with its prefixes, aggregate and selector numbers.
    int32_t Structure(Texts args, Texts prefixes, int32_t aggregate, std::vector<int32_t> fields);
    int32_t Aggregate(Texts args,
                      std::string_view result,
                      int32_t aggregBase,
                      std::vector<int32_t> fields);

    EnvBuilder& RCluster(Texts loci, std::string_view type, std::string_view consequent);
    EnvBuilder& CCluster(Texts loci,
                         std::string_view antecedent,
                         std::string_view type,
                         std::string_view consequent);
    /// A functor cluster; an empty type text gives none.
    EnvBuilder& FCluster(Texts loci,
                         std::string_view term,
                         std::string_view consequent,
                         std::string_view type = {});
    EnvBuilder& ErrorCluster(checker::base::ClusterKind kind);

    /// A pattern of the notation kind for constructor (constrKind, constrNr).
    EnvBuilder& Pattern(checker::base::NotationKind kind,
                        Texts loci,
                        std::vector<int32_t> visible,
                        char constrKind,
                        int32_t constrNr,
                        int32_t formatNr);

    /// A definiens by "means" ('m': formula texts) or "equals" ('e': term texts) of
    /// constructor (kind, nr): cases as (value, guard) pairs, then the otherwise part (empty:
    /// none); an empty assumptions text gives none.
    EnvBuilder& Definiens(char kind,
                          int32_t nr,
                          Texts loci,
                          std::vector<int32_t> essentials,
                          std::string_view assumptions,
                          char defKind,
                          std::vector<std::pair<std::string_view, std::string_view>> cases,
                          std::string_view otherwise);
    /// An identification with expansion: the two sides (terms for 'K', formulas else).
    EnvBuilder& Identify(
        char kind, int32_t nr, Texts loci, std::string_view left, std::string_view right);

    EnvFixture Take();

private:
    int32_t Add(std::unique_ptr<checker::repr::ConstrObj>&& c);

    EnvFixture m_env;
    std::array<int32_t, 7> m_counts{};
};

/// While it lives, AvailConstr holds, for every kind, the numbers 1 to the given count of that
/// kind, so that the environment writer numbers constructors as themselves; the sets before
/// are restored at its end.
class ScopedAvailConstr {
public:
    explicit ScopedAvailConstr(const std::array<int32_t, 7>& counts);
    /// The same count for every kind.
    explicit ScopedAvailConstr(int32_t count);
    ~ScopedAvailConstr();
    ScopedAvailConstr(const ScopedAvailConstr&) = delete;
    ScopedAvailConstr& operator=(const ScopedAvailConstr&) = delete;

private:
    std::array<checker::base::NatSet, 7> m_saved;
};


/// The environments of the Checker pass's tests (chk_env_fixture.cpp): "chk", and "chk-poly",
/// chk with 4 in place of its 31st requirement value (rqComplex).
EnvFixture ChkEnvFixture();
EnvFixture ChkPolyEnvFixture();

/// The named fixtures: "tiny", "an2" (the Analyzer's definition tests), "an2s" (an2 for a
/// vocabulary whose format 1 is the attribute "strict"), "an3" (an2 with the cluster "empty set"), "modes", "clusters", "struct", "defs", "eid", "arith", "chk",
/// "chk-poly".
EnvFixture NamedEnvFixture(std::string_view name);
/// The names of all named fixtures.
const std::vector<std::string>& EnvFixtureNames();

/// Puts the fixture straight into the global tables, as the loading of its files would: the
/// requirements, the constructors and clusters (an erroneous registration adds nothing), the
/// definientia and identifications, then the last steps of the loading (numeral types,
/// rounded result types). The fixture is emptied. ReleaseEnvironment frees it all.
void InstallEnvFixture(EnvFixture&& env);

/// Writes the environment files of the fixture as `base` plus each extension (base is a path
/// without extension).
void WriteEnvFixture(const EnvFixture& env, const std::string& base);

}  // namespace tests::fixtures
