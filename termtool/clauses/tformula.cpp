// Term-encoded formulas: constructors, the TSTP and TPTP parsers, the printer, free variables,
// closure, definitions and clause encoding. The parsers and every walk over formulas keep their
// state on explicit stacks, so deeply nested input cannot overflow the native stack.
#include "termtool/clauses/tformula.h"

#include <vector>

#include "termtool/clauses/clause.h"
#include "termtool/clauses/eqn_parse.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/pstack.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"
#include "termtool/lib/var_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

bool isQuantor(const Signature* sig, long f) {
    return f == sig->qex_code || f == sig->qall_code;
}

bool isLiteral(const Signature* sig, const TermCell* t) {
    return t->f_code > 0 && SigIsPredicate(sig, t->f_code);
}

/// A binary connective: its token, its symbol in the signature and its printed text.
struct BinaryOp {
    TokenType token;
    long Signature::*code;
    const char* text;
};

/// The binary connectives; a symbol's text is that of its first row.
constexpr BinaryOp kBinaryOpTable[] = {
    {TokBar, &Signature::or_code, "|"},
    {TokAmpersand, &Signature::and_code, "&"},
    {TokImplies, &Signature::impl_code, "=>"},
    {TokImpliedBy, &Signature::bimpl_code, "<="},
    {TokEquiv, &Signature::equiv_code, "<=>"},
    {TokXor, &Signature::xor_code, "<~>"},
    {TokNand, &Signature::nand_code, "~&"},
    {TokNor, &Signature::nor_code, "~|"},
};

constexpr TokenType binaryOpTokens() {
    TokenType tokens = NoToken;
    for (const BinaryOp& op : kBinaryOpTable) {
        tokens |= op.token;
    }
    return tokens;
}

constexpr TokenType kBinaryOps = binaryOpTokens();
static_assert(kBinaryOps == kTFormulaBinaryOps, "the header's operator tokens match the table");

/// The token bit of the table's first row: the rows follow the token bits from it on, so that
/// an operator token finds its row by its bit's position.
constexpr int kFirstBinaryOpBit = __builtin_ctzll(kBinaryOpTable[0].token);

constexpr bool binaryOpRowsFollowTheBits() {
    for (std::size_t i = 0; i < std::size(kBinaryOpTable); i++) {
        if (kBinaryOpTable[i].token != TokenType{1} << (kFirstBinaryOpBit + static_cast<int>(i))) {
            return false;
        }
    }
    return true;
}
static_assert(binaryOpRowsFollowTheBits(), "row i of the operator table is token bit first + i");

/// Symbol of a binary operator token (one of kBinaryOps): its row is found by the token's bit,
/// without a search of the table (every binary connective read asks for it).
long binaryOpCode(const Signature* sig, TokenType tok) {
    return sig->*kBinaryOpTable[__builtin_ctzll(tok) - kFirstBinaryOpBit].code;
}

const char* binaryOpText(const Signature* sig, long f) {
    for (const BinaryOp& op : kBinaryOpTable) {
        if (f == sig->*op.code) {
            return op.text;
        }
    }
    return "XXX";
}

/// The term encoding of a temporary literal, which is freed.
TFormula* encodeAndFree(Eqn* eqn) {
    TFormula* t = TFormulaLitAlloc(eqn);
    EqnFree(eqn);
    return t;
}

/// An atom of a formula: read as a literal and encoded; no literal record is made. The TSTP
/// syntax, the common one, is read inline.
[[gnu::always_inline]] inline TFormula* parseAtom(Scanner* in, TermBank* bank) {
    if (ScannerGetFormat(in) == TSTPFormat) {
        return eqn_parse::formulaAtom(in, bank);
    }
    return EqnFOFTBTermParse(in, bank);
}

