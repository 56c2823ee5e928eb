// The table of the reserved (free) variables that the current expression uses, and the level
// strings that record how deeply each of them is nested. The parser actions fill it while an
// expression is read; the variable walks of the expression trees and the scopes read and update
// it when the expression ends. One table serves the whole Parser pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "checker/base/errors.h"

namespace checker::parser {

/// Entries of the reserved-variable table of one expression.
inline constexpr int32_t kMaxReservedVars = 40;
/// Characters of a level string (the limit of the bound-variable levels).
inline constexpr int32_t kMaxLevelLength = 22;
/// The first character of every level string.
inline constexpr char kFirstLevelChar = 64;

/// A reserved variable used in the current expression. Numbers of entries count from 1 (their
/// place in the table); 0 stands for no entry.
struct ReservedVar {
    int32_t Ident = 0;          ///< identifier number
    base::Position Pos;         ///< position of the first use
    int32_t UseCount = 0;       ///< uses still free (never negative)
    bool LevelFlag = false;     ///< no level recorded yet: the next use sets it
    std::string Level;          ///< the deepest level that holds every use
    int32_t ResNr = 0;          ///< its reservation, once applied at the expression's end
    int32_t VarNr = 0;          ///< bound variable assigned to it; 0: still free
};

/// The table of the current expression: Count entries, numbered 1 to Count.
struct ReservedVarTable {
    std::vector<ReservedVar> Entries;

    int32_t Count() const { return static_cast<int32_t>(Entries.size()); }

    /// The entry of number nr (1 to Count); internal assertion 2504 outside.
    ReservedVar& At(int32_t nr);
    /// The number of the entry for the identifier, or 0.
    int32_t Find(int32_t ident) const;
    /// Forgets every entry.
    void Clear();
};

/// The one reserved-variable table of the Parser pass.
extern ReservedVarTable gReservedVars;

/// The open levels of the current expression: the current level string, and the strings of the
/// levels opened around it (innermost last).
struct LevelStack {
    std::string Current = std::string(1, kFirstLevelChar);
    std::vector<std::string> Open;
    int32_t NextChar = kFirstLevelChar;  ///< the character of the next level opened
};

/// The levels of the Parser pass.
extern LevelStack gLevels;

/// Opens a new level below the current one (assertion 2539 beyond 22 characters).
void OpenLevel();
/// Closes the innermost level, restoring the previous string (internal error 2111 when none is
/// open, assertion 2541 when the restored string is not a prefix of the closed one).
void CloseLevel();
/// Moves the variable's level to the deepest open level shared by its level and the current one
/// (the longest common prefix), searching from the innermost; internal error 2110 when none.
void SetReservedVarLevel(ReservedVar& var);
/// Resets the levels to the first level alone.
void ResetLevels();

}  // namespace checker::parser
