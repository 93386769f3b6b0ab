#pragma once
// Owners for the GDI+ objects a test makes: a creating call fills its owner through `into`, so
// that a failed assertion, which leaves the test early, still frees everything made so far.

#include "platform/Gdiplus.h"

namespace gdip_test {

// The out-parameter of one creating call: what the call stores goes to the owner when the
// statement ends, and a call that stores nothing leaves the owner empty.
template <class T> class Into {
public:
    explicit Into(Gdiplus::TGdipPtr<T>& owner) : m_owner(owner) {}
    Into(const Into&) = delete;
    Into& operator=(const Into&) = delete;
    ~Into() { m_owner.reset(m_made); }
    operator T**() { return &m_made; }

private:
    Gdiplus::TGdipPtr<T>& m_owner;
    T* m_made = nullptr;
};

template <class T> Into<T> into(Gdiplus::TGdipPtr<T>& owner) { return Into<T>(owner); }

} // namespace gdip_test
