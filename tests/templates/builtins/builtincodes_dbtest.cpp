// The built-in templates in a database: every data field they and the
// catalogue name is served by the print queries of its kind, the template
// combo installs them once, and older databases get their empty texts.

#include "support/qstringprinter.h"
#include "core/connection/database.h"
#include "core/fillers/defaulttemplates.h"
#include "core/settings/globals.h"
#include "core/fillers/templatecombo.h"
#include "db/databasebuilder.h"
#include "platform/db/recordset.h"
#include "preview/loading/printdatasource.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testenv.h"
#include "support/testdatabase.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/catalogue/loadtemplatefields.h"
#include "templates/text/printtemplatereader.h"
#include "templates/utilities/fieldindex.h"

#include <QComboBox>
#include <QSet>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::templates;

namespace {

// Each test gets its own temporary app folder and test database. SetUp creates the tables, then
// the views, then installs the built-in templates. TearDown sets DefaultTemplates' text source
// back to an empty one, so one test's texts do not reach the next.
class BuiltInTemplatesDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(db());
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
        ASSERT_TRUE(builder.createViews()) << builder.lastError().toStdString();
        BuiltInTemplates::install();
    }
    void TearDown() override { core::DefaultTemplates::setTextSource({}); }
    db::Connection &db() { return database.connection(); }
    // The where clause is pasted into the SQL while values are bound as parameters; the default "1
    // = 1" counts every Template row.
    qint64 count(const QString &where = QStringLiteral("1 = 1"), const QList<Value> &values = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Template WHERE ") + where, values).toInteger();
    }
    // The column name is pasted into the SQL and the template name is bound. The text of the
    // matching row is returned.
    QString column(const QString &column, const QString &name)
    {
        return db().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Template WHERE TemplateName = ?"),
                           {Value(name)})
            .toText();
    }

    // Declared before database, so it is constructed first and destroyed after it.
    test::TemporaryAppFolder app;
    test::TestDatabase database;
};

// The codes of one kind, from its catalogue and its built-in print text.
QSet<QString> codesOf(const QString &catalogueKind, const QString &builtInKind)
{
    QSet<QString> codes;
    const TemplateFieldCatalogue catalogue = modFunctions::LoadTemplateFields(catalogueKind);
    // Walks bands 0 to 3 and catalogue entries from index 1 up to EntryCount - 1, skipping entries
    // with an empty code.
    for (int band = 0; band < 4; ++band)
        for (int i = 1; i < TemplateFieldCatalogue::EntryCount; ++i)
            if (const QString code = catalogue.entry(TemplateBand(band), i).code; !code.isEmpty())
                codes << code;
    // An empty built-in kind, as for Invoicem, contributes only the catalogue's codes. Otherwise
    // the field and barcode elements of the built-in print text are added as well.
    if (!builtInKind.isEmpty())
        for (const TemplateElement &e : PrintTemplateReader::read(BuiltInTemplates::printText(builtInKind)).elements) {
            if (const auto *field = std::get_if<FieldElement>(&e.content))
                codes << field->tagOrData;
            if (const auto *barcode = std::get_if<BarCodeElement>(&e.content))
                codes << barcode->dataField;
        }
    return codes;
}

}  // namespace

