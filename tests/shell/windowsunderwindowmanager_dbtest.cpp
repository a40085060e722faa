// Windows as users see them: on an X server of this run's own, 1280x720,
// under a window manager (openbox, or XFCE's xfwm4), which frames and places
// them and moves and resizes them when the user takes them by the title bar
// or a border (TIZ_TEST_WINDOW_MANAGER). The pointer and the keyboard are
// real ones (the display's test extension, which xdotool drives too), and
// act as soon as a window stands on the screen, while it is
// still settling: the user's move, resize or maximise holds, and a window
// that takes the screen's room takes all the room its real frame leaves.
// The editors, the designer and the preview are ordinary windows there: the
// window manager offers to minimise and maximise them.
#include "admin/company.h"
#include "core/windows/held/displayclock.h"
#include "core/windows/held/heldtypingrun.h"
#include "core/windows/placement/reachablebehindmodalwindows.h"
#include "core/windows/placement/screenfit.h"
#include "core/windows/placement/scrollingpart.h"
#include "core/windows/placement/windowsonshow.h"
#include "documents/frame/documenteditor.h"
#include "documents/payments/payment.h"
#include "documents/pos/frmpos.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "exchange/sheetimport/frmimport.h"
#include "layouts/preview/fixedlayoutpreview.h"
#include "layouts/preview/frmpreview.h"
#include "lists/filter/filter.h"
#include "lists/pickers/customerlistn.h"
#include "masterdata/party/custdet.h"
#include "masterdata/item/produdet.h"
#include "shell/frmmain.h"
#include "support/companydatabasetest.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgetresponder.h"
#include "preview/window/previewopener.h"
#include "support/programconnection.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/designer/frmnewproperties.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>
#include <signal.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace windowsunderwindowmanager {
namespace {

using tiz::core::WindowsOnShow;
using namespace std::chrono_literals;

// However busy the machine, a window settles for longer than a test takes
// to act on it: what the test sees after its act is the act's outcome, not
// the end of a settling time the act came too late for.
constexpr auto kSettlingTime = 120s;
// How long a condition is waited for at most: a busy machine is slow.
constexpr int kPatienceMs = 60000;

bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, kPatienceMs);
}

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The client area as the window manager last placed it.
QRect clientArea(QWidget &window)
{
    return window.windowHandle()->geometry();
}

QRect frameOf(QWidget &window)
{
    return clientArea(window).marginsAdded(window.windowHandle()->frameMargins());
}

// Whether the window manager has maximised the window to the free area:
// its frame covers all of it, its client area lies within it (icewm puts a
// maximised window's borders beyond the screen's edge and the task bar).
bool maximisedToTheFreeArea(QWidget &window)
{
    return window.isMaximized() && frameOf(window).contains(availableArea())
        && availableArea().contains(clientArea(window));
}

std::string describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The display as any other client of it sees it: what the window manager
// and the program say of a window, and what a task bar or pager asks.
xcb_connection_t *display()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(const char *name)
{
    const XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(display(), xcb_intern_atom(display(), 0, std::uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString atomName(xcb_atom_t atom)
{
    const XReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(display(), xcb_get_atom_name(display(), atom), nullptr), &std::free);
    if (!reply)
        return {};
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(display())).data->root;
}

xcb_window_t idOf(QWidget &window)
{
    return xcb_window_t(window.windowHandle()->winId());
}

// The 32-bit values (atoms, windows) of a property of an X window; none
// when it has no such property.
std::vector<std::uint32_t> property(xcb_window_t window, const char *name)
{
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(display(),
                               xcb_get_property(display(), 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return { values, values + xcb_get_property_value_length(reply.get()) / 4 };
}

QStringList atomNames(xcb_window_t window, const char *name)
{
    QStringList names;
    for (const std::uint32_t value : property(window, name))
        names << atomName(value);
    return names;
}

// A key of the display's keyboard, and whether Shift is held for the
// symbol it makes (an upper-case letter); no key (0) when none makes it.
struct KeyOnTheKeyboard
{
    xcb_keycode_t code = 0;
    bool shifted = false;
};

KeyOnTheKeyboard keyFor(xcb_keysym_t symbol)
{
    const xcb_setup_t *setup = xcb_get_setup(display());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const XReply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(display(),
                                       xcb_get_keyboard_mapping(display(), setup->min_keycode, std::uint8_t(count)),
                                       nullptr),
        &std::free);
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return {};
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    const int keys = xcb_get_keyboard_mapping_keysyms_length(mapping.get()) / perKey;
    // The key's own symbol first, then the one Shift makes on it.
    for (const int level : { 0, 1 }) {
        for (int key = 0; level < perKey && key < keys; ++key) {
            if (symbols[key * perKey + level] == symbol)
                return { xcb_keycode_t(setup->min_keycode + key), level == 1 };
        }
    }
    return {};
}

xcb_keycode_t keycodeOf(xcb_keysym_t symbol)
{
    return keyFor(symbol).code;
}

// The symbol of a key the user presses, by xdotool's name of it (X11's
// own); a printable character is its own symbol.
xcb_keysym_t symbolNamed(const QString &name)
{
    static const std::map<QString, xcb_keysym_t> named {
        { QStringLiteral("shift"), 0xffe1 },
        { QStringLiteral("Return"), 0xff0d },
        { QStringLiteral("space"), 0x20 },
        { QStringLiteral("BackSpace"), 0xff08 },
        { QStringLiteral("Escape"), 0xff1b },
    };
    if (const auto found = named.find(name); found != named.end())
        return found->second;
    const bool printable = name.size() == 1 && name.at(0).unicode() >= 0x20 && name.at(0).unicode() < 0x7f;
    return printable ? xcb_keysym_t(name.at(0).unicode()) : 0;
}

// The user's pointer and keyboard: moved and pressed through the display's
// test extension, as xdotool moves and presses them, on a connection of the
// test's own. The display takes each act the moment the test makes it and
// sends every window the events a hand on the real pointer and keyboard
// would (the window manager's grabs take theirs); no program has to start
// for it first, which on a busy machine took a tenth of a second and more.
class UserInput
{
public:
    UserInput() : m_connection(xcb_connect(nullptr, nullptr), &xcb_disconnect)
    {
        EXPECT_EQ(xcb_connection_has_error(m_connection.get()), 0) << "no connection to the display";
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection.get(), &m_testExtension);
        EXPECT_TRUE(extension && extension->present) << "the display has no test extension";
    }
    UserInput(const UserInput &) = delete;
    UserInput &operator=(const UserInput &) = delete;

    // Moves the pointer to `to` on the screen in one go.
    UserInput &moveTo(const QPoint &to)
    {
        constexpr std::uint8_t kMotionNotify = 6;
        fake(kMotionNotify, 0, to);
        return *this;
    }
    UserInput &press(std::uint8_t button)
    {
        fake(XCB_BUTTON_PRESS, button);
        return *this;
    }
    UserInput &release(std::uint8_t button)
    {
        fake(XCB_BUTTON_RELEASE, button);
        return *this;
    }
    UserInput &click(std::uint8_t button) { return press(button).release(button); }

    // Presses a key, or a chord of keys joined by '+' ("alt+Tab"), at once,
    // as xdotool's key --delay 0 does: each key down in turn, then up the
    // other way.
    UserInput &keys(const QString &chord)
    {
        std::vector<xcb_keycode_t> held;
        for (const QString &name : chord.split(u'+')) {
            const KeyOnTheKeyboard key = keyFor(symbolNamed(name));
            if (!key.code || key.shifted) {
                ADD_FAILURE() << "no key of the display's keyboard makes " << name.toStdString() << " unshifted";
                break;
            }
            fake(XCB_KEY_PRESS, key.code);
            held.push_back(key.code);
        }
        for (auto key = held.rbegin(); key != held.rend(); ++key)
            fake(XCB_KEY_RELEASE, *key);
        return *this;
    }

    // Types the text a character at a time, with Shift where it makes the
    // character, as xdotool's type does.
    UserInput &type(const QString &text)
    {
        const xcb_keycode_t shift = keycodeOf(symbolNamed(QStringLiteral("shift")));
        for (const QChar character : text) {
            const KeyOnTheKeyboard key = keyFor(symbolNamed(QString(character)));
            if (!key.code || (key.shifted && !shift)) {
                ADD_FAILURE() << "no key of the display's keyboard makes " << QString(character).toStdString();
                break;
            }
            if (key.shifted)
                fake(XCB_KEY_PRESS, shift);
            type(key.code);
            if (key.shifted)
                fake(XCB_KEY_RELEASE, shift);
        }
        return *this;
    }
    UserInput &type(xcb_keycode_t key)
    {
        fake(XCB_KEY_PRESS, key);
        fake(XCB_KEY_RELEASE, key);
        return *this;
    }
    // Holds a key down, until up() lets it go: the display repeats it
    // meanwhile, as it repeats a key a hand holds.
    UserInput &down(xcb_keycode_t key)
    {
        fake(XCB_KEY_PRESS, key);
        return *this;
    }
    UserInput &up(xcb_keycode_t key)
    {
        fake(XCB_KEY_RELEASE, key);
        return *this;
    }

    // Asks the window manager for a client size, as a tool that resizes
    // windows asks it (xdotool's windowsize).
    UserInput &askForSize(xcb_window_t window, const QSize &size)
    {
        const std::uint32_t values[] = { std::uint32_t(size.width()), std::uint32_t(size.height()) };
        xcb_configure_window(m_connection.get(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        return *this;
    }

    // Waits until the display has taken every act so far, as xdotool ends
    // once it has; the program serves its events meanwhile (a window
    // manager that holds the display for a while holds this answer too).
    void done()
    {
        const xcb_get_input_focus_cookie_t answer = xcb_get_input_focus(m_connection.get());
        xcb_flush(m_connection.get());
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        EXPECT_TRUE(waitFor([&] { return xcb_poll_for_reply(m_connection.get(), answer.sequence, &reply, &error) != 0; }))
            << "the display never took the user's acts";
        std::free(reply);
        std::free(error);
    }

    // The same, the program's events left unread until the display has
    // taken them all: they stand in its queue behind what came before.
    void doneBeforeTheProgramReads()
    {
        std::free(xcb_get_input_focus_reply(m_connection.get(), xcb_get_input_focus(m_connection.get()), nullptr));
    }

private:
    // The extension's request FakeInput, as the protocol lays it out.
    struct FakeInput
    {
        std::uint8_t major;
        std::uint8_t minor;
        std::uint16_t length;
        std::uint8_t type;
        std::uint8_t detail;
        std::uint8_t pad0[2];
        std::uint32_t time;
        std::uint32_t root;
        std::uint8_t pad1[8];
        std::int16_t rootX;
        std::int16_t rootY;
        std::uint8_t pad2[7];
        std::uint8_t device;
    };
    static_assert(sizeof(FakeInput) == 36);

    void fake(std::uint8_t type, std::uint8_t detail, const QPoint &at = {})
    {
        FakeInput request {};
        request.type = type;
        request.detail = detail;
        request.rootX = std::int16_t(at.x());
        request.rootY = std::int16_t(at.y());
        constexpr std::uint8_t kFakeInput = 2;
        const xcb_protocol_request_t protocol { 2, &m_testExtension, kFakeInput, 1 };
        struct iovec parts[4] {};
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof request;
        xcb_send_request(m_connection.get(), 0, parts + 2, &protocol);
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_extension_t m_testExtension { "XTEST", 0 };
};

// The user's hand, the same for the whole run as his pointer is.
UserInput &user()
{
    static UserInput hand;
    return hand;
}

// Asks the window manager about a window as a task bar or pager asks it.
void askTheWindowManager(xcb_window_t window, const char *message, const std::array<std::uint32_t, 5> &data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(message);
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(display(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(display());
}

// A request's source: a task bar or pager, acting for the user.
constexpr std::uint32_t kAsTheUser = 2;

// Maximises the window, or restores it, as the user does from a task bar.
void maximise(QWidget &window, bool on)
{
    askTheWindowManager(idOf(window), "_NET_WM_STATE",
                        { on ? 1u : 0u, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                          kAsTheUser, 0 });
}

// Activates the window as a task bar does when the user picks it there.
void activate(QWidget &window)
{
    askTheWindowManager(idOf(window), "_NET_ACTIVE_WINDOW", { kAsTheUser, XCB_CURRENT_TIME, 0, 0, 0 });
}

// Minimises the window as its title bar's button does (the ICCCM request
// every window manager answers).
void minimise(QWidget &window)
{
    constexpr std::uint32_t kIconicState = 3;
    askTheWindowManager(idOf(window), "WM_CHANGE_STATE", { kIconicState, 0, 0, 0, 0 });
}

// The window manager's frame around the window: the display's top window
// that holds it.
xcb_window_t frameWindow(QWidget &window)
{
    xcb_window_t frame = idOf(window);
    for (;;) {
        const XReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(display(), xcb_query_tree(display(), frame), nullptr), &std::free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return frame;
        frame = tree->parent;
    }
}

// The window manager's frame around the window, as the display holds it
// now: the program learns of a move only when the window manager tells it,
// which some do only once the user lets go.
QRect frameOnTheDisplay(QWidget &window)
{
    const XReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(display(), xcb_get_geometry(display(), frameWindow(window)), nullptr), &std::free);
    if (!geometry)
        return {};
    return { geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
             geometry->height + 2 * geometry->border_width };
}

// The client area as the display holds it now. The program's own idea of it
// (clientArea) is what it last asked for, or what it was last told: a window
// manager's late answer to an earlier request tells it an older size again.
QRect clientOnTheDisplay(QWidget &window)
{
    const xcb_window_t id = idOf(window);
    const XReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(display(), xcb_get_geometry(display(), id), nullptr), &std::free);
    const XReply<xcb_translate_coordinates_reply_t> corner(
        xcb_translate_coordinates_reply(display(), xcb_translate_coordinates(display(), id, rootWindow(), 0, 0),
                                        nullptr),
        &std::free);
    if (!geometry || !corner)
        return {};
    return { corner->dst_x, corner->dst_y, geometry->width, geometry->height };
}

// Takes `window` at `from` with the left button, moves the pointer by `by`
// in one go, as a quick hand does, and lets go once the window manager
// moves the frame with it. A window manager takes a press for a drag only
// once it has seen the pointer move, and one move may serve it only as
// that start: the hand then moves on by a pixel, as a user's does, until
// the frame follows.
void drag(QWidget &window, const QPoint &from, const QPoint &by, const std::function<void()> &meanwhile = {})
{
    const QRect before = frameOnTheDisplay(window);
    const QPoint to = from + by;
    user().moveTo(from).press(1).moveTo(to).done();
    // The frame follows when it has moved, or grown, by most of the
    // pointer's way: no other change of it is that large.
    const auto most = [&by](const QPoint &change) {
        return 2 * change.x() * by.x() >= by.x() * by.x() && 2 * change.y() * by.y() >= by.y() * by.y();
    };
    const auto followed = [&] {
        if (meanwhile)
            meanwhile();
        const QRect now = frameOnTheDisplay(window);
        const QSize grown = now.size() - before.size();
        return most(now.topLeft() - before.topLeft()) || most(QPoint(grown.width(), grown.height()));
    };
    QDeadlineTimer patience(kPatienceMs);
    for (int nudge = 1; !followed() && !patience.hasExpired(); nudge = -nudge) {
        user().moveTo(to + QPoint(nudge, nudge)).done();
        if (QTest::qWaitFor(followed, 100))
            break;
    }
    user().moveTo(to).release(1).done();
    EXPECT_TRUE(followed()) << "the window manager never took the window: its frame " << describe(before) << ", now "
                            << describe(frameOnTheDisplay(window));
}

// The sizes the program lets the window manager give the window, as the
// display holds them (WM_NORMAL_HINTS): its least and greatest size and the
// steps it grows by.
struct SizeHints
{
    QSize least;
    QSize greatest { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
    QSize base;
    QSize step { 1, 1 };
};

SizeHints sizeHintsOf(QWidget &window)
{
    const std::vector<std::uint32_t> hints = property(idOf(window), "WM_NORMAL_HINTS");
    SizeHints given;
    if (hints.size() < 17)
        return given;
    constexpr std::uint32_t kLeast = 16, kGreatest = 32, kSteps = 64, kBase = 256;
    const std::uint32_t flags = hints[0];
    const auto size = [&hints](int at) { return QSize(int(hints[at]), int(hints[at + 1])); };
    if (flags & kLeast)
        given.least = size(5);
    if (flags & kGreatest)
        given.greatest = size(7);
    if (flags & kSteps)
        given.step = size(9).expandedTo(QSize(1, 1));
    // Without a base size, the least is the base of the steps (ICCCM).
    given.base = flags & kBase ? size(15) : given.least;
    return given;
}

// The client size a window manager that keeps the hints gives a window the
// user drags to `wanted`: within the least and greatest, a whole number of
// steps from the base.
QSize givenFor(const SizeHints &hints, const QSize &wanted)
{
    const auto one = [](int want, int least, int greatest, int base, int step) {
        const int bounded = std::clamp(want, least, std::max(least, greatest));
        return bounded - (bounded - base) % step;
    };
    return { one(wanted.width(), hints.least.width(), hints.greatest.width(), hints.base.width(),
                 hints.step.width()),
             one(wanted.height(), hints.least.height(), hints.greatest.height(), hints.base.height(),
                 hints.step.height()) };
}

// Drags the window's bottom right corner until its client area is `wanted`.
// Returns the sizes the window manager may have given it: the program's
// hints may change while the window settles, and the window manager keeps
// those it read as the user let go, whatever they are now.
std::set<std::pair<int, int>> resizeByTheCorner(QWidget &window, const QSize &wanted)
{
    std::set<std::pair<int, int>> given;
    const auto note = [&] {
        const QSize size = givenFor(sizeHintsOf(window), wanted);
        given.insert({ size.width(), size.height() });
    };
    note();
    // Where the user sees the window, whatever the program was last told.
    const QRect before = clientOnTheDisplay(window);
    const QMargins frame = window.windowHandle()->frameMargins();
    // Within the frame's corner, clear of the screen's edge.
    const QPoint corner = before.bottomRight() + QPoint((frame.right() + 1) / 2, (frame.bottom() + 1) / 2);
    drag(window, corner, QPoint(wanted.width() - before.width(), wanted.height() - before.height()), note);
    note();
    return given;
}

// Whether the window stands where it stood, at one of the sizes the window
// manager may give it.
bool resizedTo(QWidget &window, const QPoint &topLeft, const std::set<std::pair<int, int>> &given)
{
    const QRect now = clientArea(window);
    return now.topLeft() == topLeft && given.count({ now.width(), now.height() }) > 0;
}

std::string describe(const std::set<std::pair<int, int>> &sizes)
{
    std::string text;
    for (const auto &[width, height] : sizes)
        text += (text.empty() ? "" : " or ") + std::to_string(width) + "x" + std::to_string(height);
    return text;
}

// A point on the title bar, clear of its buttons.
QPoint onTitleBar(QWidget &window)
{
    const QRect client = clientArea(window);
    const int titleBar = window.windowHandle()->frameMargins().top();
    return { client.left() + client.width() / 3, client.top() - titleBar / 2 - 1 };
}

// Shows the window and waits until the window manager has framed it on the
// screen: the moment a user can first take it.
void showAsUser(QWidget &window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kPatienceMs));
    ASSERT_TRUE(waitFor([&window] { return !window.windowHandle()->frameMargins().isNull(); }))
        << "the window manager framed no window";
}

// Shows the window and waits until it stands where the program's fit put
// it, framed: what the user sees there is where he takes it (while it
// still settles).
void showToTake(QWidget &window)
{
    showAsUser(window);
    if (::testing::Test::HasFatalFailure())
        return;
    // The display holds the window where the program's newest fit put it. A
    // window manager answers requests in turn: a press it reads after one
    // the program made before takes the window that request made (a busy
    // one grew the window by the room its real frame leaves, and then took
    // the user's press on the bottom border for a resize from there). The
    // program's own idea of its place does not tell: it is the newest
    // request at once, and a late answer to an earlier one sets it back.
    ASSERT_TRUE(waitFor([&window] {
        return WindowsOnShow::standsWhereFitted(window) && clientOnTheDisplay(window) == clientArea(window);
    })) << "the window manager never put the window where the fit asked; it stands at "
        << describe(clientOnTheDisplay(window)) << ", the fit at " << describe(clientArea(window));
    // A window manager moves and sizes its frame in steps; the user sees,
    // and takes, the frame once it stands where the window manager says it
    // does (some draw an invisible border for the pointer beyond that).
    ASSERT_TRUE(waitFor([&window] { return frameOnTheDisplay(window).contains(frameOf(window)); }))
        << "the frame " << describe(frameOnTheDisplay(window)) << " never came round the window at "
        << describe(frameOf(window));
}

// Holds the window manager back while it lives, as a busy machine does: the
// program's requests wait for it, and it answers them late. A window manager
// grabs the display while it frames or unframes a window; stopped within
// such a grab it would hold every client, this program too, for good. So it
// is stopped, and then the display is asked for an answer on a connection of
// its own: an answer means no grab is held, and a stopped window manager
// takes none. Without one it is let go until the display answers, and
// stopped again.
class BusyWindowManager
{
public:
    BusyWindowManager() : m_pid(qEnvironmentVariableIntValue("TIZ_WINDOW_MANAGER_PID"))
    {
        EXPECT_GT(m_pid, 0) << "the window manager's process is not known";
        if (m_pid > 0)
            holdBackWhenIdle();
    }
    ~BusyWindowManager()
    {
        if (m_pid > 0)
            kill(m_pid, SIGCONT);
    }
    BusyWindowManager(const BusyWindowManager &) = delete;
    BusyWindowManager &operator=(const BusyWindowManager &) = delete;

private:
    void holdBackWhenIdle()
    {
        const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> probe(xcb_connect(nullptr, nullptr),
                                                                                 &xcb_disconnect);
        ASSERT_EQ(xcb_connection_has_error(probe.get()), 0) << "no connection to the display";
        QDeadlineTimer patience(kPatienceMs);
        while (!patience.hasExpired()) {
            kill(m_pid, SIGSTOP);
            ASSERT_TRUE(waitFor([this] { return processState() == 'T'; })) << "the window manager did not stop";
            if (displayAnswers(probe.get(), 1000))
                return;
            kill(m_pid, SIGCONT);
            ASSERT_TRUE(displayAnswers(probe.get(), kPatienceMs)) << "the display never answered";
        }
        ADD_FAILURE() << "the window manager never stood idle";
    }

    // The state letter of the window manager's process ('T' once stopped).
    char processState() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (!stat.open(QIODevice::ReadOnly))
            return '?';
        const QByteArray line = stat.readAll();
        const qsizetype afterName = line.lastIndexOf(')');
        return afterName >= 0 && afterName + 2 < line.size() ? line.at(afterName + 2) : '?';
    }

    // Whether the display answers a request within `ms`; a request left
    // unanswered is answered before the next one, which waits for it.
    bool displayAnswers(xcb_connection_t *connection, int ms)
    {
        if (m_pending == 0) {
            m_pending = xcb_get_input_focus(connection).sequence;
            xcb_flush(connection);
        }
        const xcb_get_input_focus_cookie_t cookie { m_pending };
        xcb_generic_error_t *error = nullptr;
        void *reply = nullptr;
        const bool answered = QTest::qWaitFor(
            [&] { return xcb_poll_for_reply(connection, cookie.sequence, &reply, &error) != 0; }, ms);
        std::free(reply);
        std::free(error);
        if (answered)
            m_pending = 0;
        return answered;
    }

    pid_t m_pid;
    unsigned int m_pending = 0;
};

// Waits until the program has left the window to the user: it fits it no
// more, so nothing moves it from then on but the user.
void waitUntilLeftToTheUser(QWidget &window)
{
    EXPECT_TRUE(waitFor([&window] { return !WindowsOnShow::isSettling(window); }))
        << "the program still fits the window, now at " << describe(clientArea(window));
}

class WindowsUnderWindowManager : public tiz::test::CompanyDatabaseTest
{
public:
    using CompanyDatabaseTest::db;
    using CompanyDatabaseTest::insert;

protected:
    WindowsUnderWindowManager() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "not run under a window manager";
        tiz::templates::BuiltInTemplates::install();
        WindowsOnShow::install();
        WindowsOnShow::setSettlingTime(kSettlingTime);
        // The held typing of the test before ends with it; the pause to
        // look at a window brought back is the shipped one.
        tiz::core::HeldTypingRun::endRuns();
        responder.setDefaultMessageAnswer(1);
    }

public:
    std::unique_ptr<QWidget> invoiceEditor()
    {
        auto editor = std::make_unique<tiz::documents::DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("Invoice");
        EXPECT_TRUE(editor->Form_Load());
        return editor;
    }

    // A new payment opened from an invoice's viewer: the invoice's whole
    // balance applied, ready to save.
    std::unique_ptr<QWidget> paymentEditor()
    {
        const std::int64_t customer
            = insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C-E', 'Enid', "
                                    "'Enid Ltd')"),
                     {}, QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
        const std::int64_t invoice = insert(
            QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, Date, Total, Status, TxnType) VALUES ('E1', ?, ?, "
                           "80, 0, 0)"),
            { tiz::Value(static_cast<long long>(customer)), tiz::Value(QDate(2026, 1, 2)) }, QStringLiteral("Invoice"),
            QStringLiteral("InvKey"));
        auto editor = std::make_unique<tiz::documents::Payment>(db());
        editor->pbRegim = QStringLiteral("Payment");
        editor->pbPaymentKey = QStringLiteral("-1");
        editor->pbNew = true;
        editor->pbCustomer = std::int32_t(customer);
        editor->pbInvKey = std::int32_t(invoice);
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    }

    // A new adjustment, listing an item's stock to count.
    std::unique_ptr<QWidget> adjustment()
    {
        run(QStringLiteral("INSERT INTO Product (ProductName, FullName, ProdType, YourCost) VALUES ('Bolt', 'Bolt', 2, "
                           "0.5)"));
        auto window = std::make_unique<tiz::documents::frmAdjust>(db());
        window->pbReceiverKey = -1;
        window->pbNew = true;
        window->pbReceiverNomer = QStringLiteral("novyireceiverdlja");
        EXPECT_TRUE(window->Form_Load()) << responder.lastPrompt().toStdString();
        return window;
    }

    std::unique_ptr<QWidget> designer()
    {
        EXPECT_TRUE(db().execute(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint) "
                                                "VALUES ('Invoice', 'Designed', ?)"),
                                 { tiz::Value(tiz::templates::BuiltInTemplates::printText(QStringLiteral("Invoice"))) }));
        auto window = std::make_unique<tiz::templates::frmNewProperties>(db());
        window->pbKey = std::int32_t(db().scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
        window->mbCurrent_Form = QStringLiteral("Invoice");
        window->load();
        return window;
    }

    std::unique_ptr<QWidget> preview()
    {
        {
            const tiz::test::FixtureWrites fixture; // the test's own row
            EXPECT_TRUE(db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Total) VALUES ('P-1', 0, 5)")));
        }
        auto window = std::make_unique<tiz::layouts::frmPreview>(db());
        window->pbRegim = QStringLiteral("Invoice");
        window->printKeys = { std::int32_t(db().scalar(QStringLiteral("SELECT MAX(InvKey) FROM Invoice")).toInteger()) };
        EXPECT_TRUE(window->Form_Load());
        return window;
    }

    std::unique_ptr<QWidget> customerEditor()
    {
        auto editor = std::make_unique<tiz::masterdata::CustDet>(db());
        editor->pbRegim = QStringLiteral("Customer");
        EXPECT_TRUE(editor->load());
        return editor;
    }

    // A new item, as the item list's New opens it.
    std::unique_ptr<QWidget> itemEditor()
    {
        auto editor = std::make_unique<tiz::masterdata::ProduDet>(db());
        editor->pbRegim = QStringLiteral("Product");
        editor->pbNew = true;
        editor->pbInvKey = -1;
        editor->pbType = -1;
        EXPECT_TRUE(editor->load());
        return editor;
    }

    std::unique_ptr<QWidget> ourCompany()
    {
        auto window = std::make_unique<Company>(db());
        EXPECT_TRUE(window->load());
        return window;
    }

    // Every row the windows the user types in store, as text.
    QStringList storedRows()
    {
        QStringList rows;
        for (const char *table : { "Customer", "Invoice", "Company" })
            rows << rowsOf(table);
        return rows;
    }

    // Every row of the table, as text.
    QStringList rowsOf(const char *table)
    {
        QStringList rows;
        tiz::db::Statement query
            = db().prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        EXPECT_TRUE(query.exec()) << table;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.columnCount(); ++i)
                values << query.value(i).toText();
            rows << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The customer picker, as an editor's "parent customer" button opens it
    // (its owner the editor), filtered by `filter`.
    void loadCustomerPicker(CustomerListN &picker, Filter &filter)
    {
        picker.regim = QStringLiteral("Customer");
        picker.pbSelect = true;
        picker.setConnection(&db());
        filter.pbFilterIni = false;
        picker.setFilter(&filter);
        ASSERT_TRUE(picker.Form_Load());
        picker.setWindowModality(Qt::ApplicationModal);
    }

    std::unique_ptr<QWidget> importWindow() { return std::make_unique<frmImport>(db()); }

    std::unique_ptr<QWidget> pointOfSale()
    {
        auto window = std::make_unique<tiz::documents::frmPOS>(db());
        EXPECT_TRUE(window->Form_Load());
        return window;
    }

    std::unique_ptr<QWidget> mainWindow()
    {
        folder.writeFile("Invent.idb", "db");  // a database is there: no file dialog
        auto window = std::make_unique<frmMain>();
        window->setConnectionOpener([] { return false; });
        window->load();
        return window;
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
};

