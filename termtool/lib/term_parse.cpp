// The term readers: prefix syntax into unshared cells (`TermParse`) and straight into a term bank
// with the compact "*n:" abbreviations (`TBTermParse`). Both run one iterative reader that keeps
// its open argument lists, lists and abbreviation definitions on an explicit stack, so that input
// of any nesting depth is read without recursion.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "termtool/lib/basic_parsers.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::lib {

namespace {

inline constexpr long kNilCode = 3;
inline constexpr long kConsCode = 4;

// Name table slots from which the scanner is set to prefetch the slots of the names it reads:
// 64 KB of slots.
inline constexpr std::size_t kWarmedNameSlots = std::size_t{1} << 13;

// Position of a token kept past the token itself (the ring slot is reused on advancing); holds a
// reference to the source text.
struct SavedPos {
    StreamType type;
    DStr* source;
    long line;
    long column;
};

SavedPos savePos(Scanner* in) {
    Token* tok = AktToken(in);
    if (tok->source != nullptr) {
        DStrAddRef(tok->source);
    }
    return {tok->stream_type, tok->source, tok->line, tok->column};
}

// Drops the position's reference to its source; only the last holder's release is a call.
void releasePos(SavedPos& pos) {
    if (pos.source != nullptr && pos.source->refs > 1) {
        pos.source->refs--;
    } else {
        DStrFree(pos.source);
    }
    pos.source = nullptr;
}

const char* posText(const SavedPos& pos) {
    return PosRep(pos.type, pos.source, pos.line, pos.column);
}

// The kind of the name token `tok`; `next` is the token after it. A variable is an upper-case
// or "_" identifier not followed by "(".
inline TermNameKind classifyName(const Token* tok, const Token* next) {
    if (TestTok(tok, TokIdent | TokIdentNum)) {
        // The program runs in the "C" locale, where the upper-case letters are exactly A to Z.
        char first = DStrView(tok->literal)[0];
        bool var_like = (first >= 'A' && first <= 'Z') || first == '_';
        return var_like && !TestTok(next, TokOpenParen) ? SKVariable : SKPlain;
    }
    if (TestTok(tok, TokDQString)) {
        return SKObject;
    }
    if (TestTok(tok, TokInteger)) {
        return SKInteger;
    }
    if (TestTok(tok, TokDollarIdent)) {
        return SKInterpreted;
    }
    return SKPlain;
}

inline TermNameKind classifyName(Scanner* in) {
    return classifyName(AktToken(in), LookToken(in, 1));
}

// The two argument-list errors for symbols whose constants are pairwise distinct.
void checkArgListAllowed(Scanner* in, Signature* sig, TermNameKind kind) {
    if (kind == SKInteger && (sig->distinct_mask & SymInteger)) {
        AktTokenError(in, "Number cannot have argument list (consider --free-numbers)", false);
    }
    if (kind == SKObject && (sig->distinct_mask & SymObject)) {
        AktTokenError(in, "Object cannot have argument list (consider --free-objects)", false);
    }
}

// An argument of a shared term: a predicate there is an error, any other symbol is a function.
void checkSharedArgument(Scanner* in, Signature* sig, TermCell* arg) {
    if (TermIsVar(arg)) {
        return;
    }
    FunctionProperties& props = sig->symbols[arg->f_code].properties;
    if ((props & SymPredicate) != 0) {
        AktTokenError(in, "Predicate used as function symbol in preceeding term", true);
    }
    if ((props & SymFunction) == 0) {  // written once, not at every occurrence
        props |= SymFunction;
    }
}

// The names of the open symbols that were not in the signature when the reader met them, one
// after the other, always followed by a zero byte, so that the last one can be used as a C
// string.
class NameBuffer {
public:
    std::size_t size() const { return m_size; }

    const char* text() const { return m_data; }

    // Appends the `n` characters at `text`.
    void append(const char* text, std::size_t n) {
        if (m_size + n + 1 > m_capacity) {
            std::size_t capacity = std::max<std::size_t>(64, 2 * (m_size + n + 1));
            m_data = static_cast<char*>(SecureRealloc(m_data, capacity));
            m_capacity = capacity;
        }
        std::memcpy(m_data + m_size, text, n);
        m_size += n;
        m_data[m_size] = '\0';
    }

