// The Analyzer pass: the environment and notations, the analysed article's frame, the main
// loop over the items of the parse file, reservations and theorems.
#include "checker/analyzer/analyzer.h"

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definition_state.h"
#include "checker/analyzer/definitional_theorems.h"
#include "checker/analyzer/definitions.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/analyzer/registrations.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/article_names.h"
#include "checker/base/console.h"
#include "checker/base/file_checks.h"
#include "checker/base/library_environment.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/environment.h"
#include "checker/repr/factories.h"
#include "checker/repr/term_types.h"
#include "checker/repr/vrf_reader.h"

namespace checker::analyzer {

using base::InFile;

namespace {

// Number passed to InternalAssert when one more reservation would not fit in gReservedTypes.
constexpr int kReservationLimitAssert = 2524;

// The imported counts are reset together with the items, so no list can claim more imported
// patterns than it holds.
void ClearPatternLists() {
    for (PatternList& l : gPatterns) {
        l.items.clear();
        l.imported = 0;
    }
}

/// Reservation (215): the types of the free variables its type uses (entered as bound
/// variables while the type is analysed), then the reserved type, stored and written.
void AnalyzeReservation() {
    gOut.WriteElemOpen(base::elReservation);
    parser::ExprList freeTypes = parser::ReadTypeList();
    std::vector<repr::OwnedTyp> analysed;
    for (const parser::ExprPtr& t : freeTypes) {
        analysed.push_back(AnalyzeType(*t));
        // Pushing each type before the next is analysed lets a later type refer to the earlier
        // variables. The pointer is to the object owned by analysed, so it stays the same when
        // that vector grows.
        repr::PushBoundVarType(analysed.back().get());
    }
    // Tested before the type is added, so the list holds at most kMaxReservations entries.
    base::InternalAssert(kReservationLimitAssert,
                         static_cast<int32_t>(gReservedTypes.size()) < kMaxReservations);
    repr::OwnedTyp type = ReadAnalyzedType();
    // Written before the move, since type is null afterwards.
    gOut.WriteType(*type);
    gReservedTypes.push_back(std::move(type));
    // One pop for each push above. The reserved type has been analysed by now, and bound variables
    // left behind would shift those of the following items.
    for (size_t i = 0; i < analysed.size(); ++i)
        repr::PopBoundVarType();
    gOut.WriteElemEnd(base::elReservation);
    InFile.ReadSymbol();
}

/// Theorem (236): the labelled sentence and its justification inside JustifiedTheorem.
void AnalyzeTheorem() {
    InFile.ReadSymbol();
    const Label label = ReadLabel();
    gOut.WriteElemOpen(base::elJustifiedTheorem);
    InFile.ReadSymbol();
    repr::OwnedFrm sentence = ReadAnalyzedFormula();
    // Takes ownership of the sentence. No symbol is read after it here, so the loop in Analyze
    // dispatches on whatever symbol the justification leaves current.
    AnalyzeJustification(label, std::move(sentence));
    gOut.WriteElemEnd(base::elJustifiedTheorem);
}

/// The argument types of a scheme parameter group: its type list, whose first symbol is
/// current; the symbol after the closing ";" is current afterwards.
std::unique_ptr<base::MCollection> ReadSchemeArgTypes() {
    auto types = std::make_unique<base::MCollection>(0, 4);
    while (InFile.Kind == '.') {
        // Tested before the insert: a list of exactly kMaxArgTypes types passes, and one further
        // '.' reports the overflow.
        if (types->count == kMaxArgTypes)
            base::OverflowError(kArgTypesOverflow);
        types->Insert(ReadAnalyzedType());
        InFile.ReadSymbol();
    }
    InFile.ReadSymbol();
    return types;
}

/// Scheme (228): the head with its functor and predicate parameters, the thesis, the premises,
/// the justification of the thesis.
void AnalyzeScheme() {
    base::Position pos;
    InFile.ReadPos(pos);
    InFile.ReadSymbol();
    const int32_t schemeNr = InFile.Nr;
    int32_t schemeId = 0;
    InFile.ReadNumber(schemeId);
    base::Position namePos;
    InFile.ReadPos(namePos);
    // Paired with DropTrmTypLevel at the end, after the scheme's functor types have been
    // withdrawn.
    repr::RaiseTrmTypLevel();
    gOut.WriteElemStart(base::elSchemeBlock);
    gOut.WriteIntAttr(base::atSchemenr, schemeNr);
    gOut.WriteIntAttr(base::atVid, schemeId);
    gOut.WritePosition(pos);
    gOut.WriteAttrsEnd();
    gSchemeFuncArgs.clear();
    gSchemePredArgs.clear();
    // Entry 0 of both tables is a placeholder, so parameters are numbered from 1 and the number of
    // the newest is the table size less 1.
    gSchemeFuncArgs.emplace_back();
    gSchemePredArgs.emplace_back();
    // Owns the result types, while SchemeFuncTypes holds only raw pointers to them. That table
    // must therefore be reset before this function returns.
    std::vector<repr::OwnedTyp> results;
    repr::SchemeFuncTypes.assign(1, nullptr);
    InFile.ReadSymbol();
    while (InFile.Kind == 'F' || InFile.Kind == 'P') {
        const char kind = InFile.Kind;
        int32_t members = 0;
        // A group is a run of equal letters sharing one type list: F F followed by its types
        // declares two functors with the same argument and result types.
        while (InFile.Kind == kind) {
            ++members;
            InFile.ReadSymbol();
        }
        std::unique_ptr<base::MCollection> types = ReadSchemeArgTypes();
        repr::OwnedTyp result;
        if (kind == 'F') {
            // The size includes the placeholder, so 51 allows 50 functors. With 48 declared the
            // size is 49: a group of two gives 51 and passes, a group of three gives 52 and fails.
            // The predicate limit of 41 allows 40 in the same way.
            base::InternalAssert(2616, gSchemeFuncArgs.size() + members <= 51);
            // The cast is needed because codes above 127 are negative where char is signed and
            // would never equal 211.
            if (static_cast<uint8_t>(InFile.Kind) == 211) {
                result = ReadAnalyzedType();
                InFile.ReadSymbol();
            } else {
                // A functor without a given result type gets the incorrect type, so result is
                // never null when it is written and copied below.
                result = repr::NewInCorTyp();
            }
        } else {
            base::InternalAssert(2517, gSchemePredArgs.size() + members <= 41);
        }
        for (int32_t i = 0; i < members; ++i) {
            auto& table = kind == 'F' ? gSchemeFuncArgs : gSchemePredArgs;
            // Each member owns its copy of the group's types, because the tables are cleared
            // independently of the shared list.
            auto copy = std::make_unique<base::MCollection>(0, 4);
            repr::CopyTypCollection(*types, *copy);
            table.push_back(std::move(copy));
            gOut.WriteElemStart(kind == 'F' ? base::elSchemeFuncDecl : base::elSchemePredDecl);
            gOut.WriteIntAttr(base::atNr, static_cast<int32_t>(table.size()) - 1);
            gOut.WriteAttrsEnd();
            gOut.WriteArgTypes(*table.back());
            if (kind == 'F') {
                gOut.WriteType(*result);
                results.push_back(repr::CopyTyp(*result));
                // Grows in step with gSchemeFuncArgs, so one functor number indexes both tables.
                repr::SchemeFuncTypes.push_back(results.back().get());
            }
            gOut.WriteElemEnd(kind == 'F' ? base::elSchemeFuncDecl : base::elSchemePredDecl);
        }
    }
    if (static_cast<uint8_t>(InFile.Kind) != 229)
        base::InternalError(2064);
    repr::OwnedFrm thesis = ReadAnalyzedFormula();
    AnalyzeSchemePremisesAndProof(std::move(thesis));
    // CurPos is read only after the premises and proof have been analysed, so it marks the end of
    // the scheme.
    gOut.WriteEndPosition(base::CurPos);
    gOut.WriteElemEnd(base::elSchemeBlock);
    // Drops the raw pointers while results still owns the types they point to.
    repr::SchemeFuncTypes.assign(1, nullptr);
    gSchemeFuncArgs.clear();
    gSchemePredArgs.clear();
    repr::DropTrmTypLevel();
}

}  // namespace

void LoadNotations() {
    const std::string eno = base::EnvName + ".eno";
    base::CheckFileCanOpen(eno);
    repr::InEnvFileObj in(eno);
    in.ExpectStart(base::elNotations);
    ClearPatternLists();
    in.NextElementState();
    // ReadPattern has to move past the element it reads, as nothing else in the loop advances the
    // stream.
    while (in.ElemState() == base::eStart) {
        base::XMLAssert(in.ElemKind() == base::elPattern);
        std::unique_ptr<repr::PatternObj> p = in.ReadPattern();
        gPatterns[p->kind].items.push_back(std::move(p));
    }
    in.CloseElement();
    // Everything loaded so far came from the environment, so the current sizes separate imported
    // patterns from those the article appends later.
    for (PatternList& l : gPatterns)
        l.imported = static_cast<int32_t>(l.items.size());
}

void Analyze() {
    InstallAnalyzerServices();
    repr::LoadConstructorEnvironment();
    gReservedTypes.clear();
    gFixedVars.clear();
    gCounters = BlockCounters{};
    gCurrentThesis = nullptr;
    gDefTheoremCounter = 0;
    ResetDefinitionState();

    gOut.InitWithStylesheet(base::ArticleName + ".xml", base::LibDir);
    gOut.WriteElemStart(base::elArticle);
    gOut.WriteAttr(base::atAid, base::ArticleID);
    gOut.WriteEncodedAttr(base::atQovfiles, base::LibDir);
    gOut.WriteAttrsEnd();

    LoadNotations();
    repr::LoadDefinientia();

    InFile.Init(base::ArticleName + ".par");
    InFile.ReadSymbol();
    // Each handler must leave the first symbol of the next item current, because the loop itself
    // reads none except after a canceled item.
    while (InFile.Kind != '!') {
        switch (static_cast<uint8_t>(InFile.Kind)) {
            case 164:
                gOut.WriteEmptyElem(base::elCanceled);
                InFile.ReadSymbol();
                break;
            case '+':
                AnalyzeDefinitionBlock();
                break;
            case '-':
                AnalyzeNotationBlock();
                break;
            case '*':
                AnalyzeRegistrationBlock();
                break;
            case 215:
                AnalyzeReservation();
                break;
            case 228:
                AnalyzeScheme();
                break;
            case 236:
                AnalyzeTheorem();
                break;
            // Any symbol not listed above is taken as the start of a regular statement; no error
            // is raised here.
            default:
                AnalyzeRegularStatement();
                break;
        }
        base::ProgressHook(base::CurPos.Line, base::ErrorCount);
    }
    InFile.Done();
    gOut.WriteElemEnd(base::elArticle);
    gOut.Done();
    gReservedTypes.clear();
}

// Also serves a run that stopped midway: the output is closed only if still open. The lists are
// emptied before the environment is released, and the services installed by Analyze are removed
// last.
void DisposeAnalyzer() {
    if (gOut.IsOpen())
        gOut.Done();
    gCurrentThesis = nullptr;
    gReservedTypes.clear();
    gFixedVars.clear();
    gCounters = BlockCounters{};
    ClearPatternLists();
    ResetDefinitionState();
    repr::ReleaseEnvironment();
    UninstallAnalyzerServices();
}

}  // namespace checker::analyzer
