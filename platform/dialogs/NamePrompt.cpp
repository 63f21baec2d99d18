// The folder browser's prompt for the name of a new folder: a small modal dialog over the
// browser with the name in an edit, a line saying why a name cannot be used, OK and Cancel.

#include "platform/controls/ControlClasses.h"
#include "platform/dialogs/FolderBrowser.h"
#include "platform/dialogs/ModalDialog.h"

namespace platform {
namespace {

constexpr int clientWidth = 340;
constexpr int clientHeight = 132;
constexpr int margin = dialogMargin;
constexpr int gap = 6;

constexpr const wchar_t *caption = L"新しいフォルダー";
constexpr const wchar_t *promptText = L"新しいフォルダーの名前:";

// Control ids start at 3, past IDOK (1) and IDCANCEL (2), which the OK and Cancel buttons carry:
// promptProc tests IDOK and promptKeys looks up the Cancel button by IDCANCEL.
enum PromptControl { idName = 3, idPrompt, idProblem };

// Lives on askFolderName's stack and is reached through the window's GWLP_USERDATA. done ends the
// runModal loop, accepted tells OK apart from Cancel or closing, and name is filled only on
// acceptance.
struct PromptState {
    NameCheck accept = nullptr;
    void *context = nullptr;
    std::wstring name;
    bool done = false;
    bool accepted = false;
};

// Null until askFolderName stores the state, so messages sent while the window is being created
// find no state.
PromptState *promptState(HWND prompt) {
    return reinterpret_cast<PromptState *>(GetWindowLongPtrW(prompt, GWLP_USERDATA));
}

// accept is called with no null check, so every caller must pass one. It returns an empty string
// to accept the name. Any other text is a reason: it is shown in the problem line, focus goes back
// to the edit and the dialog stays open.
void confirm(HWND prompt, PromptState &state) {
    std::wstring name = textOf(GetDlgItem(prompt, idName));
    std::wstring problem = state.accept(name, state.context);
    if (!problem.empty()) {
        SetWindowTextW(GetDlgItem(prompt, idProblem), problem.c_str());
        SetFocus(GetDlgItem(prompt, idName));
        return;
    }
    state.name = name;
    state.accepted = true;
    state.done = true;
}

LRESULT CALLBACK promptProc(HWND prompt, UINT message, WPARAM wParam, LPARAM lParam) {
    PromptState *state = promptState(prompt);
    if (!state) {
        return DefWindowProcW(prompt, message, wParam, lParam);
    }
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            confirm(prompt, *state);
        } else if (LOWORD(wParam) == IDCANCEL) {
            // Cancel ends the loop with accepted still false, so askFolderName returns false and
            // leaves name untouched.
            state->done = true;
        }
        return 0;
    // The close box is handled here rather than passed on, and counts as Cancel.
    case WM_CLOSE:
        state->done = true;
        return 0;
    default:
        return DefWindowProcW(prompt, message, wParam, lParam);
    }
}

// Key hook for runModal; true means the key was used up. Return while the Cancel button has focus
// cancels, and Return anywhere else confirms, exactly as OK does.
bool promptKeys(HWND prompt, HWND focus, WPARAM key) {
    PromptState *state = promptState(prompt);
    if (!state) {
        return false;
    }
    if (key == VK_ESCAPE || (key == VK_RETURN && focus == GetDlgItem(prompt, IDCANCEL))) {
        state->done = true;
        return true;
    }
    if (key == VK_RETURN) {
        confirm(prompt, *state);
        return true;
    }
    return false;
}

// Rows stack downward. With a line height of 16, the prompt sits at margin, the edit at margin +
// 22 and the problem line fieldHeight + 6 below the edit.
HWND addControls(HWND prompt, const std::wstring &suggestion) {
    int line = dialogLineHeight(prompt);
    int inner = clientWidth - 2 * margin;
    int nameTop = margin + line + gap;
    int problemTop = nameTop + fieldHeight + gap;
    addControl(prompt, L"static", promptText, SS_LEFT, box(margin, margin, inner, line + 2),
               idPrompt);
    HWND name = addControl(prompt, L"EDIT", suggestion.c_str(), WS_TABSTOP | ES_AUTOHSCROLL,
                           box(margin, nameTop, inner, fieldHeight), idName, WS_EX_CLIENTEDGE);
    // Starts empty; confirm writes the reason a name was refused.
    addControl(prompt, L"static", L"", SS_LEFT, box(margin, problemTop, inner, line + 2),
               idProblem);
    addOkCancel(prompt, clientWidth, clientHeight);
    // The suggestion is selected whole, so that typing replaces it.
    SendMessageW(name, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    // Returned so runModal can give the edit the first focus.
    return name;
}

} // namespace

WNDPROC namePromptWindowProc() { return promptProc; }

bool askFolderName(HWND owner, const std::wstring &suggestion, NameCheck accept, void *context,
                   std::wstring &name) {
    HWND prompt = createDialog(namePromptClass, caption, owner, clientWidth, clientHeight);
    if (!prompt) {
        return false;
    }
    PromptState state;
    state.accept = accept;
    state.context = context;
    // Must be set before addControls and runModal, because promptProc and promptKeys do nothing
    // without it.
    SetWindowLongPtrW(prompt, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    HWND field = addControls(prompt, suggestion);
    // Both a failed modal loop and a cancelled prompt return false without touching name.
    if (!runModal(prompt, owner, field, state.done, promptKeys) || !state.accepted) {
        return false;
    }
    name = state.name;
    return true;
}

} // namespace platform
