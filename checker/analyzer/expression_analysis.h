// Analysis of expression trees: every node of a tree that the parse file carries becomes an
// internal term, type or formula. Notations are identified with constructors through the
// pattern lists of the analyzer, newest pattern first; an error is reported at the node and
// the result is then the incorrect object of its sort, so that analysis always gives an object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "checker/base/constructor_kinds.h"
#include "checker/base/mobjects.h"
#include "checker/parser/expression_trees.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/pattern_obj.h"

namespace checker::analyzer {

/// The patterns of one notation kind: those read from ".eno" first (the imported ones), then
/// those of the article in the order of the article.
struct PatternList {
    std::vector<std::unique_ptr<repr::PatternObj>> items;
    int32_t imported = 0;
};

/// One list per NotationKind.
extern PatternList gPatterns[8];

/// The current thesis (borrowed; null outside a proof): what a "thesis" formula copies.
extern const repr::FrmObj* gCurrentThesis;

/// Analyses a term, type or formula node. A node of another sort is internal error 2402
/// (term), 2401 (type), 2403 (formula). A tree nested deeper than the parser follows ends the
/// run with the parser's nesting overflow.
repr::OwnedTrm AnalyzeTerm(const parser::Expression& e);
repr::OwnedTyp AnalyzeType(const parser::Expression& e);
repr::OwnedFrm AnalyzeFormula(const parser::Expression& e);

/// The newest pattern of the kind with the format number whose loci types fit the arguments,
/// its index in the list and, in `loci`, the terms of all its loci (the invisible ones
/// included, as the matching inferred them); null when none fits. The loci table is left
/// empty.
const repr::PatternObj* FindPattern(base::NotationKind kind,
                                    int32_t formatNr,
                                    repr::TrmList args,
                                    int32_t* index,
                                    repr::OwnedTrmList* loci = nullptr);

/// The newest attribute pattern with the format number whose subject is wider than the type;
/// null when none (or the type is incorrect).
const repr::PatternObj* FindAttributePattern(int32_t formatNr, const repr::TypObj& type);

/// The argument types (TypObj) of the current scheme's functors and predicates, by number
/// (entry 0 unused); the result types of its functors are in repr::SchemeFuncTypes.
extern std::vector<std::unique_ptr<base::MCollection>> gSchemeFuncArgs;
extern std::vector<std::unique_ptr<base::MCollection>> gSchemePredArgs;

/// The term a constant stands for (a "set" constant), null for the others; installed by the
/// analyzer's state.
using ConstantValueFn = const repr::TrmObj* (*)(int32_t nr);
extern ConstantValueFn gConstantValue;

/// The types of the reservations, one per reservation record (owned).
extern std::vector<repr::OwnedTyp> gReservedTypes;

}  // namespace checker::analyzer
