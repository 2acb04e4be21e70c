// The shared dialog manager: sessions, control windows and the dialog functions.
#include "platform/dialog/dialog_manager.h"

namespace dialog {
namespace {

// The window procedures are plain functions, so they reach the manager through this; a
// process links one platform layer and so has one manager.
DialogManager* activeManager = nullptr;

}  // namespace

// The window procedures serve the manager constructed last.
DialogManager::DialogManager(WindowHost& host) : host_(host) { activeManager = this; }

DialogManager::~DialogManager() {
    // A newer manager may have taken over the pointer, and destroying this one must not disconnect
    // it.
    if (activeManager == this) activeManager = nullptr;
}

// Blocks until the dialog is over and returns the result given to end(). A template that cannot be
// read, a null procedure or a dialog window that cannot be created gives -1, before the owner is
// touched or a session is listed.
INT_PTR DialogManager::run(const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC procedure,
                           LPARAM param, const ModalLoop& loop) {
    std::optional<TemplateDescription> description = readDialogTemplate(dialogTemplate);
    if (!description || !procedure) return -1;
    // Held by pointer so the session keeps its address when a nested run() grows sessions_; the
    // reference below and the enabled tests depend on that.
    auto owned = std::make_unique<DialogSession>(DialogModel(std::move(*description)));
    DialogSession& session = *owned;
    session.owner = owner;
    session.procedure = procedure;
    const TemplateDescription& shape = session.model.description();
    // The session is not in sessions_ yet, so messages sent during creation find no session and
    // get the default handling. The dialog procedure does not see them.
    session.window = host_.createWindow(owner, 0, "#32770", shape.title, shape.style,
                                        dialogWindowProcedure);
    if (!session.window) return -1;
    for (std::size_t i = 0; i < session.model.size(); ++i) {
        const ItemDescription& item = session.model.control(i).item;
        HWND control = host_.createWindow(session.window, item.id, item.className, item.text,
                                          item.style, controlWindowProcedure);
        // Pushed even when creation failed, because an index into controls must name the same
        // control as that index in the model. Users of the list check for null.
        session.controls.push_back(control);
        // WS_DISABLED in the template starts the control greyed.
        if (control && (item.style & WS_DISABLED)) host_.setEnabled(control, false);
    }
    // From here on, find() and the functions built on it work for this dialog, which the procedure
    // needs during WM_INITDIALOG.
    sessions_.push_back(std::move(owned));
    // The owner takes no input while its modal dialog is up.
    const bool ownerWasEnabled = owner && host_.isEnabled(owner);
    // Only an owner that was enabled is disabled and later restored, so one that was already
    // disabled stays so afterwards.
    if (ownerWasEnabled) host_.setEnabled(owner, false);

    const std::optional<std::size_t> first = session.model.firstTabStop(enabledTest(session));
    HWND firstWindow = first ? session.controls[*first] : nullptr;
    session.procedure(session.window, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstWindow), param);
    // Asked again rather than reusing the earlier answer, since the procedure may have enabled or
    // disabled controls while initialising. A focus that is already set is kept.
    if (!session.focus) session.focus = session.model.firstTabStop(enabledTest(session));
    // A procedure may call end() during WM_INITDIALOG, and the loop is then never entered.
    if (!session.ended) loop(session);

    // Copied out because pop_back() below frees the session.
    const INT_PTR result = session.result;
    // Done before the dialog's window goes, the usual Win32 order, since a disabled owner could
    // not be activated in its place.
    if (ownerWasEnabled) host_.setEnabled(owner, true);
    destroyWindows(session);
    // Dialogs nest strictly: a run() started from the procedure or the loop has removed its own
    // session by now, so the last entry is this one.
    sessions_.pop_back();
    return result;
}

void DialogManager::destroyWindows(DialogSession& session) {
    for (HWND control : session.controls)
        if (control) host_.destroyWindow(control);
    session.controls.clear();
    host_.destroyWindow(session.window);
}

DialogSession* DialogManager::find(HWND dialog) {
    if (!dialog) return nullptr;
    for (const auto& session : sessions_)
        if (session->window == dialog) return session.get();
    return nullptr;
}

std::optional<std::pair<DialogSession*, std::size_t>> DialogManager::findControl(HWND control) {
    // Needed because controls can hold null for windows that failed to be created, and a null
    // handle would otherwise match one of them.
    if (!control) return std::nullopt;
    for (const auto& session : sessions_)
        for (std::size_t i = 0; i < session->controls.size(); ++i)
            if (session->controls[i] == control) return std::make_pair(session.get(), i);
    return std::nullopt;
}

// Null can mean an unknown dialog, an unknown id or a control whose window could not be created.
HWND DialogManager::item(HWND dialog, int id) {
    DialogSession* session = find(dialog);
    if (!session) return nullptr;
    const std::optional<std::size_t> index = session->model.indexOf(id);
    return index ? session->controls[*index] : nullptr;
}

