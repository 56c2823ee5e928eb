// The expression actions: the hooks that build the expression trees while the parser reads an
// expression, the priority resolution of infix chains, and the end of an expression.
#include "checker/parser/expression_actions.h"

#include <algorithm>

#include "checker/base/constructor_kinds.h"
#include "checker/base/exit_handler.h"
#include "checker/base/formats.h"
#include "checker/parser/identifier_tables.h"
#include "checker/parser/syntax_errors.h"
#include "checker/parser/reserved_variables.h"
#include "checker/parser/scanner.h"

namespace checker::parser {

// Builds expression trees step by step while the parser reads. Results travel through gExprState:
// finished terms, types and formulas wait in CurTerm, CurType and CurFormula until a later hook
// takes them, and arguments gather on TermStack. A ComExpressionObj opens and closes one whole
// expression, while ComSubexpObj objects remember the stack height at their start and take their
// arguments from there upward. A Start hook must run before its Finish hook, which reads what it
// stored. Errors in the input are reported and leave an incorrect node or format 0, so that
// parsing can go on.
ExpressionState gExprState;

namespace {

constexpr int kFreeVarInScopeError = 140;
constexpr int kNoPredFormatError = 153;
constexpr int kSelectorNotInStructError = 154;
constexpr int kIsAfterSeveralTermsError = 157;
constexpr int kVariableRedeclaredError = 161;
constexpr int kNoAttrFormatError = 175;
constexpr int kNoAggregateFormatError = 176;
constexpr int kPlaceholderError = 181;
constexpr int kNoSelectorFormatError = 182;
constexpr int kNoForgetFormatError = 184;
constexpr int kNoStructFormatError = 185;
constexpr int kNoModeFormatError = 151;
constexpr int kNoBracketFormatError = 152;
constexpr int kNoThesisError = 65;
constexpr int kItNotAllowedError = 251;
constexpr int kSelectorOutsideError = 329;
constexpr int kBadConnectiveError = 2124;

/// Errors of an infix chain whose functor has no format for its argument counts.
constexpr int kNoInfixFormatError = 165;      ///< a single functor
constexpr int kNoFirstInfixFormatError = 166; ///< the first of several, at it
constexpr int kNoLastInfixFormatError = 167;  ///< the last of several, at it
constexpr int kNoInnerInfixFormatError = 168; ///< one in between, at it; 169 at the last one
constexpr int kNoInnerInfixLastError = 169;

TokenKind CurKind() {
    return CurWord.Kind;
}

// Clamps instead of letting the conversion wrap: 300 arguments count as 255, where a plain cast
// would give 44 and might match the format of a shorter argument list.
uint8_t Count8(int32_t n) {
    return static_cast<uint8_t>(std::clamp(n, 0, 255));
}

base::FormatsList& Formats() {
    base::InternalAssert(2125, base::GlobalFormats != nullptr);
    return *base::GlobalFormats;
}

/// Takes the current tree of a sort, or an incorrect one when none was built.
template <class Incorrect>
ExprPtr TakeOr(ExprPtr& slot) {
    // Moving the tree out leaves the slot null, so a tree has one owner, and a second take without
    // a new tree in between yields an incorrect expression at the current position.
    if (slot)
        return std::move(slot);
    return std::make_unique<Incorrect>(base::CurPos);
}

ExprPtr TakeTerm() {
    return TakeOr<InCorrTerm>(gExprState.CurTerm);
}

ExprPtr TakeType() {
    return TakeOr<InCorrType>(gExprState.CurType);
}

ExprPtr TakeFormula() {
    return TakeOr<InCorrFormula>(gExprState.CurFormula);
}

/// The newest visible variable of the identifier, whether usable or not.
bool IsVisibleVariable(int32_t ident) {
    for (const VarEntry& v : gIdents.Variables)
        if (v.Ident == ident)
            return true;
    return false;
}

/// The free-variable step for a reservation's variable that resolved to 'X'; a declared one
/// must have a number (error 138).
void RegisterResolvedFreeVariable(VarRef& ref, int32_t ident, base::Position pos) {
    if (ref.Kind == 'X')
        ref.Nr = RegisterFreeVariable(ident, pos);
    else
        CheckResolvedVariable(ref, pos);
}

}  // namespace

void PushTerm(ExprPtr term) {
    // The limit is tested before the push, so the stack holds at most kTermStackSize terms.
    if (TermStackTop() >= kTermStackSize)
        base::OverflowError(kTermStackOverflow);
    gExprState.TermStack.push_back(std::move(term));
}

// Takes the terms from index `from` to the top, in the order they were written. With 5 terms on
// the stack and from = 3, the terms at 3 and 4 are returned and 3 remain. A start beyond the top
// gives an empty list.
ExprList PopTermArguments(int32_t from) {
    from = std::clamp(from, 0, TermStackTop());
    ExprList args;
    for (int32_t i = from; i < TermStackTop(); ++i)
        args.push_back(std::move(gExprState.TermStack[static_cast<size_t>(i)]));
    // The moved-out slots are null by now and must go, or later counts by TermStackTop would
    // include them.
    gExprState.TermStack.resize(static_cast<size_t>(from));
    return args;
}

int32_t TermStackTop() {
    return static_cast<int32_t>(gExprState.TermStack.size());
}

// The item context outlives a single expression, so it is carried over the reset; the trees, the
// stack and the remaining fields return to their defaults.
void ResetExpressionState() {
    ItemContext item = std::move(gExprState.Item);
    gExprState = ExpressionState{};
    gExprState.Item = std::move(item);
}

// ---------------------------------------------------------------------------------------------
// The expression.

namespace {

/// The end of a whole type or term: with variables free in its scope it is reported and
/// replaced by an incorrect expression of the same sort; otherwise its bound variables get
/// their final numbers.
template <class Incorrect>
void CloseScopeOf(ExprPtr& tree) {
    if (ReportScopeVariables()) {
        tree = std::make_unique<Incorrect>(base::CurPos);
    } else if (tree) {
        BoundRenumbering r;
        tree->RenumberBoundVars(r);
    }
}

}  // namespace

// The initialisers save VarKind and BoundVarBase before the body overwrites them, and the
// destructor puts them back. Variables already visible lie below ExprBase and belong to the
// surroundings; those registered from here on belong to this expression.
ComExpressionObj::ComExpressionObj(ExpKind aKind)
    : ExpressionObj(aKind), m_savedVarKind(gIdents.VarKind), m_savedBoundBase(gIdents.BoundVarBase) {
    gReservedVars.Clear();
    gExprState.LastClosure.clear();
    gIdents.VarKind = 'B';
    gExprState.ExprBase = gIdents.VarCount();
    gIdents.BoundVarBase = gExprState.ExprBase;
    ResetLevels();
    gExprState.TermStack.clear();
}

// The expression is finished by destroying this object: the final tree stays in CurType, CurTerm
// or CurFormula for the caller to take, while the scope's variables and leftover stack terms are
// dropped.
ComExpressionObj::~ComExpressionObj() {
    // Levels of the free variables of the finished tree.
    auto mark = [](Expression* e) {
        if (e)
            e->MarkReservedVarLevels();
    };
    // Marking has to come before the closing step below, which may replace the tree by an
    // incorrect one or wrap it in new quantifiers.
    switch (kind) {
        case exType:
        case exResType:
            mark(gExprState.CurType.get());
            break;
        case exTerm:
            mark(gExprState.CurTerm.get());
            break;
        case exFormula:
            mark(gExprState.CurFormula.get());
            break;
    }
    switch (kind) {
        case exType:
            CloseScopeOf<InCorrType>(gExprState.CurType);
            break;
        case exTerm:
            CloseScopeOf<InCorrTerm>(gExprState.CurTerm);
            break;
        case exFormula:
            // For an "equals" definiens the free variables are reported and the formula is given
            // up; in the other case they are bound by universal quantifiers put around the
            // formula.
            if (gExprState.Item.EqualsDefiniens) {
                if (ReportScopeVariables())
                    gExprState.CurFormula = std::make_unique<InCorrFormula>(base::CurPos);
            } else {
                gExprState.CurFormula = QuantifyScopeVariables(TakeFormula());
            }
            break;
        case exResType:
            // A reserved type keeps its free variables: the reservation takes them over from
            // the reserved-variable table.
            break;
    }
    TruncateVariables(gExprState.ExprBase);
    gIdents.VarKind = m_savedVarKind;
    gIdents.BoundVarBase = m_savedBoundBase;
    gExprState.TermStack.clear();
}

void ComExpressionObj::CreateSubexpression() {
    MakeCurrentSubexpression(std::make_unique<ComSubexpObj>());
}

bool ReportScopeVariables() {
    bool any = false;
    // The loop does not stop at the first find, so each free variable in use gets its own error at
    // its own position. Entries with a use count of 0 do not count as free here.
    for (const ReservedVar& v : gReservedVars.Entries)
        if (v.UseCount > 0) {
            base::ReportError(v.Pos, kFreeVarInScopeError);
            any = true;
        }
    return any;
}

// Works in three passes: fetch the reserved types, number the variables so that a type's own
// variables come first, then wrap the formula from the inside out. Suppose x is entry 1 and its
// reserved type uses y, entry 2. Numbering x first visits y, so y gets number 1 and x number 2,
// the order is 2, 1, and the result reads: for y, for x, formula.
ExprPtr QuantifyScopeVariables(ExprPtr formula) {
    // Reservations first: they may bring further free variables, which are appended. Entry nr
    // of `types` holds the terms of the reserved type of variable nr.
    std::vector<ExprList> types(1);
    // Count is read anew in each round because ApplyReservation may append variables, whose
    // reserved types must be fetched as well. The list `types` grows in step, so index nr is valid
    // when it is written.
    for (int32_t nr = 1; nr <= gReservedVars.Count(); ++nr) {
        types.emplace_back();
        ReservedVar& v = gReservedVars.At(nr);
        if (v.UseCount <= 0)
            continue;
        int32_t resNr = 0;
        ExprList args;
        const base::Position pos = v.Pos;
        ApplyReservation(v.Ident, pos, resNr, args, [pos](VarRef& ref, int32_t ident) {
            RegisterResolvedFreeVariable(ref, ident, pos);
        });
        gReservedVars.At(nr).ResNr = resNr;  // the table may have grown
        types[static_cast<size_t>(nr)] = std::move(args);
    }
    // Numbering: a variable after the free variables of its reserved type.
    std::vector<int32_t> order;
    std::vector<char> state(static_cast<size_t>(gReservedVars.Count()) + 1, 0);
    auto number = [&](auto& self, int32_t nr) -> void {
        if (state[static_cast<size_t>(nr)] != 0)
            return;
        // The mark is set before the recursion, so a variable reached again through another type
        // is not numbered twice and a circle of types cannot recurse forever.
        state[static_cast<size_t>(nr)] = 1;
        for (const ExprPtr& a : types[static_cast<size_t>(nr)]) {
            const auto& s = static_cast<const SimpleTerm&>(*a);
            // A number of 0 comes from a free variable that could not be registered; it names no
            // table entry and must not be used as an index.
            if (s.Kind == 'X' && s.VarNr > 0)
                self(self, s.VarNr);
        }
        order.push_back(nr);
        gReservedVars.At(nr).VarNr = static_cast<int32_t>(order.size());
    };
    for (int32_t nr = 1; nr <= gReservedVars.Count(); ++nr)
        if (gReservedVars.At(nr).UseCount > 0)
            number(number, nr);
    const auto n = static_cast<int32_t>(order.size());
    BoundRenumbering r;
    // The formula is about to stand under n new quantifiers, so its renumbering is told that depth
    // beforehand.
    r.FinalDepth = n;
    formula->RenumberBoundVars(r);
    // Going backwards puts the last numbered variable innermost, so a variable is bound outside
    // those whose types mention it.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ReservedVar& v = gReservedVars.At(*it);
        ExprList args = std::move(types[static_cast<size_t>(*it)]);
        BoundRenumbering outer;
        for (ExprPtr& a : args)
            a->RenumberBoundVars(outer);
        // Insertion at the front leaves the list with the outermost variable first. The terms are
        // cloned here because the next statement moves the originals into the type node.
        gExprState.LastClosure.insert(gExprState.LastClosure.begin(),
                                      ClosedVariable{v.Ident, v.ResNr, CloneList(args), v.Pos});
        auto type = std::make_unique<ResDesNode>(v.ResNr, std::move(args), v.Ident, v.Pos);
        const base::Position pos = formula->Pos;
        formula = std::make_unique<QuantifiedFormula>(
            kKindUniv, std::vector<int32_t>{v.Ident}, std::move(type), std::move(formula), pos);
    }
    return formula;
}

