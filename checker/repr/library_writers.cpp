// The library writers.
#include "checker/repr/library_writers.h"

#include "checker/base/vocabularies.h"
#include "checker/repr/constr_counter.h"
#include "checker/repr/schemes.h"

namespace checker::repr {

// Writes signatures, constructor counts, schemes, patterns and vocabularies as elements with
// attributes, on top of the general writer it derives from. Constructor numbers pass through the
// virtual ConstrNr, so the environment writer reuses the same element code with a numbering of its
// own. The library numbering depends on the global switch and the ConstrRenumber tables, which
// must be filled before the numbers are written, since a number beyond its table goes out
// unchanged.
bool gQaxRenumbering = true;
std::array<base::IntSequence, 7> ConstrRenumber;
std::array<base::NatSet, 7> AvailConstr;

OutQAXFileObj::~OutQAXFileObj() = default;

int32_t OutQAXFileObj::ConstrNr(base::ConstructorsKind kind, int32_t nr) {
    const base::IntSequence& table = ConstrRenumber[kind];
    // The range test guards the lookup: with a table of 5 entries, nr 4 is translated, while 5 or
    // -1 is returned as it is.
    if (!gQaxRenumbering || nr < 0 || nr >= table.count)
        return nr;
    return table.Value(nr);
}

void OutQAXFileObj::WriteTypAdjectives(const TypObj& type) {
    WriteCluster(*type.lower);
}

void OutQAXFileObj::WriteArticleID(const std::string& name) {
    WriteElemStart(base::elArticleID);
    WriteAttr(base::atName, name);
    WriteEmptyEnd();
}

void OutQAXFileObj::WriteSignature(const base::MStringList& names) {
    if (names.count == 0) {
        WriteEmptyElem(base::elSignature);
        return;
    }
    WriteElemOpen(base::elSignature);
    for (int32_t i = 0; i < names.count; ++i)
        WriteArticleID(names.Get(i));
    WriteElemEnd(base::elSignature);
}

void OutQAXFileObj::WriteSelectedSignature(const base::MList& articles,
                                           const base::NatFunc& selection,
                                           int32_t last) {
    WriteElemOpen(base::elSignature);
    // The bound is inclusive: with last equal to 2 only positions 0, 1 and 2 can be written, with
    // -1 none. The Signature element is opened and closed even when nothing is selected.
    for (int32_t i = 0; i <= last && i < articles.count; ++i)
        if (selection.HasElem(i))
            WriteArticleID(static_cast<const ImpConstrObj*>(articles.At(i))->str);
    WriteElemEnd(base::elSignature);
}

void OutQAXFileObj::WriteConstrCounts(const std::array<int32_t, 7>& counts) {
    WriteElemOpen(base::elConstrCounts);
    for (int k = 0; k < 7; ++k) {
        // A missing kind stands for zero: counts of 3, 0, 2 and then zeros give two ConstrCount
        // elements.
        if (counts[k] == 0)
            continue;
        WriteElemStart(base::elConstrCount);
        char letter[2] = {base::ConstrKindToLetter(static_cast<base::ConstructorsKind>(k)), 0};
        WriteAttr(base::atKind, letter);
        WriteIntAttr(base::atNr, counts[k]);
        WriteEmptyEnd();
    }
    WriteElemEnd(base::elConstrCounts);
}

void OutQAXFileObj::WriteScheme(const SchemeObj& scheme) {
    WriteElemOpen(base::elScheme);
    WriteArgTypes(scheme.types);
    WriteFormulaList(scheme.formulas);
    WriteElemEnd(base::elScheme);
}

void OutQAXFileObj::WriteFormattedPattern(const PatternObj& p, const base::FormatObj& format) {
    WriteElemStart(base::elPattern);
    char letter[2] = {base::NotationKindToLetter(p.kind), 0};
    WriteAttr(base::atKind, letter);
    WriteIntAttr(base::atNr, p.nr);
    WriteAttr(base::atAid, p.aid);
    char constrLetter[2] = {p.constrKind, 0};
    WriteAttr(base::atConstrkind, constrLetter);
    // A virtual call, so the number written depends on the class of the writer.
    WriteIntAttr(base::atConstrnr, ConstrNr(PatternConstrNrKind(p.constrKind), p.constrNr));
    if (p.antonymic)
        WriteAttr(base::atAntonymic, "true");
    if (p.redefNr != 0)
        WriteIntAttr(base::atRedefnr, p.redefNr);
    // All attributes must be written before this call, because the Format element that follows is
    // already content of the Pattern.
    WriteAttrsEnd();
    base::WriteFormatElement(format, *this, 0);
    WritePatternBody(p);
}

void OutQAXFileObj::WriteVocabularies(const base::MStringList& vocabularies) {
    WriteVocabularyEntries(vocabularies, nullptr);
}

void OutQAXFileObj::WriteSelectedVocabularies(const base::MStringList& vocabularies,
                                              const base::NatFunc& selection) {
    WriteVocabularyEntries(vocabularies, &selection);
}

void OutQAXFileObj::WriteVocabularyEntries(const base::MStringList& vocabularies,
                                           const base::NatFunc* selection) {
    WriteElemOpen(base::elVocabularies);
    for (int32_t i = 0; i < vocabularies.count; ++i) {
        // A null selection means every entry. A selection is asked for the position in the list,
        // not for the name.
        if (selection != nullptr && !selection->HasElem(i))
            continue;
        WriteElemOpen(base::elVocabulary);
        WriteArticleID(vocabularies.Get(i));
        const auto* counts = static_cast<const base::AbsVocabularyObj*>(vocabularies.GetObject(i));
        for (char kind : {'G', 'K', 'L', 'M', 'O', 'R', 'U', 'V'}) {
            WriteElemStart(base::elSymbolCount);
            char letter[2] = {kind, 0};
            WriteAttr(base::atKind, letter);
            // An entry without an object gets zero for each kind. Zeros are written here, unlike
            // in WriteConstrCounts, so a Vocabulary has eight SymbolCount elements in a fixed
            // order.
            WriteIntAttr(base::atNr, counts ? counts->Count(kind) : 0);
            WriteEmptyEnd();
        }
        WriteElemEnd(base::elVocabulary);
    }
    WriteElemEnd(base::elVocabularies);
}

OutEnvFileObj::~OutEnvFileObj() = default;

int32_t OutEnvFileObj::ConstrNr(base::ConstructorsKind kind, int32_t nr) {
    return AvailConstr[kind].IndexOf(nr) + 1;
}

}  // namespace checker::repr