    void shrink(std::size_t size) {
        m_size = size;
        if (m_data != nullptr) {
            m_data[m_size] = '\0';
        }
    }

    void clear() { shrink(0); }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// One reader for both syntaxes: with a bank, cells are shared and "*n" abbreviations are read;
// without, cells are unshared. Open constructs wait on `frames()`; the finished arguments of
// open argument lists and lists wait on `pending()`.
// A name is looked up while its token is current, by its length and hash. A known name needs no
// copy: its frame keeps the code, and a known constant of arity 0 is finished at once, without
// keeping its position. A new name waits in `names()` until its arity is known and it is
// inserted. Shared tops are probed in the bank with the pending arguments in place, so a term
// already in the bank costs no allocation.
// The common steps (a term's start, a finished subterm, a symbol's cell) are inlined into
// `parse`, so that reading a term costs no call per token beyond the scanner's and the state
// stays in registers; the rare ones (abbreviations, new symbols and their errors) are calls.
class TermReader {
public:
    TermReader(Scanner* in, Signature* sig, VarBank* vars, TermBank* bank)
        : m_in(in), m_sig(sig), m_vars(vars), m_bank(bank), m_unusual(unusualTokens(sig)) {
        // Once the signature's name table is larger than a first-level cache, the scanner
        // prefetches the name slot of each identifier it reads: the term cells read meanwhile
        // push the slots out of it. A smaller table stays in the cache, where the prefetches
        // would only cost time.
        static_assert(sizeof(SigNameSlot) == kWarmSlotBytes, "the scanner's slot size");
        if (sig->name_slots.size() >= kWarmedNameSlots) {
            ScannerWarmNameSlots(in, sig->name_slots.data(), sig->name_slots.size());
        }
        // A reading that returns leaves the stacks empty (one that fails ends the program).
        QOV_DCHECK(frames().empty() && pending().empty() && names().size() == 0);
    }

    TermCell* parse() {
        for (;;) {
            TermCell* value = startTerm();
            while (value != nullptr) {
                if (frames().empty()) {
                    return value;
                }
                value = deliver(value);
            }
        }
    }

private:
    enum class FrameKind { kArgs, kList, kAbbrev };

    // An open construct. Only the fields of its kind are set (the constructor leaves them
    // unset, so that opening a frame writes no field twice): `code` .. `pos` for an argument
    // list, `abbrev_no` and `abbrev_props` for an abbreviation.
    struct Frame {
        Frame() {}  // user-provided, so that emplace_back() does not zero the fields

        FrameKind kind;
        TermNameKind name_kind;
        std::size_t args_start;  // where its subterms start on `pending()`
        long code;               // the symbol's code when the reader met it, 0 for a new name
        std::uint64_t hash;      // SigNameHash of a new name
        std::size_t name_off;    // where a new name starts in `names()`
        SavedPos pos;
        long abbrev_no;
        long abbrev_props;
    };

    // Opens a construct whose subterms follow; they will collect on `pending()` from its current
    // end on. The frame is filled in place: building it aside and copying it in would read
    // back fields just written in pieces, which stalls the processor.
    Frame& openFrame(FrameKind kind, TermNameKind name_kind) {
        Frame& frame = frames().emplace_back();
        frame.kind = kind;
        frame.name_kind = name_kind;
        frame.args_start = pending().size();
        return frame;
    }

    // The token kinds that do not start the term of a name in this reading: those that are no
    // name (an abbreviation's "*" and a list's "[" among them) and an integer when integers
    // are read in the successor notation. One test of the token against them keeps all of
    // these off the path of a name.
    static TokenType unusualTokens(const Signature* sig) {
        TokenType unusual = ~SigIdentToken;
        if (sig->int_zero_code != 0) {
            unusual |= TokInteger;
        }
        return unusual;
    }