// ---------------------------------------------------------------------------------------------
// The subexpression: terms.

ComSubexpObj::ComSubexpObj() : m_start(TermStackTop()) {}

ComSubexpObj::~ComSubexpObj() = default;

ExprPtr ComSubexpObj::PopOwnTerm() {
    if (OwnTerms() <= 0 && TermStackTop() <= 0)
        return std::make_unique<InCorrTerm>(base::CurPos);
    ExprPtr t = std::move(gExprState.TermStack.back());
    gExprState.TermStack.pop_back();
    return t;
}

void ComSubexpObj::ProcessSimpleTerm() {
    const base::Position pos = base::CurPos;
    const int32_t ident = CurWord.Nr;
    VarRef ref = LookupVariable(ident, pos);
    if (ref.Kind == 'X') {
        ref.Nr = RegisterFreeVariable(ident, pos);
        // Number 0 means that the registration failed; an incorrect term takes the place of the
        // variable.
        if (ref.Nr == 0) {
            gExprState.CurTerm = std::make_unique<InCorrTerm>(pos);
            return;
        }
    }
    gExprState.CurTerm = std::make_unique<SimpleTerm>(static_cast<uint8_t>(ref.Kind), ref.Nr, pos);
}

// The sample term stands before the declarations of its variables, so it is set aside here until
// they are known. The base counts this expression's variables visible at this point: with 7
// visible and ExprBase 5 it is 2.
void ComSubexpObj::StartFraenkelTerm() {
    m_fraenkelVarCount = gIdents.VarCount();
    m_sample = TakeTerm();
    m_segments.clear();
    m_fraenkelVars = 0;
    m_fraenkelBase = gIdents.VarCount() - gExprState.ExprBase;
}

