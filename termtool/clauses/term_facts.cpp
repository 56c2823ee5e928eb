// The two walks of the term tool's output: listing the subterms of one fact and clearing the
// listing marks afterwards. Both keep their work on an explicit stack. The facts are written
// into an OutBuffer, and the marks one fact sets are recorded so that clearing them normally
// needs no second walk over the terms.
#include "termtool/clauses/term_facts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "termtool/clauses/formula_set.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/output.h"
#include "termtool/lib/short_copy.h"
#include "termtool/lib/signature.h"
#include "termtool/lib/term_bank.h"
#include "termtool/lib/terms.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

/// Whether the cells of symbol `f` are left out of the list: $true, the quantifiers and the
/// connectives.
inline bool skippedSymbol(const Signature* sig, long f) {
    return f == 1 || f == sig->qex_code || f == sig->qall_code ||
           SigQueryProp(sig, f, SymFOFOperator);
}

/// Whether the cell is the encoding cell of a non-equational atom ($eqn(atom, $true)).
inline bool encodingCell(const TermCell* t) {
    return t->arity == 2 && t->args[1]->f_code == 1;
}

/// Whether the cell is left out of the list: a cell of a skipped symbol, or an encoding cell.
inline bool skippedCell(const Signature* sig, const TermCell* t) {
    return skippedSymbol(sig, t->f_code) || encodingCell(t);
}

/// As above, for a cell whose symbol has the entry `name`.
inline bool skippedCell(const FactNames::Entry& name, const TermCell* t) {
    return name.skipped || encodingCell(t);
}

// Room a fact's head takes beyond its name: "terms(" and ",[".
constexpr std::size_t kFactHeadRoom = 8;

// Writes "terms(" `name` ",[" at `to` (room for the name's `length` + kFactHeadRoom bytes) and
// returns its end. The name is copied inline as the symbol names are; a name of 17 to 32
// bytes, the usual numbered statement name, takes two overlapping pieces of 16 bytes.
inline char* copyFactHead(char* to, const char* name, std::size_t length) {
    std::memcpy(to, "terms(", 6);
    if (length > 16 && length <= 32) {
        std::memcpy(to + 6, name, 16);
        std::memcpy(to + 6 + length - 16, name + length - 16, 16);
    } else {
        CopyShortBytes(to + 6, name, length);
    }
    std::memcpy(to + 6 + length, ",[", 2);
    return to + 6 + length + 2;
}

// The end of every fact.
constexpr char kFactTail[] = "]).\n";
constexpr std::size_t kFactTailLength = sizeof kFactTail - 1;

// A growable array of plain items for the writer's records: appending is a comparison and a
// store, inline, and growing (doubling) is a call of its own, so that the appends in the
// printing loop stay small (std::vector's may be left out of line).
template <typename T>
class Record {
public:
    std::size_t size() const { return m_size; }

    bool empty() const { return m_size == 0; }

    T& operator[](std::size_t i) { return m_items[i]; }

    const T* begin() const { return m_items; }

    const T* end() const { return m_items + m_size; }

    void push_back(const T& item) {
        if (m_size == m_capacity) {
            grow();
        }
        m_items[m_size++] = item;
    }

    void clear() { m_size = 0; }

private:
    [[gnu::noinline]] void grow() {
        m_storage.resize(m_capacity == 0 ? 64 : 2 * m_capacity);
        m_items = m_storage.data();
        m_capacity = m_storage.size();
    }

    std::vector<T> m_storage;  // holds the items; its size is the capacity
    T* m_items = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// An element of the current fact whose text is in the output: one printed on its own, or one
// found inside the printed text of another one. Its symbol name and its text both start at
// `start` of the output (the text begins with the name); `end` is `name_end` until the
// text's argument list is printed.
struct Element {
    std::size_t start;
    std::size_t name_end;
    std::size_t end;
    TermCell* cell;
};

// Where the texts of the cells shown so far in the current fact lie in the output, by cell: a
// cell met again in a text prints the same text (its name, its arguments, the bindings of its
// variables: nothing of it depends on where it stands), so the writer copies the text from
// there in place of walking the cell's subterms again. Open addressing over a power-of-two
// table of slots; a slot belongs to the current fact when it carries the current stamp, so
// starting a fact costs no pass over the table.
class TextIndex {
public:
    struct Slot {
        const TermCell* cell;
        std::size_t start;
        std::size_t end;
        std::uint64_t stamp;
    };

    // Forgets every text (a new fact, or the output the texts lay in has been written out).
    void reset() {
        m_stamp++;
        m_used = 0;
    }

    // The slot of `cell`'s text, or null when it is not known.
    const Slot* find(const TermCell* cell) const {
        if (m_used == 0) {
            return nullptr;
        }
        for (std::size_t i = home(cell);; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.stamp != m_stamp) {
                return nullptr;
            }
            if (slot.cell == cell) {
                return &slot;
            }
        }
    }

    // Records that `cell`'s text is [start, end) of the output (a cell is shown once per
    // fact, so it is not known yet).
    void insert(const TermCell* cell, std::size_t start, std::size_t end) {
        if (2 * (m_used + 1) > m_slots.size()) {
            grow();
        }
        place(cell, start, end);
        m_used++;
    }

private:
    std::size_t home(const TermCell* cell) const {
        // Cells lie on 8-byte boundaries: the three low bits carry nothing.
        auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(cell) >> 3);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }

    void place(const TermCell* cell, std::size_t start, std::size_t end) {
        std::size_t i = home(cell);
        while (m_slots[i].stamp == m_stamp) {
            i = (i + 1) & m_mask;
        }
        m_slots[i] = {cell, start, end, m_stamp};
    }

    // Out of line, so that `insert` stays a few instructions without register saves.
    [[gnu::noinline]] void grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        std::size_t size = old.empty() ? 256 : 2 * old.size();
        m_slots.assign(size, Slot{nullptr, 0, 0, 0});
        m_mask = size - 1;
        m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(size));
        for (const Slot& slot : old) {
            if (slot.stamp == m_stamp) {
                place(slot.cell, slot.start, slot.end);
            }
        }
    }

    std::vector<Slot> m_slots;  // empty or a power of two; at most half of them in use
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_used = 0;     // slots of the current stamp
    std::uint64_t m_stamp = 1;  // never 0, the stamp of unused slots
};

// A cell whose argument list is being printed. The argument array and its length are kept
// here, so that a step reads the frame and the array, not the cell as well.
struct Frame {
    TermCell** args;     // the cell's arguments
    long element;        // the element whose text this cell's ')' ends, or kNoElement
    std::int32_t next;   // index of the next argument to print
    std::int32_t arity;  // number of arguments
    bool list;           // the cell was listed here, so its arguments are reached by the listing
};

constexpr long kNoElement = -1;

// Room for a variable in an argument list: a comma, X and up to 20 digits.
constexpr std::size_t kVariableRoom = 24;

