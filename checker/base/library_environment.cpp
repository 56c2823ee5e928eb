// The library directory and the qax.ini release check.
#include "checker/base/library_environment.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

#include "checker/base/command_line.h"
#include "checker/base/console.h"
#include "checker/base/exit_handler.h"
#include "checker/base/file_checks.h"
#include "checker/base/utilities.h"

namespace checker::base {

// Works out where the library directory is and stops the run when the qax.ini found there belongs
// to another release. InitLibraryEnvironment must run first, because it fills the directory names
// from which CheckQaxVersion builds the file path. The check passes the file's text to
// ParseQaxIni, which hands what follows a key to ReadQaxNumber, and then compares the resulting
// numbers with the program's constants.
std::string ProgramDir;
std::string LibDir;

std::string FindProgramDir() {
    std::string path(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminator and cuts a long path silently, so a result that fills the whole
    // buffer counts as a failure and argv[0] is used instead.
    if (n > 0 && static_cast<size_t>(n) < path.size()) {
        path.resize(static_cast<size_t>(n));
        return ExtractPath(path);
    }
    return ExtractPath(ParamStr(0));
}

std::string LibDirFrom(const std::string& qovfiles, const std::string& programDir) {
    std::string dir = qovfiles.empty() ? programDir : qovfiles;
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

int ReadQaxNumber(const std::string& text) {
    size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ')
        ++begin;
    size_t end = text.size();
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\r'))
        --end;
    if (begin == end)
        return 0;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    if (*first == '+')
        ++first;
    // Overflow sets ec and leftover characters leave ptr short of last, so both "99999999999" and
    // "7 8" give 0.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last)
        return 0;
    return value;
}

QaxVersion ParseQaxIni(const std::string& text) {
    static const struct {
        const char* key;
        int QaxVersion::*field;
    } kKeys[] = {{"QovarReleaseNbr=", &QaxVersion::Release},
                 {"QovarVersionNbr=", &QaxVersion::Version},
                 {"QovarVariantNbr=", &QaxVersion::Variant}};

    QaxVersion v;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        for (const auto& k : kKeys) {
            // The key may stand anywhere in the line. For "QovarReleaseNbr=7\r" the key is 16
            // characters long, so ReadQaxNumber gets "7\r" and returns 7.
            size_t at = line.find(k.key);
            if (at != std::string::npos) {
                v.*k.field = ReadQaxNumber(line.substr(at + std::char_traits<char>::length(k.key)));
            }
        }
    }
    return v;
}

void CheckQaxVersion() {
    std::string iniName = LibDir + "qax.ini";
    CheckFileCanOpen(iniName);
    std::ifstream in(iniName, std::ios::binary);
    // An open cut short by a user break ends the run as the break, not as a missing file.
    if (!in)
        InterruptedCall(errno);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        IoFailure(errno, iniName, false);
    QaxVersion v = ParseQaxIni(content.str());
    // A missing key is still -1 here, so an empty qax.ini ends in the message and the halt.
    if (v.Release == kQovarReleaseNbr && v.Version == kQovarVersionNbr)
        return;
    ShowMessage("Qovar System ver. " + IntToStr(kQovarReleaseNbr) + "." +
                    IntToStr(kQovarVersionNbr) + "." + IntToStr(kQovarVariantNbr) +
                    " is incompatible with the QAX version imported (" + IntToStr(v.Release) + "." +
                    IntToStr(v.Version) + "." + IntToStr(v.Variant) + ")",
                "Please check " + iniName);
    Halt(1);
}

void InitLibraryEnvironment() {
    ProgramDir = FindProgramDir();
    // ProgramDir must already be set, since it is the fallback when QOVFILES is empty.
    LibDir = LibDirFrom(GetEnvVar("QOVFILES"), ProgramDir);
}

void DoneLibraryEnvironment() {
    ProgramDir = std::string();
    LibDir = std::string();
}

}  // namespace checker::base
