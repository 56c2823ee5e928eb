// The XML reader and writer of the checker's files: QovXInStream adds attribute access to the
// event parser, QovXOutStream writes one line per tag (no indentation) on the compact text
// writer's buffer. Element and attribute names are always values of the two name enumerations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "checker/base/errors.h"
#include "checker/base/qov_streams.h"
#include "checker/base/xml_names.h"
#include "checker/base/xml_parser.h"

namespace checker::base {

/// A (kind, number) pair: a kind letter's character code and a number.
struct Lexem {
    int32_t Kind = 0;
    int32_t Nr = 0;
};

/// Reader of the checker's XML files. Attribute access works on the current element's
/// attributes, searched in file order, the first of a kind winning; the values stay valid until
/// the next tag is read.
class QovXInStream : public XMLParsObj {
public:
    /// Opens the file and skips its prolog (XMLParsObj).
    explicit QovXInStream(const std::string& fileName) : XMLParsObj(fileName) {}

    ~QovXInStream() override;

    /// True and the value when the current element has the attribute, else false.
    bool GetOptAttr(TXMLAttrKind kind, std::string& value) const;
    /// The value of the attribute; when it is absent, assertion 7502.
    const std::string& GetAttr(TXMLAttrKind kind) const;
    /// GetAttr read as a decimal integer with an optional '-' (text that is no number in the
    /// 32-bit range gives 0).
    int32_t GetIntAttr(TXMLAttrKind kind) const;
    /// Line from "line", column from "col" (both required).
    void GetPosAttrs(Position& pos) const;
    /// Kind := the first character of kindAttr's value, Nr := the number in nrAttr, each only
    /// when the attribute is present.
    void GetKindNrAttrs(TXMLAttrKind kindAttr, TXMLAttrKind nrAttr, Lexem& pair) const;

private:
    /// Index of the first attribute of the kind, or -1.
    int32_t FindAttr(TXMLAttrKind kind) const;
};

/// Decimal value of a whole text with an optional leading '-'; 0 when the text is not such a
/// number or leaves the 32-bit range.
int32_t XMLDecimalValue(std::string_view text);

/// Writer of the checker's XML files: one line per tag, no indentation; the depth is only
/// counted. Tags are not checked for balance.
class QovXOutStream : public QovOutStream {
public:
    /// A closed writer; Init or InitWithStylesheet opens it.
    constexpr QovXOutStream() = default;

    /// Init.
    explicit QovXOutStream(const std::string& fileName) { Init(fileName); }

    /// Done: flushes and closes the file.
    ~QovXOutStream() override;

    /// Creates the file, depth 0, and writes '<?xml version="1.0"?>' and a line feed.
    void Init(const std::string& fileName);
    /// Init, then '<?xml-stylesheet type="text/xml" href="file://' libDir 'qov.xml"?>' and a
    /// line feed; libDir is the library directory ending in '/' (the callers pass LibDir).
    void InitWithStylesheet(const std::string& fileName, std::string_view libDir);

    /// Depth + 1; "<" and the name; the tag stays open for attributes.
    void WriteElemStart(TXMLElemKind elem);
    /// A blank, the name, '="', the text unchanged, '"'.
    void WriteAttr(TXMLAttrKind attr, std::string_view text);
    /// WriteAttr with the decimal text of n (a minus sign for a negative n).
    void WriteIntAttr(TXMLAttrKind attr, int64_t n);
    /// WriteAttr with the text escaped by XMLQuote.
    void WriteQuotedAttr(TXMLAttrKind attr, std::string_view text);
    /// WriteAttr with the text encoded by XMLEncodeName.
    void WriteEncodedAttr(TXMLAttrKind attr, std::string_view text);
    /// ">" and a line feed; the element stays open.
    void WriteAttrsEnd();
    /// WriteElemStart, then WriteAttrsEnd.
    void WriteElemOpen(TXMLElemKind elem);
    /// "/>" and a line feed; depth - 1.
    void WriteEmptyEnd();
    /// WriteElemStart, then WriteEmptyEnd.
    void WriteEmptyElem(TXMLElemKind elem);
    /// Depth - 1; "</", the name, ">" and a line feed.
    void WriteElemEnd(TXMLElemKind elem);

    /// Elements opened and not yet closed.
    int32_t Depth() const { return m_depth; }

private:
    void WriteAttrName(TXMLAttrKind attr);

    int32_t m_depth = 0;
};

}  // namespace checker::base