/// parseAtom with the memo entry of a plain atom (the "~" of the atom, if any, already read),
/// for the short paths of the formulas of most statements. The general parser reads its atoms
/// without it: there its larger code would cost the parser's loop more than the memo saves.
[[gnu::always_inline]] inline eqn_parse::EncodedAtom parseUnsignedAtom(Scanner* in,
                                                                      TermBank* bank) {
    if (ScannerGetFormat(in) == TSTPFormat) {
        return eqn_parse::encodeFormulaAtom<false>(in, bank, true);
    }
    return eqn_parse::EncodedAtom{EqnFOFTBTermParse(in, bank), nullptr};
}

}  // namespace

TFormula* TFormulaUnsignedAtomParse(Scanner* in, TermBank* bank) {
    if (ScannerGetFormat(in) == TSTPFormat) {
        eqn_parse::prefetchNewAtomLiteralSlot(bank);
        return eqn_parse::encodeFormulaAtom<true>(in, bank, true).literal;
    }
    return EqnFOFTBTermParse(in, bank);
}

namespace {

/// Reads "!" or "?", "[", the variable list, "]" and ":"; appends the variables to `vars`
/// and returns the quantifier code.
long parseQuantorHead(Scanner* in, TermBank* bank, std::vector<TermCell*>& vars) {
    const Signature* sig = bank->sig;
    long quantor = TestInpTok(in, TokBang) ? sig->qall_code : sig->qex_code;
    NextToken(in);
    ParseQuantifiedVariables(in, bank, vars);
    return quantor;
}

/// A pending construction of the parsers.
enum class FrameKind {
    kNeg,     // apply $not to the next result
    kQuant,   // bind vars[first .. first+count) around the next result
    kParen,   // TPTP: a bracketed formula: ")" follows it
    kStart,   // TSTP: the first operand of a formula was not read yet
    kChain,   // TSTP: associative chain of `op` with `left` so far
    kBinary,  // TSTP: non-associative `op` with `left`
    kRight,   // TPTP: right-nested `op` with `left`
};

struct Frame {
    FrameKind kind;
    /// TSTP: the formula of this frame (kStart, then kChain or kBinary) is bracketed, and ")"
    /// follows it. One frame per bracket instead of a kParen frame below it: a bracket costs
    /// one push and pop.
    bool paren;
    long op;
    TokenType token;  // kChain: the token of `op`, which continues the chain
    TFormula* left;
    size_t first;
    size_t count;