void ComSubexpObj::StartPostqualifyingSegment() {
    m_segmentIdents.clear();
}

void ComSubexpObj::ProcessPostqualifiedVariable() {
    if (CurKind() != TokenKind::Identifier)
        return;
    // A redeclaration is reported but the identifier is still recorded, so that the segment keeps
    // its full number of variables.
    if (IsVisibleVariable(CurWord.Nr))
        base::ReportError(base::CurPos, kVariableRedeclaredError);
    m_segmentIdents.push_back(CurWord.Nr);
}

void ComSubexpObj::StartPostqualificationType() {
    m_segmentPos = base::CurPos;
}

void ComSubexpObj::FinishPostqualifyingSegment() {
    // The segment's variables are registered after their type has been read, so the type cannot
    // refer to them.
    m_segments.emplace_back(m_segmentIdents, TakeType());
    const int32_t from = gIdents.VarCount();
    for (int32_t ident : m_segmentIdents) {
        RegisterVariable(ident, base::CurPos);
        ++m_fraenkelVars;
        // A use of the identifier in the sample term was read as a free variable: it is this
        // variable.
        if (int32_t nr = gReservedVars.Find(ident)) {
            gReservedVars.At(nr).VarNr = gIdents.Variables.back().Nr;
            // Remembered so that FinishFraenkelTerm can undo the link when these variables go out
            // of scope.
            m_linked.push_back(nr);
        }
    }
    MakeVariablesUsable(from);
}

// The sample was read when the segments' variables did not exist yet. It is now told where they
// start and how many there are, so that its variable numbers agree with the scope in which the
// condition is read.
void ComSubexpObj::StartFraenkelSentence() {
    if (m_fraenkelVars > 0 && m_sample)
        m_sample->AdjustVariables({m_fraenkelBase, m_fraenkelVars});
}

void ComSubexpObj::FinishFraenkelTerm() {
    ExprPtr condition = TakeFormula();
    // The segments' variables end with the condition. The links to free-variable entries are then
    // set back to 0, since outside this term the same identifier does not mean the variable
    // declared in it.
    TruncateVariables(m_fraenkelVarCount);
    for (int32_t nr : m_linked)
        gReservedVars.At(nr).VarNr = 0;
    m_linked.clear();
    if (!m_sample)
        m_sample = std::make_unique<InCorrTerm>(base::CurPos);
    gExprState.CurTerm = std::make_unique<FraenkelTerm>(
        std::move(m_segments), std::move(m_sample), std::move(condition), base::CurPos);
    m_segments.clear();
}

