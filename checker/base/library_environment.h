// Where the shared article library is (LibDir) and the check, before the banner, that its
// release matches the program's. The prepared-file lookup (PrelFiles, PrelFileName) lives
// beside it in prel_files.h.
#pragma once

#include <string>

namespace checker::base {

/// Directory part of the running program's path (from /proc/self/exe, else argv[0]).
extern std::string ProgramDir;
/// The library directory, always ending in "/": QOVFILES, else ProgramDir, else "/".
extern std::string LibDir;

/// The directory of the resolved executable, "/" included; falls back to argv[0]'s directory.
std::string FindProgramDir();
/// LibDir from a QOVFILES value and the program directory.
std::string LibDirFrom(const std::string& qovfiles, const std::string& programDir);

/// The release, version and variant numbers read from a qax.ini; -1 for a missing key.
struct QaxVersion {
    int Release = -1;
    int Version = -1;
    int Variant = -1;
};

/// The number after a key's "=": leading blanks allowed, trailing blanks and a CR ignored;
/// anything else that is not a decimal integer gives 0.
int ReadQaxNumber(const std::string& text);
/// Reads the three keys from the lines of a qax.ini text; later lines override earlier ones.
QaxVersion ParseQaxIni(const std::string& text);

/// CheckFileCanOpen(LibDir + "qax.ini"), then the version check: release 7 and version 8
/// pass (the variant is not compared); otherwise the box "Qovar System ver. 7.8.5 is
/// incompatible with the QAX version imported (r.v.x)" / "Please check " + LibDir + "qax.ini"
/// and Halt(1).
void CheckQaxVersion();

/// First step of the module's initialisation: ProgramDir, and LibDir from QOVFILES. The
/// module initialisation (modules.cpp) follows it with PrelFiles, the emptied article names
/// and CheckQaxVersion.
void InitLibraryEnvironment();
/// Module finalisation: releases the directory names.
void DoneLibraryEnvironment();

}  // namespace checker::base