    /// Leaves the fields unset: pushFrame writes every one, so a push does not clear the frame
    /// first.
    Frame() {}
};

/// Pushes a frame, its fields written in place: a frame built aside and copied would be stored
/// in 8-byte parts and read back in 16-byte parts, which stalls the processor on every push.
void pushFrame(std::vector<Frame>& stack,
               FrameKind kind,
               long op,
               TFormula* left,
               size_t first,
               size_t count,
               bool paren = false) {
    Frame& frame = stack.emplace_back();
    frame.kind = kind;
    frame.paren = paren;
    frame.op = op;
    frame.token = NoToken;
    frame.left = left;
    frame.first = first;
    frame.count = count;
}

/// Properties of a cell of `op` made by TFormulaFCodeAlloc or the parsers: shared, and at
/// predicate position when `op` is a predicate symbol.
[[gnu::always_inline]] inline TermProperties formulaCellProps(const Signature* sig, long op) {
    TermProperties props = TermShared;
    if (SigQueryProp(sig, op, SymPredicate)) {
        props |= TermPredicatePos;
    }
    return props;
}

/// The cell of `op` over `first` (arity 1) or over both (arity 2): connectives and quantifiers,
/// probed in the bank with the arguments in place. The parsers, which build such a cell for
/// nearly every formula, pass the arity the signature gives these symbols when it makes them
/// instead of looking it up: inlined there, it is a constant.
[[gnu::always_inline]] inline TFormula* connectiveCell(
    TermBank* bank, long op, long arity, TFormula* first, TFormula* second) {
    TermProperties props = formulaCellProps(bank->sig, op);
    TermCell* args[2] = {first, second};
    return TBTermTopInsertArgs(bank, op, arity, args, props);
}

/// connectiveCell of a parsed connective or quantifier, whose arity is known.
template <long arity>
[[gnu::always_inline]] inline TFormula* parsedCell(TermBank* bank,
                                                   long op,
                                                   TFormula* first,
                                                   TFormula* second) {
    static_assert(arity == 1 || arity == 2, "connectives and quantifiers take one or two");
    return connectiveCell(bank, op, arity, first, second);
}

/// $not of an atom's literal: its memo entry's when it has one, else made (and kept there).
[[gnu::always_inline]] inline TFormula* negatedAtom(TermBank* bank, eqn_parse::EncodedAtom atom) {
    if (atom.memo != nullptr && atom.memo->negation != nullptr) {
        return atom.memo->negation;
    }
    TFormula* negation = parsedCell<1>(bank, bank->sig->not_code, atom.literal, nullptr);
    if (atom.memo != nullptr) {
        atom.memo->negation = negation;
    }
    return negation;
}

/// Wraps `body` in the quantifiers of a kQuant frame (first variable outermost).
[[gnu::always_inline]] inline TFormula* applyQuant(TermBank* bank,
                                                   const Frame& f,
                                                   std::vector<TermCell*>& vars,
                                                   TFormula* body) {
    for (size_t i = f.first + f.count; i > f.first; i--) {
        body = parsedCell<2>(bank, f.op, vars[i - 1], body);
    }
    // Only drops the frame's variables: resize would also carry the code that grows the vector.
    vars.erase(vars.begin() + static_cast<std::ptrdiff_t>(f.first), vars.end());
    return body;
}

/// Ends the TSTP formula of the top frame; when it was bracketed, reads the ")".
void closeFormula(Scanner* in, std::vector<Frame>& stack) {
    bool paren = stack.back().paren;
    stack.pop_back();
    if (paren) {
        AcceptInpTok(in, TokCloseParen);
    }
}

/// With `more`, `left` becomes the left operand of the top frame and its operator token is
/// read: returns true, a right operand follows. Otherwise the top frame's formula ends
/// (closeFormula): returns false.
bool continueOrClose(Scanner* in, std::vector<Frame>& stack, bool more, TFormula* left) {
    if (!more) {
        closeFormula(in, stack);
        return false;
    }
    stack.back().left = left;
    NextToken(in);
    return true;
}

/// Reads the prefix operators and quantifiers of a unitary/elementary formula, pushing their
/// frames, up to an opening bracket (returns null, after pushing a bracketed kStart frame in
/// TSTP and a kParen frame in TPTP) or an atom (returns it, negated when "~" stands right
/// before it).
/// It runs for every unitary formula: inlined into both parsers, it costs no call.
template <bool tstp>
[[gnu::always_inline]] inline TFormula* parsePrefix(Scanner* in,
                                                    TermBank* bank,
                                                    std::vector<Frame>& stack,
                                                    std::vector<TermCell*>& vars) {
    bool negated = false;
    for (;;) {
        if (TestInpTok(in, TokTilde)) {
            NextToken(in);
            if (!TestInpTok(in, TokTilde | TokBang | TokQuestion | TokOpenParen)) {
                // "~ atom", the common negation: its $not cell is made right after the atom,
                // as a frame would make it, without the frame's push and reduction.
                negated = true;
                break;
            }
            pushFrame(stack, FrameKind::kNeg, 0, nullptr, 0, 0);
        } else if (TestInpTok(in, TokBang | TokQuestion)) {
            size_t first = vars.size();
            long quantor = parseQuantorHead(in, bank, vars);
            pushFrame(stack, FrameKind::kQuant, quantor, nullptr, first, vars.size() - first);
        } else if (TestInpTok(in, TokOpenParen)) {
            NextToken(in);
            if constexpr (tstp) {
                pushFrame(stack, FrameKind::kStart, 0, nullptr, 0, 0, true);
            } else {
                pushFrame(stack, FrameKind::kParen, 0, nullptr, 0, 0);
            }
            return nullptr;
        } else {
            break;
        }
    }
    TFormula* atom = parseAtom(in, bank);
    return negated ? parsedCell<1>(bank, bank->sig->not_code, atom, nullptr) : atom;
}

/// The variable of a list item that is one variable token (an upper-case or "_" identifier
/// not followed by "("), read as the term reader reads it; null, with nothing read, for any
/// other item, which the term reader reads. A quantifier list is nearly always such tokens,
/// and this spares each of them a run of the reader.
TermCell* quantifiedVariableToken(Scanner* in, TermBank* bank) {
    const Token* tok = AktToken(in);
    if (!TestTok(tok, TokIdent | TokIdentNum)) {
        return nullptr;
    }
    // The program runs in the "C" locale, where the upper-case letters are exactly A to Z.
    const char* text = DStrView(tok->literal);
    if (!((text[0] >= 'A' && text[0] <= 'Z') || text[0] == '_') ||
        TestTok(LookToken(in, 1), TokOpenParen)) {
        return nullptr;
    }
    TermCell* var = VarBankExtNameAssertAlloc(
        bank->vars, std::string_view(text, static_cast<std::size_t>(DStrLen(tok->literal))));
    NextToken(in);
    return var;
}

}  // namespace

