// The reader of terms, types, adjectives and formulas, and the differences of the library and
// environment readers; the larger objects are in vrf_reader_items.cpp.
#include "checker/repr/vrf_reader.h"

#include "checker/base/depth_guard.h"
#include "checker/base/vocabularies.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/term_types.h"
#include "checker/repr/vrf_elements.h"

namespace checker::repr {

using base::TXMLAttrKind;
using base::TXMLElemKind;

// Consulted by the environment reader each time a type has been read; while false, the type keeps
// the upper adjectives it was read with.
bool gEnvRoundUp = false;

namespace {

/// Completes a type read from an environment file: its upper adjectives become its lower
/// ones, for a mode enlarged by the mode constructor's upper adjectives instantiated with the
/// type's arguments, rounded up with the conditional clusters.
void RoundUpEnvTyp(TypObj& type) {
    // Working on a copy leaves the lower adjectives as they were read, and the old upper ones stay
    // in the type until the closure is finished.
    auto attrs = CopyAttrColl(*type.lower);
    if (type.kind == 'M') {
        // Numbers from 1 to count - 1 are looked up; with any other number the type is completed
        // from its lower adjectives and the clusters alone.
        if (type.nr > 0 && type.nr < ConstrTable[base::coMode]->count) {
            const ConstrTypObj& mode = *ConstrTyp(base::coMode, type.nr);
            if (mode.type && mode.type->upper) {
                OwnedAttrColl inst = InstAttrColl(*mode.type->upper, type.args.get());
                attrs->EnlargeBy(*inst);
            }
        }
    }
    // Must come after the mode's adjectives have been added, since they may complete the
    // antecedent of a conditional cluster.
    RoundUpAttrColl(*attrs, type);
    type.upper = std::move(attrs);
}

// Raised for a type kind that is neither a mode, a structure nor, in the analysed form, an error
// type.
constexpr int kBadTypKind = 2036;
/// Overflow number of terms, types and formulas nested deeper than kMaxReadDepth, the number
/// the parser and the analyzer give for nesting too deep.
constexpr int kNestingOverflow = 970;
/// Deepest nesting of terms, types and formulas read. An article within the parser's nesting
/// limit stays far below it; a hand-made file nested deeper would overflow the stack of the
/// recursive reader and of the passes that walk what it read.
constexpr int kMaxReadDepth = 5000;

/// Terms, types and formulas being read now, one level per recursive read.
int32_t gReadDepth = 0;

// Covers both an element that is no formula and a Pred element with an unsuitable kind;
// kBadTrmElem does the same for terms and Func.
constexpr int kBadFrmElem = 2037;
constexpr int kBadTrmElem = 2038;
constexpr int kXMLAssert = 7503;

/// The term kind of a variable-like element; 0 for the other elements.
char VarTermKind(TXMLElemKind elem) {
    // No entry of the table has kind 0, so 0 is free to mean that the element is not
    // variable-like; elVar, for example, gives 'B'.
    for (const VarTermElement& v : kVarTermElements)
        if (v.elem == elem)
            return v.kind;
    return 0;
}

/// The pid attribute, 0 when absent.
int32_t OptPid(const base::QovXInStream& in) {
    std::string value;
    return in.GetOptAttr(base::atPid, value) ? base::XMLDecimalValue(value) : 0;
}

}  // namespace

InVRFFileObj::InVRFFileObj(const std::string& fileName) : base::QovXInStream(fileName) {
    // Steps onto the first element, which sets up the convention of the element readers: each is
    // entered with the stream at the start of its element and leaves it just past the end.
    NextElementState();
}

InVRFFileObj::~InVRFFileObj() = default;

// Checks the position without moving, so the attributes of the element can still be read
// afterwards.
void InVRFFileObj::ExpectStart(TXMLElemKind elem) const {
    base::XMLAssert(ElemState() == base::eStart && ElemKind() == elem);
}

// Looks ahead without consuming anything. The cases must match the elements ReadTerm accepts: one
// missing here would end ReadTermList early, and the enclosing CloseElement would then fail on the
// unread term.
bool InVRFFileObj::AtTerm() const {
    if (ElemState() != base::eStart)
        return false;
    switch (ElemKind()) {
        case base::elConst:
        case base::elErrorTrm:
        case base::elFraenkel:
        case base::elFreeVar:
        case base::elFunc:
        case base::elInfConst:
        case base::elIt:
        case base::elLambdaVar:
        case base::elLocusVar:
        case base::elNum:
        case base::elPrivFunc:
        case base::elQuaTrm:
        case base::elVar:
            return true;
        default:
            return false;
    }
}

// The counterpart of AtTerm for ReadFormula; ReadFormulaColl relies on it to find the end of a run
// of formulas, so the two sets of cases must stay equal.
bool InVRFFileObj::AtFormula() const {
    if (ElemState() != base::eStart)
        return false;
    switch (ElemKind()) {
        case base::elAnd:
        case base::elErrorFrm:
        case base::elFor:
        case base::elIs:
        case base::elNot:
        case base::elPred:
        case base::elPrivPred:
        case base::elVerum:
            return true;
        default:
            return false;
    }
}

// Fails with 7500 if the element still has content, so a child that a reader did not expect is
// reported instead of skipped.
void InVRFFileObj::CloseElement() {
    base::InternalAssert(7500, ElemState() == base::eEnd);
    NextElementState();
}

OwnedTrmList InVRFFileObj::ReadTermList() {
    OwnedTrmList list;
    // Stops at the first element that is not a term and leaves it for the caller; with no terms at
    // all the list stays empty.
    while (AtTerm())
        list = AppendTrm(std::move(list), ReadTerm());
    return list;
}

OwnedAttr InVRFFileObj::ReadAdjective() {
    ExpectStart(base::elAdjective);
    std::string value;
    // An absent value attribute means a positive adjective; when it is present, any text other
    // than "true" makes the adjective negative.
    bool positive = !GetOptAttr(base::atValue, value) || value == "true";
    int32_t nr = GetIntAttr(base::atNr);
    int32_t pid = OptPid(*this);
    NextElementState();
    OwnedTrmList args = ReadTermList();
    CloseElement();
    return OwnedAttr(new AttrObj(positive ? 1 : 0, nr, std::move(args), pid));
}

OwnedAttrColl InVRFFileObj::ReadCluster() {
    ExpectStart(base::elCluster);
    auto attrs = NewEmptyAttrColl();
    NextElementState();
    // Any child is handed to ReadAdjective, whose ExpectStart rejects an element of another sort.
    while (AtStart())
        InsertAdjective(*attrs, ReadAdjective());
    CloseElement();
    return attrs;
}

void InVRFFileObj::InsertAdjective(MAttrCollection& attrs, OwnedAttr&& attr) {
    attrs.Insert(std::move(attr));
}

// Expects two clusters, the lower one first. Swapping the calls would pass unnoticed, as both are
// Cluster elements.
void InVRFFileObj::ReadTypAdjectives(char, OwnedAttrColl& lower, OwnedAttrColl& upper) {
    lower = ReadCluster();
    upper = ReadCluster();
}

// A hook that ReadTyp calls on each finished mode or structure type; the environment reader uses
// it to round up.
void InVRFFileObj::CompleteTyp(TypObj&) {}

OwnedTyp InVRFFileObj::ReadTyp() {
    // Types, formulas and terms share one counter, so mixed nesting adds up: a term inside a type
    // inside a formula stands at depth 3.
    base::DepthGuard depth(gReadDepth, kMaxReadDepth, kNestingOverflow);
    ExpectStart(base::elTyp);
    const std::string kindText = GetAttr(base::atKind);
    char kind = kindText.empty() ? 0 : kindText[0];
    // From here on 'L' and 'G' are one kind, so the test below and the built type see just 'G'.
    if (kind == 'L')
        kind = 'G';
    int32_t nr = GetIntAttr(base::atNr);
    int32_t pid = OptPid(*this);
    NextElementState();
    if (kind != 'M' && kind != 'G') {
        // The analysed article writes an incorrect type as "errortyp"; the library form has
        // none.
        if (!AnalysedForm())
            base::InternalAssert(kBadTypKind, false);
        if (kind != 'e')
            base::InternalError(kBadTypKind);
        // An error type must be empty: adjectives or arguments inside it would fail the end check
        // here.
        CloseElement();
        return NewInCorTyp();
    }
    OwnedAttrColl lower;
    OwnedAttrColl upper;
    // Reading follows the order of the file, adjectives before arguments, although the arguments
    // are what the adjectives may later be instantiated with.
    ReadTypAdjectives(kind, lower, upper);
    OwnedTrmList args = ReadTermList();
    CloseElement();
    auto type = std::make_unique<TypObj>(
        kind, std::move(lower), std::move(upper), nr, std::move(args), pid);
    // Comes last because completion needs the number, the lower adjectives and the arguments in
    // place. Types nested in the arguments have already been completed by their own ReadTyp calls.
    CompleteTyp(*type);
    return type;
}

OwnedFrm InVRFFileObj::ReadIs() {
    NextElementState();
    OwnedTrm term = ReadTerm();
    OwnedTyp type = ReadTyp();
    CloseElement();
    return NewQualFrm(std::move(term), std::move(type));
}

OwnedFrm InVRFFileObj::ReadFor() {
    int32_t pid = OptPid(*this);
    std::string vidText;
    int32_t vid = GetOptAttr(base::atVid, vidText) ? base::XMLDecimalValue(vidText) : 0;
    NextElementState();
    OwnedTyp type = ReadTyp();
    // The variable's type is pushed after it has been read, so it is not in its own scope. The
    // pushed pointer is not an owner; the local variable keeps the type alive until the scope is
    // read and the entry popped.
    PushBoundVarType(type.get());
    OwnedFrm scope = ReadFormula();
    PopBoundVarType();
    CloseElement();
    auto f = NewUnivFrmWithVar(vid, std::move(type), std::move(scope));
    f->pid = pid;
    return f;
}

OwnedFrm InVRFFileObj::MakeConjunction(base::MCollection&& conjuncts, int32_t pid) {
    // Flatten: verum conjuncts go, nested conjunctions give their conjuncts in order.
    OwnedFrm result = NewVerumFrm();
    // Each raw pointer passes to an owner as it is conjoined, so the collection must forget its
    // items afterwards or they would be freed twice. For example, verum, a conjunction of a and b,
    // and c give a conjunction of a, b and c.
    for (int32_t i = 0; i < conjuncts.count; ++i)
        result = ConjoinFrm(std::move(result), OwnedFrm(static_cast<FrmObj*>(conjuncts.items[i])));
    conjuncts.DeleteAll();
    // The result need not be a conjunction: with verum and p it is p itself, which keeps its own
    // pid.
    if (result->kind == kFrmConj)
        result->pid = pid;
    return result;
}

OwnedFrm InVRFFileObj::ReadAnd() {
    int32_t pid = OptPid(*this);
    NextElementState();
    base::MCollection conjuncts(2, 2);
    ReadFormulaColl(conjuncts);
    CloseElement();
    return MakeConjunction(std::move(conjuncts), pid);
}

OwnedFrm InVRFFileObj::ReadNot() {
    int32_t pid = OptPid(*this);
    NextElementState();
    OwnedFrm arg = ReadFormula();
    CloseElement();
    auto f = NewNegFrm(std::move(arg));
    // The pid of the element goes to a negation that has none yet; any other result of NewNegFrm
    // keeps the pid it came with.
    if (f->kind == kFrmNeg && f->pid == 0)
        f->pid = pid;
    return f;
}

// The common shape of Pred and Func elements. The kind is not judged here, and an empty one
// becomes the null character, which both callers reject.
InVRFFileObj::KindNrArgs InVRFFileObj::ReadKindNrArgs() {
    KindNrArgs r;
    const std::string& kindText = GetAttr(base::atKind);
    r.kind = kindText.empty() ? '\0' : kindText[0];
    r.nr = GetIntAttr(base::atNr);
    r.pid = OptPid(*this);
    NextElementState();
    r.args = ReadTermList();
    CloseElement();
    return r;
}

OwnedFrm InVRFFileObj::ReadPred() {
    KindNrArgs r = ReadKindNrArgs();
    // Only predicate, attribute and scheme predicate formulas are Pred elements; any other kind
    // would make a formula whose kind promises fields it does not have.
    if (r.kind != 'R' && r.kind != 'V' && r.kind != 'P')
        base::InternalError(kBadFrmElem);
    auto f = NewPredFrm(r.kind, r.nr, std::move(r.args));
    f->pid = r.pid;
    return f;
}

OwnedFrm InVRFFileObj::ReadPrivPred() {
    int32_t nr = GetIntAttr(base::atNr);
    NextElementState();
    // The arguments come before the value here, while in ReadPrivFunc the value comes first.
    OwnedTrmList args = ReadTermList();
    OwnedFrm value = ReadFormula();
    CloseElement();
    return NewLocPredFrm(nr, std::move(args), std::move(value));
}

OwnedFrm InVRFFileObj::ReadVerumOrError() {
    // The element kind has to be saved before the stream moves, as ElemKind then speaks of the
    // next position.
    bool verum = ElemKind() == base::elVerum;
    NextElementState();
    CloseElement();
    return verum ? NewVerumFrm() : NewInCorFrm();
}

OwnedFrm InVRFFileObj::ReadFormula() {
    base::DepthGuard depth(gReadDepth, kMaxReadDepth, kNestingOverflow);
    base::InternalAssert(7501, ElemState() == base::eStart);
    switch (ElemKind()) {
        case base::elAnd:
            return ReadAnd();
        case base::elErrorFrm:
        case base::elVerum:
            return ReadVerumOrError();
        case base::elFor:
            return ReadFor();
        case base::elIs:
            return ReadIs();
        case base::elNot:
            return ReadNot();
        case base::elPred:
            return ReadPred();
        case base::elPrivPred:
            return ReadPrivPred();
        default:
            base::InternalError(kBadFrmElem);
    }
}

void InVRFFileObj::ReadFormulaColl(base::MCollection& into) {
    // New formulas go after whatever the collection already holds, and the first element that is
    // not a formula is left unread.
    while (AtFormula())
        AppendOwned(into, ReadFormula());
}

// A hook for the types of loci, called while argument types are read; the environment reader
// stores them in LociTypes.
void InVRFFileObj::RecordLocusType(int32_t, TypObj*) {}

void InVRFFileObj::ClearLociTypes() {}

void InVRFFileObj::ReadTypeCollection(base::MCollection& into) {
    into.delta = 8;
    // These types are not loci, so RecordLocusType is not called for them.
    ReadTypes(into, false);
    into.Trim();
}

void InVRFFileObj::ReadTypeList(base::MList& into) {
    ReadTypes(into, false);
    into.SetLimit(into.count);
}

void InVRFFileObj::ReadTypes(base::MList& into, bool loci) {
    while (AtStart() && ElemKind() == base::elTyp) {
        OwnedTyp type = ReadTyp();
        // The count is taken before the append, so it gives the position the type is about to get,
        // from 1. Recording at once lets the types that follow refer to this locus, and the
        // pointer stays good because appending moves the owner, not the object.
        if (loci)
            RecordLocusType(into.count + 1, type.get());
        AppendOwned(into, std::move(type));
    }
}

void InVRFFileObj::ReadArgTypes(base::MCollection& into) {
    ExpectStart(base::elArgTypes);
    NextElementState();
    into.delta = 8;
    ReadTypes(into, true);
    into.Trim();
    CloseElement();
}

void InVRFFileObj::ReadArgTypesList(base::MList& into) {
    ExpectStart(base::elArgTypes);
    NextElementState();
    ReadTypes(into, true);
    into.SetLimit(into.count);
    CloseElement();
}

OwnedTrm InVRFFileObj::ReadVarTerm() {
    // ReadTerm comes here after the table has matched the element, so the kind is not 0.
    char kind = VarTermKind(ElemKind());
    int32_t nr = GetIntAttr(base::atNr);
    NextElementState();
    CloseElement();
    return NewVarTrm(kind, nr);
}

OwnedTrm InVRFFileObj::ReadFunc() {
    KindNrArgs r = ReadKindNrArgs();
    // A private functor ('H') has its own element, with the value term the Func element lacks.
    if (r.kind != 'F' && r.kind != 'G' && r.kind != 'K' && r.kind != 'U')
        base::InternalError(kBadTrmElem);
    auto t = NewFuncTrmOfKind(r.kind, r.nr, std::move(r.args));
    t->pid = r.pid;
    return t;
}

OwnedTrm InVRFFileObj::ReadPrivFunc() {
    int32_t nr = GetIntAttr(base::atNr);
    NextElementState();
    // The value must be read before the arguments. Both are terms, so in the other order no
    // element check would notice that the first argument had been taken for the value.
    OwnedTrm value = ReadTerm();
    OwnedTrmList args = ReadTermList();
    CloseElement();
    return NewLocFuncTrm(nr, std::move(args), std::move(value));
}

OwnedTrm InVRFFileObj::ReadFraenkel() {
    NextElementState();
    base::MCollection types(0, 4);
    base::IntSequence vids;
    int32_t pushed = 0;
    while (AtStart() && ElemKind() == base::elTyp) {
        std::string vidText;
        // The identifier is an attribute of the Typ element itself and has to be read before
        // ReadTyp moves past it. One entry goes in per type, 0 when absent, so vids and types stay
        // parallel.
        vids.Insert(GetOptAttr(base::atVid, vidText) ? base::XMLDecimalValue(vidText) : 0);
        OwnedTyp type = ReadTyp();
        // Each type is pushed as soon as it is read, so the later types, the sample and the
        // formula are all read with it in place.
        PushBoundVarType(type.get());
        ++pushed;
        AppendOwned(types, std::move(type));
    }
    OwnedTrm sample = ReadTerm();
    OwnedFrm formula = ReadFormula();
    // Takes off exactly as many entries as were pushed, three for three variables, leaving the
    // enclosing bound variables as they were.
    for (; pushed > 0; --pushed)
        PopBoundVarType();
    CloseElement();
    return NewFraenkelTrm(std::move(sample), std::move(formula), std::move(types), vids);
}

OwnedTrm InVRFFileObj::ReadItOrError() {
    bool it = ElemKind() == base::elIt;
    NextElementState();
    CloseElement();
    return it ? NewItTrm() : NewInCorTrm();
}

OwnedTrm InVRFFileObj::ReadTerm() {
    base::DepthGuard depth(gReadDepth, kMaxReadDepth, kNestingOverflow);
    base::InternalAssert(7501, ElemState() == base::eStart);
    TXMLElemKind elem = ElemKind();
    // Variable-like elements are settled by the table, so the switch below lists just the
    // remaining ones.
    if (VarTermKind(elem) != 0)
        return ReadVarTerm();
    switch (elem) {
        case base::elFunc:
            return ReadFunc();
        case base::elPrivFunc:
            return ReadPrivFunc();
        case base::elFraenkel:
            return ReadFraenkel();
        case base::elIt:
        case base::elErrorTrm:
            return ReadItOrError();
        case base::elQuaTrm: {
            NextElementState();
            OwnedTrm inner = ReadTerm();
            // The type is read to bring the stream to the end of the element and is then dropped;
            // the caller gets the bare inner term, not a qua term.
            OwnedTyp qualified = ReadTyp();
            CloseElement();
            return inner;
        }
        default:
            base::InternalError(kBadTrmElem);
    }
}

std::unique_ptr<base::MObject> InVRFFileObj::ReadTermOrFormula(char defKind) {
    // Kind 'e' selects a term; any other kind is read as a formula.
    if (defKind == 'e')
        return std::unique_ptr<base::MObject>(ReadTerm().release());
    return ReadFormula();
}

// Library reader.

InQAXFileObj::~InQAXFileObj() = default;

void InQAXFileObj::ReadTypAdjectives(char, OwnedAttrColl& lower, OwnedAttrColl& upper) {
    lower = ReadCluster();
    // The library form has one cluster per type. The upper adjectives get their own copy because
    // the type owns the two collections separately.
    upper = CopyAttrColl(*lower);
}

void InQAXFileObj::InsertAdjective(MAttrCollection& attrs, OwnedAttr&& attr) {
    // The qualified call inserts at the end, so the adjectives keep the order of the file.
    attrs.MCollection::AtInsert(attrs.count, std::unique_ptr<base::MObject>(attr.release()));
}

OwnedFrm InQAXFileObj::MakeConjunction(base::MCollection&& conjuncts, int32_t pid) {
    conjuncts.Trim();
    // Nothing is flattened or dropped, unlike in the base reader: verum conjuncts and nested
    // conjunctions stay, and even a single conjunct gives a conjunction that carries the pid.
    auto f = std::make_unique<ConjFrmObj>(std::move(conjuncts));
    f->pid = pid;
    return f;
}

void InQAXFileObj::ReadSignature(base::MStringList& into) {
    ExpectStart(base::elSignature);
    into.SetCapacity(40);
    NextElementState();
    while (AtStart()) {
        ExpectStart(base::elArticleID);
        into.Add(GetAttr(base::atName));
        NextElementState();
        CloseElement();
    }
    CloseElement();
}

void InQAXFileObj::ReadConstrCounts(std::array<int32_t, 7>& counts) {
    ExpectStart(base::elConstrCounts);
    NextElementState();
    // A kind the file does not list keeps the value the caller put into counts, and for a kind
    // listed twice the later number stands.
    while (AtStart()) {
        ExpectStart(base::elConstrCount);
        const std::string& kind = GetAttr(base::atKind);
        counts[base::LetterToConstrKind(kind.empty() ? 0 : kind[0])] = GetIntAttr(base::atNr);
        NextElementState();
        CloseElement();
    }
    CloseElement();
}

void InQAXFileObj::ReadVocabularies(base::MStringList& into) {
    ExpectStart(base::elVocabularies);
    into.SetCapacity(8);
    NextElementState();
    while (AtStart()) {
        ExpectStart(base::elVocabulary);
        NextElementState();
        ExpectStart(base::elArticleID);
        // A copy is needed, since the stream moves on through the symbol counts before the name is
        // used.
        const std::string name = GetAttr(base::atName);
        NextElementState();
        CloseElement();
        auto counts = std::make_unique<base::AbsVocabularyObj>();
        // Numbers for the same letter are added up: 3 and then 4 give 7. An entry with an empty
        // kind is passed over.
        while (AtStart()) {
            ExpectStart(base::elSymbolCount);
            const std::string& kind = GetAttr(base::atKind);
            if (!kind.empty())
                counts->CountRef(kind[0]) =
                    static_cast<uint16_t>(counts->Count(kind[0]) + GetIntAttr(base::atNr));
            NextElementState();
            CloseElement();
        }
        CloseElement();
        // The list entry takes over the counts, keyed by the name of the vocabulary.
        into.AddObject(name, counts.release());
    }
    CloseElement();
}

std::unique_ptr<PatternObj> InQAXFileObj::ReadFormattedPattern(
    std::unique_ptr<base::FormatObj>& format) {
    // The steps follow the file: the head while the stream is still at the start of the pattern,
    // then Format as its first child, then the body. The format goes to the caller separately from
    // the pattern.
    std::unique_ptr<PatternObj> p = ReadPatternHead();
    NextElementState();
    ExpectStart(base::elFormat);
    format = base::ReadFormatElement(*this);
    ReadPatternBody(*p);
    return p;
}

// Environment reader.

InEnvFileObj::~InEnvFileObj() = default;

void InEnvFileObj::RecordLocusType(int32_t nr, TypObj* type) {
    // A type past kMaxLociCount is still read and stored by the caller, but gets no entry here.
    if (nr >= 1 && nr <= kMaxLociCount)
        LociTypes[nr] = type;
}

void InEnvFileObj::ClearLociTypes() {
    // The entries are plain pointers to types owned elsewhere, so they must not be used once those
    // types are gone.
    for (int32_t i = 1; i <= kMaxLociCount; ++i)
        LociTypes[i] = nullptr;
}

void InEnvFileObj::CompleteTyp(TypObj& type) {
    if (gEnvRoundUp)
        RoundUpEnvTyp(type);
}

void InEnvFileObj::InsertAdjective(MAttrCollection& attrs, OwnedAttr&& attr) {
    // Goes back to the base reader's insertion instead of the appending done for library files.
    InVRFFileObj::InsertAdjective(attrs, std::move(attr));
}

OwnedFrm InEnvFileObj::MakeConjunction(base::MCollection&& conjuncts, int32_t pid) {
    // Conjunctions are flattened here as in the base reader, so the result may be verum or a lone
    // conjunct.
    return InVRFFileObj::MakeConjunction(std::move(conjuncts), pid);
}

}  // namespace checker::repr
