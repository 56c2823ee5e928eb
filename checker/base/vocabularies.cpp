// Symbols, vocabularies, ".voc" files and vocabulary list texts.
#include "checker/base/vocabularies.h"

#include <cerrno>
#include <fstream>
#include <limits>

#include "checker/base/exit_handler.h"
#include "checker/base/file_checks.h"
#include "checker/base/utilities.h"

namespace checker::base {

namespace {

/// Run-time error of a count in a list text that is no number.
constexpr int kInvalidNumericFormat = 106;

/// Blanks (character 32) off both ends.
std::string_view Trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

bool IsKindLetter(char c) {
    return kSymbolKindLetters.find(c) != std::string_view::npos && c != '\0';
}

/// Whether the text is a decimal integer with an optional sign; its value, held to 0..255.
bool ParsePriority(std::string_view s, int32_t& value) {
    size_t p = 0;
    bool negative = false;
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) {
        negative = s[p] == '-';
        ++p;
    }
    // An empty text or a sign alone has no digits and is no number.
    if (p == s.size())
        return false;
    int64_t v = 0;
    for (; p < s.size(); ++p) {
        if (s[p] < '0' || s[p] > '9')
            return false;
        // Further digits are still checked but no longer added once v has reached 1000, so a long
        // number cannot overflow: "123456" stops at 1234 and ends as 255. The final clamp makes
        // the lost digits irrelevant.
        if (v < 1000)
            v = v * 10 + (s[p] - '0');
    }
    if (negative)
        v = -v;
    value = static_cast<int32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    return true;
}

/// Reads one line without its line end (a trailing carriage return dropped); false at the end.
bool ReadTextLine(std::istream& in, std::string& line) {
    // A last line without a line end is still delivered; getline fails only when there was nothing
    // left to extract.
    if (!std::getline(in, line)) {
        line.clear();
        return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

}  // namespace

// For kind O the first blank separates text and priority: "O+ 32" is accepted, "O+ x" is not, and
// "O 5" fails because nothing stands before the blank. For the other kinds "Rin" passes and "R in"
// does not. A kind letter alone is accepted for every kind.
bool IsSymbolLine(std::string_view line) {
    if (line.empty() || !IsKindLetter(line[0]))
        return false;
    std::string_view rest = line.substr(1);
    size_t blank = rest.find(' ');
    if (line[0] == 'O') {
        if (blank == std::string_view::npos)
            return true;
        int32_t priority;
        return !Trim(rest.substr(0, blank)).empty() &&
               ParsePriority(Trim(rest.substr(blank + 1)), priority);
    }
    return blank == std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// TSymbol

TSymbol::TSymbol(char kind, std::string_view text, uint8_t priority)
    : Kind(kind), TextCopy(NewStrCopy(text)), Priority(priority) {}

// The text is duplicated because each symbol disposes of its own TextCopy; a shared pointer would
// be released twice.
TSymbol::TSymbol(const TSymbol& other)
    : MObject(other),
      Kind(other.Kind),
      TextCopy(NewStrCopy(other.SymbolText())),
      Priority(other.Priority) {}

TSymbol::~TSymbol() {
    DisposeStrCopy(TextCopy);
}

// Does not check the line itself; InitFromFile and InitFromText pass only lines that IsSymbolLine
// has accepted. "O+ 300" is split at its blank into text "+" and priority 300, which is held to
// 255.
std::unique_ptr<TSymbol> TSymbol::InitFromLine(std::string_view line) {
    char kind = line.empty() ? '\0' : line[0];
    std::string_view text = Trim(line.empty() ? line : line.substr(1));
    uint8_t priority = 0;
    if (kind == 'O') {
        priority = kDefaultFunctorPriority;
        size_t blank = text.find(' ');
        if (blank != std::string_view::npos) {
            int32_t value = 0;
            // The result is not looked at: a text that is no number leaves value at 0, and so the
            // priority at 0.
            ParsePriority(Trim(text.substr(blank + 1)), value);
            priority = static_cast<uint8_t>(value);
            // The text is shortened only after the priority has been taken from its tail.
            text = Trim(text.substr(0, blank));
        }
    }
    return std::make_unique<TSymbol>(kind, text, priority);
}

std::unique_ptr<TSymbol> TSymbol::InitFromText(std::istream& in) {
    std::string raw;
    ReadTextLine(in, raw);
    std::string_view line = Trim(raw);
    if (IsSymbolLine(line))
        return InitFromLine(line);
    // Even an unusable line yields a symbol, so each line read takes up one place of the total
    // that the counts line announced.
    return std::make_unique<TSymbol>(line.empty() ? '\0' : line[0], "", 0);
}

std::string TSymbol::Text() const {
    std::string s(1, Kind);
    s += SymbolText();
    // The default priority is left out because InitFromLine puts 64 back when no number follows;
    // any other value has to be written to survive being read again.
    if (Kind == 'O' && Priority != kDefaultFunctorPriority) {
        s += ' ';
        s += std::to_string(Priority);
    }
    return s;
}

void TSymbol::WriteLine(std::ostream& out) const {
    out << Text() << '\n';
}

// ---------------------------------------------------------------------------------------------
// AbsVocabularyObj and TVocabulary

uint16_t AbsVocabularyObj::Count(char kind) const {
    if (kind < 'A' || kind > 'Z')
        return 0;
    return SymbolCnt[static_cast<size_t>(kind - 'A')];
}

// Unlike Count, this does not test the letter: the caller must pass 'A' to 'Z', or the index falls
// outside the array. 'O' gives index 14.
uint16_t& AbsVocabularyObj::CountRef(char kind) {
    return SymbolCnt[static_cast<size_t>(kind - 'A')];
}

// The counts come with the base-class copy; only the symbols have to be added here, to a
// collection that starts empty.
TVocabulary::TVocabulary(const TVocabulary& other) : AbsVocabularyObj(other) {
    Symbols.AppendCopies(other.Symbols);
}

std::unique_ptr<TVocabulary> TVocabulary::InitFromFile(const std::string& fileName) {
    auto voc = std::make_unique<TVocabulary>();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        InterruptedCall(errno);
        return voc;
    }
    std::string raw;
    for (;;) {
        // Stop when only blanks, tabs and line ends are left.
        int c = in.peek();
        // This runs across line ends, so blank lines are consumed here, along with leading tabs,
        // which Trim would leave in place.
        while (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            in.get();
            c = in.peek();
        }
        if (c == std::char_traits<char>::eof())
            break;
        ReadTextLine(in, raw);
        std::string_view line = Trim(raw);
        if (!IsSymbolLine(line))
            continue;  // an empty line never reaches InitFromLine
        std::unique_ptr<TSymbol> symbol = TSymbol::InitFromLine(line);
        // The count is raised before the move because symbol is null afterwards. IsSymbolLine has
        // ensured a kind letter, as CountRef requires.
        ++voc->CountRef(symbol->Kind);
        voc->Symbols.Insert(std::move(symbol));
    }
    return voc;
}

// Expects a line such as "G0 K0 L0 M1 O2 R0 U0 V0 ", which announces three symbol lines. Position
// alone decides which kind a count belongs to, so the order must be that of kSymbolKindLetters.
// The stream is left just behind the last symbol line, where the next block can begin.
std::unique_ptr<TVocabulary> TVocabulary::InitFromText(std::istream& in) {
    auto voc = std::make_unique<TVocabulary>();
    int64_t total = 0;
    for (char letter : kSymbolKindLetters) {
        in.get();  // the letter, not compared
        int32_t n = 0;
        if (!(in >> n)) {
            // The code below uses voc again, so it relies on RunError not returning.
            voc.reset();
            RunError(kInvalidNumericFormat);
        }
        if (n < 0)
            n = 0;
        voc->CountRef(letter) = static_cast<uint16_t>(n);
        // Adds the same 16-bit value that was stored, so total is the sum of the stored counts.
        total += static_cast<uint16_t>(n);
        in.get();  // the blank
    }
    // Drops the rest of the counts line with its line end, so that the first symbol is read from a
    // line of its own.
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    for (int64_t i = 0; i < total; ++i) {
        // A text cut short gives no further symbols rather than empty ones without end.
        if (in.peek() == std::char_traits<char>::eof())
            break;
        voc->Symbols.Insert(TSymbol::InitFromText(in));
    }
    return voc;
}

// The counts line tells InitFromText how many lines to read, so the counts must add up to the
// number of symbols. The blank after the last count is needed too, since the reader takes one
// character after every number.
void TVocabulary::WriteText(std::string_view name, std::ostream& out) const {
    out << '#' << name << '\n';
    for (char letter : kSymbolKindLetters)
        out << letter << Count(letter) << ' ';
    out << '\n';
    for (int32_t i = 0; i < Symbols.count; ++i)
        SymbolAt(i)->WriteLine(out);
}

// ---------------------------------------------------------------------------------------------
// Loading and storing

std::unique_ptr<TVocabulary> LoadVocabulary(const std::string& name) {
    // Only a dot in the file name itself counts as an extension: "v1.2/art" still becomes
    // "v1.2/art.voc".
    std::string fileName = ExtractExt(name).empty() ? name + ".voc" : name;
    if (!FileExists(fileName))
        return nullptr;
    return TVocabulary::InitFromFile(fileName);
}

std::unique_ptr<TVocabulary> FindVocabulary(std::string_view name, std::istream& in) {
    // An earlier search may have run to the end of the text; with the fail state still set, seekg
    // would not move the stream.
    in.clear();
    in.seekg(0);
    std::string line;
    while (ReadTextLine(in, line)) {
        // The whole rest of the line must match, trailing blanks included. Blocks with other names
        // are passed over line by line without using their counts.
        if (!line.empty() && line[0] == '#' && std::string_view(line).substr(1) == name) {
            return TVocabulary::InitFromText(in);
        }
    }
    return nullptr;
}

std::unique_ptr<MStringList> LoadVocabularies(const std::string& fileName) {
    CheckFileCanOpen(fileName);
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        InterruptedCall(errno);
        IoFailure(errno, fileName, false);
    }
    auto list = std::make_unique<MStringList>(1000);
    // Set before the first AddObject, so that every name is added to a sorted list.
    list->SetSorted(true);
    std::string name;
    while (in.peek() != std::char_traits<char>::eof()) {
        // The character is not compared with "#". InitFromText has to stop exactly at the next
        // block; with a count too small, a left-over symbol line would be taken for a name.
        int c = in.get();  // the "#"
        if (c == '\n' || c == '\r')
            continue;  // a blank line between blocks
        ReadTextLine(in, name);
        // The list disposes of its attached objects with itself.
        list->AddObject(name, TVocabulary::InitFromText(in).release());
    }
    return list;
}

void StoreVocabularies(const std::string& fileName, const MStringList& list) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) {
        InterruptedCall(errno);
        IoFailure(errno, fileName, true);
    }
    for (int32_t i = 0; i < list.count; ++i) {
        auto* voc = static_cast<TVocabulary*>(list.GetObject(i));
        voc->WriteText(list.Get(i), out);
    }
    // Output may sit in the buffer until now, so a write error can first show at the flush. The
    // destructor would close the file without reporting it.
    out.flush();
    if (!out)
        IoFailure(errno, fileName, true);
}

}  // namespace checker::base