void ParseQuantifiedVariables(Scanner* in, TermBank* bank, std::vector<TermCell*>& vars) {
    AcceptInpTok(in, TokOpenBracket);
    for (;;) {
        if (TermCell* var = quantifiedVariableToken(in, bank)) {
            vars.push_back(var);
            if (!TestInpTok(in, TokComma)) {
                break;
            }
            NextToken(in);
            continue;
        }
        // The item's position, kept before it is read, for the message about a non-variable.
        Token* tok = AktToken(in);
        DStr* source = tok->source;
        if (source) {
            DStrAddRef(source);
        }
        StreamType type = tok->stream_type;
        long line = tok->line;
        long column = tok->column;
        TermCell* var = TBTermParse(in, bank);
        if (!TermIsVar(var)) {
            Error(ErrStrPrintf("%s Variable expected, non-variable term found",
                               PosRep(type, source, line, column)),
                  kExitSyntaxError);
        }
        DStrFree(source);
        vars.push_back(var);
        if (!TestInpTok(in, TokComma)) {
            break;
        }
        NextToken(in);
    }
    AcceptInpTok(in, TokCloseBracket);
    AcceptInpTok(in, TokColon);
}

TFormula* TFormulaFCodeAlloc(TermBank* bank, long op, TFormula* first, TFormula* second) {
    int arity = SigFindArity(bank->sig, op);
    if (arity > 2) {
        return EqnSharedTop(bank, op, arity, first, second, formulaCellProps(bank->sig, op));
    }
    return connectiveCell(bank, op, arity, first, second);
}

TFormula* TFormulaLitAlloc(const Eqn* eqn) {
    return EqnTermsTBTermEncode(eqn->bank, eqn->lterm, eqn->rterm, EqnIsPositive(eqn), false);
}

TFormula* TFormulaPropConstantAlloc(TermBank* bank, bool positive) {
    return encodeAndFree(EqnAlloc(bank->true_term, bank->true_term, bank, positive));
}

TFormula* TFormulaQuantorAlloc(TermBank* bank, long quantor, TermCell* var, TFormula* body) {
    return TFormulaFCodeAlloc(bank, quantor, var, body);
}

namespace {

/// Work stacks of the parsers, kept between calls so that reading a formula allocates nothing
/// once they have grown (the parsers never run nested). Empty vectors are constant-initialised,
/// so the record needs no guard of a function-local static.
struct ParserStacks {
    std::vector<Frame> frames;
    std::vector<TermCell*> vars;
};

ParserStacks parser_stacks;

[[gnu::always_inline]] inline ParserStacks& parserStacks() {
    parser_stacks.frames.clear();
    parser_stacks.vars.clear();
    return parser_stacks;
}

}  // namespace

