// Writers and readers of the expression records of the parse file.
#include "checker/parser/parse_file.h"

#include "checker/parser/syntax_errors.h"

#include <typeinfo>

#include "checker/base/qov_streams.h"

namespace checker::parser {

using base::InFile;
using base::OutFile;

namespace {

// Gives the kind as an unsigned byte, so that it compares equal to the uint8_t codes the writers
// put out. A code of 128 or more held in a signed char would be negative and match no case label
// in the readers.
uint8_t CurKind() {
    return static_cast<uint8_t>(InFile.Kind);
}

// Writes a bare code with no number after it; whatever belongs behind it, such as a position, an
// "N" symbol or a nested record, is put out by the caller.
void PutCode(uint8_t code) {
    OutFile.PutChar(static_cast<char>(code));
}

// The count goes first because nothing closes this list: identifiers 4 and 9 are written as N 2, I
// 4, I 9, and an empty list as N 0 alone.
void PutIdents(const std::vector<int32_t>& idents) {
    OutFile.PutSymbol('N', static_cast<int32_t>(idents.size()));
    for (int32_t ident : idents)
        OutFile.PutSymbol('I', ident);
}

/// Reads the "N" count and that many "I" symbols of a variable segment.
std::vector<int32_t> ReadIdents() {
    // The caller has already read the "N" symbol. Its number is copied at once, as each ReadSymbol
    // in the loop replaces InFile.Nr; with a count of 0 nothing more is read.
    const int32_t n = InFile.Nr;
    std::vector<int32_t> idents;
    for (int32_t i = 0; i < n; ++i) {
        InFile.ReadSymbol();
        idents.push_back(InFile.Nr);
    }
    return idents;
}

base::Position ReadPosition() {
    base::Position pos;
    InFile.ReadPos(pos);
    return pos;
}

/// A list of expressions up to its closing ";": each item is a "." record followed by the
/// expression that readOne reads.
ExprList ReadExprList(ExprPtr (*readOne)()) {
    ExprList items;
    // This reads the first "." or, for an empty list, the closing ";". The closing symbol is
    // consumed on return, so the caller goes straight on to the next part of its own record.
    InFile.ReadSymbol();
    while (InFile.Kind == '.') {
        // readOne consumes a whole record, including any nested list with its own ";", so the
        // symbol read after it belongs to this list again.
        items.push_back(readOne());
        InFile.ReadSymbol();
    }
    return items;
}

}  // namespace

void WriteTermList(const ExprList& terms) {
    for (const ExprPtr& t : terms) {
        OutFile.PutChar('.');
        WriteTerm(*t);
    }
    // Written for an empty list too: ReadExprList reads at least one symbol and would otherwise
    // take the first one of the following record.
    OutFile.PutChar(';');
}

void WriteTypeList(const ExprList& types) {
    for (const ExprPtr& t : types) {
        OutFile.PutChar('.');
        WriteType(*t);
    }
    OutFile.PutChar(';');
}

void WriteAttributes(const std::vector<AttrNode>& attrs) {
    for (const AttrNode& a : attrs) {
        OutFile.PutChar('.');
        OutFile.PutPos(a.Pos);
        // The file holds the positive sense: a plain adjective gives true, a negated one false.
        // ReadAttributes turns it round again, so the two must change together.
        OutFile.PutBool(!a.Negated);
        OutFile.PutSymbol('V', a.Nr);
    }
    OutFile.PutChar(';');
}

// The first test that fits decides the record. The parts of each branch must keep the order in
// which ReadTerm reads them under the same code; a mismatch is not noticed here, but only when the
// reader meets an unknown code or takes one part for another.
void WriteTerm(const Expression& term) {
    // A chain of infix operators, qua or connectives builds a tree as deep as it is long.
    NestingGuard guard;
    if (const auto* s = dynamic_cast<const SimpleTerm*>(&term)) {
        OutFile.PutSymbol(static_cast<char>(s->Kind), s->VarNr);
    } else if (const auto* n = dynamic_cast<const NumeralTerm*>(&term)) {
        // A numeral takes two steps, the code "N" and then an "N" symbol with the value; ReadTerm
        // calls ReadSymbol a second time to get at the value.
        PutCode('N');
        OutFile.PutSymbol('N', n->Value);
    } else if (const auto* f = dynamic_cast<const FunctorTerm*>(&term)) {
        OutFile.PutSymbolPos(static_cast<char>(f->Kind), f->Nr, f->Pos);
        WriteTermList(f->Args);
    } else if (const auto* u = dynamic_cast<const SelectorTerm*>(&term)) {
        // The node's own Kind is written, and ReadTerm reads "J" and "U" with this same layout:
        // number, position, one argument.
        OutFile.PutSymbolPos(static_cast<char>(u->Kind), u->Nr, u->Pos);
        WriteTerm(*u->Arg);
    } else if (const auto* q = dynamic_cast<const QualifiedTerm*>(&term)) {
        // The position comes last here, behind the term and the type, whereas a functor or
        // selector has it right after its symbol.
        PutCode(q->Kind);
        WriteTerm(*q->Term);
        WriteType(*q->Type);
        OutFile.PutPos(q->Pos);
    } else if (const auto* fr = dynamic_cast<const FraenkelTerm*>(&term)) {
        PutCode(kKindFraenkel);
        OutFile.PutPos(fr->Pos);
        // Each segment begins with the "N" of its identifier count. That is how ReadTerm tells a
        // further segment from the ";" that ends them, so no "." is needed.
        for (const MultipleTypeExp& seg : fr->Segments) {
            PutIdents(seg.Idents);
            WriteType(*seg.Type);
        }
        OutFile.PutChar(';');
        WriteTerm(*fr->Sample);
        WriteFormula(*fr->Condition);
    } else if (typeid(term) == typeid(ItTerm)) {
        // The typeid test fits the exact class only; an object of a class derived from ItTerm
        // would go on to the error code below.
        PutCode(kKindIt);
    } else {
        PutCode(kKindError);
    }
}

void WriteType(const Expression& type) {
    NestingGuard guard;
    // The position precedes the code, before the sort of the node is known, so even an incorrect
    // type carries one and ReadType can begin with it in all cases.
    OutFile.PutPos(type.Pos);
    if (const auto* r = dynamic_cast<const ResDesNode*>(&type)) {
        OutFile.PutSymbol('D', r->Nr);
        OutFile.PutSymbol('I', r->Ident);
        WriteTermList(r->Args);
    } else if (const auto* t = dynamic_cast<const TypeExp*>(&type)) {
        OutFile.PutSymbol(static_cast<char>(t->Kind), t->Nr);
        WriteTermList(t->Args);
    } else if (const auto* a = dynamic_cast<const AttributedType*>(&type)) {
        PutCode(kKindAttrType);
        // The adjectives come before the type they apply to, and that type is a full record with
        // its own position, so attributed types can nest.
        WriteAttributes(a->Attrs);
        WriteType(*a->Subject);
    } else {
        PutCode(kKindError);
    }
}

void WriteFormula(const Expression& formula) {
    NestingGuard guard;
    OutFile.PutPos(formula.Pos);
    if (const auto* b = dynamic_cast<const BinaryFormula*>(&formula)) {
        // No separator stands between the operands: each is a complete record, so ReadFormula
        // knows where the left one ends.
        PutCode(b->Kind);
        WriteFormula(*b->Left);
        WriteFormula(*b->Right);
    } else if (const auto* n = dynamic_cast<const NegativeFormula*>(&formula)) {
        PutCode(kKindNeg);
        WriteFormula(*n->Arg);
    } else if (const auto* p = dynamic_cast<const PredicateFormula*>(&formula)) {
        OutFile.PutSymbol(static_cast<char>(p->Kind), p->Nr);
        WriteTermList(p->Args);
    } else if (const auto* a = dynamic_cast<const AttributiveFormula*>(&formula)) {
        PutCode(kKindAttrFrm);
        WriteTerm(*a->Subject);
        WriteAttributes(a->Attrs);
    } else if (const auto* q = dynamic_cast<const QualifyingFormula*>(&formula)) {
        PutCode(kKindQual);
        WriteTerm(*q->Term);
        WriteType(*q->Type);
    } else if (const auto* u = dynamic_cast<const QuantifiedFormula*>(&formula)) {
        PutCode(u->Kind);
        // One type and one scope serve all the identifiers of the node, so they are written once,
        // after the identifier list.
        PutIdents(u->Idents);
        WriteType(*u->Type);
        WriteFormula(*u->Scope);
    } else if (typeid(formula) == typeid(ThesisFormula)) {
        PutCode(kKindThesis);
    } else if (typeid(formula) == typeid(VerumFormula)) {
        PutCode(kKindVerum);
    } else {
        PutCode(kKindError);
    }
}

void ReadAttributes(std::vector<AttrNode>& attrs) {
    // Reads one symbol ahead, as ReadExprList does: "." announces an adjective, anything else ends
    // the loop. Adjectives already in attrs are kept.
    InFile.ReadSymbol();
    while (InFile.Kind == '.') {
        AttrNode a;
        InFile.ReadPos(a.Pos);
        bool positive = false;
        InFile.ReadBool(positive);
        a.Negated = !positive;
        InFile.ReadSymbol();
        a.Nr = InFile.Nr;
        attrs.push_back(a);
        InFile.ReadSymbol();
    }
}

ExprList ReadTermList() {
    return ReadExprList(ReadTerm);
}

ExprList ReadTypeList() {
    return ReadExprList(ReadType);
}

ExprPtr ReadTerm() {
    // The readers recurse once per nested record, as deep as the writers did, so they hold the
    // guard as well.
    NestingGuard guard;
    InFile.ReadSymbol();
    const uint8_t kind = CurKind();
    switch (kind) {
        case 'A':
        case 'B':
        case 'C':
            return std::make_unique<SimpleTerm>(kind, InFile.Nr, base::CurPos);
        case 'F':
        case 'G':
        case 'H':
        case 'K': {
            // Number and position are copied before the arguments are read, because every nested
            // record overwrites InFile.Nr.
            const int32_t nr = InFile.Nr;
            const base::Position pos = ReadPosition();
            return std::make_unique<FunctorTerm>(kind, nr, ReadTermList(), pos);
        }
        case 'J':
        case 'U': {
            const int32_t nr = InFile.Nr;
            const base::Position pos = ReadPosition();
            ExprPtr arg = ReadTerm();
            if (kind == 'J')
                return std::make_unique<SubAggrTerm>(nr, std::move(arg), pos);
            return std::make_unique<SelectorTerm>(nr, std::move(arg), pos);
        }
        case 'N':
            InFile.ReadSymbol();
            return std::make_unique<NumeralTerm>(InFile.Nr, base::CurPos);
        case kKindQua:
        case kKindExactly: {
            // Term and type are read into locals first: C++ does not fix the order in which
            // function arguments are evaluated, and the two reads must follow the file.
            ExprPtr term = ReadTerm();
            ExprPtr type = ReadType();
            const base::Position pos = ReadPosition();
            return std::make_unique<QualifiedTerm>(kind, std::move(term), std::move(type), pos);
        }
        case kKindFraenkel: {
            const base::Position pos = ReadPosition();
            std::vector<MultipleTypeExp> segments;
            InFile.ReadSymbol();
            // ReadIdents needs its "N" symbol already read, which this test guarantees. The
            // ReadSymbol at the end of the round fetches the next "N" or the closing ";".
            while (InFile.Kind == 'N') {
                std::vector<int32_t> idents = ReadIdents();
                segments.emplace_back(std::move(idents), ReadType());
                InFile.ReadSymbol();
            }
            ExprPtr sample = ReadTerm();
            ExprPtr condition = ReadFormula();
            return std::make_unique<FraenkelTerm>(
                std::move(segments), std::move(sample), std::move(condition), pos);
        }
        case kKindIt:
            return std::make_unique<ItTerm>(base::CurPos);
        case kKindError:
            return std::make_unique<InCorrTerm>(base::CurPos);
        default:
            // No return follows, so the function relies on InternalError not coming back.
            base::InternalError(kBadTermRecordError);
    }
}

ExprPtr ReadType() {
    NestingGuard guard;
    const base::Position pos = ReadPosition();
    InFile.ReadSymbol();
    const uint8_t kind = CurKind();
    switch (kind) {
        case 'M':
        case 'G': {
            const int32_t nr = InFile.Nr;
            return std::make_unique<TypeExp>(kind, nr, ReadTermList(), pos);
        }
        case 'D': {
            const int32_t resNr = InFile.Nr;
            // A "D" record has a second symbol that carries the identifier. Reading it replaces
            // InFile.Nr, which is why the first number was copied beforehand.
            InFile.ReadSymbol();
            const int32_t ident = InFile.Nr;
            return std::make_unique<ResDesNode>(resNr, ReadTermList(), ident, pos);
        }
        case kKindAttrType: {
            std::vector<AttrNode> attrs;
            ReadAttributes(attrs);
            // The adjective list has been read through its ";" at this point, so the next record
            // is the type itself.
            ExprPtr radix = ReadType();
            return std::make_unique<AttributedType>(std::move(radix), std::move(attrs),
                                                    base::CurPos);
        }
        case kKindError:
            return std::make_unique<InCorrType>(pos);
        default:
            base::InternalError(kBadTypeRecordError);
    }
}

ExprPtr ReadFormula() {
    NestingGuard guard;
    const base::Position pos = ReadPosition();
    InFile.ReadSymbol();
    const uint8_t kind = CurKind();
    switch (kind) {
        case kKindConj:
        case kKindOr:
        case kKindIff:
        case kKindImplies: {
            ExprPtr left = ReadFormula();
            ExprPtr right = ReadFormula();
            return std::make_unique<BinaryFormula>(kind, std::move(left), std::move(right), pos);
        }
        case kKindNeg:
            return std::make_unique<NegativeFormula>(ReadFormula(), pos);
        case 'P':
        case 'R':
        case 'S': {
            const int32_t nr = InFile.Nr;
            return std::make_unique<PredicateFormula>(kind, nr, ReadTermList(), pos);
        }
        case kKindAttrFrm: {
            ExprPtr subject = ReadTerm();
            std::vector<AttrNode> attrs;
            ReadAttributes(attrs);
            return std::make_unique<AttributiveFormula>(std::move(subject), std::move(attrs),
                                                        base::CurPos);
        }
        case kKindQual: {
            ExprPtr term = ReadTerm();
            ExprPtr type = ReadType();
            return std::make_unique<QualifyingFormula>(std::move(term), std::move(type),
                                                       base::CurPos);
        }
        case kKindEx:
        case kKindUniv: {
            // ReadIdents does not read the count symbol itself, so it is fetched here.
            InFile.ReadSymbol();
            std::vector<int32_t> idents = ReadIdents();
            ExprPtr type = ReadType();
            ExprPtr scope = ReadFormula();
            return std::make_unique<QuantifiedFormula>(
                kind, std::move(idents), std::move(type), std::move(scope), pos);
        }
        case kKindThesis:
            return std::make_unique<ThesisFormula>(pos);
        case kKindVerum:
            return std::make_unique<VerumFormula>(pos);
        case kKindError:
            return std::make_unique<InCorrFormula>(pos);
        default:
            base::InternalError(kBadFormulaRecordError);
    }
}

}  // namespace checker::parser
