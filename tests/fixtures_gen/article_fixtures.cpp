// The article fixture writer: descriptions of analysed articles written as the Checker pass's
// input files. The grammar is documented, one example per form, in README.md.
#include "tests/fixtures_gen/article_fixtures.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

#include "checker/base/xml_names.h"
#include "checker/repr/checker_services.h"
#include "checker/repr/cluster_obj.h"
#include "checker/repr/constr_table.h"
#include "checker/repr/environment.h"
#include "checker/repr/factories.h"
#include "checker/repr/inference_obj.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/proposition_obj.h"
#include "checker/repr/reference_obj.h"
#include "checker/repr/vrf_writer.h"
#include "tests/fixtures_gen/env_fixtures.h"
#include "tests/fixtures_gen/expr_text.h"

namespace tests::fixtures {

namespace cb = checker::base;
namespace cr = checker::repr;

namespace {

// Throws, so the conversion stops at the first error found. Being [[noreturn]], it can stand as
// the last statement of functions that return a value, such as ToTrm and ToFrm, without a return
// after it.
[[noreturn]] void Fail(int line, const std::string& what) {
    throw ArticleFixtureError("line " + std::to_string(line) + ": " + what);
}

/// One line of the description: its number and its tokens ("(", ")", "[", "]" and "{" are
/// tokens of their own; "%" starts a comment).
struct Line {
    // Counted from 1 over the raw text, blank and comment lines included, so that messages and
    // default positions agree with the description as it is read in an editor.
    int nr = 0;
    std::vector<std::string> tokens;
};

// Lines left without tokens are dropped but still counted. The rest of the writer relies on this:
// it reads `tokens[0]` and `tokens.back()` of a Line without asking whether there is one.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int nr = 0;
    size_t pos = 0;
    // The bound is inclusive so that empty text and the end after a final newline take a normal
    // turn. For "a\n" (size 2) the second turn starts at 2, finds an empty line, drops it and
    // leaves by the break below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++nr;
        // Cut before the tokens are formed, so a "%" ends the line even in the middle of a word.
        if (size_t c = raw.find('%'); c != std::string_view::npos)
            raw = raw.substr(0, c);
        Line line{nr, {}};
        std::string cur;
        auto flush = [&] {
            if (!cur.empty())
                line.tokens.push_back(std::move(cur));
            // A moved-from string has an unspecified value; clearing it makes it usable for the
            // next token.
            cur.clear();
        };
        // Brackets split words without spaces, so "(K 3)" gives "(", "K", "3", ")". The closing
        // brace is not among the splitting characters and has to stand alone: "} @9,1" gives the
        // two tokens that WriteBlockBody looks for.
        for (char ch : raw) {
            if (std::isspace(static_cast<unsigned char>(ch))) {
                flush();
            } else if (ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '{') {
                flush();
                line.tokens.emplace_back(1, ch);
            } else {
                cur += ch;
            }
        }
        flush();
        if (!line.tokens.empty())
            lines.push_back(std::move(line));
        if (end == text.size())
            break;
    }
    return lines;
}

/// A prefix form: an atom, or a list in "( )" or "[ ]".
struct SExpr {
    // Empty for a list, which is why Number tests for both a list and an empty atom.
    std::string atom;
    std::vector<SExpr> items;
    char bracket = 0;  ///< '(' or '[' for a list, 0 for an atom

    bool IsList() const { return bracket != 0; }

    // The leading word of a list, or an empty string for an atom, an empty list or a list that
    // starts with a list. Callers can therefore compare the result with their keywords without
    // testing the shape first. The static string keeps the returned reference valid in those
    // cases.
    const std::string& Head() const {
        static const std::string none;
        return IsList() && !items.empty() && !items[0].IsList() ? items[0].atom : none;
    }
};

/// Reads the prefix forms of a line from a token position on.
class FormReader {
public:
    // Keeps a reference to the line, which must outlive the reader; the writer's readers work on
    // lines held in its `m_lines`.
    FormReader(const Line& line, size_t pos) : m_line(line), m_pos(pos) {}

    bool AtEnd() const { return m_pos >= m_line.tokens.size(); }

    // Precondition: AtEnd() is false. Next makes that check itself, Peek does not.
    const std::string& Peek() const { return m_line.tokens[m_pos]; }

    std::string Next() {
        if (AtEnd())
            Fail(m_line.nr, "unexpected end of the line");
        return m_line.tokens[m_pos++];
    }

    size_t Pos() const { return m_pos; }

    int LineNr() const { return m_line.nr; }

    // Reads one form and leaves the position just behind it. "(K 3 (A 1))" becomes a '(' list of
    // the atoms K and 3 and a nested list of A and 1, the inner list coming from the recursive
    // call. The closing bracket has to match the opening one, so "(A 1]" fails.
    SExpr Read() {
        std::string t = Next();
        if (t == "(" || t == "[") {
            SExpr list;
            list.bracket = t[0];
            std::string close = t == "(" ? ")" : "]";
            while (Peek() != close) {
                if (Peek() == ")" || Peek() == "]")
                    Fail(m_line.nr, "unbalanced brackets");
                list.items.push_back(Read());
            }
            ++m_pos;
            return list;
        }
        if (t == ")" || t == "]" || t == "{")
            Fail(m_line.nr, "unexpected '" + t + "'");
        SExpr atom;
        atom.atom = t;
        return atom;
    }

private:
    const Line& m_line;
    size_t m_pos;
};

int32_t Number(const SExpr& e, int line) {
    if (e.IsList() || e.atom.empty())
        Fail(line, "a number expected");
    // std::stoi alone would accept "12x" as 12, so the characters are checked first. The cast is
    // needed because std::isdigit is undefined for negative char values.
    for (char ch : e.atom)
        if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != '-')
            Fail(line, "a number expected, not " + e.atom);
    return std::stoi(e.atom);
}

// Conversion of the prefix forms to representation objects.

cr::OwnedTyp ToTyp(const SExpr& e, int line);
// Declared ahead because the conversions call each other: types and formulas contain terms, while
// a fraenkel term contains types and a formula.
cr::OwnedFrm ToFrm(const SExpr& e, int line);

