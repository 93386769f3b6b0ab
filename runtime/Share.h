#pragma once
// Share: the element runtime. Elements never call each other directly; each outgoing event or
// data pull is a TEventLink, and the runtime hands a TData along it to the linked input.
//
// Representation of a link. An input is a member function `void C::Input(TData&, uint16_t)` or
// a plain procedure `void (*)(void* object, TData&, uint16_t)`. A link stores a small per-class
// thunk in `Method` and the input itself (member pointer or procedure) as bytes in `Target`, so a
// link stays a trivially copyable value that the schema can fill in one line:
//     edit_link = MakeLink(0, &TRyxEdit::SetText, edit);
// `Object` holds the target already converted to the class that declares the input, so inputs
// of base classes work with derived objects. A link is empty when the address in `Method` is
// below 0x10000; MakeLink gives an empty link for a null input, a procedure address below
// 0x10000 or a member input without an object, so no dispatch can call through a null target.
//
// Object handles. An input that answers a data pull with an object (the window base's
// GetControl) must use SetObject: it sets the integer type as SetInteger does and keeps the full
// pointer in `ObjData`, because a pointer does not fit the 32-bit IntData. ReadObject returns
// that pointer.
//
// Copy versus reference. FireEvent(link, TData&) passes the caller's own value (what the input
// writes is seen by the caller); FireEvent(link, const TData&) passes a copy. A caller holding a
// non-const value that wants the copy form writes FireEvent(link, std::as_const(data)).
//
// Module state: one dispatch switch for the whole program (off at start), the cached screen
// resolution and the start callback list. Everything runs on the GUI thread.

#include "platform/DC.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// ---- Values ------------------------------------------------------------------------------------

inline constexpr std::uint8_t dtNull = 0;
inline constexpr std::uint8_t dtInteger = 1;
inline constexpr std::uint8_t dtString = 2;
inline constexpr std::uint8_t dtReal = 7;
inline constexpr std::uint8_t dtNoLink = 21;     // set by ReadData on an unconnected pull
inline constexpr std::uint8_t dtRedirect = 0x80; // flag: FireEvent goes on with RedirectLink

struct TEventLink;

struct TData {
    std::uint8_t DataType = dtNull;
    std::int32_t IntData = 0;
    std::string StrData; // ANSI text; also the name of an object passed as integer
    double RealData = 0.0;
    const TEventLink* RedirectLink = nullptr;
    const TData* NextData = nullptr; // next value of a chain; not owned
    void* ObjData = nullptr;         // object handle set by SetObject, read by ReadObject
};

// ---- Links -------------------------------------------------------------------------------------

using TInputProc = void (*)(void* object, TData& data, std::uint16_t index);

struct TEventLink {
    using Thunk = void (*)(const TEventLink& link, TData& data);

    Thunk Method = nullptr; // calls the input with (Object, data, Index)
    void* Object = nullptr;
    std::uint16_t Index = 0;
    // The input the thunk calls. Two words hold any member function pointer on our ABI.
    alignas(void*) unsigned char Target[2 * sizeof(void*)] = {};
};

bool IsEmptyLink(const TEventLink& link);

namespace share_detail {

template <class C, class M> void member_thunk(const TEventLink& link, TData& data) {
    M member;
    std::memcpy(&member, link.Target, sizeof member);
    (static_cast<C*>(link.Object)->*member)(data, link.Index);
}

void proc_thunk(const TEventLink& link, TData& data);

} // namespace share_detail

// A link to a member input. The object may be of a class derived from C.
template <class C, class Obj>
requires std::is_convertible_v<Obj*, C*> TEventLink MakeLink(std::uint16_t index,
                                                             void (C::*input)(TData&, std::uint16_t), Obj* object) {
    using M = void (C::*)(TData&, std::uint16_t);
    static_assert(sizeof(M) <= sizeof(TEventLink::Target));
    TEventLink link;
    link.Index = index;
    C* target = object;
    if (input == nullptr || target == nullptr) return link;
    link.Method = &share_detail::member_thunk<C, M>;
    link.Object = target;
    std::memcpy(link.Target, &input, sizeof input);
    return link;
}

// A link to a plain procedure; `object` is passed to it unchanged (it may be null).
TEventLink MakeLink(std::uint16_t index, TInputProc input, void* object);

// ---- Dispatch switch ---------------------------------------------------------------------------

void EnableDispatch();
void DisableDispatch();
bool DispatchEnabled();

// ---- Firing events -----------------------------------------------------------------------------

