/*
 * Sorts the terms of an inference into equality classes and replaces each collected term, in
 * place, by the class term (kind 'E') of its class. Collecting works bottom-up: arguments first,
 * then a lookup in the per-kind tables, then a new class with its types, adjectives and known
 * value. A term over something without a class, such as a bound variable, stays as written. The
 * class records own the member terms, while the tables only borrow them. StartClasses must run
 * before collecting, and RenumberClasses makes the class terms agree again after merges.
 */
#include "checker/checker/equality_classes.h"

#include <utility>

#include "checker/base/errors.h"
#include "checker/base/requirements.h"
#include "checker/checker/class_equality.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/term_types.h"
#include "checker/repr/trm_list.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

// Class numbers start at 1, because class number 0 means that a term has no class; hence the extra
// element. The vector is not resized in this file, so a ClassRec reference stays valid while
// nested calls create further classes.
std::vector<ClassRec> gClasses(kMaxClasses + 1);
int32_t gClassCount = 0;
int32_t gClassTermCount = 0;
bool gClassOverflow = false;
bool gContradiction = false;
bool gClassesChanged = false;
// Indexed by the number of the inferred constant; null means that the constant has not been
// collected yet.
std::vector<cr::TrmObj*> gConstClassTerms;
ConCollection gSchemeFuncTerms;
ConCollection gPrivFuncTerms;
ConCollection gFuncTerms;
ConCollection gSelectorTerms;
ConCollection gAggrTerms;
std::vector<cr::TrmObj*> gFraenkelTerms;
std::vector<cr::OwnedFrm> gPositiveAtoms;
std::vector<cr::OwnedFrm> gNegativeAtoms;
// The number of binders around the part being collected. Code that raises it must restore it,
// since HoldsOuterBoundVar compares variable numbers with it.
int32_t gBoundVarDepth = 0;

// Groups terms by number, for functor kinds the constructor number and otherwise the variable
// number. Other kinds are ignored without notice. The pointer is borrowed, so the term has to stay
// alive until Clear.
void ConCollection::InsertTerm(cr::TrmObj* t) {
    const char k = t->kind;
    const bool indexed =
        (k >= 'A' && k <= 'H') || k == 'K' || k == 'N' || k == 'U' || k == 'X' || k == 'Z';
    if (!indexed)
        return;
    const int32_t nr = cr::IsFuncKind(k) ? static_cast<cr::FuncTrmObj*>(t)->nr : cr::VarNrOf(*t);
    m_groups[nr].push_back(t);
}

// Reads the number as that of a functor-like term, so t must be one, with its arguments already
// collected. The number is taken as it stands; for 'K' terms, which are stored in adjusted form,
// FindFunctor does the lookup.
cr::TrmObj* ConCollection::FindTerm(const cr::TrmObj& t) const {
    const int32_t nr = static_cast<const cr::FuncTrmObj&>(t).nr;
    const auto* group = Group(nr);
    if (group == nullptr)
        return nullptr;
    for (cr::TrmObj* u : *group) {
        if (EqualTermsByClass(t, *u))
            return u;
    }
    return nullptr;
}

const std::vector<cr::TrmObj*>* ConCollection::Group(int32_t nr) const {
    auto it = m_groups.find(nr);
    return it == m_groups.end() ? nullptr : &it->second;
}