// Recognises the short form of a constant: "c12" gives the same term as "(C 12)".
bool IsConstAtom(const std::string& a) {
    return a.size() > 1 && a[0] == 'c' && std::isdigit(static_cast<unsigned char>(a[1])) != 0;
}

cr::OwnedTrm ToTrm(const SExpr& e, int line);

// Converts the items of the half-open range [from, to). A list cell is built in front of its tail,
// so the loop runs backwards to keep the order of the text: for (K 3 a b) with range 2 to 4, b is
// converted first and a is then put before it. An empty range returns the default, empty list.
cr::OwnedTrmList ToTrmList(const SExpr& e, size_t from, size_t to, int line) {
    cr::OwnedTrmList list;
    for (size_t i = to; i > from; --i)
        list = cr::NewTrmList(ToTrm(e.items[i - 1], line), std::move(list));
    return list;
}

// Atoms are constants or "it"; a list is chosen by its head letter, and its second item is the
// number. Arguments are converted recursively through ToTrmList, so a bad inner term is reported
// with the same line number.
cr::OwnedTrm ToTrm(const SExpr& e, int line) {
    if (!e.IsList()) {
        if (IsConstAtom(e.atom))
            return cr::NewVarTrm('C', std::stoi(e.atom.substr(1)));
        if (e.atom == "it")
            return cr::NewItTrm();
        Fail(line, "no term: " + e.atom);
    }
    const std::string& h = e.Head();
    if (h == "fraenkel") {
        if (e.items.size() != 4 || !e.items[1].IsList())
            Fail(line, "(fraenkel (T...) s f) expected");
        cb::MCollection types(0, 4);
        cb::IntSequence ids;
        for (const SExpr& t : e.items[1].items) {
            cr::AppendOwned(types, ToTyp(t, line));
            // The count is read after the append, so the identifiers run 1, 2, ... in step with
            // the types: two types give 1 and 2.
            ids.Insert(types.count);
        }
        return cr::NewFraenkelTrm(
            ToTrm(e.items[2], line), ToFrm(e.items[3], line), std::move(types), ids);
    }
    // Also catches lists without a leading word, whose Head is empty. After this test `h[0]` and
    // `e.items[1]` are known to exist.
    if (h.size() != 1 || e.items.size() < 2)
        Fail(line, "no term form: " + h);
    char kind = h[0];
    int32_t nr = Number(e.items[1], line);
    switch (kind) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'N':
        case 'X':
        case 'Z':
            return cr::NewVarTrm(kind, nr);
        case 'K':
        case 'F':
        case 'G':
        case 'U':
            return cr::NewFuncTrmOfKind(kind, nr, ToTrmList(e, 2, e.items.size(), line));
        case 'H':
            if (e.items.size() < 3)
                Fail(line, "(H n v t...) expected");
            // The text has the term v before the arguments, the factory takes it after them: in (H
            // 2 v a b) item 2 is v and the list starts at item 3.
            return cr::NewLocFuncTrm(
                nr, ToTrmList(e, 3, e.items.size(), line), ToTrm(e.items[2], line));
        default:
            Fail(line, "no term form: " + h);
    }
}

/// The adjectives of a "[V1 -V2]" list.
cr::OwnedAttrColl ToAttrs(const SExpr& e, int line) {
    // An atom has bracket 0, so this refuses both atoms and "( )" lists.
    if (e.bracket != '[')
        Fail(line, "an adjective list [...] expected");
    // Attrs takes text, so the tokens are joined again: [V1 -V2] is passed on as "V1 -V2 ".
    std::string text;
    for (const SExpr& a : e.items) {
        if (a.IsList())
            Fail(line, "an adjective Vk or -Vk expected");
        text += a.atom + " ";
    }
    return Attrs(text);
}

// The form is (M n t...) or (G n t...), with an optional adjective list as its last item. The
// argument range is what remains between the number and that list.
cr::OwnedTyp ToTyp(const SExpr& e, int line) {
    const std::string& h = e.Head();
    if (h != "M" && h != "G")
        Fail(line, "no type form: " + (e.IsList() ? h : e.atom));
    int32_t nr = Number(e.items.at(1), line);
    size_t end = e.items.size();
    cr::OwnedAttrColl lower;
    cr::OwnedAttrColl upper;
    // The list is recognised by its square bracket alone. For (M 2 a [V1]) there are 4 items; item
    // 3 is the adjective list, `end` drops to 3 and the argument range is just item 2. The test
    // `end > 2` keeps the head and the number out of it.
    if (end > 2 && e.items[end - 1].bracket == '[') {
        lower = ToAttrs(e.items[end - 1], line);
        // Converted a second time rather than shared, because the type takes ownership of each
        // collection separately.
        upper = ToAttrs(e.items[end - 1], line);
        --end;
    } else {
        lower = cr::NewEmptyAttrColl();
        upper = cr::NewEmptyAttrColl();
    }
    return cr::NewTyp(h[0], std::move(lower), std::move(upper), nr, ToTrmList(e, 2, end, line));
}