TFormula* TFormulaTSTPParseFrom(Scanner* in, TermBank* bank, bool paren, TFormula* first) {
    const Signature* sig = bank->sig;
    ParserStacks& stacks = parserStacks();
    std::vector<Frame>& stack = stacks.frames;
    std::vector<TermCell*>& vars = stacks.vars;
    // The frame of the whole formula is pushed only when an operator follows its first
    // operand: most formulas are one unitary formula (a quantifier, a bracket), which then
    // costs no frame.
    bool whole_pushed = false;
    if (paren) {
        pushFrame(stack, FrameKind::kStart, 0, nullptr, 0, 0, true);
    }
    TFormula* result = first;
    for (;;) {
        // Read one unitary formula (or open a bracket, which starts a nested formula).
        if (result == nullptr) {
            result = parsePrefix<true>(in, bank, stack, vars);
            if (result == nullptr) {
                continue;
            }
        }
        // Reduce: combine the result with the pending frames until one needs more input.
        bool need_operand = false;
        while (!need_operand) {
            if (stack.empty()) {
                if (whole_pushed || !TestInpTok(in, kBinaryOps)) {
                    return result;
                }
                whole_pushed = true;
                pushFrame(stack, FrameKind::kStart, 0, nullptr, 0, 0);
            }
            Frame& top = stack.back();
            switch (top.kind) {
                case FrameKind::kNeg:
                    result = parsedCell<1>(bank, sig->not_code, result, nullptr);
                    stack.pop_back();
                    break;
                case FrameKind::kQuant:
                    result = applyQuant(bank, top, vars, result);
                    stack.pop_back();
                    break;
                case FrameKind::kStart: {
                    bool more = TestInpTok(in, kBinaryOps);
                    if (more) {
                        // "|" and "&" chain associatively; the other operators take one right
                        // operand.
                        top.kind = TestInpTok(in, TokBar | TokAmpersand) ? FrameKind::kChain
                                                                         : FrameKind::kBinary;
                        top.token = AktTokenType(in);
                        top.op = binaryOpCode(sig, top.token);
                    }
                    need_operand = continueOrClose(in, stack, more, result);
                    break;
                }
                case FrameKind::kChain:
                    result = parsedCell<2>(bank, top.op, top.left, result);
                    // Each operator has its own symbol: the same token continues the chain.
                    need_operand =
                        continueOrClose(in, stack, AktTokenType(in) == top.token, result);
                    break;
                case FrameKind::kBinary:
                    result = parsedCell<2>(bank, top.op, top.left, result);
                    closeFormula(in, stack);
                    break;
                default:
                    // TSTP formulas push no kParen frame.
                    stack.pop_back();
                    break;
            }
        }
        result = nullptr;
    }
}

TFormula* TFormulaTSTPParseBracketedBinary(Scanner* in, TermBank* bank, TFormula* first) {
    TokenType token = AktTokenType(in);
    long op = binaryOpCode(bank->sig, token);
    // "|" and "&" chain: the same operator after an operand continues the chain, whose
    // operands are joined from the left, as the general parser joins them.
    bool chains = (token & (TokBar | TokAmpersand)) != 0;
    TFormula* left = first;
    do {
        // The right operand is read here only when it is an atom or "~ atom", as the tokens
        // ahead tell before any is read; any other goes to the general parser from the operator
        // on, after "( left".
        const Token* next = LookToken(in, 1);
        bool negated = TestTok(next, TokTilde);
        if (negated) {
            next = LookToken(in, 2);
        }
        if (TestTok(next, TokTilde | TokBang | TokQuestion | TokOpenParen)) {
            return TFormulaTSTPParseFrom(in, bank, true, left);
        }
        NextToken(in);
        if (negated) {
            NextToken(in);
        }
        // The cells are made in the general parser's order: the atom, its negation, the
        // operator's. The atom does not start with "~": the tokens ahead were tested.
        eqn_parse::EncodedAtom atom = parseUnsignedAtom(in, bank);
        TFormula* second = negated ? negatedAtom(bank, atom) : atom.literal;
        left = parsedCell<2>(bank, op, left, second);
    } while (chains && AktTokenType(in) == token);
    // Anything but ")" is the general parser's error at this token.
    AcceptInpTok(in, TokCloseParen);
    if (TestInpTok(in, kBinaryOps)) {
        // "( first op ... ) op ...": the bracket is the first operand of the whole formula.
        return TFormulaTSTPParseFrom(in, bank, false, left);
    }
    return left;
}