// Symbol and position are stored because the current token will have moved past the arguments when
// the Finish hook runs. The other prefix terms do the same.
void ComSubexpObj::StartPrivateFunctorTerm() {
    m_funcNr = CurWord.Nr;
    m_funcPos = base::CurPos;
}

void ComSubexpObj::FinishPrivateFunctorTerm() {
    // The arguments are popped first because the lookup needs their number as well as the
    // identifier.
    ExprList args = PopTermArguments(m_start);
    const VarRef ref =
        LookupPrivateFunctor(m_funcNr, static_cast<int32_t>(args.size()), m_funcPos);
    gExprState.CurTerm = std::make_unique<FunctorTerm>(static_cast<uint8_t>(ref.Kind), ref.Nr,
                                                       std::move(args), m_funcPos);
}

// Square brackets and braces get the fixed codes 1 and 2, and RightBracketCode gives their closing
// partners the same codes, so a matching pair is looked up as 1, 1 or 2, 2. Another bracket symbol
// uses its own number.
void ComSubexpObj::StartCircumfixTerm() {
    switch (CurKind()) {
        case TokenKind::syLeftBracket:
            m_leftBracket = 1;
            break;
        case TokenKind::syLeftBrace:
            m_leftBracket = 2;
            break;
        default:
            m_leftBracket = CurWord.Nr;
            break;
    }
    m_funcPos = base::CurPos;
}

void ComSubexpObj::FinishCircumfixTerm() {
    ExprList args = PopTermArguments(m_start);
    int32_t format = 0;
    // The lookup and its error are left out when the parser is not synchronised; the node is then
    // built with format 0.
    if (Synchronised) {
        const int32_t right = RightBracketCode(CurKind(), CurWord.Nr);
        format = Formats().LookUpBracketFormat(m_leftBracket, right,
                                               Count8(static_cast<int32_t>(args.size())), 0, 0);
        if (format == 0)
            SemanticError(kNoBracketFormatError);
    }
    gExprState.CurTerm = std::make_unique<FunctorTerm>('K', format, std::move(args), base::CurPos);
}

void ComSubexpObj::StartAggregateTerm() {
    m_funcNr = CurWord.Nr;
    m_funcPos = base::CurPos;
}

void ComSubexpObj::FinishAggregateTerm() {
    ExprList args = PopTermArguments(m_start);
    const int32_t format =
        Formats().LookUpPrefixFormat('G', m_funcNr, Count8(static_cast<int32_t>(args.size())));
    // Format 0 is reported, yet the node is still built with it, so the surrounding expression
    // receives a tree and keeps its arguments.
    if (format == 0)
        base::ErrorAtCurPos(kNoAggregateFormatError);
    gExprState.CurTerm = std::make_unique<FunctorTerm>('G', format, std::move(args), m_funcPos);
}

void ComSubexpObj::StartSelectorTerm() {
    m_funcNr = CurWord.Nr;
    m_funcPos = base::CurPos;
    // Decided by looking one token ahead, because by the time of the Finish hook the word "of" has
    // been read past.
    m_selectorOf = AheadWord.Kind == TokenKind::syOf;
}

void ComSubexpObj::FinishSelectorTerm() {
    const int32_t format = Formats().LookUpPrefixFormat('U', m_funcNr, 1);
    if (format == 0)
        base::ErrorAtCurPos(kNoSelectorFormatError);
    if (m_selectorOf) {
        gExprState.CurTerm = std::make_unique<SelectorTerm>(format, TakeTerm(), m_funcPos);
        return;
    }
    const ItemContext& item = gExprState.Item;
    if (!item.InStructDef) {
        base::ErrorAtCurPos(kSelectorOutsideError);
        gExprState.CurTerm = std::make_unique<InCorrTerm>(m_funcPos);
        return;
    }
    // Without "of" the selector refers to a field of the structure being defined, found by its
    // place in the list. The third selector with FieldBase 2 gives the simple term 'C' with number
    // 3 + 2 = 5. Format 0 is refused even if the list holds a 0.
    const auto found = std::find(item.StructSelectors.begin(), item.StructSelectors.end(), format);
    int32_t place = 0;
    if (found == item.StructSelectors.end() || format == 0)
        base::ErrorAtCurPos(kSelectorNotInStructError);
    else
        place = static_cast<int32_t>(found - item.StructSelectors.begin()) + 1;
    gExprState.CurTerm = std::make_unique<SimpleTerm>('C', place + item.FieldBase, m_funcPos);
}

void ComSubexpObj::StartSubAggregateTerm() {
    m_funcNr = CurWord.Nr;
    m_funcPos = base::CurPos;
}

void ComSubexpObj::FinishSubAggregateTerm() {
    int32_t format = 0;
    if (Synchronised) {
        format = Formats().LookUpPrefixFormat('J', m_funcNr, 1);
        if (format == 0)
            base::ErrorAtCurPos(kNoForgetFormatError);
    }
    gExprState.CurTerm = std::make_unique<SubAggrTerm>(format, TakeTerm(), m_funcPos);
}

void ComSubexpObj::ProcessNumeral() {
    gExprState.CurTerm = std::make_unique<NumeralTerm>(CurWord.Nr, base::CurPos);
}

void ComSubexpObj::ProcessItTerm() {
    if (gExprState.Item.ItAllowed) {
        gExprState.CurTerm = std::make_unique<ItTerm>(base::CurPos);
        return;
    }
    base::ErrorAtCurPos(kItNotAllowedError);
    gExprState.CurTerm = std::make_unique<InCorrTerm>(base::CurPos);
}

