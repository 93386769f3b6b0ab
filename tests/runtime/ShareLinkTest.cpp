// Links, dispatch, reading data pulls and start callbacks.

#include "runtime/Share.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Something to link to; records what reached it and answers pulls with a preset value.
struct Probe {
    std::vector<std::pair<std::uint8_t, std::uint16_t>> calls; // type code seen, index
    std::vector<std::string> texts;
    std::function<void(TData&)> answer;

    // The type, index and text are recorded before `answer` runs. So `calls` and `texts` show the
    // value as it arrived, and a test can compare them with what the input wrote afterwards.
    void Input(TData& data, std::uint16_t index) {
        calls.emplace_back(data.DataType, index);
        texts.push_back(ToString(data));
        if (answer) answer(data);
    }
};

// A second base puts the input's class at a non-zero offset inside the derived object.
struct Padding {
    virtual ~Padding() = default;
    long pad[3] = {};
};
struct Derived : Padding, Probe {};

// Dispatch is one switch shared by the whole program. TearDown turns it off again because the
// ShareSwitch test asserts that it starts off, whichever test ran before it.
class ShareDispatch : public ::testing::Test {
protected:
    void SetUp() override { EnableDispatch(); }
    void TearDown() override { DisableDispatch(); }
};

TEST(ShareSwitch, NothingReachesAnInputWhileDispatchIsOff) {
    Probe probe;
    probe.answer = [](TData& d) { SetInteger(d, 42); };
    const TEventLink link = MakeLink(1, &Probe::Input, &probe);
    ASSERT_FALSE(DispatchEnabled());

    auto fire_all = [&] {
        TData data;
        FireEvent(link, data);
        FireEvent(link, std::as_const(data));
        FireEvent(link, 5);
        FireEvent(link, "x");
        FireEvent(link);
    };
    fire_all();
    // A pull with dispatch off leaves the value wholly alone. This differs from a pull through an
    // empty link with dispatch on, which changes the type to dtNoLink.
    TData value;
    SetString(value, "kept");
    ReadData(link, value);
    EXPECT_EQ(value.DataType, dtString);
    EXPECT_EQ(value.StrData, "kept");
    EXPECT_EQ(ReadInteger(link), 0);
    EXPECT_TRUE(probe.calls.empty());

    EnableDispatch();
    fire_all();
    EXPECT_EQ(ReadInteger(link), 42);
    // Five calls come from fire_all and the sixth from ReadInteger. The earlier round with
    // dispatch off was dropped, not saved up for later, or the count would be higher.
    EXPECT_EQ(probe.calls.size(), 6u);

    DisableDispatch();
    fire_all();
    EXPECT_EQ(ReadInteger(link), 0);
    EXPECT_EQ(probe.calls.size(), 6u);
}

TEST_F(ShareDispatch, EachFireFormPassesItsValue) {
    Probe probe;
    probe.answer = [](TData& d) { SetString(d, "written"); };
    const TEventLink link = MakeLink(7, &Probe::Input, &probe);

    TData own;
    SetInteger(own, 3);
    FireEvent(link, own);
    EXPECT_EQ(own.StrData, "written") << "by reference: the caller sees what the input writes";
    EXPECT_EQ(own.DataType, dtString);

    TData kept;
    SetInteger(kept, 4);
    // std::as_const selects the const overload. The probe writes "written" into what it receives
    // here too, so an unchanged `kept` proves that it was given a separate value.
    FireEvent(link, std::as_const(kept));
    EXPECT_EQ(kept.DataType, dtInteger) << "the copy form leaves the caller's value alone";
    EXPECT_EQ(kept.IntData, 4);

    FireEvent(link, -9);
    FireEvent(link, std::string("text"));
    FireEvent(link);

    const std::vector<std::pair<std::uint8_t, std::uint16_t>> calls = {
        {dtInteger, 7}, {dtInteger, 7}, {dtInteger, 7}, {dtString, 7}, {dtNull, 7}};
    EXPECT_EQ(probe.calls, calls);
    EXPECT_EQ(probe.texts, (std::vector<std::string>{"3", "4", "-9", "text", ""}));
}

TEST_F(ShareDispatch, MemberInputOfABaseClassReachesTheRightSubobject) {
    // Probe is the second base, so its address inside Derived differs from &target. The link has
    // to keep the adjusted address; with the unadjusted one Input would treat Padding's bytes as
    // its vectors.
    Derived target;
    const TEventLink link = MakeLink(1, &Probe::Input, &target);
    FireEvent(link, 1);
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].second, 1);
}

TEST_F(ShareDispatch, ProcedureInputGetsItsObjectAndIndex) {
    // These are static so that the lambda below can use them without a capture. Only a lambda
    // without captures converts to a plain function pointer.
    static void* seen_object;
    static std::uint16_t seen_index;
    int token = 0;
    // 513 is 0x201 and needs more than eight bits, so an index cut to one byte would arrive as 1
    // and fail the check.
    const TEventLink link = MakeLink(
        513, [](void* object, TData&, std::uint16_t index) { seen_object = object, seen_index = index; }, &token);
    FireEvent(link);
    EXPECT_EQ(seen_object, &token);
    EXPECT_EQ(seen_index, 513);
}

