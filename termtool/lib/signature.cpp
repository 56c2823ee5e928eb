// Signature: insertion and lookup of symbols, the built-in symbols, generated symbol names,
// arity queries, the declaration parsers and the printers.
// The alphabetic ranks are recomputed from the name index when they are next read after an
// insertion, not at every insertion, so reading a large signature stays linear.
#include "termtool/lib/signature.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/pdarray.h"

namespace termtool::lib {

int SigSupportLists = 0;
TokenType SigIdentToken =
    TokIdent | TokIdentNum | TokDollarIdent | TokDQString | TokSQString | TokInteger;

namespace {

constexpr long kSigGrowth = 20;

// Symbol slots up to which the symbol array has a power of two of them (256 KB of records).
// Past it the array grows by a quarter of the power of two below its size, so that a
// signature just past a power of two does not take twice the room it fills, except that the
// array of 256 KB is followed by one of 640 KB at once: each growth that cannot take more of
// its page copies the whole array, and skipping the 512 KB step saves every signature of
// more than 16,384 symbols a copy of 512 KB, for 128 KB more in those of 8,193 to 16,384.
constexpr long kSigPowerOfTwoSlots = 8192;
constexpr long kSigSlotsAfterPowersOfTwo = 20480;

// Slots of a new signature's name table (a power of two; 8 KB). Far more than a small
// problem's few dozen names need, so that its names, some of which occur in nearly every term,
// rarely share a home slot and are found at the first probe.
constexpr std::size_t kSigFirstNameSlots = 1024;

std::size_t CellBytes(long count) {
    return static_cast<std::size_t>(count) * sizeof(FuncCell);
}

// The symbol array is a big block: once it is large it lies in huge pages and grows in place
// within them, so that a signature of many symbols is neither copied nor faulted in page by
// page as it grows.
FuncCell* AllocCells(long count) {
    return static_cast<FuncCell*>(MemBigAlloc(CellBytes(count)));
}

// `capacity` grows by 20; the array grows only when its power-of-two slot count does.
void Grow(Signature* sig) {
    long bigger = sig->capacity + kSigGrowth;
    long slots = SigSlotsFor(sig->capacity);
    if (SigSlotsFor(bigger) != slots) {
        sig->symbols = static_cast<FuncCell*>(
            MemBigGrow(sig->symbols, CellBytes(slots), CellBytes(SigSlotsFor(bigger))));
    }
    sig->capacity = bigger;
}

// The first free slot from the home slot of `tag` on: where a name known to be absent from the
// table goes. Neither the names nor the symbol array are read.
SigNameSlot& FreeSlot(Signature* sig, std::uint32_t tag) {
    std::size_t mask = sig->name_slots.size() - 1;
    std::size_t i = tag & mask;
    while (sig->name_slots[i].code != 0) {
        i = (i + 1) & mask;
    }
    return sig->name_slots[i];
}

// Slots of the table that replaces a full one of `slots`: twice as many, except that a table
// of 128 KB is followed by one of 512 KB at once, skipping 256 KB: a signature that fills
// 128 KB to half has thousands of symbols, and most such signatures soon outgrow 256 KB too,
// so the skip saves them a rehash. All these tables lie in the huge pages the program's blocks
// share, where no size takes more room than its own bytes.
std::size_t BiggerNameTable(std::size_t slots) {
    constexpr std::size_t kSkippedSlots = kMemHugeMinBytes / sizeof(SigNameSlot);
    std::size_t bigger = 2 * slots;
    return bigger == kSkippedSlots ? 2 * bigger : bigger;
}

// Doubles the hash table (see BiggerNameTable). The home slot of a name is given by the low
// bits of its hash, which its tag keeps, so the table grows without reading a name.
void GrowNameSlots(Signature* sig) {
    // The new table comes zero-filled, all its slots free, without a pass to clear it.
    BigArray<SigNameSlot> old(BiggerNameTable(sig->name_slots.size()));
    old.swap(sig->name_slots);
    // The used slots are first packed to the front of the old table, without a branch on
    // which are used: about half of them are, in no pattern a branch predictor could learn,
    // and a mispredicted branch per slot cost more than the whole move. Each slot is written at
    // the packed end, which moves on only past a used one.
    std::size_t used = 0;
    for (std::size_t i = 0; i < old.size(); i++) {
        SigNameSlot slot = old[i];
        old[used] = slot;
        used += slot.code != 0 ? 1 : 0;
    }
    // The names are all different: each goes to its first free slot.
    for (std::size_t i = 0; i < used; i++) {
        FreeSlot(sig, old[i].tag) = old[i];
    }
}

// Code of the name of `length` bytes with its hash, 0 if absent.
long LookUp(const Signature* sig, const char* name, std::size_t length, std::uint64_t hash) {
    return SigFindFCodeHashed(sig, name, length, hash);
}

/// Predicate: SymPredicate set and SymSpecial clear; function symbol: both clear.
bool IsUserPredicate(const FuncCell& f) {
    return (f.properties & SymPredicate) != 0 && (f.properties & SymSpecial) == 0;
}

bool IsUserFunction(const FuncCell& f) {
    return (f.properties & (SymPredicate | SymSpecial)) == 0;
}

bool IsKind(const FuncCell& f, int predicates) {
    return predicates != 0 ? IsUserPredicate(f) : IsUserFunction(f);
}

void PrintSymbolLine(FILE* out, const Signature* sig, long code) {
    const FuncCell& f = sig->symbols[code];
    std::fprintf(out,
                 "   %-13s : %2d    #  %2ld %2d \n",
                 f.name,
                 f.arity,
                 code,
                 static_cast<int>(f.properties));
}

void SetOrClear(Signature* sig, long code, FunctionProperties bit, int flag) {
    if (flag != 0) {
        SigSetFuncProp(sig, code, bit);
    } else {
        SigDelFuncProp(sig, code, bit);
    }
}

long NewNamedSymbol(Signature* sig, long& counter, const char* format, int arity) {
    char name[64];
    do {
        counter++;
        std::snprintf(name, sizeof(name), format, counter, arity);
    } while (SigFindFCode(sig, name) != 0);
    return SigInsertId(sig, name, arity, false);
}

}  // namespace

long SigSlotsFor(long capacity) {
    auto slots = static_cast<long>(std::bit_ceil(static_cast<unsigned long>(capacity)));
    if (slots <= kSigPowerOfTwoSlots) {
        return slots;
    }
    if (capacity <= kSigSlotsAfterPowersOfTwo) {
        return kSigSlotsAfterPowersOfTwo;
    }
    long step = slots / 8;  // a quarter of the power of two below
    return (capacity + step - 1) / step * step;
}

Signature* SigAlloc() {
    auto* sig = SizeClassNew<Signature>();
    sig->capacity = kSigGrowth;
    sig->symbols = AllocCells(SigSlotsFor(sig->capacity));
    sig->symbol_count = 0;
    sig->ac_axioms = PStackNew();
    sig->or_n_codes = nullptr;
    sig->distinct_mask = SymInteger | SymObject;
    sig->alpha_ranks_valid = true;
    sig->name_slots = BigArray<SigNameSlot>(kSigFirstNameSlots);

    long code = SigInsertId(sig, "$true", 0, true);
    SigSetFuncProp(sig, code, SymPredicate | SymInterpreted);
    code = SigInsertId(sig, "$false", 0, true);
    SigSetFuncProp(sig, code, SymPredicate | SymInterpreted);
    if (SigSupportLists != 0) {
        SigInsertId(sig, "$nil", 0, true);
        SigInsertId(sig, "$cons", 2, true);
    }
    sig->internal_count = sig->symbol_count;
    return sig;
}

void SigInsertFOFCodes(Signature* sig) {
    sig->eqn_code = SigInsertId(sig, "$eqn", 2, true);
    SigSetFuncProp(sig, sig->eqn_code, SymPredicate);
    sig->neqn_code = SigInsertId(sig, "$neqn", 2, true);
    SigSetFuncProp(sig, sig->neqn_code, SymPredicate);
    sig->qex_code = SigInsertId(sig, "$qex", 2, true);
    sig->qall_code = SigInsertId(sig, "$qall", 2, true);
    sig->not_code = SigInsertFOFOp(sig, "$not", 1);
    sig->and_code = SigInsertFOFOp(sig, "$and", 2);
    sig->or_code = SigInsertFOFOp(sig, "$or", 2);
    sig->impl_code = SigInsertFOFOp(sig, "$impl", 2);
    sig->equiv_code = SigInsertFOFOp(sig, "$equiv", 2);
    sig->nand_code = SigInsertFOFOp(sig, "$nand", 2);
    sig->nor_code = SigInsertFOFOp(sig, "$nor", 2);
    sig->bimpl_code = SigInsertFOFOp(sig, "$bimpl", 2);
    sig->xor_code = SigInsertFOFOp(sig, "$xor", 2);
    sig->internal_count = sig->symbol_count;
}

void SigFree(Signature* sig) {
    for (long code = 1; code <= sig->symbol_count; code++) {
        const FuncCell& f = sig->symbols[code];
        SizeClassFree(f.name, f.name_length + 1);
    }
    MemBigFree(sig->symbols, CellBytes(SigSlotsFor(sig->capacity)));
    PStackRelease(sig->ac_axioms);
    PDArrayFree(sig->or_n_codes);
    SizeClassDelete(sig);
}

long SigInsertId(Signature* sig, const char* name, int arity, bool special) {
    std::size_t length = std::strlen(name);
    return SigInsertIdHashed(sig, name, length, SigNameHash(name, length), arity, special);
}

long SigInsertIdHashed(Signature* sig,
                       const char* name,
                       std::size_t length,
                       std::uint64_t hash,
                       int arity,
                       bool special) {
    if (long code = LookUp(sig, name, length, hash); code != 0) {
        FuncCell& f = sig->symbols[code];
        if (f.arity != arity) {
            std::fprintf(stderr, "Problem: %s %d != %d\n", name, arity, f.arity);
            return 0;
        }
        if (special) {
            f.properties |= SymSpecial;
        }
        return code;
    }
    return SigInsertNewHashed(sig, name, length, hash, arity, special);
}

void SigMakeRoomForSymbol(Signature* sig) {
    if (sig->symbol_count + 1 == sig->capacity) {
        Grow(sig);
    }
    // The table is doubled before it would be more than half full.
    if (2 * static_cast<std::size_t>(sig->symbol_count + 1) > sig->name_slots.size()) {
        GrowNameSlots(sig);
    }
}

long SigInsertFOFOp(Signature* sig, const char* name, int arity) {
    long code = SigInsertId(sig, name, arity, true);
    if (code != 0) {
        SigSetFuncProp(sig, code, SymFOFOperator);
    }
    return code;
}

long SigFindFCode(Signature* sig, const char* name) {
    std::size_t length = std::strlen(name);
    return LookUp(sig, name, length, SigNameHash(name, length));
}

void SigSetPredicate(Signature* sig, long code, int flag) {
    SetOrClear(sig, code, SymPredicate, flag);
}

int SigIsPredicate(const Signature* sig, long code) {
    return SigQueryProp(sig, code, SymPredicate) ? 1 : 0;
}

void SigSetFunction(Signature* sig, long code, int flag) {
    SetOrClear(sig, code, SymFunction, flag);
}

int SigIsFunction(const Signature* sig, long code) {
    return SigQueryProp(sig, code, SymFunction) ? 1 : 0;
}

void SigSetSpecial(Signature* sig, long code, int flag) {
    SetOrClear(sig, code, SymSpecial, flag);
}

int SigIsSpecial(const Signature* sig, long code) {
    return SigQueryProp(sig, code, SymSpecial) ? 1 : 0;
}

void SigSetAllSpecial(Signature* sig, int flag) {
    for (long code = 1; code <= sig->symbol_count; code++) {
        SigSetSpecial(sig, code, flag);
    }
}

long SigGetOtherEqnCode(const Signature* sig, long code) {
    return code == sig->eqn_code ? sig->neqn_code : sig->eqn_code;
}

long SigGetOrNCode(Signature* sig, int n) {
    if (sig->or_n_codes == nullptr) {
        sig->or_n_codes = PDIntArrayAlloc(10, 10);
    }
    long code = PDArrayElementInt(sig->or_n_codes, n);
    if (code == 0) {
        char name[32];
        std::snprintf(name, sizeof(name), "$or%d", n);
        code = SigInsertId(sig, name, n, true);
        PDArrayAssignInt(sig->or_n_codes, n, code);
    }
    return code;
}

long SigGetNewSkolemCode(Signature* sig, int arity) {
    return NewNamedSymbol(sig, sig->skolem_counter, "qsk%ld_%d", arity);
}

long SigGetNewPredicateCode(Signature* sig, int arity) {
    long code = NewNamedSymbol(sig, sig->pred_counter, "qpred%ld_%d", arity);
    SigSetFuncProp(sig, code, SymPredicate);
    return code;
}

void SigComputeAlphaRanks(Signature* sig) {
    if (sig->alpha_ranks_valid) {
        return;
    }
    // The names are distinct, so their byte-wise order (strcmp compares bytes as unsigned) is
    // total.
    std::vector<long> codes(static_cast<std::size_t>(sig->symbol_count));
    for (long code = 1; code <= sig->symbol_count; code++) {
        codes[static_cast<std::size_t>(code - 1)] = code;
    }
    const FuncCell* symbols = sig->symbols;
    std::sort(codes.begin(), codes.end(), [symbols](long a, long b) {
        return std::strcmp(symbols[a].name, symbols[b].name) < 0;
    });
    sig->alpha_ranks.assign(static_cast<std::size_t>(sig->symbol_count) + 1, 0);
    std::int32_t rank = 0;
    for (long code : codes) {
        sig->alpha_ranks[static_cast<std::size_t>(code)] = rank++;
    }
    sig->alpha_ranks_valid = true;
}

int SigGetAlphaRank(Signature* sig, long code) {
    SigComputeAlphaRanks(sig);
    return sig->alpha_ranks[static_cast<std::size_t>(code)];
}

int SigFindMaxUsedArity(const Signature* sig) {
    int max = 0;
    for (long code = 1; code <= sig->symbol_count; code++) {
        if (sig->symbols[code].arity > max) {
            max = sig->symbols[code].arity;
        }
    }
    return max;
}

namespace {

int FindArity(const Signature* sig, int predicates, bool want_max) {
    int result = want_max ? 0 : INT_MAX;
    for (long code = sig->internal_count + 1; code <= sig->symbol_count; code++) {
        const FuncCell& f = sig->symbols[code];
        if (!IsKind(f, predicates)) {
            continue;
        }
        if (want_max ? f.arity > result : f.arity < result) {
            result = f.arity;
        }
    }
    return result;
}

}  // namespace

int SigFindMaxPredicateArity(const Signature* sig) {
    return FindArity(sig, 1, true);
}

int SigFindMinPredicateArity(const Signature* sig) {
    return FindArity(sig, 1, false);
}

int SigFindMaxFunctionArity(const Signature* sig) {
    return FindArity(sig, 0, true);
}

int SigFindMinFunctionArity(const Signature* sig) {
    return FindArity(sig, 0, false);
}

int SigCountAritySymbols(const Signature* sig, int arity, int predicates) {
    int count = 0;
    for (long code = sig->internal_count + 1; code <= sig->symbol_count; code++) {
        const FuncCell& f = sig->symbols[code];
        if (IsKind(f, predicates) && f.arity == arity) {
            count++;
        }
    }
    return count;
}

int SigCountSymbols(const Signature* sig, int predicates) {
    int count = 0;
    for (long code = sig->internal_count + 1; code <= sig->symbol_count; code++) {
        if (IsKind(sig->symbols[code], predicates)) {
            count++;
        }
    }
    return count;
}

int SigAddSymbolArities(const Signature* sig,
                        PDArray* distribution,
                        int predicates,
                        const bool selected[]) {
    int max = -1;
    for (long code = 1; code <= sig->symbol_count; code++) {
        const FuncCell& f = sig->symbols[code];
        bool is_pred = (f.properties & SymPredicate) != 0;
        if (is_pred != (predicates != 0) || !selected[code]) {
            continue;
        }
        PDArrayElementIncInt(distribution, f.arity, 1);
        if (f.arity > max) {
            max = f.arity;
        }
    }
    return max;
}

void SigParseOperator(Scanner* in, DStr* text) {
    CheckInpTok(in, SigIdentToken);
    DStrAppendDStr(text, AktToken(in)->literal);
    NextToken(in);
}

long SigParseKnownOperator(Scanner* in, Signature* sig) {
    CheckInpTok(in, SigIdentToken);
    std::string position = TokenPosRep(AktToken(in));
    std::string name = DStrView(AktToken(in)->literal);
    long code = SigFindFCode(sig, name.c_str());
    if (code == 0) {
        std::string message = position + " " + name + " undeclared!";
        std::snprintf(ErrStr, kErrStrSize, "%s", message.c_str());
        Error(ErrStr, kExitSyntaxError);
    }
    NextToken(in);
    return code;
}

long SigParseSymbolDeclaration(Scanner* in, Signature* sig, bool special) {
    CheckInpTok(in, SigIdentToken);
    std::string position = TokenPosRep(AktToken(in));
    std::string name = DStrView(AktToken(in)->literal);
    NextToken(in);
    AcceptInpTok(in, TokColon);
    CheckInpTok(in, TokInteger);
    std::uint64_t value = AktToken(in)->numval;
    int arity = value > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
    NextToken(in);
    long code = SigInsertId(sig, name.c_str(), arity, special);
    if (code == 0) {
        long registered = SigFindFCode(sig, name.c_str());
        std::string message = position + " " + name + " declared with arity " +
                              std::to_string(arity) + " but registered with arity " +
                              std::to_string(sig->symbols[registered].arity);
        std::snprintf(ErrStr, kErrStrSize, "%s", message.c_str());
        Error(ErrStr, kExitSyntaxError);
    }
    return code;
}

long SigParse(Scanner* in, Signature* sig, bool special) {
    long code = 0;
    while (TestInpTok(in, SigIdentToken) && TestTok(LookToken(in, 1), TokColon)) {
        code = SigParseSymbolDeclaration(in, sig, special);
    }
    return code;
}

void SigPrint(FILE* out, const Signature* sig) {
    std::fprintf(out,
                 "# Signature (%2ld symbols out of %2ld allocated):\n",
                 sig->symbol_count,
                 sig->capacity);
    std::fprintf(out, "#     -Symbol-    -Arity- -Encoding-\n");
    for (long code = 1; code <= sig->symbol_count; code++) {
        PrintSymbolLine(out, sig, code);
    }
}

void SigPrintSpecial(FILE* out, const Signature* sig) {
    std::fprintf(out, "# Special symbols:\n");
    for (long code = 1; code <= sig->symbol_count; code++) {
        if ((sig->symbols[code].properties & SymSpecial) != 0) {
            PrintSymbolLine(out, sig, code);
        }
    }
}

void SigPrintACStatus(FILE* out, const Signature* sig) {
    for (long code = 1; code <= sig->symbol_count; code++) {
        const FuncCell& f = sig->symbols[code];
        bool assoc = (f.properties & SymAssociative) != 0;
        bool comm = (f.properties & SymCommutative) != 0;
        if (assoc && comm) {
            std::fprintf(out, "# %s is AC\n", f.name);
        } else if (assoc) {
            std::fprintf(out, "# %s is associative\n", f.name);
        } else if (comm) {
            std::fprintf(out, "# %s is commutative\n", f.name);
        }
    }
}

}  // namespace termtool::lib
