// The built-in notions ("requirements") an environment attaches to library constructors, the
// constructor that carries each in the current environment, the reverse table from functor
// number to requirement, and the records of built-in evaluations in the explanations file.
#pragma once

#include <cstdint>

#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/property_kinds.h"
#include "checker/base/xml_streams.h"

namespace checker::base {

struct RComplex;
class PolynomialObj;

/// The requirements, in the order of their numbers (0 to 31).
enum Requirement : uint8_t {
    rqNone,
    rqAny,
    rqEqualsTo,
    rqBelongsTo,
    rqEmpty,
    rqEmptySet,
    rqElement,
    rqPowerSet,
    rqInclusion,
    rqSubDomElem,
    rqRealDom,
    rqNatDom,
    rqRealAdd,
    rqRealMult,
    rqLessOrEqual,
    rqSucc,
    rqUnion,
    rqIntersection,
    rqSubtraction,
    rqSymmetricDifference,
    rqMeets,
    rqRealNeg,
    rqRealInv,
    rqRealDiff,
    rqRealDiv,
    rqReal,
    rqPositive,
    rqNegative,
    rqNatural,
    rqImaginaryUnit,
    rqComplex,
    rqOmega,
};

inline constexpr int kRequirementCount = 32;

/// The enumeration names as texts ("rqNone" ... "rqOmega"), indexed by requirement.
extern const char* const RequirementNames[kRequirementCount];

/// The number of the constructor that carries each requirement in the current environment;
/// 0 or less when the environment lacks it. Initially all 0 except rqAny, which is 1. The
/// environment loader fills it and then calls BuildConstrReqTable.
extern int32_t ReqValue[kRequirementCount];

/// The requirements whose constructor is a functor, ascending.
inline constexpr int kFunctorRequirementCount = 15;
extern const Requirement FunctorRequirements[kFunctorRequirementCount];

/// Functor numbers 0 to 1500.
inline constexpr int kConstrReqTableSize = 1501;
/// The requirement each functor carries, rqNone for the others.
extern Requirement ConstrReqTable[kConstrReqTableSize];

/// Internal error number for a functor requirement whose ReqValue lies above 1500.
inline constexpr int kReqValueRangeError = 7701;

/// Sets every entry to rqNone, then for each functor requirement in ascending order the entry
/// at its ReqValue to the requirement. A value of 0 sets entry 0 (which no functor uses);
/// negative values are skipped; a value above 1500 ends the run with internal error 7701.
void BuildConstrReqTable();

/// Module start: ReqValue and ConstrReqTable to their initial values; installs the record
/// writer of the arithmetic (EvaluationHook).
void InitReqInfo();
/// Module end: closes the explanations writer when it is still open; empties EvaluationHook.
void DoneReqInfo();

/// The writer of requirement evaluations: an XML writer whose constructor numbers pass through
/// the virtual ConstrNr, the identity here (the analysed-article writer, which renumbers,
/// takes the place of its parent once it exists).
class OutRQInfObj : public QovXOutStream {
public:
    /// A closed writer; Init or InitWithStylesheet opens it.
    OutRQInfObj() = default;
    ~OutRQInfObj() override;

    /// The number a constructor of the kind is written as: nr unchanged.
    virtual int32_t ConstrNr(ConstructorsKind kind, int32_t nr);
    /// The attributes line and col of the position.
    void WritePosition(Position pos);
};

/// The explanations writer (".bex"), opened and closed by the Checker pass. While it is not
/// open every record is skipped, so the arithmetic can run in any pass.
extern OutRQInfObj gBexWriter;

// Record writers. Each writes one PolyEval element at CurPos, unless the writer is closed or
// ReqValue[req] is below 1 (the polynomial writers do not look at ReqValue). A requirement a
// writer does not accept ends the run with internal assertion 7700 (run-time error 98).

/// Two values with the flag true: WriteReqEvalTwo(writer, req, a, result, true).
void WriteReqEval(OutRQInfObj& writer, Requirement req, const RComplex& a, const RComplex& result);
/// Two values with the flag false (the record carries value="false").
void WriteReqEvalNoFlag(OutRQInfObj& writer,
                        Requirement req,
                        const RComplex& a,
                        const RComplex& result);
/// Two values; req is rqSucc, rqRealNeg or rqRealInv (a functor) or rqEqualsTo or
/// rqLessOrEqual (a predicate).
void WriteReqEvalTwo(
    OutRQInfObj& writer, Requirement req, const RComplex& x, const RComplex& y, bool flag);
/// Three values; req is rqRealAdd, rqRealMult, rqRealDiff or rqRealDiv.
void WriteReqEvalThree(
    OutRQInfObj& writer, Requirement req, const RComplex& x, const RComplex& y, const RComplex& z);
/// One value of a functor requirement.
void WriteReqEvalOne(OutRQInfObj& writer, Requirement req, const RComplex& x);
/// One polynomial; req is rqSucc, rqRealNeg or rqRealInv.
void WriteReqEvalPoly(OutRQInfObj& writer, Requirement req, const PolynomialObj& p);
/// Two polynomials; req is rqRealAdd, rqRealMult, rqRealDiff, rqRealDiv (functors) or
/// rqEqualsTo, rqLessOrEqual (predicates).
void WriteReqEvalPolyPair(OutRQInfObj& writer,
                          Requirement req,
                          const PolynomialObj& p,
                          const PolynomialObj& q);

}  // namespace checker::base
