#pragma once

// Documents of the kinds that print a fixed layout, their editors driven
// through their own commands, and what their pages print.
#include "documents/frame/editorfixture.h"
#include "documents/frame/pageoptionscheck.h"

#include "core/settings/modini.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "layouts/preview/fixedlayoutcaptions.h"
#include "layouts/preview/fixedlayoutpagesource.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "preview/options/printoptionsdialog.h"
#include "templates/options/checkcaptionboxes.h"
#include "templates/options/frmscreenoptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>

namespace tiz::test {

// A kind that prints a fixed layout, with one stored document of it.
struct PrintedKind
{
    const char *kind;
    const char *table;
    const char *keyColumn;
    const char *insert;  // one stored document, its number first
    const char *title;   // what it prints as its title by default
    int termsBox;        // the screen template's box of the payment terms (Label4)
};

const PrintedKind kKinds[] = {
    { "Invoice", "Invoice", "InvKey",
      "INSERT INTO Invoice (InvNomer, Customer, Status, Total, BalanceDue, Warehouse, TxnType)"
      " VALUES ('0000123', 10, 0, 100, 100, 1, 0)",
      "Invoice", 10 },
    { "Order", "SOrder", "InvKey",
      "INSERT INTO SOrder (InvNomer, Customer, Status, Total, BalanceDue, Warehouse)"
      " VALUES ('0000001', 10, 0, 100, 100, 1)",
      "Order", 10 },
    { "POrder", "POrder", "POrdKey",
      "INSERT INTO POrder (POrdNomer, Vendor, Status, Warehouse) VALUES ('P-7', 20, 0, 1)", "POrder", 10 },
    { "Receiver", "Receiver", "ReceiverKey",
      "INSERT INTO Receiver (ReceiverNomer, Vendor, Status) VALUES ('R-7', 20, 0)", "Receiving List", 2 },
};

class PrintedCaptionsFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        tiz::documents::registerPurchaseOrderKind();
        tiz::documents::installReceivingEditor({});
        // As the program's start does: Page Options' hints of what prints.
        tiz::layouts::installFixedLayoutCaptions();
        run(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName, CompanyName)"
                           " VALUES (10, 'C10', 'Anna', 'Anna Ltd')"));
        run(QStringLiteral("INSERT INTO Vendor (VendorKey, VendorNomer, FullName, CompanyName)"
                           " VALUES (20, 'V20', 'Vic', 'Vic Ltd')"));
        // Closing an editor whose options marked it changed leaves it unsaved.
        responder.setDefaultMessageAnswer(tiz::ui::vbYes);
    }

    std::int64_t addDocument(const PrintedKind &k)
    {
        return insert(QLatin1String(k.insert), {}, QLatin1String(k.table), QLatin1String(k.keyColumn));
    }

    // The texts of the document's printed page by their place.
    std::map<std::pair<double, double>, QString> printed(const QString &kind, std::int64_t key)
    {
        const tiz::print::FixedPitchMeasurer measurer { 100, 240 };
        tiz::layouts::FixedLayoutPageSource pages(db(), measurer);
        EXPECT_TRUE(pages.load(kind, { std::int32_t(key) }, QSizeF(12240, 15840)));
        std::map<std::pair<double, double>, QString> texts;
        for (const tiz::print::PageTextItem &item : pages.displayList().texts())
            texts[{ item.left, item.top }] = item.text;
        return texts;
    }
    QString printedTitle(const QString &kind, std::int64_t key)
    {
        constexpr double margin = tiz::layouts::FixedLayoutPageSource::Margin;
        const auto texts = printed(kind, key);
        const auto title = texts.find({ margin + 8000, margin + 405 });
        return title == texts.end() ? QStringLiteral("<none>") : title->second;
    }
    QStringList printedTexts(const QString &kind, std::int64_t key)
    {
        QStringList texts;
        for (const auto &[at, text] : printed(kind, key))
            texts << text;
        return texts;
    }

    // Page Options of the editor's menu; `edit` works in the print options
    // as the user does and answers for the dialog.
    void pageOptions(documents::DocumentEditor &editor, const std::function<int(tiz::preview::PrintOptionsDialog &)> &edit)
    {
        QAction *entry = tiz::test::pageOptionsEntry(editor);
        ASSERT_NE(entry, nullptr);
        const int before = responder.modalCount();
        responder.answerModal([&edit](QDialog &shown) {
            return edit(dynamic_cast<tiz::preview::PrintOptionsDialog &>(shown));
        });
        entry->trigger();
        EXPECT_EQ(responder.modalCount(), before + 1);
    }
    static QLineEdit *captionBox(QDialog &dialog, int n)
    {
        auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(n));
        EXPECT_NE(box, nullptr) << n;
        return box;
    }
    static int confirm(tiz::preview::PrintOptionsDialog &dialog)
    {
        dialog.cmdOk_Click();
        return dialog.result();
    }

    void closeEditor(std::unique_ptr<documents::DocumentEditor> &editor)
    {
        editor->cmdClose_Click();
        editor.reset();
    }
    // An editor session that only looks: opened, closed.
    void lookAndClose(const QString &kind, std::int64_t key)
    {
        auto editor = open(kind, key);
        closeEditor(editor);
    }
    // A screen template of the kind, the document's own.
    std::int32_t useNewTemplate(const PrintedKind &k, std::int64_t key, const QString &name,
                                const QString &screenText = QString())
    {
        const QString kind = QLatin1String(k.kind);
        run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive)"
                           " VALUES (?, ?, ?, 0)"),
            { name, kind, screenText });
        const std::int32_t chosen
            = std::int32_t(scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
        run(QStringLiteral("UPDATE %1 SET TemplateKey = ? WHERE %2 = ?").arg(QLatin1String(k.table), QLatin1String(k.keyColumn)),
            { tiz::Value(chosen), tiz::Value(static_cast<long long>(key)) });
        return chosen;
    }
    // Screen Options of the editor ("Op&tions"); `edit` works in the dialog
    // as the user does, before its Ok.
    void screenOptions(documents::DocumentEditor &editor, const std::function<void(templates::frmScreenOptions &)> &edit)
    {
        const int before = responder.modalCount();
        responder.answerModal([&edit](QDialog &dialog) {
            auto &options = dynamic_cast<templates::frmScreenOptions &>(dialog);
            edit(options);
            options.okClicked();
            return dialog.result();
        });
        editor.cmdSettingPro->click();
        EXPECT_EQ(responder.modalCount(), before + 1);
    }
    static void typeCaption(templates::frmScreenOptions &options, int box, const QString &caption)
    {
        options.boxes().check(box)->setChecked(true);
        options.boxes().caption(box)->setText(caption);
    }
    // "&Save", which stores the document and reads it again.
    void save(documents::DocumentEditor &editor)
    {
        ASSERT_TRUE(editor.cmdUpdate->isEnabled());
        const int asked = responder.messages().size();
        editor.cmdUpdate->click();
        EXPECT_FALSE(editor.cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(responder.messages().size(), asked) << responder.lastPrompt().toStdString();
    }
    // The keys of the kind's section that hold a caption.
    QStringList captionKeys(const QString &kind)
    {
        QList<tiz::ini::ProfileEntry> entries;
        modINI::GetProfileSection(modINI::MainSettingsPath(), kind, entries);
        QStringList keys;
        for (const tiz::ini::ProfileEntry &entry : entries)
            if (entry.key.startsWith(QStringLiteral("Label")))
                keys << entry.key;
        return keys;
    }
    QString stored(const QString &kind, int label)
    {
        return modINI::GetProfileValue(modINI::MainSettingsPath(), kind, QStringLiteral("Label%1").arg(label),
                                       QStringLiteral("<absent>"));
    }
};

}  // namespace tiz::test
