// Prepared library files and the name lists read from arguments and list files.
#include "checker/base/prel_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "checker/base/command_line.h"
#include "checker/base/compare.h"
#include "checker/base/exit_handler.h"
#include "checker/base/file_checks.h"
#include "checker/base/library_environment.h"
#include "checker/base/utilities.h"

namespace checker::base {

// Looks up prepared files, remembers the local ones in the shared collection below, and separately
// expands name arguments into lists. PrelFileName adds to that collection while it exists, between
// InitPrelFiles and DonePrelFiles; outside that span lookups still work but record nothing. A
// collection can be stored as pairs of name and age lines, which InitFromFile reads back. The
// ReadNameList variants share ForEachName and differ in the target list and in trimming.
std::unique_ptr<FileDescrCollection> PrelFiles;

FileDescrCollection FileDescrCollection::InitFromFile(const std::string& fileName) {
    FileDescrCollection c(0, 20);
    std::ifstream in(fileName, std::ios::binary);
    // An open cut short by a user break ends the run as the break, not as a missing file.
    if (!in)
        InterruptedCall(errno);
    std::string name, ageLine;
    while (std::getline(in, name)) {
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        // A name without a following line gets age 0, as strtol gives 0 for empty text.
        if (!std::getline(in, ageLine))
            ageLine.clear();
        // The conversion stops at the first character that is not a digit, so a carriage return
        // after the age does no harm.
        long age = std::strtol(ageLine.c_str(), nullptr, 10);
        c.InsertOrFree(std::make_unique<FileDescr>(name, static_cast<int32_t>(age)));
    }
    return c;
}

std::unique_ptr<MObject> FileDescrCollection::CopyObject() const {
    auto c = std::make_unique<FileDescrCollection>(*this);
    c->delta = delta;
    return c;
}

int FileDescrCollection::Compare(void* k1, void* k2) const {
    // The keys are taken as MObject pointers before the cast down, so callers must pass them as
    // such.
    return CompareStrings(static_cast<FileDescr*>(static_cast<MObject*>(k1))->name,
                          static_cast<FileDescr*>(static_cast<MObject*>(k2))->name);
}

void FileDescrCollection::RefreshAges() {
    for (int32_t i = 0; i < count; ++i) {
        auto* d = static_cast<FileDescr*>(items[i]);
        d->age = FileAge(d->name);
    }
}

bool FileDescrCollection::StoreToFile(const std::string& fileName) {
    // Deleted first, so no stale file remains when the new one cannot be opened.
    DeleteFile(fileName);
    // Overwrites the ages in memory too, including the 0 that PrelFileName records.
    RefreshAges();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) {
        InterruptedCall(errno);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* d = static_cast<FileDescr*>(items[i]);
        out << d->name << '\n' << d->age << '\n';
    }
    // Flushing here lets a failure to write buffered data show in the result.
    return static_cast<bool>(out.flush());
}

void InitPrelFiles() {
    PrelFiles = std::make_unique<FileDescrCollection>(0, 20);
}

void DonePrelFiles() {
    PrelFiles.reset();
}

std::string PrelFileName(const std::string& name, const std::string& ext) {
    std::string local = "prel/" + name + ext;
    if (FileExists(local)) {
        // The same file found twice is recorded once; the refused description is disposed of.
        if (PrelFiles)
            PrelFiles->InsertOrFree(std::make_unique<FileDescr>(local, 0));
        return local;
    }
    // An empty name has no first character to choose the library subdirectory by.
    if (!name.empty()) {
        std::string lib = LibDir + "prel" + "/" + name[0] + "/" + name + ext;
        if (FileExists(lib))
            return lib;
    }
    return {};
}

namespace {

// Calls add for the argument, or for every line of the file an "@" argument names.
template <class Add>
void ForEachName(const std::string& arg, bool trim, Add add) {
    // An empty argument goes to add as well, which drops it.
    if (arg.empty() || arg[0] != '@') {
        add(arg);
        return;
    }
    std::string fileName = arg.substr(1);
    CheckFileCanOpen(fileName);
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        InterruptedCall(errno);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines are names as they stand: one that begins with "@" does not open a further file.
        add(trim ? TrimSpaces(line) : line);
    }
}

void AddSorted(MStringCollection& names, const std::string& s) {
    // Tested after any trimming, so blank lines vanish in the trimmed variants, while an untrimmed
    // line of spaces counts as a name.
    if (!s.empty())
        names.InsertStr(s);
}

void AddInOrder(StringColl& names, const std::string& s) {
    if (!s.empty())
        names.InsertStr(s);
}

}  // namespace

void ReadNameList(const std::string& arg, MStringCollection& names) {
    ForEachName(arg, false, [&](const std::string& s) { AddSorted(names, s); });
}

void ReadNameList(const std::string& arg, StringColl& names) {
    ForEachName(arg, false, [&](const std::string& s) { AddInOrder(names, s); });
}

void ReadNameList(int paramIndex, MStringCollection& names) {
    // ParamCount is itself a valid index; a start beyond it adds nothing.
    for (int i = paramIndex; i <= ParamCount(); ++i)
        ForEachName(ParamStr(i), true, [&](const std::string& s) { AddSorted(names, s); });
}

void ReadNameList(int paramIndex, StringColl& names) {
    for (int i = paramIndex; i <= ParamCount(); ++i)
        ForEachName(ParamStr(i), true, [&](const std::string& s) { AddInOrder(names, s); });
}

}  // namespace checker::base