using Maker = std::function<std::unique_ptr<QWidget>(WindowsUnderWindowManager &)>;

struct WindowCase
{
    const char *name;
    Maker make;
};

TEST_F(WindowsUnderWindowManager, AWindowDraggedByItsTitleBarStaysWhereTheUserPutIt)
{
    // Dragged right and down as soon as it stands on the screen, each
    // reaches past the screen's edge, where a fit would pull it back.
    const WindowCase windows[] = {
        { "designer", &WindowsUnderWindowManager::designer },
        { "preview", &WindowsUnderWindowManager::preview },
        { "customer editor", &WindowsUnderWindowManager::customerEditor },
    };
    // Far enough that no side ends within the few pixels of the screen's
    // edge to which a window manager snaps a window dragged near it.
    const QPoint by(220, 100);
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        showToTake(*window);
        const QRect before = clientOnTheDisplay(*window);
        drag(*window, onTitleBar(*window), by);
        waitUntilLeftToTheUser(*window);
        EXPECT_TRUE(waitFor([&] { return clientArea(*window).topLeft() == before.topLeft() + by; }))
            << describe(before) << " dragged, now " << describe(clientArea(*window));
    }
}

TEST_F(WindowsUnderWindowManager, AWindowResizedByItsBorderKeepsTheSizeTheUserGaveIt)
{
    // The designer, made narrower by its bottom right corner as soon as it
    // stands on the screen, and shorter than the least height the program's
    // own fit gives a window: that least is the program's rule, not the
    // user's.
    std::unique_ptr<QWidget> window = designer();
    showToTake(*window);
    const QRect before = clientOnTheDisplay(*window);
    const QSize wanted(before.width() - 120, 280);
    ASSERT_LT(wanted.height(), tiz::core::ScreenFit::kLeastSize.height());
    ASSERT_LT(window->minimumSizeHint().height(), wanted.height());
    const auto given = resizeByTheCorner(*window, wanted);
    waitUntilLeftToTheUser(*window);
    // Left to the user, the program lets the window manager give it that size.
    EXPECT_EQ(givenFor(sizeHintsOf(*window), wanted), wanted);
    EXPECT_TRUE(waitFor([&] { return resizedTo(*window, before.topLeft(), given); }))
        << describe(before) << " resized to " << describe(given) << ", now " << describe(clientArea(*window));
}

TEST_F(WindowsUnderWindowManager, TheCustomerEditorAndThePreviewTakeTheSizeTheUserGivesThemBelowTheirControls)
{
    // Made smaller than all their controls by the bottom right corner: what
    // does not fit scrolls, and the window keeps the size.
    const WindowCase windows[] = {
        { "customer editor", &WindowsUnderWindowManager::customerEditor },
        { "preview", &WindowsUnderWindowManager::preview },
    };
    const QSize wanted(600, 360);
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        showToTake(*window);
        const QRect before = clientOnTheDisplay(*window);
        const auto given = resizeByTheCorner(*window, wanted);
        waitUntilLeftToTheUser(*window);
        // Left to the user, the program lets the window manager give it that size.
        EXPECT_EQ(givenFor(sizeHintsOf(*window), wanted), wanted);
        EXPECT_TRUE(waitFor([&] { return resizedTo(*window, before.topLeft(), given); }))
            << describe(before) << " resized to " << describe(given) << ", now " << describe(clientArea(*window));
    }
}

TEST_F(WindowsUnderWindowManager, TheCustomerEditorOpensWithAllItsBoxesInView)
{
    // Its tabs may scroll once the user makes the window smaller; on a
    // screen with room for them it opens without a scroll bar.
    std::unique_ptr<QWidget> window = customerEditor();
    showToTake(*window);
    const auto *tabs = window->findChild<tiz::core::ScrollingPart *>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->verticalScrollBar()->isVisible()) << "opened at " << describe(clientArea(*window));
    EXPECT_FALSE(tabs->horizontalScrollBar()->isVisible()) << "opened at " << describe(clientArea(*window));
}