// The writer of one fact's elements. The listing walk reaches the first occurrence of each
// unmarked non-variable cell, in pre-order, never below a variable; each cell it reaches is
// marked, and those that are not connectives, quantifiers or atom encodings are shown as
// `"name", "text"`. The text of a shown element that no other shown element contains is
// printed into the output once; the shown elements inside it are found while it is printed
// (the printing meets the occurrences in the same pre-order) and are written after it by
// copying their name and text out of it. Cells below connectives that are not listed are not
// visited at all.
class FactWriter {
public:
    // The work storage is kept between facts (one writer per process, one fact at a time).
    static FactWriter& instance() {
        static FactWriter writer;
        return writer;
    }

    [[gnu::always_inline]] int run(
        OutBuffer& out, Signature* sig, TermCell* root, int printed_before, FactNames* names) {
        m_out = &out;
        m_sig = sig;
        m_names = names;
        m_printed = printed_before != 0;
        m_view = names->view(sig);
        // The view in a local: the text stored between two lookups could alias the member,
        // and the compiler would load it again for every cell.
        const FactNames::View view = m_view;
        m_found.clear();
        forgetTexts();
        startMarks(root);
        // The stack of non-variable cells still to be reached, used through locals (see
        // Cursor). Variables are never listed, so they are left out when the arguments are
        // pushed (with a branch: a stack depth computed from the cells' contents would make
        // every later push and pop wait for those cells to arrive from memory); the root is
        // listed even if marked, so it is handled before the loop.
        if (m_listing.empty()) {
            m_listing.resize(64);
        }
        TermCell** listing = m_listing.data();
        std::size_t capacity = m_listing.size();
        std::size_t depth = 0;
        TermCell* t = root;
        while (true) {
            TermCellSetProp(t, TPListedMark);
            const FactNames::Entry& name = entryOf(view, t);
            if (!skippedCell(name, t)) {
                writeElement(t, name, view);  // records the mark with the element
            } else {
                m_marked.push_back(t);
                auto arity = static_cast<std::size_t>(t->arity);
                if (capacity - depth < arity) [[unlikely]] {
                    m_listing.resize(2 * (depth + arity));
                    listing = m_listing.data();
                    capacity = m_listing.size();
                }
                // Codes above 1 leave out the variables (negative codes) and $true (code 1),
                // which has no arguments and is never shown: its mark would only be set and
                // cleared again, once for every atom of the formula.
                TermCell** args = t->args;
                for (std::size_t i = arity; i-- > 1;) {
                    TermCell* arg = args[i];
                    if (arg->f_code > 1) {
                        listing[depth++] = arg;
                    }
                }
                // The first argument is the next cell to list, so it is taken at once instead
                // of being pushed and popped: most skipped cells (an atom's encoding, a
                // negation) have one argument to list.
                if (arity > 0) {
                    TermCell* arg = args[0];
                    if (arg->f_code > 1) {
                        if (!TermCellQueryProp(arg, TPListedMark)) {
                            t = arg;
                            continue;
                        }
                        metMarked(arg);
                    }
                }
            }
            // The next cell to list: the topmost one on the stack that is not marked yet.
            t = nullptr;
            while (depth > 0 && t == nullptr) {
                TermCell* top = listing[--depth];
                if (TermCellQueryProp(top, TPListedMark)) {
                    metMarked(top);
                } else {
                    t = top;
                }
            }
            if (t == nullptr) {
                return m_printed ? 1 : 0;
            }
        }
    }

    // Writes the whole fact `terms(fact_name,[...]).` of `root` (its name of
    // `fact_name_length` bytes) when its formula is a single atom, not negated, whose
    // arguments are constants and unbound variables, none of it marked: the usual statement
    // of large files of facts (`p(a,b)`). Such a fact lists the atom and its distinct
    // constants, and leaves no mark behind once cleared, so it is written without setting a
    // mark or keeping a record: a constant repeated in the atom is told by comparing it with
    // the arguments before it, which for a few arguments is cheaper than a mark set, recorded
    // and cleared. Returns false, having written nothing, for any other fact (and for an atom
    // of more than kSingleAtomArity arguments). `view` holds every symbol of the signature;
    // `eqn_code` is the code of the encoding symbol, at least 1; the caller has ruled out the
    // list syntax, which lists cells of its own.
    bool writeSingleAtomFact(OutBuffer& out,
                             const char* fact_name,
                             std::size_t fact_name_length,
                             TermCell* root,
                             const FactNames::View& view,
                             long eqn_code) {
        // The symbol first: a formula of several atoms fails on its root's code alone.
        if (root->f_code != eqn_code || !encodingCell(root) ||
            TermCellQueryProp(root, TPListedMark)) {
            return false;
        }
        TermCell* atom = root->args[0];
        if (atom->f_code <= 1 || TermCellQueryProp(atom, TPListedMark) || encodingCell(atom) ||
            atom->arity > kSingleAtomArity) {
            return false;
        }
        const FactNames::Entry& name = entryOf(view, atom);
        if (name.skipped) {
            return false;
        }
        // The arguments are checked, and the room the fact takes is summed, in one pass: the
        // atom's text, its constants' elements and the pieces copied past their ends take at
        // most 3 * length + 48 bytes for an argument, so that the writing needs no test.
        TermCell** args = atom->args;
        std::int32_t arity = atom->arity;
        std::size_t room =
            fact_name_length + kFactHeadRoom + 2 * std::size_t{name.length} + 32 + kFactTailLength;
        for (std::int32_t i = 0; i < arity; i++) {
            TermCell* arg = args[i];
            if (TermIsVar(arg)) {
                if (arg->binding != nullptr) {
                    return false;
                }
                room += 48;
                continue;
            }
            // A constant marked by someone else is left to the general walk.
            if (arg->arity != 0 || TermCellQueryProp(arg, TPListedMark)) {
                return false;
            }
            room += 3 * std::size_t{entryOf(view, arg).length} + 48;
        }
        Cursor c(&out);
        c.ensure(room);
        c.to = copyFactHead(c.to, fact_name, fact_name_length);
        const char* name_text = view.name(name);
        *c.to++ = '"';
        c.to = copyPieces(c.to, name_text, name.length);
        std::memcpy(c.to, "\", \"", 4);
        c.to = copyPieces(c.to + 4, name_text, name.length);
        if (arity > 0) {
            *c.to++ = '(';
            for (std::int32_t i = 0; i < arity; i++) {
                TermCell* arg = args[i];
                *c.to = ',';
                c.to += i > 0;
                if (TermIsVar(arg)) {
                    c.to = writeVariable(c.to, -arg->f_code);
                } else {
                    const FactNames::Entry& arg_name = entryOf(view, arg);
                    c.to = copyPieces(c.to, view.name(arg_name), arg_name.length);
                }
            }
            *c.to++ = ')';
        }
        *c.to++ = '"';
        for (std::int32_t i = 0; i < arity; i++) {
            TermCell* arg = args[i];
            if (TermIsVar(arg)) {
                continue;
            }
            const FactNames::Entry& arg_name = entryOf(view, arg);
            bool repeated = arg_name.skipped;  // a skipped constant is no element either
            for (std::int32_t j = 0; j < i; j++) {
                repeated |= args[j] == arg;
            }
            if (repeated) {
                continue;
            }
            const char* text = view.name(arg_name);
            c.to = copyElement(c.to, text, arg_name.length, text, arg_name.length);
        }
        std::memcpy(c.to, kFactTail, kFactTailLength);
        c.to += kFactTailLength;
        c.finish();
        return true;
    }

