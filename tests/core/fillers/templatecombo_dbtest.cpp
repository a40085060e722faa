/*
 * Checks FillTemplateCombo against a test database. For a kind with a default, it inserts that
 * template on the first fill and adds nothing on later fills. The Invoice box also lists
 * SaleReceipt templates, and a kind without a default gives just the heading. Further tests check
 * that the default's print and screen texts come from the replaceable DefaultTemplates text
 * source. The last test checks that PickTemplate saves a new template through an editor installed
 * in AddNewEditors and selects it.
 */
#include "core/fillers/addneweditors.h"
#include "core/fillers/defaulttemplates.h"
#include "core/fillers/pickhandlers.h"
#include "core/fillers/templatecombo.h"

#include "core/coretestdatabase.h"
#include "support/combotexts.h"

#include <QComboBox>

using namespace Module1;

namespace {

// Template boxes put a 31-underscore separator after <Add new>.
const QString kSeparator31(31, QLatin1Char('_'));

class TemplateComboTest : public tiz::test::CoreDatabaseTest
{
};

}  // namespace

TEST_F(TemplateComboTest, DefaultIsInstalledOncePerKind)
{
    struct Case
    {
        QString kind;
        QString name;
    } cases[] = {
        {"POrder", "POrder Template"},
        {"Order", "Sales Order Template"},
        {"Product", "Item Label Template"},
        {"WorkOrder", "Work Order Template"},
    };
    // Two fills in a row must still leave exactly one row per kind. The entry's item data must be
    // that row's PKey.
    for (const Case &c : cases) {
        QComboBox combo;
        ASSERT_TRUE(FillTemplateCombo(db(), &combo, c.kind));
        ASSERT_TRUE(FillTemplateCombo(db(), &combo, c.kind));
        EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<Add new>", kSeparator31, c.name}));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Template WHERE FormName = ?", {c.kind}).toInteger(), 1);
        EXPECT_EQ(combo.itemData(2).toInt(),
                  scalar("SELECT PKey FROM Template WHERE FormName = ?", {c.kind}).toInteger());
    }
}

TEST_F(TemplateComboTest, InvoiceBoxOffersSalesReceiptTemplates)
{
    // With a SaleReceipt template present, no Invoice default is added, so the table keeps its
    // single row.
    run("INSERT INTO Template (FormName, TemplateName) VALUES ('SaleReceipt', 'Till slip')");
    QComboBox combo;
    ASSERT_TRUE(FillTemplateCombo(db(), &combo, "Invoice"));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<Add new>", kSeparator31, "Till slip"}));
    EXPECT_EQ(count("Template"), 1);
}

TEST_F(TemplateComboTest, KindWithoutDefaultAndInactiveTemplates)
{
    QComboBox combo;
    // A kind with no default inserts no row and lists only the heading.
    ASSERT_TRUE(FillTemplateCombo(db(), &combo, "CustomerList"));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<Add new>", kSeparator31}));
    EXPECT_EQ(count("Template"), 0);

    // An inactive template is not listed and does not count as present, so the Estimate default is
    // still added.
    run("INSERT INTO Template (FormName, TemplateName, Inactive) VALUES ('Estimate', 'Old', 1)");
    ASSERT_TRUE(FillTemplateCombo(db(), &combo, "Estimate"));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<Add new>", kSeparator31, "Estimate Template"}));
}

TEST_F(TemplateComboTest, DefaultTextsComeFromTheTextSource)
{
    // The source offers both texts for every kind. Customer stores only the print text and
    // Receiver only the screen text.
    tiz::core::DefaultTemplates::setTextSource([](const QString &kind) {
        return tiz::core::DefaultTemplates::Texts{"print " + kind, "screen " + kind};
    });
    QComboBox combo;
    ASSERT_TRUE(FillTemplateCombo(db(), &combo, "Customer"));
    ASSERT_TRUE(FillTemplateCombo(db(), &combo, "Receiver"));
    tiz::core::DefaultTemplates::setTextSource({});
    EXPECT_EQ(scalar("SELECT TemplatePrint FROM Template WHERE FormName = 'Customer'").toText(), "print Customer");
    EXPECT_EQ(scalar("SELECT TemplateScreen FROM Template WHERE FormName = 'Customer'").toText(), "");
    EXPECT_EQ(scalar("SELECT TemplateScreen FROM Template WHERE FormName = 'Receiver'").toText(), "screen Receiver");
}

TEST_F(TemplateComboTest, PickTemplateSelectsTheSavedTemplate)
{
    QComboBox combo;
    ASSERT_TRUE(FillTemplateCombo(db(), &combo, "POrder"));
    std::int32_t stored = combo.itemData(2).toInt();
    QString askedKind;
    // frmScreenOptions is the editor asked for a new template, and it receives the kind in
    // request.kind.
    tiz::core::AddNewEditors::install("frmScreenOptions", [&](const tiz::core::AddNewRequest &request) {
        askedKind = request.kind;
        db().execute("INSERT INTO Template (FormName, TemplateName) VALUES ('POrder', 'A new one')");
        return tiz::core::AddNewResult{true, std::int32_t(db().scalar("SELECT MAX(PKey) FROM Template").toInteger()), {}};
    });
    combo.setCurrentIndex(0);
    const std::int32_t added = PickTemplate(db(), &combo, stored, "POrder");
    // The editor registry is shared, so the editor is removed right after the pick.
    tiz::core::AddNewEditors::install("frmScreenOptions", {});
    EXPECT_EQ(askedKind, "POrder");
    EXPECT_EQ(stored, added);
    EXPECT_EQ(combo.currentText(), "A new one");
}
