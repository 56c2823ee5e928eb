// Symbol formats: how a vocabulary symbol is used in a notation (the kind letter, the symbol and
// how many arguments stand where), kept in a FormatsList numbered by insertion from 1, read from
// the environment's ".frm" file and written to ".frx". The kind letters G, J, L, M, U, V
// (prefix), O, R (infix) and K (brackets) are the formats' own and are never converted to
// notation kinds. The same files carry the priorities of functor and bracket symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/base/sorted_lists.h"
#include "checker/base/xml_streams.h"

namespace checker::base {

/// Assertion of a format kind letter where another kind is required.
inline constexpr int kBadFormatKindAssert = 3300;
/// Internal error of a "Format" element whose kind letter no format has.
inline constexpr int kUnknownFormatKindError = 2019;

/// True for the letters of prefix formats: G, J, L, M, U, V.
bool IsPrefixFormatKind(char kind);

/// A format: the kind letter and the symbol number. Immutable after construction; the kind
/// letter always matches the dynamic type (checked by the constructors).
class FormatObj : public MObject {
public:
    char Kind;         ///< the kind letter
    int32_t SymbolNr;  ///< the symbol (for K the left bracket)

    FormatObj(const FormatObj&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<FormatObj>(*this);
    }

protected:
    FormatObj(char kind, int32_t symbol) : Kind(kind), SymbolNr(symbol) {}
};

/// A prefix format (G, J, L, M, U, V) with its argument count.
class PrefixFormatObj : public FormatObj {
public:
    uint8_t ArgsNbr;  ///< the arguments; for an infix format those right of the symbol

    /// A kind other than G, J, L, M, U, V fails assertion 3300.
    PrefixFormatObj(char kind, int32_t symbol, uint8_t args);
    PrefixFormatObj(const PrefixFormatObj&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<PrefixFormatObj>(*this);
    }

protected:
    struct Unchecked {};

    PrefixFormatObj(Unchecked, char kind, int32_t symbol, uint8_t args)
        : FormatObj(kind, symbol), ArgsNbr(args) {}
};

/// An infix format (O, R): arguments left and right of the symbol.
class InfixFormatObj : public PrefixFormatObj {
public:
    uint8_t LeftArgsNbr;

    /// A kind other than O and R fails assertion 3300.
    InfixFormatObj(char kind, int32_t symbol, uint8_t left, uint8_t right);
    InfixFormatObj(const InfixFormatObj&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<InfixFormatObj>(*this);
    }

    uint8_t RightArgsNbr() const { return ArgsNbr; }

protected:
    InfixFormatObj(Unchecked u, char kind, int32_t symbol, uint8_t left, uint8_t right)
        : PrefixFormatObj(u, kind, symbol, right), LeftArgsNbr(left) {}
};

/// A bracket format (K): left bracket symbol (kind K), right bracket symbol (kind L) and the
/// arguments between them; the inherited left and right counts are 0 in every format the
/// system makes.
class BracketFormatObj : public InfixFormatObj {
public:
    int32_t RightSymbolNr;
    uint8_t BracketArgsNbr;  ///< arguments between the brackets

    BracketFormatObj(
        int32_t leftSymbol, int32_t rightSymbol, uint8_t args, uint8_t left, uint8_t right)
        : InfixFormatObj(Unchecked{}, 'K', leftSymbol, left, right),
          RightSymbolNr(rightSymbol),
          BracketArgsNbr(args) {}

    BracketFormatObj(const BracketFormatObj&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<BracketFormatObj>(*this);
    }
};

/// Order of formats: kind letter, symbol, then by kind: G, L, M the argument counts; J, U, V
/// nothing more (equal whatever the counts); O, R left then right counts; K right bracket,
/// count between, left, right. Another kind sorts a after b. Result -1, 0 or 1.
int CompareFormats(MObject* a, MObject* b);

/// The formats in insertion order with an index sorted by CompareFormats. The number of a
/// format is its insertion position + 1; 0 stands for no format. Formats are only added.
class FormatsList : public MSortedList {
public:
    /// Init: empty, sorted by CompareFormats.
    explicit FormatsList(int32_t aLimit);
    FormatsList(const FormatsList&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<FormatsList>(*this);
    }

    /// A new list (capacity 100) filled from a formats file; also replaces SymbolPriorities
    /// with the file's priorities. The caller owns the list. Malformed content ends the run:
    /// 7500 and 7503 from the reader, 2019 for an unknown format kind, 3300 for a priority kind
    /// other than K, L, O, 217 for a conflicting second priority.
    static std::unique_ptr<FormatsList> InitFromFile(const std::string& fileName);

    /// The number of the format equal to a temporary one, or 0.
    int32_t LookUpFormat(FormatObj& probe) const;
    /// Prefix format (kind G, J, L, M, U, V, else assertion 3300), or 0.
    int32_t LookUpPrefixFormat(char kind, int32_t symbol, uint8_t args) const;
    /// Kind O format, or 0.
    int32_t LookUpFuncFormat(int32_t symbol, uint8_t left, uint8_t right) const;
    /// Kind R format, or 0.
    int32_t LookUpPredFormat(int32_t symbol, uint8_t left, uint8_t right) const;
    /// Kind K format, or 0.
    int32_t LookUpBracketFormat(
        int32_t leftSymbol, int32_t rightSymbol, uint8_t args, uint8_t left, uint8_t right) const;

    /// The number of the format; when absent, a new one is inserted and its number (the count
    /// before insertion + 1) is the result.
    int32_t CollectPrefixFormat(char kind, int32_t symbol, uint8_t args);
    int32_t CollectFuncFormat(int32_t symbol, uint8_t left, uint8_t right);
    int32_t CollectPredFormat(int32_t symbol, uint8_t left, uint8_t right);
    int32_t CollectBracketFormat(
        int32_t leftSymbol, int32_t rightSymbol, uint8_t args, uint8_t left, uint8_t right);

    /// Takes over the format and gives its new number when no equal format is present; gives 0
    /// when one is, the format then staying in `format` for the caller.
    int32_t InsertFormat(std::unique_ptr<FormatObj>&& format);

    /// The format of a number (1 to count).
    FormatObj* FormatAt(int32_t nr) const { return static_cast<FormatObj*>(At(nr - 1)); }

    /// Writes the list (numbered) and SymbolPriorities (in key order) as a formats file.
    void StoreXML(const std::string& fileName) const;
};

/// Reads the current "Format" start element of the stream into a new format (the caller's);
/// the element must end at once (7500); the stream then moves to the next element. A kind
/// letter of no format is internal error 2019.
std::unique_ptr<FormatObj> ReadFormatElement(QovXInStream& in);

/// Writes one empty "Format" element: "kind", "nr" when nr > 0, "symbolnr", then "argnr" and
/// for K "rightsymbolnr", for O and R "leftargnr".
void WriteFormatElement(const FormatObj& format, QovXOutStream& out, int32_t nr);

/// The environment's formats, created when the Parser pass starts; owned here.
extern std::unique_ptr<FormatsList> GlobalFormats;
/// Priorities of symbols: key (character code of the kind letter K, L or O, symbol number),
/// value the priority; filled while the formats file is read; owned here.
extern std::unique_ptr<BinIntFunc> SymbolPriorities;

/// Disposes of GlobalFormats and SymbolPriorities.
void DisposeFormatTables();

}  // namespace checker::base
