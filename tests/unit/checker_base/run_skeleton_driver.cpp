// Test-only verifier: the real module initialisation, pass driver and exit chain with fake
// passes, so that what the real passes will do (report errors, count indices, raise run-time
// errors, be interrupted) can be run end to end now. Each pass runs the actions listed in its
// environment variable (QOV_FAKE_PARSER, QOV_FAKE_ANALYZER, QOV_FAKE_CHECKER); an unset variable
// leaves the pass empty. Actions, separated by blanks:
//   at:L:C          CurPos := L, C
//   err:N           ErrorAtCurPos(N)
//   report:L:C:N    ReportError at L, C with N
//   refresh         ProgressHook(CurPos.Line, ErrorCount)
//   count:S:N       N calls of IncIndexChecked on index sort S (a number)
//   internal:N      InternalError(N)        assert:N     InternalAssert(N, false)
//   overflow:N      OverflowError(N)        runerror:N   RunError(N)
//   halt:N          Halt(N)                 signal:N     the process sends itself signal N
//   infer:A,B,...   (Checker pass only) one inference through gCheckInferenceProc whose
//                   callback reports the codes A, B, ... in ascending order, each once
// The Checker pass's fake entries check that the driver calls them in their order
// (internal error 9001 otherwise) and hands the top block to the callback (9002 otherwise).
#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checker/base/console.h"
#include "checker/base/constructor_kinds.h"
#include "checker/base/errors.h"
#include "checker/base/exit_handler.h"
#include "checker/base/modules.h"
#include "checker/base/pass_driver.h"

namespace {

using namespace checker::base;

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ':')) {
        std::istringstream parts(part);
        std::string n;
        while (std::getline(parts, n, ','))
            numbers.push_back(std::atoi(n.c_str()));
    }
    return numbers;
}

/// The codes the next inference's callback reports.
std::vector<int> gInferenceCodes;

void RunAction(const std::string& action) {
    size_t colon = action.find(':');
    std::string verb = action.substr(0, colon);
    std::vector<int> n =
        colon == std::string::npos ? std::vector<int>{} : Numbers(action.substr(colon + 1));
    n.resize(4, 0);
    if (verb == "at") {
        CurPos = Position{n[0], n[1]};
    } else if (verb == "err") {
        ErrorAtCurPos(n[0]);
    } else if (verb == "report") {
        ReportError(Position{n[0], n[1]}, n[2]);
    } else if (verb == "refresh") {
        ProgressHook(CurPos.Line, ErrorCount);
    } else if (verb == "count") {
        int counter = 0;
        for (int i = 0; i < n[1]; ++i)
            IncIndexChecked(counter, static_cast<IndexSort>(n[0]));
    } else if (verb == "internal") {
        InternalError(n[0]);
    } else if (verb == "assert") {
        InternalAssert(n[0], false);
    } else if (verb == "overflow") {
        OverflowError(n[0]);
    } else if (verb == "runerror") {
        RunError(n[0]);
    } else if (verb == "halt") {
        Halt(n[0]);
    } else if (verb == "signal") {
        std::raise(n[0]);
    } else {
        InternalError(9000);
    }
}

void RunActions(const char* variable) {
    const char* value = std::getenv(variable);
    std::istringstream in(value != nullptr ? value : "");
    std::string action;
    while (in >> action)
        RunAction(action);
}

// The Checker pass's state as the fake pass keeps it.
CheckInferenceProc gFakeInferenceProc = nullptr;
MObject gTopBlockStorage;
MObject* gFakeTopBlock = nullptr;
int gCheckerStep = 0;

void Step(int expected) {
    if (gCheckerStep != expected)
        InternalError(9001);
    gCheckerStep = expected + 1;
}

void FakeParser() {
    RunActions("QOV_FAKE_PARSER");
}

void FakeAnalyzer() {
    RunActions("QOV_FAKE_ANALYZER");
}

void FakeSetCheckInferenceProc(CheckInferenceProc callback) {
    Step(0);
    gFakeInferenceProc = callback;
}

void FakeCreateTopBlock() {
    Step(1);
    gFakeTopBlock = &gTopBlockStorage;
}

void FakePrepareCheckerPass() {
    Step(2);
}

void FakeRunPreparation() {
    Step(3);
    const char* value = std::getenv("QOV_FAKE_CHECKER");
    std::istringstream in(value != nullptr ? value : "");
    std::string action;
    while (in >> action) {
        if (action.rfind("infer:", 0) == 0) {
            gInferenceCodes = Numbers(action.substr(6));
            gFakeInferenceProc(gFakeTopBlock);
        } else {
            RunAction(action);
        }
    }
}

/// The per-inference callback: reports the pending codes in ascending order, each once.
void FakeCheckInferenceCallback(MObject* block) {
    if (block != gFakeTopBlock)
        InternalError(9002);
    std::set<int> codes(gInferenceCodes.begin(), gInferenceCodes.end());
    for (int code : codes)
        ErrorAtCurPos(code);
}

}  // namespace

int main(int argc, char** argv) {
    InitModules(argc, argv);
    if (std::getenv("QOV_FAKE_PARSER") != nullptr)
        Passes.RunParser = FakeParser;
    if (std::getenv("QOV_FAKE_ANALYZER") != nullptr)
        Passes.RunAnalyzer = FakeAnalyzer;
    if (std::getenv("QOV_FAKE_CHECKER") != nullptr) {
        Passes.SetCheckInferenceProc = FakeSetCheckInferenceProc;
        Passes.CreateTopBlock = FakeCreateTopBlock;
        Passes.PrepareCheckerPass = FakePrepareCheckerPass;
        Passes.RunPreparation = FakeRunPreparation;
    }
    RunArticlePasses("Verifier", FakeCheckInferenceCallback);
    Halt(0);
}