// Goes straight to the model, which holds the control state, without passing through the control's
// window. An unknown dialog or id gives 0, which a caller cannot tell from a real answer of 0.
LRESULT DialogManager::sendItem(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogSession* session = find(dialog);
    if (!session) return 0;
    const std::optional<std::size_t> index = session->model.indexOf(id);
    if (!index) return 0;
    return session->model.message(*index, message, wParam, lParam);
}

BOOL DialogManager::checkButton(HWND dialog, int id, UINT check) {
    if (!item(dialog, id)) return FALSE;
    sendItem(dialog, id, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT DialogManager::isButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(sendItem(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL DialogManager::checkRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    DialogSession* session = find(dialog);
    if (!session) return FALSE;
    return session->model.checkRadioButton(firstId, lastId, checkId) ? TRUE : FALSE;
}

// Only records the outcome; the windows stay until the modal loop returns and run() destroys them.
// A later call for the same dialog replaces the result.
BOOL DialogManager::end(HWND dialog, INT_PTR result) {
    DialogSession* session = find(dialog);
    if (!session) return FALSE;
    session->ended = true;
    session->result = result;
    return TRUE;
}

bool DialogManager::enabled(const DialogSession& session, std::size_t index) {
    // A control without a window counts as disabled, so it takes no clicks and is passed over as a
    // tab stop.
    return session.controls[index] && host_.isEnabled(session.controls[index]);
}

EnabledTest DialogManager::enabledTest(const DialogSession& session) {
    // Holds a reference to the session, so the test must not outlive it; here it is built afresh
    // for each model call.
    return [this, &session](std::size_t index) { return enabled(session, index); };
}

// Calls the procedure directly and returns when it is done. A notification tied to no control is
// sent with a null handle in lParam, and the id is cut to its low 16 bits to fit WM_COMMAND.
void DialogManager::notify(DialogSession& session, const Notification& notification) {
    HWND from = notification.control ? session.controls[*notification.control] : nullptr;
    session.procedure(session.window, WM_COMMAND,
                      MAKEWPARAM(static_cast<WORD>(notification.id), notification.code),
                      reinterpret_cast<LPARAM>(from));
}

void DialogManager::click(DialogSession& session, std::size_t index) {
    if (session.ended || !enabled(session, index)) return;
    // Focus and model state change before the procedure is told, so a handler that queries the
    // button already sees its new state.
    if (session.model.canTakeFocus(index)) session.focus = index;
    if (const std::optional<Notification> notification = session.model.click(index))
        notify(session, *notification);
}

void DialogManager::clickItem(DialogSession& session, std::size_t index, int item) {
    if (session.ended || !enabled(session, index)) return;
    session.focus = index;
    if (const std::optional<Notification> notification = session.model.clickItem(index, item))
        notify(session, *notification);
}

void DialogManager::key(DialogSession& session, DialogKey key, int pageRows) {
    if (session.ended) return;
    const KeyResult result = session.model.key(session.focus, key, pageRows, enabledTest(session));
    // Stored before the notification goes out, so the procedure runs with the focus already moved.
    session.focus = result.focus;
    if (result.notification) notify(session, *result.notification);
}

void DialogManager::closeFromFrame(DialogSession& session) {
    // Sends the model's cancel command as if it had been chosen. The dialog stays open unless the
    // procedure calls end().
    if (!session.ended) notify(session, session.model.cancelCommand());
}

LRESULT CALLBACK DialogManager::dialogWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
    DialogManager* manager = activeManager;
    DialogSession* session = manager ? manager->find(window) : nullptr;
    // The procedure sees each message first, and a nonzero return means it was handled. Even
    // WM_CLOSE reaches the cancel step below only if the procedure declines it.
    if (session && session->procedure(window, message, wParam, lParam)) return TRUE;
    // The frame's close button or Alt+F4 becomes IDCANCEL for the procedure to decide on;
    // it never destroys the dialog by itself.
    if (session && message == WM_CLOSE) {
        manager->closeFromFrame(*session);
        return 0;
    }
    return manager ? manager->host_.defaultProcedure(window, message, wParam, lParam) : 0;
}

LRESULT CALLBACK DialogManager::controlWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                       LPARAM lParam) {
    DialogManager* manager = activeManager;
    if (!manager) return 0;
    // List box messages from LB_ADDSTRING to LB_GETCOUNT and the two check messages are answered
    // by the model, so a message sent to the control's window gets the same answer as one sent
    // through sendItem(). Other messages go to the host's default.
    if (auto found = manager->findControl(window))
        if ((message >= LB_ADDSTRING && message <= LB_GETCOUNT) || message == BM_GETCHECK ||
            message == BM_SETCHECK)
            return found->first->model.message(found->second, message, wParam, lParam);
    return manager->host_.defaultProcedure(window, message, wParam, lParam);
}

}  // namespace dialog
