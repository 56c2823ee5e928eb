// The names of the token codes and of the parse-file record codes, for dumps and tracing.
#include "checker/parser/token_codes.h"

#include <array>
#include <string_view>

namespace checker::parser {

namespace {

// Turns a one-byte code into a readable name. Two hand-written lists of code and name pairs, one
// for tokens and one for parse-file records, are expanded at compile time into arrays indexed by
// the byte, so a lookup is a single index with no search. Both public functions go through the
// same helper and differ only in the table they pass. The tables are constants, so no set-up call
// is needed before the first lookup.
struct CodeName {
    // Used directly as an index into a NameTable, so it must lie in 0 to 255.
    int code;
    // Points to a string literal, which lives as long as the program, so the tables can copy the
    // pointer alone.
    const char* name;
};

/// One name per byte value, null where a code has none.
using NameTable = std::array<const char*, 256>;

// N is deduced from the list, so adding an entry needs no size change. The constexpr tables below
// force this to run at compile time, where an index outside the array is not a constant expression
// and stops the build.
template <size_t N>
constexpr NameTable MakeTable(const CodeName (&names)[N]) {
    // The empty braces set every slot to null, the mark that NameOrCharacter tests for a code
    // without a name.
    NameTable t{};
    // The order of entries does not matter, but a repeated code would silently keep only the last
    // name.
    for (const CodeName& n : names)
        t[n.code] = n.name;
    return t;
}

// The codes are plain numbers that must match the TokenKind values by hand: 33 is '!', the value
// of EOT. A kind left out, such as syWith, is shown as its own character.
constexpr CodeName kTokenNames[] = {
    {33, "EOT"},
    {34, "syFrom"},
    {35, "syIdentify"},
    {36, "syThesis"},
    {37, "syContradiction"},
    {38, "syAmpersand"},
    {39, "syBy"},
    {40, "syLeftParent"},
    {41, "syRightParent"},
    {42, "syRegistration"},
    {43, "syDefinition"},
    {44, "syComma"},
    {45, "syNotation"},
    {46, "syThreeDots"},
    {47, "syProof"},
    {58, "syColon"},
    {59, "sySemiColon"},
    {60, "syNow"},
    {61, "syEquality"},
    {62, "syEnd"},
    {63, "ErrorSymbol"},
    {64, "syAtProof"},
    {65, "QAXIdentifier"},
    {68, "syDirective"},
    {71, "StructureSymbol"},
    {73, "Identifier"},
    {75, "LeftFunctorBracketSymbol"},
    {76, "RightFunctorBracketSymbol"},
    {77, "ModeSymbol"},
    {78, "Numeral"},
    {79, "FunctorSymbol"},
    {82, "PredicateSymbol"},
    {85, "SelectorSymbol"},
    {86, "AttributeSymbol"},
    {88, "syProperty"},
    {89, "syCorrectnessCondition"},
    {90, "syDollarSign"},
    {91, "syLeftBracket"},
    {93, "syRigthBracket"},
    {97, "syAccording"},
    {101, "syEquals"},
    {114, "syWrt"},
    {115, "sySection"},
    {116, "syTo"},
    {119, "syWhen"},
    {123, "syLeftBrace"},
    {125, "syRightBrace"},
    {135, "syCorrectness"},
    {140, "syIf"},
    {144, "syIs"},
    {147, "syOtherwise"},
    {156, "syEx"},
    {157, "syFor"},
    {159, "syDefine"},
    {161, "syBeing"},
    {162, "syOver"},
    {164, "syCanceled"},
    {167, "syOr"},
    {168, "syWhere"},
    {169, "syNon"},
    {170, "syNot"},
    {171, "syCluster"},
    {172, "syAttr"},
    {174, "syStructLeftBracket"},
    {175, "syStructRightBracket"},
    {176, "syEnviron"},
    {178, "syBegin"},
    {185, "syHence"},
    {188, "syHereby"},
    {192, "syThen"},
    {193, "syIterativeEquality"},
    {196, "sySynonym"},
    {197, "syAntonym"},
    {200, "syLet"},
    {201, "syTake"},
    {202, "syAssume"},
    {203, "syThus"},
    {204, "syGiven"},
    {205, "sySuppose"},
    {206, "syConsider"},
    {211, "syArrow"},
    {212, "syAs"},
    {213, "syQua"},
    {214, "syBe"},
    {215, "syReserve"},
    {224, "sySet"},
    {225, "sySelector"},
    {226, "syCases"},
    {227, "syPer"},
    {228, "syScheme"},
    {229, "syRedefine"},
    {230, "syReconsider"},
    {231, "syCase"},
    {232, "syPrefix"},
    {233, "syThe"},
    {234, "syIt"},
    {236, "syTheorem"},
    {237, "syStruct"},
    {238, "syExactly"},
    {239, "syMode"},
    {240, "syIff"},
    {241, "syFunc"},
    {242, "syPred"},
    {243, "syImplies"},
    {244, "sySt"},
    {245, "syHolds"},
    {246, "syProvided"},
    {247, "syMeans"},
    {248, "syOf"},
    {249, "syDefpred"},
    {250, "syDeffunc"},
    {251, "sySuch"},
    {252, "syThat"},
    {253, "syAggregate"},
    {254, "syAnd"},
};

// A separate list is needed because the same byte means something else here: 200 is syLet as a
// token but ikItmGeneralization as a record. A code with two roles has one entry with both names
// joined, since a second entry would replace the first.
constexpr CodeName kRecordNames[] = {
    {34, "ikInfFrom"},
    {36, "ikFrmThesis"},
    {37, "ikFrmVerum"},
    {38, "ikFrmConj"},
    {39, "ikInfBy"},
    {42, "ikBlcRegistration"},
    {43, "ikBlcDefinition"},
    {45, "ikBlcNotation"},
    {47, "ikBlcProof"},
    {60, "ikBlcDiffuse"},
    {62, "ikMscEndBlock"},
    {63, "ikError"},
    {64, "ikMscAtProof"},
    {65, "ikTrmLocus"},
    {66, "ikTrmBound"},
    {67, "ikTrmConstant"},
    {68, "ikTrmInfConst"},
    {69, "ikTrmEqConst"},
    {70, "ikTrmSchFunc"},
    {71, "ikTrmAggreg|ikTypStruct"},
    {72, "ikTrmPrivFunc"},
    {75, "ikTrmFunctor"},
    {77, "ikTypMode"},
    {78, "ikTrmNumeral"},
    {80, "ikFrmSchPred"},
    {82, "ikFrmPred"},
    {83, "ikFrmPrivPred"},
    {85, "ikTrmSelector"},
    {86, "ikAtrPos|ikFrmAttr"},
    {87, "ikAtrNeg"},
    {88, "ikTrmFreeVar"},
    {90, "ikTrmLambdaVar"},
    {101, "ikDfsEquals"},
    {109, "ikDfsMeans"},
    {135, "ikItmCorrectness"},
    {136, "ikItmDefExpandMode|ikMscExpansion"},
    {143, "ikCluRegistered"},
    {144, "ikFrmQual"},
    {146, "ikItmDefPrAttr"},
    {148, "ikItmRedefPrAttr"},
    {157, "ikFrmUniv"},
    {164, "ikItmCanceled"},
    {168, "ikItmRedefAttr"},
    {170, "ikFrmNeg"},
    {171, "ikCluReg1|ikItmCluRegistered"},
    {172, "ikSgnAttribute|ikItmDefAttr"},
    {173, "ikCluConditional|ikItmCluConditional"},
    {193, "ikItmIterEquality"},
    {196, "ikMscSynonym"},
    {197, "ikMscAntonym"},
    {200, "ikItmGeneralization"},
    {201, "ikItmSimpleExemplif"},
    {202, "ikItmAssumption"},
    {203, "ikItmConclusion"},
    {204, "ikItmExAssumption"},
    {205, "ikBlcSuppose"},
    {206, "ikItmChoice"},
    {207, "ikItmExemplifWithEq"},
    {211, "ikMscSpecification"},
    {212, "ikMscAs"},
    {213, "ikTrmQua"},
    {215, "ikItmReservation"},
    {224, "ikItmPrivConstant"},
    {227, "ikBlcPerCases|ikMscProperties"},
    {228, "ikBlcScheme"},
    {229, "ikMscPrefix"},
    {230, "ikItmReconsidering"},
    {231, "ikBlcCase"},
    {232, "ikTrmFraenkel"},
    {233, "ikSgnForgetFunc"},
    {234, "ikTrmIt"},
    {235, "ikSgnSelector"},
    {236, "ikSgnStructMode|ikItmTheorem"},
    {237, "ikSgnAggregate|ikItmDefStruct"},
    {238, "ikTrmExactly"},
    {239, "ikSgnMode|ikItmDefMode"},
    {240, "ikItmRedefMode|ikFrmIff"},
    {241, "ikSgnFunctor|ikItmDefFunc"},
    {242, "ikSgnPredicate|ikItmDefPred"},
    {243, "ikItmRedefPred|ikFrmImplies"},
    {249, "ikItmPrivPred"},
    {250, "ikItmPrivFunc"},
    {251, "ikItmRedefFunc"},
    {254, "ikMscDefLabel"},
};

constexpr NameTable kTokenTable = MakeTable(kTokenNames);
constexpr NameTable kRecordTable = MakeTable(kRecordNames);

// The code is a uint8_t and the table has 256 slots, so no value can index past the end.
std::string NameOrCharacter(const NameTable& table, uint8_t code) {
    if (table[code] != nullptr)
        return table[code];
    // The count form of the constructor gives a string of exactly one byte, even for code 0. For
    // an unnamed code from 128 up that byte is not printable ASCII.
    return std::string(1, static_cast<char>(code));
}

}  // namespace

std::string TokenCodeName(uint8_t code) {
    return NameOrCharacter(kTokenTable, code);
}

// Expects a record code, not an ItemKind of the syntax objects: itTheorem has the value 3, while
// the theorem record is 236. The byte alone does not tell its role, so 236 gives
// "ikSgnStructMode|ikItmTheorem".
std::string ItemKindName(uint8_t code) {
    return NameOrCharacter(kRecordTable, code);
}

}  // namespace checker::parser
