/*
 * Presents the toolkit's controls as a tree of accessible objects and tells one registered
 * listener when they change or end. The tree runs from the application through forms and controls
 * to the entries of lists and menus; controls without a role are left out, and their children move
 * up to the nearest object that has one. Roles, names, states and bounds are worked out from the
 * live control at each call, so only the entry objects are kept. Requests go the other way, as
 * direct calls or as mouse messages sent to the control, and those messages may destroy it.
 */
#include "toolkit/Accessible.h"

#include "platform/CodePage.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/Forms.h"
#include "toolkit/ListBox.h"
#include "toolkit/Menu.h"
#include "toolkit/WindowManager.h"

#include <vector>

namespace toolkit {

namespace {

// Borrowed, not owned; null means that nobody listens and notices are dropped. A listener must
// stay alive until it is replaced or set to null, because destructors of accessible objects call
// it too.
AccessibilityListener* g_listener = nullptr;

// The objects standing for a control's child windows, layout panels looked through.
void collect_children(const Control& c, std::vector<Accessible*>& out) {
    // A panel's children take its place in the order: a button followed by a panel holding an edit
    // and a list gives button, edit, list. A destroyed control is left out with everything under
    // it.
    for (Control* k : c.children()) {
        if (k->is_destroyed()) continue;
        Accessible* a = k->accessible();
        if (a->role() == AccessibleRole::None)
            collect_children(*k, out);
        else
            out.push_back(a);
    }
}

std::vector<Accessible*> children_of(const Control& c) {
    std::vector<Accessible*> out;
    collect_children(c, out);
    return out;
}

// Only the client area's size is used; its position comes from mapping the client origin to the
// screen.
Rect screen_rect_of(const Control& c) {
    const Rect client = c.client_rect();
    const Point o = c.client_to_screen({0, 0});
    return {o.x, o.y, o.x + client.width(), o.y + client.height()};
}

// The cast to Button is unchecked, so callers must first make sure that the control is of the
// button class. A BS_CHECKBOX button changes its role with its check mark.
bool is_toggle(const Control& c) {
    const std::uint32_t type = c.style() & BS_TYPEMASK;
    // A check box the program checks by hand is a push button to the user until it is checked.
    return type == BS_AUTOCHECKBOX || (type == BS_CHECKBOX && static_cast<const Button&>(c).checked());
}

// One entry of a list box or a menu: no window of its own.
class ItemAccessible final : public Accessible {
public:
    ItemAccessible(ControlAccessible& owner, int index) : m_owner(owner), m_index(index) {}
    AccessibleRole role() const override { return menu() ? AccessibleRole::MenuItem : AccessibleRole::ListItem; }
    std::string name() const override {
        if (const PopupMenu* m = menu()) return platform::ansi_to_utf8(m->item_text(m_index));
        if (const ListBox* l = list()) return platform::ansi_to_utf8(l->item_text(m_index));
        return {};
    }
    unsigned states() const override {
        const Control& c = *m_owner.control();
        // The enabled state of a menu entry needs both the menu and the entry to be enabled, so it
        // is set from the control first and then taken away.
        unsigned s = kAccSelectable;
        if (c.enabled()) s |= kAccEnabled;
        if (c.is_showing()) s |= kAccVisible | kAccShowing;
        if (const PopupMenu* m = menu()) {
            if (!m->item_enabled(m_index)) s &= ~kAccEnabled;
            if (m->hot_item() == m_index) s |= kAccSelected;
            // An entry is told as checkable only while it is checked.
            if (m->item_checked(m_index)) s |= kAccCheckable | kAccChecked;
        } else if (const ListBox* l = list()) {
            if (l->current() == m_index) s |= kAccSelected;
        }
        return s;
    }
    Accessible* parent() const override { return &m_owner; }
    Rect screen_bounds() const override {
        const Control& c = *m_owner.control();
        Rect r;
        if (const PopupMenu* m = menu()) {
            r = m->item_rect(m_index);
        } else if (const ListBox* l = list()) {
            // Rows are counted from the first visible one: with height 16 and top index 3, entry 5
            // lies at 32 to 48. An entry above the top gets a negative y, as nothing is clipped to
            // the list.
            const int h = l->item_height();
            const int y = (m_index - l->top_index()) * h;
            r = {0, y, c.client_size().cx, y + h};
        }
        const Point o = c.client_to_screen({0, 0});
        return {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
    }
    int action_count() const override { return 1; }
    std::string action_name(int index) const override { return index == 0 ? kClickAction : std::string(); }
    // What a user's click on the entry does: a menu chooses it, a list selects it.
    bool do_action(int index) override {
        if (index != 0) return false;
        Control& c = *m_owner.control();
        const Rect r = screen_bounds();
        if (r.is_empty() || !c.is_showing()) return false;
        // The click goes to the middle of the entry, turned back into client coordinates because
        // mouse messages carry those.
        const Point p = c.screen_to_client({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        const LPARAM at = make_lparam(p.x, p.y);
        c.send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        // The press may already have ended the control. After it only the locals are used, no
        // member of this object.
        if (!c.is_destroyed()) c.send(WM_LBUTTONUP, 0, at);
        return true;
    }

private:
    // At most one of these two is expected to be non-null, and the methods ask for the menu first.
    const PopupMenu* menu() const { return dynamic_cast<const PopupMenu*>(m_owner.control()); }
    const ListBox* list() const { return dynamic_cast<const ListBox*>(m_owner.control()); }
    // The owner keeps its entries in m_items, so this reference stays valid for as long as the
    // entry is held there.
    ControlAccessible& m_owner;
    // A position, not an identity: when the list changes, this object tells of whatever entry now
    // stands at the index.
    int m_index;
};

// The root: the program, whose children are its forms.
class ApplicationAccessible final : public Accessible {
public:
    AccessibleRole role() const override { return AccessibleRole::Application; }
    std::string name() const override { return {}; } // the bridge names it after the program
    unsigned states() const override { return 0; }
    Accessible* parent() const override { return nullptr; }
    int child_count() const override { return int(forms().size()); }
    Accessible* child(int index) const override {
        const auto f = forms();
        return index >= 0 && index < int(f.size()) ? f[std::size_t(index)] : nullptr;
    }
    Rect screen_bounds() const override { return {}; }

private:
    // Built anew on each call, and empty while there is no Application.
    static std::vector<Accessible*> forms() {
        Application* app = Application::instance();
        return app ? children_of(*app) : std::vector<Accessible*>{};
    }
};

} // namespace

// ---- Accessible -----------------------------------------------------------------------------------

Accessible::~Accessible() {
    // The derived part is already gone here, so virtual calls no longer reach it; the listener can
    // use the object only to recognize which one ended.
    if (g_listener) g_listener->gone(*this);
}

// These are the answers of an object without children, actions or cells; a derived class overrides
// just what it has. cell_position leaves its outputs untouched.
Accessible* Accessible::child(int) const { return nullptr; }
std::string Accessible::action_name(int) const { return {}; }
bool Accessible::do_action(int) { return false; }
Accessible* Accessible::cell_at(int, int) const { return nullptr; }
Accessible* Accessible::column_header(int) const { return nullptr; }
bool Accessible::cell_position(int&, int&) const { return false; }
bool Accessible::select_child(int) { return false; }

// Finds the object by address, so child() must return the same pointer for the same child each
// time. The result is -1 for the root, and also for an object its parent does not list, such as
// one whose control has no role.
int Accessible::index_in_parent() const {
    const Accessible* p = parent();
    if (!p) return -1;
    const int n = p->child_count();
    for (int i = 0; i < n; ++i)
        if (p->child(i) == this) return i;
    return -1;
}

void set_accessibility_listener(AccessibilityListener* listener) { g_listener = listener; }
AccessibilityListener* accessibility_listener() { return g_listener; }

void accessible_changed(Accessible* object, AccessibleChange what) {
    if (g_listener && object) g_listener->changed(*object, what);
}

// The listener is checked first, so accessible() is not called when nobody listens, nor for a
// control already destroyed.
void accessible_changed(Control* control, AccessibleChange what) {
    if (g_listener && control && !control->is_destroyed()) g_listener->changed(*control->accessible(), what);
}

// Does not check whether the control is enabled or showing; that is left to the caller. A client
// area of 80 by 20 is clicked at (40, 10).
void click_as_user(Control& control) {
    const Size size = control.client_size();
    const LPARAM at = make_lparam(size.cx / 2, size.cy / 2);
    control.send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (!control.is_destroyed()) control.send(WM_LBUTTONUP, 0, at);
}

// The upward counterpart of collect_children: both pass over controls without a role, so parents
// and children agree. A destroyed ancestor is only stepped over here, while collect_children drops
// all that is under it. The result is never null, as the root stands in when no ancestor fits.
Accessible* accessible_parent_of(Control& control) {
    for (Control* p = control.parent(); p; p = p->parent()) {
        if (p->is_destroyed()) continue;
        Accessible* a = p->accessible();
        if (a->role() != AccessibleRole::None) return a;
    }
    return &application_accessible();
}

// The root is made at the first call and is the same object from then on. It ends at program exit,
// when its destructor still calls a listener that was left set.
Accessible& application_accessible() {
    static ApplicationAccessible root;
    return root;
}

// ---- ControlAccessible ----------------------------------------------------------------------------------

AccessibleRole ControlAccessible::role() const {
    // The role is worked out on each call because it can change during a control's life, as when
    // an edit gains a password character. The casts rely on the class name just compared.
    const std::string& cls = m_control.class_name();
    if (m_control.is_form()) return AccessibleRole::Frame;
    if (cls == kEditClass)
        return static_cast<const Edit&>(m_control).password_char() ? AccessibleRole::PasswordText
                                                                   : AccessibleRole::Text;
    if (cls == kButtonClass) return is_toggle(m_control) ? AccessibleRole::ToggleButton : AccessibleRole::PushButton;
    if (cls == kListBoxClass) return AccessibleRole::List;
    if (cls == kPopupMenuClass) return AccessibleRole::Menu;
    if (cls == kLabelClass) return AccessibleRole::Label;
    // Any other class is looked through, so a new kind of control stays out of the tree until it
    // gets a role here or in an override.
    return AccessibleRole::None;
}

std::string ControlAccessible::name() const {
    // An edit's text is its content, not its name.
    if (m_control.class_name() == kEditClass) return {};
    return platform::ansi_to_utf8(m_control.text());
}

unsigned ControlAccessible::states() const {
    unsigned s = 0;
    if (m_control.enabled()) s |= kAccEnabled;
    if (m_control.visible()) s |= kAccVisible;
    if (m_control.is_showing()) s |= kAccShowing;
    if (m_control.tab_stop()) s |= kAccFocusable;
    if (m_control.focused()) s |= kAccFocused;
    if (m_control.is_form() && WindowManager::instance().active_form() == &m_control) s |= kAccActive;
    if (m_control.class_name() == kEditClass) {
        // An edit is focusable even when it is no tab stop.
        s |= kAccSingleLine | kAccFocusable;
        if (!static_cast<const Edit&>(m_control).read_only()) s |= kAccEditable;
    }
    if (m_control.class_name() == kButtonClass && is_toggle(m_control)) {
        s |= kAccCheckable;
        if (static_cast<const Button&>(m_control).checked()) s |= kAccChecked;
    }
    return s;
}

Accessible* ControlAccessible::parent() const { return accessible_parent_of(m_control); }

// For menus and lists the children are entries, not windows. child() must make the same
// distinction, since it takes its range from this count.
int ControlAccessible::child_count() const {
    if (const auto* m = dynamic_cast<const PopupMenu*>(&m_control)) return m->item_count();
    if (const auto* l = dynamic_cast<const ListBox*>(&m_control)) return l->count();
    return int(children_of(m_control).size());
}

Accessible* ControlAccessible::child(int index) const {
    // The range comes from the live count, not from m_items, which never shrinks here and may hold
    // objects for entries since removed.
    if (index < 0 || index >= child_count()) return nullptr;
    if (dynamic_cast<const PopupMenu*>(&m_control) || dynamic_cast<const ListBox*>(&m_control)) {
        // Fills the gap up to the index: with two objects held, a request for index 4 makes 2, 3
        // and 4. They are kept so that an index always gives the same pointer, and growth of the
        // vector moves the owning pointers, not the objects.
        while (int(m_items.size()) <= index)
            m_items.push_back(
                std::make_unique<ItemAccessible>(const_cast<ControlAccessible&>(*this), int(m_items.size())));
        return m_items[std::size_t(index)].get();
    }
    return children_of(m_control)[std::size_t(index)];
}

Rect ControlAccessible::screen_bounds() const {
    // A form is told with its whole bounds, taken as screen coordinates; other controls with their
    // client area.
    if (m_control.is_form()) return m_control.bounds();
    return screen_rect_of(m_control);
}

int ControlAccessible::action_count() const { return m_control.class_name() == kButtonClass ? 1 : 0; }

std::string ControlAccessible::action_name(int index) const {
    return index == 0 && action_count() > 0 ? kClickAction : std::string();
}

bool ControlAccessible::do_action(int index) {
    if (index != 0 || action_count() == 0 || !m_control.enabled()) return false;
    // The cast holds because action_count() above is non-zero only for the button class.
    static_cast<Button&>(m_control).click();
    return true;
}

std::string ClickableAccessible::action_name(int index) const { return index == 0 ? kClickAction : std::string(); }

bool ClickableAccessible::do_action(int index) {
    // Unlike the button's action, this one also needs the control to be showing, because it works
    // through mouse messages at a point.
    if (index != 0 || !m_control.enabled() || !m_control.is_showing()) return false;
    click_as_user(m_control);
    return true;
}

bool ControlAccessible::grab_focus() {
    if (!m_control.enabled() || !m_control.is_showing()) return false;
    m_control.set_focus();
    // Asks the control afterwards, so the caller learns whether the focus really arrived.
    return m_control.focused();
}

// Only a list box can select this way; a menu's entry is chosen through its own do_action.
bool ControlAccessible::select_child(int index) {
    if (auto* l = dynamic_cast<ListBox*>(&m_control)) {
        if (index < 0 || index >= l->count()) return false;
        l->set_current(index);
        return true;
    }
    return false;
}

Edit* ControlAccessible::edit() const {
    return m_control.class_name() == kEditClass ? static_cast<Edit*>(&m_control) : nullptr;
}

} // namespace toolkit
