#pragma once
// Translation of SDL's keyboard and mouse state into the Windows terms the toolkit speaks.

#include <SDL.h>

namespace toolkit::sdl {

// The Windows virtual-key code of a key, or 0 for a key Windows has no code for. Letters and
// digits follow the layout when it produces Latin ones, else the key's position (as Windows
// gives VK_A..VK_Z for the keys of a Cyrillic layout). Left and right modifiers both give the
// generic code (VK_SHIFT, VK_CONTROL, VK_MENU), as WM_KEYDOWN reports them.
unsigned vk_from_key(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod);

// kMod* bits of SDL's modifier state.
unsigned modifiers_from_sdl(Uint16 mod);

// kButton* bits of SDL's button mask.
unsigned buttons_from_sdl(Uint32 mask);

} // namespace toolkit::sdl
