// The open check of a needed file and the file arguments of the command line.
#include "checker/base/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "checker/base/command_line.h"
#include "checker/base/console.h"
#include "checker/base/exit_handler.h"
#include "checker/base/utilities.h"

namespace checker::base {

void CheckFileCanOpen(const std::string& name) {
    if (name.empty()) {
        ShowMessage("Can't open ' .qov '", "");
        Halt(1);
    }
    int fd;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && InterruptedCall(errno));
    int err = errno;
    if (fd >= 0) {
        // A directory opens read-only on Linux but cannot be read as a file.
        struct stat st {};

        bool isDir = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        ::close(fd);
        if (!isDir)
            return;
        err = EISDIR;
    }
    ShowCannotOpen(name, IoErrorCode(err, name, false));
}

std::string FileArgWithExt(int i, const std::string& defaultExt) {
    if (i > ParamCount())
        return std::string();
    std::string param = ParamStr(i);
    return ExtractExt(param).empty() ? param + defaultExt : param;
}

}  // namespace checker::base
