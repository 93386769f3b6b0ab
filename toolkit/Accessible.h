#pragma once
// What a screen reader is told about the window: a tree of accessible objects, each with a role,
// a name, states, children and actions. Every control has one (Control::accessible): the
// toolkit's own description from its class, or one an element gives it (set_accessible) when the
// element knows more, such as a calendar whose day cells are a table with dated cells. Objects
// that are not windows of their own (a table's cells, a list's items) are Accessible objects too,
// owned by the description of the control that shows them.
//
// Nothing here talks to a screen reader: toolkit/accessibility/ serves this tree through the
// desktop's accessibility bus when that is switched on, and installs the listener below. Until
// then every notification is one test of a null pointer.

#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace toolkit {

class Control;
class Edit;

enum class AccessibleRole : std::uint8_t {
    None, // no object of its own: its children stand in its parent (layout panels)
    Application,
    Frame,
    Panel,
    Label,
    PushButton,
    ToggleButton,
    Text,         // an editable single-line text
    PasswordText, // an edit that hides what is typed: it exposes no text
    Table,
    TableCell,
    ColumnHeader,
    Menu,
    MenuItem,
    List,
    ListItem,
    Clock, // a time shown by a picture; its name is the time
};

// State bits.
inline constexpr unsigned kAccEnabled = 1u << 0;
inline constexpr unsigned kAccVisible = 1u << 1;
inline constexpr unsigned kAccShowing = 1u << 2;
inline constexpr unsigned kAccFocusable = 1u << 3;
inline constexpr unsigned kAccFocused = 1u << 4;
inline constexpr unsigned kAccSelectable = 1u << 5;
inline constexpr unsigned kAccSelected = 1u << 6;
inline constexpr unsigned kAccCheckable = 1u << 7;
inline constexpr unsigned kAccChecked = 1u << 8;
inline constexpr unsigned kAccActive = 1u << 9;
inline constexpr unsigned kAccEditable = 1u << 10;
inline constexpr unsigned kAccSingleLine = 1u << 11;

class Accessible {
public:
    Accessible() = default;
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;
    // Tells the listener, so nothing outside keeps reaching this object.
    virtual ~Accessible();

    virtual AccessibleRole role() const = 0;
    virtual std::string name() const = 0; // UTF-8
    virtual unsigned states() const = 0;
    virtual Accessible* parent() const = 0;
    virtual int child_count() const { return 0; }
    virtual Accessible* child(int index) const; // null outside 0 .. child_count() - 1
    // Where the object is on the screen; empty when it has no place.
    virtual platform::Rect screen_bounds() const = 0;
    // The window the object stands for; null for a part drawn inside one.
    virtual Control* control() const { return nullptr; }

    // Actions, as a user would do them ("click"). An index out of range does nothing (false).
    virtual int action_count() const { return 0; }
    virtual std::string action_name(int index) const;
    virtual bool do_action(int index);
    virtual bool grab_focus() { return false; }

    // Tables: rows and columns of cells, children all; null outside the table.
    virtual int row_count() const { return 0; }
    virtual int column_count() const { return 0; }
    virtual Accessible* cell_at(int row, int column) const;
    virtual Accessible* column_header(int column) const;
    // A cell's place in its table; false for anything else.
    virtual bool cell_position(int& row, int& column) const;

    // Containers whose children can be selected (a table's cells, a list's items): selects the
    // child as a user's choice would. False when that child cannot be selected.
    virtual bool select_child(int index);

    // The edit whose text this object is (roles Text and PasswordText); null for others.
    virtual Edit* edit() const { return nullptr; }

    // Place in the parent's children, -1 when not found there.
    int index_in_parent() const;
};

// What changed about an object.
enum class AccessibleChange : std::uint8_t {
    Name,
    States,   // any state bit: compare with what was told last
    Children, // children came or went
    Text,     // an edit's text or caret
};

// The other side of the notifications: the accessibility bus when it is switched on.
class AccessibilityListener {
public:
    virtual ~AccessibilityListener() = default;
    virtual void changed(Accessible& object, AccessibleChange what) = 0;
    virtual void gone(Accessible& object) = 0;
};

void set_accessibility_listener(AccessibilityListener* listener);
AccessibilityListener* accessibility_listener();
// True while a screen reader may be listening: an element skips work that only feeds it.
inline bool accessibility_on() { return accessibility_listener() != nullptr; }
void accessible_changed(Accessible* object, AccessibleChange what);
// The control's own object, when the control is alive.
void accessible_changed(Control* control, AccessibleChange what);

// The description the toolkit gives a control from its class: windows of the toolkit's classes
// map to their roles (a form to a frame, an edit to a text, a list box to a list with its items),
// layout panels to none. Elements describing a control of their own derive from it and keep
// what they do not change.
class ControlAccessible : public Accessible {
public:
    explicit ControlAccessible(Control& control) : m_control(control) {}
    AccessibleRole role() const override;
    std::string name() const override; // the window text
    unsigned states() const override;  // from the window: enabled, visible, showing, focus
    Accessible* parent() const override;
    int child_count() const override;
    Accessible* child(int index) const override;
    platform::Rect screen_bounds() const override;
    Control* control() const override { return &m_control; }
    int action_count() const override;
    std::string action_name(int index) const override;
    bool do_action(int index) override;
    bool grab_focus() override;
    bool select_child(int index) override;
    Edit* edit() const override;

protected:
    Control& m_control;

private:
    mutable std::vector<std::unique_ptr<Accessible>> m_items; // list or menu entries, made when first asked for
};

// A left click at the middle of the control, as the user's press and release there would be:
// what an element does for a click is what a screen reader's "click" does.
void click_as_user(Control& control);

// The name of the one action of anything a user clicks.
inline constexpr const char* kClickAction = "click";

// A control drawn and run by an element, whose one action is the user's own click at its middle
// (click_as_user), while it is enabled and showing.
class ClickableAccessible : public ControlAccessible {
public:
    using ControlAccessible::ControlAccessible;
    int action_count() const override { return 1; }
    std::string action_name(int index) const override;
    bool do_action(int index) override;
};

// The accessible parent of a control: the nearest ancestor whose object is not of role None,
// or the application object for a top-level window.
Accessible* accessible_parent_of(Control& control);
// The application: its children are the forms that have no owner.
Accessible& application_accessible();

} // namespace toolkit