    // The most arguments an atom written by writeSingleAtom has (its repeated constants are
    // found by comparing each argument with those before it).
    static constexpr std::int32_t kSingleAtomArity = 8;

    // Writes the whole fact `terms(fact_name,[...]).` of `root` when its formula is skipped
    // cells (connectives, quantifiers, atom encodings) over shown cells whose arguments are
    // constants and unbound variables, none of it marked: `( p(a,b) => ~ p(a,c) )`, the
    // usual statement of large files of propositional puzzles. Such a fact lists, in the
    // listing walk's pre-order, each distinct shown cell followed by its constants not listed
    // before, and leaves no mark behind; so it is written in one pass without marks (a repeat
    // is told by a filter of the elements' addresses and a comparison with the elements
    // before it) instead of by the general walk's frames, records and unmarking. The pass
    // writes as it goes; when it meets any other shape, more than kFlatFactElements elements,
    // an atom of more than kFlatAtomArity arguments, a name longer than kFlatLongestName, or
    // more than kFlatFactSkipped skipped cells (which bound the comparisons, the arrays on
    // the stack, the fact it holds, and the walk over connectives shared within the formula,
    // met once per path), it takes back what it wrote and returns false. `view` holds every
    // symbol of the signature; the caller has ruled out the list syntax, which lists cells of
    // its own.
    bool writeFlatAtomsFact(OutBuffer& out,
                            const char* fact_name,
                            std::size_t fact_name_length,
                            TermCell* root,
                            const FactNames::View& view) {
        if (TermIsVar(root)) {
            return false;  // no symbol to look up (the general walk lists nothing)
        }
        TermCell* pending[kFlatFactSkipped];    // cells still to be reached, the next on top
        TermCell* elements[kFlatFactElements];  // the elements written so far
        // The entries of the constants of the atom being written that are new elements (from
        // elements[constants_first] on), kept for writing their elements after its text.
        const FactNames::Entry* constant_entries[kFlatFactElements];
        std::size_t pending_count = 0;
        std::size_t element_count = 0;
        std::size_t skipped_left = kFlatFactSkipped;
        // One bit per element written, chosen by its address (see elementBit): a cell whose
        // bit is clear is not among the elements, so that most cells are told new without
        // comparing them with the elements.
        std::uint64_t element_bits = 0;
        const std::size_t fact_start = out.size();
        Cursor c(&out);
        c.ensure(fact_name_length + kFactHeadRoom);
        c.to = copyFactHead(c.to, fact_name, fact_name_length);
        bool printed = false;  // an element is written, so the next needs ", "
        TermCell* t = root;
        while (true) {
            if (TermCellQueryProp(t, TPListedMark)) [[unlikely]] {
                break;
            }
            const FactNames::Entry& name = entryOf(view, t);
            if (skippedCell(name, t)) {
                // Its arguments are reached in order; as in the listing walk, variables and
                // $true (code 1) are not.
                auto arity = static_cast<std::size_t>(t->arity);
                if (skipped_left == 0 || arity > kFlatFactSkipped - pending_count) [[unlikely]] {
                    break;
                }
                skipped_left--;
                TermCell** args = t->args;
                for (std::size_t i = arity; i-- > 1;) {
                    TermCell* arg = args[i];
                    if (arg->f_code > 1) {
                        pending[pending_count++] = arg;
                    }
                }
                // The first argument is the next cell to reach, taken at once instead of
                // pushed and popped (an encoding or a negation has no other).
                if (arity > 0 && args[0]->f_code > 1) {
                    t = args[0];
                    continue;
                }
            } else if (std::uint64_t bit = elementBit(t);
                       (element_bits & bit) == 0 || !isElement(t, elements, element_count)) {
                // A shown cell met for the first time: it must be flat (the weight rules out
                // most nested cells at once, see flatArguments). Its element is written, and
                // then those of its constants not listed before.
                std::int32_t arity = t->arity;
                if (t->weight > 2 + 2 * long{arity} || element_count == kFlatFactElements ||
                    arity > kFlatAtomArity || name.length > kFlatLongestName) [[unlikely]] {
                    break;
                }
                elements[element_count++] = t;
                element_bits |= bit;
                const std::size_t constants_first = element_count;
                const char* name_text = view.name(name);
                std::size_t name_length = name.length;
                // Room for the element and for each argument with its element, as long as
                // the argument's name is kept in its entry (kFlatArgumentRoom); a longer name
                // asks for room for itself and for all that may follow.
                const std::size_t arguments_room = kFlatArgumentRoom * std::size_t(arity);
                c.ensure(2 * name_length + 48 + arguments_room);
                std::memcpy(c.to, ", ", 2);
                c.to += printed ? 2 : 0;
                printed = true;
                *c.to++ = '"';
                c.to = copyPieces(c.to, name_text, name_length);
                std::memcpy(c.to, "\", \"", 4);
                c.to = copyPieces(c.to + 4, name_text, name_length);
                if (arity > 0) {
                    *c.to++ = '(';
                    TermCell** args = t->args;
                    bool flat = true;
                    // Each argument is followed by a comma; the last one's becomes the ')'.
                    for (std::int32_t i = 0; i < arity; i++) {
                        TermCell* arg = args[i];
                        if (TermIsVar(arg)) {
                            if (arg->binding != nullptr) [[unlikely]] {
                                flat = false;
                                break;
                            }
                            c.to = writeVariable(c.to, -arg->f_code);
                            *c.to++ = ',';
                            continue;
                        }
                        if (arg->arity != 0 || TermCellQueryProp(arg, TPListedMark)) [[unlikely]] {
                            flat = false;
                            break;
                        }
                        const FactNames::Entry& arg_name = entryOf(view, arg);
                        std::size_t arg_length = arg_name.length;
                        if (arg_length > FactNames::kInlineName) {
                            if (arg_length > kFlatLongestName) [[unlikely]] {
                                flat = false;
                                break;
                            }
                            c.ensure(3 * arg_length + 64 + arguments_room);
                        }
                        c.to = copyPieces(c.to, view.name(arg_name), arg_length);
                        *c.to++ = ',';
                        // A skipped constant is no element.
                        std::uint64_t arg_bit = elementBit(arg);
                        if (!arg_name.skipped && ((element_bits & arg_bit) == 0 ||
                                                  !isElement(arg, elements, element_count))) {
                            if (element_count == kFlatFactElements) [[unlikely]] {
                                flat = false;
                                break;
                            }
                            constant_entries[element_count] = &arg_name;
                            elements[element_count++] = arg;
                            element_bits |= arg_bit;
                        }
                    }
                    if (!flat) [[unlikely]] {
                        break;
                    }
                    c.to[-1] = ')';
                }
                *c.to++ = '"';
                for (std::size_t i = constants_first; i < element_count; i++) {
                    const FactNames::Entry& constant = *constant_entries[i];
                    const char* text = view.name(constant);
                    // In a local: the stores of the text could alias the entry. The room
                    // was asked for with the constant's argument.
                    std::size_t length = constant.length;
                    c.to = copyElement(c.to, text, length, text, length);
                }
            }
            if (pending_count == 0) {
                c.ensure(kFactTailLength);
                std::memcpy(c.to, kFactTail, kFactTailLength);
                c.to += kFactTailLength;
                c.finish();
                return true;
            }
            t = pending[--pending_count];
        }
        // Another shape: what was written is taken back.
        c.finish();
        out.setEnd(out.data() + fact_start);
        return false;
    }

