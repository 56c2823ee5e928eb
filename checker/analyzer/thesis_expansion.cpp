// The expansion of a thesis by the definientia of the environment and of the article.
#include "checker/analyzer/thesis_expansion.h"

#include <vector>

#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/trm_list.h"

namespace checker::analyzer {

using namespace repr;

namespace {

/// The loci of the definiens matched last, taken out of the loci table; null when one of them
/// is not determined by the arguments (a definiens whose loci the match leaves open).
OwnedTrmList MatchedLoci(const DefiniensObj& d, bool& complete) {
    OwnedTrmList loci = LociTableToList(d.lociTypes.count);
    complete = true;
    for (TrmList c = loci.get(); c != nullptr; c = c->next.get())
        if (!c->term)
            complete = false;
    DisposeLociTable();
    return loci;
}

/// The latest definiens of the constructor that fits the arguments, instantiated on its loci.
OwnedFrm ExpandByDefiniens(char kind, int32_t nr, TrmList args, base::NatFunc& used) {
    if (!gDefinientia)
        return nullptr;
    for (int32_t i = gDefinientia->count - 1; i >= 0; --i) {
        const auto& d = static_cast<const DefiniensObj&>(*gDefinientia->items[i]);
        if (!MatchDefiniens(kind, nr, args, d)) {
            DisposeLociTable();
            continue;
        }
        bool complete = false;
        OwnedTrmList loci = MatchedLoci(d, complete);
        if (!complete)
            continue;
        OwnedFrm f = d.BuildDefiniensFrm(std::move(loci), false, false);
        if (f->kind == kFrmInCor)
            continue;
        used.Up(d.number);
        return f;
    }
    return nullptr;
}

/// The expansion of a formula that is not a negation.
OwnedFrm ExpandPositive(const FrmObj& f, base::NatFunc& used) {
    int32_t nr = 0;
    TrmList args = nullptr;
    switch (f.kind) {
        case 'S': {
            const auto& p = static_cast<const LocPredFrmObj&>(f);
            return p.value ? CopyFrm(*p.value) : nullptr;
        }
        case 'R':
            AdjustPredFrm(static_cast<const PredFrmObj&>(f), nr, args);
            return ExpandByDefiniens('R', nr, args, used);
        case 'V':
            AdjustAttrFrm(static_cast<const PredFrmObj&>(f), nr, args);
            return ExpandByDefiniens('V', nr, args, used);
        case kFrmQual: {
            // A mode's definiens speaks of the qualified term as its last locus; adjectives
            // of the type would be lost, so a type with them is not expanded.
            const auto& q = static_cast<const QualFrmObj&>(f);
            if (q.type->kind != 'M' || (q.type->lower && q.type->lower->count > 0))
                return nullptr;
            AdjustTyp(*q.type, nr, args);
            OwnedTrmList withTerm = AppendTrm(CopyTrmList(args), CopyTrm(*q.term));
            return ExpandByDefiniens('M', nr, withTerm.get(), used);
        }
        default:
            return nullptr;
    }
}

/// Copies of the conjuncts of f: its parts for a conjunction, none for verum, else f.
void AppendConjuncts(const FrmObj& f, std::vector<OwnedFrm>& out) {
    if (f.kind == kFrmConj) {
        const auto& c = static_cast<const ConjFrmObj&>(f);
        for (int32_t i = 0; i < c.conjuncts.count; ++i)
            out.push_back(CopyFrm(*static_cast<const FrmObj*>(c.conjuncts.At(i))));
    } else if (f.kind != kFrmVerum) {
        out.push_back(CopyFrm(f));
    }
}

/// Replaces the conjunct at `at` by the conjuncts of its replacement.
void SpliceConjuncts(std::vector<OwnedFrm>& parts, size_t at, const FrmObj& replacement) {
    std::vector<OwnedFrm> inner;
    AppendConjuncts(replacement, inner);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(at));
    parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(at),
                 std::make_move_iterator(inner.begin()),
                 std::make_move_iterator(inner.end()));
}

/// Adds the counts of `from` to `into`.
void AddUses(const base::NatFunc& from, base::NatFunc& into) {
    for (int32_t i = 0; i < from.count; ++i)
        for (int32_t k = 0; k < from.items[i].y; ++k)
            into.Up(from.items[i].x);
}

}  // namespace

OwnedFrm ExpandThesisFrm(const FrmObj& f, base::NatFunc& used) {
    if (f.kind == kFrmNeg) {
        OwnedFrm e = ExpandPositive(*static_cast<const NegFrmObj&>(f).arg, used);
        return e ? NewNegFrm(std::move(e)) : nullptr;
    }
    return ExpandPositive(f, used);
}

OwnedFrm ExpandThesisUntil(const FrmObj& f,
                           bool (*wanted)(const FrmObj&),
                           base::NatFunc& used) {
    base::NatFunc mine(0, 4);
    OwnedFrm current = CopyFrm(f);
    for (int steps = 0; !wanted(*current); ++steps) {
        if (steps == kMaxThesisExpansions)
            return nullptr;
        current = ExpandThesisFrm(*current, mine);
        if (!current)
            return nullptr;
    }
    AddUses(mine, used);
    return current;
}

OwnedFrm MatchLeadingConjuncts(const FrmObj& given, const FrmObj& target, base::NatFunc& used) {
    std::vector<OwnedFrm> g;
    std::vector<OwnedFrm> t;
    AppendConjuncts(given, g);
    AppendConjuncts(target, t);
    base::NatFunc mine(0, 4);
    int steps = 0;
    size_t i = 0;
    while (i < g.size()) {
        if (!t.empty() && EqFrm(*g[i], *t[0])) {
            t.erase(t.begin());
            ++i;
            continue;
        }
        if (steps == kMaxThesisExpansions)
            return nullptr;
        ++steps;
        if (g[i]->kind == 'S') {
            const FrmObj* value = static_cast<const LocPredFrmObj&>(*g[i]).value.get();
            if (value == nullptr)
                return nullptr;
            OwnedFrm copy = CopyFrm(*value);
            SpliceConjuncts(g, i, *copy);
            continue;
        }
        if (t.empty())
            return nullptr;
        OwnedFrm e = ExpandThesisFrm(*t[0], mine);
        if (!e)
            return nullptr;
        SpliceConjuncts(t, 0, *e);
    }
    OwnedFrm rest = NewVerumFrm();
    for (OwnedFrm& part : t)
        rest = ConjoinFrm(std::move(rest), std::move(part));
    AddUses(mine, used);
    return rest;
}

}  // namespace checker::analyzer
