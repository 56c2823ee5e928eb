// The import-object base, the factory and the kinds with one item list.
#include "checker/import/imp_objects.h"

#include "checker/base/xml_parser.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/identify.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/schemes.h"
#include "checker/repr/vrf_reader.h"

namespace checker::import {

// Reads, counts and writes the import files made of a signature followed by one list of items.
// ImpListObj drives the work: InitFromFile opens the kind's root element, reads the signature,
// calls StartItems, then calls ReadItem for each child, and WriteFile emits the same order again.
// The derived kinds supply only the root, the list capacities and the item hooks. ReadItem must
// consume its whole element, since the loop decides by the reader's position whether another item
// follows. Requirements stand outside this protocol and have a reading loop of their own.
ImpObj::~ImpObj() = default;

void ImpObj::ExportSelected(const ImpMultConstrObj&, const std::string&) {}

// The protocol of the item lists.

ImpListObj::ImpListObj(ImportKind kind,
                       base::TXMLElemKind root,
                       int32_t initCapacity,
                       int32_t fileCapacity)
    : ImpObj(kind), Items(initCapacity), m_root(root), m_fileCapacity(fileCapacity) {}

ImpListObj::~ImpListObj() = default;

void ImpListObj::InitFromFile(const std::string& fileName) {
    if (fileName.empty())
        return;
    // The list keeps its initial capacity until there is a file to read; schemes, for example, go
    // from 0 to 8 here.
    Items.SetLimit(m_fileCapacity);
    repr::InQAXFileObj in(fileName);
    in.ExpectStart(m_root);
    in.NextElementState();
    in.ReadSignature(ArticleNames);
    StartItems();
    while (in.AtStart())
        ReadItem(in);
    in.CloseElement();
}

void ImpListObj::CountConstructors(repr::ConstrCounterObj&) const {}

void ImpListObj::Export(const std::string& fileName) {
    WriteFile(fileName, nullptr);
}

void ImpListObj::ExportSelected(const ImpMultConstrObj& constrs, const std::string& fileName) {
    WriteFile(fileName, &constrs);
}

// A null `selected` means the object's own signature. The signature goes out before the items
// because InitFromFile expects it directly after the root's start tag.
void ImpListObj::WriteFile(const std::string& fileName, const ImpMultConstrObj* selected) {
    repr::OutQAXFileObj out(fileName);
    out.WriteElemOpen(m_root);
    if (selected != nullptr)
        WriteSelectedSignatureOf(out, *selected);
    else
        out.WriteSignature(ArticleNames);
    for (int32_t i = 0; i < Items.count; ++i)
        WriteItem(out, *Items.items[i]);
    out.WriteElemEnd(m_root);
    out.Done();
}

// Clusters.

ImpClustersObj::ImpClustersObj() : ImpListObj(impClusters, base::elRegistrations, 8, 20) {}

// CountEach deduces the item type from the parameter of the operation passed in and casts without
// a check, so that type must match what ReadItem puts into the list. The cast in WriteItem relies
// on the same agreement.
void ImpClustersObj::CountConstructors(repr::ConstrCounterObj& counter) const {
    CountEach(counter, &repr::ConstrCounterObj::CountCluster);
}

void ImpClustersObj::ReadItem(repr::InQAXFileObj& in) {
    Items.Insert(in.ReadAnyCluster());
}

void ImpClustersObj::WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const {
    out.WriteAnyCluster(static_cast<const repr::ClusterObj&>(item));
}

// Identifications.

ImpIdentifyObj::ImpIdentifyObj() : ImpListObj(impIdentify, base::elIdentifyRegistrations, 8, 20) {}

void ImpIdentifyObj::CountConstructors(repr::ConstrCounterObj& counter) const {
    CountEach(counter, &repr::ConstrCounterObj::CountIdentify);
}

// The reader's result must be an ExpConstrDefObj, because WriteItem casts each stored item to that
// type.
void ImpIdentifyObj::ReadItem(repr::InQAXFileObj& in) {
    Items.Insert(in.ReadIdentifyWithExp());
}

void ImpIdentifyObj::WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const {
    out.WriteIdentifyWithExp(static_cast<const repr::ExpConstrDefObj&>(item));
}

// Definientia.

ImpDefinientiaObj::ImpDefinientiaObj() : ImpListObj(impDefinientia, base::elDefinientia, 8, 20) {}

void ImpDefinientiaObj::CountConstructors(repr::ConstrCounterObj& counter) const {
    CountEach(counter, &repr::ConstrCounterObj::CountDefiniens);
}

void ImpDefinientiaObj::ReadItem(repr::InQAXFileObj& in) {
    Items.Insert(in.ReadDefiniens());
}

void ImpDefinientiaObj::WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const {
    out.WriteDefiniens(static_cast<const repr::DefiniensObj&>(item), 0);
}

// Theorems.

ImpTheoremsObj::ImpTheoremsObj() : ImpListObj(impTheorems, base::elTheorems, 16, 16) {}

// Only the formula is handed to the counter, so this kind has its own loop instead of CountEach. A
// theorem without a formula is skipped, and the constructor a definitional theorem names is not
// counted here.
void ImpTheoremsObj::CountConstructors(repr::ConstrCounterObj& counter) const {
    for (int32_t i = 0; i < Items.count; ++i) {
        const auto* t = static_cast<const repr::TheoremObj*>(Items.items[i]);
        if (t->formula)
            counter.CountFrm(*t->formula);
    }
}

// Both sequences restart with each file read, so numbering begins at 1 again.
void ImpTheoremsObj::StartItems() {
    m_defCount = 0;
    m_otherCount = 0;
}

// Numbers come from the position in the file, not from an attribute: kinds D, T, T, D in this
// order get the numbers 1, 1, 2, 2.
void ImpTheoremsObj::ReadItem(repr::InQAXFileObj& in) {
    in.ExpectStart(base::elTheorem);
    const std::string& kindText = in.GetAttr(base::atKind);
    char kind = kindText.empty() ? '\0' : kindText[0];
    // '?' with number 0 stands for "no constructor named"; WriteItem tests for the same '?' and
    // then leaves both attributes out.
    char constrKind = '?';
    int32_t constrNr = 0;
    int16_t nr;
    if (kind == 'D') {
        nr = ++m_defCount;
        std::string constrText;
        if (in.GetOptAttr(base::atConstrkind, constrText)) {
            constrKind = constrText.empty() ? '?' : constrText[0];
            constrNr = in.GetIntAttr(base::atConstrnr);
        }
    } else {
        nr = ++m_otherCount;
    }
    // The attributes belong to the start tag, so they are taken before the reader moves on to the
    // formula.
    in.NextElementState();
    repr::OwnedFrm f = in.ReadFormula();
    Items.Insert(std::make_unique<repr::TheoremObj>(kind, nr, constrKind, constrNr, std::move(f)));
    in.CloseElement();
}

void ImpTheoremsObj::WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const {
    const auto& t = static_cast<const repr::TheoremObj&>(item);
    out.WriteElemStart(base::elTheorem);
    char kindText[2] = {t.kind, 0};
    out.WriteAttr(base::atKind, kindText);
    if (t.kind == 'D' && t.constrKind != '?') {
        char constrText[2] = {t.constrKind, 0};
        out.WriteAttr(base::atConstrkind, constrText);
        // The stored number is passed through the writer's ConstrNr under the kind of its letter,
        // so the number in the written file may differ from the one held in the object.
        out.WriteIntAttr(base::atConstrnr,
                         out.ConstrNr(base::LetterToConstrKind(t.constrKind), t.constrNr));
    }
    out.WriteAttrsEnd();
    out.WriteFormula(*t.formula);
    out.WriteElemEnd(base::elTheorem);
}

// Schemes.

ImpSchemeObj::ImpSchemeObj() : ImpListObj(impSchemes, base::elSchemes, 0, 8) {}

void ImpSchemeObj::CountConstructors(repr::ConstrCounterObj& counter) const {
    for (int32_t i = 0; i < Items.count; ++i) {
        const auto* s = static_cast<const repr::SchemeObj*>(Items.items[i]);
        counter.CountTypColl(s->types);
        counter.CountFrmColl(s->formulas);
    }
}

void ImpSchemeObj::StartItems() {
    m_next = 1;
}

// The scheme is put into the list first and filled afterwards. The reference `s` stays valid
// because moving the unique_ptr does not move the object it owns.
void ImpSchemeObj::ReadItem(repr::InQAXFileObj& in) {
    in.ExpectStart(base::elScheme);
    auto scheme = std::make_unique<repr::SchemeObj>(m_next);
    repr::SchemeObj& s = *scheme;
    Items.Insert(std::move(scheme));
    in.NextElementState();
    in.ReadArgTypes(s.types);
    in.ReadFormulaColl(s.formulas);
    in.CloseElement();
    ++m_next;
}

void ImpSchemeObj::WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const {
    out.WriteScheme(static_cast<const repr::SchemeObj&>(item));
}

// Requirements.

ImpRequirementsObj::~ImpRequirementsObj() = default;

// Each entry consists of attributes alone: the kind letter is copied out first, the object is
// built, and then the element is entered and closed at once, which leaves no place for content.
void ImpRequirementsObj::InitFromFile(const std::string& fileName) {
    if (fileName.empty())
        return;
    repr::InQAXFileObj in(fileName);
    in.ExpectStart(base::elRequirements);
    in.NextElementState();
    in.ReadSignature(ArticleNames);
    while (in.AtStart()) {
        in.ExpectStart(base::elRequirement);
        const std::string& kindText = in.GetAttr(base::atConstrkind);
        char kind = kindText.empty() ? '\0' : kindText[0];
        Items.Insert(std::make_unique<ReqObj>(
            kind, in.GetIntAttr(base::atConstrnr), in.GetIntAttr(base::atNr)));
        in.NextElementState();
        in.CloseElement();
    }
    in.CloseElement();
}

}  // namespace checker::import
