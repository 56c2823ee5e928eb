// The requirement table of the current environment and the PolyEval records of built-in
// evaluations. A record is skipped while the explanations writer is closed, so arithmetic done
// before the Checker pass opens the ".bex" file leaves no trace and no fault.
#include "checker/base/requirements.h"

#include <cstdlib>

#include "checker/base/polynomials.h"
#include "checker/base/rcomplex.h"

namespace checker::base {

const char* const RequirementNames[kRequirementCount] = {
    "rqNone",     "rqAny",      "rqEqualsTo",     "rqBelongsTo",   "rqEmpty",
    "rqEmptySet", "rqElement",  "rqPowerSet",     "rqInclusion",   "rqSubDomElem",
    "rqRealDom",  "rqNatDom",   "rqRealAdd",      "rqRealMult",    "rqLessOrEqual",
    "rqSucc",     "rqUnion",    "rqIntersection", "rqSubtraction", "rqSymmetricDifference",
    "rqMeets",    "rqRealNeg",  "rqRealInv",      "rqRealDiff",    "rqRealDiv",
    "rqReal",     "rqPositive", "rqNegative",     "rqNatural",     "rqImaginaryUnit",
    "rqComplex",  "rqOmega",
};

int32_t ReqValue[kRequirementCount] = {0, 1};

const Requirement FunctorRequirements[kFunctorRequirementCount] = {
    rqEmptySet,
    rqPowerSet,
    rqRealAdd,
    rqRealMult,
    rqSucc,
    rqUnion,
    rqIntersection,
    rqSubtraction,
    rqSymmetricDifference,
    rqRealNeg,
    rqRealInv,
    rqRealDiff,
    rqRealDiv,
    rqImaginaryUnit,
    rqOmega,
};

Requirement ConstrReqTable[kConstrReqTableSize] = {};

ReqEvalWriter* gReqEvalWriter = nullptr;

void BuildConstrReqTable() {
    for (Requirement& r : ConstrReqTable)
        r = rqNone;
    for (Requirement req : FunctorRequirements) {
        int32_t nr = ReqValue[req];
        if (nr < 0)
            continue;
        if (nr >= kConstrReqTableSize)
            InternalError(kReqValueRangeError);
        ConstrReqTable[nr] = req;
    }
}

namespace {

/// The evaluation hook of the arithmetic: one record of the evaluation on the explanations
/// writer, under the requirement of its operation.
void WriteEvaluationRecord(EvaluatedOp op,
                           const RComplex& a,
                           const RComplex* b,
                           const RComplex& result) {
    if (gReqEvalWriter == nullptr)
        return;
    ReqEvalWriter& w = *gReqEvalWriter;
    if (op == EvaluatedOp::Neg) {
        WriteReqEval(w, rqRealNeg, a, result);
        return;
    }
    // Indexed by EvaluatedOp: Add, Sub, (Neg), Mul, Div.
    static constexpr Requirement kThreeValueReq[] = {
        rqRealAdd, rqRealDiff, rqNone, rqRealMult, rqRealDiv};
    WriteReqEvalThree(w, kThreeValueReq[static_cast<int>(op)], a, *b, result);
}

}  // namespace

void InitReqInfo() {
    for (int32_t& v : ReqValue)
        v = 0;
    ReqValue[rqAny] = 1;
    for (Requirement& r : ConstrReqTable)
        r = rqNone;
    EvaluationHook = WriteEvaluationRecord;
}

void DoneReqInfo() {
    if (gReqEvalWriter != nullptr && gReqEvalWriter->IsOpen())
        gReqEvalWriter->Done();
    gReqEvalWriter = nullptr;
    EvaluationHook = nullptr;
}

ReqEvalWriter::~ReqEvalWriter() = default;

int32_t ReqEvalWriter::ConstrNr(ConstructorsKind, int32_t nr) {
    return nr;
}

void ReqEvalWriter::WritePosition(Position pos) {
    WriteIntAttr(atLine, pos.Line);
    WriteIntAttr(atCol, pos.Col);
}

namespace {

constexpr int kBadRequirement = 7700;

/// Internal assertion 7700: a requirement the writer does not accept.
[[noreturn]] void RefuseRequirement() {
    InternalAssert(kBadRequirement, false);
    std::abort();  // not reached: the failed assertion ends the run
}

/// ReqValue of a requirement; a value outside the enumeration is refused.
int32_t ValueOf(Requirement req) {
    if (req >= kRequirementCount)
        RefuseRequirement();
    return ReqValue[req];
}

void WriteRational(ReqEvalWriter& w, const Rational& r) {
    w.WriteElemStart(elRationalNr);
    w.WriteAttr(atNumerator, r.numerator);
    w.WriteAttr(atDenominator, r.denominator);
    w.WriteEmptyEnd();
}

/// A real value as RationalNr, any other as ComplexNr holding the imaginary, then the real part.
void WriteNumber(ReqEvalWriter& w, const RComplex& c) {
    if (c.im.numerator == "0") {
        WriteRational(w, c.re);
        return;
    }
    w.WriteElemOpen(elComplexNr);
    WriteRational(w, c.im);
    WriteRational(w, c.re);
    w.WriteElemEnd(elComplexNr);
}

void WritePolynomial(ReqEvalWriter& w, const PolynomialObj& p) {
    if (p.IsConstant()) {
        WriteNumber(w, p.MonomialAt(0)->coefficient);
        return;
    }
    w.WriteElemOpen(elPolynomial);
    for (int32_t i = 0; i < p.count; ++i) {
        const MonomialObj& m = *p.MonomialAt(i);
        w.WriteElemOpen(elMonomial);
        WriteNumber(w, m.coefficient);
        for (int32_t k = 0; k < m.exponents.count; ++k) {
            w.WriteElemStart(elPoweredVar);
            w.WriteIntAttr(atNr, m.exponents.items[k].x);
            w.WriteIntAttr(atExponent, m.exponents.items[k].y);
            w.WriteEmptyEnd();
        }
        w.WriteElemEnd(elMonomial);
    }
    w.WriteElemEnd(elPolynomial);
}

/// One evaluation record, when the writer is open: the PolyEval start tag (with value="false"
/// when flag is false), the Requirement element, what writeValues writes, the end tag.
template <class WriteValues>
void WriteRecord(
    ReqEvalWriter& w, Requirement req, ConstructorsKind kind, bool flag, WriteValues&& writeValues) {
    if (!w.IsOpen())
        return;
    w.WriteElemStart(elPolyEval);
    w.WritePosition(CurPos);
    if (!flag)
        w.WriteAttr(atValue, "false");
    w.WriteAttrsEnd();
    w.WriteElemStart(elRequirement);
    w.WriteAttr(atReqname, RequirementNames[req]);
    const char letter[2] = {ConstrKindToLetter(kind), '\0'};
    w.WriteAttr(atConstrkind, letter);
    w.WriteIntAttr(atConstrnr, w.ConstrNr(kind, ValueOf(req)));
    w.WriteIntAttr(atNr, req);
    w.WriteEmptyEnd();
    writeValues();
    w.WriteElemEnd(elPolyEval);
}

bool IsThreeValueRequirement(Requirement req) {
    return req == rqRealAdd || req == rqRealMult || req == rqRealDiff || req == rqRealDiv;
}

bool IsUnaryFunctorRequirement(Requirement req) {
    return req == rqSucc || req == rqRealNeg || req == rqRealInv;
}

bool IsPredicateRequirement(Requirement req) {
    return req == rqEqualsTo || req == rqLessOrEqual;
}

/// The kind of the constructor of a record of two values: a functor when isFunctor, else a
/// predicate for the predicate requirements; any other requirement is refused.
ConstructorsKind FunctorOrPredicate(Requirement req, bool isFunctor) {
    if (isFunctor)
        return coFunctor;
    if (IsPredicateRequirement(req))
        return coPredicate;
    RefuseRequirement();
}

}  // namespace

void WriteReqEval(ReqEvalWriter& writer, Requirement req, const RComplex& a, const RComplex& result) {
    WriteReqEvalTwo(writer, req, a, result, true);
}

void WriteReqEvalNoFlag(ReqEvalWriter& writer,
                        Requirement req,
                        const RComplex& a,
                        const RComplex& result) {
    WriteReqEvalTwo(writer, req, a, result, false);
}

void WriteReqEvalTwo(
    ReqEvalWriter& writer, Requirement req, const RComplex& x, const RComplex& y, bool flag) {
    if (ValueOf(req) < 1)
        return;
    ConstructorsKind kind = FunctorOrPredicate(req, IsUnaryFunctorRequirement(req));
    WriteRecord(writer, req, kind, flag, [&] {
        WriteNumber(writer, x);
        WriteNumber(writer, y);
    });
}

void WriteReqEvalThree(
    ReqEvalWriter& writer, Requirement req, const RComplex& x, const RComplex& y, const RComplex& z) {
    if (ValueOf(req) < 1)
        return;
    if (!IsThreeValueRequirement(req))
        RefuseRequirement();
    WriteRecord(writer, req, coFunctor, true, [&] {
        WriteNumber(writer, x);
        WriteNumber(writer, y);
        WriteNumber(writer, z);
    });
}

void WriteReqEvalOne(ReqEvalWriter& writer, Requirement req, const RComplex& x) {
    if (ValueOf(req) < 1)
        return;
    WriteRecord(writer, req, coFunctor, true, [&] { WriteNumber(writer, x); });
}

void WriteReqEvalPoly(ReqEvalWriter& writer, Requirement req, const PolynomialObj& p) {
    if (!IsUnaryFunctorRequirement(req))
        RefuseRequirement();
    WriteRecord(writer, req, coFunctor, true, [&] { WritePolynomial(writer, p); });
}

void WriteReqEvalPolyPair(ReqEvalWriter& writer,
                          Requirement req,
                          const PolynomialObj& p,
                          const PolynomialObj& q) {
    ConstructorsKind kind = FunctorOrPredicate(req, IsThreeValueRequirement(req));
    WriteRecord(writer, req, kind, true, [&] {
        WritePolynomial(writer, p);
        WritePolynomial(writer, q);
    });
}

}  // namespace checker::base