namespace {

cr::FuncTrmObj& Func(cr::TrmObj& t) {
    return static_cast<cr::FuncTrmObj&>(t);
}

// An empty list passes, so a functor without arguments can always get a class. A single argument
// without one, for instance a bound variable, keeps the whole term out of the classes.
bool AllArgsHaveClasses(cr::TrmList args) {
    for (cr::TrmList l = args; l != nullptr; l = l->next.get()) {
        if (ClassNrOf(*l->term) == 0)
            return false;
    }
    return true;
}

// Looks through nested functor arguments. CollectFunctor uses the answer to choose how the type is
// computed.
bool ContainsClassTerm(const cr::TrmObj& t) {
    if (t.kind == 'E')
        return true;
    if (!cr::IsFuncKind(t.kind))
        return false;
    for (cr::TrmList l = static_cast<const cr::FuncTrmObj&>(t).args.get(); l != nullptr;
         l = l->next.get()) {
        if (ContainsClassTerm(*l->term))
            return true;
    }
    return false;
}

// A flat functor term under its base number: the adjusted arguments (class terms) copied.
cr::OwnedTrm AdjustedFuncTrm(const cr::FuncTrmObj& t) {
    int32_t nr = 0;
    cr::TrmList args = nullptr;
    cr::AdjustFuncTrm(t, nr, args);
    return cr::NewFuncTrm(nr, cr::CopyTrmList(args));
}

// The term of a commutative functor with its two property arguments exchanged, adjusted; null
// when the functor is not commutative.
cr::OwnedTrm SwappedFuncTrm(const cr::FuncTrmObj& t) {
    const cr::ConstrObj* c = cr::Constr(cb::coFunctor, t.nr);
    if (!c->properties.Has(cb::syCommutativity))
        return nullptr;
    // For example, f(a,b) whose property arguments are the first and the second gives f(b,a). The
    // exchange uses the positions of the functor as written, so it has to come before the
    // adjustment.
    cr::OwnedTrm swapped =
        cr::NewFuncTrm(t.nr, cr::SwapTwoTrms(t.args.get(), c->properties.arg1, c->properties.arg2));
    return AdjustedFuncTrm(Func(*swapped));
}

// The adjectives are copied, so t keeps its own. An adjective that clashes with one already in the
// class makes the collection inconsistent, and this is reported only through gContradiction.
void InsertUpperAdjectives(const cr::TypObj& t, ClassRec& r) {
    for (int32_t i = 0; i < t.upper->count; ++i)
        r.adjectives->Insert(cr::CopyAttr(*t.upper->AttrAt(i)));
    if (!r.adjectives->consistent)
        gContradiction = true;
}

// Adjectives are left out of the comparison, because a class keeps them in one collection for all
// its types.
cr::TypObj* FindEqualType(const ClassRec& r, const cr::TypObj& t) {
    for (const auto& u : r.types) {
        if (u->kind == t.kind && u->nr == t.nr && EqualTermListByClass(u->args.get(), t.args.get()))
            return u.get();
    }
    return nullptr;
}

void EnterIntoTable(cr::TrmObj* t, ClassRec& r) {
    switch (t->kind) {
        case 'D': {
            const int32_t n = cr::VarNrOf(*t);
            // The table starts with a fixed size and grows here when a constant with a larger
            // number arrives; new places are null.
            if (static_cast<size_t>(n) >= gConstClassTerms.size())
                gConstClassTerms.resize(static_cast<size_t>(n) + 1, nullptr);
            gConstClassTerms[static_cast<size_t>(n)] = r.classTerm;
            const cr::ConstDefObj& def = cr::Services().InferredConst(n);
            if (def.ConstHasValue) {
                r.value.known = true;
                r.value.value = def.ConstValue;
            }
            break;
        }
        case 'F':
            gSchemeFuncTerms.InsertTerm(t);
            break;
        case 'G':
            gAggrTerms.InsertTerm(t);
            break;
        case 'H':
            gPrivFuncTerms.InsertTerm(t);
            break;
        case 'K':
            gFuncTerms.InsertTerm(t);
            break;
        case 'U':
            gSelectorTerms.InsertTerm(t);
            break;
        default:
            cb::InternalError(2025);
    }
}

// A new class for t with type `type`; t becomes its class term. `swapped` is the other
// argument order of a commutative functor term. Out of classes: the overflow is noted and t
// stays without a class, so nothing built over it can merge classes.
void NewClass(cr::OwnedTrm& t, cr::OwnedTyp type, cr::OwnedTrm swapped) {
    if (gClassCount == kMaxClasses) {
        gClassOverflow = true;
        return;
    }
    const int32_t c = ++gClassCount;
    // The slot may have served an earlier class, so value, terms, types and polynomials are reset
    // before use.
    ClassRec& r = gClasses[static_cast<size_t>(c)];
    SetClassNr(*t, c);
    ++gClassTermCount;
    // The term number comes from its own counter, not from c. After RenumberClasses has closed the
    // gaps left by merged classes, the two can differ.
    r.classTerm = cr::NewVarTrm('E', gClassTermCount).release();
    SetClassNr(*r.classTerm, c);
    r.value = ValRec{};
    r.alive = true;
    r.terms.clear();
    r.types.clear();
    r.polynomials.clear();
    if (t->kind == 'K' && cb::ConstrReqTable[cr::ConstrNrOfTrm(*t)] == cb::rqEmptySet) {
        r.value.known = true;
        r.value.value = cb::CZero;
    }
    cr::TrmObj* member = t.release();
    // Ownership of the term passes from the slot t to the class. Below, t receives the class term
    // instead, a pointer that many slots share and that ReleaseClasses destroys once through
    // FreeClassTerm.
    r.terms.push_back(member);
    cr::TrmObj* swappedMember = nullptr;
    if (swapped != nullptr) {
        SetClassNr(*swapped, c);
        swappedMember = swapped.release();
        r.terms.push_back(swappedMember);
    }
    t.reset(r.classTerm);
    const int32_t any = cb::ReqValue[cb::rqAny];
    // Each class starts with the widest type, or with the incorrect type while that mode has no
    // number, so the type list is not empty even when no other type is added.
    r.types.push_back(
        any > 0 ? cr::NewTyp('M', cr::NewEmptyAttrColl(), cr::NewEmptyAttrColl(), any, nullptr)
                : cr::NewInCorTyp());
    r.adjectives = std::make_unique<cr::MAttrCollection>(0, 4);
    AddTypeToClass(std::move(type), c);
    EnterIntoTable(member, gClasses[static_cast<size_t>(c)]);
    // Both argument orders go into the table, so a later term finds this class whichever order it
    // uses, without a commutativity test in the lookup.
    if (swappedMember != nullptr)
        gFuncTerms.InsertTerm(swappedMember);
}

// With a null search table, no existing term is looked for, and equal 'F' or 'H' terms start out
// in separate classes. With a table, an equal member's class term replaces t and the type is not
// computed.
void CollectFuncLike(cr::OwnedTrm& t, ConCollection* search) {
    CollectTrmList(Func(*t).args.get());
    if (!AllArgsHaveClasses(Func(*t).args.get()))
        return;
    if (search != nullptr) {
        if (cr::TrmObj* found = search->FindTerm(*t)) {
            t.reset(gClasses[static_cast<size_t>(ClassNrOf(*found))].classTerm);
            return;
        }
    }
    cr::OwnedTyp type = cr::RawTrmTyp(*t);
    CollectTypTerms(type.get());
    NewClass(t, std::move(type), nullptr);
}

// The first aggregate of t's number whose arguments after the structure parameters equal t's.
cr::TrmObj* FindAggregate(const cr::FuncTrmObj& t) {
    const auto* group = gAggrTerms.Group(t.nr);
    if (group == nullptr)
        return nullptr;
    // With aggrBase 1 and arguments (p, x, y), only x and y are compared. The parameters are left
    // out, so aggregates that differ only there share a class.
    const int32_t base = cr::AggrConstr(t.nr)->aggrBase;
    for (cr::TrmObj* u : *group) {
        if (EqualTermListByClass(cr::SkipCells(Func(*u).args.get(), base),
                                 cr::SkipCells(t.args.get(), base)))
            return u;
    }
    return nullptr;
}

// The table holds adjusted terms, so the number and arguments of t are adjusted before comparing.
// The arguments must already be class terms.
cr::TrmObj* FindFunctor(const cr::FuncTrmObj& t) {
    int32_t nr = 0;
    cr::TrmList args = nullptr;
    cr::AdjustFuncTrm(t, nr, args);
    const auto* group = gFuncTerms.Group(nr);
    if (group == nullptr)
        return nullptr;
    for (cr::TrmObj* u : *group) {
        if (EqualTermListByClass(args, Func(*u).args.get()))
            return u;
    }
    return nullptr;
}

void CollectFunctor(cr::OwnedTrm& t) {
    // Copied before the next call overwrites the arguments with class terms, since the type
    // calculation may need the term as it was written.
    cr::OwnedTrm copy = cr::CopyTrm(*t);
    CollectTrmList(Func(*t).args.get());
    if (!AllArgsHaveClasses(Func(*t).args.get()))
        return;
    // The clusters of functors apply to the term as written; a term over class terms only has
    // the type its functor gives.
    cr::OwnedTyp type = ContainsClassTerm(*copy) ? cr::RawTrmTyp(*t) : cr::CalcTrmTyp(*copy);
    copy.reset();
    CollectTypTerms(type.get());
    // The lookup follows the collection of the type's terms, because that step can itself enter
    // functor terms into the table. Even for a known term the new type is added: the way this
    // occurrence is written may give adjectives the class does not have yet.
    if (cr::TrmObj* found = FindFunctor(Func(*t))) {
        const int32_t c = ClassNrOf(*found);
        t.reset(gClasses[static_cast<size_t>(c)].classTerm);
        AddTypeToClass(std::move(type), CurrentClass(c));
        return;
    }
    // Must precede the next line, which replaces t by its adjusted form and so loses the functor
    // number and argument positions the exchange relies on.
    cr::OwnedTrm swapped = SwappedFuncTrm(Func(*t));
    t = AdjustedFuncTrm(Func(*t));
    NewClass(t, std::move(type), std::move(swapped));
}

// The result of the walk in HoldsOuterBoundVar, kept outside because the callback has no other way
// to return it. It is cleared before each walk.
bool gBoundVarSeen = false;

// A bound variable of a binder outside the term being collected.
void NoteScopedBoundVar(cr::OwnedTrm& slot) {
    // At depth 2, variables 1 and 2 belong to enclosing binders and are noted, while variable 3 is
    // bound inside the term and is not.
    if (slot->kind == 'B' && cr::VarNrOf(*slot) <= gBoundVarDepth)
        gBoundVarSeen = true;
}

bool HoldsOuterBoundVar(cr::OwnedTrm& t) {
    gBoundVarSeen = false;
    cr::WithinTrm(t, NoteScopedBoundVar);
    return gBoundVarSeen;
}

// The terms inside a Fraenkel term, each type under the binders before it.
void CollectFraenkelParts(cr::FraenkelTrmObj& f) {
    // Restored at the end, because the callers go on to HoldsOuterBoundVar, which needs the depth
    // outside the Fraenkel term.
    const int32_t depth = gBoundVarDepth;
    for (int32_t i = 0; i < f.types.count; ++i) {
        ++gBoundVarDepth;
        CollectTypTerms(f.TypAt(i));
    }
    CollectTerm(f.sample);
    CollectFrmTerms(*f.formula);
    gBoundVarDepth = depth;
}

}  // namespace