    // Whether writeFlatAtomsFact may take the formula of `root` (a non-variable cell): a
    // root that is shown must look flat by its weight (see flatArguments). A cheap test
    // before the pass, which rules out the usual single equation of nested terms
    // (`f(g(a)) = b`) before anything is written and taken back.
    static bool mayBeFlatFact(const TermCell* root, const FactNames::View& view) {
        return skippedCell(entryOf(view, root), root) || root->weight <= 2 + 2 * long{root->arity};
    }

    // The most arguments of an atom written by writeFlatAtomsFact (its room is asked for at
    // once), and the room it asks for per argument whose name is kept in its entry: the
    // argument and a comma (a piece of 16 bytes, or a variable) and its element (its name
    // twice, quoted, after ", ").
    static constexpr std::int32_t kFlatAtomArity = 16;
    static constexpr std::size_t kFlatArgumentRoom = kVariableRoom + 40;

    // The longest name writeFlatAtomsFact takes. The pass cannot hand any of its fact to the
    // output before it is complete (it may take it back), so its names are bounded: with the
    // bounds on elements and arguments, the fact it holds stays a few MB, and a fact of
    // longer names goes to the general walk, which spills it while it is written.
    static constexpr std::size_t kFlatLongestName = 4096;

    // The most elements and skipped cells of a fact written by writeFlatAtomsFact.
    static constexpr std::size_t kFlatFactElements = 32;
    static constexpr std::size_t kFlatFactSkipped = 24;

private:
    // The bit of `t` among 64 for writeFlatAtomsFact's elements: cells lie 80 bytes apart,
    // so that the bits from bit 4 of the address differ for a dozen cells made one after the
    // other (the constants of a file are mostly made so).
    static std::uint64_t elementBit(const TermCell* t) {
        return std::uint64_t{1} << ((reinterpret_cast<std::uintptr_t>(t) >> 4) & 63);
    }

    // Whether `t` is one of the first `count` of `elements`.
    static bool isElement(const TermCell* t, TermCell* const* elements, std::size_t count) {
        for (std::size_t i = 0; i < count; i++) {
            if (elements[i] == t) {
                return true;
            }
        }
        return false;
    }

    // Writes variable number `number` (> 0) as X<number> at `to` (room for kVariableRoom
    // bytes) and returns the end: X1 ... X9, the usual ones, without a conversion call.
    static char* writeVariable(char* to, long number) {
        *to++ = 'X';
        if (number < 10) {
            *to++ = static_cast<char>('0' + number);
            return to;
        }
        return std::to_chars(to, to + 20, number).ptr;
    }

    // Where the printing writes: `to` in the output buffer's room, which ends at `limit`. It
    // is kept in locals while a text is printed and handed back to the buffer at the end, so
    // that a step costs a comparison instead of a call into the buffer.
    struct Cursor {
        OutBuffer* out;
        const char* base;  // start of the buffer's storage (element offsets count from here)
        char* to;
        char* limit;

        explicit Cursor(OutBuffer* buffer)
            : out(buffer), base(nullptr), to(buffer->room(kCursorRoom)), limit(to + kCursorRoom) {
            base = out->data();
        }

        // The room runs out about once per 4 KB written. Marking the refills and the stack
        // growths unlikely lays them out of the way of the printing loops, which then keep
        // more of their values in registers.
        void ensure(std::size_t n) {
            if (static_cast<std::size_t>(limit - to) < n) [[unlikely]] {
                refill(n);
            }
        }

        void refill(std::size_t n) {
            out->setEnd(to);
            std::size_t want = std::max(n, kCursorRoom);
            to = out->room(want);
            limit = to + want;
            base = out->data();
        }

        std::size_t offset() const { return static_cast<std::size_t>(to - base); }

        void finish() { out->setEnd(to); }
    };

    static constexpr std::size_t kCursorRoom = 4096;

    // Size of the gathered output at which the elements of a long fact are spilled to the
    // buffer's sink.
    static constexpr std::size_t kSpillLimit = std::size_t{1} << 20;

    // The entry of the symbol of `t` in `names`, a local copy of m_view. The view holds every
    // symbol of the signature, which gains none while a fact is written, so this is one index.
    static const FactNames::Entry& entryOf(const FactNames::View& names, const TermCell* t) {
        auto code = static_cast<std::size_t>(t->f_code);
        QOV_DCHECK(code < names.count);
        return names.entries[code];
    }

    // Copies an element's text aside (padded for the 16-byte pieces of copyPieces) and returns
    // the copy, valid until the next call.
    const char* keepText(const char* text, std::size_t length) {
        m_kept_text.resize(length + 16);
        std::memcpy(m_kept_text.data(), text, length);
        return m_kept_text.data();
    }

