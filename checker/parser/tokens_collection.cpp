// Reading and writing the dictionary file and building its first-character index.
#include "checker/parser/tokens_collection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "checker/base/compare.h"
#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"

namespace checker::parser {

// Loads a dictionary file into token entries, writes it back, and derives lookup tables from the
// sorted order. The constructor reads the whole file, splits it into views over that text, and
// inserts each line's kind, number and text. An insertion only marks the derived tables stale;
// BuildFirstIndex rebuilds them at the end of loading, or later when an accessor finds the flag
// set. I/O and number failures end the run instead of returning an error.
std::string ReadTextFile(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && base::InterruptedCall(errno));
    if (fd < 0)
        base::IoFailure(errno, path, false);
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (base::InterruptedCall(errno))
                continue;
            // Saved before close, which may overwrite errno.
            const int err = errno;
            ::close(fd);
            base::IoFailure(err, path, false);
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

int32_t ReadNumberField(std::string_view line, size_t& pos) {
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    int32_t value = 0;
    // from_chars takes no leading blanks or plus sign, hence the loop above; it also reports a
    // value outside 32 bits through ec.
    auto [end, ec] = std::from_chars(line.data() + pos, line.data() + line.size(), value);
    if (ec != std::errc())
        base::RunError(kInvalidNumericFormat);
    pos = static_cast<size_t>(end - line.data());
    return value;
}

void WriteTextFileOrFail(const std::string& path, std::string_view text) {
    std::FILE* f;
    do {
        f = std::fopen(path.c_str(), "wb");
    } while (f == nullptr && base::InterruptedCall(errno));
    if (f == nullptr)
        base::IoFailure(errno, path, true);
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int err = errno;
    // Buffered bytes may reach the disk only at fclose, so its result counts as well. It stands
    // first in the condition so that the file is closed even after a short write.
    if (std::fclose(f) != 0 || !ok)
        base::IoFailure(ok ? errno : err, path, true);
}

std::vector<std::string_view> SplitTextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        size_t cut = end;
        // Only a CR directly before a LF is dropped; on a last line without LF it stays part of
        // the text.
        if (nl != std::string_view::npos && cut > start && text[cut - 1] == '\r')
            --cut;
        lines.push_back(text.substr(start, cut - start));
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

TokensCollection::TokensCollection() : base::MSortedStrList(0) {
    m_first.fill(-1);
}

TokensCollection::TokensCollection(const std::string& name) : TokensCollection() {
    const std::string path = name + ".dct";
    const std::string text = ReadTextFile(path);
    for (std::string_view line : SplitTextLines(text)) {
        if (line.empty())
            continue;
        const auto kind = static_cast<TokenKind>(static_cast<unsigned char>(line[0]));
        size_t pos = 1;
        const int32_t nr = ReadNumberField(line, pos);
        // For "K12 abc" pos is 3 after the number and 4 after this step, leaving "abc"; further
        // blanks would belong to the text.
        if (pos < line.size())
            ++pos;  // the one separator
        InsertToken(kind, nr, line.substr(pos));
    }
    BuildFirstIndex();
}

TokensCollection::~TokensCollection() = default;

bool TokensCollection::InsertToken(TokenKind kind, int32_t nr, std::string_view text) {
    int32_t pos = 0;
    // The search compares text alone, so an equal text with another kind or number is still a
    // duplicate. When nothing matches, pos is the place that keeps the sorted order.
    const bool found = base::Bisect(count, false, pos, [&](int32_t k) {
        return base::CompareStrings(static_cast<const TokenObj*>(items[index[k]])->str, text);
    });
    if (found)
        return false;
    AtInsert(pos, std::make_unique<TokenObj>(kind, nr, std::string(text)));
    m_indexStale = true;
    return true;
}

void TokensCollection::StoreDct(const std::string& name) const {
    const std::string path = name + ".dct";
    std::string out;
    for (int32_t i = 0; i < count; ++i) {
        const TokenObj& e = EntryAt(i);
        out.push_back(static_cast<char>(e.kind));
        out += std::to_string(e.nr);
        out.push_back(' ');
        out += e.str;
        out.push_back('\n');
    }
    WriteTextFileOrFail(path, out);
}

const TokenObj* TokensCollection::FindKindNr(TokenKind kind, int32_t nr) const {
    for (int32_t i = 0; i < count; ++i) {
        const TokenObj& e = EntryAt(i);
        if (e.kind == kind && e.nr == nr)
            return &e;
    }
    return nullptr;
}

void TokensCollection::BuildFirstIndex() const {
    m_first.fill(-1);
    m_sortedTexts.clear();
    m_sortedTexts.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const std::string& s = SortedEntry(k).str;
        if (s.empty() || static_cast<unsigned char>(s[0]) < kFirstIndexedChar)
            base::InternalError(kBadDictionaryEntryError);
        // 'a' (97) uses slot 67. The check above keeps the subscript from going negative.
        int32_t& slot = m_first[static_cast<unsigned char>(s[0]) - kFirstIndexedChar];
        // k ascends, so the first entry to reach a slot has the lowest sorted position.
        if (slot < 0)
            slot = k;
        // A view into the entry's own string, not a copy, so the entry must outlive it.
        m_sortedTexts.push_back(s);
    }
    m_commonPrefixes.assign(m_sortedTexts.size(), 0);
    for (size_t k = 0; k + 1 < m_sortedTexts.size(); ++k) {
        const std::string_view a = m_sortedTexts[k];
        const std::string_view b = m_sortedTexts[k + 1];
        size_t n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n])
            ++n;
        // "be" followed by "become" gives 2. The last entry has no successor and keeps 0.
        m_commonPrefixes[k] = static_cast<int32_t>(n);
    }
    m_indexStale = false;
}

}  // namespace checker::parser