// Besides the direct forms this accepts ex, or and implies, which have no object of their own
// here: they are rewritten with negation, conjunction and the universal formula. What the output
// holds for them is the rewritten shape, not the word in the description.
cr::OwnedFrm ToFrm(const SExpr& e, int line) {
    if (!e.IsList()) {
        if (e.atom == "verum")
            return cr::NewVerumFrm();
        if (e.atom == "incorrect")
            return cr::NewInCorFrm();
        Fail(line, "no formula: " + e.atom);
    }
    const std::string& h = e.Head();
    // Guards access by index, so that a short form such as (for T) ends in a message with its line
    // instead of a read past the items.
    auto arg = [&](size_t i) -> const SExpr& {
        if (i >= e.items.size())
            Fail(line, "too few arguments of " + h);
        return e.items[i];
    };
    if (h == "not")
        return cr::NewNegFrm(ToFrm(arg(1), line));
    if (h == "and") {
        cb::MCollection conjuncts(0, 4);
        for (size_t i = 1; i < e.items.size(); ++i)
            cr::AppendOwned(conjuncts, ToFrm(e.items[i], line));
        return cr::NewConjFrmFromList(std::move(conjuncts));
    }
    if (h == "for")
        return cr::NewUnivFrm(ToTyp(arg(1), line), ToFrm(arg(2), line));
    // "There is an x with f" is built as "not for all x not f".
    if (h == "ex")
        return cr::NewNegFrm(
            cr::NewUnivFrm(ToTyp(arg(1), line), cr::NewNegFrm(ToFrm(arg(2), line))));
    if (h == "is")
        return cr::NewQualFrm(ToTrm(arg(1), line), ToTyp(arg(2), line));
    // "a or b" is built as not (not a and not b).
    if (h == "or")
        return cr::NewNegFrm(
            cr::ConjoinFrm(cr::NewNegFrm(ToFrm(arg(1), line)), cr::NewNegFrm(ToFrm(arg(2), line))));
    // "a implies b" is built as not (a and not b); only the second part gets an inner negation.
    if (h == "implies")
        return cr::NewNegFrm(
            cr::ConjoinFrm(ToFrm(arg(1), line), cr::NewNegFrm(ToFrm(arg(2), line))));
    if (h == "R" || h == "V" || h == "P")
        return cr::NewPredFrm(h[0], Number(arg(1), line), ToTrmList(e, 2, e.items.size(), line));
    if (h == "S") {
        if (e.items.size() < 3)
            Fail(line, "(S n t... f) expected");
        // The formula is the last item and the terms lie between it and the number: in (S 1 a f)
        // `last` is 3 and the argument range is item 2. For (S 1 f) `last` is 2 and the argument
        // list is empty.
        size_t last = e.items.size() - 1;
        return cr::NewLocPredFrm(
            Number(arg(1), line), ToTrmList(e, 2, last, line), ToFrm(e.items[last], line));
    }
    Fail(line, "no formula form: " + h);
}

/// A list of types "(T...)".
void ToTypes(const SExpr& e, int line, cb::MCollection& into) {
    // The bracket kind tells a type list from an adjective list. "()" is accepted and appends
    // nothing.
    if (e.bracket != '(')
        Fail(line, "a list of types (T...) expected");
    for (const SExpr& t : e.items)
        cr::AppendOwned(into, ToTyp(t, line));
}

// The number of items is part of each condition, so a known head with too few or too many parts
// ends in the same failure as an unknown head.
std::unique_ptr<cr::ClusterObj> ToCluster(const SExpr& e, int line) {
    const std::string& h = e.Head();
    cb::MCollection loci(0, 4);
    if (h == "rcluster" && e.items.size() == 4) {
        ToTypes(e.items[1], line, loci);
        return std::make_unique<cr::RClusterObj>(
            ToAttrs(e.items[3], line), std::move(loci), ToTyp(e.items[2], line));
    }
    if (h == "ccluster" && e.items.size() == 5) {
        ToTypes(e.items[1], line, loci);
        // The text reads (ccluster (T...) [..] T [..]), with the type between the two adjective
        // lists, whereas the constructor takes both lists first; hence the item order 2, 4, 1, 3.
        return std::make_unique<cr::CClusterObj>(ToAttrs(e.items[2], line),
                                                 ToAttrs(e.items[4], line),
                                                 std::move(loci),
                                                 ToTyp(e.items[3], line));
    }
    if (h == "fcluster" && e.items.size() == 4) {
        ToTypes(e.items[1], line, loci);
        return std::make_unique<cr::FClusterObj>(
            ToAttrs(e.items[3], line), std::move(loci), ToTrm(e.items[2], line), nullptr);
    }
    Fail(line, "no cluster form: " + h);
}

bool IsFormulaForm(const SExpr& e) {
    if (!e.IsList())
        return e.atom == "verum" || e.atom == "incorrect";
    // Must name the same heads as ToFrm. WriteExpr decides by this list, and a formula head absent
    // from it would be handed to ToTrm and refused there.
    static const char* const heads[] = {
        "not", "and", "for", "ex", "is", "or", "implies", "R", "V", "P", "S"};
    for (const char* h : heads)
        if (e.Head() == h)
            return true;
    return false;
}

bool IsClusterForm(const SExpr& e) {
    return e.Head() == "rcluster" || e.Head() == "ccluster" || e.Head() == "fcluster";
}

// G heads a type here but is also a term kind in ToTrm. WriteExpr asks this question before it
// falls back to terms, so a free-standing (G ...) is written as a type; where the grammar calls
// for a term, as in the first argument of "is", it is read as one.
bool IsTypForm(const SExpr& e) {
    return e.Head() == "M" || e.Head() == "G";
}

/// "@l,c" as a position.
bool ParsePos(const std::string& t, cb::Position& pos) {
    // The shortest position is "@1,1", four characters. On false `pos` is left untouched, and
    // callers depend on that: they fill in a default first and let a given position replace it.
    // For "@12,5" the comma is at index 3, so the line is 12 and the column 5.
    if (t.size() < 4 || t[0] != '@')
        return false;
    size_t comma = t.find(',');
    if (comma == std::string::npos)
        return false;
    pos.Line = std::stoi(t.substr(1, comma - 1));
    pos.Col = std::stoi(t.substr(comma + 1));
    return true;
}

using Key = std::pair<int32_t, int32_t>;

/// What the writer needs of the Checker pass's tables: a constant's name identifier, which is
/// 0 for every constant of a description.
class WriterServices : public cr::CheckerServices {
public:
    cr::FixedVarRec& FixedVar(int32_t) override {
        // One record answers for all numbers. Resetting it on each call keeps a value stored
        // through an earlier reference from showing up in a later answer.
        m_rec.Vid = 0;
        return m_rec;
    }

private:
    cr::FixedVarRec m_rec;
};

/// Installs WriterServices for its lifetime and then reinstalls the services it found.
class ScopedWriterServices {
public:
    // The previous services are fetched in the initialiser, before the body replaces them; the
    // other way round the destructor would reinstall this object's own services.
    ScopedWriterServices() : m_previous(&cr::Services()) { cr::InstallCheckerServices(&m_own); }

