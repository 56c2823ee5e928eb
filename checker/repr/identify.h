// Definitions and identifications (module `identify`): definientia by "means" or "equals",
// possibly by cases, the equality expansions derived from definitions by "equals", and identify
// registrations. The environment reader builds them from ".dfs" and ".eid", the Analyzer from
// the article; the Checker pass turns a definiens into a formula and expands equal terms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// The constructor that something defines or identifies: its kind letter and number, the
/// loci types, and an optional linked object (the left-hand side of an identification with
/// expansion, the pattern term of an equality expansion).
class ConstrDefObj : public base::MObject {
public:
    int32_t number = 0;                     ///< the definiens number of a definiens, 0 otherwise
    std::string aid;                        ///< the defining article, empty for objects built here
    char kind = '?';                        ///< constructor kind letter
    int32_t nr = 0;                         ///< constructor number
    base::MCollection lociTypes{10, 8};     ///< TypObj, owned
    std::unique_ptr<base::MObject> linked;  ///< owned, may be null

    /// Init: empty loci list of capacity 10.
    ConstrDefObj(char aKind, int32_t aNr, std::unique_ptr<base::MObject>&& aLinked);
    /// MoveInit: takes over the loci list (left empty); number 0, empty aid.
    ConstrDefObj(char aKind,
                 int32_t aNr,
                 base::MCollection&& loci,
                 std::unique_ptr<base::MObject>&& aLinked);
    ~ConstrDefObj() override;
};

/// One case of a definition: its value (a formula for "m", a term for "e") and its guard.
class PartDefObj : public base::MObject {
public:
    std::unique_ptr<base::MObject> part;  ///< FrmObj or TrmObj, owned
    OwnedFrm guard;

    PartDefObj(std::unique_ptr<base::MObject>&& aPart, OwnedFrm&& aGuard)
        : part(std::move(aPart)), guard(std::move(aGuard)) {}
};

/// The body of a definiens: "m" means, "e" equals; its cases and its otherwise part.
class DefObj : public base::MObject {
public:
    char kind = 'm';
    base::MCollection cases;                   ///< PartDefObj, owned
    std::unique_ptr<base::MObject> otherwise;  ///< FrmObj or TrmObj, null when absent

    /// Takes over the storage of the case collection.
    DefObj(char aKind, base::MCollection&& aCases, std::unique_ptr<base::MObject>&& aOtherwise);
};

class EqualsDefObj;

/// The numbers, article and parts a definiens is built from.
struct DefiniensRec {
    int32_t defNr = 0;
    int32_t labelNr = 0;
    std::string aid;
    base::MCollection loci{10, 8};  ///< taken over
    base::IntSequence essentials;   ///< copied
    OwnedFrm assumptions;
    std::unique_ptr<DefObj> body;
};

/// A definiens: the "means" or "equals" part of a definition of constructor (kind, nr).
class DefiniensObj : public ConstrDefObj {
public:
    int32_t labelNr = 0;           ///< the label's identifier (vid), 0 when none
    base::IntSequence essentials;  ///< the loci numbers that are arguments
    OwnedFrm assumptions;          ///< null when none
    std::unique_ptr<DefObj> body;  ///< may be null (an erroneous definition)

    /// Takes over the record's loci list, assumptions and body, copies its essentials; the
    /// definiens number goes into `number`.
    DefiniensObj(char aKind, int32_t aNr, DefiniensRec&& rec);

    /// The definiens formula instantiated on the arguments (taken over): the body
    /// (negated when `negate`), joined with the assumptions (conjoined when
    /// `withAssumptions`, else as their consequence). An absent or incorrect body gives the
    /// incorrect formula. The caller owns the result.
    virtual OwnedFrm BuildDefiniensFrm(OwnedTrmList args, bool negate, bool withAssumptions) const;

    /// For a functor definiens by "equals" without cases, with an otherwise part and with no
    /// assumptions (or verum ones): its equality expansion, with the "it" locus (the last one)
    /// dropped from the loci types, the essentials and the linked functor term. Else null.
    std::unique_ptr<EqualsDefObj> EqualsExpansion() const;
};

/// Two sides identified with each other: `linked` holds the left side, `expansion` the right
/// (terms for 'K', formulas for 'R' and 'V').
class ExpConstrDefObj : public ConstrDefObj {
public:
    std::unique_ptr<base::MObject> expansion;

    /// Takes over the loci list; number 0, empty aid.
    ExpConstrDefObj(char aKind,
                    int32_t aNr,
                    base::MCollection&& loci,
                    std::unique_ptr<base::MObject>&& aLinked,
                    std::unique_ptr<base::MObject>&& aExpansion);
};

/// An equality expansion: the functor term (linked) equals the expansion term on the loci.
class EqualsDefObj : public ExpConstrDefObj {
public:
    base::IntSequence essentials;

    /// Kind 'K', number 0, no linked object, empty essentials; takes over the loci list.
    EqualsDefObj(base::MCollection&& loci, OwnedTrm&& expansionTerm);

    /// The expansion term (owned by the object).
    const TrmObj& ExpansionTrm() const { return static_cast<const TrmObj&>(*expansion); }
};

/// An identify registration: two sides and the loci they equate.
class IdentifyObj : public base::MObject {
public:
    std::unique_ptr<ConstrDefObj> left;   ///< may be null
    std::unique_ptr<ConstrDefObj> right;  ///< may be null
    base::IntRel eqArgs;                  ///< pairs of locus numbers, created empty

    IdentifyObj(std::unique_ptr<ConstrDefObj>&& aLeft, std::unique_ptr<ConstrDefObj>&& aRight)
        : left(std::move(aLeft)), right(std::move(aRight)) {}
};

/// Whether the equality expansion applies to the functor term (kind, nr, args): the loci
/// table is cleared; a different head fails; no essentials matches every term of that head;
/// otherwise the arguments go into the loci named by the essentials and the loci types must
/// fit. The filled loci table is the caller's to clear.
bool MatchEqualsDef(char kind, int32_t nr, TrmList args, const EqualsDefObj& def);

/// Whether the definiens applies to the constructor (kind, nr) on the arguments: the same
/// test as MatchEqualsDef, with the definiens' own essentials and loci types. The filled loci
/// table is the caller's to clear.
bool MatchDefiniens(char kind, int32_t nr, TrmList args, const DefiniensObj& def);

/// Puts the arguments into the loci table at the entries named by the essentials, in order;
/// arguments left over end the run with internal assertion 2553.
void ApplyEqualsDefLoci(const base::IntSequence& essentials, TrmList args);

/// The definientia of the environment (DefiniensObj, owned); null outside a pass.
extern std::unique_ptr<base::MList> gDefinientia;
/// The identify registrations of the environment (ExpConstrDefObj, owned); null outside the
/// Checker pass.
extern std::unique_ptr<base::MList> gIdentifyRegs;

}  // namespace checker::repr
