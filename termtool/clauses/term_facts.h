// The term tool's output of shared terms: one terms(Name,[...]) fact per formula, listing each
// distinct non-variable subterm once (pre-order over the shared graph, marked with 0x80). Both
// walks use explicit stacks, so the nesting depth of the input is bounded only by memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace termtool::lib {
struct TermCell;
struct TermBank;
struct Signature;
class OutBuffer;
}  // namespace termtool::lib

namespace termtool::clauses {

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
/// and kept padded to 16-byte pieces, so that writing it is a copy of a known length. The
/// copies stay right while the signature only gains symbols; use one FactNames with one
/// signature, and not past the signature's life (the term tool makes one for the facts it
/// writes after each file).
class FactNames {
public:
    /// One name: `length` bytes at `offset` of the copies, readable in 16-byte pieces.
    struct Entry {
        std::uint32_t generation;  ///< valid when equal to the FactNames' generation
        std::uint32_t length;
        std::size_t offset;
    };

    /// Forgets every name (the entries are not touched: they just stop being valid).
    void clear();

    /// The entry of symbol `code` of `sig`, copied on first use.
    const Entry& find(const termtool::lib::Signature* sig, long code) {
        if (static_cast<std::size_t>(code) < m_entries.size()) {
            const Entry& e = m_entries[static_cast<std::size_t>(code)];
            if (e.generation == m_generation) {
                return e;
            }
        }
        return add(sig, code);
    }

    /// Start of the copies; `Entry::offset` counts from here. Valid until the next `find`.
    const char* text() const { return m_text.data(); }

private:
    const Entry& add(const termtool::lib::Signature* sig, long code);

    std::uint32_t m_generation = 1;  ///< entries of other generations are forgotten
    std::vector<Entry> m_entries;    ///< indexed by symbol code
    std::vector<char> m_text;        ///< the copies, each padded to a multiple of 16 bytes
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

}  // namespace termtool::clauses
