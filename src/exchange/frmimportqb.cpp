#include "exchange/frmimportqb.h"
#include "controls/calendar.h"
#include "core/windows/dialogs/frmwait2.h"

#include "exchange/modquickbooks.h"
#include "exchange/qbdate.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "exchange/webconnector/defaultprocessor.h"
#include "exchange/webconnector/processorrunscope.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

frmImportQB::frmImportQB(tiz::db::Connection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    m_services = defaultServices();
    setObjectName(QStringLiteral("frmImportQB"));
    setWindowTitle(QStringLiteral("Import from QuickBooks"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("frmImportQB { background-color: #FFE0C0; }"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("background-color: white;"));

    frameDate = new QWidget(this);
    frameDate->setObjectName(QStringLiteral("frameDate"));
    auto *dates = new QGridLayout(frameDate);
    const char *optionTexts[] = { "All transactions", "From date" };
    for (int index = 0; index < 2; ++index) {
        Option1[index] = new QRadioButton(QLatin1String(optionTexts[index]), frameDate);
        Option1[index]->setObjectName(QStringLiteral("Option1"));
        Option1[index]->setProperty("index", index);
        connect(Option1[index], &QRadioButton::clicked, this, [this, index] { Option1_Click(index); });
        dates->addWidget(Option1[index], index, 0);
    }
    txtDateFrom = new QLineEdit(frameDate);
    txtDateFrom->setObjectName(QStringLiteral("txtDateFrom"));
    txtDateFrom->setAccessibleName(QStringLiteral("From date"));
    Command1 = new QPushButton(QStringLiteral("..."), frameDate);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAccessibleName(QStringLiteral("Pick the first date"));
    Label5 = new QLabel(QStringLiteral("to:"), frameDate);
    Label5->setObjectName(QStringLiteral("Label5"));
    txtDateTo = new QLineEdit(frameDate);
    txtDateTo->setObjectName(QStringLiteral("txtDateTo"));
    txtDateTo->setAccessibleName(QStringLiteral("To date"));
    Label5->setBuddy(txtDateTo);
    Command2 = new QPushButton(QStringLiteral("..."), frameDate);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAccessibleName(QStringLiteral("Pick the last date"));
    dates->addWidget(txtDateFrom, 1, 1);
    dates->addWidget(Command1, 1, 2);
    dates->addWidget(Label5, 1, 3);
    dates->addWidget(txtDateTo, 1, 4);
    dates->addWidget(Command2, 1, 5);
    connect(Command1, &QPushButton::clicked, this, &frmImportQB::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmImportQB::Command2_Click);
    frameDate->hide();

    PrBar = new QProgressBar(this);
    PrBar->setObjectName(QStringLiteral("PrBar"));
    PrBar->setTextVisible(false);
    PrBar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #FF8080; }"));
    PrBar->hide();
    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();

    OKButton = new QPushButton(QStringLiteral("&Import"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    cmdStop = new QPushButton(QStringLiteral("&Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->hide();
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OKButton, &QPushButton::clicked, this, &frmImportQB::OKButton_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmImportQB::cmdStop_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmImportQB::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(cmdStop);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(frameDate);
    layout->addWidget(PrBar);
    layout->addWidget(Text1);
    layout->addLayout(buttons);
    resize(5832 / 15, 3456 / 15); // twips at 96 dpi
}

frmImportQB::Services frmImportQB::defaultServices()
{
    Services services;
    // One notice at a time, shown while the session opens and closed after.
    auto notice = std::make_shared<std::unique_ptr<frmWait2>>();
    services.waitNotice = [notice](bool shown) {
        if (!shown) {
            notice->reset();
            return;
        }
        *notice = std::make_unique<frmWait2>();
        // Over the Web Connector the wait lasts until the user starts it there.
        const QString webConnectorText = qb::webconnector::waitingTextFromSettings();
        if (!webConnectorText.isEmpty())
            (*notice)->showText(webConnectorText);
        (*notice)->show();
        QApplication::processEvents();
    };
    services.waitCancelled = [notice] { return *notice && (*notice)->cancelled(); };
    services.pickDate = [](const QDate &start) -> std::optional<QDate> {
        Calendar calendar;
        calendar.setTekDate(tiz::Value(start));
        if (!calendar.showModal())
            return std::nullopt;
        return calendar.TekDate();
    };
    return services;
}

frmImportQB::SessionStart frmImportQB::openSession(const Services &services)
{
    if (services.waitNotice)
        services.waitNotice(true);
    // The notice's Cancel stops the wait as a run's Stop would.
    qb::RunHooks hooks;
    hooks.stopRequested = [&services] { return services.waitCancelled && services.waitCancelled(); };
    bool opened = false;
    {
        const qb::webconnector::ProcessorRunScope scope(hooks);
        opened = modQuickBooks::OpenQbSession();
    }
    const bool cancelled = !opened && hooks.stopRequested();
    if (services.waitNotice)
        services.waitNotice(false);
    if (opened)
        return SessionStart::Open;
    return cancelled ? SessionStart::Cancelled : SessionStart::Failed;
}

void frmImportQB::load()
{
    const SessionStart start = openSession(m_services);
    if (start == SessionStart::Cancelled) {
        m_cancelled = true;
        OKButton->setEnabled(false);
        return;
    }
    if (start == SessionStart::Open) {
        const QString tail = QStringLiteral("s from Quick Books-") + modQuickBooks::QbCountry()
            + QStringLiteral(", company-") + modQuickBooks::QbCompanyFile();
        Label1->setText(pbRegim == u"CustomerTax"
                ? QStringLiteral("Import Tax Codes from Quick Books-") + modQuickBooks::QbCountry()
                    + QStringLiteral(", company-") + modQuickBooks::QbCompanyFile()
                : QStringLiteral("Import ") + pbRegim + tail);
    } else {
        tiz::ui::msgBox(QStringLiteral("You should run QuickBooks!"), tiz::ui::vbOKOnly);
        OKButton->setEnabled(false);
    }
    if (qb::QbImportRun::isTransactionMode(pbRegim)) {
        frameDate->show();
        Option1[0]->setChecked(true);
        Option1_Click(0);
    }
}

void frmImportQB::Option1_Click(int index)
{
    setRangeEnabled(index == 1);
}

void frmImportQB::setRangeEnabled(bool enabled)
{
    for (QWidget *widget : { static_cast<QWidget *>(txtDateFrom), static_cast<QWidget *>(txtDateTo),
             static_cast<QWidget *>(Command1), static_cast<QWidget *>(Command2) })
        widget->setEnabled(enabled);
}

void frmImportQB::pickInto(QLineEdit *box)
{
    if (!m_services.pickDate) {
        tiz::ui::msgBox(QStringLiteral("The calendar is not available yet."), tiz::ui::vbOKOnly);
        return;
    }
    const std::optional<QDate> typed = qb::QbDate::read(box->text());
    const QDate start = typed ? *typed : tiz::ui::clock().now().date();
    // Leaving the calendar without a pick writes its starting date back.
    const std::optional<QDate> picked = m_services.pickDate(start);
    box->setText(qb::QbDate::write(picked ? *picked : start));
}

void frmImportQB::Command1_Click()
{
    pickInto(txtDateFrom);
}

void frmImportQB::Command2_Click()
{
    pickInto(txtDateTo);
}

void frmImportQB::OKButton_Click()
{
    if (m_running)
        return;
    m_running = true;
    m_stopRequested = false;
    OKButton->hide();
    OKButton->setEnabled(false);
    cmdStop->show();
    PrBar->setValue(0);
    PrBar->setVisible(qb::QbImportRun::isRecordMode(pbRegim));

    qb::QbImportRun importRun(m_connection,
        { pbRegim, !Option1[1]->isChecked(), txtDateFrom->text(), txtDateTo->text() });
    qb::RunHooks hooks;
    hooks.stopRequested = [this] { return m_stopRequested; };
    hooks.progress = [this](int position, int count) {
        PrBar->setMaximum(count);
        PrBar->setValue(position);
    };
    hooks.yield = [] { QApplication::processEvents(); };
    importRun.setHooks(hooks);
    importRun.run();

    m_running = false;
    accept();
}

void frmImportQB::cmdStop_Click()
{
    m_stopRequested = true;
    PrBar->hide();
    cmdStop->hide();
    // Import stays disabled: the run ends at its next test and closes the window.
    OKButton->show();
}

void frmImportQB::reject()
{
    // During a run Cancel acts as Stop; the run closes the window when it ends.
    if (m_running) {
        cmdStop_Click();
        return;
    }
    QDialog::reject();
}

void frmImportQB::done(int result)
{
    if (!m_running)
        modQuickBooks::CloseQbSession();
    QDialog::done(result);
}

void frmImportQB::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        cmdStop_Click();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