    // Writes the element of the shown, already marked cell `t` (its symbol's entry in `names`,
    // run's copy of m_view, is `name`: the view holds every symbol, so no name is added and the
    // entry stays put while the fact is written), followed by the elements found in its text.
    void writeElement(TermCell* t, const FactNames::Entry& name, const FactNames::View& names) {
        Cursor c(m_out);
        c.ensure(2 * name.length + 16 + 8);
        if (m_printed) {
            *c.to++ = ',';
            *c.to++ = ' ';
        }
        m_printed = true;
        *c.to++ = '"';
        const char* name_text = names.name(name);
        c.to = copyPieces(c.to, name_text, name.length);
        std::memcpy(c.to, "\", \"", 4);
        c.to = copyPieces(c.to + 4, name_text, name.length);
        if (t->arity == 0) {
            *c.to++ = '"';
            c.finish();
            m_found.push_back({0, 0, 0, t});  // for its mark only: a name has no text to copy
            return;
        }
        *c.to++ = '(';
        std::size_t text_start = c.offset() - name.length - 1;
        // The element itself opens its part of the record, followed by the elements found in
        // its text.
        std::size_t first = m_found.size();
        m_found.push_back({text_start, text_start + name.length, text_start + name.length, t});
        if (flatArguments(t)) {
            writeFlatRest(c, t, first, names);
            return;
        }
        printArguments(c, t);
        std::size_t text_end = c.offset();
        completeText(first, text_end);
        c.ensure(1);
        *c.to++ = '"';
        // The found elements are copied out of this element's text, which stays in the buffer
        // until the elements written after it make the buffer reach kSpillLimit. Then the text
        // is kept aside, and the buffer is spilled to its sink whenever it reaches the limit
        // again: the memory a fact needs is bounded by the length of its longest text, not by
        // the length of the fact (which can be quadratic in the nesting depth).
        const char* kept = nullptr;
        for (std::size_t i = first + 1; i < m_found.size(); i++) {
            const Element& e = m_found[i];
            std::size_t name_length = e.name_end - e.start;
            std::size_t text_length = e.end - e.start;
            if (c.offset() >= kSpillLimit && m_out->hasSink()) [[unlikely]] {
                if (kept == nullptr) {
                    kept = keepText(c.base + text_start, text_end - text_start);
                }
                c.finish();
                m_out->spill(0);
                forgetTexts();
                c = Cursor(m_out);
            }
            c.ensure(name_length + text_length + 8 + 16);
            const char* text = kept != nullptr ? kept + (e.start - text_start) : c.base + e.start;
            // The name is copied from the name table, not from the text: the text was
            // stored just now, and a piece read across several stores still on their way
            // waits for all of them to reach the cache.
            c.to = copyElement(
                c.to, names.name(entryOf(names, e.cell)), name_length, text, text_length);
        }
        c.finish();
    }

    // Whether every argument of `t` is a constant or a variable without a binding: the usual
    // atom of a large file (p(a,b), q(X,Y,c)), whose text and elements writeFlatRest writes
    // without the general walk. The standard weight of a bank cell (2, plus 1 for a variable
    // and 2 for a constant argument; any other argument weighs 3 or more) rules out most
    // other cells without reading their arguments, so that nested terms pay one comparison.
    // Both ways write the same bytes, so a cell whose weight is not the standard one (outside
    // a bank) at worst takes the general walk or the loop below.
    static bool flatArguments(const TermCell* t) {
        if (t->weight > 2 + 2 * long{t->arity}) {
            return false;
        }
        TermCell* const* args = t->args;
        for (std::int32_t i = 0; i < t->arity; i++) {
            const TermCell* arg = args[i];
            if (TermIsVar(arg) ? arg->binding != nullptr : arg->arity != 0) {
                return false;
            }
        }
        return true;
    }

    // The rest of writeElement for a cell with flatArguments, whose record is m_found[first]
    // and whose name and bracket are written: its arguments, as printArguments prints them
    // (the constants not yet marked are marked and recorded in m_marked), and then the
    // elements of those constants that are not skipped. A constant's text is its name, so
    // these elements are copied from the name table, not cut out of the text: one pass over
    // the arguments and one over the constants, without the frames and the text offsets of
    // the general walk.
    void writeFlatRest(Cursor& outer,
                       TermCell* t,
                       std::size_t first,
                       const FactNames::View& names) {
        Cursor c = outer;  // in registers, see printArguments
        // The constants this cell marks go to the record of marks, a pointer each, instead of
        // the record of elements: a constant's text is its name, so its element needs no
        // offsets, and the skipped ones are told apart by their entry when the elements are
        // written.
        std::size_t constants_first = m_marked.size();
        TermCell** args = t->args;
        std::int32_t arity = t->arity;
        for (std::int32_t i = 0; i < arity; i++) {
            TermCell* arg = args[i];
            bool comma = i > 0;
            if (TermIsVar(arg)) {
                c.ensure(kVariableRoom);
                *c.to = ',';
                c.to += comma;
                *c.to++ = 'X';
                long number = -arg->f_code;
                if (number < 10) {
                    *c.to++ = static_cast<char>('0' + number);
                } else {
                    c.to = std::to_chars(c.to, c.to + 20, number).ptr;
                }
                continue;
            }
            const FactNames::Entry& name = entryOf(names, arg);
            c.ensure(name.length + 16 + 2);
            *c.to = ',';
            c.to += comma;
            c.to = copyPieces(c.to, names.name(name), name.length);
            if (TermCellQueryProp(arg, TPListedMark)) {
                metMarked(arg);  // by this fact (its element is written), or by someone else
            } else {
                // Recorded for its mark, and as an element unless its symbol is skipped.
                TermCellSetProp(arg, TPListedMark);
                m_marked.push_back(arg);
            }
        }
        c.ensure(2);
        *c.to++ = ')';
        completeText(first, c.offset());
        *c.to++ = '"';
        for (std::size_t i = constants_first; i < m_marked.size(); i++) {
            const FactNames::Entry& name = entryOf(names, m_marked[i]);
            if (name.skipped) {
                continue;
            }
            // The same bound on the gathered output as for the elements cut out of a text;
            // nothing of the output is read here, so nothing is kept aside.
            if (c.offset() >= kSpillLimit && m_out->hasSink()) [[unlikely]] {
                c.finish();
                m_out->spill(0);
                forgetTexts();
                c = Cursor(m_out);
            }
            const char* text = names.name(name);
            c.ensure(2 * name.length + 8 + 16);
            c.to = copyElement(c.to, text, name.length, text, name.length);
        }
        c.finish();
        outer = c;
    }

    // The texts of the shown cells are looked up only when a shown cell is met again in a text
    // (in many facts never), so the index is filled lazily from the record of the fact's
    // elements, m_found: entries before m_indexed are in the index or gone with a spill,
    // except those whose text was still being printed when the index was filled; those go in
    // when their text is complete.

    // The text of element `index` (a cell with arguments) ends at `end`.
    void completeText(std::size_t index, std::size_t end) {
        Element& e = m_found[index];
        e.end = end;
        if (index < m_indexed) {
            m_texts.insert(e.cell, e.start, end);
        }
    }

    // Where the text of `t`, shown before in this fact, is in the output; null when it is not
    // known (shown in an earlier call, not shown, or written out with a spill).
    const TextIndex::Slot* findText(const TermCell* t) {
        for (; m_indexed < m_found.size(); m_indexed++) {
            const Element& e = m_found[m_indexed];
            if (e.end > e.name_end) {  // complete, with an argument list
                m_texts.insert(e.cell, e.start, e.end);
            }
        }
        return m_texts.find(t);
    }

    // Writes the text of `t` (after a comma if `comma`) when it is known; returns whether it
    // did. Kept out of the printing loop, which it would otherwise crowd for the few cells
    // that are met again.
    [[gnu::noinline]] bool copyKnownText(Cursor& c, const TermCell* t, bool comma) {
        const TextIndex::Slot* known = findText(t);
        if (known == nullptr) {
            return false;
        }
        std::size_t length = known->end - known->start;
        c.ensure(length + 16 + 1);
        *c.to = ',';
        c.to += comma;
        c.to = copyText(c.to, c.base + known->start, length);
        return true;
    }

