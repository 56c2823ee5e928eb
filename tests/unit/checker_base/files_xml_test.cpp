// Tests of the XML name tables, the tokenizer and event parser, the attribute getters and the
// writer, including a writer-to-reader round trip and the assertions of malformed input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"
#include "checker/base/xml_names.h"
#include "checker/base/xml_parser.h"
#include "checker/base/xml_streams.h"
#include "tests/support/file_text.h"
#include "tests/unit/checker_base/files_test_util.h"

namespace checker::base {
namespace {

using files_test::ScratchDir;
using tests::support::FileSize;
using tests::support::ReadFile;

/// Reads every event of a file as "S<name>[attr=value,...]" or "E<name>" until the end event
/// of the end of the file.
std::vector<std::string> Events(const std::string& path) {
    std::vector<std::string> out;
    QovXInStream in(path);
    for (;;) {
        in.NextElementState();
        // An element outside the name table also has kind elUnknown, so state and kind alone can't
        // tell "</A>" from the end of the file. The empty name settles it.
        if (in.CurTokenKind() == TokenKind::EOT && in.ElemState() == eEnd &&
            in.ElemKind() == elUnknown && in.ElemName().empty()) {
            out.push_back("EOF");
            return out;
        }
        // For `<A x="1"/>` the list becomes "SA[x=1]", "EA", "EOF": the short form of a tag yields
        // a start and an end event of its own.
        std::string e = (in.ElemState() == eStart ? "S" : "E") + in.ElemName();
        if (in.ElemState() == eStart) {
            e += "[";
            for (int32_t i = 0; i < in.AttrCount(); ++i) {
                if (i > 0)
                    e += ",";
                // The printed name comes from the attribute's kind through the name table, not
                // from the file's text, so the expected strings also check that the reader found
                // the right kind.
                e += std::string(XMLAttrName(in.AttrKind(i))) + "=" + in.AttrValue(i);
            }
            e += "]";
        }
        out.push_back(e);
    }
}

// ScratchDir supplies Path and WriteFile, so a test can name its files freely. ExpectAssertion is
// a template so that lambdas with captures can be passed as the body.
class XMLTest : public ScratchDir {
protected:
    /// Expects `body` to end the run with the reader's assertion (exit code 98) numbered `nr`.
    template <class Body>
    void ExpectAssertion(Body body, int nr) {
        ExpectFatal(body, 98, nr);
    }
};

TEST(XMLNames, TablesHoldTheNamesInTheirFixedOrder) {
    EXPECT_EQ(XMLElemName(elUnknown), "Unknown");
    EXPECT_EQ(XMLElemName(elAbstractness), "Abstractness");
    EXPECT_EQ(XMLElemName(elVocabulary), "Vocabulary");
    // The last enumerator sits at count minus one, which is what lets the loops below cast each
    // integer from 0 up to the count to a kind.
    EXPECT_EQ(static_cast<int>(elVocabulary), kXMLElemCount - 1);
    // Pins a position inside the table: an element name inserted or removed before Pattern shifts
    // this number even if the first and last entries still look right.
    EXPECT_EQ(static_cast<int>(elPattern), 90);
    // The attribute table is not alphabetical: "kind" stands before "instnr", "qovfiles"
    // before "name".
    EXPECT_EQ(static_cast<int>(atKind), 16);
    EXPECT_EQ(static_cast<int>(atInstnr), 17);
    EXPECT_EQ(static_cast<int>(atQovfiles), 21);
    EXPECT_EQ(static_cast<int>(atName), 22);
    EXPECT_EQ(static_cast<int>(atY), kXMLAttrCount - 1);
    // Looking up a kind by its name comes after this call; the opposite direction, from kind to
    // name, is already used above it.
    InitXMLNames();
    // Going from kind to name and back must return the same kind. Two kinds sharing one name would
    // fail here, because a name can lead back to a single kind.
    for (int k = 0; k < kXMLElemCount; ++k) {
        auto kind = static_cast<TXMLElemKind>(k);
        EXPECT_EQ(XMLElemKindOf(XMLElemName(kind)), kind) << XMLElemName(kind);
    }
    for (int k = 0; k < kXMLAttrCount; ++k) {
        auto kind = static_cast<TXMLAttrKind>(k);
        EXPECT_EQ(XMLAttrKindOf(XMLAttrName(kind)), kind) << XMLAttrName(kind);
    }
    EXPECT_EQ(XMLElemKindOf("pattern"), elUnknown);  // names compare exactly
    EXPECT_EQ(XMLElemKindOf("Patterns"), elUnknown);
    EXPECT_EQ(XMLElemKindOf(""), elUnknown);
    EXPECT_EQ(XMLAttrKindOf("Nr"), atUnknown);
}

TEST(XMLNames, CorrectnessAndPropertyElements) {
    EXPECT_EQ(XMLElemToCorrectness(elUnknownCorrCond), syErrCorrectness);
    EXPECT_EQ(XMLElemToCorrectness(elCoherence), 1);
    EXPECT_EQ(XMLElemToCorrectness(elCompatibility), 2);
    EXPECT_EQ(XMLElemToCorrectness(elConsistency), 3);
    EXPECT_EQ(XMLElemToCorrectness(elExistence), 4);
    EXPECT_EQ(XMLElemToCorrectness(elUniqueness), 5);
    // The index in this array is the expected property number, from 0 for elUnexpectedProp to 12
    // for elAbstractness. The loop runs to kPropertyKindCount, so a new property kind needs its
    // element added here at the matching index.
    const TXMLElemKind props[] = {elUnexpectedProp,
                                  elSymmetry,
                                  elReflexivity,
                                  elIrreflexivity,
                                  elAssociativity,
                                  elTransitivity,
                                  elCommutativity,
                                  elConnectedness,
                                  elAntisymmetry,
                                  elIdempotence,
                                  elInvolutiveness,
                                  elProjectivity,
                                  elAbstractness};
    for (int i = 0; i < kPropertyKindCount; ++i) {
        EXPECT_EQ(XMLElemToProperty(props[i]), i) << XMLElemName(props[i]);
        // The writers name each property by the same table read backwards.
        EXPECT_EQ(PropertyToXMLElem(static_cast<PropertiesKind>(i)), props[i]);
    }
}

TEST(XMLNames, QuoteAndEncodeName) {
    struct Case {
        std::string in, quoted, encoded;
    };

    // XMLQuote leaves blanks, dots and slashes as they are, while XMLEncodeName turns them into
    // decimal references, such as 46 for the dot. The byte E9 must be taken as unsigned in both:
    // it gives 233, where a signed char would give -23.
    const Case cases[] = {
        {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;", "a&#60;b&#32;&#38;&#32;&#34;c&#34;"},
        {"\xE9", "&#233;", "&#233;"},
        {"x y.z", "x y.z", "x&#32;y&#46;z"},
        {"a-b_9", "a-b_9", "a-b_9"},
        {"/lib/q/", "/lib/q/", "&#47;lib&#47;q&#47;"},
        {"t\tn>", "t\tn&gt;", "t&#9;n&#62;"},  // control characters stay for XMLQuote
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(XMLQuote(c.in), c.quoted);
        EXPECT_EQ(XMLEncodeName(c.in), c.encoded);
    }
}

TEST_F(XMLTest, EmptyElementGivesStartWithItsAttributeThenEnd) {
    std::string p = WriteFile("a.xml", "<A x=\"1\"/>");
    QovXInStream in(p);
    in.NextElementState();
    EXPECT_EQ(in.ElemState(), eStart);
    EXPECT_EQ(in.ElemName(), "A");
    // "A" is not in the element table, so the kind is elUnknown while the name is still kept. The
    // attribute x is in its table and gets a kind of its own.
    EXPECT_EQ(in.ElemKind(), elUnknown);
    ASSERT_EQ(in.AttrCount(), 1);
    EXPECT_EQ(in.AttrKind(0), atX);
    EXPECT_EQ(in.AttrValue(0), "1");
    EXPECT_EQ(in.GetIntAttr(atX), 1);
    in.NextElementState();
    EXPECT_EQ(in.ElemState(), eEnd);
    EXPECT_EQ(in.ElemName(), "A");
    in.NextElementState();  // the end of the file: one end event
    EXPECT_EQ(in.ElemState(), eEnd);
    EXPECT_EQ(in.ElemKind(), elUnknown);
}

TEST_F(XMLTest, EventSequencesOfSmallFiles) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> events;
    };

