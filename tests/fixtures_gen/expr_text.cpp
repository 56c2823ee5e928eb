// Recursive-descent reader of the fixture text form (see expr_text.h).
#include "tests/fixtures_gen/expr_text.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "checker/repr/copy.h"
#include "checker/repr/correl.h"
#include "checker/repr/factories.h"

namespace tests::fixtures {

using namespace checker::repr;

namespace {

// Turns one string into a term, type, formula or adjective collection by moving a single cursor,
// m_pos, from left to right without ever going back. The grammar methods call one another for
// nested parts, and each stops right after the last character it needs. The free functions at the
// end wrap a reader: they call one grammar method and then Done, so text left over is an error.
// While the scope of a bound variable is read, its type is kept on a stack outside the reader, and
// pushes and pops must match.
class TextReader {
public:
    explicit TextReader(std::string_view text) : m_text(text) {}

    void Done() {
        SkipBlanks();
        if (m_pos != m_text.size())
            Fail("unexpected text");
    }

    OwnedTrm Term() {
        SkipBlanks();
        if (Accept("it"))
            return NewItTrm();
        if (Accept("?"))
            return NewInCorTrm();
        // Must be tried before Letter: otherwise the 'F' would be taken as a term kind and Number
        // would fail on the 'r'.
        if (Accept("Fr(")) {
            checker::base::MCollection types(0, 4);
            checker::base::IntSequence vids;
            while (true) {
                OwnedTyp t = Type();
                // Pushed before the next type is read, so later types, the sample and the formula
                // are all read with this variable in scope.
                PushBoundVarType(t.get());
                AppendOwned(types, std::move(t));
                // One zero per type keeps vids as long as the list of types.
                vids.Insert(0);
                if (Accept("|"))
                    break;
                Expect(";");
            }
            OwnedTrm sample = Term();
            Expect("|");
            OwnedFrm formula = Formula();
            Expect(")");
            // One pop for each type pushed above, and only after the sample and the formula have
            // been read.
            for (int32_t i = 0; i < types.count; ++i)
                PopBoundVarType();
            return NewFraenkelTrm(std::move(sample), std::move(formula), std::move(types), vids);
        }
        char kind = Letter();
        int32_t nr = Number();
        switch (kind) {
            case 'A':
            case 'B':
            case 'C':
            case 'D':
            case 'N':
            case 'X':
            case 'Z':
                return NewVarTrm(kind, nr);
            case 'K':
            case 'U':
            case 'G':
            case 'F':
                return NewFuncTrmOfKind(kind, nr, OptArgs());
            default:
                Fail("no term kind");
        }
    }

    // Reads adjectives until a character that starts none and leaves that character unread, so an
    // empty collection is a valid result. A '-' commits to an adjective: "V1 -V2" inserts 1 with
    // value 1 and 2 with value 0.
    OwnedAttrColl Adjectives() {
        auto attrs = NewEmptyAttrColl();
        while (true) {
            SkipBlanks();
            bool negated = false;
            if (Peek() == '-') {
                negated = true;
                ++m_pos;
            } else if (Peek() != 'V') {
                return attrs;
            }
            Expect("V");
            int32_t nr = Number();
            attrs->InsertAttr(nr, negated ? 0 : 1, OptArgs());
        }
    }

    OwnedTyp Type() {
        SkipBlanks();
        if (Accept("?T"))
            return NewInCorTyp();
        OwnedAttrColl lower = Adjectives();
        char kind = Letter();
        if (kind != 'M' && kind != 'G')
            Fail("no radix");
        int32_t nr = Number();
        OwnedTrmList args = OptArgs();
        // The copy has to be taken before lower is moved into the new type.
        OwnedAttrColl upper = CopyAttrColl(*lower);
        return NewTyp(kind, std::move(lower), std::move(upper), nr, std::move(args));
    }

    OwnedFrm Formula() {
        SkipBlanks();
        if (Accept("%"))
            return NewVerumFrm();
        if (Accept("?"))
            return NewInCorFrm();
        if (Accept("~"))
            return NewNegFrm(Formula());
        if (Accept("&(")) {
            OwnedFrm f = Formula();
            // Folds to the left: &(a,b,c) joins a with b, then the result with c; &(a) is just a.
            while (Accept(","))
                f = ConjoinFrm(std::move(f), Formula());
            Expect(")");
            return f;
        }
        if (Accept("all(")) {
            OwnedTyp t = Type();
            Expect(";");
            // Pushed only after the type is complete, so the variable is not in scope in its own
            // type. The stack gets a raw pointer, hence t is moved away only after the pop.
            PushBoundVarType(t.get());
            OwnedFrm scope = Formula();
            PopBoundVarType();
            Expect(")");
            return NewUnivFrm(std::move(t), std::move(scope));
        }
        if (Accept("is(")) {
            OwnedTrm term = Term();
            Expect(";");
            OwnedTyp t = Type();
            Expect(")");
            return NewQualFrm(std::move(term), std::move(t));
        }
        char kind = Letter();
        if (kind != 'R' && kind != 'V' && kind != 'P')
            Fail("no formula kind");
        int32_t nr = Number();
        return NewPredFrm(kind, nr, OptArgs());
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw std::invalid_argument(std::string(what) + " at " + std::to_string(m_pos) + " in '" +
                                    std::string(m_text) + "'");
    }

    void SkipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
    }

    // The '\0' at the end of the text is no digit, letter or punctuation, so loops that test Peek
    // stop there.
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    // Skips blanks even when the word does not match; otherwise the cursor moves only on a match.
    bool Accept(std::string_view word) {
        SkipBlanks();
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    void Expect(std::string_view word) {
        if (!Accept(word))
            Fail("missing punctuation");
    }

    char Letter() {
        SkipBlanks();
        if (!std::isupper(static_cast<unsigned char>(Peek())))
            Fail("no letter");
        return m_text[m_pos++];
    }

    // Skips no blanks, so a number must follow its kind letter directly: "K 3" fails.
    int32_t Number() {
        if (!std::isdigit(static_cast<unsigned char>(Peek())))
            Fail("no number");
        int32_t n = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek())))
            n = n * 10 + (m_text[m_pos++] - '0');
        return n;
    }

    // The '(' must follow the number at once, since blanks are not skipped here. "K3" and "K3()"
    // both give an empty list.
    OwnedTrmList OptArgs() {
        if (Peek() != '(')
            return nullptr;
        ++m_pos;
        OwnedTrmList args;
        if (Accept(")"))
            return args;
        while (true) {
            args = AppendTrm(std::move(args), Term());
            if (Accept(")"))
                return args;
            Expect(",");
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

}  // namespace

OwnedTrm Trm(std::string_view text) {
    TextReader r(text);
    OwnedTrm t = r.Term();
    r.Done();
    return t;
}

OwnedTyp Typ(std::string_view text) {
    TextReader r(text);
    OwnedTyp t = r.Type();
    r.Done();
    return t;
}

OwnedFrm Frm(std::string_view text) {
    TextReader r(text);
    OwnedFrm f = r.Formula();
    r.Done();
    return f;
}

OwnedAttrColl Attrs(std::string_view text) {
    TextReader r(text);
    OwnedAttrColl a = r.Adjectives();
    r.Done();
    return a;
}

}  // namespace tests::fixtures
