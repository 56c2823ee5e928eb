// Pointer formulas: nodes, the TSTP and TPTP parsers, the printer, equality, free variables,
// copies and freeing, all on explicit stacks.
#include "termtool/clauses/formula.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "termtool/clauses/tformula.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/p_tree.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

bool isQuantifier(FormulaOp op) {
    return op == kFormulaExists || op == kFormulaForall;
}

// Relies on the binary kinds having consecutive codes from kFormulaAnd to kFormulaXor. The walkers
// below use this test to decide whether `second` is an operand, so a new binary kind must fall
// inside the range.
bool isBinary(FormulaOp op) {
    return op >= kFormulaAnd && op <= kFormulaXor;
}

/// The binary connectives: input token, node kind and printed operator.
struct BinaryConnective {
    TokenType token;
    FormulaOp op;
    const char* text;
};

// Read in both directions: the parsers map token to kind, the printer maps kind to text. A new
// connective also needs its token in kConnectiveTokens, or the parsers end the formula in front of
// it.
constexpr BinaryConnective kConnectives[] = {
    {TokAmpersand, kFormulaAnd, "&"},
    {TokBar, kFormulaOr, "|"},
    {TokImplies, kFormulaImplies, "=>"},
    {TokEquiv, kFormulaEquiv, "<=>"},
    {TokNand, kFormulaNand, "~&"},
    {TokNor, kFormulaNor, "~|"},
    {TokImpliedBy, kFormulaImpliedBy, "<="},
    {TokXor, kFormulaXor, "<~>"},
};

// Tokens are bit flags, so one TestInpTok call can check for the whole set.
constexpr TokenType kConnectiveTokens =
    TokAmpersand | TokBar | TokImplies | TokEquiv | TokNand | TokNor | TokImpliedBy | TokXor;

FormulaOp connectiveOp(TokenType token) {
    for (const BinaryConnective& c : kConnectives) {
        if (c.token == token) {
            return c.op;
        }
    }
    // No connective has this kind, so it serves as "no match": the chain test in tstp() then sees
    // a kind different from that of the chain.
    return kFormulaLiteral;
}

const char* connectiveText(FormulaOp op) {
    for (const BinaryConnective& c : kConnectives) {
        if (c.op == op) {
            return c.text;
        }
    }
    return "XXX";
}

bool sameCell(TermCell* a, TermCell* b) {
    return a == b;
}

/// Reads "!" or "?" and the variable list; appends the variables to `vars` and returns the
/// quantifier kind.
FormulaOp parseQuantifierHead(Scanner* in, TermBank* bank, std::vector<TermCell*>& vars) {
    // prefix() calls this with "!" or "?" as the current token, so anything but "!" means "?".
    FormulaOp op = TestInpTok(in, TokBang) ? kFormulaForall : kFormulaExists;
    NextToken(in);
    ParseQuantifiedVariables(in, bank, vars);
    return op;
}

/// A construction the parser still has to finish once the formula after it is read.
enum class Pending {
    kNot,       ///< a negation of the next formula
    kQuantify,  ///< the quantifier `op` over vars[first .. first + count)
    kBracket,   ///< an opening bracket: ")" follows the formula
    kOperand,   ///< TSTP: the first operand of a formula is being read
    kChain,     ///< TSTP: the chain of `op` with `left` so far
    kOnce,      ///< TSTP: the non-associative `op` with `left`
    kRight,     ///< TPTP: the right-nested `op` with `left`
};

// `left` is used by kChain, kOnce and kRight; `first` and `count` by kQuantify. The variables are
// given as positions in m_vars, not as pointers, because that vector may move its storage when
// inner lists are added.
struct Frame {
    Pending kind;
    FormulaOp op;
    Formula* left;
    std::size_t first;
    std::size_t count;
};

/// The parser state of one formula: the frames of the constructions still open and the
/// variables of the open quantifier lists.
class FormulaReader {
public:
    FormulaReader(Scanner* in, TermBank* bank) : m_in(in), m_bank(bank) {}

