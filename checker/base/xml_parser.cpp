// Tokenizer and event parser of the checker's XML files.
#include "checker/base/xml_parser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"

namespace checker::base {

namespace {

// Both the allocation in the constructor and the read in Refill use this size, so a read can fill
// m_buffer but not run past it.
constexpr int32_t kBlockSize = 16384;

/// Character classes of the tokenizer, one table lookup per character.
enum : uint8_t { kIdStart = 1, kIdChar = 2 };

// Names and attribute values share one ID class, which is why digits, '-' and '&' may start an ID:
// the values 12, -12 and &#32;x each scan as a single token.
constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> t{};
    for (int c = '0'; c <= '9'; ++c)
        t[c] = kIdStart | kIdChar;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = kIdStart | kIdChar;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = kIdStart | kIdChar;
    t['&'] = kIdStart | kIdChar;
    t['-'] = kIdStart | kIdChar;
    t['_'] = kIdStart | kIdChar;
    // These four continue an ID but cannot start one. With '#' and ';' a character reference such
    // as &#32; stays in one piece, and '.' keeps 1.0 whole; at the start of a token each of them
    // gives Err.
    t['#'] = kIdChar;
    t['.'] = kIdChar;
    t[':'] = kIdChar;
    t[';'] = kIdChar;
    return t;
}

constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

// The cast matters where char is signed: byte 200 would otherwise become index -56 and read in
// front of the table.
inline uint8_t ClassOf(char c) {
    return kClasses[static_cast<unsigned char>(c)];
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// XMLScannObj

XMLScannObj::XMLScannObj(const std::string& fileName)
    : m_fileName(fileName), m_buffer(std::make_unique<char[]>(kBlockSize)) {
    m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        IoFailure(errno, fileName, false);
}

XMLScannObj::~XMLScannObj() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool XMLScannObj::Refill() {
    // Once a read has returned 0 bytes the end is final, so repeated calls after the end of the
    // file do not touch the descriptor again.
    if (m_atEnd)
        return false;
    CheckUserBreak();
    ssize_t n;
    // A read interrupted by a signal before any data arrived fails with EINTR and is simply
    // repeated; other errors go to IoFailure.
    do {
        n = ::read(m_fd, m_buffer.get(), kBlockSize);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        IoFailure(errno, m_fileName, false);
    m_bufPos = 0;
    m_bufCount = static_cast<int32_t>(n);
    if (n == 0)
        m_atEnd = true;
    return n > 0;
}

// Collects one line, however many blocks it spans: with a full buffer, a line of 20,000 bytes is
// appended as 16,384 and then 3,616 bytes. The flag any tells an empty line (true, m_line empty)
// from the end of the file (false). A last line without a line feed is still delivered, and a
// final line feed adds no extra empty line.
bool XMLScannObj::ReadLine() {
    m_line.clear();
    bool any = false;
    for (;;) {
        if (m_bufPos >= m_bufCount && !Refill())
            break;
        any = true;
        const char* start = m_buffer.get() + m_bufPos;
        size_t avail = static_cast<size_t>(m_bufCount - m_bufPos);
        const void* nl = std::memchr(start, '\n', avail);
        if (nl != nullptr) {
            size_t len = static_cast<size_t>(static_cast<const char*>(nl) - start);
            m_line.append(start, len);
            // The extra 1 steps over the line feed, which is not stored in m_line.
            m_bufPos += static_cast<int32_t>(len + 1);
            break;
        }
        m_line.append(start, avail);
        m_bufPos = m_bufCount;
    }
    if (!any)
        return false;
    // Done after the loop rather than per block, so a line end whose '\r' closes one block and
    // whose '\n' opens the next is still stripped.
    if (!m_line.empty() && m_line.back() == '\r')
        m_line.pop_back();
    return true;
}

// Works on the invariant that m_linePos stands on a non-blank character or at the end of m_line.
// The loop reads lines until the first case holds, so blank lines are passed over but still
// counted. Each call then takes the longest token at that position and skips the blanks behind it
// to restore the invariant.
void XMLScannObj::GetToken() {
    while (m_linePos >= m_line.size()) {
        if (!ReadLine()) {
            // Leaves the state such that 0 >= 0 holds on the next call, which asks ReadLine again,
            // gets false and yields EOT once more. EOT can therefore be read repeatedly.
            m_line.clear();
            m_linePos = 0;
            m_tokenKind = TokenKind::EOT;
            m_tokenText.clear();
            return;
        }
        ++m_lineCount;
        // The appended blank is a sentinel. It belongs to no ID, so the ID loop below stops
        // without a bounds check, and a '<' that ends its line sees ' ' as next and becomes LT.
        m_line += ' ';
        m_linePos = 0;
        while (m_linePos < m_line.size() && IsBlank(m_line[m_linePos]))
            ++m_linePos;
    }
    const char* s = m_line.data();
    size_t start = m_linePos;
    size_t p = start;
    char c = s[p];
    // The line ends in a blank, so looking one character ahead of a non-blank stays inside it.
    char next = s[p + 1];
    if (ClassOf(c) & kIdStart) {
        ++p;
        while (ClassOf(s[p]) & kIdChar)
            ++p;
        m_tokenKind = TokenKind::ID;
    } else {
        ++p;
        switch (c) {
            case '"':
                m_tokenKind = TokenKind::QT;
                break;
            case '=':
                m_tokenKind = TokenKind::EQ;
                break;
            case '>':
                m_tokenKind = TokenKind::GT;
                break;
            case '<':
                if (next == '!') {
                    m_tokenKind = TokenKind::DT;
                    ++p;
                } else if (next == '/') {
                    m_tokenKind = TokenKind::ET;
                    ++p;
                } else if (next == '?') {
                    m_tokenKind = TokenKind::BI;
                    ++p;
                } else {
                    m_tokenKind = TokenKind::LT;
                }
                break;
            case '/':
                if (next == '>') {
                    m_tokenKind = TokenKind::EE;
                    ++p;
                } else {
                    m_tokenKind = TokenKind::Err;
                }
                break;
            case '?':
                if (next == '>') {
                    m_tokenKind = TokenKind::EI;
                    ++p;
                } else {
                    m_tokenKind = TokenKind::Err;
                }
                break;
            default:
                m_tokenKind = TokenKind::Err;
                break;
        }
    }
    m_tokenText.assign(s + start, p - start);
    while (p < m_line.size() && IsBlank(s[p]))
        ++p;
    m_linePos = p;
}

// Called instead of GetToken after the opening quote, whose trailing blanks GetToken has already
// skipped. Bounds are checked here because m_linePos may equal the line length when the quote was
// the last character; unlike GetToken, this method then gives Err rather than going on to the next
// line.
void XMLScannObj::GetValueToken() {
    // One ID token, then blanks up to the closing quote on the same line; a value with any
    // other character (a blank inside, "/", "+", a byte above 127) is no value.
    const char* s = m_line.data();
    size_t start = m_linePos;
    size_t p = start;
    bool id = p < m_line.size() && (ClassOf(s[p]) & kIdStart);
    if (id) {
        ++p;
        while (p < m_line.size() && (ClassOf(s[p]) & kIdChar))
            ++p;
    }
    // Marks the end of the value before the blanks are skipped, so "12 " yields the text 12.
    size_t stop = p;
    while (p < m_line.size() && IsBlank(s[p]))
        ++p;
    if (!id || p >= m_line.size() || s[p] != '"') {
        m_tokenKind = TokenKind::Err;
        m_tokenText.clear();
        return;
    }
    m_tokenKind = TokenKind::ID;
    m_tokenText.assign(s + start, stop - start);
    // Stops on the closing quote without consuming it; ReadElementState fetches it as the QT token
    // that must follow.
    m_linePos = p;
}

// ---------------------------------------------------------------------------------------------
// XMLParsObj

XMLParsObj::XMLParsObj(const std::string& fileName) : XMLScannObj(fileName) {
    GetToken();
    if (CurTokenKind() == TokenKind::BI) {
        GetToken();
        // '-' is an ID character, so xml-stylesheet is one token and does not pass for xml. A
        // stylesheet instruction is accepted only after the declaration.
        if (CurTokenKind() != TokenKind::ID || TokenText() != "xml")
            SyntaxError();
        SkipInstruction();
    }
    while (CurTokenKind() == TokenKind::BI)
        SkipInstruction();
}

XMLParsObj::~XMLParsObj() = default;

void XMLParsObj::SkipInstruction() {
    while (CurTokenKind() != TokenKind::EI) {
        if (CurTokenKind() == TokenKind::EOT)
            SyntaxError();
        GetToken();
    }
    GetToken();
}

void XMLParsObj::SyntaxError() {
    InternalAssert(7506, false);
    // InternalAssert with a false condition does not return.
    InternalError(7506);
}

void XMLParsObj::SetElemName() {
    m_elemName = TokenText();
    m_elemKind = XMLElemKindOf(m_elemName);
}

void XMLParsObj::ProcessElemName() {
    SetElemName();
    m_attrCount = 0;
}

// Writes the kind at m_attrCount but leaves the count alone; ProcessAttrValue completes the pair
// and advances it. An override must keep the two in step. Names missing from the table are stored
// as atUnknown and take a slot too.
void XMLParsObj::ProcessAttrName() {
    if (m_attrCount >= kMaxXMLAttrs)
        SyntaxError();
    m_attrKinds[static_cast<size_t>(m_attrCount)] = XMLAttrKindOf(TokenText());
}

void XMLParsObj::ProcessAttrValue() {
    if (m_attrCount >= kMaxXMLAttrs)
        SyntaxError();
    m_attrValues[static_cast<size_t>(m_attrCount)] = TokenText();
    ++m_attrCount;
}

// On entry the current token is the first one of the next tag, and the method reads one token
// ahead to restore that. For <A nr="5"/> the tokens run LT, ID, ID, EQ, QT, value, QT, EE, and the
// call returns eStart with EE still current; the next call turns that EE into eEnd. With process
// false the syntax checks still apply, but no virtual operation runs.
void XMLParsObj::ReadElementState(bool process) {
    switch (CurTokenKind()) {
        case TokenKind::LT:
            m_elemState = eStart;
            GetToken();
            if (CurTokenKind() != TokenKind::ID)
                SyntaxError();
            if (process) {
                ProcessElemName();
            } else {
                SetElemName();
                // Without this the skipped element would appear to own the attributes of an
                // earlier one.
                m_attrCount = 0;
            }
            GetToken();
            for (;;) {
                switch (CurTokenKind()) {
                    case TokenKind::GT:
                        // The token after '>' is read before the hook runs, so AfterStartTag
                        // already sees the start of what follows.
                        GetToken();
                        if (process)
                            AfterStartTag();
                        return;
                    // EE is deliberately not consumed: it is what makes the next call report the
                    // end event.
                    case TokenKind::EE:
                        if (process)
                            AfterEmptyTag();
                        return;
                    case TokenKind::ID:
                        if (process)
                            ProcessAttrName();
                        GetToken();
                        if (CurTokenKind() != TokenKind::EQ)
                            SyntaxError();
                        GetToken();
                        if (CurTokenKind() != TokenKind::QT)
                            SyntaxError();
                        GetValueToken();
                        if (CurTokenKind() != TokenKind::ID)
                            SyntaxError();
                        if (process)
                            ProcessAttrValue();
                        GetToken();
                        if (CurTokenKind() != TokenKind::QT)
                            SyntaxError();
                        GetToken();
                        break;
                    case TokenKind::EOT:
                        return;
                    default:
                        SyntaxError();
                }
            }
        case TokenKind::ET:
            m_elemState = eEnd;
            GetToken();
            if (CurTokenKind() != TokenKind::ID)
                SyntaxError();
            // The name is set before the hook so that ProcessEndTag sees the element being closed.
            SetElemName();
            if (process)
                ProcessEndTag();
            GetToken();
            if (CurTokenKind() != TokenKind::GT)
                SyntaxError();
            GetToken();
            return;
        // Second half of an empty element. Name, kind and attributes are still those of its start
        // event, and ProcessEndTag is not called; a subclass learns of empty elements through
        // AfterEmptyTag.
        case TokenKind::EE:
            m_elemState = eEnd;
            GetToken();
            return;
        case TokenKind::EOT:
            // One end event for the end of the file; a reader that asks again would loop.
            if (m_endOfFileSeen)
                SyntaxError();
            m_endOfFileSeen = true;
            m_elemState = eEnd;
            // Clears what the last tag left behind, so the end of the file cannot be mistaken for
            // the end of that element.
            m_elemKind = elUnknown;
            m_elemName.clear();
            return;
        default:
            SyntaxError();
    }
}

void XMLParsObj::NextElementState() {
    ReadElementState(true);
}

void XMLParsObj::SkipElementState() {
    ReadElementState(false);
}

void XMLParsObj::OpenElementState() {
    NextElementState();
    InternalAssert(7501, m_elemState == eStart);
}

// The end of the file also counts as an end event here; ElemKind() is then elUnknown.
void XMLParsObj::CloseElementState() {
    NextElementState();
    InternalAssert(7500, m_elemState == eEnd);
}

void XMLAssert(bool condition) {
    InternalAssert(7503, condition);
}

void UnexpectedElementError(int code) {
    InternalError(code);
}

// Only code reaches InternalError; the kinds document the call site and do not affect the outcome.
void UnexpectedElementError(TXMLElemKind /*found*/,
                            int code,
                            std::initializer_list<TXMLElemKind> /*expected*/) {
    InternalError(code);
}

}  // namespace checker::base
