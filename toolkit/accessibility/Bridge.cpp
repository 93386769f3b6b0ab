// The switch, the loop and the bridge: GLib's main context served from the toolkit's loop, the
// session's accessibility switch watched on the session bus, and atk-bridge loaded while it is on,
// with ATK's utility functions (the root, event listeners, key snoopers) answered by the toolkit.

#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/accessibility/AtkTree.h"
#include "toolkit/accessibility/Keys.h"

#include "toolkit/Accessible.h"
#include "toolkit/Backend.h"
#include "toolkit/WindowManager.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <dlfcn.h>
#include <gio/gio.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace toolkit::accessibility {

namespace {

constexpr const char* kBridgeLibrary = "libatk-bridge-2.0.so.0";
constexpr const char* kStatusService = "org.a11y.Bus";
constexpr const char* kStatusPath = "/org/a11y/bus";
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr int kStatusCallTimeoutMs = 5000;

// ---- GLib's main context in the toolkit's loop --------------------------------------------------------

class GlibLoop final : public LoopSource {
public:
    int prepare(std::vector<WaitDescriptor>& out) override {
        // The default context is where the D-Bus calls below deliver their answers, so
        // session_connected, status_read and status_changed run only when the toolkit's loop
        // serves this source.
        GMainContext* context = g_main_context_default();
        // Ownership is taken once and held until the destructor; GLib lets only the owning thread
        // prepare, query, check and dispatch a context.
        if (!m_owner) m_owner = g_main_context_acquire(context);
        if (!m_owner) return -1; // another thread runs it: not ours to serve
        const bool ready = g_main_context_prepare(context, &m_priority);
        gint timeout = -1;
        // g_main_context_query returns how many descriptors it needs, even when the array is too
        // small. With room for 8 and 11 needed, it returns 11, the array grows to 11 and the
        // second pass fits. The array never shrinks, so m_count tells how many entries are valid.
        for (;;) {
            const gint n = g_main_context_query(context, m_priority, &timeout, m_fds.data(), gint(m_fds.size()));
            if (n <= gint(m_fds.size())) {
                m_count = n;
                break;
            }
            m_fds.resize(std::size_t(n));
        }
        for (gint i = 0; i < m_count; ++i)
            out.push_back({m_fds[std::size_t(i)].fd, short(m_fds[std::size_t(i)].events), 0});
        m_prepared = true;
        // A ready source must not wait, hence 0; otherwise GLib's own timeout is passed on, where
        // -1 means no limit.
        return ready ? 0 : timeout;
    }

    bool dispatch(const std::vector<WaitDescriptor>& in) override {
        // Each dispatch uses up one prepare: check needs the priority and descriptors that prepare
        // stored, so without a fresh prepare there is nothing to hand it.
        if (!m_prepared) return false;
        m_prepared = false;
        // The results are matched by position, so entry i of the input must be the i-th descriptor
        // that prepare added. One missing from the input counts as having no events.
        for (gint i = 0; i < m_count; ++i)
            m_fds[std::size_t(i)].revents =
                std::size_t(i) < in.size() ? gushort(in[std::size_t(i)].revents) : gushort(0);
        GMainContext* context = g_main_context_default();
        // Check has to run even when nothing was polled as ready, since it also finds sources
        // whose timeout has passed. False means there is nothing to dispatch.
        if (!g_main_context_check(context, m_priority, m_fds.data(), m_count)) return false;
        g_main_context_dispatch(context);
        return true;
    }