    // Each formula, the outermost or one in brackets, has its own kOperand frame, which turns into
    // kChain or kOnce when a connective follows the first operand. There is no precedence between
    // connectives: "a & b & c" becomes (a & b) & c, while in "a & b | c" the formula ends before
    // "|".
    Formula* tstp() {
        m_frames.push_back(Frame{Pending::kOperand, 0, nullptr, 0, 0});
        while (true) {
            Formula* result = prefix();
            if (result == nullptr) {
                // A bracket was opened, so a nested formula starts with its own frame on top of
                // the kBracket frame; closeFormula relies on that pairing.
                m_frames.push_back(Frame{Pending::kOperand, 0, nullptr, 0, 0});
                continue;
            }
            // Combine the result with the open frames until one needs another operand.
            while (true) {
                if (m_frames.empty()) {
                    return result;
                }
                Frame& top = m_frames.back();
                // Prefixes are applied before any connective is looked at, so they bind tighter:
                // "~a & b" is (~a) & b, and "![X]: p & q" quantifies p alone. The frame is popped
                // after its use because `top` refers into the vector.
                if (top.kind == Pending::kNot || top.kind == Pending::kQuantify) {
                    result = applyPrefix(top, result);
                    m_frames.pop_back();
                } else if (top.kind == Pending::kOperand) {
                    // Without a connective the single operand is the whole formula. `top` is
                    // dangling once closeFormula has popped the frame, hence the immediate restart
                    // of the loop.
                    if (!TestInpTok(m_in, kConnectiveTokens)) {
                        closeFormula();
                        continue;
                    }
                    // "&" and "|" may repeat, the other connectives take exactly one more operand.
                    // The choice is made from the current token, so it has to come before
                    // NextToken.
                    top.kind =
                        TestInpTok(m_in, TokBar | TokAmpersand) ? Pending::kChain : Pending::kOnce;
                    top.op = connectiveOp(AktTokenType(m_in));
                    top.left = result;
                    NextToken(m_in);
                    break;
                } else if (top.kind == Pending::kChain) {
                    result = FormulaOpAlloc(top.op, top.left, result);
                    // The chain goes on only with the same connective. For "a & b & c" the frame's
                    // left operand becomes a & b here, and c is read next.
                    if (connectiveOp(AktTokenType(m_in)) != top.op ||
                        !TestInpTok(m_in, kConnectiveTokens)) {
                        closeFormula();
                        continue;
                    }
                    top.left = result;
                    NextToken(m_in);
                    break;
                } else if (top.kind == Pending::kOnce) {
                    result = FormulaOpAlloc(top.op, top.left, result);
                    // No second connective is accepted: in "a => b => c" the outermost formula
                    // ends as a => b, with the second "=>" still the current token.
                    closeFormula();
                } else {
                    m_frames.pop_back();
                }
            }
        }
    }

    // Connectives nest to the right without precedence: "a & b => c" leaves the frames (& a) and
    // (=> b), and c closes them from the top down to a & (b => c). Brackets need no operand frame
    // here, since the kBracket frame itself stops the closing.
    Formula* tptp() {
        while (true) {
            Formula* result = prefix();
            if (result == nullptr) {
                continue;
            }
            while (true) {
                // This runs again after each closed bracket, so in "~(a | b) & c" the negation
                // takes the bracketed formula before "&" is seen.
                while (!m_frames.empty() && (m_frames.back().kind == Pending::kNot ||
                                             m_frames.back().kind == Pending::kQuantify)) {
                    result = applyPrefix(m_frames.back(), result);
                    m_frames.pop_back();
                }
                if (TestInpTok(m_in, kConnectiveTokens)) {
                    m_frames.push_back(
                        Frame{Pending::kRight, connectiveOp(AktTokenType(m_in)), result, 0, 0});
                    NextToken(m_in);
                    break;
                }
                // The formula ends: close the right-nested operators, then one bracket.
                while (!m_frames.empty() && m_frames.back().kind == Pending::kRight) {
                    result = FormulaOpAlloc(m_frames.back().op, m_frames.back().left, result);
                    m_frames.pop_back();
                }
                if (m_frames.empty()) {
                    return result;
                }
                // What remains on top can only be a bracket: prefixes were applied before any
                // kRight frame was pushed above them, and the kRight frames are gone now. The
                // closed formula then goes round the loop as an ordinary operand.
                AcceptInpTok(m_in, TokCloseParen);
                m_frames.pop_back();
            }
        }
    }

private:
    /// Reads the negations and quantifier heads before a formula, pushing their frames, up to an
    /// opening bracket (pushes kBracket, returns null) or an atom (returns its literal node).
    Formula* prefix() {
        // Frames are pushed in reading order, so the prefix nearest to the formula ends on top and
        // is applied first: "~![X]: p" becomes ~(![X]: p).
        while (true) {
            if (TestInpTok(m_in, TokTilde)) {
                NextToken(m_in);
                m_frames.push_back(Frame{Pending::kNot, kFormulaNot, nullptr, 0, 0});
            } else if (TestInpTok(m_in, TokBang | TokQuestion)) {
                // The start is taken before the list is parsed, so that the difference in size
                // afterwards is the number of variables just read.
                std::size_t first = m_vars.size();
                FormulaOp op = parseQuantifierHead(m_in, m_bank, m_vars);
                m_frames.push_back(
                    Frame{Pending::kQuantify, op, nullptr, first, m_vars.size() - first});
            } else if (TestInpTok(m_in, TokOpenParen)) {
                NextToken(m_in);
                m_frames.push_back(Frame{Pending::kBracket, 0, nullptr, 0, 0});
                return nullptr;
            } else {
                return FormulaLitAlloc(EqnFOFParse(m_in, m_bank));
            }
        }
    }

