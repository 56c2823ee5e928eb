// WorkStack: the explicit stack of the iterative term walks of the reasoning layers. Its first
// entries live inside the object (on the caller's native stack frame), so that the walks over
// the small terms of everyday use allocate nothing; deeper walks continue on the heap.
#pragma once

#include <cstddef>
#include <vector>

namespace termtool::lib {

/// Stack of trivially copyable entries; the first `N` are kept in place.
template <class T, std::size_t N = 64>
class WorkStack {
public:
    void push(const T& entry) {
        if (m_size < N) {
            m_local[m_size] = entry;
        } else {
            m_heap.push_back(entry);
        }
        ++m_size;
    }

    /// Removes and returns the top entry; the stack must not be empty.
    T pop() {
        --m_size;
        if (m_size < N) {
            return m_local[m_size];
        }
        T entry = m_heap.back();
        m_heap.pop_back();
        return entry;
    }

    /// The top entry; the stack must not be empty. Valid until the next push or pop.
    T& top() { return m_size <= N ? m_local[m_size - 1] : m_heap.back(); }

    bool empty() const { return m_size == 0; }

    std::size_t size() const { return m_size; }

    void clear() {
        m_size = 0;
        m_heap.clear();
    }

private:
    T m_local[N];
    std::vector<T> m_heap;
    std::size_t m_size = 0;
};

}  // namespace termtool::lib
