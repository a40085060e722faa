#include "documents/frame/documenteditor.h"

#include "admin/company.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/settings/globals.h"
#include "core/editors/recordeditors.h"
#include "db/schemaversion.h"
#include "documents/frame/editorfixture.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/output/outputcommands.h"
#include "layouts/preview/fixedlayoutpagesource.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "support/balancewatch.h"
#include "support/decimalsclerk/decimalsclerk.h"
#include "support/lockwatch.h"
#include "support/workwatch.h"
#include "platform/db/connectionlimits.h"
#include "platform/db/transaction.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QThread>
#include <QComboBox>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

// One stored line: quantity, price, kind (8: a percent of the line above),
// taxable, and the amount it holds.
struct StoredLine
{
    double quantity;
    double price;
    int itemType;
    bool taxable;
    double amount;
};

class MoneyRuleTest : public tiz::test::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName) "
                           "VALUES (1, 'C1', 'Carla', 'Carla Ltd')"));
        run(QStringLiteral("INSERT INTO Product (ProductKey, ProductName, FullName, ProdType, NonStock) "
                           "VALUES (1, 'A', 'A', 2, 1)"));
    }

    // An invoice as stored: its header figures and its lines.
    void storeInvoice(int key, double taxRate, const std::vector<StoredLine> &lines,
                      const QList<double> &header = { 0, 0, 0, 0, 0 })
    {
        const QString number = QStringLiteral("M%1").arg(key);
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Warehouse, TaxRate, CalcTax, "
                           "SubTotal, Discount, Tax, Total, BalanceDue) VALUES (?, ?, 0, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
            { key, number, taxRate, taxRate != 0 ? 1 : 0, header[0], header[1], header[2], header[3], header[4] });
        for (const StoredLine &line : lines)
            run(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, Taxable, Quantity, "
                               "UnitPrice, Extention, ItemType, Warehouse, ProductKey) VALUES (?, ?, 'A', ?, ?, ?, ?, ?, 1, 1)"),
                { key, number, line.taxable ? "Y" : "N", line.quantity, line.price, line.amount, line.itemType });
    }

    void TearDown() override
    {
        Module1::BuildNumberFormats(2, 2, true);
        EditorFixture::TearDown();
    }

    // Saves; true when the save went through.
    static bool save(DocumentEditor &editor)
    {
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
        return !editor.cmdUpdate->isEnabled();
    }
    // An invoice of one line of 140.00, taxed at `taxRate` when not 0.
    void storeSale(int key, double taxRate)
    {
        storeInvoice(key, taxRate, { { 1, 140, 2, taxRate != 0, 140 } });
    }
    // Invoice `key` on a screen template of its own whose "Calculate Price
    // as Amount / Quantity" is on, as Screen Options leave it.
    void calculatePrices(int key)
    {
        QString screen = tiz::templates::BuiltInTemplates::screenText(QStringLiteral("Invoice"));
        const QString off = QStringLiteral("0,Calculate Price as Amount / Quantity");
        ASSERT_TRUE(screen.contains(off));
        screen.replace(off, QStringLiteral("1,Calculate Price as Amount / Quantity"));
        run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive) "
                           "VALUES ('Prices', 'Invoice', ?, 0)"),
            { screen });
        run(QStringLiteral("UPDATE Invoice SET TemplateKey = (SELECT MAX(PKey) FROM Template) WHERE InvKey = ?"),
            { key });
    }
    // As the user types into a box: the box keeps the text until its row is written.
    static void type(DocumentEditor &editor, int box, const QString &text)
    {
        editor.txtFields[box]->selectAll();
        editor.txtFields[box]->insert(text);
    }
    // As the user types into a cell of the lines.
    static bool typeCell(DocumentEditor &editor, int row, const char *field, const QString &text)
    {
        const int c = editor.rsD.fieldIndex(QLatin1String(field));
        tiz::grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
        editor.lines()->editStarted(row, c);
        return model.setData(model.index(row, c), text);
    }
    double stored(const char *column, int key)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvKey = ?").arg(QLatin1String(column)), { key })
            .toDouble();
    }
    double storedLine(const char *column, int key)
    {
        return scalar(QStringLiteral("SELECT %1 FROM InvoiceDetail WHERE InvKey = ?").arg(QLatin1String(column)),
                      { key })
            .toDouble();
    }
    QStringList printed(int key)
    {
        const tiz::print::FixedPitchMeasurer measurer { 100, 240 };
        tiz::layouts::FixedLayoutPageSource pages(db(), measurer);
        EXPECT_TRUE(pages.load(QStringLiteral("Invoice"), { std::int32_t(key) }, QSizeF(12240, 15840)));
        QStringList texts;
        for (const tiz::print::PageTextItem &item : pages.displayList().texts())
            texts << item.text.trimmed();
        return texts;
    }

    QList<double> storedAmounts(int key)
    {
        QList<double> amounts;
        for (const QString &amount : column(QStringLiteral("SELECT Extention FROM InvoiceDetail WHERE InvKey = ? "
                                                           "ORDER BY InvDetKey"),
                                            { key }))
            amounts << amount.toDouble();
        return amounts;
    }
    QList<double> storedHeader(int key)
    {
        QList<double> values;
        for (const char *name : { "SubTotal", "Discount", "Tax", "Total", "BalanceDue" })
            values << scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvKey = ?").arg(QLatin1String(name)), { key })
                          .toDouble();
        return values;
    }
};

// The halves of a cent through the editor: each line's amount, each tax and
// the total rounded half away from zero on the decimal value, shown, stored
// and owed alike.
TEST_F(MoneyRuleTest, HalfCentsAreShownStoredAndOwedAlike)
{
    const struct
    {
        const char *what;
        std::vector<StoredLine> lines;
        double taxRate;
        double lastAmount;
        const char *tax;
        const char *total;
    } cases[] = {
        { "7 x 0.145", { { 7, 0.145, 2, false, 0 } }, 0, 1.02, "0.00", "1.02" },
        { "5 % of 12.30", { { 1, 12.30, 2, false, 0 }, { 1, -5, 8, false, 0 } }, 0, -0.62, "0.00", "11.68" },
        { "10 % of 0.15", { { 1, 0.15, 2, false, 0 }, { 1, -10, 8, false, 0 } }, 0, -0.02, "0.00", "0.13" },
        { "8.375 % of 140.00", { { 1, 140, 2, true, 0 } }, 8.375, 140, "11.73", "151.73" },
        { "8.375 % of 12.00", { { 1, 12, 2, true, 0 } }, 8.375, 12, "1.01", "13.01" },
        { "8.375 % of 108.00", { { 1, 108, 2, true, 0 } }, 8.375, 108, "9.05", "117.05" },
        { "8.375 % of 116.00", { { 1, 116, 2, true, 0 } }, 8.375, 116, "9.72", "125.72" },
        { "8.375 % of 124.00", { { 1, 124, 2, true, 0 } }, 8.375, 124, "10.39", "134.39" },
        { "8.375 % of 132.00", { { 1, 132, 2, true, 0 } }, 8.375, 132, "11.06", "143.06" },
        { "8.375 % of 148.00", { { 1, 148, 2, true, 0 } }, 8.375, 148, "12.40", "160.40" },
        { "8.375 % of 156.00", { { 1, 156, 2, true, 0 } }, 8.375, 156, "13.07", "169.07" },
        { "a credit of 7 x 0.145 taxed", { { -7, 0.145, 2, true, 0 } }, 8.375, -1.02, "-0.09", "-1.11" },
    };
    int key = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++key;
        storeInvoice(key, c.taxRate, c.lines);
        // Lines stored without an amount, never computed: computed as it opens.
        run(QStringLiteral("UPDATE InvoiceDetail SET Extention = NULL WHERE InvKey = ?"), { key });
        auto editor = open(QStringLiteral("Invoice"), key);
        EXPECT_EQ(editor->txtFields[16]->text(), QLatin1String(c.tax));
        EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
        EXPECT_EQ(editor->txtFields[18]->text(), QLatin1String(c.total));
        save(*editor);
        EXPECT_EQ(storedAmounts(key).last(), c.lastAmount);
        const QList<double> header = storedHeader(key);
        EXPECT_EQ(header[2], QString::fromLatin1(c.tax).toDouble());
        EXPECT_EQ(header[3], QString::fromLatin1(c.total).toDouble());
        EXPECT_EQ(header[4], header[3]);
    }
}

