// Recursive-descent reader of the fixture text form (see expr_text.h).
#include "tests/fixtures_gen/expr_text.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace tests::fixtures {

using namespace checker::repr;

namespace {

class TextReader {
public:
    explicit TextReader(std::string_view text) : m_text(text) {}

    void Done() {
        SkipBlanks();
        if (m_pos != m_text.size())
            Fail("unexpected text");
    }

    std::unique_ptr<TrmObj> Term() {
        SkipBlanks();
        if (Accept("it"))
            return NewItTrm();
        if (Accept("?"))
            return NewInCorTrm();
        if (Accept("Fr(")) {
            auto types = std::make_unique<checker::base::MCollection>(0, 4);
            checker::base::IntSequence vids;
            while (true) {
                std::unique_ptr<TypObj> t = Type();
                BoundVarTypesPush(t.get());
                types->Insert(std::move(t));
                vids.Insert(0);
                if (Accept("|"))
                    break;
                Expect(";");
            }
            std::unique_ptr<TrmObj> sample = Term();
            Expect("|");
            std::unique_ptr<FrmObj> formula = Formula();
            Expect(")");
            for (int32_t i = 0; i < types->count; ++i)
                BoundVarTypesPop();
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

    std::unique_ptr<MAttrCollection> Adjectives() {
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

    std::unique_ptr<TypObj> Type() {
        SkipBlanks();
        if (Accept("?T"))
            return NewInCorTyp();
        std::unique_ptr<MAttrCollection> lower = Adjectives();
        char kind = Letter();
        if (kind != 'M' && kind != 'G')
            Fail("no radix");
        int32_t nr = Number();
        TrmList args = OptArgs();
        std::unique_ptr<MAttrCollection> upper = CopyAttrColl(*lower);
        return NewTyp(kind, std::move(lower), std::move(upper), nr, args);
    }

    std::unique_ptr<FrmObj> Formula() {
        SkipBlanks();
        if (Accept("%"))
            return NewVerumFrm();
        if (Accept("?"))
            return NewInCorFrm();
        if (Accept("~"))
            return NewNegFrm(Formula());
        if (Accept("&(")) {
            std::unique_ptr<FrmObj> f = Formula();
            while (Accept(","))
                f = ConjoinFrm(std::move(f), Formula());
            Expect(")");
            return f;
        }
        if (Accept("all(")) {
            std::unique_ptr<TypObj> t = Type();
            Expect(";");
            BoundVarTypesPush(t.get());
            std::unique_ptr<FrmObj> scope = Formula();
            BoundVarTypesPop();
            Expect(")");
            return NewUnivFrm(std::move(t), std::move(scope));
        }
        if (Accept("is(")) {
            std::unique_ptr<TrmObj> term = Term();
            Expect(";");
            std::unique_ptr<TypObj> t = Type();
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

    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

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

    int32_t Number() {
        if (!std::isdigit(static_cast<unsigned char>(Peek())))
            Fail("no number");
        int32_t n = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek())))
            n = n * 10 + (m_text[m_pos++] - '0');
        return n;
    }

    TrmList OptArgs() {
        if (Peek() != '(')
            return nullptr;
        ++m_pos;
        TrmList args = nullptr;
        if (Accept(")"))
            return args;
        while (true) {
            args = AppendTrm(args, Term());
            if (Accept(")"))
                return args;
            Expect(",");
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

}  // namespace

std::unique_ptr<TrmObj> Trm(std::string_view text) {
    TextReader r(text);
    std::unique_ptr<TrmObj> t = r.Term();
    r.Done();
    return t;
}

std::unique_ptr<TypObj> Typ(std::string_view text) {
    TextReader r(text);
    std::unique_ptr<TypObj> t = r.Type();
    r.Done();
    return t;
}

std::unique_ptr<FrmObj> Frm(std::string_view text) {
    TextReader r(text);
    std::unique_ptr<FrmObj> f = r.Formula();
    r.Done();
    return f;
}

std::unique_ptr<MAttrCollection> Attrs(std::string_view text) {
    TextReader r(text);
    std::unique_ptr<MAttrCollection> a = r.Adjectives();
    r.Done();
    return a;
}

}  // namespace tests::fixtures