    ~ScopedWriterServices() { cr::InstallCheckerServices(m_previous); }

    // The installed pointer refers to this object's `m_own`, and a copy would restore the previous
    // services a second time, so copying is ruled out.
    ScopedWriterServices(const ScopedWriterServices&) = delete;
    ScopedWriterServices& operator=(const ScopedWriterServices&) = delete;

private:
    WriterServices m_own;
    cr::CheckerServices* m_previous;
};

/// The writer of one description.
class ArticleWriter {
public:
    explicit ArticleWriter(std::vector<Line> lines) : m_lines(std::move(lines)) {}

    void Write(const std::string& base);

private:
    // Element lines.
    void WriteLines(size_t& i, bool inProof);
    // On entry `i` is the line to write; on return it is the first line not yet used. That can be
    // many lines further on, because an element with a brace, or a proposition with a proof, takes
    // its whole block along.
    void WriteLine(size_t& i, bool inProof);

    /// Header of an element line: position, label and key=value attributes after the name.
    struct Header {
        cb::Position pos;
        bool posGiven = false;
        // 0 stands for "no label"; WriteStartTag then writes no number attribute.
        int32_t label = 0;
        std::vector<std::pair<std::string, std::string>> attrs;
        size_t next = 1;  ///< the first token after the header
    };

    Header ReadHeader(const Line& line) const;
    void WriteStartTag(const std::string& name, const Header& h, bool withPos, bool empty);
    void WriteExpr(const SExpr& e, int line);
    /// A Proposition with its justification (the rest of the line) at the header's position.
    void WritePropositionAndJustification(size_t& i, const Header& h, FormReader& r);
    void WriteJustification(
        size_t& i, FormReader& r, cb::Position stmt, int32_t label, const cr::FrmObj& thesis);
    void WriteInference(FormReader& r, char kind, cb::Position stmt);
    /// The children of a block up to its closing line, then its EndPosition.
    void WriteBlockBody(size_t& i, bool inProof, bool diffuseEnd, bool defaultThesis);
    void WriteDefaultThesisUnlessGiven(size_t i);
    void WriteIterEquality(const Header& h, FormReader& r);

    // Library sections.
    void ReadLibrarySection(size_t& i, bool theorems);
    void WriteLibraryFiles(const std::string& base);
    void WriteRefFile(const std::string& base) const;

    // Must not change once writing has begun: the section lists below keep pointers into it, and
    // readers and WriteLine hold references to its lines.
    std::vector<Line> m_lines;
    std::string m_env;
    cr::OutVRFFileObj m_out;
    // Keyed by article number and item number. WriteInference adds to the counts while the article
    // is written, and WriteRefFile turns them into the reference file afterwards.
    std::map<Key, int32_t> m_counts[3];  ///< schemes, theorems, definitional theorems
    // The "refcount" lines: the list letter, then article, item and count. They are applied when
    // the reference file is written, so their place among the lines does not matter.
    std::vector<std::pair<char, std::tuple<int32_t, int32_t, int32_t>>> m_overrides;
    std::vector<const Line*> m_theorems;
    std::vector<const Line*> m_schemes;
    // Kept apart from the section's lines so that an empty "eth { }" section still produces its
    // file, while a description without the section produces none.
    bool m_haveEth = false;
    bool m_haveEsh = false;
};

// Takes tokens as long as they look like header parts, in whatever order, and stops at the first
// other one. "Let @4,7 #2 k=v (M 1)" gives position 4,7, label 2, one attribute and `next` 4, the
// index of the bracket. Without a position token the description's line number and column 1 are
// used.
ArticleWriter::Header ArticleWriter::ReadHeader(const Line& line) const {
    Header h;
    h.pos = cb::Position{line.nr, 1};
    size_t i = 1;
    for (; i < line.tokens.size(); ++i) {
        const std::string& t = line.tokens[i];
        if (ParsePos(t, h.pos)) {
            h.posGiven = true;
        } else if (t.size() > 1 && t[0] == '#' && std::isdigit(static_cast<unsigned char>(t[1]))) {
            h.label = std::stoi(t.substr(1));
        } else if (size_t eq = t.find('='); eq != std::string::npos && eq > 0) {
            h.attrs.emplace_back(t.substr(0, eq), t.substr(eq + 1));
        } else {
            break;
        }
    }
    h.next = i;
    return h;
}

// Attributes may be written only between the element's start and the end of its tag, hence the
// fixed order here. With `empty` the element is complete afterwards; otherwise the caller writes
// the children and then has to write the end of the element.
void ArticleWriter::WriteStartTag(const std::string& name,
                                  const Header& h,
                                  bool withPos,
                                  bool empty) {
    cb::TXMLElemKind elem = cb::XMLElemKindOf(name);
    if (elem == cb::elUnknown)
        Fail(h.pos.Line, "no element named " + name);
    m_out.WriteElemStart(elem);
    for (const auto& [k, v] : h.attrs) {
        cb::TXMLAttrKind attr = cb::XMLAttrKindOf(k);
        if (attr == cb::atUnknown)
            Fail(h.pos.Line, "no attribute named " + k);
        m_out.WriteAttr(attr, v);
    }
    if (h.label != 0)
        m_out.WriteIntAttr(cb::atNr, h.label);
    if (withPos)
        m_out.WritePosition(h.pos);
    if (empty)
        m_out.WriteEmptyEnd();
    else
        m_out.WriteAttrsEnd();
}

// The first matching test wins and a term is the fallback, so it is ToTrm that reports a form
// nobody knows. Among atoms, "verum" and "incorrect" are formulas, while "it" and constants like
// c3 reach the term case.
void ArticleWriter::WriteExpr(const SExpr& e, int line) {
    if (IsClusterForm(e))
        m_out.WriteAnyCluster(*ToCluster(e, line));
    else if (IsTypForm(e))
        m_out.WriteType(*ToTyp(e, line));
    else if (IsFormulaForm(e))
        m_out.WriteFormula(*ToFrm(e, line));
    else
        m_out.WriteTerm(*ToTrm(e, line));
}

