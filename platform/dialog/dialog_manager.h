// The dialog manager shared by the platform layers: modal dialogs from templates, their
// control windows, and the dialog functions of the API. A layer supplies the windows
// (WindowHost) and the modal loop that shows the dialog and feeds it input.
#pragma once

#include "platform/dialog/dialog_model.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dialog {

// What the dialog manager needs from a platform layer's window registry.
class WindowHost {
public:
    // A window whose messages (SendMessageA) go to `procedure`: the dialog itself (parent =
    // its owner, id 0) or one of its controls (parent = the dialog, id = the control's id).
    virtual HWND createWindow(HWND parent, int id, const std::string& className,
                              const std::string& text, DWORD style, WNDPROC procedure) = 0;
    virtual void destroyWindow(HWND window) = 0;
    // EnableWindow's state, which the registry keeps.
    virtual bool isEnabled(HWND window) = 0;
    virtual void setEnabled(HWND window, bool enabled) = 0;
    // What a window does with a message it does not handle itself.
    virtual LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~WindowHost() = default;
};

struct DialogSession {
    explicit DialogSession(DialogModel m) : model(std::move(m)) {}
    HWND window = nullptr;
    HWND owner = nullptr;
    DLGPROC procedure = nullptr;
    DialogModel model;
    std::vector<HWND> controls;  // by index in the model
    std::optional<std::size_t> focus;
    bool ended = false;
    INT_PTR result = 0;
};

// Shows the dialog and feeds it input until session.ended.
using ModalLoop = std::function<void(DialogSession& session)>;

class DialogManager {
public:
    // The window procedures of dialogs and controls reach the manager made last.
    explicit DialogManager(WindowHost& host);
    ~DialogManager();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // DialogBoxIndirectParamA: builds the dialog and its controls, sends WM_INITDIALOG, runs
    // the loop unless EndDialog came first, and destroys the windows. -1 for a template that
    // cannot be read.
    INT_PTR run(const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC procedure, LPARAM param,
                const ModalLoop& loop);

    DialogSession* find(HWND dialog);
    // The session and control index of a control window.
    std::optional<std::pair<DialogSession*, std::size_t>> findControl(HWND control);

    HWND item(HWND dialog, int id);
    LRESULT sendItem(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL checkButton(HWND dialog, int id, UINT check);
    UINT isButtonChecked(HWND dialog, int id);
    BOOL checkRadioButton(HWND dialog, int firstId, int lastId, int checkId);
    BOOL end(HWND dialog, INT_PTR result);

    bool enabled(const DialogSession& session, std::size_t index);
    EnabledTest enabledTest(const DialogSession& session);

    // The user's input. A click on a disabled control does nothing; the others do what the
    // control does and then tell the dialog procedure.
    void click(DialogSession& session, std::size_t index);
    void clickItem(DialogSession& session, std::size_t index, int item);
    void key(DialogSession& session, DialogKey key, int pageRows);
    void closeFromFrame(DialogSession& session);
    // WM_COMMAND to the dialog procedure.
    void notify(DialogSession& session, const Notification& notification);

private:
    static LRESULT CALLBACK dialogWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK controlWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    void destroyWindows(DialogSession& session);

    WindowHost& host_;
    std::vector<std::unique_ptr<DialogSession>> sessions_;  // nested dialogs, innermost last
};

}  // namespace dialog