void ComSubexpObj::ProcessPlaceholder() {
    const ItemContext& item = gExprState.Item;
    const int32_t n = CurWord.Nr;
    // Placeholders count from 1: with LociCount 2, placeholder 2 is accepted, while 0 or 3 gives
    // error 181, as does a placeholder used while the loci are not open.
    if (item.LociOpen && n >= 1 && n <= item.LociCount) {
        gExprState.CurTerm = std::make_unique<SimpleTerm>('A', n, base::CurPos);
        return;
    }
    base::ErrorAtCurPos(kPlaceholderError);
    gExprState.CurTerm = std::make_unique<InCorrTerm>(base::CurPos);
}

void ComSubexpObj::StartQualifiedTerm() {
    m_quaPos = base::CurPos;
}

// The qualified term takes the stack place of the plain one, so the number of gathered arguments
// does not change.
void ComSubexpObj::FinishQualifiedTerm() {
    ExprPtr term = PopOwnTerm();
    PushTerm(std::make_unique<QualifiedTerm>(kKindQua, std::move(term), TakeType(), m_quaPos));
}

void ComSubexpObj::FinishArgument() {
    PushTerm(TakeTerm());
}

void ComSubexpObj::FinishTerm() {
    // A term still on this subexpression's part of the stack, such as one pushed by
    // FinishQualifiedTerm, is the result; otherwise it is the one waiting in CurTerm.
    gExprState.CurTerm = OwnTerms() > 0 ? PopOwnTerm() : TakeTerm();
}

// ---------------------------------------------------------------------------------------------
// Infix chains.

void ComSubexpObj::StartInfixTerm() {
    m_infix.clear();
    // The terms already gathered are the left arguments of the first functor; an infix chain may
    // begin with none.
    m_group0 = std::max(OwnTerms(), 0);
}

void ComSubexpObj::ProcessInfixFunctor() {
    int32_t n = static_cast<int32_t>(m_infix.size());
    // The increased n serves the limit check alone; the list itself grows by the push below.
    base::IncIndexChecked(n, base::ArgListIndex);
    Infix f;
    f.Symbol = CurWord.Nr;
    f.Pos = base::CurPos;
    // The right arguments will be pushed from this height on, and FinishInfixRightArguments later
    // measures the group against it.
    f.GroupStart = TermStackTop();
    m_infix.push_back(f);
}

void ComSubexpObj::FinishInfixRightArguments() {
    if (m_infix.empty())
        return;
    Infix& f = m_infix.back();
    f.GroupSize = TermStackTop() - f.GroupStart;
}

// Turns the flat chain into a tree: first decide which neighbour owns each inner group, then find
// formats, then build from right to left. In a + b * c with "*" binding stronger, b belongs to
// "*", which is built first and becomes the one right argument of "+". In a * b + c, b belongs to
// "*", and "+" waits until a * b is ready.
void ComSubexpObj::FinishInfixTerm() {
    const auto n = static_cast<int32_t>(m_infix.size());
    if (n == 0)
        return;
    // Functor i (0-based) and group i + 1 follow each other; owns[i] (0 <= i < n - 1) tells
    // whether the group between functors i and i + 1 belongs to functor i (the left one).
    // A functor symbol without a priority ends the run with run-time error 217, as the lookup
    // of an absent priority does; so does a formats file without any.
    if (!base::SymbolPriorities)
        base::RunError(217);
    for (Infix& f : m_infix)
        f.Priority = base::SymbolPriorities->Value('O', f.Symbol);
    std::vector<bool> ownsLeft(static_cast<size_t>(std::max(n - 1, 0)));
    // A group goes to the right functor just when that one has the strictly higher priority, so
    // equal priorities associate to the left.
    for (int32_t i = 0; i + 1 < n; ++i)
        ownsLeft[static_cast<size_t>(i)] = !(m_infix[i].Priority < m_infix[i + 1].Priority);
    // If the left neighbour owns the group between, functor i sees that neighbour's whole term as
    // a single left argument; otherwise it takes the group's terms itself. The right count below
    // mirrors this.
    auto leftCount = [&](int32_t i) {
        if (i == 0)
            return m_group0;
        return ownsLeft[static_cast<size_t>(i - 1)] ? 1 : m_infix[i - 1].GroupSize;
    };
    auto rightCount = [&](int32_t i) {
        if (i == n - 1)
            return m_infix[i].GroupSize;
        return ownsLeft[static_cast<size_t>(i)] ? m_infix[i].GroupSize : 1;
    };
    auto lookUp = [&](int32_t i) {
        return Formats().LookUpFuncFormat(m_infix[i].Symbol, Count8(leftCount(i)),
                                          Count8(rightCount(i)));
    };
    // Formats: a functor without one for its counts tries the association on its left side,
    // then on its right side, flipped; a flip stays when the functor then has a format and its
    // left neighbour keeps one.
    for (int32_t i = 0; i < n; ++i) {
        m_infix[i].Format = lookUp(i);
        if (m_infix[i].Format != 0)
            continue;
        if (n == 1) {
            base::ReportError(m_infix[i].Pos, kNoInfixFormatError);
            continue;
        }
        // Index i - 1 is the boundary on the functor's left and i the one on its right; the end
        // functors have one of them. A flip that does not help is undone before the next is tried.
        for (int32_t side : {i - 1, i}) {
            if (side < 0 || side >= n - 1)
                continue;
            ownsLeft[static_cast<size_t>(side)] = !ownsLeft[static_cast<size_t>(side)];
            const int32_t format = lookUp(i);
            // A flip on the left side changes the right count of functor i - 1, so its format must
            // still exist and is stored anew. The right neighbour needs no test here, because the
            // loop looks it up later with the changed ownership.
            if (format != 0 && (i == 0 || lookUp(i - 1) != 0)) {
                m_infix[i].Format = format;
                if (i > 0)
                    m_infix[i - 1].Format = lookUp(i - 1);
                break;
            }
            ownsLeft[static_cast<size_t>(side)] = !ownsLeft[static_cast<size_t>(side)];
        }
        if (m_infix[i].Format != 0)
            continue;
        if (i == 0) {
            base::ReportError(m_infix[i].Pos, kNoFirstInfixFormatError);
        } else if (i == n - 1) {
            base::ReportError(m_infix[i].Pos, kNoLastInfixFormatError);
        } else {
            base::ReportError(m_infix[i].Pos, kNoInnerInfixFormatError);
            base::ReportError(m_infix[n - 1].Pos, kNoInnerInfixLastError);
        }
    }
    // Building, from the last functor back to the second. A functor whose left group is its
    // own is built at once from its groups; otherwise it waits with its right arguments until
    // the term on its left is built.
    struct Pending {
        int32_t Functor;
        ExprList Args;
    };
    std::vector<Pending> pending;
    auto build = [&](int32_t i, ExprList args) {
        return std::make_unique<FunctorTerm>('K', m_infix[i].Format, std::move(args),
                                             m_infix[i].Pos);
    };
    // The last pending functor is the one nearest to the finished node, so it takes the node
    // first, as its left argument, and the result is passed on to the next. With `all` unset this
    // stops at a functor that binds no stronger than the one on the left.
    auto closePending = [&](ExprPtr node, int32_t abovePriority, bool all) {
        while (!pending.empty() &&
               (all || m_infix[pending.back().Functor].Priority > abovePriority)) {
            Pending p = std::move(pending.back());
            pending.pop_back();
            p.Args.insert(p.Args.begin(), std::move(node));
            node = build(p.Functor, std::move(p.Args));
        }
        return node;
    };
    for (int32_t i = n - 1; i >= 1; --i) {
        if (!ownsLeft[static_cast<size_t>(i - 1)]) {
            // Popping from the start of the previous group takes that group together with this
            // functor's right arguments, which lie directly above it.
            ExprPtr node = build(i, PopTermArguments(m_infix[i - 1].GroupStart));
            // With priorities 10, 30, 20, the middle functor is built here while the third waits.
            // Since 20 is above 10, the third absorbs the middle term before the first functor
            // receives it as its right argument.
            PushTerm(closePending(std::move(node), m_infix[i - 1].Priority, false));
        } else {
            // Just the right arguments are taken; the left argument is the term that closePending
            // puts in front later.
            pending.push_back({i, PopTermArguments(m_infix[i].GroupStart)});
        }
    }
    // The first functor takes everything left on this subexpression's part of the stack, and the
    // functors still waiting are then closed around it.
    ExprPtr node = build(0, PopTermArguments(m_start));
    gExprState.CurTerm = closePending(std::move(node), 0, true);
    m_infix.clear();
}

