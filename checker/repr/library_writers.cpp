// The library writers.
#include "checker/repr/library_writers.h"

#include "checker/repr/schemes.h"

namespace checker::repr {

bool gQaxRenumbering = true;
std::array<base::IntSequence, 7> ConstrRenumber;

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
