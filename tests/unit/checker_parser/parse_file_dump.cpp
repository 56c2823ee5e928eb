// The record walk of the parse-file dump: one case per record code, in the layouts the item
// actions write.
#include "parse_file_dump.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "checker/base/qov_streams.h"
#include "checker/parser/parse_file.h"
#include "checker/parser/token_codes.h"

namespace parser_test {

namespace {

using checker::base::InFile;
using checker::base::Position;
namespace parser = checker::parser;

// Narrows Kind to an unsigned byte so that codes above 127 match the decimal case labels. Held in
// a signed char, code 211 would compare as -45 and meet neither a label nor a test such as Code()
// == 211.
uint8_t Code() {
    return static_cast<uint8_t>(InFile.Kind);
}

// The value is dropped, but the read has to happen: without it the next read would start in the
// middle of the record.
void Pos() {
    Position p;
    InFile.ReadPos(p);
}

int32_t Number() {
    int32_t n = 0;
    InFile.ReadNumber(n);
    return n;
}

/// The rest of a pattern record after its symbol: the position, "A" loci, ";".
void PatternRest() {
    Pos();
    InFile.ReadSymbol();
    while (InFile.Kind == 'A')
        InFile.ReadSymbol();
    // The ";" stays the current symbol, so a caller reads one more symbol to get past it. A
    // mismatch is recorded without stopping the walk.
    EXPECT_EQ(InFile.Kind, ';') << "a pattern record ends with ';'";
}

/// A pattern record, its symbol read next.
void Pattern() {
    InFile.ReadSymbol();
    PatternRest();
}

/// A definiens after its kind byte (the current symbol).
void DefiniensRest() {
    // Kept before the next read replaces the current symbol: the same byte is repeated after the
    // position, and it chooses the reader of the values.
    const uint8_t kind = Code();
    InFile.ReadSymbol();  // "E"
    Number();
    Pos();
    InFile.ReadSymbol();
    EXPECT_EQ(Code(), kind);
    // 101 has terms as its values; 109, the other kind the caller lets through, has formulas.
    auto value = [kind] {
        if (kind == 101)
            parser::ReadTerm();
        else
            parser::ReadFormula();
    };
    InFile.ReadSymbol();
    // Each "." brings one value and then a formula. The readers take their own first symbol, so
    // "." must still be current when value() is called.
    while (InFile.Kind == '.') {
        value();
        parser::ReadFormula();
        InFile.ReadSymbol();
    }
    // Passes the symbol that ended the loop. The one after it tells whether a last value without a
    // formula follows ("o") or not ("n").
    InFile.ReadSymbol();
    if (InFile.Kind == 'o')
        value();
    else
        EXPECT_EQ(InFile.Kind, 'n');
}

}  // namespace

// At the top of each round the current symbol is a record code, and its case must consume exactly
// the rest of that record. The walk finds no record length to skip by, so one read too many or too
// few would turn a byte from inside a record into the next code.
std::vector<std::string> DumpParseFile(const std::string& path) {
    std::vector<std::string> kinds;
    InFile.Init(path);
    InFile.ReadSymbol();
    // Each case leaves the code of the next record as the current symbol when `ahead` is set.
    for (int guard = 0; guard < 100000; ++guard) {
        const uint8_t code = Code();
        // Added before the switch, so the closing "!" and an unknown code are listed too.
        kinds.push_back(parser::ItemKindName(code));
        bool ahead = false;
        switch (code) {
            case '!':
                InFile.Done();
                return kinds;
            case '+':
            case '-':
            case '*':
            case '<':
            case '>':
            case '/':
            case 188:
            case 231:
            case 205:
            case 227:
            case 203:
            case 202:
            case 204:
            case 200:
            case 135:
                Pos();
                break;
            // These records are the code byte alone; the shared read after the switch moves on.
            case 236:
            case 206:
            case ';':
                break;
            case 201:
                Pos();
                parser::ReadTerm();
                break;
            case 207:
                Pos();
                InFile.ReadSymbol();
                parser::ReadTerm();
                break;
            case 224:
                InFile.ReadSymbol();
                parser::ReadTerm();
                break;
            case 230:
                InFile.ReadSymbol();
                // Each "I" group is ".", a term and the symbol that decides about another round.
                // The symbol that ends the loop still belongs to this record, so `ahead` stays
                // false and the shared read passes it.
                while (InFile.Kind == 'I') {
                    InFile.ReadSymbol();  // "."
                    parser::ReadTerm();
                    InFile.ReadSymbol();
                }
                break;
            case 212:
                parser::ReadType();
                break;
            case 250:
                InFile.ReadSymbol();  // "H"
                parser::ReadTypeList();
                parser::ReadTerm();
                break;
            case 249:
                InFile.ReadSymbol();  // "S"
                parser::ReadTypeList();
                parser::ReadFormula();
                break;
            case 215:
                parser::ReadTypeList();
                parser::ReadType();
                break;
            case 228:
                Pos();
                InFile.ReadSymbol();  // "S"
                Number();
                Pos();
                break;
            case 'Q':
                // The count is copied from Nr once, before the reads in the loop can change it.
                // With a count of 2, two symbols are read and then the one type they share.
                for (int32_t n = InFile.Nr; n > 0; --n)
                    InFile.ReadSymbol();
                parser::ReadType();
                break;
            case 229:
                parser::ReadFormula();
                break;
            case 'E':
                Number();
                Pos();
                break;
            case 34:  // a justification
                InFile.ReadSymbol();
                Number();
                Number();
                {
                    bool linked = false;
                    InFile.ReadBool(linked);
                }
                InFile.ReadSymbol();
                // Each entry is its letter, two numbers and a position. The first other symbol
                // ends the list and is itself followed by a position.
                while (InFile.Kind == 'l' || InFile.Kind == 't' || InFile.Kind == 'd') {
                    Number();
                    Number();
                    Pos();
                    InFile.ReadSymbol();
                }
                Pos();
                break;
            case 193:
                Pos();
                parser::ReadTerm();
                break;
            case 'X':
            case 'Y':
                Pos();
                break;
            case 'F':  // a scheme parameter: its argument types, for a functor 211 and a type
            case 'P':
                parser::ReadTypeList();
                if (code == 'F') {
                    InFile.ReadSymbol();
                    EXPECT_EQ(Code(), 211);
                    parser::ReadType();
                }
                break;
            case 241:
            case 251:
            case 242:
            case 243:
            case 239:
            case 240:
            case 146:
            case 148:
            case 172:
            case 168: {
                Pos();
                InFile.ReadSymbol();
                // Only these two codes may have a type in front of the pattern: 211, the type,
                // then the pattern's symbol. For the others the symbol just read is already the
                // pattern's.
                if (code == 172 || code == 168) {
                    if (Code() == 211) {
                        parser::ReadType();
                        InFile.ReadSymbol();
                    }
                    PatternRest();  // the "U" record
                } else {
                    PatternRest();
                }
                // Then, each optional: a result type, a notation's mark and original pattern,
                // a definiens.
                InFile.ReadSymbol();
                // One symbol is enough to decide about each optional part, because 211, 196, 197,
                // 109 and 101 are not record codes of this switch. The parts have to be tested in
                // the order in which they are written.
                if (Code() == 211) {
                    parser::ReadType();
                    InFile.ReadSymbol();
                }
                if (Code() == 196 || Code() == 197) {
                    // In a 239 record the mark has no position, and reading one would eat into the
                    // pattern.
                    if (code != 239)
                        Pos();
                    Pattern();
                    InFile.ReadSymbol();
                }
                if (Code() == 109 || Code() == 101) {
                    DefiniensRest();
                    InFile.ReadSymbol();
                }
                // Whichever parts were present, the last read went one symbol past the record.
                // With none of them, the symbol tested against 211 is already the next code, and
                // another read would lose it.
                ahead = true;
                break;
            }
            case 136:
                Pos();
                Pattern();
                parser::ReadType();
                break;
            case 237:
                Pos();
                InFile.ReadSymbol();
                // Inside this record 229 introduces a type, although as a record code of its own
                // it is followed by a formula.
                while (Code() == 229) {
                    parser::ReadType();
                    InFile.ReadSymbol();
                }
                PatternRest();  // "L"
                InFile.ReadSymbol();
                // Laid out like the "Q" record, but consumed here, so these do not appear in the
                // returned list.
                while (Code() == 'Q') {
                    for (int32_t n = InFile.Nr; n > 0; --n)
                        InFile.ReadSymbol();
                    parser::ReadType();
                    InFile.ReadSymbol();
                }
                Pos();  // "G"
                InFile.ReadSymbol();
                Pos();  // "J"
                InFile.ReadSymbol();
                while (Code() == 'U') {
                    Pos();
                    InFile.ReadSymbol();  // "A"
                    InFile.ReadSymbol();  // ";"
                    InFile.ReadSymbol();
                }
                ahead = true;
                break;
            case 171:
            case 173: {
                Pos();
                std::vector<parser::AttrNode> attrs;
                parser::ReadAttributes(attrs);
                // 173 has two attribute lists before its type, 171 has one. The vector only gives
                // the reader somewhere to put them.
                if (code == 173)
                    parser::ReadAttributes(attrs);
                parser::ReadType();
                break;
            }
            case 102: {
                Pos();
                parser::ReadTerm();
                std::vector<parser::AttrNode> attrs;
                parser::ReadAttributes(attrs);
                InFile.ReadSymbol();
                // A "." brings a type; any other symbol is already the code of the next record.
                // Both ways end one symbol ahead.
                if (InFile.Kind == '.') {
                    parser::ReadType();
                    InFile.ReadSymbol();
                }
                ahead = true;
                break;
            }
            case 107:
                Pos();
                Pattern();
                Pattern();
                InFile.ReadSymbol();
                // The symbol that ends this list is part of the record, unlike in the cases that
                // set `ahead`, so the shared read has to pass it.
                while (InFile.Kind == 'A') {
                    Pos();
                    InFile.ReadSymbol();
                }
                break;
            default:
                // The layout of an unknown record is not known, so there is no place to resume
                // from and the walk gives up with what it has.
                ADD_FAILURE() << "unknown record code " << int(code);
                InFile.Done();
                return kinds;
        }
        if (!ahead)
            InFile.ReadSymbol();
    }
    // Reached after 100000 records without a "!"; the bound keeps a walk that has lost its place
    // from going on without end.
    ADD_FAILURE() << "the parse file does not end";
    InFile.Done();
    return kinds;
}

}  // namespace parser_test
