#include "calendar/DayCellRules.h"

#include <array>

namespace {

using enum TDayGesture;
using enum TDayAction;
using enum TPickCondition;
using enum TPickMemory;

// clang-format off
constexpr std::array<TDayCellRule, 6> kRules{{
    // gesture      when          action     the pick afterwards
    {Press,        Any,          Nothing,   Forget},
    {Release,      EndsPick,     KeepDate,  Forget},       // the second release of a picked double click
    {Release,      NotEndsPick,  SelectDay, Forget},
    {SpaceUp,      Any,          SelectDay, Forget},
    {OtherKeyUp,   Any,          Nothing,   Keep},
    {DoubleClick,  Any,          Pick,      RememberThis}, // its first release has selected the day
}};
// clang-format on

bool Holds(TPickCondition when, bool ends_pick) {
    switch (when) {
    case Any: return true;
    case EndsPick: return ends_pick;
    case NotEndsPick: return !ends_pick;
    }
    return false;
}

} // namespace

std::span<const TDayCellRule> DayCellRules() { return kRules; }

const TDayCellRule& DayCellRuleFor(TDayGesture gesture, bool ends_pick) {
    for (const TDayCellRule& r : kRules)
        if (r.Gesture == gesture && Holds(r.When, ends_pick)) return r;
    static constexpr TDayCellRule kNone{Press, Any, Nothing, Keep}; // unreachable: every gesture has a rule
    return kNone;
}
