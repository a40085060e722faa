/*
 * Tests the point-of-sale dialogs against a database fixture. It covers the options dialog, the
 * payment dialog's change and save rule, and the item entry window's code lookup, quantity
 * stepping, edit mode and quantity limits. Tests call the dialogs' handlers directly instead of
 * clicking through an event loop. They read outcomes from the POS settings section, the database,
 * the register's receipt rows and the responder, which records prompts and answers modal dialogs
 * and input requests. Each case builds fresh dialogs or register screens, so no case depends on
 * another's state.
 */
#include "posfixture.h"

#include "core/settings/modini.h"
#include "documents/pos/frmenteritem.h"
#include "documents/pos/frmposoption.h"
#include "support/qstringprinter.h"
#include "templates/designer/frmnewproperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace tiz::test {
namespace {

using documents::frmEnterItem;
using documents::frmPOSOption;
using documents::frmTotalPOS;

class PosDialogsTest : public PosFixture
{
protected:
    QString stored(const char *key)
    {
        return modINI::GetProfileValue(folder.settingsPath(), QStringLiteral("POS"), QLatin1String(key),
                                       QStringLiteral("<none>"));
    }
};

// Cancel runs first, on its own dialog, so the later OK is the first save and must write every
// default key.
TEST_F(PosDialogsTest, FirstOkWritesTheDefaultsAndCancelWritesNothing)
{
    {
        frmPOSOption cancelled(db());
        // The last prompt is streamed so a failed load shows why.
        ASSERT_TRUE(cancelled.Form_Load()) << responder.lastPrompt().toStdString();
        cancelled.cmdCancel->click();
        EXPECT_EQ(stored("Group"), QStringLiteral("<none>"));
    }
    frmPOSOption options(db());
    ASSERT_TRUE(options.Form_Load());
    ASSERT_TRUE(options.cmdOK_Click());
    // The expected default template is the lowest key among sale receipt templates. It is read
    // from the database, not fixed, so it follows whatever keys the fixture created.
    const QString firstTemplate = scalar(QStringLiteral("SELECT MIN(PKey) FROM Template WHERE FormName = 'SaleReceipt'")).toText();
    const std::pair<const char *, QString> expected[] = {
        { "Template", firstTemplate }, { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
        { "Group", QStringLiteral("Cash Sale") }, { "Preview", QStringLiteral("1") },
        { "ShowDiscount", QStringLiteral("0") }, { "Discount", QStringLiteral("0") },
        { "AmountDiscount", QStringLiteral("0") }, { "ShowTax", QStringLiteral("0") }, { "Tax", QStringLiteral("0") },
        { "InclTax", QStringLiteral("0") }, { "Navigation", QStringLiteral("1") },
        { "ShowBarCode", QStringLiteral("1") }, { "ShowDepartment", QStringLiteral("1") },
        { "ShowDescription", QStringLiteral("1") },
    };
    // Each key is streamed into its failure so a mismatch names the setting.
    for (const auto &[key, value] : expected)
        EXPECT_EQ(stored(key), value) << key;
}

TEST_F(PosDialogsTest, ANonNumberIsRefusedAndNothingWritten)
{
    for (const char *box : { "txtDiscount", "txtAmount", "txtTax" }) {
        SCOPED_TRACE(box);
        frmPOSOption options(db());
        ASSERT_TRUE(options.Form_Load());
        auto *edit = options.findChild<QLineEdit *>(QLatin1String(box));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("ten"));
        EXPECT_FALSE(options.cmdOK_Click());
        EXPECT_EQ(stored("Tax"), QStringLiteral("<none>"));
        EXPECT_FALSE(responder.lastPrompt().isEmpty());
    }
}

// "Edit Template" opens the print-template designer on the chosen receipt
// template in section "Sale Receipt"; "<Add new>" and the separator open nothing.
TEST_F(PosDialogsTest, EditTemplateOpensTheDesignerOnTheChosenTemplate)
{
    frmPOSOption options(db());
    ASSERT_TRUE(options.Form_Load());
    // At least three entries are needed so that index 2 holds a template key. Index 1 is then
    // expected to open nothing.
    ASSERT_GT(options.cmbTemplate->count(), 2);
    options.cmbTemplate->setCurrentIndex(2);
    const std::int32_t chosen = options.cmbTemplate->currentData().toInt();
    QList<std::pair<std::int32_t, QString>> opened;
    // Every modal is answered Rejected, so the designer closes at once after its key and section
    // are recorded.
    responder.answerModal([&opened](QDialog &dialog) {
        auto *designer = qobject_cast<templates::frmNewProperties *>(&dialog);
        EXPECT_NE(designer, nullptr);
        if (designer)
            opened << std::pair { designer->pbKey, designer->mbCurrent_Form };
        return int(QDialog::Rejected);
    });
    options.cmdEditTemplate_Click();
    options.cmbTemplate->setCurrentIndex(1);
    options.cmdEditTemplate_Click();
    // Exactly one open means the second click, on index 1, opened nothing.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], (std::pair { chosen, QStringLiteral("Sale Receipt") }));
}

TEST_F(PosDialogsTest, ANewTemplateNameIsCheckedAcrossKindsAndStoredTrimmed)
{
    // The clashing name is stored under a different FormName, so the uniqueness check must span
    // template kinds, not only sale receipts.
    run(QStringLiteral("INSERT INTO Template (TemplateName, FormName) VALUES ('Shop', 'Invoice')"));
    frmPOSOption options(db());
    ASSERT_TRUE(options.Form_Load());
    const int before = count(QStringLiteral("Template"));
    responder.answerInput(QStringLiteral("Shop"));
    options.addTemplate();
    // The comparison is exact, double space and carriage return included, so any change to the
    // message text fails here.
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("This  Name is already in use.\r Please use another Name."));
    EXPECT_EQ(count(QStringLiteral("Template")), before);
    // The padded answer must be stored trimmed, under the sale receipt kind, and then selected in
    // the combo.
    responder.answerInput(QStringLiteral("  Till  "));
    options.addTemplate();
    EXPECT_EQ(count(QStringLiteral("Template WHERE TemplateName = 'Till' AND FormName = 'SaleReceipt'")), 1);
    EXPECT_EQ(options.cmbTemplate->currentText(), QStringLiteral("Till"));
}