void FreeClassTerm(cr::TrmObj* t) {
    // Destroyed as another variable-like kind, which the term's destructor accepts.
    t->kind = 'Z';
    delete t;
}

void StartClasses() {
    // Has to come first: the release loops run up to gClassCount, and clearing the count earlier
    // would leave the old members and class terms undeleted.
    ReleaseClasses();
    gClassTermCount = 0;
    gClassCount = 0;
    gClassOverflow = false;
    gContradiction = false;
    gClassesChanged = false;
    gConstClassTerms.assign(3500, nullptr);
    gBoundVarDepth = 0;
}

// Can be called repeatedly, since the count is 0 after the first call. gContradiction,
// gClassOverflow and gClassesChanged keep their values here; StartClasses clears them.
void ReleaseClasses() {
    for (int32_t k = 1; k <= gClassCount; ++k) {
        ClassRec& r = gClasses[static_cast<size_t>(k)];
        for (cr::TrmObj* t : r.terms)
            delete t;
        r.terms.clear();
        r.types.clear();
        r.adjectives.reset();
        r.polynomials.clear();
        r.alive = false;
        r.value = ValRec{};
    }
    gPositiveAtoms.clear();
    gNegativeAtoms.clear();
    gSchemeFuncTerms.Clear();
    gPrivFuncTerms.Clear();
    gFuncTerms.Clear();
    gSelectorTerms.Clear();
    gAggrTerms.Clear();
    gFraenkelTerms.clear();
    gConstClassTerms.clear();
    // The class terms last: the members and atoms above refer to them.
    for (int32_t k = 1; k <= gClassCount; ++k) {
        ClassRec& r = gClasses[static_cast<size_t>(k)];
        FreeClassTerm(r.classTerm);
        r.classTerm = nullptr;
    }
    gClassCount = 0;
    gClassTermCount = 0;
}