TEST_F(WindowsUnderWindowManager, AWindowMaximisedAsItShowsStaysMaximised)
{
    // Maximised from the task bar as soon as it stands on the screen.
    std::unique_ptr<QWidget> window = customerEditor();
    showToTake(*window);
    maximise(*window, true);
    ASSERT_TRUE(waitFor([&] { return window->isMaximized(); }));
    waitUntilLeftToTheUser(*window);
    EXPECT_TRUE(waitFor([&] { return maximisedToTheFreeArea(*window); })) << describe(frameOf(*window));
}

TEST_F(WindowsUnderWindowManager, ASizeBelowTheLeastTheUserGaveStandsThroughMinimiseAndMaximise)
{
    // Made smaller than the least the program's own fit gives a window, then
    // minimised and brought back from the task bar, then maximised and
    // restored: the window comes back at the size the user gave it.
    const WindowCase windows[] = {
        { "customer editor", &WindowsUnderWindowManager::customerEditor },
        { "designer", &WindowsUnderWindowManager::designer },
        { "preview", &WindowsUnderWindowManager::preview },
    };
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        showToTake(*window);
        const QRect before = clientOnTheDisplay(*window);
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        const QSize wanted(std::max(least.width(), tiz::core::ScreenFit::kLeastSize.width() - 30),
                           std::max(least.height(), tiz::core::ScreenFit::kLeastSize.height() - 40));
        ASSERT_LT(wanted.height(), tiz::core::ScreenFit::kLeastSize.height());
        const auto given = resizeByTheCorner(*window, wanted);
        waitUntilLeftToTheUser(*window);
        // Left to the user, the program lets the window manager give it that size.
        EXPECT_EQ(givenFor(sizeHintsOf(*window), wanted), wanted);
        ASSERT_TRUE(waitFor([&] { return resizedTo(*window, before.topLeft(), given); }))
            << describe(before) << " resized to " << describe(given) << ", now " << describe(clientArea(*window));
        // From here on the size the user gave it is the one it took.
        const QSize took = clientArea(*window).size();

        minimise(*window);
        ASSERT_TRUE(waitFor([&] { return window->isMinimized(); }));
        activate(*window);
        ASSERT_TRUE(waitFor([&] { return !window->isMinimized() && window->windowHandle()->isExposed(); }));
        // What the program asks for is its size at once: the restore's
        // answer, before any request of its own could be answered.
        EXPECT_EQ(window->size(), took) << "the program resized the window restored";
        EXPECT_FALSE(WindowsOnShow::isSettling(*window)) << "the program fits the window restored";
        EXPECT_TRUE(waitFor([&] { return clientArea(*window).size() == took; }))
            << "after the restore: " << describe(clientArea(*window));

        maximise(*window, true);
        ASSERT_TRUE(waitFor([&] { return maximisedToTheFreeArea(*window); })) << describe(frameOf(*window));
        maximise(*window, false);
        ASSERT_TRUE(waitFor([&] { return !window->isMaximized(); }));
        EXPECT_TRUE(waitFor([&] { return clientArea(*window).size() == took; }))
            << "after the maximise: " << describe(clientArea(*window));
        EXPECT_EQ(window->size(), took);
    }
}

TEST_F(WindowsUnderWindowManager, ThePreviewOpensWithItsWholeToolStripInView)
{
    // The preview of a document shows the buttons of its commands: each
    // whole, with the window's title bar on the screen.
    std::unique_ptr<QWidget> window = preview();
    showToTake(*window);
    const auto *strip = window->findChild<tiz::core::ScrollingPart *>();
    ASSERT_NE(strip, nullptr);
    const QWidget *view = strip->viewport();
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("cmdEmail"))->isVisibleTo(window.get()));
    for (const char *name : { "cmdEmail", "cmdClose", "cmdPrint", "cmdPrintOptions", "cmdExport" }) {
        const auto *button = window->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        if (!button->isVisibleTo(window.get()))
            continue;
        const QRect shown(button->mapTo(view, QPoint(0, 0)), button->size());
        EXPECT_TRUE(view->rect().contains(shown)) << name << " at " << describe(shown) << " in "
                                                  << describe(view->rect());
        EXPECT_GE(button->width(), button->sizeHint().width()) << name << " cut";
    }
    EXPECT_TRUE(availableArea().contains(frameOnTheDisplay(*window))) << describe(frameOnTheDisplay(*window));
}

// The editors, the designer, the preview and the register, as the main
// window opens them.
const WindowCase kEditors[] = {
    { "invoice editor", &WindowsUnderWindowManager::invoiceEditor },
    { "designer", &WindowsUnderWindowManager::designer },
    { "preview", &WindowsUnderWindowManager::preview },
    { "customer editor", &WindowsUnderWindowManager::customerEditor },
    { "our company", &WindowsUnderWindowManager::ourCompany },
    { "import", &WindowsUnderWindowManager::importWindow },
    { "register", &WindowsUnderWindowManager::pointOfSale },
};

// Shows the window as the program runs an editor: owned by the main window
// and application-modal.
void runModallyFrom(QWidget &owner, QWidget &window)
{
    window.setParent(&owner, window.windowFlags());
    window.setWindowModality(Qt::ApplicationModal);
    showAsUser(window);
}

// Clicks the window's client area near its bottom left corner, as a user
// clicks a window he sees in front.
void clickOn(QWidget &window)
{
    const QRect client = clientArea(window);
    const QPoint at = client.bottomLeft() + QPoint(client.width() / 20 + 2, -client.height() / 20 - 2);
    user().moveTo(at).click(1).done();
}

// Whether `upper` stands above `lower` on the display, as the user sees
// them (a window manager's list of its stacking may lag behind: icewm's).
bool stackedAbove(QWidget &upper, QWidget &lower)
{
    const XReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(display(), xcb_query_tree(display(), rootWindow()), nullptr), &std::free);
    if (!tree)
        return false;
    // Bottom to top.
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const xcb_window_t *end = children + xcb_query_tree_children_length(tree.get());
    const auto upperAt = std::find(children, end, frameWindow(upper));
    const auto lowerAt = std::find(children, end, frameWindow(lower));
    return upperAt != end && lowerAt != end && upperAt > lowerAt;
}

// Presses keys as the user does: the window manager takes its own (Alt+Tab),
// the window with the keyboard's focus the others. xdotool presses them, at
// a hand's pace, and as a hand it comes a moment after what the test saw
// last: a window manager still ending a switch (openbox, metacity) takes a
// key pressed the moment its switch shows.
void pressKeys(const QString &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), { QStringLiteral("key"), keys });
    ASSERT_TRUE(xdotool.waitForStarted()) << "xdotool: " << xdotool.errorString().toStdString();
    ASSERT_TRUE(waitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; }));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// Whether the user's keys go to the window: the display's focus is on it.
bool hasTheKeys(QWidget &window)
{
    const XReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(display(), xcb_get_input_focus(display()), nullptr), &std::free);
    return focus && focus->focus == idOf(window);
}

// Whether the window stands in front of `behind` and the user's keys go to it.
bool inFrontWithTheKeys(QWidget &window, QWidget &behind)
{
    return stackedAbove(window, behind) && hasTheKeys(window);
}


// The editors the user types in most.
const WindowCase kEditorsTypedIn[] = {
    { "customer editor", &WindowsUnderWindowManager::customerEditor },
    { "invoice editor", &WindowsUnderWindowManager::invoiceEditor },
};

// Which of the two stands in front and where the keys go, for a message.
std::string whereTheyStand(QWidget &mainWindow, QWidget &editor)
{
    const char *inFront = stackedAbove(mainWindow, editor) ? "the main window"
        : stackedAbove(editor, mainWindow)                 ? "the editor"
                                                           : "neither";
    const char *keys = hasTheKeys(mainWindow) ? "the main window" : hasTheKeys(editor) ? "the editor" : "another window";
    return std::string("; in front: ") + inFront + ", the keys go to " + keys;
}

// Waits until the program has handled every event the display sent it
// before now: a message of its own, sent to itself, comes after them all.
class ProgramCaughtUp : public QAbstractNativeEventFilter
{
public:
    explicit ProgramCaughtUp(QWidget &window) : m_marker(atom("TIZ_TEST_CAUGHT_UP"))
    {
        qApp->installNativeEventFilter(this);
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = idOf(window);
        event.type = m_marker;
        xcb_send_event(display(), 0, idOf(window), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        xcb_flush(display());
        EXPECT_TRUE(waitFor([this] { return m_seen; })) << "the program's own message never came back";
        // What the program put off while handling them (a bring-back, a
        // blink) is posted before this, and runs first.
        bool ran = false;
        QTimer::singleShot(0, qApp, [&ran] { ran = true; });
        EXPECT_TRUE(waitFor([&ran] { return ran; }));
    }
    ~ProgramCaughtUp() override { qApp->removeNativeEventFilter(this); }
    ProgramCaughtUp(const ProgramCaughtUp &) = delete;
    ProgramCaughtUp &operator=(const ProgramCaughtUp &) = delete;

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE
            && reinterpret_cast<const xcb_client_message_event_t *>(event)->type == m_marker) {
            m_seen = true;
            return true;
        }
        return false;
    }

private:
    xcb_atom_t m_marker;
    bool m_seen = false;
};

// Whether the display shows the window mapped: a minimised one is not.
bool mappedOnTheDisplay(QWidget &window)
{
    const XReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(display(), xcb_get_window_attributes(display(), idOf(window)), nullptr),
        &std::free);
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Waits until the window stands in front of `behind` with the keys, and the
// program has asked the display for all it asks on the events that brought
// it there (a window shown is activated once mapped): the window manager
// answers those before anything the test asks next, which then stands.
void waitUntilInFrontWithTheKeys(QWidget &window, QWidget &behind)
{
    ASSERT_TRUE(waitFor([&] { return inFrontWithTheKeys(window, behind); }))
        << "the window stays behind, or the keys go elsewhere";
    { ProgramCaughtUp caughtUp(window); }
    std::free(xcb_get_input_focus_reply(display(), xcb_get_input_focus(display()), nullptr));
    ASSERT_TRUE(waitFor([&] { return inFrontWithTheKeys(window, behind); }))
        << "the window went behind again, or lost the keys";
}

// Waits until the window, brought back from the task bar, stands mapped in
// front of `behind`, and the program has asked the display for all it asks
// on being mapped, as waitUntilInFrontWithTheKeys does.
void waitUntilMappedInFront(QWidget &window, QWidget &behind)
{
    ASSERT_TRUE(waitFor([&] { return mappedOnTheDisplay(window) && stackedAbove(window, behind); }))
        << "the window stays minimised or behind";
    { ProgramCaughtUp caughtUp(window); }
    std::free(xcb_get_input_focus_reply(display(), xcb_get_input_focus(display()), nullptr));
    ASSERT_TRUE(waitFor([&] { return mappedOnTheDisplay(window) && stackedAbove(window, behind); }))
        << "the window went behind again";
}

// Runs the window modally from the main window, as runModallyFrom does, and
// waits until it stands in front with the keys.
void runInFrontOf(QWidget &owner, QWidget &window)
{
    runModallyFrom(owner, window);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(window, owner)) << "the editor opened behind";
}

// What the program asks of the window manager and where the display puts
// the focus, read as a task bar reads it: on a connection of its own that
// watches the root window, where a program's requests to activate a window
// go, and the windows whose focus it is asked to follow.
class DisplayWatch
{
public:
    DisplayWatch() : m_watch(xcb_connect(nullptr, nullptr), &xcb_disconnect), m_active(atom("_NET_ACTIVE_WINDOW"))
    {
        EXPECT_EQ(xcb_connection_has_error(m_watch.get()), 0) << "no connection to the display";
        // A program sends them to the root window for either.
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_watch.get(), rootWindow(), XCB_CW_EVENT_MASK, &events);
        roundTrip(m_watch.get());
    }

    // Follows the focus the display gives `window` from now on.
    void followFocusOf(QWidget &window)
    {
        const std::uint32_t events = XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(m_watch.get(), idOf(window), XCB_CW_EVENT_MASK, &events);
        roundTrip(m_watch.get());
    }

    // Whether the program has asked for `window`'s activation since the last
    // call: every event the display sent the program before now has been
    // handled, so a request sent in answer to one of them is counted.
    bool askedFor(QWidget &window)
    {
        { ProgramCaughtUp caughtUp(window); }
        roundTrip(display());
        roundTrip(m_watch.get());
        readEvents();
        return m_asked.erase(idOf(window)) > 0;
    }

    // Whether the display has given `window` the focus (not for a grab's
    // time) since the last call. The window manager moves it as it switches.
    bool focusCameTo(QWidget &window)
    {
        readEvents();
        return m_focused.erase(idOf(window)) > 0;
    }

private:
    // Once answered, the display has handled every request sent before on
    // the connection, and sent every event that came of it before the answer.
    static void roundTrip(xcb_connection_t *connection)
    {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    void readEvents()
    {
        constexpr std::uint32_t kAsTheApplication = 1;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_watch.get())) {
            switch (event->response_type & ~0x80) {
            case XCB_CLIENT_MESSAGE: {
                const auto *request = reinterpret_cast<const xcb_client_message_event_t *>(event);
                if (request->type == m_active && request->data.data32[0] == kAsTheApplication)
                    m_asked.insert(request->window);
                break;
            }
            case XCB_FOCUS_IN: {
                const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
                if (focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED)
                    m_focused.insert(focus->event);
                break;
            }
            default:
                break;
            }
            std::free(event);
        }
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_watch;
    xcb_atom_t m_active;
    std::set<xcb_window_t> m_asked;
    std::set<xcb_window_t> m_focused;
};

// Notes, while it lives, whether a press of the key reaches the program: a
// key the window manager grabs reaches it only when the window manager has
// let it through, as a key typed in the window with the focus.
class KeyPressReachingTheProgram : public QAbstractNativeEventFilter
{
public:
    explicit KeyPressReachingTheProgram(xcb_keycode_t key) : m_key(key) { qApp->installNativeEventFilter(this); }
    ~KeyPressReachingTheProgram() override { qApp->removeNativeEventFilter(this); }
    KeyPressReachingTheProgram(const KeyPressReachingTheProgram &) = delete;
    KeyPressReachingTheProgram &operator=(const KeyPressReachingTheProgram &) = delete;

    bool reached() const { return m_reached; }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) == XCB_KEY_PRESS
            && reinterpret_cast<const xcb_key_press_event_t *>(event)->detail == m_key)
            m_reached = true;
        return false;
    }

private:
    xcb_keycode_t m_key;
    bool m_reached = false;
};

// How a press of Alt+Tab brought `to` the focus: the window manager switched
// to it, or let the keys through to the program, where a key typed on the
// held main window brings its editor back.
enum class AltTabAnswer { Switched, LetThrough };

// Presses Alt+Tab to switch to `to`. The window manager grabs Tab with Alt
// held; while it re-reads its keys (xfwm4 does so a quarter of a second
// after any change of the keyboard's mapping, for as long as a busy machine
// takes; see underwindowmanager.sh) the grab is gone, and the press reaches
// the program as keys typed in the window with the focus. Such a press is
// seen as it reaches the program: unless the program brings `to` in front
// on it, the user presses again. A press the window manager took is never
// pressed again, so what the program does next is the caller's to judge.
AltTabAnswer pressAltTabTo(QWidget &to, DisplayWatch &watch)
{
    watch.focusCameTo(to);
    constexpr xcb_keysym_t kTabSymbol = 0xff09;
    const xcb_keycode_t tab = keycodeOf(kTabSymbol);
    EXPECT_NE(tab, 0) << "no key on the display's keyboard makes Tab";
    constexpr int kPresses = 3;
    for (int press = 1; press <= kPresses; ++press) {
        const KeyPressReachingTheProgram tabTyped(tab);
        pressKeys(QStringLiteral("alt+Tab"));
        bool came = false;
        const bool answered = waitFor([&] {
            came = came || watch.focusCameTo(to);
            return came || tabTyped.reached();
        });
        if (!answered) {
            ADD_FAILURE() << "the window manager answered Alt+Tab neither by a switch to the window nor by letting "
                             "the keys through to the program";
            return AltTabAnswer::Switched;
        }
        if (!tabTyped.reached())
            return AltTabAnswer::Switched;
        std::cerr << "The window manager let Alt+Tab through to the program.\n";
        // The program has read the keys, and asked for all it asks on them.
        { ProgramCaughtUp caughtUp(to); }
        if (came || watch.askedFor(to)) {
            EXPECT_TRUE(came || waitFor([&] { return watch.focusCameTo(to); }))
                << "the program asked for the window, and the display never gave it the focus";
            return AltTabAnswer::LetThrough;
        }
    }
    ADD_FAILURE() << "the window manager let all of " << kPresses << " presses of Alt+Tab through to the program";
    return AltTabAnswer::LetThrough;
}

