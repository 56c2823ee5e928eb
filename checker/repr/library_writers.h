// The library writers: OutQAXFileObj writes the library files (one Cluster per type, the
// constructor numbers renumbered while the renumbering switch is on), OutEnvFileObj the
// environment files (constructor numbers by position in the per-kind sets of the constructors
// the environment holds). What these writers write, the environment reader reads back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "checker/base/formats.h"
#include "checker/base/int_containers.h"
#include "checker/base/string_list.h"
#include "checker/repr/vrf_writer.h"

namespace checker::repr {

class SchemeObj;

/// While set (initially), OutQAXFileObj renumbers constructors through ConstrRenumber; the
/// Analyzer pass clears it.
extern bool gQaxRenumbering;
/// Per constructor kind: the number in the library of every constructor number of the
/// article (position nr), filled by the import objects.
extern std::array<base::IntSequence, 7> ConstrRenumber;

/// Writer of the library files.
class OutQAXFileObj : public OutVRFFileObj {
public:
    OutQAXFileObj() = default;

    explicit OutQAXFileObj(const std::string& fileName) { Init(fileName); }

    ~OutQAXFileObj() override;

    /// ConstrRenumber[kind] at nr while renumbering is on (nr itself beyond the table), else
    /// nr.
    int32_t ConstrNr(base::ConstructorsKind kind, int32_t nr) override;

    void WriteArticleID(const std::string& name);
    /// A Signature element with one ArticleID per entry (an empty element when none).
    void WriteSignature(const base::MStringList& names);
    /// A ConstrCounts element with one ConstrCount per kind whose count is not 0.
    void WriteConstrCounts(const std::array<int32_t, 7>& counts);
    /// A Scheme: the argument types as ArgTypes, then the formulas.
    void WriteScheme(const SchemeObj& scheme);
    /// The library form of a pattern: no formatnr and no relnr, the symbol's Format element
    /// before ArgTypes.
    void WriteFormattedPattern(const PatternObj& p, const base::FormatObj& format);
    /// A Vocabularies element: per entry a Vocabulary with its ArticleID and one SymbolCount
    /// per kind G K L M O R U V of the entry's AbsVocabularyObj.
    void WriteVocabularies(const base::MStringList& vocabularies);

protected:
    /// One Cluster: the lower adjectives.
    void WriteTypAdjectives(const TypObj& type) override;
};

/// Writer of the environment files of an article.
class OutEnvFileObj : public OutQAXFileObj {
public:
    /// Per kind, the constructor numbers the environment holds, ascending.
    std::array<base::IntSet, 7> availConstr;

    OutEnvFileObj() = default;

    explicit OutEnvFileObj(const std::string& fileName) { Init(fileName); }

    ~OutEnvFileObj() override;

    /// 1 + the position of nr in availConstr[kind] (0 when absent).
    int32_t ConstrNr(base::ConstructorsKind kind, int32_t nr) override;
};

}  // namespace checker::repr
