// The start and end of the import state: the imported-article table, the totals, the
// availability sets and the used-constructor counter, made empty together and freed together.
#pragma once

namespace checker::import {

/// An empty import table, totals 0, empty AvailConstr, RejectedConstr and UsedConstr, and the
/// renumbering maps holding only 0.
void InitImportState();
/// Frees the table, the sets, the counter, the maps and SglList, and closes the log.
void DoneImportState();

}  // namespace checker::import
