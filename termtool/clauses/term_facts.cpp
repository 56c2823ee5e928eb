// The two walks of the term tool's output: listing the subterms of one fact and clearing the
// listing marks afterwards. Both keep their work on an explicit stack.
#include "termtool/clauses/term_facts.h"

#include <cstdio>
#include <string>
#include <vector>

#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

/// Whether the cell is left out of the list: connectives, quantifiers, $true, and the
/// encoding cell of a non-equational atom ($eqn(atom, $true)).
bool skippedCell(const Signature* sig, const TermCell* t) {
    long f = t->f_code;
    if (f == 1 || f == sig->qex_code || f == sig->qall_code) {
        return true;
    }
    if (SigQueryProp(sig, f, SymFOFOperator)) {
        return true;
    }
    return t->arity == 2 && t->args[1]->f_code == 1;
}

// A listed cell: where its printed text stands in the walk's text (when it was printed).
struct Element {
    TermCell* cell;
    bool shown;  // written to the fact (not a connective, quantifier or encoding cell)
    std::size_t start;
    std::size_t end;
};

// Work item of the walk: enter an occurrence of a cell, write one punctuation character, or
// close the text of an element.
struct Item {
    enum Kind : char { kEnter, kPunct, kClose };

    Kind kind;
    char punct;
    bool list;  // kEnter: the occurrence is one the listing walk reaches
    bool text;  // kEnter: the occurrence's text is needed
    TermCell* cell;
    std::size_t element;  // kClose
};

// The walk of one fact. It visits the occurrences of the term in pre-order: those the listing
// walk reaches (the first occurrence of each unmarked non-variable cell, not below a variable)
// become elements, in the order of that walk. The printed text of a shown element is written
// once; the elements inside it get their range of that text, so that a subterm is not printed
// again for each element that contains it. Text below connectives that no shown element
// contains is not written at all.
class FactWalk {
public:
    FactWalk(Signature* sig,
             std::string& text,
             std::vector<Element>& elements,
             std::vector<Item>& stack)
        : sig_(sig), text_(text), elements_(elements), stack_(stack) {}

    void run(TermCell* root) {
        stack_.clear();
        stack_.push_back({Item::kEnter, 0, true, false, root, 0});
        bool is_root = true;
        while (!stack_.empty()) {
            Item item = stack_.back();
            stack_.pop_back();
            switch (item.kind) {
                case Item::kPunct:
                    text_ += item.punct;
                    break;
                case Item::kClose:
                    elements_[item.element].end = text_.size();
                    break;
                case Item::kEnter:
                    enter(item, is_root);
                    is_root = false;
                    break;
            }
        }
    }

private:
    void enter(const Item& item, bool is_root) {
        TermCell* t = item.cell;
        bool listed =
            item.list && (is_root || (!TermIsVar(t) && !TermCellQueryProp(t, TPListedMark)));
        if (!listed) {
            if (item.text) {
                writeTop(t, false);
            }
            return;
        }
        TermCellSetProp(t, TPListedMark);
        bool shown = !skippedCell(sig_, t);
        std::size_t index = elements_.size();
        elements_.push_back({t, shown, text_.size(), text_.size()});
        if (item.text || shown) {
            stack_.push_back({Item::kClose, 0, false, false, nullptr, index});
            writeTop(t, true);
            return;
        }
        for (long i = t->arity - 1; i >= 0; i--) {
            stack_.push_back({Item::kEnter, 0, true, false, t->args[i], 0});
        }
    }

    // Writes the text of `t` as TermPrint does: here its top, with its arguments and their
    // punctuation pushed as items.
    void writeTop(TermCell* t, bool list) {
        long follow = -1;
        TermCell* shown = TermDeref(t, follow);
        if (SigSupportLists != 0 && TermPrintLists != 0 &&
            (shown->f_code == 3 || shown->f_code == 4)) {
            // List syntax: printed whole; its arguments are still walked for the listing.
            TermPrintToString(text_, shown, sig_, -1);
            for (long i = list ? t->arity - 1 : -1; i >= 0; i--) {
                stack_.push_back({Item::kEnter, 0, true, false, t->args[i], 0});
            }
            return;
        }
        if (TermIsVar(shown)) {
            text_ += 'X';
            text_ += std::to_string(-shown->f_code);
            return;
        }
        text_ += SigFindName(sig_, shown->f_code);
        if (shown->arity > 0) {
            text_ += '(';
            stack_.push_back({Item::kPunct, ')', false, false, nullptr, 0});
            for (long i = shown->arity - 1; i >= 0; i--) {
                stack_.push_back({Item::kEnter, 0, list, true, shown->args[i], 0});
                if (i > 0) {
                    stack_.push_back({Item::kPunct, ',', false, false, nullptr, 0});
                }
            }
        }
    }

    Signature* sig_;
    std::string& text_;
    std::vector<Element>& elements_;
    std::vector<Item>& stack_;
};

// The elements are written in blocks of about this size.
constexpr std::size_t kWriteBlock = 64 * 1024;

}  // namespace

int TBPrintTermCompact1(FILE* out, TermBank* bank, TermCell* term, int printed_before) {
    Signature* sig = bank->sig;
    // The walk's text, elements and stack keep their storage from one fact to the next.
    static std::string text;
    static std::vector<Element> elements;
    static std::vector<Item> stack;
    text.clear();
    elements.clear();
    FactWalk(sig, text, elements, stack).run(term);

    static std::string fact;
    fact.clear();
    int result = printed_before;
    for (const Element& e : elements) {
        if (!e.shown) {
            continue;
        }
        if (result) {
            fact += ", ";
        }
        result = 1;
        fact += '"';
        fact += SigFindName(sig, e.cell->f_code);
        fact += "\", \"";
        fact.append(text, e.start, e.end - e.start);
        fact += '"';
        if (fact.size() >= kWriteBlock) {
            std::fwrite(fact.data(), 1, fact.size(), out);
            fact.clear();
        }
    }
    std::fwrite(fact.data(), 1, fact.size(), out);
    return result;
}

void TBRecUnMarkTerm(TermCell* term) {
    // Only marked cells lead to marked cells (every mark was set on a cell reached through
    // marked parents), so the walk stops at unmarked cells; it visits each marked cell once
    // instead of every path through the shared graph.
    // The stack keeps its storage from one call to the next (one call per fact).
    static std::vector<TermCell*> stack;
    stack.clear();
    stack.push_back(term);
    while (!stack.empty()) {
        TermCell* t = stack.back();
        stack.pop_back();
        if (TermIsVar(t) || !TermCellQueryProp(t, TPListedMark)) {
            continue;
        }
        TermCellDelProp(t, TPListedMark);
        for (long i = 0; i < t->arity; i++) {
            stack.push_back(t->args[i]);
        }
    }
}

}  // namespace termtool::clauses
