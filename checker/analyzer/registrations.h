// Registration blocks: existential and conditional clusters with their correctness
// conditions; the loci limit of the block is 20.
#pragma once

namespace checker::analyzer {

/// The block record "*" (its symbol current): everything up to the block's end ">"; the
/// symbol after it is current afterwards. The registered clusters are accepted at its end.
void AnalyzeRegistrationBlock();

}  // namespace checker::analyzer
