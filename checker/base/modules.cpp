// The module initialisations of the checker in their fixed order, and the finalisations in
// reverse. Each module's state is set by its explicit initialisation here, never by a static
// constructor, so the order does not depend on how the files are linked.
#include "checker/base/modules.h"

#include "checker/base/article_names.h"
#include "checker/base/command_line.h"
#include "checker/base/console.h"
#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"
#include "checker/base/library_environment.h"
#include "checker/base/prel_files.h"
#include "checker/base/requirements.h"
#include "checker/base/timing.h"
#include "checker/base/xml_names.h"

namespace checker::base {

namespace {

struct Module {
    void (*Init)();
    /// May be empty; must be safe after an Init that ended the run part-way.
    void (*Done)();
};

/// The library environment: ProgramDir and LibDir, PrelFiles, then the release check. The
/// article names it relies on were emptied by the utilities module before it.
void InitLibraryModule() {
    InitLibraryEnvironment();
    InitPrelFiles();
    CheckQaxVersion();
}

void DoneLibraryModule() {
    DonePrelFiles();
    DoneLibraryEnvironment();
}

/// The modules in initialisation order.
constexpr Module kModules[] = {
    // 1. Console: option and display flags false, PassName empty, ProgressHook NoProgress.
    {InitConsole, DoneConsole},
    // 2. Utilities: the five article names empty.
    {InitArticleNames, DoneArticleNames},
    // 3. Errors: ErrorHook empty.
    {InitErrors, DoneErrors},
    // 4. Requirement output: ReqValue and the functor table initial, the .bex writer closed,
    //    the arithmetic's evaluation hook; then the XML names module.
    {InitReqInfo, DoneReqInfo},
    {InitXMLNames, nullptr},
    // 5. Exit handling: saves the exit procedure, installs the user-break handlers.
    {InitExitHandling, nullptr},
    // 6. Library environment: ProgramDir, LibDir, PrelFiles, the release check (which may end
    //    the run before the banner).
    {InitLibraryModule, DoneLibraryModule},
    // 7. The remaining modules (collections, scanner tables, Checker pass, numbers) go here,
    //    then the timing module, last: it marks ProgramStart; the total time counts from here.
    {InitTiming, nullptr},
};

/// Modules whose initialisation has begun; finalised in reverse, then reset.
int gStarted = 0;

}  // namespace

void InitModules(int argc, const char* const* argv) {
    SetCommandLine(argc, argv);
    FinalizationHook = DoneModules;
    for (const Module& m : kModules) {
        ++gStarted;
        m.Init();
    }
}

void DoneModules() {
    while (gStarted > 0) {
        const Module& m = kModules[--gStarted];
        if (m.Done != nullptr)
            m.Done();
    }
}

}  // namespace checker::base
