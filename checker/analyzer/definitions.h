// Definition and notation blocks: the article's own patterns and constructors of modes,
// functors, predicates and attributes, their redefinitions and synonyms, written to the
// analysed article and put into the pending part of their lists, accepted at the block's end.
#pragma once

namespace checker::analyzer {

/// The block records "+" and "-" (their symbol current): everything up to the block's end
/// ">"; the symbol after it is current afterwards.
void AnalyzeDefinitionBlock();
void AnalyzeNotationBlock();

}  // namespace checker::analyzer
