// The characters TranslateMessage makes of key presses that type no text.

#include "platform/windows/KeyMessages.h"

#include "platform/input.h"

namespace platform {

namespace {

constexpr wchar_t carriageReturn = L'\r';
constexpr wchar_t lineFeed = L'\n';
constexpr wchar_t tab = L'\t';
constexpr wchar_t backspace = 0x08;
constexpr wchar_t escape = 0x1B;
constexpr wchar_t deleteCharacter = 0x7F;

} // namespace

wchar_t controlCharacterOf(WPARAM virtualKey, LPARAM keyData) {
    bool control = (keyData & keyControlBit) != 0;
    switch (virtualKey) {
    case VK_RETURN:
        return control ? lineFeed : carriageReturn;
    case VK_TAB:
        return control ? 0 : tab;
    case VK_BACK:
        return control ? deleteCharacter : backspace;
    case VK_ESCAPE:
        return escape;
    default:
        break;
    }
    // Control with a letter types the control character of that letter (Control+A is 0x01).
    if (control && virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<wchar_t>(virtualKey - 'A' + 1);
    }
    return 0;
}

} // namespace platform