TEST_F(PosDialogsTest, PaymentSavesOnlyWhenItCoversTheTotal)
{
    struct Case
    {
        const char *total, *payment, *change;
        bool enabled;
    };
    // Change is payment minus total at two decimals, and Save is enabled only when change is not
    // negative. For example, 9.99 − 10.00 = −0.01 leaves Save disabled. An empty payment shows no
    // change and disables Save. "abc" counts as 0, so against −5.00 the change is 0 − (−5.00) =
    // 5.00 and Save is enabled.
    const Case cases[] = {
        { "10.00", "10", "0.00", true },      { "10.00", "9.99", "-0.01", false },
        { "10.00", "20", "10.00", true },     { "0.00", "", "", false },
        { "0.00", "0", "0.00", true },        { "-5.00", "abc", "5.00", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payment);
        frmTotalPOS payment;
        payment.Form_Load();
        payment.txtTotal->setText(QLatin1String(c.total));
        payment.txtPayment->setText(QLatin1String(c.payment));
        // Only the text was set and no handler was called, so the dialog must recompute change
        // when its text changes.
        EXPECT_EQ(payment.txtChange->text(), QLatin1String(c.change));
        EXPECT_EQ(payment.cmdSave->isEnabled(), c.enabled);
    }
}

TEST_F(PosDialogsTest, EntryWindowFindsPaddedCodesAndReportsUnknownOnes)
{
    // The third argument is the unit price, which the extension checks later rely on.
    const std::int64_t item = addItem(QStringLiteral("4711"), QStringLiteral("Cologne"), 9);
    auto screen = open();
    frmEnterItem entry(*screen);
    entry.Form_Load();
    // Surrounding spaces must not stop the lookup, and a found item starts at quantity 1.
    entry.txtCod->setText(QStringLiteral(" 4711 "));
    entry.txtCod_LostFocus();
    EXPECT_EQ(entry.lblFullName->text(), QStringLiteral("Cologne"));
    EXPECT_EQ(entry.txtQty->text(), QStringLiteral("1"));
    // OK in the code box moves on to the quantity; OK there adds the item found.
    entry.cmdOK_Click();
    // The first OK only moves focus to the quantity, so nothing is added yet.
    EXPECT_TRUE(screen->receipt().isEmpty());
    entry.txtQty->setText(QStringLiteral("3"));
    entry.cmdOK_Click();
    ASSERT_EQ(screen->receipt().rows().recordCount(), 1);
    EXPECT_EQ(screen->receipt().rows().valueAt(0, documents::PosReceipt::ProductKey).toInteger(), item);
    EXPECT_EQ(screen->receipt().rows().valueAt(0, documents::PosReceipt::Quantity).toDouble(), 3);
    // An unknown code shows the not-found label, clears the box and disables OK, so it cannot be
    // confirmed.
    entry.txtCod->setText(QStringLiteral("0000"));
    entry.txtCod_LostFocus();
    EXPECT_EQ(entry.lblFullName->text(), frmEnterItem::kNotFound);
    EXPECT_TRUE(entry.txtCod->text().isEmpty());
    EXPECT_FALSE(entry.cmdOK->isEnabled());
}

