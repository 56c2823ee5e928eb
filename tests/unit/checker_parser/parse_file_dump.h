// A test tool that walks a whole parse file record by record, reading every term, type and
// formula inside with the parse-file readers, and lists the record kinds it met.
#pragma once

#include <string>
#include <vector>

namespace parser_test {

/// The ItemKindName of every record of the parse file, in order, ending with "!" (the end of
/// the file). The expressions inside the records are read with ReadTerm, ReadType and
/// ReadFormula, so that a record the readers cannot read ends the run with their internal error.
std::vector<std::string> DumpParseFile(const std::string& path);

}  // namespace parser_test
