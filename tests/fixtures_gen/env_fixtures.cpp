// The environment fixtures: the builder, the named environments and the file writer.
#include "tests/fixtures_gen/env_fixtures.h"

#include <stdexcept>

#include "checker/base/qov_streams.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/correl.h"
#include "checker/repr/environment.h"
#include "checker/repr/library_writers.h"
#include "tests/fixtures_gen/expr_text.h"

namespace tests::fixtures {

using namespace checker::repr;
namespace base = checker::base;

// Constructors are numbered from 1 within their kind, so for fixtures made by the builder the
// count is also the highest number in use. The builder relies on this to go on numbering, and the
// file writer to list the constructors of each kind.
int32_t EnvFixture::Count(base::ConstructorsKind kind) const {
    int32_t n = 0;
    for (const auto& c : constructors)
        if (c->kind == kind)
            ++n;
    return n;
}

namespace {

// Stamped on the constructors, patterns and definientia as their article identifier.
constexpr const char* kAid = "FIXTURE";

// Each text is parsed by itself and appended in the given order. That order matters, since A1, A2
// in the other texts name these entries by position from 1.
void FillTypes(base::MList& into, Texts texts) {
    for (std::string_view t : texts)
        AppendOwned(into, Typ(t));
}

base::MCollection TypeCollection(Texts texts) {
    base::MCollection c(0, 4);
    FillTypes(c, texts);
    return c;
}

// One pair of argument positions serves all the properties of a constructor. It is stored even
// when there are no properties.
void SetProps(ConstrObj& c, Props props, int32_t arg1, int32_t arg2) {
    for (base::PropertyKind p : props)
        c.properties.Add(p);
    c.properties.arg1 = arg1;
    c.properties.arg2 = arg2;
}

// 'e' (a definition by "equals") reads the text as a term, and every other letter reads it as a
// formula. The term is released and wrapped again so that both branches return the same owning
// base pointer.
std::unique_ptr<base::MObject> TermOrFormula(char defKind, std::string_view text) {
    if (defKind == 'e')
        return std::unique_ptr<base::MObject>(Trm(text).release());
    return Frm(text);
}

}  // namespace

// The root mode is fixed as number 1 here, so the first Mode call on a new builder has to be the
// root mode.
EnvBuilder::EnvBuilder(std::string name) {
    m_env.name = std::move(name);
    m_env.requirements[base::rqAny] = 1;
}

// Goes on with a finished environment. The counters are taken from the constructors already there:
// after an2, which has one attribute, the next Attribute call gives V2. The counts must come from
// m_env, because env has been moved from by then.
EnvBuilder::EnvBuilder(EnvFixture&& env) : m_env(std::move(env)) {
    for (int k = 0; k < 7; ++k)
        m_counts[static_cast<size_t>(k)] = m_env.Count(static_cast<base::ConstructorsKind>(k));
}

// Only the number is stored, so the requirement may be set before its constructor is added, as
// Arith does. A second call for the same requirement replaces the number.
EnvBuilder& EnvBuilder::Req(base::Requirement req, int32_t nr) {
    m_env.requirements[req] = nr;
    return *this;
}

// The number is read before the move, which leaves c null. The vector keeps the order of the
// calls, and both the .atr file and the installed tables follow that order.
int32_t EnvBuilder::Add(std::unique_ptr<ConstrObj>&& c) {
    int32_t nr = c->nr;
    m_env.constructors.push_back(std::move(c));
    return nr;
}

// The counter is raised first, so the first mode is M1. For a redefinition, superfluous counts the
// leading arguments that the redefined mode lacks: M3 in Modes has two arguments, redefines M2 and
// passes 1, which leaves the one argument of M2. The value is stored in 8 bits.
int32_t EnvBuilder::Mode(Texts args, std::string_view mother, int32_t redefNr, int superfluous) {
    auto c = std::make_unique<ConstrTypObj>(base::coMode, ++m_counts[base::coMode], kAid);
    FillTypes(c->argTypes, args);
    c->type = Typ(mother);
    c->redefNr = redefNr;
    c->superfluous = static_cast<uint8_t>(superfluous);
    return Add(std::move(c));
}

// The type field, which holds the result for a functor, holds the subject type here.
int32_t EnvBuilder::Attribute(Texts args, std::string_view subject) {
    auto c = std::make_unique<ConstrTypObj>(base::coAttribute, ++m_counts[base::coAttribute], kAid);
    FillTypes(c->argTypes, args);
    c->type = Typ(subject);
    return Add(std::move(c));
}

// Uses the plain constructor object, because a predicate has no result type to store.
int32_t EnvBuilder::Predicate(
    Texts args, Props props, int32_t arg1, int32_t arg2, int32_t redefNr, int superfluous) {
    auto c = std::make_unique<ConstrObj>(base::coPredicate, ++m_counts[base::coPredicate], kAid);
    FillTypes(c->argTypes, args);
    SetProps(*c, props, arg1, arg2);
    c->redefNr = redefNr;
    c->superfluous = static_cast<uint8_t>(superfluous);
    return Add(std::move(c));
}

// The result text may name the arguments: K1 in Modes takes one M1 and has the type M2(A1), which
// depends on that argument.
int32_t EnvBuilder::Functor(Texts args,
                            std::string_view result,
                            Props props,
                            int32_t arg1,
                            int32_t arg2,
                            int32_t redefNr,
                            int superfluous) {
    auto c = std::make_unique<ConstrTypObj>(base::coFunctor, ++m_counts[base::coFunctor], kAid);
    FillTypes(c->argTypes, args);
    c->type = Typ(result);
    SetProps(*c, props, arg1, arg2);
    c->redefNr = redefNr;
    c->superfluous = static_cast<uint8_t>(superfluous);
    return Add(std::move(c));
}

// Parameters come before the structure itself in args: the second selector in Struct takes an M1
// and then a G2(A1), whose A1 is that first argument.
int32_t EnvBuilder::Selector(Texts args, std::string_view result) {
    auto c = std::make_unique<ConstrTypObj>(base::coSelector, ++m_counts[base::coSelector], kAid);
    FillTypes(c->argTypes, args);
    c->type = Typ(result);
    return Add(std::move(c));
}

// The aggregate and the fields are given by number only, so they may be added afterwards, as
// Struct does. Nothing here checks that they ever are.
int32_t EnvBuilder::Structure(Texts args,
                              Texts prefixes,
                              int32_t aggregate,
                              std::vector<int32_t> fields) {
    auto c = std::make_unique<StructConstrObj>(++m_counts[base::coStructMode], kAid);
    FillTypes(c->argTypes, args);
    FillTypes(c->prefixes, prefixes);
    c->aggrNr = aggregate;
    for (int32_t f : fields)
        c->fields->InsertElem(f);
    return Add(std::move(c));
}

// The fields repeat those of the matching structure and the two lists are not compared, so the
// caller must keep them the same: Struct passes {1} to both of the first pair and {1, 2} to both
// of the second.
int32_t EnvBuilder::Aggregate(Texts args,
                              std::string_view result,
                              int32_t aggregBase,
                              std::vector<int32_t> fields) {
    auto c = std::make_unique<AggrConstrObj>(++m_counts[base::coAggregate], kAid);
    FillTypes(c->argTypes, args);
    c->type = Typ(result);
    c->aggrBase = aggregBase;
    for (int32_t f : fields)
        c->fields.Insert(std::make_unique<base::TIntItem>(f));
    return Add(std::move(c));
}

// The kind stored beside the cluster must agree with the class of the object, since
// InstallEnvFixture picks the target table by the kind alone.
EnvBuilder& EnvBuilder::RCluster(Texts loci, std::string_view type, std::string_view consequent) {
    m_env.clusters.push_back(
        {std::make_unique<RClusterObj>(Attrs(consequent), TypeCollection(loci), Typ(type)),
         base::clRegistered});
    return *this;
}

// The object takes both attribute lists first, the antecedent before the consequent. Swapping them
// would still compile and would reverse the implication.
EnvBuilder& EnvBuilder::CCluster(Texts loci,
                                 std::string_view antecedent,
                                 std::string_view type,
                                 std::string_view consequent) {
    m_env.clusters.push_back(
        {std::make_unique<CClusterObj>(
             Attrs(antecedent), Attrs(consequent), TypeCollection(loci), Typ(type)),
         base::clConditional});
    return *this;
}

// An empty type text is stored as a null type instead of being parsed.
EnvBuilder& EnvBuilder::FCluster(Texts loci,
                                 std::string_view term,
                                 std::string_view consequent,
                                 std::string_view type) {
    m_env.clusters.push_back({std::make_unique<FClusterObj>(Attrs(consequent),
                                                            TypeCollection(loci),
                                                            Trm(term),
                                                            type.empty() ? nullptr : Typ(type)),
                              base::clFunctor});
    return *this;
}

// A null cluster marks an erroneous registration. WriteEnvFixture writes it as an error element of
// this kind, and InstallEnvFixture skips it.
EnvBuilder& EnvBuilder::ErrorCluster(base::ClusterKind kind) {
    m_env.clusters.push_back({nullptr, kind});
    return *this;
}

// Patterns are numbered within their notation kind, not over the whole list: in tiny the mode
// pattern gets 1, and the two predicate patterns get 1 and 2. The visible entries are positions in
// loci, from 1.
EnvBuilder& EnvBuilder::Pattern(base::NotationKind kind,
                                Texts loci,
                                std::vector<int32_t> visible,
                                char constrKind,
                                int32_t constrNr,
                                int32_t formatNr) {
    int32_t nr = 1;
    for (const auto& p : m_env.patterns)
        if (p->kind == kind)
            ++nr;
    auto p = std::make_unique<PatternObj>(kind, nr, kAid);
    FillTypes(p->lociTypes, loci);
    for (int32_t v : visible)
        p->visible.Insert(v);
    p->constrKind = constrKind;
    p->constrNr = constrNr;
    p->formatNr = formatNr;
    m_env.patterns.push_back(std::move(p));
    return *this;
}

// For the functors of Defs the loci are one more than the functor's arguments: K1 has one argument
// and two loci, K2 has two and three. The predicate R3 has two of each.
EnvBuilder& EnvBuilder::Definiens(char kind,
                                  int32_t nr,
                                  Texts loci,
                                  std::vector<int32_t> essentials,
                                  std::string_view assumptions,
                                  char defKind,
                                  std::vector<std::pair<std::string_view, std::string_view>> cases,
                                  std::string_view otherwise) {
    DefiniensRec rec;
    // Numbered over all kinds together, unlike patterns: in Defs, R3 gets 1, K1 gets 2 and K2 gets
    // 3.
    rec.defNr = static_cast<int32_t>(m_env.definientia.size()) + 1;
    rec.aid = kAid;
    FillTypes(rec.loci, loci);
    for (int32_t e : essentials)
        rec.essentials.Insert(e);
    // With no assumptions the field is left as the record was created.
    if (!assumptions.empty())
        rec.assumptions = Frm(assumptions);
    base::MCollection parts(0, 4);
    // Each case gives its value first and its guard second. The value is a term or a formula
    // depending on defKind, but the guard is a formula in both.
    for (const auto& [value, guard] : cases)
        parts.Insert(std::make_unique<PartDefObj>(TermOrFormula(defKind, value), Frm(guard)));
    rec.body = std::make_unique<DefObj>(
        defKind, std::move(parts), otherwise.empty() ? nullptr : TermOrFormula(defKind, otherwise));
    m_env.definientia.push_back(std::make_unique<DefiniensObj>(kind, nr, std::move(rec)));
    // Makes WriteEnvFixture write the .dfs file, which is left out for environments without
    // definientia.
    m_env.writeDfs = true;
    return *this;
}

EnvBuilder& EnvBuilder::Identify(
    char kind, int32_t nr, Texts loci, std::string_view left, std::string_view right) {
    base::MCollection lociTypes(10, 8);
    FillTypes(lociTypes, loci);
    // Functor identifications have terms on both sides. For every other kind the sides are read as
    // formulas.
    char sides = kind == 'K' ? 'e' : 'm';
    m_env.identifications.push_back(std::make_unique<ExpConstrDefObj>(
        kind, nr, std::move(lociTypes), TermOrFormula(sides, left), TermOrFormula(sides, right)));
    m_env.writeEid = true;
    return *this;
}

// Moves the environment out while the counters keep their values, so the builder should not be
// used afterwards. To add more, build a new EnvBuilder from the result, as An3 does.
EnvFixture EnvBuilder::Take() {
    return std::move(m_env);
}

namespace {

/// The root mode M1 (rqAny), equality R1 (rqEqualsTo, reflexive and symmetric), membership
/// R2 (rqBelongsTo), and their three patterns.
void AddTiny(EnvBuilder& b) {
    // The numbers 1 and 2 are those the Predicate calls below will hand out. They hold only on a
    // new builder, so AddTiny has to come before any other constructor is added.
    b.Req(base::rqEqualsTo, 1).Req(base::rqBelongsTo, 2);
    b.Mode({}, "M1");
    b.Predicate({"M1", "M1"}, {base::syReflexivity, base::sySymmetry}, 1, 2);
    b.Predicate({"M1", "M1"});
    b.Pattern(base::noMode, {}, {}, 'M', 1, 1);
    b.Pattern(base::noPredicate, {"M1", "M1"}, {1, 2}, 'R', 1, 2);
    b.Pattern(base::noPredicate, {"M1", "M1"}, {1, 2}, 'R', 2, 3);
}

EnvFixture Tiny() {
    EnvBuilder b("tiny");
    AddTiny(b);
    return b.Take();
}

/// tiny with the attribute V1 of sets and its pattern (format 5), and a second pattern of R1
/// (format 2) between the patterns of "=" and "in", so that "in" is the third predicate pattern.
EnvFixture An2() {
    EnvBuilder b("an2");
    AddTiny(b);
    b.Attribute({"M1"}, "M1");
    b.Pattern(base::noPredicate, {"M1", "M1"}, {1, 2}, 'R', 1, 2);
    b.Pattern(base::noAttribute, {"M1"}, {1}, 'V', 1, 5);
    EnvFixture env = b.Take();
    // Patterns: M1, "=", "in", the second R1, V1; the second R1 goes before "in".
    std::swap(env.patterns[2], env.patterns[3]);
    return env;
}

/// an2 with the registered cluster "empty set" (V1 on the mode M1, no loci), so that the type
/// "empty set" may be used.
EnvFixture An3() {
    EnvBuilder b(An2());
    b.RCluster({}, "M1", "V1");
    EnvFixture env = b.Take();
    // The environment taken over from an2 brings its name along, so it is renamed at the end.
    env.name = "an3";
    return env;
}

/// M2 of a root-typed argument, M3 redefining M2 with one superfluous leading argument, and a
/// functor K1 whose result is of M2.
EnvFixture Modes() {
    EnvBuilder b("modes");
    AddTiny(b);
    b.Mode({"M1"}, "M1");
    // M3(x, y) widens to M2(y): the first argument is the superfluous one, and A2 passes on the
    // second.
    b.Mode({"M1", "M1"}, "M2(A2)", 2, 1);
    b.Functor({"M1"}, "M2(A1)");
    return b.Take();
}

/// Two attributes; V1 gives V2 conditionally; there is a V1 object; K1 is commutative and its
/// values are V1; V2 gives non V1 (a consequent that contradicts the first cluster); one
/// erroneous registration; K2's result type V2 is rounded up to non V1 and V2.
EnvFixture Clusters() {
    EnvBuilder b("clusters");
    AddTiny(b);
    b.Attribute({"M1"}, "M1");
    b.Attribute({"M1"}, "M1");
    b.Functor({"M1", "M1"}, "M1", {base::syCommutativity}, 1, 2);
    b.Functor({"M1"}, "V2 M1");
    b.CCluster({}, "V1", "M1", "V2");
    b.RCluster({}, "M1", "V1");
    b.FCluster({"M1", "M1"}, "K1(A1,A2)", "V1");
    b.CCluster({}, "V2", "M1", "-V1");
    // The list now has five entries, of which installing uses four: one registered, two
    // conditional and one functor cluster.
    b.ErrorCluster(base::clRegistered);
    return b.Take();
}

/// L1 with the field U1, L2 with the prefix L1 and the fields U1, U2, their aggregates G1 and
/// G2 and the selectors.
EnvFixture Struct() {
    EnvBuilder b("struct");
    AddTiny(b);
    // The numbers refer to aggregates and selectors added further down. The order of the calls
    // within one kind fixes these numbers and must not change.
    b.Structure({}, {}, 1, {1});
    b.Structure({"M1"}, {"G1"}, 2, {1, 2});
    b.Selector({"G1"}, "M1");
    b.Selector({"M1", "G2(A1)"}, "M1");
    b.Aggregate({"M1"}, "G1", 0, {1});
    b.Aggregate({"M1", "M1", "M1"}, "G2(A1)", 1, {1, 2});
    return b.Take();
}

/// R3 by "means" with two cases and otherwise; K1 by "equals" without assumptions; K2 by
/// "equals" with assumptions.
EnvFixture Defs() {
    EnvBuilder b("defs");
    AddTiny(b);
    b.Attribute({"M1"}, "M1");
    // This is R3, since AddTiny has already taken R1 and R2.
    b.Predicate({"M1", "M1"});
    b.Functor({"M1"}, "M1");
    b.Functor({"M1", "M1"}, "M1");
    b.Definiens('R',
                3,
                {"M1", "M1"},
                {1, 2},
                "",
                'm',
                {{"R1(A1,A2)", "V1(A1)"}, {"R2(A1,A2)", "V1(A2)"}},
                "R2(A2,A1)");
    b.Definiens('K', 1, {"M1", "M1"}, {1, 2}, "", 'e', {}, "A1");
    b.Definiens('K', 2, {"M1", "M1", "M1"}, {1, 2, 3}, "V1(A1)", 'e', {}, "A2");
    return b.Take();
}

/// K1 identified with K2 with the arguments exchanged.
EnvFixture Eid() {
    EnvBuilder b("eid");
    AddTiny(b);
    b.Functor({"M1", "M1"}, "M1");
    b.Functor({"M1", "M1"}, "M1");
    b.Identify('K', 1, {"M1", "M1"}, "K1(A1,A2)", "K2(A2,A1)");
    return b.Take();
}

/// The arithmetic requirements on K1 to K6 and the numeral types: Element (M2) of omega (K7),
/// empty (V1), positive (V2); K9 redefines omega as an element of the power set (K8) of omega,
/// so that numerals are of the subset domain's elements (M3) of omega and K9.
EnvFixture Arith() {
    EnvBuilder b("arith");
    AddTiny(b);
    // These numbers are promises about the calls below: adding or moving a mode, attribute or
    // functor there shifts the numbers after it, and the list has to follow.
    b.Req(base::rqElement, 2)
        .Req(base::rqOmega, 7)
        .Req(base::rqEmpty, 1)
        .Req(base::rqPositive, 2)
        .Req(base::rqRealAdd, 1)
        .Req(base::rqRealMult, 2)
        .Req(base::rqRealDiff, 3)
        .Req(base::rqRealDiv, 4)
        .Req(base::rqRealNeg, 5)
        .Req(base::rqRealInv, 6)
        .Req(base::rqPowerSet, 8)
        .Req(base::rqSubDomElem, 3);
    b.Mode({"M1"}, "M1");
    b.Mode({"M1", "M1"}, "M1");
    b.Attribute({"M1"}, "M1");
    b.Attribute({"M1"}, "M1");
    // K1 to K4 are the binary operations: sum, product, difference and quotient. The unary
    // negation and inverse follow as K5 and K6.
    for (int i = 0; i < 4; ++i)
        b.Functor({"M1", "M1"}, "M1");
    b.Functor({"M1"}, "M1");
    b.Functor({"M1"}, "M1");
    b.Functor({}, "M1");
    b.Functor({"M1"}, "M1");
    // K9 takes no arguments, redefines K7 and has no superfluous arguments. Its type M2(K8(K7))
    // reads as an element of the power set of omega.
    b.Functor({}, "M2(K8(K7))", {}, 0, 0, 7, 0);
    return b.Take();
}

/// an2 for a vocabulary whose first format is the attribute "strict" (the format every
/// structure's strict attribute takes): every pattern's format is one further on.
EnvFixture An2Strict() {
    // The formats 1, 2, 3 and 5 of an2 become 2, 3, 4 and 6, which leaves format 1 free.
    EnvFixture env = An2();
    for (auto& p : env.patterns)
        ++p->formatNr;
    env.name = "an2s";
    return env;
}

// Holds a function instead of a finished environment, because an environment owns its objects and
// installing it uses it up. Each request builds a new one.
struct Named {
    const char* name;
    EnvFixture (*make)();
};

// The lookup and the list of names both read this table, so a new environment needs only an entry
// here.
constexpr Named kNamed[] = {
    {"tiny", Tiny},
    {"an2", An2},
    {"an2s", An2Strict},
    {"an3", An3},
    {"modes", Modes},
    {"clusters", Clusters},
    {"struct", Struct},
    {"defs", Defs},
    {"eid", Eid},
    {"arith", Arith},
    {"chk", ChkEnvFixture},
    {"chk-poly", ChkPolyEnvFixture},
};

// Writes one environment file: a root element around the items, or a single empty element when
// there are none.
template <class Items, class WriteOne>
void WriteRoot(const std::string& fileName,
               base::TXMLElemKind root,
               const EnvFixture& env,
               const Items& items,
               WriteOne&& writeOne) {
    std::array<int32_t, 7> counts{};
    for (int k = 0; k < 7; ++k)
        counts[k] = env.Count(static_cast<base::ConstructorsKind>(k));
    // Makes all constructors of the environment available while the file is written: for tiny,
    // mode 1 and predicates 1 and 2. It is declared before the writer, so it is destroyed after it
    // and the sets stay in place for the writer's whole life.
    ScopedAvailConstr avail(counts);
    OutEnvFileObj w;
    w.Init(fileName);
    if (items.empty()) {
        w.WriteEmptyElem(root);
    } else {
        w.WriteElemOpen(root);
        for (const auto& item : items)
            writeOne(w, item);
        w.WriteElemEnd(root);
    }
    w.Done();
}

}  // namespace

// Replaces the global sets of available constructors by 1 to counts[k] for each kind and keeps the
// old ones for the destructor. A count of 0 gives an empty set.
ScopedAvailConstr::ScopedAvailConstr(const std::array<int32_t, 7>& counts) {
    for (int k = 0; k < 7; ++k) {
        m_saved[k] = std::move(AvailConstr[k]);
        AvailConstr[k] = base::NatSet(counts[k], 8);
        for (int32_t nr = 1; nr <= counts[k]; ++nr)
            AvailConstr[k].InsertElem(nr);
    }
}

ScopedAvailConstr::ScopedAvailConstr(int32_t count)
    : ScopedAvailConstr(std::array<int32_t, 7>{count, count, count, count, count, count, count}) {}

// Puts back the sets found at construction. Nested objects must therefore end in the reverse order
// of their creation, as local variables do.
ScopedAvailConstr::~ScopedAvailConstr() {
    for (int k = 0; k < 7; ++k)
        AvailConstr[k] = std::move(m_saved[k]);
}

// The name must match exactly, and an unknown one throws instead of giving an empty environment.
EnvFixture NamedEnvFixture(std::string_view name) {
    for (const Named& n : kNamed)
        if (name == n.name)
            return n.make();
    throw std::invalid_argument("no environment fixture named " + std::string(name));
}

const std::vector<std::string>& EnvFixtureNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Named& n : kNamed)
            v.emplace_back(n.name);
        return v;
    }();
    return names;
}

