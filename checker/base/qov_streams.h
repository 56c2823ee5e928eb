// The compact text format of the checker's intermediate files: a kind character per symbol,
// upper-case kinds followed by a decimal number and a blank, plain numbers, booleans, positions
// and lines. Both directions move single characters through one 16,384-byte block buffer, so
// there is one system call per block, never one per character.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checker/base/errors.h"

namespace checker::base {

class NatSet;
class NatFunc;

/// Size of the block buffer of every stream.
inline constexpr int32_t kQovBufferSize = 16384;
/// The end mark: what the reader sees at (and after) the end of the data.
inline constexpr char kQovEndMark = 26;

/// Assertion failed by QovOutStream::PutInt for a negative number, which no reader could read
/// back (the format has no sign).
inline constexpr int kNegativeNumberAssert = 2201;
/// Internal error of a reader that meets the end mark where a symbol, number or line must be.
inline constexpr int kReadPastEndError = 2200;

/// The file and the block buffer shared by both directions. A stream is closed until Init
/// opens it; Done closes it, and Init may open it again (the module-level streams are reused).
class QovStream {
public:
    QovStream(const QovStream&) = delete;
    QovStream& operator=(const QovStream&) = delete;
    /// Closes the file if it is still open (without writing anything pending).
    virtual ~QovStream();

    /// Ends the run with run-time error 2000 + code.
    [[noreturn]] virtual void StreamError(int code);

    /// True between Init and Done.
    bool IsOpen() const { return m_fd >= 0; }

    /// The name the stream was opened with.
    const std::string& FileName() const { return m_name; }

protected:
    constexpr QovStream() = default;
    /// Allocates the buffer once; later openings reuse it.
    void EnsureBuffer();
    /// Closes the file descriptor; the buffer stays for a later Init.
    void CloseFile();

    int m_fd = -1;
    std::unique_ptr<char[]> m_buffer;
    int32_t m_pos = 0;    ///< next byte of the buffer to read (reader)
    int32_t m_count = 0;  ///< valid bytes in the buffer
    std::string m_name;
};

/// Writer of the compact text format.
class QovOutStream : public QovStream {
public:
    /// A closed stream; Init opens it.
    constexpr QovOutStream() = default;
    /// Init: creates the file (existing content is lost); a failure ends the run with the I/O
    /// run-time error of the system's error.
    explicit QovOutStream(const std::string& name);
    /// Writes the buffered bytes and closes the file, as Done does, but a failed write is not
    /// raised from here (use Done to have it reported).
    ~QovOutStream() override;

    /// Creates the file; a stream still open is first closed as Done closes it.
    void Init(const std::string& name);
    /// Writes the buffered bytes and closes the file; nothing when closed.
    void Done();
    /// Closes the stream without writing what is buffered, and erases its file.
    void DoneAndErase();

    /// Stores one character; when the buffer holds 16,384 bytes, they are written as one block.
    /// Only while open.
    void PutChar(char c) {
        m_buffer[m_count++] = c;
        if (m_count == kQovBufferSize)
            FlushBuffer();
    }

    /// A line feed.
    void NewLine() { PutChar('\n'); }

    /// "+" for true, "-" for false.
    void PutBool(bool b) { PutChar(b ? '+' : '-'); }

    /// The decimal digits of n and one blank. A negative n fails assertion 2201.
    void PutInt(int64_t n);
    /// The kind character; for 'A' to 'Z' followed by nr as PutInt writes it.
    void PutSymbol(char kind, int32_t nr);
    /// Line, then column, each as PutInt writes it.
    void PutPos(Position pos);
    /// The character, then the position.
    void PutCharPos(char c, Position pos);
    /// PutSymbol, then the position.
    void PutSymbolPos(char kind, int32_t nr, Position pos);
    /// The characters as they stand.
    void PutString(std::string_view s);
    /// One "X" symbol per element in the set's order, then ";".
    void PutNatSet(const NatSet& set);
    /// For every pair an "X" symbol with the argument and a "Y" symbol with the value, then ";".
    void PutNatFunc(const NatFunc& func);

protected:
    /// Writes the buffered bytes (a write failure ends the run with I/O error 101) and empties
    /// the buffer.
    void FlushBuffer();
};

/// Reader of the compact text format, one symbol ahead. Its current symbol is Kind and Nr; the
/// module-level reader keeps them in gSymbolKind and gSymbolNr, which others may set too.
class QovInStream : public QovStream {
public:
    /// A closed stream with its own current symbol.
    QovInStream();

    /// A closed stream whose current symbol lives in the given variables (the module-level
    /// reader uses gSymbolKind and gSymbolNr); they must outlive the stream.
    constexpr QovInStream(char& kindSlot, int32_t& nrSlot) : Kind(kindSlot), Nr(nrSlot) {}

    /// Init: opens the file read-only and fills the buffer; a failure ends the run with the I/O
    /// run-time error of the system's error.
    explicit QovInStream(const std::string& name);
    /// Done: closes the file.
    ~QovInStream() override;

    /// Opens the file and fills the buffer; a stream still open is closed first.
    void Init(const std::string& name);
    /// Closes the file; nothing when closed.
    void Done();

    /// The current symbol: its kind character and, for 'A' to 'Z', its number.
    char& Kind;
    int32_t& Nr;

    /// Skips line ends; the next character becomes Kind; for 'A' to 'Z' the following number
    /// becomes Nr. At the end mark: internal error 2200.
    void ReadSymbol();
    /// Skips blanks and line ends, reads a run of digits as a non-negative number (no digits: 0)
    /// and consumes one blank after it. At the end mark: internal error 2200. A number beyond
    /// the 32-bit range fails assertion 2202.
    void ReadNumber(int32_t& n);
    /// ReadSymbol; true when the kind is "+".
    void ReadBool(bool& b);
    /// Two numbers, line then column; the position also becomes CurPos.
    void ReadPos(Position& pos);
    /// Skips line ends, then takes every character up to the next line end (or the end mark).
    /// At the end mark before the line: internal error 2200.
    void ReadLineText(std::string& s);
    /// A new set (capacity 8, growth 8): reads symbols and inserts their numbers until the kind
    /// ";", which stays the current symbol.
    std::unique_ptr<NatSet> ReadNatSet();
    /// Reads a symbol, then a new function (capacity 8, growth 8): pairs of symbols (argument,
    /// value) until the kind ";", then reads the symbol after the ";".
    std::unique_ptr<NatFunc> ReadNatFunc();

private:
    /// The current byte; the end mark at the end of the data.
    char Cur() const { return m_buffer[m_pos]; }

    /// Moves past the current byte, refilling the buffer after its last valid byte.
    void Advance() {
        if (++m_pos >= m_count)
            Refill();
    }

    /// Reads the next block; when nothing could be read, the buffer holds the end mark alone.
    void Refill();

    /// Skips line ends and gives the byte after them; at the end mark: internal error 2200.
    char SkipLineEnds();

    char m_ownKind = 0;
    int32_t m_ownNr = 0;
};

/// The kind character of the module-level reader's current symbol.
extern char gSymbolKind;
/// The number of the module-level reader's current symbol.
extern int32_t gSymbolNr;
/// The one reader that serves the passes (the parse file, the references file).
extern QovInStream InFile;
/// The one writer that serves the Parser pass (the parse file, then the references file).
extern QovOutStream OutFile;

}  // namespace checker::base
