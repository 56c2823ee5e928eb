// The prepared library files: PrelFileName finds a prepared file in the local "prel/"
// directory or in the library's "prel" tree and records the local ones in PrelFiles.
// FileDescrCollection can also be kept in a file of name and age lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/sorted_lists.h"

namespace checker::base {

/// One prepared file: its name and its age (a 32-bit time stamp).
class FileDescr : public MObject {
public:
    std::string name;
    int32_t age = 0;

    FileDescr(std::string aName, int32_t anAge) : name(std::move(aName)), age(anAge) {}

    /// The copy holds its own copy of the name.
    FileDescr(const FileDescr&) = default;

    std::unique_ptr<MObject> CopyObject() const override {
        return std::make_unique<FileDescr>(*this);
    }
};

/// File descriptions kept sorted by name (byte order), each name once.
class FileDescrCollection : public MSortedCollection {
public:
    explicit FileDescrCollection(int32_t aLimit = 0, int32_t aDelta = 0)
        : MSortedCollection(aLimit, aDelta) {}

    FileDescrCollection(const FileDescrCollection&) = default;
    FileDescrCollection(FileDescrCollection&&) noexcept = default;

    /// Reads pairs of lines (a name, then its age in decimal) until the end of the file; a
    /// file that cannot be read gives an empty collection.
    static FileDescrCollection InitFromFile(const std::string& fileName);

    std::unique_ptr<MObject> CopyObject() const override;
    /// CompareStrings on the names of two FileDescr.
    int Compare(void* k1, void* k2) const override;
    /// Sets every entry's age from the file system (-1 for a missing file).
    void RefreshAges();
    /// Deletes the file, refreshes the ages, then writes each entry as a name line and an age
    /// line. False when the file could not be written.
    bool StoreToFile(const std::string& fileName);
};

/// The prepared files found in the local "prel/" directory during the run; created empty
/// (growth step 20) by the library environment's initialisation, null before it and after
/// its finalisation.
extern std::unique_ptr<FileDescrCollection> PrelFiles;

/// Creates PrelFiles empty (capacity 0, growth step 20).
void InitPrelFiles();
/// Disposes of PrelFiles.
void DonePrelFiles();

/// The file name of a prepared library file: "prel/" + name + ext when that file is present
/// in the working directory (recorded in PrelFiles with age 0), else LibDir + "prel/" + the
/// first character of name + "/" + name + ext when present, else empty. The name is given in
/// lower case.
std::string PrelFileName(const std::string& name, const std::string& ext);

/// ReadNameList variants. From an argument: the argument itself as one name, or, when it
/// begins with "@", every line of the named file (CheckFileCanOpen first). From a parameter
/// index: every command-line parameter from that index on, each treated as an argument, the
/// lines of "@" files trimmed of blanks. The sorted variants fill an MStringCollection (each
/// name once), the others a StringColl in order. Empty names are skipped.
void ReadNameList(const std::string& arg, MStringCollection& names);
void ReadNameList(const std::string& arg, StringColl& names);
void ReadNameList(int paramIndex, MStringCollection& names);
void ReadNameList(int paramIndex, StringColl& names);

}  // namespace checker::base
