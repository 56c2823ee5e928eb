// The references a justification cites: a local label, a library theorem, a library
// definitional theorem; each collects its premise into the premise list. Also the items of the
// library theorem tables and the reading of the reference tables of the references file.
#pragma once

#include <cstdint>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

/// Abstract reference: kind 'l', 't' or 'd' and the position in the article.
class TReference : public base::MObject {
public:
    char kind;
    base::Position pos;

    /// Abstract here: run-time error 211.
    virtual void CollectPremise();
    /// Abstract here: run-time error 211.
    virtual void CollectBlockPremise();

protected:
    TReference(char aKind, base::Position aPos) : kind(aKind), pos(aPos) {}
};

/// A local label.
class TPrivateReference : public TReference {
public:
    int32_t labelNr;
    int32_t labelId;

    TPrivateReference(int32_t aLabelNr, int32_t aLabelId, base::Position aPos)
        : TReference('l', aPos), labelNr(aLabelNr), labelId(aLabelId) {}

    /// Reads a label table that nothing fills: the premise is the placeholder of label 0.
    void CollectPremise() override;
    /// Appends the sentence of the Checker pass's proposition with this label.
    void CollectBlockPremise() override;
};

class TLibraryReference : public TReference {
public:
    int32_t articleNr;

protected:
    TLibraryReference(char aKind, int32_t aArticleNr, base::Position aPos)
        : TReference(aKind, aPos), articleNr(aArticleNr) {}
};

/// A library theorem (looked up in gTheorems).
class TTheoremReference : public TLibraryReference {
public:
    int32_t theoremNr;

    TTheoremReference(int32_t aArticleNr, int32_t aTheoremNr, base::Position aPos)
        : TLibraryReference('t', aArticleNr, aPos), theoremNr(aTheoremNr) {}

    /// Article 0: premises invalid, nothing else; article absent: error 190; theorem absent or
    /// verum: error 192; else the sentence appended.
    void CollectPremise() override;

    void CollectBlockPremise() override { CollectPremise(); }
};

/// A library definitional theorem (looked up in gDefTheorems).
class TDefinitionReference : public TLibraryReference {
public:
    int32_t defNr;

    TDefinitionReference(int32_t aArticleNr, int32_t aDefNr, base::Position aPos)
        : TLibraryReference('d', aArticleNr, aPos), defNr(aDefNr) {}

    void CollectPremise() override;

    void CollectBlockPremise() override { CollectPremise(); }
};

/// An item of the library theorem tables: the key (article, theorem) and the sentence, which
/// the item does not own (null for the sentinel).
class SntRefItem : public base::IntPairItem {
public:
    FrmObj* sentence;

    SntRefItem(int32_t articleNr, int32_t theoremNr, FrmObj* aSentence)
        : base::IntPairItem(articleNr, theoremNr), sentence(aSentence) {}
};

/// Same kind and, for 't' and 'd', the same article and item numbers, for 'l' the same label;
/// any other kind is internal error 8000.
bool SameReference(const TReference& a, const TReference& b);

/// Initialises the table (capacity 100) with the triple (0, 0, 0) and reads triples x y v
/// from the shared input stream until the symbol ';' (an existing key keeps its first value).
void ReadRefTriples(base::BinIntFunc& table);

}  // namespace checker::repr