void FireEvent(const TEventLink& link, TData& data);           // the caller's own value
void FireEvent(const TEventLink& link, const TData& data);     // a copy
void FireEvent(const TEventLink& link, std::int32_t value);    // a new integer value
void FireEvent(const TEventLink& link, std::string_view text); // a new string value
inline void FireEvent(const TEventLink& link, const char* text) { FireEvent(link, std::string_view(text ? text : "")); }
inline void FireEvent(const TEventLink& link, const std::string& text) { FireEvent(link, std::string_view(text)); }
void FireEvent(const TEventLink& link); // a new null value

// ---- Reading data pulls ------------------------------------------------------------------------

// Connected: `out` goes to the data dispatch (unchanged while dispatch is off). Unconnected: only
// the type of `out` becomes dtNoLink.
void ReadData(const TEventLink& link, TData& out);
std::int32_t ReadInteger(const TEventLink& link);
// The pulled text when the link answers; otherwise `def` when it is not empty or `data` is null;
// otherwise the text of `data`, and `data` moves on to its next value of the chain.
std::string ReadString(TData& data, const TEventLink& link, std::string_view def);
// The object of an integer answer whose StrData equals `name`; null otherwise.
void* ReadObject(const TEventLink& link, std::string_view name);

// ---- Setting values (each clears RedirectLink and NextData) ------------------------------------

void SetNull(TData& data);
void SetInteger(TData& data, std::int32_t value); // also forgets an object handle
void SetString(TData& data, std::string_view text);
// Integer type, IntData the low 32 bits of the address, ObjData the address; StrData is kept as
// the object's name.
void SetObject(TData& data, void* object);
bool IsInteger(const TData& data);

// ---- Conversions -------------------------------------------------------------------------------

std::int32_t ToInteger(const TData& data);
std::string ToString(const TData& data);
// A real as text: 15 significant digits, never an exponent, trailing zeros dropped.
std::string RealToString(double value);

// ---- Message handlers --------------------------------------------------------------------------

// Passes a message on to a previously installed handler, if there is one. Handler is anything
// testable as a boolean and callable as handler(message, result) -> bool (a std::function, a
// small callable struct, ...).
template <class Handler, class Message, class Result>
bool CallMessageHandler(const Handler& handler, Message& message, Result& result) {
    if (!handler) return false;
    return static_cast<bool>(handler(message, result));
}

// ---- Fonts -------------------------------------------------------------------------------------

inline constexpr std::uint8_t fsBold = 0x01;
inline constexpr std::uint8_t fsItalic = 0x02;
inline constexpr std::uint8_t fsUnderline = 0x04;
inline constexpr std::uint8_t fsStrikeOut = 0x08;

struct TFontRec {
    std::string Name;
    std::uint8_t Size = 0;    // points
    std::uint8_t Style = 0;   // fsBold | fsItalic | fsUnderline | fsStrikeOut
    std::uint32_t Color = 0;  // 0x00BBGGRR, or 0x80000000 | system colour index
    std::uint8_t CharSet = 0; // 1 default, 204 Russian

    friend bool operator==(const TFontRec&, const TFontRec&) = default;
};

TFontRec MakeFontRec(std::string_view name, std::uint8_t size, std::uint8_t style, std::uint32_t color,
                     std::uint8_t charSet);
void ApplyFontStyle(platform::LogFont& font, std::uint8_t style);
// Negative character height for a size in points at the screen resolution, read once.
std::int32_t PointsToPixels(std::int32_t points);
// The same at a given resolution.
std::int32_t PointsToPixelsAt(std::int32_t points, std::int32_t resolution);

// ---- Start callbacks ---------------------------------------------------------------------------

using TStartProc = void (*)(void* object);

void AddStartCallback(TStartProc proc, void* object);
// Runs the entries first to last, including those added while running, then empties the list.
void RunStartCallbacks();
// Module finalisation: forgets the start callbacks and turns dispatch off.
void FinalizeShare();

// ---- Companion controls ------------------------------------------------------------------------

// A procedure that makes a control beside a window element's control: (parent control,
// parameter 1, parameter 2, colour, size) -> control. Window elements copy the module's factory
// into their property; nothing in this program installs one, so it is null.
using TCompanionFactory = void* (*)(void* parent, std::int32_t param1, std::int32_t param2, std::uint32_t color,
                                    std::int32_t size);
TCompanionFactory CompanionFactory();

// ---- Text --------------------------------------------------------------------------------------

// The text before the first `delimiter`; `text` loses it and the delimiter. Without a delimiter
// the whole text is the token and `text` stays as it is.
std::string GetToken(std::string& text, char delimiter);
