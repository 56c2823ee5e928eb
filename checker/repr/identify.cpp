// Definientia, equality expansions and identifications.
#include "checker/repr/identify.h"

#include "checker/base/errors.h"
#include "checker/repr/connectives.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"

namespace checker::repr {

namespace {

constexpr int kEqualsDefArgsLeft = 2553;

}  // namespace

std::unique_ptr<base::MList> gDefinientia;
std::unique_ptr<base::MList> gIdentifyRegs;

ConstrDefObj::ConstrDefObj(char aKind, int32_t aNr, std::unique_ptr<base::MObject>&& aLinked)
    : kind(aKind), nr(aNr), linked(std::move(aLinked)) {}

ConstrDefObj::ConstrDefObj(char aKind,
                           int32_t aNr,
                           base::MCollection&& loci,
                           std::unique_ptr<base::MObject>&& aLinked)
    : kind(aKind), nr(aNr), lociTypes(std::move(loci)), linked(std::move(aLinked)) {}

ConstrDefObj::~ConstrDefObj() = default;

DefObj::DefObj(char aKind, base::MCollection&& aCases, std::unique_ptr<base::MObject>&& aOtherwise)
    : kind(aKind), cases(std::move(aCases)), otherwise(std::move(aOtherwise)) {}

// The base constructor moves only the loci out of the record, so the other fields are still intact
// for the initializers after it. It also leaves number and aid at their defaults, which is why the
// body sets them.
DefiniensObj::DefiniensObj(char aKind, int32_t aNr, DefiniensRec&& rec)
    : ConstrDefObj(aKind, aNr, std::move(rec.loci), nullptr),
      labelNr(rec.labelNr),
      essentials(rec.essentials),
      assumptions(std::move(rec.assumptions)),
      body(std::move(rec.body)) {
    number = rec.defNr;
    aid = rec.aid;
}

ExpConstrDefObj::ExpConstrDefObj(char aKind,
                                 int32_t aNr,
                                 base::MCollection&& loci,
                                 std::unique_ptr<base::MObject>&& aLinked,
                                 std::unique_ptr<base::MObject>&& aExpansion)
    : ConstrDefObj(aKind, aNr, std::move(loci), std::move(aLinked)),
      expansion(std::move(aExpansion)) {}

EqualsDefObj::EqualsDefObj(base::MCollection&& loci, OwnedTrm&& expansionTerm)
    : ExpConstrDefObj('K',
                      0,
                      std::move(loci),
                      nullptr,
                      std::unique_ptr<base::MObject>(expansionTerm.release())) {}

namespace {

/// A copy of a case value or otherwise part as a formula, negated when asked.
OwnedFrm PartFormula(const base::MObject& part, bool negate) {
    // The part must be a formula, as in an 'm' body; a term here would make the cast invalid. The
    // part is copied because the factories take over what they are given.
    OwnedFrm f = static_cast<const FrmObj&>(part).CopyFrm();
    return negate ? NewNegFrm(std::move(f)) : std::move(f);
}

/// The body formula of a definiens (algorithm of BuildDefiniensFrm, step 1).
OwnedFrm BodyFormula(const DefObj* body, bool negate) {
    if (!body)
        return NewInCorFrm();
    if (body->cases.count == 0)
        return body->otherwise ? PartFormula(*body->otherwise, negate) : NewInCorFrm();
    // Not-verum is the neutral start of the disjunction and verum that of the conjunction. Two
    // cases and an otherwise part O give (G1 & P1) or (G2 & P2) or (not G1 & not G2 & O). Negating
    // changes P1, P2 and O but leaves the guards as they are.
    OwnedFrm cases = NewNegFrm(NewVerumFrm());
    OwnedFrm other = NewVerumFrm();
    for (int32_t i = 0; i < body->cases.count; ++i) {
        const auto& c = *static_cast<const PartDefObj*>(body->cases.At(i));
        cases = NewDisjFrm(std::move(cases),
                           ConjoinFrm(c.guard->CopyFrm(), PartFormula(*c.part, negate)));
        if (body->otherwise)
            other = ConjoinFrm(std::move(other), NewNegFrm(c.guard->CopyFrm()));
    }
    // Without an otherwise part the result holds only where some guard holds, negated or not.
    if (!body->otherwise)
        return cases;
    return NewDisjFrm(std::move(cases),
                      ConjoinFrm(std::move(other), PartFormula(*body->otherwise, negate)));
}

}  // namespace

OwnedFrm DefiniensObj::BuildDefiniensFrm(OwnedTrmList args,
                                         bool negate,
                                         bool withAssumptions) const {
    OwnedFrm b = BodyFormula(body.get(), negate);
    if (b->kind == kFrmInCor)
        return NewInCorFrm();
    if (assumptions) {
        // The second form, not (A & not B), says that A implies B. Asking for a negated body with
        // assumptions gives A & not B, the exact negation of the plain body without them.
        if (withAssumptions)
            b = ConjoinFrm(assumptions->CopyFrm(), std::move(b));
        else
            b = NewNegFrm(ConjoinFrm(assumptions->CopyFrm(), NewNegFrm(std::move(b))));
    }
    // Instantiation comes last so that loci in the assumptions are replaced along with those in
    // the body. The argument list is only lent here and is freed on return.
    return InstFrm(*b, args.get());
}

std::unique_ptr<EqualsDefObj> DefiniensObj::EqualsExpansion() const {
    if (!body || kind != 'K' || (assumptions && assumptions->kind != '%') || body->kind != 'e' ||
        body->cases.count != 0 || !body->otherwise)
        return nullptr;
    // Stopping one short drops the type of the "it" locus: three loci types give two copies.
    base::MCollection loci(lociTypes.count, 4);
    for (int32_t i = 0; i + 1 < lociTypes.count; ++i)
        AppendOwned(loci, CopyTyp(*static_cast<const TypObj*>(lociTypes.At(i))));
    auto e = std::make_unique<EqualsDefObj>(std::move(loci),
                                            CopyTrm(static_cast<const TrmObj&>(*body->otherwise)));
    // The constructor sets the number to 0, and MatchEqualsDef compares numbers, so the functor's
    // own must be filled in.
    e->nr = nr;
    OwnedTrmList args;
    // Essentials 1, 3, 4 give the expansion essentials 1, 3 and a linked functor term over the
    // loci A1 and A3. An empty sequence gives a term without arguments.
    for (int32_t i = 0; i + 1 < essentials.count; ++i) {
        e->essentials.Insert(essentials.Value(i));
        args = AppendTrm(std::move(args), NewVarTrm('A', essentials.Value(i)));
    }
    e->linked.reset(NewFuncTrm(nr, std::move(args)).release());
    return e;
}

// With essentials 2, 3 the first argument goes to locus 2 and the second to locus 3. The table
// receives copies, so the arguments stay the caller's. Entries not named here keep their old
// content, so callers clear the table first.
void ApplyEqualsDefLoci(const base::IntSequence& essentials, TrmList args) {
    int32_t i = 0;
    for (TrmElem* e = args; e; e = e->next.get(), ++i) {
        base::InternalAssert(kEqualsDefArgsLeft, i < essentials.count);
        int32_t locus = essentials.Value(i);
        // A locus number outside the table is passed over, but its argument still counts towards
        // the position.
        if (locus >= 1 && locus <= kLociTableSize)
            LociSubstitution[locus] = CopyTrm(*e->term);
    }
}

namespace {

/// Whether the definition of (def's kind and number, with its essentials and loci types)
/// applies to (kind, nr, args); the loci table holds the arguments afterwards.
bool MatchDefinedConstr(char kind,
                        int32_t nr,
                        TrmList args,
                        const ConstrDefObj& def,
                        const base::IntSequence& essentials) {
    // Clearing comes before the head test, so a mismatch leaves the table empty rather than filled
    // from an earlier match.
    DisposeLociTable();
    if (kind != def.kind || nr != def.nr)
        return false;
    // Without essentials the match succeeds on the head alone: neither the arguments nor the loci
    // types are looked at.
    if (essentials.count == 0)
        return true;
    ApplyEqualsDefLoci(essentials, args);
    // A failed type check leaves the arguments in the table just as a success does.
    return CheckLociTypes(def.lociTypes);
}

}  // namespace

bool MatchEqualsDef(char kind, int32_t nr, TrmList args, const EqualsDefObj& def) {
    return MatchDefinedConstr(kind, nr, args, def, def.essentials);
}

bool MatchDefiniens(char kind, int32_t nr, TrmList args, const DefiniensObj& def) {
    return MatchDefinedConstr(kind, nr, args, def, def.essentials);
}

}  // namespace checker::repr
