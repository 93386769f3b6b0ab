#include "platform/DrawRecord.h"

#include <cstdio>

namespace platform {

std::vector<const DrawOp*> DrawRecord::find(std::string_view op) const {
    std::vector<const DrawOp*> out;
    for (const DrawOp& o : m_ops) {
        if (o.op == op) out.push_back(&o);
    }
    return out;
}

std::size_t DrawRecord::count(std::string_view op) const {
    std::size_t n = 0;
    for (const DrawOp& o : m_ops) n += o.op == op;
    return n;
}

std::string DrawRecord::dump() const {
    std::string out;
    char buf[64];
    for (const DrawOp& o : m_ops) {
        out += o.op;
        for (double a : o.args) {
            std::snprintf(buf, sizeof buf, " %g", a);
            out += buf;
        }
        std::snprintf(buf, sizeof buf, " color=%08X", unsigned(o.color));
        out += buf;
        if (o.width != 0) {
            std::snprintf(buf, sizeof buf, " width=%g", o.width);
            out += buf;
        }
        if (!o.text.empty()) out += " text=\"" + o.text + "\"";
        if (!o.shape.empty()) out += " shape=[" + o.shape + "]";
        out += '\n';
    }
    return out;
}

std::uint32_t argb_of(ColorRef color) {
    ColorRef c = resolve_color(color);
    return 0xFF000000u | (std::uint32_t(red_of(c)) << 16) | (std::uint32_t(green_of(c)) << 8) | blue_of(c);
}

} // namespace platform
