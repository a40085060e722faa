#pragma once

#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/party/partyheader.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbexport/qbexportfixture.h"
#include "exchange/qbimport/runs/qbimportrun.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/clock.h"
#include "support/temporaryappfolder.h"
#include "templates/builtins/builtintemplates.h"

#include "qbtaxrecords.h"

#include <QLineEdit>
#include <memory>

namespace tiz::test {

// QuickBooks' company read in and its invoices driven through the invoice
// editor's own commands: opened, typed into cell by cell, saved.
class QbEditorFixture : public QbExportTest
{
protected:
    QbEditorFixture()
        : QbExportTest(Views::With)
    {
    }
    void SetUp() override
    {
        QbExportTest::SetUp();
        if (HasFatalFailure())
            return;
        ui::setClock(&clock);
        templates::BuiltInTemplates::install();
        responder.setDefaultMessageAnswer(ui::vbOK);
    }
    void TearDown() override
    {
        ui::setClock(nullptr);
        QbExportTest::TearDown();
        modQuickBooks::ReleaseQbCollections();
    }

    // The peer's company as `records` holds it, read in as the import window
    // reads its items and invoices, over no invoice of the program's own.
    void loadCompany(const QString &records)
    {
        run("DELETE FROM InvoiceDetail");
        run("DELETE FROM Invoice");
        peer.company().clear();
        ASSERT_TRUE(peer.company().addRecords(records));
        importInvoices();
    }
    // The same with QuickBooks' customers read in between the items and the
    // invoices, as invoices name the customers' codes and tax items.
    void loadCompanyWithCustomers(const QString &records)
    {
        run("DELETE FROM InvoiceDetail");
        run("DELETE FROM Invoice");
        peer.company().clear();
        ASSERT_TRUE(peer.company().addRecords(records));
        importWithCustomers();
    }
    // Items and codes, then the customers that name them, then the invoices.
    void importWithCustomers()
    {
        for (const char *mode : { "Item", "Customer", "Invoice" }) {
            qb::QbImportRun(db(), { QLatin1String(mode), true, {}, {} }).run();
            modQuickBooks::ReleaseQbCollections();
        }
    }
    void importInvoices()
    {
        for (const char *mode : { "Item", "Invoice" }) {
            qb::QbImportRun(db(), { QLatin1String(mode), true, {}, {} }).run();
            modQuickBooks::ReleaseQbCollections();
        }
    }

    std::unique_ptr<documents::DocumentEditor> openInvoice(const QString &number)
    {
        const std::int64_t key = scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { number }).toInteger();
        auto editor = std::make_unique<documents::DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("Invoice");
        editor->pbInvKey = QString::number(key);
        editor->pbNew = false;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    }
    // Saves as the clerk does: the button once something changed, File's
    // "&Save" (which saves an unchanged document too) before; both run the
    // same save. Nothing is marked changed that the clerk did not change.
    static void save(documents::DocumentEditor &editor)
    {
        editor.cmdUpdate_Click();
    }
    static int col(documents::DocumentEditor &editor, const char *field)
    {
        return editor.rsD.fieldIndex(QLatin1String(field));
    }
    // Types a cell as the user would.
    static bool type(documents::DocumentEditor &editor, int row, const char *field, const QString &text)
    {
        grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
        editor.lines()->editStarted(row, col(editor, field));
        return model.setData(model.index(row, col(editor, field)), text);
    }
    // A new line at the end, its item typed by name.
    static int addLine(documents::DocumentEditor &editor, const QString &item)
    {
        editor.lines()->cmdAdd_Click();
        const int row = editor.rsD.recordCount() - 1;
        EXPECT_TRUE(type(editor, row, "ProductCode", item)) << item.toStdString();
        return row;
    }
    static QString fieldOf(const QDomElement &element, const char *name)
    {
        return element.firstChildElement(QLatin1String(name)).text();
    }
    // The invoice requests sent since `sent` requests, each as its fields.
    QStringList invoiceRequestsSince(int sent) const
    {
        QStringList found;
        const QList<PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i)
            if (requests[i].text.contains(QStringLiteral("<InvoiceMod>"))
                || requests[i].text.contains(QStringLiteral("<InvoiceAdd>")))
                found << SentRequest::children(SentRequest(requests[i].text).entity).join(u'|');
        return found;
    }
    // Exports the invoices; the run's report.
    QString exportInvoices()
    {
        QString report;
        modQuickBooks::ReleaseQbCollections();
        qb::QbExportRun exportRun(db(), QStringLiteral("Invoice"), {});
        exportRun.setReport([&report](const QString &text) { report += text; });
        exportRun.run();
        modQuickBooks::ReleaseQbCollections();
        return report;
    }
    // The invoice's stored lines as "item taxable cents", in order.
    QStringList storedLines(const QString &number)
    {
        return column("SELECT ProductCode || ' ' || Taxable || ' ' || CAST(ROUND(Extention * 100) AS INTEGER)"
                      " FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey",
            { number });
    }
    // The invoice's stored lines' descriptions, in order.
    QStringList storedDescriptions(const QString &number)
    {
        return column("SELECT Description FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { number });
    }
    // A header box as it shows (16 the tax, 17 the total).
    static double box(documents::DocumentEditor &editor, int index)
    {
        return QString(editor.txtFields[index]->text()).remove(u',').toDouble();
    }

    // As the user types into a header box: kept until the row is written.
    static void typeBox(documents::DocumentEditor &editor, int box, const QString &text)
    {
        editor.txtFields[box]->selectAll();
        editor.txtFields[box]->insert(text);
    }
    double stored(const char *column, const QString &number)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvNomer = ?").arg(QLatin1String(column)), { number })
            .toDouble();
    }
    QDomElement heldByNumber(const QString &number)
    {
        for (const QDomElement &held : peer.company().records(QStringLiteral("InvoiceRet")))
            if (fieldOf(held, "RefNumber") == number)
                return held;
        return {};
    }
    // What QuickBooks bills for the invoice.
    double quickBooksTotal(const QString &number)
    {
        const QDomElement held = heldByNumber(number);
        return fieldOf(held, "Subtotal").toDouble() + fieldOf(held, "SalesTaxTotal").toDouble();
    }
    std::int32_t customerKey(const QString &customer)
    {
        return std::int32_t(scalar("SELECT CustomerKey FROM Customer WHERE FullName = ?", { customer }).toInteger());
    }
    // A new invoice for the customer, chosen as the customer list's choice is taken.
    std::unique_ptr<documents::DocumentEditor> openNewInvoiceFor(const QString &customer)
    {
        auto editor = std::make_unique<documents::DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("Invoice");
        editor->pbNew = true;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(editor->party()->takeParty(customerKey(customer)));
        return editor;
    }

    TemporaryAppFolder folder;
};

} // namespace tiz::test