    // Forgets the texts (a new fact, or a spill has written them out).
    void forgetTexts() {
        m_texts.reset();
        m_indexed = m_found.size();
    }

    // Copies `n` bytes in 16-byte pieces and returns the end of the copy. The first piece is
    // copied before any test, so that the usual name or text of up to 16 bytes costs one piece
    // and one test: up to 16 bytes past the end are written (the room asked for holds them;
    // what follows overwrites them) and read: a name copy is padded for it, and a text cut out of
    // the output lies before the room, so the bytes read past it are still in the buffer. Such a
    // text may end less than 16 bytes before `to`, so a piece read can overlap the piece
    // written: memmove, which allows that (its bytes past the text are the only ones that can
    // be overwritten first, and they are not part of the copy).
    static char* copyPieces(char* to, const char* from, std::size_t n) {
        std::memmove(to, from, 16);
        for (std::size_t i = 16; i < n; i += 16) {
            std::memmove(to + i, from + i, 16);
        }
        return to + n;
    }

    // Writes the element `, "name", "text"` at `to`, the name and the text copied in pieces
    // (see copyPieces: the room asked for holds 16 bytes past each), and returns its end.
    static char* copyElement(char* to,
                             const char* name,
                             std::size_t name_length,
                             const char* text,
                             std::size_t text_length) {
        std::memcpy(to, ", \"", 3);
        to = copyPieces(to + 3, name, name_length);
        std::memcpy(to, "\", \"", 4);
        to = copyPieces(to + 4, text, text_length);
        *to++ = '"';
        return to;
    }

    // Copies the text of `n` bytes at `from`, which ends at or before `to`, and returns the end
    // of the copy: a short text in 16-byte pieces (see copyPieces), a longer one with memcpy
    // (the two do not overlap).
    static char* copyText(char* to, const char* from, std::size_t n) {
        if (n <= 32) {
            return copyPieces(to, from, n);
        }
        std::memcpy(to, from, n);
        return to + n;
    }

    // Prints the arguments of `root` (its name and bracket are written) and everything below
    // them, as TermPrint does (bindings followed), marking and recording the occurrences the
    // listing walk reaches. The frame stack is used through locals for the same reason as
    // the cursor, and the cursor is a local copy whose address is never taken: a byte stored
    // through a char pointer may alias any object in memory, so a cursor the compiler must
    // keep in memory is stored and reloaded around every byte written; this one stays in
    // registers (the rare calls that need a cursor in memory get a copy, see copyKnownText).
    void printArguments(Cursor& outer, TermCell* root) {
        if (m_frames.empty()) {
            m_frames.resize(64);
        }
        Cursor c = outer;
        Frame* frames = m_frames.data();
        std::size_t frame_capacity = m_frames.size();
        FactNames::View names = m_view;
        std::size_t depth = 0;
        frames[depth++] = {root->args, kNoElement, 0, root->arity, true};
        while (depth > 0) {
            Frame& frame = frames[depth - 1];
            if (frame.next == frame.arity) {
                c.ensure(1);
                *c.to++ = ')';
                if (frame.element != kNoElement) {
                    completeText(static_cast<std::size_t>(frame.element), c.offset());
                }
                depth--;
                continue;
            }
            bool comma = frame.next > 0;
            TermCell* t = frame.args[frame.next++];
            bool list = frame.list;  // `frame` is not used below: the step may push
            if (TermIsVar(t)) {
                long follow = -1;
                TermCell* bound = TermDeref(t, follow);
                if (TermIsVar(bound)) {
                    c.ensure(kVariableRoom);
                    *c.to = ',';
                    c.to += comma;
                    *c.to++ = 'X';
                    long number = -bound->f_code;
                    if (number < 10) {  // the usual X1 ... X9 without a conversion call
                        *c.to++ = static_cast<char>('0' + number);
                    } else {
                        c.to = std::to_chars(c.to, c.to + 20, number).ptr;
                    }
                    continue;
                }
                // A bound variable prints as its binding; the listing does not go through it.
                t = bound;
                list = false;
            }
            // A non-variable cell: its name, and its argument list opened.
            bool marked = TermCellQueryProp(t, TPListedMark);
            if (marked) {
                // Nothing below a marked cell is listed here, so when it was shown before in
                // this fact its text is copied from there. Such a cell was marked by this fact,
                // so the unmarking need not know that it was met.
                if (t->arity > 0) {
                    Cursor in_memory = c;
                    bool copied = copyKnownText(in_memory, t, comma);
                    c = in_memory;
                    if (copied) {
                        continue;
                    }
                }
                if (list) {
                    metMarked(t);
                }
            }
            bool listed = list && !marked;
            if (listed) {
                TermCellSetProp(t, TPListedMark);
            }
            const FactNames::Entry& name = entryOf(names, t);
            bool shown = listed && !skippedCell(name, t);
            c.ensure(name.length + 16 + 2);
            *c.to = ',';
            c.to += comma;
            std::size_t start = c.offset();
            c.to = copyPieces(c.to, names.name(name), name.length);
            std::size_t name_end = start + name.length;
            long element = kNoElement;
            if (shown) {
                element = static_cast<long>(m_found.size());
                m_found.push_back({start, name_end, name_end, t});
            } else if (listed) {
                m_marked.push_back(t);
            }
            if (t->arity > 0) {
                *c.to++ = '(';
                if (depth == frame_capacity) [[unlikely]] {
                    m_frames.resize(2 * depth);
                    frames = m_frames.data();
                    frame_capacity = m_frames.size();
                }
                frames[depth++] = {t->args, element, 0, t->arity, listed};
            }
        }
        outer = c;
    }

    // The record of the marks set by the last call (the cells of its elements with a text,
    // m_found, and the other cells it marked, m_marked), and of the marked cells it met at places
    // where it lists. TBRecUnMarkTerm on that call's root clears the recorded cells directly, and
    // then walks the graph only from those met cells that are still marked: these were marked by
    // someone else, and every marked cell reachable from the root that the call did not mark is
    // reachable through marked cells from one of them (the call reached every argument of the cells
    // it marked, at a place where it lists, and marks are cleared along the same argument
    // positions; the one argument it passes by, $true, has no arguments, so no other mark is
    // reached through it). The root must be unmarked at the start; else the record is given up and
    // the unmarking walks the graph from the root.
    void startMarks(TermCell* root) {
        m_marked.clear();
        m_met.clear();
        m_marked_root = root;
        m_marked_exact = !TermCellQueryProp(root, TPListedMark);
    }

    // `t`, a non-variable cell at a listing place, is marked already: by this call, or by
    // someone else (that is found out when the marks are cleared).
    void metMarked(TermCell* t) { m_met.push_back(t); }

public:
    /// Work storage of the unmarking walk (one call per fact), kept between calls.
    std::vector<TermCell*>& unmarkStack() { return m_unmark_stack; }

    /// Work storage of the list-syntax walk: its stack of cells and one element's text.
    std::vector<TermCell*>& listStack() { return m_list_stack; }

