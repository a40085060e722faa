/*
 * Adapts the main window to the database commands' host interface, mostly by forwarding each call
 * to frmMain or one of its widgets. It also builds a "Create Database" progress display on the
 * central widget. That display is a label over the boxed trough Frm2, which holds the light-blue
 * bar Frm1. It starts hidden and is sized in twips.
 */
#include "shell/database/maindatabasehost.h"

#include "controls/statusline.h"
#include "shell/frmmain.h"
#include "shell/navigationlist.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace tiz::shell {

namespace {
// Twips to pixels at 96 dots per inch.
int pixels(int twips)
{
    // Truncates, so the trough's 7000 twips give 466 pixels and the bar's resting 50 twips give 3.
    return twips / 15;
}
} // namespace

MainDatabaseHost::MainDatabaseHost(frmMain &window)
    : m_window(window)
{
    QWidget *parent = window.centralWidget();
    lblCreate = new QLabel(QStringLiteral("Create Database"), parent);
    lblCreate->setObjectName(QStringLiteral("lblCreate"));
    lblCreate->move(40, 40);
    lblCreate->adjustSize();
    Frm2 = new QFrame(parent);
    Frm2->setObjectName(QStringLiteral("Frm2"));
    Frm2->setFrameShape(QFrame::Box);
    Frm2->setGeometry(40, 40 + lblCreate->height() + 4, pixels(7000), 20);
    Frm1 = new QFrame(Frm2);
    Frm1->setObjectName(QStringLiteral("Frm1"));
    Frm1->setAutoFillBackground(true);
    QPalette blue = Frm1->palette();
    blue.setColor(QPalette::Window, QColor(173, 216, 230));
    Frm1->setPalette(blue);
    Frm1->setGeometry(0, 0, pixels(50), 20);
    hideProgress();
}

void MainDatabaseHost::dockMainForm()
{
    m_window.cmdMainForm_Click();
}

void MainDatabaseHost::resetTab()
{
    m_window.PrevTabNumber = 0;
}

void MainDatabaseHost::redockSelected()
{
    m_window.PrevTabNumber = 0;
    m_window.List1_Click(0);
}

void MainDatabaseHost::releaseDockedForm()
{
    m_window.releaseDockedForm();
}

void MainDatabaseHost::redockReleased()
{
    m_window.redockReleased();
}

void MainDatabaseHost::selectFirstEntry()
{
    m_window.List1->show();
    // Row 1 is selected only when the list has more than one entry. Row 0 is never selected here.
    if (m_window.List1->count() > 1)
        m_window.List1->selectRow(1);
}

void MainDatabaseHost::loadConnectionSettings(const QString &kind)
{
    m_window.LoadConnectionSettings(kind);
}

void MainDatabaseHost::setStatusText(const QString &text)
{
    m_window.StatusBar1->setStext(text);
}

void MainDatabaseHost::showProgress(int twips)
{
    // The bar's width follows the twips given, and its height stays the 20 pixels it was built
    // with.
    Frm1->resize(pixels(twips), Frm1->height());
    lblCreate->show();
    lblCreate->raise();
    Frm2->show();
    Frm2->raise();
}

void MainDatabaseHost::hideProgress()
{
    lblCreate->hide();
    Frm1->resize(pixels(50), Frm1->height());
    Frm2->hide();
}

void MainDatabaseHost::setMainPanelVisible(bool visible)
{
    m_window.Picture2->setVisible(visible);
}

void MainDatabaseHost::yield()
{
    // User input events are held back, so the window can repaint during a long command without the
    // user acting on it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace tiz::shell