// Opening changes no money: an earlier build's invoice, its amounts whole
// (six lines of 3 x 3.333 = 9.999, 8.375 % tax kept whole, a total taken
// with the tax its way), opened and saved unchanged keeps every amount; a
// changed line takes the rule, the other lines keep theirs.
TEST_F(MoneyRuleTest, AnEarlierBuildsInvoiceKeepsEveryAmountUntilALineChanges)
{
    std::vector<StoredLine> lines(6, StoredLine { 3, 3.333, 2, true, 9.999 });
    lines.push_back({ 7, 0.145, 2, true, 1.015 });
    lines.push_back({ 1, -5, 8, true, -0.0508 });
    const QList<double> header { 60.9582, 0, 5.1052, 66.0682, 66.0682 };
    storeInvoice(1, 8.375, lines, header);
    const QList<double> amounts = storedAmounts(1);
    {
        auto editor = open(QStringLiteral("Invoice"), 1);
        EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("66.0682"));
        EXPECT_FALSE(editor->cmdUpdate->isEnabled());
        save(*editor);
    }
    EXPECT_EQ(storedAmounts(1), amounts);
    EXPECT_EQ(storedHeader(1), header);

    // A payment made from the open invoice ("Paid Amount"): the amounts stay,
    // the balance is the stored total less what is paid.
    tiz::core::RecordEditors::install(QStringLiteral("PaymentInv"), [this](const tiz::core::EditorRequest &) {
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount, Status) VALUES ('P1', 1, 66, 0)"));
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status)"
                           " VALUES ('P1', 'Invoice', 1, 66, 0)"));
        return tiz::core::EditorResult { true };
    });
    {
        auto editor = open(QStringLiteral("Invoice"), 1);
        editor->output()->cmdPaid_Click();
        EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("66.0682"));
        EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), 0.0682);
        save(*editor);
    }
    tiz::core::RecordEditors::install(QStringLiteral("PaymentInv"), {});
    EXPECT_EQ(storedAmounts(1), amounts);
    EXPECT_EQ(storedHeader(1).mid(0, 4), header.mid(0, 4));
    EXPECT_EQ(storedHeader(1)[4], 0.0682);

    // Its half a cent of tax taken down by a binary expansion: 151.72 stays.
    const QList<double> halfCent { 140, 0, 11.725, 151.72, 151.72 };
    storeInvoice(2, 8.375, { { 1, 140, 2, true, 140 } }, halfCent);
    {
        auto editor = open(QStringLiteral("Invoice"), 2);
        EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("151.72"));
        save(*editor);
    }
    EXPECT_EQ(storedHeader(2), halfCent);

    // Opened again and one quantity changed: that line and the percent line
    // under it follow the rule, the rest keep what they hold.
    auto editor = open(QStringLiteral("Invoice"), 1);
    const int row = 6;
    editor->rsD.setCurrentRow(row);
    ASSERT_TRUE(editor->rsD.setValue(QStringLiteral("Quantity"), Value(9)));
    editor->RecalcAfterLineEdit(row);
    save(*editor);
    QList<double> changed = amounts;
    changed[6] = 1.31;   // 9 x 0.145 = 1.305
    changed[7] = -0.07;  // 5 % of 1.31 = 0.0655
    EXPECT_EQ(storedAmounts(1), changed);
    // 59.994 + 1.31 - 0.07 = 61.234; 8.375 % of it 5.1283: 5.13.
    const QList<double> now = storedHeader(1);
    EXPECT_EQ(now[0], 61.234);
    EXPECT_EQ(now[2], 5.13);
    EXPECT_EQ(now[3], 66.364);
    EXPECT_EQ(now[4], 0.364);  // 66.00 paid
}

// A company 1.1.3 wrote, opened by the program's first open: each invoice is
// settled to the total that build showed and was paid, its figures adding
// up to it and its lines to its subtotal (six lines of 9.999 beside a
// subtotal shown 59.99: five of 10.00 and one of 9.99). Opened in the
// editor it shows what is stored and owes nothing; a memo typed and saved
// changes no amount; a line changed then takes the rule.
TEST_F(MoneyRuleTest, AnInvoiceTheUpgradeSettledStaysPaidWhenOpenedAndSaved)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, DataProvider) VALUES ('Old', '1.1.3', 2)"));
    const struct
    {
        const char *what;
        int key;
        std::vector<StoredLine> lines;
        double taxRate;
        QList<double> header;  // SubTotal, Discount, Tax, Total, BalanceDue as 1.1.3 stored them
        double paid;
        QList<double> settledLines;
        QList<double> settledHeader;
        const char *total;
    } cases[] = {
        { "7 x 0.145", 903, { { 7, 0.145, 2, false, 1.015 } }, 0, { 1.015, 0, 0, 1.015, 0.005 }, 1.01, { 1.01 },
          { 1.01, 0, 0, 1.01, 0 }, "1.01" },
        { "1 x 2.675", 907, { { 1, 2.675, 2, false, 2.675 } }, 0, { 2.675, 0, 0, 2.675, 0.005 }, 2.67, { 2.67 },
          { 2.67, 0, 0, 2.67, 0 }, "2.67" },
        { "6 x 9.999", 908, std::vector<StoredLine>(6, StoredLine { 1, 9.999, 2, true, 9.999 }), 8.375,
          { 59.994, 0, 5.02, 65.014, 0.004 }, 65.01, { 10, 10, 10, 10, 10, 9.99 }, { 59.99, 0, 5.02, 65.01, 0 },
          "65.01" },
    };
    for (const auto &c : cases) {
        storeInvoice(c.key, c.taxRate, c.lines, c.header);
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount, Status) VALUES (?, 1, ?, 0)"),
            { QStringLiteral("P%1").arg(c.key), c.paid });
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status)"
                           " VALUES (?, 'Invoice', ?, ?, 0)"),
            { QStringLiteral("P%1").arg(c.key), c.key, c.paid });
    }
    Module1::CloseConnection();
    Module1::gConnectionString = database.connectionString();
    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    Module1::CloseConnection();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedAmounts(c.key), c.settledLines);
        EXPECT_EQ(storedHeader(c.key), c.settledHeader);
        {
            auto editor = open(QStringLiteral("Invoice"), c.key);
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
            EXPECT_EQ(editor->txtPaid->text(), QLatin1String(c.total));
            EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), 0.0);
            EXPECT_FALSE(editor->cmdUpdate->isEnabled());
            type(*editor, 21, QStringLiteral("Called about it"));
            ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
        }
        EXPECT_EQ(storedAmounts(c.key), c.settledLines);
        EXPECT_EQ(storedHeader(c.key), c.settledHeader);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Statement FROM Invoice WHERE InvKey = ?"), { c.key }).toText(),
                  QStringLiteral("Called about it"));
        const QStringList page = printed(c.key);
        EXPECT_TRUE(page.contains(QLatin1String(c.total))) << page.join(QLatin1Char('|')).toStdString();
    }

    // A line the user changes takes the rule; the lines left alone keep
    // what the upgrade settled, the taxes and total follow them.
    {
        auto editor = open(QStringLiteral("Invoice"), 908);
        ASSERT_TRUE(typeCell(*editor, 5, "Quantity", QStringLiteral("2")));
        ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
    }
    EXPECT_EQ(storedAmounts(908), (QList<double> { 10, 10, 10, 10, 10, 20 }));
    // 8.375 % of 70.00 = 5.8625: 5.86.
    EXPECT_EQ(storedHeader(908), (QList<double> { 70, 0, 5.86, 75.86, 10.85 }));
}

// A discount and shipping typed with more places than the amount decimals
// are taken at the amount decimals, half away from zero, as they are typed:
// the boxes show the totals of those, the save stores them, the invoice
// opens and prints them, and it owes its shown total.
TEST_F(MoneyRuleTest, HeaderAmountsAreTakenAtTheAmountDecimalsAsTheyAreTyped)
{
    const struct
    {
        int decimals;
        double taxRate;
        const char *discount, *shipping;
        // As taken and as the boxes then show them.
        const char *discountShown, *shippingShown, *subTotal, *tax, *total;
    } cases[] = {
        { 2, 8.375, "-0.125", "1.005", "-0.13", "1.01", "139.87", "11.71", "152.59" },
        { 2, 0, "-1.005", "0", "-1.01", "0.00", "138.99", "0.00", "138.99" },
        { 0, 8.375, "-0.5", "1.5", "-1", "2", "139", "12", "153" },
        { 3, 8.375, "-0.1255", "1.0005", "-0.126", "1.001", "139.874", "11.714", "152.589" },
    };
    int key = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.discount) + " at " + std::to_string(c.decimals));
        Module1::BuildNumberFormats(2, c.decimals, true);
        storeSale(++key, c.taxRate);
        {
            auto editor = open(QStringLiteral("Invoice"), key);
            type(*editor, 12, QString::fromLatin1(c.discount));
            type(*editor, 14, QString::fromLatin1(c.shipping));
            EXPECT_EQ(editor->txtFields[13]->text(), QLatin1String(c.subTotal));
            EXPECT_EQ(editor->txtFields[16]->text(), QLatin1String(c.tax));
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
            ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
            EXPECT_EQ(editor->txtFields[12]->text(), QLatin1String(c.discountShown));
            EXPECT_EQ(editor->txtFields[14]->text(), QLatin1String(c.shippingShown));
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
        }
        EXPECT_EQ(stored("Discount", key), QString::fromLatin1(c.discountShown).toDouble());
        EXPECT_EQ(stored("Shipping", key), QString::fromLatin1(c.shippingShown).toDouble());
        EXPECT_EQ(stored("SubTotal", key), QString::fromLatin1(c.subTotal).toDouble());
        EXPECT_EQ(stored("Tax", key), QString::fromLatin1(c.tax).toDouble());
        EXPECT_EQ(stored("Total", key), QString::fromLatin1(c.total).toDouble());
        EXPECT_EQ(stored("BalanceDue", key), QString::fromLatin1(c.total).toDouble());
        auto again = open(QStringLiteral("Invoice"), key);
        EXPECT_EQ(again->txtFields[12]->text(), QLatin1String(c.discountShown));
        EXPECT_EQ(again->txtFields[17]->text(), QLatin1String(c.total));
        EXPECT_FALSE(again->cmdUpdate->isEnabled());
        const QStringList page = printed(key);
        for (const char *amount : { c.discountShown, c.subTotal, c.total })
            EXPECT_TRUE(page.contains(QLatin1String(amount))) << amount << " " << page.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(page.contains(QLatin1String(c.discount)));
    }
}