    ~GlibLoop() override {
        if (m_owner) g_main_context_release(g_main_context_default());
    }

private:
    bool m_owner = false;
    bool m_prepared = false;
    gint m_priority = 0;
    gint m_count = 0;
    std::vector<GPollFD> m_fds = std::vector<GPollFD>(8);
};

// ---- ATK's utility functions ----------------------------------------------------------------------------

struct EventHook {
    guint signal = 0;
    gulong hook = 0;
};

struct KeySnooper {
    AtkKeySnoopFunc fn = nullptr;
    gpointer data = nullptr;
};

// The one state of the process, shared by the GLib callbacks, ATK's functions and the public
// calls. It has no lock, so all of them belong on the toolkit's thread.
struct State {
    Status status = Status::Off;
    GlibLoop* loop = nullptr;
    GDBusConnection* session = nullptr;
    // Set by start() and cleared by stop() alone, so it also marks that a start has taken place,
    // even when the connection then failed.
    GCancellable* cancel = nullptr;
    guint subscription = 0;
    bool is_enabled = false;
    bool screen_reader = false;
    // The dlopen handle, kept when the bridge is turned off, so turning it on again loads nothing
    // anew.
    void* bridge = nullptr;
    int focus_listener = 0;
    std::map<guint, EventHook> hooks;
    // Incremented before use, so the first id is 1 and 0 stays free to mean that no listener was
    // added. The snoopers' ids work the same way.
    guint next_hook = 0;
    std::map<guint, KeySnooper> snoopers;
    guint next_snooper = 0;
};

State& state() {
    static State s;
    return s;
}

// "toolkit:AtkObject:state-change" (with an optional ":detail"), or "window:activate" for the
// frame's window signals.
guint add_global_event_listener(GSignalEmissionHook listener, const gchar* event_type) {
    if (!listener || !event_type) return 0;
    // At most four parts, so any further colons stay in the detail.
    // "toolkit:AtkObject:state-change" gives three: type AtkObject, signal state-change and no
    // detail. "window:activate" gives two and takes the ATK window type instead of a type name.
    gchar** parts = g_strsplit(event_type, ":", 4);
    const guint n = g_strv_length(parts);
    GType type = 0;
    const char* signal = nullptr;
    const char* detail = nullptr;
    if (n >= 2 && std::strcmp(parts[0], "window") == 0) {
        type = ATK_TYPE_WINDOW;
        signal = parts[1];
    } else if (n >= 3) {
        // A type name that is not registered yet gives 0, and the listener is then refused with id
        // 0. That is why install_atk_util registers the interfaces beforehand.
        type = g_type_from_name(parts[1]);
        signal = parts[2];
        detail = n >= 4 ? parts[3] : nullptr;
    }
    guint id = 0;
    const guint signal_id = type && signal ? g_signal_lookup(signal, type) : 0;
    if (signal_id) {
        // The hook gets its own copy of the event string as data, which GLib frees with g_free
        // when the hook is removed.
        const gulong hook = g_signal_add_emission_hook(signal_id, detail ? g_quark_from_string(detail) : 0, listener,
                                                       g_strdup(event_type), g_free);
        id = ++state().next_hook;
        state().hooks[id] = {signal_id, hook};
    }
    g_strfreev(parts);
    return id;
}

void remove_global_event_listener(guint id) {
    auto it = state().hooks.find(id);
    if (it == state().hooks.end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    state().hooks.erase(it);
}

guint add_key_event_listener(AtkKeySnoopFunc fn, gpointer data) {
    if (!fn) return 0;
    const guint id = ++state().next_snooper;
    state().snoopers[id] = {fn, data};
    return id;
}

void remove_key_event_listener(guint id) { state().snoopers.erase(id); }

AtkObject* get_root() { return atk_root(); }
const gchar* get_toolkit_name() { return "ryx"; }
const gchar* get_toolkit_version() { return "1"; }

void install_atk_util() {
    // The functions are put into ATK's class once per process and stay there when the bridge goes
    // off; later calls return at once.
    static bool done = false;
    if (done) return;
    done = true;
    // Kept for the program's life: the class holds the functions.
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->add_global_event_listener = add_global_event_listener;
    util->remove_global_event_listener = remove_global_event_listener;
    util->add_key_event_listener = add_key_event_listener;
    util->remove_key_event_listener = remove_key_event_listener;
    util->get_root = get_root;
    util->get_toolkit_name = get_toolkit_name;
    util->get_toolkit_version = get_toolkit_version;
    // The interfaces' types exist before the bridge names them in its listeners.
    (void)ATK_TYPE_OBJECT;
    (void)atk_text_get_type();
    (void)atk_component_get_type();
    (void)atk_window_get_type();
    (void)atk_selection_get_type();
    (void)atk_table_get_type();
    (void)atk_table_cell_get_type();
    (void)atk_root();
}

// A key as the screen reader's snoopers take it; true when one of them consumed it.
bool snoop_key(const BackendEvent& e) {
    // Runs as the window manager's key filter, so the cheap test for no snoopers comes before the
    // key is described.
    if (state().snoopers.empty()) return false;
    const KeyDescription key = describe_key(e.vk, e.modifiers, e.text);
    if (!key.keysym) return false;
    AtkKeyEventStruct event{};
    event.type = e.type == BackendEventType::KeyDown ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.state;
    event.keyval = key.keysym;
    // The length counts the bytes of the string, so the Tab key, whose string is "Tab", gives 3.
    event.length = gint(key.string.size());
    // A local copy, because the event takes a pointer to writable characters. It lives only until
    // this function returns, so a snooper that keeps the text must copy it.
    std::string string = key.string;
    event.string = string.data();
    event.keycode = guint16(backend().key_code_of_symbol(key.keysym));
    event.timestamp = guint32(backend().now_ms());
    const auto snoopers = state().snoopers; // a snooper may remove itself
    bool consumed = false;
    // Every snooper in the copy gets the key, even after one has consumed it; a single true is
    // enough to consume it for the toolkit.
    for (const auto& [id, s] : snoopers)
        if (s.fn(&event, s.data)) consumed = true;
    return consumed;
}

// ---- The bridge -------------------------------------------------------------------------------------------

void bridge_on() {
    State& s = state();
    if (s.status == Status::Serving) return;
    install_atk_util();
    if (!s.bridge) {
        s.bridge = dlopen(kBridgeLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!s.bridge) {
            g_warning("accessibility: cannot load %s: %s", kBridgeLibrary, dlerror());
            return;
        }
    }
    // The header supplies only the function's type; the address comes from dlsym, so the program
    // itself does not need to link the bridge library.
    auto init = reinterpret_cast<decltype(&atk_bridge_adaptor_init)>(dlsym(s.bridge, "atk_bridge_adaptor_init"));
    if (!init) return;
    // The listener, the focus listener and the key filter are in place before the bridge starts.
    // If init fails they are taken out in reverse order and the status stays as it was, so the
    // next reading of the switches tries again.
    set_accessibility_listener(&atk_listener());
    WindowManager& wm = WindowManager::instance();
    s.focus_listener = wm.add_focus_listener([](Control* from, Control* to) { atk_focus_moved(from, to); });
    wm.set_key_filter(snoop_key);
    if (init(nullptr, nullptr) != 0) {
        g_warning("accessibility: atk-bridge did not start");
        wm.set_key_filter(nullptr);
        wm.remove_focus_listener(s.focus_listener);
        set_accessibility_listener(nullptr);
        return;
    }
    s.status = Status::Serving;
}

void bridge_off() {
    State& s = state();
    if (s.status != Status::Serving) return;
    // Cleanup runs while the ATK objects still exist. They are forgotten last, after the listeners
    // that could report on them are gone.
    if (auto cleanup =
            reinterpret_cast<decltype(&atk_bridge_adaptor_cleanup)>(dlsym(s.bridge, "atk_bridge_adaptor_cleanup")))
        cleanup();
    WindowManager& wm = WindowManager::instance();
    wm.set_key_filter(nullptr);
    wm.remove_focus_listener(s.focus_listener);
    set_accessibility_listener(nullptr);
    atk_forget_all();
    // Without Serving, a live session connection still watches the switch, so the bridge can come
    // back on.
    s.status = s.session ? Status::Watching : Status::Off;
}

// Either switch is enough to turn the bridge on, and both must be off to end it. Each branch
// returns early when the bridge is already in that state, so repeated notices do no work.
void apply_switch() {
    if (state().is_enabled || state().screen_reader)
        bridge_on();
    else
        bridge_off();
}

// Reads the two switches from a{sv}; others, and values of another type, are left alone.
void read_switches(GVariant* properties) {
    gboolean on = FALSE;
    if (g_variant_lookup(properties, "IsEnabled", "b", &on)) state().is_enabled = on;
    if (g_variant_lookup(properties, "ScreenReaderEnabled", "b", &on)) state().screen_reader = on;
}

void status_read(GObject* source, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (!reply) {
        // No accessibility bus on this desktop (yet): a screen reader that starts one tells us.
        g_error_free(error);
        return;
    }
    // The reply is a tuple holding one a{sv}, so child 0 is the property map. It comes as a new
    // reference and is released separately from the reply.
    GVariant* properties = g_variant_get_child_value(reply, 0);
    read_switches(properties);
    g_variant_unref(properties);
    g_variant_unref(reply);
    apply_switch();
}

void status_changed(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface, const gchar*,
                    GVariant* parameters, gpointer) {
    if (std::strcmp(path, kStatusPath) != 0 || std::strcmp(interface, "org.freedesktop.DBus.Properties") != 0) return;
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
    const gchar* changed_interface = nullptr;
    GVariant* changed = nullptr;
    GVariant* invalidated = nullptr;
    // "&s" borrows the string from parameters, so it is not freed, while the two "@" values are
    // new references and are released on every path below.
    g_variant_get(parameters, "(&s@a{sv}@as)", &changed_interface, &changed, &invalidated);
    if (std::strcmp(changed_interface, kStatusInterface) == 0) {
        read_switches(changed);
        apply_switch();
    }
    g_variant_unref(changed);
    g_variant_unref(invalidated);
}

void session_connected(GObject*, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    GDBusConnection* session = g_dbus_connection_new_for_address_finish(result, &error);
    State& s = state();
    if (!session) {
        // A cancelled attempt leaves the status alone: stop() has already set it, and a later
        // start() may have set Watching again before this callback runs.
        if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) s.status = Status::Off;
        g_error_free(error);
        return;
    }
    s.session = session;
    // Subscribed before GetAll is sent, so a change made while the answer is under way still
    // arrives as a signal.
    s.subscription = g_dbus_connection_signal_subscribe(session, nullptr, "org.freedesktop.DBus.Properties",
                                                        "PropertiesChanged", kStatusPath, kStatusInterface,
                                                        G_DBUS_SIGNAL_FLAGS_NONE, status_changed, nullptr, nullptr);
    // Not started for us: without an accessibility bus the answer is an error, and that is all.
    g_dbus_connection_call(session, kStatusService, kStatusPath, "org.freedesktop.DBus.Properties", "GetAll",
                           g_variant_new("(s)", kStatusInterface), G_VARIANT_TYPE("(a{sv})"),
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, kStatusCallTimeoutMs, s.cancel, status_read, nullptr);
}

} // namespace