// Each data code is one letter naming a recordset followed by a column name, and FieldIndex looks
// up that column. A code whose letter is not in the map, such as the 'w' of wTotalWeight, gets a
// null recordset and counts as unresolved unless it is listed as a blank.
TEST_F(BuiltInTemplatesDb, EveryCodeResolvesAgainstThePrintQueriesOfItsKind)
{
    struct Kind
    {
        const char *catalogue;  // the designer's kind
        const char *builtIn;    // the built-in template printed as it
        const char *print;      // the preview's kind
    };
    const Kind kinds[] = {
        {"Invoice", "Invoice", "Invoice"},       {"Order", "Order", "Order"},
        {"Estimate", "Estimate", "Estimate"},    {"SaleReceipt", "SaleReceipt", "SaleReceipt"},
        {"Invoicem", "", "Invoicem"},            {"WorkOrder", "WorkOrder", "WorkOrder"},
        {"Transfer", "Transfer", "Transfer"},    {"POrder", "POrder", "POrder"},
        {"Receiver", "Receiver", "Receiver"},    {"Payment", "Payment", "Payment"},
        {"PaymentVen", "PaymentVen", "PaymentVen"}, {"Product", "Product", "Product"},
        {"CustomerLabel", "Customer", "CustomerLabel"}, {"VendorLabel", "Vendor", "VendorLabel"},
    };
    // Codes that no query serves, and why.
    const QMap<QString, QString> expectedBlanks = {
        {QStringLiteral("wTotalWeight"), QStringLiteral("summed over the detail rows by the layout")},
        {QStringLiteral("Estimate:pPaidAmount"), QStringLiteral("an estimate is never paid: no paid record")},
        {QStringLiteral("Receiver:dWarranty"), QStringLiteral("the receipt's detail query reads no warranty date")},
    };
    preview::PrintDataSource source(db());
    QStringList unresolved;
    for (const Kind &k : kinds) {
        const preview::PrintKind *kind = preview::PrintKind::find(QLatin1String(k.print));
        ASSERT_TRUE(kind) << k.print;
        db::Recordset header, party, company, payments, details;
        // Opening with key 0 and the "none" detail filter is enough, since only the columns of
        // each query are looked up, not its rows.
        ASSERT_TRUE(source.openHeader(*kind, 0, header)) << source.error().toStdString();
        ASSERT_TRUE(source.openParty(*kind, header, party)) << source.error().toStdString();
        ASSERT_TRUE(source.openCompany(*kind, company)) << source.error().toStdString();
        ASSERT_TRUE(source.openPayments(*kind, 0, payments)) << source.error().toStdString();
        ASSERT_TRUE(source.openDetails(*kind, QStringLiteral("none"), details)) << source.error().toStdString();
        const QMap<QChar, const db::Recordset *> records = {
            {QLatin1Char('a'), &header}, {QLatin1Char('b'), &company}, {QLatin1Char('c'), &party},
            {QLatin1Char('p'), &payments}, {QLatin1Char('d'), &details}};
        for (const QString &code : codesOf(QLatin1String(k.catalogue), QLatin1String(k.builtIn))) {
            // A blank applies to every kind when keyed by its bare code, or to one kind when keyed
            // as "Kind:code".
            if (expectedBlanks.contains(code) || expectedBlanks.contains(QLatin1String(k.catalogue) + QLatin1Char(':') + code))
                continue;
            const db::Recordset *rows = records.value(code.at(0));
            if (!rows || modFunctions::FieldIndex(rows, code.mid(1)) < 0)
                unresolved << QLatin1String(k.catalogue) + QLatin1Char(':') + code;
        }
    }
    unresolved.sort();
    // On failure every unresolved "Kind:code" is printed, sorted.
    EXPECT_TRUE(unresolved.isEmpty()) << unresolved.join(QLatin1Char(' ')).toStdString();
}

// The second round over the same three kinds must insert nothing, so exactly three rows remain.
// The Product built-in has no screen text, so its TemplateScreen stays empty.
TEST_F(BuiltInTemplatesDb, TheComboInstallsEachBuiltInOnce)
{
    QComboBox combo;
    for (int round = 0; round < 2; ++round)
        for (const char *kind : {"Invoice", "Payment", "Product"})
            ASSERT_TRUE(Module1::FillTemplateCombo(db(), &combo, QLatin1String(kind)));
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(column(QStringLiteral("TemplatePrint"), QStringLiteral("Invoice Template")),
              BuiltInTemplates::printText(QStringLiteral("Invoice")));
    EXPECT_EQ(column(QStringLiteral("TemplateScreen"), QStringLiteral("Customer Payment Template")),
              BuiltInTemplates::screenText(QStringLiteral("Payment")));
    EXPECT_EQ(column(QStringLiteral("TemplateScreen"), QStringLiteral("Item Label Template")), QString());
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Item Label Template"));
}

// An Invoice combo lists the existing SaleReceipt row "Till" and inserts no built-in for Invoice.
// A SaleReceipt fill afterwards adds nothing either.
TEST_F(BuiltInTemplatesDb, AnInvoiceComboWithSalesReceiptTemplatesInsertsNone)
{
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Template (FormName, TemplateName) VALUES ('SaleReceipt', 'Till')")));
    QComboBox combo;
    ASSERT_TRUE(Module1::FillTemplateCombo(db(), &combo, QStringLiteral("Invoice")));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Till"));
    ASSERT_TRUE(Module1::FillTemplateCombo(db(), &combo, QStringLiteral("SaleReceipt")));
    EXPECT_EQ(count(), 1);
}