// At 0 amount decimals an invoice of 140.00 taxed 8.375 % shows, stores,
// prints and owes whole units: tax 12, total 152.
TEST_F(MoneyRuleTest, WholeUnitsAreShownStoredAndOwedAtNoDecimals)
{
    Module1::BuildNumberFormats(2, 0, true);
    storeSale(1, 8.375);
    {
        auto editor = open(QStringLiteral("Invoice"), 1);
        EXPECT_EQ(editor->txtFields[16]->text(), QStringLiteral("12"));
        EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("152"));
        EXPECT_EQ(editor->txtFields[18]->text(), QStringLiteral("152"));
        ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
    }
    EXPECT_EQ(stored("Tax", 1), 12);
    EXPECT_EQ(stored("Total", 1), 152);
    EXPECT_EQ(stored("BalanceDue", 1), 152);
    const QStringList page = printed(1);
    EXPECT_TRUE(page.contains(QStringLiteral("152")));
    EXPECT_TRUE(page.contains(QStringLiteral("12")));
}

// An amount typed into a line with "Calculate Price" is taken at the amount
// decimals: the line, the totals and the store hold 10.01 for 10.005, and
// the price follows it. So does a stored line of an earlier build, once its
// quantity changes.
TEST_F(MoneyRuleTest, ATypedLineAmountIsRoundedWithCalculatePrice)
{
    const struct
    {
        int decimals;
        const char *typed;
        double amount;
        const char *total;
    } cases[] = {
        { 2, "10.005", 10.01, "10.01" },
        { 0, "10.5", 11, "11" },
        { 3, "10.0005", 10.001, "10.001" },
    };
    int key = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Module1::BuildNumberFormats(2, c.decimals, true);
        storeInvoice(++key, 0, { { 2, 5, 2, false, 10 } });
        calculatePrices(key);
        {
            auto editor = open(QStringLiteral("Invoice"), key);
            ASSERT_TRUE(editor->chkCalcPrice->isChecked());
            ASSERT_TRUE(typeCell(*editor, 0, "Extention", QString::fromLatin1(c.typed)));
            EXPECT_EQ(editor->rsD.valueAt(0, editor->rsD.fieldIndex(QStringLiteral("Extention"))).toDouble(),
                      c.amount);
            EXPECT_EQ(editor->txtFields[13]->text(), QLatin1String(c.total));
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
            ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
        }
        EXPECT_EQ(storedLine("Extention", key), c.amount);
        EXPECT_DOUBLE_EQ(storedLine("UnitPrice", key), c.amount / 2);
        EXPECT_EQ(stored("SubTotal", key), c.amount);
        EXPECT_EQ(stored("Total", key), c.amount);
    }

    // An earlier build's line holding 10.005: its quantity changed, the
    // amount it holds is taken at the amount decimals with the price after it.
    Module1::BuildNumberFormats(2, 2, true);
    storeInvoice(++key, 0, { { 2, 5.0025, 2, false, 10.005 } });
    calculatePrices(key);
    {
        auto editor = open(QStringLiteral("Invoice"), key);
        ASSERT_TRUE(typeCell(*editor, 0, "Quantity", QStringLiteral("4")));
        EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("10.01"));
        ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
    }
    EXPECT_EQ(storedLine("Extention", key), 10.01);
    EXPECT_DOUBLE_EQ(storedLine("UnitPrice", key), 10.01 / 4);
    EXPECT_EQ(stored("SubTotal", key), 10.01);
    EXPECT_EQ(stored("Total", key), 10.01);
}

}  // namespace

// A company the previous build upgraded (stamped 1.1.5): that build took
// each amount on its own, leaving six lines of 9.999 as 10.00 beside the
// subtotal of 59.99 that was shown and paid. The first open brings the
// lines to the subtotal, the figures to the total where they miss it; the
// invoice then opens as stored, owes nothing and keeps every amount when
// saved; at 0, 2 and 3 decimals.
TEST_F(MoneyRuleTest, LinesAnEarlierUpgradeLeftBesideTheirSubtotalAreSettledOnceAndOpenAsStored)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, DataProvider) VALUES ('Old', '1.1.5', 2)"));
    const struct
    {
        int decimals;
        double lineAmount;                // each of six lines as that build left it
        QList<double> header;             // SubTotal, Discount, Tax, Total, BalanceDue as it left them
        QList<double> settledLines;
        QList<double> settledHeader;
        const char *total;
    } cases[] = {
        { 2, 10, { 59.99, 0, 5.02, 65.01, 0 }, { 10, 10, 10, 10, 10, 9.99 }, { 59.99, 0, 5.02, 65.01, 0 }, "65.01" },
        // 57.6 shown 58, its tax 4.824 shown 5, the total 62.424 shown 62.
        { 0, 10, { 58, 0, 5, 62, 0 }, { 10, 10, 10, 9, 9, 9 }, { 57, 0, 5, 62, 0 }, "62" },
        { 3, 10, { 59.999, 0, 5.025, 65.024, 0 }, { 10, 10, 10, 10, 10, 9.999 }, { 59.999, 0, 5.025, 65.024, 0 },
          "65.024" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.decimals);
        storeInvoice(950, 8.375, std::vector<StoredLine>(6, StoredLine { 1, c.lineAmount, 2, true, c.lineAmount }),
                     c.header);
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Total, PaidAmount, Status) "
                           "VALUES ('P950', 1, ?, ?, 0)"),
            { c.header[3], c.header[3] });
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status)"
                           " VALUES ('P950', 'Invoice', 950, ?, 0)"),
            { c.header[3] });
        run(QStringLiteral("UPDATE Company SET TaxHead = '1.1.5', DataProvider = ?"), { c.decimals });
        Module1::CloseConnection();
        Module1::gConnectionString = database.connectionString();
        ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
        Module1::CloseConnection();
        Module1::BuildNumberFormats(2, c.decimals, true);
        EXPECT_EQ(storedAmounts(950), c.settledLines);
        EXPECT_EQ(storedHeader(950), c.settledHeader);
        {
            auto editor = open(QStringLiteral("Invoice"), 950);
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
            EXPECT_EQ(editor->txtPaid->text(), QLatin1String(c.total));
            EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), 0.0);
            EXPECT_FALSE(editor->cmdUpdate->isEnabled());
            type(*editor, 21, QStringLiteral("Called about it"));
            ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
        }
        EXPECT_EQ(storedAmounts(950), c.settledLines);
        EXPECT_EQ(storedHeader(950), c.settledHeader);
        EXPECT_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE PaymentNomer = 'P950'")).toDouble(),
                  c.header[3]);
        const QStringList page = printed(950);
        EXPECT_TRUE(page.contains(QLatin1String(c.total))) << page.join(QLatin1Char('|')).toStdString();
        // Opened again by this build: settled once, nothing moves.
        Module1::CloseConnection();
        ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
        Module1::CloseConnection();
        EXPECT_EQ(storedAmounts(950), c.settledLines);
        EXPECT_EQ(storedHeader(950), c.settledHeader);
        for (const char *table : { "InvoiceDetail", "Invoice", "PaymentDetail" })
            run(QStringLiteral("DELETE FROM %1 WHERE InvKey = 950").arg(QLatin1String(table)));
        run(QStringLiteral("DELETE FROM Payment WHERE PaymentNomer = 'P950'"));
    }
}