// Elements whose braces enclose a block closed with an EndPosition by WriteBlockBody. Other
// elements with braces simply nest their lines through WriteLines.
bool IsBlockElement(const std::string& name) {
    return name == "Now" || name == "Proof" || name == "DefinitionBlock" ||
           name == "RegistrationBlock" || name == "NotationBlock" || name == "SchemeBlock" ||
           name == "PerCasesReasoning" || name == "CaseBlock" || name == "SupposeBlock";
}

// Steps after which a proof states what remains to be shown: WriteLine puts a Thesis behind them
// unless the description gives one.
bool IsSkeletonStep(const std::string& name) {
    return name == "Let" || name == "Assume" || name == "Given" || name == "Take" ||
           name == "TakeAsVar" || name == "Conclusion";
}

bool EndsWithBrace(const Line& line) {
    return line.tokens.back() == "{";
}

// Stops at the closing line without using it up, or at the end of the text. The caller tells the
// two apart and steps over the brace.
void ArticleWriter::WriteLines(size_t& i, bool inProof) {
    while (i < m_lines.size() && m_lines[i].tokens[0] != "}")
        WriteLine(i, inProof);
}

// `i` must already be past the step and its proof. A Thesis line found there is left alone, since
// WriteLine writes it on the next turn; a second one would otherwise precede it. The default
// thesis is the verum formula with no expansions.
void ArticleWriter::WriteDefaultThesisUnlessGiven(size_t i) {
    if (i < m_lines.size() && m_lines[i].tokens[0] == "Thesis")
        return;
    m_out.WriteElemOpen(cb::elThesis);
    m_out.WriteFormula(*cr::NewVerumFrm());
    m_out.WriteEmptyElem(cb::elThesisExpansions);
    m_out.WriteElemEnd(cb::elThesis);
}

void ArticleWriter::WriteBlockBody(size_t& i, bool inProof, bool diffuseEnd, bool defaultThesis) {
    // In a diffuse block a BlockThesis as the last line goes after the EndPosition, where the
    // replay reads it.
    cr::OwnedFrm lastThesis;
    while (i < m_lines.size() && m_lines[i].tokens[0] != "}") {
        const Line& line = m_lines[i];
        // Holds back a BlockThesis only when the very next line closes the block; one further up
        // is written where it stands.
        if (diffuseEnd && line.tokens[0] == "BlockThesis" && i + 1 < m_lines.size() &&
            m_lines[i + 1].tokens[0] == "}") {
            FormReader r(line, 1);
            lastThesis = ToFrm(r.Read(), line.nr);
            ++i;
            continue;
        }
        WriteLine(i, inProof);
    }
    if (i >= m_lines.size())
        Fail(m_lines.back().nr, "a block is not closed");
    // Steps past the closing line, so the caller continues behind the block.
    const Line& close = m_lines[i++];
    // Without "@l,c" behind the brace the block ends at the brace's own line, column 1. ParsePos
    // leaves this default alone when it fails, but then the line is refused anyway.
    cb::Position end{close.nr, 1};
    if (close.tokens.size() > 1 && !ParsePos(close.tokens[1], end))
        Fail(close.nr, "} [@l,c] expected");
    m_out.WriteEndPosition(end);
    // A given thesis wins; verum fills the gap only where the caller asks for it, which WriteLine
    // does for Now.
    if (!lastThesis && defaultThesis)
        lastThesis = cr::NewVerumFrm();
    if (lastThesis) {
        m_out.WriteElemOpen(cb::elBlockThesis);
        m_out.WriteFormula(*lastThesis);
        m_out.WriteElemEnd(cb::elBlockThesis);
    }
}

// Reads an optional position, then "linked" (after by) or the scheme's two numbers (after from),
// then the references. It stops at the end of the line, at "=" or at "{" without consuming that
// token, which lets WriteIterEquality chain several steps on one line.
void ArticleWriter::WriteInference(FormReader& r, char kind, cb::Position stmt) {
    cr::InferenceObj inf;
    inf.kind = kind;
    // Column 30 of the statement's line is the default, overridden by a position that follows the
    // keyword.
    inf.pos = cb::Position{stmt.Line, 30};
    if (!r.AtEnd() && ParsePos(r.Peek(), inf.pos))
        r.Next();
    if (kind == cr::kInfSimple && !r.AtEnd() && r.Peek() == "linked") {
        inf.linked = true;
        r.Next();
    }
    if (kind == cr::kInfScheme) {
        SExpr a = r.Read();
        SExpr n = r.Read();
        inf.schemeArticleNr = Number(a, r.LineNr());
        inf.schemeNr = Number(n, r.LineNr());
        // Each use counts, so a scheme applied twice is recorded with 2.
        ++m_counts[0][{inf.schemeArticleNr, inf.schemeNr}];
    }
    int k = 0;
    while (!r.AtEnd() && r.Peek() != "=" && r.Peek() != "{") {
        std::string t = r.Next();
        ++k;
        // By default the references sit in columns 41, 42, ... of the statement's line, so that
        // those of one inference have different positions. `k` also advances for a reference with
        // its own position.
        cb::Position pos{stmt.Line, 40 + k};
        // The position is glued to the reference: "T2:5@3,17" splits at index 4 into position 3,17
        // and "T2:5", which the code below takes apart at the colon into article 2 and item 5.
        if (size_t at = t.find('@'); at != std::string::npos) {
            if (!ParsePos(t.substr(at), pos))
                Fail(r.LineNr(), "bad position in " + t);
            t = t.substr(0, at);
        }
        // "A3" refers to label 3 of the article itself. It is not counted, as the counts cover
        // just library items.
        if (t.size() > 1 && t[0] == 'A') {
            inf.AddReference(
                std::make_unique<cr::TPrivateReference>(std::stoi(t.substr(1)), 0, pos));
        } else if (t.size() > 1 && (t[0] == 'T' || t[0] == 'D') &&
                   t.find(':') != std::string::npos) {
            size_t colon = t.find(':');
            int32_t a = std::stoi(t.substr(1, colon - 1));
            int32_t n = std::stoi(t.substr(colon + 1));
            if (t[0] == 'T') {
                inf.AddReference(std::make_unique<cr::TTheoremReference>(a, n, pos));
                ++m_counts[1][{a, n}];
            } else {
                inf.AddReference(std::make_unique<cr::TDefinitionReference>(a, n, pos));
                ++m_counts[2][{a, n}];
            }
        } else {
            Fail(r.LineNr(), "no reference: " + t);
        }
    }
    m_out.WriteInference(inf);
}