TEST_F(ShareDispatch, EmptyLinksDoNothing) {
    Probe probe;
    // Four ways to be empty: a default link, a null method, a null object, and a procedure whose
    // address is 0xFFFF. In the last case the object is real, so the emptiness comes from the
    // procedure value alone.
    const TEventLink empties[] = {
        TEventLink{},
        MakeLink(0, static_cast<void (Probe::*)(TData&, std::uint16_t)>(nullptr), &probe),
        MakeLink(0, &Probe::Input, static_cast<Probe*>(nullptr)),
        MakeLink(0, reinterpret_cast<TInputProc>(std::uintptr_t{0xFFFF}), &probe),
    };
    for (const TEventLink& link : empties) {
        EXPECT_TRUE(IsEmptyLink(link));
        FireEvent(link, 1);
        FireEvent(link);

        TData data;
        SetString(data, "s");
        data.IntData = 5;
        ReadData(link, data);
        EXPECT_EQ(data.DataType, dtNoLink) << "an unconnected pull is marked";
        EXPECT_EQ(data.StrData, "s");
        EXPECT_EQ(data.IntData, 5);
        EXPECT_EQ(ReadInteger(link), 0);
        EXPECT_EQ(ReadObject(link, ""), nullptr);
    }
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(ShareDispatch, RedirectHandsTheSameValueOnUntilAnInputStops) {
    Probe a, b, c;
    const TEventLink to_b = MakeLink(2, &Probe::Input, &b);
    const TEventLink to_c = MakeLink(3, &Probe::Input, &c);
    a.answer = [&](TData& d) {
        SetString(d, "via a");
        d.DataType |= dtRedirect;
        d.RedirectLink = &to_b;
    };
    b.answer = [&](TData& d) {
        d.StrData += ", b";
        d.DataType |= dtRedirect;
        d.RedirectLink = &to_c;
    };

    TData data;
    // a receives the value and points it to b, b points it on to c, and c has no answer, so the
    // loop ends there. One TData makes the whole trip: b appends to the text a wrote, and the
    // caller sees the final type.
    FireEvent(MakeLink(1, &Probe::Input, &a), data);
    ASSERT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0], (std::pair<std::uint8_t, std::uint16_t>{dtString, 2})) << "the flag is cleared first";
    EXPECT_EQ(b.texts[0], "via a");
    ASSERT_EQ(c.texts.size(), 1u);
    EXPECT_EQ(c.texts[0], "via a, b");
    EXPECT_EQ(data.DataType, dtString);

    // A redirect to nowhere ends the loop with the flag cleared.
    c.answer = [](TData& d) {
        d.DataType |= dtRedirect;
        d.RedirectLink = nullptr;
    };
    TData other;
    FireEvent(to_c, other);
    EXPECT_EQ(other.DataType, dtNull);
    EXPECT_EQ(c.calls.size(), 2u);
}

TEST_F(ShareDispatch, DataPullsDoNotFollowRedirects) {
    Probe a, b;
    const TEventLink to_b = MakeLink(0, &Probe::Input, &b);
    a.answer = [&](TData& d) {
        SetInteger(d, 8);
        d.DataType |= dtRedirect;
        d.RedirectLink = &to_b;
    };
    TData out;
    // A pull makes one call and returns the value as the input left it. The redirect flag is
    // therefore still set in the type, and a caller that compares types must expect it.
    ReadData(MakeLink(0, &Probe::Input, &a), out);
    EXPECT_EQ(out.DataType, dtInteger | dtRedirect);
    EXPECT_TRUE(b.calls.empty());
}

