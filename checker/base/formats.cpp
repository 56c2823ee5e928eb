// Format objects, their order, the formats list with its lookups and the formats files.
#include "checker/base/formats.h"

#include "checker/base/errors.h"

namespace checker::base {

// Builds, orders, numbers, reads and writes symbol formats. CompareFormats decides when two
// formats are the same, and every lookup, insertion and collection relies on it: a lookup builds a
// temporary format and searches for it, and a collect call appends a new one only when that search
// gives 0. InitFromFile fills a new list element by element and replaces the shared
// SymbolPriorities, but returns the list without touching GlobalFormats. StoreXML writes a list
// together with whatever SymbolPriorities holds at that moment.
std::unique_ptr<FormatsList> GlobalFormats;
std::unique_ptr<BinIntFunc> SymbolPriorities;

namespace {

/// Formats and priorities hold numbers of one byte; the files hold them as decimal texts.
uint8_t CountOf(int32_t n) {
    // The conversion keeps the low eight bits, so 258 would become 2; no range is checked here.
    return static_cast<uint8_t>(n);
}

// Reduces a difference to -1, 0 or 1. The callers subtract one-byte counts, which are promoted to
// int first, so 1 - 3 is -2 and gives -1 instead of wrapping round.
int Sign(int64_t d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

}  // namespace

bool IsPrefixFormatKind(char kind) {
    switch (kind) {
        case 'G':
        case 'J':
        case 'L':
        case 'M':
        case 'U':
        case 'V':
            return true;
        default:
            return false;
    }
}

PrefixFormatObj::PrefixFormatObj(char kind, int32_t symbol, uint8_t args)
    : FormatObj(kind, symbol), ArgsNbr(args) {
    // The base is already constructed here, but a wrong letter ends the run, so no object with a
    // mismatched kind reaches the casts that rely on it.
    InternalAssert(kBadFormatKindAssert, IsPrefixFormatKind(kind));
}

// Goes through the Unchecked base constructor because the public one accepts only prefix letters
// and would reject O and R. The right count is stored in the inherited ArgsNbr. Bracket formats
// use the protected constructor instead, so K never meets this assertion.
InfixFormatObj::InfixFormatObj(char kind, int32_t symbol, uint8_t left, uint8_t right)
    : PrefixFormatObj(Unchecked{}, kind, symbol, right), LeftArgsNbr(left) {
    InternalAssert(kBadFormatKindAssert, kind == 'O' || kind == 'R');
}

// The order must stay consistent with the sorted index: a result of 0 makes two formats share one
// number. The casts below the kind test are valid because both kinds are equal by then and the
// kind letter fixes the dynamic type.
int CompareFormats(MObject* a, MObject* b) {
    auto* fa = static_cast<FormatObj*>(a);
    auto* fb = static_cast<FormatObj*>(b);
    // Compared as unsigned so that the order of letters does not depend on whether plain char is
    // signed.
    auto ka = static_cast<unsigned char>(fa->Kind);
    auto kb = static_cast<unsigned char>(fb->Kind);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    if (fa->SymbolNr != fb->SymbolNr)
        return fa->SymbolNr < fb->SymbolNr ? -1 : 1;
    switch (fa->Kind) {
        case 'G':
        case 'L':
        case 'M':
            return Sign(static_cast<PrefixFormatObj*>(fa)->ArgsNbr -
                        static_cast<PrefixFormatObj*>(fb)->ArgsNbr);
        case 'J':
        case 'U':
        case 'V':
            // The counts are ignored for these kinds: V with symbol 5 and 0 arguments equals V
            // with symbol 5 and 2 arguments, so the list keeps whichever came first and returns
            // its number for both.
            return 0;
        case 'O':
        case 'R': {
            auto* ia = static_cast<InfixFormatObj*>(fa);
            auto* ib = static_cast<InfixFormatObj*>(fb);
            if (ia->LeftArgsNbr != ib->LeftArgsNbr)
                return Sign(ia->LeftArgsNbr - ib->LeftArgsNbr);
            return Sign(ia->ArgsNbr - ib->ArgsNbr);
        }
        case 'K': {
            auto* ba = static_cast<BracketFormatObj*>(fa);
            auto* bb = static_cast<BracketFormatObj*>(fb);
            if (ba->RightSymbolNr != bb->RightSymbolNr) {
                return ba->RightSymbolNr < bb->RightSymbolNr ? -1 : 1;
            }
            if (ba->BracketArgsNbr != bb->BracketArgsNbr) {
                return Sign(ba->BracketArgsNbr - bb->BracketArgsNbr);
            }
            if (ba->LeftArgsNbr != bb->LeftArgsNbr)
                return Sign(ba->LeftArgsNbr - bb->LeftArgsNbr);
            return Sign(ba->ArgsNbr - bb->ArgsNbr);
        }
        default:
            // Never 0, so a format of another kind would not even equal itself.
            return 1;
    }
}

// ---------------------------------------------------------------------------------------------
// FormatsList

FormatsList::FormatsList(int32_t aLimit) : MSortedList(aLimit, CompareFormats) {}

// The index i means something only when Find succeeds. Adding 1 turns it into a format number,
// index 4 giving number 5, which leaves 0 free for "not found"; FormatAt subtracts the 1 again.
int32_t FormatsList::LookUpFormat(FormatObj& probe) const {
    int32_t i;
    if (Find(&probe, i))
        return i + 1;
    return 0;
}

// The probe lives on the stack for the search only and is never stored. Its constructor checks the
// kind, so a letter that is not a prefix kind ends the run rather than giving 0.
int32_t FormatsList::LookUpPrefixFormat(char kind, int32_t symbol, uint8_t args) const {
    PrefixFormatObj probe(kind, symbol, args);
    return LookUpFormat(probe);
}

int32_t FormatsList::LookUpFuncFormat(int32_t symbol, uint8_t left, uint8_t right) const {
    InfixFormatObj probe('O', symbol, left, right);
    return LookUpFormat(probe);
}

int32_t FormatsList::LookUpPredFormat(int32_t symbol, uint8_t left, uint8_t right) const {
    InfixFormatObj probe('R', symbol, left, right);
    return LookUpFormat(probe);
}

int32_t FormatsList::LookUpBracketFormat(
    int32_t leftSymbol, int32_t rightSymbol, uint8_t args, uint8_t left, uint8_t right) const {
    BracketFormatObj probe(leftSymbol, rightSymbol, args, left, right);
    return LookUpFormat(probe);
}

int32_t FormatsList::InsertFormat(std::unique_ptr<FormatObj>&& format) {
    int32_t i;
    // The search comes before any move, so on a duplicate the caller's pointer still owns its
    // format.
    if (Find(format.get(), i))
        return 0;
    Insert(std::move(format));
    // A new format goes to the end, so the count after insertion is its number: the fourth format
    // gets 4.
    return count;
}

namespace {

/// The found number, or, when it is 0, the number of a new format appended from `make`.
template <typename MakeFormat>
int32_t numberOrAppend(FormatsList& list, int32_t found, MakeFormat make) {
    if (found != 0)
        return found;
    list.Insert(make());
    return list.count;
}

}  // namespace

int32_t FormatsList::CollectPrefixFormat(char kind, int32_t symbol, uint8_t args) {
    return numberOrAppend(*this, LookUpPrefixFormat(kind, symbol, args), [&] {
        return std::make_unique<PrefixFormatObj>(kind, symbol, args);
    });
}

int32_t FormatsList::CollectFuncFormat(int32_t symbol, uint8_t left, uint8_t right) {
    return numberOrAppend(*this, LookUpFuncFormat(symbol, left, right), [&] {
        return std::make_unique<InfixFormatObj>('O', symbol, left, right);
    });
}

int32_t FormatsList::CollectPredFormat(int32_t symbol, uint8_t left, uint8_t right) {
    return numberOrAppend(*this, LookUpPredFormat(symbol, left, right), [&] {
        return std::make_unique<InfixFormatObj>('R', symbol, left, right);
    });
}

int32_t FormatsList::CollectBracketFormat(
    int32_t leftSymbol, int32_t rightSymbol, uint8_t args, uint8_t left, uint8_t right) {
    return numberOrAppend(
        *this, LookUpBracketFormat(leftSymbol, rightSymbol, args, left, right), [&] {
            return std::make_unique<BracketFormatObj>(leftSymbol, rightSymbol, args, left, right);
        });
}

// All attributes are read while the stream still stands on the start element, before
// CloseElementState moves it on.
std::unique_ptr<FormatObj> ReadFormatElement(QovXInStream& in) {
    char kind = in.GetAttr(atKind)[0];
    int32_t symbol = in.GetIntAttr(atSymbolnr);
    int32_t args = in.GetIntAttr(atArgnr);
    std::unique_ptr<FormatObj> format;
    if (IsPrefixFormatKind(kind)) {
        format = std::make_unique<PrefixFormatObj>(kind, symbol, CountOf(args));
    } else if (kind == 'K') {
        format = std::make_unique<BracketFormatObj>(
            symbol, in.GetIntAttr(atRightsymbolnr), CountOf(args), 0, 0);
    } else if (kind == 'O' || kind == 'R') {
        // For O and R the file holds the total and the left count; the right count is the
        // difference. A total of 3 with 1 on the left leaves 2 on the right.
        int32_t left = in.GetIntAttr(atLeftargnr);
        format =
            std::make_unique<InfixFormatObj>(kind, symbol, CountOf(left), CountOf(args - left));
    } else {
        InternalError(kUnknownFormatKindError);
    }
    in.CloseElementState();
    // Moves to the following element, whose state and kind the loop in InitFromFile tests next.
    in.NextElementState();
    return format;
}

// Must mirror ReadFormatElement: an attribute changed here has to change there too.
void WriteFormatElement(const FormatObj& format, QovXOutStream& out, int32_t nr) {
    out.WriteElemStart(elFormat);
    // The attribute is written as text, so the single letter needs a terminating zero.
    const char kind[2] = {format.Kind, '\0'};
    out.WriteAttr(atKind, kind);
    if (nr > 0)
        out.WriteIntAttr(atNr, nr);
    out.WriteIntAttr(atSymbolnr, format.SymbolNr);
    if (IsPrefixFormatKind(format.Kind)) {
        out.WriteIntAttr(atArgnr, static_cast<const PrefixFormatObj&>(format).ArgsNbr);
    } else if (format.Kind == 'K') {
        const auto& b = static_cast<const BracketFormatObj&>(format);
        // Only the count between the brackets is written; the inherited left and right counts are
        // not, and reading sets them to 0.
        out.WriteIntAttr(atArgnr, b.BracketArgsNbr);
        out.WriteIntAttr(atRightsymbolnr, b.RightSymbolNr);
    } else if (format.Kind == 'O' || format.Kind == 'R') {
        const auto& f = static_cast<const InfixFormatObj&>(format);
        // Writes the total, from which the reader subtracts the left count: 1 left and 2 right are
        // stored as 3 and 1.
        out.WriteIntAttr(atArgnr, f.LeftArgsNbr + f.ArgsNbr);
        out.WriteIntAttr(atLeftargnr, f.LeftArgsNbr);
    } else {
        InternalAssert(kBadFormatKindAssert, false);
    }
    out.WriteEmptyEnd();
}

// The file must hold all its formats before its priorities. Numbers follow the order of accepted
// formats, since the "nr" attribute is not read; a duplicate takes no number, and the formats
// after it move up by one.
std::unique_ptr<FormatsList> FormatsList::InitFromFile(const std::string& fileName) {
    auto list = std::make_unique<FormatsList>(100);
    QovXInStream in(fileName);
    in.NextElementState();
    XMLAssert(in.ElemKind() == elFormats && in.ElemState() == eStart);
    in.NextElementState();
    while (in.ElemState() == eStart && in.ElemKind() == elFormat) {
        // An equal format is kept once; the refused one is released with `format`.
        std::unique_ptr<FormatObj> format = ReadFormatElement(in);
        list->InsertFormat(std::move(format));
    }
    // Any earlier priority table is released here, once the formats have been read.
    SymbolPriorities = std::make_unique<BinIntFunc>(10);
    while (in.ElemState() != eEnd) {
        // A format element after the first priority fails here, because the loop above has already
        // ended.
        XMLAssert(in.ElemKind() == elPriority);
        char kind = in.GetAttr(atKind)[0];
        InternalAssert(kBadFormatKindAssert, kind == 'K' || kind == 'L' || kind == 'O');
        SymbolPriorities->Assign(
            static_cast<unsigned char>(kind), in.GetIntAttr(atSymbolnr), in.GetIntAttr(atValue));
        in.CloseElementState();
        in.NextElementState();
    }
    return list;
}

void FormatsList::StoreXML(const std::string& fileName) const {
    QovXOutStream out(fileName);
    out.WriteElemOpen(elFormats);
    for (int32_t i = 0; i < count; ++i) {
        // Writes i + 1, the same number the lookups return, in insertion order, so reading the
        // file back gives each format its old number.
        WriteFormatElement(*static_cast<FormatObj*>(items[i]), out, i + 1);
    }
    // The table may be absent, for instance after DisposeFormatTables; the file then holds formats
    // only.
    if (SymbolPriorities != nullptr) {
        for (int32_t i = 0; i < SymbolPriorities->count; ++i) {
            const IntTriple& t = SymbolPriorities->items[i];
            out.WriteElemStart(elPriority);
            // The first key is the character code stored by InitFromFile, turned back into its
            // letter.
            const char kind[2] = {static_cast<char>(t.x), '\0'};
            out.WriteAttr(atKind, kind);
            out.WriteIntAttr(atSymbolnr, t.y);
            out.WriteIntAttr(atValue, t.value);
            out.WriteEmptyEnd();
        }
    }
    out.WriteElemEnd(elFormats);
    out.Done();
}

// Both pointers are null afterwards, and format pointers obtained from GlobalFormats must no
// longer be used.
void DisposeFormatTables() {
    GlobalFormats.reset();
    SymbolPriorities.reset();
}

}  // namespace checker::base