// What a document billed and a payment received are facts of the past:
// fewer amount decimals chosen in Our Company are refused while stored
// documents and payments hold more places, naming how many, before anything
// changes (a payment of 2.030 paying two invoices of 1.015, one of 0.005, a
// deposit of 2.345). Every invoice then still opens as stored, owes what it
// owed and keeps its amounts when saved; the statement adds up the same
// figures; Save at more places is taken.
TEST_F(MoneyRuleTest, FewerAmountDecimalsAreRefusedWhileStoredAmountsHoldMorePlaces)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Shop', ?, 2, 3)"),
        { tiz::schema::SchemaVersion::current().toText() });
    Module1::BuildNumberFormats(2, 3, true);
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    const QDate day(2026, 12, 1);
    const std::vector<StoredLine> oneLine { { 7, 0.145, 2, false, 1.015 } };
    const std::vector<StoredLine> threeLines(3, StoredLine { 1, 1.005, 2, false, 1.005 });
    const struct
    {
        int key;
        const std::vector<StoredLine> &lines;
        double total;
        double balance;
    } invoices[] = { { 1, oneLine, 1.015, 0 }, { 2, oneLine, 1.015, 0 }, { 3, oneLine, 1.015, 0 },
                     { 4, oneLine, 1.015, 0 }, { 5, threeLines, 3.015, 3.015 } };
    for (const auto &invoice : invoices) {
        storeInvoice(invoice.key, 0, invoice.lines, { invoice.total, 0, 0, invoice.total, invoice.balance });
        run(QStringLiteral("UPDATE Invoice SET Date = ? WHERE InvKey = ?"), { day, invoice.key });
    }
    // Payment, applied total, deposit; its applications: invoice and amount.
    const struct
    {
        const char *number;
        double total;
        double deposit;
        QList<std::pair<int, double>> applied;
    } payments[] = {
        { "P1", 1.015, 0, { { 1, 1.015 } } },
        { "P2", 0.505, 0, { { 2, 0.505 } } },
        { "P3", 0.505, 0, { { 2, 0.505 } } },
        { "P4", 0.005, 0, { { 2, 0.005 } } },
        { "P5", 2.03, 0, { { 3, 1.015 }, { 4, 1.015 } } },
        { "P6", 0, 2.345, {} },
    };
    for (const auto &p : payments) {
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Date, DatePaid, Total, Deposit, PaidAmount, "
                           "Status) VALUES (?, 1, ?, ?, ?, ?, ?, 0)"),
            { p.number, day, day, p.total, p.deposit, p.total + p.deposit });
        for (const auto &[invoice, amount] : p.applied)
            run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, Date, PaidAmount, "
                               "Status) VALUES (?, 'Invoice', ?, ?, ?, ?, 0)"),
                { p.number, invoice, QStringLiteral("M%1").arg(invoice), day, amount });
    }
    // Every stored amount of the invoices and payments.
    const auto storedMoney = [this] {
        QStringList figures;
        for (const char *sql : { "SubTotal FROM Invoice ORDER BY InvKey", "Total FROM Invoice ORDER BY InvKey",
                                 "BalanceDue FROM Invoice ORDER BY InvKey",
                                 "Extention FROM InvoiceDetail ORDER BY InvDetKey",
                                 "Total FROM Payment ORDER BY PaymentKey", "Deposit FROM Payment ORDER BY PaymentKey",
                                 "PaidAmount FROM Payment ORDER BY PaymentKey",
                                 "PaidAmount FROM PaymentDetail ORDER BY PayDetKey" })
            figures << column(QStringLiteral("SELECT ") + QLatin1String(sql)).join(QLatin1Char(' '));
        return figures;
    };
    const QStringList before = storedMoney();
    const struct
    {
        int decimals;
        const char *told;  // empty: taken
    } steps[] = {
        { 2, "The amount decimals were not lowered to 2: 5 documents and 6 payments hold amounts with more than 2 "
             "decimal places, and what a document billed or a payment received is never rewritten. Nothing was "
             "saved: the amount decimals stay at 3." },
        { 0, "The amount decimals were not lowered to 0: 5 documents and 6 payments hold amounts with more than 0 "
             "decimal places, and what a document billed or a payment received is never rewritten. Nothing was "
             "saved: the amount decimals stay at 3." },
        { 4, "" },
        { 3, "" },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.decimals);
        const qsizetype told = responder.messages().size();
        {
            Company company(db());
            ASSERT_TRUE(company.load());
            company.cboAmountDecimals->setCurrentIndex(company.cboAmountDecimals->findData(step.decimals));
            company.cmdSave->click();
            EXPECT_EQ(company.result() == QDialog::Accepted, !*step.told) << responder.lastPrompt().toStdString();
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), *step.told ? 3 : step.decimals);
        if (*step.told) {
            ASSERT_EQ(responder.messages().size(), told + 1);
            EXPECT_EQ(responder.lastPrompt(), QLatin1String(step.told));
        } else {
            EXPECT_EQ(responder.messages().size(), told);
        }
        EXPECT_EQ(storedMoney(), before);
        if (!*step.told)
            continue;
        // Opened and saved with a memo typed: as stored, owing what it owed.
        for (const auto &invoice : invoices) {
            SCOPED_TRACE(invoice.key);
            auto editor = open(QStringLiteral("Invoice"), invoice.key);
            const QString total = QLocale(QLocale::English, QLocale::UnitedStates).toString(invoice.total, 'f', 3);
            EXPECT_EQ(editor->txtFields[17]->text(), total);
            EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), invoice.balance);
            EXPECT_FALSE(editor->cmdUpdate->isEnabled());
            type(*editor, 21, QStringLiteral("Called about it"));
            ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
        }
        EXPECT_EQ(storedMoney(), before);
        // The statement: its Total row and the current balance.
        const tiz::print::FixedPitchMeasurer measurer { 100, 240 };
        tiz::layouts::FixedLayoutPageSource pages(db(), measurer);
        ASSERT_TRUE(pages.load(QStringLiteral("Customer"), { 1 }, QSizeF(12240, 15840),
                               { QStringLiteral("11/01/26"), QStringLiteral("12/31/26") }));
        EXPECT_TRUE(pages.problems().isEmpty()) << pages.problems().join(QLatin1Char('\n')).toStdString();
        QStringList texts;
        for (const tiz::print::PageTextItem &item : pages.displayList().texts())
            texts << item.text.trimmed();
        const qsizetype totalRow = texts.lastIndexOf(QStringLiteral("Total"));
        ASSERT_GE(totalRow, 0) << texts.join(QLatin1Char('|')).toStdString();
        // One balance: the Total row counts the unapplied payments' row, as
        // the current balance does.
        EXPECT_EQ(texts.mid(totalRow + 1, 3), (QStringList { QStringLiteral("7.075"), QStringLiteral("6.405"),
                                                             QStringLiteral("0.670") }))
            << texts.join(QLatin1Char('|')).toStdString();
        const qsizetype current = texts.indexOf(QStringLiteral("Current balance:"));
        ASSERT_GE(current, 0);
        EXPECT_EQ(texts.value(current + 1), QStringLiteral("0.670")) << texts.join(QLatin1Char('|')).toStdString();
    }
}

// A document settled to 0 opens as stored: an unpaid sale of 3 x 0.145, in
// a company of whole units an earlier build left (stamped 1.1.5), is
// settled to 0 at the first open. With the decimals raised to 3 in Our
// Company it opens as "total 0.000, paid 0.000", owing nothing, and a memo
// saved then keeps every amount at 0; so does an invoice of 7 x 0.145
// settled to 1.
TEST_F(MoneyRuleTest, ASettledDocumentOpensAsStoredWhateverItsFigures)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Old', '1.1.5', 2, 0)"));
    storeInvoice(960, 0, { { 3, 0.145, 2, false, 0.435 } }, { 0.435, 0, 0, 0.435, 0.435 });
    storeInvoice(961, 0, { { 7, 0.145, 2, false, 1.015 } }, { 1.015, 0, 0, 1.015, 1.015 });
    Module1::CloseConnection();
    Module1::gConnectionString = database.connectionString();
    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    Module1::CloseConnection();
    EXPECT_EQ(storedAmounts(960), QList<double> { 0 });
    EXPECT_EQ(storedHeader(960), (QList<double> { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(storedAmounts(961), QList<double> { 1 });
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    {
        Company company(db());
        ASSERT_TRUE(company.load());
        company.cboAmountDecimals->setCurrentIndex(company.cboAmountDecimals->findData(3));
        company.cmdSave->click();
        ASSERT_EQ(company.result(), QDialog::Accepted) << responder.lastPrompt().toStdString();
    }
    ASSERT_EQ(Module1::gAmountDecimals, 3);
    const struct
    {
        int key;
        const char *total, *paid;
        double balance;
        QList<double> lines, header;
    } cases[] = {
        { 960, "0.000", "0.000", 0, { 0 }, { 0, 0, 0, 0, 0 } },
        { 961, "1.000", "0.000", 1, { 1 }, { 1, 0, 0, 1, 1 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        {
            auto editor = open(QStringLiteral("Invoice"), c.key);
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
            EXPECT_EQ(editor->txtPaid->text(), QLatin1String(c.paid));
            EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), c.balance);
            EXPECT_FALSE(editor->cmdUpdate->isEnabled());
            type(*editor, 21, QStringLiteral("Called about it"));
            ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
        }
        EXPECT_EQ(storedAmounts(c.key), c.lines);
        EXPECT_EQ(storedHeader(c.key), c.header);
    }
}

// A program opened before another workstation changed the amount decimals
// is told before it stores anything. Here at 3 places, its invoice of
// 7 x 0.15 changed to 7 x 0.145 (1.015): the other program lowers the
// decimals to 2 (every stored amount fits them); this one's Save stores
// nothing and says so, and the invoice is taken at 2 places (1.02), saved
// so and opened owing 1.02. The other way round, the invoice of 1.015
// stored first, the other program's lowering is refused naming it.
TEST_F(MoneyRuleTest, AnInvoiceOfAProgramOpenedBeforeTheDecimalsChangedIsToldBeforeItIsStored)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Shop', ?, 2, 3)"),
        { tiz::schema::SchemaVersion::current().toText() });
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    for (const bool storedFirst : { false, true }) {
        SCOPED_TRACE(storedFirst ? "stored before the change" : "saved after the change");
        const int key = storedFirst ? 2 : 1;
        run(QStringLiteral("UPDATE Company SET DataProvider = 3"));
        Module1::BuildNumberFormats(2, 3, true);
        storeInvoice(key, 0, { { 7, 0.15, 2, false, 1.05 } }, { 1.05, 0, 0, 1.05, 1.05 });
        auto editor = open(QStringLiteral("Invoice"), key);
        ASSERT_TRUE(typeCell(*editor, 0, "UnitPrice", QStringLiteral("0.145")));
        EXPECT_EQ(editor->header(QStringLiteral("Total")).toDouble(), 1.015);
        tiz::test::DecimalsClerk other;
        if (storedFirst) {
            ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
            EXPECT_EQ(stored("Total", key), 1.015);
            EXPECT_FALSE(other.choose(database, 2));
            EXPECT_EQ(other.told(), QStringList { QStringLiteral(
                                        "The amount decimals were not lowered to 2: 1 document and 0 payments hold "
                                        "amounts with more than 2 decimal places, and what a document billed or a "
                                        "payment received is never rewritten. Nothing was saved: the amount "
                                        "decimals stay at 3.") });
            EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 3);
            continue;
        }
        ASSERT_TRUE(other.choose(database, 2)) << other.told().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(Module1::gAmountDecimals, 3) << "this program was opened before";
        EXPECT_FALSE(save(*editor));
        EXPECT_EQ(responder.lastPrompt(),
                  QStringLiteral("Nothing was saved: the company's amount decimals were changed from 3 to 2 on another "
                                 "workstation. Amounts are now taken at 2 decimal places: look them over, then save "
                                 "again."));
        EXPECT_EQ(stored("Total", key), 1.05);
        EXPECT_EQ(storedAmounts(key), QList<double> { 1.05 });
        EXPECT_EQ(Module1::gAmountDecimals, 2);
        EXPECT_EQ(editor->header(QStringLiteral("Total")).toDouble(), 1.02);
        ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
        EXPECT_EQ(storedAmounts(key), QList<double> { 1.02 });
        EXPECT_EQ(storedHeader(key), (QList<double> { 1.02, 0, 0, 1.02, 1.02 }));
        auto again = open(QStringLiteral("Invoice"), key);
        EXPECT_EQ(again->txtFields[17]->text(), QStringLiteral("1.02"));
        EXPECT_EQ(again->header(QStringLiteral("BalanceDue")).toDouble(), 1.02);
    }
}

