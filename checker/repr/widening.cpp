// Widening of types along mother types and structure prefixes.
#include "checker/repr/widening.h"

#include <utility>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/requirements.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/equality.h"
#include "checker/repr/factories.h"

namespace checker::repr {

namespace {

// Read from ReqValue at each call, so the number follows whatever the requirements table holds at
// that moment.
int32_t AnyModeNr() {
    return base::ReqValue[base::rqAny];
}

int32_t BaseModeNr(int32_t nr) {
    return OriginalConstrNr(base::coMode, nr);
}

// A walk up a chain of modes takes at most one step per mode; more means the chain loops.
void CountStep(int32_t& steps) {
    // With 10 modes the limit is 11, so the 12th step of one walk ends in the error. The caller
    // keeps the counter and must start it at 0 for each walk.
    if (++steps > ConstrTable[base::coMode]->count + 1)
        base::InternalError(kEndlessMotherChain);
}

// Has no arguments, so it serves only as a target for WidenTypTo, which reads just the kind and
// number of a structure target.
OwnedTyp StructTyp(int32_t nr) {
    return std::make_unique<TypObj>('G', NewEmptyAttrColl(), NewEmptyAttrColl(), nr, nullptr);
}

}  // namespace

OwnedTyp NewAnyTyp() {
    return std::make_unique<TypObj>(
        'M', NewEmptyAttrColl(), NewEmptyAttrColl(), AnyModeNr(), nullptr);
}

bool IsAnyMode(const TypObj& t) {
    return t.kind == 'M' && t.nr == AnyModeNr();
}

OwnedTyp MotherTyp(const TypObj& t) {
    if (t.kind == 'G')
        return NewAnyTyp();
    if (t.kind != 'M')
        base::InternalError(2223);
    // Null marks the top of the chain; the loops over MotherTyp in this namespace test for it
    // before they read the kind.
    if (IsAnyMode(t))
        return nullptr;
    const ConstrTypObj& c = *ConstrTyp(base::coMode, t.nr);
    // Catches only a mode that is directly its own mother. Longer loops are caught by CountStep in
    // the callers.
    if (c.type->kind == 'M' && c.type->nr == t.nr)
        base::InternalError(kEndlessMotherChain);
    OwnedTyp mother = InstTyp(*c.type, t.args.get());
    // The adjectives that stay: those stated for a structure or for another mode than t's base.
    const int32_t base = BaseModeNr(t.nr);
    // Built apart from the mother because it replaces the upper adjectives that InstTyp gave; the
    // lower ones stay as instantiated.
    OwnedAttrColl upper = NewEmptyAttrColl();
    if (t.upper) {
        for (int32_t i = 0; i < t.upper->count; ++i) {
            const AttrObj& a = *t.upper->AttrAt(i);
            const TypObj* subject = ConstrTyp(base::coAttribute, a.nr)->type.get();
            if (subject == nullptr)
                continue;
            // Base numbers are compared, so redefinitions count as the same mode. If t's base is 5
            // and mode 9 redefines 5, an adjective stated for mode 9 is dropped like one stated
            // for mode 5.
            if (subject->kind == 'G' || (subject->kind == 'M' && BaseModeNr(subject->nr) != base))
                upper->Insert(CopyAttr(a));
        }
    }
    mother->upper = std::move(upper);
    return mother;
}

OwnedTyp WidenToStruct(const TypObj& t) {
    OwnedTyp s = CopyTyp(t);
    int32_t steps = 0;
    while (s && s->kind == 'M') {
        CountStep(steps);
        s = MotherTyp(*s);
    }
    return s;
}

// On success the path holds the prefixes in the order of the steps, on failure it is as it was
// before the call. If 7 has prefixes 3 and 5, and 5 has prefix 2, the search from 7 to 2 pushes
// and pops 3, then leaves 5, 2. The pointers are borrowed from the constructor table. Equal `from`
// and `to` are not recognised here, so WidenTypTo tests that first.
bool CollectWidenings(int32_t from, int32_t to, std::vector<const TypObj*>& path) {
    const StructConstrObj& s = *StructConstr(from);
    for (int32_t i = 0; i < s.prefixes.count; ++i) {
        const auto* prefix = static_cast<const TypObj*>(s.prefixes.items[i]);
        if (prefix->kind != 'G')
            continue;
        path.push_back(prefix);
        if (prefix->nr == to || CollectWidenings(prefix->nr, to, path))
            return true;
        path.pop_back();
    }
    return false;
}

OwnedTyp WidenTypTo(const TypObj& target, OwnedTyp t) {
    switch (target.kind) {
        case 'G': {
            OwnedTyp s = WidenToStruct(*t);
            t.reset();
            if (!s)
                return nullptr;
            if (s->nr == target.nr)
                return s;
            // A structure can only widen to one whose fields it has, so this subset test rejects
            // cheaply before the recursive search.
            const base::NatSet* targetFields = StructConstr(target.nr)->fields.get();
            const base::NatSet* ownFields = StructConstr(s->nr)->fields.get();
            if (!targetFields || targetFields->count == 0 || !ownFields ||
                !targetFields->IsSubsetOf(*ownFields))
                return nullptr;
            std::vector<const TypObj*> path;
            if (!CollectWidenings(s->nr, target.nr, path))
                return nullptr;
            // Each prefix type is written over the arguments of the structure before it, so the
            // steps must be applied in path order, each with the arguments of the last result.
            for (const TypObj* prefix : path)
                s = InstTyp(*prefix, s->args.get());
            return s;
        }
        case '?':
            return nullptr;
        case 'M': {
            // Everything widens to the rqAny mode; the result is the target's copy, with the
            // target's adjectives, and t is dropped.
            if (IsAnyMode(target))
                return CopyTyp(target);
            const int32_t m = BaseModeNr(target.nr);
            int32_t steps = 0;
            // The walk relies on mothers having lower numbers: once the number is below m, m can
            // no longer be reached. For m = 5 a chain 12, 9, 4 stops at 4 with null.
            while (t && t->kind == 'M' && t->nr >= m) {
                if (t->nr == m || RedefOriginalNr(base::coMode, t->nr) == m)
                    return t;
                CountStep(steps);
                t = MotherTyp(*t);
            }
            return nullptr;
        }
        default:
            base::InternalError(2058);
    }
}

namespace {

// Whether the chain of mode constructors from mode nr reaches mode m (itself or as the
// redefinition number of a mode on the way) before it goes below m.
bool ModeChainReaches(int32_t nr, int32_t m) {
    int32_t steps = 0;
    while (nr >= m) {
        if (nr == m || RedefOriginalNr(base::coMode, nr) == m)
            return true;
        const TypObj* mother = ConstrTyp(base::coMode, nr)->type.get();
        // A mode that is its own mother gives false here, where MotherTyp raises an error. The
        // walk reads constructor types only, so nothing is instantiated or allocated.
        if (mother == nullptr || mother->kind != 'M' || mother->nr == nr)
            return false;
        CountStep(steps);
        nr = mother->nr;
    }
    return false;
}

}  // namespace

bool IsModeWider(const TypObj& a, const TypObj& b) {
    if (a.kind != 'M' || b.kind != 'M' || IsAnyMode(a))
        return true;
    return ModeChainReaches(b.nr, BaseModeNr(a.nr));
}

bool IsElementMode(const TypObj& t) {
    const int32_t element = base::ReqValue[base::rqElement];
    // Without a positive number for rqElement no type qualifies, and the chain is not walked.
    return t.kind == 'M' && element > 0 && ModeChainReaches(t.nr, element);
}

bool IsWiderTyp(const TypObj& a, OwnedTyp b) {
    // Must come first, since b is moved or replaced by its mothers below, which changes its
    // adjectives.
    if (!AttrsIncluded(*b, a, EqAttr))
        return false;
    if (a.kind == 'G') {
        OwnedTyp w = WidenTypTo(a, std::move(b));
        return w && EqRadixTyp(a, *w);
    }
    if (a.kind != 'M')
        return false;
    const int32_t m = BaseModeNr(a.nr);
    if (m == AnyModeNr())
        return true;
    int32_t steps = 0;
    // A mode with the right number but other arguments does not end the search; the walk goes on
    // to the mothers until the whole radix agrees.
    while (b && b->kind == 'M' && b->nr >= m) {
        if (EqRadixTyp(a, *b))
            return true;
        CountStep(steps);
        b = MotherTyp(*b);
    }
    return false;
}

OwnedTrm SelectorTrmOf(int32_t selNr, OwnedTrm term, const TypObj& t) {
    if (t.kind != 'G')
        base::InternalError(2554);
    const int32_t s = StructOfSelector(selNr);
    if (s == 0)
        return nullptr;
    // Works on a copy because WidenTypTo consumes its argument and t belongs to the caller.
    OwnedTyp w = WidenTypTo(*StructTyp(s), CopyTyp(t));
    if (!w)
        return nullptr;
    OwnedTrmList args = AppendTrm(CopyTrmList(w->args.get()), std::move(term));
    return NewFuncTrmOfKind('U', selNr, std::move(args));
}

OwnedTrm AggrTrmOfSelectors(int32_t structNr, const TrmObj& term, const TypObj& t) {
    const StructConstrObj& s = *StructConstr(structNr);
    if (!s.fields || s.fields->count == 0 || s.aggrNr == 0)
        return NewInCorTrm();
    OwnedTyp w = WidenTypTo(*StructTyp(structNr), CopyTyp(t));
    if (!w)
        return NewInCorTrm();
    OwnedTrmList args = CopyTrmList(w->args.get());
    const AggrConstrObj& aggr = *AggrConstr(s.aggrNr);
    // The selector terms follow the order of the aggregate's field list, since they become its
    // arguments by position, after those of the structure.
    for (int32_t i = 0; i < aggr.fields.count; ++i) {
        const int32_t sel = static_cast<const base::TIntItem*>(aggr.fields.items[i])->value;
        const TypObj* selType = ConstrTyp(base::coSelector, sel)->type.get();
        if (selType == nullptr || selType->kind == '?')
            return NewInCorTrm();
        // Passes the widened type w, which is a structure as SelectorTrmOf demands, even where t
        // itself is a mode.
        OwnedTrm u = SelectorTrmOf(sel, CopyTrm(term), *w);
        if (!u)
            return NewInCorTrm();
        args = AppendTrm(std::move(args), std::move(u));
    }
    return NewFuncTrmOfKind('G', s.aggrNr, std::move(args));
}

}  // namespace checker::repr