TFormula* TFormulaTPTPParse(Scanner* in, TermBank* bank) {
    const Signature* sig = bank->sig;
    ParserStacks& stacks = parserStacks();
    std::vector<Frame>& stack = stacks.frames;
    std::vector<TermCell*>& vars = stacks.vars;
    for (;;) {
        TFormula* result = parsePrefix<false>(in, bank, stack, vars);
        if (result == nullptr) {
            continue;
        }
        bool need_operand = false;
        while (!need_operand) {
            // The elementary formula just read: apply its prefix frames.
            while (!stack.empty() && (stack.back().kind == FrameKind::kNeg ||
                                      stack.back().kind == FrameKind::kQuant)) {
                Frame& top = stack.back();
                if (top.kind == FrameKind::kNeg) {
                    result = parsedCell<1>(bank, sig->not_code, result, nullptr);
                } else {
                    result = applyQuant(bank, top, vars, result);
                }
                stack.pop_back();
            }
            if (TestInpTok(in, kBinaryOps)) {
                pushFrame(
                    stack, FrameKind::kRight, binaryOpCode(sig, AktTokenType(in)), result, 0, 0);
                NextToken(in);
                need_operand = true;
                break;
            }
            // The formula ends here: close the right-nested operators, then a bracket.
            while (!stack.empty() && stack.back().kind == FrameKind::kRight) {
                result = parsedCell<2>(bank, stack.back().op, stack.back().left, result);
                stack.pop_back();
            }
            if (stack.empty()) {
                return result;
            }
            AcceptInpTok(in, TokCloseParen);  // the frame is kParen
            stack.pop_back();
        }
    }
}

void TFormulaTPTPPrint(FILE* out, TermBank* bank, TFormula* form, bool fullterms, bool pcl) {
    Signature* sig = bank->sig;

    // Work items: a formula to print, or (with a null formula) a text to write.
    struct Item {
        TFormula* form;
        const char* text;
    };

    std::vector<Item> work{{form, nullptr}};
    while (!work.empty()) {
        Item item = work.back();
        work.pop_back();
        if (item.form == nullptr) {
            fputs(item.text, out);
            continue;
        }
        TFormula* f = item.form;
        if (isLiteral(sig, f) && f->arity == 2) {
            Eqn* eqn = EqnAlloc(f->args[0], f->args[1], bank, true);
            EqnFOFPrint(out, eqn, f->f_code == sig->neqn_code, fullterms, pcl);
            EqnFree(eqn);
        } else if (isQuantor(sig, f->f_code)) {
            fputs(f->f_code == sig->qall_code ? "![" : "?[", out);
            TermPrint(out, f->args[0], sig, -1);
            fputs("]:", out);
            work.push_back({f->args[1], nullptr});
        } else if (f->arity == 1) {
            fputs("~(", out);
            work.push_back({nullptr, ")"});
            work.push_back({f->args[0], nullptr});
        } else if (f->arity == 2) {
            putc('(', out);
            work.push_back({nullptr, ")"});
            work.push_back({f->args[1], nullptr});
            work.push_back({nullptr, binaryOpText(sig, f->f_code)});
            work.push_back({f->args[0], nullptr});
        } else {
            TermPrint(out, f, sig, -1);
        }
    }
}

bool TFormulaVarIsFree(TermBank* bank, TFormula* form, TermCell* var) {
    const Signature* sig = bank->sig;
    std::vector<TFormula*> work{form};
    while (!work.empty()) {
        TFormula* f = work.back();
        work.pop_back();
        if (isQuantor(sig, f->f_code)) {
            if (f->args[0] != var) {
                work.push_back(f->args[1]);
            }
        } else if (isLiteral(sig, f)) {
            if (TermIsSubterm(f, var, 0, [](TermCell* a, TermCell* b) { return a == b; })) {
                return true;
            }
        } else {
            for (long i = f->arity - 1; i >= 0; i--) {
                work.push_back(f->args[i]);
            }
        }
    }
    return false;
}