// On return, t holds either a class term or, if some part has no class, the term itself with its
// inner parts collected. Numerals are not accepted here and end in internal error 2024; they enter
// a class through AddTermToClass.
void CollectTerm(cr::OwnedTrm& t) {
    switch (t->kind) {
        case 'B':
        case 'E':
            return;
        case 'D': {
            const int32_t n = cr::VarNrOf(*t);
            if (static_cast<size_t>(n) < gConstClassTerms.size() &&
                gConstClassTerms[static_cast<size_t>(n)] != nullptr) {
                t.reset(gConstClassTerms[static_cast<size_t>(n)]);
                return;
            }
            const cr::ConstDefObj& def = cr::Services().InferredConst(n);
            // A constant without a recorded type gets the widest one. The type is copied because
            // collecting rewrites its arguments in place.
            cr::OwnedTyp type = def.Typ != nullptr ? cr::CopyExpTyp(*def.Typ) : cr::NewAnyTyp();
            CollectTypTerms(type.get());
            NewClass(t, std::move(type), nullptr);
            return;
        }
        case 'F':
        case 'H':
            CollectFuncLike(t, nullptr);
            return;
        case 'U':
            CollectFuncLike(t, &gSelectorTerms);
            return;
        case 'G': {
            CollectTrmList(Func(*t).args.get());
            if (!AllArgsHaveClasses(Func(*t).args.get()))
                return;
            if (cr::TrmObj* found = FindAggregate(Func(*t))) {
                t.reset(gClasses[static_cast<size_t>(ClassNrOf(*found))].classTerm);
                return;
            }
            cr::OwnedTyp type = cr::RawTrmTyp(*t);
            CollectTypTerms(type.get());
            NewClass(t, std::move(type), nullptr);
            return;
        }
        case 'K':
            CollectFunctor(t);
            return;
        case cr::kTrmFraenkel:
            // A Fraenkel term that reaches the classes still holds a bound variable of an
            // enclosing formula (ground ones became inferred constants): it gets no class.
            CollectFraenkelParts(static_cast<cr::FraenkelTrmObj&>(*t));
            if (!HoldsOuterBoundVar(t))
                cb::InternalError(2027);
            return;
        default:
            cb::InternalError(2024);
    }
}

