// The reserved-variable table of the current expression and its levels.
#include "checker/parser/reserved_variables.h"

namespace checker::parser {

ReservedVarTable gReservedVars;
LevelStack gLevels;

ReservedVar& ReservedVarTable::At(int32_t nr) {
    base::InternalAssert(2504, nr >= 1 && nr <= Count());
    return Entries[nr - 1];
}

int32_t ReservedVarTable::Find(int32_t ident) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (Entries[i].Ident == ident)
            return i + 1;
    return 0;
}

void ReservedVarTable::Clear() {
    Entries.clear();
}

void OpenLevel() {
    base::InternalAssert(2539, static_cast<int32_t>(gLevels.Current.size()) < kMaxLevelLength);
    gLevels.Open.push_back(gLevels.Current);
    gLevels.Current.push_back(static_cast<char>(++gLevels.NextChar));
}

void CloseLevel() {
    if (gLevels.Open.empty())
        base::InternalError(2111);
    std::string previous = std::move(gLevels.Open.back());
    gLevels.Open.pop_back();
    base::InternalAssert(2541, gLevels.Current.compare(0, previous.size(), previous) == 0);
    gLevels.Current = std::move(previous);
}

void SetReservedVarLevel(ReservedVar& var) {
    size_t shared = 0;
    const std::string& cur = gLevels.Current;
    while (shared < var.Level.size() && shared < cur.size() && var.Level[shared] == cur[shared])
        ++shared;
    // The open levels are the prefixes of the current level; the innermost one that the
    // variable's level shares is the common prefix itself.
    if (shared == cur.size()) {
        var.Level = cur;
        return;
    }
    for (auto it = gLevels.Open.rbegin(); it != gLevels.Open.rend(); ++it)
        if (it->size() == shared) {
            var.Level = *it;
            return;
        }
    base::InternalError(2110);
}

void ResetLevels() {
    gLevels = LevelStack{};
}

}  // namespace checker::parser