// ---------------------------------------------------------------------------------------------
// Types and adjectives.

void ComSubexpObj::StartType() {
    m_typePos = base::CurPos;
    m_attrs.clear();
}

void ComSubexpObj::StartRadixType() {
    m_symPos = base::CurPos;
    // The word "set" is treated as the mode symbol with number 1, so FinishType needs no case for
    // it.
    if (CurKind() == TokenKind::sySet) {
        m_symKind = 'M';
        m_symNr = 1;
    } else {
        m_symKind = static_cast<uint8_t>(CurKind());
        m_symNr = CurWord.Nr;
    }
}

ExprPtr ComSubexpObj::WithAttributes(ExprPtr type, base::Position pos) {
    if (m_attrs.empty())
        return type;
    // Moving the adjectives out hands them to the new node, so they cannot be attached to a second
    // type.
    return std::make_unique<AttributedType>(std::move(type), std::move(m_attrs), pos);
}

void ComSubexpObj::FinishType() {
    ExprPtr radix;
    // After a left parenthesis the type inside has already been built and waits in CurType, so
    // just the adjectives in front are added.
    if (m_symKind == static_cast<uint8_t>(TokenKind::syLeftParent)) {
        radix = TakeType();
    } else if (m_symKind == 'G' || m_symKind == 'M') {
        ExprList args = PopTermArguments(m_start);
        // Structure types are looked up under 'L', since 'G' is the format letter that
        // FinishAggregateTerm uses; the type node itself keeps 'G'.
        const char formatKind = m_symKind == 'G' ? 'L' : 'M';
        const int32_t format = Formats().LookUpPrefixFormat(
            formatKind, m_symNr, Count8(static_cast<int32_t>(args.size())));
        if (format == 0) {
            if (m_symKind == 'G')
                SemanticError(kNoStructFormatError);
            else
                base::ErrorAtCurPos(kNoModeFormatError);
        }
        radix = std::make_unique<TypeExp>(m_symKind, format, std::move(args), m_symPos);
    } else {
        radix = std::make_unique<InCorrType>(m_symPos);
    }
    gExprState.CurType = WithAttributes(std::move(radix), m_typePos);
}

void ComSubexpObj::StartAttributes() {
    m_attrs.clear();
}

int32_t RightBracketCode(TokenKind kind, int32_t nr) {
    switch (kind) {
        case TokenKind::syRightParent:
            return 3;
        case TokenKind::syRigthBracket:
            return 1;
        case TokenKind::syRightBrace:
            return 2;
        default:
            return nr;
    }
}

// Must be called while the current token is "non" or the attribute itself. With "non" the symbol
// is read from the token ahead, without advancing the scanner.
AttrNode CurrentAttribute() {
    const bool negated = CurKind() == TokenKind::syNon;
    const int32_t symbol = negated ? AheadWord.Nr : CurWord.Nr;
    const base::Position pos = negated ? AheadPos : base::CurPos;
    const int32_t format = Formats().LookUpPrefixFormat('V', symbol, 1);
    if (format == 0)
        base::ErrorAtCurPos(kNoAttrFormatError);
    return {format, pos, negated};
}

