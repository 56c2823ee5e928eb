// The import objects: what one environment file of a library article contributes for one kind
// of import (its signature and its items), read from the kind's XML file, counted, and written
// back with its own signature or with the articles a constructor import selected. This unit
// holds the common base, the factory and the clusters, identifications, definientia, theorems,
// schemes and requirements; constructors, notations and the factory have units of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/mobjects.h"
#include "checker/base/string_list.h"
#include "checker/base/xml_names.h"
#include "checker/repr/constr_counter.h"

namespace checker::repr {
class InQAXFileObj;
class OutQAXFileObj;
}  // namespace checker::repr

namespace checker::import {

/// The kinds of import object, in their fixed order.
enum ImportKind : uint8_t {
    impUnknown,
    impConstructors,
    impNotation,
    impClusters,
    impIdentify,
    impDefinientia,
    impTheorems,
    impSchemes,
    impRequirements,
    impMultConstr,
    impMarkNotation,
};

class ImpMultConstrObj;

/// The base of the import objects: the kind and the article names of the file's signature.
/// Constructing one is its Init (an empty object); the destructor is its Done and destroys
/// the items a kind owns.
class ImpObj : public base::MObject {
public:
    ImportKind Kind = impUnknown;
    base::MStringList ArticleNames;

    ImpObj() = default;
    ~ImpObj() override;

    /// Writes the object's file with the signature of the articles `constrs` selected. The
    /// plain object writes nothing and creates no file.
    virtual void ExportSelected(const ImpMultConstrObj& constrs, const std::string& fileName);

protected:
    explicit ImpObj(ImportKind kind) : Kind(kind) {}
};

/// The Signature element of the articles `constrs` selected, over all its articles (defined
/// with the constructor imports, which own the selection).
void WriteSelectedSignatureOf(repr::OutQAXFileObj& out, const ImpMultConstrObj& constrs);

/// The shared protocol of the kinds with one owned item list: reading a file (the root element,
/// the signature, one item per child up to the root's end tag), counting and writing.
class ImpListObj : public ImpObj {
public:
    base::MList Items;

    ~ImpListObj() override;

    /// An empty name leaves the object as Init made it; otherwise the file is read. A root
    /// element other than the kind's is assertion 7503.
    void InitFromFile(const std::string& fileName);
    /// Hands every item, in list order, to the counter's operation for the kind.
    virtual void CountConstructors(repr::ConstrCounterObj& counter) const;
    /// Writes the file with the own signature.
    virtual void Export(const std::string& fileName);
    void ExportSelected(const ImpMultConstrObj& constrs, const std::string& fileName) override;

protected:
    ImpListObj(ImportKind kind,
               base::TXMLElemKind root,
               int32_t initCapacity,
               int32_t fileCapacity);

    /// Reads one item at the reader's current element and appends it.
    virtual void ReadItem(repr::InQAXFileObj& in) = 0;
    /// Writes one item.
    virtual void WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const = 0;

    /// Called once after the signature, before the first item.
    virtual void StartItems() {}

    /// Hands every item, in list order and taken as an Item, to the counter's operation count.
    template <class Item>
    void CountEach(repr::ConstrCounterObj& counter,
                   void (repr::ConstrCounterObj::*count)(const Item&)) const {
        for (int32_t i = 0; i < Items.count; ++i)
            (counter.*count)(*static_cast<const Item*>(Items.items[i]));
    }

    base::TXMLElemKind m_root;
    int32_t m_fileCapacity;

private:
    void WriteFile(const std::string& fileName, const ImpMultConstrObj* selected);
};

/// Registrations: registered, conditional and functor clusters.
class ImpClustersObj : public ImpListObj {
public:
    ImpClustersObj();
    void CountConstructors(repr::ConstrCounterObj& counter) const override;

protected:
    void ReadItem(repr::InQAXFileObj& in) override;
    void WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const override;
};

/// Identifications with their expansions.
class ImpIdentifyObj : public ImpListObj {
public:
    ImpIdentifyObj();
    void CountConstructors(repr::ConstrCounterObj& counter) const override;

protected:
    void ReadItem(repr::InQAXFileObj& in) override;
    void WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const override;
};

/// Definientia.
class ImpDefinientiaObj : public ImpListObj {
public:
    ImpDefinientiaObj();
    void CountConstructors(repr::ConstrCounterObj& counter) const override;

protected:
    void ReadItem(repr::InQAXFileObj& in) override;
    void WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const override;
};

/// Theorems (TheoremObj): definitional theorems ('D') and the others are numbered 1, 2, ...
/// each in their own sequence in file order; the number is not written.
class ImpTheoremsObj : public ImpListObj {
public:
    ImpTheoremsObj();
    void CountConstructors(repr::ConstrCounterObj& counter) const override;

protected:
    void StartItems() override;
    void ReadItem(repr::InQAXFileObj& in) override;
    void WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const override;

private:
    int16_t m_defCount = 0;
    int16_t m_otherCount = 0;
};

/// Schemes (SchemeObj), numbered from 1 in file order.
class ImpSchemeObj : public ImpListObj {
public:
    ImpSchemeObj();
    void CountConstructors(repr::ConstrCounterObj& counter) const override;

protected:
    void StartItems() override;
    void ReadItem(repr::InQAXFileObj& in) override;
    void WriteItem(repr::OutQAXFileObj& out, const base::MObject& item) const override;

private:
    int32_t m_next = 1;
};

/// One requirement entry: the constructor (kind letter and number) and the requirement number.
class ReqObj : public base::MObject {
public:
    char ConstrKind = 0;
    int32_t ConstrNr = 0;
    int32_t ReqNr = 0;

    ReqObj(char kind, int32_t constrNr, int32_t reqNr)
        : ConstrKind(kind), ConstrNr(constrNr), ReqNr(reqNr) {}
};

/// Requirements: read only, never counted nor written (ExportSelected writes nothing).
class ImpRequirementsObj : public ImpObj {
public:
    base::MList Items{8};

    ImpRequirementsObj() : ImpObj(impRequirements) {}

    ~ImpRequirementsObj() override;

    /// An empty name leaves the object empty. A child other than an empty "Requirement" is
    /// assertion 7503, a non-empty one 7500.
    void InitFromFile(const std::string& fileName);
};

}  // namespace checker::import
