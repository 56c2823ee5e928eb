// Small string and file-name operations used throughout the checker; they end no run and write
// nothing. File names are handled as whole strings: a name the platform refuses as too long is
// refused, never cut.
#pragma once

#include <cstdint>
#include <string>

namespace checker::base {

/// Copies without leading, trailing, or leading and trailing blanks (character 32 only).
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string TrimSpaces(const std::string& s);
/// Copies with "a" to "z" (UpperCase) or "A" to "Z" (LowerCase) changed; other bytes stay.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
/// Decimal text of a signed 32-bit integer.
std::string IntToStr(int32_t n);
/// Pads s with blanks to the width, or cuts it there.
void PadToWidth(std::string& s, size_t width);

/// The three parts of a file name.
struct FileNameParts {
    /// Up to and including the last "/", "\" or ":"; empty when there is none.
    std::string Dir;
    /// The rest, extension included.
    std::string Name;
    /// From the last "." after the last separator, dot included; empty when there is none.
    std::string Ext;
};

/// Splits a file name into directory, file name and extension.
FileNameParts SplitFileName(const std::string& name);
/// The directory part.
std::string ExtractPath(const std::string& name);
/// The file-name part, extension kept.
std::string ExtractBareName(const std::string& name);
/// The extension part, with its dot.
std::string ExtractExt(const std::string& name);
/// Replaces the extension part by ext, or appends ext when there is none.
std::string ChangeFileExt(const std::string& name, const std::string& ext);

/// True when the named file is present (any kind of directory entry but a directory).
bool FileExists(const std::string& name);
/// Removes the named file; true on success.
bool DeleteFile(const std::string& name);
/// Modification time stamp (seconds), -1 when the file is absent.
int32_t FileAge(const std::string& name);
/// Renames oldName to newName, deleting an existing newName first; true on success.
bool RenameFileOver(const std::string& oldName, const std::string& newName);
/// Value of an environment variable, empty when unset.
std::string GetEnvVar(const std::string& name);

}  // namespace checker::base
