// Structural comparison and printing of expression trees for the parser tests.
#include "tree_test_util.h"

#include <sstream>

namespace parser_test {

namespace {

// Codes from 'A' to 'z' and '?' print as their character, the rest in decimal, so 73 gives "I" and
// 157 gives "157". The code 'a' is left out of the range and prints as "97".
std::string KindText(uint8_t kind) {
    if ((kind >= 'A' && kind <= 'z' && kind != 'a') || kind == '?')
        return std::string(1, static_cast<char>(kind));
    return std::to_string(kind);
}

// Recurses through Show for each argument, so every pointer in the list must be non-null. An empty
// list still gives "()".
std::string ShowList(const ExprList& list) {
    std::string s = "(";
    for (size_t i = 0; i < list.size(); ++i)
        s += (i ? ", " : "") + Show(*list[i]);
    return s + ")";
}

// Every attribute is followed by a space, the last one too: V1 and a negated V2 give "[V1 non V2
// ]".
std::string ShowAttrs(const std::vector<AttrNode>& attrs) {
    std::string s = "[";
    for (const AttrNode& a : attrs)
        s += (a.Negated ? "non V" : "V") + std::to_string(a.Nr) + " ";
    return s + "]";
}

// No separator is needed because each number is led by its own "I": 1 and 12 give "I1I12".
std::string ShowIdents(const std::vector<int32_t>& idents) {
    std::string s;
    for (int32_t i : idents)
        s += "I" + std::to_string(i);
    return s;
}

}  // namespace

// Renders a tree as one line by trying the node classes in turn and recursing into the children.
// Positions are not printed, so trees that differ only in position give the same text.
std::string Show(const Expression& e) {
    if (auto* s = dynamic_cast<const SimpleTerm*>(&e))
        return KindText(s->Kind) + std::to_string(s->VarNr);
    if (auto* n = dynamic_cast<const NumeralTerm*>(&e))
        return "N" + std::to_string(n->Value);
    // This test has to come before the one for StandardExpression, which a ResDesNode also
    // satisfies; in the other order the Ident would be missing from the text.
    if (auto* r = dynamic_cast<const ResDesNode*>(&e))
        return "D" + std::to_string(r->Nr) + "I" + std::to_string(r->Ident) + ShowList(r->Args);
    if (auto* st = dynamic_cast<const StandardExpression*>(&e))
        return KindText(st->Kind) + std::to_string(st->Nr) + ShowList(st->Args);
    if (auto* u = dynamic_cast<const SelectorTerm*>(&e))
        return KindText(u->Kind) + std::to_string(u->Nr) + "(" + Show(*u->Arg) + ")";
    if (auto* q = dynamic_cast<const QualifiedExpression*>(&e))
        return KindText(q->Kind) + "(" + Show(*q->Term) + ", " + Show(*q->Type) + ")";
    if (auto* a = dynamic_cast<const AttributedExpression*>(&e))
        return KindText(a->Kind) + ShowAttrs(a->Attrs) + "(" + Show(*a->Subject) + ")";
    // Variables of one segment are run together and segments are set apart by spaces, as in "{S
    // where I1I2:T I3:U : C}".
    if (auto* f = dynamic_cast<const FraenkelTerm*>(&e)) {
        std::string s = "{" + Show(*f->Sample) + " where";
        for (const MultipleTypeExp& seg : f->Segments)
            s += " " + ShowIdents(seg.Idents) + ":" + Show(*seg.Type);
        return s + " : " + Show(*f->Condition) + "}";
    }
    if (auto* n = dynamic_cast<const NegativeFormula*>(&e))
        return "not(" + Show(*n->Arg) + ")";
    if (auto* b = dynamic_cast<const BinaryFormula*>(&e))
        return KindText(b->Kind) + "(" + Show(*b->Left) + ", " + Show(*b->Right) + ")";
    if (auto* q = dynamic_cast<const QuantifiedFormula*>(&e))
        return KindText(q->Kind) + "[" + ShowIdents(q->Idents) + ":" + Show(*q->Type) + "](" +
               Show(*q->Scope) + ")";
    // A node of any other class is shown by its kind alone.
    return KindText(e.Kind);
}

// Returns an empty string for equal trees, else a message for the first difference found depth
// first. Each recursive call builds its own text, so the message quotes the innermost pair of
// nodes that differ, not the whole trees.
std::string TreeDiff(const Expression& a, const Expression& b, bool positions) {
    std::ostringstream where;
    where << Show(a) << " vs " << Show(b);
    // Comparing the dynamic types first is what makes the static_casts of b below valid: once a is
    // known to be of a class, b is too.
    if (typeid(a) != typeid(b) || a.Kind != b.Kind)
        return "node differs: " + where.str();
    // Positions count only when the caller asks for them and KeepsPosition accepts the node.
    if (positions && KeepsPosition(a) && (a.Pos.Line != b.Pos.Line || a.Pos.Col != b.Pos.Col))
        return "position differs: " + where.str();
    // The sizes are compared before the elements, so indexing y by the positions of x stays in
    // range.
    auto lists = [&](const ExprList& x, const ExprList& y) -> std::string {
        if (x.size() != y.size())
            return "argument count differs: " + where.str();
        for (size_t i = 0; i < x.size(); ++i)
            if (std::string d = TreeDiff(*x[i], *y[i], positions); !d.empty())
                return d;
        return {};
    };
    auto sub = [&](const ExprPtr& x, const ExprPtr& y) { return TreeDiff(*x, *y, positions); };
    if (auto* s = dynamic_cast<const SimpleTerm*>(&a))
        return s->VarNr == static_cast<const SimpleTerm&>(b).VarNr ? "" : "number: " + where.str();
    if (auto* n = dynamic_cast<const NumeralTerm*>(&a))
        return n->Value == static_cast<const NumeralTerm&>(b).Value ? "" : "value: " + where.str();
    if (auto* st = dynamic_cast<const StandardExpression*>(&a)) {
        auto& o = static_cast<const StandardExpression&>(b);
        if (st->Nr != o.Nr)
            return "number: " + where.str();
        // A ResDesNode arrives here as a StandardExpression, so its additional Ident is checked
        // inside this branch before the shared arguments.
        if (auto* r = dynamic_cast<const ResDesNode*>(&a))
            if (r->Ident != static_cast<const ResDesNode&>(b).Ident)
                return "identifier: " + where.str();
        return lists(st->Args, o.Args);
    }
    if (auto* u = dynamic_cast<const SelectorTerm*>(&a)) {
        auto& o = static_cast<const SelectorTerm&>(b);
        return u->Nr != o.Nr ? "number: " + where.str() : sub(u->Arg, o.Arg);
    }
    if (auto* q = dynamic_cast<const QualifiedExpression*>(&a)) {
        auto& o = static_cast<const QualifiedExpression&>(b);
        std::string d = sub(q->Term, o.Term);
        return d.empty() ? sub(q->Type, o.Type) : d;
    }
    if (auto* at = dynamic_cast<const AttributedExpression*>(&a)) {
        auto& o = static_cast<const AttributedExpression&>(b);
        if (at->Attrs.size() != o.Attrs.size())
            return "attribute count: " + where.str();
        for (size_t i = 0; i < at->Attrs.size(); ++i) {
            const AttrNode &x = at->Attrs[i], &y = o.Attrs[i];
            // Attributes are compared in order, so the same ones in another order count as
            // different. Their positions depend on the flag alone, without KeepsPosition.
            if (x.Nr != y.Nr || x.Negated != y.Negated ||
                (positions && (x.Pos.Line != y.Pos.Line || x.Pos.Col != y.Pos.Col)))
                return "attribute: " + where.str();
        }
        return sub(at->Subject, o.Subject);
    }
    if (auto* f = dynamic_cast<const FraenkelTerm*>(&a)) {
        auto& o = static_cast<const FraenkelTerm&>(b);
        if (f->Segments.size() != o.Segments.size())
            return "segment count: " + where.str();
        // The grouping of variables matters: one segment I1I2:T differs from two segments I1:T
        // I2:T, already by the segment count.
        for (size_t i = 0; i < f->Segments.size(); ++i) {
            if (f->Segments[i].Idents != o.Segments[i].Idents)
                return "segment variables: " + where.str();
            if (std::string d = sub(f->Segments[i].Type, o.Segments[i].Type); !d.empty())
                return d;
        }
        std::string d = sub(f->Sample, o.Sample);
        return d.empty() ? sub(f->Condition, o.Condition) : d;
    }
    if (auto* n = dynamic_cast<const NegativeFormula*>(&a))
        return sub(n->Arg, static_cast<const NegativeFormula&>(b).Arg);
    if (auto* bf = dynamic_cast<const BinaryFormula*>(&a)) {
        auto& o = static_cast<const BinaryFormula&>(b);
        std::string d = sub(bf->Left, o.Left);
        return d.empty() ? sub(bf->Right, o.Right) : d;
    }
    if (auto* q = dynamic_cast<const QuantifiedFormula*>(&a)) {
        auto& o = static_cast<const QuantifiedFormula&>(b);
        if (q->Idents != o.Idents)
            return "quantified variables: " + where.str();
        std::string d = sub(q->Type, o.Type);
        return d.empty() ? sub(q->Scope, o.Scope) : d;
    }
    // Reached by classes without a branch above, for which equal type and kind, and position where
    // it counts, are enough.
    return {};
}

}  // namespace parser_test
