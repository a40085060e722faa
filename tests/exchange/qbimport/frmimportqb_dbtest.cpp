#include "exchange/frmimportqb.h"
#include "qbimportfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

using namespace tiz;

namespace {

class ImportWindow : public test::QbImportTest
{
protected:
    template<typename T> T *child(frmImportQB &window, const char *name)
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

} // namespace

TEST_F(ImportWindow, LoadStatesTheKindAndTheCompanyAndShowsTheRangeForDocuments)
{
    struct Case
    {
        QString mode;
        QString label;
        bool range;
    };
    const QList<Case> cases {
        { "Customer", "Import Customers from Quick Books-US, company-C:\\Company\\Peer Hardware.QBW", false },
        { "CustomerTax", "Import Tax Codes from Quick Books-US, company-C:\\Company\\Peer Hardware.QBW", false },
        { "Bill", "Import Bills from Quick Books-US, company-C:\\Company\\Peer Hardware.QBW", true },
    };
    for (const Case &c : cases) {
        frmImportQB window(db());
        window.pbRegim = c.mode;
        window.load();
        EXPECT_EQ(child<QLabel>(window, "Label1")->text(), c.label);
        EXPECT_EQ(!child<QWidget>(window, "frameDate")->isHidden(), c.range);
        if (c.range) {
            const QList<QRadioButton *> options = window.findChildren<QRadioButton *>("Option1");
            ASSERT_EQ(options.size(), 2);
            EXPECT_TRUE(options[0]->isChecked());
            EXPECT_FALSE(child<QLineEdit>(window, "txtDateFrom")->isEnabled());
            options[1]->click();
            EXPECT_TRUE(child<QLineEdit>(window, "txtDateTo")->isEnabled());
        }
    }
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(ImportWindow, WithoutQuickBooksImportIsDisabled)
{
    peer.failNextCall(test::PeerCall::OpenConnection, qb::kErrorQuickBooksNotRunning, "Not running");
    frmImportQB window(db());
    window.pbRegim = "Vendor";
    window.load();
    EXPECT_EQ(prompts().last(), "You should run QuickBooks!");
    EXPECT_FALSE(child<QPushButton>(window, "OKButton")->isEnabled());
}

TEST_F(ImportWindow, ThePickedDateIsWrittenAndANonDateStartsOnToday)
{
    frmImportQB window(db());
    window.pbRegim = "Invoice";
    QDate started;
    window.setServices({ {}, {}, [&](const QDate &start) {
                            started = start;
                            return std::optional<QDate>(QDate(2024, 2, 29));
                        } });
    window.load();
    child<QLineEdit>(window, "txtDateFrom")->setText("not a date");
    window.Command1_Click();
    EXPECT_EQ(started, QDate::currentDate());
    EXPECT_EQ(child<QLineEdit>(window, "txtDateFrom")->text(), "2024-02-29");
}

TEST_F(ImportWindow, CancelDuringARunActsAsStop)
{
    frmImportQB window(db());
    window.pbRegim = "Vendor";
    window.load();
    QPushButton *cancel = child<QPushButton>(window, "CancelButton");
    // Handled while the run lets events through after its hourglass: the stop
    // test before the first vendor ends the run.
    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
    window.OKButton_Click();
    EXPECT_EQ(count("Vendor"), 0);
    EXPECT_EQ(peer.dataRequests().size(), 3); // the two lists and the vendors were read
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}
