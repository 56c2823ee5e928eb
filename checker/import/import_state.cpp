// The import state's initialisation and finalisation.
#include "checker/import/import_state.h"

#include "checker/import/availability.h"
#include "checker/import/imp_table.h"
#include "checker/import/import_files.h"
#include "checker/import/import_log.h"
#include "checker/import/renumber.h"

namespace checker::import {

// Brings the import's tables, sets and maps to their starting state and later releases them,
// closing the log first, so a close that fails ends the run before the rest is freed.
void InitImportState() {
    InitImpTable();
    ClearConstrTotals();
    InitAvailability();
    InitConstrRenumber();
}

void DoneImportState() {
    CloseLogFile();
    SglList.reset();
    DisposeNeededConstr();
    DoneAvailability();
    DisposeConstrRenumber();
    DoneImpTable();
}

}  // namespace checker::import