    std::string& listText() { return m_list_text; }

    /// Forgets the record (a walk that does not keep one is about to set marks).
    void forgetMarks() { m_marked_root = nullptr; }

    /// Clears the marks of the last call if `term` is its root and the record is exact; then
    /// the record is used up. Returns whether it did.
    bool unmarkRecorded(TermCell* term) {
        if (term != m_marked_root || !m_marked_exact) {
            return false;
        }
        for (const Element& e : m_found) {
            TermCellDelProp(e.cell, TPListedMark);
        }
        for (TermCell* t : m_marked) {
            TermCellDelProp(t, TPListedMark);
        }
        for (TermCell* t : m_met) {
            if (TermCellQueryProp(t, TPListedMark)) {
                TBTermDelPropReachable(t, TPListedMark, true, m_unmark_stack);
            }
        }
        m_found.clear();
        forgetTexts();
        m_marked.clear();
        m_met.clear();
        m_marked_root = nullptr;
        return true;
    }

private:
    TermCell* m_marked_root = nullptr;
    bool m_marked_exact = false;
    Record<TermCell*> m_marked;  // cells marked by the last call that are not in m_found: the
                                 // skipped ones, and the constants of atoms of constants
    Record<TermCell*> m_met;     // marked cells met at listing places (repeats kept)

    OutBuffer* m_out = nullptr;
    Signature* m_sig = nullptr;
    FactNames* m_names = nullptr;
    FactNames::View m_view{};          // m_names with every symbol of m_sig in it
    bool m_printed = false;            // an element was written before, so the next needs ", "
    std::vector<TermCell*> m_listing;  // storage of run's stack (its size is the capacity)
    std::vector<Frame> m_frames;    // storage of printArguments' stack (its size is the capacity)
    Record<Element> m_found;        // the fact's elements with a text, in the order written
    std::size_t m_indexed = 0;      // entries of m_found taken into m_texts (see findText)
    TextIndex m_texts;              // where the texts of cells shown in this fact are
    std::vector<char> m_kept_text;  // a long fact's element text, kept aside while it is spilled
    std::vector<TermCell*> m_unmark_stack;
    std::vector<TermCell*> m_list_stack;
    std::string m_list_text;
};

// The plain form of the walk, for list syntax (a list's text is not made of its arguments'
// texts): each shown element's text is printed on its own.
int printWithLists(OutBuffer& out, Signature* sig, TermCell* root, int printed_before) {
    std::vector<TermCell*>& listing = FactWriter::instance().listStack();
    std::string& text = FactWriter::instance().listText();
    int result = printed_before;
    listing.clear();
    listing.push_back(root);
    bool is_root = true;
    while (!listing.empty()) {
        TermCell* t = listing.back();
        listing.pop_back();
        if (!is_root && (TermIsVar(t) || TermCellQueryProp(t, TPListedMark))) {
            continue;
        }
        is_root = false;
        TermCellSetProp(t, TPListedMark);
        if (!skippedCell(sig, t)) {
            if (result) {
                out.append(", ", 2);
            }
            result = 1;
            out.append("\"", 1);
            out.appendCString(SigFindName(sig, t->f_code));
            out.append("\", \"", 4);
            text.clear();
            TermPrintToString(text, t, sig, -1);
            out.append(text.data(), text.size());
            out.append("\"", 1);
        }
        for (long i = t->arity - 1; i >= 0; i--) {
            listing.push_back(t->args[i]);
        }
    }
    return result;
}

}  // namespace

void FactNames::clear() {
    MemBigFree(m_entries, m_count * sizeof(Entry));
    MemBigFree(m_long_names, m_long_bytes);
    m_entries = nullptr;
    m_count = 0;
    m_long_names = nullptr;
    m_long_bytes = 0;
}

namespace {

// The long names lie one after the other, followed by this many bytes, so that a piece of 16
// bytes read from any of them stays in the block (what it reads past the name's end is the
// next name, or zeros at the end, and is written over in the output).
constexpr std::size_t kLongNamesSlack = 16;

// `block` of `old_bytes` (null when 0) grown to `new_bytes`.
void* growBig(void* block, std::size_t old_bytes, std::size_t new_bytes) {
    return block == nullptr ? MemBigAlloc(new_bytes) : MemBigGrow(block, old_bytes, new_bytes);
}

}  // namespace

FactNames::View FactNames::view(const Signature* sig) {
    auto last = static_cast<std::size_t>(std::max(sig->symbol_count, 1L));
    if (last >= m_count) {
        add(sig, static_cast<long>(last));
    }
    return {m_entries, m_count, m_long_names};
}

const FactNames::Entry& FactNames::add(const Signature* sig, long code) {
    auto last =
        std::max(static_cast<std::size_t>(code), static_cast<std::size_t>(sig->symbol_count));
    std::size_t first = std::max(m_count, std::size_t{1});
    // The new symbols' long names are measured first, so that each table grows once. The
    // names added before end at the slack, where the new ones start.
    std::size_t used = m_long_bytes == 0 ? 0 : m_long_bytes - kLongNamesSlack;
    std::size_t long_bytes = used;
    for (std::size_t index = first; index <= last; index++) {
        std::size_t length = sig->symbols[index].name_length;
        if (length > kInlineName) {
            long_bytes += length;
        }
    }
    if (long_bytes != used) {
        long_bytes += kLongNamesSlack;
    } else {
        long_bytes = m_long_bytes;
    }
    m_entries = static_cast<Entry*>(
        growBig(m_entries, m_count * sizeof(Entry), (last + 1) * sizeof(Entry)));
    if (m_count == 0) {
        m_entries[0] = Entry{{}, false, 0};
    }
    m_count = last + 1;
    if (long_bytes != m_long_bytes) {
        m_long_names = static_cast<char*>(growBig(m_long_names, m_long_bytes, long_bytes));
        std::memset(m_long_names + long_bytes - kLongNamesSlack, 0, kLongNamesSlack);
    }
    std::size_t offset = used;
    m_long_bytes = long_bytes;
    // The names lie in blocks of their own, in no order the hardware foresees: each is asked
    // for a few symbols before it is copied.
    // The symbol array and the quantifier codes are read into locals once: the stores into
    // the entries could alias them, and the compiler would reload them for every symbol.
    constexpr std::size_t kNameAhead = 32;
    const FuncCell* symbols = sig->symbols;
    auto qex = static_cast<std::size_t>(sig->qex_code);
    auto qall = static_cast<std::size_t>(sig->qall_code);
    for (std::size_t index = first; index <= last; index++) {
        if (index + kNameAhead <= last) {
            __builtin_prefetch(symbols[index + kNameAhead].name);
        }
        const FuncCell& symbol = symbols[index];
        std::size_t length = symbol.name_length;  // the signature measured the name once
        // As skippedSymbol, from the record read here.
        bool skipped = index == 1 || index == qex || index == qall ||
                       (symbol.properties & SymFOFOperator) == SymFOFOperator;
        Entry& entry = m_entries[index];
        entry = Entry{{}, skipped, static_cast<std::uint32_t>(length)};
        if (length <= kInlineName) {
            CopyShortBytes(entry.inline_name, symbol.name, length);
        } else {
            auto at = static_cast<std::uint64_t>(offset);
            std::memcpy(entry.inline_name, &at, sizeof at);
            CopyShortBytes(m_long_names + offset, symbol.name, length);
            offset += length;
        }
    }
    return m_entries[static_cast<std::size_t>(code)];
}