// Writes what follows a proposition on its line. Nothing there means that no justification is
// written. The one-line forms fall through to the check for leftover text at the end; a proof
// moves `i` past its block and returns early. `thesis` is the proposition's formula, repeated as
// the block thesis of a proof.
void ArticleWriter::WriteJustification(
    size_t& i, FormReader& r, cb::Position stmt, int32_t label, const cr::FrmObj& thesis) {
    if (r.AtEnd())
        return;
    std::string j = r.Next();
    if (j == "by") {
        WriteInference(r, cr::kInfSimple, stmt);
    } else if (j == "from") {
        WriteInference(r, cr::kInfScheme, stmt);
    } else if (j == "skip") {
        m_out.WriteEmptyElem(cb::elSkippedProof);
    } else if (j == "errorinf") {
        m_out.WriteEmptyElem(cb::elErrorInf);
    } else if (j == "raw") {
        std::string name = r.Next();
        cb::TXMLElemKind elem = cb::XMLElemKindOf(name);
        if (elem == cb::elUnknown)
            Fail(r.LineNr(), "no element named " + name);
        m_out.WriteEmptyElem(elem);
    } else if (j == "proof") {
        // A proof carries the label of the proposition it proves.
        Header h;
        h.label = label;
        h.pos = cb::Position{stmt.Line, 30};
        if (!r.AtEnd() && ParsePos(r.Peek(), h.pos))
            r.Next();
        if (r.AtEnd() || r.Next() != "{")
            Fail(r.LineNr(), "proof [@l,c] { expected");
        WriteStartTag("Proof", h, true, false);
        m_out.WriteElemOpen(cb::elBlockThesis);
        m_out.WriteFormula(thesis);
        m_out.WriteElemEnd(cb::elBlockThesis);
        // The block thesis has just been written, so neither the diffuse handling nor the default
        // is wanted here. The body counts as a proof, so its skeleton steps are followed by a
        // Thesis.
        WriteBlockBody(i, true, false, false);
        m_out.WriteElemEnd(cb::elProof);
        return;
    } else {
        Fail(r.LineNr(), "no justification: " + j);
    }
    if (!r.AtEnd())
        Fail(r.LineNr(), "text after the justification: " + r.Peek());
}

void ArticleWriter::WritePropositionAndJustification(size_t& i, const Header& h, FormReader& r) {
    cr::PropositionObj p(h.label, 0, h.pos, ToFrm(r.Read(), r.LineNr()));
    // ReadHeader accepts key=value tokens for any element, but the proposition object passes on
    // just the label and position, so attributes are refused rather than silently lost.
    if (!h.attrs.empty())
        Fail(h.pos.Line, "a Proposition takes no further attributes");
    m_out.WriteProposition(p);
    // The sentence stays owned by `p`, which lives until the justification, including a whole
    // nested proof, has been written.
    WriteJustification(i, r, h.pos, h.label, *p.Sentence);
}

// "IterEquality c1 = c2 by A1 = c3 by A2" writes the term c1 and two steps: the references of the
// first inference end at the second "=", which the loop then takes as the start of the next step.
// All steps use the header's position as their statement position.
void ArticleWriter::WriteIterEquality(const Header& h, FormReader& r) {
    WriteStartTag("IterEquality", h, true, false);
    m_out.WriteTerm(*ToTrm(r.Read(), r.LineNr()));
    while (!r.AtEnd()) {
        if (r.Next() != "=")
            Fail(r.LineNr(), "= t J expected");
        m_out.WriteElemOpen(cb::elIterStep);
        m_out.WriteTerm(*ToTrm(r.Read(), r.LineNr()));
        std::string j = r.Next();
        if (j == "by")
            WriteInference(r, cr::kInfSimple, h.pos);
        else if (j == "from")
            WriteInference(r, cr::kInfScheme, h.pos);
        else if (j == "errorinf")
            m_out.WriteEmptyElem(cb::elErrorInf);
        else
            Fail(r.LineNr(), "by, from or errorinf expected in an iteration step");
        m_out.WriteElemEnd(cb::elIterStep);
    }
    m_out.WriteElemEnd(cb::elIterEquality);
}

