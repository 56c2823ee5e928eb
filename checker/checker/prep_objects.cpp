// The block and item stack of the replay and the dispatch of the per-kind hooks.
#include "checker/checker/prep_objects.h"

#include <array>

#include "checker/base/console.h"
#include "checker/base/errors.h"

namespace checker::checker {

// Non-owning pointer to the top of gBlockStack. The PrepBlockObj constructor reads it as Previous,
// so code that opens a block must build the block first and move this pointer afterwards.
PrepBlockObj* gPrepBlockPtr = nullptr;

namespace {

// The names come from the same lists as the enums, so a kind's value is also its index:
// QOV_NAME_BL(Proof) yields "blProof" at index blProof, which is 2.
#define QOV_NAME_BL(name) "bl" #name,
#define QOV_NAME_IT(name) "it" #name,
const std::array<std::string, kBlockKindCount> kBlockNames{QOV_BLOCK_KINDS(QOV_NAME_BL)};
const std::array<std::string, kItemKindCount> kItemNames{QOV_ITEM_KINDS(QOV_NAME_IT)};
#undef QOV_NAME_BL
#undef QOV_NAME_IT

/// The blocks of the stack, bottom first; the stack owns them.
std::vector<std::unique_ptr<PrepBlockObj>> gBlockStack;

/// Where the trace texts go: nowhere.
void Trace(const std::string&) {}

void Progress() {
    base::ProgressHook(base::CurPos.Line, base::ErrorCount);
}

}  // namespace

// The lookup uses at(), so a value outside the enum throws std::out_of_range instead of reading
// past the array.
const std::string& BlockKindName(BlockKind kind) {
    return kBlockNames.at(kind);
}

const std::string& ItemKindName(ItemKind kind) {
    return kItemNames.at(kind);
}

// Relies on the order of QOV_ITEM_KINDS: itGeneralization is 0 and itSuppose is 8. A kind inserted
// before itSuppose would silently count as a skeleton step.
bool IsSkeletonItemKind(ItemKind kind) {
    return kind <= itSuppose;
}

bool IsProperSkeletonItemKind(ItemKind kind) {
    return kind <= itExemplificationWithEquality;
}

bool IsLabelledBlockKind(BlockKind kind) {
    return kind == blDiffuse || kind == blProof;
}

// Blocks.

PrepBlockObj::PrepBlockObj(BlockKind aKind) : Previous(gPrepBlockPtr), Kind(aKind) {}

PrepBlockObj::~PrepBlockObj() {
    // Popping from the back keeps each item's Previous pointing to a live item until that item is
    // gone.
    while (!m_items.empty())
        m_items.pop_back();
}

void PrepBlockObj::TraceItemStart(ItemKind kind) {
    Trace("start_it:" + ItemKindName(kind));
}

void PrepBlockObj::TraceBlockStart(BlockKind kind) {
    Trace("start_bl:" + BlockKindName(kind));
}

void PrepBlockObj::TraceItemEnd(ItemKind kind) {
    Trace("end_it:" + ItemKindName(kind));
}

void PrepBlockObj::TraceBlockEnd(BlockKind kind) {
    Trace("end_bl:" + BlockKindName(kind));
}

void PrepBlockObj::Start() {
    switch (Kind) {
// Each kind expands to one case, so blProof calls StartProof(). Only a value outside the enum
// leaves the switch and reaches the error.
#define QOV_CASE(name)  \
    case bl##name:      \
        Start##name();  \
        return;
        QOV_BLOCK_KINDS(QOV_CASE)
#undef QOV_CASE
    }
    base::InternalError(7001);
}

void PrepBlockObj::Finish() {
    switch (Kind) {
#define QOV_CASE(name)  \
    case bl##name:      \
        Finish##name(); \
        return;
        QOV_BLOCK_KINDS(QOV_CASE)
#undef QOV_CASE
    }
    base::InternalError(7001);
}

PrepItemObj* PrepBlockObj::CreateItem(ItemKind kind) {
    // NewItem runs before the push, so the item's constructor still sees the old top and stores it
    // as Previous. Start runs after the push, so hooks find the new item through CurrentItem().
    m_items.push_back(NewItem(kind));
    PrepItemObj* item = m_items.back().get();
    item->Start();
    return item;
}

void PrepBlockObj::CreateBlock(BlockKind kind) {
    TraceBlockStart(kind);
    // gPrepBlockPtr still names the enclosing block while NewBlock runs, which is how the new
    // block gets its Previous. Moving the pointer earlier would break that link.
    gBlockStack.push_back(NewBlock(kind));
    gPrepBlockPtr = gBlockStack.back().get();
    gPrepBlockPtr->Start();
}

void PrepBlockObj::FinishItem(PrepItemObj* item) {
    base::InternalAssert(2142, item != nullptr && item == CurrentItem());
    TraceItemEnd(item->Kind);
    // The finish hook runs while the item is still on the stack; after pop_back the pointer passed
    // in is dangling.
    item->Finish();
    m_items.pop_back();
    Progress();
}

std::unique_ptr<PrepItemObj> PrepBlockObj::NewItem(ItemKind kind) {
    return std::make_unique<PrepItemObj>(kind, this);
}

std::unique_ptr<PrepBlockObj> PrepBlockObj::NewBlock(BlockKind kind) {
    return std::make_unique<PrepBlockObj>(kind);
}

// Items.

PrepItemObj::PrepItemObj(ItemKind aKind, PrepBlockObj* aBlock)
    : Previous(nullptr), Block(aBlock), Kind(aKind) {
    // Checked before anything dereferences aBlock, which is why Previous starts as null and is
    // filled in only at the end of the body.
    base::InternalAssert(7006, aBlock != nullptr);
    bool libraryLevel = aKind == itScheme || aKind == itTheorem || aKind == itDefTheorem ||
                        aKind == itReservation || aKind == itCanceled;
    base::InternalAssert(7002, !libraryLevel || aBlock->Kind == blMain);
    aBlock->TraceItemStart(aKind);
    Previous = aBlock->CurrentItem();
}

PrepItemObj::~PrepItemObj() = default;

void PrepItemObj::Start() {
    switch (Kind) {
#define QOV_CASE(name) \
    case it##name:     \
        Start##name(); \
        return;
        QOV_ITEM_KINDS(QOV_CASE)
#undef QOV_CASE
    }
    base::InternalError(7000);
}

void PrepItemObj::Finish() {
    switch (Kind) {
#define QOV_CASE(name)  \
    case it##name:      \
        Finish##name(); \
        return;
        QOV_ITEM_KINDS(QOV_CASE)
#undef QOV_CASE
    }
    base::InternalError(7000);
}

// The block stack.

void InstallTopBlock(std::unique_ptr<PrepBlockObj> block) {
    DisposeBlockStack();
    gBlockStack.push_back(std::move(block));
    gPrepBlockPtr = gBlockStack.back().get();
}

void DisposeBlockStack() {
    // Top first, so a nested block is destroyed while its enclosing block still exists.
    while (!gBlockStack.empty())
        gBlockStack.pop_back();
    gPrepBlockPtr = nullptr;
}

int32_t BlockDepth() {
    return static_cast<int32_t>(gBlockStack.size());
}

void FinishBlock() {
    base::InternalAssert(2141, gPrepBlockPtr != nullptr);
    PrepBlockObj* block = gPrepBlockPtr;
    block->TraceBlockEnd(block->Kind);
    block->Finish();
    // Read before pop_back, which deletes the block.
    PrepBlockObj* previous = block->Previous;
    // The current block is the top of the stack whenever the replay finishes it.
    base::InternalAssert(2141, !gBlockStack.empty() && gBlockStack.back().get() == block);
    gBlockStack.pop_back();
    gPrepBlockPtr = previous;
    Progress();
}

}  // namespace checker::checker
