// The dialog layer on Motif and the X Toolkit Intrinsics: swgopt (an option),
// dwgfil (modal file selection) and dwgmsg (modal message box).
//
// Each dialog runs its own event loop until the user is done and is destroyed
// before the call returns; the graphics window later opens on a connection of
// its own. The layer's display connection and application context are opened
// by the first dialog and stay open, idle and with nothing shown, until the
// process ends: Motif keeps fonts and other per-display data in caches that
// outlive a closed display, and a second dialog on a new connection would draw
// with freed fonts and crash. Without a display the file choice gives none and
// the message goes to standard error.
#include "platform/dialogs/dialogs.hpp"

#include <Xm/FileSB.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/Xm.h>
#include <X11/Shell.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool dlg_user_mask = false;   // "MASK" = "USER": the mask passed to dwgfil filters

// The layer's connection: the display, its application context and the hidden
// parent shell of every dialog.
struct Dlg_session {
    XtAppContext app = nullptr;
    Display* dpy = nullptr;
    Widget shell = nullptr;
    XErrorHandler old_handler = nullptr;
    XIOErrorHandler old_io = nullptr;
};

Dlg_session dlg_session;
void (*dlg_lost)(const char* display) = nullptr;

// Motif may provoke harmless protocol errors (a missing font, a colour); the
// default Xlib handler would end the whole program for them.
int dlg_ignore_x_error(Display*, XErrorEvent*) { return 0; }
// Xt warnings (resource conversions and the like) are of no use to the user.
void dlg_quiet_warning(String) {}

// The handler is the whole process's: a connection other than the layer's
// goes to the handler installed before (the graphics window's, or Xlib's).
// Xlib ends the process when this returns; the program's routine does so in
// its own way first.
int dlg_io_error(Display* d) {
    if (d == dlg_session.dpy && dlg_lost) dlg_lost(DisplayString(d));
    return dlg_session.old_io ? dlg_session.old_io(d) : 0;
}

// Every window manager shell realized on the layer's connection (the dialogs'
// among them) names the process that owns it, as the graphics window does.
void dlg_name_process(Widget, XtPointer, XtPointer call) {
    const auto* change = static_cast<XtChangeHookDataRec*>(call);
    if (std::strcmp(change->type, XtHrealizeWidget) != 0 || !XtIsWMShell(change->widget)) return;
    const long pid = getpid();   // format 32 properties are passed as longs
    Display* d = XtDisplay(change->widget);
    XChangeProperty(d, XtWindow(change->widget), XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

// Opening the display with Xlib first lets a missing or unreachable server be
// seen without Xt, whose error handlers end the process.
bool dlg_connect(Dlg_session& s) {
    s.dpy = XOpenDisplay(nullptr);
    if (!s.dpy) return false;
    s.old_io = XSetIOErrorHandler(dlg_io_error);
    XtToolkitInitialize();
    s.app = XtCreateApplicationContext();
    XtAppSetWarningHandler(s.app, dlg_quiet_warning);
    int argc = 1;
    char name[] = "tarvelgx";
    char* argv[] = {name, nullptr};
    XtDisplayInitialize(s.app, s.dpy, "tarvelgx", "Tarvelgx", nullptr, 0, &argc, argv);
    XtAddCallback(XtHooksOfDisplay(s.dpy), XtNchangeHook, dlg_name_process, nullptr);
    // Dialogs are placed over their parent: put the hidden parent mid-screen.
    Screen* scr = DefaultScreenOfDisplay(s.dpy);
    Arg args[5];
    int n = 0;
    XtSetArg(args[n], XmNx, WidthOfScreen(scr) / 2);
    n++;
    XtSetArg(args[n], XmNy, HeightOfScreen(scr) / 2);
    n++;
    XtSetArg(args[n], XmNwidth, 1);
    n++;
    XtSetArg(args[n], XmNheight, 1);
    n++;
    XtSetArg(args[n], XmNmappedWhenManaged, False);
    n++;
    s.shell = XtAppCreateShell("tarvelgx", "Tarvelgx", applicationShellWidgetClass, s.dpy, args, n);
    XtRealizeWidget(s.shell);
    return true;
}

// The session for one dialog, connected at the first; X errors are ignored
// while the dialog is up (the handler is the whole process's).
Dlg_session* dlg_open() {
    Dlg_session& s = dlg_session;
    if (!s.dpy && !dlg_connect(s)) return nullptr;
    s.old_handler = XSetErrorHandler(dlg_ignore_x_error);
    return &s;
}

// Destroys the dialog and lets the server take its windows down at once.
void dlg_close(Dlg_session& s, Widget dialog) {
    XtDestroyWidget(XtParent(dialog));
    while (XtAppPending(s.app)) XtAppProcessEvent(s.app, XtIMAll);
    XSync(s.dpy, False);
    XSetErrorHandler(s.old_handler);
}

// Runs the dialog's own loop until *done is set by a callback.
void dlg_wait(Dlg_session& s, const bool* done) {
    while (!*done) XtAppProcessEvent(s.app, XtIMAll);
}

void dlg_set_done(Widget, XtPointer done, XtPointer) { *static_cast<bool*>(done) = true; }

// Another client may destroy the dialog's window outright; no close request
// comes then, only the server's notice. Destroying the widget afterwards asks
// for a window that is gone: its BadWindow is one of the errors ignored while
// the dialog is up.
void dlg_on_destroyed(Widget shell, XtPointer done, XEvent* event, Boolean*) {
    if (event->type == DestroyNotify && event->xdestroywindow.window == XtWindow(shell))
        *static_cast<bool*>(done) = true;
}

// The window manager's close button ends the dialog like Cancel, and so does
// the window's destruction by another client.
void dlg_on_close(Widget dialog, bool* done) {
    Widget shell = XtParent(dialog);
    XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
    Atom del = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False);
    XmAddWMProtocolCallback(shell, del, dlg_set_done, done);
    XtAddEventHandler(shell, StructureNotifyMask, False, dlg_on_destroyed, done);
}

std::vector<std::string> dlg_lines(const char* text) {
    std::vector<std::string> lines(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '|') lines.emplace_back();
        else lines.back() += *p;
    }
    return lines;
}

