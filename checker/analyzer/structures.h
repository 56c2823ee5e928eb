// Structure definitions: the structure mode with its prefixes and fields, its aggregate,
// forgetful functor, selectors and strict attribute, with their patterns.
#pragma once

namespace checker::analyzer {

/// A structure definition (237 current): the parameters are the block's loci so far; the
/// fields become the selectors of a structure variable. Writes its Definition of kind "G"
/// with the new constructors, the cluster of the strict attribute and the new patterns; the
/// next symbol is current afterwards.
void AnalyzeStructureDefinition();

}  // namespace checker::analyzer
