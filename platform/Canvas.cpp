#include "platform/Canvas.h"

namespace platform {

void Canvas::set_font(const LogFont& lf) {
    if (lf == m_log_font && m_font_resolved) return;
    m_log_font = lf;
    m_font_resolved = false;
}

const Font& Canvas::resolved_font() {
    if (!m_font_resolved) {
        m_font = m_log_font.face.empty() && m_log_font.height == 0 ? Font::default_gui() : Font(m_log_font);
        m_font_resolved = true;
    }
    return m_font;
}

DC* Canvas::dc() {
    if (!m_dc) return nullptr;
    m_dc->select_font(resolved_font());
    m_dc->set_text_color(m_font_color);
    m_dc->select_brush(m_brush);
    return m_dc;
}

Size Canvas::text_extent(std::string_view ansi) {
    DC* d = dc();
    return d ? d->text_extent(ansi) : Size{};
}

} // namespace platform
