// The fixed variables, the services that expose them, and the readers of analysed expressions.
#include "checker/analyzer/analyzer_state.h"

#include "checker/analyzer/expression_analysis.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "checker/repr/factories.h"

namespace checker::analyzer {

// Keeps the article's constants in one table and gives the representation a view of it through a
// services object. Installing that object makes 'C' terms resolve here, and uninstalling it puts
// the earlier services back. The read helpers take a tree from the parse file and analyse it at
// once, so the input must stand at the right record when they are called. The write helpers send
// finished formulas to the shared writer gOut.
std::vector<FixedVariable> gFixedVars;
BlockCounters gCounters;
repr::OutVRFFileObj gOut;

namespace {

/// The representation's view of the analyzer's constants; a number outside the table reads as
/// a constant without type (an incorrect type).
class AnalyzerServices : public repr::CheckerServices {
public:
    repr::FixedVarRec& FixedVar(int32_t nr) override {
        if (nr >= 1 && nr <= static_cast<int32_t>(gFixedVars.size()))
            return gFixedVars[static_cast<size_t>(nr - 1)].rec;
        // Blanked on every bad number, because the caller gets a mutable reference and may have
        // written into the record before.
        m_none = repr::FixedVarRec{};
        return m_none;
    }

private:
    repr::FixedVarRec m_none;
};

AnalyzerServices gServices;
/// The services before the Analyzer's own; null while they are not installed.
repr::CheckerServices* gPreviousServices = nullptr;

const repr::TrmObj* ConstantValue(int32_t nr) {
    if (nr < 1 || nr > static_cast<int32_t>(gFixedVars.size()))
        return nullptr;
    const FixedVariable& v = gFixedVars[static_cast<size_t>(nr - 1)];
    return v.termFlag ? v.rec.Definiens.get() : nullptr;
}

}  // namespace

void InstallAnalyzerServices() {
    // A second install must not record the analyzer's own services as the previous ones, or
    // uninstalling would just put them back.
    if (&repr::Services() != &gServices)
        gPreviousServices = &repr::Services();
    repr::InstallCheckerServices(&gServices);
    gConstantValue = ConstantValue;
}

void UninstallAnalyzerServices() {
    if (&repr::Services() == &gServices)
        repr::InstallCheckerServices(gPreviousServices);
    gPreviousServices = nullptr;
}

int32_t AddFixedVar(repr::OwnedTyp type, int32_t vid, int32_t assertNr) {
    // Checked before the append: with 649 constants the new one gets number 650, with 650 the
    // assertion fails. The append may move the table, so a reference obtained from FixedVar must
    // not be kept across it.
    base::InternalAssert(assertNr, static_cast<int32_t>(gFixedVars.size()) < kMaxFixedVars);
    FixedVariable v;
    v.rec.Typ = std::move(type);
    v.rec.Vid = vid;
    gFixedVars.push_back(std::move(v));
    return static_cast<int32_t>(gFixedVars.size());
}

void TruncateFixedVars(int32_t count) {
    // Without this test resize would append blank constants when count is above the current size.
    if (count < static_cast<int32_t>(gFixedVars.size()))
        gFixedVars.resize(static_cast<size_t>(count));
}

repr::OwnedFrm ReadAnalyzedFormula() {
    parser::ExprPtr tree = parser::ReadFormula();
    return AnalyzeFormula(*tree);
}

repr::OwnedTyp ReadAnalyzedType() {
    parser::ExprPtr tree = parser::ReadType();
    return AnalyzeType(*tree);
}

repr::OwnedTrm ReadAnalyzedTerm() {
    parser::ExprPtr tree = parser::ReadTerm();
    repr::OwnedTrm t = AnalyzeTerm(*tree);
    if (t->kind == repr::kTrmQua)
        return std::move(static_cast<repr::QuaTrmObj&>(*t).term);
    return t;
}

void WriteFormulaElem(base::TXMLElemKind elem, const repr::FrmObj& f) {
    gOut.WriteElemOpen(elem);
    gOut.WriteFormula(f);
    gOut.WriteElemEnd(elem);
}

void WriteThesis(const repr::FrmObj& f) {
    WriteThesis(f, base::NatFunc(0, 0));
}

void WriteThesis(const repr::FrmObj& f, const base::NatFunc& expansions) {
    gOut.WriteElemOpen(base::elThesis);
    gOut.WriteFormula(f);
    gOut.WritePairs(base::elThesisExpansions, expansions);
    gOut.WriteElemEnd(base::elThesis);
}

}  // namespace checker::analyzer
