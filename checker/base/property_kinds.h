// The properties a constructor may carry and the correctness conditions a definition may owe,
// numbered as the parse file, the XML files and the constructors' property sets number them.
#pragma once

#include <cstdint>

namespace checker::base {

/// Properties of constructors; one enumeration serves the XML reader (as PropertiesKind) and the
/// constructors' property sets (as PropertyKind). syErrProperties stands for an unexpected
/// property; syAbstractness (12) comes right after syProjectivity.
enum PropertiesKind : uint8_t {
    syErrProperties,
    sySymmetry,
    syReflexivity,
    syIrreflexivity,
    syAssociativity,
    syTransitivity,
    syCommutativity,
    syConnectedness,
    syAntisymmetry,
    syIdempotence,
    syInvolutiveness,
    syProjectivity,
    syAbstractness,
};

using PropertyKind = PropertiesKind;

/// Number of PropertiesKind values (bits 0 to 12 of a property set).
inline constexpr int kPropertyKindCount = 13;

/// Correctness conditions, numbered as the correctness-condition token numbers them (1 to 5);
/// syErrCorrectness (0) stands for an unknown condition.
enum CorrectnessKind : uint8_t {
    syErrCorrectness,
    syCoherence,
    syCompatibility,
    syConsistency,
    syExistence,
    syUniqueness,
};

/// Number of CorrectnessKind values.
inline constexpr int kCorrectnessKindCount = 6;

}  // namespace checker::base
