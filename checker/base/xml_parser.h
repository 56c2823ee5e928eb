// The reader under every XML file of the checker: a line-by-line tokenizer and a parser that
// turns the tokens into start and end events of elements. The files hold all data in attributes
// and no text, so the parser knows only tags; malformed input is never a user error and ends
// the run with an internal assertion.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "checker/base/xml_names.h"

namespace checker::base {

/// Tokens of the XML tokenizer.
enum class TokenKind : uint8_t {
    Err,  ///< a character that starts no token (consumed alone)
    BI,   ///< "<?"
    EI,   ///< "?>"
    DT,   ///< "<!"
    LT,   ///< "<"
    GT,   ///< ">"
    ET,   ///< "</"
    EE,   ///< "/>"
    QT,   ///< a double quote
    EQ,   ///< "="
    EN,   ///< (not produced)
    ID,   ///< a name or an attribute value
    EOT,  ///< end of the file
};

/// Line-by-line tokenizer of an XML file read through a 16,384-byte block buffer. The current
/// line and the token text are reused buffers, so scanning allocates nothing once they have
/// grown to the longest line.
class XMLScannObj {
public:
    /// Opens the file; a failure ends the run with the I/O run-time error of the system's error.
    explicit XMLScannObj(const std::string& fileName);
    XMLScannObj(const XMLScannObj&) = delete;
    XMLScannObj& operator=(const XMLScannObj&) = delete;
    /// Closes the file.
    virtual ~XMLScannObj();

    /// Reads the next token into TokenKind() and TokenText(); tokens never span lines, and the
    /// blanks and tabs after a token are skipped.
    void GetToken();
    /// Reads an attribute value right after its opening quote: a single ID token (letters,
    /// digits and "#&-.:;_", not starting with "#", ".", ":" or ";"), which blanks and tabs
    /// may follow before the closing quote on the same line. Err when the value is empty,
    /// holds any other character or the line holds no closing quote (nothing is consumed then).
    void GetValueToken();

    TokenKind CurTokenKind() const { return m_tokenKind; }

    const std::string& TokenText() const { return m_tokenText; }

    /// Number of lines read so far.
    int32_t LinesRead() const { return m_lineCount; }

private:
    /// Reads the next line of the file into m_line without its line end; false at the end.
    bool ReadLine();
    /// Refills the block buffer; false when nothing more could be read.
    bool Refill();

    int m_fd = -1;
    std::string m_fileName;
    std::unique_ptr<char[]> m_buffer;
    int32_t m_bufPos = 0;
    int32_t m_bufCount = 0;
    bool m_atEnd = false;

    std::string m_line;    ///< the current line with one blank appended
    size_t m_linePos = 0;  ///< position of the next character of m_line
    int32_t m_lineCount = 0;
    TokenKind m_tokenKind = TokenKind::EOT;
    std::string m_tokenText;
};

/// Whether the last tag read was a start tag or an end tag (an empty element gives both).
enum TElementState : uint8_t { eStart, eEnd };

/// Most attributes one element may hold; a further attribute is refused as a syntax error.
inline constexpr int kMaxXMLAttrs = 128;

/// Parser of start and end events over the tokenizer. The virtual operations are called for the
/// element name, each attribute and the tag ends; the default ones keep the element's kind and
/// its attributes in file order.
class XMLParsObj : public XMLScannObj {
public:
    /// Opens the file and reads the first token; an XML declaration ("<?xml" ... "?>") and any
    /// further processing instructions are skipped. A first instruction not named "xml", or one
    /// not closed before the end of the file, is a syntax error.
    explicit XMLParsObj(const std::string& fileName);
    ~XMLParsObj() override;

    /// Reads the next tag and sets ElemState(): "<" gives a start event (name, attributes),
    /// "</name>" and "/>" an end event, the end of the file one end event (element kind
    /// elUnknown); reading on after that end event, and anything malformed, is a syntax error
    /// (assertion 7506).
    void NextElementState();
    /// As NextElementState, but without calling the virtual operations; the element name and
    /// kind are still kept, the attributes are not.
    void SkipElementState();
    /// NextElementState, then assertion 7501 that it gave a start event.
    void OpenElementState();
    /// NextElementState, then assertion 7500 that it gave an end event.
    void CloseElementState();
    /// Ends the run: assertion 7506.
    [[noreturn]] void SyntaxError();

    TElementState ElemState() const { return m_elemState; }

    /// Kind of the element of the last tag (an end tag names the element it closes).
    TXMLElemKind ElemKind() const { return m_elemKind; }

    const std::string& ElemName() const { return m_elemName; }

    /// Attributes of the current element stored so far.
    int32_t AttrCount() const { return m_attrCount; }

    TXMLAttrKind AttrKind(int32_t i) const { return m_attrKinds[static_cast<size_t>(i)]; }

    const std::string& AttrValue(int32_t i) const { return m_attrValues[static_cast<size_t>(i)]; }

protected:
    /// Keeps the token text as element name, looks up its kind, sets the attribute count to 0.
    virtual void ProcessElemName();

    virtual void AfterStartTag() {}

    virtual void AfterEmptyTag() {}

    virtual void ProcessEndTag() {}

    /// Stores the kind of the attribute name at the current count; a 129th attribute is a
    /// syntax error.
    virtual void ProcessAttrName();
    /// Stores the token text as value at the current count and increases the count.
    virtual void ProcessAttrValue();

    TElementState m_elemState = eEnd;
    TXMLElemKind m_elemKind = elUnknown;
    std::string m_elemName;
    int32_t m_attrCount = 0;
    std::array<TXMLAttrKind, kMaxXMLAttrs> m_attrKinds{};
    std::array<std::string, kMaxXMLAttrs> m_attrValues;

private:
    void ReadElementState(bool process);
    /// Skips the tokens of a processing instruction up to and including "?>".
    void SkipInstruction();
    void SetElemName();

    bool m_endOfFileSeen = false;
};

/// Assertion 7503: the element read is not the one expected.
void XMLAssert(bool condition);
/// Ends the run with internal error code: an element turned up where it cannot stand.
[[noreturn]] void UnexpectedElementError(int code);
/// The same, naming the element found and the ones expected (for the reader's own record).
[[noreturn]] void UnexpectedElementError(TXMLElemKind found,
                                         int code,
                                         std::initializer_list<TXMLElemKind> expected);

}  // namespace checker::base
