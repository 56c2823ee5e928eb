// Block-buffered reading and writing of the compact text format over POSIX file descriptors.
#include "checker/base/qov_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "checker/base/exit_handler.h"
#include "checker/base/int_containers.h"

namespace checker::base {

// Writes and reads the symbol format through one block buffer per stream, opened by Init and
// closed by Done. The writer collects bytes and writes them out when the buffer fills or the
// stream closes. The reader keeps a current byte ready from Init on, and its methods build
// symbols, numbers, sets and functions from it. The current symbol of the module-level reader
// lives in the two variables below, which must be defined before the reader that binds to them.
char gSymbolKind = 0;
int32_t gSymbolNr = 0;
// Constant-initialised: usable from any module's initialisation, whatever the link order.
constinit QovInStream InFile(gSymbolKind, gSymbolNr);
constinit QovOutStream OutFile;

// ---------------------------------------------------------------------------------------------
// QovStream

QovStream::~QovStream() {
    CloseFile();
}

void QovStream::StreamError(int code) {
    RunError(2000 + code);
}

void QovStream::EnsureBuffer() {
    // Allocated at the first opening, not in the constructor, which lets the module-level streams
    // be constant-initialised.
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(kQovBufferSize);
}

void QovStream::CloseFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_pos = 0;
    // Forgets pending bytes, so a writer must flush before it calls this.
    m_count = 0;
}

// ---------------------------------------------------------------------------------------------
// QovOutStream

QovOutStream::QovOutStream(const std::string& name) {
    Init(name);
}

QovOutStream::~QovOutStream() {
    // A stream still open here (the module-level writer at process exit) is flushed without
    // raising: a run-time error inside the exit path could not end the process cleanly.
    if (m_fd < 0)
        return;
    const char* p = m_buffer.get();
    size_t left = static_cast<size_t>(m_count);
    while (left > 0) {
        ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && InterruptedCall(errno))
            continue;
        // Gives up on an error or when nothing is written; the remaining bytes are dropped.
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    CloseFile();
}

void QovOutStream::Init(const std::string& name) {
    Done();
    EnsureBuffer();
    // Set after Done, because a failed flush of the previous file is reported under the old name.
    m_name = name;
    int fd;
    do {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && InterruptedCall(errno));
    if (fd < 0)
        IoFailure(errno, name, true);
    m_fd = fd;
    m_pos = 0;
    m_count = 0;
}

void QovOutStream::Done() {
    if (m_fd < 0)
        return;
    if (m_count > 0)
        FlushBuffer();
    CloseFile();
}

void QovOutStream::DoneAndErase() {
    if (m_fd < 0)
        return;
    // Resets the byte count along with the descriptor, so neither Done nor the destructor writes
    // the discarded bytes later.
    CloseFile();
    ::unlink(m_name.c_str());
}

