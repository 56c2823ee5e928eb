// Entry of the term tool ondrik: reads its options, opens its output, creates a proof state,
// reads each input file in the TSTP syntax and, after each file, writes one terms(Name,[...]).
// fact for every formula read so far.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "termtool/clauses/proof_state.h"
#include "termtool/clauses/set_parsing.h"
#include "termtool/clauses/term_facts.h"
#include "termtool/lib/cl_state.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/file_names.h"
#include "termtool/lib/memory.h"
#include "termtool/lib/output.h"
#include "termtool/lib/scanner.h"

using namespace termtool::lib;
using namespace termtool::clauses;

namespace {

enum OptionCode { OPT_NOOPT = 0, OPT_HELP = 1, OPT_VERBOSE = 2, OPT_OUTPUT = 3 };

const OptCell opts[] = {
    {OPT_HELP,
     'h',
     "help",
     NoArg,
     nullptr,
     "Print a short description of program usage and options."},
    {OPT_VERBOSE, 'v', "verbose", OptArg, "1", "Verbose comments on the progress of the program."},
    {OPT_OUTPUT, 'o', "output-file", ReqArg, nullptr, "Redirect output into the named file."},
    {OPT_NOOPT, 0, nullptr, NoArg, nullptr, nullptr},
};

const char* const kUsage =
    "\n\ndu_vazi\n\nUsage: ondrik [options] [files]\n\nRead a set of terms and print it with "
    "size and depth information.\n\n";

/// Size of the blocks in which the facts are written to GlobalOut.
constexpr std::size_t kFactBlock = 64 * 1024;

/// The facts on their way to GlobalOut; created on first use and kept until the process ends.
/// It holds a block and the fact that ends it from the start: grown by doubling, the storage
/// would be copied into fresh memory on the way, each copy costing page faults (about 4 us per
/// 4 KB). The buffer's first storage is already that large; the request keeps it so.
OutBuffer& factBuffer() {
    static OutBuffer buffer;
    buffer.reserve(2 * kFactBlock);
    return buffer;
}

/// Output file name of option 3; null when not given.
char* outname = nullptr;

/// The proof state lives until the process ends; held here so that it stays reachable.
ProofState* proof_state = nullptr;

CLState* process_options(int argc, char* argv[]) {
    CLState* state = CLStateAlloc(argc, argv);
    char* arg = nullptr;
    while (const OptCell* handle = CLStateGetOpt(state, &arg, opts)) {
        switch (handle->code) {
            case OPT_HELP:
                fputs(kUsage, stdout);
                PrintOptions(stdout, opts);
                exit(kExitOk);
            case OPT_VERBOSE:
                Verbose = CLStateGetIntArg(handle, arg);
                break;
            case OPT_OUTPUT:
                outname = arg;
                break;
            default:
                break;
        }
    }
    return state;
}

bool sameFile(const struct stat& a, const char* name) {
    struct stat b;
    return stat(name, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// The file an input argument names as the scanner resolves it: a relative name is read as
/// given when that can be opened, and else under the TPTP directory.
std::string resolvedInputName(const char* name) {
    if (name[0] == '/' || TPTP_dir == nullptr) {
        return name;
    }
    if (FILE* in = std::fopen(name, "r")) {
        std::fclose(in);
        return name;
    }
    return std::string(TPTP_dir) + name;
}

/// Refuses an output file that is one of the inputs (the file the scanner will read for it),
/// before the output is created and the input truncated.
void checkOutputIsNoInput(const CLState* state) {
    if (outname == nullptr || std::string(outname) == "-") {
        return;
    }
    struct stat out;
    if (stat(outname, &out) != 0) {
        return;
    }
    for (int i = 0; i < state->count; i++) {
        const char* name = state->args[i];
        if (std::string(name) == "-") {
            continue;
        }
        if (sameFile(out, resolvedInputName(name).c_str())) {
            Error(ErrStrPrintf("Output file %s is also an input file", outname), kExitUsageError);
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // A closed pipe on the output is a write error that OutClose reports (status 4), not a
    // signal that ends the process silently.
    std::signal(SIGPIPE, SIG_IGN);
    InitIO(argv[0]);
    MemInstallNewHandler();
    CLState* state = process_options(argc, argv);
    FormulaTermEncoding = 1;
    if (state->count == 0) {
        CLStateInsertArg(state, const_cast<char*>("-"));
    }
    checkOutputIsNoInput(state);
    GlobalOut = OutOpen(outname);
    proof_state = ProofStateAlloc(0, nullptr, nullptr);
    for (int i = 0; i < state->count; i++) {
        Scanner* in = CreateScanner(StreamTypeFile, state->args[i], true, nullptr);
        ScannerSetFormat(in, TSTPFormat);
        FormulaAndClauseSetParse(in,
                                 proof_state->input_clauses,
                                 proof_state->input_formulas,
                                 proof_state->terms,
                                 nullptr);
        // The facts are gathered in memory and written in blocks of about kFactBlock bytes;
        // all of them are written before the next file is read.
        // The symbol names are copied once for all these facts (no symbol changes meanwhile).
        OutBuffer& facts = factBuffer();
        facts.setSink(GlobalOut);
        FactNames names;
        TBPrintFormulaSetFacts(
            facts, proof_state->terms, proof_state->input_formulas, names, kFactBlock, GlobalOut);
        CheckInpTok(in, TokEnd);
        DestroyScanner(in);
    }
    OutClose(GlobalOut);
    CLStateFree(state);
    ExitIO();
    return kExitOk;
}
