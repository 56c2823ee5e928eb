// The one-byte codes shared by the scanner, the parser, the parse file and the analyzer: the
// token kinds (printable letters for the vocabulary classes and the scanner's own classes,
// punctuation and bytes from 128 up for the reserved words), the record codes of the parse file
// (the same bytes in a second role), their names for dumps, and the token sets of the parser.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace checker::parser {

/// The kind of a token. A token's number means: for the vocabulary classes (G, K, L, M, O, R,
/// U, V) the symbol's number within its class; for Identifier the identifier's serial number;
/// for Numeral its value; for ErrorSymbol the error number (200-203); for syDirective the
/// directive kind plus 1; for the other kinds the dictionary's number, as a rule 0. A dictionary
/// may bind a text to any byte, so a TokenKind may hold a value without an enumerator.
enum class TokenKind : uint8_t {
    /// The blank kind of a tokeniser that has read nothing yet.
    Blank = ' ',
    EOT = '!',
    syFrom = '"',
    syIdentify = '#',
    syThesis = '$',
    syContradiction = '%',
    syAmpersand = '&',
    syBy = '\'',
    syLeftParent = '(',
    syRightParent = ')',
    syRegistration = '*',
    syDefinition = '+',
    syComma = ',',
    syNotation = '-',
    syThreeDots = '.',
    syProof = '/',
    syColon = ':',
    sySemiColon = ';',
    syNow = '<',
    syEquality = '=',
    syEnd = '>',
    ErrorSymbol = '?',
    syAtProof = '@',
    QAXIdentifier = 'A',
    syDirective = 'D',
    StructureSymbol = 'G',
    Identifier = 'I',
    LeftFunctorBracketSymbol = 'K',
    RightFunctorBracketSymbol = 'L',
    ModeSymbol = 'M',
    Numeral = 'N',
    FunctorSymbol = 'O',
    /// The reference-kind word of a library reference: number 1 in theorem references, 2 in
    /// a scheme reference. It has no name of its own in dumps.
    syReferenceKind = 'Q',
    PredicateSymbol = 'R',
    SelectorSymbol = 'U',
    AttributeSymbol = 'V',
    syProperty = 'X',
    syCorrectnessCondition = 'Y',
    syDollarSign = 'Z',
    syLeftBracket = '[',
    syRigthBracket = ']',
    syAccording = 'a',
    syEquals = 'e',
    /// "with" of an identify registration; no name of its own in dumps.
    syWith = 'h',
    syWrt = 'r',
    sySection = 's',
    syTo = 't',
    syWhen = 'w',
    syLeftBrace = '{',
    syRightBrace = '}',
    syCorrectness = 135,
    syIf = 140,
    syIs = 144,
    syOtherwise = 147,
    syEx = 156,
    syFor = 157,
    syDefine = 159,
    syBeing = 161,
    syOver = 162,
    syCanceled = 164,
    syOr = 167,
    syWhere = 168,
    syNon = 169,
    syNot = 170,
    syCluster = 171,
    syAttr = 172,
    syStructLeftBracket = 174,
    syStructRightBracket = 175,
    syEnviron = 176,
    syBegin = 178,
    syHence = 185,
    syHereby = 188,
    syThen = 192,
    syIterativeEquality = 193,
    sySynonym = 196,
    syAntonym = 197,
    syLet = 200,
    syTake = 201,
    syAssume = 202,
    syThus = 203,
    syGiven = 204,
    sySuppose = 205,
    syConsider = 206,
    syArrow = 211,
    syAs = 212,
    syQua = 213,
    syBe = 214,
    syReserve = 215,
    sySet = 224,
    sySelector = 225,
    syCases = 226,
    syPer = 227,
    syScheme = 228,
    syRedefine = 229,
    syReconsider = 230,
    syCase = 231,
    syPrefix = 232,
    syThe = 233,
    syIt = 234,
    syTheorem = 236,
    syStruct = 237,
    syExactly = 238,
    syMode = 239,
    syIff = 240,
    syFunc = 241,
    syPred = 242,
    syImplies = 243,
    sySt = 244,
    syHolds = 245,
    syProvided = 246,
    syMeans = 247,
    syOf = 248,
    syDefpred = 249,
    syDeffunc = 250,
    sySuch = 251,
    syThat = 252,
    syAggregate = 253,
    syAnd = 254,
};

