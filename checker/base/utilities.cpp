// String and file-name operations; file operations use the POSIX calls on the whole name.
#include "checker/base/utilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace checker::base {

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string& s) {
    size_t n = s.size();
    // The test of n comes first: for an empty or all-blank string n reaches 0, and s[n - 1] would
    // then be out of range.
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.substr(0, n);
}

std::string TrimSpaces(const std::string& s) {
    return TrimLeft(TrimRight(s));
}

std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        // Comparing byte ranges keeps the result independent of the locale.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

std::string IntToStr(int32_t n) {
    return std::to_string(n);
}

void PadToWidth(std::string& s, size_t width) {
    s.resize(width, ' ');
}

FileNameParts SplitFileName(const std::string& name) {
    size_t sep = name.find_last_of("/\\:");
    size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    FileNameParts parts;
    parts.Dir = name.substr(0, nameStart);
    parts.Name = name.substr(nameStart);
    // The dot is looked for in Name only, so a dot in a directory is no extension: "a.b/c" gives
    // Dir "a.b/", Name "c" and an empty Ext. A name such as ".voc" is all extension.
    size_t dot = parts.Name.rfind('.');
    if (dot != std::string::npos)
        parts.Ext = parts.Name.substr(dot);
    return parts;
}

std::string ExtractPath(const std::string& name) {
    return SplitFileName(name).Dir;
}

std::string ExtractBareName(const std::string& name) {
    return SplitFileName(name).Name;
}

std::string ExtractExt(const std::string& name) {
    return SplitFileName(name).Ext;
}

std::string ChangeFileExt(const std::string& name, const std::string& ext) {
    std::string oldExt = ExtractExt(name);
    // The extension is always the tail of the name, so cutting its length leaves directory and
    // base: "text/art.voc" loses 4 of 12 characters, and ".xml" makes "text/art.xml". The caller
    // supplies the dot in ext.
    return name.substr(0, name.size() - oldExt.size()) + ext;
}

bool FileExists(const std::string& name) {
    struct stat st {};

    // stat follows symbolic links, so a link whose target is gone counts as absent, as does a name
    // that stat fails on for another reason.
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& name) {
    return ::unlink(name.c_str()) == 0;
}

int32_t FileAge(const std::string& name) {
    struct stat st {};

    if (::stat(name.c_str(), &st) != 0)
        return -1;
    return static_cast<int32_t>(st.st_mtime);
}

bool RenameFileOver(const std::string& oldName, const std::string& newName) {
    // FileExists is false for a directory, so one named newName is not unlinked. The result of
    // unlink is not used; the rename alone decides what is returned.
    if (FileExists(newName))
        ::unlink(newName.c_str());
    return ::rename(oldName.c_str(), newName.c_str()) == 0;
}

std::string GetEnvVar(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A std::string must not be built from a null pointer, hence the test. An unset variable and
    // one set to nothing look the same to the caller.
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace checker::base
