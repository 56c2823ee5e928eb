// The pieces the definition, notation, registration and structure items share: the loci of a
// block, the article's patterns with their accessibility check, the search of the pattern a
// redefinition or notation names, and the new constructors' numbers.
#include "checker/analyzer/definition_patterns.h"

#include <algorithm>

#include "checker/analyzer/analyzer_state.h"
#include "checker/analyzer/definition_state.h"
#include "checker/analyzer/expression_analysis.h"
#include "checker/analyzer/reasoning.h"
#include "checker/base/article_names.h"
#include "checker/base/qov_streams.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"
#include "checker/repr/loci_table.h"
#include "checker/repr/term_types.h"
#include "checker/repr/walks.h"

namespace checker::analyzer {

using base::InFile;
using namespace repr;

namespace {

// Supplies the steps that block items share, from reading loci to finding the pattern a
// redefinition names. StartBlock notes the size of each pattern list, AnalyzeLociLet turns new
// constants into numbered loci, and the pattern functions map the constants of a PatternRecord to
// those loci. SearchRedefined looks only at patterns accepted before the block, so EndBlock must
// renew the counts before later blocks can find the new ones. The state is shared through gLoci,
// gCounters and gAccepted, and OpenBlock or StartBlock has to come first.
constexpr int kInaccessibleLocus = 100;
constexpr int kMoreArgsThanLoci = 107;
constexpr int kArgNotLocus = 108;
constexpr int kArgNotLastLoci = 109;
constexpr int kLociOverflow = 479;
constexpr int kArgsOverflow = 937;

/// The pattern-list sizes at the start of the block: the accepted patterns.
int32_t gAccepted[8] = {};

// ---------------------------------------------------------------------------------------------
// Patterns

std::vector<bool>* gAccessible = nullptr;

void MarkAccessibleSlot(OwnedTrm& slot) {
    if (slot->kind != 'A')
        return;
    const int32_t nr = static_cast<VarTrmObj&>(*slot).nr;
    // Slot 0 is unused and a number past the end is ignored, so a malformed locus cannot write
    // outside the table.
    if (nr >= 1 && nr < static_cast<int32_t>(gAccessible->size()))
        (*gAccessible)[static_cast<size_t>(nr)] = true;
}

/// Every locus must be visible or occur in the type of a later locus; error 100 (at the
/// pattern) and format 0 otherwise. An incorrect locus type makes the pattern unusable. False
/// in both cases.
bool CheckAccessibility(PatternObj& p, base::Position pos) {
    const int32_t n = p.lociTypes.count;
    std::vector<bool> accessible(static_cast<size_t>(n) + 1, false);
    for (int32_t i = 0; i < p.visible.count; ++i) {
        const int32_t v = p.visible.Value(i);
        if (v >= 1 && v <= n)
            accessible[static_cast<size_t>(v)] = true;
    }
    // Going from the last locus down means that when locus i is tested, the types of all later
    // loci have made their marks. With three loci and only 3 visible, type 3 naming locus 2 and
    // type 2 naming locus 1 makes all accessible; if type 2 named none, locus 1 would get error
    // 100.
    for (int32_t i = n; i >= 1; --i) {
        auto& t = *static_cast<TypObj*>(p.lociTypes.At(i - 1));
        // This test comes first, so a locus with an incorrect type gives no error 100 here.
        if (t.kind == '?') {
            p.formatNr = 0;
            return false;
        }
        if (!accessible[static_cast<size_t>(i)]) {
            base::ReportError(pos, kInaccessibleLocus);
            p.formatNr = 0;
            return false;
        }
        OwnedTyp copy = CopyTyp(t);
        gAccessible = &accessible;
        WithinTyp(*copy, MarkAccessibleSlot);
        gAccessible = nullptr;
    }
    return true;
}

}  // namespace

void WriteDefinitionStart(char letter, bool redefinition) {
    gOut.WriteElemStart(base::elDefinition);
    // The attribute writer is given a zero-terminated string, so the single letter gets a
    // terminator.
    const char kind[2] = {letter, 0};
    gOut.WriteAttr(base::atKind, kind);
    if (redefinition)
        gOut.WriteAttr(base::atRedefinition, "true");
    // The label attributes and position belong to the definiens, so AnalyzeDefiniens must have run
    // before this is called.
    if (gDefiniens.kind != ' ') {
        gOut.WriteIntAttr(base::atNr, gDefiniens.labelNr);
        gOut.WriteIntAttr(base::atVid, gDefiniens.labelId);
        gOut.WritePosition(gDefiniens.pos);
    }
    gOut.WriteAttrsEnd();
}

int32_t LocusOf(int32_t fixed) {
    // 0 stands for "no locus", which callers test with locus > 0; constants that are not loci fall
    // out the same way.
    if (fixed < 1 || fixed > static_cast<int32_t>(gFixedVars.size()))
        return 0;
    return gFixedVars[static_cast<size_t>(fixed - 1)].rec.LocusNr;
}

std::unique_ptr<PatternObj> CreatePatternOverLoci(base::NotationKind kind,
                                                  int32_t format,
                                                  base::Position pos,
                                                  const std::vector<int32_t>& visible,
                                                  bool* accessible) {
    const PatternList& list = gPatterns[kind];
    // Numbers count the article's own patterns: with 12 in the list and 5 imported, the new one is
    // 8. The pattern is not added to the list here, so the caller must append it before creating
    // another of the same kind.
    const auto nr = static_cast<int32_t>(list.items.size()) - list.imported + 1;
    auto p = std::make_unique<PatternObj>(kind, nr, base::ArticleID);
    p->formatNr = format;
    bool allLoci = true;
    for (int32_t locus : visible) {
        allLoci = allLoci && locus > 0;
        // A non-locus is stored as 0 instead of being left out, which keeps the later arguments in
        // their places. The accessibility check skips the 0.
        p->visible.Insert(locus > 0 ? locus : 0);
    }
    for (const OwnedTyp& t : gLoci.argTypes)
        p->lociTypes.Insert(CopyTyp(*t));
    const bool ok = CheckAccessibility(*p, pos);
    if (accessible != nullptr)
        *accessible = ok;
    // An argument that is no locus leaves the pattern unusable.
    if (!allLoci)
        p->formatNr = 0;
    return p;
}

std::unique_ptr<PatternObj> CreatePattern(base::NotationKind kind,
                                          const PatternRecord& rec,
                                          bool* accessible) {
    std::vector<int32_t> loci;
    for (int32_t fixed : rec.fixed)
        loci.push_back(LocusOf(fixed));
    return CreatePatternOverLoci(kind, rec.format, rec.pos, loci, accessible);
}

bool CheckLoci(TrmList loci, int32_t n, base::Position pos) {
    // The arguments must be the last n loci of the block, in order. With 5 loci and a pattern of
    // 3, d is 2 and the arguments have to be loci 3, 4 and 5; loci 1, 2, 3 would give error 109.
    const auto d = static_cast<int32_t>(gLoci.argFixed.size()) - n;
    if (d < 0) {
        base::ReportError(pos, kMoreArgsThanLoci);
        return false;
    }
    int32_t i = 1;
    for (TrmList l = loci; l != nullptr && i <= n; l = l->next.get(), ++i) {
        const TrmObj& t = *l->term;
        const int32_t locus = t.kind == 'C' ? LocusOf(static_cast<const VarTrmObj&>(t).nr) : 0;
        if (locus <= 0) {
            base::ReportError(pos, kArgNotLocus);
            return false;
        }
        if (locus != d + i) {
            base::ReportError(pos, kArgNotLastLoci);
            return false;
        }
    }
    // Replaced once every check has passed, so a failed call leaves the earlier arguments as they
    // were.
    gDefiniens.patternArgs.clear();
    for (TrmList l = loci; l != nullptr; l = l->next.get())
        gDefiniens.patternArgs.push_back(CopyTrm(*l->term));
    return true;
}

Redefined SearchRedefined(base::NotationKind kind, const PatternRecord& rec) {
    Redefined r;
    // Format 0 marks an unusable pattern. Leaving here keeps such a record from matching patterns
    // whose format was also set to 0.
    if (rec.format == 0)
        return r;
    OwnedTrmList args;
    for (int32_t fixed : rec.fixed) {
        if (fixed <= 0)
            return r;
        args = AppendTrm(std::move(args), NewVarTrm('C', fixed));
    }
    const auto& items = gPatterns[kind].items;
    const int32_t accepted = std::min<int32_t>(gAccepted[kind], static_cast<int32_t>(items.size()));
    // Runs from the newest accepted pattern to the oldest, so the latest fitting one wins.
    // Patterns added since the block began lie beyond the bound and are not considered.
    for (int32_t i = accepted; i-- > 0;) {
        const PatternObj& p = *items[static_cast<size_t>(i)];
        if (p.formatNr != rec.format || p.constrKind == '?' || (p.constrNr == 0 && !p.expansion))
            continue;
        if (kind == base::noPredicate && p.attrPred)
            continue;
        // An expandable mode stands for its expansion, so this test on the constructor does not
        // apply to it.
        if (!p.expansion &&
            RedefOriginalNr(base::LetterToConstrKind(p.constrKind), p.constrNr) != 0)
            continue;
        // A match leaves its result in the shared loci table. The list must be taken out before
        // the table is disposed of, and the disposal is needed after a failed match too, before
        // the next pattern is tried.
        const bool fits = InstLociFromArgs(p, args.get());
        OwnedTrmList loci;
        if (fits)
            loci = LociTableToList(p.lociTypes.count);
        DisposeLociTable();
        if (!fits)
            continue;
        r.pattern = &p;
        r.index = i;
        // The first fit settles the search. If its loci are refused, the error is reported and the
        // pattern is still returned with lociOk false; older patterns are not tried. The pointer
        // is borrowed from the pattern list.
        r.lociOk = CheckLoci(loci.get(), p.lociTypes.count, rec.pos);
        return r;
    }
    return r;
}

int32_t AppendConstructor(std::unique_ptr<ConstrObj> c) {
    // Read before the insertion, since c gives its object away there.
    const int32_t nr = c->nr;
    ConstrTable[c->kind]->Insert(std::move(c));
    return nr;
}

int32_t NextConstrNr(base::ConstructorsKind kind) {
    // The next number equals the current count, so it must be asked for before the constructor is
    // inserted.
    return ConstrTable[kind]->count;
}

base::MCollection ArgTypesCollection() {
    base::MCollection c(0, 4);
    for (const OwnedTyp& t : gLoci.argTypes)
        c.Insert(CopyTyp(*t));
    return c;
}

PatternRecord ReadPatternRecord() {
    PatternRecord rec;
    rec.letter = InFile.Kind;
    rec.format = InFile.Nr;
    InFile.ReadPos(rec.pos);
    InFile.ReadSymbol();
    // The numbers collected are those of constants, not loci; LocusOf translates them later. The
    // first symbol other than 'A' is current on return.
    while (InFile.Kind == 'A') {
        rec.fixed.push_back(InFile.Nr);
        InFile.ReadSymbol();
    }
    return rec;
}

void AnalyzeLociLet() {
    // The number of the first constant this item introduces, so it has to be taken before the
    // variables are read.
    const auto nr = static_cast<int32_t>(gFixedVars.size()) + 1;
    gOut.WriteElemStart(base::elLet);
    gOut.WriteIntAttr(base::atNr, nr);
    gOut.WriteAttrsEnd();
    base::Position pos;
    InFile.ReadPos(pos);
    const int32_t before = ReadVariableSegments();
    const auto fresh = static_cast<int32_t>(gFixedVars.size()) - before;
    if (static_cast<int32_t>(gLoci.argFixed.size()) + fresh > gLoci.limit)
        base::OverflowError(kLociOverflow);
    BlockConstCount = gCounters.blockLevel;
    for (int32_t i = before; i < static_cast<int32_t>(gFixedVars.size()); ++i) {
        if (static_cast<int32_t>(gLoci.argFixed.size()) >= gLoci.limit)
            base::OverflowError(kArgsOverflow);
        FixedVariable& v = gFixedVars[static_cast<size_t>(i)];
        // Loci are numbered through the whole block. With blockLevel 4, a first item with two
        // variables makes constants 5 and 6 into loci 1 and 2, and the next item goes on with 3.
        // The number is set before the type is converted.
        v.rec.LocusNr = ++gCounters.lociCount;
        gLoci.argFixed.push_back(i + 1);
        // The constant keeps its type over constants; the copy in argTypes names the block's
        // constants as loci, so it can serve in patterns and constructors.
        OwnedTyp t = CopyTyp(*v.rec.Typ);
        WithinTyp(*t, ConstToLocus);
        gLoci.argTypes.push_back(std::move(t));
    }
    WriteTypedVariablesFrom(before);
    gOut.WriteElemEnd(base::elLet);
}

void StartBlock() {
    InFile.ReadSymbol();
    gLoci.noAssumption = true;
    gLoci.argFixed.clear();
    gLoci.argTypes.clear();
    gLoci.assumptions.reset();
    // Constants made from here on count as local to the block. The old counter values are
    // overwritten, so a caller that needs them must save them first.
    gCounters.blockLevel = static_cast<int32_t>(gFixedVars.size());
    gCounters.lociCount = 0;
    BlockConstCount = gCounters.blockLevel;
    for (int k = 0; k < 8; ++k)
        gAccepted[k] = static_cast<int32_t>(gPatterns[k].items.size());
}

void EndBlock() {
    // The expansions of the block's expandable modes keep no adjectives that point into the
    // block's own attribute collections.
    auto& modes = gPatterns[base::noMode].items;
    // gAccepted still holds the size at the start of the block, so this visits just the modes
    // added since. It must run before the counts are renewed below.
    for (auto i = static_cast<size_t>(gAccepted[base::noMode]); i < modes.size(); ++i) {
        TypObj* e = modes[i]->expansion.get();
        if (e == nullptr)
            continue;
        if (e->lower)
            e->lower->RenewAttrs();
        if (e->upper)
            e->upper->RenewAttrs();
    }
    // From here on the block's patterns can be redefined. Constants and gCounters are left alone;
    // restoring them is up to the caller.
    for (int k = 0; k < 8; ++k)
        gAccepted[k] = static_cast<int32_t>(gPatterns[k].items.size());
    if (RegClusters)
        RegClusters->AcceptAll();
    if (CondClusters)
        CondClusters->AcceptAll();
    if (FuncClusters)
        FuncClusters->AcceptAll();
    gLoci.argFixed.clear();
    gLoci.argTypes.clear();
    gLoci.assumptions.reset();
    ClearDefinitionItem();
}

void OpenBlock(base::TXMLElemKind elem) {
    base::Position pos;
    // StartBlock reads the next symbol, so the opening position has to be taken before it.
    InFile.ReadPos(pos);
    StartBlock();
    gOut.WriteElemStart(elem);
    gOut.WritePosition(pos);
    gOut.WriteAttrsEnd();
}

void CloseBlockElement(base::TXMLElemKind elem) {
    // Must be called while the block's closing symbol is current, as its position is read from the
    // input here.
    base::Position end;
    InFile.ReadPos(end);
    gOut.WriteEndPosition(end);
    gOut.WriteElemEnd(elem);
}

}  // namespace checker::analyzer