    /// A negation, or the quantifiers of one list (the first variable outermost).
    Formula* applyPrefix(const Frame& frame, Formula* body) {
        if (frame.kind == Pending::kNot) {
            return FormulaOpAlloc(kFormulaNot, body, nullptr);
        }
        // Runs from the last variable to the first because the body is wrapped from the inside:
        // "![X, Y]: p" makes the node for Y first and then the one for X around it. Counting one
        // above the index keeps the unsigned loop from passing below zero.
        for (std::size_t i = frame.first + frame.count; i > frame.first; --i) {
            body = FormulaQuantorAlloc(frame.op, m_vars[i - 1], body);
        }
        // Quantifier lists close in the reverse order of opening, so this one is at the end of
        // m_vars and the lists still open keep their positions.
        m_vars.resize(frame.first);
        return body;
    }

    /// Ends the TSTP formula of the top frame; a bracketed one reads its ")".
    void closeFormula() {
        m_frames.pop_back();
        // The bracket lies directly below the formula's own frame. For the outermost formula
        // nothing is left, and tstp() returns its result.
        if (!m_frames.empty() && m_frames.back().kind == Pending::kBracket) {
            AcceptInpTok(m_in, TokCloseParen);
            m_frames.pop_back();
        }
    }

    Scanner* m_in;
    TermBank* m_bank;
    std::vector<Frame> m_frames;
    std::vector<TermCell*> m_vars;
};

}  // namespace

Formula* FormulaAlloc() {
    return SizeClassNew<Formula>();
}

// The new node holds one reference to each operand, while its own count is left for a later parent
// to raise. Passing the same node as both operands counts it twice, which matches the two
// decrements in FormulaFree.
Formula* FormulaOpAlloc(FormulaOp op, Formula* first, Formula* second) {
    Formula* form = FormulaAlloc();
    form->op = op;
    form->first = first;
    form->second = second;
    if (first != nullptr) {
        first->refcount++;
    }
    if (second != nullptr) {
        second->refcount++;
    }
    return form;
}

// The node takes over the equation: FormulaFree releases it with the node, so two literal nodes
// must not share one.
Formula* FormulaLitAlloc(Eqn* eqn) {
    Formula* form = FormulaAlloc();
    form->op = kFormulaLiteral;
    form->literal = eqn;
    return form;
}

Formula* FormulaPropConstantAlloc(TermBank* bank, bool positive) {
    // Builds the equation of the true term with itself, which holds as a positive literal and is a
    // contradiction as a negative one.
    return FormulaLitAlloc(EqnAlloc(bank->true_term, bank->true_term, bank, positive));
}

// The variable is stored as a bare pointer without a reference count, and FormulaFree does not
// release it, so its cell must outlive the formula.
Formula* FormulaQuantorAlloc(FormulaOp op, TermCell* var, Formula* body) {
    Formula* form = FormulaOpAlloc(op, body, nullptr);
    form->var = var;
    return form;
}