/// The record codes of the parse file. A code that serves two record kinds in different
/// contexts of the file has two enumerators of the same value.
enum class RecordCode : uint8_t {
    ikInfFrom = '"',
    ikFrmThesis = '$',
    ikFrmVerum = '%',
    ikFrmConj = '&',
    ikInfBy = '\'',
    ikBlcRegistration = '*',
    ikBlcDefinition = '+',
    ikBlcNotation = '-',
    ikBlcProof = '/',
    ikBlcDiffuse = '<',
    ikMscEndBlock = '>',
    ikError = '?',
    ikMscAtProof = '@',
    ikTrmLocus = 'A',
    ikTrmBound = 'B',
    ikTrmConstant = 'C',
    ikTrmInfConst = 'D',
    ikTrmEqConst = 'E',
    ikTrmSchFunc = 'F',
    ikTrmAggreg = 'G',
    ikTypStruct = 'G',
    ikTrmPrivFunc = 'H',
    ikTrmFunctor = 'K',
    ikTypMode = 'M',
    ikTrmNumeral = 'N',
    ikFrmSchPred = 'P',
    ikFrmPred = 'R',
    ikFrmPrivPred = 'S',
    ikTrmSelector = 'U',
    ikAtrPos = 'V',
    ikFrmAttr = 'V',
    ikAtrNeg = 'W',
    ikTrmFreeVar = 'X',
    ikTrmLambdaVar = 'Z',
    ikDfsEquals = 'e',
    ikDfsMeans = 'm',
    ikItmCorrectness = 135,
    ikItmDefExpandMode = 136,
    ikMscExpansion = 136,
    ikCluRegistered = 143,
    ikFrmQual = 144,
    ikItmDefPrAttr = 146,
    ikItmRedefPrAttr = 148,
    ikFrmUniv = 157,
    ikItmCanceled = 164,
    ikItmRedefAttr = 168,
    ikFrmNeg = 170,
    ikCluReg1 = 171,
    ikItmCluRegistered = 171,
    ikSgnAttribute = 172,
    ikItmDefAttr = 172,
    ikCluConditional = 173,
    ikItmCluConditional = 173,
    ikItmIterEquality = 193,
    ikMscSynonym = 196,
    ikMscAntonym = 197,
    ikItmGeneralization = 200,
    ikItmSimpleExemplif = 201,
    ikItmAssumption = 202,
    ikItmConclusion = 203,
    ikItmExAssumption = 204,
    ikBlcSuppose = 205,
    ikItmChoice = 206,
    ikItmExemplifWithEq = 207,
    ikMscSpecification = 211,
    ikMscAs = 212,
    ikTrmQua = 213,
    ikItmReservation = 215,
    ikItmPrivConstant = 224,
    ikBlcPerCases = 227,
    ikMscProperties = 227,
    ikBlcScheme = 228,
    ikMscPrefix = 229,
    ikItmReconsidering = 230,
    ikBlcCase = 231,
    ikTrmFraenkel = 232,
    ikSgnForgetFunc = 233,
    ikTrmIt = 234,
    ikSgnSelector = 235,
    ikSgnStructMode = 236,
    ikItmTheorem = 236,
    ikSgnAggregate = 237,
    ikItmDefStruct = 237,
    ikTrmExactly = 238,
    ikSgnMode = 239,
    ikItmDefMode = 239,
    ikItmRedefMode = 240,
    ikFrmIff = 240,
    ikSgnFunctor = 241,
    ikItmDefFunc = 241,
    ikSgnPredicate = 242,
    ikItmDefPred = 242,
    ikItmRedefPred = 243,
    ikFrmImplies = 243,
    ikItmPrivPred = 249,
    ikItmPrivFunc = 250,
    ikItmRedefFunc = 251,
    ikMscDefLabel = 254,
};

/// The name of a token code ("syBegin", "EOT", ...); for a code without a name the
/// one-character string of the code itself (TokenCodeName(81) is "Q", TokenCodeName(104) "h").
std::string TokenCodeName(uint8_t code);

inline std::string TokenCodeName(TokenKind kind) {
    return TokenCodeName(static_cast<uint8_t>(kind));
}

/// The name of a parse-file record code ("ikItmTheorem", ...); a code with two roles gives both
/// names joined by "|" ("ikTrmAggreg|ikTypStruct"); a code without a name its own character.
std::string ItemKindName(uint8_t code);

inline std::string ItemKindName(RecordCode code) {
    return ItemKindName(static_cast<uint8_t>(code));
}

/// A set of token kinds, one bit per byte value.
class TokenSet {
public:
    constexpr TokenSet(std::initializer_list<TokenKind> kinds) {
        for (TokenKind k : kinds)
            m_bits[static_cast<uint8_t>(k) / 64] |= uint64_t{1} << (static_cast<uint8_t>(k) % 64);
    }

    constexpr bool Contains(TokenKind k) const {
        return (m_bits[static_cast<uint8_t>(k) / 64] >> (static_cast<uint8_t>(k) % 64)) & 1U;
    }

    /// The number of kinds in the set.
    int Count() const {
        int n = 0;
        for (uint64_t w : m_bits)
            n += static_cast<int>(std::bitset<64>(w).count());
        return n;
    }

private:
    uint64_t m_bits[4] = {0, 0, 0, 0};
};

/// Where the parser's error recovery stops skipping tokens.
inline constexpr TokenSet kStopSet = {
    TokenKind::EOT,       TokenKind::syRegistration, TokenKind::syDefinition, TokenKind::syNotation,
    TokenKind::syProof,   TokenKind::sySemiColon,    TokenKind::syNow,        TokenKind::syEnd,
    TokenKind::syAtProof, TokenKind::syBegin,        TokenKind::syHereby,     TokenKind::syThen,
    TokenKind::sySuppose, TokenKind::syConsider,     TokenKind::syReserve,    TokenKind::syPer,
    TokenKind::syScheme,  TokenKind::syReconsider,   TokenKind::syCase,       TokenKind::syTheorem,
    TokenKind::syDefpred, TokenKind::syDeffunc,
};

/// The tokens a term may begin with.
inline constexpr TokenSet kTermStartSet = {
    TokenKind::syLeftParent,
    TokenKind::StructureSymbol,
    TokenKind::Identifier,
    TokenKind::LeftFunctorBracketSymbol,
    TokenKind::Numeral,
    TokenKind::FunctorSymbol,
    TokenKind::syDollarSign,
    TokenKind::syLeftBracket,
    TokenKind::syLeftBrace,
    TokenKind::syThe,
    TokenKind::syIt,
};

/// The tokens a type may begin with.
inline constexpr TokenSet kTypeStartSet = {
    TokenKind::syLeftParent,
    TokenKind::StructureSymbol,
    TokenKind::ModeSymbol,
    TokenKind::AttributeSymbol,
    TokenKind::syNon,
    TokenKind::sySet,
};

}  // namespace checker::parser