// Each cell keeps its place and only its term is replaced, so lists held by formulas, types and
// functors are rewritten where they are.
void CollectTrmList(cr::TrmList list) {
    for (cr::TrmList l = list; l != nullptr; l = l->next.get())
        CollectTerm(l->term);
}

void CollectAttrColl(cr::MAttrCollection& c) {
    for (int32_t i = 0; i < c.count; ++i)
        CollectTrmList(c.AttrAt(i)->args.get());
}

// Accepts null, as well as types whose adjective collections are missing. Only arguments are
// rewritten; the type gets no class of its own.
void CollectTypTerms(cr::TypObj* t) {
    if (t == nullptr)
        return;
    if (t->lower != nullptr)
        CollectAttrColl(*t->lower);
    if (t->upper != nullptr)
        CollectAttrColl(*t->upper);
    CollectTrmList(t->args.get());
}

void CollectFrmTerms(cr::FrmObj& f) {
    switch (f.kind) {
        case cr::kFrmVerum:
        case cr::kFrmInCor:
            return;
        case cr::kFrmConj: {
            auto& conj = static_cast<cr::ConjFrmObj&>(f);
            for (int32_t i = 0; i < conj.Count(); ++i)
                CollectFrmTerms(*conj.At(i));
            return;
        }
        case 'R':
        case 'P':
        case 'S':
        case 'V':
            CollectTrmList(static_cast<cr::PredFrmObj&>(f).args.get());
            return;
        case cr::kFrmQual: {
            auto& q = static_cast<cr::QualFrmObj&>(f);
            CollectTypTerms(q.type.get());
            CollectTerm(q.term);
            return;
        }
        case cr::kFrmUniv: {
            auto& u = static_cast<cr::UnivFrmObj&>(f);
            // The bound variable counts as in scope for both its type and the scope formula. The
            // matching decrement gives sibling formulas their old depth back.
            ++gBoundVarDepth;
            CollectTypTerms(u.type.get());
            CollectFrmTerms(*u.scope);
            --gBoundVarDepth;
            return;
        }
        case cr::kFrmNeg:
            CollectFrmTerms(*static_cast<cr::NegFrmObj&>(f).arg);
            return;
        default:
            cb::InternalError(2023);
    }
}

