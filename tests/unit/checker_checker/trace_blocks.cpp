// The logging block and item types of the hook-trace test.
#include "tests/unit/checker_checker/trace_blocks.h"

#include <cstdio>
#include <memory>
#include <string>

#include "checker/base/errors.h"
#include "checker/base/qov_streams.h"
#include "checker/checker/prep_objects.h"

namespace checker_test {

namespace {

using namespace checker::checker;

// Opened on the first call and shared by every later one; mode "w" discards the trace of an
// earlier run in the same working directory.
std::FILE* TraceFile() {
    static std::FILE* file = std::fopen("trace.txt", "w");
    return file;
}

// With an arg, the line reads hook, kind, arg, symbol, number, position. Symbol 'A' with number 3
// at 6,1 ends in "'A' 3 6,1"; a symbol outside 32..126 prints as '.', which keeps the trace plain
// text.
void Log(const char* hook, const std::string& kind, const char* arg = nullptr) {
    char symbol = checker::base::gSymbolKind;
    std::fprintf(TraceFile(), "%s %s%s%s '%c' %d %d,%d\n", hook, kind.c_str(), arg ? " " : "",
                 arg ? arg : "", symbol >= 32 && symbol < 127 ? symbol : '.',
                 checker::base::gSymbolNr, checker::base::CurPos.Line, checker::base::CurPos.Col);
    // Flushed per line so that the calls logged so far survive a process that ends abnormally.
    std::fflush(TraceFile());
}

// Overloaded on the kind's type so that the one QOV_LOG_HOOK body compiles in both the item and
// the block class.
const std::string& KindText(ItemKind kind) {
    return ItemKindName(kind);
}

const std::string& KindText(BlockKind kind) {
    return BlockKindName(kind);
}

// The enumerator's number goes into the trace, so reordering PropositionKind changes the output.
std::string PropKindName(PropositionKind kind) {
    return "prop" + std::to_string(static_cast<int>(kind));
}

class TraceItem : public PrepItemObj {
public:
    using PrepItemObj::PrepItemObj;

// The override only logs and does not call the base class's hook.
#define QOV_LOG_HOOK(name) \
    void name() override { Log(#name, KindText(Kind)); }
#define QOV_LOG_IT_HOOKS(name) QOV_LOG_HOOK(Start##name) QOV_LOG_HOOK(Finish##name)
    QOV_ITEM_KINDS(QOV_LOG_IT_HOOKS)
    QOV_ITEM_HOOKS(QOV_LOG_HOOK)
#undef QOV_LOG_IT_HOOKS
#define QOV_LOG_PROP_HOOK(name)                                          \
    void name(PropositionKind kind) override {                           \
        Log(#name, ItemKindName(Kind), PropKindName(kind).c_str());      \
    }
    QOV_ITEM_PROP_HOOKS(QOV_LOG_PROP_HOOK)
#undef QOV_LOG_PROP_HOOK
};

class TraceBlock : public PrepBlockObj {
public:
    using PrepBlockObj::PrepBlockObj;

    QOV_BLOCK_HOOKS(QOV_LOG_HOOK)
#define QOV_LOG_BL_HOOKS(name) QOV_LOG_HOOK(Start##name) QOV_LOG_HOOK(Finish##name)
    QOV_BLOCK_KINDS(QOV_LOG_BL_HOOKS)
#undef QOV_LOG_BL_HOOKS
#undef QOV_LOG_HOOK

protected:
    std::unique_ptr<PrepItemObj> NewItem(ItemKind kind) override {
        return std::make_unique<TraceItem>(kind, this);
    }
    // Nested blocks are TraceBlocks again, so logging continues at every depth.
    std::unique_ptr<PrepBlockObj> NewBlock(BlockKind kind) override {
        return std::make_unique<TraceBlock>(kind);
    }
};

}  // namespace

void CreateTracingTopBlock() {
    InstallTopBlock(std::make_unique<TraceBlock>(blMain));
}

}  // namespace checker_test
