#pragma once
// A splitter: a thin bar aligned beside the control before it on the same parent (the nearest
// earlier sibling with the same alignment). Dragging it with the left button resizes that control
// along the alignment's axis by the distance dragged, never below min_prev and never so far that
// less than min_next is left for the rest of the parent; Escape during the drag puts the size
// back. The pointer over it is the sizing arrow of its axis unless a cursor is set.
//
// It paints a plain face with a sunken edge unless on_paint paints it; the edge is drawn inside
// the client area, so the client area is the whole bar.

#include "toolkit/Control.h"

#include <algorithm>
#include <string_view>

namespace toolkit {

inline constexpr std::string_view kSplitterClass = "Splitter";

class Splitter : public Control {
public:
    int min_prev() const { return m_min_prev; }
    int min_next() const { return m_min_next; }
    void set_min_prev(int v) { m_min_prev = std::max(0, v); }
    void set_min_next(int v) { m_min_next = std::max(0, v); }
    // The control the bar resizes: null when the bar is not aligned or has no such sibling.
    Control* sized_control() const;
    bool dragging() const { return m_dragging; }

protected:
    LRESULT default_proc(Message& m) override;
    void paint_client(DC& dc) override;

private:
    friend Splitter* new_splitter(Control*, int, int);
    explicit Splitter(Control* parent);
    bool horizontal() const { return align() == Align::Left || align() == Align::Right; }
    // Room left for the parent's other content with the sized control at its present size.
    int room_for_rest() const;
    void end_drag(bool cancel);

    int m_min_prev = 0;
    int m_min_next = 0;
    bool m_dragging = false;
    Point m_start;        // screen point of the press
    int m_start_size = 0; // the sized control's width or height at the press
    HWND m_sized{};
    HWND m_prev_focus{};
};

// A splitter on the parent, visible, 4 pixels thick once aligned; set_align docks it.
Splitter* new_splitter(Control* parent, int min_prev = 0, int min_next = 0);

} // namespace toolkit