void start(std::string_view program_name) {
    State& s = state();
    // After a failed connection the status is Off but cancel is still set, so another start() does
    // nothing until stop() has run.
    if (s.status != Status::Off || s.cancel) return;
    const char* no_bridge = std::getenv("NO_AT_BRIDGE");
    if (no_bridge && std::strcmp(no_bridge, "1") == 0) return;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return; // a bus would have to be launched: not for this
    set_program_name(std::string(program_name));
    s.loop = new GlibLoop;
    // The loop source goes in before the connection is begun, because the callback can only arrive
    // through it.
    WindowManager::instance().set_loop_source(s.loop);
    s.cancel = g_cancellable_new();
    s.status = Status::Watching;
    // This opens a connection of its own, not GLib's shared one, so stop() may close it without
    // cutting off other users. MESSAGE_BUS_CONNECTION makes GLib register with the bus by the
    // usual Hello.
    g_dbus_connection_new_for_address(address,
                                      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, s.cancel, session_connected, nullptr);
}

void stop() {
    State& s = state();
    // The bridge goes first, while the session is still set; that leaves the status at Watching,
    // and the last line turns it to Off.
    bridge_off();
    if (s.cancel) {
        g_cancellable_cancel(s.cancel);
        g_object_unref(s.cancel);
        s.cancel = nullptr;
    }
    if (s.session) {
        if (s.subscription) g_dbus_connection_signal_unsubscribe(s.session, s.subscription);
        s.subscription = 0;
        g_dbus_connection_close_sync(s.session, nullptr, nullptr);
        g_object_unref(s.session);
        s.session = nullptr;
    }
    if (s.loop) {
        // The window manager lets go of the source before it is deleted, so it is never left with
        // a dangling pointer.
        WindowManager::instance().set_loop_source(nullptr);
        delete s.loop;
        s.loop = nullptr;
    }
    s.status = Status::Off;
}

Status status() { return state().status; }

} // namespace toolkit::accessibility