// After a raise the window shows what its next Save stores. At 2 places,
// an invoice of 7 x 0.15 changed to 7 x 0.145 shows 1.02; another
// workstation raises the decimals to 3; this program's Save stores nothing
// and says so, and the window then shows 1.015 in its amount column, total
// and balance, as the next Save stores it. A discount typed then is taken
// at 3 places (-0.1255: -0.126) by the box and the totals alike.
TEST_F(MoneyRuleTest, AfterARaiseTheBoxesShowAndTakeWhatTheNextSaveStores)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Shop', ?, 2, 2)"),
        { tiz::schema::SchemaVersion::current().toText() });
    Module1::BuildNumberFormats(2, 2, true);
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    storeInvoice(1, 0, { { 7, 0.15, 2, false, 1.05 } }, { 1.05, 0, 0, 1.05, 1.05 });
    auto editor = open(QStringLiteral("Invoice"), 1);
    ASSERT_TRUE(typeCell(*editor, 0, "UnitPrice", QStringLiteral("0.145")));
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("1.02"));
    tiz::test::DecimalsClerk other;
    ASSERT_TRUE(other.choose(database, 3)) << other.told().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(save(*editor));
    EXPECT_EQ(responder.lastPrompt(),
              QStringLiteral("Nothing was saved: the company's amount decimals were changed from 2 to 3 on another "
                             "workstation. Amounts are now taken at 3 decimal places: look them over, then save "
                             "again."));
    EXPECT_EQ(storedAmounts(1), QList<double> { 1.05 });
    tiz::grid::RecordsetModel &lines = *editor->grdDataGrid->recordsetModel();
    const int amount = lines.columnOf(QStringLiteral("Extention"));
    EXPECT_EQ(lines.data(lines.index(0, amount), Qt::DisplayRole).toString(), QStringLiteral("1.015"));
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("1.015"));
    EXPECT_EQ(editor->txtFields[18]->text(), QStringLiteral("1.015"));
    EXPECT_EQ(editor->txtFields[12]->text(), QStringLiteral("0.000"));

    type(*editor, 12, QStringLiteral("-0.1255"));
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("0.889"));
    ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(editor->txtFields[12]->text(), QStringLiteral("-0.126"));
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("0.889"));
    EXPECT_EQ(storedAmounts(1), QList<double> { 1.015 });
    EXPECT_EQ(stored("Discount", 1), -0.126);
    EXPECT_EQ(storedHeader(1), (QList<double> { 0.889, -0.126, 0, 0.889, 0.889 }));
}

// A program opened at 2 places shows and prints money another workstation
// stored at 3 as it is held, and its figures add up: an invoice of 7 x
// 0.145 paid 1.015 in full shows total and paid 1.015 and owes 0.00; its
// print says 1.015.
TEST_F(MoneyRuleTest, StoredAmountsShowAndPrintAtThePlacesTheyHold)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Shop', ?, 2, 2)"),
        { tiz::schema::SchemaVersion::current().toText() });
    Module1::BuildNumberFormats(2, 2, true);
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    tiz::test::DecimalsClerk other;
    ASSERT_TRUE(other.choose(database, 3)) << other.told().join(QLatin1Char('\n')).toStdString();
    {
        const tiz::test::FixtureWrites fixture;
        storeInvoice(1, 0, { { 7, 0.145, 2, false, 1.015 } }, { 1.015, 0, 0, 1.015, 0 });
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) "
                           "VALUES ('P1', 1, 1.015, 0, 1.015, 0)"));
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status)"
                           " VALUES ('P1', 'Invoice', 1, 'M1', 1.015, 0)"));
    }
    ASSERT_EQ(Module1::gAmountDecimals, 2) << "this program was opened before";
    {
        auto editor = open(QStringLiteral("Invoice"), 1);
        EXPECT_EQ(editor->txtFields[13]->text(), QStringLiteral("1.015"));
        EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("1.015"));
        EXPECT_EQ(editor->txtPaid->text(), QStringLiteral("1.015"));
        EXPECT_EQ(editor->txtFields[18]->text(), QStringLiteral("0.00"));
        tiz::grid::RecordsetModel &lines = *editor->grdDataGrid->recordsetModel();
        const int amount = lines.columnOf(QStringLiteral("Extention"));
        EXPECT_EQ(lines.data(lines.index(0, amount), Qt::DisplayRole).toString(), QStringLiteral("1.015"));
        EXPECT_FALSE(editor->cmdUpdate->isEnabled());
    }
    const QStringList page = printed(1);
    EXPECT_TRUE(page.contains(QStringLiteral("1.015"))) << page.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("1.02"))) << page.join(QLatin1Char('|')).toStdString();
}

// A shop's company an earlier build left (stamped 1.1.5, at 2 places) with
// the documents fill() stores, opened by the program's first open.
class OldCompanyTest : public MoneyRuleTest
{
protected:
    void SetUp() override
    {
        MoneyRuleTest::SetUp();
        if (HasFatalFailure())
            return;
        {
            const tiz::test::FixtureWrites fixture;
            run(QStringLiteral(
                "INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Old', '1.1.5', 2, 2)"));
            fill();
        }
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        Module1::CloseConnection();
        Module1::gConnectionString = database.connectionString();
    }
    void TearDown() override
    {
        Module1::CloseConnection();
        MoneyRuleTest::TearDown();
    }
    virtual void fill() = 0;
    qint64 counted(const QString &where) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + where).toInteger(); }
};

// 4,500 invoices of 1.015, for the upgrade's settling at the first open.
class UpgradeSettlingTest : public OldCompanyTest
{
protected:
    static constexpr int kInvoices = 4500;

    void fill() override
    {
        const QString series =
            QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) ").arg(kInvoices);
        run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, SubTotal, Total, BalanceDue) ")
            + series + QStringLiteral("SELECT k, 'I' || k, 0, 1, 0, 1.015, 1.015, 1.015 FROM n"));
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, Quantity, UnitPrice, Extention, ItemType) ") + series
            + QStringLiteral("SELECT 'I' || k, 7, 0.145, 1.015, 2 FROM n"));
    }
    qint64 settled() { return counted(QStringLiteral("Invoice WHERE Total = 1.02 AND SubTotal = 1.02")); }
};

// The first open settles them under a bar with Stop. Stopped, nothing of it
// is stored and the company opens as stored, to be settled at its next
// open, which settles every invoice and its line, the bar reaching the end.
TEST_F(UpgradeSettlingTest, TheUpgradesSettlingShowsABarAndStopLeavesTheCompanyAsStored)
{
    {
        // Stopped at the settling: the steps before it are stored.
        tiz::test::WorkWatch watch([](WorkProgress &window) {
            return window.objectName() == QLatin1String("frmSettleProgress")
                && window.Label1->text().startsWith(QLatin1String("Settling"));
        });
        ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(watch.stopChosen);
        EXPECT_EQ(watch.windows, QStringList { QStringLiteral("frmSettleProgress") });
    }
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The settling was stopped: nothing of it is stored. The company "
                                                     "opens as it is stored, and is settled the next time it is opened."));
    Module1::CloseConnection();
    EXPECT_EQ(settled(), 0);
    EXPECT_EQ(counted(QStringLiteral("InvoiceDetail WHERE Extention = 1.015")), kInvoices);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(), QStringLiteral("1.1.5"));

    QList<int> bars;
    {
        tiz::test::WorkWatch watch;
        // The settling's own bar; each step of the open has its own.
        watch.onReport = [&bars](WorkProgress &window) {
            if (window.Label1->text().startsWith(QLatin1String("Settling")))
                bars << window.ProgressBar1->value();
        };
        ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(watch.windows, QStringList { QStringLiteral("frmSettleProgress") });
    }
    Module1::CloseConnection();
    EXPECT_EQ(settled(), kInvoices);
    EXPECT_EQ(counted(QStringLiteral("InvoiceDetail WHERE Extention = 1.02")), kInvoices);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(),
              tiz::schema::SchemaVersion::current().toText());
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
}