TEST_F(WindowsUnderWindowManager, TheEditorsAreOrdinaryWindowsTheUserMaximisesAndRestores)
{
    // Each opened from the main window and run modally, as the program runs
    // it: a window of the usual type, transient for nobody (the window
    // manager keeps it above no other), which the window manager offers to
    // minimise and maximise, and maximises and restores when asked.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    const QStringList offered { QStringLiteral("_NET_WM_ACTION_MINIMIZE"),
                                QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"),
                                QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT") };
    for (const WindowCase &c : kEditors) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        runModallyFrom(*owner, *window);
        const xcb_window_t id = idOf(*window);
        EXPECT_EQ(atomNames(id, "_NET_WM_WINDOW_TYPE"), QStringList { QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL") });
        EXPECT_TRUE(property(id, "WM_TRANSIENT_FOR").empty());
        EXPECT_TRUE(waitFor([&] {
            const QStringList actions = atomNames(id, "_NET_WM_ALLOWED_ACTIONS");
            return std::all_of(offered.begin(), offered.end(), [&](const QString &a) { return actions.contains(a); });
        })) << atomNames(id, "_NET_WM_ALLOWED_ACTIONS").join(u' ').toStdString();

        // Maximised once it stands where the program's fit put it, as the
        // user sees it first: a window that takes the screen's height is
        // fitted again to its real frame, and a maximise asked before that
        // fit would be answered before it.
        ASSERT_TRUE(waitFor([&] { return WindowsOnShow::standsWhereFitted(*window); }))
            << "it stands at " << describe(clientArea(*window));
        maximise(*window, true);
        EXPECT_TRUE(waitFor([&] { return maximisedToTheFreeArea(*window); }))
            << describe(frameOf(*window));
        maximise(*window, false);
        EXPECT_TRUE(waitFor([&] { return !window->isMaximized(); }));
    }
}

TEST_F(WindowsUnderWindowManager, TheUserBringsTheMainWindowInFrontOfAModalEditorAndBack)
{
    // An editor holds the main window's input until it closes, not its
    // place: the main window, picked in the task bar, comes in front of the
    // editor to be looked at, and the editor, picked again, comes back in
    // front. Closed while the main window is in front, the editor leaves
    // the main window active, its input free again.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    for (const WindowCase &c : kEditors) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        runModallyFrom(*owner, *window);
        EXPECT_TRUE(waitFor([&] { return stackedAbove(*window, *owner); })) << "the editor opened behind";
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));

        activate(*owner);
        EXPECT_TRUE(waitFor([&] { return inFrontWithTheKeys(*owner, *window); }))
            << "the main window stays behind, or the keys go elsewhere";
        EXPECT_EQ(QApplication::activeModalWidget(), window.get()) << "the main window's input is free";
        EXPECT_TRUE(owner->isVisible() && !owner->isMinimized());

        activate(*window);
        EXPECT_TRUE(waitFor([&] { return stackedAbove(*window, *owner); })) << "the editor stays behind";
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
        EXPECT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*window, *owner));

        // A click on the held main window brings the editor back in front,
        // active: the keys the user types next go to it. So does a click
        // while the editor is minimised.
        activate(*owner);
        EXPECT_TRUE(waitFor([&] { return stackedAbove(*owner, *window); })) << "the main window stays behind";
        EXPECT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*owner, *window));
        clickOn(*owner);
        EXPECT_TRUE(waitFor([&] { return stackedAbove(*window, *owner); })) << "a click left the editor behind";
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
        EXPECT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*window, *owner));
        minimise(*window);
        ASSERT_TRUE(waitFor([&] { return window->isMinimized(); }));
        clickOn(*owner);
        EXPECT_TRUE(waitFor([&] { return !window->isMinimized() && stackedAbove(*window, *owner); }))
            << "a click left the editor minimised";
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
        // Brought back from the task bar, it is mapped, and the program asks
        // for its activation then: the user's next act comes after it.
        // (Under xfwm4 on a busy machine the keys stayed with the main window
        // once in 24 runs, the editor in front: the window manager's own
        // choice, which the next key on the held window mends.)
        EXPECT_NO_FATAL_FAILURE(waitUntilMappedInFront(*window, *owner));

        activate(*owner);
        EXPECT_TRUE(waitFor([&] { return stackedAbove(*owner, *window); })) << "the main window stays behind";
        window->close();
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == owner.get(); }))
            << "the main window is not active once the editor has closed";
    }
}

TEST_F(WindowsUnderWindowManager, AClickTheProgramReachesLateNeverUndoesAMinimiseMadeSince)
{
    // As on a busy machine: the user clicks the held main window, and
    // minimises the editor before the program has read the click. The
    // click, read late, leaves the editor minimised.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    const WindowCase editors[] = {
        { "designer", &WindowsUnderWindowManager::designer },
        { "invoice editor", &WindowsUnderWindowManager::invoiceEditor },
    };
    for (const WindowCase &c : editors) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
        activate(*owner);
        ASSERT_TRUE(waitFor([&] { return inFrontWithTheKeys(*owner, *window); })) << "the main window stays behind";
        { ProgramCaughtUp caughtUp(*owner); }
        // Neither the click nor the minimise is read by the program until
        // the display has minimised the editor.
        const QRect client = clientArea(*owner);
        const QPoint at = client.bottomLeft() + QPoint(client.width() / 20 + 2, -client.height() / 20 - 2);
        user().moveTo(at).click(1).doneBeforeTheProgramReads();
        minimise(*window);
        QDeadlineTimer patience(kPatienceMs);
        while (mappedOnTheDisplay(*window) && !patience.hasExpired()) {
        }
        ASSERT_FALSE(mappedOnTheDisplay(*window)) << "the window manager never minimised the editor";
        { ProgramCaughtUp caughtUp(*owner); }
        EXPECT_TRUE(waitFor([&] { return window->isMinimized(); }));
        { ProgramCaughtUp caughtUp(*owner); }
        EXPECT_FALSE(mappedOnTheDisplay(*window)) << "the click read late brought the minimised editor back";
        EXPECT_TRUE(window->isMinimized());
        // A click now, on the editor minimised, brings it back.
        clickOn(*owner);
        EXPECT_TRUE(waitFor([&] { return !window->isMinimized() && stackedAbove(*window, *owner); }))
            << "a click left the editor minimised";
        window->close();
    }
}

TEST_F(WindowsUnderWindowManager, AltTabGoesBetweenAModalEditorAndTheMainWindowItHolds)
{
    // Alt+Tab, the window manager's own keys, brings the main window in
    // front of the editor that holds it, with the keys, and it stays there
    // until the user goes on: the program asks for no activation of the
    // editor meanwhile. Alt+Tab again brings the editor back; so does a
    // key typed on the held main window.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    for (const WindowCase &c : kEditorsTypedIn) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
        DisplayWatch watch;
        watch.followFocusOf(*owner);
        watch.followFocusOf(*window);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            watch.askedFor(*window);
            pressAltTabTo(*owner, watch);
            EXPECT_TRUE(waitFor([&] { return inFrontWithTheKeys(*owner, *window); }))
                << "Alt+Tab left the main window behind the editor" << whereTheyStand(*owner, *window);
            EXPECT_FALSE(watch.askedFor(*window)) << "the program asked for the editor back in front";
            EXPECT_TRUE(inFrontWithTheKeys(*owner, *window));
            EXPECT_EQ(QApplication::activeModalWidget(), window.get()) << "the main window's input is free";

            // The window manager brings the editor back; the Alt of Alt+Tab
            // typed on the held main window is no key that asks for it. (A
            // press the window manager let through to the held main window
            // is a Tab typed there too, which rightly brings the editor back.)
            const AltTabAnswer back = pressAltTabTo(*window, watch);
            EXPECT_TRUE(waitFor([&] { return inFrontWithTheKeys(*window, *owner); }))
                << "Alt+Tab left the editor behind the main window" << whereTheyStand(*owner, *window);
            EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
            if (back == AltTabAnswer::Switched) {
                EXPECT_FALSE(watch.askedFor(*window)) << "the program took Alt for a key on the held main window";
            }
        }
        pressAltTabTo(*owner, watch);
        ASSERT_TRUE(waitFor([&] { return inFrontWithTheKeys(*owner, *window); }));
        pressKeys(QStringLiteral("x"));
        EXPECT_TRUE(waitFor([&] { return inFrontWithTheKeys(*window, *owner); }))
            << "a key on the held main window left the editor behind";
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get(); }));
        window->close();
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == owner.get(); }));
    }
}

// Whether the display's clock has reached `time` (its clock wraps).
bool displayTimeReached(std::uint32_t time)
{
    const std::optional<std::uint32_t> now = tiz::core::DisplayClock::now();
    return now && std::int32_t(*now - time) >= 0;
}

// Waits as the user does before he types at the window brought back: it
// stands in front with the keys, shown, and by the display's clock he has
// paused the program's pause to look at it since it was shown and since the
// last key he typed.
void pauseToLook()
{
    const tiz::core::HeldTypingRun *run = tiz::core::ReachableBehindModalWindows::typingRun();
    ASSERT_NE(run, nullptr) << "the program does not follow keys on held windows";
    ASSERT_TRUE(waitFor([run] { return !run->running() || run->pauseCountsFrom().has_value(); }))
        << "the program never saw the window brought back shown with the keys, or a key stays down";
    if (const std::optional<std::uint32_t> from = run->pauseCountsFrom()) {
        const auto looked = *from + std::uint32_t(tiz::core::HeldTypingRun::kPauseToLook.count());
        ASSERT_TRUE(waitFor([looked] { return displayTimeReached(looked); })) << "the display's clock stands still";
    }
}

// The user types `keys` once he has paused to look at the window brought
// back: they reach the window in front.
void typeOnceSeen(QWidget &window, const QString &keys)
{
    ASSERT_NO_FATAL_FAILURE(pauseToLook());
    pressKeys(keys);
    { ProgramCaughtUp caughtUp(window); }
}

// The texts of the window's boxes, by name.
std::map<QString, QString> boxTexts(QWidget &window)
{
    std::map<QString, QString> texts;
    for (const QLineEdit *box : window.findChildren<QLineEdit *>())
        texts[box->objectName() + QLatin1Char('/') + box->accessibleName()] += box->text() + QLatin1Char('|');
    return texts;
}

// The first box of the window the user types in, focused, its text marked
// as Tab leaves it; its own box, not a combo's line.
QLineEdit *focusFirstBox(QWidget &window)
{
    QLineEdit *box = nullptr;
    for (QLineEdit *each : window.findChildren<QLineEdit *>()) {
        const QWidget *holder = each->parentWidget();
        if (!box && each->isVisible() && each->isEnabled() && !each->isReadOnly()
            && (each->focusPolicy() & Qt::TabFocus) && !holder->inherits("QComboBox")
            && !holder->inherits("QAbstractSpinBox"))
            box = each;
    }
    if (!box)
        return nullptr;
    if (box->text().isEmpty())
        box->setText(QStringLiteral("Smith"));
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    return box;
}

TEST_F(WindowsUnderWindowManager, KeysTypedOnTheHeldMainWindowReachNoBoxOfTheEditor)
{
    // The user, with the main window in front of the editor that holds it,
    // types there: the first key brings the editor back, and no key typed
    // before it stands in front again reaches any of its boxes. The box with
    // the focus (its text marked, as Tab leaves it) gets the focus back with
    // its text unmarked: the key the user types next adds to it.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    for (const WindowCase &c : kEditorsTypedIn) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
        QLineEdit *box = focusFirstBox(*window);
        ASSERT_NE(box, nullptr) << "no box to type in";
        ASSERT_TRUE(waitFor([&] { return box->hasFocus() && box->hasSelectedText(); }))
            << box->objectName().toStdString() << " focused " << box->hasFocus();
        const QString text = box->text();
        const std::map<QString, QString> before = boxTexts(*window);

        activate(*owner);
        ASSERT_TRUE(waitFor([&] { return inFrontWithTheKeys(*owner, *window); })) << "the main window stays behind";
        // Typed at once: all three reach the display before the program can
        // bring the editor back.
        user().keys(QStringLiteral("z")).keys(QStringLiteral("q")).keys(QStringLiteral("7")).done();
        EXPECT_TRUE(waitFor([&] { return inFrontWithTheKeys(*window, *owner); }))
            << "a key on the held main window left the editor behind";
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get() && box->hasFocus(); }));
        { ProgramCaughtUp caughtUp(*window); }
        EXPECT_EQ(boxTexts(*window), before) << "a key typed on the held main window reached a box";
        EXPECT_FALSE(box->hasSelectedText()) << "the box's text is marked for replacement";

        typeOnceSeen(*window, QStringLiteral("x"));
        EXPECT_TRUE(waitFor([&] { return box->text() == text + QLatin1Char('x'); }))
            << "the next key made \"" << box->text().toStdString() << "\" of \"" << text.toStdString() << "\"";
        // Left unsaved.
        window.reset();
    }
}

// Watches the title the window manager shows for a window, as it reads it:
// on a connection of its own, told of every change.
class TitleWatch
{
public:
    explicit TitleWatch(QWidget &window)
        : m_watch(xcb_connect(nullptr, nullptr), &xcb_disconnect), m_window(idOf(window)),
          m_name(atom("_NET_WM_NAME")), m_shown(title())
    {
        EXPECT_EQ(xcb_connection_has_error(m_watch.get()), 0) << "no connection to the display";
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_watch.get(), m_window, XCB_CW_EVENT_MASK, &events);
        std::free(xcb_get_input_focus_reply(m_watch.get(), xcb_get_input_focus(m_watch.get()), nullptr));
    }

    // Whether the title went blank and came back since the watch began.
    bool blinked()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_watch.get())) {
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                if (change->window == m_window && change->atom == m_name) {
                    const QString now = title();
                    m_blanked = m_blanked || now.isEmpty();
                    m_back = m_blanked && now == m_shown;
                }
            }
            std::free(event);
        }
        return m_blanked && m_back && title() == m_shown;
    }

private:
    QString title() const
    {
        const XReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_watch.get(),
                                   xcb_get_property(m_watch.get(), 0, m_window, m_name, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                    4096),
                                   nullptr),
            &std::free);
        if (!reply)
            return {};
        return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                 xcb_get_property_value_length(reply.get()));
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_watch;
    xcb_window_t m_window;
    xcb_atom_t m_name;
    QString m_shown;
    bool m_blanked = false;
    bool m_back = false;
};

// Types the rest of a word the moment the display gives `window` the keys,
// as the user's fingers go on while the window comes in front: the keys
// reach the display before the program has read that the window has the
// keys, let alone shown it to the user.
class TypedAsTheKeysCome : public QAbstractNativeEventFilter
{
public:
    TypedAsTheKeysCome(QWidget &window, const QStringList &keys) : m_window(idOf(window)), m_keys(keys)
    {
        qApp->installNativeEventFilter(this);
    }
    ~TypedAsTheKeysCome() override { qApp->removeNativeEventFilter(this); }
    TypedAsTheKeysCome(const TypedAsTheKeysCome &) = delete;
    TypedAsTheKeysCome &operator=(const TypedAsTheKeysCome &) = delete;

    bool typed() const { return m_typed; }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (m_typed || (event->response_type & ~0x80) != XCB_FOCUS_IN)
            return false;
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (focus->event != m_window || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        m_typed = true;
        // Run to its end before the program reads on: its keys stand in the
        // display's queue behind the focus.
        for (const QString &key : m_keys)
            user().keys(key);
        user().doneBeforeTheProgramReads();
        return false;
    }

private:
    xcb_window_t m_window;
    QStringList m_keys;
    bool m_typed = false;
};

// Types a word on the held main window, in front: its first key, and the
// rest as the window that holds it takes the keys back, before the user
// could see it come. Waits until that window stands in front again with
// the keys, the program caught up.
void typeAWordOnTheHeldWindow(QWidget &owner, QWidget &holder, const QString &first, const QStringList &rest)
{
    activate(owner);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(owner, holder)) << "the main window stays behind";
    TypedAsTheKeysCome restOfTheWord(holder, rest);
    pressKeys(first);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(holder, owner))
        << "a key on the held main window left the window that holds it behind";
    ASSERT_TRUE(restOfTheWord.typed()) << "the display never gave the window that holds the program the keys";
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &holder; }));
}

// The rest of "sm7 " and Enter: a box's text, a focused button's space, a
// default button's Enter.
const QStringList kRestOfTheWord { QStringLiteral("m"), QStringLiteral("7"), QStringLiteral("space"),
                                   QStringLiteral("Return") };

