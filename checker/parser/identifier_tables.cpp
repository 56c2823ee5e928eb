// The identifier tables of the Parser pass and their lookups.
#include "checker/parser/identifier_tables.h"

#include <algorithm>
#include <iterator>

#include "checker/base/constructor_kinds.h"
#include "checker/parser/reserved_variables.h"

namespace checker::parser {

// Keeps the variables, reservations and private symbols known to the parser, and resolves
// identifiers against them. Entries are appended and searched from the back, so the newest
// declaration hides older ones with the same identifier. Scopes end by cutting the tables back:
// TruncateVariables for variables, and a mark taken earlier for private symbols, whose numbering
// lives apart in gKindBases. ApplyReservation ties the parts together, turning an identifier's
// reservation into argument terms by looking up its free variables. Number 0 stands for an
// unresolved entry throughout.
IdentifierTables gIdents;

namespace {

/// Per kind letter of the private-symbol tables: the count of entries of the kind below the
/// current level (the numbers of the kind count from it).
struct KindBases {
    // Both arrays are indexed by the low seven bits of the kind letter. Count rises with each
    // registration, while Base moves when StartPrivateKindBase restarts the numbering.
    int32_t Count[128] = {};
    int32_t Base[128] = {};
};

KindBases gKindBases;

int32_t NextSymbolNr(char kind) {
    auto k = static_cast<unsigned char>(kind) & 127;
    // Incrementing first makes numbers start at 1: with Count and Base both 3, Count becomes 4 and
    // the symbol gets 1.
    return ++gKindBases.Count[k] - gKindBases.Base[k];
}

void RegisterSymbol(std::vector<PrivateSymbol>& table,
                    base::IndexSort sort,
                    char kind,
                    int32_t ident,
                    int32_t argCount) {
    int count = static_cast<int>(table.size());
    // Checks the limit on a copy of the size before the table grows. The symbol's own number comes
    // from its kind counter, not from this position.
    base::IncIndexChecked(count, sort);
    table.push_back({kind, ident, argCount, NextSymbolNr(kind)});
}

// The argument count is part of the key, so one identifier can name separate symbols with one and
// two arguments. The pointer is good only until the table changes.
const PrivateSymbol* FindSymbol(const std::vector<PrivateSymbol>& table,
                                int32_t ident,
                                int32_t argCount) {
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->Ident == ident && it->ArgCount == argCount)
            return &*it;
    return nullptr;
}

VarEntry* NewestVariable(int32_t ident) {
    for (auto it = gIdents.Variables.rbegin(); it != gIdents.Variables.rend(); ++it)
        if (it->Ident == ident)
            return &*it;
    return nullptr;
}

}  // namespace

// Tables and counters must be cleared together, or the first new symbol of a kind would continue
// the old numbering.
void ResetIdentifierTables() {
    gIdents = IdentifierTables{};
    gKindBases = KindBases{};
}

void RegisterVariable(int32_t ident, base::Position pos) {
    int count = gIdents.VarCount();
    base::IncIndexChecked(count, base::VarIndex);
    VarEntry e;
    e.Ident = ident;
    e.Kind = gIdents.VarKind;
    // Bound variables count from BoundVarBase, other kinds by table position: as the seventh entry
    // with a base of 5, a B variable gets 2 and another kind gets 7.
    e.Nr = e.Kind == 'B' ? count - gIdents.BoundVarBase : count;
    e.Pos = pos;
    gIdents.Variables.push_back(std::move(e));
}

// An unknown identifier gives X with 0 and no error, leaving the response to the caller. A newest
// entry that is not yet usable is reported, with no fallback to an older one it hides.
VarRef LookupVariable(int32_t ident, base::Position pos) {
    const VarEntry* e = NewestVariable(ident);
    if (!e)
        return {'X', 0};
    if (e->NotYetUsable) {
        base::ReportError(pos, kVariableNotUsableError);
        return {'C', 0};
    }
    return {e->Kind, e->Nr};
}

// The argument is a zero-based index: passing the VarCount from before a group was registered
// frees exactly that group.
void MakeVariablesUsable(int32_t from) {
    for (int32_t i = from; i < gIdents.VarCount(); ++i)
        gIdents.Variables[i].NotYetUsable = false;
}

void TruncateVariables(int32_t count) {
    // Guards against resize growing the table with blank entries when count is larger.
    if (count < gIdents.VarCount())
        gIdents.Variables.resize(static_cast<size_t>(count));
}

// True means the variable is unresolved and has been reported; false means its number can be used.
bool CheckResolvedVariable(const VarRef& ref, base::Position pos) {
    if (ref.Nr != 0)
        return false;
    base::ReportError(pos, kZeroVariableError);
    return true;
}

int32_t RegisterReservation(std::vector<ReservationFreeVar> freeVars) {
    int count = static_cast<int>(gIdents.Reservations.size());
    base::IncIndexChecked(count, base::ResIndex);
    gIdents.Reservations.push_back({std::move(freeVars)});
    // The number is the one-based position, which leaves 0 free for ReservationOf to mean no
    // reservation.
    return count;
}

void RegisterReservedIdent(int32_t ident, int32_t resNr) {
    int count = static_cast<int>(gIdents.ReservedIdents.size());
    base::IncIndexChecked(count, base::ResIdIndex);
    gIdents.ReservedIdents.push_back({ident, resNr});
}

int32_t ReservationOf(int32_t ident) {
    for (auto it = gIdents.ReservedIdents.rbegin(); it != gIdents.ReservedIdents.rend(); ++it)
        if (it->Ident == ident)
            return it->ResNr;
    return 0;
}