    // Reads the start of a term: returns a finished term, or null after opening a frame (then
    // the next subterm is read).
    [[gnu::always_inline]] TermCell* startTerm() {
        Token* tok = AktToken(m_in);
        if (TestTok(tok, m_unusual)) {
            return startUnusual();
        }
        const Token* next = LookToken(m_in, 1);
        TermNameKind kind = classifyName(tok, next);
        const char* text = DStrView(tok->literal);
        auto length = static_cast<std::size_t>(DStrLen(tok->literal));
        if (kind == SKVariable) {
            TermCell* var = VarBankExtNameAssertAlloc(m_vars, std::string_view(text, length));
            NextToken(m_in);
            return var;
        }
        // An identifier's key was made as it was read; other names are measured here.
        SigNameKey key;
        if (TestTok(tok, Identifier)) {
            key = TokenNameKey(m_in, 0);
        } else {
            length = SigNameMeasure(text, length, &key);
        }
        long code = SigFindFCodeKeyed(m_sig, text, length, key);
        std::uint64_t hash = key.hash;
        if (!TestTok(next, TokOpenParen)) {
            // A constant: a known one of arity 0 is done (it cannot clash, so its position is
            // not kept).
            if (code != 0 && SigFindArity(m_sig, code) == 0) {
                markKind(code, kind);
                NextToken(m_in);
                return makeTop(code, 0, nullptr);
            }
            return startOtherConstant(kind, text, length, hash, code);
        }
        // The token is overwritten when the scanner advances: a new name is kept meanwhile.
        std::size_t off = names().size();
        if (code == 0) {
            names().append(text, length);
        }
        SavedPos pos = savePos(m_in);
        NextToken(m_in);
        checkArgListAllowed(m_in, m_sig, kind);
        NextToken(m_in);
        if (!TestInpTok(m_in, TokCloseParen)) {
            Frame& frame = openFrame(FrameKind::kArgs, kind);
            frame.code = code;
            frame.hash = hash;
            frame.name_off = off;
            frame.pos = pos;
            return nullptr;
        }
        NextToken(m_in);
        return finishSymbol(kind, code, hash, off, pending().size(), pos);
    }

    // A constant that is new or known with another arity. A new one is inserted while its token
    // is current, so its name is not copied: inserting it has no other effect, and it cannot
    // have been inserted by the time the scanner has advanced, its term having no subterms.
    // A clash is reported as for any symbol, after the scanner has advanced.
    [[gnu::noinline]] TermCell* startOtherConstant(
        TermNameKind kind, const char* text, std::size_t length, std::uint64_t hash, long code) {
        if (code == 0) {
            // `text` ends in a zero byte at `length`: at the end of the token's text, or at
            // the zero byte that ended the name.
            code = SigInsertNewHashed(m_sig, text, length, hash, 0, false);
            SigSetFuncProp(m_sig, code, TermNameKindProps(kind));
            NextToken(m_in);
            // No cell has the new code yet, and it is the largest: the bank links its cell
            // without a lookup.
            if (m_bank != nullptr) {
                return TBTermTopInsertNewConstant(m_bank, code);
            }
            return makeTop(code, 0, nullptr);
        }
        SavedPos pos = savePos(m_in);
        NextToken(m_in);
        return finishSymbol(kind, code, hash, names().size(), pending().size(), pos);
    }

    // The start of a term at a token of `m_unusual`: an abbreviation, a list, an integer in the
    // successor notation, or no term at all (the error).
    [[gnu::noinline]] TermCell* startUnusual() {
        if (m_bank != nullptr && TestInpTok(m_in, TokStar)) {
            return startAbbrev();
        }
        if (SigSupportLists && TestInpTok(m_in, TokOpenBracket)) {
            NextToken(m_in);
            if (TestInpTok(m_in, TokCloseBracket)) {
                NextToken(m_in);
                return nilCell();
            }
            openFrame(FrameKind::kList, SKPlain);
            return nullptr;
        }
        if (m_sig->int_zero_code != 0 && TestInpTok(m_in, TokInteger)) {
            auto value = static_cast<long>(AktToken(m_in)->numval);
            NextToken(m_in);
            TermCell* t = TermIntRepresentation(m_sig, value);
            if (m_bank == nullptr) {
                return t;
            }
            TermCell* shared = TBInsert(m_bank, t, 0);
            TermFree(t);
            return shared;
        }
        CheckInpTokFail(m_in, SigIdentToken);
    }