TEST_F(ShareDispatch, ReadStringPrefersTheConnectedAnswer) {
    struct Case {
        const char* name;
        std::function<void(TData&)> answer; // null: the link is not connected
        bool dispatch_on;
        const char* def;
        const char* expected;
    };
    // The default is used when the pull ends as dtNoLink, not when the text is empty. An input
    // that answers nothing gives "", and so does a connected link with dispatch off, while an
    // unconnected link, marked dtNoLink by the pull, gives "def".
    const Case cases[] = {
        {"answers a string", [](TData& d) { SetString(d, "pulled"); }, true, "def", "pulled"},
        {"answers a real", [](TData& d) { d.DataType = dtReal, d.RealData = 2.25; }, true, "def", "2.25"},
        {"does not answer", [](TData&) {}, true, "def", ""},
        {"answers no-link", [](TData& d) { d.DataType = dtNoLink; }, true, "def", "def"},
        {"dispatch off", [](TData& d) { SetString(d, "pulled"); }, false, "def", ""},
        {"unconnected", nullptr, true, "def", "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.dispatch_on ? EnableDispatch() : DisableDispatch();
        Probe probe;
        probe.answer = c.answer;
        const TEventLink link = c.answer ? MakeLink(0, &Probe::Input, &probe) : TEventLink{};
        TData incoming;
        SetString(incoming, "incoming");
        EXPECT_EQ(ReadString(incoming, link, c.def), c.expected);
        EXPECT_EQ(incoming.StrData, "incoming");
        EXPECT_EQ(incoming.DataType, dtString) << "the incoming value is only consumed as the last resort";
    }
}

TEST_F(ShareDispatch, ReadStringConsumesAChainOfIncomingValues) {
    TData third;
    third.DataType = dtReal;
    third.RealData = 1.5;
    TData second;
    SetInteger(second, 2);
    second.NextData = &third;
    TData data;
    SetString(data, "a");
    data.NextData = &second;

    const TEventLink none;
    std::vector<std::string> read;
    // Each read returns the value in `data` and then brings the next one of the chain forward into
    // it: "a", 2, 1.5. The fourth read finds the chain used up, so it returns "" and the type is
    // dtNull.
    for (int i = 0; i < 4; ++i) read.push_back(ReadString(data, none, ""));
    EXPECT_EQ(read, (std::vector<std::string>{"a", "2", "1.5", ""}));
    EXPECT_EQ(data.DataType, dtNull);

    // A non-empty default wins and leaves the chain where it is.
    SetString(data, "b");
    data.NextData = &second;
    EXPECT_EQ(ReadString(data, none, "default"), "default");
    EXPECT_EQ(data.StrData, "b");

    // A chain that points back at its own value cannot dangle.
    TData self;
    SetString(self, "loop");
    self.NextData = &self;
    EXPECT_EQ(ReadString(self, none, ""), "loop");
    EXPECT_EQ(ReadString(self, none, ""), "loop");
}

TEST_F(ShareDispatch, ReadObjectMatchesTheAnswersName) {
    int control = 0;
    struct Case {
        const char* name;
        std::function<void(TData&)> answer;
        const char* wanted;
        bool found;
    };
    // The wanted name is compared exactly with the answer's StrData, so an empty name is no
    // wildcard: it finds only an unnamed object. The type must be an object too; the integer case
    // calls SetObject first, yet the later SetInteger makes it no match.
    const Case cases[] = {
        {"unnamed object, empty name", [&](TData& d) { SetObject(d, &control); }, "", true},
        {"unnamed object, other name", [&](TData& d) { SetObject(d, &control); }, "edit", false},
        {"named object, its name", [&](TData& d) { d.StrData = "edit", SetObject(d, &control); }, "edit", true},
        {"named object, empty name", [&](TData& d) { d.StrData = "edit", SetObject(d, &control); }, "", false},
        {"name differs in case", [&](TData& d) { d.StrData = "Edit", SetObject(d, &control); }, "edit", false},
        {"string answer", [&](TData& d) { SetString(d, ""); }, "", false},
        {"plain integer", [&](TData& d) { SetObject(d, &control), SetInteger(d, 12); }, "", false},
        {"no answer", [](TData&) {}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        probe.answer = c.answer;
        EXPECT_EQ(ReadObject(MakeLink(0, &Probe::Input, &probe), c.wanted), c.found ? &control : nullptr);
    }
}

TEST(ShareMessageHandler, CallsOnlyAnInstalledHandler) {
    // Calling an empty std::function throws std::bad_function_call, so CallMessageHandler has to
    // test for one and report false.
    std::function<bool(int&, long&)> none;
    int message = 1;
    long result = 0;
    EXPECT_FALSE(CallMessageHandler(none, message, result));

    std::function<bool(int&, long&)> handler = [](int& m, long& r) {
        r = m * 10;
        return true;
    };
    EXPECT_TRUE(CallMessageHandler(handler, message, result));
    EXPECT_EQ(result, 10);
}

// ---- Start callbacks -----------------------------------------------------------------------------

std::vector<int> g_started;

void record_start(void* object) {
    const int id = *static_cast<int*>(object);
    g_started.push_back(id);
    // Static because the list keeps the bare pointer and uses it after this call has returned.
    static int late = 3;
    // Limited to id 1. Since added entries run in the same pass, adding one on each call would
    // keep the run from ending.
    if (id == 1) AddStartCallback(&record_start, &late); // added while the list runs
}

TEST(ShareStartCallbacks, EntriesAddedDuringTheRunAlsoRunThenTheListIsEmpty) {
    g_started.clear();
    int first = 1, second = 2;
    AddStartCallback(&record_start, &first);
    AddStartCallback(nullptr, &first); // skipped
    AddStartCallback(&record_start, &second);
    RunStartCallbacks();
    EXPECT_EQ(g_started, (std::vector<int>{1, 2, 3}));

    RunStartCallbacks();
    EXPECT_EQ(g_started.size(), 3u) << "a run empties the list";

    AddStartCallback(&record_start, &second);
    FinalizeShare();
    RunStartCallbacks();
    EXPECT_EQ(g_started.size(), 3u) << "finalisation forgets pending callbacks";
}

} // namespace