VarRef LookupReservationVariable(const ReservationFreeVar& fv, base::Position pos) {
    const VarEntry* e = NewestVariable(fv.Ident);
    if (!e)
        return {'X', 0};
    if (e->NotYetUsable) {
        base::ReportError(pos, kVariableNotUsableError);
        return {'C', 0};
    }
    // These mismatches are reported, yet the variable is still returned. An fv.ResNr of 0 accepts
    // any reservation; with fv.ResNr 2, an entry from reservation 4 is an error.
    if (e->ResNr == 0)
        base::ReportError(pos, kVariableNotReservedError);
    else if (fv.ResNr != 0 && e->ResNr != fv.ResNr)
        base::ReportError(pos, kOtherReservationError);
    return {e->Kind, e->Nr};
}

// Returns the entry's one-based number, adding a use if the identifier is already there and
// keeping its first position. When the table is full it reports and returns 0, which the walks of
// SimpleTerm skip.
int32_t RegisterFreeVariable(int32_t ident, base::Position pos) {
    if (int32_t nr = gReservedVars.Find(ident)) {
        ReservedVar& var = gReservedVars.At(nr);
        base::InternalAssert(2504, var.UseCount >= 0);
        ++var.UseCount;
        return nr;
    }
    if (gReservedVars.Count() >= kMaxReservedVars) {
        base::ReportError(pos, kTooManyFreeVarsError);
        return 0;
    }
    ReservedVar var;
    var.Ident = ident;
    var.Pos = pos;
    var.UseCount = 1;
    var.LevelFlag = true;
    gReservedVars.Entries.push_back(std::move(var));
    return gReservedVars.Count();
}

void ApplyReservation(int32_t ident,
                      base::Position pos,
                      int32_t& resNr,
                      ExprList& args,
                      const std::function<void(VarRef&, int32_t ident)>& resolved) {
    // Cleared before the lookup, so an identifier without a reservation leaves resNr 0 and no
    // arguments.
    args.clear();
    resNr = ReservationOf(ident);
    if (resNr == 0) {
        base::ReportError(pos, kNoReservationError);
        return;
    }
    // Copied: resolving may enter further reservations' variables but never a reservation.
    const std::vector<ReservationFreeVar> freeVars = gIdents.Reservations[resNr - 1].FreeVars;
    args.resize(freeVars.size());
    // Goes from the last variable to the first, which fixes the order in which resolved is called;
    // args is sized beforehand so each term still lands in its own slot. An empty list skips the
    // loop.
    for (size_t k = freeVars.size(); k-- > 0;) {
        VarRef ref = LookupReservationVariable(freeVars[k], pos);
        // The callback may change ref, and what it leaves there becomes the argument term.
        resolved(ref, freeVars[k].Ident);
        args[k] = std::make_unique<SimpleTerm>(static_cast<uint8_t>(ref.Kind), ref.Nr, pos);
    }
}

void RegisterPrivateFunctor(char kind, int32_t ident, int32_t argCount) {
    RegisterSymbol(gIdents.Functors, base::FuncVarIndex, kind, ident, argCount);
}

void RegisterPrivatePredicate(char kind, int32_t ident, int32_t argCount) {
    RegisterSymbol(gIdents.Predicates, base::PredVarIndex, kind, ident, argCount);
}

VarRef LookupPrivateFunctor(int32_t ident, int32_t argCount, base::Position pos) {
    if (const PrivateSymbol* s = FindSymbol(gIdents.Functors, ident, argCount))
        return {s->Kind, s->Nr};
    base::ReportError(pos, kNoPrivateFunctorError);
    return {'F', 0};
}

VarRef LookupPrivatePredicate(int32_t ident, int32_t argCount, base::Position pos) {
    if (const PrivateSymbol* s = FindSymbol(gIdents.Predicates, ident, argCount))
        return {s->Kind, s->Nr};
    base::ReportError(pos, kNoPrivatePredicateError);
    return {'P', 0};
}

// Saves the counters as well as the sizes, because cutting the tables alone would not take the
// numbering back.
PrivateSymbolsMark MarkPrivateSymbols() {
    PrivateSymbolsMark m;
    m.Functors = gIdents.Functors.size();
    m.Predicates = gIdents.Predicates.size();
    std::copy(std::begin(gKindBases.Count), std::end(gKindBases.Count), m.Counts);
    std::copy(std::begin(gKindBases.Base), std::end(gKindBases.Base), m.Bases);
    return m;
}

// Nested marks must be restored innermost first: after an outer restore, an inner mark would put
// back higher counts without its entries.
void RestorePrivateSymbols(const PrivateSymbolsMark& mark) {
    if (mark.Functors < gIdents.Functors.size())
        gIdents.Functors.resize(mark.Functors);
    if (mark.Predicates < gIdents.Predicates.size())
        gIdents.Predicates.resize(mark.Predicates);
    std::copy(std::begin(mark.Counts), std::end(mark.Counts), gKindBases.Count);
    std::copy(std::begin(mark.Bases), std::end(mark.Bases), gKindBases.Base);
}

void StartPrivateKindBase(char kind) {
    auto k = static_cast<unsigned char>(kind) & 127;
    // The next symbol of this kind gets number 1. Earlier entries stay in the table with their
    // numbers and can still be found; restoring an earlier mark brings the old base back.
    gKindBases.Base[k] = gKindBases.Count[k];
}

}  // namespace checker::parser
