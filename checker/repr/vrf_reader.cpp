// The reader of terms, types, adjectives and formulas, and the differences of the library and
// environment readers; the larger objects are in vrf_reader_items.cpp.
#include "checker/repr/vrf_reader.h"

#include "checker/repr/round_up.h"

namespace checker::repr {

using base::TXMLAttrKind;
using base::TXMLElemKind;

bool gEnvRoundUp = false;

namespace {

constexpr int kBadTypKind = 2036;
constexpr int kBadFrmElem = 2037;
constexpr int kBadTrmElem = 2038;
constexpr int kXMLAssert = 7503;

/// The term kind of a variable-like element; 0 for the other elements.
char VarTermKind(TXMLElemKind elem) {
    switch (elem) {
    case base::elLambdaVar:
        return 'A';
    case base::elVar:
        return 'B';
    case base::elConst:
        return 'C';
    case base::elInfConst:
        return 'D';
    case base::elNum:
        return 'N';
    case base::elFreeVar:
        return 'X';
    case base::elLocusVar:
        return 'Z';
    default:
        return 0;
    }
}

/// The pid attribute, 0 when absent.
int32_t OptPid(const base::QovXInStream& in) {
    std::string value;
    return in.GetOptAttr(base::atPid, value) ? base::XMLDecimalValue(value) : 0;
}

}  // namespace

InVRFFileObj::InVRFFileObj(const std::string& fileName) : base::QovXInStream(fileName) {
    NextElementState();
}

InVRFFileObj::~InVRFFileObj() = default;

void InVRFFileObj::ExpectStart(TXMLElemKind elem) const {
    base::XMLAssert(ElemState() == base::eStart && ElemKind() == elem);
}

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

void InVRFFileObj::CloseElement() {
    base::InternalAssert(7500, ElemState() == base::eEnd);
    NextElementState();
}

TrmList InVRFFileObj::ReadTermList() {
    TrmList list = nullptr;
    while (AtTerm())
        list = AppendTrm(list, ReadTerm());
    return list;
}

std::unique_ptr<AttrObj> InVRFFileObj::ReadAdjective() {
    ExpectStart(base::elAdjective);
    std::string value;
    bool positive = !GetOptAttr(base::atValue, value) || value == "true";
    int32_t nr = GetIntAttr(base::atNr);
    int32_t pid = OptPid(*this);
    NextElementState();
    TrmList args = ReadTermList();
    CloseElement();
    auto attr = std::make_unique<AttrObj>(positive ? 1 : 0, nr, args);
    attr->pid = pid;
    return attr;
}

std::unique_ptr<MAttrCollection> InVRFFileObj::ReadCluster() {
    ExpectStart(base::elCluster);
    auto attrs = NewEmptyAttrColl();
    NextElementState();
    while (AtStart())
        InsertAdjective(*attrs, ReadAdjective());
    CloseElement();
    return attrs;
}

void InVRFFileObj::InsertAdjective(MAttrCollection& attrs, std::unique_ptr<AttrObj>&& attr) {
    attrs.Insert(attr.release());
}

void InVRFFileObj::ReadTypAdjectives(char,
                                     std::unique_ptr<MAttrCollection>& lower,
                                     std::unique_ptr<MAttrCollection>& upper) {
    lower = ReadCluster();
    upper = ReadCluster();
}

void InVRFFileObj::CompleteTyp(TypObj&) {}

std::unique_ptr<TypObj> InVRFFileObj::ReadTyp() {
    ExpectStart(base::elTyp);
    const std::string kindText = GetAttr(base::atKind);
    char kind = kindText.empty() ? 0 : kindText[0];
    if (kind == 'L')
        kind = 'G';
    int32_t nr = GetIntAttr(base::atNr);
    int32_t pid = OptPid(*this);
    NextElementState();
    if (kind != 'M' && kind != 'G') {
        base::InternalAssert(kBadTypKind, kind == 'e');
        CloseElement();
        return NewInCorTyp();
    }
    std::unique_ptr<MAttrCollection> lower;
    std::unique_ptr<MAttrCollection> upper;
    ReadTypAdjectives(kind, lower, upper);
    TrmList args = ReadTermList();
    CloseElement();
    auto type = std::make_unique<TypObj>(kind, std::move(lower), std::move(upper), nr, args);
    type->pid = pid;
    CompleteTyp(*type);
    return type;
}

std::unique_ptr<FrmObj> InVRFFileObj::ReadIs() {
    NextElementState();
    std::unique_ptr<TrmObj> term = ReadTerm();
    std::unique_ptr<TypObj> type = ReadTyp();
    CloseElement();
    return NewQualFrm(std::move(term), std::move(type));
}

std::unique_ptr<FrmObj> InVRFFileObj::ReadFor() {
    int32_t pid = OptPid(*this);
    std::string vidText;
    int32_t vid = GetOptAttr(base::atVid, vidText) ? base::XMLDecimalValue(vidText) : 0;
    NextElementState();
    std::unique_ptr<TypObj> type = ReadTyp();
    BoundVarTypesPush(type.get());
    std::unique_ptr<FrmObj> scope = ReadFormula();
    BoundVarTypesPop();
    CloseElement();
    auto f = NewUnivFrmWithVar(vid, std::move(type), std::move(scope));
    f->pid = pid;
    return f;
}

std::unique_ptr<FrmObj> InVRFFileObj::MakeConjunction(base::MCollection&& conjuncts,
                                                      int32_t pid) {
    // Flatten: verum conjuncts go, nested conjunctions give their conjuncts in order.
    std::unique_ptr<FrmObj> result = NewVerumFrm();
    for (int32_t i = 0; i < conjuncts.count; ++i)
        result = ConjoinFrm(std::move(result),
                            std::unique_ptr<FrmObj>(static_cast<FrmObj*>(conjuncts.At(i))));
    conjuncts.DeleteAll();
    if (result->kind == '&')
        result->pid = pid;
    return result;
}

std::unique_ptr<FrmObj> InVRFFileObj::ReadAnd() {
    int32_t pid = OptPid(*this);
    NextElementState();
    base::MCollection conjuncts(2, 2);
    ReadFormulaColl(conjuncts);
    CloseElement();
    return MakeConjunction(std::move(conjuncts), pid);
}

std::unique_ptr<FrmObj> InVRFFileObj::ReadNot() {
    int32_t pid = OptPid(*this);
    NextElementState();
    std::unique_ptr<FrmObj> arg = ReadFormula();
    CloseElement();
    auto f = NewNegFrm(std::move(arg));
    if (f->kind == kNegFrm && f->pid == 0)
        f->pid = pid;
    return f;
}

std::unique_ptr<FrmObj> InVRFFileObj::ReadPred() {
    const std::string kindText = GetAttr(base::atKind);
    char kind = kindText.empty() ? 0 : kindText[0];
    int32_t nr = GetIntAttr(base::atNr);
    int32_t pid = OptPid(*this);
    NextElementState();
    TrmList args = ReadTermList();
    CloseElement();
    auto f = NewPredFrm(kind, nr, args);
    f->pid = pid;
    return f;
}

std::unique_ptr<FrmObj> InVRFFileObj::ReadPrivPred() {
    int32_t nr = GetIntAttr(base::atNr);
    NextElementState();
    TrmList args = ReadTermList();
    std::unique_ptr<FrmObj> value = ReadFormula();
    CloseElement();
    return NewLocPredFrm(nr, args, std::move(value));
}

std::unique_ptr<FrmObj> InVRFFileObj::ReadVerumOrError() {
    bool verum = ElemKind() == base::elVerum;
    NextElementState();
    CloseElement();
    return verum ? NewVerumFrm() : NewInCorFrm();
}

std::unique_ptr<FrmObj> InVRFFileObj::ReadFormula() {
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
    while (AtFormula())
        into.Insert(ReadFormula().release());
}

void InVRFFileObj::RecordLocusType(int32_t, TypObj*) {}

void InVRFFileObj::ClearLociTypes() {}

void InVRFFileObj::ReadTypeCollection(base::MCollection& into) {
    into.delta = 8;
    ReadTypes(into, false);
    into.Trim();
}

void InVRFFileObj::ReadTypeList(base::MList& into) {
    ReadTypes(into, false);
    into.SetLimit(into.count);
}

void InVRFFileObj::ReadTypes(base::MList& into, bool loci) {
    while (AtStart() && ElemKind() == base::elTyp) {
        std::unique_ptr<TypObj> type = ReadTyp();
        if (loci)
            RecordLocusType(into.count + 1, type.get());
        into.Insert(type.release());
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

std::unique_ptr<TrmObj> InVRFFileObj::ReadVarTerm() {
    char kind = VarTermKind(ElemKind());
    int32_t nr = GetIntAttr(base::atNr);
    NextElementState();
    CloseElement();
    return NewVarTrm(kind, nr);
}

std::unique_ptr<TrmObj> InVRFFileObj::ReadFunc() {
    const std::string kindText = GetAttr(base::atKind);
    char kind = kindText.empty() ? 0 : kindText[0];
    int32_t nr = GetIntAttr(base::atNr);
    int32_t pid = OptPid(*this);
    NextElementState();
    TrmList args = ReadTermList();
    CloseElement();
    auto t = NewFuncTrmOfKind(kind, nr, args);
    t->pid = pid;
    return t;
}

std::unique_ptr<TrmObj> InVRFFileObj::ReadPrivFunc() {
    int32_t nr = GetIntAttr(base::atNr);
    NextElementState();
    std::unique_ptr<TrmObj> value = ReadTerm();
    TrmList args = ReadTermList();
    CloseElement();
    return NewLocFuncTrm(nr, args, std::move(value));
}

std::unique_ptr<TrmObj> InVRFFileObj::ReadFraenkel() {
    NextElementState();
    auto types = std::make_unique<base::MCollection>(0, 4);
    base::IntSequence vids;
    int32_t pushed = 0;
    while (AtStart() && ElemKind() == base::elTyp) {
        std::string vidText;
        vids.Insert(GetOptAttr(base::atVid, vidText) ? base::XMLDecimalValue(vidText) : 0);
        std::unique_ptr<TypObj> type = ReadTyp();
        BoundVarTypesPush(type.get());
        ++pushed;
        types->Insert(type.release());
    }
    std::unique_ptr<TrmObj> sample = ReadTerm();
    std::unique_ptr<FrmObj> formula = ReadFormula();
    for (; pushed > 0; --pushed)
        BoundVarTypesPop();
    CloseElement();
    return NewFraenkelTrm(std::move(sample), std::move(formula), std::move(types), vids);
}

std::unique_ptr<TrmObj> InVRFFileObj::ReadItOrError() {
    bool it = ElemKind() == base::elIt;
    NextElementState();
    CloseElement();
    return it ? NewItTrm() : NewInCorTrm();
}

std::unique_ptr<TrmObj> InVRFFileObj::ReadTerm() {
    base::InternalAssert(7501, ElemState() == base::eStart);
    TXMLElemKind elem = ElemKind();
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
        std::unique_ptr<TrmObj> inner = ReadTerm();
        std::unique_ptr<TypObj> qualified = ReadTyp();
        CloseElement();
        return inner;
    }
    default:
        base::InternalError(kBadTrmElem);
    }
}

std::unique_ptr<base::MObject> InVRFFileObj::ReadTermOrFormula(char defKind) {
    if (defKind == 'e')
        return ReadTerm();
    return ReadFormula();
}

// Library reader.

InQAXFileObj::~InQAXFileObj() = default;

void InQAXFileObj::ReadTypAdjectives(char,
                                     std::unique_ptr<MAttrCollection>& lower,
                                     std::unique_ptr<MAttrCollection>& upper) {
    lower = ReadCluster();
    upper = CopyAttrColl(*lower);
}

void InQAXFileObj::InsertAdjective(MAttrCollection& attrs, std::unique_ptr<AttrObj>&& attr) {
    attrs.MCollection::AtInsert(attrs.count, attr.release());
}

std::unique_ptr<FrmObj> InQAXFileObj::MakeConjunction(base::MCollection&& conjuncts,
                                                      int32_t pid) {
    conjuncts.Trim();
    auto f = std::make_unique<ConjFrmObj>(std::move(conjuncts));
    f->pid = pid;
    return f;
}

void InQAXFileObj::ReadSignature(base::MStringList& into) {
    ExpectStart(base::elSignature);
    into.SetLimit(40);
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
    while (AtStart()) {
        ExpectStart(base::elConstrCount);
        const std::string& kind = GetAttr(base::atKind);
        counts[base::LetterToConstrKind(kind.empty() ? 0 : kind[0])] =
            GetIntAttr(base::atNr);
        NextElementState();
        CloseElement();
    }
    CloseElement();
}

// Environment reader.

InEnvFileObj::~InEnvFileObj() = default;

void InEnvFileObj::RecordLocusType(int32_t nr, TypObj* type) {
    if (nr >= 1 && nr <= kMaxLoci)
        LociTypes[nr] = type;
}

void InEnvFileObj::ClearLociTypes() {
    for (int32_t i = 1; i <= kMaxLoci; ++i)
        LociTypes[i] = nullptr;
}

void InEnvFileObj::CompleteTyp(TypObj& type) {
    if (gEnvRoundUp)
        RoundUpEnvTyp(type);
}

void InEnvFileObj::InsertAdjective(MAttrCollection& attrs, std::unique_ptr<AttrObj>&& attr) {
    InVRFFileObj::InsertAdjective(attrs, std::move(attr));
}

std::unique_ptr<FrmObj> InEnvFileObj::MakeConjunction(base::MCollection&& conjuncts,
                                                      int32_t pid) {
    return InVRFFileObj::MakeConjunction(std::move(conjuncts), pid);
}

}  // namespace checker::repr