void ArticleWriter::WriteLine(size_t& i, bool inProof) {
    // Advanced at once, so that nested bodies start reading at the following line. The reference
    // stays valid because `m_lines` does not change while writing.
    const Line& line = m_lines[i++];
    const std::string& name = line.tokens[0];
    Header h = ReadHeader(line);
    FormReader r(line, h.next);
    if (name == "(") {
        // An expression line: the prefix forms written as they are.
        FormReader forms(line, 0);
        while (!forms.AtEnd())
            WriteExpr(forms.Read(), line.nr);
        return;
    }
    if (name == "Set") {
        m_out.WriteElemOpen(cb::elSet);
        if (r.AtEnd()) {
            // A bare Set line stands for a minimal case: variable N 1 with type M 1, no adjectives
            // and no arguments.
            m_out.WriteTerm(*cr::NewVarTrm('N', 1));
            m_out.WriteType(
                *cr::NewTyp('M', cr::NewEmptyAttrColl(), cr::NewEmptyAttrColl(), 1, nullptr));
        } else {
            m_out.WriteTerm(*ToTrm(r.Read(), line.nr));
            m_out.WriteType(*ToTyp(r.Read(), line.nr));
        }
        m_out.WriteElemEnd(cb::elSet);
    } else if (name == "Proposition") {
        WritePropositionAndJustification(i, h, r);
    } else if (name == "Conclusion") {
        m_out.WriteElemOpen(cb::elConclusion);
        // Label and position of the line go to the inner Proposition; the Conclusion element
        // itself carries neither.
        WritePropositionAndJustification(i, h, r);
        m_out.WriteElemEnd(cb::elConclusion);
    } else if (name == "Thesis") {
        m_out.WriteElemOpen(cb::elThesis);
        m_out.WriteFormula(*ToFrm(r.Read(), line.nr));
        m_out.WriteEmptyElem(cb::elThesisExpansions);
        m_out.WriteElemEnd(cb::elThesis);
    } else if (name == "BlockThesis") {
        m_out.WriteElemOpen(cb::elBlockThesis);
        m_out.WriteFormula(*ToFrm(r.Read(), line.nr));
        m_out.WriteElemEnd(cb::elBlockThesis);
    } else if (name == "IterEquality") {
        WriteIterEquality(h, r);
    } else if (name == "DefFunc" || name == "DefPred" || name == "SchemeFuncDecl" ||
               name == "SchemePredDecl") {
        // The two definition elements carry a position, the two scheme declarations do not.
        WriteStartTag(name, h, name == "DefFunc" || name == "DefPred", false);
        cb::MCollection types(0, 4);
        ToTypes(r.Read(), line.nr, types);
        m_out.WriteArgTypes(types);
        while (!r.AtEnd())
            WriteExpr(r.Read(), line.nr);
        m_out.WriteElemEnd(cb::XMLElemKindOf(name));
    } else {
        bool opens = EndsWithBrace(line);
        std::vector<SExpr> args;
        // The arguments are read before the tag is written, because the tag has to know whether
        // anything follows: without arguments and brace the element is written as an empty one and
        // gets no end tag below.
        while (!r.AtEnd() && r.Peek() != "{")
            args.push_back(r.Read());
        // The reader stops at the first "{", while `opens` looks at the last token. Both must be
        // the same token: "Now { {" stops at index 1 of 3 tokens and fails.
        if (opens && r.Pos() + 1 != line.tokens.size())
            Fail(line.nr, "'{' must end the line");
        bool withPos = name != "Article";
        WriteStartTag(name, h, withPos, !opens && args.empty());
        for (const SExpr& a : args)
            WriteExpr(a, line.nr);
        if (opens) {
            if (IsBlockElement(name)) {
                // Case blocks are proof-like inside a proof and diffuse elsewhere.
                bool caseLike =
                    name == "PerCasesReasoning" || name == "CaseBlock" || name == "SupposeBlock";
                // Inside a proof a CaseBlock is proof-like, so its steps get theses; elsewhere it
                // is diffuse and may end in a late BlockThesis. A Now is never proof-like, even
                // within a proof, so case blocks nested in it are diffuse too.
                bool proofLike = name == "Proof" || (caseLike && inProof);
                bool diffuse = name == "Now" || (caseLike && !inProof);
                WriteBlockBody(i, proofLike, diffuse, name == "Now");
            } else {
                // A plain container: its lines are written as outside a proof, and no EndPosition
                // is added. WriteLines stops at the brace, which is skipped below.
                WriteLines(i, false);
                if (i >= m_lines.size())
                    Fail(line.nr, "'" + name + " {' is not closed");
                ++i;
            }
        }
        if (opens || !args.empty())
            m_out.WriteElemEnd(cb::XMLElemKindOf(name));
    }
    // Done after the whole step, when `i` already points behind a proof it may have had; the
    // Thesis thus follows the step's element as a sibling.
    if (inProof && IsSkeletonStep(name))
        WriteDefaultThesisUnlessGiven(i);
}

void ArticleWriter::ReadLibrarySection(size_t& i, bool theorems) {
    // Skips the opening line. The section's lines are only collected here; they belong to separate
    // files, which WriteLibraryFiles writes after the article is finished.
    ++i;
    (theorems ? m_haveEth : m_haveEsh) = true;
    while (i < m_lines.size() && m_lines[i].tokens[0] != "}") {
        const Line& line = m_lines[i++];
        if (line.tokens[0] != (theorems ? "Theorem" : "Scheme"))
            Fail(line.nr,
                 theorems ? "Theorem a n KIND f expected" : "Scheme a n (T...) f... expected");
        (theorems ? m_theorems : m_schemes).push_back(&line);
    }
    if (i >= m_lines.size())
        Fail(m_lines.back().nr, "a library section is not closed");
    ++i;
}

/// A library file: the root holding one element per line, each opened with the article and
/// item numbers of its line and completed by `body` from the rest of the line.
template <class Body>
void WriteLibraryFile(const std::string& fileName,
                      cb::TXMLElemKind root,
                      cb::TXMLElemKind elem,
                      const std::vector<const Line*>& lines,
                      Body&& body) {
    cr::OutQAXFileObj w;
    w.Init(fileName);
    w.WriteElemOpen(root);
    for (const Line* line : lines) {
        FormReader r(*line, 1);
        int32_t a = Number(r.Read(), line->nr);
        int32_t n = Number(r.Read(), line->nr);
        // The tag is still open when `body` runs, so that it can add attributes of its own. It has
        // to end them with WriteAttrsEnd before it writes children.
        w.WriteElemStart(elem);
        w.WriteIntAttr(cb::atArticlenr, a);
        w.WriteIntAttr(cb::atNr, n);
        body(w, r, line->nr);
        w.WriteElemEnd(elem);
    }
    w.WriteElemEnd(root);
    w.Done();
}