void TFormulaCollectFreeVars(TermBank* bank, TFormula* form, PTreeCell*& vars) {
    const Signature* sig = bank->sig;

    // Restore items (form null) put back the saved mark of a bound variable after its body.
    struct Item {
        TFormula* form;
        TermCell* var;
        bool saved;
    };

    std::vector<Item> work{{form, nullptr, false}};
    while (!work.empty()) {
        Item item = work.back();
        work.pop_back();
        if (item.form == nullptr) {
            if (item.saved) {
                TermCellSetProp(item.var, TPFreeVarMark);
            } else {
                TermCellDelProp(item.var, TPFreeVarMark);
            }
            continue;
        }
        TFormula* f = item.form;
        if (isQuantor(sig, f->f_code)) {
            TermCell* var = f->args[0];
            work.push_back({nullptr, var, TermCellQueryProp(var, TPFreeVarMark)});
            TermCellDelProp(var, TPFreeVarMark);
            work.push_back({f->args[1], nullptr, false});
        } else if (isLiteral(sig, f)) {
            TermCollectPropVariables(f, vars, TPFreeVarMark);
        } else if (SigQueryProp(sig, f->f_code, SymFOFOperator)) {
            for (long i = f->arity - 1; i >= 0; i--) {
                work.push_back({f->args[i], nullptr, false});
            }
        }
    }
}

TFormula* TFormulaAddQuantor(TermBank* bank, TFormula* form, bool universal, TermCell* var) {
    return TFormulaQuantorAlloc(
        bank, universal ? bank->sig->qall_code : bank->sig->qex_code, var, form);
}

TFormula* TFormulaAddQuantors(TermBank* bank, TFormula* form, bool universal, PTreeCell* vars) {
    PStack* stack = PStackNew();
    PTreeToPStack(stack, vars);
    for (long i = 0; i < PStackDepth(stack); i++) {
        form = TFormulaAddQuantor(
            bank, form, universal, static_cast<TermCell*>(PStackElementP(stack, i)));
    }
    PStackRelease(stack);
    return form;
}

TFormula* TFormulaClosure(TermBank* bank, TFormula* form, bool universal) {
    VarBankVarsSetProp(bank->vars, TPFreeVarMark);
    PTreeCell* vars = nullptr;
    TFormulaCollectFreeVars(bank, form, vars);
    TFormula* res = TFormulaAddQuantors(bank, form, universal, vars);
    PTreeFree(vars);
    return res;
}

TFormula* TFormulaCreateDef(TermBank* bank, TFormula* def_atom, TFormula* form, int polarity) {
    const Signature* sig = bank->sig;
    TFormula* body;
    if (polarity == 0) {
        body = TFormulaFCodeAlloc(bank, sig->equiv_code, def_atom, form);
    } else if (polarity > 0) {
        body = TFormulaFCodeAlloc(bank, sig->impl_code, def_atom, form);
    } else {
        body = TFormulaFCodeAlloc(bank, sig->impl_code, form, def_atom);
    }
    PTreeCell* vars = nullptr;
    TermCollectPropVariables(def_atom, vars, 0);
    TFormula* res = TFormulaAddQuantors(bank, body, true, vars);
    PTreeFree(vars);
    return res;
}

TFormula* TFormulaClauseEncode(TermBank* bank, const Clause* clause) {
    if (clause->literals == nullptr) {
        return TFormulaPropConstantAlloc(bank, false);
    }
    TFormula* res = TFormulaLitAlloc(clause->literals);
    for (const Eqn* e = clause->literals->next; e; e = e->next) {
        res = TFormulaFCodeAlloc(bank, bank->sig->or_code, res, TFormulaLitAlloc(e));
    }
    return res;
}

TFormula* TFormulaClauseClosedEncode(TermBank* bank, const Clause* clause) {
    return TFormulaClosure(bank, TFormulaClauseEncode(bank, clause), true);
}

}  // namespace termtool::clauses