TEST_F(PosDialogsTest, MinusStepsBelowZeroAndEditModeReturnsTheQuantity)
{
    addItem(QStringLiteral("1"), QStringLiteral("Cup"), 2);
    auto screen = open();
    frmEnterItem edit(*screen);
    // Edit mode is chosen by presetting these members before Form_Load, which reads them.
    edit.pbEdit = true;
    edit.pbQty = 0;
    edit.pbItem = QStringLiteral("Cup");
    edit.Form_Load();
    EXPECT_TRUE(edit.txtCod->isHidden());
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("Edit Receipt"));
    // From 0, one step down gives −1. The minus step has no floor at zero.
    edit.step(-1);
    EXPECT_EQ(edit.txtQty->text(), QStringLiteral("-1"));
    edit.cmdOK_Click();
    // OK in edit mode adds no line. It flags the change in pbModif and returns the new quantity in
    // pbQty.
    EXPECT_TRUE(edit.pbModif);
    EXPECT_EQ(edit.pbQty, -1);
}

// A second bar code read into the quantity box before it was confirmed
// makes a quantity no receipt line takes: refused with a message, nothing
// added or changed, the box kept for the cashier to correct. The largest
// quantity a line takes still goes in, either way.
TEST_F(PosDialogsTest, AQuantityBeyondWhatALineTakesIsRefusedAndNothingAdded)
{
    addItem(QStringLiteral("4711"), QStringLiteral("Cologne"), 9);
    struct Case
    {
        const char *typed;
        bool taken;
    };
    // The limit is 999,999,999 in either sign. 1000000000 is one past it. The 13-digit bar code
    // and the 20-digit value that overflows a 64-bit integer are both refused.
    const Case cases[] = {
        { "2000000003030", false },        { "-2000000003030", false }, { "1000000000", false },
        { "99999999999999999999", false }, { "999999999", true },       { "-999999999", true },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.typed);
        auto screen = open();
        // The message count is taken per case, so each case checks for exactly one new message or
        // none.
        const int shown = int(responder.messages().size());
        frmEnterItem entry(*screen);
        entry.Form_Load();
        entry.txtCod->setText(QStringLiteral("4711"));
        entry.txtCod_LostFocus();
        entry.cmdOK_Click();  // on to the quantity
        entry.txtQty->setText(QLatin1String(each.typed));
        entry.cmdOK_Click();
        if (each.taken) {
            EXPECT_EQ(int(responder.messages().size()), shown);
            ASSERT_EQ(screen->receipt().rows().recordCount(), 1);
            EXPECT_EQ(screen->receipt().rows().valueAt(0, documents::PosReceipt::Quantity).toDouble(),
                      QString::fromLatin1(each.typed).toDouble());
            continue;
        }
        ASSERT_EQ(int(responder.messages().size()), shown + 1);
        // The refusal quotes the typed text as typed.
        EXPECT_TRUE(responder.lastPrompt().startsWith(QStringLiteral("The quantity %1 is too large").arg(QLatin1String(each.typed))))
            << responder.lastPrompt().toStdString();
        EXPECT_TRUE(screen->receipt().isEmpty());
        // Code and quantity boxes both keep their text, so the cashier can correct the quantity
        // without rescanning.
        EXPECT_EQ(entry.txtQty->text(), QLatin1String(each.typed));
        EXPECT_EQ(entry.txtCod->text(), QStringLiteral("4711"));
    }

    // Changing a line's quantity in edit mode is refused the same way.
    auto screen = open();
    // In edit mode a refused quantity leaves pbModif false and pbQty at its old 2.
    frmEnterItem edit(*screen);
    edit.pbEdit = true;
    edit.pbQty = 2;
    edit.pbItem = QStringLiteral("Cologne");
    edit.Form_Load();
    edit.txtQty->setText(QStringLiteral("2000000003030"));
    edit.cmdOK_Click();
    EXPECT_FALSE(edit.pbModif);
    EXPECT_EQ(edit.pbQty, 2);
    EXPECT_TRUE(responder.lastPrompt().startsWith(QStringLiteral("The quantity 2000000003030 is too large")));
}