void ArticleWriter::WriteLibraryFiles(const std::string& base) {
    // The flag is global, so its value is remembered here and put back after both files are
    // written.
    bool renumbering = cr::gQaxRenumbering;
    cr::gQaxRenumbering = false;
    if (m_haveEth)
        WriteLibraryFile(base + ".eth",
                         cb::elTheorems,
                         cb::elTheorem,
                         m_theorems,
                         [](cr::OutQAXFileObj& w, FormReader& r, int line) {
                             // In "Theorem 2 5 T f" the token T is taken as the kind attribute as
                             // it stands; no conversion looks at it.
                             w.WriteAttr(cb::atKind, r.Next());
                             w.WriteAttrsEnd();
                             w.WriteFormula(*ToFrm(r.Read(), line));
                         });
    if (m_haveEsh)
        WriteLibraryFile(base + ".esh",
                         cb::elSchemes,
                         cb::elScheme,
                         m_schemes,
                         [](cr::OutQAXFileObj& w, FormReader& r, int line) {
                             w.WriteAttrsEnd();
                             cb::MCollection types(0, 4);
                             // A line that ends after its two numbers writes empty argument types
                             // and no formulas.
                             if (!r.AtEnd())
                                 ToTypes(r.Read(), line, types);
                             w.WriteArgTypes(types);
                             while (!r.AtEnd())
                                 w.WriteFormula(*ToFrm(r.Read(), line));
                         });
    cr::gQaxRenumbering = renumbering;
}

void ArticleWriter::WriteRefFile(const std::string& base) const {
    // Works on copies, so the overrides do not alter the writer's own counts and the method can be
    // const.
    std::map<Key, int32_t> counts[3] = {m_counts[0], m_counts[1], m_counts[2]};
    for (const auto& [list, t] : m_overrides) {
        auto [a, n, k] = t;
        // Replaces the count instead of adding to it, and creates an entry for an item that was
        // never referenced. After "refcount T 2 5 9" the theorem list has ".2 5 9" however often
        // T2:5 was used; of two overrides for one item the later wins.
        counts[list == 'S' ? 0 : list == 'T' ? 1 : 2][{a, n}] = k;
    }
    std::ofstream out(base + ".ref", std::ios::binary);
    out << ".0 0 0 \n";
    // The maps are ordered, so items come out by article and then by item number. Each of the
    // three lists ends in ";" even when it is empty: without any references the file is the first
    // line followed by ";;;".
    for (const auto& list : counts) {
        for (const auto& [key, k] : list)
            out << "." << key.first << " " << key.second << " " << k << " \n";
        out << ";";
    }
}

// Writes the article first, because that pass also collects the library sections and the reference
// counts. The environment, library and reference files follow, and then the article text and the
// lib directory. A failure in the middle leaves the files written so far in place.
void ArticleWriter::Write(const std::string& base) {
    // Blank and comment lines are already gone, so "env NAME" may be preceded by them.
    if (m_lines.empty() || m_lines[0].tokens.size() != 2 || m_lines[0].tokens[0] != "env")
        throw ArticleFixtureError("line 1: env NAME expected");
    m_env = m_lines[0].tokens[1];
    EnvFixture env = NamedEnvFixture(m_env);

    // Adjectives are ordered through the constructor tables: without an environment loaded,
    // the named one is installed while the article is written.
    struct InstalledEnv {
        // Decided before anything is installed, and kept so that the destructor releases exactly
        // what the constructor brought in. An environment that was loaded before is used as it is
        // and left loaded.
        bool own = cr::ConstrTable[0] == nullptr;

        explicit InstalledEnv(const std::string& name) {
            if (own)
                InstallEnvFixture(NamedEnvFixture(name));
        }

        ~InstalledEnv() {
            if (own)
                cr::ReleaseEnvironment();
        }

        // A copy would release the environment a second time.
        InstalledEnv(const InstalledEnv&) = delete;
        InstalledEnv& operator=(const InstalledEnv&) = delete;
    };

    // Held by a pointer so that it can be ended before the function does; if a line fails,
    // unwinding releases it as well.
    auto installed = std::make_unique<InstalledEnv>(m_env);

    m_out.Init(base + ".xml");
    m_out.WriteElemStart(cb::elArticle);
    // For base "out/abc" the article is named ABC.
    std::string name = std::filesystem::path(base).filename().string();
    for (char& ch : name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    m_out.WriteAttr(cb::atAid, name);
    m_out.WriteAttrsEnd();
    size_t i = 1;
    while (i < m_lines.size()) {
        const Line& line = m_lines[i];
        const std::string& first = line.tokens[0];
        // Sections are recognised at the top level and in this exact two-token form; other lines
        // that begin with these words go on to WriteLine as element names.
        if ((first == "eth" || first == "esh") && line.tokens.size() == 2 && EndsWithBrace(line)) {
            ReadLibrarySection(i, first == "eth");
        } else if (first == "refcount") {
            if (line.tokens.size() != 5)
                Fail(line.nr, "refcount S|T|D a n k expected");
            m_overrides.push_back({line.tokens[1][0],
                                   {std::stoi(line.tokens[2]),
                                    std::stoi(line.tokens[3]),
                                    std::stoi(line.tokens[4])}});
            ++i;
        } else if (first == "}") {
            // Blocks use up their own closing lines, so a brace that arrives here has no partner.
            Fail(line.nr, "unbalanced '}'");
        } else {
            WriteLine(i, false);
        }
    }
    m_out.WriteElemEnd(cb::elArticle);
    m_out.Done();
    // The article is closed, so a temporarily installed environment ends here, before the
    // environment files are written from `env`.
    installed.reset();

    WriteEnvFixture(env, base);
    WriteLibraryFiles(base);
    WriteRefFile(base);
    // The article's text is the program's first check; one already there (the Parser pass's
    // input of an end-to-end case) stays.
    if (!std::filesystem::exists(base + ".qov"))
        std::ofstream(base + ".qov", std::ios::binary);
    std::filesystem::path lib = std::filesystem::path(base).parent_path() / "lib";
    // Succeeds when the directory is already there, so fixtures in one directory can share it; the
    // file below is then rewritten with the same text.
    std::filesystem::create_directories(lib);
    std::ofstream(lib / "qax.ini", std::ios::binary)
        << "QovarReleaseNbr=7\nQovarVersionNbr=8\nQovarVariantNbr=5\n";
}

}  // namespace

void WriteArticleFixture(std::string_view description, const std::string& base) {
    // Declared before the writer, which is a temporary that is destroyed at the end of the next
    // statement; the previous services therefore return only after all writing is done, or after
    // an error has unwound it.
    ScopedWriterServices services;
    ArticleWriter(SplitLines(description)).Write(base);
}

}  // namespace tests::fixtures
