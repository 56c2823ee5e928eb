// The ordering front end and the readers of precedences and symbol weights.
#include "termtool/clauses/term_ordering.h"

#include <string>

#include "termtool/clauses/kbo.h"
#include "termtool/clauses/lpo.h"
#include "termtool/lib/basic_parsers.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

/// Ends the run with status 2: the position of the symbol at fault, a blank and `message`.
[[noreturn]] void orderingInputError(const std::string& position, const char* message) {
    std::string text = position + " " + message;
    Error(ErrStrPrintf("%s", text.c_str()), kExitSyntaxError);
}

}  // namespace

namespace {

/// The two entry points of the ordering of each kind with one (KBO to LPO4Copy).
struct OrderingEntry {
    bool (*greater)(OCB*, TermCell*, TermCell*, long, long);
    CompareResult (*compare)(OCB*, TermCell*, TermCell*, long, long);
};

constexpr OrderingEntry kOrderings[] = {
    {KBOGreater, KBOCompare},
    {LPOGreater, LPOCompare},
    {LPOGreaterCopy, LPOCompareCopy},
    {LPO4Greater, LPO4Compare},
    {LPO4GreaterCopy, LPO4CompareCopy},
};

/// The entry of the OCB's kind, or null for kinds without an ordering.
const OrderingEntry* orderingOf(const OCB* ocb) {
    if (ocb->kind < kOrderKBO || ocb->kind > kOrderLPO4Copy) {
        return nullptr;
    }
    return &kOrderings[ocb->kind - kOrderKBO];
}

}  // namespace

bool TOGreater(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    const OrderingEntry* entry = orderingOf(ocb);
    return entry != nullptr && entry->greater(ocb, s, t, ds, dt);
}

CompareResult TOCompare(OCB* ocb, TermCell* s, TermCell* t, long ds, long dt) {
    const OrderingEntry* entry = orderingOf(ocb);
    return entry != nullptr ? entry->compare(ocb, s, t, ds, dt) : kCompareUncomparable;
}

CompareResult TOCompareSymbolParse(Scanner* in) {
    CheckInpTok(in, TokLess | TokGreater | TokEqual);
    CompareResult result = kCompareEqual;
    if (TestInpTok(in, TokGreater)) {
        result = kCompareGreater;
    } else if (TestInpTok(in, TokLess)) {
        result = kCompareLess;
    }
    NextToken(in);
    return result;
}

void TOSymbolComparisonChainParse(Scanner* in, OCB* ocb) {
    std::string left_position = TokenPosRep(AktToken(in));
    long left = SigParseKnownOperator(in, ocb->sig);
    while (TestInpTok(in, TokLess | TokGreater | TokEqual)) {
        CompareResult rel = TOCompareSymbolParse(in);
        std::string right_position = TokenPosRep(AktToken(in));
        long right = SigParseKnownOperator(in, ocb->sig);
        if (!OCBPrecedenceAddTuple(ocb, left, right, rel)) {
            orderingInputError(left_position, "Precedence incompatible with previous ordering!");
        }
        left = right;
        left_position = right_position;
    }
}

void TOPrecedenceParse(Scanner* in, OCB* ocb) {
    if (!TestInpTok(in, Identifier)) {
        return;
    }
    TOSymbolComparisonChainParse(in, ocb);
    while (TestInpTok(in, TokComma)) {
        NextToken(in);
        TOSymbolComparisonChainParse(in, ocb);
    }
}

void TOSymbolWeightParse(Scanner* in, OCB* ocb) {
    std::string position = TokenPosRep(AktToken(in));
    long f = SigParseKnownOperator(in, ocb->sig);
    AcceptInpTok(in, TokColon);
    long weight = ParseInt(in);
    // The weight table covers the symbols that existed when the OCB was made; a later symbol
    // keeps the fixed weight 1 of the ordering, so a weight given for it is refused.
    if (f > ocb->sig_size) {
        orderingInputError(position, "Weight for a symbol created after the ordering!");
    }
    if (ocb->weights != nullptr) {
        ocb->weights[f - 1] = weight;
    }
}

long TOWeightsParse(Scanner* in, OCB* ocb) {
    if (!TestInpTok(in, Identifier)) {
        return 0;
    }
    long count = 0;
    TOSymbolWeightParse(in, ocb);
    ++count;
    while (TestInpTok(in, TokComma)) {
        NextToken(in);
        TOSymbolWeightParse(in, ocb);
        ++count;
    }
    return count;
}

}  // namespace termtool::clauses
