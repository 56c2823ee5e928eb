// A save-and-restore guard for module-level state: a block sets a variable for its own length
// and the old value comes back when the block is left, however it is left, early returns
// included (Halt ends the process and restores nothing, as nothing needs it then).
#pragma once

#include <utility>

namespace checker::base {

/// Holds the value a variable had when the guard was made and puts it back when the guard
/// goes. The variable must outlive the guard; guards of one variable nest, the innermost
/// restoring first.
template <class T>
class ScopedValue {
public:
    /// Saves var, then sets it to value.
    ScopedValue(T& var, T value) : m_var(var), m_saved(std::exchange(var, std::move(value))) {}

    /// Saves var and leaves it as it is, for a block that changes it step by step.
    explicit ScopedValue(T& var) : m_var(var), m_saved(var) {}

    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

    ~ScopedValue() { m_var = std::move(m_saved); }

    /// The value the variable had when the guard was made.
    const T& Saved() const { return m_saved; }

private:
    T& m_var;
    T m_saved;
};

}  // namespace checker::base
