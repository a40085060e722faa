#include "core/windows/held/holdingwindowflash.h"

#include "core/windows/held/x11display.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace tiz::core {
namespace {

// Three blinks, each off and on again, quick enough to catch the eye.
constexpr int kSteps = 6;
constexpr int kStepMs = 150;
constexpr char kFlashing[] = "tizHoldingWindowFlashing";

}  // namespace

HoldingWindowFlash::HoldingWindowFlash(QWidget &window) : QObject(&window), m_window(&window) {}

void HoldingWindowFlash::flash(QWidget &window)
{
    if (!X11Display::connection() || !window.windowHandle() || window.property(kFlashing).toBool())
        return;
    window.setProperty(kFlashing, true);
    auto *flash = new HoldingWindowFlash(window);
    flash->step();
}

void HoldingWindowFlash::step()
{
    if (!m_window)
        return;
    if (m_steps == kSteps) {
        m_window->setProperty(kFlashing, false);
        deleteLater();
        return;
    }
    if (m_steps % 2 == 0)
        blank();
    else
        restore();
    ++m_steps;
    QTimer::singleShot(kStepMs, this, [this] { step(); });
}

// The title a window manager shows: the standard name and the older one.
void HoldingWindowFlash::blank() const
{
    xcb_connection_t *connection = X11Display::connection();
    const xcb_window_t id = xcb_window_t(m_window->windowHandle()->winId());
    const xcb_atom_t utf8 = X11Display::atom(connection, "UTF8_STRING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, X11Display::atom(connection, "_NET_WM_NAME"), utf8, 8,
                        0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
}

// Qt writes the window's title again, as it stands now.
void HoldingWindowFlash::restore() const
{
    QWindow *handle = m_window->windowHandle();
    handle->setTitle(handle->title());
}

}  // namespace tiz::core