TEST_F(WindowsUnderWindowManager, TheRestOfAWordTypedOnTheHeldMainWindowReachesNoWindow)
{
    // The user types a word on the held main window: the first key brings
    // the window that holds it back in front, its title blinking, and the
    // rest of the word, typed as it comes before the user could see it,
    // reaches none of its boxes or buttons (a space or Enter would press its
    // focused or default button). Once the user has paused to look at the
    // window, or clicks, his keys reach it again.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    const WindowCase windows[] = {
        { "customer editor", &WindowsUnderWindowManager::customerEditor },
        { "invoice editor", &WindowsUnderWindowManager::invoiceEditor },
        { "our company", &WindowsUnderWindowManager::ourCompany },
    };
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
        QLineEdit *box = focusFirstBox(*window);
        ASSERT_NE(box, nullptr) << "no box to type in";
        ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
        box->deselect();
        const QString text = box->text();
        const std::map<QString, QString> before = boxTexts(*window);
        const int messages = int(responder.messages().size());
        const QStringList stored = storedRows();

        TitleWatch title(*window);
        ASSERT_NO_FATAL_FAILURE(typeAWordOnTheHeldWindow(*owner, *window, QStringLiteral("s"), kRestOfTheWord));
        EXPECT_TRUE(waitFor([&] { return title.blinked(); })) << "the title of the window brought back never blinked";
        { ProgramCaughtUp caughtUp(*window); }
        EXPECT_EQ(boxTexts(*window), before) << "the rest of the word reached a box";
        EXPECT_EQ(responder.messages().size(), messages) << "the rest of the word pressed a button";
        EXPECT_EQ(storedRows(), stored) << "the rest of the word saved the window";
        if (!window->isVisible()) {
            ADD_FAILURE() << "the rest of the word closed the window";
            continue;
        }
        EXPECT_EQ(QApplication::activeModalWidget(), window.get());
        // The keys after the run are judged by the box's text: one the word
        // reached judges nothing.
        if (boxTexts(*window) != before)
            continue;

        typeOnceSeen(*window, QStringLiteral("x"));
        EXPECT_TRUE(waitFor([&] { return box->text() == text + QLatin1Char('x'); }))
            << "the key once the window was seen made \"" << box->text().toStdString() << "\" of \""
            << text.toStdString() << "\"";

        // A click ends the run too: the user has turned to the window.
        ASSERT_NO_FATAL_FAILURE(
            typeAWordOnTheHeldWindow(*owner, *window, QStringLiteral("t"), { QStringLiteral("y") }));
        const QPoint inTheBox = box->mapToGlobal(box->rect().center());
        user().moveTo(inTheBox).click(1).done();
        pressKeys(QStringLiteral("End"));
        pressKeys(QStringLiteral("x"));
        EXPECT_TRUE(waitFor([&] { return box->text() == text + QStringLiteral("xx"); }))
            << "the key after a click made \"" << box->text().toStdString() << "\" of \"" << text.toStdString()
            << "\"";
        window.reset();
    }
}

// Every key's press and release that reaches the program, whatever its
// window, with the display's time of each, in the order it stamped them;
// seen before the program drops any.
class KeysReachingTheProgram : public QAbstractNativeEventFilter
{
public:
    struct Key
    {
        xcb_keycode_t code;
        bool press;
        std::uint32_t time;
    };

    KeysReachingTheProgram() { qApp->installNativeEventFilter(this); }
    ~KeysReachingTheProgram() override { qApp->removeNativeEventFilter(this); }
    KeysReachingTheProgram(const KeysReachingTheProgram &) = delete;
    KeysReachingTheProgram &operator=(const KeysReachingTheProgram &) = delete;

    const std::vector<Key> &keys() const { return m_keys; }
    void clear() { m_keys.clear(); }

    int pressesOf(xcb_keycode_t code) const
    {
        return int(std::count_if(m_keys.begin(), m_keys.end(),
                                 [code](const Key &key) { return key.press && key.code == code; }));
    }

    // The longest the hand stood still between two keys, no key held down:
    // a pause of the user's, or of a machine too busy to type on at once.
    std::uint32_t longestPause() const
    {
        std::uint32_t longest = 0;
        std::set<xcb_keycode_t> down;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (i > 0 && down.empty())
                longest = std::max(longest, std::uint32_t(std::max(0, std::int32_t(m_keys[i].time - m_keys[i - 1].time))));
            if (m_keys[i].press)
                down.insert(m_keys[i].code);
            else
                down.erase(m_keys[i].code);
        }
        return longest;
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        m_keys.push_back({ key->detail, type == XCB_KEY_PRESS, key->time });
        return false;
    }

private:
    std::vector<Key> m_keys;
};

std::uint32_t pauseToLookMs()
{
    return std::uint32_t(tiz::core::HeldTypingRun::kPauseToLook.count());
}

// A word a clerk types, a key every `paceMs` by his hand.
struct PacedWord
{
    const char *name;
    QStringList keys;
    int paceMs;
};

// Types the word on the held main window, in front: its first key brings
// the window that holds the program back, and the hand goes on at its pace,
// the program reading each key as it comes. Waits until that window stands
// in front again with the keys, the program caught up. Whether the word was
// typed without a pause: a machine too busy to type on at once stretches
// the gaps between its keys.
void typeAPacedWordOnTheHeldWindow(QWidget &owner, QWidget &holder, const PacedWord &word, bool &withoutAPause)
{
    activate(owner);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(owner, holder)) << "the main window stays behind";
    KeysReachingTheProgram typed;
    for (qsizetype i = 0; i < word.keys.size(); ++i) {
        if (i > 0)
            QTest::qWait(word.paceMs);
        user().keys(word.keys.at(i)).done();
    }
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(holder, owner))
        << "a key on the held main window left the window that holds it behind";
    { ProgramCaughtUp caughtUp(holder); }
    ASSERT_EQ(typed.keys().size(), std::size_t(2 * word.keys.size())) << "a key of the word never reached the program";
    withoutAPause = typed.longestPause() < pauseToLookMs();
    if (!withoutAPause)
        std::cerr << "The machine held the hand " << typed.longestPause() << " ms between two keys of \"" << word.name
                  << "\": a pause; typing the word again.\n";
}

// Holds the key down on the held main window, in front, while the display
// repeats it (a release and a press of one time each) `repeats` times, then
// lets it go. Waits until the window that holds the program stands in front
// again with the keys, the program caught up.
void holdAKeyOnTheHeldWindow(QWidget &owner, QWidget &holder, const QString &name, int repeats)
{
    activate(owner);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(owner, holder)) << "the main window stays behind";
    const xcb_keycode_t key = keycodeOf(symbolNamed(name));
    ASSERT_NE(key, 0) << "no key makes " << name.toStdString();
    KeysReachingTheProgram typed;
    user().down(key).done();
    const bool repeated = waitFor([&] { return typed.pressesOf(key) > repeats; });
    user().up(key).done();
    ASSERT_TRUE(repeated) << "the display never repeated the key held down";
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(holder, owner))
        << "a key on the held main window left the window that holds it behind";
    { ProgramCaughtUp caughtUp(holder); }
}

const PacedWord kWordsAtAClerksPace[] = {
    { "smith and Enter at 80 ms a key",
      { QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("i"), QStringLiteral("t"), QStringLiteral("h"),
        QStringLiteral("Return") },
      80 },
    { "lucy at 120 ms a key", { QStringLiteral("l"), QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("y") },
      120 },
    { "smith and a space at 200 ms a key",
      { QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("i"), QStringLiteral("t"), QStringLiteral("h"),
        QStringLiteral("space") },
      200 },
};

TEST_F(WindowsUnderWindowManager, AWordTypedOnTheHeldMainWindowAtAClerksPaceReachesNoWindow)
{
    // As the program ships. The user types a word on the held main window at
    // a clerk's pace, 80 to 200 ms a key: its first key brings the editor
    // back, and the rest of the word reaches none of its boxes or buttons,
    // however long after the editor stands in front it comes. Once he
    // pauses to look, the key he types reaches the box.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    QLineEdit *box = focusFirstBox(*window);
    ASSERT_NE(box, nullptr) << "no box to type in";
    ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
    box->deselect();
    const QString text = box->text();
    const std::map<QString, QString> before = boxTexts(*window);
    const int messages = int(responder.messages().size());
    const QStringList stored = storedRows();

    for (const PacedWord &word : kWordsAtAClerksPace) {
        SCOPED_TRACE(word.name);
        bool judged = false;
        for (int round = 1; round <= 4 && !judged; ++round) {
            ASSERT_NO_FATAL_FAILURE(typeAPacedWordOnTheHeldWindow(*owner, *window, word, judged));
            if (!judged) {
                box->setText(text);
                box->setFocus(Qt::TabFocusReason);
                box->deselect();
                continue;
            }
            EXPECT_EQ(boxTexts(*window), before) << "the rest of the word reached a box";
            EXPECT_EQ(responder.messages().size(), messages) << "the rest of the word pressed a button";
            EXPECT_EQ(storedRows(), stored) << "the rest of the word saved the window";
            ASSERT_TRUE(window->isVisible()) << "the rest of the word closed the window";
            EXPECT_EQ(QApplication::activeModalWidget(), window.get());
            ASSERT_EQ(boxTexts(*window), before) << "the keys after the run are judged by the box's text";
        }
        EXPECT_TRUE(judged) << "the machine never let the word be typed without a pause";
    }

    typeOnceSeen(*window, QStringLiteral("x"));
    EXPECT_TRUE(waitFor([&] { return box->text() == text + QLatin1Char('x'); }))
        << "the key once the user paused made \"" << box->text().toStdString() << "\" of \"" << text.toStdString()
        << "\"";
    window.reset();
}

TEST_F(WindowsUnderWindowManager, AKeyHeldDownOnTheHeldMainWindowReachesNoWindowWithItsRepeats)
{
    // BackSpace held down on the held main window for as long as the
    // display repeats it 25 times: its first press brings the editor back,
    // and none of its repeats empties the box. The key typed after the user
    // let it go and paused reaches the box.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    QLineEdit *box = focusFirstBox(*window);
    ASSERT_NE(box, nullptr) << "no box to type in";
    box->setText(QStringLiteral("keepme"));
    ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
    box->deselect();
    box->end(false);

    ASSERT_NO_FATAL_FAILURE(holdAKeyOnTheHeldWindow(*owner, *window, QStringLiteral("BackSpace"), 25));
    EXPECT_EQ(box->text(), QStringLiteral("keepme")) << "a repeat of the key held down reached the box";
    ASSERT_TRUE(window->isVisible());

    typeOnceSeen(*window, QStringLiteral("x"));
    EXPECT_TRUE(waitFor([&] { return box->text() == QStringLiteral("keepmex"); }))
        << "the key once the user paused made \"" << box->text().toStdString() << "\" of \"keepme\"";
    window.reset();
}

// A scanner's code, typed by it as one burst of keys.
const QString kScannedCode = QStringLiteral("40123456789012345678");

TEST_F(WindowsUnderWindowManager, AScanAfterAStrayKeyOnTheHeldMainWindowArrivesWholeOrNotAtAll)
{
    // A stray key on the held main window brings the editor back; 0.3 s
    // later, by the display's clock, the user scans a code: too soon for a
    // pause to look, none of it reaches the box, and never a part, though
    // the burst goes on past the moment a person takes to look. A scan
    // after he paused arrives whole.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    QLineEdit *box = focusFirstBox(*window);
    ASSERT_NE(box, nullptr) << "no box to type in";
    ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
    box->deselect();
    const QString text = box->text();
    const tiz::core::HeldTypingRun *run = tiz::core::ReachableBehindModalWindows::typingRun();
    ASSERT_NE(run, nullptr);

    activate(*owner);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*owner, *window)) << "the main window stays behind";
    KeysReachingTheProgram typed;
    user().keys(QStringLiteral("q")).done();
    ASSERT_TRUE(waitFor([&] { return typed.keys().size() == 2 && run->shownTime().has_value(); }))
        << "the program never showed the editor brought back";
    const std::uint32_t strayUp = typed.keys().back().time;
    const std::uint32_t shown = *run->shownTime();
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*window, *owner)) << "the editor is not in front";
    const std::optional<std::uint32_t> seen = tiz::core::DisplayClock::now();
    ASSERT_TRUE(seen.has_value());
    EXPECT_LE(std::int32_t(shown - *seen), 0) << "the program took the editor for shown after it stood in front";
    ASSERT_TRUE(waitFor([&] { return displayTimeReached(strayUp + 300); }));
    typed.clear();
    // A scanner's keys come a few milliseconds apart: the burst goes on
    // past the half second after the editor was shown.
    for (const QChar digit : kScannedCode) {
        user().type(QString(digit)).done();
        QTest::qWait(15);
    }
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*window, *owner));
    { ProgramCaughtUp caughtUp(*window); }
    ASSERT_FALSE(typed.keys().empty());
    const QString added = box->text().startsWith(text) ? box->text().mid(text.size()) : box->text();
    EXPECT_TRUE(added.isEmpty() || added == kScannedCode) << "the scan left \"" << added.toStdString() << "\"";
    const std::uint32_t pauseFrom = std::int32_t(shown - strayUp) > 0 ? shown : strayUp;
    const auto quiet = std::int32_t(typed.keys().front().time - pauseFrom);
    if (quiet < std::int32_t(pauseToLookMs()))
        EXPECT_EQ(added, QString()) << "a scan " << quiet << " ms after the stray key reached the box";
    else
        std::cerr << "The scan came " << quiet << " ms after the editor was shown: after the pause to look.\n";
    box->setText(text);
    box->deselect();

    ASSERT_NO_FATAL_FAILURE(pauseToLook());
    user().type(kScannedCode).done();
    { ProgramCaughtUp caughtUp(*window); }
    EXPECT_EQ(box->text(), text + kScannedCode) << "a scan after the pause did not arrive whole";
    window.reset();
}

TEST_F(WindowsUnderWindowManager, AScanRightAfterEscapeClosesAPickerArrivesWholeInTheEditorBehindIt)
{
    // A customer picker opened from an editor; the user presses Escape and
    // scans a code at once, while the program is busy: it reads the keys
    // after it has closed the picker, and the display sent the scan to the
    // picker, in front as the user typed. The whole code lands in the
    // editor's box, the window in front once the picker is gone.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> editor = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *editor));
    QLineEdit *box = focusFirstBox(*editor);
    ASSERT_NE(box, nullptr) << "no box to type in";
    ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
    box->deselect();
    const QString text = box->text();
    CustomerListN picker(editor.get());
    Filter filter;
    ASSERT_NO_FATAL_FAILURE(loadCustomerPicker(picker, filter));
    showAsUser(picker);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(picker, *editor)) << "the picker opened behind";

    user().keys(QStringLiteral("Escape")).type(kScannedCode).doneBeforeTheProgramReads();
    EXPECT_TRUE(waitFor([&] { return !picker.isVisible(); })) << "Escape left the picker open";
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*editor, *owner)) << "the editor stays behind";
    { ProgramCaughtUp caughtUp(*editor); }
    EXPECT_EQ(box->text(), text + kScannedCode) << "the scan did not arrive whole";
}

TEST_F(WindowsUnderWindowManager, AScanRightAfterEscapeClosesAPickerRunAsTheProgramRunsItArrivesWhole)
{
    // The same, the picker run as the program runs it: modally until it
    // closes, then gone with the call that opened it.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> editor = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *editor));
    QLineEdit *box = focusFirstBox(*editor);
    ASSERT_NE(box, nullptr) << "no box to type in";
    ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
    box->deselect();
    const QString text = box->text();
    tiz::ui::WidgetResponder realDialogs;
    tiz::ui::setResponder(&realDialogs);
    const auto scriptedAgain = qScopeGuard([this] { tiz::ui::setResponder(&responder); });
    bool scanned = false;
    QTimer::singleShot(0, qApp, [&] {
        QPointer<QWidget> picker;
        ASSERT_TRUE(waitFor([&] {
            picker = qobject_cast<CustomerListN *>(QApplication::activeModalWidget());
            return picker && picker->windowHandle();
        })) << "no picker";
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*picker, *editor)) << "the picker opened behind";
        user().keys(QStringLiteral("Escape")).type(kScannedCode).doneBeforeTheProgramReads();
        scanned = true;
    });
    {
        CustomerListN picker(editor.get());
        Filter filter;
        ASSERT_NO_FATAL_FAILURE(loadCustomerPicker(picker, filter));
        tiz::ui::execModal(picker);
    }
    ASSERT_TRUE(scanned);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*editor, *owner)) << "the editor stays behind";
    { ProgramCaughtUp caughtUp(*editor); }
    EXPECT_EQ(box->text(), text + kScannedCode) << "the scan did not arrive whole";
}

