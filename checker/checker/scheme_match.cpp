// Scheme matching. The scheme side is a formula over scheme functors ('F') and scheme predicates
// ('P'); the instance side is the article's formula. An argument-less scheme functor binds to a
// term, one with arguments and a scheme predicate bind to a constructor number of one kind. A
// scheme predicate may stand for the negation of a predicate: its binding keeps the polarity in
// the sign of the bound number, so that a later use of the other polarity is refused.
#include "checker/checker/scheme_match.h"

#include <cstdlib>
#include <memory>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/scoped_value.h"
#include "checker/base/xml_names.h"
#include "checker/checker/inferred_consts.h"
#include "checker/checker/prep_parser.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/equality.h"
#include "checker/repr/premise_list.h"
#include "checker/repr/term_types.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::checker {

namespace {

using repr::FrmObj;
using repr::TrmList;
using repr::TrmObj;
using repr::TypObj;

// The state of one scheme justification; it exists only while CheckSchemeJustification runs.
struct SchemeMatch {
    /// Entry n - 1: the type of scheme functor n (borrowed from the scheme).
    const base::MCollection* gSchemeFuncTypes = nullptr;
    /// Entry n: the term that argument-less scheme functor n stands for, or null. Sized by the
    /// scheme's functor count (entry 0 unused).
    std::vector<repr::OwnedTrm> gFuncInstances;
    /// (kind letter F/H/K, scheme functor number) -> functor number.
    base::BinIntFunc gFuncBindings{10};
    /// (kind letter P/R/S, scheme predicate number) -> predicate number, negated when the scheme
    /// predicate stands for the predicate's negation.
    base::BinIntFunc gPredBindings{10};
    int gSchemeError = 20;
    bool gSchemeVarFlag = false;
    /// The quantifiers and Fraenkel variables entered while matching.
    int32_t gBoundVarDepth = 0;
};

SchemeMatch* gMatch = nullptr;

// What MatchSchemeType saves before a widening attempt: which instances were still open and
// the two binding tables.
struct SavedInstances {
    std::vector<bool> open;
    base::BinIntFunc funcs;
    base::BinIntFunc preds;
};

SavedInstances SaveSchemeInstances() {
    SavedInstances s;
    for (const repr::OwnedTrm& t : gMatch->gFuncInstances)
        s.open.push_back(t == nullptr);
    s.funcs = gMatch->gFuncBindings;
    s.preds = gMatch->gPredBindings;
    return s;
}

// Entries only ever go from null to a term, so putting back the open ones restores the table.
void RestoreSchemeInstances(const SavedInstances& s) {
    for (size_t i = 0; i < s.open.size(); ++i)
        if (s.open[i])
            gMatch->gFuncInstances[i].reset();
    gMatch->gFuncBindings = s.funcs;
    gMatch->gPredBindings = s.preds;
}

bool Fail(int reason) {
    gMatch->gSchemeError = reason;
    return false;
}

// A bound variable at or below the current depth is bound inside the scheme formula (flagged);
// one above it moves down by the depth.
void ShiftSchemeBoundVar(repr::OwnedTrm& slot) {
    if (slot->kind != 'B')
        return;
    auto& v = static_cast<repr::VarTrmObj&>(*slot);
    if (v.nr <= gMatch->gBoundVarDepth)
        gMatch->gSchemeVarFlag = true;
    else
        v.nr -= gMatch->gBoundVarDepth;
}

// A copy of the inferred constant's term with its bound variables raised by the depth.
repr::OwnedTrm InferredConstValue(const TrmObj& t) {
    repr::OwnedTrm v = repr::CopyTrm(*InferredConstAt(repr::VarNrOf(t)).Term);
    base::ScopedValue<bool> counting(repr::WalkCountsLevels, false);
    base::ScopedValue<int32_t> level(repr::BoundLevel, gMatch->gBoundVarDepth);
    repr::WithinTrm(v, repr::ShiftBoundVarsUp);
    return v;
}

const TypObj* SchemeFuncType(int32_t n) {
    const base::MCollection& types = *gMatch->gSchemeFuncTypes;
    if (n < 1 || n > types.count)
        return nullptr;
    return static_cast<const TypObj*>(types.items[n - 1]);
}

bool MatchSchemeTerm(const TrmObj& p, const TrmObj& q);
bool MatchSchemeFormula(const FrmObj& p, const FrmObj& q);
bool MatchSchemeType(const TypObj& i, const TypObj& s);

bool EqualTermLists(TrmList p, TrmList q) {
    for (; p != nullptr && q != nullptr; p = p->next.get(), q = q->next.get())
        if (!MatchSchemeTerm(*p->term, *q->term))
            return false;
    return p == nullptr && q == nullptr;
}

// The same base number (a redefinition taken back to what it redefines) and the base arguments
// matched, the scheme's object first.
template <class T>
bool SameBaseMatched(void (*adjust)(const T&, int32_t&, TrmList&), const T& p, const T& q) {
    int32_t pn = 0;
    int32_t qn = 0;
    TrmList pargs = nullptr;
    TrmList qargs = nullptr;
    adjust(p, pn, pargs);
    adjust(q, qn, qargs);
    return pn == qn && EqualTermLists(pargs, qargs);
}

bool MatchSchemeAttr(const repr::AttrObj& a, const repr::AttrObj& b) {
    return a.value == b.value && SameBaseMatched(repr::AdjustAttr, a, b);
}

int32_t BaseAttrNr(const repr::AttrObj& a) {
    int32_t nr = 0;
    TrmList args = nullptr;
    repr::AdjustAttr(a, nr, args);
    return nr;
}

// Every adjective of `from` meets, in order, an adjective of `in` at a position that only moves
// forward: the first one whose base number is not smaller. `schemeFirst` says which of the two
// lists is the scheme's (its adjective is passed first to MatchSchemeAttr).
bool AttrListMeets(const repr::MAttrCollection& from,
                   const repr::MAttrCollection& in,
                   bool schemeFirst) {
    if (in.count < from.count)
        return false;
    int32_t j = 0;
    for (int32_t i = 0; i < from.count; ++i) {
        const repr::AttrObj& a = *from.AttrAt(i);
        const int32_t nr = BaseAttrNr(a);
        while (j < in.count && BaseAttrNr(*in.AttrAt(j)) < nr)
            ++j;
        if (j == in.count)
            return false;
        const repr::AttrObj& b = *in.AttrAt(j);
        if (!(schemeFirst ? MatchSchemeAttr(a, b) : MatchSchemeAttr(b, a)))
            return false;
        ++j;
    }
    return true;
}

// The scheme's adjectives A are all met in the instance's B.
bool AttrListIncluded(const repr::MAttrCollection* a, const repr::MAttrCollection* b) {
    if (a == nullptr || a->count == 0)
        return true;
    return b != nullptr && AttrListMeets(*a, *b, true);
}

// The instance's adjectives B are all met in the scheme's A.
bool AttrListCovered(const repr::MAttrCollection* a, const repr::MAttrCollection* b) {
    if (b == nullptr || b->count == 0)
        return true;
    return a != nullptr && AttrListMeets(*b, *a, false);
}

bool SchemeTypeAttrsMatch(const TypObj& s, const TypObj& i) {
    return AttrListIncluded(s.lower.get(), i.upper.get()) &&
           AttrListCovered(s.upper.get(), i.lower.get());
}

bool EqualRadixTypes(const TypObj& s, const TypObj& i, int internalError = 2451) {
    if (s.kind != i.kind)
        return false;
    switch (s.kind) {
        case '?':
            return true;
        case 'G':
            return s.nr == i.nr && EqualTermLists(s.args.get(), i.args.get());
        case 'M':
            return SameBaseMatched(repr::AdjustTyp, s, i);
        default:
            base::InternalError(internalError);
    }
}

bool EqualRadixTypesStrict(const TypObj& s, const TypObj& i) {
    return SchemeTypeAttrsMatch(s, i) && EqualRadixTypes(s, i, 2448);
}

// Widenings of the instance's mode tried before giving up; a chain that long is a cycle.
constexpr int kMaxModeWidenings = 10000;

bool MatchSchemeType(const TypObj& i, const TypObj& s) {
    if (!AttrListIncluded(s.lower.get(), i.upper.get()))
        return false;
    const SavedInstances saved = SaveSchemeInstances();
    if (EqualRadixTypes(s, i))
        return true;
    RestoreSchemeInstances(saved);
    if (i.kind == s.kind && i.nr == s.nr)
        return false;
    switch (s.kind) {
        case 'M': {
            repr::OwnedTyp m = repr::MotherTyp(i);
            if (!m)
                return false;
            repr::OwnedTyp w = repr::WidenTypTo(s, std::move(m));
            if (!w)
                return false;
            if (EqualRadixTypes(s, *w))
                return true;
            RestoreSchemeInstances(saved);
            if (repr::RedefOriginalNr(base::coMode, s.nr) != 0)
                return false;
            for (int step = 0; step < kMaxModeWidenings; ++step) {
                if (repr::IsAnyMode(*w))
                    return false;
                m = repr::MotherTyp(*w);
                if (!m)
                    return false;
                w = repr::WidenTypTo(s, std::move(m));
                if (!w)
                    return false;
                if (EqualRadixTypes(s, *w))
                    return true;
                RestoreSchemeInstances(saved);
            }
            return false;
        }
        case 'G': {
            // The instance widened to the scheme's structure along the prefixes; the scheme's
            // arguments must then match the widened ones.
            repr::OwnedTyp w = repr::WidenTypTo(s, repr::CopyTyp(i));
            if (!w || w->kind != 'G' || w->nr != s.nr)
                return false;
            if (EqualRadixTypes(s, *w))
                return true;
            RestoreSchemeInstances(saved);
            return false;
        }
        default:
            return false;
    }
}

// An argument-less scheme functor n against the instance term q.
bool MatchSchemeConstant(int32_t n, const TrmObj& q) {
    const TypObj* type = SchemeFuncType(n);
    if (type == nullptr || static_cast<size_t>(n) >= gMatch->gFuncInstances.size())
        return false;
    repr::OwnedTrm t = repr::CopyTrm(q);
    gMatch->gSchemeVarFlag = false;
    {
        base::ScopedValue<bool> counting(repr::WalkCountsLevels, false);
        repr::WithinTrm(t, ShiftSchemeBoundVar);
    }
    repr::OwnedTrm& slot = gMatch->gFuncInstances[n];
    if (slot)
        return repr::EqTrm(*slot, *t) || Fail(25);
    if (gMatch->gSchemeVarFlag)
        return Fail(27);
    repr::OwnedTyp typ = repr::CachedTrmTyp(*t);
    if (!MatchSchemeType(*typ, *type))
        return Fail(26);
    gMatch->gFuncInstances[n] = std::move(t);
    return true;
}

constexpr char kFuncKinds[] = {'F', 'H', 'K'};
constexpr char kPredKinds[] = {'P', 'R', 'S'};

bool BoundUnderOtherKind(const base::BinIntFunc& bindings,
                         const char (&kinds)[3],
                         char kind,
                         int32_t n) {
    for (char k : kinds)
        if (k != kind && bindings.HasKey(k, n))
            return true;
    return false;
}

// A scheme functor n with arguments against the instance term q.
bool MatchSchemeFunctor(const repr::FuncTrmObj& p, const TrmObj& q) {
    const int32_t n = p.nr;
    if (q.kind == 'D')
        return MatchSchemeFunctor(p, *InferredConstValue(q));
    if (q.kind != 'F' && q.kind != 'H' && q.kind != 'K')
        return Fail(21);
    const auto& f = static_cast<const repr::FuncTrmObj&>(q);
    base::BinIntFunc& bindings = gMatch->gFuncBindings;
    if (bindings.HasKey(q.kind, n)) {
        if (bindings.Value(q.kind, n) != f.nr)
            return Fail(29);
        return EqualTermLists(p.args.get(), f.args.get()) || Fail(28);
    }
    const TypObj* type = SchemeFuncType(n);
    if (type == nullptr)
        return false;
    repr::OwnedTyp typ = repr::CachedTrmTyp(q);
    if (!MatchSchemeType(*typ, *type))
        return Fail(30);
    if (BoundUnderOtherKind(bindings, kFuncKinds, q.kind, n))
        return Fail(32);
    bindings.Assign(q.kind, n, f.nr);
    return EqualTermLists(p.args.get(), f.args.get()) || Fail(28);
}

// The variables of two Fraenkel terms, then their samples and separation formulas, with the
// instance's variable types entered by level.
bool MatchFraenkel(const repr::FraenkelTrmObj& p, const repr::FraenkelTrmObj& q) {
    if (p.types.count != q.types.count)
        return false;
    const int32_t depth = gMatch->gBoundVarDepth;
    const size_t levels = repr::BoundVarTypes.size();
    bool ok = true;
    for (int32_t i = 0; ok && i < p.types.count; ++i) {
        ++gMatch->gBoundVarDepth;
        ok = EqualRadixTypesStrict(*p.TypAt(i), *q.TypAt(i));
        repr::BoundVarTypes.resize(gMatch->gBoundVarDepth + 1, nullptr);
        repr::BoundVarTypes[gMatch->gBoundVarDepth] = q.TypAt(i);
    }
    ok = ok && MatchSchemeTerm(*p.sample, *q.sample) && MatchSchemeFormula(*p.formula, *q.formula);
    gMatch->gBoundVarDepth = depth;
    repr::BoundVarTypes.resize(levels);
    return ok;
}

bool MatchSchemeTerm(const TrmObj& p, const TrmObj& q) {
    if (p.kind == 'F') {
        const auto& f = static_cast<const repr::FuncTrmObj&>(p);
        return f.args == nullptr ? MatchSchemeConstant(f.nr, q) : MatchSchemeFunctor(f, q);
    }
    if (p.kind != q.kind) {
        if (p.kind == 'D')
            return MatchSchemeTerm(*InferredConstValue(p), q);
        if (q.kind == 'D')
            return MatchSchemeTerm(p, *InferredConstValue(q));
        return false;
    }
    switch (p.kind) {
        case repr::kTrmInCor:
        case repr::kTrmIt:
            return true;
        case 'A':
        case 'B':
        case 'C':
        case 'E':
        case 'N':
        case 'X':
        case 'Z':
            return repr::VarNrOf(p) == repr::VarNrOf(q);
        case 'D':
            return repr::VarNrOf(p) == repr::VarNrOf(q) ||
                   MatchSchemeTerm(*InferredConstValue(p), *InferredConstValue(q));
        case 'G':
        case 'U':
        case 'H': {
            const auto& a = static_cast<const repr::FuncTrmObj&>(p);
            const auto& b = static_cast<const repr::FuncTrmObj&>(q);
            return a.nr == b.nr && EqualTermLists(a.args.get(), b.args.get());
        }
        case 'K':
            return SameBaseMatched(repr::AdjustFuncTrm,
                                   static_cast<const repr::FuncTrmObj&>(p),
                                   static_cast<const repr::FuncTrmObj&>(q));
        case repr::kTrmFraenkel:
            return MatchFraenkel(static_cast<const repr::FraenkelTrmObj&>(p),
                                 static_cast<const repr::FraenkelTrmObj&>(q));
        default:
            base::InternalError(2450);
    }
}

// A scheme predicate against the instance formula q, which stands for the scheme predicate
// itself or, when `negated`, for its negation.
bool MatchSchemePred(const repr::PredFrmObj& p, const FrmObj& q, bool negated) {
    if (q.kind != 'P' && q.kind != 'R' && q.kind != 'S')
        return Fail(22);
    const auto& r = static_cast<const repr::PredFrmObj&>(q);
    const int32_t bound = negated ? -r.nr : r.nr;
    base::BinIntFunc& bindings = gMatch->gPredBindings;
    if (bindings.HasKey(q.kind, p.nr)) {
        if (bindings.Value(q.kind, p.nr) != bound)
            return Fail(24);
        return EqualTermLists(p.args.get(), r.args.get()) || Fail(23);
    }
    if (BoundUnderOtherKind(bindings, kPredKinds, q.kind, p.nr))
        return Fail(31);
    bindings.Assign(q.kind, p.nr, bound);
    return EqualTermLists(p.args.get(), r.args.get()) || Fail(23);
}

bool MatchSchemeFormula(const FrmObj& p, const FrmObj& q) {
    const bool pNeg = p.kind == repr::kFrmNeg;
    const bool qNeg = q.kind == repr::kFrmNeg;
    if (pNeg != qNeg) {
        // Only the instance's negation of what a scheme predicate stands for is taken apart.
        if (qNeg && p.kind == 'P')
            return MatchSchemePred(static_cast<const repr::PredFrmObj&>(p),
                                   *static_cast<const repr::NegFrmObj&>(q).arg,
                                   true);
        return Fail(20);
    }
    if (p.kind == 'P')
        return MatchSchemePred(static_cast<const repr::PredFrmObj&>(p), q, false);
    if (p.kind != q.kind) {
        if (q.kind == 'S')
            return MatchSchemeFormula(p, *static_cast<const repr::LocPredFrmObj&>(q).value);
        return false;
    }
    switch (p.kind) {
        case repr::kFrmThesis:
        case repr::kFrmVerum:
        case repr::kFrmInCor:
            return true;
        case repr::kFrmConj: {
            const auto& a = static_cast<const repr::ConjFrmObj&>(p);
            const auto& b = static_cast<const repr::ConjFrmObj&>(q);
            if (a.Count() != b.Count())
                return false;
            for (int32_t i = 0; i < a.Count(); ++i)
                if (!MatchSchemeFormula(*a.At(i), *b.At(i)))
                    return false;
            return true;
        }
        case 'R':
        case 'V': {
            const auto& a = static_cast<const repr::PredFrmObj&>(p);
            const auto& b = static_cast<const repr::PredFrmObj&>(q);
            return SameBaseMatched(p.kind == 'R' ? repr::AdjustPredFrm : repr::AdjustAttrFrm, a, b);
        }
        case 'S': {
            // The same private predicate: its arguments decide.
            const auto& a = static_cast<const repr::PredFrmObj&>(p);
            const auto& b = static_cast<const repr::PredFrmObj&>(q);
            return a.nr == b.nr && EqualTermLists(a.args.get(), b.args.get());
        }
        case repr::kFrmQual: {
            const auto& a = static_cast<const repr::QualFrmObj&>(p);
            const auto& b = static_cast<const repr::QualFrmObj&>(q);
            return MatchSchemeTerm(*a.term, *b.term) && EqualRadixTypesStrict(*a.type, *b.type);
        }
        case repr::kFrmUniv: {
            const auto& a = static_cast<const repr::UnivFrmObj&>(p);
            const auto& b = static_cast<const repr::UnivFrmObj&>(q);
            const size_t levels = repr::BoundVarTypes.size();
            base::ScopedValue<int32_t> depth(gMatch->gBoundVarDepth, gMatch->gBoundVarDepth + 1);
            bool ok = EqualRadixTypesStrict(*a.type, *b.type);
            repr::BoundVarTypes.resize(gMatch->gBoundVarDepth + 1, nullptr);
            repr::BoundVarTypes[gMatch->gBoundVarDepth] = b.type.get();
            ok = ok && MatchSchemeFormula(*a.scope, *b.scope);
            repr::BoundVarTypes.resize(levels);
            return ok;
        }
        case repr::kFrmNeg:
            return MatchSchemeFormula(*static_cast<const repr::NegFrmObj&>(p).arg,
                                      *static_cast<const repr::NegFrmObj&>(q).arg);
        default:
            base::InternalError(2449);
    }
}

void WriteKindAttr(char kind) {
    const char text[2] = {kind, '\0'};
    gFexWriter.WriteAttr(base::atKind, text);
}

void WriteSchemeInstantiation() {
    gFexWriter.WriteElemStart(base::elSchemeInstantiation);
    gFexWriter.WriteIntAttr(base::atLine, base::CurPos.Line);
    gFexWriter.WriteIntAttr(base::atCol, base::CurPos.Col);
    gFexWriter.WriteAttrsEnd();
    for (size_t n = 0; n < gMatch->gFuncInstances.size(); ++n) {
        const repr::OwnedTrm& t = gMatch->gFuncInstances[n];
        if (!t)
            continue;
        gFexWriter.WriteElemStart(base::elFuncInstance);
        gFexWriter.WriteIntAttr(base::atInstnr, static_cast<int64_t>(n));
        gFexWriter.WriteAttrsEnd();
        gFexWriter.WriteTerm(*t);
        gFexWriter.WriteElemEnd(base::elFuncInstance);
    }

    const struct {
        const base::BinIntFunc& table;
        base::TXMLElemKind elem;
    } tables[] = {{gMatch->gFuncBindings, base::elFuncInstance},
                  {gMatch->gPredBindings, base::elPredInstance}};

    for (const auto& b : tables) {
        for (int32_t i = 0; i < b.table.count; ++i) {
            const base::IntTriple& e = b.table.items[i];
            gFexWriter.WriteElemStart(b.elem);
            gFexWriter.WriteIntAttr(base::atInstnr, e.y);
            WriteKindAttr(static_cast<char>(e.x));
            gFexWriter.WriteIntAttr(base::atNr, std::abs(e.value));
            gFexWriter.WriteEmptyEnd();
        }
    }
    gFexWriter.WriteElemEnd(base::elSchemeInstantiation);
}

}  // namespace

void CheckSchemeJustification(const repr::SchRefItem& scheme,
                              const std::vector<const FrmObj*>& instances) {
    SchemeMatch match;
    match.gSchemeFuncTypes = &scheme.types;
    match.gFuncInstances.resize(static_cast<size_t>(scheme.types.count) + 1);
    base::ScopedValue<SchemeMatch*> current(gMatch, &match);
    const size_t levels = repr::BoundVarTypes.size();
    for (int32_t i = 0; i < scheme.formulas.count; ++i) {
        const auto& formula = *static_cast<const FrmObj*>(scheme.formulas.items[i]);
        if (!MatchSchemeFormula(formula, *instances[static_cast<size_t>(i)])) {
            repr::BoundVarTypes.resize(levels);
            base::ReportError(i == 0 ? base::CurPos : repr::PremisePositions[i],
                              match.gSchemeError);
            return;
        }
    }
    WriteSchemeInstantiation();
}

}  // namespace checker::checker