// Its own stat, not the configuration's Is_regular_file beside it: the dialog
// layer sits below config/ and links nothing of the program above it.
bool dlg_is_directory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct File_choice {
    bool done = false;
    char* path = nullptr;
};

void dlg_file_ok(Widget fsb, XtPointer data, XtPointer call) {
    auto* choice = static_cast<File_choice*>(data);
    auto* cbs = static_cast<XmFileSelectionBoxCallbackStruct*>(call);
    char* text = static_cast<char*>(XmStringUnparse(cbs->value, nullptr, XmCHARSET_TEXT,
                                                    XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    std::string path = text ? text : "";
    XtFree(text);
    // OK on a directory opens it rather than returning it as the data file.
    if (!path.empty() && dlg_is_directory(path)) {
        XmString dir = XmStringCreateLocalized(const_cast<char*>(path.c_str()));
        XtVaSetValues(fsb, XmNdirectory, dir, nullptr);
        XmStringFree(dir);
        return;
    }
    choice->path = strdup(path.c_str());
    choice->done = true;
}

void dlg_file_cancel(Widget, XtPointer data, XtPointer) {
    static_cast<File_choice*>(data)->done = true;
}

Widget dlg_file_box(const Dlg_session& s, const char* label, const char* deflt, const char* mask) {
    char cwd[4096];
    std::string dir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    XmString xdir = XmStringCreateLocalized(const_cast<char*>(dir.c_str()));
    XmString xmask =
        XmStringCreateLocalized(const_cast<char*>(dlg_user_mask && mask && *mask ? mask : "*"));
    Arg args[5];
    int n = 0;
    XtSetArg(args[n], XmNwidth, 460);
    n++;   // room for long paths in the lists
    XtSetArg(args[n], XmNdirectory, xdir);
    n++;
    XtSetArg(args[n], XmNpattern, xmask);
    n++;
    XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
    n++;
    Widget fsb = XmCreateFileSelectionDialog(s.shell, const_cast<char*>("file_choice"), args, n);
    XmStringFree(xdir);
    XmStringFree(xmask);
    XtVaSetValues(XtParent(fsb), XmNtitle, label ? label : "", nullptr);
    XtUnmanageChild(XmFileSelectionBoxGetChild(fsb, XmDIALOG_HELP_BUTTON));
    // A blank default names no file: the selection keeps the directory.
    if (deflt && deflt[strspn(deflt, " ")] != '\0') {
        XmString xdef = XmStringCreateLocalized(const_cast<char*>(deflt));
        XtVaSetValues(fsb, XmNtextString, xdef, nullptr);
        XmStringFree(xdef);
    }
    return fsb;
}

// A compound string with one segment per line.
XmString dlg_message_string(const char* text) {
    XmString all = nullptr;
    bool first = true;
    for (const std::string& line : dlg_lines(text)) {
        if (!first) all = XmStringConcatAndFree(all, XmStringSeparatorCreate());
        XmString part = XmStringCreateLocalized(const_cast<char*>(line.c_str()));
        all = all ? XmStringConcatAndFree(all, part) : part;
        first = false;
    }
    return all;
}

}   // namespace

void dlg_set_display_lost(void (*lost)(const char* display)) { dlg_lost = lost; }

void swgopt(const char* value, const char* option) {
    if (!value || !option) return;
    if (std::strcmp(option, "MASK") == 0) dlg_user_mask = std::strcmp(value, "USER") == 0;
}

char* dwgfil(const char* label, const char* deflt, const char* mask) {
    Dlg_session* s = dlg_open();
    if (!s) return nullptr;
    File_choice choice;
    Widget fsb = dlg_file_box(*s, label, deflt, mask);
    XtAddCallback(fsb, XmNokCallback, dlg_file_ok, &choice);
    XtAddCallback(fsb, XmNcancelCallback, dlg_file_cancel, &choice);
    dlg_on_close(fsb, &choice.done);
    XtManageChild(fsb);
    dlg_wait(*s, &choice.done);
    dlg_close(*s, fsb);
    return choice.path;
}

void dwgmsg(const char* text) {
    if (!text) text = "";
    Dlg_session* s = dlg_open();
    if (!s) {
        for (const std::string& line : dlg_lines(text)) std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return;
    }
    XmString msg = dlg_message_string(text);
    Arg args[3];
    int n = 0;
    XtSetArg(args[n], XmNmessageString, msg);
    n++;
    XtSetArg(args[n], XmNdefaultButtonType, XmDIALOG_OK_BUTTON);
    n++;
    XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
    n++;
    Widget box = XmCreateErrorDialog(s->shell, const_cast<char*>("message"), args, n);
    XmStringFree(msg);
    XtVaSetValues(XtParent(box), XmNtitle, "tarvelgx", nullptr);
    XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
    XtUnmanageChild(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
    bool done = false;
    XtAddCallback(box, XmNokCallback, dlg_set_done, &done);
    dlg_on_close(box, &done);
    XtManageChild(box);
    dlg_wait(*s, &done);
    dlg_close(*s, box);
}