TEST_F(WindowsUnderWindowManager, AScanSentToAPickerTheProgramHasDestroyedSinceArrivesWholeInTheEditorBehindIt)
{
    // The display sent a scan to the picker in front; before the program
    // reads it, the picker has gone for good, its window destroyed, not
    // just hidden (the program put it away with the call that opened it).
    // The whole code lands in the editor's box, the window in front now.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> editor = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *editor));
    QLineEdit *box = focusFirstBox(*editor);
    ASSERT_NE(box, nullptr) << "no box to type in";
    ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
    box->deselect();
    const QString text = box->text();
    Filter filter;
    auto picker = std::make_unique<CustomerListN>(editor.get());
    ASSERT_NO_FATAL_FAILURE(loadCustomerPicker(*picker, filter));
    showAsUser(*picker);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*picker, *editor)) << "the picker opened behind";

    user().type(kScannedCode).doneBeforeTheProgramReads();
    picker.reset();
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*editor, *owner)) << "the editor stays behind";
    { ProgramCaughtUp caughtUp(*editor); }
    EXPECT_EQ(box->text(), text + kScannedCode) << "the scan did not arrive whole";
}

TEST_F(WindowsUnderWindowManager, TheRestOfAWordTypedOnTheHeldMainWindowPressesNoButtonOfAPicker)
{
    // A customer picker opened from an editor, its Select button focused;
    // the user types a word on the held main window. Its first key brings
    // the picker back, and the rest of the word, its space and its Enter
    // too, picks no customer. A space typed once the picker could be seen
    // presses the button.
    run(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C-P', 'Pia', 'Pia Ltd')"));
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> editor = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *editor));
    CustomerListN picker(editor.get());
    Filter filter;
    ASSERT_NO_FATAL_FAILURE(loadCustomerPicker(picker, filter));
    showAsUser(picker);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(picker, *owner)) << "the picker opened behind";
    auto *select = picker.findChild<QPushButton *>(QStringLiteral("cmdSelect"));
    ASSERT_NE(select, nullptr);
    select->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return select->hasFocus(); }));
    const std::int32_t before = picker.pbInvKey;
    const int messages = int(responder.messages().size());

    ASSERT_NO_FATAL_FAILURE(typeAWordOnTheHeldWindow(*owner, picker, QStringLiteral("s"), kRestOfTheWord));
    { ProgramCaughtUp caughtUp(picker); }
    EXPECT_EQ(picker.pbInvKey, before) << "the rest of the word picked a customer";
    EXPECT_EQ(responder.messages().size(), messages) << "the rest of the word pressed a button";
    ASSERT_TRUE(picker.isVisible()) << "the rest of the word closed the picker";
    EXPECT_EQ(QApplication::activeModalWidget(), &picker);
    EXPECT_TRUE(select->hasFocus());

    typeOnceSeen(picker, QStringLiteral("space"));
    EXPECT_TRUE(waitFor([&] { return !picker.isVisible(); }))
        << "a space typed once the picker was seen pressed no button";
    EXPECT_TRUE(picker.wasChosen());
    EXPECT_GE(picker.pbInvKey, 1) << "no customer picked";
}

TEST_F(WindowsUnderWindowManager, AWordTypedOnTheHeldMainWindowAnswersNoQuestionStandingBehindIt)
{
    // An invoice changed and closed asks whether to close it unsaved; the
    // user brings the main window in front of the question and types a
    // word there. Its first key brings the question back; its "y" does not
    // answer it.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = invoiceEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    auto &editor = static_cast<tiz::documents::DocumentEditor &>(*window);
    QLineEdit *box = focusFirstBox(editor);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
    box->deselect();
    pressKeys(QStringLiteral("x"));
    ASSERT_TRUE(waitFor([&] { return editor.cmdUpdate->isEnabled(); })) << "the key changed nothing";

    tiz::ui::WidgetResponder realDialogs;
    tiz::ui::setResponder(&realDialogs);
    const auto scriptedAgain = qScopeGuard([this] { tiz::ui::setResponder(&responder); });
    bool stillAsked = false;
    QTimer::singleShot(0, qApp, [&] {
        QPointer<QMessageBox> question;
        // Whatever happens, the question closes with No, the answer of its
        // title bar: the test goes on.
        const auto answer = qScopeGuard([&question] {
            if (question)
                question->reject();
        });
        ASSERT_TRUE(waitFor([&] {
            question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return question && question->windowHandle();
        })) << "no question";
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*question, *owner)) << "the question stands behind";
        ASSERT_NO_FATAL_FAILURE(typeAWordOnTheHeldWindow(
            *owner, *question, QStringLiteral("l"),
            { QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("y"), QStringLiteral("Return") }));
        if (question) {
            ProgramCaughtUp caughtUp(*question);
        }
        stillAsked = question && question->isVisible();
    });
    editor.cmdClose_Click();
    EXPECT_TRUE(stillAsked) << "the word answered the question";
    EXPECT_TRUE(editor.isVisible()) << "the invoice closed unsaved";
    EXPECT_TRUE(editor.cmdUpdate->isEnabled());
    window.reset();
}

TEST_F(WindowsUnderWindowManager, AWordOrAKeyHeldOnTheHeldMainWindowAnswersNoQuestionBroughtBack)
{
    // As the program ships. An invoice changed and closed asks whether to
    // close it unsaved; the user brings the main window in front of the
    // question and types "lucy" there at 120 ms a key, then at 200 ms, then
    // holds "y" down while the display repeats it 20 times. Each time the
    // first key brings the question back, and no "y" answers it Yes. The
    // "n" he types once he paused to look answers it No.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = invoiceEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    auto &editor = static_cast<tiz::documents::DocumentEditor &>(*window);
    QLineEdit *box = focusFirstBox(editor);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
    box->deselect();
    pressKeys(QStringLiteral("x"));
    ASSERT_TRUE(waitFor([&] { return editor.cmdUpdate->isEnabled(); })) << "the key changed nothing";

    tiz::ui::WidgetResponder realDialogs;
    tiz::ui::setResponder(&realDialogs);
    const auto scriptedAgain = qScopeGuard([this] { tiz::ui::setResponder(&responder); });
    const QStringList lucy { QStringLiteral("l"), QStringLiteral("u"), QStringLiteral("c"), QStringLiteral("y") };
    const PacedWord words[] = { { "lucy at 120 ms a key", lucy, 120 }, { "lucy at 200 ms a key", lucy, 200 } };
    bool stillAsked = false;
    bool everyWordWithoutAPause = true;
    bool answeredByTheKeyAfterThePause = false;
    QTimer::singleShot(0, qApp, [&] {
        QPointer<QMessageBox> question;
        // Whatever happens, the question closes with No, the answer of its
        // title bar: the test goes on.
        const auto answer = qScopeGuard([&question] {
            if (question)
                question->reject();
        });
        ASSERT_TRUE(waitFor([&] {
            question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return question && question->windowHandle();
        })) << "no question";
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*question, *owner)) << "the question stands behind";
        for (const PacedWord &word : words) {
            SCOPED_TRACE(word.name);
            bool withoutAPause = false;
            ASSERT_NO_FATAL_FAILURE(typeAPacedWordOnTheHeldWindow(*owner, *question, word, withoutAPause));
            everyWordWithoutAPause = everyWordWithoutAPause && withoutAPause;
            // A word the machine typed with a pause may answer it, as the
            // user's would.
            if (!withoutAPause && !(question && question->isVisible()))
                return;
            ASSERT_TRUE(question && question->isVisible()) << "the word answered the question";
        }
        ASSERT_NO_FATAL_FAILURE(holdAKeyOnTheHeldWindow(*owner, *question, QStringLiteral("y"), 20));
        stillAsked = question && question->isVisible();
        if (!stillAsked)
            return;
        ASSERT_NO_FATAL_FAILURE(pauseToLook());
        pressKeys(QStringLiteral("n"));
        answeredByTheKeyAfterThePause = waitFor([&] { return !question || !question->isVisible(); });
    });
    editor.cmdClose_Click();
    if (!everyWordWithoutAPause && !stillAsked) {
        std::cerr << "A word typed with a pause answered the question: not judged.\n";
        return;
    }
    EXPECT_TRUE(stillAsked) << "a key held down answered the question";
    EXPECT_TRUE(answeredByTheKeyAfterThePause) << "the key typed after the pause did not answer the question";
    EXPECT_TRUE(editor.isVisible()) << "the invoice closed unsaved";
    EXPECT_TRUE(editor.cmdUpdate->isEnabled());
    window.reset();
}

// A document window whose header box the user types in and leaves with
// Enter: the box, what he types, the table the window's save writes, its
// lines and its buttons.
struct EnterCase
{
    const char *name;
    Maker make;
    const char *table;
    const char *typed;
    std::function<QLineEdit *(QWidget &)> box;
    std::function<QWidget *(QWidget &)> lines;
    std::function<QPushButton *(QWidget &)> save;
};

template <typename Window>
EnterCase enterCase(const char *name, Maker make, const char *table, int box, const char *typed)
{
    return { name,
             std::move(make),
             table,
             typed,
             [box](QWidget &w) { return static_cast<Window &>(w).txtFields.value(box); },
             [](QWidget &w) -> QWidget * { return static_cast<Window &>(w).grdDataGrid; },
             [](QWidget &w) { return static_cast<Window &>(w).cmdUpdate; } };
}

TEST_F(WindowsUnderWindowManager, EnterInADocumentsHeaderBoxMovesOnAndNeverSaves)
{
    // Typed by the user in a header box, then Enter: the next box takes the
    // keys, and nothing is saved or asked. Enter on the lines, no cell being
    // edited, saves nothing either.
    const EnterCase cases[] = {
        enterCase<tiz::documents::DocumentEditor>("invoice's number", &WindowsUnderWindowManager::invoiceEditor,
                                                  "Invoice", 1, "00001249"),
        enterCase<tiz::documents::Payment>("payment's reference", &WindowsUnderWindowManager::paymentEditor,
                                           "Payment", 5, "X9"),
        enterCase<tiz::documents::frmAdjust>("adjustment's number", &WindowsUnderWindowManager::adjustment,
                                             "Receiver", 1, "A-12"),
    };
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    for (const EnterCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
        const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.table);
        const auto stored = [&] { return db().scalar(count).toInteger(); };
        const std::int64_t before = stored();
        const int messages = int(responder.messages().size());
        QLineEdit *box = c.box(*window);
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
        user().type(QLatin1String(c.typed)).done();
        ASSERT_TRUE(waitFor([&] { return c.save(*window)->isEnabled(); })) << "the typing changed nothing";
        pressKeys(QStringLiteral("Return"));
        { ProgramCaughtUp caughtUp(*window); }
        EXPECT_EQ(box->text(), QLatin1String(c.typed));
        EXPECT_TRUE(waitFor([&] { return window->focusWidget() && window->focusWidget() != box; }))
            << "Enter left the keys in the box";
        // No button is drawn as the one an Enter in a box would press.
        for (const QPushButton *button : window->findChildren<QPushButton *>()) {
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(stored(), before) << "Enter saved the document";
        EXPECT_EQ(responder.messages().size(), messages) << "Enter started a save";
        EXPECT_TRUE(c.save(*window)->isEnabled());

        QWidget *lines = c.lines(*window);
        lines->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] { return lines->hasFocus(); }));
        pressKeys(QStringLiteral("Return"));
        { ProgramCaughtUp caughtUp(*window); }
        EXPECT_EQ(stored(), before) << "Enter on the lines saved the document";
        EXPECT_EQ(responder.messages().size(), messages) << "Enter on the lines started a save";
        EXPECT_TRUE(c.save(*window)->isEnabled());
        window.reset();
    }
}

// A window that stores one record, a box the user types in there, the
// table its save writes and the accelerator of its Save or OK button.
struct RecordWindowCase
{
    const char *name;
    Maker make;
    std::function<QLineEdit *(QWidget &)> box;
    const char *typed;
    const char *table;
    const char *accelerator;
};

TEST_F(WindowsUnderWindowManager, EnterInABoxOfARecordWindowMovesOnAndOnlyItsButtonStores)
{
    // Typed by the user in a box of Our Company, of a new customer or of a
    // new item, then Enter: the next box takes the keys, no button is drawn
    // as the default, and nothing is stored or asked. The window's Save or
    // OK accelerator then stores what was typed.
    const auto boxNamed = [](const char *name) {
        return [name](QWidget &w) { return w.findChild<QLineEdit *>(QLatin1String(name)); };
    };
    const RecordWindowCase cases[] = {
        { "our company", &WindowsUnderWindowManager::ourCompany, boxNamed("txtCompanyName"), "Acme", "Company",
          "alt+s" },
        { "new customer's name", &WindowsUnderWindowManager::customerEditor, boxNamed("txtName"), "Ann", "Customer",
          "alt+o" },
        { "new item's code", &WindowsUnderWindowManager::itemEditor,
          [](QWidget &w) { return static_cast<tiz::masterdata::ProduDet &>(w).field(QStringLiteral("ProductName")); },
          "EN-1", "Product", "alt+o" },
    };
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    for (const RecordWindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
        const QStringList before = rowsOf(c.table);
        const int messages = int(responder.messages().size());
        QLineEdit *box = c.box(*window);
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
        user().type(QLatin1String(c.typed)).done();
        ASSERT_TRUE(waitFor([&] { return box->text() == QLatin1String(c.typed); })) << box->text().toStdString();
        pressKeys(QStringLiteral("Return"));
        { ProgramCaughtUp caughtUp(*window); }
        EXPECT_TRUE(waitFor([&] { return window->focusWidget() && window->focusWidget() != box; }))
            << "Enter left the keys in the box";
        for (const QPushButton *button : window->findChildren<QPushButton *>()) {
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        }
        ASSERT_TRUE(window->isVisible()) << "Enter closed the window";
        EXPECT_EQ(rowsOf(c.table), before) << "Enter stored the record";
        EXPECT_EQ(responder.messages().size(), messages) << "Enter started a save";
        EXPECT_EQ(box->text(), QLatin1String(c.typed));

        pressKeys(QLatin1String(c.accelerator));
        EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }))
            << "the accelerator of the window's button left it open: " << responder.lastPrompt().toStdString();
        const QStringList after = rowsOf(c.table);
        EXPECT_NE(after, before) << "the window's button stored nothing";
        EXPECT_TRUE(after.join(u'\n').contains(QLatin1String(c.typed))) << after.join(u'\n').toStdString();
        window.reset();
    }
}

TEST_F(WindowsUnderWindowManager, AClickOnTheMainWindowBehindAPickerBringsThePickerBackWithTheKeys)
{
    // A picker opened from an editor holds the main window: picked in the
    // task bar, the main window comes in front with the keys, and a click
    // on it brings the picker back in front, active, with the keys.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> editor = customerEditor();
    runModallyFrom(*owner, *editor);
    ASSERT_TRUE(waitFor([&] { return inFrontWithTheKeys(*editor, *owner); }));
    CustomerListN picker(editor.get());
    Filter filter;
    ASSERT_NO_FATAL_FAILURE(loadCustomerPicker(picker, filter));
    showAsUser(picker);
    ASSERT_TRUE(waitFor([&] { return inFrontWithTheKeys(picker, *owner); }));

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        activate(*owner);
        EXPECT_TRUE(waitFor([&] { return inFrontWithTheKeys(*owner, *editor) && stackedAbove(*owner, picker); }))
            << "the task bar left the main window behind";
        clickOn(*owner);
        EXPECT_TRUE(waitFor([&] { return inFrontWithTheKeys(picker, *owner); }))
            << "a click on the main window left the picker behind or without the keys";
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &picker; }));
        // The user's next act comes after all the program asks on the click.
        EXPECT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(picker, *owner));
    }
    // Closed, the picker leaves the user's keys to the editor: where the
    // window manager gives the focus to the main window last in front
    // (icewm), the first key brings the editor back. The user types once
    // the window manager has given one of them the focus: the display's
    // focus left with the picker, and a key pressed before a busy window
    // manager has moved it reaches no window.
    picker.close();
    ASSERT_TRUE(waitFor([&] { return hasTheKeys(*owner) || hasTheKeys(*editor); }))
        << "the window manager gave the focus to neither the main window nor the editor";
    pressKeys(QStringLiteral("shift+Tab"));
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == editor.get() && hasTheKeys(*editor); }));
}

