// Windows as users see them: on an X server of this run's own, 1280x720,
// under the openbox window manager, which frames and places them and moves
// and resizes them when the user takes them by the title bar or a border
// (TIZ_TEST_WINDOW_MANAGER). The pointer is a real one (xdotool), and acts
// as soon as a window is on the screen, while it is still settling: the
// user's move, resize or maximise holds, and a window that takes the
// screen's room takes all the room its real frame leaves.
#include "admin/company.h"
#include "core/windows/windowsonshow.h"
#include "documents/frame/documenteditor.h"
#include "layouts/preview/frmpreview.h"
#include "masterdata/custdet.h"
#include "shell/frmmain.h"
#include "support/companydatabasetest.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/designer/frmnewproperties.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <signal.h>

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

std::string describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The pointer, moved and pressed by xdotool as a user moves and presses it;
// the program serves its events meanwhile.
void pointer(const QStringList &actions)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), actions);
    ASSERT_TRUE(xdotool.waitForStarted()) << "xdotool: " << xdotool.errorString().toStdString();
    ASSERT_TRUE(waitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; }));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

QString number(int n)
{
    return QString::number(n);
}

// Presses the left button at `from` and moves the pointer by `by` in a few
// steps, as a hand does, then lets go.
void drag(const QPoint &from, const QPoint &by)
{
    constexpr int steps = 5;
    QStringList actions { QStringLiteral("mousemove"), number(from.x()), number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1") };
    for (int step = 1; step <= steps; ++step)
        actions << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                << number(from.x() + by.x() * step / steps) << number(from.y() + by.y() * step / steps);
    actions << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup") << QStringLiteral("1");
    pointer(actions);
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

// Holds the window manager back while it lives, as a busy machine does: the
// program's requests wait for it, and it answers them late.
class BusyWindowManager
{
public:
    BusyWindowManager() : m_pid(qEnvironmentVariableIntValue("TIZ_WINDOW_MANAGER_PID"))
    {
        EXPECT_GT(m_pid, 0) << "the window manager's process is not known";
        if (m_pid > 0)
            kill(m_pid, SIGSTOP);
    }
    ~BusyWindowManager()
    {
        if (m_pid > 0)
            kill(m_pid, SIGCONT);
    }
    BusyWindowManager(const BusyWindowManager &) = delete;
    BusyWindowManager &operator=(const BusyWindowManager &) = delete;

private:
    pid_t m_pid;
};

// Waits until the program no longer fits the window, then serves what
// events are left.
void waitUntilSettled(QWidget &window)
{
    EXPECT_TRUE(waitFor([&window] { return !WindowsOnShow::isSettling(window); }));
    QTest::qWait(200);
}

class WindowsUnderWindowManager : public tiz::test::CompanyDatabaseTest
{
public:
    using CompanyDatabaseTest::db;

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
        EXPECT_TRUE(db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Total) VALUES ('P-1', 0, 5)")));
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
    // Dragged right and down as soon as it shows, each reaches past the
    // screen's edge, where a fit would pull it back.
    const WindowCase windows[] = {
        { "designer", &WindowsUnderWindowManager::designer },
        { "preview", &WindowsUnderWindowManager::preview },
        { "customer editor", &WindowsUnderWindowManager::customerEditor },
    };
    const QPoint by(150, 100);
    for (const WindowCase &c : windows) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window = c.make(*this);
        showAsUser(*window);
        ASSERT_TRUE(WindowsOnShow::isSettling(*window));
        const QRect before = clientArea(*window);
        drag(onTitleBar(*window), by);
        waitUntilSettled(*window);
        EXPECT_EQ(clientArea(*window).topLeft(), before.topLeft() + by)
            << describe(before) << " dragged, now " << describe(clientArea(*window));
    }
}

TEST_F(WindowsUnderWindowManager, AWindowResizedByItsBorderKeepsTheSizeTheUserGaveIt)
{
    // The designer, made narrower by its bottom right corner as soon as it
    // shows, and shorter than the least height the program's own fit gives
    // a window: that least is the program's rule, not the user's.
    std::unique_ptr<QWidget> window = designer();
    showAsUser(*window);
    ASSERT_TRUE(WindowsOnShow::isSettling(*window));
    const QRect before = clientArea(*window);
    const QSize wanted(before.width() - 120, 280);
    ASSERT_LT(window->minimumSizeHint().height(), wanted.height());
    const QMargins frame = window->windowHandle()->frameMargins();
    const QPoint corner = before.bottomRight() + QPoint(frame.right(), frame.bottom());
    drag(corner, QPoint(wanted.width() - before.width(), wanted.height() - before.height()));
    waitUntilSettled(*window);
    EXPECT_EQ(clientArea(*window), QRect(before.topLeft(), wanted))
        << describe(before) << " resized, now " << describe(clientArea(*window));
}

TEST_F(WindowsUnderWindowManager, AWindowMaximisedAsItShowsStaysMaximised)
{
    std::unique_ptr<QWidget> window = customerEditor();
    showAsUser(*window);
    ASSERT_TRUE(WindowsOnShow::isSettling(*window));
    const QPoint title = onTitleBar(*window);
    pointer({ QStringLiteral("mousemove"), number(title.x()), number(title.y()), QStringLiteral("click"),
              QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
              QStringLiteral("1") });
    ASSERT_TRUE(waitFor([&] { return window->isMaximized(); }));
    waitUntilSettled(*window);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(frameOf(*window), availableArea()) << describe(frameOf(*window));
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
        waitUntilSettled(window);
        EXPECT_GE(window.width(), window.sizeHint().width());
        for (QLineEdit *box : window.findChildren<QLineEdit *>()) {
            if (box->isVisible()) {
                EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace windowsunderwindowmanager