void QovOutStream::FlushBuffer() {
    CheckUserBreak();
    const char* p = m_buffer.get();
    size_t left = static_cast<size_t>(m_count);
    while (left > 0) {
        ssize_t n = ::write(m_fd, p, left);
        if (n < 0) {
            if (InterruptedCall(errno))
                continue;
            IoFailure(errno, m_name, true);
        }
        // A write may take fewer bytes than offered: if 60 of 100 are taken, the next round offers
        // the other 40.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Leaves room for at least one byte, which PutChar relies on as it stores before it checks for
    // a full buffer.
    m_count = 0;
}

void QovOutStream::PutInt(int64_t n) {
    InternalAssert(kNegativeNumberAssert, n >= 0);
    // Digits are produced lowest first and sent backwards: 407 is stored as 7, 0, 4 and written as
    // "407 ". The largest 64-bit signed value has 19 digits, so 20 places suffice.
    char digits[20];
    int len = 0;
    auto v = static_cast<uint64_t>(n);
    do {
        digits[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (len > 0)
        PutChar(digits[--len]);
    PutChar(' ');
}

void QovOutStream::PutSymbol(char kind, int32_t nr) {
    PutChar(kind);
    // ReadSymbol expects a number after the same range of kinds, so both tests must change
    // together. For other kinds nr is ignored.
    if (kind >= 'A' && kind <= 'Z')
        PutInt(nr);
}

void QovOutStream::PutPos(Position pos) {
    PutInt(pos.Line);
    PutInt(pos.Col);
}

void QovOutStream::PutCharPos(char c, Position pos) {
    PutChar(c);
    PutPos(pos);
}

void QovOutStream::PutSymbolPos(char kind, int32_t nr, Position pos) {
    PutSymbol(kind, nr);
    PutPos(pos);
}

// Text meant for ReadLineText must not contain a line end or the end mark, since either would cut
// it short.
void QovOutStream::PutString(std::string_view s) {
    for (char c : s)
        PutChar(c);
}

// The set {3, 5} is written as "X3 X5 ;".
void QovOutStream::PutNatSet(const NatSet& set) {
    for (int32_t i = 0; i < set.count; ++i)
        PutSymbol('X', set.items[i].x);
    PutChar(';');
}

// A function taking 3 to 7 is written as "X3 Y7 ;".
void QovOutStream::PutNatFunc(const NatFunc& func) {
    for (int32_t i = 0; i < func.count; ++i) {
        PutSymbol('X', func.items[i].x);
        PutSymbol('Y', func.items[i].y);
    }
    PutChar(';');
}

// ---------------------------------------------------------------------------------------------
// QovInStream

QovInStream::QovInStream() : Kind(m_ownKind), Nr(m_ownNr) {}

QovInStream::QovInStream(const std::string& name) : QovInStream() {
    Init(name);
}

QovInStream::~QovInStream() {
    Done();
}

void QovInStream::Init(const std::string& name) {
    Done();
    EnsureBuffer();
    m_name = name;
    int fd;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && InterruptedCall(errno));
    if (fd < 0)
        IoFailure(errno, name, false);
    m_fd = fd;
    // Makes the current byte valid at once. Kind and Nr keep their old values until the first
    // ReadSymbol.
    Refill();
}

void QovInStream::Done() {
    CloseFile();
}

void QovInStream::Refill() {
    CheckUserBreak();
    m_pos = 0;
    ssize_t n;
    do {
        n = ::read(m_fd, m_buffer.get(), kQovBufferSize);
    } while (n < 0 && InterruptedCall(errno));
    if (n < 0)
        IoFailure(errno, m_name, false);
    if (n == 0) {
        // The end mark stands as a block of one byte. Advancing past it refills again and, while
        // there is no more data, yields the mark again, so reading at the end stays within the
        // buffer.
        m_buffer[0] = kQovEndMark;
        m_count = 1;
    } else {
        m_count = static_cast<int32_t>(n);
    }
}

char QovInStream::SkipLineEnds() {
    char c = Cur();
    while (c == '\n' || c == '\r') {
        Advance();
        c = Cur();
    }
    if (c == kQovEndMark)
        InternalError(kReadPastEndError);
    return c;
}

// Blanks are not skipped here; ReadNumber has consumed the one after a number. From "X12 ;" the
// first call gives kind X with number 12, the second kind ";" with Nr still 12.
void QovInStream::ReadSymbol() {
    char c = SkipLineEnds();
    Kind = c;
    Advance();
    if (c >= 'A' && c <= 'Z')
        ReadNumber(Nr);
}

void QovInStream::ReadNumber(int32_t& n) {
    char c = Cur();
    while (c == ' ' || c == '\n' || c == '\r') {
        Advance();
        c = Cur();
    }
    if (c == kQovEndMark)
        InternalError(kReadPastEndError);
    int64_t v = 0;
    while (c >= '0' && c <= '9') {
        v = v * 10 + (c - '0');
        // Checked after each digit, so v is at most 2147483647 before the next step and the 64-bit
        // product cannot overflow.
        InternalAssert(2202, v <= INT32_MAX);
        Advance();
        c = Cur();
    }
    if (c == ' ')
        Advance();
    n = static_cast<int32_t>(v);
}

void QovInStream::ReadBool(bool& b) {
    ReadSymbol();
    b = Kind == '+';
}

void QovInStream::ReadPos(Position& pos) {
    ReadNumber(pos.Line);
    ReadNumber(pos.Col);
    CurPos = pos;
}

// Empty lines are passed over, not returned as empty text. The line end after the text stays
// unread, and the next symbol or line skips it.
void QovInStream::ReadLineText(std::string& s) {
    char c = SkipLineEnds();
    s.clear();
    while (c != '\n' && c != '\r' && c != kQovEndMark) {
        // Take the run of ordinary bytes up to the end of the buffer in one append.
        int32_t start = m_pos;
        int32_t end = start;
        while (end < m_count) {
            char d = m_buffer[end];
            if (d == '\n' || d == '\r' || d == kQovEndMark)
                break;
            ++end;
        }
        s.append(m_buffer.get() + start, static_cast<size_t>(end - start));
        // Stepping to the last byte taken lets Advance do the refill when the run reached the end
        // of the block. The run has at least one byte, so end - 1 is not before start.
        m_pos = end - 1;
        Advance();
        c = Cur();
    }
}

std::unique_ptr<NatSet> QovInStream::ReadNatSet() {
    auto set = std::make_unique<NatSet>(8, 8);
    ReadSymbol();
    // The kinds of the elements are not checked; input that ends before ";" raises internal error
    // 2200.
    while (Kind != ';') {
        set->InsertElem(Nr);
        ReadSymbol();
    }
    return set;
}

std::unique_ptr<NatFunc> QovInStream::ReadNatFunc() {
    ReadSymbol();
    auto func = std::make_unique<NatFunc>(8, 8);
    while (Kind != ';') {
        // Saved because the next ReadSymbol overwrites Nr with the value.
        int32_t argument = Nr;
        ReadSymbol();
        func->Assign(argument, Nr);
        ReadSymbol();
    }
    // Goes one symbol further than ReadNatSet, so the caller already has the symbol after ";" and
    // must not read it again.
    ReadSymbol();
    return func;
}

}  // namespace checker::base