TEST_F(WindowsUnderWindowManager, AWindowThatTakesTheScreensRoomTakesAllTheRoomItsFrameLeaves)
{
    // Sized for a likely frame before the window manager framed them, they
    // grow once the frame is known: the frame fills the free area exactly.
    const WindowCase windows[] = {
        { "main window", &WindowsUnderWindowManager::mainWindow },
        { "invoice editor", &WindowsUnderWindowManager::invoiceEditor },
        { "designer", &WindowsUnderWindowManager::designer },
    };
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        showAsUser(*window);
        EXPECT_TRUE(waitFor([&] { return frameOf(*window) == availableArea(); }))
            << describe(frameOf(*window)) << " in " << describe(availableArea());
        const QMargins frame = window->windowHandle()->frameMargins();
        EXPECT_EQ(clientArea(*window).size(), availableArea().size().shrunkBy(frame));
    }
}

TEST_F(WindowsUnderWindowManager, TheCompanyWindowsBoxesOpenAsWideAsTheirText)
{
    // Opened from the main window, as "New › Our Company" opens it: first
    // while the window manager is busy, so that it frames the window late,
    // then again; each watched while the program fits it.
    WindowsOnShow::setSettlingTime(3s);
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    for (const bool busy : { true, false }) {
        SCOPED_TRACE(busy ? "window manager busy" : "window manager idle");
        Company window(db(), owner.get());
        ASSERT_TRUE(window.load());
        {
            std::optional<BusyWindowManager> held;
            if (busy)
                held.emplace();
            window.show();
            if (busy)
                QTest::qWait(1000);
        }
        showAsUser(window);
        waitUntilLeftToTheUser(window);
        EXPECT_TRUE(waitFor([&] { return window.width() >= window.sizeHint().width(); }))
            << window.width() << " < " << window.sizeHint().width();
        for (QLineEdit *box : window.findChildren<QLineEdit *>()) {
            if (box->isVisible()) {
                EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
            }
        }
    }
}

// Asks the window manager for a client size, as a tool that resizes
// windows asks it: some honour a size below the program's least (icewm).
void askForSize(QWidget &window, const QSize &size)
{
    user().askForSize(idOf(window), size).done();
}

TEST_F(WindowsUnderWindowManager, TheRegistersDepartmentListComesBackAfterASizeBelowItsLeast)
{
    // The register asked for 200 x 150, below its least: the window manager
    // gives that or the least. At a roomy size again, after a maximise and
    // after closing while small and opening again, the department list and
    // its buttons stand as at that size before, within the window.
    const QSize roomy(800, 560);
    const auto departmentsAt = [](tiz::documents::frmPOS &pos) {
        return std::make_pair(pos.lstDepartmernt->geometry(), pos.frmNavigator1->geometry());
    };
    const auto expectDepartmentsShown = [](tiz::documents::frmPOS &pos, const char *when) {
        EXPECT_GT(pos.lstDepartmernt->width(), 0) << when;
        EXPECT_GT(pos.lstDepartmernt->height(), 0) << when;
        EXPECT_GE(pos.frmNavigator1->x(), 0) << when << ": the department's buttons stand left of the window";
        EXPECT_TRUE(pos.Frame1->rect().contains(pos.frmNavigator1->geometry())) << when;
    };
    const auto resizeTo = [](QWidget &window, const QSize &size) {
        askForSize(window, size);
        // Whatever the window manager gave, once the program has it too.
        return waitFor([&] { return window.size() == size && clientArea(window).size() == size; });
    };
    const auto shrinkBelowTheLeast = [](QWidget &window, const QSize &from) {
        askForSize(window, QSize(200, 150));
        EXPECT_TRUE(waitFor([&] {
            return clientArea(window).size() != from && window.size() == clientArea(window).size();
        })) << "never made smaller: " << describe(clientArea(window));
    };
    std::unique_ptr<QWidget> window = pointOfSale();
    auto &pos = dynamic_cast<tiz::documents::frmPOS &>(*window);
    const QSize least = pos.minimumSize();
    showToTake(*window);
    ASSERT_TRUE(resizeTo(*window, roomy)) << describe(clientArea(*window));
    waitUntilLeftToTheUser(*window);
    const auto before = departmentsAt(pos);
    expectDepartmentsShown(pos, "before");

    shrinkBelowTheLeast(*window, roomy);
    ASSERT_TRUE(resizeTo(*window, roomy)) << describe(clientArea(*window));
    EXPECT_EQ(departmentsAt(pos), before) << "at the roomy size again";
    maximise(*window, true);
    ASSERT_TRUE(waitFor([&] { return maximisedToTheFreeArea(*window); })) << describe(frameOf(*window));
    expectDepartmentsShown(pos, "maximised");
    maximise(*window, false);
    ASSERT_TRUE(waitFor([&] { return !window->isMaximized(); }));
    ASSERT_TRUE(resizeTo(*window, roomy)) << describe(clientArea(*window));
    EXPECT_EQ(departmentsAt(pos), before) << "after the maximise";

    // Closed while small: the next register opens no smaller than its least.
    shrinkBelowTheLeast(*window, roomy);
    pos.reject();
    window.reset();
    window = pointOfSale();
    auto &again = dynamic_cast<tiz::documents::frmPOS &>(*window);
    showToTake(*window);
    EXPECT_GE(window->width(), least.width());
    EXPECT_GE(window->height(), least.height());
    expectDepartmentsShown(again, "opened again");
    ASSERT_TRUE(resizeTo(*window, roomy)) << describe(clientArea(*window));
    EXPECT_EQ(departmentsAt(again), before) << "opened again at the roomy size";
}

// Whether the watched window has shown since the watch began.
class ShownWatch : public QObject
{
public:
    explicit ShownWatch(QWidget &watched) { watched.installEventFilter(this); }
    bool shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_shown = true;
        return false;
    }

private:
    bool m_shown = false;
};

TEST_F(WindowsUnderWindowManager, EveryKeyOfANameTypedIntoAFileDialogArrives)
{
    // The file dialog's name box lists the files the name typed so far
    // matches, in a list of its own that takes the keys while it shows and
    // hands them to the box. Every key of a name typed there arrives, the
    // list shown or not; none of them brings a window back.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    for (const char *name : { "alpha1.pdf", "alpha2.pdf", "alpine.pdf" })
        folder.writeFile(QString::fromLatin1(name), "%PDF");

    tiz::ui::WidgetResponder realDialogs;
    tiz::ui::setResponder(&realDialogs);
    const auto scriptedAgain = qScopeGuard([this] { tiz::ui::setResponder(&responder); });
    const QString typed = QStringLiteral("alpha2x");
    QString arrived;
    bool listShown = false;
    QTimer::singleShot(0, qApp, [&] {
        QPointer<QFileDialog> dialog;
        const auto closeIt = qScopeGuard([&dialog] {
            if (dialog)
                dialog->reject();
        });
        ASSERT_TRUE(waitFor([&] {
            dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            return dialog && dialog->windowHandle();
        })) << "no file dialog";
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*dialog, *window)) << "the file dialog stands behind";
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->completer(), nullptr);
        const ShownWatch list(*box->completer()->popup());
        ASSERT_TRUE(waitFor([&] { return box->hasFocus(); }));
        box->clear();
        // A key at a time, the next once the one before has arrived, as a
        // user types who looks at what he typed.
        for (qsizetype i = 0; i < typed.size(); ++i) {
            user().type(typed.mid(i, 1)).done();
            const QString expected = typed.left(i + 1);
            EXPECT_TRUE(waitFor([&] { return box->text() == expected; }))
                << "typed \"" << expected.toStdString() << "\", the box holds \"" << box->text().toStdString() << '"';
        }
        { ProgramCaughtUp caughtUp(*dialog); }
        arrived = box->text();
        listShown = list.shown();
    });
    tiz::ui::saveFileName(QStringLiteral("Save"), QStringLiteral("PDF Files (*.pdf)"), folder.path());
    EXPECT_EQ(arrived, typed);
    EXPECT_TRUE(listShown) << "the box never listed the matching files: the test typed past its list";
}

// Types the text with xdotool, a key every `delayMs` milliseconds: the
// user's pace.
void typeAtPace(const QString &text, int delayMs)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  { QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text });
    ASSERT_TRUE(xdotool.waitForStarted()) << "xdotool: " << xdotool.errorString().toStdString();
    ASSERT_TRUE(waitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; }));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

TEST_F(WindowsUnderWindowManager, ANameTypedBeforeABusyWindowManagerGivesTheFileDialogTheKeysArrivesWhole)
{
    // On a busy machine the window manager gives the file dialog the keys
    // late: the user types the name as the dialog comes, and his keys reach
    // the editor it came over, which it holds. Every key reaches the
    // dialog's name box, in the order typed, those he goes on with as it
    // takes the keys too; none reaches the editor. A key he typed at the
    // editor before the dialog showed, which the program reads only after
    // it has shown it, was meant for the editor: it reaches no window.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    ASSERT_NE(focusFirstBox(*window), nullptr);
    const std::map<QString, QString> editorBefore = boxTexts(*window);

    tiz::ui::WidgetResponder realDialogs;
    tiz::ui::setResponder(&realDialogs);
    const auto scriptedAgain = qScopeGuard([this] { tiz::ui::setResponder(&responder); });
    const QString typedFirst = QStringLiteral("Ledger");
    const QStringList typedAsItTakesTheKeys { QStringLiteral("-"), QStringLiteral("2"), QStringLiteral("0"),
                                              QStringLiteral("x") };
    const QString whole = typedFirst + QStringLiteral("-20x");
    QString arrived;
    bool editorHadTheKeys = false;
    bool typedAsItCame = false;
    // Held back before the dialog shows: it cannot give the dialog the keys.
    auto busy = std::make_unique<BusyWindowManager>();
    ASSERT_FALSE(HasFailure());
    QTimer::singleShot(0, qApp, [&] {
        QPointer<QFileDialog> dialog;
        const auto closeIt = qScopeGuard([&] {
            busy.reset();
            if (dialog)
                dialog->reject();
        });
        ASSERT_TRUE(waitFor([&] {
            dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible() && dialog->windowHandle();
        })) << "no file dialog";
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(box, nullptr);
        box->clear();
        editorHadTheKeys = hasTheKeys(*window);
        ASSERT_NO_FATAL_FAILURE(typeAtPace(typedFirst, 150));
        { ProgramCaughtUp caughtUp(*window); }

        const TypedAsTheKeysCome restOfTheName(*dialog, typedAsItTakesTheKeys);
        busy.reset();
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*dialog, *window)) << "the file dialog stands behind";
        typedAsItCame = restOfTheName.typed();
        EXPECT_TRUE(waitFor([&] { return box->text().size() >= whole.size(); }))
            << "the box holds \"" << box->text().toStdString() << '"';
        { ProgramCaughtUp caughtUp(*dialog); }
        arrived = box->text();
    });
    user().keys(QStringLiteral("q")).doneBeforeTheProgramReads();
    tiz::ui::saveFileName(QStringLiteral("Save"), QStringLiteral("PDF Files (*.pdf)"), folder.path());
    EXPECT_TRUE(editorHadTheKeys) << "the window manager gave the dialog the keys before the user typed";
    EXPECT_TRUE(typedAsItCame) << "the display never gave the dialog the keys";
    EXPECT_EQ(arrived, whole);
    EXPECT_EQ(boxTexts(*window), editorBefore) << "a key typed for the dialog reached the editor";
    window.reset();
}

TEST_F(WindowsUnderWindowManager, AKeyHeldDownAsTheFileDialogShowsSendsNoRepeatIntoIt)
{
    // The key that led to the dialog is still held down as it shows, and
    // the display repeats it at the editor until it is let go: the key and
    // its repeats were the editor's, and none reaches the dialog. The name
    // the user then types before a busy window manager gives the dialog the
    // keys arrives whole.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    QLineEdit *editorBox = focusFirstBox(*window);
    ASSERT_NE(editorBox, nullptr);
    editorBox->deselect();

    tiz::ui::WidgetResponder realDialogs;
    tiz::ui::setResponder(&realDialogs);
    const auto scriptedAgain = qScopeGuard([this] { tiz::ui::setResponder(&responder); });
    const xcb_keycode_t held = keycodeOf(symbolNamed(QStringLiteral("x")));
    ASSERT_NE(held, 0);
    const QString typed = QStringLiteral("ledger");
    QString arrived;
    bool repeated = false;
    auto busy = std::make_unique<BusyWindowManager>();
    ASSERT_FALSE(HasFailure());
    user().down(held).done();
    { ProgramCaughtUp caughtUp(*window); }
    QTimer::singleShot(0, qApp, [&] {
        QPointer<QFileDialog> dialog;
        const auto closeIt = qScopeGuard([&] {
            user().up(held).done();
            busy.reset();
            if (dialog)
                dialog->reject();
        });
        ASSERT_TRUE(waitFor([&] {
            dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible() && dialog->windowHandle();
        })) << "no file dialog";
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(box, nullptr);
        box->clear();
        {
            const KeysReachingTheProgram keys;
            repeated = waitFor([&] { return keys.pressesOf(held) > 3; });
        }
        user().up(held).done();
        ASSERT_NO_FATAL_FAILURE(typeAtPace(typed, 150));
        busy.reset();
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*dialog, *window)) << "the file dialog stands behind";
        EXPECT_TRUE(waitFor([&] { return box->text().endsWith(typed); }))
            << "the box holds \"" << box->text().toStdString() << '"';
        { ProgramCaughtUp caughtUp(*dialog); }
        arrived = box->text();
    });
    tiz::ui::saveFileName(QStringLiteral("Save"), QStringLiteral("PDF Files (*.pdf)"), folder.path());
    EXPECT_TRUE(repeated) << "the display never repeated the key held down";
    EXPECT_EQ(arrived, typed);
    window.reset();
}

// What the user types after his pause: a second word, or a key he holds
// down until the dialog has the keys, and lets go then.
enum class AfterThePause { AWord, AKeyHeldDown };

// Where the window manager, held back as a busy one is, gives the file
// dialog the keys: after the user typed a word at it, paused and typed on,
// or before his pause. What the dialog's name box then holds.
struct PauseBeforeTheFocusCase
{
    const char *name;
    bool keysGivenBeforeThePause;
    AfterThePause typedOn;
    const char *inTheBox;
};

// Holds "x" down until the display has repeated it, gives the dialog the
// keys meanwhile, and lets it go once the display has repeated it since.
void holdAKeyAsTheKeysCome(QWidget &dialog, const std::function<void()> &giveTheKeys)
{
    const xcb_keycode_t key = keycodeOf(symbolNamed(QStringLiteral("x")));
    ASSERT_NE(key, 0) << "no key makes x";
    KeysReachingTheProgram typed;
    user().down(key).done();
    const auto letGo = qScopeGuard([key] { user().up(key).done(); });
    ASSERT_TRUE(waitFor([&] { return typed.pressesOf(key) > 3; })) << "the display never repeated the key held down";
    giveTheKeys();
    const int repeatedBefore = typed.pressesOf(key);
    ASSERT_TRUE(waitFor([&] { return typed.pressesOf(key) > repeatedBefore + 3; }))
        << "the display never repeated the key at the dialog";
    ASSERT_TRUE(hasTheKeys(dialog)) << "the dialog lost the keys";
}

// The failures the running test has reported so far: a case of a table
// judges its own, whatever the cases before it found.
int failuresSoFar()
{
    const ::testing::TestResult *result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failures += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failures;
}

const PauseBeforeTheFocusCase kPausesBeforeTheFocus[] = {
    // The first word was kept for the dialog until the pause, and dropped
    // then; the second went to the editor the dialog holds, a window he saw
    // was held, and reached nothing.
    { "the dialog takes the keys after the pause and the second word", false, AfterThePause::AWord, "" },
    // The first word was dropped at the pause; the key pressed after it was
    // one on the held editor, and so are its repeats, those the display
    // sends the dialog once it has the keys too.
    { "the dialog takes the keys while a key pressed after the pause is held down", false,
      AfterThePause::AKeyHeldDown, "" },
    // The first word reached the dialog as it took the keys; the second,
    // typed at the dialog with the keys, reached it too.
    { "the dialog takes the keys before the pause", true, AfterThePause::AWord, "LedgerSmith" },
};

