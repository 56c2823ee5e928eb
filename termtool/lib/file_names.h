// Start-up and shut-down of the I/O layer (with the TPTP directory from the environment),
// opening and closing of input files, whole-file operations and file-name helpers.
#pragma once

#include <cstdio>

namespace termtool::lib {

/// The directory from the environment variable "TPTP", ending in "/" unless empty; null when
/// the variable is not set.
extern char* TPTP_dir;

/// First call of the program: GlobalOut := stdout, InitError(program_name), TPTP_dir.
void InitIO(const char* program_name);

/// Last call of the program: releases TPTP_dir and sets it to null.
void ExitIO();

/// Opens `name` for reading (null or "-": standard input). On failure: with `fail`, status 4
/// ("Cannot open file %s for reading" and the system's error line); without, null silently.
FILE* InputOpen(const char* name, bool fail);

/// Ends with "Cannot open file %s for reading" and the system's line for errno, status 4.
[[noreturn]] void FileOpenErrorPrint(const char* name);

/// Closes `in` unless it is standard input; status 4 when the close fails.
void InputClose(FILE* in);

/// Copies the files of the null-terminated list `sources` ("-": stdin) in order into `target`
/// (OutOpen/OutClose); returns the number of sources copied.
long ConcatFiles(const char* target, const char* const* sources);

/// ConcatFiles with the one source.
long CopyFile(const char* target, const char* source);

/// Removes the file; status 4 on failure. Returns 0.
long FileRemove(const char* name);

/// Copies every character of the named file (null or "-": stdin) to `out`.
void FilePrint(FILE* out, const char* name);

/// New text (release with free()): `name` up to and including its last "/", or "".
char* FileNameDirName(const char* name);

/// Position inside `name` just after its last "/" (the whole name without "/").
const char* FileFindBaseName(const char* name);

/// New text (release with free()): copy of FileFindBaseName(name).
char* FileNameBaseName(const char* name);

}  // namespace termtool::lib
