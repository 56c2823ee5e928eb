// Attribute access of the XML reader and the tag writer of the XML files.
#include "checker/base/xml_streams.h"

namespace checker::base {

// ---------------------------------------------------------------------------------------------
// QovXInStream

QovXInStream::~QovXInStream() = default;

// The search must stop at m_attrCount: slots beyond it may still hold kinds and values of an
// earlier element with more attributes.
int32_t QovXInStream::FindAttr(TXMLAttrKind kind) const {
    for (int32_t i = 0; i < m_attrCount; ++i) {
        if (m_attrKinds[static_cast<size_t>(i)] == kind)
            return i;
    }
    return -1;
}

// When the attribute is absent, value keeps what the caller had in it, so a default can be set
// beforehand.
bool QovXInStream::GetOptAttr(TXMLAttrKind kind, std::string& value) const {
    int32_t i = FindAttr(kind);
    if (i < 0)
        return false;
    value = m_attrValues[static_cast<size_t>(i)];
    return true;
}

const std::string& QovXInStream::GetAttr(TXMLAttrKind kind) const {
    int32_t i = FindAttr(kind);
    // Must come before the access: an index of -1 cast to size_t would lie far outside the array.
    InternalAssert(7502, i >= 0);
    return m_attrValues[static_cast<size_t>(i)];
}

int32_t XMLDecimalValue(std::string_view text) {
    size_t p = 0;
    bool negative = false;
    if (p < text.size() && text[p] == '-') {
        negative = true;
        ++p;
    }
    if (p == text.size())
        return 0;
    int64_t v = 0;
    for (; p < text.size(); ++p) {
        char c = text[p];
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
        // Stops long digit strings before v can overflow 64 bits. The limit is one above INT32_MAX
        // because the sign is applied later: -2147483648 has to pass here, while a positive
        // 2147483648 is turned into 0 by the final range check.
        if (v > int64_t{INT32_MAX} + 1)
            return 0;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return 0;
    return static_cast<int32_t>(v);
}

int32_t QovXInStream::GetIntAttr(TXMLAttrKind kind) const {
    return XMLDecimalValue(GetAttr(kind));
}

void QovXInStream::GetPosAttrs(Position& pos) const {
    pos.Line = GetIntAttr(atLine);
    pos.Col = GetIntAttr(atCol);
}

// A field whose attribute is absent keeps its former value. For the values K and 12 the pair
// becomes (75, 12); the unsigned cast keeps Kind from going negative.
void QovXInStream::GetKindNrAttrs(TXMLAttrKind kindAttr, TXMLAttrKind nrAttr, Lexem& pair) const {
    int32_t i = FindAttr(kindAttr);
    if (i >= 0)
        pair.Kind = static_cast<unsigned char>(m_attrValues[static_cast<size_t>(i)][0]);
    if (FindAttr(nrAttr) >= 0)
        pair.Nr = GetIntAttr(nrAttr);
}

// ---------------------------------------------------------------------------------------------
// QovXOutStream

QovXOutStream::~QovXOutStream() = default;

void QovXOutStream::Init(const std::string& fileName) {
    QovOutStream::Init(fileName);
    m_depth = 0;
    PutString("<?xml version=\"1.0\"?>");
    NewLine();
}

void QovXOutStream::InitWithStylesheet(const std::string& fileName, std::string_view libDir) {
    Init(fileName);
    PutString("<?xml-stylesheet type=\"text/xml\" href=\"file://");
    PutString(libDir);
    PutString("qov.xml\"?>");
    NewLine();
}

// Has to be followed, after any attributes, by WriteAttrsEnd or WriteEmptyEnd, since nothing else
// closes the tag.
void QovXOutStream::WriteElemStart(TXMLElemKind elem) {
    ++m_depth;
    PutChar('<');
    PutString(XMLElemName(elem));
}

void QovXOutStream::WriteAttrName(TXMLAttrKind attr) {
    PutChar(' ');
    PutString(XMLAttrName(attr));
    PutChar('=');
    PutChar('"');
}

void QovXOutStream::WriteAttr(TXMLAttrKind attr, std::string_view text) {
    WriteAttrName(attr);
    PutString(text);
    PutChar('"');
}

void QovXOutStream::WriteIntAttr(TXMLAttrKind attr, int64_t n) {
    WriteAttrName(attr);
    char digits[20];
    int len = 0;
    // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude does not fit
    // int64_t. That magnitude has 19 digits, so the buffer suffices.
    uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    // Digits come out lowest first and are written backwards: -305 is stored as 5, 0, 3. The do
    // loop runs once even for 0, which gives "0".
    do {
        digits[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (n < 0)
        PutChar('-');
    while (len > 0)
        PutChar(digits[--len]);
    PutChar('"');
}

void QovXOutStream::WriteQuotedAttr(TXMLAttrKind attr, std::string_view text) {
    WriteAttr(attr, XMLQuote(text));
}

// The encoded text uses only ID characters, so a b becomes a&#32;b and GetValueToken reads it as
// one token, handing it back still encoded.
void QovXOutStream::WriteEncodedAttr(TXMLAttrKind attr, std::string_view text) {
    WriteAttr(attr, XMLEncodeName(text));
}

void QovXOutStream::WriteAttrsEnd() {
    PutChar('>');
    NewLine();
}

void QovXOutStream::WriteElemOpen(TXMLElemKind elem) {
    WriteElemStart(elem);
    WriteAttrsEnd();
}

// Undoes the depth step of WriteElemStart, so an empty element must not get a WriteElemEnd as
// well.
void QovXOutStream::WriteEmptyEnd() {
    PutChar('/');
    PutChar('>');
    NewLine();
    --m_depth;
}

void QovXOutStream::WriteEmptyElem(TXMLElemKind elem) {
    WriteElemStart(elem);
    WriteEmptyEnd();
}

void QovXOutStream::WriteElemEnd(TXMLElemKind elem) {
    --m_depth;
    PutChar('<');
    PutChar('/');
    PutString(XMLElemName(elem));
    PutChar('>');
    NewLine();
}

}  // namespace checker::base