// The settling does not wait on its window: held at a report until
// another session sees every invoice settled, the settling ends and commits
// meanwhile, its transaction never idle for the server to end under a
// limit far shorter than the hold (a settling that waited on its window would
// sit idle for the whole minute), yet longer than a busy machine keeps the
// settling's own thread from its next statement.
TEST_F(UpgradeSettlingTest, TheUpgradesSettlingGoesOnWhileItsWindowWaits)
{
    const tiz::db::ConnectionLimits shipped = tiz::db::ConnectionLimits::current();
    tiz::db::ConnectionLimits limits = shipped;
    limits.idleInTransactionSeconds = 10;
    tiz::db::ConnectionLimits::set(limits);
    const auto restore = qScopeGuard([shipped] { tiz::db::ConnectionLimits::set(shipped); });
    bool seenSettled = false;
    int reports = 0;
    {
        tiz::test::WorkWatch watch;
        // The settling's first report comes before it starts (after the
        // open's earlier steps); the window is held at the next.
        watch.onReport = [&](WorkProgress &window) {
            if (!window.Label1->text().startsWith(QLatin1String("Settling")) || ++reports != 2)
                return;
            QElapsedTimer bound;
            bound.start();
            while (!(seenSettled = settled() == kInvoices) && bound.elapsed() < 60000)
                QThread::msleep(20);
        };
        ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    }
    Module1::CloseConnection();
    EXPECT_TRUE(seenSettled);
    EXPECT_EQ(settled(), kInvoices);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(),
              tiz::schema::SchemaVersion::current().toText());
}

// 4,500 invoices and 4,500 receipts, each paid in full by a payment of its
// own: every 1,000th of 1.015, the rest of 1.25, for the upgrade's settling
// of the payments at the first open. The payments are read a run of the
// shipped size at a time, whatever they hold: three runs a table.
class UpgradePaymentsSettlingTest : public OldCompanyTest
{
protected:
    static constexpr int kPaid = 4500;
    static constexpr int kUnshown = 4;  // every 1,000th

    void fill() override
    {
        const QString series =
            QStringLiteral("WITH RECURSIVE n(k, a) AS (SELECT 1, 1.25 UNION ALL SELECT k + 1, CASE WHEN (k + 1) % 1000 "
                           "= 0 THEN 1.015 ELSE 1.25 END FROM n WHERE k < %1) ")
                .arg(kPaid);
        const char *const rows[] = {
            "INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, SubTotal, Total, BalanceDue) %1"
            "SELECT k, 'I' || k, 0, 1, 0, a, a, 0 FROM n",
            "INSERT INTO InvoiceDetail (InvNomer, Quantity, UnitPrice, Extention, ItemType) %1"
            "SELECT 'I' || k, 1, a, a, 2 FROM n",
            "INSERT INTO Payment (PaymentKey, PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) %1"
            "SELECT k, 'P' || k, 1, a, 0, a, 0 FROM n",
            "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) %1"
            "SELECT 'P' || k, 'Invoice', k, a, 0 FROM n",
            "INSERT INTO Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, SubTotal, Total, BalanceDue) %1"
            "SELECT k, 'R' || k, 0, 1, a, a, 0 FROM n",
            "INSERT INTO ReceiverDetail (ReceiverNomer, Quantity, Extention, ItemType) %1"
            "SELECT 'R' || k, 1, a, 2 FROM n",
            "INSERT INTO PaymentVen (PaymentKey, PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) %1"
            "SELECT k, 'V' || k, 1, a, 0, a, 0 FROM n",
            "INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount, Status) %1"
            "SELECT 'V' || k, 'Receive', k, a, 0 FROM n",
        };
        for (const char *sql : rows)
            run(QString::fromLatin1(sql).arg(series));
    }
    // The rows of each payment table holding `amount` in every amount column.
    QList<qint64> paymentsAt(double amount)
    {
        const QList<Value> at { amount };
        return { scalar(QStringLiteral("SELECT COUNT(*) FROM Payment WHERE Total = ? AND PaidAmount = Total"), at).toInteger(),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE PaidAmount = ?"), at).toInteger(),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM PaymentVen WHERE Total = ? AND PaidAmount = Total"), at).toInteger(),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM PaymentDetailVen WHERE PaidAmount = ?"), at).toInteger() };
    }
};

// What the first open tells of the money it keeps here.
const QString kKeptPaid = QStringLiteral(
    "Opening the company found money received with more than the 2 decimal places it showed: 8 payments and 8 "
    "documents paid with it. What a payment received is never rewritten: they are kept as stored. The company's "
    "amount decimals were raised from 2 to 3, the places that money holds.");

// Stop pressed at the settling's report: nothing of it is stored, the
// company's decimals stay. The next open keeps every payment, what it applied
// and what it paid, and the documents they paid in full owe nothing; the
// decimals are raised to the 3 places the money holds, and the user is told.
TEST_F(UpgradePaymentsSettlingTest, EveryPaymentIsKeptAndStopLeavesTheDecimals)
{
    const QList<qint64> unshown(4, kUnshown);
    const QList<qint64> none(4, 0);
    {
        tiz::test::WorkWatch watch([](WorkProgress &window) {
            return window.Label1->text().startsWith(QLatin1String("Settling"));
        });
        ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(watch.stopChosen);
    }
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The settling was stopped: nothing of it is stored. The company "
                                                     "opens as it is stored, and is settled the next time it is opened."));
    EXPECT_EQ(Module1::gAmountDecimals, 2);
    Module1::CloseConnection();
    EXPECT_EQ(paymentsAt(1.015), unshown);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(), QStringLiteral("1.1.5"));

    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.lastPrompt(), kKeptPaid);
    EXPECT_EQ(Module1::gAmountDecimals, 3);
    Module1::CloseConnection();
    EXPECT_EQ(paymentsAt(1.015), unshown);
    EXPECT_EQ(paymentsAt(1.02), none);
    EXPECT_EQ(paymentsAt(1.25), QList<qint64>(4, kPaid - kUnshown));
    for (const char *header : { "Invoice", "Receiver" }) {
        EXPECT_EQ(counted(QStringLiteral("%1 WHERE Total = 1.015 AND BalanceDue = 0").arg(QLatin1String(header))),
                  kUnshown)
            << header;
        EXPECT_EQ(counted(QStringLiteral("%1 WHERE BalanceDue <> 0").arg(QLatin1String(header))), 0) << header;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(),
              tiz::schema::SchemaVersion::current().toText());
}

// Stop while a statement of the settling waits on the server is answered
// within that statement: an invoice of 1.015 nothing paid, held by another
// clerk's open save, keeps the settling's write of it waiting, here without
// end (no lock wait of the program's own ends it), and Stop ends it; nothing
// of the settling is stored.
TEST_F(UpgradePaymentsSettlingTest, StopEndsAStatementOfTheSettlingTheServerIsBusyWith)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file's writer waits on another's lock outside any statement";
    const tiz::db::ConnectionLimits shipped = tiz::db::ConnectionLimits::current();
    tiz::db::ConnectionLimits limits = shipped;
    limits.lockWaitMilliseconds = 24 * 3600 * 1000;
    limits.answerWaitSeconds = 0;
    tiz::db::ConnectionLimits::set(limits);
    const auto restore = qScopeGuard([shipped] { tiz::db::ConnectionLimits::set(shipped); });
    std::unique_ptr<tiz::db::Connection> clerk = database.openAnother();
    std::optional<tiz::db::Transaction> save;
    storeInvoice(kPaid + 1, 0, { { 7, 0.145, 2, false, 1.015 } }, { 1.015, 0, 0, 1.015, 1.015 });
    {
        const tiz::test::FixtureWrites fixture;
        save.emplace(*clerk);
        ASSERT_TRUE(clerk->execute(QStringLiteral("UPDATE Invoice SET Status = 0 WHERE InvKey = ?"), { kPaid + 1 }));
    }
    {
        // At the settling's own reports (the open's earlier steps come
        // first), once a session of this company waits on a lock: the
        // server's other databases are other tests'.
        tiz::test::WorkWatch watch([&clerk](WorkProgress &window) {
            return window.Label1->text().startsWith(QLatin1String("Settling"))
                && tiz::test::LockWatch::aSessionWaits(*clerk);
        });
        ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(watch.stopChosen);
    }
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The settling was stopped: nothing of it is stored. The company "
                                                     "opens as it is stored, and is settled the next time it is opened."));
    Module1::CloseConnection();
    save->rollback();
    EXPECT_EQ(paymentsAt(1.015), QList<qint64>(4, kUnshown));
    EXPECT_EQ(storedHeader(kPaid + 1), (QList<double> { 1.015, 0, 0, 1.015, 1.015 }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(), QStringLiteral("1.1.5"));
}

// Documents of each side paid by several payments, with applications of
// more places from payments whose own figures hold none (P2 applies 1.015
// and 0.985, 2.00 in all), beside a payment that holds none anywhere (P3,
// 1.00 applied and 0.50 held as a deposit) sharing a document with one that
// does (P4).
class UpgradeRemaindersSettlingTest : public OldCompanyTest
{
protected:
    // A side's tables, the word its applications name its documents by and
    // the letter its numbers start with.
    struct Side
    {
        const char *header;
        const char *headerKey;
        const char *headerNumber;
        const char *party;
        const char *lines;
        const char *payments;
        const char *applications;
        const char *word;
        const char *letter;
        const char *balanceView;
    };
    static constexpr Side kSides[] = {
        { "Invoice", "InvKey", "InvNomer", "Customer", "InvoiceDetail", "Payment", "PaymentDetail", "Invoice", "C",
          "CustomerBalance" },
        { "Receiver", "ReceiverKey", "ReceiverNomer", "Vendor", "ReceiverDetail", "PaymentVen", "PaymentDetailVen",
          "Receive", "V", "VendorBalance" },
    };

