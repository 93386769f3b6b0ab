/*
 * Presents the toolkit's accessibles to ATK as GObjects, made on demand and kept in a map, one per
 * accessible. Requests come in through the interface tables: a callback turns the ATK pointer back
 * into a live accessible, asks it afresh, and gives an empty or failing answer once that has
 * ended. Changes go the other way: the toolkit calls the listener, which compares the accessible
 * with what its object last told and emits signals for the difference. The map and the objects
 * hold plain pointers, so gone() must be called before an accessible's memory goes. This shared
 * state has no lock and belongs to one thread.
 */
#include "toolkit/accessibility/AtkTree.h"

#include "platform/CodePage.h"
#include "toolkit/Control.h"
#include "toolkit/Edit.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

// ---- The GObject types -------------------------------------------------------------------------
// One base type (AtkObject with Component and Action) and a subtype for each set of further
// interfaces a role needs, so that an object offers only what it can answer: a password edit has
// no Text, a push button no Table.

struct RyxAccessible {
    // Must stay the first member: GObject and ATK cast the same pointer to AtkObject, which works
    // only with the parent at offset zero.
    AtkObject parent;
    toolkit::Accessible* object;                 // null once the object has ended
    unsigned states;                             // as last told
    // The children and the text are held by pointer because GObject allocates the instance as raw
    // memory and runs no C++ constructors or destructors. They are made with new when first needed
    // and deleted in finalize.
    std::vector<toolkit::Accessible*>* children; // as last told, null until then
    std::string* text;                           // an edit's text as last told (ANSI)
    int caret;
    // The end of the selection away from the caret, as last told; equal to the caret when nothing
    // is selected.
    int anchor;
};
// Adds nothing to ATK's class, but GTypeInfo needs its size, and the subtypes are registered with
// the same one.
struct RyxAccessibleClass {
    AtkObjectClass parent_class;
};

