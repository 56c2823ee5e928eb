// Conversions between kinds, letters and parse-file codes, and the table of index limits.
#include "checker/base/constructor_kinds.h"

#include "checker/base/errors.h"

namespace checker::base {

namespace {

/// Per notation kind, in enumeration order: letter, parse-file code, constructor kind, index
/// sort of its patterns.
struct NotationRow {
    char Letter;
    uint8_t Code;
    // Not unique: the rows 'G' and 'J' both give coAggregate.
    ConstructorsKind Constr;
    IndexSort Patterns;
};

// Indexed directly by NotationKind, and its first seven rows by ConstructorsKind too, so both
// enumerations must keep this row order.
constexpr NotationRow kNotations[] = {
    {'M', ikSgnMode, coMode, ModePattIndex},
    {'L', ikSgnStructMode, coStructMode, StructPattIndex},
    {'V', ikSgnAttribute, coAttribute, AttrPattIndex},
    {'R', ikSgnPredicate, coPredicate, PredPattIndex},
    {'K', ikSgnFunctor, coFunctor, FuncPattIndex},
    {'U', ikSgnSelector, coSelector, SelectPattIndex},
    {'G', ikSgnAggregate, coAggregate, StructPattIndex},
    {'J', ikSgnForgetFunc, coAggregate, StructPattIndex},
};

constexpr int kNotationCount = 8;
// Leaves out the last row, 'J', which has no constructor kind of its own.
constexpr int kConstrCount = 7;

// Indexed by ConstructorsKind; structure modes and aggregates share StructIndex.
constexpr IndexSort kConstrIndex[kConstrCount] = {
    ModeIndex, StructIndex, AttrIndex, PredIndex, FuncIndex, SelectIndex, StructIndex};

// Read by position, so a new index sort needs its entry at the same place here. A missing entry at
// the end would silently become 0, a limit that IncIndexChecked refuses at the first increment.
constexpr int kLimits[kIndexSortCount] = {
    20,    // ArgListIndex
    40,    // SubTermIndex
    800,   // LabIndex
    25,    // RefIndex
    22,    // FreeRangeIndex
    50,    // ResIndex
    90,    // ResFreeIndex
    650,   // VarIndex
    90,    // ResIdIndex
    50,    // FuncVarIndex
    40,    // PredVarIndex
    400,   // ImpSgnIndex
    0,     // PrimIndex
    300,   // PredIndex
    400,   // PredPattIndex
    1500,  // FuncIndex
    1000,  // FuncPattIndex
    200,   // ModeIndex
    200,   // ModePattIndex
    500,   // AttrIndex
    300,   // AttrPattIndex
    40,    // StructIndex
    40,    // StructPattIndex
    100,   // SelectIndex
    200,   // SelectPattIndex
    0,     // RegClusterIndex
    10,    // ArgIndex
    3500,  // InferConstIndex
};

}  // namespace

char ConstrKindToLetter(ConstructorsKind kind) {
    if (kind >= kConstrCount)
        InternalError(2205);
    return kNotations[kind].Letter;
}

char NotationKindToLetter(NotationKind kind) {
    if (kind >= kNotationCount)
        InternalError(2205);
    return kNotations[kind].Letter;
}

ConstructorsKind LetterToConstrKind(char letter) {
    // Searches all eight rows, so 'J' is accepted and gives coAggregate, as 'G' does. The way back
    // through ConstrKindToLetter yields only 'G'.
    for (const NotationRow& row : kNotations) {
        if (row.Letter == letter)
            return row.Constr;
    }
    InternalError(2206);
}

NotationKind LetterToNotationKind(char letter) {
    for (int k = 0; k < kNotationCount; ++k) {
        if (kNotations[k].Letter == letter)
            return static_cast<NotationKind>(k);
    }
    InternalError(2094);
}

uint8_t NotationKindToTokenCode(NotationKind kind) {
    if (kind >= kNotationCount)
        InternalError(2205);
    return kNotations[kind].Code;
}

uint8_t ConstrKindToTokenCode(ConstructorsKind kind) {
    if (kind >= kConstrCount)
        InternalError(2206);
    return kNotations[kind].Code;
}

NotationKind TokenCodeToNotationKind(uint8_t code) {
    for (int k = 0; k < kNotationCount; ++k) {
        if (kNotations[k].Code == code)
            return static_cast<NotationKind>(k);
    }
    InternalError(2094);
}

ConstructorsKind TokenCodeToConstrKind(uint8_t code) {
    // Stops before the 'J' row, so ikSgnForgetFunc ends in the internal error here, although
    // LetterToConstrKind accepts the letter of that row.
    for (int k = 0; k < kConstrCount; ++k) {
        if (kNotations[k].Code == code)
            return static_cast<ConstructorsKind>(k);
    }
    InternalError(2206);
}

IndexSort ConstrKindToIndex(ConstructorsKind kind) {
    if (kind >= kConstrCount)
        InternalError(2206);
    return kConstrIndex[kind];
}

IndexSort ConstrKindToPattIndex(int kind) {
    // The parameter is a plain int, hence the test for negative values. The bound is the notation
    // count, so the 'J' row is valid too.
    if (kind < 0 || kind >= kNotationCount)
        InternalError(2205);
    return kNotations[kind].Patterns;
}

int PattIndexLimit(int kind) {
    // For example, kind 2 is the 'V' row, whose patterns are counted by AttrPattIndex, which gives
    // 300.
    return IndexLimit(ConstrKindToPattIndex(kind));
}

int IndexLimit(IndexSort sort) {
    return kLimits[sort];
}

void IncIndexChecked(int& counter, IndexSort sort) {
    // Tested before the increment, so the counter can reach the limit but not pass it: with
    // ArgIndex, 9 becomes 10, and a call at 10 reports overflow. The error number is 911 plus the
    // position of the sort, so reordering the sorts also changes the reported numbers.
    if (counter >= kLimits[sort])
        OverflowError(911 + sort);
    ++counter;
}

}  // namespace checker::base
