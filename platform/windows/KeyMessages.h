// Internal to the layer: what key messages carry. The display backend builds WM_KEYDOWN and
// WM_KEYUP this way; TranslateMessage and GetKeyState read it back.
#pragma once

#include "platform/types.h"

namespace platform {

// Modifier bits that key messages carry in bits 16..18 of their second parameter (mouse
// messages carry the MK_ flags instead).
constexpr LPARAM keyShiftBit = 1 << 16;
constexpr LPARAM keyControlBit = 1 << 17;
constexpr LPARAM keyAltBit = 1 << 18;

// The character a key press makes where the backend reports no text for it (Enter, Tab,
// Backspace, Escape and the Control combinations), or 0. Keys that type text, letters, digits and
// punctuation, get their characters from the text the keyboard or input method commits instead.
wchar_t controlCharacterOf(WPARAM virtualKey, LPARAM keyData);

} // namespace platform
