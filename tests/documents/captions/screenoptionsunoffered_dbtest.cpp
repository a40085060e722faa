// Screen Options offer no box for some fields that a kind's editor shows
// (an invoice's paid amount with its button, its balance due): their Ok
// keeps what the template holds for those, whatever else the user changed,
// so the editor and the document's page still show them afterwards.
#include "documents/captions/printedcaptionsfixture.h"

#include "support/qstringprinter.h"

#include "core/connection/database.h"
#include "reports/module1pages.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/screen/screentemplatetext.h"

#include <QWidget>

using tiz::documents::DocumentEditor;
using tiz::templates::ScreenTemplateRecord;
using tiz::templates::ScreenTemplateText;
using tiz::test::kKinds;
using tiz::test::PrintedKind;

namespace {

class ScreenOptionsUnoffered : public tiz::test::PrintedCaptionsFixture
{
protected:
    QString templateScreen(std::int64_t templateKey)
    {
        return scalar(QStringLiteral("SELECT TemplateScreen FROM Template WHERE PKey = ?"),
                      { tiz::Value(static_cast<long long>(templateKey)) })
            .toText();
    }
    static std::int64_t templateKeyOf(DocumentEditor &editor)
    {
        return editor.header(QStringLiteral("TemplateKey")).toInteger();
    }
    // The record of `box` as the text holds it, the whole line.
    static QString recordLine(const QString &text, int box)
    {
        QString line = QStringLiteral("<none>");
        for (const ScreenTemplateRecord &record : ScreenTemplateText::read(text))
            if (record.index == box)
                line = record.line;
        return line;
    }
    // Whether each named widget of the editor is shown, as a window shown
    // now would show it.
    static std::map<QString, bool> shownWidgets(DocumentEditor &editor)
    {
        std::map<QString, bool> shown;
        for (QWidget *widget : editor.findChildren<QWidget *>())
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
                shown[widget->objectName()] = widget->isVisibleTo(&editor);
        return shown;
    }
};

// The built-in invoice template holds the paid amount (19) and the balance
// due (25) shown. Screen Options' Ok, with no change and with only a caption
// renamed, keeps both records as they were; the editor opened afterwards
// shows the paid amount with its button and the balance due under their
// captions, and the invoice's page shows both.
TEST_F(ScreenOptionsUnoffered, OkKeepsTheInvoicesPaidAmountAndBalanceDue)
{
    const PrintedKind &k = kKinds[0];
    ASSERT_EQ(QLatin1String(k.kind), QLatin1String("Invoice"));
    const QString kind = QStringLiteral("Invoice");
    const std::int64_t key = addDocument(k);
    // The editor's first use of the kind stores the built-in template and
    // shows the document under it.
    auto editor = open(kind, key);
    const std::int64_t templateKey = templateKeyOf(*editor);
    ASSERT_GT(templateKey, 0);
    const QString builtIn = templateScreen(templateKey);
    ASSERT_EQ(builtIn, tiz::templates::BuiltInTemplates::screenText(kind));
    ASSERT_EQ(recordLine(builtIn, 19), QStringLiteral("scrHead,check,19,1,Paid Amount"));
    ASSERT_EQ(recordLine(builtIn, 25), QStringLiteral("scrHead,check,25,1,Balance Due"));

    Module1::gConnection = database.openAnother();
    ASSERT_TRUE(Module1::gConnection);
    const struct
    {
        const char *what;
        std::function<void(tiz::templates::frmScreenOptions &)> edit;
    } steps[] = {
        { "Ok with no change", [](tiz::templates::frmScreenOptions &) {} },
        { "Ok with only a caption renamed",
          [&k](tiz::templates::frmScreenOptions &options) {
              ASSERT_TRUE(options.boxes().check(k.termsBox)->isChecked());
              options.boxes().caption(k.termsBox)->setText(QStringLiteral("Conditions 30"));
          } },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        screenOptions(*editor, [&step](tiz::templates::frmScreenOptions &options) {
            // Not offered: nothing the user does there touches them.
            EXPECT_TRUE(options.boxes().isHidden(19));
            EXPECT_TRUE(options.boxes().isHidden(25));
            step.edit(options);
        });

        const QString stored = templateScreen(templateKey);
        EXPECT_EQ(recordLine(stored, 19), recordLine(builtIn, 19));
        EXPECT_EQ(recordLine(stored, 25), recordLine(builtIn, 25));
        EXPECT_EQ(ScreenTemplateText::read(stored).size(), 44);
        EXPECT_FALSE(editor->cmdPaid->isHidden()) << "in the session of the Ok";
        EXPECT_FALSE(editor->txtFields[18]->isHidden()) << "in the session of the Ok";
        closeEditor(editor);

        editor = open(kind, key);
        ASSERT_EQ(templateKeyOf(*editor), templateKey);
        EXPECT_FALSE(editor->cmdPaid->isHidden());
        EXPECT_FALSE(editor->txtPaid->isHidden());
        EXPECT_EQ(editor->cmdPaid->text(), QStringLiteral("Paid Amount"));
        EXPECT_FALSE(editor->label(18)->isHidden());
        EXPECT_FALSE(editor->txtFields[18]->isHidden());
        EXPECT_EQ(editor->label(18)->text(), QStringLiteral("Balance Due"));

        QString error;
        const std::optional<QString> page
            = Module1::InvoiceToHtml(int(templateKey), kind, std::int32_t(key), &error);
        ASSERT_TRUE(page) << error.toStdString();
        EXPECT_TRUE(page->contains(QStringLiteral("Paid Amount")));
        EXPECT_TRUE(page->contains(QStringLiteral("Balance Due")));
    }
    // The renamed caption is stored as typed.
    EXPECT_EQ(recordLine(templateScreen(templateKey), k.termsBox),
              QStringLiteral("scrHead,check,%1,1,Conditions 30").arg(k.termsBox));
    EXPECT_EQ(editor->label(4)->text(), QStringLiteral("Conditions 30"));
    closeEditor(editor);
    Module1::gConnection.reset();
}

// Every kind with a fixed layout, on its built-in template: Screen Options'
// Ok with no change stores the template as it was, and the editor opened
// afterwards shows what it showed before.
TEST_F(ScreenOptionsUnoffered, OkWithoutAChangeLeavesEveryEditorAsItWas)
{
    for (const PrintedKind &k : kKinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const std::int64_t key = addDocument(k);
        auto editor = open(kind, key);
        const std::int64_t templateKey = templateKeyOf(*editor);
        ASSERT_GT(templateKey, 0);
        const QString before = templateScreen(templateKey);
        const std::map<QString, bool> shownBefore = shownWidgets(*editor);
        closeEditor(editor);

        editor = open(kind, key);
        screenOptions(*editor, [](tiz::templates::frmScreenOptions &) {});
        closeEditor(editor);
        editor = open(kind, key);
        EXPECT_EQ(shownWidgets(*editor), shownBefore);
        EXPECT_EQ(templateScreen(templateKey), before);
        closeEditor(editor);
    }
}

}  // namespace