    [[gnu::noinline]] TermCell* startAbbrev() {
        SavedPos star = savePos(m_in);
        NextToken(m_in);
        if (TestInpTok(m_in, TokHyphen)) {
            CheckInpTok(m_in, TokInteger);  // abbreviation numbers are never negative
        }
        long n = ParseInt(m_in);
        if (TestInpTok(m_in, TokColon | TokSlash)) {
            if (m_bank->abbrev_index.count(n) != 0) {
                abbrevError(star, n, " already defined");
            }
            long props = 0;
            if (TestInpTok(m_in, TokSlash)) {
                NextToken(m_in);
                props = ParseInt(m_in);
            }
            NextToken(m_in);  // the ":" (not tested after "/p")
            releasePos(star);
            Frame& frame = openFrame(FrameKind::kAbbrev, SKPlain);
            frame.abbrev_no = n;
            frame.abbrev_props = props;
            return nullptr;
        }
        auto it = m_bank->abbrev_index.find(n);
        if (it == m_bank->abbrev_index.end()) {
            abbrevError(star, n, " undefined");
        }
        releasePos(star);
        return it->second;
    }

    [[noreturn]] void abbrevError(const SavedPos& pos, long n, const char* ending) {
        ErrStrPrintf("%sAbbreviation *%ld%s", posText(pos), n, ending);
        Error(ErrStr, kExitSyntaxError);
    }

    // Hands a finished subterm to the innermost open construct; returns the construct's own
    // result when it closes, or null when another subterm follows.
    [[gnu::always_inline]] TermCell* deliver(TermCell* value) {
        Frame& frame = frames().back();
        if (frame.kind != FrameKind::kArgs) [[unlikely]] {
            return deliverOther(frame, value);
        }
        if (m_bank != nullptr) {
            checkSharedArgument(m_in, m_sig, value);
        }
        pending().push_back(value);
        if (TestInpTok(m_in, TokComma)) {
            NextToken(m_in);
            return nullptr;
        }
        if (m_bank != nullptr) {
            return finishInBank(frame);
        }
        AcceptInpTok(m_in, TokCloseParen);
        // Finished from the frame in place: nothing pushes a frame meanwhile.
        TermCell* cell = finishSymbol(
            frame.name_kind, frame.code, frame.hash, frame.name_off, frame.args_start, frame.pos);
        frames().pop_back();
        return cell;
    }

    // Closes the innermost term into the bank. When its symbol is known with the arity it has
    // here, its bank tree is known from its code and arguments before the ")" is read, so the
    // tree's slot is fetched while the scanner reads it, rather than waited for afterwards.
    [[gnu::always_inline]] TermCell* finishInBank(Frame& frame) {
        long code = frame.code;
        auto arity = static_cast<long>(pending().size() - frame.args_start);
        bool known = code != 0 && SigFindArity(m_sig, code) == static_cast<int>(arity);
        long tree = 0;
        if (known) [[likely]] {
            tree = TBTopTree(m_bank, code, arity, pending().data() + frame.args_start);
            __builtin_prefetch(&m_bank->term_store.trees[tree]);
        }
        AcceptInpTok(m_in, TokCloseParen);
        TermCell* cell;
        if (known) [[likely]] {
            markKind(code, frame.name_kind);
            cell = TBTermTopInsertArgsAt(
                m_bank, tree, code, arity, pending().data() + frame.args_start, TermShared);
            dropPending(frame.args_start);
            releasePos(frame.pos);
        } else {
            cell = finishSymbol(frame.name_kind, code, frame.hash, frame.name_off,
                                frame.args_start, frame.pos);
        }
        frames().pop_back();
        return cell;
    }