// Enters t and the types it widens to, taking ownership of t. Adjectives go to the class
// collection and the types are stored bare. A null t does nothing, and c may be the number of a
// class merged meanwhile.
void AddTypeToClass(cr::OwnedTyp t, int32_t c) {
    if (t == nullptr)
        return;
    ClassRec& r = gClasses[static_cast<size_t>(CurrentClass(c))];
    cr::TypObj* last = nullptr;
    while (t != nullptr) {
        if (FindEqualType(r, *t) != nullptr) {
            // An equal type brought its wider types along when it was entered, so only adjectives
            // can be new here and the widening stops.
            if (!t->upper->IsSubsetOf(*r.adjectives, EqualAttrsByClass))
                InsertUpperAdjectives(*t, r);
            return;
        }
        // The arguments of the adjectives must become class terms before the adjectives are copied
        // into the class.
        CollectTypTerms(t.get());
        InsertUpperAdjectives(*t, r);
        t->lower = cr::NewEmptyAttrColl();
        t->upper = cr::NewEmptyAttrColl();
        last = t.get();
        // The move leaves t null, which ends the loop unless a wider type is assigned below. The
        // pointer in last stays valid, as the vector moves only the owners and not the type
        // objects.
        r.types.push_back(std::move(t));
        // Every mode widens down to the root mode 1.
        if (last->kind == 'M' && last->nr != 1)
            t = cr::MotherTyp(*last);
    }
    if (last == nullptr || last->kind != 'G')
        return;
    // All ancestors of a structure: its prefixes, theirs, and so on, each once.
    for (size_t next = r.types.size() - 1; next < r.types.size(); ++next) {
        const cr::TypObj& s = *r.types[next];
        if (s.kind != 'G')
            continue;
        const cr::StructConstrObj* sc = cr::StructConstr(s.nr);
        for (int32_t i = 0; i < sc->prefixes.count; ++i) {
            cr::OwnedTyp p =
                cr::InstTyp(*static_cast<const cr::TypObj*>(sc->prefixes.items[i]), s.args.get());
            CollectTypTerms(p.get());
            p->lower = cr::NewEmptyAttrColl();
            p->upper = cr::NewEmptyAttrColl();
            if (FindEqualType(r, *p) == nullptr)
                r.types.push_back(std::move(p));
        }
    }
}