// Loads the environment into the checker's global tables, which take over its objects. An
// environment that is also needed as files must be written first, since it comes back empty.
void InstallEnvFixture(EnvFixture&& env) {
    PrepareConstructorTables();
    // The requirement values have to be in place before the table built from them on the next
    // step.
    for (int r = 0; r < base::kRequirementCount; ++r)
        base::ReqValue[r] = env.requirements[r];
    base::BuildConstrReqTable();
    // Within a kind, objects go in by rising number, so the first one inserted is number 1. The
    // kind is read out before the object is handed over.
    for (auto& c : env.constructors) {
        base::ConstructorsKind kind = c->kind;
        ConstrTable[kind]->Insert(std::move(c));
    }
    for (ClusterEntry& e : env.clusters) {
        if (!e.cluster)
            continue;
        switch (e.kind) {
            case base::clRegistered:
                RegClusters->Insert(std::move(e.cluster));
                break;
            case base::clConditional:
                CondClusters->Insert(std::move(e.cluster));
                break;
            case base::clFunctor:
                FuncClusters->Insert(std::move(e.cluster));
                break;
        }
    }
    // Runs only when all constructors and clusters are in their tables.
    CompleteConstructorEnvironment();
    // A new list replaces the one left by an earlier environment, so nothing is carried over even
    // when this one has no definientia.
    gDefinientia = std::make_unique<base::MList>(20);
    for (auto& d : env.definientia)
        gDefinientia->Insert(std::move(d));
    gIdentifyRegs = std::make_unique<base::MList>(0);
    for (auto& id : env.identifications)
        gIdentifyRegs->Insert(std::move(id));
    // Leaves the caller an empty environment instead of lists of null pointers. The patterns go
    // with it, as they are not installed in any table here.
    env = EnvFixture();
}