    // deliver for a list or an abbreviation.
    [[gnu::noinline]] TermCell* deliverOther(Frame& frame, TermCell* value) {
        if (frame.kind == FrameKind::kList) {
            pending().push_back(value);
            if (TestInpTok(m_in, TokComma)) {
                NextToken(m_in);
                return nullptr;
            }
            AcceptInpTok(m_in, TokCloseBracket);
            std::size_t start = frame.args_start;
            frames().pop_back();
            TermCell* rest = nilCell();
            for (std::size_t i = pending().size(); i-- > start;) {
                TermCell* cons_args[2] = {pending()[i], rest};
                rest = makeTop(kConsCode, 2, cons_args);
            }
            dropPending(start);
            return rest;
        }
        // Only the properties that tell cells of this bank apart are taken from the input:
        // other bits (the collector's mark, the printer's mark, sharing) would corrupt the
        // bank's bookkeeping.
        auto props = static_cast<TermProperties>(frame.abbrev_props) & m_bank->prop_mask;
        if (props != 0) {
            TBRefSetProp(m_bank, &value, props);
        }
        m_bank->abbrev_index[frame.abbrev_no] = value;
        frames().pop_back();
        return value;
    }

    // The cell of `code` over the `arity` arguments at `args`: through the bank's top insertion
    // (allocated only when the bank lacks it), else a new unshared cell.
    TermCell* makeTop(long code, long arity, TermCell* const* args) {
        if (m_bank != nullptr) {
            return TBTermTopInsertArgs(m_bank, code, arity, args, TermShared);
        }
        TermCell* cell = TermTopAlloc(code, arity);
        for (long i = 0; i < arity; ++i) {
            cell->args[i] = args[i];
        }
        return cell;
    }

    // The empty list "[]".
    TermCell* nilCell() {
        if (m_bank != nullptr) {
            return TBTermTopInsertArgs(m_bank, kNilCode, 0, nullptr, TermNoProps);
        }
        return TermConstCellAlloc(kNilCode);
    }

    // Drops the pending subterms from `start` on (a shrinking resize without its test for
    // growth).
    void dropPending(std::size_t start) {
        pending().erase(pending().begin() + static_cast<std::ptrdiff_t>(start), pending().end());
    }

    // Gives the known symbol `code` the property of its name's kind (it is only written when
    // the property is missing, which it rarely is).
    void markKind(long code, TermNameKind kind) {
        FunctionProperties props = TermNameKindProps(kind);
        if (!SigQueryProp(m_sig, code, props)) {
            SigSetFuncProp(m_sig, code, props);
        }
    }

    // The code of a symbol of `arity` whose name was new when the reader met it (`known` 0; the
    // name is the last one in `names()`, of hash `hash`), or known with another arity, which
    // the full insertion reports as a clash. A new name may have been inserted by one of the
    // symbol's own subterms meanwhile, so it is looked up again. Out of line, so that the
    // reading loop stays small.
    [[gnu::noinline]] long resolveSymbol(TermNameKind kind,
                                         long known,
                                         std::uint64_t hash,
                                         std::size_t name_off,
                                         long arity,
                                         const SavedPos& pos) {
        const char* name = nullptr;
        std::size_t length = 0;
        if (known == 0) {
            name = names().text() + name_off;
            length = names().size() - name_off;
            known = SigFindFCodeHashed(m_sig, name, length, hash);
        } else {
            name = SigFindName(m_sig, known);
            length = m_sig->symbols[known].name_length;
            hash = SigNameHash(name, length);
        }
        int n = static_cast<int>(arity);
        long code = known == 0 ? SigInsertNewHashed(m_sig, name, length, hash, n, false)
                               : SigInsertIdHashed(m_sig, name, length, hash, n, false);
        if (code != 0) {
            SigSetFuncProp(m_sig, code, TermNameKindProps(kind));
            names().shrink(name_off);
            return code;
        }
        int registered = SigFindArity(m_sig, SigFindFCode(m_sig, name));
        if (m_bank != nullptr) {
            ErrStrPrintf("%s%s used with arity %ld, but registered with arity %d",
                         posText(pos),
                         name,
                         arity,
                         registered);
        } else {
            ErrStrPrintf("%s %s used with arity %ld but registered with arity %d",
                         posText(pos),
                         name,
                         arity,
                         registered);
        }
        Error(ErrStr, kExitSyntaxError);
    }