TEST_F(BuiltInTemplatesDb, UpgradeFillsOnlyEmptyTextsOfBuiltInRows)
{
    // A null print pointer inserts SQL NULL, while the screen text is always stored as given.
    const auto add = [&](const char *kind, const char *name, const char *print, const char *screen) {
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint, "
                                                "TemplateScreen) VALUES (?, ?, ?, ?)"),
                                 {Value(QLatin1String(kind)), Value(QLatin1String(name)),
                                  print ? Value(QLatin1String(print)) : Value::null(),
                                  Value(QLatin1String(screen))}));
    };
    add("Invoice", "Invoice Template", nullptr, "");             // inserted before the texts existed
    add("Order", "Sales Order Template", "document,\r\n", "");  // a user's layout stays
    add("Estimate", "My estimate", "", "");                     // not a built-in name
    add("Product", "Item Label Template", "", "");
    // Empty or NULL texts are filled only in rows carrying a built-in name. A user's print layout
    // is kept even though its empty screen text is filled. "My estimate" stays untouched, and
    // Product's screen stays empty because its built-in screen text is empty.
    ASSERT_TRUE(core::DefaultTemplates::fillEmptyTexts(db()));
    EXPECT_EQ(column(QStringLiteral("TemplatePrint"), QStringLiteral("Invoice Template")),
              BuiltInTemplates::printText(QStringLiteral("Invoice")));
    EXPECT_EQ(column(QStringLiteral("TemplateScreen"), QStringLiteral("Invoice Template")),
              BuiltInTemplates::screenText(QStringLiteral("Invoice")));
    EXPECT_EQ(column(QStringLiteral("TemplatePrint"), QStringLiteral("Sales Order Template")),
              QStringLiteral("document,\r\n"));
    EXPECT_EQ(column(QStringLiteral("TemplateScreen"), QStringLiteral("Sales Order Template")),
              BuiltInTemplates::screenText(QStringLiteral("Order")));
    EXPECT_EQ(column(QStringLiteral("TemplatePrint"), QStringLiteral("My estimate")), QString());
    EXPECT_EQ(column(QStringLiteral("TemplatePrint"), QStringLiteral("Item Label Template")),
              BuiltInTemplates::printText(QStringLiteral("Product")));
    EXPECT_EQ(column(QStringLiteral("TemplateScreen"), QStringLiteral("Item Label Template")), QString());
}

// A start fills built-in texts that are still empty and sends nothing to
// rows whose texts are there: a trigger counts every UPDATE of Template (on
// the server each statement, on a file each row).
TEST_F(BuiltInTemplatesDb, AStartWritesNoTemplateWhoseTextsAreFilled)
{
    QComboBox combo;
    for (const char *kind : {"Invoice", "Payment", "Product"})
        ASSERT_TRUE(Module1::FillTemplateCombo(db(), &combo, QLatin1String(kind)));
    ASSERT_EQ(count(), 3);
    // PostgreSQL triggers need a plpgsql function to run. The other form is a trigger with an
    // inline body.
    const QStringList triggers = test::onPostgres()
        ? QStringList{QStringLiteral("CREATE TABLE TemplateWrites (N integer)"),
                      QStringLiteral("CREATE FUNCTION template_written() RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN INSERT INTO TemplateWrites VALUES (1); RETURN NULL; END $$"),
                      QStringLiteral("CREATE TRIGGER TemplateWritten AFTER UPDATE ON Template "
                                     "FOR EACH STATEMENT EXECUTE FUNCTION template_written()")}
        : QStringList{QStringLiteral("CREATE TABLE TemplateWrites (N integer)"),
                      QStringLiteral("CREATE TRIGGER TemplateWritten AFTER UPDATE ON Template "
                                     "BEGIN INSERT INTO TemplateWrites VALUES (1); END")};
    for (const QString &sql : triggers)
        ASSERT_TRUE(db().execute(sql)) << test::errorsOf(db()).toStdString();
    const auto writes = [this] { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TemplateWrites")).toInteger(); };
    // Snapshots name, print and screen for each row in key order; three rows give nine strings.
    const auto texts = [this] {
        QStringList all;
        db::Recordset rows;
        EXPECT_TRUE(rows.open(db(), QStringLiteral("SELECT TemplateName, TemplatePrint, TemplateScreen FROM Template "
                                                   "ORDER BY PKey")));
        for (; rows.isOpen() && !rows.isEOF(); rows.moveNext())
            for (int c = 0; c < 3; ++c)
                all << rows.value(c).toText();
        return all;
    };
    const QStringList before = texts();
    ASSERT_EQ(before.size(), 9);

    test::ScriptedResponder responder;
    responder.setDefaultMessageAnswer(ui::vbOK);
    // Switches the global connection to the test database; OpenConnection performs the start that
    // fills empty built-in texts.
    Module1::CloseConnection();
    Module1::gConnectionString = database.connectionString();
    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    Module1::CloseConnection();
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(texts(), before);

    // The same start fills a text that is empty, and only that one.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Template SET TemplatePrint = NULL WHERE TemplateName = ?"),
                             {Value(QStringLiteral("Customer Payment Template"))}));
    // The UPDATE that empties the text is itself counted, so the start must add exactly one more
    // write.
    ASSERT_EQ(writes(), 1);
    ASSERT_TRUE(Module1::OpenConnection()) << responder.lastPrompt().toStdString();
    Module1::CloseConnection();
    EXPECT_EQ(writes(), 2);
    // After the start the emptied print text matches its earlier value again, which is that
    // template's built-in text.
    EXPECT_EQ(texts(), before);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}
