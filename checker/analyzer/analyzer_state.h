// The analyzer's module state: the fixed variables (constants) of the article with the counters
// that are saved and restored per block, the analysed-article writer, and the reading of
// expressions from the parse file into analysed objects.
#pragma once

#include <cstdint>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/vrf_writer.h"

namespace checker::analyzer {

/// Reservations allowed in an article; one more fails assertion 2524.
inline constexpr int32_t kMaxReservations = 50;
/// Constants allowed in an article; one more fails assertion 2520 (or 2521, 2522).
inline constexpr int32_t kMaxFixedVars = 650;
/// The arguments of a private definition or a scheme parameter: at most this many (the loci
/// limit outside registration blocks); one more ends the run with overflow 937.
inline constexpr int32_t kMaxArgTypes = 10;
inline constexpr int kArgTypesOverflow = 937;

/// A constant of the article: what the representation reads of it, and whether it owns a
/// defining term that analysis puts in its place (a "set" constant).
struct FixedVariable {
    repr::FixedVarRec rec;
    bool termFlag = false;
};

/// The constants, numbered from 1 (entry nr - 1).
extern std::vector<FixedVariable> gFixedVars;

/// The counters of the current block.
struct BlockCounters {
    int32_t fixedCount = 0;  ///< constants when the state was saved
    int32_t blockLevel = 0;  ///< constants above it are local to the current block
    int32_t lociCount = 0;   ///< loci of the current block
};
extern BlockCounters gCounters;

/// The writer of the analysed article.
extern repr::OutVRFFileObj gOut;

/// Appends a constant of the type (taken over) with the identifier; assertion `assertNr`
/// beyond kMaxFixedVars constants. Returns its number.
int32_t AddFixedVar(repr::OwnedTyp type, int32_t vid, int32_t assertNr);
/// Frees the constants above `count`.
void TruncateFixedVars(int32_t count);

/// Makes the fixed variables the ones the representation reads ('C' terms); idempotent. The
/// services installed before (the Checker pass's tables, say) are remembered.
void InstallAnalyzerServices();
/// Gives the representation back the services installed before InstallAnalyzerServices, so
/// that the pass after the Analyzer reads its own constants.
void UninstallAnalyzerServices();

/// Read one record of the parse file and analyse it; the tree is freed.
repr::OwnedFrm ReadAnalyzedFormula();
repr::OwnedTyp ReadAnalyzedType();
/// A qualified term is replaced by its inner term.
repr::OwnedTrm ReadAnalyzedTerm();

/// Writes an element that holds one formula, or a Thesis element with an empty
/// ThesisExpansions after the formula.
void WriteFormulaElem(base::TXMLElemKind elem, const repr::FrmObj& f);
void WriteThesis(const repr::FrmObj& f);
/// A Thesis element whose ThesisExpansions lists the definientia used (number and count).
void WriteThesis(const repr::FrmObj& f, const base::NatFunc& expansions);

}  // namespace checker::analyzer
