// What a document prints as its captions and title after its editor was
// used: the user's captions exactly as typed in Screen Options and Page
// Options, the program's own without their access-key marks, each kind
// under its own title, and a settings file of an earlier build read with
// its known wrong captions mended.
#include "documents/captions/printedcaptionsfixture.h"

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::test::kKinds;
using tiz::test::PrintedKind;

namespace {

using PrintedCaptions = tiz::test::PrintedCaptionsFixture;

// Each kind prints its own title: never its editor's screen label ("Invoice:"
// on a sales order, a column name on a purchase order) nor a receipt's inner
// kind name, however the editor was used.
TEST_F(PrintedCaptions, EachKindPrintsItsOwnTitle)
{
    for (const PrintedKind &k : kKinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const std::int64_t key = addDocument(k);
        EXPECT_EQ(printedTitle(kind, key), QLatin1String(k.title)) << "untouched";
        lookAndClose(kind, key);
        EXPECT_EQ(printedTitle(kind, key), QLatin1String(k.title)) << "after the editor";
        // The editor's screen label in the title's place is not handed on.
        EXPECT_EQ(stored(kind, 6), QStringLiteral("<absent>"));
        auto editor = open(kind, key);
        pageOptions(*editor, [&k](tiz::preview::PrintOptionsDialog &dialog) {
            if (QLineEdit *title = captionBox(dialog, 6)) {
                EXPECT_EQ(title->text(), QLatin1String(k.title));
            }
            return confirm(dialog);
        });
        EXPECT_EQ(printedTitle(kind, key), QLatin1String(k.title)) << "after Page Options' Ok";
        // Ok without a change gives no caption: the layout keeps its own.
        EXPECT_EQ(stored(kind, 6), QStringLiteral("<absent>"));
        closeEditor(editor);
        EXPECT_EQ(printedTitle(kind, key), QLatin1String(k.title)) << "after the editor with Page Options";
        lookAndClose(kind, key);
        EXPECT_EQ(printedTitle(kind, key), QLatin1String(k.title)) << "after a second editor";
    }
}

// Captions typed in Page Options, "&" and all, print as typed while the
// editor is open, after it closed, after a second editor session, and
// come back into the print options as typed; the purchase order's own
// "Paid &Amount:" prints without its access-key mark.
TEST_F(PrintedCaptions, PageOptionsCaptionsPrintAsTyped)
{
    const struct
    {
        int label;
        const char *typed;
    } typed[] = { { 4, "R&D" }, { 9, "R&&D" }, { 6, "T&T" } };
    for (const PrintedKind &k : kKinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const std::int64_t key = addDocument(k);
        auto expectPrinted = [&](const char *when) {
            const QStringList texts = printedTexts(kind, key);
            for (const auto &t : typed)
                EXPECT_TRUE(texts.contains(QLatin1String(t.typed))) << when << " " << t.typed << ": "
                                                                    << texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(printedTitle(kind, key), QStringLiteral("T&T")) << when;
            if (kind == QLatin1String("POrder")) {
                EXPECT_TRUE(texts.contains(QStringLiteral("Paid Amount:"))) << when;
            }
            for (const QString &text : texts)
                EXPECT_FALSE(text == QLatin1String("RD") || text == QLatin1String("TT") || text.contains(QStringLiteral("Paid &")))
                    << when << " " << text.toStdString();
        };
        auto editor = open(kind, key);
        pageOptions(*editor, [&typed](tiz::preview::PrintOptionsDialog &dialog) {
            for (const auto &t : typed)
                if (QLineEdit *box = captionBox(dialog, t.label))
                    box->setText(QLatin1String(t.typed));
            return confirm(dialog);
        });
        expectPrinted("with the editor open");
        closeEditor(editor);
        for (const auto &t : typed)
            EXPECT_EQ(stored(kind, t.label), QLatin1String(t.typed));
        expectPrinted("after the editor closed");
        lookAndClose(kind, key);
        expectPrinted("after a second editor session");
        // Page Options opened again show what was typed and keep it.
        editor = open(kind, key);
        pageOptions(*editor, [&typed](tiz::preview::PrintOptionsDialog &dialog) {
            for (const auto &t : typed)
                if (QLineEdit *box = captionBox(dialog, t.label)) {
                    EXPECT_EQ(box->text(), QLatin1String(t.typed));
                }
            return confirm(dialog);
        });
        closeEditor(editor);
        expectPrinted("after Page Options opened again");
    }
}

// Page Options on a document nobody gave captions: the Payment Terms box is
// empty, shows what the page prints there as its hint and is announced by
// what it captions; Ok without a change stores no caption and the page
// prints as before. (A caption typed there: PageOptionsCaptionsPrintAsTyped.)
TEST_F(PrintedCaptions, PageOptionsHintWhatThePagePrintsWhereNoCaptionWasGiven)
{
    constexpr double margin = tiz::layouts::FixedLayoutPageSource::Margin;
    for (const PrintedKind &k : kKinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const std::int64_t key = addDocument(k);
        const auto printedBefore = printed(kind, key);
        const auto terms = printedBefore.find({ margin + 45, margin + 3180 });
        ASSERT_NE(terms, printedBefore.end());
        ASSERT_FALSE(terms->second.trimmed().isEmpty());
        auto editor = open(kind, key);
        pageOptions(*editor, [&terms](tiz::preview::PrintOptionsDialog &dialog) {
            QLineEdit *box = captionBox(dialog, 4);
            if (!box)
                return int(QDialog::Rejected);
            EXPECT_EQ(box->text(), QString());
            EXPECT_EQ(box->placeholderText(), terms->second);
            EXPECT_EQ(box->accessibleName(), QStringLiteral("Payment Terms"));
            EXPECT_EQ(captionBox(dialog, 6)->accessibleName(), QStringLiteral("Title"));
            return confirm(dialog);
        });
        closeEditor(editor);
        EXPECT_EQ(captionKeys(kind), QStringList()) << "Page Options' Ok without a change";
        EXPECT_EQ(printed(kind, key), printedBefore);
    }
}

// A caption given in Screen Options shows on the editor and prints as
// typed after the editor closed and after a second editor session.
TEST_F(PrintedCaptions, ScreenOptionsCaptionsPrintAsTyped)
{
    // The template's box 10 captions the payment terms of both editors.
    const int termsBox = 10;
    const char *const captions[] = { "Terms & Conditions", "R&D", "R&&D" };
    for (const PrintedKind &k : kKinds) {
        const QString kind = QLatin1String(k.kind);
        if (kind == QLatin1String("Receiver") || kind == QLatin1String("Order"))
            continue;
        const std::int64_t key = addDocument(k);
        run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive)"
                           " VALUES (?, ?, '', 0)"),
            { QStringLiteral("T ") + kind, kind });
        const Value chosen = scalar(QStringLiteral("SELECT MAX(PKey) FROM Template"));
        run(QStringLiteral("UPDATE %1 SET TemplateKey = ? WHERE %2 = ?").arg(QLatin1String(k.table), QLatin1String(k.keyColumn)),
            { chosen, Value(static_cast<long long>(key)) });
        for (const char *caption : captions) {
            SCOPED_TRACE(std::string(k.kind) + " " + caption);
            auto editor = open(kind, key);
            responder.answerModal([caption](QDialog &dialog) {
                auto &options = dynamic_cast<tiz::templates::frmScreenOptions &>(dialog);
                options.boxes().check(termsBox)->setChecked(true);
                options.boxes().caption(termsBox)->setText(QLatin1String(caption));
                options.okClicked();
                return dialog.result();
            });
            editor->cmdSettingPro->click();
            const QLabel *terms = editor->findChild<QLabel *>(QStringLiteral("lblLabels(4)"));
            ASSERT_NE(terms, nullptr);
            EXPECT_EQ(terms->text(), QLatin1String(caption));
            closeEditor(editor);
            // The screen template carries it to print, on any machine.
            EXPECT_EQ(stored(kind, 4), QStringLiteral("<absent>"));
            EXPECT_TRUE(printedTexts(kind, key).contains(QLatin1String(caption))) << "after the editor closed";
            lookAndClose(kind, key);
            EXPECT_TRUE(printedTexts(kind, key).contains(QLatin1String(caption))) << "after a second session";
        }
    }
}