// The same item entered twice: its one line never passes the limit. The
// entry that would take it past is refused with a message and changes
// nothing; the entry box keeps it for the cashier. Up to the limit, either
// way, the entries add up.
TEST_F(PosDialogsTest, EntriesOfOneItemNeverTakeItsLinePastTheLimit)
{
    addItem(QStringLiteral("4711"), QStringLiteral("Cologne"), 9);
    struct Case
    {
        const char *first;
        const char *second;
        double line; // after both
        bool refused;
    };
    // Both entries go to one line and must sum within the limit. 999999998 + 1 = 999999999 is
    // taken. 999999999 + (−5) = 999999994 is taken. 999999999 + 1 and −999999999 + (−1) are
    // refused, leaving the line at the first entry.
    const Case cases[] = {
        { "999999999", "999999999", 999999999, true },
        { "999999999", "1", 999999999, true },
        { "-999999999", "-1", -999999999, true },
        { "999999998", "1", 999999999, false },
        { "999999999", "-5", 999999994, false },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(std::string(each.first) + " + " + each.second);
        auto screen = open();
        frmEnterItem entry(*screen);
        entry.Form_Load();
        const qsizetype shown = responder.messages().size();
        // The same code is entered twice through the same code-then-quantity sequence. A single
        // receipt line afterwards shows the entries merge.
        for (const char *typed : { each.first, each.second }) {
            entry.txtCod->setText(QStringLiteral("4711"));
            entry.txtCod_LostFocus();
            entry.cmdOK_Click(); // on to the quantity
            entry.txtQty->setText(QLatin1String(typed));
            entry.cmdOK_Click();
        }
        db::Recordset &lines = screen->receipt().rows();
        ASSERT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(lines.valueAt(0, documents::PosReceipt::Quantity).toDouble(), each.line);
        // The extension follows the quantity at the unit price of 9, e.g. 999999994 × 9.
        EXPECT_EQ(lines.valueAt(0, documents::PosReceipt::Extention).toDouble(), each.line * 9);
        if (!each.refused) {
            EXPECT_EQ(responder.messages().size(), shown) << responder.lastPrompt().toStdString();
            continue;
        }
        ASSERT_EQ(responder.messages().size(), shown + 1);
        // The message quotes the second entry and the limit with thousands separators.
        EXPECT_EQ(responder.lastPrompt(),
                  QStringLiteral("The quantity %1 is not added: its receipt line would pass 999,999,999, "
                                 "the most a receipt line takes.")
                      .arg(QLatin1String(each.second)));
        EXPECT_EQ(entry.txtQty->text(), QLatin1String(each.second));
        // The register total, at two decimals, matches the line's extension, so the refused entry
        // left the total unchanged as well.
        EXPECT_EQ(screen->lblTotal->text(), QString::number(each.line * 9, 'f', 2));
    }

    // The register's own add of a step: refused the same way at the limit.
    auto screen = open();
    const qsizetype shown = responder.messages().size();
    // The first call fills the line to the limit using the key from column 0 of the first item
    // row. The second call returns false, shows one message and leaves the quantity at the limit.
    EXPECT_TRUE(screen->AddItem(999999999, std::int32_t(screen->items().rows().valueAt(0, 0).toInteger())));
    EXPECT_FALSE(screen->AddItem(1, 0));
    EXPECT_EQ(responder.messages().size(), shown + 1);
    EXPECT_EQ(screen->receipt().rows().valueAt(0, documents::PosReceipt::Quantity).toDouble(), 999999999);
}

}  // namespace
}  // namespace tiz::test
