// The three walks of availability: test, closure and collection.
#include "checker/import/availability.h"

#include "checker/base/errors.h"
#include "checker/import/imp_table.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/identify.h"
#include "checker/repr/library_writers.h"

namespace checker::import {

using base::ConstructorsKind;
using repr::AvailConstr;

// Holds the numbers the closure walk turned down, one set per constructor kind. Undecided consults
// it so that a rejected constructor is not walked again, and CheckAggregate reads it to judge its
// selectors. The verdicts stand until InitAvailability or DoneAvailability clears them.
std::array<base::NatSet, repr::kConstrKindCount> RejectedConstr;
// Filled by the collection family through NewlyNeeded. It has its own pair, InitNeededConstr and
// DisposeNeededConstr; InitAvailability and DoneAvailability leave it alone.
std::array<base::NatSet, repr::kConstrKindCount> NeededConstr;
// Limits what the closure walk may accept, since Undecided rejects a number that is absent from
// these counts. While the pointer is null, Counted answers false for every number.
std::unique_ptr<repr::ConstrCounterObj> UsedConstr;

namespace {

// Codes for InternalError when the test family meets a formula or term kind it does not handle.
// The other families do not raise them: the closure family answers false and the collection family
// ignores the node.
constexpr int kBadFrmKind = 2207;
constexpr int kBadTrmKind = 2208;
constexpr int32_t kSetGrowth = 100;

// The constructors whose check is under way. A definition that refers back to a constructor
// being checked (a root mode whose mother type is itself) finds it pending and takes it as
// available instead of starting its check again, which would never end.
std::array<base::NatSet, repr::kConstrKindCount> PendingConstr;

bool Avail(ConstructorsKind k, int32_t nr) {
    return AvailConstr[k].HasElem(nr);
}

// The constructor kind of a functor ('K'), aggregate ('G') or selector ('U') term.
ConstructorsKind FuncLikeKind(char termKind) {
    // Every letter other than 'K' and 'G' falls through to the selector kind, so callers must have
    // narrowed the term to the three letters first, as their switch cases do.
    return termKind == 'K'   ? base::coFunctor
           : termKind == 'G' ? base::coAggregate
                             : base::coSelector;
}

// Whether every term of a list, or every item of a list of types or formulas, passes.
template <class Pred>
bool EveryTrm(repr::TrmList list, Pred pass) {
    // An empty list passes, and the walk stops at the first term that fails. In the closure family
    // this means that constructors in later terms may be left unchecked.
    for (const repr::TrmElem* e = list; e != nullptr; e = e->next.get())
        if (!pass(*e->term))
            return false;
    return true;
}

// Item has to be the real class of the stored objects: the cast from the list's base pointers is
// not checked at run time. An empty list passes.
template <class Item, class Pred>
bool EveryItem(const base::MList& items, Pred pass) {
    for (int32_t i = 0; i < items.count; ++i)
        if (!pass(*static_cast<const Item*>(items.items[i])))
            return false;
    return true;
}

// The membership test of the closure family.
bool AvailOrPending(ConstructorsKind k, int32_t nr) {
    // Meant to be asked right after the matching check, which leaves a number available, rejected
    // or still pending. Pending counts as a pass here, which is what lets a cyclic definition
    // finish.
    return Avail(k, nr) || PendingConstr[k].HasElem(nr);
}

// Marks a constructor pending for the lifetime of the guard.
class PendingGuard {
public:
    // Undecided has already turned away numbers that are pending, so the number inserted here is
    // new to the set and the destructor cannot remove a mark that belongs to an outer check.
    PendingGuard(ConstructorsKind k, int32_t nr) : m_kind(k), m_nr(nr) {
        PendingConstr[k].InsertElem(nr);
    }

    // Runs on every way out of a check, so the early returns after Reject need no clean-up of
    // their own.
    ~PendingGuard() { PendingConstr[m_kind].DeleteElem(m_nr); }

