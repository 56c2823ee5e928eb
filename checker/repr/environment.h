// The loading of an article's environment: requirements (".ere"), constructors (".atr") and
// clusters (".ecl") into the global tables with the numeral types and the rounded-up result
// types, then the optional definientia (".dfs") and identifications (".eid"). All files are
// named by EnvName plus the extension. ReleaseEnvironment frees everything the loading made.
#pragma once

#include <string>

namespace checker::repr {

/// Loads ".ere", ".atr" and ".ecl" (each must open: the "Can't open" stop otherwise), prepares
/// the numeral types and rounds up the result types of the modes, functors and selectors.
/// The term-type cache is created here and lives as long as the environment.
void LoadConstructorEnvironment();
/// The first step of the loading: the rounding switch off, the term-type cache created, the
/// correlation tables set up (InitCorrel). Environments built in code start here too.
void PrepareConstructorTables();
/// The last steps of the loading, once ReqValue, the constructors and the clusters are in the
/// tables: the numeral types, the rounded-up result types of modes, functors and selectors
/// (kind by kind, each from number 1 up), the term-type cache emptied, the rounding switch on.
void CompleteConstructorEnvironment();
/// Reads ".dfs" into gDefinientia when the file is present (created empty otherwise).
void LoadDefinientia();
/// Reads ".eid" into gIdentifyRegs when the file is present (created empty otherwise).
void LoadEidFile();
/// Reads the 32 requirement values of a ".ere" file into ReqValue and builds the functor
/// requirement table.
void ReadRequirements(const std::string& fileName);

/// Frees everything the loading made: the correlation tables (DoneCorrel), the definientia,
/// the identifications, the term-type cache and the shared-adjective table. Both passes call
/// it at their end; a second call does nothing.
void ReleaseEnvironment();

}  // namespace checker::repr