int TBPrintTermCompact1(
    OutBuffer& out, TermBank* bank, TermCell* term, int printed_before, FactNames* names) {
    if (TermIsVar(term)) {
        return printed_before != 0 ? 1 : 0;  // a variable is never an element
    }
    if (SigSupportLists != 0 && TermPrintLists != 0) {
        FactWriter::instance().forgetMarks();
        return printWithLists(out, bank->sig, term, printed_before);
    }
    // Without the caller's copies, copies for this call only: the signature may be another
    // one than in the last call, at the same address.
    static FactNames call_names;
    if (names == nullptr) {
        call_names.clear();
        names = &call_names;
    }
    return FactWriter::instance().run(out, bank->sig, term, printed_before, names);
}

int TBPrintTermCompact1(FILE* out, TermBank* bank, TermCell* term, int printed_before) {
    static OutBuffer buffer;
    int result = TBPrintTermCompact1(buffer, bank, term, printed_before);
    buffer.writeTo(out);
    return result;
}

void TBRecUnMarkTerm(TermCell* term) {
    // Only marked cells lead to marked cells (every mark was set on a cell reached through
    // marked parents), so the walk stops at unmarked cells; it visits each marked cell once
    // instead of every path through the shared graph.
    FactWriter& writer = FactWriter::instance();
    if (!writer.unmarkRecorded(term)) {
        TBTermDelPropReachable(term, TPListedMark, true, writer.unmarkStack());
    }
}

namespace {

// The cells a statement made are carved one after the other while it is read, its top cell
// last, so that they lie between the previous statement's top cell and its own (the cells it
// shares with earlier statements lie elsewhere). A statement of many cells is fetched as
// that whole range before its fact is written: its walk would otherwise wait for one cell
// after the other, each reached through the last. The range is only taken when it is as
// long as a statement of several atoms (from 1 KB) and short enough to be one statement's
// (up to 4 KB); else only the top cell is fetched: for a small statement, whose top cell
// leads to its few other cells at once, the longer loop measured slower. Always inline: as a
// function of its own, the compiler finds that it has no effect and drops its calls.
[[gnu::always_inline]] inline void prefetchStatementCells(const TermCell* last_top,
                                                          const TermCell* top) {
    constexpr std::uintptr_t kLine = 64;
    constexpr std::uintptr_t kFewestBytes = 1024;
    constexpr std::uintptr_t kMostBytes = 4096;
    auto from = reinterpret_cast<std::uintptr_t>(last_top);
    auto to = reinterpret_cast<std::uintptr_t>(top);
    if (to > from && to - from >= kFewestBytes && to - from <= kMostBytes) {
        // Four lines a step: the range is at least 16 lines long.
        std::uintptr_t at = to;
        for (; at > from + 3 * kLine; at -= 4 * kLine) {
            __builtin_prefetch(reinterpret_cast<const void*>(at));
            __builtin_prefetch(reinterpret_cast<const void*>(at - kLine));
            __builtin_prefetch(reinterpret_cast<const void*>(at - 2 * kLine));
            __builtin_prefetch(reinterpret_cast<const void*>(at - 3 * kLine));
        }
        for (; at > from; at -= kLine) {
            __builtin_prefetch(reinterpret_cast<const void*>(at));
        }
    } else {
        __builtin_prefetch(top);
    }
}

// Writes "terms(" `name` ",[" with one request for room.
void writeFactHead(OutBuffer& facts, const char* name, std::size_t length) {
    facts.setEnd(copyFactHead(facts.room(length + kFactHeadRoom), name, length));
}

}  // namespace

void TBPrintFormulaSetFacts(OutBuffer& facts,
                            TermBank* bank,
                            FormulaSet* set,
                            FactNames& names,
                            std::size_t block,
                            FILE* out) {
    FactWriter& writer = FactWriter::instance();
    // The list syntax lists cells of its own: its facts all take the general walk. The view
    // holds every symbol, and the signature gains none while the facts are written.
    long eqn_code = bank->sig->eqn_code;
    bool single_atoms = (SigSupportLists == 0 || TermPrintLists == 0) && eqn_code > 0;
    const FactNames::View view = names.view(bank->sig);
    long qall_code = bank->sig->qall_code;
    long qex_code = bank->sig->qex_code;
    for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
        // The next formula's name record and top cell are fetched while this fact is
        // written: they lie anywhere in the memory filled while the file was read, and
        // waiting for them would start each fact. So is the record of the formula after it,
        // whose fields the next step reads for the same purpose.
        if (WFormula* next = f->succ; next != set->anchor) {
            __builtin_prefetch(next->info);
            prefetchStatementCells(f->tformula, next->tformula);
            WFormula* after = next->succ;
            __builtin_prefetch(&after->info);
            __builtin_prefetch(&after->tformula);
        }
        // The reader measured the name when it stored it.
        const char* name = "";
        std::size_t length = 0;
        if (f->info != nullptr && f->info->name != nullptr) {
            name = f->info->name;
            length = f->info->name_length;
        }
        // A single atom, and connectives over atoms of constants, are written whole and leave
        // no mark to clear; any other fact is listed by the general walk between its head and
        // its tail. A formula under a quantifier does not try the second way: its atoms are
        // seldom flat, and finding that out would cost a walk down to the first of them; nor
        // does a single literal told nested by its weight.
        TermCell* root = f->tformula;
        if (!single_atoms ||
            (!writer.writeSingleAtomFact(facts, name, length, root, view, eqn_code) &&
             (root->f_code == qall_code || root->f_code == qex_code || TermIsVar(root) ||
              !FactWriter::mayBeFlatFact(root, view) ||
              !writer.writeFlatAtomsFact(facts, name, length, root, view)))) {
            writeFactHead(facts, name, length);
            TBPrintTermCompact1(facts, bank, f->tformula, 0, &names);
            // TBRecUnMarkTerm, with the record of the fact just written in the usual case.
            // (Writing the fact through the writer directly as well, without
            // TBPrintTermCompact1's checks, was measured: fewer instructions on files of small
            // facts, more on files of large ones, where the writer's code is laid out worse
            // when it has two callers.)
            if (!writer.unmarkRecorded(f->tformula)) {
                TBRecUnMarkTerm(f->tformula);
            }
            facts.append(kFactTail, kFactTailLength);
        }
        if (facts.size() >= block) {
            facts.writeTo(out);
        }
    }
    facts.writeTo(out);
}

}  // namespace termtool::clauses
