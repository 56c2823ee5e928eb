// The constructor-counting walks.
#include "checker/repr/constr_counter.h"

#include "checker/base/requirements.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/identify.h"

namespace checker::repr {

// Walks types, terms, formulas, clusters, patterns and definitions and raises a count for the
// constructors it meets, by kind and number. The walks call each other down to the leaves and add
// to the same counts until Clear, so several objects can be summed in one counter. CountTrm is
// virtual: StatsObj overrides it, and the inherited walks then reach constants through the
// override at any depth. Constants are looked up in the tables behind Services(), which must hold
// the numbers met.
ConstrCounterObj::ConstrCounterObj() {
    for (base::NatFunc& f : counts)
        f = base::NatFunc(0, 100);
}

ConstrCounterObj::~ConstrCounterObj() = default;

void ConstrCounterObj::Clear() {
    for (base::NatFunc& f : counts)
        f = base::NatFunc(0, 100);
}

// Adds occurrences, not distinct constructors: functor 5 met three times and mode 2 met once give
// 4.
int32_t ConstrCounterObj::Total() const {
    int32_t total = 0;
    for (const base::NatFunc& f : counts)
        total += f.SumOfValues();
    return total;
}

void ConstrCounterObj::AddCounts(const ConstrCounterObj& other) {
    for (int k = 0; k < kConstrKindCount; ++k)
        counts[k].AddValues(other.counts[k]);
}

int32_t ConstrCounterObj::KindValue(base::ConstructorsKind kind, int32_t nr) const {
    const base::NatFunc& f = counts[kind];
    return f.HasElem(nr) ? f.Value(nr) : 0;
}

void ConstrCounterObj::Count(base::ConstructorsKind kind, int32_t nr) {
    counts[kind].Up(nr);
}

void ConstrCounterObj::CountByLetter(char letter, int32_t nr) {
    Count(base::LetterToConstrKind(letter), nr);
}

// A null list is the empty argument list and adds nothing.
void ConstrCounterObj::CountTrmList(TrmList list) {
    for (const TrmElem* e = list; e; e = e->next.get())
        CountTrm(*e->term);
}

void ConstrCounterObj::CountTrmColl(const base::MList& terms) {
    for (int32_t i = 0; i < terms.count; ++i)
        CountTrm(*static_cast<const TrmObj*>(terms.At(i)));
}

void ConstrCounterObj::CountTypColl(const base::MList& types) {
    for (int32_t i = 0; i < types.count; ++i)
        CountTyp(*static_cast<const TypObj*>(types.At(i)));
}

void ConstrCounterObj::CountFrmColl(const base::MList& formulas) {
    for (int32_t i = 0; i < formulas.count; ++i)
        CountFrm(*static_cast<const FrmObj*>(formulas.At(i)));
}

void ConstrCounterObj::CountAttr(const AttrObj& attr) {
    Count(base::coAttribute, attr.nr);
    CountTrmList(attr.args.get());
}

void ConstrCounterObj::CountAttrs(const MAttrCollection& attrs) {
    for (int32_t i = 0; i < attrs.count; ++i)
        CountAttr(*attrs.AttrAt(i));
}

// Both adjective collections are walked, so an adjective present in lower and in upper counts
// twice. Either may be null.
void ConstrCounterObj::CountTyp(const TypObj& type) {
    if (type.lower)
        CountAttrs(*type.lower);
    if (type.upper)
        CountAttrs(*type.upper);
    // In a type 'G' stands for a structure, while in a term the same letter is an aggregate. A
    // type of another kind adds no number of its own, but its arguments are still walked.
    if (type.kind == 'G')
        Count(base::coStructMode, type.nr);
    else if (type.kind == 'M')
        Count(base::coMode, type.nr);
    CountTrmList(type.args.get());
}

void ConstrCounterObj::CountFrm(const FrmObj& f) {
    switch (f.kind) {
        case kFrmConj:
            CountFrmColl(static_cast<const ConjFrmObj&>(f).conjuncts);
            return;
        // The number of a 'P' formula is not counted, only its arguments; 'R' and 'V' use the same
        // class, but their numbers belong to predicates and attributes.
        case 'P':
            CountTrmList(static_cast<const PredFrmObj&>(f).args.get());
            return;
        case 'R':
            Count(base::coPredicate, static_cast<const PredFrmObj&>(f).nr);
            CountTrmList(static_cast<const PredFrmObj&>(f).args.get());
            return;
        case 'V':
            Count(base::coAttribute, static_cast<const PredFrmObj&>(f).nr);
            CountTrmList(static_cast<const PredFrmObj&>(f).args.get());
            return;
        // Counts the arguments and also the value, so constructors occurring in both are counted
        // for both.
        case 'S': {
            const auto& p = static_cast<const LocPredFrmObj&>(f);
            CountTrmList(p.args.get());
            CountFrm(*p.value);
            return;
        }
        case kFrmQual: {
            const auto& q = static_cast<const QualFrmObj&>(f);
            CountTrm(*q.term);
            CountTyp(*q.type);
            return;
        }
        case kFrmUniv: {
            const auto& u = static_cast<const UnivFrmObj&>(f);
            CountTyp(*u.type);
            CountFrm(*u.scope);
            return;
        }
        case kFrmNeg:
            CountFrm(*static_cast<const NegFrmObj&>(f).arg);
            return;
        // Other kinds add nothing, so a new formula kind with parts needs its own case to be
        // counted.
        default:
            return;
    }
}

void ConstrCounterObj::CountTrm(const TrmObj& t) {
    switch (t.kind) {
        case 'D':
            // An inferred constant counts as the term stored for it, walked again at each
            // occurrence. The recursion ends only if that term does not lead back to the same
            // constant.
            CountTrm(*Services().InferredConst(static_cast<const VarTrmObj&>(t).nr).Term);
            return;
        case 'F':
            CountTrmList(static_cast<const FuncTrmObj&>(t).args.get());
            return;
        case 'G':
        case 'K':
        case 'U': {
            const auto& f = static_cast<const FuncTrmObj&>(t);
            Count(t.kind == 'G'   ? base::coAggregate
                  : t.kind == 'K' ? base::coFunctor
                                  : base::coSelector,
                  f.nr);
            CountTrmList(f.args.get());
            return;
        }
        case 'H': {
            const auto& h = static_cast<const LocFuncTrmObj&>(t);
            CountTrmList(h.args.get());
            CountTrm(*h.value);
            return;
        }
        case kTrmFraenkel: {
            const auto& fr = static_cast<const FraenkelTrmObj&>(t);
            CountTypColl(fr.types);
            CountTrm(*fr.sample);
            CountFrm(*fr.formula);
            return;
        }
        // Kind 'C' ends here without a count; StatsObj catches it before it gets this far.
        default:
            return;
    }
}

// The kind tag selects the cast, so a cluster whose tag does not match its class would be read as
// the wrong object.
void ConstrCounterObj::CountCluster(const ClusterObj& c) {
    CountAttrs(*c.consequent);
    CountTypColl(c.lociTypes);
    switch (c.kind) {
        case base::clRegistered:
            CountTyp(*static_cast<const RClusterObj&>(c).type);
            return;
        case base::clConditional: {
            const auto& cc = static_cast<const CClusterObj&>(c);
            CountTyp(*cc.type);
            CountAttrs(*cc.antecedent);
            return;
        }
        case base::clFunctor: {
            const auto& fc = static_cast<const FClusterObj&>(c);
            CountTrm(*fc.term);
            if (fc.type)
                CountTyp(*fc.type);
            return;
        }
    }
}

void ConstrCounterObj::CountPattern(const PatternObj& p) {
    CountTypColl(p.lociTypes);
    Count(PatternConstrNrKind(p.constrKind), p.constrNr);
    if (p.expansion)
        CountTyp(*p.expansion);
}

// Only 'e' means a term; every other letter is cast to a formula, so the caller must pass the
// letter that fits the object.
void ConstrCounterObj::CountTermOrFormula(char defKind, const base::MObject& obj) {
    if (defKind == 'e')
        CountTrm(static_cast<const TrmObj&>(obj));
    else
        CountFrm(static_cast<const FrmObj&>(obj));
}

void ConstrCounterObj::CountIdentify(const ExpConstrDefObj& id) {
    CountByLetter(id.kind, id.nr);
    CountTypColl(id.lociTypes);
    // Only a functor identification has terms as its sides; for every other kind both are walked
    // as formulas.
    char sides = id.kind == 'K' ? 'e' : 'm';
    if (id.linked)
        CountTermOrFormula(sides, *id.linked);
    if (id.expansion)
        CountTermOrFormula(sides, *id.expansion);
}

void ConstrCounterObj::CountDefiniens(const DefiniensObj& d) {
    CountByLetter(d.kind, d.nr);
    CountTypColl(d.lociTypes);
    if (d.assumptions)
        CountFrm(*d.assumptions);
    // A definiens without a body ends here, with its constructor, loci types and assumptions
    // already counted.
    if (!d.body)
        return;
    for (int32_t i = 0; i < d.body->cases.count; ++i) {
        const auto& c = *static_cast<const PartDefObj*>(d.body->cases.At(i));
        // The letter of the body, not that of the definiens, tells whether the parts are terms or
        // formulas; the guard is a formula either way.
        CountTermOrFormula(d.body->kind, *c.part);
        CountFrm(*c.guard);
    }
    if (d.body->otherwise)
        CountTermOrFormula(d.body->kind, *d.body->otherwise);
}

// Counts what the constructor is built from, not its own number. The default case casts to
// ConstrTypObj, so a new kind without a type needs a case of its own, as predicates have.
void ConstrCounterObj::CountConstructor(const ConstrObj& c) {
    CountTypColl(c.argTypes);
    switch (c.kind) {
        case base::coStructMode:
            CountTypColl(static_cast<const StructConstrObj&>(c).prefixes);
            break;
        case base::coPredicate:
            break;
        case base::coAggregate: {
            const auto& g = static_cast<const AggrConstrObj&>(c);
            CountTyp(*g.type);
            // The fields are plain selector numbers rather than terms, so they are counted
            // directly.
            for (int32_t i = 0; i < g.fields.count; ++i)
                Count(base::coSelector, static_cast<const base::TIntItem*>(g.fields.At(i))->value);
            break;
        }
        default:
            CountTyp(*static_cast<const ConstrTypObj&>(c).type);
            break;
    }
    // Functor 12 that redefines functor 7 adds one to functor 7; a redefNr of 0 means there is
    // nothing to add.
    if (c.redefNr > 0)
        Count(c.kind, c.redefNr);
}

void StatsObj::Clear() {
    ConstrCounterObj::Clear();
    constants = base::NatFunc(0, 16);
}

int32_t StatsObj::Total() const {
    return ConstrCounterObj::Total() + constants.SumOfValues();
}

void StatsObj::AddCounts(const ConstrCounterObj& other) {
    ConstrCounterObj::AddCounts(other);
    // A plain counter has no constants to add, so only its constructor counts are taken over.
    if (const auto* stats = dynamic_cast<const StatsObj*>(&other))
        constants.AddValues(stats->constants);
}

void StatsObj::CountTrm(const TrmObj& t) {
    if (t.kind != 'C') {
        // Subterms visited by the base walk come back to this override by virtual dispatch, so
        // constants inside arguments are found too.
        ConstrCounterObj::CountTrm(t);
        return;
    }
    int32_t nr = static_cast<const VarTrmObj&>(t).nr;
    // Nothing is skipped on a repeat: a constant met twice counts 2, and its type and value are
    // walked twice as well. A type or value leading back to the constant would never end.
    constants.Up(nr);
    const FixedVarRec& rec = Services().FixedVar(nr);
    if (rec.Typ)
        CountTyp(*rec.Typ);
    if (const TrmObj* value = rec.Definiens.get()) {
        Count(base::coPredicate, base::ReqValue[base::rqEqualsTo]);
        CountTrm(*value);
    }
}

// Also true for a constant met only inside the type or value of another one.
bool StatsObj::ConstantMet(int32_t nr) const {
    return constants.HasElem(nr);
}

void UnexpectedSymbolError(int code) {
    base::InternalError(code);
}

void UnexpectedNumberError(int code, int32_t) {
    base::InternalError(code);
}

}  // namespace checker::repr
