// The identifier tables of the Parser pass: the variables visible now (bound and constant), the
// reservations and the reserved identifiers, the private functors and predicates. The parser
// actions resolve every identifier that stands for one of them here; the tables grow and shrink
// with the blocks, items and expressions of the article. One instance serves the whole pass.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "checker/base/errors.h"
#include "checker/parser/expression_trees.h"

namespace checker::parser {

/// Errors of the lookups.
inline constexpr int kNoReservationError = 131;        ///< a free variable without reservation
inline constexpr int kZeroVariableError = 138;         ///< a resolved variable numbered 0
inline constexpr int kNoPrivateFunctorError = 148;
inline constexpr int kNoPrivatePredicateError = 149;
inline constexpr int kVariableNotReservedError = 150;  ///< declared with a type of its own
inline constexpr int kVariableNotUsableError = 160;    ///< used inside its own declaration
inline constexpr int kOtherReservationError = 162;     ///< reserved otherwise than the type says
inline constexpr int kTooManyFreeVarsError = 461;

/// What an identifier resolves to: the kind letter and the number.
struct VarRef {
    char Kind = 'X';
    int32_t Nr = 0;
};

/// A variable visible now.
struct VarEntry {
    int32_t Ident = 0;
    char Kind = 'C';      ///< 'B' bound, 'C' constant
    int32_t Nr = 0;
    base::Position Pos;   ///< where it was declared
    int32_t ResNr = 0;    ///< its reservation; 0: declared with a type of its own
    ExprList ResArgs;     ///< the terms of its reserved type's free variables
    bool NotYetUsable = true;
    /// A chosen variable (consider) or a generalization that opens a proof: no definition may
    /// take it as a locus (error 179). The flag goes with the entry, so it ends when the
    /// variable goes out of sight and never passes to a later variable of the same number.
    bool Chosen = false;
};

/// A free variable of a reservation: its identifier, and the reservation that identifier had
/// when the reservation was made (0: none).
struct ReservationFreeVar {
    int32_t Ident = 0;
    int32_t ResNr = 0;
};

/// A reservation: the free variables its type uses, in the order of first use.
struct Reservation {
    std::vector<ReservationFreeVar> FreeVars;
};

/// A private (or scheme) functor or predicate: its kind letter, identifier, argument count and
/// number.
struct PrivateSymbol {
    char Kind = 'H';
    int32_t Ident = 0;
    int32_t ArgCount = 0;
    int32_t Nr = 0;
};

/// The tables. Variables[0 .. count) are the variables visible now.
struct IdentifierTables {
    std::vector<VarEntry> Variables;
    char VarKind = 'C';        ///< the kind of new variables
    int32_t BoundVarBase = 0;  ///< count of variables below the first bound one of this level
    std::vector<Reservation> Reservations;    ///< reservation nr - 1
    std::vector<ReservationFreeVar> ReservedIdents;  ///< (identifier, reservation), newest last
    std::vector<PrivateSymbol> Functors;    ///< private and scheme functors, newest last
    std::vector<PrivateSymbol> Predicates;  ///< private and scheme predicates, newest last

    int32_t VarCount() const { return static_cast<int32_t>(Variables.size()); }
};

/// The tables of the Parser pass.
extern IdentifierTables gIdents;

/// Empties every table; the kind of new variables becomes 'C'.
void ResetIdentifierTables();

/// Enters a variable with the current kind: not yet usable, no reservation; its number is the
/// count minus the bound base for 'B', the count for 'C'. The 651st ends the run with overflow
/// 918.
void RegisterVariable(int32_t ident, base::Position pos);
/// The newest visible variable of the identifier: its kind and number; none: 'X' 0. One not
/// yet usable gives 'C' 0 and error 160 at pos.
VarRef LookupVariable(int32_t ident, base::Position pos);
/// Makes the variables from position `from` (0-based) to the count usable.
void MakeVariablesUsable(int32_t from);
/// Forgets the variables from position `count` up.
void TruncateVariables(int32_t count);
/// Error 138 at pos for a resolved variable whose number is 0; whether it was reported.
bool CheckResolvedVariable(const VarRef& ref, base::Position pos);

/// Enters a reservation of the given free variables; its number (the reservations' count) is
/// the result (the 51st ends the run with its overflow).
int32_t RegisterReservation(std::vector<ReservationFreeVar> freeVars);
/// Makes the identifier a reserved one of the reservation (the 91st ends the run with its
/// overflow).
void RegisterReservedIdent(int32_t ident, int32_t resNr);
/// The newest reservation of the identifier, or 0.
int32_t ReservationOf(int32_t ident);
/// Resolves a free variable of a reservation among the visible variables: 'X' 0 when none has
/// its identifier; for the newest one with it: error 160 when it is not yet usable (then 'C'
/// 0), 150 when it has no reservation, 162 when the free variable's reservation is not 0 and
/// differs from the variable's; otherwise the variable's kind and number.
VarRef LookupReservationVariable(const ReservationFreeVar& fv, base::Position pos);

/// The free-variable step of a lookup that gave 'X': the number of the identifier's entry in
/// the reserved-variable table, counting one more use; a new identifier is appended with one
/// use, unless 40 are registered, which gives 0 and error 461 at pos.
int32_t RegisterFreeVariable(int32_t ident, base::Position pos);

/// Gives a variable its reserved type: finds the identifier's newest reservation and stores its
/// number in resNr (none: error 131 at pos, resNr 0), and fills args with one SimpleTerm per
/// free variable of the reservation, in the reservation's order. The free variables are
/// resolved from the last to the first with LookupReservationVariable; each result is passed
/// to `resolved`, which may change it (a free variable gets its number there), before its term
/// is made.
void ApplyReservation(int32_t ident,
                      base::Position pos,
                      int32_t& resNr,
                      ExprList& args,
                      const std::function<void(VarRef&, int32_t ident)>& resolved);

/// Enters a private (or scheme) functor or predicate; its number counts from the base of its
/// kind. The table's limit (50 functors, 40 predicates) ends the run with its overflow.
void RegisterPrivateFunctor(char kind, int32_t ident, int32_t argCount);
void RegisterPrivatePredicate(char kind, int32_t ident, int32_t argCount);
/// The newest entry of the identifier with that argument count: its kind and number; none:
/// error 148 with 'F' 0 (functors) or 149 with 'P' 0 (predicates) at pos.
VarRef LookupPrivateFunctor(int32_t ident, int32_t argCount, base::Position pos);
VarRef LookupPrivatePredicate(int32_t ident, int32_t argCount, base::Position pos);
/// Numbers of the entries of a kind entered from now on count from 1 again (a scheme's own
/// functors and predicates).
void StartPrivateKindBase(char kind);

/// The counts of the private-symbol tables and of their numbers, saved when a block begins and
/// restored at its end, so that the private symbols of a block are forgotten with it.
struct PrivateSymbolsMark {
    size_t Functors = 0;
    size_t Predicates = 0;
    int32_t Counts[128] = {};
    int32_t Bases[128] = {};
};

PrivateSymbolsMark MarkPrivateSymbols();
void RestorePrivateSymbols(const PrivateSymbolsMark& mark);

}  // namespace checker::parser
