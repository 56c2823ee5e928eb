// The item actions of definitions: loci and patterns with their formats, the type of a mode or
// functor, the definiens with its cases, properties and the correctness conditions owed.
#include "checker/base/constructor_kinds.h"
#include "checker/base/formats.h"
#include "checker/base/qov_streams.h"
#include "checker/parser/expression_actions.h"
#include "checker/parser/identifier_tables.h"
#include "checker/parser/item_actions.h"
#include "checker/parser/parse_file.h"
#include "checker/parser/scanner.h"
#include "checker/parser/syntax_errors.h"

namespace checker::parser {

namespace {

using base::OutFile;

/// Correctness conditions by their token numbers.
constexpr int kCoherence = 1;
constexpr int kCompatibility = 2;
constexpr int kConsistency = 3;
constexpr int kExistence = 4;
constexpr int kUniqueness = 5;

// The owed conditions are kept as one mask indexed by token number: existence (4) is bit 16 and
// uniqueness (5) is bit 32, so a functor owing both holds 48. The shift is defined only for
// numbers from 0 to 31, which callers must check for numbers read from the text.
constexpr uint32_t Bit(int condition) {
    return 1u << condition;
}

// Codes above 127, such as 241, don't fit a signed char; the cast keeps their byte pattern, so the
// file holds the intended byte.
void PutCode(uint8_t code) {
    OutFile.PutChar(static_cast<char>(code));
}

void PutCodePos(uint8_t code, base::Position pos) {
    PutCode(code);
    OutFile.PutPos(pos);
}

// The list must be loaded before any pattern is read; the assertion stops the run instead of
// letting a null pointer be dereferenced.
base::FormatsList& Formats() {
    base::InternalAssert(2125, base::GlobalFormats != nullptr);
    return *base::GlobalFormats;
}

// Caps instead of wrapping: 256 becomes 255, where a bare cast would give 0 and turn a long list
// into an empty one in its format.
uint8_t Count8(size_t n) {
    return static_cast<uint8_t>(n > 255 ? 255 : n);
}

}  // namespace

// Clears what the previous definition left in the shared state. Nothing owed by an earlier item
// survives this point, so its conditions have to be checked before the next definition item
// starts.
void QovItemObj::StartDefinitionItem() {
    gItemActions.Loci.clear();
    gItemActions.LastDefKind = kind;
    gItemActions.LastDefPos = m_pos;
    gItemActions.OwedConditions = 0;
    gItemActions.CorrectnessRead = false;
    gExprState.CurType.reset();
    // An attribute is not covered here because it arrives with the kind of a predicate;
    // StartAttributeItemPattern allows "it" once the attribute is recognised. FinishDefinitionItem
    // withdraws the permission for all of them.
    if (kind == itDefFunc || kind == itDefMode)
        gExprState.Item.ItAllowed = true;
    // A functor's code can go out at once, as nothing read later changes it. A mode has to wait
    // for FinishDefinitionItem, since its code depends on whether it turns out to be expandable.
    if (kind == itDefFunc)
        PutCodePos(gItemActions.Redefinition ? 251 : 241, m_pos);
    if (kind == itDefStruct) {
        PutCodePos(237, m_pos);
        m_selectors.clear();
    }
}

// Handles three sorts of item by kind: the collective correctness item, a single correctness
// condition, and otherwise a property. The current word's number tells which condition or property
// was read.
void QovItemObj::StartConditionItem() {
    const int32_t n = CurWord.Nr;
    // The collective item discharges every owed condition together, so a single condition read
    // after it finds its bit clear and is reported as not owed.
    if (kind == itCorrectness) {
        PutCodePos(135, m_pos);
        gItemActions.OwedConditions = 0;
        gItemActions.CorrectnessRead = true;
        return;
    }
    if (kind == itCorrCond) {
        int32_t written = n;
        // The range test comes first because it guards the shift in Bit. With 48 owed, condition 4
        // leaves 32; a second condition 4 then finds its bit clear, gets error 72 and is written
        // with number 0. The record is written in both cases, so the item keeps its place in the
        // parse file.
        if (n >= 0 && n < 32 && (gItemActions.OwedConditions & Bit(n)) != 0) {
            gItemActions.OwedConditions &= ~Bit(n);
        } else {
            base::ErrorAtCurPos(kConditionNotOwedError);
            written = 0;
        }
        OutFile.PutSymbol('Y', written);
        OutFile.PutPos(m_pos);
        return;
    }
    // Properties: of predicates 1 to 3, 5, 7, 8; of functors 4, 6, 9 and 10, 11.
    int error = 0;
    // A property belongs to the definition item that started last in the block, so its kind
    // decides whether the property fits.
    const ItemKind last = gItemActions.LastDefKind;
    if ((n >= 1 && n <= 3) || n == 5 || n == 7 || n == 8) {
        if (last != itDefPred)
            error = kPropertyNotPredError;
    } else if (n == 4 || n == 6 || n == 9) {
        if (last != itDefFunc)
            error = kPropertyNotFuncError;
    } else if (n == 10 || n == 11) {
        if (last != itDefFunc)
            error = kPropertyNotFuncOfTwoError;
    }
    if (error != 0)
        base::ErrorAtCurPos(error);
    // A misplaced property still gets its record, with number 0 in place of the property's own
    // number.
    OutFile.PutSymbol('X', error != 0 ? 0 : n);
    OutFile.PutPos(m_pos);
}

// Adds the current identifier to the pattern as a locus. A locus that fails a test is reported and
// left out, so the pattern's format then counts fewer arguments than the text shows.
void QovItemObj::ProcessLocus() {
    if (CurWord.Kind != TokenKind::Identifier)
        return;
    const int32_t ident = CurWord.Nr;
    const VarEntry* found = nullptr;
    // The search runs from the newest variable back, so when an identifier was declared twice the
    // later declaration hides the earlier one.
    for (auto it = gIdents.Variables.rbegin(); it != gIdents.Variables.rend(); ++it)
        if (it->Ident == ident) {
            found = &*it;
            break;
        }
    if (!found) {
        base::ErrorAtCurPos(kLocusUnknownError);
        return;
    }
    // Only the variable found by the search is tested; if it is a chosen one, an older variable
    // with the same identifier is not tried instead.
    if (found->Chosen) {
        base::ErrorAtCurPos(kLocusNotFixedError);
        return;
    }
    // Repetition is judged by variable number, not by identifier, as the number is what the
    // pattern records carry.
    for (const PatternLocus& l : gItemActions.Loci)
        if (l.VarNr == found->Nr) {
            base::ErrorAtCurPos(kLocusTwiceError);
            return;
        }
    // Tested before the insertion, so a pattern may reach exactly 20 loci; one more stops the run
    // as an internal error instead of being reported to the user.
    base::InternalAssert(5301, static_cast<int32_t>(gItemActions.Loci.size()) < kMaxLoci);
    gItemActions.Loci.push_back({found->Nr, base::CurPos});
}

// Loci come from the shared list, not from a parameter, so the caller must make sure the list
// still holds this pattern's loci. The closing ";" is written even without loci, because it ends
// the list.
void QovItemObj::WritePattern(char symbol,
                              int32_t format,
                              base::Position pos,
                              bool withLoci) const {
    OutFile.PutSymbolPos(symbol, format, pos);
    if (withLoci)
        for (const PatternLocus& l : gItemActions.Loci)
            OutFile.PutSymbol('A', l.VarNr);
    OutFile.PutChar(';');
}

// ---------------------------------------------------------------------------------------------
// Notations: the code and the item's position, the new pattern, the mark 196 (synonym) or 197
// (antonym) with a position (a mode's mark alone), the original pattern.

bool QovItemObj::IsNotation() const {
    return kind == itPredNotation || kind == itFuncNotation || kind == itModeNotation ||
           kind == itAttrSynonym || kind == itAttrAntonym;
}

// Writes the opening code before any pattern is read, using the same codes as new definitions: 241
// for functors, 239 for modes, 146 for attributes.
void QovItemObj::StartNotationItem() {
    gItemActions.Loci.clear();
    switch (kind) {
        case itFuncNotation:
            PutCodePos(241, m_pos);
            break;
        case itModeNotation:
            PutCodePos(239, m_pos);
            break;
        case itAttrSynonym:
        case itAttrAntonym:
            PutCodePos(146, m_pos);
            break;
        default:  // a predicate notation writes its code with its first pattern
            break;
    }
}

void QovItemObj::StartPredicatePattern() {
    gItemActions.Loci.clear();
}

void QovItemObj::ProcessPredicateSynonymFor() {
    PutCodePos(196, base::CurPos);
}

void QovItemObj::ProcessPredicateAntonymFor() {
    PutCodePos(197, base::CurPos);
}

void QovItemObj::ProcessAttributeSynonymFor() {
    PutCodePos(196, base::CurPos);
}

void QovItemObj::ProcessAttributeAntonymFor() {
    PutCodePos(197, base::CurPos);
}

// The new pattern must precede the synonym mark. If reading it failed, the counter is still 0 and
// one empty pattern is written here first; if it was read, the counter is 1 and nothing is added.
void QovItemObj::ProcessFunctorSynonymFor() {
    CompleteFunctorPatterns(1);
    PutCodePos(196, base::CurPos);
}

void QovItemObj::ProcessModeSynonymFor() {
    PutCode(196);
}

void QovItemObj::StartModePattern() {
    gItemActions.Loci.clear();
    // The word "set" has a token kind of its own, so its number is not a mode symbol's; it is
    // given mode symbol 1.
    m_symbol = CurWord.Kind == TokenKind::sySet ? 1 : CurWord.Nr;
    m_symbolPos = base::CurPos;
}

// Computes the format while the loci are fresh and keeps a copy of them. A notation writes its
// pattern now; a definition waits for FinishDefinitionItem, where the code that goes before the
// pattern is known.
void QovItemObj::FinishModePattern() {
    // When the parser is not synchronised, the symbol and loci may not form a real pattern, so no
    // format is collected and 0 is written.
    m_format = Synchronised
                   ? Formats().CollectPrefixFormat('M', m_symbol, Count8(gItemActions.Loci.size()))
                   : 0;
    m_patternLoci = gItemActions.Loci;
    if (kind == itModeNotation)
        WritePattern('M', m_format, m_symbolPos, true);
}

void QovItemObj::StartExpandableMode() {
    if (gItemActions.Redefinition)
        base::ErrorAtCurPos(kExpandableRedefinitionError);
    m_expandable = true;
}

void QovItemObj::StartPredicateItemPattern() {
    gItemActions.Loci.clear();
    PutCodePos(gItemActions.Redefinition ? 243 : 242, m_pos);
}

// Called at the predicate symbol: the loci read so far are the left arguments, and those added
// afterwards are the right ones. The equality sign has its own token kind and stands for predicate
// symbol 1.
void QovItemObj::FinishPredicateLeftLoci() {
    m_leftLoci = static_cast<int32_t>(gItemActions.Loci.size());
    m_symbol = CurWord.Kind == TokenKind::syEquality ? 1 : CurWord.Nr;
    m_symbolPos = base::CurPos;
}

void QovItemObj::FinishPredicatePattern() {
    // The list holds left and right loci together, so it must not be cleared between the two
    // steps. With 3 loci of which 1 is on the left, 2 remain on the right.
    const size_t right = gItemActions.Loci.size() - static_cast<size_t>(m_leftLoci);
    m_format = Synchronised
                   ? Formats().CollectPredFormat(m_symbol, Count8(static_cast<size_t>(m_leftLoci)),
                                                 Count8(right))
                   : 0;
    WritePattern('R', m_format, m_symbolPos, true);
}

// Decides whether the functor is written with brackets. The plain brackets are reserved words
// without a functor bracket number, so they get the fixed codes 1 for the square one and 2 for the
// brace. The position taken here stays for a bracket functor; FinishFunctorLeftLoci replaces it
// for the others.
void QovItemObj::StartFunctorPattern() {
    gItemActions.Loci.clear();
    m_symbolPos = base::CurPos;
    switch (CurWord.Kind) {
        case TokenKind::LeftFunctorBracketSymbol:
            m_bracket = true;
            m_leftBracket = CurWord.Nr;
            break;
        case TokenKind::syLeftBracket:
            m_bracket = true;
            m_leftBracket = 1;
            break;
        case TokenKind::syLeftBrace:
            m_bracket = true;
            m_leftBracket = 2;
            break;
        default:
            // The reset matters because one item can hold two patterns: after a bracket functor,
            // the second pattern would otherwise still be treated as bracketed.
            m_bracket = false;
            break;
    }
}

void QovItemObj::FinishFunctorLeftLoci() {
    m_leftLoci = static_cast<int32_t>(gItemActions.Loci.size());
    m_symbol = CurWord.Nr;
    m_symbolPos = base::CurPos;
}

void QovItemObj::FinishFunctorPattern() {
    m_format = 0;
    if (Synchronised) {
        if (m_bracket) {
            // The closing bracket has already been passed when this runs, so it is found in the
            // previous word, not the current one.
            const int32_t right = RightBracketCode(PrevWord.Kind, PrevWord.Nr);
            m_format = Formats().CollectBracketFormat(m_leftBracket, right,
                                                      Count8(gItemActions.Loci.size()), 0, 0);
        } else {
            const size_t right = gItemActions.Loci.size() - static_cast<size_t>(m_leftLoci);
            m_format = Formats().CollectFuncFormat(
                m_symbol, Count8(static_cast<size_t>(m_leftLoci)), Count8(right));
        }
    }
    WritePattern('K', m_format, m_symbolPos, true);
    ++m_functorPatterns;
}

// Calling it again with the same count writes nothing, which lets several hooks ask for the
// patterns without knowing who ran before. With one pattern written and a count of 2, exactly one
// empty pattern follows.
void QovItemObj::CompleteFunctorPatterns(int count) {
    for (; m_functorPatterns < count; ++m_functorPatterns) {
        OutFile.PutSymbolPos('K', 0, base::CurPos);
        OutFile.PutChar(';');
    }
}

// The functor's pattern has to stand before the result type that FinishSpecification writes, so an
// unread pattern is filled in here.
void QovItemObj::StartSpecification() {
    if (kind == itDefFunc)
        CompleteFunctorPatterns(1);
}

void QovItemObj::StartAttributeItemPattern() {
    gItemActions.Loci.clear();
    m_attribute = true;
    gExprState.Item.ItAllowed = true;
}

void QovItemObj::ProcessAttributeSymbolOfPattern() {
    // The subject is saved because the closing record needs it after the rest of the definition is
    // read. Without a valid locus it has variable number 0.
    m_subject = gItemActions.Loci.empty() ? PatternLocus{} : gItemActions.Loci.front();
    m_symbol = CurWord.Nr;
    m_symbolPos = base::CurPos;
    m_format = Synchronised && CurWord.Kind == TokenKind::AttributeSymbol
                   ? Formats().CollectPrefixFormat('V', m_symbol, 1)
                   : 0;
    if (IsNotation()) {
        // A notation's attribute pattern names its subject.
        WritePattern('V', m_format, m_symbolPos, true);
        return;
    }
    PutCodePos(gItemActions.Redefinition ? 148 : 146, m_pos);
    // The attribute's pattern names no locus: the subject follows in the closing record.
    WritePattern('V', m_format, m_symbolPos, false);
}

// Takes over the type just read. A functor writes it at once, but m_type is kept after that,
// because FinishDefinitionItem tests it to decide whether a redefinition owes coherence.
void QovItemObj::FinishSpecification() {
    m_type = std::move(gExprState.CurType);
    if (kind == itDefFunc && m_type) {
        PutCode(211);
        WriteType(*m_type);
    }
}

void QovItemObj::StartMeansDefiniens() {
    m_definiens = 109;
    m_definiensPos = base::CurPos;
}

void QovItemObj::StartEqualsDefiniens() {
    m_definiens = 101;
    m_definiensPos = base::CurPos;
}

// Runs at the colon, when the label is still the word ahead. Without a label, number and
// identifier stay 0 and the definiens position is written in place of the label's.
void QovItemObj::ProcessDefiniensLabel() {
    m_defLabelPos = m_definiensPos;
    if (CurWord.Kind != TokenKind::syColon || AheadWord.Kind != TokenKind::Identifier)
        return;
    auto& labels = gItemActions.DefiniensLabels;
    if (static_cast<int32_t>(labels.size()) >= kMaxLoci) {
        base::ErrorAtCurPos(kTooManyDefiniensLabelsError);
        return;
    }
    labels.push_back(AheadWord.Nr);
    // The list already includes the new label, so its size is the label's rank in the block. With
    // a base of 7 and two earlier labels, the new one gets 7 + 3 = 10.
    m_defLabelNr = gItemActions.DefBlockLabelBase + static_cast<int32_t>(labels.size());
    m_defLabelIdent = AheadWord.Nr;
    m_defLabelPos = AheadPos;
}

// Moves the value out of the expression state, so that the next formula or term can't be confused
// with it. When none was built, an incorrect node takes its place, which means the writers never
// get a null value.
ExprPtr QovItemObj::TakeDefiniensValue() {
    if (m_definiens == 101) {
        if (gExprState.CurTerm)
            return std::move(gExprState.CurTerm);
        return std::make_unique<InCorrTerm>(base::CurPos);
    }
    if (gExprState.CurFormula)
        return std::move(gExprState.CurFormula);
    return std::make_unique<InCorrFormula>(base::CurPos);
}

// The value comes before its guard, and in a "means" definiens both are formulas delivered through
// the same variable. It must be taken here, before the guard's formula replaces it.
void QovItemObj::StartGuard() {
    m_pendingValue = TakeDefiniensValue();
}

void QovItemObj::FinishGuard() {
    // The condition is taken before the fallback below looks for a value; otherwise that fallback
    // would take the guard's formula as the value.
    ExprPtr condition = gExprState.CurFormula ? std::move(gExprState.CurFormula)
                                              : std::make_unique<InCorrFormula>(base::CurPos);
    if (!m_pendingValue)
        m_pendingValue = TakeDefiniensValue();
    // Moving the pending value leaves it null, so each case starts with nothing held over from the
    // one before.
    m_cases.emplace_back(std::move(m_pendingValue), std::move(condition));
}

void QovItemObj::FinishOtherwise() {
    m_otherwise = TakeDefiniensValue();
}

// Writes the label between two copies of the definiens code, then each case as ".", value and
// condition, a ";" to end the cases, and finally "o" with the default value or "n" when there is
// none.
void QovItemObj::WriteDefiniens() {
    if (m_definiens == 32)
        return;
    auto writeValue = [this](const Expression& value) {
        if (m_definiens == 101)
            WriteTerm(value);
        else
            WriteFormula(value);
    };
    PutCode(m_definiens);
    OutFile.PutSymbol('E', m_defLabelNr);
    OutFile.PutInt(m_defLabelIdent);
    OutFile.PutPos(m_defLabelPos);
    PutCode(m_definiens);
    for (const auto& [value, condition] : m_cases) {
        OutFile.PutChar('.');
        writeValue(*value);
        WriteFormula(*condition);
    }
    OutFile.PutChar(';');
    if (m_otherwise) {
        OutFile.PutChar('o');
        writeValue(*m_otherwise);
    } else {
        OutFile.PutChar('n');
    }
}

// Writes what had to wait until the whole definition was known, then works out the owed conditions
// for the condition items that follow. It also ends the effect of "redefine" and of "it", so it
// has to run last for the item.
void QovItemObj::FinishDefinitionItem() {
    const bool redefinition = gItemActions.Redefinition;
    if (kind == itDefMode) {
        if (m_expandable) {
            PutCodePos(136, m_pos);
            // WritePattern reads the shared list, so the mode's saved loci are put back first.
            gItemActions.Loci = m_patternLoci;
            WritePattern('M', m_format, m_symbolPos, true);
            if (m_type)
                WriteType(*m_type);
            else
                WriteType(InCorrType(base::CurPos));
        } else {
            PutCodePos(redefinition ? 240 : 239, m_pos);
            gItemActions.Loci = m_patternLoci;
            WritePattern('M', m_format, m_symbolPos, true);
            if (m_type) {
                PutCode(211);
                WriteType(*m_type);
            }
        }
    } else if (kind == itDefPred && m_attribute) {
        // The attribute's opening record was written with its symbol; this second one closes it
        // with the optional type and the "U" pattern, which carries the subject locus.
        PutCodePos(redefinition ? 168 : 172, m_pos);
        if (m_type) {
            PutCode(211);
            WriteType(*m_type);
        }
        OutFile.PutSymbolPos('U', m_format, m_symbolPos);
        OutFile.PutSymbol('A', m_subject.VarNr);
        OutFile.PutChar(';');
    }
    if (m_definiens == 32 && !redefinition && !m_expandable)
        SemanticError(kNoDefiniensError);
    WriteDefiniens();
    // The correctness conditions the definition owes.
    uint32_t owed = 0;
    // For a new functor by "means", existence and uniqueness give 16 + 32 = 48; guarded cases add
    // consistency, 8, for 56. A redefinition with a type owes compatibility and coherence, 4 + 2 =
    // 6, whatever its definiens. A new predicate or attribute owes nothing unless it has cases.
    if (redefinition) {
        owed |= Bit(kCompatibility);
        if (m_type)
            owed |= Bit(kCoherence);
    } else if (kind == itDefFunc) {
        if (m_definiens == 109)
            owed |= Bit(kExistence) | Bit(kUniqueness);
        else if (m_definiens == 101)
            owed |= Bit(kCoherence);
    } else if (kind == itDefMode && !m_expandable) {
        owed |= Bit(kExistence);
    }
    if (!m_cases.empty())
        owed |= Bit(kConsistency);
    gItemActions.OwedConditions = owed;
    gItemActions.Redefinition = false;
    gExprState.Item.ItAllowed = false;
}

// ---------------------------------------------------------------------------------------------
// Schemes.

void QovItemObj::StartSchemeHead() {
    StartPrivateKindBase('F');
    StartPrivateKindBase('P');
    const int32_t ident = CurWord.Kind == TokenKind::Identifier ? CurWord.Nr : 0;
    // Pushed even when the name is not an identifier, with 0, so that the scheme still takes up
    // its number. The number is the list's new size: the third scheme gets 3.
    gItemActions.Schemes.push_back(ident);
    PutCodePos(228, m_pos);
    OutFile.PutSymbol('S', static_cast<int32_t>(gItemActions.Schemes.size()));
    OutFile.PutInt(ident);
    OutFile.PutPos(base::CurPos);
}

void QovItemObj::ProcessSchemeParameter() {
    if (CurWord.Kind == TokenKind::Identifier)
        m_parameters.push_back(CurWord.Nr);
}

// The word that ends the argument types tells the two sorts of parameter apart: ")" means
// functors, and any other word means predicates. It holds for all parameters of the segment.
void QovItemObj::FinishSchemeArgumentTypes() {
    m_schemeFunctor = CurWord.Kind == TokenKind::syRightParent;
}

void QovItemObj::FinishResultType() {
    m_type = std::move(gExprState.CurType);
}

void QovItemObj::FinishSchemeSegment() {
    // One record per parameter: its symbol and number, the argument types, for a functor 211
    // and the result type.
    const auto argc = static_cast<int32_t>(m_argTypes.size());
    // The types are shared by the whole segment and written again for each parameter, so they may
    // be released only after the loop. Each parameter is registered first, because its record
    // needs the number that registration gives it.
    for (int32_t ident : m_parameters) {
        if (m_schemeFunctor) {
            RegisterPrivateFunctor('F', ident, argc);
            OutFile.PutSymbol('F', gIdents.Functors.back().Nr);
        } else {
            RegisterPrivatePredicate('P', ident, argc);
            OutFile.PutSymbol('P', gIdents.Predicates.back().Nr);
        }
        WriteTypeList(m_argTypes);
        if (m_schemeFunctor) {
            PutCode(211);
            // The cast gives both branches one reference type, so no expression is copied. The
            // temporary lives until the end of the statement, long enough to be written.
            WriteType(m_type ? *m_type : static_cast<const Expression&>(InCorrType(base::CurPos)));
        }
    }
    // The lists collect across hooks, so without clearing them the next segment would write these
    // parameters and types again.
    m_parameters.clear();
    m_argTypes.clear();
    m_type.reset();
}

void QovItemObj::FinishSchemeConclusion() {
    PutCode(229);
    if (gExprState.CurFormula)
        WriteFormula(*gExprState.CurFormula);
    else
        WriteFormula(InCorrFormula(base::CurPos));
    // Dropped after writing, so that a later hook that finds a formula knows it is a new one.
    gExprState.CurFormula.reset();
}

void QovItemObj::FinishSchemePremises() {
    OutFile.PutChar(';');
}

// ---------------------------------------------------------------------------------------------
// Clusters.

void QovItemObj::StartClusterAttributes() {
    if (kind != itCluster)
        return;
    // Only the first call may guess the kind. Once attributes were read or an arrow was passed,
    // the kind is settled and a later call must not change it.
    if (m_clusterKind == 0 && m_antecedent.empty() && m_consequent.empty()) {
        const TokenKind ahead = CurWord.Kind;
        // An attribute, "non" or an arrow begins an attribute list, so the cluster counts as
        // existential until an arrow proves it conditional. Anything else is taken as the start of
        // a functorial cluster's term.
        m_clusterKind =
            (ahead == TokenKind::AttributeSymbol || ahead == TokenKind::syNon ||
             ahead == TokenKind::syArrow)
                ? 0
                : 2;
    }
}

void QovItemObj::ProcessClusterAttribute() {
    m_consequent.push_back(CurrentAttribute());
}

// Attributes are always collected in the consequent; the arrow shows that those read so far were
// the antecedent. For a, b, arrow, c, the antecedent ends as a and b, and the consequent as c.
void QovItemObj::ProcessClusterArrow() {
    m_clusterKind = 1;
    m_antecedent = std::move(m_consequent);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
    // attributes after the arrow are added.
    m_consequent.clear();
}

void QovItemObj::FinishClusterTerm() {
    m_clusterKind = 2;
    m_subjectTerm = std::move(gExprState.CurTerm);
}

// Chooses the record by the final kind, as only the end of the item settles it. Kind 0 leaves
// existence owed, the others coherence.
void QovItemObj::FinishCluster() {
    ExprPtr type = std::move(gExprState.CurType);
    switch (m_clusterKind) {
        case 0:
            PutCodePos(171, m_pos);
            WriteAttributes(m_consequent);
            WriteType(type ? *type : static_cast<const Expression&>(InCorrType(base::CurPos)));
            gItemActions.OwedConditions = Bit(kExistence);
            break;
        case 1:
            PutCodePos(173, m_pos);
            WriteAttributes(m_antecedent);
            WriteAttributes(m_consequent);
            WriteType(type ? *type : static_cast<const Expression&>(InCorrType(base::CurPos)));
            gItemActions.OwedConditions = Bit(kCoherence);
            break;
        default:
            PutCodePos(102, m_pos);
            if (m_subjectTerm)
                WriteTerm(*m_subjectTerm);
            else
                WriteTerm(InCorrTerm(base::CurPos));
            WriteAttributes(m_consequent);
            // Here the type is optional, so "." announces it and no incorrect type is written when
            // it is absent. The other two kinds must have one.
            if (type) {
                OutFile.PutChar('.');
                WriteType(*type);
            }
            gItemActions.OwedConditions = Bit(kCoherence);
            break;
    }
    gItemActions.OwedCheckPending = true;
    gItemActions.CorrectnessRead = false;
}

// ---------------------------------------------------------------------------------------------
// Structures.

void QovItemObj::FinishStructureAncestor() {
    ExprPtr type = std::move(gExprState.CurType);
    PutCode(229);
    WriteType(type ? *type : static_cast<const Expression&>(InCorrType(base::CurPos)));
}

void QovItemObj::StartStructurePattern() {
    gItemActions.Loci.clear();
    m_symbol = CurWord.Kind == TokenKind::StructureSymbol ? CurWord.Nr : 0;
    m_symbolPos = base::CurPos;
    // The "J" format has one argument whatever the structure's loci, so it can be collected before
    // they are read; the "L" format has to wait for FinishStructurePattern.
    m_forgetFormat = Synchronised ? Formats().CollectPrefixFormat('J', m_symbol, 1) : 0;
}

void QovItemObj::FinishStructurePattern() {
    m_structLoci = static_cast<int32_t>(gItemActions.Loci.size());
    m_format = Synchronised
                   ? Formats().CollectPrefixFormat('L', m_symbol, Count8(gItemActions.Loci.size()))
                   : 0;
    WritePattern('L', m_format, m_symbolPos, true);
    // The selectors read from now on may stand alone in the field types.
    ItemContext& item = gExprState.Item;
    item.InStructDef = true;
    item.StructSelectors.clear();
    item.FieldBase = gIdents.VarCount();
    m_segmentSelectors = 0;
}

void QovItemObj::ProcessFieldSelector() {
    if (CurWord.Kind != TokenKind::SelectorSymbol)
        return;
    // Each selector has one argument, the structure itself. The segment counter tells
    // FinishFieldSegment how many entries at the end of the list share the type that follows.
    const int32_t format = Synchronised ? Formats().CollectPrefixFormat('U', CurWord.Nr, 1) : 0;
    m_selectors.push_back({format, base::CurPos});
    ++m_segmentSelectors;
}

// Called after the type of the segment is read. Its selectors become usable only now, so a field's
// type can refer to fields of earlier segments but not to those of its own.
void QovItemObj::FinishFieldSegment() {
    OutFile.PutSymbol('Q', static_cast<int32_t>(m_segmentSelectors));
    for (size_t i = 0; i < m_segmentSelectors; ++i)
        OutFile.PutSymbol('I', 0);
    WriteType(m_type ? *m_type : static_cast<const Expression&>(InCorrType(base::CurPos)));
    m_type.reset();
    // The segment's selectors are fields the later types may use.
    for (size_t i = m_selectors.size() - m_segmentSelectors; i < m_selectors.size(); ++i)
        gExprState.Item.StructSelectors.push_back(m_selectors[i].Format);
    m_segmentSelectors = 0;
}

// The "G" format takes one argument per field, so it can be collected only when all segments are
// read.
void QovItemObj::FinishFields() {
    m_aggregateFormat =
        Synchronised ? Formats().CollectPrefixFormat('G', m_symbol, Count8(m_selectors.size())) : 0;
}

void QovItemObj::FinishStructure() {
    OutFile.PutSymbolPos('G', m_aggregateFormat, m_symbolPos);
    OutFile.PutSymbolPos('J', m_forgetFormat, m_symbolPos);
    for (const Selector& sel : m_selectors) {
        OutFile.PutSymbolPos('U', sel.Format, sel.Pos);
        // The structure itself is the locus after its parameters: with 2 loci in the pattern,
        // every selector applies to locus 3.
        OutFile.PutSymbol('A', m_structLoci + 1);
        OutFile.PutChar(';');
    }
    ItemContext& item = gExprState.Item;
    // Ends the permission for selectors to stand alone, which would otherwise carry over into the
    // items after the structure.
    item.InStructDef = false;
    item.StructSelectors.clear();
}

// ---------------------------------------------------------------------------------------------
// Identifications.

void QovItemObj::StartIdentifyPatterns() {
    gItemActions.Loci.clear();
    PutCodePos(107, base::CurPos);
}

void QovItemObj::FinishFirstIdentifyPattern() {
    CompleteFunctorPatterns(1);
}

void QovItemObj::FinishIdentifyPatterns() {
    CompleteFunctorPatterns(2);
}

// Serves both sides of an equation, as ProcessLociEqualityRight calls it too, so the list
// alternates left and right. An unknown variable is kept with number 0, because leaving it out
// would shift the pairs after it.
void QovItemObj::StartLociEquality() {
    if (CurWord.Kind != TokenKind::Identifier)
        return;
    const VarRef ref = LookupVariable(CurWord.Nr, base::CurPos);
    m_equalities.push_back({ref.Kind == 'X' ? 0 : ref.Nr, base::CurPos});
}

void QovItemObj::ProcessLociEqualityRight() {
    StartLociEquality();
}

void QovItemObj::FinishIdentify() {
    // Repeats the call of FinishIdentifyPatterns for an item that ended before that hook ran;
    // otherwise it adds nothing. The patterns must come before the loci of the equations.
    CompleteFunctorPatterns(2);
    // An equation cut short by a syntax error names one locus only: it is dropped, so that
    // the loci still come in pairs.
    if (m_equalities.size() % 2 != 0)
        m_equalities.pop_back();
    for (const PatternLocus& l : m_equalities) {
        OutFile.PutSymbol('A', l.VarNr);
        OutFile.PutPos(l.Pos);
    }
    OutFile.PutChar(';');
    gItemActions.OwedConditions = Bit(kCompatibility);
    gItemActions.OwedCheckPending = true;
    gItemActions.CorrectnessRead = false;
}

void QovItemObj::StartLetAssumption() {
    m_letAssumes = true;
    PutCodePos(202, base::CurPos);
}

}  // namespace checker::parser
