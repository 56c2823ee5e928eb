// The term readers: prefix syntax into unshared cells (`TermParse`) and straight into a term bank
// with the compact "*n:" abbreviations (`TBTermParse`). Both run one iterative reader that keeps
// its open argument lists, lists and abbreviation definitions on an explicit stack, so that input
// of any nesting depth is read without recursion.
#include <algorithm>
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

inline TermNameKind classifyName(Scanner* in) {
    Token* tok = AktToken(in);
    if (TestTok(tok, TokIdent | TokIdentNum)) {
        // The program runs in the "C" locale, where the upper-case letters are exactly A to Z.
        char first = DStrView(tok->literal)[0];
        bool var_like = (first >= 'A' && first <= 'Z') || first == '_';
        return var_like && !TestTok(LookToken(in, 1), TokOpenParen) ? SKVariable : SKPlain;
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

// The names of the open symbols, one after the other, always followed by a zero byte, so that
// the last one can be used as a C string. Names are copied in by the signature's measuring copy
// (which hashes them on the way), so the buffer hands out room first and learns the length
// afterwards.
class NameBuffer {
public:
    std::size_t size() const { return size_; }

    const char* text() const { return data_; }

    // Room for `n` more characters and the zero byte after them.
    char* room(std::size_t n) {
        if (size_ + n + 1 > capacity_) {
            std::size_t capacity = std::max<std::size_t>(64, 2 * (size_ + n + 1));
            data_ = static_cast<char*>(SecureRealloc(data_, capacity));
            capacity_ = capacity;
        }
        return data_ + size_;
    }

    // Takes the `n` characters just written into the room.
    void grow(std::size_t n) {
        size_ += n;
        data_[size_] = '\0';
    }

    void shrink(std::size_t size) {
        size_ = size;
        if (data_ != nullptr) {
            data_[size_] = '\0';
        }
    }

    void clear() { shrink(0); }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// One reader for both syntaxes: with a bank, cells are shared and "*n" abbreviations are read;
// without, cells are unshared. Open constructs wait on `frames_`; the finished arguments of
// open argument lists and lists wait on `pending_`.
// A symbol's name waits in `names_`, its hash in its frame, until its arity is known; then one
// lookup by length and hash finds its code. Shared tops are probed in the bank with the pending
// arguments in place, so a term already in the bank costs no allocation.
class TermReader {
public:
    TermReader(Scanner* in, Signature* sig, VarBank* vars, TermBank* bank)
        : in_(in),
          sig_(sig),
          vars_(vars),
          bank_(bank),
          frames_(buffers().frames),
          pending_(buffers().pending),
          names_(buffers().names) {
        frames_.clear();
        pending_.clear();
        names_.clear();
    }

    TermCell* parse() {
        for (;;) {
            TermCell* value = startTerm();
            while (value != nullptr) {
                if (frames_.empty()) {
                    return value;
                }
                value = deliver(value);
            }
        }
    }

private:
    enum class FrameKind { kArgs, kList, kAbbrev };

    struct Frame {
        FrameKind kind;
        TermNameKind name_kind;
        std::uint64_t hash;  // SigNameHash of the symbol's name
        std::size_t name_off;
        std::size_t args_start;
        SavedPos pos;
        long abbrev_no;
        long abbrev_props;
    };

    // Opens a construct whose subterms follow; they will collect on `pending_` from its current
    // end on. The frame is filled in place: building it aside and copying it in would read
    // back fields just written in pieces, which stalls the processor.
    void openFrame(FrameKind kind,
                   TermNameKind name_kind,
                   std::uint64_t hash,
                   std::size_t name_off,
                   const SavedPos& pos,
                   long abbrev_no,
                   long abbrev_props) {
        Frame& frame = frames_.emplace_back();
        frame.kind = kind;
        frame.name_kind = name_kind;
        frame.hash = hash;
        frame.name_off = name_off;
        frame.args_start = pending_.size();
        frame.pos = pos;
        frame.abbrev_no = abbrev_no;
        frame.abbrev_props = abbrev_props;
    }

    // Reads the start of a term: returns a finished term, or null after opening a frame (then
    // the next subterm is read).
    TermCell* startTerm() {
        if (bank_ != nullptr && TestInpTok(in_, TokStar)) {
            return startAbbrev();
        }
        if (SigSupportLists && TestInpTok(in_, TokOpenBracket)) {
            NextToken(in_);
            if (TestInpTok(in_, TokCloseBracket)) {
                NextToken(in_);
                return nilCell();
            }
            openFrame(FrameKind::kList, SKPlain, 0, 0, SavedPos{}, 0, 0);
            return nullptr;
        }
        if (sig_->int_zero_code != 0 && TestInpTok(in_, TokInteger)) {
            auto value = static_cast<long>(AktToken(in_)->numval);
            NextToken(in_);
            TermCell* t = TermIntRepresentation(sig_, value);
            if (bank_ == nullptr) {
                return t;
            }
            TermCell* shared = TBInsert(bank_, t, 0);
            TermFree(t);
            return shared;
        }
        Token* tok = AktToken(in_);
        CheckInpTok(in_, SigIdentToken);
        TermNameKind kind = classifyName(in_);
        const char* text = DStrView(tok->literal);
        auto length = static_cast<std::size_t>(DStrLen(tok->literal));
        if (kind == SKVariable) {
            TermCell* var = VarBankExtNameAssertAlloc(vars_, std::string_view(text, length));
            NextToken(in_);
            return var;
        }
        // The symbol is looked up once its arity is known, when its term ends; the hash slot
        // where that lookup starts is fetched into the cache meanwhile.
        std::size_t off = names_.size();
        std::uint64_t hash;
        names_.grow(SigNameCopy(text, length, names_.room(length), &hash));
        SigPrefetchNameSlot(sig_, hash);
        SavedPos pos = savePos(in_);
        NextToken(in_);
        if (TestInpTok(in_, TokOpenParen)) {
            checkArgListAllowed(in_, sig_, kind);
            NextToken(in_);
            if (!TestInpTok(in_, TokCloseParen)) {
                openFrame(FrameKind::kArgs, kind, hash, off, pos, 0, 0);
                return nullptr;
            }
            NextToken(in_);
        }
        return finishSymbol(kind, hash, off, pending_.size(), pos);
    }

    TermCell* startAbbrev() {
        SavedPos star = savePos(in_);
        NextToken(in_);
        if (TestInpTok(in_, TokHyphen)) {
            CheckInpTok(in_, TokInteger);  // abbreviation numbers are never negative
        }
        long n = ParseInt(in_);
        if (TestInpTok(in_, TokColon | TokSlash)) {
            if (bank_->abbrev_index.count(n) != 0) {
                abbrevError(star, n, " already defined");
            }
            long props = 0;
            if (TestInpTok(in_, TokSlash)) {
                NextToken(in_);
                props = ParseInt(in_);
            }
            NextToken(in_);  // the ":" (not tested after "/p")
            releasePos(star);
            openFrame(FrameKind::kAbbrev, SKPlain, 0, 0, SavedPos{}, n, props);
            return nullptr;
        }
        auto it = bank_->abbrev_index.find(n);
        if (it == bank_->abbrev_index.end()) {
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
    TermCell* deliver(TermCell* value) {
        Frame& frame = frames_.back();
        switch (frame.kind) {
            case FrameKind::kArgs: {
                if (bank_ != nullptr) {
                    checkSharedArgument(in_, sig_, value);
                }
                pending_.push_back(value);
                if (TestInpTok(in_, TokComma)) {
                    NextToken(in_);
                    return nullptr;
                }
                AcceptInpTok(in_, TokCloseParen);
                TermNameKind kind = frame.name_kind;
                std::uint64_t hash = frame.hash;
                std::size_t name_off = frame.name_off;
                std::size_t args_start = frame.args_start;
                SavedPos pos = frame.pos;
                frames_.pop_back();
                return finishSymbol(kind, hash, name_off, args_start, pos);
            }
            case FrameKind::kList: {
                pending_.push_back(value);
                if (TestInpTok(in_, TokComma)) {
                    NextToken(in_);
                    return nullptr;
                }
                AcceptInpTok(in_, TokCloseBracket);
                std::size_t start = frame.args_start;
                frames_.pop_back();
                TermCell* rest = nilCell();
                for (std::size_t i = pending_.size(); i-- > start;) {
                    TermCell* cons_args[2] = {pending_[i], rest};
                    rest = makeTop(kConsCode, 2, cons_args);
                }
                pending_.resize(start);
                return rest;
            }
            case FrameKind::kAbbrev: {
                // Only the properties that tell cells of this bank apart are taken from the
                // input: other bits (the collector's mark, the printer's mark, sharing) would
                // corrupt the bank's bookkeeping.
                auto props = static_cast<TermProperties>(frame.abbrev_props) & bank_->prop_mask;
                if (props != 0) {
                    TBRefSetProp(bank_, &value, props);
                }
                bank_->abbrev_index[frame.abbrev_no] = value;
                frames_.pop_back();
                return value;
            }
        }
        return value;
    }

    // The cell of `code` over the `arity` arguments at `args`: through the bank's top insertion
    // (allocated only when the bank lacks it), else a new unshared cell.
    TermCell* makeTop(long code, long arity, TermCell* const* args) {
        if (bank_ != nullptr) {
            return TBTermTopInsertArgs(bank_, code, arity, args, TermShared);
        }
        TermCell* cell = TermTopAlloc(code, arity);
        for (long i = 0; i < arity; ++i) {
            cell->args[i] = args[i];
        }
        return cell;
    }

    // The empty list "[]".
    TermCell* nilCell() {
        if (bank_ != nullptr) {
            return TBTermTopInsertArgs(bank_, kNilCode, 0, nullptr, TermNoProps);
        }
        return TermConstCellAlloc(kNilCode);
    }

    // Builds the symbol cell of the name at `name_off` (the last one in `names_`, of hash
    // `hash`) with the arguments from `args_start` on.
    TermCell* finishSymbol(TermNameKind kind,
                           std::uint64_t hash,
                           std::size_t name_off,
                           std::size_t args_start,
                           SavedPos& pos) {
        long arity = static_cast<long>(pending_.size() - args_start);
        const char* name = names_.text() + name_off;
        long code = SigFindFCodeHashed(sig_, name, names_.size() - name_off, hash);
        if (code != 0 && SigFindArity(sig_, code) == static_cast<int>(arity)) {
            // What the insertion would do for a known symbol of this arity (the symbol is
            // only written when the name's kind adds a property it lacks).
            FunctionProperties props = TermNameKindProps(kind);
            if (!SigQueryProp(sig_, code, props)) {
                SigSetFuncProp(sig_, code, props);
            }
        } else {
            // A new name or a known one with another arity: the full insertion, which reports
            // the clash.
            code = TermSigInsert(sig_, name, static_cast<int>(arity), false, kind);
            if (code == 0) {
                int registered = SigFindArity(sig_, SigFindFCode(sig_, name));
                if (bank_ != nullptr) {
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
        }
        TermCell* cell = makeTop(code, arity, pending_.data() + args_start);
        pending_.resize(args_start);
        names_.shrink(name_off);
        releasePos(pos);
        return cell;
    }

    // The stacks are kept from one reading to the next (a reading never starts another one),
    // so that the many small terms of a file cost no allocation each. They are never destroyed:
    // a syntax error ends the program in the middle of a reading, and the cells read so far
    // stay reachable through them.
    struct Buffers {
        std::vector<Frame> frames;
        std::vector<TermCell*> pending;
        NameBuffer names;
    };

    static Buffers& buffers() {
        static auto* kept = new Buffers();
        return *kept;
    }

    Scanner* in_;
    Signature* sig_;
    VarBank* vars_;
    TermBank* bank_;
    std::vector<Frame>& frames_;
    std::vector<TermCell*>& pending_;
    NameBuffer& names_;
};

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