    // A copy would delete the same number a second time, and the first of the two destructors
    // would end the pending state while the check was still running.
    PendingGuard(const PendingGuard&) = delete;
    PendingGuard& operator=(const PendingGuard&) = delete;

private:
    ConstructorsKind m_kind;
    int32_t m_nr;
};

// The kind and number must name an existing entry. Callers that need a struct, aggregate or
// selector entry cast the result further down, so the kind they pass must match the class they
// cast to.
const repr::ConstrObj& Entry(ConstructorsKind k, int32_t nr) {
    return *static_cast<const repr::ConstrObj*>(repr::ConstrTable[k]->At(nr));
}

void EmptySets(std::array<base::NatSet, repr::kConstrKindCount>& sets) {
    for (base::NatSet& s : sets)
        s = base::NatSet(0, kSetGrowth);
}

bool Counted(ConstructorsKind k, int32_t nr) {
    return UsedConstr && UsedConstr->counts[k].HasElem(nr);
}

// The test family's walk of a definition's side or body part: a term for 'e' (or a 'K'
// identification), a formula otherwise.
bool PartAvailable(bool asTerm, const base::MObject* obj) {
    // An absent part passes, so a definition without an expansion or an otherwise branch is not
    // turned down for lacking it.
    if (obj == nullptr)
        return true;
    return asTerm ? TrmAvailable(*static_cast<const repr::TrmObj*>(obj))
                  : FrmAvailable(*static_cast<const repr::FrmObj*>(obj));
}

// The cut-off point of the kind: constructors up to it have their definitions in ConstrTable.
int32_t CutOffPoint(ConstructorsKind k) {
    // An empty slot gives 0, and then no positive number lies within the cut-off: constructors are
    // still recorded as needed, but their entries are not walked.
    const auto& entry = ImpTable[static_cast<size_t>(CutOffStart) + 1];
    return entry ? entry->counts[k] : 0;
}

// Records nr as needed when it is neither needed nor available yet.
bool NewlyNeeded(ConstructorsKind k, int32_t nr) {
    if (NeededConstr[k].HasElem(nr) || Avail(k, nr))
        return false;
    // The number is recorded before the caller walks its entry. A constructor that refers back to
    // itself is then found in the set on the second visit, which ends the recursion.
    NeededConstr[k].InsertElem(nr);
    return true;
}

bool NewlyNeededWithin(ConstructorsKind k, int32_t nr) {
    // NewlyNeeded has to be the left operand because it does the recording. With a cut-off of 40,
    // number 41 is added to NeededConstr but gives false, so its entry is not read; number 40 is
    // added and gives true. With the operands swapped, 41 would not be recorded at all.
    return NewlyNeeded(k, nr) && nr <= CutOffPoint(k);
}

void Reject(ConstructorsKind k, int32_t nr) {
    RejectedConstr[k].InsertElem(nr);
}

// Steps 1 and 2 of every check: true when the constructor still has to be decided.
bool Undecided(ConstructorsKind k, int32_t nr) {
    // A pending number returns false without any verdict being stored. The outer check that marked
    // it will decide it, and the inner caller relies on AvailOrPending meanwhile.
    if (Avail(k, nr) || RejectedConstr[k].HasElem(nr) || PendingConstr[k].HasElem(nr))
        return false;
    // An uncounted constructor is rejected before its entry is looked up, and the rejection is
    // stored, so later checks stop at the test above.
    if (!Counted(k, nr)) {
        Reject(k, nr);
        return false;
    }
    return true;
}

}  // namespace

// Has to run before the closure walk. It also discards earlier verdicts, and the new counter
// object must be given its counts before constructors are checked, because a check made too early
// stores a rejection that lasts.
void InitAvailability() {
    EmptySets(AvailConstr);
    EmptySets(RejectedConstr);
    EmptySets(PendingConstr);
    UsedConstr = std::make_unique<repr::ConstrCounterObj>();
}

// Replaces the sets with default ones and drops the counter. The test and collection families both
// read AvailConstr, so they have to be finished with it by now.
void DoneAvailability() {
    for (base::NatSet& s : AvailConstr)
        s = base::NatSet();
    for (base::NatSet& s : RejectedConstr)
        s = base::NatSet();
    for (base::NatSet& s : PendingConstr)
        s = base::NatSet();
    UsedConstr.reset();
}

// The test family.

bool TrmListAvailable(repr::TrmList list) {
    // The test family only reads AvailConstr and never starts a check. A constructor that has not
    // been checked yet therefore counts as unavailable, which is why the closure walk has to come
    // first.
    return EveryTrm(list, [](const repr::TrmObj& t) { return TrmAvailable(t); });
}

bool TypListAvailable(const base::MList& types) {
    return EveryItem<repr::TypObj>(types, [](const repr::TypObj& x) { return TypAvailable(x); });
}

bool FrmListAvailable(const base::MList& formulas) {
    return EveryItem<repr::FrmObj>(formulas, [](const repr::FrmObj& x) { return FrmAvailable(x); });
}

bool AttrsAvailable(const repr::MAttrCollection& attrs) {
    for (int32_t i = 0; i < attrs.count; ++i) {
        const repr::AttrObj* a = attrs.AttrAt(i);
        // The arguments of an attribute are tested as well as its number, so an available
        // attribute applied to an unavailable term still fails the whole collection.
        if (!Avail(base::coAttribute, a->nr) || !TrmListAvailable(a->args.get()))
            return false;
    }
    return true;
}

bool TypAvailable(const repr::TypObj& type) {
    if (type.lower && !AttrsAvailable(*type.lower))
        return false;
    if (type.kind == 'G') {
        if (!Avail(base::coStructMode, type.nr))
            return false;
    } else if (type.kind == 'M') {
        if (!Avail(base::coMode, type.nr))
            return false;
    } else {
        return false;
    }
    return TrmListAvailable(type.args.get());
}

bool TrmAvailable(const repr::TrmObj& t) {
    switch (t.kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'N':
        case repr::kTrmIt:
            return true;
        case 'F':
            // An 'F' term has no constructor number tested; it passes or fails by its arguments
            // alone. The 'P' formula is treated the same way in FrmAvailable.
            return TrmListAvailable(static_cast<const repr::FuncTrmObj&>(t).args.get());
        case 'K':
        case 'G':
        case 'U': {
            const auto& f = static_cast<const repr::FuncTrmObj&>(t);
            ConstructorsKind k = FuncLikeKind(t.kind);
            return Avail(k, f.nr) && TrmListAvailable(f.args.get());
        }
        case repr::kTrmFraenkel: {
            const auto& fr = static_cast<const repr::FraenkelTrmObj&>(t);
            return TypListAvailable(fr.types) && TrmAvailable(*fr.sample) &&
                   FrmAvailable(*fr.formula);
        }
        default:
            base::InternalError(kBadTrmKind);
    }
}

bool FrmAvailable(const repr::FrmObj& f) {
    switch (f.kind) {
        case repr::kFrmVerum:
        case repr::kFrmInCor:
            return true;
        case repr::kFrmConj:
            return FrmListAvailable(static_cast<const repr::ConjFrmObj&>(f).conjuncts);
        case 'P':
        case 'R':
        case 'V': {
            const auto& p = static_cast<const repr::PredFrmObj&>(f);
            // The three letters share one class but not one numbering: 'R' is looked up among
            // predicates and 'V' among attributes, while for 'P' the number is not looked up at
            // all.
            if (f.kind == 'R' && !Avail(base::coPredicate, p.nr))
                return false;
            if (f.kind == 'V' && !Avail(base::coAttribute, p.nr))
                return false;
            return TrmListAvailable(p.args.get());
        }
        case repr::kFrmQual: {
            const auto& q = static_cast<const repr::QualFrmObj&>(f);
            return TrmAvailable(*q.term) && TypAvailable(*q.type);
        }
        case repr::kFrmUniv: {
            const auto& u = static_cast<const repr::UnivFrmObj&>(f);
            return TypAvailable(*u.type) && FrmAvailable(*u.scope);
        }
        case repr::kFrmNeg:
            return FrmAvailable(*static_cast<const repr::NegFrmObj&>(f).arg);
        default:
            base::InternalError(kBadFrmKind);
    }
}

bool ExpConstrDefAvailable(const repr::ExpConstrDefObj& d) {
    if (d.kind == 'K' && !Avail(base::coFunctor, d.nr))
        return false;
    if (d.kind == 'R' && !Avail(base::coPredicate, d.nr))
        return false;
    if (d.kind == 'V' && !Avail(base::coAttribute, d.nr))
        return false;
    if (!TypListAvailable(d.lociTypes))
        return false;
    // For 'K' both parts are terms, for 'R' and 'V' both are formulas, and the flag picks the cast
    // in PartAvailable. For other kinds the loci types alone decide.
    if (d.kind == 'K' || d.kind == 'R' || d.kind == 'V')
        return PartAvailable(d.kind == 'K', d.linked.get()) &&
               PartAvailable(d.kind == 'K', d.expansion.get());
    return true;
}

bool DefiniensAvailable(const repr::DefiniensObj& d) {
    switch (d.kind) {
        case 'K':
            if (!Avail(base::coFunctor, d.nr))
                return false;
            break;
        case 'M':
            if (!Avail(base::coMode, d.nr))
                return false;
            break;
        case 'R':
            if (!Avail(base::coPredicate, d.nr))
                return false;
            break;
        case 'V':
            if (!Avail(base::coAttribute, d.nr))
                return false;
            break;
        default:
            break;
    }
    if (!TypListAvailable(d.lociTypes))
        return false;
    if (d.assumptions && !FrmAvailable(*d.assumptions))
        return false;
    // A missing body fails, unlike missing assumptions or a missing guard, which are skipped. This
    // also protects the dereference below.
    if (!d.body)
        return false;
    const repr::DefObj& body = *d.body;
    // An 'e' body holds terms and an 'm' body holds formulas. For any other body kind the parts
    // and the otherwise branch are not inspected, because their class is not known here, but the
    // guards still are.
    const bool known = body.kind == 'e' || body.kind == 'm';
    for (int32_t i = 0; i < body.cases.count; ++i) {
        const auto* part = static_cast<const repr::PartDefObj*>(body.cases.items[i]);
        if (known && !PartAvailable(body.kind == 'e', part->part.get()))
            return false;
        if (part->guard && !FrmAvailable(*part->guard))
            return false;
    }
    // The otherwise branch is tested last and may be null, in which case PartAvailable passes it.
    return !known || PartAvailable(body.kind == 'e', body.otherwise.get());
}

// The closure family.

void CheckConstr(ConstructorsKind k, int32_t nr) {
    // These two kinds have checks of their own because more than argument and result types must be
    // closed: prefixes for a structure mode, field selectors for an aggregate. The redirect has to
    // precede Undecided, which those checks call themselves.
    if (k == base::coStructMode) {
        CheckStructMode(nr);
        return;
    }
    if (k == base::coAggregate) {
        CheckAggregate(nr);
        return;
    }
    if (!Undecided(k, nr))
        return;
    const repr::ConstrObj& c = Entry(k, nr);
    // Must be in place before any type is walked. Take mode 5 whose result type is mode 5:
    // TypClosed calls CheckMode(5), Undecided returns false because 5 is pending, AvailOrPending
    // accepts it, and the outer call goes on to make 5 available. Without the guard the inner call
    // would start over endlessly.
    PendingGuard pending(k, nr);
    if (!TypListClosed(c.argTypes)) {
        Reject(k, nr);
        return;
    }
    const repr::TypObj* result = repr::ConstrResultTyp(c);
    // No result type is a valid case and leaves the argument types to decide.
    if (result != nullptr && !TypClosed(*result)) {
        Reject(k, nr);
        return;
    }
    // A redefinition depends on what it redefines. If functor 12 redefines functor 7, then 7 is
    // checked first, and its rejection rejects 12 too. Zero or a negative number skips this step.
    if (c.redefNr > 0) {
        CheckConstr(k, c.redefNr);
        if (!AvailOrPending(k, c.redefNr)) {
            Reject(k, nr);
            return;
        }
    }
    // Reached when nothing above failed. The insertion happens while the guard is still alive, so
    // there is no moment when the number is neither pending nor available.
    AvailConstr[k].InsertElem(nr);
}

void CheckMode(int32_t nr) {
    CheckConstr(base::coMode, nr);
}

void CheckAttribute(int32_t nr) {
    CheckConstr(base::coAttribute, nr);
}

void CheckPredicate(int32_t nr) {
    CheckConstr(base::coPredicate, nr);
}

void CheckFunctor(int32_t nr) {
    CheckConstr(base::coFunctor, nr);
}

void CheckSelector(int32_t nr) {
    CheckConstr(base::coSelector, nr);
}

void CheckStructMode(int32_t nr) {
    if (!Undecided(base::coStructMode, nr))
        return;
    const auto& s = static_cast<const repr::StructConstrObj&>(Entry(base::coStructMode, nr));
    PendingGuard pending(base::coStructMode, nr);
    // Prefixes are closed along with the argument types, so one rejected prefix rejects the
    // structure mode. The fields and the aggregate are not consulted here.
    if (!TypListClosed(s.argTypes) || !TypListClosed(s.prefixes)) {
        Reject(base::coStructMode, nr);
        return;
    }
    AvailConstr[base::coStructMode].InsertElem(nr);
}

void CheckAggregate(int32_t nr) {
    if (!Undecided(base::coAggregate, nr))
        return;
    const auto& a = static_cast<const repr::AggrConstrObj&>(Entry(base::coAggregate, nr));
    PendingGuard pending(base::coAggregate, nr);
    bool ok = (a.type == nullptr || TypClosed(*a.type)) && TypListClosed(a.argTypes);
    if (ok) {
        // All selectors are checked first, without stopping at a rejected one, so each has its
        // verdict or is pending before the next loop reads the results.
        for (int32_t i = 0; i < a.fields.count; ++i)
            CheckSelector(static_cast<const base::TIntItem*>(a.fields.items[i])->value);
        // After CheckSelector a number is available, pending or rejected, so "not rejected" means
        // the same as AvailOrPending. A selector that is pending because its own check led here
        // does not bring the aggregate down.
        for (int32_t i = 0; i < a.fields.count && ok; ++i)
            ok = !RejectedConstr[base::coSelector].HasElem(
                static_cast<const base::TIntItem*>(a.fields.items[i])->value);
    }
    if (ok)
        AvailConstr[base::coAggregate].InsertElem(nr);
    else
        Reject(base::coAggregate, nr);
}

// The closure family mirrors the shape of the test family, but it decides each constructor it
// meets before asking about it. These functions therefore change AvailConstr and RejectedConstr
// even when they return false.
bool TrmListClosed(repr::TrmList list) {
    return EveryTrm(list, [](const repr::TrmObj& t) { return TrmClosed(t); });
}

bool TypListClosed(const base::MList& types) {
    return EveryItem<repr::TypObj>(types, [](const repr::TypObj& x) { return TypClosed(x); });
}

bool AttrsClosed(const repr::MAttrCollection& attrs) {
    for (int32_t i = 0; i < attrs.count; ++i) {
        int32_t nr = attrs.AttrAt(i)->nr;
        // The check returns nothing; its verdict is read from the sets on the next line. For an
        // attribute already decided the call changes nothing, so repeated attributes cost only the
        // lookups.
        CheckAttribute(nr);
        if (!AvailOrPending(base::coAttribute, nr))
            return false;
    }
    return true;
}

bool TypClosed(const repr::TypObj& type) {
    if (type.lower && !AttrsClosed(*type.lower))
        return false;
    if (type.kind == 'G') {
        CheckStructMode(type.nr);
        if (!AvailOrPending(base::coStructMode, type.nr))
            return false;
    } else if (type.kind == 'M') {
        // Here the recursion between constructors closes: CheckMode walks the types in the mode's
        // entry, which brings it back to TypClosed. It ends because numbers that are decided or
        // pending are not walked again.
        CheckMode(type.nr);
        if (!AvailOrPending(base::coMode, type.nr))
            return false;
    }
    return TrmListClosed(type.args.get());
}

bool FrmListClosed(const base::MList& formulas) {
    return EveryItem<repr::FrmObj>(formulas, [](const repr::FrmObj& x) { return FrmClosed(x); });
}

bool TrmClosed(const repr::TrmObj& t) {
    switch (t.kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'N':
        case repr::kTrmIt:
            return true;
        case 'F':
            return TrmListClosed(static_cast<const repr::FuncTrmObj&>(t).args.get());
        case 'K':
        case 'G':
        case 'U': {
            const auto& f = static_cast<const repr::FuncTrmObj&>(t);
            ConstructorsKind k = FuncLikeKind(t.kind);
            // CheckConstr passes 'G' on to CheckAggregate, so the three letters can share this
            // path. The constructor is settled before the arguments, and a rejected one leaves the
            // arguments unwalked.
            CheckConstr(k, f.nr);
            return AvailOrPending(k, f.nr) && TrmListClosed(f.args.get());
        }
        case repr::kTrmFraenkel: {
            const auto& fr = static_cast<const repr::FraenkelTrmObj&>(t);
            return TypListClosed(fr.types) && TrmClosed(*fr.sample) && FrmClosed(*fr.formula);
        }
        default:
            // An unhandled kind counts as not closed, so the constructor that contains the term is
            // rejected and the walk goes on.
            return false;
    }
}

bool FrmClosed(const repr::FrmObj& f) {
    switch (f.kind) {
        case repr::kFrmVerum:
        case repr::kFrmInCor:
            return true;
        case repr::kFrmConj:
            return FrmListClosed(static_cast<const repr::ConjFrmObj&>(f).conjuncts);
        case 'P':
            return TrmListClosed(static_cast<const repr::PredFrmObj&>(f).args.get());
        case 'R':
        case 'V': {
            const auto& p = static_cast<const repr::PredFrmObj&>(f);
            ConstructorsKind k = f.kind == 'R' ? base::coPredicate : base::coAttribute;
            CheckConstr(k, p.nr);
            return AvailOrPending(k, p.nr) && TrmListClosed(p.args.get());
        }
        case repr::kFrmQual: {
            const auto& q = static_cast<const repr::QualFrmObj&>(f);
            return TrmClosed(*q.term) && TypClosed(*q.type);
        }
        case repr::kFrmUniv: {
            const auto& u = static_cast<const repr::UnivFrmObj&>(f);
            return TypClosed(*u.type) && FrmClosed(*u.scope);
        }
        case repr::kFrmNeg:
            return FrmClosed(*static_cast<const repr::NegFrmObj&>(f).arg);
        default:
            return false;
    }
}

// The collection family.

void InitNeededConstr() {
    // Must run before a collection. AvailConstr must still hold its verdicts at that point, since
    // NewlyNeeded leaves out everything already available.
    EmptySets(NeededConstr);
}

void DisposeNeededConstr() {
    for (base::NatSet& s : NeededConstr)
        s = base::NatSet();
}

// Walks an entry's types without recording the entry itself; callers do that beforehand through
// NewlyNeededWithin. Called for an unrecorded entry that mentions itself, it would walk that entry
// a second time before the recording stops it.
void ConstrNeeds(const repr::ConstrObj& c) {
    if (const repr::TypObj* result = repr::ConstrResultTyp(c))
        TypNeeds(*result);
    TypListNeeds(c.argTypes);
}

void ConstrArgsNeeds(const repr::ConstrObj& c) {
    TypListNeeds(c.argTypes);
}

// The starting point of a collection. The given constructor is neither added to NeededConstr nor
// compared with the cut-off; it lands in the set only if the types being walked mention it.
void CollectNeeded(char kindLetter, int32_t nr) {
    ConstructorsKind k = base::LetterToConstrKind(kindLetter);
    switch (k) {
        case base::coPredicate:
            ConstrArgsNeeds(Entry(k, nr));
            return;
        case base::coStructMode: {
            const auto& s = static_cast<const repr::StructConstrObj&>(Entry(k, nr));
            // A structure mode is represented by its aggregate: the types walked are those of the
            // aggregate's entry, found through aggrNr, and not those of the structure's own entry.
            ConstrNeeds(Entry(base::coAggregate, s.aggrNr));
            return;
        }
        default:
            ConstrNeeds(Entry(k, nr));
    }
}

void TrmListNeeds(repr::TrmList list) {
    for (const repr::TrmElem* e = list; e != nullptr; e = e->next.get())
        TrmNeeds(*e->term);
}

void TypListNeeds(const base::MList& types) {
    for (int32_t i = 0; i < types.count; ++i)
        TypNeeds(*static_cast<const repr::TypObj*>(types.items[i]));
}

void FrmListNeeds(const base::MList& formulas) {
    for (int32_t i = 0; i < formulas.count; ++i)
        FrmNeeds(*static_cast<const repr::FrmObj*>(formulas.items[i]));
}

void AttrsNeeds(const repr::MAttrCollection& attrs) {
    for (int32_t i = 0; i < attrs.count; ++i) {
        int32_t nr = attrs.AttrAt(i)->nr;
        if (NewlyNeededWithin(base::coAttribute, nr))
            ConstrNeeds(Entry(base::coAttribute, nr));
    }
}

void TypNeeds(const repr::TypObj& type) {
    if (type.lower)
        AttrsNeeds(*type.lower);
    if (type.kind == 'M') {
        // Arguments are walked before the mode is tested, because they can differ at each use: a
        // mode already recorded may still carry terms with new constructors.
        TrmListNeeds(type.args.get());
        if (NewlyNeededWithin(base::coMode, type.nr))
            ConstrNeeds(Entry(base::coMode, type.nr));
    } else if (type.kind == 'G') {
        TrmListNeeds(type.args.get());
        // Everything below hangs on the first sighting of the structure. If it is already
        // recorded, available or past the cut-off, its aggregate, selectors and prefixes are not
        // pulled in from here.
        if (!NewlyNeededWithin(base::coStructMode, type.nr))
            return;
        const auto& s =
            static_cast<const repr::StructConstrObj&>(Entry(base::coStructMode, type.nr));
        if (NewlyNeededWithin(base::coAggregate, s.aggrNr))
            ConstrNeeds(Entry(base::coAggregate, s.aggrNr));
        if (s.fields) {
            for (int32_t i = 0; i < s.fields->count; ++i) {
                int32_t sel = s.fields->items[i].x;
                // Each selector is filtered on its own, so one that was recorded earlier is
                // skipped while the remaining fields are still visited.
                if (NewlyNeededWithin(base::coSelector, sel)) {
                    const auto& c =
                        static_cast<const repr::ConstrTypObj&>(Entry(base::coSelector, sel));
                    TypListNeeds(c.argTypes);
                    if (c.type)
                        TypNeeds(*c.type);
                }
            }
        }
        // Walking the prefixes repeats this whole step for each structure among them, so needs
        // spread up the chain of prefixes. Shared prefixes are expanded once, since the second
        // visit fails the test above.
        TypListNeeds(s.prefixes);
    }
}

void TrmNeeds(const repr::TrmObj& t) {
    switch (t.kind) {
        case 'F':
            TrmListNeeds(static_cast<const repr::FuncTrmObj&>(t).args.get());
            return;
        case 'K':
        case 'U': {
            const auto& f = static_cast<const repr::FuncTrmObj&>(t);
            TrmListNeeds(f.args.get());
            ConstructorsKind k = FuncLikeKind(t.kind);
            if (NewlyNeededWithin(k, f.nr))
                ConstrNeeds(Entry(k, f.nr));
            return;
        }
        case 'G': {
            const auto& f = static_cast<const repr::FuncTrmObj&>(t);
            TrmListNeeds(f.args.get());
            // As with structures, the selectors and types of an aggregate are walked on its first
            // sighting only, while the arguments above are walked at every use.
            if (!NewlyNeededWithin(base::coAggregate, f.nr))
                return;
            const auto& a = static_cast<const repr::AggrConstrObj&>(Entry(base::coAggregate, f.nr));
            // An aggregate brings in the selectors of its fields, even when the term being walked
            // does not mention them.
            for (int32_t i = 0; i < a.fields.count; ++i) {
                int32_t sel = static_cast<const base::TIntItem*>(a.fields.items[i])->value;
                if (NewlyNeededWithin(base::coSelector, sel))
                    ConstrNeeds(Entry(base::coSelector, sel));
            }
            ConstrNeeds(a);
            return;
        }
        case repr::kTrmFraenkel: {
            const auto& fr = static_cast<const repr::FraenkelTrmObj&>(t);
            TypListNeeds(fr.types);
            TrmNeeds(*fr.sample);
            FrmNeeds(*fr.formula);
            return;
        }
        default:
            // Kinds without a case carry nothing that is collected here, so they are passed over
            // silently.
            return;
    }
}

void FrmNeeds(const repr::FrmObj& f) {
    switch (f.kind) {
        case repr::kFrmConj:
            FrmListNeeds(static_cast<const repr::ConjFrmObj&>(f).conjuncts);
            return;
        case 'P':
            TrmListNeeds(static_cast<const repr::PredFrmObj&>(f).args.get());
            return;
        case 'R': {
            const auto& p = static_cast<const repr::PredFrmObj&>(f);
            TrmListNeeds(p.args.get());
            // The answer is dropped on purpose of the call being the recording itself: the
            // predicate's number is stored, but its entry is not walked from here.
            NewlyNeeded(base::coPredicate, p.nr);
            return;
        }
        case 'V': {
            const auto& p = static_cast<const repr::PredFrmObj&>(f);
            TrmListNeeds(p.args.get());
            if (NewlyNeededWithin(base::coAttribute, p.nr))
                ConstrNeeds(Entry(base::coAttribute, p.nr));
            return;
        }
        case repr::kFrmQual: {
            const auto& q = static_cast<const repr::QualFrmObj&>(f);
            TrmNeeds(*q.term);
            TypNeeds(*q.type);
            return;
        }
        case repr::kFrmUniv: {
            const auto& u = static_cast<const repr::UnivFrmObj&>(f);
            TypNeeds(*u.type);
            FrmNeeds(*u.scope);
            return;
        }
        case repr::kFrmNeg:
            FrmNeeds(*static_cast<const repr::NegFrmObj&>(f).arg);
            return;
        default:
            return;
    }
}

}  // namespace checker::import
