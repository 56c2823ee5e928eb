// The renumbering walks: depth first, a node rewritten before its children are walked.
#include "checker/import/renumber.h"

#include "checker/base/errors.h"
#include "checker/repr/identify.h"
#include "checker/repr/library_writers.h"

namespace checker::import {

using base::ConstructorsKind;
using repr::ConstrRenumber;

namespace {

// Replaces constructor numbers inside trees of terms, types, formulas and definitions by looking
// them up in the map of their kind. The walks call one another along the structure of the tree and
// change its nodes in place, so a tree should be walked once. The maps are shared state in
// ConstrRenumber and must be filled before a walk starts. Nodes without a constructor number of
// their own just pass the walk on to their children.
constexpr int32_t kRenumberCapacity = 1500;
constexpr int kBadTrmKind = 1800;
constexpr int kBadFrmKind = 1808;

void Renumber(ConstructorsKind kind, int32_t& nr) {
    nr = RenumberedNr(kind, nr);
}

// A term for an "equals" body or side, a formula for the others.
void RenumberTermOrFormula(bool asTerm, base::MObject* obj) {
    // An optional part that was left out, such as the otherwise part of a definiens, arrives here
    // as null and is skipped.
    if (obj == nullptr)
        return;
    if (asTerm)
        RenumberTrm(*static_cast<repr::TrmObj*>(obj));
    else
        RenumberFrm(*static_cast<repr::FrmObj*>(obj));
}

}  // namespace

// With the map 0, 4, 7 for a kind, number 2 becomes 7 and number 0 stays 0.
int32_t RenumberedNr(ConstructorsKind kind, int32_t nr) {
    return ConstrRenumber[kind].Value(nr);
}

void InitConstrRenumber() {
    for (base::IntSequence& map : ConstrRenumber) {
        map = base::IntSequence(kRenumberCapacity);
        // Entry 0 makes number 0 map to itself, so the next number inserted becomes the image of
        // constructor 1.
        map.Insert(0);
    }
}

// After this even number 0 lies beyond its map, so a further walk needs InitConstrRenumber or
// newly read maps first.
void DisposeConstrRenumber() {
    for (base::IntSequence& map : ConstrRenumber)
        map = base::IntSequence();
}

void RenumberTrmList(repr::TrmList list) {
    for (repr::TrmElem* e = list; e != nullptr; e = e->next.get())
        RenumberTrm(*e->term);
}

void RenumberTrm(repr::TrmObj& t) {
    switch (t.kind) {
        case 'K':
        case 'G':
        case 'U':
        case 'F': {
            // The four kinds share one node class and differ in the map they use; 'F' matches no
            // branch below, so its number stays and just its arguments are walked.
            auto& f = static_cast<repr::FuncTrmObj&>(t);
            if (t.kind == 'K')
                Renumber(base::coFunctor, f.nr);
            else if (t.kind == 'G')
                Renumber(base::coAggregate, f.nr);
            else if (t.kind == 'U')
                Renumber(base::coSelector, f.nr);
            RenumberTrmList(f.args.get());
            return;
        }
        case repr::kTrmFraenkel: {
            auto& fr = static_cast<repr::FraenkelTrmObj&>(t);
            RenumberTypList(fr.types);
            RenumberTrm(*fr.sample);
            RenumberFrm(*fr.formula);
            return;
        }
        case 'A':
        case 'B':
        case 'N':
        case repr::kTrmIt:
            return;
        default:
            base::InternalError(kBadTrmKind);
    }
}

void RenumberAttrs(repr::MAttrCollection& attrs) {
    for (int32_t i = 0; i < attrs.count; ++i) {
        repr::AttrObj* a = attrs.AttrAt(i);
        Renumber(base::coAttribute, a->nr);
        RenumberTrmList(a->args.get());
    }
}

// The adjectives come first, and a type without a lower cluster has none to walk. A kind other
// than 'M' or 'G' ends with the same internal error as an unknown term kind.
void RenumberTyp(repr::TypObj& type) {
    if (type.lower)
        RenumberAttrs(*type.lower);
    if (type.kind == 'M')
        Renumber(base::coMode, type.nr);
    else if (type.kind == 'G')
        Renumber(base::coStructMode, type.nr);
    else
        base::InternalError(kBadTrmKind);
    RenumberTrmList(type.args.get());
}

void RenumberTypList(const base::MList& types) {
    for (int32_t i = 0; i < types.count; ++i)
        RenumberTyp(*static_cast<repr::TypObj*>(types.items[i]));
}

void RenumberFrm(repr::FrmObj& f) {
    switch (f.kind) {
        case 'R':
        case 'V':
        case 'P': {
            // 'P' keeps its number, since neither branch below applies to it, but its arguments
            // are still walked.
            auto& p = static_cast<repr::PredFrmObj&>(f);
            if (f.kind == 'R')
                Renumber(base::coPredicate, p.nr);
            else if (f.kind == 'V')
                Renumber(base::coAttribute, p.nr);
            RenumberTrmList(p.args.get());
            return;
        }
        case repr::kFrmConj: {
            auto& c = static_cast<repr::ConjFrmObj&>(f);
            RenumberFrmList(c.conjuncts);
            return;
        }
        case repr::kFrmNeg:
            RenumberFrm(*static_cast<repr::NegFrmObj&>(f).arg);
            return;
        case repr::kFrmQual: {
            auto& q = static_cast<repr::QualFrmObj&>(f);
            RenumberTrm(*q.term);
            RenumberTyp(*q.type);
            return;
        }
        case repr::kFrmUniv: {
            auto& u = static_cast<repr::UnivFrmObj&>(f);
            RenumberTyp(*u.type);
            RenumberFrm(*u.scope);
            return;
        }
        case repr::kFrmVerum:
            return;
        default:
            base::InternalError(kBadFrmKind);
    }
}

void RenumberFrmList(const base::MList& formulas) {
    for (int32_t i = 0; i < formulas.count; ++i)
        RenumberFrm(*static_cast<repr::FrmObj*>(formulas.items[i]));
}

void RenumberExpConstrDef(repr::ExpConstrDefObj& d) {
    Renumber(base::LetterToConstrKind(d.kind), d.nr);
    RenumberTypList(d.lociTypes);
    if (d.kind == 'K' || d.kind == 'R' || d.kind == 'V') {
        RenumberTermOrFormula(d.kind == 'K', d.linked.get());
        RenumberTermOrFormula(d.kind == 'K', d.expansion.get());
    }
}

void RenumberDefiniens(repr::DefiniensObj& d) {
    Renumber(base::LetterToConstrKind(d.kind), d.nr);
    RenumberTypList(d.lociTypes);
    if (d.assumptions)
        RenumberFrm(*d.assumptions);
    if (!d.body)
        return;
    repr::DefObj& body = *d.body;
    // The body's letter decides how its values are cast: terms for 'e', formulas for 'm'. With
    // another letter the values stay untouched, while the guards, which are formulas in either
    // case, are still walked.
    const bool known = body.kind == 'e' || body.kind == 'm';
    if (known)
        RenumberTermOrFormula(body.kind == 'e', body.otherwise.get());
    for (int32_t i = 0; i < body.cases.count; ++i) {
        auto* part = static_cast<repr::PartDefObj*>(body.cases.items[i]);
        if (known)
            RenumberTermOrFormula(body.kind == 'e', part->part.get());
        if (part->guard)
            RenumberFrm(*part->guard);
    }
}

void RenumberStructPairs(base::IntRel& pairs) {
    for (int32_t i = 0; i < pairs.count; ++i)
        Renumber(base::coStructMode, pairs.items[i].y);
}

}  // namespace checker::import