void FormulaFree(Formula* form) {
    // A nonzero count means that some parent still refers to the node; the call then does nothing,
    // and the node goes when its last parent is freed.
    if (form == nullptr || form->refcount != 0) {
        return;
    }
    std::vector<Formula*> work{form};
    while (!work.empty()) {
        Formula* f = work.back();
        work.pop_back();
        if (f->op == kFormulaLiteral) {
            EqnFree(f->literal);
        } else {
            for (Formula* operand : {f->first, f->second}) {
                // An operand is queued when its last reference goes. A subformula under two
                // parents survives the first with its count going from 2 to 1 and is released with
                // the second, so no node is queued twice.
                if (operand != nullptr && --operand->refcount == 0) {
                    work.push_back(operand);
                }
            }
        }
        SizeClassDelete(f);
    }
}

Formula* FormulaTPTPParse(Scanner* in, TermBank* bank) {
    return FormulaReader(in, bank).tptp();
}

Formula* FormulaTSTPParse(Scanner* in, TermBank* bank) {
    return FormulaReader(in, bank).tstp();
}

// A null formula marks a text item, so `form` and the operands in use must not be null. Nested
// quantifiers are printed one variable at a time, as in "![X]:![Y]:", whatever list they were read
// from.
void FormulaTPTPPrint(std::FILE* out, const Formula* form, bool fullterms, bool pcl) {
    // A work item is a formula to print, or (formula null) a text to write.
    struct Item {
        const Formula* form;
        const char* text;
    };

    std::vector<Item> work{{form, nullptr}};
    while (!work.empty()) {
        Item item = work.back();
        work.pop_back();
        const Formula* f = item.form;
        if (f == nullptr) {
            std::fputs(item.text, out);
        } else if (f->op == kFormulaLiteral) {
            EqnFOFPrint(out, f->literal, false, fullterms, pcl);
        } else if (isQuantifier(f->op)) {
            std::fputs(f->op == kFormulaForall ? "![" : "?[", out);
            TermPrint(out, f->var, nullptr, 0);  // a variable needs no signature
            std::fputs("]:", out);
            work.push_back({f->first, nullptr});
        } else if (f->op == kFormulaNot) {
            std::fputs("~(", out);
            work.push_back({nullptr, ")"});
            work.push_back({f->first, nullptr});
        } else {
            std::fputc('(', out);
            // The stack returns the last item first, so the parts are pushed from right to left:
            // ")", second operand, connective, first operand.
            work.push_back({nullptr, ")"});
            work.push_back({f->second, nullptr});
            work.push_back({nullptr, connectiveText(f->op)});
            work.push_back({f->first, nullptr});
        }
    }
}

// Compares structure with variables as cells, without renaming: "![X]: p(X)" and "![Y]: p(Y)"
// differ. Operand order counts as well, so a & b is not equal to b & a.
bool FormulaEqual(const Formula* a, const Formula* b) {
    std::vector<std::pair<const Formula*, const Formula*>> work{{a, b}};
    while (!work.empty()) {
        auto [x, y] = work.back();
        work.pop_back();
        // A shared subformula needs no descent, which saves work on formulas with common parts.
        if (x == y) {
            continue;
        }
        if (x->op != y->op || x->op > kFormulaXor) {
            return false;
        }
        if (x->op == kFormulaLiteral) {
            if (EqnIsPositive(x->literal) != EqnIsPositive(y->literal) ||
                !EqnEqual(x->literal, y->literal, sameCell)) {
                return false;
            }
            continue;
        }
        if (isQuantifier(x->op) && x->var != y->var) {
            return false;
        }
        work.emplace_back(x->first, y->first);
        if (isBinary(x->op)) {
            work.emplace_back(x->second, y->second);
        }
    }
    return true;
}

bool FormulaVarIsFree(const Formula* form, TermCell* var) {
    std::vector<const Formula*> work{form};
    while (!work.empty()) {
        const Formula* f = work.back();
        work.pop_back();
        if (f->op == kFormulaLiteral) {
            if (TermIsSubterm(f->literal->lterm, var, 0, sameCell) ||
                TermIsSubterm(f->literal->rterm, var, 0, sameCell)) {
                return true;
            }
            continue;
        }
        // Below this quantifier every occurrence of `var` is bound, so the body is skipped. Other
        // branches are still searched: in p(X) & ![X]: q(X) the left operand makes X free.
        if (isQuantifier(f->op) && f->var == var) {
            continue;
        }
        work.push_back(f->first);
        if (isBinary(f->op)) {
            work.push_back(f->second);
        }
    }
    return false;
}

