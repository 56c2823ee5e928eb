// The reader of constructors, clusters, patterns, definientia, identifications and
// justifications.
#include "checker/repr/factories.h"
#include "checker/repr/identify.h"
#include "checker/repr/vrf_reader.h"

namespace checker::repr {

namespace {

constexpr int kBadClusterElem = 3333;
/// A constructor whose data contradict themselves: the library file is corrupted.
constexpr int kLibraryCorrupted = 804;

// An empty text gives '\0', which equals none of the kind letters compared in this file, so an
// empty attribute takes the else branch of those tests.
char FirstLetter(const std::string& text) {
    return text.empty() ? '\0' : text[0];
}

}  // namespace

// Builds the object in two passes over the kind. The first switch picks the class before any child
// is read, the second reads what follows the argument types. Both must agree on the kinds, since
// the static_casts below rely on the class chosen here.
std::unique_ptr<ConstrObj> InVRFFileObj::ReadConstructor() {
    ExpectStart(base::elConstructor);
    ClearLociTypes();
    base::ConstructorsKind kind = base::LetterToConstrKind(FirstLetter(GetAttr(base::atKind)));
    int32_t nr = GetIntAttr(base::atNr);
    const std::string aid = GetAttr(base::atAid);
    std::unique_ptr<ConstrObj> c;
    switch (kind) {
        case base::coStructMode:
            c = std::make_unique<StructConstrObj>(nr, aid);
            break;
        case base::coPredicate:
            c = std::make_unique<ConstrObj>(kind, nr, aid);
            break;
        case base::coAggregate:
            c = std::make_unique<AggrConstrObj>(nr, aid);
            break;
        default:
            c = std::make_unique<ConstrTypObj>(kind, nr, aid);
            break;
    }
    std::string value;
    // The kind is tested as well as the attribute because the cast is valid only for an object
    // created as that class. On another kind the attribute is read and dropped.
    if (GetOptAttr(base::atAggregbase, value) && kind == base::coAggregate)
        static_cast<AggrConstrObj&>(*c).aggrBase = base::XMLDecimalValue(value);
    if (GetOptAttr(base::atStructmodeaggrnr, value) && kind == base::coStructMode)
        static_cast<StructConstrObj&>(*c).aggrNr = base::XMLDecimalValue(value);
    if (GetOptAttr(base::atRedefnr, value))
        c->redefNr = base::XMLDecimalValue(value);
    if (GetOptAttr(base::atSuperfluous, value))
        c->superfluous = static_cast<uint8_t>(base::XMLDecimalValue(value));
    // The Constructor's own attributes have all been taken by now; this step moves the stream on
    // to its first child.
    NextElementState();
    // Properties is optional. Without it the stream already stands on ArgTypes and nothing is
    // skipped.
    if (AtStart() && ElemKind() == base::elProperties) {
        c->properties.arg1 = GetIntAttr(base::atPropertyarg1);
        c->properties.arg2 = GetIntAttr(base::atPropertyarg2);
        NextElementState();
        while (AtStart()) {
            // The property is given by the element's kind alone, so it must be taken before the
            // stream moves on. The next two calls go to the child's end event and then past it.
            c->properties.Add(base::XMLElemToProperty(ElemKind()));
            NextElementState();
            CloseElement();
        }
        CloseElement();
    }
    ReadArgTypes(c->argTypes);
    // The property arguments are positions in the argument list (0: none); the checker takes
    // the arguments of a symmetric or reflexive predicate, say, from them.
    const int32_t argCount = c->argTypes.count;
    // Checked only here because the argument count is unknown until ArgTypes has been read. With
    // two argument types, 0, 1 and 2 pass, while 3 or -1 ends in error 804.
    if (c->properties.arg1 < 0 || c->properties.arg1 > argCount || c->properties.arg2 < 0 ||
        c->properties.arg2 > argCount)
        base::InternalError(kLibraryCorrupted);
    // The rest depends on the kind: a structure mode has prefix types and then Fields, a predicate
    // has nothing more, an aggregate has its result type and then Fields, and the other kinds have
    // just the result type.
    switch (kind) {
        case base::coStructMode: {
            auto& s = static_cast<StructConstrObj&>(*c);
            // The prefixes have no enclosing element; the run of Typ elements ends where Fields
            // starts.
            ReadTypeCollection(s.prefixes);
            ExpectStart(base::elFields);
            NextElementState();
            while (AtStart()) {
                s.fields->InsertElem(GetIntAttr(base::atNr));
                NextElementState();
                CloseElement();
            }
            CloseElement();
            break;
        }
        case base::coPredicate:
            break;
        default:
            // An aggregate comes through here too, so its class must derive from ConstrTypObj for
            // this cast to hold.
            static_cast<ConstrTypObj&>(*c).type = ReadTyp();
            if (kind == base::coAggregate) {
                auto& g = static_cast<AggrConstrObj&>(*c);
                ExpectStart(base::elFields);
                NextElementState();
                while (AtStart()) {
                    g.fields.Insert(std::make_unique<base::TIntItem>(GetIntAttr(base::atNr)));
                    NextElementState();
                    CloseElement();
                }
                CloseElement();
            }
            break;
    }
    CloseElement();
    return c;
}

// On false the stream stands on the first child, so the caller goes straight on to read it. On
// true the whole element has been consumed, so the caller must return without CloseElement. For an
// RCluster holding ErrorCluster the steps are: start of ErrorCluster, its end, the end of
// RCluster, the event after it.
bool InVRFFileObj::SkipErrorChild(base::TXMLElemKind errorElem) {
    NextElementState();
    if (!AtStart() || ElemKind() != errorElem)
        return false;
    NextElementState();
    CloseElement();
    CloseElement();
    return true;
}

// The children are read into locals in file order (loci, type, consequent), as the object's
// constructor takes them in another order and each read moves the stream.
std::unique_ptr<ClusterObj> InVRFFileObj::ReadRCluster() {
    ExpectStart(base::elRCluster);
    ClearLociTypes();
    if (SkipErrorChild(base::elErrorCluster))
        return nullptr;
    base::MCollection loci(0, 8);
    ReadArgTypes(loci);
    OwnedTyp type = ReadTyp();
    OwnedAttrColl consequent = ReadCluster();
    CloseElement();
    return std::make_unique<RClusterObj>(std::move(consequent), std::move(loci), std::move(type));
}

// The two Cluster elements look alike and are told apart by position only: the one before the Typ
// is the antecedent, the one after it the consequent.
std::unique_ptr<ClusterObj> InVRFFileObj::ReadCCluster() {
    ExpectStart(base::elCCluster);
    ClearLociTypes();
    if (SkipErrorChild(base::elErrorCluster))
        return nullptr;
    base::MCollection loci(0, 8);
    ReadArgTypes(loci);
    OwnedAttrColl antecedent = ReadCluster();
    OwnedTyp type = ReadTyp();
    OwnedAttrColl consequent = ReadCluster();
    CloseElement();
    return std::make_unique<CClusterObj>(
        std::move(antecedent), std::move(consequent), std::move(loci), std::move(type));
}

std::unique_ptr<ClusterObj> InVRFFileObj::ReadFCluster() {
    ExpectStart(base::elFCluster);
    ClearLociTypes();
    if (SkipErrorChild(base::elErrorCluster))
        return nullptr;
    base::MCollection loci(0, 8);
    ReadArgTypes(loci);
    OwnedTrm term = ReadTerm();
    OwnedAttrColl consequent = ReadCluster();
    // The closing Typ is optional; without it the object is given a null type.
    OwnedTyp type;
    if (AtStart() && ElemKind() == base::elTyp)
        type = ReadTyp();
    CloseElement();
    return std::make_unique<FClusterObj>(
        std::move(consequent), std::move(loci), std::move(term), std::move(type));
}

// An end event and an unlisted element both reach the error at the bottom. No value is returned
// after it, so the function depends on InternalError not coming back.
std::unique_ptr<ClusterObj> InVRFFileObj::ReadAnyCluster() {
    if (ElemState() == base::eStart) {
        switch (ElemKind()) {
            case base::elRCluster:
                return ReadRCluster();
            case base::elCCluster:
                return ReadCCluster();
            case base::elFCluster:
                return ReadFCluster();
            default:
                break;
        }
    }
    base::InternalError(kBadClusterElem);
}

// Adds to whatever the sequence already holds, since it is not cleared here. An element without
// children adds nothing, but the element itself must be present.
void InVRFFileObj::ReadIntSequence(base::TXMLElemKind elem, base::IntSequence& into) {
    ExpectStart(elem);
    NextElementState();
    while (AtStart()) {
        ExpectStart(base::elInt);
        into.Insert(GetIntAttr(base::atX));
        NextElementState();
        CloseElement();
    }
    CloseElement();
}

void InVRFFileObj::ReadPairs(base::TXMLElemKind elem, base::IntRel& into) {
    ExpectStart(elem);
    NextElementState();
    while (AtStart()) {
        ExpectStart(base::elPair);
        into.Insert(base::IntPair{GetIntAttr(base::atX), GetIntAttr(base::atY)});
        NextElementState();
        CloseElement();
    }
    CloseElement();
}

void InVRFFileObj::ReadEndPosition(base::Position& pos) {
    ExpectStart(base::elEndPosition);
    GetPosAttrs(pos);
    NextElementState();
    CloseElement();
}

// Stops on the start event of Pattern without stepping into it, so that the caller can still read
// further attributes, as ReadPattern does with formatnr.
std::unique_ptr<PatternObj> InVRFFileObj::ReadPatternHead() {
    ExpectStart(base::elPattern);
    ClearLociTypes();
    base::NotationKind kind = base::LetterToNotationKind(FirstLetter(GetAttr(base::atKind)));
    auto p = std::make_unique<PatternObj>(kind, GetIntAttr(base::atNr), GetAttr(base::atAid));
    p->constrKind = FirstLetter(GetAttr(base::atConstrkind));
    p->constrNr = GetIntAttr(base::atConstrnr);
    std::string value;
    // Only the exact text "true" sets the flag; a missing attribute or any other text gives false.
    p->antonymic = GetOptAttr(base::atAntonymic, value) && value == "true";
    if (GetOptAttr(base::atRedefnr, value))
        p->redefNr = base::XMLDecimalValue(value);
    // Marks a predicate notation whose constructor is an attribute (letter 'V') and not a
    // predicate.
    p->attrPred = kind == base::noPredicate && p->constrKind == 'V';
    return p;
}

// The caller must already have stepped to ArgTypes, the first child read here.
void InVRFFileObj::ReadPatternBody(PatternObj& p) {
    ReadArgTypes(p.lociTypes);
    ReadIntSequence(base::elVisible, p.visible);
    // Expansion wraps a single Typ. ReadTyp leaves the stream on the end tag of Expansion, which
    // CloseElement then passes.
    if (AtStart() && ElemKind() == base::elExpansion) {
        NextElementState();
        p.expansion = ReadTyp();
        CloseElement();
    }
    CloseElement();
}

std::unique_ptr<PatternObj> InVRFFileObj::ReadPattern() {
    std::unique_ptr<PatternObj> p = ReadPatternHead();
    p->formatNr = GetIntAttr(base::atFormatnr);
    NextElementState();
    ReadPatternBody(*p);
    return p;
}

// The children come in a fixed order: the loci types, Essentials, an optional assumption formula
// and an optional DefMeaning. The optional ones are recognised by looking at the current event.
std::unique_ptr<DefiniensObj> InVRFFileObj::ReadDefiniens() {
    ExpectStart(base::elDefiniens);
    ClearLociTypes();
    char kind = FirstLetter(GetAttr(base::atConstrkind));
    int32_t nr = GetIntAttr(base::atConstrnr);
    DefiniensRec rec;
    rec.aid = GetAttr(base::atAid);
    rec.defNr = GetIntAttr(base::atDefnr);
    NextElementState();
    // These types stand directly under Definiens, without an ArgTypes element; the run ends at
    // Essentials.
    ReadTypes(rec.loci, true);
    ReadIntSequence(base::elEssentials, rec.essentials);
    // A definiens without assumptions gets a verum formula here in place of a null pointer.
    rec.assumptions = AtFormula() ? ReadFormula() : NewVerumFrm();
    if (AtStart() && ElemKind() == base::elDefMeaning) {
        char defKind = FirstLetter(GetAttr(base::atKind));
        // One letter governs the whole DefMeaning: with 'e' each part and the closing alternative
        // is a term, with 'm' a formula. It is checked once, before the first part is read.
        base::InternalAssert(2541, defKind == 'e' || defKind == 'm');
        NextElementState();
        base::MCollection cases(0, 4);
        while (AtStart() && ElemKind() == base::elPartialDef) {
            NextElementState();
            // The part comes first and its guard second. For 'm' both are formulas, so only this
            // order tells them apart.
            std::unique_ptr<base::MObject> part = ReadTermOrFormula(defKind);
            OwnedFrm guard = ReadFormula();
            CloseElement();
            cases.Insert(std::make_unique<PartDefObj>(std::move(part), std::move(guard)));
        }
        std::unique_ptr<base::MObject> otherwise;
        // The alternative after the partial definitions may be missing and then stays null. An
        // element of the wrong sort is not read here, so CloseElement fails on its start event.
        if (defKind == 'e' ? AtTerm() : AtFormula())
            otherwise = ReadTermOrFormula(defKind);
        CloseElement();
        rec.body = std::make_unique<DefObj>(defKind, std::move(cases), std::move(otherwise));
    }
    CloseElement();
    return std::make_unique<DefiniensObj>(kind, nr, std::move(rec));
}

// Does not clear the loci types itself. ReadIdentify clears them once for both sides, and each
// side's types are offered to RecordLocusType from position 1 again.
std::unique_ptr<ConstrDefObj> InVRFFileObj::ReadConstrDef() {
    ExpectStart(base::elConstrDef);
    char kind = FirstLetter(GetAttr(base::atConstrkind));
    int32_t nr = GetIntAttr(base::atConstrnr);
    NextElementState();
    base::MCollection loci(10, 8);
    ReadTypes(loci, true);
    std::unique_ptr<base::MObject> linked;
    // The linked object is a term for 'K' and a formula for every other kind; it stays null when
    // the element ends after the types.
    if (kind == 'K' ? AtTerm() : AtFormula())
        linked = ReadTermOrFormula(kind == 'K' ? 'e' : 'm');
    CloseElement();
    return std::make_unique<ConstrDefObj>(kind, nr, std::move(loci), std::move(linked));
}

std::unique_ptr<IdentifyObj> InVRFFileObj::ReadIdentify() {
    ExpectStart(base::elIdentify);
    ClearLociTypes();
    if (SkipErrorChild(base::elErrorIdentify))
        return nullptr;
    // The sides are read in separate statements because each call consumes stream events, and C++
    // does not fix the order in which function arguments are evaluated.
    std::unique_ptr<ConstrDefObj> left = ReadConstrDef();
    std::unique_ptr<ConstrDefObj> right = ReadConstrDef();
    auto id = std::make_unique<IdentifyObj>(std::move(left), std::move(right));
    ReadPairs(base::elEqArgs, id->eqArgs);
    CloseElement();
    return id;
}

std::unique_ptr<ExpConstrDefObj> InVRFFileObj::ReadIdentifyWithExp() {
    ExpectStart(base::elIdentifyWithExp);
    ClearLociTypes();
    std::string kindText;
    // Both attributes may be missing, which gives '?' and 0. They must be read before
    // SkipErrorChild, which moves the stream off this element.
    char kind = GetOptAttr(base::atConstrkind, kindText) ? FirstLetter(kindText) : '?';
    std::string nrText;
    int32_t nr = GetOptAttr(base::atConstrnr, nrText) ? base::XMLDecimalValue(nrText) : 0;
    if (SkipErrorChild(base::elErrorIdentify))
        return nullptr;
    base::MCollection loci(10, 8);
    ReadArgTypesList(loci);
    // Just 'K' makes the two sides terms; any other kind, the '?' default included, makes them
    // formulas.
    char sides = kind == 'K' ? 'e' : 'm';
    std::unique_ptr<base::MObject> left = ReadTermOrFormula(sides);
    std::unique_ptr<base::MObject> right = ReadTermOrFormula(sides);
    CloseElement();
    return std::make_unique<ExpConstrDefObj>(
        kind, nr, std::move(loci), std::move(left), std::move(right));
}

std::unique_ptr<InferenceObj> InVRFFileObj::ReadInference() {
    base::XMLAssert(
        ElemState() == base::eStart &&
        (ElemKind() == base::elBy || ElemKind() == base::elFrom || ElemKind() == base::elErrorInf));
    auto inf = std::make_unique<InferenceObj>();
    std::string value;
    switch (ElemKind()) {
        // An ErrorInf ends here: neither a position nor references are read for it.
        case base::elErrorInf:
            inf->kind = kInfError;
            NextElementState();
            CloseElement();
            return inf;
        case base::elBy:
            inf->kind = '\'';
            inf->linked = GetOptAttr(base::atLinked, value) && value == "true";
            break;
        default:
            inf->kind = '"';
            inf->schemeArticleNr = GetIntAttr(base::atArticlenr);
            inf->schemeNr = GetIntAttr(base::atNr);
            break;
    }
    GetPosAttrs(inf->pos);
    NextElementState();
    while (AtStart()) {
        ExpectStart(base::elRef);
        base::Position pos;
        GetPosAttrs(pos);
        int32_t nr = GetIntAttr(base::atNr);
        // A Ref without a kind is a private reference and has only a number. With a kind it also
        // carries articlenr; 'T' makes it a theorem, any other letter a definition.
        if (!GetOptAttr(base::atKind, value)) {
            inf->AddReference(std::make_unique<TPrivateReference>(nr, 0, pos));
        } else {
            int32_t articleNr = GetIntAttr(base::atArticlenr);
            if (FirstLetter(value) == 'T')
                inf->AddReference(std::make_unique<TTheoremReference>(articleNr, nr, pos));
            else
                inf->AddReference(std::make_unique<TDefinitionReference>(articleNr, nr, pos));
        }
        NextElementState();
        CloseElement();
    }
    CloseElement();
    return inf;
}

std::unique_ptr<IterStepObj> InVRFFileObj::ReadIterStep() {
    ExpectStart(base::elIterStep);
    NextElementState();
    OwnedTrm term = ReadTerm();
    std::unique_ptr<InferenceObj> inf = ReadInference();
    CloseElement();
    // The step takes over the contents of the inference; the emptied object is freed with the
    // local pointer on return.
    return std::make_unique<IterStepObj>(std::move(*inf), std::move(term));
}

}  // namespace checker::repr
