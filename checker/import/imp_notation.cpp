// Notation imports and the marking of the vocabularies in use.
#include "checker/import/imp_notation.h"

#include <algorithm>

#include "checker/base/vocabularies.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/pattern_obj.h"
#include "checker/repr/vrf_reader.h"

namespace checker::import {

namespace {

// Reads patterns with their formats and the vocabularies behind them, and writes them back either
// whole or cut down to what is used. Symbols are numbered per letter across the vocabularies in
// list order, so a vocabulary owns a run of numbers for each letter that depends on all
// vocabularies before it. MarkVocabularies finds the vocabularies whose runs are hit by some
// pattern's format. BuildSymbolMaps and ExportSelected both read those marks, so marking has to
// come first.
constexpr int32_t kSymbolMapCapacity = 1500;

const base::AbsVocabularyObj& CountsOf(const base::MStringList& vocabularies, int32_t i) {
    // Stands in for an entry without an attached object, so callers can ask for counts without a
    // null test. It is static because a reference to it is returned.
    static const base::AbsVocabularyObj kNone;
    const auto* v = static_cast<const base::AbsVocabularyObj*>(vocabularies.GetObject(i));
    return v != nullptr ? *v : kNone;
}

bool IsSymbolLetter(char c) {
    return std::find(std::begin(kSymbolLetters), std::end(kSymbolLetters), c) !=
           std::end(kSymbolLetters);
}

}  // namespace

ImpNotationObj::~ImpNotationObj() = default;

void ImpNotationObj::InitFromFile(const std::string& fileName) {
    if (fileName.empty())
        return;
    Patterns.SetLimit(50);
    repr::InQAXFileObj in(fileName);
    in.ExpectStart(base::elNotations);
    in.NextElementState();
    in.ReadSignature(ArticleNames);
    in.ReadVocabularies(Vocabularies);
    while (in.AtStart()) {
        in.ExpectStart(base::elPattern);
        std::unique_ptr<base::FormatObj> format;
        std::unique_ptr<repr::PatternObj> pattern = in.ReadFormattedPattern(format);
        // The pattern takes over its format, which MarkVocabularies later inspects and WriteFile
        // uses to choose the formatted output.
        pattern->format = std::move(format);
        Patterns.Insert(std::move(pattern));
    }
    in.CloseElement();
}

void ImpNotationObj::CountConstructors(repr::ConstrCounterObj& counter) const {
    for (int32_t i = 0; i < Patterns.count; ++i)
        counter.CountPattern(*static_cast<const repr::PatternObj*>(Patterns.items[i]));
}

void ImpNotationObj::Export(const std::string& fileName) {
    WriteFile(fileName, nullptr, nullptr);
}

// A null constrs or marks means no selection for that part: the signature or the vocabularies are
// then written in full. Export passes null for both, ExportSelected for neither.
void ImpNotationObj::WriteFile(const std::string& fileName,
                               const ImpMultConstrObj* constrs,
                               const base::NatFunc* marks) {
    repr::OutQAXFileObj out(fileName);
    out.WriteElemOpen(base::elNotations);
    if (constrs != nullptr)
        WriteSelectedSignatureOf(out, *constrs);
    else
        out.WriteSignature(ArticleNames);
    if (marks != nullptr)
        out.WriteSelectedVocabularies(Vocabularies, *marks);
    else
        out.WriteVocabularies(Vocabularies);
    for (int32_t i = 0; i < Patterns.count; ++i) {
        const auto& p = *static_cast<const repr::PatternObj*>(Patterns.items[i]);
        if (p.format)
            out.WriteFormattedPattern(p, *p.format);
        else
            out.WritePattern(p);
    }
    out.WriteElemEnd(base::elNotations);
    out.Done();
}

// The marking object.

ImpNotationMarkingObj::~ImpNotationMarkingObj() = default;

void ImpNotationMarkingObj::InitFromFile(const std::string& fileName) {
    ImpNotationObj::InitFromFile(fileName);
    // Also reached for an empty file name, since the early return leaves only the base method.
    Kind = impMarkNotation;
}

void ImpNotationMarkingObj::MarkVocabularies() {
    Marks = base::NatFunc(Vocabularies.count, 8);
    std::array<int32_t, 26> start{};
    std::array<int32_t, 26> end{};
    for (int32_t i = 0; i < Vocabularies.count; ++i) {
        const base::AbsVocabularyObj& counts = CountsOf(Vocabularies, i);
        for (char letter : kSymbolLetters) {
            // The run of this vocabulary begins where the previous one ended. With 3 and then 2
            // symbols of a letter, the second vocabulary gets start 3 and end 5 and so owns
            // numbers 4 and 5.
            start[letter - 'A'] = end[letter - 'A'];
            end[letter - 'A'] += counts.Count(letter);
        }
        auto owns = [&](char letter, int32_t s) {
            return start[letter - 'A'] < s && s <= end[letter - 'A'];
        };
        for (int32_t j = 0; j < Patterns.count; ++j) {
            const base::FormatObj* f =
                static_cast<const repr::PatternObj*>(Patterns.items[j])->format.get();
            if (f == nullptr)
                continue;
            // The letter test must come first: owns uses the letter as an array index, and a
            // format kind outside 'A' to 'Z' would index outside the arrays.
            bool uses = IsSymbolLetter(f->Kind) && owns(f->Kind, f->SymbolNr);
            // A format of kind 'K' carries a second symbol, numbered under 'L'. It is tested
            // separately because it can belong to another vocabulary than the first.
            if (!uses && f->Kind == 'K')
                uses = owns('L', static_cast<const base::BracketFormatObj*>(f)->RightSymbolNr);
            if (uses) {
                Marks.Up(i);
                // One use is enough to keep a vocabulary, so the remaining patterns need no look.
                break;
            }
        }
    }
}

void ImpNotationMarkingObj::BuildSymbolMaps() {
    // A first pass adds up the symbols per letter only to size the maps; every number reached
    // below must have an entry, as AtPut writes by index.
    std::array<int32_t, 26> grand{};
    for (int32_t i = 0; i < Vocabularies.count; ++i)
        for (char letter : kSymbolLetters)
            grand[letter - 'A'] += CountsOf(Vocabularies, i).Count(letter);
    std::array<int32_t, 26> total{};
    std::array<int32_t, 26> kept{};
    for (char letter : kSymbolLetters) {
        int32_t size = std::max(grand[letter - 'A'], kSymbolMapCapacity) + 1;
        base::IntSequence map(size);
        for (int32_t n = 0; n < size; ++n)
            map.Insert(0);
        SymbolMaps[letter - 'A'] = std::move(map);
    }
    for (int32_t i = 0; i < Vocabularies.count; ++i) {
        const base::AbsVocabularyObj& counts = CountsOf(Vocabularies, i);
        const bool marked = Marks.HasElem(i);
        for (char letter : kSymbolLetters) {
            const int l = letter - 'A';
            for (int32_t n = 0; n < counts.Count(letter); ++n) {
                // The old number advances for unmarked vocabularies too, the new one only for
                // marked ones. With 3, 2 and 4 symbols of a letter and the middle vocabulary
                // unmarked, 4 and 5 stay 0 and 6 becomes 4.
                ++total[l];
                if (marked)
                    SymbolMaps[l].AtPut(total[l], ++kept[l]);
            }
        }
    }
}

void ImpNotationMarkingObj::ExportSelected(const ImpMultConstrObj& constrs,
                                           const std::string& fileName) {
    WriteFile(fileName, &constrs, &Marks);
}

}  // namespace checker::import