Formula* FormulaCopy(const Formula* form, TermBank* bank) {
    if (form == nullptr) {
        return nullptr;
    }

    // A node is visited twice: first its operands are queued (second below first, so that the
    // first is copied first), then its copy is built from the two copies on `done`.
    struct Item {
        const Formula* form;
        bool operands_done;
    };

    // For a & b the stack becomes: revisit, b, a. After both literals are copied, `done` holds a'
    // and b', and the revisit replaces them with their conjunction. A subformula with two parents
    // is copied once for each, so the result shares no nodes.
    std::vector<Item> work{{form, false}};
    std::vector<Formula*> done;
    while (!work.empty()) {
        Item item = work.back();
        work.pop_back();
        const Formula* f = item.form;
        if (f->op == kFormulaLiteral) {
            done.push_back(FormulaLitAlloc(EqnCopy(f->literal, bank)));
            continue;
        }
        if (!item.operands_done) {
            work.push_back({f, true});
            if (isBinary(f->op)) {
                work.push_back({f->second, false});
            }
            work.push_back({f->first, false});
            continue;
        }
        Formula* second = nullptr;
        if (isBinary(f->op)) {
            // The second copy was pushed last and so comes off first; swapping the two pops would
            // turn a => b into b => a.
            second = done.back();
            done.pop_back();
        }
        Formula* first = done.back();
        done.pop_back();
        Formula* copy = FormulaOpAlloc(f->op, first, second);
        if (isQuantifier(f->op)) {
            // FormulaOpAlloc does not set the variable, so it is carried over here; the copy binds
            // the same cell as the source.
            copy->var = f->var;
        }
        done.push_back(copy);
    }
    // Each finished node replaced its operands' copies by one entry, so just the root's copy is
    // left, with no parent counted on it.
    return done.back();
}

// Adds the variables that carry TPFreeVarMark where they occur, and does not set the mark on
// unmarked ones: the caller has to mark the variables first. Existing entries of `vars` are kept,
// so several formulas can be collected into one tree.
void FormulaCollectFreeVars(const Formula* form, PTreeCell*& vars) {
    // Restore items (form null) put back the saved mark of a bound variable after its body.
    struct Item {
        const Formula* form;
        TermCell* var;
        bool saved;
    };

    std::vector<Item> work{{form, nullptr, false}};
    while (!work.empty()) {
        Item item = work.back();
        work.pop_back();
        const Formula* f = item.form;
        if (f == nullptr) {
            if (item.saved) {
                TermCellSetProp(item.var, TPFreeVarMark);
            } else {
                TermCellDelProp(item.var, TPFreeVarMark);
            }
        } else if (f->op == kFormulaLiteral) {
            TermCollectPropVariables(f->literal->lterm, vars, TPFreeVarMark);
            TermCollectPropVariables(f->literal->rterm, vars, TPFreeVarMark);
        } else if (isQuantifier(f->op)) {
            // The restore item goes below the body on the stack and so runs once the body is
            // finished. The old mark is saved, not assumed set: in "![X]: (p(X) & ?[X]: q(X))" the
            // inner quantifier finds the mark cleared and must leave it cleared for the rest of
            // the outer body.
            work.push_back({nullptr, f->var, TermCellQueryProp(f->var, TPFreeVarMark)});
            TermCellDelProp(f->var, TPFreeVarMark);
            work.push_back({f->first, nullptr, false});
        } else {
            if (isBinary(f->op)) {
                work.push_back({f->second, nullptr, false});
            }
            work.push_back({f->first, nullptr, false});
        }
    }
}

// Combines the codes with min, starting from 0, so the result is the lowest code found: -2 and -6
// give -6. It stays 0 when no code is below zero.
long FormulaFindMaxVarCode(const Formula* form) {
    long result = 0;
    std::vector<const Formula*> work{form};
    while (!work.empty()) {
        const Formula* f = work.back();
        work.pop_back();
        if (f->op == kFormulaLiteral) {
            long l = TermFindMaxVarCode(f->literal->lterm);
            long r = TermFindMaxVarCode(f->literal->rterm);
            result = std::min(result, std::min(l, r));
            continue;
        }
        if (isQuantifier(f->op)) {
            // A bound variable counts even if it does not occur in the body.
            result = std::min(result, f->var->f_code);
        }
        work.push_back(f->first);
        if (isBinary(f->op)) {
            work.push_back(f->second);
        }
    }
    return result;
}

}  // namespace termtool::clauses
