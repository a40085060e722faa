/*
 * Mails the print list's page. MailDocument shows a wait cursor, renders the page by kind through
 * the Module1 page functions, writes it to the kind's mail file, and looks up the partner's e-mail
 * and record number with the kind's query. It then opens the mail form. On any failure the cursor
 * is restored before a message box shows the error.
 */
#include "reports/maildocument.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/values/fieldvalues.h"
#include "mail/showmailform.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "reports/html/htmlfilesaver.h"
#include "reports/module1pages.h"

#include <QCursor>
#include <QGuiApplication>

namespace Module1 {

namespace {

// The hourglass while the page is built and written; back on every way out.
class WaitCursor
{
public:
    // Pushes the wait cursor onto the application's override stack. restore pops it at most once.
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { restore(); }
    // m_active stops restore and the destructor from both popping, which would remove one more
    // override than was pushed.
    void restore()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

struct PartnerQuery
{
    const char *kind;
    const char *sql;
};

// Each query aliases its number column to InvNomer where the name differs, so findPartner can read
// Email and InvNomer by label for every kind. The LEFT JOIN keeps the record even when it has no
// partner row.
constexpr PartnerQuery kPartnerQueries[] = {
    {"Invoice", "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Customer, Customer.CompanyName, Customer.Email "
                "FROM Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey WHERE Invoice.InvKey = ?"},
    {"Order", "SELECT SOrder.InvKey, SOrder.InvNomer, SOrder.Customer, Customer.CompanyName, Customer.Email "
              "FROM SOrder LEFT JOIN Customer ON SOrder.Customer = Customer.CustomerKey WHERE SOrder.InvKey = ?"},
    {"POrder", "SELECT POrder.POrdKey, POrder.POrdNomer AS InvNomer, POrder.Vendor, Vendor.CompanyName, Vendor.Email "
               "FROM POrder LEFT JOIN Vendor ON POrder.Vendor = Vendor.VendorKey WHERE POrder.POrdKey = ?"},
    {"Receiver", "SELECT Receiver.ReceiverKey, Receiver.ReceiverNomer AS InvNomer, Receiver.Vendor, "
                 "Vendor.CompanyName, Vendor.Email FROM Receiver LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey "
                 "WHERE Receiver.ReceiverKey = ?"},
    {"Payment", "SELECT Payment.PaymentKey, Payment.PaymentNomer AS InvNomer, Payment.Customer, Customer.CompanyName, "
                "Customer.Email FROM Payment LEFT JOIN Customer ON Payment.Customer = Customer.CustomerKey "
                "WHERE Payment.PaymentKey = ?"},
    {"PaymentVen", "SELECT PaymentVen.PaymentKey, PaymentVen.PaymentNomer AS InvNomer, PaymentVen.Customer, "
                   "Vendor.CompanyName, Vendor.Email FROM PaymentVen LEFT JOIN Vendor ON PaymentVen.Customer = "
                   "Vendor.VendorKey WHERE PaymentVen.PaymentKey = ?"},
};

// Statement pages are requested by partner kind, "Customer" or "Vendor".
bool isStatement(const QString &kind)
{
    return kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
}

std::optional<QString> renderPage(const QString &kind, const QString &dateFrom, const QString &dateTo, QString &error)
{
    // Payments of both sides share one renderer. Every kind not matched by these two checks goes
    // to DocumentToHtml.
    if (kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen"))
        return PaymentToHtml(kind, &error);
    if (isStatement(kind))
        return StatementToHtml(kind, dateFrom, dateTo, &error);
    return DocumentToHtml(kind, &error);
}

// The partner's address and the record's number; false when the query failed.
bool findPartner(const QString &kind, std::int32_t key, QString &email, QString &number, QString &error)
{
    // A missing key or connection is not an error here: the mail opens with an empty address and
    // number.
    if (key <= 0 || !gConnection)
        return true;
    // A kind missing from the table, such as "Customer", also leaves both values empty and returns
    // true.
    for (const PartnerQuery &query : kPartnerQueries) {
        if (kind != QLatin1String(query.kind))
            continue;
        tiz::db::Statement partner = gConnection->prepare(QString::fromLatin1(query.sql));
        if (!partner.isValid() || !partner.exec({key})) {
            error = tiz::errorDescriptions(gConnection->errors());
            return false;
        }
        // Only the first row is read. When there is no row, the address and number stay empty
        // unless the statement reports a failure.
        if (partner.next()) {
            email = FieldText(partner.value(QStringLiteral("Email"))).toText();
            number = FieldText(partner.value(QStringLiteral("InvNomer"))).toText();
        } else if (partner.failed()) {
            error = tiz::errorDescriptions(gConnection->errors());
            return false;
        }
    }
    return true;
}

}  // namespace

void MailDocument(const QString &kind, std::int32_t key, const QString &dateFrom, const QString &dateTo)
{
    // Built first so the hourglass covers rendering, the partner query and the write. The
    // destructor restores the cursor on the quiet return below.
    WaitCursor cursor;
    QString error;
    const std::optional<QString> page = renderPage(kind, dateFrom, dateTo, error);
    if (!page) {
        cursor.restore();
        tiz::ui::msgBox(error);
        return;
    }
    // A page that is empty or nearly so returns quietly: no file is written and no message is
    // shown.
    if (!tiz::reports::HtmlFileSaver::isPage(*page))
        return;
    QString email;
    QString number;
    const QString path = tiz::reports::HtmlFileSaver::mailFilePath(kind);
    // The partner lookup runs before the write, so a failed query leaves the earlier mail file as
    // it was. Both steps report through the same `error`.
    if (!findPartner(kind, key, email, number, error) || !tiz::reports::HtmlFileSaver::write(path, *page, &error)) {
        cursor.restore();
        tiz::ui::msgBox(error);
        return;
    }
    // Restored before the mail form opens, so the form is not shown under the hourglass.
    cursor.restore();
    // Kind Invoice with number 1001 gives the body "Invoice # 1001 from " followed by the company
    // name. A statement kind has no query, so its body reads "Customer #  from ..." and its
    // subject is "Statement ".
    const QString body = kind + QStringLiteral(" # ") + number + QStringLiteral(" from ") + gCompanyName;
    const QString subject = isStatement(kind) ? QStringLiteral("Statement ") : kind + QStringLiteral(" # ") + number;
    ShowMailForm(email, body, subject, path);
}

}  // namespace Module1