namespace {

using toolkit::Accessible;
using toolkit::AccessibleRole;

// The raw pointer, which may belong to a control already destroyed; callbacks go through live()
// instead.
toolkit::Accessible* object_of(gpointer p) { return reinterpret_cast<RyxAccessible*>(p)->object; }

// An accessible can outlast its control for a while, between the control's destruction and the
// call to gone(), so the control is checked too. One without a control counts as alive for as long
// as it is attached.
bool defunct(const Accessible* a) {
    if (!a) return true;
    const toolkit::Control* c = a->control();
    return c && c->is_destroyed();
}

// The live accessible behind an ATK object, or null.
Accessible* live(gpointer p) {
    Accessible* a = object_of(p);
    return defunct(a) ? nullptr : a;
}

// Clock has no counterpart here and is told as a label. None, and a value outside the list, come
// out as unknown; the listener climbs past None objects to a parent with a role.
AtkRole atk_role_of(AccessibleRole r) {
    switch (r) {
    case AccessibleRole::Application: return ATK_ROLE_APPLICATION;
    case AccessibleRole::Frame: return ATK_ROLE_FRAME;
    case AccessibleRole::Panel: return ATK_ROLE_PANEL;
    case AccessibleRole::Label: return ATK_ROLE_LABEL;
    case AccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::ToggleButton: return ATK_ROLE_TOGGLE_BUTTON;
    case AccessibleRole::Text: return ATK_ROLE_ENTRY;
    case AccessibleRole::PasswordText: return ATK_ROLE_PASSWORD_TEXT;
    case AccessibleRole::Table: return ATK_ROLE_TABLE;
    case AccessibleRole::TableCell: return ATK_ROLE_TABLE_CELL;
    case AccessibleRole::ColumnHeader: return ATK_ROLE_COLUMN_HEADER;
    case AccessibleRole::Menu: return ATK_ROLE_MENU;
    case AccessibleRole::MenuItem: return ATK_ROLE_MENU_ITEM;
    case AccessibleRole::List: return ATK_ROLE_LIST;
    case AccessibleRole::ListItem: return ATK_ROLE_LIST_ITEM;
    case AccessibleRole::Clock: return ATK_ROLE_LABEL;
    case AccessibleRole::None: break;
    }
    return ATK_ROLE_UNKNOWN;
}

// Pairs one toolkit state bit with one ATK state.
struct StateMap {
    unsigned bit;
    AtkStateType state;
};
// Read both when a full state set is asked for and when changes are told, so a state added here
// takes part in both. A bit may stand in several rows: kAccEnabled sets ENABLED and SENSITIVE
// together.
constexpr StateMap kStates[] = {
    {toolkit::kAccEnabled, ATK_STATE_ENABLED},        {toolkit::kAccEnabled, ATK_STATE_SENSITIVE},
    {toolkit::kAccVisible, ATK_STATE_VISIBLE},        {toolkit::kAccShowing, ATK_STATE_SHOWING},
    {toolkit::kAccFocusable, ATK_STATE_FOCUSABLE},    {toolkit::kAccFocused, ATK_STATE_FOCUSED},
    {toolkit::kAccSelectable, ATK_STATE_SELECTABLE},  {toolkit::kAccSelected, ATK_STATE_SELECTED},
    {toolkit::kAccCheckable, ATK_STATE_CHECKABLE},    {toolkit::kAccChecked, ATK_STATE_CHECKED},
    {toolkit::kAccActive, ATK_STATE_ACTIVE},          {toolkit::kAccEditable, ATK_STATE_EDITABLE},
    {toolkit::kAccSingleLine, ATK_STATE_SINGLE_LINE},
};

// ---- AtkObject ----------------------------------------------------------------------------------------

gpointer ryx_accessible_parent_class = nullptr;

const gchar* get_name(AtkObject* obj) {
    Accessible* a = live(obj);
    if (!a) return nullptr;
    // ATK hands out the name without a copy: it is kept in the object until the next ask.
    std::string name = a->role() == AccessibleRole::Application ? toolkit::accessibility::program_name() : a->name();
    // Frees the string handed out last time, so a caller's pointer is good only until the next ask
    // for this object's name.
    g_free(obj->name);
    obj->name = g_strdup(name.c_str());
    return obj->name;
}

gint get_n_children(AtkObject* obj) {
    Accessible* a = live(obj);
    return a ? a->child_count() : 0;
}

AtkObject* ref_child(AtkObject* obj, gint i) {
    Accessible* a = live(obj);
    Accessible* c = a ? a->child(i) : nullptr;
    if (!c) return nullptr;
    // ATK's ref_child gives the caller a reference of its own to drop. atk_object_of returns a
    // borrowed pointer, hence the extra ref; without it the caller's unref would take away the one
    // the map holds.
    return ATK_OBJECT(g_object_ref(toolkit::accessibility::atk_object_of(c)));
}

AtkObject* get_parent(AtkObject* obj) {
    Accessible* a = live(obj);
    Accessible* p = a ? a->parent() : nullptr;
    // Borrowed, unlike ref_child: ATK's get_parent passes no reference to the caller.
    return p ? toolkit::accessibility::atk_object_of(p) : nullptr;
}

gint get_index_in_parent(AtkObject* obj) {
    Accessible* a = live(obj);
    return a ? a->index_in_parent() : -1;
}

AtkRole get_role(AtkObject* obj) {
    Accessible* a = live(obj);
    // An ended object can no longer ask its accessible, so it falls back on the role atk_object_of
    // stored when it was made.
    return a ? atk_role_of(a->role()) : obj->role;
}

AtkStateSet* ref_state_set(AtkObject* obj) {
    AtkStateSet* set = atk_state_set_new();
    Accessible* a = live(obj);
    if (!a) {
        // Clients may hold a reference long after the window has closed; DEFUNCT alone tells them
        // that nothing else about the object counts any more.
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    const unsigned s = a->states();
    for (const StateMap& m : kStates)
        if (s & m.bit) atk_state_set_add_state(set, m.state);
    return set;
}

// Runs when the last reference goes. The map holds one until gone(), so by then the object is out
// of the map. The accessible belongs to the toolkit and is not deleted here.
void finalize(GObject* obj) {
    auto* r = reinterpret_cast<RyxAccessible*>(obj);
    delete r->children;
    delete r->text;
    r->children = nullptr;
    r->text = nullptr;
    G_OBJECT_CLASS(ryx_accessible_parent_class)->finalize(obj);
}

// ---- AtkComponent ----------------------------------------------------------------------------------------

void get_extents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords) {
    *x = *y = *w = *h = 0;
    Accessible* a = live(c);
    if (!a) return;
    platform::Rect r = a->screen_bounds();
    if (coords == ATK_XY_WINDOW || coords == ATK_XY_PARENT) {
        // The frame is the window: places are given from its corner.
        Accessible* top = a;
        // For parent coordinates the origin is the direct parent; for window coordinates the climb
        // goes up to the nearest frame, or to the topmost ancestor if there is none.
        if (coords == ATK_XY_PARENT)
            top = a->parent();
        else
            while (top->parent() && top->role() != AccessibleRole::Frame) top = top->parent();
        // With no parent to measure from, the screen position stands.
        if (top && top != a) {
            const platform::Rect t = top->screen_bounds();
            // Only the origin shifts: with the frame at 100,50, a button at 110,90 on the screen
            // is told as 10,40, its width and height unchanged.
            r = {r.left - t.left, r.top - t.top, r.right - t.left, r.bottom - t.top};
        }
    }
    *x = r.left;
    *y = r.top;
    *w = r.width();
    *h = r.height();
}

gboolean grab_focus(AtkComponent* c) {
    Accessible* a = live(c);
    return a && a->grab_focus();
}

void component_init(gpointer g, gpointer) {
    auto* iface = static_cast<AtkComponentIface*>(g);
    iface->get_extents = get_extents;
    iface->grab_focus = grab_focus;
}

// ---- AtkAction ------------------------------------------------------------------------------------------

gint get_n_actions(AtkAction* action) {
    Accessible* a = live(action);
    return a ? a->action_count() : 0;
}

// Action names are kept per object and index, as ATK hands them out without a copy.
const gchar* action_name(AtkAction* action, gint i) {
    Accessible* a = live(action);
    if (!a || i < 0 || i >= a->action_count()) return nullptr;
    const std::string name = a->action_name(i);
    // One key per index keeps the names of different actions alive side by side, as in
    // ryx-action-0 and ryx-action-1. Asking again for the same index replaces the data and frees
    // the earlier copy.
    const std::string key = "ryx-action-" + std::to_string(i);
    gchar* copy = g_strdup(name.c_str());
    g_object_set_data_full(G_OBJECT(action), key.c_str(), copy, g_free);
    return copy;
}

gboolean do_action(AtkAction* action, gint i) {
    Accessible* a = live(action);
    // The index comes from the client, so it is checked against the present count before the
    // accessible sees it.
    if (!a || i < 0 || i >= a->action_count()) return FALSE;
    return a->do_action(i);
}

// Stands in for both description and key binding. A literal will do, since ATK does not free these
// strings.
const gchar* no_text(AtkAction*, gint) { return ""; }

void action_init(gpointer g, gpointer) {
    auto* iface = static_cast<AtkActionIface*>(g);
    iface->get_n_actions = get_n_actions;
    iface->get_name = action_name;
    iface->get_localized_name = action_name;
    iface->get_description = no_text;
    iface->get_keybinding = no_text;
    iface->do_action = do_action;
}

// ---- AtkText and AtkEditableText ----------------------------------------------------------------------------

toolkit::Edit* edit_of(gpointer p) {
    Accessible* a = live(p);
    return a ? a->edit() : nullptr;
}

// Offsets count bytes of the ANSI text, one to a character. The cut is made before the conversion
// because a character can take several bytes in UTF-8, where the same offsets would land
// elsewhere. The caller frees the result.
gchar* text_between(const toolkit::Edit& e, int start, int end) {
    const std::string& t = e.text();
    const auto r = toolkit::accessibility::clamp_text_range(int(t.size()), start, end);
    return g_strdup(
        platform::ansi_to_utf8(std::string_view(t).substr(std::size_t(r.start), std::size_t(r.end - r.start))).c_str());
}

gchar* get_text(AtkText* text, gint start, gint end) {
    toolkit::Edit* e = edit_of(text);
    return e ? text_between(*e, start, end) : g_strdup("");
}

gint get_character_count(AtkText* text) {
    toolkit::Edit* e = edit_of(text);
    return e ? gint(e->text().size()) : 0;
}

gint get_caret_offset(AtkText* text) {
    toolkit::Edit* e = edit_of(text);
    return e ? e->caret() : 0;
}

gboolean set_caret_offset(AtkText* text, gint offset) {
    toolkit::Edit* e = edit_of(text);
    // An offset equal to the length is allowed: the caret can stand behind the last character. In
    // a text of 5, offsets 0 to 5 pass.
    if (!e || offset < 0 || offset > gint(e->text().size())) return FALSE;
    e->set_selection(offset, offset);
    return TRUE;
}

gunichar get_character_at_offset(AtkText* text, gint offset) {
    toolkit::Edit* e = edit_of(text);
    // Here the length itself is out of range, as no character follows it; 0 is the answer for no
    // character.
    if (!e || offset < 0 || offset >= gint(e->text().size())) return 0;
    const std::string ch = platform::ansi_to_utf8(std::string_view(e->text()).substr(std::size_t(offset), 1));
    return g_utf8_get_char_validated(ch.c_str(), gssize(ch.size()));
}

// Only blanks and tabs part words, so punctuation belongs to the word it touches.
bool is_word_char(char c) { return c != ' ' && c != '\t'; }

// The piece of a one-line text around an offset: a character, a word with the spaces after it,
// or the whole line.
void piece_at(const std::string& t, int offset, AtkTextGranularity g, int& start, int& end) {
    const int n = int(t.size());
    offset = std::clamp(offset, 0, n);
    switch (g) {
    case ATK_TEXT_GRANULARITY_CHAR:
        start = offset;
        // At the end of the text the piece is empty, start and end both being the length.
        end = std::min(n, offset + 1);
        return;
    case ATK_TEXT_GRANULARITY_WORD: {
        // In "ab cd" with offset 1, start goes back to 0, and end runs over the rest of the word
        // to 2 and then over the blank to 3, giving "ab ". With offset 4 the piece is 3 to 5,
        // "cd".
        start = offset;
        while (start > 0 && !is_word_char(t[std::size_t(start)]) && start == n) --start;
        while (start > 0 && is_word_char(t[std::size_t(start) - 1])) --start;
        end = offset;
        while (end < n && is_word_char(t[std::size_t(end)])) ++end;
        while (end < n && !is_word_char(t[std::size_t(end)])) ++end;
        return;
    }
    default:
        start = 0;
        end = n;
        return;
    }
}

gchar* get_string_at_offset(AtkText* text, gint offset, AtkTextGranularity g, gint* start, gint* end) {
    *start = *end = 0;
    // The range has been set to zero by now, so a refused offset still leaves the caller defined
    // values beside the empty string.
    toolkit::Edit* e = edit_of(text);
    if (!e || offset < 0 || offset > gint(e->text().size())) return g_strdup("");
    piece_at(e->text(), offset, g, *start, *end);
    return text_between(*e, *start, *end);
}

// Maps ATK's older boundary kinds onto granularities, so both calls share get_string_at_offset.
// Either word boundary gives a word with the blanks after it; line and sentence boundaries give
// the whole text.
AtkTextGranularity granularity_of(AtkTextBoundary b) {
    switch (b) {
    case ATK_TEXT_BOUNDARY_CHAR: return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: return ATK_TEXT_GRANULARITY_WORD;
    default: return ATK_TEXT_GRANULARITY_LINE;
    }
}

gchar* get_text_at_offset(AtkText* text, gint offset, AtkTextBoundary b, gint* start, gint* end) {
    return get_string_at_offset(text, offset, granularity_of(b), start, end);
}

// An edit has one selection at most, and an empty one, which is merely the caret, counts as none.
gint get_n_selections(AtkText* text) {
    toolkit::Edit* e = edit_of(text);
    return e && e->selection_start() != e->selection_end() ? 1 : 0;
}

gchar* get_selection(AtkText* text, gint n, gint* start, gint* end) {
    *start = *end = 0;
    toolkit::Edit* e = edit_of(text);
    // Null says there is no such selection, where an empty string would look like a selection of
    // nothing.
    if (!e || n != 0 || e->selection_start() == e->selection_end()) return nullptr;
    *start = e->selection_start();
    *end = e->selection_end();
    return text_between(*e, *start, *end);
}

gboolean set_selection(AtkText* text, gint n, gint start, gint end) {
    toolkit::Edit* e = edit_of(text);
    const gint len = e ? gint(e->text().size()) : 0;
    if (!e || n != 0 || start < 0 || end < 0 || start > len || end > len) return FALSE;
    // The ends may come in either order: 5 and 2 select 2 to 5. Both were checked against the
    // length above, so a range reaching outside the text is refused rather than cut.
    e->set_selection(std::min(start, end), std::max(start, end));
    return TRUE;
}

// With room for one selection only, adding one replaces whatever was selected before.
gboolean add_selection(AtkText* text, gint start, gint end) { return set_selection(text, 0, start, end); }

gboolean remove_selection(AtkText* text, gint n) {
    toolkit::Edit* e = edit_of(text);
    if (!e || n != 0) return FALSE;
    // Collapses the selection onto the caret, which leaves the text and the caret's place as they
    // were.
    e->set_selection(e->caret(), e->caret());
    return TRUE;
}

AtkAttributeSet* no_attributes(AtkText*) { return nullptr; }
// Tells the whole text as a single run without attributes, so a client stepping from run to run is
// done after one.
AtkAttributeSet* no_run_attributes(AtkText* text, gint offset, gint* start, gint* end) {
    *start = 0;
    *end = get_character_count(text);
    (void)offset;
    return nullptr;
}

void text_init(gpointer g, gpointer) {
    auto* iface = static_cast<AtkTextIface*>(g);
    iface->get_text = get_text;
    iface->get_character_count = get_character_count;
    iface->get_caret_offset = get_caret_offset;
    iface->set_caret_offset = set_caret_offset;
    iface->get_character_at_offset = get_character_at_offset;
    iface->get_string_at_offset = get_string_at_offset;
    iface->get_text_at_offset = get_text_at_offset;
    iface->get_n_selections = get_n_selections;
    iface->get_selection = get_selection;
    iface->set_selection = set_selection;
    iface->add_selection = add_selection;
    iface->remove_selection = remove_selection;
    iface->get_run_attributes = no_run_attributes;
    iface->get_default_attributes = no_attributes;
}

// Editing goes through the edit as a user's typing would: its limit, read-only state and change
// notification hold.
toolkit::Edit* writable_edit(gpointer p) {
    // Each editing call passes through here first; a read-only or disabled edit gives null and the
    // request is dropped.
    toolkit::Edit* e = edit_of(p);
    return e && !e->read_only() && e->enabled() ? e : nullptr;
}

void set_text_contents(AtkEditableText* text, const gchar* utf8) {
    toolkit::Edit* e = writable_edit(text);
    // Text that is not valid UTF-8 is refused before the selection is touched, so a failed call
    // changes nothing.
    if (!e || !utf8 || !g_utf8_validate(utf8, -1, nullptr)) return;
    e->set_selection(0, -1);
    e->replace_selection(platform::utf8_to_ansi(utf8));
}

void insert_text(AtkEditableText* text, const gchar* utf8, gint length, gint* position) {
    toolkit::Edit* e = writable_edit(text);
    if (!e || !utf8 || !position || length < 0) return;
    const char* end = nullptr;
    if (!g_utf8_validate(utf8, length, &end) && end != utf8 + length) return;
    const int n = int(e->text().size());
    if (*position < 0 || *position > n) return;
    // The length counts UTF-8 bytes while the position counts characters of the ANSI text, so the
    // two must not be mixed.
    const std::string ansi = platform::utf8_to_ansi(std::string_view(utf8, std::size_t(length)));
    e->set_selection(*position, *position);
    // Position advances by what the edit really took in, not by what was offered. If its limit
    // leaves room for 2 of 5 characters, the text grows from 8 to 10 and a position of 3 becomes
    // 5.
    const int before = int(e->text().size());
    e->replace_selection(ansi);
    *position += int(e->text().size()) - before;
}

void delete_text(AtkEditableText* text, gint start, gint end) {
    toolkit::Edit* e = writable_edit(text);
    if (!e) return;
    const auto r = toolkit::accessibility::clamp_text_range(int(e->text().size()), start, end);
    // An empty range stops here, so the edit is not asked for a replacement that would change
    // nothing.
    if (r.start >= r.end) return;
    e->set_selection(r.start, r.end);
    e->replace_selection({});
}

void editable_text_init(gpointer g, gpointer) {
    auto* iface = static_cast<AtkEditableTextIface*>(g);
    iface->set_text_contents = set_text_contents;
    iface->insert_text = insert_text;
    iface->delete_text = delete_text;
}

// ---- AtkSelection ---------------------------------------------------------------------------------------

bool child_selected(Accessible* a, int i) {
    Accessible* c = a->child(i);
    return c && (c->states() & toolkit::kAccSelected);
}

gboolean add_child_selection(AtkSelection* s, gint i) {
    Accessible* a = live(s);
    return a && i >= 0 && i < a->child_count() && a->select_child(i);
}

gboolean clear_selection(AtkSelection*) { return FALSE; } // one child stays selected

// The number n counts selected children, not all children. It goes down only when a selected one
// is met: with children 1 and 4 selected and n at 1, child 1 lowers it to 0 and child 4 is
// returned.
AtkObject* ref_selection(AtkSelection* s, gint n) {
    Accessible* a = live(s);
    if (!a || n < 0) return nullptr;
    const int count = a->child_count();
    for (int i = 0; i < count; ++i)
        if (child_selected(a, i) && n-- == 0)
            return ATK_OBJECT(g_object_ref(toolkit::accessibility::atk_object_of(a->child(i))));
    return nullptr;
}

gint get_selection_count(AtkSelection* s) {
    Accessible* a = live(s);
    if (!a) return 0;
    gint n = 0;
    const int count = a->child_count();
    for (int i = 0; i < count; ++i)
        if (child_selected(a, i)) ++n;
    return n;
}

gboolean is_child_selected(AtkSelection* s, gint i) {
    Accessible* a = live(s);
    return a && i >= 0 && i < a->child_count() && child_selected(a, i);
}

void selection_init(gpointer g, gpointer) {
    auto* iface = static_cast<AtkSelectionIface*>(g);
    iface->add_selection = add_child_selection;
    iface->clear_selection = clear_selection;
    iface->ref_selection = ref_selection;
    iface->get_selection_count = get_selection_count;
    iface->is_child_selected = is_child_selected;
}

// ---- AtkTable -------------------------------------------------------------------------------------------

AtkObject* table_ref_at(AtkTable* t, gint row, gint column) {
    Accessible* a = live(t);
    Accessible* c = a ? a->cell_at(row, column) : nullptr;
    // The caller gets its own reference, as ATK's ref_at requires; table_column_header returns a
    // borrowed object instead.
    return c ? ATK_OBJECT(g_object_ref(toolkit::accessibility::atk_object_of(c))) : nullptr;
}

gint table_index_at(AtkTable* t, gint row, gint column) {
    Accessible* a = live(t);
    Accessible* c = a ? a->cell_at(row, column) : nullptr;
    return c ? c->index_in_parent() : -1;
}

// The way back from a child index to a row and column, the reverse of table_index_at. It fails for
// a missing child and for one that has no cell position, and the callers then answer -1.
bool cell_place(AtkTable* t, gint index, int& row, int& column) {
    Accessible* a = live(t);
    Accessible* c = a ? a->child(index) : nullptr;
    return c && c->cell_position(row, column);
}

gint table_row_at_index(AtkTable* t, gint index) {
    int row = -1, column = -1;
    return cell_place(t, index, row, column) ? row : -1;
}

gint table_column_at_index(AtkTable* t, gint index) {
    int row = -1, column = -1;
    return cell_place(t, index, row, column) ? column : -1;
}

gint table_n_rows(AtkTable* t) {
    Accessible* a = live(t);
    return a ? a->row_count() : 0;
}

gint table_n_columns(AtkTable* t) {
    Accessible* a = live(t);
    return a ? a->column_count() : 0;
}

gint one_extent(AtkTable*, gint, gint) { return 1; }

AtkObject* table_column_header(AtkTable* t, gint column) {
    Accessible* a = live(t);
    Accessible* h = a ? a->column_header(column) : nullptr;
    return h ? toolkit::accessibility::atk_object_of(h) : nullptr;
}

AtkObject* no_row_header(AtkTable*, gint) { return nullptr; }

// Rows and columns are not reported as selected; selection is told cell by cell in
// table_is_selected. The array is set to null so that the caller is not left with an unset
// pointer.
gint no_selected_lines(AtkTable*, gint** selected) {
    if (selected) *selected = nullptr;
    return 0;
}

gboolean table_is_selected(AtkTable* t, gint row, gint column) {
    Accessible* a = live(t);
    Accessible* c = a ? a->cell_at(row, column) : nullptr;
    return c && (c->states() & toolkit::kAccSelected);
}

gboolean no_line_selected(AtkTable*, gint) { return FALSE; }

void table_init(gpointer g, gpointer) {
    auto* iface = static_cast<AtkTableIface*>(g);
    iface->ref_at = table_ref_at;
    iface->get_index_at = table_index_at;
    iface->get_row_at_index = table_row_at_index;
    iface->get_column_at_index = table_column_at_index;
    iface->get_n_rows = table_n_rows;
    iface->get_n_columns = table_n_columns;
    iface->get_row_extent_at = one_extent;
    iface->get_column_extent_at = one_extent;
    iface->get_column_header = table_column_header;
    iface->get_row_header = no_row_header;
    iface->get_selected_rows = no_selected_lines;
    iface->get_selected_columns = no_selected_lines;
    iface->is_selected = table_is_selected;
    iface->is_row_selected = no_line_selected;
    iface->is_column_selected = no_line_selected;
}

// ---- AtkTableCell ---------------------------------------------------------------------------------------

gint one_span(AtkTableCell*) { return 1; }

gboolean cell_position(AtkTableCell* cell, gint* row, gint* column) {
    Accessible* a = live(cell);
    int r = -1, c = -1;
    // Works on locals so that the caller's row and column are written only when the position is
    // known.
    if (!a || !a->cell_position(r, c)) return FALSE;
    *row = r;
    *column = c;
    return TRUE;
}

gboolean cell_row_column_span(AtkTableCell* cell, gint* row, gint* column, gint* row_span, gint* column_span) {
    *row_span = *column_span = 1;
    return cell_position(cell, row, column);
}

// Headers are always an array, empty when there is none: the bridge does not take a null one.
GPtrArray* cell_column_headers(AtkTableCell* cell) {
    // The array drops a reference for each element when it is freed, so whatever is added must be
    // given one first.
    GPtrArray* out = g_ptr_array_new_with_free_func(g_object_unref);
    Accessible* a = live(cell);
    int r = -1, c = -1;
    if (a && a->cell_position(r, c) && a->parent())
        if (Accessible* h = a->parent()->column_header(c))
            g_ptr_array_add(out, g_object_ref(toolkit::accessibility::atk_object_of(h)));
    return out;
}

GPtrArray* cell_row_headers(AtkTableCell*) { return g_ptr_array_new_with_free_func(g_object_unref); }

AtkObject* cell_table(AtkTableCell* cell) {
    Accessible* a = live(cell);
    // The table is the cell's direct parent, handed over with a reference for the caller.
    return a && a->parent() ? ATK_OBJECT(g_object_ref(toolkit::accessibility::atk_object_of(a->parent()))) : nullptr;
}

void table_cell_init(gpointer g, gpointer) {
    auto* iface = static_cast<AtkTableCellIface*>(g);
    iface->get_column_span = one_span;
    iface->get_row_span = one_span;
    iface->get_position = cell_position;
    iface->get_row_column_span = cell_row_column_span;
    iface->get_column_header_cells = cell_column_headers;
    iface->get_row_header_cells = cell_row_headers;
    iface->get_table = cell_table;
}

// Nothing to fill in: the interface is there so that a frame can emit the activate and deactivate
// signals sent by tell_states.
void window_init(gpointer, gpointer) {}

} // namespace

