// The Analyze operations of the expression-tree nodes, dispatched on the node's kind.
#include "checker/analyzer/expression_analysis.h"

#include "checker/base/errors.h"
#include "checker/parser/syntax_errors.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/connectives.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"
#include "checker/repr/trm_list.h"
#include "checker/repr/walks.h"
#include "checker/repr/widening.h"

namespace checker::analyzer {

using namespace repr;
using parser::Expression;

// Turns parsed term, type and formula expressions into checker objects by a recursive walk.
// AnalyzeTerm, AnalyzeType and AnalyzeFormula switch on the node's kind and call each other
// through the helpers. A helper analyses the arguments first, looks up the newest fitting pattern
// in gPatterns, then builds the result from the pattern's constructor number. Failures travel
// upward as incorrect objects, so a node over an incorrect argument mostly turns incorrect without
// a further error. The pattern lists, the thesis, the reserved types, the loci table and the bound
// variable stack are shared state.
PatternList gPatterns[8];
// Borrowed, not owned. AnalyzeFormula copies it at each use of the thesis, and null means that
// there is no thesis to refer to, which is error 65.
const FrmObj* gCurrentThesis = nullptr;
// Numbered from 1 in the expression nodes: reserved type n is at index n - 1. The stored type is a
// template that AnalyzeReservedType copies before it substitutes arguments.
std::vector<OwnedTyp> gReservedTypes;
// Optional hook from a constant's number to its value. When it is set and returns a term, a copy
// of that term replaces the constant; otherwise the constant stays as a variable term.
ConstantValueFn gConstantValue = nullptr;
// Argument types of the scheme's functor parameters, indexed directly by the parameter number.
// Index 0 is not accepted by FitsSchemeArgs, and a null entry fits no arguments.
std::vector<std::unique_ptr<base::MCollection>> gSchemeFuncArgs;
std::vector<std::unique_ptr<base::MCollection>> gSchemePredArgs;

namespace {

// Error codes of the analysis.
constexpr int kModeNotFound = 101;
constexpr int kPredNotFound = 102;
constexpr int kFuncNotFound = 103;
constexpr int kStructModeNotFound = 104;
constexpr int kAggrNotFound = 105;
// Shared by selector terms and forgetful functors, since both look for a pattern that fits a
// single structure term.
constexpr int kSelectorNotFound = 126;
constexpr int kIncorrectAggregate = 135;
constexpr int kAttrNotFound = 106;
// Reported at two points in AnalyzeAttributedType: when the written and lower adjectives clash,
// and when the clash appears only after the upper adjectives and the clusters are added.
constexpr int kInconsistentAdjectives = 95;
constexpr int kAdjectiveNotFound = 115;
constexpr int kNoRegisteredCluster = 136;
constexpr int kEmptyAttrsAssert = 2550;
constexpr int kNotElementMode = 129;
constexpr int kQuaNotWider = 116;
constexpr int kSchemePredArgs = 120;
constexpr int kSchemeFuncArgs = 122;
constexpr int kPrivFuncArgs = 123;
constexpr int kPrivPredArgs = 121;
constexpr int kNoThesis = 65;
constexpr int kBoundVarLimitAssert = 2543;
// The limit counts every bound variable open at the same time, including those of enclosing
// quantifiers and Fraenkel terms, not just those of one node.
constexpr int kMaxBoundVars = 650;

/// The arguments analysed in order; the shared incorrect list when one of them is incorrect.
OwnedTrmList AnalyzeArgs(const parser::ExprList& args) {
    OwnedTrmList list;
    for (const parser::ExprPtr& a : args) {
        // The first incorrect argument ends the analysis, so later arguments are not visited and
        // their errors are not reported. An empty argument list gives a null list, which is a
        // correct result.
        list = AppendTrm(std::move(list), AnalyzeTerm(*a));
        if (IsInCorrList(list.get()))
            return list;
    }
    return list;
}

/// Drops the leading arguments beyond the constructor's argument count (the superfluous
/// arguments of a redefinition).
OwnedTrmList DropSuperfluous(OwnedTrmList args, const ConstrObj* c) {
    // With 3 arguments and a constructor of 2, extra is 1 and only the first argument goes. When
    // extra is zero or negative the list stays as it is; a null constructor counts as 0 arguments,
    // which drops them all.
    const int32_t extra = TrmListLength(args.get()) - (c ? c->argTypes.count : 0);
    for (int32_t i = 0; i < extra && args; ++i)
        args = std::move(args->next);
    return args;
}

/// The bound variables of a term argument that a substitution of reserved types replaces:
/// bound variable k (1 <= k <= count) becomes a copy of gSubstArgs[k - 1].
std::vector<const TrmObj*> gSubstArgs;
void SubstituteBound(OwnedTrm& slot) {
    if (slot->kind != 'B')
        return;
    const int32_t nr = VarNrOf(*slot);
    // Numbers above the argument count are left alone, since they belong to other bound variables
    // of the type. The argument is copied because the same variable may occur several times.
    if (nr >= 1 && nr <= static_cast<int32_t>(gSubstArgs.size()))
        slot = CopyTrm(*gSubstArgs[static_cast<size_t>(nr - 1)]);
}

// Variables and constants become variable terms of the same letter. Number 0 and the remaining
// kinds, such as the 'X' that AnalyzeTerm also sends here, give an incorrect term with no error
// reported at this point.
OwnedTrm AnalyzeSimpleTerm(const parser::SimpleTerm& t) {
    const int32_t nr = t.VarNr;
    switch (t.Kind) {
        case 'A':
        case 'B':
            return nr == 0 ? NewInCorTrm() : NewVarTrm(static_cast<char>(t.Kind), nr);
        case 'C': {
            if (nr == 0)
                return NewInCorTrm();
            // The constant's type is tested before its value is looked up, so a constant of
            // incorrect type makes the term incorrect even if gConstantValue could supply a value.
            OwnedTyp typ = RawTrmTyp(*NewVarTrm('C', nr));
            if (typ->kind == '?')
                return NewInCorTrm();
            if (gConstantValue)
                if (const TrmObj* value = gConstantValue(nr))
                    return CopyTrm(*value);
            return NewVarTrm('C', nr);
        }
        default:
            return NewInCorTrm();
    }
}

/// Whether the arguments fit the argument types of scheme parameter nr of the table.
bool FitsSchemeArgs(const std::vector<std::unique_ptr<base::MCollection>>& table,
                    int32_t nr,
                    TrmList args) {
    if (nr <= 0 || nr >= static_cast<int32_t>(table.size()) || !table[static_cast<size_t>(nr)])
        return false;
    const bool fits = InstLociFromTrmList(args, *table[static_cast<size_t>(nr)]);
    // The matching works through the shared loci table, so it has to be cleared whether or not the
    // arguments fit; otherwise the next match would start from old entries.
    DisposeLociTable();
    return fits;
}

/// Whether the arguments fit the argument types of private definition nr of the list.
const ArityObj* FittingPrivateDef(const base::MList* list, int32_t nr, TrmList args) {
    if (list == nullptr || nr <= 0 || nr > list->count)
        return nullptr;
    // Definition numbers start at 1 and list positions at 0. The returned pointer is borrowed from
    // the list, and null stands both for a bad number and for arguments that do not fit.
    const auto* def = static_cast<const ArityObj*>(list->At(nr - 1));
    const bool fits = InstLociFromTrmList(args, def->argTypes);
    DisposeLociTable();
    return fits ? def : nullptr;
}

// Keeps both forms of a private functor: the definition number with its arguments, and the
// definition's value with those arguments put in.
OwnedTrm AnalyzePrivateFunctor(const parser::StandardExpression& e, OwnedTrmList args) {
    const auto* def =
        static_cast<const FuncDefObj*>(FittingPrivateDef(LocFuncDefs.get(), e.Nr, args.get()));
    if (def == nullptr) {
        e.Error(kPrivFuncArgs);
        return NewInCorTrm();
    }
    // The value must be instantiated while args still owns the list, because the next line moves
    // it into the new term.
    OwnedTrm value = InstTrm(*def->value, args.get());
    return NewLocFuncTrm(e.Nr, std::move(args), std::move(value));
}

// Checks the arguments against the parameter's declared types, then the parameter's result type. A
// mismatch is error 122, while a missing or incorrect result type gives an incorrect term without
// an error here.
OwnedTrm AnalyzeSchemeFunctor(const parser::StandardExpression& e, OwnedTrmList args) {
    if (!FitsSchemeArgs(gSchemeFuncArgs, e.Nr, args.get())) {
        e.Error(kSchemeFuncArgs);
        return NewInCorTrm();
    }
    const TypObj* t = e.Nr < static_cast<int32_t>(SchemeFuncTypes.size())
                          ? SchemeFuncTypes[static_cast<size_t>(e.Nr)]
                          : nullptr;
    if (t == nullptr || t->kind == '?')
        return NewInCorTrm();
    return NewFuncTrmOfKind('F', e.Nr, std::move(args));
}

/// The type-carrying constructor of a pattern found for a term; null when the pattern has
/// none or the constructor's type is incorrect (the term is then incorrect, with no error of
/// its own).
const ConstrTypObj* UsableConstrTyp(base::ConstructorsKind kind, const PatternObj& p) {
    const ConstrTypObj* c = p.constrNr ? ConstrTyp(kind, p.constrNr) : nullptr;
    if (c == nullptr || !c->type || c->type->kind == '?')
        return nullptr;
    return c;
}

/// The term of the newest pattern of the kind that fits the arguments, built with the letter
/// of its constructor kind over the pattern's loci (the structure's parameters, inferred from
/// the arguments' types, then the arguments). None: error `notFound`.
OwnedTrm StructureFuncTrm(const Expression& e,
                          base::NotationKind kind,
                          int32_t formatNr,
                          OwnedTrmList args,
                          int notFound) {
    const bool aggregate = kind == base::noAggregate;
    int32_t index = 0;
    // args is passed both as input and as the place for the result. On success it holds the
    // pattern's full loci, including the inferred structure parameters, so the term built below
    // gets more than the written arguments.
    const PatternObj* p = FindPattern(kind, formatNr, args.get(), &index, &args);
    if (p == nullptr) {
        e.Error(notFound);
        return NewInCorTrm();
    }
    if (UsableConstrTyp(aggregate ? base::coAggregate : base::coSelector, *p) == nullptr)
        return NewInCorTrm();
    OwnedTrm t = NewFuncTrmOfKind(aggregate ? 'G' : 'U', p->constrNr, std::move(args));
    // pid is the pattern's position in its gPatterns list plus one: the pattern at index 4 gives
    // pid 5. Reordering a list would therefore make existing pids point to other patterns.
    t->pid = index + 1;
    CacheTrmTyp(*t);
    return t;
}

/// "the selector of t": the newest selector pattern that fits t.
OwnedTrm AnalyzeSelectorTerm(const parser::SelectorTerm& e) {
    OwnedTrm arg = AnalyzeTerm(*e.Arg);
    if (arg->kind == kTrmInCor || e.Nr == 0)
        return NewInCorTrm();
    return StructureFuncTrm(
        e, base::noSelector, e.Nr, NewTrmList(std::move(arg), nullptr), kSelectorNotFound);
}

/// "the S of t" (a forgetful functor): the aggregate of structure S built from the selectors
/// of t. The pattern's constructor is the structure mode. A structure without fields or
/// without an aggregate gives an incorrect aggregate (error 135 at the current position,
/// unless the selector lookup has reported it already).
OwnedTrm AnalyzeSubAggregate(const parser::SelectorTerm& e) {
    OwnedTrm arg = AnalyzeTerm(*e.Arg);
    if (arg->kind == kTrmInCor || e.Nr == 0)
        return NewInCorTrm();
    // The lookup gets a copy because arg itself is needed afterwards to build the selectors.
    OwnedTrmList args = NewTrmList(CopyTrm(*arg), nullptr);
    int32_t index = 0;
    const PatternObj* p = FindPattern(base::noForgetFunctor, e.Nr, args.get(), &index);
    if (p == nullptr) {
        e.Error(kSelectorNotFound);
        return NewInCorTrm();
    }
    if (p->constrNr <= 0 || p->constrNr >= ConstrTable[base::coStructMode]->count)
        return NewInCorTrm();
    // The count is taken before the type and the aggregate are computed, so that any error
    // reported during either step suppresses the general error 135 below.
    const int32_t errorsBefore = base::ErrorCount;
    OwnedTyp type = CachedTrmTyp(*arg);
    OwnedTrm t = type->kind == '?' ? NewInCorTrm() : AggrTrmOfSelectors(p->constrNr, *arg, *type);
    if (t->kind == kTrmInCor) {
        if (base::ErrorCount == errorsBefore)
            base::ErrorAtCurPos(kIncorrectAggregate);
        return t;
    }
    CacheTrmTyp(*t);
    return t;
}

// Arguments are analysed before the kind is examined, so an incorrect argument makes each kind of
// functor term incorrect without a lookup. Only kind 'K' goes through the functor patterns; the
// others have their own helpers.
OwnedTrm AnalyzeFunctorTerm(const parser::StandardExpression& e) {
    OwnedTrmList args = AnalyzeArgs(e.Args);
    if (IsInCorrList(args.get()))
        return NewInCorTrm();
    if (e.Kind == 'F')
        return AnalyzeSchemeFunctor(e, std::move(args));
    if (e.Kind == 'H')
        return AnalyzePrivateFunctor(e, std::move(args));
    if (e.Kind == 'G' && e.Nr != 0)
        return StructureFuncTrm(e, base::noAggregate, e.Nr, std::move(args), kAggrNotFound);
    if (e.Kind != 'K' || e.Nr == 0)
        return NewInCorTrm();
    int32_t index = 0;
    const PatternObj* p = FindPattern(base::noFunctor, e.Nr, args.get(), &index, &args);
    if (p == nullptr) {
        e.Error(kFuncNotFound);
        return NewInCorTrm();
    }
    const ConstrTypObj* c = UsableConstrTyp(base::coFunctor, *p);
    if (c == nullptr)
        return NewInCorTrm();
    // The superfluous arguments may be dropped only now, since the pattern has to be matched
    // against the full list. Qualifications are likewise still present during the lookup and are
    // expanded after it.
    OwnedTrmList own = DropSuperfluous(std::move(args), c);
    ExpandQuaTrms(own.get());
    OwnedTrm t = NewFuncTrm(p->constrNr, std::move(own));
    t->pid = index + 1;
    CacheTrmTyp(*t);
    return t;
}

// Term and type are both analysed even if the first is incorrect, so that errors in either are
// reported. A type that is not wider is error 116, but the qualified term is still built and the
// analysis goes on.
OwnedTrm AnalyzeQualifiedTerm(const parser::QualifiedExpression& e) {
    OwnedTrm term = AnalyzeTerm(*e.Term);
    OwnedTyp type = AnalyzeType(*e.Type);
    // A nested qualification is replaced, not stacked: "(t qua A) qua B" becomes t qualified by B.
    // The check below therefore compares B with the type of t itself, not with A.
    if (term->kind == kTrmQua)
        term = std::move(static_cast<QuaTrmObj&>(*term).term);
    if (term->kind == '?' || type->kind == '?')
        return NewInCorTrm();
    if (!IsWiderTyp(*type, CachedTrmTyp(*term)))
        e.Error(kQuaNotWider);
    return NewQuaTrm(std::move(term), std::move(type));
}

// Finds the mode pattern and builds the type in one of three ways: a structure type over the loci,
// an instance of the pattern's expansion, or a mode type over the constructor's own arguments. All
// three are then rounded up and marked with the pattern.
OwnedTyp AnalyzeModeType(const parser::StandardExpression& e) {
    OwnedTrmList args = AnalyzeArgs(e.Args);
    if (IsInCorrList(args.get()) || (e.Kind != 'M' && e.Kind != 'G') || e.Nr == 0)
        return NewInCorTyp();
    const bool structure = e.Kind == 'G';
    int32_t index = 0;
    const PatternObj* p = FindPattern(
        structure ? base::noStructMode : base::noMode, e.Nr, args.get(), &index, &args);
    if (p == nullptr) {
        e.Error(structure ? kStructModeNotFound : kModeNotFound);
        return NewInCorTyp();
    }
    OwnedTyp typ;
    if (structure) {
        // A structure type has no adjectives of its own; the rounding up below adds those of
        // the clusters.
        if (p->constrNr <= 0 || p->constrNr >= ConstrTable[base::coStructMode]->count)
            return NewInCorTyp();
        typ = NewTyp('G', NewEmptyAttrColl(), NewEmptyAttrColl(), p->constrNr, std::move(args));
    } else if (p->expansion) {
        // An expandable mode leaves no trace of its own constructor: the type is the expansion
        // with the loci put in, so its kind and number can differ from the pattern's.
        typ = InstTyp(*p->expansion, args.get());
    } else {
        const ConstrTypObj* c = p->constrNr ? ConstrTyp(base::coMode, p->constrNr) : nullptr;
        if (c == nullptr)
            return NewInCorTyp();
        OwnedTrmList own = DropSuperfluous(std::move(args), c);
        // The upper adjectives are instantiated from own before own is moved into the type below;
        // swapping the two steps would instantiate them with an empty list.
        OwnedAttrColl upper =
            c->type ? InstAttrColl(*c->type->upper, own.get()) : NewEmptyAttrColl();
        typ = NewTyp('M', NewEmptyAttrColl(), std::move(upper), p->constrNr, std::move(own));
    }
    if (typ->kind == '?')
        return typ;
    // The mode's own upper adjectives (of its mother type) and the rounding with the clusters.
    if (typ->kind == 'M' && typ->nr != 1) {
        // The mode is looked up again by the number in the finished type, so that a type produced
        // by an expansion also receives the upper adjectives of the mode it expanded to.
        const ConstrTypObj* m = ConstrTyp(base::coMode, typ->nr);
        if (m && m->type && m->type->upper) {
            OwnedAttrColl more = InstAttrColl(*m->type->upper, typ->args.get());
            typ->upper->EnlargeBy(*more);
        }
    }
    // Rounding comes last so that the clusters work on the complete set of upper adjectives. The
    // pid set afterwards names the pattern that was written, even when the type came from its
    // expansion.
    RoundUpTypAttrs(*typ);
    typ->pid = index + 1;
    return typ;
}

/// The newest attribute pattern with the format number whose subject locus is wider than the
/// type; null when none (or the type is incorrect).
const PatternObj* IdentifyAttribute(int32_t formatNr, const TypObj& type) {
    if (type.kind == '?')
        return nullptr;
    const auto& items = gPatterns[base::noAttribute].items;
    for (size_t i = items.size(); i-- > 0;) {
        const PatternObj& p = *items[i];
        // A pattern with more than one locus is passed over, since only the subject type is known
        // here and there are no terms for further arguments.
        if (p.formatNr != formatNr || p.lociTypes.count != 1)
            continue;
        if (IsWiderTyp(*static_cast<const TypObj*>(p.lociTypes.At(0)), CopyTyp(type)))
            return &p;
    }
    return nullptr;
}

/// Adjectives before a radix type: each identified for the type (115 when not found, and
/// skipped), merged with the type's lower adjectives; a registered cluster must guarantee
/// them (136), and the rounded-up result must be consistent (95).
OwnedTyp AnalyzeAttributedType(const parser::AttributedExpression& e) {
    base::InternalAssert(kEmptyAttrsAssert, !e.Attrs.empty());
    OwnedTyp type = AnalyzeType(*e.Subject);
    if (type->kind == '?')
        return type;
    OwnedAttrColl attrs = NewEmptyAttrColl();
    for (const parser::AttrNode& a : e.Attrs) {
        // Each adjective is identified against the type as it was before this node, so one
        // adjective cannot make the pattern of a later one applicable, and their order does not
        // matter to the lookup.
        const PatternObj* p = IdentifyAttribute(a.Nr, *type);
        if (p == nullptr || p->constrNr == 0) {
            base::ReportError(a.Pos, kAdjectiveNotFound);
            continue;
        }
        // The value is 1 for a positive adjective and 0 for a negated one. An antonymic pattern
        // written with a negation has both flags true, so the two cancel and 1 is stored.
        attrs->InsertAttr(p->constrNr, p->antonymic != a.Negated ? 0 : 1, nullptr);
    }
    if (type->lower)
        attrs->EnlargeBy(*type->lower);
    if (!attrs->consistent) {
        e.Error(kInconsistentAdjectives);
        return NewInCorTyp();
    }
    bool registered = false;
    for (int32_t i = RegClusters ? RegClusters->count : 0; i-- > 0;) {
        const auto& c = *static_cast<const RClusterObj*>(RegClusters->At(i));
        // The cluster's consequent has to contain all the adjectives collected so far, the type's
        // lower ones included. This test needs no loci table, so it comes before the type match
        // that does.
        if (!attrs->IsSubsetOf(*c.consequent, MatchAttrTest))
            continue;
        const bool fits = SameRadix(*c.type, *type, false) && CheckLociTypes(c.lociTypes);
        // Cleared on failure too, as SameRadix may have matched some loci before CheckLociTypes
        // refused them.
        DisposeLociTable();
        if (fits) {
            registered = true;
            break;
        }
    }
    if (!registered) {
        e.Error(kNoRegisteredCluster);
        return NewInCorTyp();
    }
    // The copy must be taken here: lower keeps just the stated adjectives, while attrs goes on to
    // collect the old upper ones and the clusters' additions and becomes the new upper set.
    type->lower = CopyAttrColl(*attrs);
    if (type->upper)
        attrs->EnlargeBy(*type->upper);
    RoundUpAttrColl(*attrs, *type);
    if (!attrs->consistent) {
        e.Error(kInconsistentAdjectives);
        return NewInCorTyp();
    }
    type->upper = std::move(attrs);
    return type;
}

// Copies the reserved type and replaces its leading bound variables by the given arguments. With
// arguments a and b, bound variable 1 becomes a, variable 2 becomes b, and variable 3 is
// unchanged.
OwnedTyp AnalyzeReservedType(const parser::ResDesNode& e) {
    if (e.Nr <= 0 || e.Nr > static_cast<int32_t>(gReservedTypes.size()))
        return NewInCorTyp();
    OwnedTrmList args = AnalyzeArgs(e.Args);
    if (IsInCorrList(args.get()))
        return NewInCorTyp();
    OwnedTyp typ = CopyTyp(*gReservedTypes[static_cast<size_t>(e.Nr - 1)]);
    if (args) {
        // The arguments are already analysed at this point, which matters because they may contain
        // reserved types that use the same gSubstArgs. The pointers are borrowed from args, so
        // they are cleared again before args is destroyed.
        gSubstArgs.clear();
        for (TrmList c = args.get(); c != nullptr; c = c->next.get())
            gSubstArgs.push_back(c->term.get());
        WithinTyp(*typ, SubstituteBound);
        gSubstArgs.clear();
    }
    return typ;
}

// Handles scheme predicates ('P'), private predicates ('S') and ordinary ones ('R'). Only the last
// kind is looked up among the patterns; the first two are chosen by number and merely have their
// arguments checked.
OwnedFrm AnalyzePredicate(const parser::StandardExpression& e) {
    OwnedTrmList args = AnalyzeArgs(e.Args);
    if (IsInCorrList(args.get()) || e.Nr == 0)
        return NewInCorFrm();
    if (e.Kind == 'P') {
        if (!FitsSchemeArgs(gSchemePredArgs, e.Nr, args.get())) {
            e.Error(kSchemePredArgs);
            return NewInCorFrm();
        }
        return NewPredFrm('P', e.Nr, std::move(args));
    }
    if (e.Kind == 'S') {
        const auto* def = static_cast<const LocPredDefObj*>(
            FittingPrivateDef(LocPredDefs.get(), e.Nr, args.get()));
        if (def == nullptr) {
            e.Error(kPrivPredArgs);
            return NewInCorFrm();
        }
        OwnedFrm value = InstFrm(*def->value, args.get());
        return NewLocPredFrm(e.Nr, std::move(args), std::move(value));
    }
    if (e.Kind != 'R')
        return NewInCorFrm();
    int32_t index = 0;
    const PatternObj* p = FindPattern(base::noPredicate, e.Nr, args.get(), &index, &args);
    if (p == nullptr) {
        e.Error(kPredNotFound);
        return NewInCorFrm();
    }
    if (p->constrNr == 0)
        return NewInCorFrm();
    // A predicate pattern may stand for an attribute: its loci are the attribute's arguments,
    // the subject last.
    const char kind = p->attrPred ? 'V' : 'R';
    const ConstrObj* c =
        Constr(p->attrPred ? base::coAttribute : base::coPredicate, p->constrNr);
    OwnedFrm f = NewPredFrm(kind, p->constrNr, DropSuperfluous(std::move(args), c));
    f->pid = index + 1;
    // An antonym shares the constructor of its opposite, so the formula is built for that
    // constructor and then negated.
    if (p->antonymic)
        return NewNegFrmKeep(*f);
    return f;
}

/// "term is adjectives": per adjective the newest attribute pattern that fits the term alone;
/// the conjunction of the attribute formulas, negated where the adjective's sign and the
/// pattern's antonymy differ. An adjective not found is error 106 at its position.
OwnedFrm AnalyzeAttributive(const parser::AttributedExpression& e) {
    OwnedTrm subject = AnalyzeTerm(*e.Subject);
    if (subject->kind == kTrmInCor)
        return NewInCorFrm();
    OwnedFrm result = NewVerumFrm();
    bool failed = false;
    for (const parser::AttrNode& a : e.Attrs) {
        // A fresh list is needed for every adjective, because the lookup replaces it with the
        // pattern's loci and the formula then takes it over.
        OwnedTrmList args = NewTrmList(CopyTrm(*subject), nullptr);
        int32_t index = 0;
        const PatternObj* p = a.Nr == 0 ? nullptr
                                        : FindPattern(base::noAttribute, a.Nr, args.get(),
                                                      &index, &args);
        if (p == nullptr || p->constrNr == 0) {
            if (p == nullptr)
                base::ReportError(a.Pos, kAttrNotFound);
            // The loop continues after a failure so that each unknown adjective is reported at its
            // own position; the whole formula is still incorrect in the end.
            failed = true;
            continue;
        }
        const ConstrObj* c = Constr(base::coAttribute, p->constrNr);
        OwnedFrm f = NewPredFrm('V', p->constrNr, DropSuperfluous(std::move(args), c));
        f->pid = index + 1;
        // A plain adjective with an antonymic pattern gives true and is negated; a negated
        // adjective with an antonymic pattern gives false and stays positive.
        if (p->antonymic != a.Negated)
            f = NewNegFrm(std::move(f));
        result = ConjoinFrm(std::move(result), std::move(f));
    }
    return failed ? NewInCorFrm() : std::move(result);
}

/// A Fraenkel term: each segment's type analysed once, each of its variables a bound variable
/// of its own copy; the sample and the condition over them; every variable's type must be an
/// element mode (error 129).
OwnedTrm AnalyzeFraenkel(const parser::FraenkelTerm& e) {
    RaiseTrmTypLevel();
    base::MCollection types(0, 4);
    base::IntSequence idents;
    int32_t pushed = 0;
    bool correct = true;
    for (const parser::MultipleTypeExp& seg : e.Segments) {
        // One entry of BoundVarTypes is not counted as a variable. With size 649 there are 648
        // open variables, so a segment of 2 identifiers just passes and one of 3 stops with the
        // internal error.
        base::InternalAssert(kBoundVarLimitAssert,
                             BoundVarTypes.size() - 1 + seg.Idents.size() <=
                                 static_cast<size_t>(kMaxBoundVars));
        // The type is analysed before the segment's own variables are pushed, so it can refer to
        // variables of earlier segments but not to those of its own.
        OwnedTyp type = AnalyzeType(*seg.Type);
        if (type->kind == '?')
            correct = false;
        else if (!IsElementMode(*type)) {
            e.Error(kNotElementMode);
            correct = false;
        }
        for (size_t i = 0; i < seg.Idents.size(); ++i) {
            OwnedTyp t = CopyTyp(*type);
            if (i > 0) {
                // Copy i stands behind i more variables of the same segment, so its bound
                // variables have to be shifted accordingly. For three identifiers the copies use
                // no shift, then levels 1 and 2. BoundLevel is shared and must return to 0.
                BoundLevel = static_cast<int32_t>(i);
                WithinTyp(*t, ShiftBoundVarsUp);
                BoundLevel = 0;
            }
            // The variable is pushed even if its type is incorrect, so that the sample and the
            // condition see the expected variables and can still be analysed for errors. The stack
            // borrows the type; moving the owner into types does not move the object.
            PushBoundVarType(t.get());
            ++pushed;
            types.Insert(std::move(t));
            idents.Insert(seg.Idents[i]);
        }
    }
    OwnedTrm sample = AnalyzeTerm(*e.Sample);
    OwnedFrm condition = AnalyzeFormula(*e.Condition);
    // The pops must match the pushes exactly, and happen before the early return for incorrect
    // parts, or the variables would stay visible to the enclosing expression.
    for (int32_t i = 0; i < pushed; ++i)
        PopBoundVarType();
    DropTrmTypLevel();
    if (!correct || sample->kind == kTrmInCor || condition->kind == kFrmInCor)
        return NewInCorTrm();
    return NewFraenkelTrm(std::move(sample), std::move(condition), std::move(types), idents);
}

// There is no separate existential object: "ex x st P" is built as not (for x holds not P), with
// one negation inside the universal formulas and one around them.
OwnedFrm AnalyzeQuantified(const parser::QuantifiedFormula& e) {
    const size_t oldTop = BoundVarTypes.size();
    const size_t n = e.Idents.size();
    base::InternalAssert(kBoundVarLimitAssert,
                         oldTop - 1 + n <= static_cast<size_t>(kMaxBoundVars));
    RaiseTrmTypLevel();
    OwnedTyp type = AnalyzeType(*e.Type);
    std::vector<OwnedTyp> types;
    for (size_t i = 0; i < n; ++i) {
        OwnedTyp t = CopyTyp(*type);
        if (i > 0) {
            BoundLevel = static_cast<int32_t>(i);
            WithinTyp(*t, ShiftBoundVarsUp);
            BoundLevel = 0;
        }
        PushBoundVarType(t.get());
        types.push_back(std::move(t));
    }
    OwnedFrm scope = AnalyzeFormula(*e.Scope);
    if (e.Kind == parser::kKindEx)
        scope = NewNegFrm(std::move(scope));
    // Wrapping runs from the last variable to the first so that the first ends up outermost: for
    // x, y the scope is closed over y, then over x. The variables stay on the stack until this is
    // done.
    for (size_t i = n; i-- > 0;)
        scope = NewUnivFrmWithVar(e.Idents[i], std::move(types[i]), std::move(scope));
    if (e.Kind == parser::kKindEx)
        scope = NewNegFrm(std::move(scope));
    for (size_t i = 0; i < n; ++i)
        PopBoundVarType();
    DropTrmTypLevel();
    return scope;
}

}  // namespace

// Searches from the end of the list, so a later notation hides an earlier one with the same format
// if both fit. index and loci are written only on success; on failure the caller's values are
// untouched.
const PatternObj* FindPattern(base::NotationKind kind,
                              int32_t formatNr,
                              TrmList args,
                              int32_t* index,
                              OwnedTrmList* loci) {
    const auto& items = gPatterns[kind].items;
    for (size_t i = items.size(); i-- > 0;) {
        const PatternObj& p = *items[i];
        if (p.formatNr != formatNr)
            continue;
        const bool fits = InstLociFromArgs(p, args);
        // The loci have to be copied out of the shared table before it is cleared. If loci owns
        // args, this assignment frees args, which is harmless as the search ends with this
        // pattern.
        if (fits && loci != nullptr)
            *loci = LociTableToList(p.lociTypes.count);
        DisposeLociTable();
        if (fits) {
            *index = static_cast<int32_t>(i);
            return &p;
        }
    }
    return nullptr;
}

// Makes the lookup by subject type available outside this unit. Unlike FindPattern it needs a
// type, not a term, and gives no index.
const PatternObj* FindAttributePattern(int32_t formatNr, const TypObj& type) {
    return IdentifyAttribute(formatNr, type);
}

// The guard lives until the call returns and so spans the whole recursion below this node. The
// letter 'G' means an aggregate here, while AnalyzeType reads it as a structure type.
OwnedTrm AnalyzeTerm(const Expression& e) {
    parser::NestingGuard guard;
    switch (e.Kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'X':
            return AnalyzeSimpleTerm(static_cast<const parser::SimpleTerm&>(e));
        case 'N':
            return NewVarTrm('N', static_cast<const parser::NumeralTerm&>(e).Value);
        case 'F':
        case 'G':
        case 'H':
        case 'K':
            return AnalyzeFunctorTerm(static_cast<const parser::StandardExpression&>(e));
        case parser::kKindQua:
        case parser::kKindExactly:
            return AnalyzeQualifiedTerm(static_cast<const parser::QualifiedExpression&>(e));
        case parser::kKindIt:
            // "it" is accepted only while ItTyp is set and correct; otherwise the term is
            // incorrect without an error at this point.
            return ItTyp && ItTyp->kind != '?' ? NewItTrm() : NewInCorTrm();
        case parser::kKindFraenkel:
            return AnalyzeFraenkel(static_cast<const parser::FraenkelTerm&>(e));
        case 'U':
            return AnalyzeSelectorTerm(static_cast<const parser::SelectorTerm&>(e));
        case 'J':
            return AnalyzeSubAggregate(static_cast<const parser::SelectorTerm&>(e));
        case parser::kKindError:
            return NewInCorTrm();
        default:
            base::InternalError(2402);
    }
}

// Error nodes give an incorrect type without a new report. A kind not listed is not an error in
// the article but a broken expression tree, hence the internal error.
OwnedTyp AnalyzeType(const Expression& e) {
    parser::NestingGuard guard;
    switch (e.Kind) {
        case 'M':
        case 'G':
            return AnalyzeModeType(static_cast<const parser::StandardExpression&>(e));
        case 'D':
            return AnalyzeReservedType(static_cast<const parser::ResDesNode&>(e));
        case parser::kKindAttrType:
            return AnalyzeAttributedType(static_cast<const parser::AttributedExpression&>(e));
        case parser::kKindError:
            return NewInCorTyp();
        default:
            base::InternalError(2401);
    }
}

OwnedFrm AnalyzeFormula(const Expression& e) {
    parser::NestingGuard guard;
    switch (e.Kind) {
        case parser::kKindVerum:
            return NewVerumFrm();
        case parser::kKindThesis:
            if (gCurrentThesis == nullptr) {
                e.Error(kNoThesis);
                return NewInCorFrm();
            }
            return CopyFrm(*gCurrentThesis);
        case parser::kKindNeg:
            return NewNegFrm(AnalyzeFormula(*static_cast<const parser::NegativeFormula&>(e).Arg));
        case parser::kKindConj:
        case parser::kKindOr:
        case parser::kKindIff:
        case parser::kKindImplies: {
            const auto& b = static_cast<const parser::BinaryFormula&>(e);
            // Both sides are analysed, left before right, even when the left one is incorrect, so
            // that the errors of both are reported in the order of the text.
            OwnedFrm l = AnalyzeFormula(*b.Left);
            OwnedFrm r = AnalyzeFormula(*b.Right);
            switch (e.Kind) {
                case parser::kKindConj:
                    return ConjoinFrm(std::move(l), std::move(r));
                case parser::kKindOr:
                    return NewDisjFrm(std::move(l), std::move(r));
                case parser::kKindIff:
                    return NewEquivFrm(std::move(l), std::move(r));
                default:
                    return NewImplFrm(std::move(l), std::move(r));
            }
        }
        case parser::kKindEx:
        case parser::kKindUniv:
            return AnalyzeQuantified(static_cast<const parser::QuantifiedFormula&>(e));
        case parser::kKindQual: {
            const auto& q = static_cast<const parser::QualifiedExpression&>(e);
            OwnedTrm t = AnalyzeTerm(*q.Term);
            // A qualification on the subject is dropped, so "(x qua A) is B" states the type B of
            // x itself.
            if (t->kind == kTrmQua)
                t = std::move(static_cast<QuaTrmObj&>(*t).term);
            return NewQualFrm(std::move(t), AnalyzeType(*q.Type));
        }
        case 'R':
        case 'P':
        case 'S':
            return AnalyzePredicate(static_cast<const parser::StandardExpression&>(e));
        case parser::kKindAttrFrm:
            return AnalyzeAttributive(static_cast<const parser::AttributedExpression&>(e));
        case parser::kKindError:
            return NewInCorFrm();
        default:
            base::InternalError(2403);
    }
}

}  // namespace checker::analyzer