// Takes the environment as const and leaves it whole, so it can still be installed afterwards.
void WriteEnvFixture(const EnvFixture& env, const std::string& basePath) {
    {
        // The requirement values go out in requirement order. The enclosing block ends the stream
        // before the other files are written.
        base::QovOutStream ere(basePath + ".ere");
        for (int32_t v : env.requirements)
            ere.PutInt(v);
        ere.NewLine();
    }
    WriteRoot(basePath + ".atr",
              base::elConstructors,
              env,
              env.constructors,
              [](OutEnvFileObj& w, const auto& c) { w.WriteConstructor(*c); });
    WriteRoot(basePath + ".ecl",
              base::elRegistrations,
              env,
              env.clusters,
              [](OutEnvFileObj& w, const ClusterEntry& e) {
                  if (e.cluster)
                      w.WriteAnyCluster(*e.cluster);
                  else
                      w.WriteErrorCluster(e.kind);
              });
    WriteRoot(basePath + ".eno",
              base::elNotations,
              env,
              env.patterns,
              [](OutEnvFileObj& w, const auto& p) { w.WritePattern(*p); });
    // Without the flag there is no .dfs file at all, which differs from a file with an empty root.
    // The .eid file below works the same way.
    if (env.writeDfs)
        WriteRoot(basePath + ".dfs",
                  base::elDefinientia,
                  env,
                  env.definientia,
                  [](OutEnvFileObj& w, const auto& d) { w.WriteDefiniens(*d); });
    if (env.writeEid)
        WriteRoot(basePath + ".eid",
                  base::elIdentifyRegistrations,
                  env,
                  env.identifications,
                  [](OutEnvFileObj& w, const auto& id) { w.WriteIdentifyWithExp(*id); });
    // An empty list makes WriteRoot write just the empty root element, so the two callbacks below
    // are never called and exist only to satisfy the template.
    const std::vector<int> none;
    WriteRoot(basePath + ".eth", base::elTheorems, env, none, [](OutEnvFileObj&, int) {});
    WriteRoot(basePath + ".esh", base::elSchemes, env, none, [](OutEnvFileObj&, int) {});
}

}  // namespace tests::fixtures
