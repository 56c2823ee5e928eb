// The writer of terms, types, adjectives and formulas; the larger objects are in
// vrf_writer_items.cpp.
#include "checker/repr/vrf_writer.h"

#include <cstdlib>

#include "checker/repr/checker_services.h"
#include "checker/repr/vrf_elements.h"

namespace checker::repr {

using base::TXMLAttrKind;
using base::TXMLElemKind;

namespace {

// Raised by WriteTyp for a kind other than 'M', 'G' and '?'.
constexpr int kBadTypKind = 2039;
constexpr int kBadTrmKind = 2041;
constexpr int kBadFrmKind = 2042;
constexpr int kFraenkelVidCount = 2583;

/// The element of a variable-like term kind, elUnknown for the other kinds.
TXMLElemKind VarTermElem(char kind) {
    // Searches the shared table in order; the first entry with this kind wins.
    for (const VarTermElement& v : kVarTermElements)
        if (v.kind == kind)
            return v.elem;
    return base::elUnknown;
}

/// The constructor kind renumbering applies to for a term or formula letter.
bool RenumberedKind(char letter, base::ConstructorsKind& kind) {
    // These are the letters of terms and formulas, where 'G' is an aggregate. In a type 'G' means
    // a structure mode, so WriteTyp picks its constructor kind itself and must not use this
    // function. On false, kind is left untouched.
    switch (letter) {
        case 'K':
            kind = base::coFunctor;
            return true;
        case 'G':
            kind = base::coAggregate;
            return true;
        case 'U':
            kind = base::coSelector;
            return true;
        case 'R':
            kind = base::coPredicate;
            return true;
        case 'V':
            kind = base::coAttribute;
            return true;
        case 'M':
            kind = base::coMode;
            return true;
        case 'L':
            kind = base::coStructMode;
            return true;
        default:
            return false;
    }
}

}  // namespace

OutVRFFileObj::~OutVRFFileObj() = default;

// Gives the number back unchanged. The numbers of adjectives, types, and renumbered terms and
// formulas all pass through this call, so a renumbering needs to be made only here.
int32_t OutVRFFileObj::ConstrNr(base::ConstructorsKind, int32_t nr) {
    return nr;
}

// Writes attributes, so it must be called between WriteElemStart and the end of the attributes, as
// WriteProposition does.
void OutVRFFileObj::WritePosition(base::Position pos) {
    WriteIntAttr(base::atLine, pos.Line);
    WriteIntAttr(base::atCol, pos.Col);
}

// The terms get no enclosing element, and a null list writes nothing. The list stays with its
// owner; only plain pointers are followed.
void OutVRFFileObj::WriteTermList(TrmList list) {
    for (const TrmElem* e = list; e; e = e->next.get())
        WriteTerm(*e->term);
}

void OutVRFFileObj::WriteAdjective(const AttrObj& attr) {
    WriteElemStart(base::elAdjective);
    WriteIntAttr(base::atNr, ConstrNr(base::coAttribute, attr.nr));
    // Only the value 0 is written, as "false"; leaving the attribute out stands for the other
    // case. Number 5 with value 0, no pid and no arguments becomes an Adjective with nr 5 and
    // value "false".
    if (attr.value == 0)
        WriteAttr(base::atValue, "false");
    if (attr.pid != 0)
        WriteIntAttr(base::atPid, attr.pid);
    if (!attr.args) {
        WriteEmptyEnd();
        return;
    }
    WriteAttrsEnd();
    WriteTermList(attr.args.get());
    WriteElemEnd(base::elAdjective);
}

void OutVRFFileObj::WriteCluster(const MAttrCollection& attrs) {
    // An empty collection still writes its element. A type's two clusters are told apart by
    // position, so dropping an empty one would make the other be read in its place.
    if (attrs.count == 0) {
        WriteEmptyElem(base::elCluster);
        return;
    }
    WriteElemOpen(base::elCluster);
    for (int32_t i = 0; i < attrs.count; ++i)
        WriteAdjective(*attrs.AttrAt(i));
    WriteElemEnd(base::elCluster);
}

// The vid 0 means that no vid attribute is written.
void OutVRFFileObj::WriteType(const TypObj& type) {
    WriteTyp(type, 0);
}

void OutVRFFileObj::WriteTyp(const TypObj& type, int32_t vid) {
    WriteElemStart(base::elTyp);
    switch (type.kind) {
        case 'M':
        case 'G':
            break;
        // An erroneous type is closed at once with number 0; it gets no clusters or arguments, and
        // a vid passed in is not written.
        case '?':
            WriteAttr(base::atKind, "errortyp");
            WriteIntAttr(base::atNr, 0);
            WriteAttrsEnd();
            WriteElemEnd(base::elTyp);
            return;
        default:
            base::InternalError(kBadTypKind);
    }
    // WriteAttr is given text, so the single letter is put into a zero-terminated buffer.
    char letter[2] = {static_cast<char>(type.kind), 0};
    WriteAttr(base::atKind, letter);
    WriteIntAttr(base::atNr,
                 ConstrNr(type.kind == 'M' ? base::coMode : base::coStructMode, type.nr));
    if (type.pid != 0)
        WriteIntAttr(base::atPid, type.pid);
    if (vid != 0)
        WriteIntAttr(base::atVid, vid);
    WriteAttrsEnd();
    WriteTypAdjectives(type);
    WriteTermList(type.args.get());
    WriteElemEnd(base::elTyp);
}

// The order is fixed: lower first, then upper, the two Cluster elements of the analysed article's
// form. Both collections must exist, though either may be empty.
void OutVRFFileObj::WriteTypAdjectives(const TypObj& type) {
    WriteCluster(*type.lower);
    WriteCluster(*type.upper);
}

void OutVRFFileObj::WriteTypeList(const base::MList& types) {
    for (int32_t i = 0; i < types.count; ++i)
        WriteType(*static_cast<const TypObj*>(types.At(i)));
}

void OutVRFFileObj::WriteTypesWithVids(const base::MList& types, const base::IntSequence& vids) {
    // The identifiers are indexed by the position of the type, so the counts must match before the
    // loop starts. An identifier of 0 leaves its type without a vid.
    base::InternalAssert(kFraenkelVidCount, vids.count == types.count);
    for (int32_t i = 0; i < types.count; ++i)
        WriteTyp(*static_cast<const TypObj*>(types.At(i)), vids.Value(i));
}

void OutVRFFileObj::WriteArgTypes(const base::MList& types) {
    // The element is written even without types, because the readers of constructors, clusters and
    // patterns call ReadArgTypes unconditionally.
    if (types.count == 0) {
        WriteEmptyElem(base::elArgTypes);
        return;
    }
    WriteElemOpen(base::elArgTypes);
    WriteTypeList(types);
    WriteElemEnd(base::elArgTypes);
}

void OutVRFFileObj::WriteFormulaList(const base::MList& formulas) {
    for (int32_t i = 0; i < formulas.count; ++i)
        WriteFormula(*static_cast<const FrmObj*>(formulas.At(i)));
}

void OutVRFFileObj::WriteIs(const QualFrmObj& f) {
    WriteElemOpen(base::elIs);
    WriteTerm(*f.term);
    WriteType(*f.type);
    WriteElemEnd(base::elIs);
}

void OutVRFFileObj::WriteFor(const UnivFrmObj& f) {
    WriteElemStart(base::elFor);
    // The two attributes go together: if either is nonzero both are written, so pid 0 with vid 7
    // gives pid 0 and vid 7 in the file.
    if (f.pid != 0 || f.vid != 0) {
        WriteIntAttr(base::atPid, f.pid);
        WriteIntAttr(base::atVid, f.vid);
    }
    WriteAttrsEnd();
    WriteType(*f.type);
    WriteFormula(*f.scope);
    WriteElemEnd(base::elFor);
}

void OutVRFFileObj::WriteAnd(const ConjFrmObj& f) {
    WriteElemStart(base::elAnd);
    if (f.pid != 0)
        WriteIntAttr(base::atPid, f.pid);
    WriteAttrsEnd();
    WriteFormulaList(f.conjuncts);
    WriteElemEnd(base::elAnd);
}

void OutVRFFileObj::WriteNot(const NegFrmObj& f) {
    WriteElemStart(base::elNot);
    if (f.pid != 0)
        WriteIntAttr(base::atPid, f.pid);
    WriteAttrsEnd();
    WriteFormula(*f.arg);
    WriteElemEnd(base::elNot);
}

void OutVRFFileObj::WritePred(const PredFrmObj& f) {
    WriteElemStart(base::elPred);
    char letter[2] = {static_cast<char>(f.kind), 0};
    WriteAttr(base::atKind, letter);
    base::ConstructorsKind kind{};
    // RenumberedKind sets kind in the condition, before ConstrNr uses it. 'R' is numbered as a
    // predicate and 'V' as an attribute, while the number of a 'P' is written as it stands.
    WriteIntAttr(base::atNr,
                 f.kind != 'P' && RenumberedKind(f.kind, kind) ? ConstrNr(kind, f.nr) : f.nr);
    if (f.pid != 0)
        WriteIntAttr(base::atPid, f.pid);
    if (!f.args) {
        WriteEmptyEnd();
        return;
    }
    WriteAttrsEnd();
    WriteTermList(f.args.get());
    WriteElemEnd(base::elPred);
}

// The number does not go through ConstrNr. The arguments can come first here because the value is
// a formula, so its start tag shows where the terms end.
void OutVRFFileObj::WritePrivPred(const LocPredFrmObj& f) {
    WriteElemStart(base::elPrivPred);
    WriteIntAttr(base::atNr, f.nr);
    WriteAttrsEnd();
    WriteTermList(f.args.get());
    WriteFormula(*f.value);
    WriteElemEnd(base::elPrivPred);
}

void OutVRFFileObj::WriteVerum(const FrmObj& f) {
    WriteEmptyElem(f.kind == '%' ? base::elVerum : base::elErrorFrm);
}

// The kind letter alone decides the cast, so it must match the object's real class. Nested
// formulas come back here through the individual writers.
void OutVRFFileObj::WriteFormula(const FrmObj& f) {
    switch (f.kind) {
        case kFrmConj:
            WriteAnd(static_cast<const ConjFrmObj&>(f));
            return;
        case kFrmNeg:
            WriteNot(static_cast<const NegFrmObj&>(f));
            return;
        case kFrmUniv:
            WriteFor(static_cast<const UnivFrmObj&>(f));
            return;
        case kFrmQual:
            WriteIs(static_cast<const QualFrmObj&>(f));
            return;
        case 'R':
        case 'V':
        case 'P':
            WritePred(static_cast<const PredFrmObj&>(f));
            return;
        case 'S':
            WritePrivPred(static_cast<const LocPredFrmObj&>(f));
            return;
        case '%':
        case '?':
            WriteVerum(f);
            return;
        default:
            base::InternalError(kBadFrmKind);
    }
}

void OutVRFFileObj::WriteVarTerm(const VarTrmObj& t) {
    TXMLElemKind elem = VarTermElem(t.kind);
    WriteElemStart(elem);
    WriteIntAttr(base::atNr, t.nr);
    // Only a 'C' carries an identifier. The term itself has just the number, so the identifier is
    // looked up in the table of fixed variables.
    if (t.kind == 'C')
        WriteIntAttr(base::atVid, Services().FixedVar(t.nr).Vid);
    WriteEmptyEnd();
}

void OutVRFFileObj::WriteFunc(const FuncTrmObj& t) {
    WriteElemStart(base::elFunc);
    char letter[2] = {static_cast<char>(t.kind), 0};
    WriteAttr(base::atKind, letter);
    base::ConstructorsKind kind{};
    // 'K', 'G' and 'U' go through ConstrNr as functor, aggregate and selector; the number of an
    // 'F' is written unchanged.
    WriteIntAttr(base::atNr,
                 t.kind != 'F' && RenumberedKind(t.kind, kind) ? ConstrNr(kind, t.nr) : t.nr);
    if (t.pid != 0)
        WriteIntAttr(base::atPid, t.pid);
    if (!t.args) {
        WriteEmptyEnd();
        return;
    }
    WriteAttrsEnd();
    WriteTermList(t.args.get());
    WriteElemEnd(base::elFunc);
}

void OutVRFFileObj::WritePrivFunc(const LocFuncTrmObj& t) {
    WriteElemStart(base::elPrivFunc);
    WriteIntAttr(base::atNr, t.nr);
    WriteAttrsEnd();
    // The value must precede the arguments: all of them are terms, so only the first place sets it
    // apart. WritePrivPred uses the opposite order.
    WriteTerm(*t.value);
    WriteTermList(t.args.get());
    WriteElemEnd(base::elPrivFunc);
}

void OutVRFFileObj::WriteFraenkel(const FraenkelTrmObj& t) {
    WriteElemOpen(base::elFraenkel);
    // The types of the bound variables come first, each with its identifier; the sample term ends
    // their run and the formula closes the element.
    WriteTypesWithVids(t.types, t.identifiers);
    WriteTerm(*t.sample);
    WriteFormula(*t.formula);
    WriteElemEnd(base::elFraenkel);
}

// Both the term and its type are written, although ReadTerm later keeps only the inner term.
void OutVRFFileObj::WriteQuaTrm(const QuaTrmObj& t) {
    WriteElemOpen(base::elQuaTrm);
    WriteTerm(*t.term);
    WriteType(*t.type);
    WriteElemEnd(base::elQuaTrm);
}

void OutVRFFileObj::WriteErrorTrm(const TrmObj& t) {
    WriteEmptyElem(t.kind == '?' ? base::elErrorTrm : base::elIt);
}

void OutVRFFileObj::WriteTerm(const TrmObj& t) {
    switch (t.kind) {
        case 'D':
            // With the switch on, an inferred constant is replaced by its defining term. The call
            // is recursive, so constants inside that term are expanded too, which ends only if no
            // constant's term leads back to itself. With the switch off, it is written by number
            // like the other variables.
            if (expandInferredConsts) {
                WriteTerm(*Services().InferredConst(static_cast<const VarTrmObj&>(t).nr).Term);
                return;
            }
            [[fallthrough]];
        case 'A':
        case 'B':
        case 'C':
        case 'N':
        case 'X':
        case 'Z':
            WriteVarTerm(static_cast<const VarTrmObj&>(t));
            return;
        case 'F':
        case 'G':
        case 'K':
        case 'U':
            WriteFunc(static_cast<const FuncTrmObj&>(t));
            return;
        case 'H':
            WritePrivFunc(static_cast<const LocFuncTrmObj&>(t));
            return;
        case kTrmFraenkel:
            WriteFraenkel(static_cast<const FraenkelTrmObj&>(t));
            return;
        case kTrmQua:
            WriteQuaTrm(static_cast<const QuaTrmObj&>(t));
            return;
        case '?':
        case kTrmIt:
            WriteErrorTrm(t);
            return;
        default:
            base::InternalError(kBadTrmKind);
    }
}

void OutVRFFileObj::WriteProposition(const PropositionObj& p) {
    WriteElemStart(base::elProposition);
    WritePosition(p.Pos);
    // A proposition without a label (0 or less) gets neither nr nor vid, only its position.
    if (p.Label > 0) {
        WriteIntAttr(base::atNr, p.Label);
        WriteIntAttr(base::atVid, p.LabelId);
    }
    WriteAttrsEnd();
    WriteFormula(*p.Sentence);
    WriteElemEnd(base::elProposition);
}

OutRQInfObj::~OutRQInfObj() = default;

OutRQInfObj gBexWriter;

// Stores the address of a global object, so the pointer needs no owner and must not be deleted.
// Code that writes through gReqEvalWriter reaches this writer only after this call.
void InstallBexWriter() {
    base::gReqEvalWriter = &gBexWriter;
}

}  // namespace checker::repr