    void fill() override
    {
        run(QStringLiteral("INSERT INTO Vendor (VendorKey, VendorNomer, FullName, CompanyName) "
                           "VALUES (1, 'V1', 'Vend', 'Vend Co')"));
        for (const Side &side : kSides) {
            const QString letter = QLatin1String(side.letter);
            // Document 1 of 2.03 (its applications the same, P2's first, so
            // that its unit goes to P2), 2 of 0.985, 3 of 2.005.
            const QList<QPair<int, double>> documents { { 1, 2.03 }, { 2, 0.985 }, { 3, 2.005 } };
            for (const auto &[key, total] : documents) {
                run(QStringLiteral("INSERT INTO %1 (%2, %3, TxnType, %4, Status, SubTotal, Total, BalanceDue) "
                                   "VALUES (?, ?, 0, 1, 0, ?, ?, 0)")
                        .arg(QLatin1String(side.header), QLatin1String(side.headerKey), QLatin1String(side.headerNumber),
                             QLatin1String(side.party)),
                    { key, letter + QString::number(key), total, total });
                run(QStringLiteral("INSERT INTO %1 (%2, Quantity, UnitPrice, Extention, ItemType) VALUES (?, 1, ?, ?, 2)")
                        .arg(QLatin1String(side.lines), QLatin1String(side.headerNumber)),
                    { letter + QString::number(key), total, total });
            }
            // Number, total applied, deposit, paid.
            const QList<QList<Value>> payments {
                { 1, letter + QStringLiteral("P1"), 1.015, 0, 1.015 },
                { 2, letter + QStringLiteral("P2"), 2.00, 0, 2.00 },
                { 3, letter + QStringLiteral("P3"), 1.00, 0.50, 1.50 },
                { 4, letter + QStringLiteral("P4"), 1.005, 0, 1.005 },
            };
            for (const QList<Value> &payment : payments)
                run(QStringLiteral("INSERT INTO %1 (PaymentKey, PaymentNomer, Customer, Total, Deposit, PaidAmount, "
                                   "Status) VALUES (?, ?, 1, ?, ?, ?, 0)")
                        .arg(QLatin1String(side.payments)),
                    payment);
            // In key order: payment, document, amount applied.
            const QList<QList<Value>> applications {
                { QStringLiteral("P2"), 1, 1.015 }, { QStringLiteral("P1"), 1, 1.015 }, { QStringLiteral("P2"), 2, 0.985 },
                { QStringLiteral("P3"), 3, 1.00 },  { QStringLiteral("P4"), 3, 1.005 },
            };
            for (const QList<Value> &application : applications)
                run(QStringLiteral("INSERT INTO %1 (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                                   "VALUES (?, ?, ?, ?, 0)")
                        .arg(QLatin1String(side.applications)),
                    { letter + application[0].toText(), side.word, application[1], application[2] });
        }
    }

    // Each payment of the side: its number, total applied, deposit, paid and
    // what its applications add up to, at the stored scale.
    QStringList payments(const Side &side)
    {
        return column(QStringLiteral("SELECT p.PaymentNomer || ' ' || CAST(ROUND(p.Total * 10000) AS INTEGER) || ' ' "
                                     "|| CAST(ROUND(p.Deposit * 10000) AS INTEGER) || ' ' "
                                     "|| CAST(ROUND(p.PaidAmount * 10000) AS INTEGER) || ' ' "
                                     "|| CAST(ROUND((SELECT SUM(a.PaidAmount) FROM %2 a WHERE a.PaymentNomer = "
                                     "p.PaymentNomer) * 10000) AS INTEGER) FROM %1 p ORDER BY p.PaymentKey")
                          .arg(QLatin1String(side.payments), QLatin1String(side.applications)));
    }
};

// The first open keeps every payment, what it applied and what it paid,
// and the documents they paid keep their totals and owe nothing; the
// party's balance the lists read is what its documents still owe less the
// deposit. The company's decimals are raised to the 3 places of that money.
TEST_F(UpgradeRemaindersSettlingTest, EveryPaymentAndTheDocumentsItPaidAreKeptAsStored)
{
    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.lastPrompt(),
              QStringLiteral("Opening the company found money received with more than the 2 decimal places it "
                             "showed: 6 payments and 6 documents paid with it. What a payment received is never "
                             "rewritten: they are kept as stored. The company's amount decimals were raised from 2 "
                             "to 3, the places that money holds."));
    Module1::CloseConnection();
    ASSERT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(),
              tiz::schema::SchemaVersion::current().toText());
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 3);
    for (const Side &side : kSides) {
        const QString letter = QLatin1String(side.letter);
        EXPECT_EQ(payments(side), (QStringList { letter + QStringLiteral("P1 10150 0 10150 10150"),
                                                 letter + QStringLiteral("P2 20000 0 20000 20000"),
                                                 letter + QStringLiteral("P3 10000 5000 15000 10000"),
                                                 letter + QStringLiteral("P4 10050 0 10050 10050") }))
            << side.payments;
        EXPECT_EQ(column(QStringLiteral("SELECT CAST(ROUND(PaidAmount * 10000) AS INTEGER) FROM %1 ORDER BY PayDetKey")
                             .arg(QLatin1String(side.applications))),
                  (QStringList { QStringLiteral("10150"), QStringLiteral("10150"), QStringLiteral("9850"),
                                 QStringLiteral("10000"), QStringLiteral("10050") }))
            << side.applications;
        EXPECT_EQ(column(QStringLiteral("SELECT CAST(ROUND(Total * 10000) AS INTEGER) || ' ' || "
                                        "CAST(ROUND(BalanceDue * 10000) AS INTEGER) FROM %1 ORDER BY %2")
                             .arg(QLatin1String(side.header), QLatin1String(side.headerKey))),
                  (QStringList { QStringLiteral("20300 0"), QStringLiteral("9850 0"), QStringLiteral("20050 0") }))
            << side.header;
        EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(ROUND((Sum_Total - Sum_PaidAmount) * 10000) AS INTEGER) FROM %1 "
                                        "WHERE CustomerKey = 1")
                             .arg(QLatin1String(side.balanceView)))
                      .toInteger(),
                  -5000)
            << side.balanceView;
    }
}

// The money a shop's company an earlier build left (stamped 1.1.5, at 2
// places) received with more places: a payment of 2.030 applied to two
// invoices of 1.015, one of 1.020 (1.015 applied, 0.005 held), a deposit of
// 0.125, a part payment of 0.505 of an invoice of 1.00, a vendor's payment
// of 2.030 for two receipts of 1.015; beside an invoice of 1.015 nothing
// paid.
class UpgradeKeepsMoneyReceivedTest : public OldCompanyTest
{
protected:
    void fill() override
    {
        run(QStringLiteral("INSERT INTO Vendor (VendorKey, VendorNomer, FullName, CompanyName) "
                           "VALUES (1, 'V1', 'Vend', 'Vend Co')"));
        const StoredLine unshown { 7, 0.145, 2, false, 1.015 };
        for (int key : { 1, 2, 3 })
            storeInvoice(key, 0, { unshown }, { 1.015, 0, 0, 1.015, 0 });
        storeInvoice(4, 0, { { 1, 1, 2, false, 1 } }, { 1, 0, 0, 1, 0.495 });
        storeInvoice(5, 0, { unshown }, { 1.015, 0, 0, 1.015, 1.015 });
        // Number, total applied, deposit, paid; then what each applied.
        const QList<QList<Value>> payments {
            { QStringLiteral("P1"), 2.03, 0, 2.03 },
            { QStringLiteral("P2"), 1.015, 0.005, 1.02 },
            { QStringLiteral("P3"), 0, 0.125, 0.125 },
            { QStringLiteral("P4"), 0.505, 0, 0.505 },
        };
        for (const QList<Value> &payment : payments)
            run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) "
                               "VALUES (?, 1, ?, ?, ?, 0)"),
                payment);
        const QList<QList<Value>> applications {
            { QStringLiteral("P1"), 1, 1.015 },
            { QStringLiteral("P1"), 2, 1.015 },
            { QStringLiteral("P2"), 3, 1.015 },
            { QStringLiteral("P4"), 4, 0.505 },
        };
        for (const QList<Value> &application : applications)
            run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                               "VALUES (?, 'Invoice', ?, ?, 0)"),
                application);
        for (int key : { 1, 2 }) {
            run(QStringLiteral("INSERT INTO Receiver (ReceiverKey, ReceiverNomer, TxnType, Vendor, SubTotal, Total, "
                               "BalanceDue) VALUES (?, ?, 0, 1, 1.015, 1.015, 0)"),
                { key, QStringLiteral("R%1").arg(key) });
            run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, Quantity, Extention, ItemType) "
                               "VALUES (?, 7, 1.015, 2)"),
                { QStringLiteral("R%1").arg(key) });
            run(QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                               "VALUES ('V1', 'Receive', ?, 1.015, 0)"),
                { key });
        }
        run(QStringLiteral("INSERT INTO PaymentVen (PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) "
                           "VALUES ('V1', 1, 2.03, 0, 2.03, 0)"));
    }
    // Every payment's figures and every application, at the stored scale.
    QStringList received()
    {
        QStringList rows;
        for (const char *payments : { "Payment", "PaymentVen" })
            rows << column(QStringLiteral("SELECT PaymentNomer || ' ' || CAST(ROUND(Total * 10000) AS INTEGER) || ' ' "
                                          "|| CAST(ROUND(Deposit * 10000) AS INTEGER) || ' ' || "
                                          "CAST(ROUND(PaidAmount * 10000) AS INTEGER) FROM %1 ORDER BY PaymentNomer")
                               .arg(QLatin1String(payments)));
        for (const char *applications : { "PaymentDetail", "PaymentDetailVen" })
            rows << column(QStringLiteral("SELECT PaymentNomer || ' ' || InvKey || ' ' || CAST(ROUND(PaidAmount * "
                                          "10000) AS INTEGER) FROM %1 ORDER BY PayDetKey")
                               .arg(QLatin1String(applications)));
        return rows;
    }
    static QStringList asStored()
    {
        return { QStringLiteral("P1 20300 0 20300"), QStringLiteral("P2 10150 50 10200"),
                 QStringLiteral("P3 0 1250 1250"),   QStringLiteral("P4 5050 0 5050"),
                 QStringLiteral("V1 20300 0 20300"), QStringLiteral("P1 1 10150"),
                 QStringLiteral("P1 2 10150"),       QStringLiteral("P2 3 10150"),
                 QStringLiteral("P4 4 5050"),        QStringLiteral("V1 1 10150"),
                 QStringLiteral("V1 2 10150") };
    }
    QList<double> receiver(int key)
    {
        return { scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverKey = ?"), { key }).toDouble(),
                 scalar(QStringLiteral("SELECT BalanceDue FROM Receiver WHERE ReceiverKey = ?"), { key }).toDouble() };
    }
};

