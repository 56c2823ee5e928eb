// The base syntax hook objects and the store of the open ones.
#include "checker/parser/syntax_objects.h"

#include <vector>

#include "checker/base/console.h"
#include "checker/base/errors.h"

namespace checker::parser {

BlockObj* gBlockPtr = nullptr;
ItemObj* gItemPtr = nullptr;
ExpressionObj* gExpPtr = nullptr;
SubexpObj* gSubexpPtr = nullptr;

namespace {

/// Static storage whose destructor never runs. A run that ends part-way (a run-time error, a
/// stop on the first error) leaves the open syntax objects as they are: their destructors
/// refresh the progress line and, in the action types, write to files that the end of the run
/// has already closed, so they must not run from the static destructors of std::exit.
template <class T>
union Undestroyed {
    T value;

    constexpr Undestroyed() : value() {}

    ~Undestroyed() {}
};

/// The open objects of one kind, innermost last; owns them. The innermost one is always the
/// current one.
template <class T>
using OpenStack = std::vector<std::unique_ptr<T>>;

constinit Undestroyed<OpenStack<BlockObj>> gOpenBlocks;
constinit Undestroyed<OpenStack<ItemObj>> gOpenItems;
constinit Undestroyed<OpenStack<SubexpObj>> gOpenSubexps;
constinit Undestroyed<std::unique_ptr<ExpressionObj>> gExpression;

/// Pushes a new object that its constructor linked to the current one and makes it current.
template <class T>
void Push(OpenStack<T>& stack, T*& current, std::unique_ptr<T>&& object) {
    // An object linked to anything but the current one would break the stack order on which
    // the destructors' restoring of the current object rests.
    base::InternalAssert(2140, object != nullptr && object->Previous == current);
    current = object.get();
    stack.push_back(std::move(object));
}

/// Disposes of the current object; its destructor makes the linked one current again.
template <class T>
void Pop(OpenStack<T>& stack, T*& current, int missingError) {
    if (current == nullptr)
        base::InternalError(missingError);
    base::InternalAssert(2140, !stack.empty() && stack.back().get() == current);
    // Taken out of the stack before it is destroyed, so that a destructor that opens or kills
    // objects of its own kind sees the stack in order.
    std::unique_ptr<T> object = std::move(stack.back());
    stack.pop_back();
    object.reset();
}

void RefreshProgress() {
    base::ProgressHook(base::CurPos.Line, base::ErrorCount);
}

}  // namespace

SubexpObj::SubexpObj() : StackedObj(gSubexpPtr) {}

SubexpObj::~SubexpObj() {
    gSubexpPtr = Link();
}

void ExpressionObj::CreateSubexpression() {
    MakeCurrentSubexpression(std::make_unique<SubexpObj>());
}

ItemObj::ItemObj(ItemKind aKind) : StackedObj(gItemPtr), kind(aKind) {}

ItemObj::~ItemObj() {
    RefreshProgress();
    gItemPtr = Link();
}

void ItemObj::CreateExpression(ExpKind aKind) {
    MakeCurrentExpression(std::make_unique<ExpressionObj>(aKind));
}

BlockObj::BlockObj(BlockKind aKind) : StackedObj(gBlockPtr), kind(aKind) {}

BlockObj::~BlockObj() {
    gBlockPtr = Link();
}

void BlockObj::CreateItem(ItemKind aKind) {
    MakeCurrentItem(std::make_unique<ItemObj>(aKind));
}

void BlockObj::CreateBlock(BlockKind aKind) {
    MakeCurrentBlock(std::make_unique<BlockObj>(aKind));
}

void MakeCurrentBlock(std::unique_ptr<BlockObj>&& block) {
    Push(gOpenBlocks.value, gBlockPtr, std::move(block));
}

void MakeCurrentItem(std::unique_ptr<ItemObj>&& item) {
    Push(gOpenItems.value, gItemPtr, std::move(item));
}

void MakeCurrentExpression(std::unique_ptr<ExpressionObj>&& expression) {
    base::InternalAssert(2140, expression != nullptr);
    gExpression.value = std::move(expression);
    gExpPtr = gExpression.value.get();
}

void MakeCurrentSubexpression(std::unique_ptr<SubexpObj>&& subexpression) {
    Push(gOpenSubexps.value, gSubexpPtr, std::move(subexpression));
}

void KillSubexpression() {
    Pop(gOpenSubexps.value, gSubexpPtr, 2144);
}

void KillExpression() {
    if (gExpPtr == nullptr)
        base::InternalError(2143);
    gExpPtr = nullptr;
    gExpression.value.reset();
}

void KillItem() {
    Pop(gOpenItems.value, gItemPtr, 2142);
    RefreshProgress();
}

void KillBlock() {
    Pop(gOpenBlocks.value, gBlockPtr, 2141);
    RefreshProgress();
}

int OpenBlockCount() {
    return static_cast<int>(gOpenBlocks.value.size());
}

int OpenItemCount() {
    return static_cast<int>(gOpenItems.value.size());
}

int OpenSubexpressionCount() {
    return static_cast<int>(gOpenSubexps.value.size());
}

}  // namespace checker::parser