// The types, in C's way: GObject's macros name the functions they expect after the type.
G_BEGIN_DECLS
typedef struct RyxAccessible RyxAccessible;
typedef struct RyxAccessibleClass RyxAccessibleClass;
G_END_DECLS

static void ryx_accessible_class_init(gpointer klass, gpointer) {
    // Kept for finalize to chain up to ATK's own. This must run for the base type only: run for a
    // subtype, it would store our own class as the parent, and finalize would call itself without
    // end.
    ryx_accessible_parent_class = g_type_class_peek_parent(klass);
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = get_name;
    atk->get_n_children = get_n_children;
    atk->ref_child = ref_child;
    atk->get_parent = get_parent;
    atk->get_index_in_parent = get_index_in_parent;
    atk->get_role = get_role;
    atk->ref_state_set = ref_state_set;
    G_OBJECT_CLASS(klass)->finalize = finalize;
}

static void ryx_accessible_init(GTypeInstance* instance, gpointer) {
    auto* self = reinterpret_cast<RyxAccessible*>(instance);
    // Null makes the object count as defunct until atk_object_of attaches its accessible.
    self->object = nullptr;
    self->states = 0;
    self->children = nullptr;
    self->text = nullptr;
    self->caret = 0;
    self->anchor = 0;
}

namespace {

// Registered on first use and kept for the life of the process, since a static GType cannot be
// taken back or its name registered twice. Component and Action are added here, so the subtypes
// inherit both.
GType base_type() {
    static GType type = 0;
    if (!type) {
        const GTypeInfo info = {sizeof(RyxAccessibleClass),
                                nullptr,
                                nullptr,
                                ryx_accessible_class_init,
                                nullptr,
                                nullptr,
                                sizeof(RyxAccessible),
                                0,
                                ryx_accessible_init,
                                nullptr};
        type = g_type_register_static(ATK_TYPE_OBJECT, "RyxAccessible", &info, GTypeFlags(0));
        const GInterfaceInfo component = {component_init, nullptr, nullptr};
        const GInterfaceInfo action = {action_init, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
        g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
    }
    return type;
}

// A subtype of the base with further interfaces.
GType subtype(const char* name, std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
    // No class or instance init of its own: GObject copies the base's class table into the subtype
    // and runs the base's instance init for its objects.
    const GTypeInfo info = {sizeof(RyxAccessibleClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                            sizeof(RyxAccessible),      0,       nullptr, nullptr};
    const GType type = g_type_register_static(base_type(), name, &info, GTypeFlags(0));
    for (const auto& [iface, init] : interfaces) {
        const GInterfaceInfo i = {init, nullptr, nullptr};
        g_type_add_interface_static(type, iface, &i);
    }
    return type;
}

// The first call registers the subtypes together, whatever role is asked for. An object's type is
// fixed when it is made, so a later change of role would not bring other interfaces. PasswordText
// lands in the default and thereby gets no Text interface.
GType type_for(AccessibleRole role) {
    static const GType text =
        subtype("RyxAccessibleText", {{ATK_TYPE_TEXT, text_init}, {ATK_TYPE_EDITABLE_TEXT, editable_text_init}});
    static const GType table =
        subtype("RyxAccessibleTable", {{ATK_TYPE_TABLE, table_init}, {ATK_TYPE_SELECTION, selection_init}});
    static const GType list = subtype("RyxAccessibleList", {{ATK_TYPE_SELECTION, selection_init}});
    static const GType cell = subtype("RyxAccessibleCell", {{ATK_TYPE_TABLE_CELL, table_cell_init}});
    static const GType window = subtype("RyxAccessibleWindow", {{ATK_TYPE_WINDOW, window_init}});
    switch (role) {
    case AccessibleRole::Text: return text;
    case AccessibleRole::Table: return table;
    case AccessibleRole::List:
    case AccessibleRole::Menu: return list;
    case AccessibleRole::TableCell: return cell;
    case AccessibleRole::Frame: return window;
    default: return base_type();
    }
}

// Owns one reference to each object, the one from g_object_new, which gone() gives back. An
// entry's object pointer stays set for as long as the entry is here.
std::unordered_map<Accessible*, RyxAccessible*>& objects() {
    static std::unordered_map<Accessible*, RyxAccessible*> map;
    return map;
}

std::string& program() {
    static std::string name;
    return name;
}

// Looks without making: null means no client has come across this accessible yet. Use
// atk_object_of where an object is needed.
RyxAccessible* find(Accessible* a) {
    auto it = objects().find(a);
    return it == objects().end() ? nullptr : it->second;
}

std::vector<Accessible*> children_now(Accessible& a) {
    std::vector<Accessible*> out;
    const int n = a.child_count();
    for (int i = 0; i < n; ++i)
        if (Accessible* c = a.child(i)) out.push_back(c);
    return out;
}

void tell_states(RyxAccessible* r) {
    Accessible* a = r->object;
    const unsigned now = a->states();
    const unsigned was = r->states;
    // Stored before the signals go out, so a change set off by a handler is compared with the new
    // states and is not told twice.
    r->states = now;
    if (now == was) return;
    for (const StateMap& m : kStates)
        if ((now ^ was) & m.bit) {
            if (m.state == ATK_STATE_SENSITIVE) continue; // told with ENABLED
            atk_object_notify_state_change(ATK_OBJECT(r), m.state, (now & m.bit) != 0);
        }
    if (a->role() == AccessibleRole::Frame && ((now ^ was) & toolkit::kAccActive))
        g_signal_emit_by_name(r, (now & toolkit::kAccActive) ? "activate" : "deactivate");
}

void tell_children(RyxAccessible* r) {
    std::vector<Accessible*> now = children_now(*r->object);
    // The first time there is no earlier list, so every present child is told as added.
    std::vector<Accessible*> was = r->children ? *r->children : std::vector<Accessible*>{};
    if (!r->children) r->children = new std::vector<Accessible*>;
    *r->children = now;
    // Removals give the index in the old list, additions the one in the new. From A, B, C to A, C,
    // D, B is removed at 1 and D added at 2. The old pointers serve only as keys for find(),
    // because a removed child may no longer exist. A mere change of order is not told.
    for (std::size_t i = 0; i < was.size(); ++i)
        if (std::find(now.begin(), now.end(), was[i]) == now.end())
            if (RyxAccessible* c = find(was[i])) g_signal_emit_by_name(r, "children-changed::remove", gint(i), c);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (std::find(was.begin(), was.end(), now[i]) == was.end())
            g_signal_emit_by_name(r, "children-changed::add", gint(i), toolkit::accessibility::atk_object_of(now[i]));
}

void tell_text(RyxAccessible* r) {
    toolkit::Edit* e = r->object->edit();
    // The role check keeps a password edit's text out of the signals.
    if (!e || r->object->role() != AccessibleRole::Text) return;
    if (!r->text) r->text = new std::string;
    const std::string& now = e->text();
    // A copy, because the stored text is overwritten before the removed span is cut from the old
    // one.
    const std::string was = *r->text;
    if (now != was) {
        // The one span that differs: removed, then what took its place.
        std::size_t head = 0;
        while (head < now.size() && head < was.size() && now[head] == was[head]) ++head;
        // The common ending is counted only within what the common beginning has left. From "aa"
        // to "aaa" the head takes 2, so the tail must stay 0; counting letters twice would make
        // the unsigned lengths below wrap around.
        std::size_t tail = 0;
        while (tail < now.size() - head && tail < was.size() - head &&
               now[now.size() - 1 - tail] == was[was.size() - 1 - tail])
            ++tail;
        *r->text = now;
        // From "cat" to "cart" the head is 2 and the tail 1: nothing is gone, and one character,
        // "r", came at 2. Offsets and lengths count characters of the ANSI text, while the text
        // passed along is UTF-8.
        if (const std::size_t gone = was.size() - head - tail) {
            const std::string utf8 = platform::ansi_to_utf8(std::string_view(was).substr(head, gone));
            g_signal_emit_by_name(r, "text-remove", gint(head), gint(gone), utf8.c_str());
        }
        if (const std::size_t came = now.size() - head - tail) {
            const std::string utf8 = platform::ansi_to_utf8(std::string_view(now).substr(head, came));
            g_signal_emit_by_name(r, "text-insert", gint(head), gint(came), utf8.c_str());
        }
    }
    // With 2 to 5 selected, the anchor is 2 when the caret is at 5, and 5 when the caret is at 2.
    const int anchor = e->selection_start() == e->caret() ? e->selection_end() : e->selection_start();
    if (e->caret() != r->caret) {
        r->caret = e->caret();
        g_signal_emit_by_name(r, "text-caret-moved", gint(r->caret));
    }
    if (anchor != r->anchor) {
        r->anchor = anchor;
        g_signal_emit_by_name(r, "text-selection-changed");
    }
}

// Receives the toolkit's change reports. It makes no objects for the accessible reported, but
// tell_children may make them for newly added children.
class Listener final : public toolkit::AccessibilityListener {
public:
    void changed(Accessible& object, toolkit::AccessibleChange what) override {
        Accessible* a = &object;
        // A panel's children are its parent's.
        while (a && a->role() == AccessibleRole::None) a = a->parent();
        if (!a || defunct(a)) return;
        RyxAccessible* r = find(a);
        if (!r) return; // nobody has seen it: nothing to tell
        switch (what) {
        // Says only that the name is a new one; whoever cares asks for it and gets_name reads it
        // afresh.
        case toolkit::AccessibleChange::Name: g_object_notify(G_OBJECT(r), "accessible-name"); break;
        case toolkit::AccessibleChange::States: tell_states(r); break;
        case toolkit::AccessibleChange::Children: tell_children(r); break;
        case toolkit::AccessibleChange::Text: tell_text(r); break;
        }
    }
    void gone(Accessible& object) override {
        auto it = objects().find(&object);
        if (it == objects().end()) return;
        RyxAccessible* r = it->second;
        // Out of the map and detached before the signal, so a handler that asks back already finds
        // a defunct object. The map's reference is dropped last, as the signal still needs the
        // object; clients with references of their own can keep it longer.
        objects().erase(it);
        r->object = nullptr;
        atk_object_notify_state_change(ATK_OBJECT(r), ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(r);
    }
};

} // namespace

namespace toolkit::accessibility {

// The name get_name gives for the application object in place of the accessible's own.
void set_program_name(std::string name) { program() = std::move(name); }
const std::string& program_name() { return program(); }

// Returns a borrowed pointer, making the object on the first ask and finding the same one from
// then on. Callers that must hand over a reference add it themselves.
AtkObject* atk_object_of(Accessible* a) {
    if (!a) return nullptr;
    if (RyxAccessible* r = find(a)) return ATK_OBJECT(r);
    auto* r = static_cast<RyxAccessible*>(g_object_new(type_for(a->role()), nullptr));
    r->object = a;
    ATK_OBJECT(r)->role = atk_role_of(a->role());
    // States and text are taken down as the starting point for later comparisons; left empty, the
    // first change would be told as if everything were new.
    r->states = a->states();
    if (toolkit::Edit* e = a->edit()) {
        r->text = new std::string(e->text());
        r->caret = e->caret();
        r->anchor = r->caret;
    }
    objects()[a] = r;
    return ATK_OBJECT(r);
}

Accessible* accessible_of(AtkObject* object) {
    // ATK objects of other kinds can be passed in, and the type check must come before live(),
    // which reads our own fields. Subtypes pass the check as well.
    return object && G_TYPE_CHECK_INSTANCE_TYPE(object, base_type()) ? live(object) : nullptr;
}

AtkObject* atk_root() { return atk_object_of(&application_accessible()); }

AccessibilityListener& atk_listener() {
    static Listener listener;
    return listener;
}

// The control losing focus is told only if a client already knows it, while the one gaining focus
// gets an object made if need be, so that its focus can be announced. A freshly made object has
// just read its states, so tell_states finds no difference there and the tracker call carries the
// news.
void atk_focus_moved(Control* from, Control* to) {
    if (from && !from->is_destroyed())
        if (RyxAccessible* r = find(from->accessible())) tell_states(r);
    if (!to || to->is_destroyed()) return;
    AtkObject* obj = atk_object_of(to->accessible());
    tell_states(reinterpret_cast<RyxAccessible*>(obj));
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(obj);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void atk_forget_all() {
    // The keys are copied first because gone() erases from the map, which would invalidate an
    // iterator walking over it.
    std::vector<Accessible*> all;
    for (const auto& [a, r] : objects()) all.push_back(a);
    for (Accessible* a : all) atk_listener().gone(*a);
}

// A negative end, or one past the text, means up to the end. With length 5, the range 2 to -1
// gives 2 to 5, 4 to 2 gives an empty range at 4, and 9 to 3 an empty one at 5. The result always
// satisfies 0 <= start <= end <= length, given a length of at least 0, so it can be used for
// substr directly.
TextRange clamp_text_range(int length, int start, int end) {
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, length);
    if (end < start) end = start;
    return {start, end};
}

} // namespace toolkit::accessibility
