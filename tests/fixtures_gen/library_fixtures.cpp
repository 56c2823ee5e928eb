// The library fixtures: constructors files of library articles.
#include "tests/fixtures_gen/library_fixtures.h"

#include <filesystem>
#include <stdexcept>

#include "checker/base/formats.h"
#include "checker/base/string_list.h"
#include "checker/base/utilities.h"
#include "checker/base/vocabularies.h"
#include "checker/repr/constr_obj.h"
#include "checker/repr/library_writers.h"
#include "checker/repr/pattern_obj.h"
#include "checker/repr/schemes.h"
#include "tests/fixtures_gen/expr_text.h"

namespace tests::fixtures {

namespace base = checker::base;
namespace repr = checker::repr;

// Turns descriptions of library articles into files through OutQAXFileObj. An article starts as an
// EnvBuilder, whose result MakeLibArticle stores, and WriteLibArticle puts it on disk;
// WriteLibFile and WriteAcoFile write the other file forms from plain structs, where type and
// formula texts become objects through Typ and Frm only while writing. These three writers run
// inside WriteWithoutRenumbering, which changes the global gQaxRenumbering for the length of a
// write, so writes must not overlap in different threads. ImportLibrary describes a fixed set of
// articles and WriteImportLibrary writes them.
LibArticle MakeLibArticle(std::string name, std::vector<std::string> signature, EnvBuilder&& own) {
    LibArticle a;
    a.name = std::move(name);
    a.signature = std::move(signature);
    a.own = own.Take();
    return a;
}

namespace {

// Writes a file with the library writer, its constructor numbers as given.
template <class Body>
void WriteWithoutRenumbering(const std::string& path, Body&& body) {
    // The flag is global, so the value found here is put back after the write instead of assuming
    // that it was on.
    const bool renumbering = repr::gQaxRenumbering;
    repr::gQaxRenumbering = false;
    repr::OutQAXFileObj out(path);
    body(out);
    // Done comes before the flag is put back, so the whole life of the output up to its finish
    // sees renumbering off.
    out.Done();
    repr::gQaxRenumbering = renumbering;
}

void WriteLetterAttr(repr::OutQAXFileObj& out, base::TXMLAttrKind attr, char letter) {
    const char text[2] = {letter, 0};
    out.WriteAttr(attr, text);
}

// The argument counts are fixed by the format kind and do not follow p.loci: 'O' and 'R' get 1 and
// 1, 'K' gets 1, 0, 0, any other letter a prefix format with 1. A pattern with three loci still
// gets one of these.
std::unique_ptr<base::FormatObj> MakeFormat(const LibPattern& p) {
    if (p.formatKind == 'K')
        return std::make_unique<base::BracketFormatObj>(p.symbol, p.rightSymbol, 1, 0, 0);
    if (p.formatKind == 'O' || p.formatKind == 'R')
        return std::make_unique<base::InfixFormatObj>(p.formatKind, p.symbol, 1, 1);
    return std::make_unique<base::PrefixFormatObj>(p.formatKind, p.symbol, 1);
}

// Writes only the part of files that belongs to root; filled-in lists of other roots are ignored.
// The caller has already opened the root element and written the signature.
void WriteLibItems(repr::OutQAXFileObj& out, base::TXMLElemKind root, const LibFiles& files) {
    switch (root) {
        case base::elRegistrations:
            for (const ClusterEntry& e : files.env.clusters)
                if (e.cluster)
                    out.WriteAnyCluster(*e.cluster);
            return;
        case base::elIdentifyRegistrations:
            for (const auto& id : files.env.identifications)
                out.WriteIdentifyWithExp(*id);
            return;
        case base::elDefinientia:
            for (const auto& d : files.env.definientia)
                out.WriteDefiniens(*d, 0);
            return;
        case base::elTheorems:
            for (const LibTheorem& t : files.theorems) {
                out.WriteElemStart(base::elTheorem);
                WriteLetterAttr(out, base::atKind, t.kind);
                // With '?' both constructor attributes are left out, whatever constrNr holds. They
                // have to come before WriteAttrsEnd, after which the formula follows as a child.
                if (t.constrKind != '?') {
                    WriteLetterAttr(out, base::atConstrkind, t.constrKind);
                    out.WriteIntAttr(base::atConstrnr, t.constrNr);
                }
                out.WriteAttrsEnd();
                out.WriteFormula(*Frm(t.formula));
                out.WriteElemEnd(base::elTheorem);
            }
            return;
        case base::elSchemes:
            for (const LibScheme& s : files.schemes) {
                repr::SchemeObj scheme;
                for (const std::string& t : s.types)
                    scheme.types.Insert(Typ(t));
                for (const std::string& f : s.formulas)
                    scheme.formulas.Insert(Frm(f));
                out.WriteScheme(scheme);
            }
            return;
        case base::elRequirements:
            for (const LibRequirement& r : files.requirements) {
                out.WriteElemStart(base::elRequirement);
                WriteLetterAttr(out, base::atConstrkind, r.constrKind);
                out.WriteIntAttr(base::atConstrnr, r.constrNr);
                out.WriteIntAttr(base::atNr, r.reqNr);
                // An element with a child needs its attributes ended, the child written and the
                // element closed; without one, WriteEmptyEnd finishes it in a single step.
                if (r.withChild) {
                    out.WriteAttrsEnd();
                    out.WriteEmptyElem(base::elVerum);
                    out.WriteElemEnd(base::elRequirement);
                } else {
                    out.WriteEmptyEnd();
                }
            }
            return;
        case base::elNotations: {
            base::MStringList vocabularies;
            for (const LibVocabulary& v : files.vocabularies) {
                auto counts = std::make_unique<base::AbsVocabularyObj>();
                // Counts are cut to 16 bits: 65535 is kept, 65536 would be stored as 0. A letter
                // listed twice keeps its last count.
                for (auto [letter, n] : v.counts)
                    counts->CountRef(letter) = static_cast<uint16_t>(n);
                vocabularies.AddObject(v.name, counts.release());
            }
            out.WriteVocabularies(vocabularies);
            // One running number serves all patterns, whatever their kind: notation kinds M, R, M
            // get 1, 2, 3.
            int32_t nr = 0;
            for (const LibPattern& p : files.patterns) {
                repr::PatternObj pattern(
                    base::LetterToNotationKind(p.notationKind), ++nr, "FIXTURE");
                pattern.constrKind = p.constrKind;
                pattern.constrNr = p.constrNr;
                for (const std::string& t : p.loci)
                    pattern.lociTypes.Insert(Typ(t));
                // Every locus is marked visible by its position from 1, so three loci give 1, 2, 3
                // and an empty list gives none.
                for (int32_t i = 1; i <= static_cast<int32_t>(p.loci.size()); ++i)
                    pattern.visible.Insert(i);
                // The format is a temporary that is destroyed at the end of this statement; the
                // writer can use the reference only during the call.
                out.WriteFormattedPattern(pattern, *MakeFormat(p));
            }
            return;
        }
        default:
            throw std::invalid_argument("no library file of that root");
    }
}

}  // namespace

std::string WriteLibArticle(const LibArticle& article, const std::string& libDir) {
    const std::string lower = base::LowerCase(article.name);
    // For libDir "lib/" and the name "ARTA" this is "lib/prel/a", and the file below becomes
    // "lib/prel/a/arta.dco". The name must not be empty, since its first letter names the folder.
    const std::string dir = libDir + "prel/" + lower.substr(0, 1);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + lower + ".dco";
    // Indexed by constructor kind, seven in all, starting from zero. For ARTA of ImportLibrary the
    // result is 2 for modes, 1 for attributes, 1 for functors and 0 elsewhere.
    std::array<int32_t, 7> counts{};
    for (const auto& c : article.own.constructors)
        ++counts[c->kind];
    // Given counts replace the computed ones without a comparison, so a test can write a file
    // whose counts disagree with the constructors that follow.
    if (article.counts)
        counts = *article.counts;
    base::MStringList signature;
    for (const std::string& s : article.signature)
        signature.Add(s);
    WriteWithoutRenumbering(path, [&](repr::OutQAXFileObj& out) {
        out.WriteElemOpen(article.root);
        out.WriteSignature(signature);
        out.WriteConstrCounts(counts);
        for (const auto& c : article.own.constructors)
            out.WriteConstructor(*c, c->nr);
        out.WriteElemEnd(article.root);
    });
    return path;
}

// Unlike WriteLibArticle this creates no folders and uses path as it stands.
void WriteLibFile(const std::string& path, base::TXMLElemKind root, const LibFiles& files) {
    base::MStringList signature;
    for (const std::string& s : files.signature)
        signature.Add(s);
    WriteWithoutRenumbering(path, [&](repr::OutQAXFileObj& out) {
        out.WriteElemOpen(root);
        out.WriteSignature(signature);
        WriteLibItems(out, root, files);
        out.WriteElemEnd(root);
    });
}

// The counts are written as the caller gives them and are not checked against constrs, so the
// caller has to add them up article by article.
void WriteAcoFile(const std::string& path,
                  const std::vector<AcoArticle>& articles,
                  const EnvFixture& constrs) {
    WriteWithoutRenumbering(path, [&](repr::OutQAXFileObj& out) {
        out.WriteElemOpen(base::elConstructors);
        out.WriteElemOpen(base::elSignatureWithCounts);
        for (const AcoArticle& a : articles) {
            out.WriteElemStart(base::elConstrCounts);
            out.WriteAttr(base::atName, a.name);
            out.WriteAttrsEnd();
            for (int k = 0; k < 7; ++k) {
                // Kinds with a zero count get no element: counts 2, 0, 1, 0, 0, 0, 0 give two
                // ConstrCount elements, each naming its kind by letter.
                if (a.counts[k] == 0)
                    continue;
                out.WriteElemStart(base::elConstrCount);
                WriteLetterAttr(out,
                                base::atKind,
                                base::ConstrKindToLetter(static_cast<base::ConstructorsKind>(k)));
                out.WriteIntAttr(base::atNr, a.counts[k]);
                out.WriteEmptyEnd();
            }
            out.WriteElemEnd(base::elConstrCounts);
        }
        out.WriteElemEnd(base::elSignatureWithCounts);
        for (const auto& c : constrs.constructors)
            out.WriteConstructor(*c, c->nr);
        out.WriteElemEnd(base::elConstructors);
    });
}

// Type texts use the numbers an article sees locally: constructors of its signature first, in
// signature order, then its own. The builders are not told the signature, so these offsets are
// worked out by hand, and adding a constructor to one article shifts the texts of those that
// import it.
std::vector<LibArticle> ImportLibrary() {
    std::vector<LibArticle> lib;
    {
        EnvBuilder b("ARTA");
        b.Mode({}, "M1");
        b.Mode({}, "M1");
        b.Attribute({"M1"}, "M1");
        b.Functor({"M1"}, "M2");
        lib.push_back(MakeLibArticle("ARTA", {}, std::move(b)));
    }
    {
        EnvBuilder b("ARTB");
        b.Mode({}, "M1");
        // ARTA's two modes take M1 and M2 here, so "M3" is the mode added just above, this one is
        // M4 and the next M5.
        b.Mode({}, "M3");
        b.Mode({"M3"}, "M4");
        b.Functor({"M3"}, "M5");
        lib.push_back(MakeLibArticle("ARTB", {"ARTA"}, std::move(b)));
    }
    {
        EnvBuilder b("ARTC");
        // ARTA fills M1 and M2 and ARTB M3 to M5, so "M3" is ARTB's first mode.
        b.Mode({}, "M3");
        lib.push_back(MakeLibArticle("ARTC", {"ARTA", "ARTB"}, std::move(b)));
    }
    {
        EnvBuilder b("ARTF");
        // Only ARTB is in the signature, so its three modes are M1 to M3 and this own mode is the
        // M4 of the functor below.
        b.Mode({}, "M1");
        b.Functor({"M1"}, "M4");
        lib.push_back(MakeLibArticle("ARTF", {"ARTB"}, std::move(b)));
    }
    for (const char* name : {"ARTL", "ARTE", "ARTH"}) {
        EnvBuilder b(name);
        b.Mode({}, "M1");
        // The name is wrapped in std::string because comparing const char* values would compare
        // addresses, not text.
        std::vector<std::string> signature = {std::string(name) == "ARTL"   ? "arta"
                                              : std::string(name) == "ARTE" ? "ARTD"
                                                                            : "ARTB"};
        lib.push_back(MakeLibArticle(name, std::move(signature), std::move(b)));
    }
    return lib;
}

void WriteImportLibrary(const std::string& libDir) {
    for (const LibArticle& a : ImportLibrary())
        WriteLibArticle(a, libDir);
}

}  // namespace tests::fixtures
