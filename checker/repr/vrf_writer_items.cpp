// The writer of constructors, clusters, patterns, definientia, identifications and
// justifications.
#include <cstdlib>

#include "checker/repr/identify.h"
#include "checker/repr/vrf_writer.h"

namespace checker::repr {

namespace {

constexpr int kBadRefKind = 8001;
// Also passed by WriteConstrDef and WriteIdentifyWithExp, but those two pick 'e' or 'm'
// themselves, so there the code is never raised. Only a DefMeaning case whose body kind is another
// letter reaches it.
constexpr int kBadDefCaseKind = 2541;
constexpr int kBadDefOtherwiseKind = 2542;

// The attribute writer takes text, so the letter is put in a two-character buffer whose second
// character ends the string. Must be called between WriteElemStart and the end of the start tag,
// like the other attribute calls.
void WriteLetterAttr(base::QovXOutStream& w, base::TXMLAttrKind attr, char letter) {
    char text[2] = {letter, 0};
    w.WriteAttr(attr, text);
}

}  // namespace

// Writes one empty child element per property that is set, in the order of the enumeration and not
// in the order of declaration. The two argument numbers are attributes and so must precede
// WriteAttrsEnd.
void OutVRFFileObj::WriteProperties(const PropertiesRec& props) {
    WriteElemStart(base::elProperties);
    WriteIntAttr(base::atPropertyarg1, props.arg1);
    WriteIntAttr(base::atPropertyarg2, props.arg2);
    WriteAttrsEnd();
    for (int k = 0; k < base::kPropertyKindCount; ++k)
        if (props.Has(static_cast<base::PropertyKind>(k)))
            WriteEmptyElem(base::PropertyToXMLElem(static_cast<base::PropertiesKind>(k)));
    WriteElemEnd(base::elProperties);
}

// The constructor's own nr goes out unchanged beside its aid, while redefnr and the selector
// numbers of the fields pass through ConstrNr. Two switches on the kind are needed because all
// attributes have to be written before WriteAttrsEnd and all children after it.
void OutVRFFileObj::WriteConstructor(const ConstrObj& c, int32_t relnr) {
    WriteElemStart(base::elConstructor);
    WriteLetterAttr(*this, base::atKind, base::ConstrKindToLetter(c.kind));
    WriteIntAttr(base::atNr, c.nr);
    WriteAttr(base::atAid, c.aid);
    if (relnr != 0)
        WriteIntAttr(base::atRelnr, relnr);
    switch (c.kind) {
        case base::coStructMode:
            WriteIntAttr(
                base::atStructmodeaggrnr,
                ConstrNr(base::coStructMode, static_cast<const StructConstrObj&>(c).aggrNr));
            break;
        case base::coAggregate:
            // The base of an aggregate is written as it stands, without ConstrNr.
            WriteIntAttr(base::atAggregbase, static_cast<const AggrConstrObj&>(c).aggrBase);
            break;
        default:
            // A redefNr of 0 means that neither redefnr nor superfluous appears. With redefNr 7
            // and superfluous 1, both appear, the 7 first going through ConstrNr under the
            // constructor's own kind. Structure modes and aggregates never get these attributes.
            if (c.redefNr > 0) {
                WriteIntAttr(base::atRedefnr, ConstrNr(c.kind, c.redefNr));
                WriteIntAttr(base::atSuperfluous, c.superfluous);
            }
            break;
    }
    WriteAttrsEnd();
    switch (c.kind) {
        case base::coStructMode: {
            const auto& s = static_cast<const StructConstrObj&>(c);
            WriteArgTypes(c.argTypes);
            WriteTypeList(s.prefixes);
            WriteElemOpen(base::elFields);
            // The fields of a structure mode are held as pairs; just x, the selector number, is
            // written.
            for (int32_t i = 0; i < s.fields->count; ++i) {
                WriteElemStart(base::elField);
                WriteIntAttr(base::atNr, ConstrNr(base::coSelector, s.fields->items[i].x));
                WriteEmptyEnd();
            }
            WriteElemEnd(base::elFields);
            break;
        }
        case base::coAggregate: {
            const auto& g = static_cast<const AggrConstrObj&>(c);
            WriteArgTypes(c.argTypes);
            WriteType(*g.type);
            WriteElemOpen(base::elFields);
            // An aggregate holds its fields as TIntItem objects instead of pairs, hence the cast,
            // but the resulting Fields element has the same form as that of a structure mode.
            for (int32_t i = 0; i < g.fields.count; ++i) {
                WriteElemStart(base::elField);
                WriteIntAttr(base::atNr,
                             ConstrNr(base::coSelector,
                                      static_cast<const base::TIntItem*>(g.fields.At(i))->value));
                WriteEmptyEnd();
            }
            WriteElemEnd(base::elFields);
            break;
        }
        default:
            // Without properties the whole Properties element is left out, including its two
            // argument numbers.
            if (c.properties.properties != 0)
                WriteProperties(c.properties);
            WriteArgTypes(c.argTypes);
            // A predicate has no result type, so it must not be cast to ConstrTypObj; for the
            // other kinds in this branch the type is dereferenced and has to be present.
            if (c.kind != base::coPredicate)
                WriteType(*static_cast<const ConstrTypObj&>(c).type);
            break;
    }
    WriteElemEnd(base::elConstructor);
}

void OutVRFFileObj::WriteRCluster(const RClusterObj& c) {
    WriteElemOpen(base::elRCluster);
    WriteArgTypes(c.lociTypes);
    WriteType(*c.type);
    WriteCluster(*c.consequent);
    WriteElemEnd(base::elRCluster);
}

// Antecedent and consequent are both written by WriteCluster, so only their position tells them
// apart: antecedent before the type, consequent after it. Changing the order would swap their
// meaning for a reader.
void OutVRFFileObj::WriteCCluster(const CClusterObj& c) {
    WriteElemOpen(base::elCCluster);
    WriteArgTypes(c.lociTypes);
    WriteCluster(*c.antecedent);
    WriteType(*c.type);
    WriteCluster(*c.consequent);
    WriteElemEnd(base::elCCluster);
}

void OutVRFFileObj::WriteFCluster(const FClusterObj& c) {
    WriteElemOpen(base::elFCluster);
    WriteArgTypes(c.lociTypes);
    WriteTerm(*c.term);
    WriteCluster(*c.consequent);
    // The type is optional and comes last, so its absence doesn't shift the position of the term
    // or the consequent.
    if (c.type)
        WriteType(*c.type);
    WriteElemEnd(base::elFCluster);
}

// The kind alone decides the cast, so it must agree with the object's real class. There is no
// default branch: a kind outside these three writes nothing and raises no error.
void OutVRFFileObj::WriteAnyCluster(const ClusterObj& c) {
    switch (c.kind) {
        case base::clRegistered:
            WriteRCluster(static_cast<const RClusterObj&>(c));
            return;
        case base::clConditional:
            WriteCCluster(static_cast<const CClusterObj&>(c));
            return;
        case base::clFunctor:
            WriteFCluster(static_cast<const FClusterObj&>(c));
            return;
    }
}

void OutVRFFileObj::WriteErrorCluster(base::ClusterKind kind) {
    // The kinds are tested in turn, and whatever is neither registered nor conditional is written
    // as an FCluster.
    base::TXMLElemKind elem = kind == base::clRegistered    ? base::elRCluster
                              : kind == base::clConditional ? base::elCCluster
                                                            : base::elFCluster;
    WriteElemOpen(elem);
    WriteEmptyElem(base::elErrorCluster);
    WriteElemEnd(elem);
}

void OutVRFFileObj::WriteIntSequence(base::TXMLElemKind elem, const base::IntSequence& seq) {
    // An empty sequence still yields its element, in the empty form, so a reader finds it at its
    // fixed place among the siblings. The entries 2 and 5 would give two Int children with x 2 and
    // x 5.
    if (seq.count == 0) {
        WriteEmptyElem(elem);
        return;
    }
    WriteElemOpen(elem);
    for (int32_t i = 0; i < seq.count; ++i) {
        WriteElemStart(base::elInt);
        WriteIntAttr(base::atX, seq.Value(i));
        WriteEmptyEnd();
    }
    WriteElemEnd(elem);
}

// Both numbers of a pair are written raw. Pairs that hold constructor numbers need a method that
// renumbers, as WriteStructLoci does for y.
void OutVRFFileObj::WritePairs(base::TXMLElemKind elem, const base::IntPairSeq& pairs) {
    if (pairs.count == 0) {
        WriteEmptyElem(elem);
        return;
    }
    WriteElemOpen(elem);
    for (int32_t i = 0; i < pairs.count; ++i) {
        WriteElemStart(base::elPair);
        WriteIntAttr(base::atX, pairs.items[i].x);
        WriteIntAttr(base::atY, pairs.items[i].y);
        WriteEmptyEnd();
    }
    WriteElemEnd(elem);
}

void OutVRFFileObj::WriteStructLoci(const base::IntPairSeq& pairs) {
    if (pairs.count == 0) {
        WriteEmptyElem(base::elStructLoci);
        return;
    }
    WriteElemOpen(base::elStructLoci);
    for (int32_t i = 0; i < pairs.count; ++i) {
        WriteElemStart(base::elPair);
        WriteIntAttr(base::atX, pairs.items[i].x);
        // Only y is a constructor number; x is written unchanged.
        WriteIntAttr(base::atY, ConstrNr(base::coStructMode, pairs.items[i].y));
        WriteEmptyEnd();
    }
    WriteElemEnd(base::elStructLoci);
}

void OutVRFFileObj::WriteEndPosition(base::Position pos) {
    WriteElemStart(base::elEndPosition);
    WritePosition(pos);
    WriteEmptyEnd();
}

void OutVRFFileObj::WritePattern(const PatternObj& p, int32_t relnr) {
    // Format number 0 suppresses the whole element, so the number of Pattern elements in a file
    // can be smaller than the number of patterns passed in.
    if (p.formatNr == 0)
        return;
    WriteElemStart(base::elPattern);
    WriteLetterAttr(*this, base::atKind, base::NotationKindToLetter(p.kind));
    WriteIntAttr(base::atNr, p.nr);
    WriteAttr(base::atAid, p.aid);
    WriteIntAttr(base::atFormatnr, p.formatNr);
    WriteLetterAttr(*this, base::atConstrkind, p.constrKind);
    // The letter is first mapped to the kind under which its number is counted, and ConstrNr then
    // renumbers within that kind. The pattern's own nr and its redefNr below are written without
    // renumbering.
    WriteIntAttr(base::atConstrnr, ConstrNr(PatternConstrNrKind(p.constrKind), p.constrNr));
    // The attribute appears only for an antonym; its absence stands for false.
    if (p.antonymic)
        WriteAttr(base::atAntonymic, "true");
    if (relnr != 0)
        WriteIntAttr(base::atRelnr, relnr);
    if (p.redefNr != 0)
        WriteIntAttr(base::atRedefnr, p.redefNr);
    WriteAttrsEnd();
    WritePatternBody(p);
}

// Expects the caller to have written the Pattern start tag and closed its attributes, and ends
// that element itself. A caller must therefore not write the end tag again.
void OutVRFFileObj::WritePatternBody(const PatternObj& p) {
    WriteArgTypes(p.lociTypes);
    WriteIntSequence(base::elVisible, p.visible);
    if (p.expansion) {
        WriteElemOpen(base::elExpansion);
        WriteType(*p.expansion);
        WriteElemEnd(base::elExpansion);
    }
    WriteElemEnd(base::elPattern);
}

// The letter 'e' selects a term and 'm' a formula. The cast is unchecked, so the letter must match
// the object's real class; errorCode lets the internal error show which caller met another letter.
void OutVRFFileObj::WriteTermOrFormula(char defKind, const base::MObject& obj, int errorCode) {
    if (defKind == 'e')
        WriteTerm(static_cast<const TrmObj&>(obj));
    else if (defKind == 'm')
        WriteFormula(static_cast<const FrmObj&>(obj));
    else
        base::InternalError(errorCode);
}

void OutVRFFileObj::WriteDefiniens(const DefiniensObj& d, int32_t relnr) {
    WriteElemStart(base::elDefiniens);
    WriteLetterAttr(*this, base::atConstrkind, d.kind);
    WriteIntAttr(base::atConstrnr, ConstrNr(base::LetterToConstrKind(d.kind), d.nr));
    WriteAttr(base::atAid, d.aid);
    WriteIntAttr(base::atDefnr, d.number);
    if (d.labelNr != 0)
        WriteIntAttr(base::atVid, d.labelNr);
    if (relnr != 0)
        WriteIntAttr(base::atRelnr, relnr);
    WriteAttrsEnd();
    WriteTypeList(d.lociTypes);
    WriteIntSequence(base::elEssentials, d.essentials);
    // An assumptions formula of kind '%' is treated like a missing one and not written.
    if (d.assumptions && d.assumptions->kind != '%')
        WriteFormula(*d.assumptions);
    if (d.body) {
        const DefObj& body = *d.body;
        WriteElemStart(base::elDefMeaning);
        WriteLetterAttr(*this, base::atKind, body.kind);
        WriteAttrsEnd();
        // Each case is the defining part followed by its guard, in that order. With two guarded
        // cases and an otherwise part, DefMeaning holds two PartialDef elements and then the bare
        // term or formula; with no cases it holds the bare one alone.
        for (int32_t i = 0; i < body.cases.count; ++i) {
            const auto& c = *static_cast<const PartDefObj*>(body.cases.At(i));
            WriteElemOpen(base::elPartialDef);
            WriteTermOrFormula(body.kind, *c.part, kBadDefCaseKind);
            WriteFormula(*c.guard);
            WriteElemEnd(base::elPartialDef);
        }
        if (body.otherwise)
            WriteTermOrFormula(body.kind, *body.otherwise, kBadDefOtherwiseKind);
        WriteElemEnd(base::elDefMeaning);
    }
    WriteElemEnd(base::elDefiniens);
}

void OutVRFFileObj::WriteConstrDef(const ConstrDefObj& d) {
    WriteElemStart(base::elConstrDef);
    WriteLetterAttr(*this, base::atConstrkind, d.kind);
    WriteIntAttr(base::atConstrnr, ConstrNr(base::LetterToConstrKind(d.kind), d.nr));
    WriteAttrsEnd();
    WriteTypeList(d.lociTypes);
    // The kind decides how the linked object is read: 'K' means a term, any other letter a
    // formula. Without a linked object the element ends after the loci types.
    if (d.linked)
        WriteTermOrFormula(d.kind == 'K' ? 'e' : 'm', *d.linked, kBadDefCaseKind);
    WriteElemEnd(base::elConstrDef);
}

void OutVRFFileObj::WriteIdentify(const IdentifyObj& id) {
    WriteElemOpen(base::elIdentify);
    // If either side is missing, the Identify element holds just ErrorIdentify, and neither the
    // remaining side nor the argument pairs are written.
    if (!id.left || !id.right) {
        WriteEmptyElem(base::elErrorIdentify);
        WriteElemEnd(base::elIdentify);
        return;
    }
    WriteConstrDef(*id.left);
    WriteConstrDef(*id.right);
    WritePairs(base::elEqArgs, id.eqArgs);
    WriteElemEnd(base::elIdentify);
}

void OutVRFFileObj::WriteIdentifyWithExp(const ExpConstrDefObj& id) {
    WriteElemStart(base::elIdentifyWithExp);
    WriteLetterAttr(*this, base::atConstrkind, id.kind);
    WriteIntAttr(base::atConstrnr, ConstrNr(base::LetterToConstrKind(id.kind), id.nr));
    WriteAttrsEnd();
    WriteArgTypes(id.lociTypes);
    // Both sides share one letter, so they are either two terms or two formulas. Unlike the linked
    // object in WriteConstrDef, both are dereferenced without a test and must be present.
    char sides = id.kind == 'K' ? 'e' : 'm';
    WriteTermOrFormula(sides, *id.linked, kBadDefCaseKind);
    WriteTermOrFormula(sides, *id.expansion, kBadDefCaseKind);
    WriteElemEnd(base::elIdentifyWithExp);
}

// A private reference carries its label number, with vid only when the identifier is not 0, and
// has no kind attribute. Theorem and definition references add the article number and are told
// apart by kind "T" or "D". The position follows in all three cases.
void OutVRFFileObj::WriteReference(const TReference& ref) {
    WriteElemStart(base::elRef);
    switch (ref.kind) {
        case 'l': {
            const auto& r = static_cast<const TPrivateReference&>(ref);
            WriteIntAttr(base::atNr, r.labelNr);
            if (r.labelId != 0)
                WriteIntAttr(base::atVid, r.labelId);
            break;
        }
        case 't': {
            const auto& r = static_cast<const TTheoremReference&>(ref);
            WriteIntAttr(base::atNr, r.theoremNr);
            WriteIntAttr(base::atArticlenr, r.articleNr);
            WriteAttr(base::atKind, "T");
            break;
        }
        case 'd': {
            const auto& r = static_cast<const TDefinitionReference&>(ref);
            WriteIntAttr(base::atNr, r.defNr);
            WriteIntAttr(base::atArticlenr, r.articleNr);
            WriteAttr(base::atKind, "D");
            break;
        }
        default:
            base::InternalError(kBadRefKind);
    }
    WritePosition(ref.pos);
    WriteEmptyEnd();
}

// The start tag is left open by the switch because its ending depends on the references:
// WriteEmptyEnd when there are none, otherwise WriteAttrsEnd, the Ref children and an end tag.
void OutVRFFileObj::WriteInference(const InferenceObj& inf) {
    base::TXMLElemKind elem;
    switch (inf.kind) {
        case '\'':
            elem = base::elBy;
            WriteElemStart(elem);
            if (inf.linked)
                WriteAttr(base::atLinked, "true");
            WritePosition(inf.pos);
            break;
        case '"':
            elem = base::elFrom;
            WriteElemStart(elem);
            WriteIntAttr(base::atArticlenr, inf.schemeArticleNr);
            WriteIntAttr(base::atNr, inf.schemeNr);
            WritePosition(inf.pos);
            break;
        default:
            // An inference of any other kind becomes a bare ErrorInf without position or
            // references. Returning here also keeps elem from being read unset below.
            WriteEmptyElem(base::elErrorInf);
            return;
    }
    if (inf.references.count == 0) {
        WriteEmptyEnd();
        return;
    }
    WriteAttrsEnd();
    for (int32_t i = 0; i < inf.references.count; ++i)
        WriteReference(*static_cast<const TReference*>(inf.references.At(i)));
    WriteElemEnd(elem);
}

void OutVRFFileObj::WriteIterStep(const IterStepObj& step) {
    WriteElemOpen(base::elIterStep);
    WriteTerm(*step.stepTerm);
    // The step is itself an inference, so its By, From or ErrorInf element follows the term inside
    // IterStep.
    WriteInference(step);
    WriteElemEnd(base::elIterStep);
}

}  // namespace checker::repr
