// Block and item types that log every hook the replay calls: the hook, the kind of the block or
// item, the text reader's current symbol (gSymbolKind, gSymbolNr) and CurPos, one line each,
// into trace.txt in the working directory.
#pragma once

namespace checker_test {

/// A CreateTopBlock entry that installs a logging top block of kind blMain.
void CreateTracingTopBlock();

}  // namespace checker_test