void ComSubexpObj::ProcessAttribute() {
    m_attrs.push_back(CurrentAttribute());
}

// ---------------------------------------------------------------------------------------------
// Formulas.

ExprPtr ComSubexpObj::Negated(ExprPtr formula) {
    if (!m_isNot)
        return formula;
    // The flag is used up here, so one negation cannot affect a second formula.
    m_isNot = false;
    // Negating a negation gives back its argument, so no double negation is built.
    if (auto* neg = dynamic_cast<NegativeFormula*>(formula.get()))
        return std::move(neg->Arg);
    const base::Position pos = formula->Pos;
    return std::make_unique<NegativeFormula>(std::move(formula), pos);
}

void ComSubexpObj::StartAtomicFormula() {
    m_predStart = TermStackTop();
    m_isNot = false;
}

void ComSubexpObj::FinishLeftArguments() {
    m_symPos = base::CurPos;
    switch (CurKind()) {
        case TokenKind::syEquality:
            m_symNr = 1;
            break;
        case TokenKind::PredicateSymbol:
            m_symNr = CurWord.Nr;
            break;
        case TokenKind::syIs:
            m_symNr = 0;
            if (TermStackTop() - m_predStart > 1) {
                base::ErrorAtCurPos(kIsAfterSeveralTermsError);
                // With the terms dropped the stack is back at m_predStart. The Finish hooks for
                // "is" formulas see that no term is left and build an incorrect formula instead of
                // taking a foreign term.
                PopTermArguments(m_predStart);
                InsertIncorrectFormula();
            }
            break;
        default:
            m_symNr = 0;
            break;
    }
    // Marks the border between left and right arguments: with m_predStart 2, m_leftEnd 4 and 5
    // terms at the end, the predicate has 2 left and 1 right argument.
    m_leftEnd = TermStackTop();
}

void ComSubexpObj::FinishPredicativeFormula() {
    const int32_t left = m_leftEnd - m_predStart;
    const int32_t right = TermStackTop() - m_leftEnd;
    const int32_t format = Formats().LookUpPredFormat(m_symNr, Count8(left), Count8(right));
    if (format == 0)
        base::ErrorAtCurPos(kNoPredFormatError);
    gExprState.CurFormula =
        std::make_unique<PredicateFormula>('R', format, PopTermArguments(m_predStart), m_symPos);
}

void ComSubexpObj::StartPrivPredFormula() {
    m_funcNr = CurWord.Nr;
    m_funcPos = base::CurPos;
    m_predStart = TermStackTop();
}

void ComSubexpObj::FinishPrivPredFormula() {
    ExprList args = PopTermArguments(m_predStart);
    const VarRef ref =
        LookupPrivatePredicate(m_funcNr, static_cast<int32_t>(args.size()), m_funcPos);
    gExprState.CurFormula = std::make_unique<PredicateFormula>(
        static_cast<uint8_t>(ref.Kind), ref.Nr, std::move(args), m_funcPos);
}

// The thesis has a meaning just inside a proof, so outside of one it gives error 65 and an
// incorrect formula.
void ComSubexpObj::ProcessThesis() {
    if (gExprState.Item.ProofCount > 0) {
        gExprState.CurFormula = std::make_unique<ThesisFormula>(base::CurPos);
        return;
    }
    base::ErrorAtCurPos(kNoThesisError);
    gExprState.CurFormula = std::make_unique<InCorrFormula>(base::CurPos);
}

void ComSubexpObj::ProcessContradiction() {
    gExprState.CurFormula = std::make_unique<NegativeFormula>(
        std::make_unique<VerumFormula>(base::CurPos), base::CurPos);
}

void ComSubexpObj::FinishNegatedFormula() {
    // Setting the flag lets Negated do the work, so a negated negation is simplified here too.
    m_isNot = true;
    gExprState.CurFormula = Negated(TakeFormula());
}

void ComSubexpObj::ProcessIsNot() {
    m_isNot = !m_isNot;
}

void ComSubexpObj::FinishQualifyingFormula() {
    ExprPtr type = WithAttributes(TakeType(), m_symPos);
    if (TermStackTop() <= m_predStart) {
        gExprState.CurFormula = std::make_unique<InCorrFormula>(m_symPos);
        return;
    }
    ExprPtr term = PopOwnTerm();
    gExprState.CurFormula =
        Negated(std::make_unique<QualifyingFormula>(std::move(term), std::move(type), m_symPos));
}

void ComSubexpObj::FinishAttributiveFormula() {
    if (TermStackTop() <= m_predStart) {
        gExprState.CurFormula = std::make_unique<InCorrFormula>(base::CurPos);
        return;
    }
    ExprPtr term = PopOwnTerm();
    gExprState.CurFormula = Negated(
        std::make_unique<AttributiveFormula>(std::move(term), std::move(m_attrs), base::CurPos));
    m_attrs.clear();
}

void ComSubexpObj::ProcessBinaryConnective() {
    m_connective = static_cast<uint8_t>(CurKind());
    m_connectivePos = base::CurPos;
    // The left side has to be taken now, because reading the right side puts its own result into
    // CurFormula.
    m_left = TakeFormula();
}

void ComSubexpObj::FinishBinaryFormula() {
    uint8_t code = 0;
    switch (static_cast<TokenKind>(m_connective)) {
        case TokenKind::syAmpersand:
            code = kKindConj;
            break;
        case TokenKind::syOr:
            code = kKindOr;
            break;
        case TokenKind::syIff:
            code = kKindIff;
            break;
        case TokenKind::syImplies:
            code = kKindImplies;
            break;
        default:
            base::InternalError(kBadConnectiveError);
    }
    ExprPtr left = m_left ? std::move(m_left) : std::make_unique<InCorrFormula>(m_connectivePos);
    gExprState.CurFormula =
        std::make_unique<BinaryFormula>(code, std::move(left), TakeFormula(), m_connectivePos);
}