// A settings file an earlier build wrote holds a column name or a screen
// label where the title belongs, a receipt's inner name and an access-key
// mark in a printed caption: each kind prints its own title and plain
// caption, after its editor and after Page Options' Ok, which writes the
// mended caption back. A caption the user typed stays as it was.
TEST_F(PrintedCaptions, AnEarlierBuildsWrongCaptionsAreReadAsTheKindsOwn)
{
    const QString ini = modINI::MainSettingsPath();
    const struct
    {
        const char *kind;
        int label;
        const char *earlier;
        const char *printed;
    } earlier[] = {
        { "POrder", 6, "InvKey:", "POrder" },     { "POrder", 19, "Paid &Amount:", "Paid Amount:" },
        { "Invoice", 6, "Invoice:", "Invoice" },  { "Order", 6, "Invoice:", "Order" },
        { "Receiver", 6, "Receiver", "Receiving List" }, { "Invoice", 4, "Terms & Co:", "Terms & Co:" },
    };
    for (const auto &e : earlier)
        ASSERT_TRUE(modINI::PutProfileValue(ini, QLatin1String(e.kind), QStringLiteral("Label%1").arg(e.label),
                                            QLatin1String(e.earlier)));
    for (const PrintedKind &k : kKinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const std::int64_t key = addDocument(k);
        auto expectMended = [&](const char *when) {
            const QStringList texts = printedTexts(kind, key);
            EXPECT_EQ(printedTitle(kind, key), QLatin1String(k.title)) << when;
            for (const auto &e : earlier)
                if (kind == QLatin1String(e.kind)) {
                    EXPECT_TRUE(texts.contains(QLatin1String(e.printed)))
                        << when << " " << e.printed << ": " << texts.join(QLatin1Char('|')).toStdString();
                }
        };
        expectMended("as read");
        lookAndClose(kind, key);
        expectMended("after the editor");
        auto editor = open(kind, key);
        pageOptions(*editor, confirm);
        closeEditor(editor);
        expectMended("after Page Options' Ok");
        for (const auto &e : earlier)
            if (kind == QLatin1String(e.kind)) {
                EXPECT_EQ(stored(kind, e.label), QLatin1String(e.printed));
            }
    }
}

}  // namespace
