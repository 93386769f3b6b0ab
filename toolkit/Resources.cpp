#include "toolkit/Resources.h"

#include "platform/Picture.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

extern const std::uint8_t kStockIcon87[];
extern const std::size_t kStockIcon87_size;

namespace toolkit {
namespace {

std::string upper(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return r;
}

struct Registry {
    std::map<std::string, std::span<const std::uint8_t>> resources;
    IconDecoder decoder;
    std::map<HICON, platform::Icon> icons;
    HICON next_icon = kFirstIconHandle;
};

Registry& registry() {
    // Never destroyed, as every cache the modules' end may reach: an exit() from outside the program
    // runs that end after the destructors of statics made since start-up.
    static Registry& r = *new Registry;
    return r;
}

} // namespace

void register_resource(std::string_view name, std::span<const std::uint8_t> bytes) {
    if (name.empty()) return;
    registry().resources[upper(name)] = bytes;
}

std::span<const std::uint8_t> find_resource(std::string_view name) {
    auto& res = registry().resources;
    auto it = res.find(upper(name));
    return it == res.end() ? std::span<const std::uint8_t>{} : it->second;
}

void set_icon_decoder(IconDecoder decoder) { registry().decoder = std::move(decoder); }

platform::Icon load_icon(std::string_view name, int size) {
    auto bytes = find_resource(name);
    if (bytes.empty() || size <= 0) return {};
    return registry().decoder ? registry().decoder(bytes, size) : platform::read_icon(bytes, size);
}

platform::Icon load_stock_icon(int id, int size) {
    if (id != kStockIconClock || size <= 0) return {};
    const std::span<const std::uint8_t> bytes{kStockIcon87, kStockIcon87_size};
    return registry().decoder ? registry().decoder(bytes, size) : platform::read_icon(bytes, size);
}

HICON create_icon_handle(const platform::Icon& icon) {
    auto& r = registry();
    if (icon.is_null() || r.next_icon == 0) return 0; // 0 once every number has been handed out
    const HICON h = r.next_icon++;
    r.icons.emplace(h, icon);
    return h;
}

const platform::Icon* icon_from_handle(HICON handle) {
    auto& icons = registry().icons;
    auto it = icons.find(handle);
    return it == icons.end() ? nullptr : &it->second;
}

bool destroy_icon(HICON handle) { return registry().icons.erase(handle) != 0; }

} // namespace toolkit
