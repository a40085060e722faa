/*
 * Dialog that shows a sale's total, takes the tendered payment and shows the change. Each edit of
 * the payment recomputes the change, and Save and Print is enabled only while a payment is typed
 * and the rounded change is not negative. pbOK records which button closed the window. Form_Load
 * restores the window's position, and done stores it again on every close.
 */
#include "documents/pos/frmtotalpos.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "core/values/decimals/numericconversion.h"
#include "documents/pos/posplacement.h"
#include "platform/grid/numberpattern.h"
#include "platform/text/decimalrounding.h"

#include <QFormLayout>
#include <QLocale>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::documents {

namespace frmtotalpos_detail {

    // Text that is not numeric counts as 0, so an empty or half-typed payment such as "abc" gives
    // no error.
    double typedNumber(const QString &text)
    {
        const tiz::Value value(text.trimmed());
        return Module1::IsNumeric(value) ? modFunctions::ToDouble(value) : 0;
    }

    // The total as shown: group separators do not stop the number.
    double shownAmount(const QString &text)
    {
        QString plain = text.trimmed();
        // Uses the default locale's group separator, so in an English locale "1,234.50" becomes
        // "1234.50" before it is read.
        plain.remove(QLocale().groupSeparator());
        return typedNumber(plain);
    }

}  // namespace frmtotalpos_detail

frmTotalPOS::frmTotalPOS(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTotalPOS"));
    setWindowTitle(QStringLiteral("Total"));
    auto *form = new QFormLayout;
    // Builds each of the three edits the same way: right-aligned, bold, with a font 1.5 times its
    // size, and added as a captioned form row.
    auto box = [this, form](QLineEdit *&edit, const char *name, const char *caption) {
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(QLatin1String(caption));
        edit->setAlignment(Qt::AlignRight);
        QFont big = edit->font();
        big.setPointSizeF(big.pointSizeF() * 1.5);
        big.setBold(true);
        edit->setFont(big);
        form->addRow(QLatin1String(caption), edit);
    };
    box(txtTotal, "txtTotal", "Total");
    box(txtPayment, "txtPayment", "Payment");
    box(txtChange, "txtChange", "Change");
    // Only the payment is typed. The total is set by the caller and the change is computed.
    txtTotal->setReadOnly(true);
    txtChange->setReadOnly(true);
    cmdSave = new QPushButton(QStringLiteral("&Save and  Print "), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    // Stays disabled until txtPayment_Change finds an acceptable payment.
    cmdSave->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(txtPayment, &QLineEdit::textChanged, this, [this] { txtPayment_Change(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        // Set before accept, so a caller reading pbOK after the dialog closes sees which button
        // was pressed.
        pbOK = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        pbOK = false;
        reject();
    });
}

void frmTotalPOS::Form_Load()
{
    // Resets the result, so a window closed any other way reads as cancelled.
    pbOK = false;
    PosPlacement::restoreTopLeft(*this, QStringLiteral("TotalPOS"), 1000, 2000);
}

void frmTotalPOS::txtPayment_Change()
{
    using namespace frmtotalpos_detail;
    // The tendered amount is taken at the amount decimals, as every typed amount.
    const double tendered = text::roundedOnDecimalValue(typedNumber(txtPayment->text()), Module1::gAmountDecimals);
    // The subtraction is done in Money rather than double. For example, a total shown as
    // "1,250.00" and a payment of 1300 give a change of 50.
    const core::Money change = core::Money::fromDouble(tendered) - core::Money::fromDouble(shownAmount(txtTotal->text()));
    // The change as it shows decides: a cent short is short.
    const core::Money shown = change.rounded(Module1::gAmountDecimals);
    txtChange->setText(grid::NumberPattern(Module1::gAmountFormat).format(shown.toDouble()));
    // With two amount decimals, a total of 10.00 and a payment of 9.99 give -0.01, so Save stays
    // disabled. An empty payment also keeps it disabled, even against a zero total.
    cmdSave->setEnabled(!txtPayment->text().trimmed().isEmpty() && shown >= core::Money());
}

void frmTotalPOS::done(int result)
{
    // Save, Cancel and Escape all close through done, so the position is stored on each of them.
    PosPlacement::storeTopLeft(*this, QStringLiteral("TotalPOS"));
    QDialog::done(result);
}

}  // namespace tiz::documents
