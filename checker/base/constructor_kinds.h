// Kinds of constructors, notations, clusters and symbols with their letters and parse-file
// codes, and the fixed limit of every growing table of the Parser and Analyzer passes with the
// counter operation that enforces it.
#pragma once

#include <cstdint>

namespace checker::base {

/// Kinds of constructors, in this order.
enum ConstructorsKind : uint8_t {
    coMode,
    coStructMode,
    coAttribute,
    coPredicate,
    coFunctor,
    coSelector,
    coAggregate,
};

/// Kinds of notations, in this order (the forgetful functor's constructor is an aggregate).
enum NotationKind : uint8_t {
    noMode,
    noStructMode,
    noAttribute,
    noPredicate,
    noFunctor,
    noSelector,
    noAggregate,
    noForgetFunctor,
};

enum ClusterKind : uint8_t { clRegistered, clConditional, clFunctor };

enum SymbolKind : uint8_t {
    symMode,
    symStructure,
    symAttribute,
    symPredicate,
    symFunctor,
    symLeftBracket,
    symRightBracket,
    symSelector,
};

/// Sorts of index, each with a limit (IndexLimit). The overflow number of a sort is 911 plus
/// its position here.
enum IndexSort : uint8_t {
    ArgListIndex,
    SubTermIndex,
    LabIndex,
    RefIndex,
    FreeRangeIndex,
    ResIndex,
    ResFreeIndex,
    VarIndex,
    ResIdIndex,
    FuncVarIndex,
    PredVarIndex,
    ImpSgnIndex,
    PrimIndex,
    PredIndex,
    PredPattIndex,
    FuncIndex,
    FuncPattIndex,
    ModeIndex,
    ModePattIndex,
    AttrIndex,
    AttrPattIndex,
    StructIndex,
    StructPattIndex,
    SelectIndex,
    SelectPattIndex,
    RegClusterIndex,
    ArgIndex,
    InferConstIndex,
};

/// Number of IndexSort values.
inline constexpr int kIndexSortCount = 28;

/// Parse-file codes of the notation kinds.
inline constexpr uint8_t ikSgnMode = 239;
inline constexpr uint8_t ikSgnStructMode = 236;
inline constexpr uint8_t ikSgnAttribute = 172;
inline constexpr uint8_t ikSgnPredicate = 242;
inline constexpr uint8_t ikSgnFunctor = 241;
inline constexpr uint8_t ikSgnSelector = 235;
inline constexpr uint8_t ikSgnAggregate = 237;
inline constexpr uint8_t ikSgnForgetFunc = 233;

/// The letter of a constructor kind (M L V R K U G); internal error 2205 outside the enumeration.
char ConstrKindToLetter(ConstructorsKind kind);
/// The letter of a notation kind (M L V R K U G J); internal error 2205 outside the enumeration.
char NotationKindToLetter(NotationKind kind);
/// The constructor kind of a letter ("J" and "G" both coAggregate); internal error 2206 else.
ConstructorsKind LetterToConstrKind(char letter);
/// The notation kind of a letter; internal error 2094 for any other letter.
NotationKind LetterToNotationKind(char letter);
/// The parse-file code of a notation kind; internal error 2205 outside the enumeration.
uint8_t NotationKindToTokenCode(NotationKind kind);
/// The parse-file code of a constructor kind; internal error 2206 outside the enumeration.
uint8_t ConstrKindToTokenCode(ConstructorsKind kind);
/// The notation kind of a parse-file code; internal error 2094 for any other code.
NotationKind TokenCodeToNotationKind(uint8_t code);
/// The constructor kind of a parse-file code; internal error 2206 for any other code (233,
/// the forgetful functor, has none).
ConstructorsKind TokenCodeToConstrKind(uint8_t code);
/// The index sort counting constructors of the kind; internal error 2206 for 7 or more.
IndexSort ConstrKindToIndex(ConstructorsKind kind);
/// The index sort counting patterns of the notation kind `kind` (a NotationKind value);
/// internal error 2205 for 8 or more.
IndexSort ConstrKindToPattIndex(int kind);
/// The limit of ConstrKindToPattIndex(kind).
int PattIndexLimit(int kind);

/// The fixed limit of a sort.
int IndexLimit(IndexSort sort);
/// When counter has reached the limit of the sort: OverflowError(911 + sort) (run-time error
/// 97, box "Qovar parameter overflow: " with the number); otherwise counter + 1.
void IncIndexChecked(int& counter, IndexSort sort);

}  // namespace checker::base
