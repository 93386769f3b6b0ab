#include "toolkit/Tracker.h"

#include "toolkit/WindowManager.h"

namespace toolkit {

Tracker::Tracker(const Control* control) : m_control(control), m_handle(control ? control->handle() : HWND{}) {}

Control* Tracker::control() const {
    if (!m_control) return nullptr;
    Control* now = WindowManager::instance().from_handle(m_handle);
    return now == m_control ? now : nullptr;
}

bool Tracker::deleted() const { return control() == nullptr; }

} // namespace toolkit
