// A screen reader's requests as atk-bridge hands them on from the accessibility bus: random
// objects of a window (an edit, a password edit, a button, a list box and a menu, with their
// items), random offsets, indexes and texts (not always UTF-8) for the Text, EditableText,
// Action, Selection and Component calls, between the user's typing and the program's texts and
// ends of controls. Besides crashes and sanitizer findings it checks that what an object tells of
// its text is the edit's text, and that an ended control's object answers as gone.

#include "toolkit/Accessible.h"
#include "toolkit/Api.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/Forms.h"
#include "toolkit/ListBox.h"
#include "toolkit/Menu.h"
#include "toolkit/WindowManager.h"
#include "toolkit/accessibility/AtkTree.h"
#include "toolkit/backends/headless/HeadlessBackend.h"

#include "tests/fuzz/FuzzInput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace toolkit;
namespace a11y = toolkit::accessibility;

// Every object under the form, the form first.
void collect(AtkObject* obj, std::vector<AtkObject*>& out, int depth) {
    out.push_back(obj);
    if (depth > 4) return;
    const gint n = atk_object_get_n_accessible_children(obj);
    for (gint i = 0; i < n && out.size() < 64; ++i)
        if (AtkObject* c = atk_object_ref_accessible_child(obj, i)) {
            collect(c, out, depth + 1);
            g_object_unref(c);
        }
}

void free_text(gchar* s) { g_free(s); }

void request(fuzz::Input& in, AtkObject* obj) {
    const int a = in.in_range(-3, 70), b = in.in_range(-3, 70);
    switch (in.in_range(0, 11)) {
    case 0:
        if (ATK_IS_TEXT(obj)) free_text(atk_text_get_text(ATK_TEXT(obj), a, b));
        break;
    case 1:
        if (ATK_IS_TEXT(obj)) {
            gint s = 0, e = 0;
            free_text(atk_text_get_string_at_offset(ATK_TEXT(obj), a, AtkTextGranularity(in.in_range(0, 4)), &s, &e));
            fuzz::check(s >= 0 && s <= e && e <= atk_text_get_character_count(ATK_TEXT(obj)));
        }
        break;
    case 2:
        if (ATK_IS_TEXT(obj)) {
            atk_text_set_caret_offset(ATK_TEXT(obj), a);
            atk_text_set_selection(ATK_TEXT(obj), in.in_range(-1, 1), a, b);
            (void)atk_text_get_character_at_offset(ATK_TEXT(obj), a);
        }
        break;
    case 3:
        if (ATK_IS_EDITABLE_TEXT(obj)) {
            const std::string t = in.string(40);
            gint at = a;
            atk_editable_text_insert_text(ATK_EDITABLE_TEXT(obj), t.c_str(), in.in_range(-1, int(t.size())), &at);
        }
        break;
    case 4:
        if (ATK_IS_EDITABLE_TEXT(obj)) atk_editable_text_delete_text(ATK_EDITABLE_TEXT(obj), a, b);
        break;
    case 5:
        if (ATK_IS_EDITABLE_TEXT(obj))
            atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(obj), in.string(40).c_str());
        break;
    case 6:
        if (ATK_IS_ACTION(obj)) {
            (void)atk_action_get_name(ATK_ACTION(obj), a);
            atk_action_do_action(ATK_ACTION(obj), in.in_range(-1, 2));
        }
        break;
    case 7:
        if (ATK_IS_SELECTION(obj)) {
            atk_selection_add_selection(ATK_SELECTION(obj), a);
            if (AtkObject* s = atk_selection_ref_selection(ATK_SELECTION(obj), in.in_range(-1, 2))) g_object_unref(s);
            (void)atk_selection_is_child_selected(ATK_SELECTION(obj), b);
        }
        break;
    case 8: {
        gint x, y, w, h;
        atk_component_get_extents(ATK_COMPONENT(obj), &x, &y, &w, &h, AtkCoordType(in.in_range(0, 2)));
        atk_component_grab_focus(ATK_COMPONENT(obj));
        break;
    }
    case 9:
        if (AtkObject* c = atk_object_ref_accessible_child(obj, a)) g_object_unref(c);
        g_object_unref(atk_object_ref_state_set(obj));
        (void)atk_object_get_name(obj);
        (void)atk_object_get_index_in_parent(obj);
        break;
    default:
        if (ATK_IS_TEXT(obj)) {
            gint s = 0, e = 0;
            free_text(atk_text_get_selection(ATK_TEXT(obj), in.in_range(-1, 1), &s, &e));
        }
        break;
    }
}

} // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libgobject-2.0.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    WindowManager::instance().reset();
    HeadlessBackend& screen = install_headless_backend();
    set_accessibility_listener(&a11y::atk_listener());
    Application::create();
    Form* form = new_form(nullptr, "fuzz");
    form->set_bounds(Rect::from_xywh(0, 0, 300, 200));
    form->set_visible(true);
    Edit* edit = new_edit(form, "22.12.2026");
    edit->set_bounds({10, 10, 210, 31});
    new_edit(form, "secret", ES_PASSWORD)->set_bounds({10, 40, 210, 61});
    new_button(form, "Go")->set_bounds({220, 10, 290, 31});
    ListBox* list = new_list_box(form); // a tab stop, a selection
    list->set_bounds({10, 70, 110, 150});
    for (const char* y : {"2025", "2026", "2027"}) list->add(y);
    PopupMenu* menu = new_popup_menu(form);
    for (const char* m : {"January", "February"}) menu->append(1, m);
    const HWND menu_handle = menu->handle(); // it may end: reached by its handle
    WindowManager::instance().process_pending();

    for (int i = 0; i < 32 && in.remaining() > 0; ++i) {
        std::vector<AtkObject*> objects;
        collect(a11y::atk_object_of(form->accessible()), objects, 0);
        for (AtkObject* o : objects) g_object_ref(o);
        AtkObject* target = objects[in.in_range<std::size_t>(0, objects.size() - 1)];
        switch (in.in_range(0, 9)) {
        case 0: screen.type_text(in.string(16)); break;
        case 1: edit->set_text(in.string(64)); break;
        case 2:
            if (auto* m = dynamic_cast<PopupMenu*>(control_from(menu_handle))) {
                if (in.flag())
                    m->track({20, 20});
                else
                    m->close();
            }
            break;
        case 3:
            // A control ends while the screen reader holds its object.
            if (objects.size() > 1 && in.flag()) {
                AtkObject* victim = objects[in.in_range<std::size_t>(1, objects.size() - 1)];
                const toolkit::Accessible* acc = a11y::accessible_of(victim);
                // Only windows end: an item's object goes with its list or menu.
                if (acc && acc->control() && acc->control() != edit && acc->control() != form) {
                    acc->control()->destroy();
                    WindowManager::instance().process_pending();
                    AtkStateSet* states = atk_object_ref_state_set(victim);
                    fuzz::check(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT));
                    g_object_unref(states);
                }
            }
            break;
        default: request(in, target); break;
        }
        WindowManager::instance().process_pending();
        AtkObject* e = a11y::atk_object_of(edit->accessible());
        gchar* told = atk_text_get_text(ATK_TEXT(e), 0, -1);
        fuzz::check(told && g_utf8_validate(told, -1, nullptr));
        fuzz::check(atk_text_get_character_count(ATK_TEXT(e)) == gint(edit->text().size()));
        g_free(told);
        for (AtkObject* o : objects) g_object_unref(o);
    }
    WindowManager::instance().reset();
    a11y::atk_forget_all();
    set_accessibility_listener(nullptr);
    return 0;
}
