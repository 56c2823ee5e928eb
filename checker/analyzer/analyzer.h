// The Analyzer pass: reads the parse file of the article, analyses every term, type and
// formula against the environment's notations, checks the skeleton of every proof and writes
// the analysed article (article name + ".xml") for the Checker pass.
#pragma once

namespace checker::analyzer {

/// Runs the whole pass: loads the constructor environment and the notations (".eno"), opens
/// the parse file and the analysed article, analyses the items up to the end mark "!".
void Analyze();
/// Frees what Analyze left: the pattern lists, the fixed variables, the reserved types and the
/// environment's tables. A second call does nothing; the environment may be loaded again.
void DisposeAnalyzer();
/// Reads EnvName + ".eno" into the pattern lists; a missing file ends the run with the
/// "Can't open" stop, another root than Notations with XML assertion 7503.
void LoadNotations();

}  // namespace checker::analyzer
