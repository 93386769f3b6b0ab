#include "runtime/Share.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Dispatch = void (*)(const TEventLink& link, TData& data);

void no_dispatch(const TEventLink&, TData&) {}

// The link is copied before the call: the input may free the element that holds it.
void redirecting_event_dispatch(const TEventLink& first, TData& data) {
    const TEventLink* next = &first;
    while (next != nullptr && !IsEmptyLink(*next)) {
        const TEventLink link = *next;
        link.Method(link, data);
        if ((data.DataType & dtRedirect) == 0) return;
        data.DataType -= dtRedirect;
        next = data.RedirectLink;
    }
}

void single_data_dispatch(const TEventLink& link, TData& data) {
    if (IsEmptyLink(link)) return;
    const TEventLink copy = link;
    copy.Method(copy, data);
}

struct StartEntry {
    TStartProc proc = nullptr;
    void* object = nullptr;
};

// Everything the module keeps between calls. Its end puts it back as a fresh start finds it, so
// a later run of the modules neither dispatches before its main form starts nor runs the
// callbacks of an earlier run.
struct ShareModuleData {
    Dispatch event_dispatch = &no_dispatch;
    Dispatch data_dispatch = &no_dispatch;
    std::vector<StartEntry> start_callbacks;
    bool running_start_callbacks = false;
};

ShareModuleData g_share;

bool is_low_address(const void* p) { return reinterpret_cast<std::uintptr_t>(p) < 0x10000; }

} // namespace

// ---- Links -------------------------------------------------------------------------------------

bool IsEmptyLink(const TEventLink& link) { return reinterpret_cast<std::uintptr_t>(link.Method) < 0x10000; }

void share_detail::proc_thunk(const TEventLink& link, TData& data) {
    TInputProc proc;
    std::memcpy(&proc, link.Target, sizeof proc);
    proc(link.Object, data, link.Index);
}

TEventLink MakeLink(std::uint16_t index, TInputProc input, void* object) {
    TEventLink link;
    link.Index = index;
    if (is_low_address(reinterpret_cast<const void*>(input))) return link;
    link.Method = &share_detail::proc_thunk;
    link.Object = object;
    std::memcpy(link.Target, &input, sizeof input);
    return link;
}

// ---- Dispatch ----------------------------------------------------------------------------------

void EnableDispatch() {
    g_share.event_dispatch = &redirecting_event_dispatch;
    g_share.data_dispatch = &single_data_dispatch;
}

void DisableDispatch() {
    g_share.event_dispatch = &no_dispatch;
    g_share.data_dispatch = &no_dispatch;
}

bool DispatchEnabled() { return g_share.event_dispatch != &no_dispatch; }

void FireEvent(const TEventLink& link, TData& data) { g_share.event_dispatch(link, data); }

void FireEvent(const TEventLink& link, const TData& data) {
    TData copy = data;
    g_share.event_dispatch(link, copy);
}

void FireEvent(const TEventLink& link, std::int32_t value) {
    TData data;
    SetInteger(data, value);
    g_share.event_dispatch(link, data);
}

void FireEvent(const TEventLink& link, std::string_view text) {
    TData data;
    SetString(data, text);
    g_share.event_dispatch(link, data);
}

void FireEvent(const TEventLink& link) {
    TData data;
    g_share.event_dispatch(link, data);
}

// ---- Reading -----------------------------------------------------------------------------------

void ReadData(const TEventLink& link, TData& out) {
    if (IsEmptyLink(link)) {
        out.DataType = dtNoLink;
        return;
    }
    g_share.data_dispatch(link, out);
}

std::int32_t ReadInteger(const TEventLink& link) {
    TData data;
    g_share.data_dispatch(link, data);
    return ToInteger(data);
}

std::string ReadString(TData& data, const TEventLink& link, std::string_view def) {
    if (!IsEmptyLink(link)) {
        TData answer;
        g_share.data_dispatch(link, answer);
        if (answer.DataType != dtNoLink) return ToString(answer);
    }
    if (!def.empty() || data.DataType == dtNull) return std::string(def);
    std::string text = ToString(data);
    if (data.NextData != nullptr) {
        TData next = *data.NextData; // the chain may point into `data` itself
        data = std::move(next);
    } else {
        data.DataType = dtNull;
    }
    return text;
}

void* ReadObject(const TEventLink& link, std::string_view name) {
    TData answer;
    ReadData(link, answer);
    if (answer.DataType != dtInteger || answer.StrData != name) return nullptr;
    return answer.ObjData;
}

// ---- Setters -----------------------------------------------------------------------------------

void SetNull(TData& data) {
    data.DataType = dtNull;
    data.RedirectLink = nullptr;
    data.NextData = nullptr;
}

void SetInteger(TData& data, std::int32_t value) {
    data.DataType = dtInteger;
    data.IntData = value;
    data.ObjData = nullptr;
    data.RedirectLink = nullptr;
    data.NextData = nullptr;
}

void SetString(TData& data, std::string_view text) {
    data.DataType = dtString;
    data.StrData.assign(text);
    data.RedirectLink = nullptr;
    data.NextData = nullptr;
}

void SetObject(TData& data, void* object) {
    SetInteger(data, static_cast<std::int32_t>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object))));
    data.ObjData = object;
}

bool IsInteger(const TData& data) { return data.DataType == dtInteger; }

// ---- Start callbacks ---------------------------------------------------------------------------

void AddStartCallback(TStartProc proc, void* object) { g_share.start_callbacks.push_back({proc, object}); }

void RunStartCallbacks() {
    // A callback that starts another run would restart the list from its first entry.
    if (g_share.running_start_callbacks) return;
    g_share.running_start_callbacks = true;
    for (std::size_t i = 0; i < g_share.start_callbacks.size(); ++i) {
        const StartEntry entry = g_share.start_callbacks[i]; // the vector may grow during the call
        if (!is_low_address(reinterpret_cast<const void*>(entry.proc))) entry.proc(entry.object);
    }
    g_share.start_callbacks.clear();
    g_share.running_start_callbacks = false;
}

void FinalizeShare() { g_share = {}; }

TCompanionFactory CompanionFactory() { return nullptr; }

// ---- Text --------------------------------------------------------------------------------------

std::string GetToken(std::string& text, char delimiter) {
    const std::size_t p = text.find(delimiter);
    if (p == std::string::npos) return text;
    std::string token = text.substr(0, p);
    text.erase(0, p + 1);
    return token;
}
