// The wait for the QuickBooks Web Connector can be cancelled in its notice,
// by its button or by Escape: the window that waited then neither opens nor
// says anything, then or when the wait would have timed out.
#include "core/windows/dialogs/frmwait2.h"
#include "exchange/frmexport.h"
#include "exchange/frmimportqb.h"
#include "webconnectorrun.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

using namespace tiz;

namespace {

class WaitNotice : public test::WebConnectorRun
{
protected:
    void SetUp() override
    {
        WebConnectorRun::SetUp();
        if (HasFatalFailure())
            return;
        settings.timeoutSeconds = 3;
        // No Web Connector ever logs in: the wait runs until it is cancelled or times out.
        qb::setRequestProcessorFactory(
            [this] { return std::make_unique<qb::webconnector::WebConnectorProcessor>(settings); });
    }

    // Cancels the wait as soon as its notice shows, as the user would.
    void cancelOnceShown(bool escape)
    {
        m_poll = std::make_unique<QTimer>();
        QObject::connect(m_poll.get(), &QTimer::timeout, [this, escape] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *notice = qobject_cast<frmWait2 *>(widget);
                if (!notice || !notice->isVisible())
                    continue;
                m_poll->stop();
                if (escape) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(notice, &press);
                } else {
                    notice->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
                }
                return;
            }
        });
        m_poll->start(20);
    }

    // Runs events for longer than the wait's time-out.
    void outwaitTheTimeOut()
    {
        QEventLoop loop;
        QTimer::singleShot((settings.timeoutSeconds + 1) * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::unique_ptr<QTimer> m_poll;
};

} // namespace

TEST_F(WaitNotice, TheExportWindowsWaitCancelledOpensNothingAndSaysNothingLater)
{
    for (const bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        frmExport window(connection());
        window.pbRegim = QStringLiteral("Customer");
        cancelOnceShown(escape);
        window.load();
        EXPECT_TRUE(window.cancelled());
        EXPECT_FALSE(window.findChild<QPushButton *>(QStringLiteral("cmdExport"))->isEnabled());
        outwaitTheTimeOut();
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'\n').toStdString();
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(WaitNotice, TheImportWindowsWaitCancelledOpensNothingAndSaysNothingLater)
{
    frmImportQB window(connection());
    window.pbRegim = QStringLiteral("Customer");
    cancelOnceShown(true);
    window.load();
    EXPECT_TRUE(window.cancelled());
    outwaitTheTimeOut();
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'\n').toStdString();
}
