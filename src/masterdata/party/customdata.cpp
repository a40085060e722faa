/*
 * CustomData is a read-only summary window. The constructor builds six caption and value label
 * pairs; load() chooses queries from pbRegim and fills the values; preset() overwrites captions
 * and texts; showModal() runs the window. For a party, the name, number, balance and phone come
 * from the CustomerBalance or VendorBalance view. Its latest document and payment are then read by
 * the key found there. For "Product", three latest-line queries fill the phone, invoice and
 * payment rows instead. Any query failure shows the connection's errors and stops loading.
 */
#include "masterdata/party/customdata.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/numberpattern.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::masterdata {

namespace {

// Newest date first; rows without a date last on both engines, the higher
// key first among equal dates.
QString newestFirst(const QString &date, const QString &key)
{
    // The CASE term puts undated rows last whatever the engine's null ordering. LIMIT 1 keeps the
    // first row. Example: two rows on the same day with keys 7 and 9, plus an undated row with key
    // 12, returns key 9.
    return QStringLiteral(" ORDER BY CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1 DESC, %2 DESC LIMIT 1").arg(date, key);
}

// Every query here takes the one key as its only parameter.
const QString kInvoices = QStringLiteral("SELECT InvNomer, Date FROM Invoice WHERE Customer = ?")
                          + newestFirst(QStringLiteral("Date"), QStringLiteral("InvKey"));
const QString kSalesOrders = QStringLiteral("SELECT InvNomer, Date FROM SOrder WHERE Customer = ?")
                             + newestFirst(QStringLiteral("Date"), QStringLiteral("InvKey"));
const QString kPurchaseOrders = QStringLiteral("SELECT POrdNomer, Date FROM POrder WHERE Vendor = ?")
                                + newestFirst(QStringLiteral("Date"), QStringLiteral("POrdKey"));
const QString kReceipts = QStringLiteral("SELECT ReceiverNomer, Date FROM Receiver WHERE Vendor = ?")
                          + newestFirst(QStringLiteral("Date"), QStringLiteral("ReceiverKey"));
const QString kPayments = QStringLiteral("SELECT PaymentNomer, Date FROM Payment WHERE Customer = ?")
                          + newestFirst(QStringLiteral("Date"), QStringLiteral("PaymentKey"));
const QString kVendorPayments = QStringLiteral("SELECT PaymentNomer, Date FROM PaymentVen WHERE Customer = ?")
                                + newestFirst(QStringLiteral("Date"), QStringLiteral("PaymentKey"));
// An item's lines, with the date of their document (lines whose document is
// gone still count, dated last).
const QString kItemPurchases =
    QStringLiteral("SELECT d.POrdNomer, h.Date FROM POrderDetail d LEFT JOIN POrder h ON h.POrdNomer = d.POrdNomer "
                   "WHERE d.ProductKey = ?")
    + newestFirst(QStringLiteral("h.Date"), QStringLiteral("d.POrdDetKey"));
// The LEFT JOIN keeps lines whose header is missing; their date is null, so they sort last.
const QString kItemSales =
    QStringLiteral("SELECT d.InvNomer, h.Date FROM InvoiceDetail d LEFT JOIN Invoice h ON h.InvNomer = d.InvNomer "
                   "WHERE d.ProductKey = ?")
    + newestFirst(QStringLiteral("h.Date"), QStringLiteral("d.InvDetKey"));
const QString kItemReceipts =
    QStringLiteral("SELECT d.ReceiverNomer, h.Date FROM ReceiverDetail d LEFT JOIN Receiver h "
                   "ON h.ReceiverNomer = d.ReceiverNomer WHERE d.ProductKey = ?")
    + newestFirst(QStringLiteral("h.Date"), QStringLiteral("d.RecDetKey"));

}  // namespace

// What each pbRegim shows: the party side, its latest document and the
// caption of that line.
struct CustomData::Kind
{
    const char *regim;
    bool vendor;
    const QString *documents;
    const char *documentCaption;  // nullptr keeps "Last Invoice:"
};

namespace {

const CustomData::Kind *findKind(const QString &regim);

}  // namespace

CustomData::CustomData(db::Connection &connection, QWidget *parent) : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("CustomData"));
    setWindowTitle(QStringLiteral("Customer Balance"));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(colours);
    setAutoFillBackground(true);

    auto *grid = new QGridLayout;
    // Each line stores the address of a member pointer, so the loop creates each label and writes
    // it into its member.
    const struct
    {
        QLabel **caption;
        const char *captionName;
        const char *text;
        QLabel **value;
        const char *valueName;
    } lines[] = {
        {&Label1, "Label1", "Name:", &lName, "lName"},
        {&Label2, "Label2", "Customer Number:", &lNomer, "lNomer"},
        {&Label3, "Label3", "Account Balance:", &lBalance, "lBalance"},
        {&Label4, "Label4", "Last Invoice:", &lInvoice, "lInvoice"},
        {&Label5, "Label5", "Last Payment:", &lPayment, "lPayment"},
        {&Label6, "Label6", "Phone :", &lPhone, "lPhone"},
    };
    int row = 0;
    for (const auto &line : lines) {
        *line.caption = new QLabel(QString::fromLatin1(line.text), this);
        (*line.caption)->setObjectName(QString::fromLatin1(line.captionName));
        *line.value = new QLabel(this);
        (*line.value)->setObjectName(QString::fromLatin1(line.valueName));
        (*line.value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        (*line.caption)->setBuddy(*line.value);
        // Captions go in column 0 with their value in column 1 of the same row, and each caption
        // is the buddy of its value.
        grid->addWidget(*line.caption, row, 0);
        grid->addWidget(*line.value, row++, 1);
    }
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
}

