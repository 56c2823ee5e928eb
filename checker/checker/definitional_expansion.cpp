/*
 * Expands the literals of a disjunctive form by the definitions of their constructors. The
 * collecting functions match a constructor and its adjusted arguments against gDefinientia and
 * append the instantiated formulas to a collection that owns them. ExpandDisjunctsByDefinitions
 * runs them once per literal of gCurLiteralList, then builds for each disjunct the conjunction of
 * the expansions that concern it, brings that into disjunctive form and multiplies it with the
 * disjunct. The steps work through global state, namely the loci table and cr::BoundLevel, which
 * is cleared between them.
 */
#include "checker/checker/definitional_expansion.h"

#include <memory>
#include <utility>
#include <vector>

#include "checker/base/int_containers.h"
#include "checker/base/requirements.h"
#include "checker/checker/inference_check.h"
#include "checker/checker/prechecker.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/connectives.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/factories.h"
#include "checker/repr/ground_terms.h"
#include "checker/repr/identify.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"

namespace checker::checker {

namespace cb = ::checker::base;
namespace cr = ::checker::repr;

namespace {

// CollectDefiniensExpansions dereferences d.body->otherwise without a test of its own, so this
// filter has to come first. Null assumptions count as no assumptions.
bool IsPlainMeansDefiniens(const cr::DefiniensObj& d) {
    if (d.assumptions && d.assumptions->kind != cr::kFrmVerum)
        return false;
    return d.body && d.body->kind == 'm' && d.body->cases.count == 0 && d.body->otherwise;
}

void AppendOwned(cb::MCollection& out, cr::OwnedFrm f) {
    out.Insert(std::unique_ptr<cb::MObject>(f.release()));
}

}  // namespace

void CollectDefiniensExpansions(char kind, int32_t nr, cr::TrmList args, cb::MCollection& out) {
    if (!cr::gDefinientia)
        return;
    for (int32_t i = cr::gDefinientia->count - 1; i >= 0; --i) {
        const auto& d = static_cast<const cr::DefiniensObj&>(*cr::gDefinientia->items[i]);
        if (!IsPlainMeansDefiniens(d))
            continue;
        if (cr::MatchDefiniens(kind, nr, args, d)) {
            const auto& formula = static_cast<const cr::FrmObj&>(*d.body->otherwise);
            if (formula.kind != cr::kFrmInCor)
                AppendOwned(out, cr::InstFrmWithLociTable(formula));
        }
        // Runs whether or not the match succeeded, so that bindings left by one definiens cannot
        // reach the next match.
        cr::DisposeLociTable();
    }
}

void ExpandInferredConstFunctor(const cr::TrmObj& constant, cb::MCollection& out) {
    const cr::TrmObj& value = cr::InferredConstTerm(constant);
    if (value.kind != 'K')
        return;
    int32_t nr = 0;
    cr::TrmList args = nullptr;
    cr::AdjustFuncTrm(static_cast<const cr::FuncTrmObj&>(value), nr, args);
    // The constant itself is the functor's "it".
    cr::OwnedTrmList withIt = cr::AppendTrm(cr::CopyTrmList(args), cr::CopyTrm(constant));
    CollectDefiniensExpansions('K', nr, withIt.get(), out);
}

void CollectLiteralExpansions(const cr::FrmObj& literal, cb::MCollection& out) {
    // Earlier contents of out are destroyed here; the collecting calls below only append.
    out.FreeAll();
    int32_t nr = 0;
    cr::TrmList args = nullptr;
    switch (literal.kind) {
        case 'R': {
            const auto& p = static_cast<const cr::PredFrmObj&>(literal);
            cr::AdjustPredFrm(p, nr, args);
            CollectDefiniensExpansions('R', nr, args, out);
            // Without the nr != 0 test, a literal numbered 0 would equal a ReqValue entry that is
            // still 0. The second argument must exist and be an inferred constant before its term
            // is looked up.
            if (nr == cb::ReqValue[cb::rqBelongsTo] && nr != 0 && args != nullptr && args->next &&
                args->next->term->kind == 'D') {
                const cr::TrmObj& set = cr::InferredConstTerm(*args->next->term);
                if (set.kind == cr::kTrmFraenkel)
                    AppendOwned(out, cr::NotInFraenkelFrm(*args->term,
                                                          static_cast<const cr::FraenkelTrmObj&>(set)));
            }
            return;
        }
        case 'V':
            cr::AdjustAttrFrm(static_cast<const cr::PredFrmObj&>(literal), nr, args);
            CollectDefiniensExpansions('V', nr, args, out);
            return;
        case cr::kFrmQual: {
            const auto& q = static_cast<const cr::QualFrmObj&>(literal);
            // A denied literal gets its expansion negated, and denying a type with adjectives does
            // not deny the mode itself. Such types are therefore not expanded.
            if (q.type->kind != 'M' || (q.type->lower && q.type->lower->count > 0))
                return;
            cr::AdjustTyp(*q.type, nr, args);
            cr::OwnedTrmList withTerm = cr::AppendTrm(cr::CopyTrmList(args), cr::CopyTrm(*q.term));
            CollectDefiniensExpansions('M', nr, withTerm.get(), out);
            return;
        }
        default:
            return;
    }
}

void ExpandDisjunctsByDefinitions(int32_t level, int32_t firstLiteral, InstCollection& dnf) {
    if (dnf.IsEmpty() || dnf.IsTop())
        return;
    InstallConstHandlers();
    cr::BoundLevel = 0;
    // (literal index, expansion index) pairs and the expansions, split.
    cb::IntRel pairs(0);
    std::vector<cr::OwnedFrm> expansions;
    const int32_t literals = static_cast<int32_t>(gCurLiteralList->size());
    for (int32_t l = firstLiteral; l < literals; ++l) {
        cb::MCollection found(0, 4);
        CollectLiteralExpansions(*(*gCurLiteralList)[static_cast<size_t>(l)], found);
        for (int32_t k = 0; k < found.count; ++k) {
            // Recorded before the push_back, so size() is the index the expansion is about to
            // receive. One literal may occur in several pairs.
            pairs.InsertPair(l, static_cast<int32_t>(expansions.size()));
            expansions.push_back(SplitConjuncts(*static_cast<cr::FrmObj*>(found.items[k])));
        }
    }
    if (expansions.empty())
        return;
    InstCollection result;
    result.SetLimit(dnf.Count(), 4);
    for (int32_t i = 0; i < dnf.Count(); ++i) {
        const cb::NatFunc d = dnf.At(i);
        std::vector<cr::OwnedFrm> parts;
        for (int32_t p = 0; p < pairs.count; ++p) {
            const int32_t l = pairs.items[p].x;
            const int32_t pos = d.IndexOf(l);
            if (pos < 0)
                continue;
            const cr::FrmObj& e = *expansions[static_cast<size_t>(pairs.items[p].y)];
            // With pairs (4,0), (4,1), (6,2) and a disjunct holding 4 as 1 and 6 as 0, the parts
            // are copies of expansions 0 and 1 and the negation of expansion 2. Expansions are
            // copied because later disjuncts use them again.
            parts.push_back(d.items[pos].y == 1 ? cr::CopyFrm(e) : cr::NewNegFrmKeep(e));
        }
        if (parts.empty() || level >= 3) {
            AddDisjunct(result, d);
            continue;
        }
        gConstBase = gConstNbr;
        cr::OwnedFrm conj = cr::NewVerumFrm();
        for (cr::OwnedFrm& part : parts)
            conj = cr::ConjoinFrm(std::move(conj), std::move(part));
        // The level is global, so it is put back to 0 before each pass instead of relying on what
        // the previous pass left.
        cr::BoundLevel = 0;
        NormalizeNegation(conj);
        cr::BoundLevel = 0;
        cr::InferConstInFormula(*conj);
        cr::BoundLevel = 0;
        InstCollection form = DisjunctiveForm(*conj);
        cb::NatFunc single(d);
        InstCollection withD = InstCollection::InitSingleCopy(std::move(single));
        withD.ProductWith(std::move(form));
        ExpandQualifyingLiterals(withD);
        if (withD.IsTop())
            continue;  // cannot happen: the product holds d
        // When the product of a disjunct with its expansions is empty, this loop adds nothing and
        // the disjunct drops out of the form.
        for (int32_t k = 0; k < withD.Count(); ++k)
            AddDisjunct(result, withD.At(k));
    }
    dnf = std::move(result);
}

}  // namespace checker::checker