// Stop pressed at the settling's report leaves all of it as stored, the
// company at 2 places. The next open keeps every payment and what it
// applied, and the documents they paid keep their figures and owe what the
// money received leaves; the invoice nothing paid is settled to the 1.02 it
// showed. The company's decimals are raised to the 3 places the money
// holds, and the user is told what was found and done. In the editor each
// invoice shows what is stored and owes it; a memo saved keeps every amount.
TEST_F(UpgradeKeepsMoneyReceivedTest, PaymentsDepositsAndWhatTheyPaidAreKeptAndTheDecimalsRaised)
{
    {
        tiz::test::WorkWatch watch([](WorkProgress &window) {
            return window.Label1->text().startsWith(QLatin1String("Settling"));
        });
        ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(watch.stopChosen);
    }
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The settling was stopped: nothing of it is stored. The company "
                                                     "opens as it is stored, and is settled the next time it is opened."));
    Module1::CloseConnection();
    EXPECT_EQ(received(), asStored());
    EXPECT_EQ(storedHeader(5), (QList<double> { 1.015, 0, 0, 1.015, 1.015 }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(), QStringLiteral("1.1.5"));

    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.lastPrompt(),
              QStringLiteral("Opening the company found money received with more than the 2 decimal places it "
                             "showed: 5 payments and 6 documents paid with it. What a payment received is never "
                             "rewritten: they are kept as stored. The company's amount decimals were raised from 2 "
                             "to 3, the places that money holds."));
    EXPECT_EQ(Module1::gAmountDecimals, 3);
    Module1::CloseConnection();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(),
              tiz::schema::SchemaVersion::current().toText());
    EXPECT_EQ(received(), asStored());
    for (int key : { 1, 2 })
        EXPECT_EQ(receiver(key), (QList<double> { 1.015, 0 })) << key;
    const struct
    {
        int key;
        QList<double> lines, header;
        const char *total, *paid;
    } cases[] = {
        { 1, { 1.015 }, { 1.015, 0, 0, 1.015, 0 }, "1.015", "1.015" },
        { 2, { 1.015 }, { 1.015, 0, 0, 1.015, 0 }, "1.015", "1.015" },
        { 3, { 1.015 }, { 1.015, 0, 0, 1.015, 0 }, "1.015", "1.015" },
        { 4, { 1 }, { 1, 0, 0, 1, 0.495 }, "1.000", "0.505" },
        { 5, { 1.02 }, { 1.02, 0, 0, 1.02, 1.02 }, "1.020", "0.000" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(storedAmounts(c.key), c.lines);
        EXPECT_EQ(storedHeader(c.key), c.header);
        {
            auto editor = open(QStringLiteral("Invoice"), c.key);
            EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.total));
            EXPECT_EQ(editor->txtPaid->text(), QLatin1String(c.paid));
            EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), c.header[4]);
            type(*editor, 21, QStringLiteral("Called about it"));
            ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
        }
        EXPECT_EQ(storedAmounts(c.key), c.lines);
        EXPECT_EQ(storedHeader(c.key), c.header);
    }
    EXPECT_EQ(received(), asStored());
}

// At no places: a register sale of 3 x 0.145 paid 0.435 in cash and a
// deposit of 0.13 are kept; the decimals are raised to 3.
TEST_F(MoneyRuleTest, ACashSaleAndADepositAtNoPlacesAreKept)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Old', '1.1.5', 2, 0)"));
    storeInvoice(960, 0, { { 3, 0.145, 2, false, 0.435 } }, { 0.435, 0, 0, 0.435, 0 });
    run(QStringLiteral("UPDATE Invoice SET PaidAmount = 0.435 WHERE InvKey = 960"));
    run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Total, Deposit, PaidAmount, Status) "
                       "VALUES ('P960', 1, 0.435, 0, 0.435, 0), ('P961', 1, 0, 0.13, 0.13, 0)"));
    run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status)"
                       " VALUES ('P960', 'Invoice', 960, 'M960', 0.435, 0)"));
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    Module1::CloseConnection();
    Module1::gConnectionString = database.connectionString();
    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.lastPrompt(),
              QStringLiteral("Opening the company found money received with more than the 0 decimal places it "
                             "showed: 2 payments and 1 document paid with it. What a payment received is never "
                             "rewritten: they are kept as stored. The company's amount decimals were raised from 0 "
                             "to 3, the places that money holds."));
    EXPECT_EQ(Module1::gAmountDecimals, 3);
    Module1::CloseConnection();
    EXPECT_EQ(storedAmounts(960), QList<double> { 0.435 });
    EXPECT_EQ(storedHeader(960), (QList<double> { 0.435, 0, 0, 0.435, 0 }));
    EXPECT_EQ(stored("PaidAmount", 960), 0.435);
    EXPECT_EQ(column(QStringLiteral("SELECT PaidAmount FROM Payment ORDER BY PaymentNomer")),
              (QStringList { QStringLiteral("0.435"), QStringLiteral("0.13") }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Deposit FROM Payment WHERE PaymentNomer = 'P961'")).toDouble(), 0.13);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail")).toDouble(), 0.435);
}

// A paid invoice of 65.01 whose six lines of 10.00 an earlier settling left
// beside the 59.99 of its subtotal, in a company whose settling was stopped,
// and in one of this version that never settles it (as an import brings
// it): it opens as stored, owing nothing, and a memo saved keeps every
// amount; so does the next open of the stopped one, before it is settled.
TEST_F(MoneyRuleTest, AnInvoiceOpensAsStoredWhereTheSettlingWasStoppedOrNeverRan)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Old', '1.1.5', 2, 2)"));
    storeInvoice(950, 8.375, std::vector<StoredLine>(6, StoredLine { 1, 10, 2, true, 10 }), { 59.99, 0, 5.02, 65.01, 0 });
    run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, Total, PaidAmount, Status) "
                       "VALUES ('P950', 1, 65.01, 65.01, 0)"));
    run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status)"
                       " VALUES ('P950', 'Invoice', 950, 65.01, 0)"));
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    const QList<double> lines(6, 10);
    const QList<double> header { 59.99, 0, 5.02, 65.01, 0 };
    for (const char *company : { "stopped", "of this version" }) {
        SCOPED_TRACE(company);
        if (company == std::string("of this version"))
            run(QStringLiteral("UPDATE Company SET TaxHead = ?"), { tiz::schema::SchemaVersion::current().toText() });
        for (int open = 0; open < 2; ++open) {
            Module1::CloseConnection();
            Module1::gConnectionString = database.connectionString();
            {
                tiz::test::WorkWatch watch([](WorkProgress &window) {
                    return window.Label1->text().startsWith(QLatin1String("Settling"));
                });
                ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
            }
            Module1::CloseConnection();
            EXPECT_EQ(storedAmounts(950), lines);
            EXPECT_EQ(storedHeader(950), header);
            {
                auto editor = this->open(QStringLiteral("Invoice"), 950);
                EXPECT_EQ(editor->txtFields[13]->text(), QStringLiteral("59.99"));
                EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("65.01"));
                EXPECT_EQ(editor->txtPaid->text(), QStringLiteral("65.01"));
                EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), 0.0);
                EXPECT_FALSE(editor->cmdUpdate->isEnabled());
                type(*editor, 21, QStringLiteral("Called about it"));
                ASSERT_TRUE(save(*editor)) << responder.lastPrompt().toStdString();
                EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("65.01"));
            }
            EXPECT_EQ(storedAmounts(950), lines);
            EXPECT_EQ(storedHeader(950), header);
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail")).toDouble(), 65.01);
}