void ComSubexpObj::FinishRestriction() {
    m_antecedent = TakeFormula();
}

void ComSubexpObj::StartExistentialFormula() {
    m_quantPos = base::CurPos;
    m_quant.clear();
    // An antecedent left from an earlier quantified formula would otherwise be attached to this
    // one by FinishUniversalFormula.
    m_antecedent.reset();
}

void ComSubexpObj::StartUniversalFormula() {
    StartExistentialFormula();
}

void ComSubexpObj::StartQualifiedSegment() {
    QuantNode* previous = m_quant.empty() ? nullptr : m_quant.back().get();
    // VarCount records the table index of the segment's first variable. The node is owned through
    // a pointer, so the link to the previous node stays valid when the list grows.
    m_quant.push_back(std::make_unique<QuantNode>(previous, gIdents.VarCount()));
}

void ComSubexpObj::ProcessQuantifiedVariable() {
    if (CurKind() != TokenKind::Identifier || m_quant.empty())
        return;
    RegisterVariable(CurWord.Nr, base::CurPos);
    m_quant.back()->Idents.push_back(CurWord.Nr);
}

void ComSubexpObj::FinishSegmentVariables() {
    // With the slot emptied, a type found by FinishQualifiedSegment must have been written for
    // this segment.
    gExprState.CurType.reset();
    if (!m_quant.empty())
        m_quant.back()->Type.reset();
}

void ComSubexpObj::FinishQualifiedSegment() {
    if (m_quant.empty())
        return;
    QuantNode& node = *m_quant.back();
    if (gExprState.CurType) {
        node.Type = std::move(gExprState.CurType);
        MakeVariablesUsable(node.VarCount);
        return;
    }
    // Without a type every variable takes its reserved type and becomes usable in turn, so that
    // the reserved type of a later one may use an earlier one.
    for (int32_t i = node.VarCount; i < gIdents.VarCount(); ++i) {
        VarEntry& v = gIdents.Variables[static_cast<size_t>(i)];
        const base::Position pos = v.Pos;
        int32_t resNr = 0;
        ExprList args;
        ApplyReservation(v.Ident, pos, resNr, args, [pos](VarRef& ref, int32_t ident) {
            RegisterResolvedFreeVariable(ref, ident, pos);
        });
        // The entry is fetched again instead of using v, because a reference into the table may
        // not survive a call that registers variables.
        VarEntry& again = gIdents.Variables[static_cast<size_t>(i)];
        again.ResNr = resNr;
        again.ResArgs = std::move(args);
        again.NotYetUsable = false;
    }
}

// Wraps the scope from the last segment to the first, so the first segment ends up outermost. A
// segment with a written type gives one quantifier for its variables together, one without gives a
// quantifier per variable: x, y becomes Q x, Q y, scope.
ExprPtr ComSubexpObj::Quantify(uint8_t kind, ExprPtr scope) {
    while (!m_quant.empty()) {
        std::unique_ptr<QuantNode> node = std::move(m_quant.back());
        m_quant.pop_back();
        if (node->Type) {
            scope = std::make_unique<QuantifiedFormula>(kind, node->Idents, std::move(node->Type),
                                                        std::move(scope), m_quantPos);
        } else {
            const auto n = static_cast<int32_t>(node->Idents.size());
            for (int32_t k = n - 1; k >= 0; --k) {
                // Variable k of the segment lies k places after the first: with VarCount 4, the
                // third variable, k = 2, is entry 6.
                const auto slot = static_cast<size_t>(node->VarCount + k);
                ExprPtr type;
                if (slot < gIdents.Variables.size()) {
                    const VarEntry& v = gIdents.Variables[slot];
                    type = std::make_unique<ResDesNode>(v.ResNr, CloneList(v.ResArgs), v.Ident,
                                                        v.Pos);
                } else {
                    type = std::make_unique<InCorrType>(m_quantPos);
                }
                scope = std::make_unique<QuantifiedFormula>(
                    kind, std::vector<int32_t>{node->Idents[static_cast<size_t>(k)]},
                    std::move(type), std::move(scope), m_quantPos);
            }
        }
        // The entries are removed after their reserved types have been cloned above, which also
        // makes the next outer segment the newest one again.
        TruncateVariables(node->VarCount);
    }
    return scope;
}

void ComSubexpObj::FinishExistentialFormula() {
    gExprState.CurFormula = Quantify(kKindEx, TakeFormula());
}

void ComSubexpObj::FinishUniversalFormula() {
    ExprPtr scope = TakeFormula();
    // A restriction becomes the left side of an implication inside the quantifiers: for x such
    // that A holds B is built as for x holds A implies B.
    if (m_antecedent) {
        const base::Position pos = m_antecedent->Pos;
        scope = std::make_unique<BinaryFormula>(kKindImplies, std::move(m_antecedent),
                                                std::move(scope), pos);
    }
    gExprState.CurFormula = Quantify(kKindUniv, std::move(scope));
}

void ComSubexpObj::InsertIncorrectTerm() {
    gExprState.CurTerm = std::make_unique<InCorrTerm>(base::CurPos);
}

void ComSubexpObj::InsertIncorrectPredicate() {
    // The arguments already gathered are discarded, so they cannot be taken for arguments of the
    // surrounding expression.
    PopTermArguments(m_start);
    gExprState.CurFormula = std::make_unique<InCorrFormula>(base::CurPos);
}

void ComSubexpObj::InsertIncorrectFormula() {
    gExprState.CurFormula = std::make_unique<InCorrFormula>(base::CurPos);
}

}  // namespace checker::parser
