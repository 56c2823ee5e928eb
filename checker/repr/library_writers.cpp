// The library writers.
#include "checker/repr/library_writers.h"

#include "checker/base/vocabularies.h"
#include "checker/repr/constr_counter.h"
#include "checker/repr/pattern_obj.h"
#include "checker/repr/schemes.h"

namespace checker::repr {

bool gQaxRenumbering = true;
std::array<base::IntSequence, 7> ConstrRenumber;
std::array<base::NatSet, 7> AvailConstr;

OutQAXFileObj::~OutQAXFileObj() = default;

int32_t OutQAXFileObj::ConstrNr(base::ConstructorsKind kind, int32_t nr) {
    const base::IntSequence& table = ConstrRenumber[kind];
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
    for (int32_t i = 0; i <= last && i < articles.count; ++i)
        if (selection.HasElem(i))
            WriteArticleID(static_cast<const ImpConstrObj*>(articles.At(i))->str);
    WriteElemEnd(base::elSignature);
}

namespace {

// The letters of the symbols a vocabulary counts, in the order they are written.
constexpr char kSymbolLetters[] = {'G', 'K', 'L', 'M', 'O', 'R', 'U', 'V'};

}  // namespace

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
        if (selection != nullptr && !selection->HasElem(i))
            continue;
        WriteElemOpen(base::elVocabulary);
        WriteArticleID(vocabularies.Get(i));
        const auto* counts = static_cast<const base::AbsVocabularyObj*>(vocabularies.GetObject(i));
        for (char letter : kSymbolLetters) {
            WriteElemStart(base::elSymbolCount);
            char text[2] = {letter, 0};
            WriteAttr(base::atKind, text);
            WriteIntAttr(base::atNr, counts != nullptr ? counts->Count(letter) : 0);
            WriteEmptyEnd();
        }
        WriteElemEnd(base::elVocabulary);
    }
    WriteElemEnd(base::elVocabularies);
}

void OutQAXFileObj::WriteConstrCounts(const std::array<int32_t, 7>& counts) {
    WriteElemOpen(base::elConstrCounts);
    for (int k = 0; k < 7; ++k) {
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

void OutQAXFileObj::WriteFormattedPattern(const PatternObj& pattern,
                                          const base::FormatObj& format) {
    WritePatternElement(pattern, 0, &format);
}

void OutQAXFileObj::WriteScheme(const SchemeObj& scheme) {
    WriteElemOpen(base::elScheme);
    WriteArgTypes(scheme.types);
    WriteFormulaList(scheme.formulas);
    WriteElemEnd(base::elScheme);
}

OutEnvFileObj::~OutEnvFileObj() = default;

int32_t OutEnvFileObj::ConstrNr(base::ConstructorsKind kind, int32_t nr) {
    return availConstr[kind].IndexOf(nr) + 1;
}

}  // namespace checker::repr