    const Case cases[] = {
        {"no declaration: read from the first element",
         "<Formats>\n<Format kind=\"M\"/>\n</Formats>\n",
         {"SFormats[]", "SFormat[kind=M]", "EFormat", "EFormats", "EOF"}},
        {"declaration and instructions skipped, end tags name their element",
         "<?xml version=\"1.0\"?>\n<?other a=\"b\"?>\n<A>\n<B nr=\"2\" line=\"3\"/>\n</A>\n",
         {"SA[]", "SB[nr=2,line=3]", "EB", "EA", "EOF"}},
        {"tabs, CR LF and blank lines",
         "\t<A\tnr = \"5\" >\r\n\r\n  </A >\r\n",
         {"SA[nr=5]", "EA", "EOF"}},
        {"a start tag cut by the end of the file stops there", "<A nr=\"1\"", {"SA[nr=1]", "EOF"}},
        {"values keep their entity references undecoded",
         "<Article aid=\"T&amp;1\" qovfiles=\"&#47;lib&#47;q&#47;\"></Article>",
         {"SArticle[aid=T&amp;1,qovfiles=&#47;lib&#47;q&#47;]", "EArticle", "EOF"}},
        {"empty file", "", {"EOF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = WriteFile("e.xml", c.text);
        // A start tag cut off by the end of the file, `<A nr="1"`, still gives its start event
        // with the attribute, but no "EA": the next event is already the one for the end of the
        // file.
        EXPECT_EQ(Events(p), c.events);
    }
}

TEST_F(XMLTest, SkipElementStateKeepsNamesButNoAttributes) {
    std::string p = WriteFile("s.xml", "<Theorem nr=\"1\"><Not/></Theorem><Ref nr=\"2\"/>");
    QovXInStream in(p);
    // Theorem carries nr="1" in the text, yet the count is 0 after a skip. A caller that needs
    // attributes has to reach the element with NextElementState or OpenElementState instead.
    in.SkipElementState();
    EXPECT_EQ(in.ElemKind(), elTheorem);
    EXPECT_EQ(in.AttrCount(), 0);
    // Skipping to the end tag of Theorem stops there, not at the inner element's end.
    int steps = 0;
    // The three steps are the start of Not, the end of Not and the end of Theorem. The condition
    // looks at kind and state, which suffices because no Theorem is nested in this one.
    do {
        in.SkipElementState();
        ++steps;
    } while (!(in.ElemKind() == elTheorem && in.ElemState() == eEnd));
    EXPECT_EQ(steps, 3);
    // Skipping leaves no lasting mode behind: the next ordinary step collects attributes again, so
    // nr of Ref can be read.
    in.NextElementState();
    EXPECT_EQ(in.ElemKind(), elRef);
    EXPECT_EQ(in.GetIntAttr(atNr), 2);
}

TEST_F(XMLTest, AttributeGetters) {
    // One element holds the edge cases together: nr given twice, a number followed by a letter, a
    // number too large for 32 bits, and a kind value longer than one character.
    std::string p = WriteFile("g.xml",
                              "<Format kind=\"Kx\" nr=\"-3\" nr=\"9\" symbolnr=\"1x\" line=\"4\" "
                              "col=\"7\" value=\"99999999999\"/>");
    QovXInStream in(p);
    in.NextElementState();
    std::string v;
    EXPECT_TRUE(in.GetOptAttr(atKind, v));
    EXPECT_EQ(v, "Kx");
    EXPECT_FALSE(in.GetOptAttr(atArgnr, v));
    EXPECT_EQ(in.GetIntAttr(atNr), -3);       // the first of a kind wins
    EXPECT_EQ(in.GetIntAttr(atSymbolnr), 0);  // not a number
    EXPECT_EQ(in.GetIntAttr(atValue), 0);     // beyond 32 bits
    Position pos;
    in.GetPosAttrs(pos);
    EXPECT_EQ(pos.Line, 4);
    EXPECT_EQ(pos.Col, 7);
    // Starts with values that differ from the file's, so the checks show both fields being
    // overwritten. The kind is the first character of "Kx", the number comes from nr.
    Lexem lx{1, 2};
    in.GetKindNrAttrs(atKind, atNr, lx);
    EXPECT_EQ(lx.Kind, 'K');
    EXPECT_EQ(lx.Nr, -3);
    Lexem keep{5, 6};
    in.GetKindNrAttrs(atConstrkind, atConstrnr, keep);  // absent: both stay
    EXPECT_EQ(keep.Kind, 5);
    EXPECT_EQ(keep.Nr, 6);
}

TEST_F(XMLTest, OneHundredTwentyEightAttributesAreAcceptedAndOneMoreIsRefused) {
    // element(2) gives `<A nr="0" nr="1"/>`. The attributes share one name, so the limit is
    // reached by counting attributes, not distinct kinds.
    auto element = [](int n) {
        std::string s = "<A";
        for (int i = 0; i < n; ++i)
            s += " nr=\"" + std::to_string(i) + "\"";
        return s + "/>";
    };
    std::string ok = WriteFile("ok.xml", element(kMaxXMLAttrs));
    {
        QovXInStream in(ok);
        in.NextElementState();
        EXPECT_EQ(in.AttrCount(), kMaxXMLAttrs);
        // Values equal their index, so finding "127" in the last slot shows that nothing was
        // dropped or shifted on the way to the limit.
        EXPECT_EQ(in.AttrValue(kMaxXMLAttrs - 1), "127");
    }
    std::string bad = WriteFile("bad.xml", element(kMaxXMLAttrs + 1));
    ExpectAssertion(
        [&] {
            // The reader is built inside the body, so an assertion raised while opening the file
            // would be caught as well as one raised while reading.
            QovXInStream in(bad);
            in.NextElementState();
        },
        7506);
}

TEST_F(XMLTest, WriterWritesOneLinePerTagWithoutIndentation) {
    std::string p = Path("w.xml");
    {
        // The inner block destroys the writer before ReadFile runs, so the comparison sees the
        // file as it stands once the writer is gone.
        QovXOutStream out(p);
        EXPECT_EQ(out.Depth(), 0);
        // WriteElemStart leaves the tag open for attributes. It has to be finished by
        // WriteAttrsEnd when children follow or by WriteEmptyEnd when none do; WriteElemOpen and
        // WriteEmptyElem write a whole tag without attributes in one call.
        out.WriteElemStart(elFormats);
        out.WriteAttr(atAid, "ABC");
        out.WriteAttrsEnd();
        EXPECT_EQ(out.Depth(), 1);
        out.WriteElemOpen(elNotations);
        out.WriteElemStart(elPattern);
        out.WriteIntAttr(atNr, 3);
        out.WriteIntAttr(atLine, -12);
        out.WriteEmptyEnd();
        // Pattern was closed by WriteEmptyEnd and no longer counts, so the depth of 2 stands for
        // Formats and Notations.
        EXPECT_EQ(out.Depth(), 2);
        out.WriteEmptyElem(elVerum);
        out.WriteElemEnd(elNotations);
        out.WriteElemStart(elSymbol);
        out.WriteQuotedAttr(atName, "a<\"b\"");
        out.WriteEncodedAttr(atVid, "x y");
        out.WriteEmptyEnd();
        out.WriteElemEnd(elFormats);
        EXPECT_EQ(out.Depth(), 0);
    }
    EXPECT_EQ(ReadFile(p),
              "<?xml version=\"1.0\"?>\n"
              "<Formats aid=\"ABC\">\n"
              "<Notations>\n"
              "<Pattern nr=\"3\" line=\"-12\"/>\n"
              "<Verum/>\n"
              "</Notations>\n"
              "<Symbol name=\"a&lt;&quot;b&quot;\" vid=\"x&#32;y\"/>\n"
              "</Formats>\n");
}

// The library directory is written encoded: a value is one ID token, which "/" ends.
TEST_F(XMLTest, StylesheetFileParsesWithALibraryPathAttribute) {
    std::string p = Path("article.xml");
    {
        QovXOutStream out;
        // Here the writer is default-constructed and then given its path and the library
        // directory, which adds a stylesheet instruction after the XML declaration.
        out.InitWithStylesheet(p, "/lib/q/");
        out.WriteElemStart(elArticle);
        out.WriteAttr(atAid, "ABC");
        out.WriteEncodedAttr(atQovfiles, "/lib/q/");
        out.WriteAttrsEnd();
        out.WriteEmptyElem(elVerum);
        out.WriteElemEnd(elArticle);
    }
    std::string text = ReadFile(p);
    EXPECT_EQ(text.substr(0, text.find("<Article")),
              "<?xml version=\"1.0\"?>\n"
              "<?xml-stylesheet type=\"text/xml\" href=\"file:///lib/q/qov.xml\"?>\n");
    EXPECT_EQ(Events(p),
              (std::vector<std::string>{"SArticle[aid=ABC,qovfiles=&#47;lib&#47;q&#47;]",
                                        "SVerum[]",
                                        "EVerum",
                                        "EArticle",
                                        "EOF"}));
}

// Any text written encoded reads back as one value, its entity references kept.
TEST_F(XMLTest, EncodedValuesOfAnyTextAreReadBack) {
    const std::string texts[] = {"a b", "a/b", "+5", ".5", "\xe9t\xe9", "x\"y<z>&"};
    std::string p = Path("encoded.xml");
    {
        // The six elements are written side by side without an enclosing one; the reader accepts
        // such a sequence, so each text can be checked on its own.
        QovXOutStream out(p);
        for (const std::string& t : texts) {
            out.WriteElemStart(elSymbol);
            out.WriteEncodedAttr(atName, t);
            out.WriteEmptyEnd();
        }
    }
    QovXInStream in(p);
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        in.NextElementState();
        ASSERT_EQ(in.ElemKind(), elSymbol);
        // The reader hands back the references undecoded, so the expected value is the encoded
        // text: "+5" is written and read as "&#43;5".
        EXPECT_EQ(in.GetAttr(atName), XMLEncodeName(t));
        // Steps over the end event of the empty element, so that the next round begins at a start
        // event.
        in.NextElementState();
    }
}

TEST_F(XMLTest, LargeFileRoundTripAcrossBlockBoundaries) {
    std::string p = Path("big.xml");
    const int kCount = 5000;
    {
        QovXOutStream out(p);
        out.WriteElemOpen(elNotations);
        for (int i = 0; i < kCount; ++i) {
            out.WriteElemStart(elPattern);
            out.WriteIntAttr(atNr, i);
            // The suffix runs from 0 to 12 and nr grows, so the lines differ in length and block
            // boundaries fall at varying places within tags, names and values.
            out.WriteAttr(atAid, "HIDDEN_" + std::to_string(i % 13));
            out.WriteIntAttr(atFormatnr, -i);
            out.WriteEmptyEnd();
        }
        out.WriteElemEnd(elNotations);
    }
    // Guards the purpose of the test: with a smaller file the round trip could pass without
    // crossing enough block boundaries.
    ASSERT_GT(FileSize(p), 4 * 16384);
    QovXInStream in(p);
    in.OpenElementState();
    EXPECT_EQ(in.ElemKind(), elNotations);
    for (int i = 0; i < kCount; ++i) {
        // OpenElementState moves on and insists on a start, CloseElementState on an end. Pairing
        // them in each round means a lost or doubled event ends the run at once.
        in.OpenElementState();
        ASSERT_EQ(in.ElemKind(), elPattern) << i;
        ASSERT_EQ(in.GetIntAttr(atNr), i);
        ASSERT_EQ(in.GetAttr(atAid), "HIDDEN_" + std::to_string(i % 13));
        ASSERT_EQ(in.GetIntAttr(atFormatnr), -i);
        in.CloseElementState();
    }
    in.CloseElementState();
    EXPECT_EQ(in.ElemKind(), elNotations);
    // The three extra lines are the XML declaration, the start tag of Notations and its end tag.
    EXPECT_EQ(in.LinesRead(), kCount + 3);
}

TEST_F(XMLTest, TokenizerGivesErrForStrayCharactersAndMovesOn) {
    std::string p = WriteFile("t.xml", "@@ / ? <! </ <? /> ?> = > \" a-b.c:d;e#f &x\nz");
    XMLScannObj sc(p);
    std::vector<std::pair<TokenKind, std::string>> got;
    // The bound keeps the test finite if the end token should fail to appear; the text yields 16
    // tokens including it.
    for (int i = 0; i < 30; ++i) {
        sc.GetToken();
        got.emplace_back(sc.CurTokenKind(), sc.TokenText());
        if (sc.CurTokenKind() == TokenKind::EOT)
            break;
    }
    // A lone "/" or "?" is an error token, whereas "/>" and "?>" are tokens of their own, so the
    // scanner has to look one character ahead. Dot, colon, semicolon and "#" may stand inside an
    // ID, and "&" may begin one, which lets entity references pass as part of a value.
    const std::vector<std::pair<TokenKind, std::string>> want = {
        {TokenKind::Err, "@"},
        {TokenKind::Err, "@"},
        {TokenKind::Err, "/"},
        {TokenKind::Err, "?"},
        {TokenKind::DT, "<!"},
        {TokenKind::ET, "</"},
        {TokenKind::BI, "<?"},
        {TokenKind::EE, "/>"},
        {TokenKind::EI, "?>"},
        {TokenKind::EQ, "="},
        {TokenKind::GT, ">"},
        {TokenKind::QT, "\""},
        {TokenKind::ID, "a-b.c:d;e#f"},
        {TokenKind::ID, "&x"},
        {TokenKind::ID, "z"},
        {TokenKind::EOT, ""},
    };
    EXPECT_EQ(got, want);
    // The text has a single line break, and z on the second line has no line end after it, yet
    // that line is counted.
    EXPECT_EQ(sc.LinesRead(), 2);
}

TEST_F(XMLTest, MalformedInputEndsTheRunWithItsAssertion) {
    struct Case {
        const char* name;
        const char* text;
        int nr;
        // A plain function pointer is enough, because the lambdas stored here capture nothing and
        // convert to it; the reader comes in as the argument.
        void (*read)(QovXInStream&);
    };

    auto next = [](QovXInStream& in) { in.NextElementState(); };
    // The first call takes the sound start tag of A; the second is the one that meets the
    // malformed end tag or the text content.
    auto nextTwice = [](QovXInStream& in) {
        in.NextElementState();
        in.NextElementState();
    };
    const Case cases[] = {
        {"first instruction not xml", "<?xsl a=\"b\"?><A/>", 7506, next},
        {"instruction never closed", "<?xml version=\"1.0\"\n<A/>", 7506, next},
        {"stray character in a tag", "<A @ x=\"1\"/>", 7506, next},
        {"no element name", "< x=\"1\"/>", 7506, next},
        {"missing equals sign", "<A x \"1\"/>", 7506, next},
        {"unquoted value", "<A x=1/>", 7506, next},
        {"empty value", "<A x=\"\"/>", 7506, next},
        {"value without closing quote on its line", "<A x=\"1\n\"/>", 7506, next},
        // A value is one ID token: nothing else between the quotes.
        {"blank inside a value", "<A x=\"a b\"/>", 7506, next},
        {"slash in a value", "<A x=\"a/b\"/>", 7506, next},
        {"value starting with a plus sign", "<A x=\"+5\"/>", 7506, next},
        {"value starting with a dot", "<A x=\".5\"/>", 7506, next},
        {"byte above 127 in a value", "<A x=\"a\xe9\"/>", 7506, next},
        {"end tag without name", "<A></ >", 7506, nextTwice},
        {"end tag not closed", "<A></A x>", 7506, nextTwice},
        {"text content", "<A>text</A>", 7506, nextTwice},
        {"doctype", "<!DOCTYPE A><A/>", 7506, next},
        {"reading on after the end of the file",
         "<A/>",
         7506,
         [](QovXInStream& in) {
             // The first three calls give the start of A, its end and the end event of the file.
             // The fourth has nothing left to read and raises the assertion.
             for (int i = 0; i < 4; ++i)
                 in.NextElementState();
         }},
        {"close expected, start found",
         "<A><B/></A>",
         7500,
         [](QovXInStream& in) {
             // The first step stands on the start of A. CloseElementState then meets the start of
             // B instead of an end tag.
             in.NextElementState();
             in.CloseElementState();
         }},
        {"open expected, end found",
         "<A/>",
         7501,
         [](QovXInStream& in) {
             // The end event of `<A/>` follows directly on its start, so OpenElementState finds an
             // end where it requires a start.
             in.NextElementState();
             in.OpenElementState();
         }},
        {"required attribute missing",
         "<A x=\"1\"/>",
         7502,
         [](QovXInStream& in) {
             in.NextElementState();
             in.GetAttr(atNr);
         }},
        {"unexpected element",
         "<A/>",
         7503,
         [](QovXInStream& in) {
             in.NextElementState();
             // XMLAssert raises the same number as the two conversion cases that follow; here the
             // kind is elUnknown because "A" is not in the table.
             XMLAssert(in.ElemKind() == elFormats);
         }},
        {"not a correctness element",
         "<Symmetry/>",
         7503,
         [](QovXInStream& in) {
             in.NextElementState();
             // Symmetry is a known element but belongs to the property table, so being known is
             // not enough for the conversion. The Coherence case tests the reverse.
             XMLElemToCorrectness(in.ElemKind());
         }},
        {"not a property element",
         "<Coherence/>",
         7503,
         [](QovXInStream& in) {
             in.NextElementState();
             XMLElemToProperty(in.ElemKind());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = WriteFile("bad.xml", c.text);
        ExpectAssertion(
            [&] {
                QovXInStream in(p);
                c.read(in);
            },
            c.nr);
    }
}

}  // namespace
}  // namespace checker::base