TEST_F(WindowsUnderWindowManager, KeysKeptForAFileDialogWithoutTheKeysEndAtTheUsersPause)
{
    // As the program ships. A window manager that never gives the file
    // dialog the keys (stopped here) leaves them with the editor it came
    // over, which it holds: the word the user types is kept for the dialog
    // until he pauses, as he does when he sees his keys reach nothing.
    // Then it is dropped, and a word he types after the pause reaches no
    // window, the dialog neither once it has the keys; what he types once
    // he has paused to look at it there reaches it.
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    ASSERT_NE(focusFirstBox(*window), nullptr);
    const std::map<QString, QString> editorBefore = boxTexts(*window);

    tiz::ui::WidgetResponder realDialogs;
    tiz::ui::setResponder(&realDialogs);
    const auto scriptedAgain = qScopeGuard([this] { tiz::ui::setResponder(&responder); });
    for (const PauseBeforeTheFocusCase &c : kPausesBeforeTheFocus) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*window, *owner));
        QString held;
        QString heldOnceSeen;
        bool editorHadTheKeys = false;
        // Held back before the dialog shows: it cannot give the dialog the
        // keys.
        const int failuresBefore = failuresSoFar();
        auto busy = std::make_unique<BusyWindowManager>();
        ASSERT_EQ(failuresSoFar(), failuresBefore) << "the window manager was not held back";
        const auto giveTheKeys = [&](QWidget &dialog) {
            { ProgramCaughtUp caughtUp(*window); }
            busy.reset();
            ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(dialog, *window)) << "the file dialog stands behind";
        };
        QTimer::singleShot(0, qApp, [&] {
            QPointer<QFileDialog> dialog;
            const auto closeIt = qScopeGuard([&] {
                busy.reset();
                if (dialog)
                    dialog->reject();
            });
            ASSERT_TRUE(waitFor([&] {
                dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                return dialog && dialog->isVisible() && dialog->windowHandle();
            })) << "no file dialog";
            auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(box, nullptr);
            box->clear();
            editorHadTheKeys = hasTheKeys(*window);

            KeysReachingTheProgram firstWord;
            user().type(QStringLiteral("Ledger")).done();
            { ProgramCaughtUp caughtUp(*window); }
            ASSERT_FALSE(firstWord.keys().empty()) << "the word never reached the program";
            const std::uint32_t lastKey = firstWord.keys().back().time;
            if (c.keysGivenBeforeThePause) {
                ASSERT_NO_FATAL_FAILURE(giveTheKeys(*dialog));
            }
            // The user pauses, by the display's clock.
            ASSERT_TRUE(waitFor([&] { return displayTimeReached(lastKey + pauseToLookMs()); }))
                << "the display's clock stands still";
            if (c.typedOn == AfterThePause::AWord) {
                user().type(QStringLiteral("Smith")).done();
                if (!c.keysGivenBeforeThePause) {
                    ASSERT_NO_FATAL_FAILURE(giveTheKeys(*dialog));
                }
            } else {
                ASSERT_NO_FATAL_FAILURE(holdAKeyAsTheKeysCome(*dialog, [&] { giveTheKeys(*dialog); }));
            }
            { ProgramCaughtUp caughtUp(*dialog); }
            held = box->text();

            ASSERT_NO_FATAL_FAILURE(typeOnceSeen(*dialog, QStringLiteral("x")));
            EXPECT_TRUE(waitFor([&] { return box->text() == held + QLatin1Char('x'); }))
                << "the key once the user paused made \"" << box->text().toStdString() << "\" of \""
                << held.toStdString() << '"';
            heldOnceSeen = box->text();
        });
        tiz::ui::saveFileName(QStringLiteral("Save"), QStringLiteral("PDF Files (*.pdf)"), folder.path());
        EXPECT_TRUE(editorHadTheKeys) << "the window manager gave the dialog the keys before the user typed";
        EXPECT_EQ(held, QString::fromLatin1(c.inTheBox));
        EXPECT_EQ(heldOnceSeen, QString::fromLatin1(c.inTheBox) + QLatin1Char('x'));
        EXPECT_EQ(boxTexts(*window), editorBefore) << "a key typed for the dialog reached the editor";
    }
    window.reset();
}

// The display's screen split into two monitors side by side, as a user's
// two screens are: the display's own output shows the left half, and the
// right half is a monitor of no output. The program learns of them as it
// learns of a screen plugged in; the test waits until it has.
class TwoScreens
{
public:
    TwoScreens() : m_connection(xcb_connect(nullptr, nullptr), &xcb_disconnect) { split(); }
    TwoScreens(const TwoScreens &) = delete;
    TwoScreens &operator=(const TwoScreens &) = delete;

    QRect left() const { return m_left; }
    QRect right() const { return m_right; }
    // The program's screen of exactly that place.
    static QScreen *screenAt(const QRect &place)
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->geometry() == place)
                return screen;
        }
        return nullptr;
    }

private:
    void split()
    {
        ASSERT_EQ(xcb_connection_has_error(m_connection.get()), 0) << "no connection to the display";
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection.get(), &m_randr);
        ASSERT_TRUE(extension && extension->present) << "the display has no RandR";
        const QRect whole(0, 0, screenOfTheDisplay().width(), screenOfTheDisplay().height());
        m_left = QRect(0, 0, whole.width() / 2, whole.height());
        m_right = QRect(m_left.right() + 1, 0, whole.width() - m_left.width(), whole.height());
        askForVersion();
        const std::uint32_t output = firstOutput();
        ASSERT_NE(output, 0u) << "the display has no output";
        setMonitor("TIZ-LEFT", m_left, output);
        setMonitor("TIZ-RIGHT", m_right, 0);
        EXPECT_TRUE(waitFor([this] {
            const QList<QScreen *> screens = QGuiApplication::screens();
            return screens.size() == 2 && screenAt(m_left) && screenAt(m_right);
        })) << "the program never saw two screens";
    }

    static QSize screenOfTheDisplay()
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(display())).data;
        return QSize(screen->width_in_pixels, screen->height_in_pixels);
    }

    // Sends a request of the extension; `reply` when one is awaited.
    void *request(std::uint8_t minor, void *body, std::size_t size, bool reply)
    {
        const xcb_protocol_request_t protocol { 2, &m_randr, minor, std::uint8_t(reply ? 1 : 0) };
        struct iovec parts[4] {};
        parts[2].iov_base = body;
        parts[2].iov_len = size;
        const unsigned int sequence = xcb_send_request(m_connection.get(), XCB_REQUEST_CHECKED, parts + 2, &protocol);
        xcb_generic_error_t *error = nullptr;
        if (reply) {
            void *answer = xcb_wait_for_reply(m_connection.get(), sequence, &error);
            EXPECT_EQ(error, nullptr) << "RandR refused request " << int(minor);
            std::free(error);
            return answer;
        }
        error = xcb_request_check(m_connection.get(), xcb_void_cookie_t { sequence });
        EXPECT_EQ(error, nullptr) << "RandR refused request " << int(minor) << ": " << (error ? error->error_code : 0);
        std::free(error);
        return nullptr;
    }

    // Monitors came with version 1.5; a client says which it speaks.
    void askForVersion()
    {
        struct
        {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t majorVersion, minorVersion;
        } body { 0, 0, 0, 1, 5 };
        constexpr std::uint8_t kQueryVersion = 0;
        std::free(request(kQueryVersion, &body, sizeof body, true));
    }

    std::uint32_t firstOutput()
    {
        struct
        {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t window;
        } body { 0, 0, 0, rootWindow() };
        constexpr std::uint8_t kGetScreenResourcesCurrent = 25;
        const XReply<std::uint8_t> answer(
            static_cast<std::uint8_t *>(request(kGetScreenResourcesCurrent, &body, sizeof body, true)), &std::free);
        if (!answer)
            return 0;
        // The reply's counts stand after its times; its lists after 32 bytes.
        std::uint16_t crtcs = 0;
        std::uint16_t outputs = 0;
        std::memcpy(&crtcs, answer.get() + 16, 2);
        std::memcpy(&outputs, answer.get() + 18, 2);
        std::uint32_t output = 0;
        if (outputs > 0)
            std::memcpy(&output, answer.get() + 32 + 4 * crtcs, 4);
        return output;
    }

    // A monitor that names the output takes the place of the one the
    // display made for it.
    void setMonitor(const char *name, const QRect &place, std::uint32_t output)
    {
        struct __attribute__((packed))
        {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t window, name;
            std::uint8_t primary, automatic;
            std::uint16_t outputs;
            std::int16_t x, y;
            std::uint16_t width, height;
            std::uint32_t widthMm, heightMm;
            std::uint32_t output;
        } body {};
        body.window = rootWindow();
        body.name = atom(name);
        body.primary = output != 0;
        body.outputs = output != 0 ? 1 : 0;
        body.x = std::int16_t(place.x());
        body.y = std::int16_t(place.y());
        body.width = std::uint16_t(place.width());
        body.height = std::uint16_t(place.height());
        // At 96 dots an inch.
        body.widthMm = std::uint32_t(place.width() * 254 / 960);
        body.heightMm = std::uint32_t(place.height() * 254 / 960);
        body.output = output;
        constexpr std::uint8_t kSetMonitor = 43;
        request(kSetMonitor, &body, output != 0 ? sizeof body : sizeof body - 4, false);
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_extension_t m_randr { "RANDR", 0 };
    QRect m_left;
    QRect m_right;
};

TEST_F(WindowsUnderWindowManager, OnTwoScreensAWordTypedAtTheHeldWindowReachesNoEditorOutOfTheUsersSight)
{
    // The user types at the held main window on one screen; the editor
    // that holds it, brought back with the keys, stands on the other
    // screen, where he does not look. Whatever he types there, after any
    // pause, reaches nothing until he turns to that screen; once he has,
    // and paused to look, his keys arrive.
    if (!qEnvironmentVariableIsSet("TIZ_TEST_TWO_SCREENS"))
        GTEST_SKIP() << "runs on a display of two screens";
    const TwoScreens screens;
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    std::unique_ptr<QWidget> window = customerEditor();
    ASSERT_NO_FATAL_FAILURE(runInFrontOf(*owner, *window));
    // The user drags the editor to the right screen and leaves the main
    // window on the left one.
    ASSERT_TRUE(waitFor([&] {
        return clientOnTheDisplay(*window) == clientArea(*window)
            && frameOnTheDisplay(*window).contains(frameOf(*window));
    })) << "the editor stands at " << describe(clientOnTheDisplay(*window)) << ", the program has it at "
        << describe(clientArea(*window));
    drag(*window, onTitleBar(*window), QPoint(screens.right().left() - clientOnTheDisplay(*window).left() + 40, 0));
    waitUntilLeftToTheUser(*window);
    ASSERT_TRUE(waitFor([&] {
        return owner->windowHandle()->screen() == TwoScreens::screenAt(screens.left())
            && window->windowHandle()->screen() == TwoScreens::screenAt(screens.right())
            && screens.left().contains(clientOnTheDisplay(*owner).topLeft())
            && screens.right().contains(clientOnTheDisplay(*window).topLeft());
    })) << "main window at " << describe(clientOnTheDisplay(*owner)) << ", editor at "
        << describe(clientOnTheDisplay(*window));
    QLineEdit *box = focusFirstBox(*window);
    ASSERT_NE(box, nullptr) << "no box to type in";
    const QString text = box->text();

    const QRect ownerOnTheDisplay = clientOnTheDisplay(*owner);
    user().moveTo(ownerOnTheDisplay.topLeft() + QPoint(ownerOnTheDisplay.width() / 2, ownerOnTheDisplay.height() / 2))
        .done();
    activate(*owner);
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*owner, *window)) << "the main window stays behind";
    user().keys(QStringLiteral("z")).done();
    ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*window, *owner))
        << "a key on the held main window left the editor behind";
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window.get() && box->hasFocus(); }));

    // A pause three times the one to look at a window, still at the main
    // window's screen, and a word.
    const std::optional<std::uint32_t> stray = tiz::core::DisplayClock::now();
    ASSERT_TRUE(stray.has_value());
    const auto paused = *stray + 3 * std::uint32_t(tiz::core::HeldTypingRun::kPauseToLook.count());
    ASSERT_TRUE(waitFor([paused] { return displayTimeReached(paused); })) << "the display's clock stands still";
    user().type(QStringLiteral("word")).done();
    { ProgramCaughtUp caughtUp(*window); }
    EXPECT_EQ(box->text(), text) << "a word typed at the main window reached the editor on the other screen; the "
                                 << "main window at " << describe(clientOnTheDisplay(*owner)) << ", the editor at "
                                 << describe(clientOnTheDisplay(*window)) << ", the pointer at "
                                 << describe(QRect(QCursor::pos(), QSize(1, 1)));

    // He turns to the editor's screen, and pauses to look at it.
    const QRect windowOnTheDisplay = clientOnTheDisplay(*window);
    user().moveTo(windowOnTheDisplay.topLeft() + QPoint(windowOnTheDisplay.width() / 2, windowOnTheDisplay.height() / 2))
        .done();
    typeOnceSeen(*window, QStringLiteral("x"));
    EXPECT_TRUE(waitFor([&] { return box->text() == text + QLatin1Char('x'); }))
        << "the key after his turn made \"" << box->text().toStdString() << "\" of \"" << text.toStdString() << '"';
    window.reset();
}

// The previews a list leaves open while it goes on (its marked documents,
// a vendor's statement), opened by the very calls the lists make.
struct LeftOpenPreviewCase
{
    const char *name;
    std::function<void(WindowsUnderWindowManager &, QWidget &owner)> open;
};

const LeftOpenPreviewCase kLeftOpenPreviews[] = {
    { "marked invoices",
      [](WindowsUnderWindowManager &t, QWidget &owner) {
          const std::int64_t invoice = t.insert(
              QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Total) VALUES ('M-1', 0, 5)"), {},
              QStringLiteral("Invoice"), QStringLiteral("InvKey"));
          const std::int64_t shape = t.insert(
              QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint) VALUES ('Invoice', "
                             "'Marked', ?)"),
              { tiz::Value(tiz::templates::BuiltInTemplates::printText(QStringLiteral("Invoice"))) },
              QStringLiteral("Template"), QStringLiteral("PKey"));
          tiz::preview::PrintRequest request;
          request.kind = QStringLiteral("Invoice");
          request.templateKey = std::int32_t(shape);
          request.records << tiz::preview::PrintRequest::Record { std::int32_t(invoice), QStringLiteral("M-1") };
          tiz::preview::openTemplatePreview(request, tiz::preview::PreviewShow::LeftOpen, &owner);
      } },
    { "vendor statement",
      [](WindowsUnderWindowManager &t, QWidget &owner) {
          const std::int64_t vendor = t.insert(
              QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) VALUES ('V-S', 'Vale', 'Vale Ltd')"),
              {}, QStringLiteral("Vendor"), QStringLiteral("VendorKey"));
          tiz::preview::PrintRequest request;
          request.kind = QStringLiteral("Vendor");
          request.records << tiz::preview::PrintRequest::Record { std::int32_t(vendor), QStringLiteral("Vale") };
          request.dateFrom = QStringLiteral("01/01/26");
          request.dateTo = QStringLiteral("12/31/26");
          tiz::preview::openStatementPreview(request, &owner);
      } },
};

TEST_F(WindowsUnderWindowManager, APreviewAListLeavesOpenHoldsTheMainWindow)
{
    // Like every preview, one the list leaves open holds the main window's
    // input: picked in the task bar, the main window comes in front, and a
    // click on its buttons presses none of them but brings the preview back.
    const tiz::test::ProgramConnection program(database);
    tiz::layouts::installStatementPreview();
    const auto uninstall = qScopeGuard([] { tiz::preview::setStatementPreviewOpener({}); });
    std::unique_ptr<QWidget> owner = mainWindow();
    showAsUser(*owner);
    // A button of the main window the user sees and could press.
    QAbstractButton *button = nullptr;
    for (QAbstractButton *each : owner->findChildren<QAbstractButton *>()) {
        if (!button && each->isVisible() && each->isEnabled() && each->width() > 8 && each->height() > 8)
            button = each;
    }
    ASSERT_NE(button, nullptr) << "the main window shows no button";
    for (const LeftOpenPreviewCase &c : kLeftOpenPreviews) {
        SCOPED_TRACE(c.name);
        c.open(*this, *owner);
        QPointer<QWidget> preview = QApplication::activeModalWidget();
        ASSERT_FALSE(preview.isNull()) << "the preview holds nothing: " << responder.lastPrompt().toStdString();
        ASSERT_NE(preview.data(), owner.get());
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*preview, *owner)) << "the preview opened behind";

        activate(*owner);
        ASSERT_TRUE(waitFor([&] { return inFrontWithTheKeys(*owner, *preview); })) << "the main window stays behind";
        ASSERT_NO_FATAL_FAILURE(waitUntilInFrontWithTheKeys(*owner, *preview));
        QSignalSpy pressed(button, &QAbstractButton::pressed);
        const QPoint at = clientArea(*owner).topLeft() + button->mapTo(owner.get(), button->rect().center());
        user().moveTo(at).click(1).done();
        EXPECT_TRUE(waitFor([&] { return inFrontWithTheKeys(*preview, *owner); }))
            << "a click on the main window left the preview behind";
        { ProgramCaughtUp caughtUp(*owner); }
        EXPECT_EQ(pressed.count(), 0) << "the click pressed the main window's " << button->objectName().toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), preview.data());

        preview->close();
        ASSERT_TRUE(waitFor([&] { return preview.isNull(); })) << "the preview left open outlived its closing";
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == owner.get(); }));
    }
}

}  // namespace
}  // namespace windowsunderwindowmanager