// c is both input and output. If the class table already knows t, c becomes the number of the
// class holding it, t is destroyed and nothing is merged; joining the two classes is left to the
// caller. Otherwise t becomes a member of class c. Constants of kind 'C' and 'D' change nothing.
void AddTermToClass(cr::OwnedTrm t, int32_t& c) {
    cr::TrmObj* found = nullptr;
    switch (t->kind) {
        case 'C':
        case 'D':
            return;
        case 'F':
        case 'H':
        case 'U': {
            CollectTrmList(Func(*t).args.get());
            const ConCollection& coll = t->kind == 'F'   ? gSchemeFuncTerms
                                        : t->kind == 'H' ? gPrivFuncTerms
                                                         : gSelectorTerms;
            found = coll.FindTerm(*t);
            break;
        }
        case 'G':
            CollectTrmList(Func(*t).args.get());
            found = FindAggregate(Func(*t));
            break;
        case 'K':
            CollectTrmList(Func(*t).args.get());
            found = FindFunctor(Func(*t));
            break;
        case 'N': {
            const int32_t n = cr::VarNrOf(*t);
            // Numerals are in no table; they are recognized by the known value of a live class, so
            // a class evaluated to 3 is found for the numeral 3 even without such a member.
            for (int32_t k = 1; k <= gClassCount; ++k) {
                const ClassRec& r = gClasses[static_cast<size_t>(k)];
                if (r.alive && r.value.known && cb::IsIntRComplex(r.value.value, n)) {
                    c = CurrentClass(k);
                    return;
                }
            }
            break;
        }
        case cr::kTrmFraenkel: {
            CollectFraenkelParts(static_cast<cr::FraenkelTrmObj&>(*t));
            // A term that depends on an enclosing binder has no fixed value and so joins no class;
            // c stays as it was.
            if (HoldsOuterBoundVar(t))
                return;
            // Its bound variables numbered from the term itself.
            const int32_t level = cr::BoundLevel;
            cr::BoundLevel = gBoundVarDepth;
            cr::WithinTrm(t, cr::ShiftBoundVarsDown);
            cr::BoundLevel = level;
            for (cr::TrmObj* u : gFraenkelTerms) {
                if (EqualFraenkelParts(*t, *u)) {
                    found = u;
                    break;
                }
            }
            break;
        }
        default:
            cb::InternalError(2026);
    }
    if (found != nullptr) {
        c = ClassNrOf(*found);
        return;
    }
    ClassRec& r = gClasses[static_cast<size_t>(CurrentClass(c))];
    switch (t->kind) {
        case 'K': {
            const cb::Requirement req = cb::ConstrReqTable[cr::ConstrNrOfTrm(*t)];
            if (req == cb::rqImaginaryUnit) {
                r.value.known = true;
                r.value.value = cb::CImUnit;
            }
            if (req == cb::rqEmptySet) {
                r.value.known = true;
                r.value.value = cb::CZero;
            }
            cr::OwnedTrm swapped = SwappedFuncTrm(Func(*t));
            cr::OwnedTrm adjusted = AdjustedFuncTrm(Func(*t));
            // Each insertion goes to the front, so members [x] become [f(a,b), f(b,a), x], with
            // the adjusted term ahead of the exchanged one.
            if (swapped != nullptr) {
                SetClassNr(*swapped, c);
                gFuncTerms.InsertTerm(swapped.get());
                r.terms.insert(r.terms.begin(), swapped.release());
            }
            SetClassNr(*adjusted, c);
            gFuncTerms.InsertTerm(adjusted.get());
            r.terms.insert(r.terms.begin(), adjusted.release());
            return;
        }
        case 'N': {
            cb::RComplex v;
            cb::IntToRComplex(cr::VarNrOf(*t), v);
            // A class known to be 2 that receives the numeral 3 is a contradiction. The old value
            // then stays, and the numeral is still entered as a member, so that the class owns it.
            if (r.value.known && !cb::RComplexEq(r.value.value, v)) {
                gContradiction = true;
            } else if (!r.value.known) {
                r.value.known = true;
                r.value.value = v;
            }
            SetClassNr(*t, c);
            r.terms.insert(r.terms.begin(), t.release());
            return;
        }
        case cr::kTrmFraenkel:
            SetClassNr(*t, c);
            // The list borrows the pointer, and the next line hands ownership to the class.
            gFraenkelTerms.push_back(t.get());
            r.terms.insert(r.terms.begin(), t.release());
            return;
        default: {
            SetClassNr(*t, c);
            cr::TrmObj* member = t.release();
            r.terms.insert(r.terms.begin(), member);
            EnterIntoTable(member, r);
            return;
        }
    }
}

// Numbers the live class terms without gaps and gives those of merged classes the number of the
// surviving one. With classes 1 to 4 and class 3 merged into 1, the class terms get the numbers 1,
// 2, 1, 3, and the next new class term would be 4. Class numbers themselves do not change.
void RenumberClasses() {
    gClassTermCount = 0;
    for (int32_t k = 1; k <= gClassCount; ++k) {
        if (gClasses[static_cast<size_t>(k)].alive)
            static_cast<cr::VarTrmObj*>(gClasses[static_cast<size_t>(k)].classTerm)->nr =
                ++gClassTermCount;
    }
    // Runs after all live classes have their numbers, since a merged class copies the number of
    // its current class. References to an old class term still held in terms and atoms thereby
    // show the new number.
    for (int32_t k = 1; k <= gClassCount; ++k) {
        auto* ct = static_cast<cr::VarTrmObj*>(gClasses[static_cast<size_t>(k)].classTerm);
        ct->kind = 'E';
        ct->nr = cr::VarNrOf(*gClasses[static_cast<size_t>(CurrentClass(k))].classTerm);
    }
    for (int32_t k = 1; k <= gClassCount; ++k) {
        ClassRec& r = gClasses[static_cast<size_t>(k)];
        if (!r.alive)
            continue;
        // Adjectives whose arguments became equal meet again in the new collection.
        auto fresh = std::make_unique<cr::MAttrCollection>(r.adjectives->count, 4);
        for (int32_t i = 0; i < r.adjectives->count; ++i)
            fresh->Insert(cr::CopyAttr(*r.adjectives->AttrAt(i)));
        r.adjectives = std::move(fresh);
        // The first inconsistent class ends the pass, and later classes keep their old
        // collections; the caller learns of it from gContradiction.
        if (!r.adjectives->consistent) {
            gContradiction = true;
            return;
        }
    }
}

}  // namespace checker::checker
