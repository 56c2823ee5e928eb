// The term tool's output of shared terms: one terms(Name,[...]) fact per formula, listing each
// distinct non-variable subterm once (pre-order over the shared graph, marked with 0x80). Both
// walks use explicit stacks, so the nesting depth of the input is bounded only by memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "termtool/lib/memory.h"

namespace termtool::lib {
struct TermCell;
struct TermBank;
struct Signature;
class OutBuffer;
}  // namespace termtool::lib

namespace termtool::clauses {

struct FormulaSet;

/// Term property that marks the cells already listed in the current fact.
constexpr uint32_t TPListedMark = 0x80;

/// Writes the list elements of one fact for `term` and its not yet marked subterms;
/// `printed_before` says whether an element was already written (it decides the ", "
/// separator). Returns 1 if an element was written by this call or before it, else 0.
int TBPrintTermCompact1(FILE* out,
                        termtool::lib::TermBank* bank,
                        termtool::lib::TermCell* term,
                        int printed_before);

/// Copies of the symbol names of one signature for the fact writer: each name measured once
/// and kept readable in 16-byte pieces, so that writing it is a copy of a known length. A
/// name of at most 11 bytes is kept in its entry, so that writing a symbol reads one record
/// of 16 bytes (four to a cache line, and a table of a few thousand symbols takes few pages).
/// The table holds every symbol of the signature from the first `find` on (a dense array
/// indexed by code: looking a symbol up is one index); symbols the signature gains later are
/// added when first asked for. Use one FactNames with one signature, and not past the
/// signature's life (the term tool makes one for the facts it writes after each file).
class FactNames {
public:
    /// Names up to this length are kept in the entry itself.
    static constexpr std::size_t kInlineName = 11;

    /// One symbol: its name of `length` bytes (see `name`), and whether its cells are left out
    /// of the list whatever their arguments ($true, the quantifiers and the connectives), so
    /// that the writer need not look at the symbol in the signature again. A piece of 16 bytes
    /// read from a short name ends with the entry.
    struct alignas(16) Entry {
        /// A short name, padded with zeros; for a longer one, its first 8 bytes hold where the
        /// name's copy starts in the copies (see `offset`).
        char inline_name[kInlineName];
        bool skipped;
        std::uint32_t length;

        std::size_t offset() const {
            std::uint64_t at;
            std::memcpy(&at, inline_name, sizeof at);
            return static_cast<std::size_t>(at);
        }
    };

    static_assert(sizeof(Entry) == 16);

    FactNames() = default;
    FactNames(const FactNames&) = delete;
    FactNames& operator=(const FactNames&) = delete;

    ~FactNames() { clear(); }

    /// Forgets every name.
    void clear();

    /// The entry of symbol `code` (> 0) of `sig`.
    const Entry& find(const termtool::lib::Signature* sig, long code) {
        if (static_cast<std::size_t>(code) < m_count) {
            return m_entries[static_cast<std::size_t>(code)];
        }
        return add(sig, code);
    }

    /// The name of `entry`, readable in 16-byte pieces up to the next multiple of 16 past its
    /// length (past a long name lie the next one's bytes or zeros). Valid until the next
    /// `find`.
    const char* name(const Entry& entry) const {
        return entry.length <= kInlineName ? entry.inline_name : m_long_names + entry.offset();
    }

    /// The table as it stands, for a writer's inner loop to keep in locals (stores of output
    /// text do not make the compiler reload it): valid until the next `find` that adds.
    struct View {
        const Entry* entries;
        std::size_t count;  ///< entries[code] is valid for code < count
        const char* long_names;

        /// As FactNames::name.
        const char* name(const Entry& entry) const {
            return entry.length <= kInlineName ? entry.inline_name : long_names + entry.offset();
        }
    };

    /// The table with every symbol of `sig` in it.
    View view(const termtool::lib::Signature* sig);

private:
    /// Adds the entries of every symbol up to `code` and up to the signature's last one.
    const Entry& add(const termtool::lib::Signature* sig, long code);

    // Both tables are blocks of MemBigAlloc, grown once per `add` to the exact size the new
    // symbols need: a large table lies in huge pages, so filling it takes few page faults,
    // and it is never copied on the way to its size.
    Entry* m_entries = nullptr;    ///< indexed by symbol code (entry 0 unused)
    std::size_t m_count = 0;       ///< entries in use (and allocated)
    char* m_long_names = nullptr;  ///< the names longer than kInlineName, one after the
                                   ///< other, and 16 bytes of zeros after the last
    std::size_t m_long_bytes = 0;  ///< bytes of m_long_names in use (and allocated)
};

/// As above, gathering the elements in `out` (the caller writes the buffer to its stream).
/// With `names`, symbol names are taken from (and added to) those copies; without, from
/// copies made for this call only.
int TBPrintTermCompact1(termtool::lib::OutBuffer& out,
                        termtool::lib::TermBank* bank,
                        termtool::lib::TermCell* term,
                        int printed_before,
                        FactNames* names = nullptr);

/// Clears the 0x80 mark on every non-variable cell reachable from `term`.
void TBRecUnMarkTerm(termtool::lib::TermCell* term);

/// Writes one `terms(Name,[...]).` fact for every formula of `set`, in order, into `facts`
/// (symbol names from `names`), and hands the gathered text to `out` whenever it holds at
/// least `block` bytes after a fact, and at the end: the term tool's output after a file.
void TBPrintFormulaSetFacts(termtool::lib::OutBuffer& facts,
                            termtool::lib::TermBank* bank,
                            FormulaSet* set,
                            FactNames& names,
                            std::size_t block,
                            FILE* out);

}  // namespace termtool::clauses
