// The fixed tables of the element and attribute names of the checker's XML files, the lookup of
// a name's kind, and the two escapings the XML writer offers. The enumerations keep the plain
// prefixed form (elArticle, atNr) because every reader and writer indexes the tables with them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "checker/base/property_kinds.h"

namespace checker::base {

/// Element names of the checker's XML files; the value is the index into the element table.
// clang-format off
enum TXMLElemKind : uint8_t {
    elUnknown, elAbstractness, elAdjective, elAnd, elAntisymmetry, elArgTypes, elArticle,
    elArticleID, elAssociativity, elAssume, elBlockThesis, elBy, elByExplanations, elCCluster,
    elCanceled, elCase, elCaseBlock, elCluster, elCoherence, elCommutativity, elCompatibility,
    elComplexNr, elConclusion, elConnectedness, elConsider, elConsistency, elConst, elConstrCount,
    elConstrCounts, elConstrDef, elConstructor, elConstructors, elCorrectness, elDefFunc,
    elDefMeaning, elDefPred, elDefTheorem, elDefiniens, elDefinientia, elDefinition,
    elDefinitionBlock, elEndPosition, elEqArgs, elErrorCluster, elErrorFrm, elErrorIdentify,
    elErrorInf, elErrorTrm, elEssentials, elExistence, elExpansion, elFCluster, elField, elFields,
    elFor, elFormat, elFormats, elFraenkel, elFreeVar, elFrom, elFromExplanations, elFunc,
    elFuncInstance, elGiven, elIdempotence, elIdentify, elIdentifyRegistration,
    elIdentifyRegistrations, elIdentifyWithExp, elInfConst, elInt, elInvolutiveness,
    elIrreflexivity, elIs, elIt, elIterEquality, elIterStep, elJustifiedProperty,
    elJustifiedTheorem, elLambdaVar, elLet, elLocusVar, elMonomial, elNot, elNotationBlock,
    elNotations, elNow, elNum, elPair, elPartialDef, elPattern, elPerCases, elPerCasesReasoning,
    elPolyEval, elPolynomial, elPoweredVar, elPred, elPredInstance, elPriority, elPrivFunc,
    elPrivPred, elProjectivity, elProof, elProperties, elProposition, elQuaTrm, elRCluster,
    elRationalNr, elReconsider, elRef, elReflexivity, elRegistration, elRegistrationBlock,
    elRegistrations, elRequirement, elRequirements, elReservation, elScheme, elSchemeBlock,
    elSchemeFuncDecl, elSchemeInstantiation, elSchemePredDecl, elSchemePremises, elSchemes, elSet,
    elSignature, elSignatureWithCounts, elSkippedProof, elStructLoci, elSuppose, elSupposeBlock,
    elSymbol, elSymbolCount, elSymbols, elSymmetry, elTake, elTakeAsVar, elTheorem, elTheorems,
    elThesis, elThesisExpansions, elTransitivity, elTyp, elUnexpectedProp, elUniqueness,
    elUnknownCorrCond, elVar, elVerum, elVisible, elVocabularies, elVocabulary,};

// clang-format on

/// Attribute names of the checker's XML files; the value is the index into the attribute table.
/// The order is the table's, which is not alphabetical ("kind" before "instnr").
// clang-format off
enum TXMLAttrKind : uint8_t {
    atUnknown, atAbsnr, atAbsredefnr, atAggregbase, atAid, atAntonymic, atArgnr, atArticlenr,
    atCol, atConstrkind, atConstrnr, atDefnr, atDenominator, atExpandable, atExponent, atFormatnr,
    atKind, atInstnr, atLeftargnr, atLine, atLinked, atQovfiles, atName, atNr, atNumerator, atPid,
    atPropertyarg1, atPropertyarg2, atRedefaid, atRedefnr, atRedefinition, atRelnr, atReqname,
    atRightsymbolnr, atSchemenr, atStructmodeaggrnr, atSuperfluous, atSymbolnr, atValue, atVid,
    atX, atY,};

// clang-format on

/// Number of element names (elUnknown included).
inline constexpr int kXMLElemCount = 151;
/// Number of attribute names (atUnknown included).
inline constexpr int kXMLAttrCount = 42;

/// Prepares the name lookups; called once by the module initialisation. The tables are built at
/// compile time, so this only checks them; lookups work before it as well.
void InitXMLNames();

/// The text of an element name, as written in the files.
std::string_view XMLElemName(TXMLElemKind kind);
/// The text of an attribute name, as written in the files.
std::string_view XMLAttrName(TXMLAttrKind kind);

/// The kind of an element name, compared exactly; elUnknown when the table lacks it.
TXMLElemKind XMLElemKindOf(std::string_view name);
/// The kind of an attribute name, compared exactly; atUnknown when the table lacks it.
TXMLAttrKind XMLAttrKindOf(std::string_view name);

/// The correctness condition an element names (Coherence ... Uniqueness; UnknownCorrCond gives
/// syErrCorrectness). Any other element fails assertion 7503.
CorrectnessKind XMLElemToCorrectness(TXMLElemKind kind);

/// The property an element names (Symmetry ... Projectivity, Abstractness; UnexpectedProp gives
/// syErrProperties). Any other element fails assertion 7503.
PropertiesKind XMLElemToProperty(TXMLElemKind kind);

/// The element that names a property (UnexpectedProp for syErrProperties); the inverse of
/// XMLElemToProperty.
TXMLElemKind PropertyToXMLElem(PropertiesKind p);

/// The text with '"', '&', '<', '>' replaced by their entities and every byte of code 128 or
/// more by "&#<code>;"; everything else, control characters included, is copied unchanged.
std::string XMLQuote(std::string_view text);

/// The text with every byte other than '-', '_', 'A'-'Z', 'a'-'z' and '0'-'9' replaced by
/// "&#<code>;".
std::string XMLEncodeName(std::string_view text);

}  // namespace checker::base
