// The proposition list of the Checker pass.
#include "checker/checker/prop_list.h"

#include <algorithm>
#include <utility>

#include "checker/repr/factories.h"

namespace checker::checker {

// Keeps the replay's propositions in one owned list and finds them by label number or by distance
// from the end. Entries come and go at the end, so the indices held in Labels stay true for what
// remains. The list must be created before the replay uses it.
std::unique_ptr<MPropList> gPropList;

bool IsObligationKind(PropositionKind kind) {
    switch (kind) {
        case propExistentialAssumption:
        case propChoiceJustification:
        case propReconsideringJustification:
        case propPerCasesJustification:
        case propCorrectnessConjunction:
        case propSchemeThesis:
        case propIterStep:
            return true;
        default:
            // Both tests are ranges over the enum order, so a kind inserted between their ends
            // becomes an obligation too.
            return (kind >= propUnexpectedProperty && kind <= propProjectivityProperty) ||
                   (kind >= propCorrCondUnknown && kind <= propCorrCondUniqueness);
    }
}

PrepProposObj::PrepProposObj(int32_t aLabel,
                             repr::OwnedFrm aSentence,
                             base::Position aPos,
                             PropositionKind aKind)
    : repr::PropositionObj(aLabel, 0, aPos, std::move(aSentence)), Kind(aKind) {}

PrepProposObj::~PrepProposObj() = default;

PrepProposObj& DefaultProposition() {
    static PrepProposObj proposition(0, repr::NewInCorFrm(), base::Position{0, 0}, propUnknown);
    return proposition;
}

MPropList::MPropList(int32_t aLimit) : base::MList(aLimit) {
    Labels.Insert(-1);
}

MPropList::~MPropList() = default;

void MPropList::Add(std::unique_ptr<PrepProposObj> p) {
    repr::AppendOwned(*this, std::move(p));
}

void MPropList::AddLabelled(std::unique_ptr<PrepProposObj> p) {
    Add(std::move(p));
    Labels.Insert(count - 1);
}

void MPropList::ReserveLabel() {
    Labels.Insert(-1);
}

std::unique_ptr<PrepProposObj> MPropList::RemoveLast() {
    std::unique_ptr<PrepProposObj> last(static_cast<PrepProposObj*>(Last()));
    --count;
    // count is already lowered and equals the removed index: when five propositions become four, a
    // tail entry of 4 goes. Entry 0 stays.
    if (Labels.count > 1 && Labels.Value(Labels.count - 1) == count)
        Labels.AtDelete(Labels.count - 1);
    return last;
}

PrepProposObj& MPropList::LabelledProp(int32_t k) const {
    // Entry 0 holds -1, so label 0 has to be caught before the lookup.
    if (k == 0)
        return DefaultProposition();
    return *PropAt(Labels.Value(k));
}

int32_t MPropList::LabelCount() const {
    return Labels.count - 1;
}

int32_t MPropList::PrevFactIndex(int32_t i) const {
    int32_t n = std::max(i - 1, 0);
    // Index 0 ends the walk whatever its kind. With obligations at 3 and 4, i = 5 gives 2.
    while (n > 0 && IsObligationKind(PropAt(n)->Kind))
        --n;
    return n;
}

PrepProposObj& MPropList::PrevFactOfLabel(int32_t k) const {
    return *PropAt(PrevFactIndex(Labels.Value(k)));
}

PrepProposObj& MPropList::NthPrevFact(int32_t m) const {
    int32_t a = count - 1;
    for (int32_t i = 0; i < m; ++i)
        a = PrevFactIndex(a);
    // Among four facts, m = 1 gives entry 2, while m = 0 (the last entry) and m = 3 (entry 0) give
    // the default.
    if (a >= 1 && a < count - 1)
        return *PropAt(a);
    return DefaultProposition();
}

int32_t MPropList::PrevIndex() const {
    return count - 2;
}

PrepProposObj& MPropList::PreviousProp() const {
    return *PropAt(PrevIndex());
}

PrepProposObj& MPropList::LastProp() const {
    return *PropAt(count - 1);
}

int32_t MPropList::ReplaceLast(std::unique_ptr<PrepProposObj> p,
                               std::unique_ptr<PrepProposObj>& old) {
    // old takes the pointer before the slot is overwritten, or nothing would own the former
    // proposition.
    old.reset(PropAt(count - 1));
    items[count - 1] = p.release();
    return count - 1;
}

void MPropList::CutBack(int32_t n, int32_t l) {
    FreeFrom(n);
    // l must be at least 1 to keep entry 0.
    while (Labels.count > l)
        Labels.AtDelete(Labels.count - 1);
}

void CreatePropList() {
    gPropList = std::make_unique<MPropList>(800);
}

void DisposePropList() {
    gPropList.reset();
}

}  // namespace checker::checker