    // Builds the cell of the symbol met as `code` (see resolveSymbol for 0 and `hash`) with the
    // arguments from `args_start` on.
    [[gnu::always_inline]] TermCell* finishSymbol(TermNameKind kind,
                                                  long code,
                                                  std::uint64_t hash,
                                                  std::size_t name_off,
                                                  std::size_t args_start,
                                                  SavedPos& pos) {
        long arity = static_cast<long>(pending().size() - args_start);
        if (code != 0 && SigFindArity(m_sig, code) == static_cast<int>(arity)) {
            markKind(code, kind);
        } else {
            code = resolveSymbol(kind, code, hash, name_off, arity, pos);
        }
        TermCell* cell = makeTop(code, arity, pending().data() + args_start);
        dropPending(args_start);
        releasePos(pos);
        return cell;
    }

    // The stacks are kept from one reading to the next (a reading never starts another one),
    // so that the many small terms of a file cost no allocation each. They are never destroyed:
    // a syntax error ends the program in the middle of a reading, and the cells read so far
    // stay reachable through them.
    // They are one object at a fixed address, built before the program runs (its constructor
    // is a constant one), so that a reading neither checks whether they exist nor loads where
    // they are.
    struct Buffers {
        std::vector<Frame> frames;
        std::vector<TermCell*> pending;
        NameBuffer names;
    };

    union KeptBuffers {
        constexpr KeptBuffers() : buffers() {}

        ~KeptBuffers() {}  // never destroys `buffers`

        Buffers buffers;
    };

    static KeptBuffers s_kept;

    static std::vector<Frame>& frames() { return s_kept.buffers.frames; }

    static std::vector<TermCell*>& pending() { return s_kept.buffers.pending; }

    static NameBuffer& names() { return s_kept.buffers.names; }

    Scanner* m_in;
    Signature* m_sig;
    VarBank* m_vars;
    TermBank* m_bank;
    TokenType m_unusual;
};

constinit TermReader::KeptBuffers TermReader::s_kept;

}  // namespace

TermNameKind TermParseOperator(Scanner* in, DStr* text) {
    DStrAppendStr(text, DStrView(AktToken(in)->literal));
    CheckInpTok(in, SigIdentToken);
    TermNameKind kind = classifyName(in);
    NextToken(in);
    return kind;
}

TermCell* TermParse(Scanner* in, Signature* sig, VarBank* vars) {
    return TermReader(in, sig, vars, nullptr).parse();
}

namespace {

/// Reads "(t1,...,tn)" or "()" with `parseArgument` for each term; stores a new argument array
/// in *args (none for "()") and returns n.
template <typename ParseArgument>
long parseArgList(Scanner* in, TermCell*** args, ParseArgument parseArgument) {
    AcceptInpTok(in, TokOpenParen);
    if (TestInpTok(in, TokCloseParen)) {
        NextToken(in);
        *args = nullptr;
        return 0;
    }
    std::vector<TermCell*> list;
    for (;;) {
        list.push_back(parseArgument());
        if (!TestInpTok(in, TokComma)) {
            break;
        }
        NextToken(in);
    }
    AcceptInpTok(in, TokCloseParen);
    auto arity = static_cast<long>(list.size());
    *args = TermArgArrayAlloc(arity);
    for (long i = 0; i < arity; ++i) {
        (*args)[i] = list[static_cast<std::size_t>(i)];
    }
    return arity;
}

}  // namespace

long TermParseArgList(Scanner* in, TermCell*** args, Signature* sig, VarBank* vars) {
    return parseArgList(in, args, [&] { return TermParse(in, sig, vars); });
}

TermCell* TBTermParse(Scanner* in, TermBank* bank) {
    return TermReader(in, bank->sig, bank->vars, bank).parse();
}

long TBTermParseArgList(Scanner* in, TermCell*** args, TermBank* bank) {
    return parseArgList(in, args, [&] {
        TermCell* arg = TBTermParse(in, bank);
        checkSharedArgument(in, bank->sig, arg);
        return arg;
    });
}

}  // namespace termtool::lib