// An invalid date leaves only "Number: " plus the number and four trailing spaces.
QString CustomData::documentLine(const QString &number, const QDateTime &date)
{
    return QStringLiteral("Number: ") + number + QStringLiteral("    ")
           + (date.isValid() ? date.toString(QStringLiteral("MM/dd/yy")) : QString());
}

bool CustomData::latest(const QString &sql, std::int32_t key, QLabel *target)
{
    // Prepared for a single use and bound to the one key.
    db::Statement query = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec({Value(key)})) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    // Only the first row is read. With no row, the target label keeps its current text.
    if (query.next()) {
        const Value number = query.value(0);
        const Value date = query.value(1);
        // A blank or null number and a non-date Date both show as empty parts of the line.
        target->setText(documentLine(number.isEmptyOrNull() ? QString() : number.toText(),
                                     date.isDateTime() ? date.toDateTime() : QDateTime()));
    }
    // Checked after reading, so a failure during the fetch is reported too.
    if (query.failed()) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    return true;
}

bool CustomData::loadParty(const Kind &kind, std::int32_t &partyKey)
{
    // Reset first so a missing row leaves -1, which load() takes as a reason to stop without
    // error.
    partyKey = -1;
    const QString sql = QStringLiteral("SELECT CustomerKey, CompanyName, FullName, Sum_Total, Sum_PaidAmount, Phone1 "
                                       "FROM %1 WHERE CustomerKey = ?")
                            .arg(kind.vendor ? QStringLiteral("VendorBalance") : QStringLiteral("CustomerBalance"));
    db::Statement query = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    // The view is filtered by pbCustomerKey; the key used for the later document queries is the
    // one read back from the row.
    if (!query.isValid() || !query.exec({Value(pbCustomerKey)})) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    if (query.next()) {
        lName->setText(Module1::FieldText(query.value(1)).toText());
        lNomer->setText(Module1::FieldText(query.value(2)).toText());
        // Nulls count as zero: a total of 1500 with 400 paid shows 1100, formatted with
        // gAmountFormat.
        const double balance = Module1::NumOrZero(query.value(3)) - Module1::NumOrZero(query.value(4));
        lBalance->setText(grid::NumberPattern(Module1::gAmountFormat).format(balance));
        lPhone->setText(Module1::FieldText(query.value(5)).toText());
        partyKey = std::int32_t(query.value(0).toInteger());
    }
    if (query.failed()) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    return true;
}

bool CustomData::load()
{
    // An empty or unknown pbRegim loads nothing and still returns true.
    if (pbRegim.isEmpty())
        return true;
    if (pbRegim == QLatin1String("Product")) {
        // The balance line is the caller's (an item has no balance).
        setWindowTitle(QStringLiteral("Last sale and buy"));
        // The rows are reused: phone shows the last purchase order, invoice the last sale, payment
        // the last receipt. The && stops at the first failure. The name and balance rows are left
        // to the caller.
        return latest(kItemPurchases, pbCustomerKey, lPhone) && latest(kItemSales, pbCustomerKey, lInvoice)
               && latest(kItemReceipts, pbCustomerKey, lPayment);
    }
    const Kind *kind = findKind(pbRegim);
    if (!kind)
        return true;
    // Vendors change the title and number caption here. Since preset() also sets Label2, whichever
    // of the two runs later decides its text.
    if (kind->vendor) {
        setWindowTitle(QStringLiteral("Vendor Balance"));
        Label2->setText(QStringLiteral("Vendor Number"));
    }
    if (kind->documentCaption)
        Label4->setText(QString::fromLatin1(kind->documentCaption));
    std::int32_t partyKey = -1;
    if (!loadParty(*kind, partyKey))
        return false;
    if (partyKey < 0)
        return true;
    // Vendor payments come from PaymentVen, customer payments from Payment.
    return latest(*kind->documents, partyKey, lInvoice)
           && latest(kind->vendor ? kVendorPayments : kPayments, partyKey, lPayment);
}

// Label4 and the phone value are not touched here.
void CustomData::preset(const core::SummaryPreset &texts)
{
    lName->setText(texts.nameValue);
    Label2->setText(texts.numberCaption);
    lNomer->setText(texts.numberValue);
    Label3->setText(texts.balanceCaption);
    lBalance->setText(texts.balanceValue);
    Label5->setText(texts.paymentCaption);
    Label6->setText(texts.phoneCaption);
}

void CustomData::showModal()
{
    tiz::ui::execModal(*this);
}

namespace {

// Matched by exact, case-sensitive text. Customer, InvoiceList and Payment share the invoice query
// and keep the default caption. Each vendor regim reads receipts, except POrderList, which reads
// purchase orders.
const CustomData::Kind kKinds[] = {
    {"Customer", false, &kInvoices, nullptr},
    {"InvoiceList", false, &kInvoices, nullptr},
    {"Payment", false, &kInvoices, nullptr},
    {"SOrderList", false, &kSalesOrders, "Last Sale Order"},
    {"Vendor", true, &kReceipts, "Last Receiving List"},
    {"ReceiverList", true, &kReceipts, "Last Receiving List"},
    {"PaymentVen", true, &kReceipts, "Last Receiving List"},
    {"POrderList", true, &kPurchaseOrders, "Last Purchase Order"},
};

const CustomData::Kind *findKind(const QString &regim)
{
    for (const CustomData::Kind &kind : kKinds)
        if (regim == QLatin1String(kind.regim))
            return &kind;
    return nullptr;
}

}  // namespace

}  // namespace tiz::masterdata
