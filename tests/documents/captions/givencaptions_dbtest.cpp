// A caption reaches print when the user gives it, from the window he gives
// it in: Screen Options and a template chosen give it through the
// document's screen template, kept in the company database and so printed
// on every machine; this machine's Page Options store it in the settings
// file and come first, on the screen as on paper. Whatever the editor does
// after (Save, which reads the document again, the template designer,
// Close, a later session) neither loses it nor writes any caption of its
// own.
#include "documents/captions/printedcaptionsfixture.h"

#include "core/windows/accessiblenames.h"
#include "documents/frame/usercaptions.h"
#include "templates/designer/frmnewproperties.h"

#include <QFile>

using tiz::documents::DocumentEditor;
using tiz::test::kKinds;
using tiz::test::PrintedKind;

namespace {

class GivenCaptions : public tiz::test::PrintedCaptionsFixture
{
protected:
    // The document's editor, the document shown under a template of its own.
    std::unique_ptr<DocumentEditor> openOnOwnTemplate(const PrintedKind &k, std::int64_t key)
    {
        useNewTemplate(k, key, QStringLiteral("Own"));
        return open(QLatin1String(k.kind), key);
    }
    // The document's editor, the document under the kind's template every
    // machine shares.
    std::unique_ptr<DocumentEditor> openOnSharedTemplate(const PrintedKind &k, std::int64_t key)
    {
        useNewTemplate(k, key, QStringLiteral("Shared ") + QLatin1String(k.kind));
        return open(QLatin1String(k.kind), key);
    }
};

QByteArray settingsFile()
{
    QFile file(modINI::MainSettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes to another machine, with a settings file of its own; returns this
// machine's, to come back to.
QByteArray toAnotherMachine()
{
    const QByteArray left = settingsFile();
    QFile::remove(modINI::MainSettingsPath());
    return left;
}

void backToMachine(const QByteArray &settings)
{
    QFile file(modINI::MainSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(settings);
}

// A screen template text whose only caption is the terms box's.
QString termsTemplate(const PrintedKind &k, const QString &caption)
{
    return QStringLiteral("scrHead,check,%1,1,%2\r\n").arg(k.termsBox).arg(caption);
}

// The caption typed in Screen Options, and the one of a template chosen,
// print as given after Save, after the template designer, after Close and
// in a later session, on every kind.
TEST_F(GivenCaptions, ACaptionGivenOutlivesSaveTheDesignerAndClose)
{
    // What the user does after giving the caption, before he closes the editor.
    const struct
    {
        const char *name;
        std::function<void(DocumentEditor &)> act;
    } afterwards[] = {
        { "saved", [this](DocumentEditor &e) { save(e); } },
        { "designer closed, saved",
          [this](DocumentEditor &e) {
              const int before = responder.modalCount();
              responder.answerModal([](QDialog &dialog) {
                  EXPECT_NE(qobject_cast<tiz::templates::frmNewProperties *>(&dialog), nullptr);
                  return int(QDialog::Rejected);
              });
              e.cmdTemplate->click();
              EXPECT_EQ(responder.modalCount(), before + 1);
              save(e);
          } },
    };
    const struct
    {
        const char *name;
        const char *caption;
        // Gives `caption` to the terms box of the editor's kind; `chosen` is
        // the template made for the purpose beside the document's own.
        std::function<void(DocumentEditor &, const PrintedKind &, std::int32_t chosen)> give;
    } ways[] = {
        { "Screen Options", "Conditions 30",
          [this](DocumentEditor &e, const PrintedKind &k, std::int32_t) {
              screenOptions(e, [&k](tiz::templates::frmScreenOptions &options) {
                  typeCaption(options, k.termsBox, QStringLiteral("Conditions 30"));
              });
          } },
        { "template chosen", "R&D Terms",
          [](DocumentEditor &e, const PrintedKind &, std::int32_t chosen) {
              const int index = e.cmbTemplate->findData(chosen);
              ASSERT_GE(index, 2);
              e.cmbTemplate->setCurrentIndex(index);
              emit e.cmbTemplate->activated(index);
          } },
    };
    int round = 0;
    for (const PrintedKind &k : kKinds) {
        const std::int64_t key = addDocument(k);
        for (const auto &way : ways)
            for (const auto &after : afterwards) {
                SCOPED_TRACE(std::string(k.kind) + ", " + way.name + ", " + after.name);
                const QString kind = QLatin1String(k.kind);
                const QString caption = QLatin1String(way.caption);
                ++round;
                const std::int32_t chosen = useNewTemplate(k, key, QStringLiteral("Chosen %1").arg(round),
                                                           termsTemplate(k, QStringLiteral("R&D Terms")));
                useNewTemplate(k, key, QStringLiteral("Own %1").arg(round));
                auto editor = open(kind, key);
                way.give(*editor, k, chosen);
                // The screen template holds it: this machine's file none.
                EXPECT_EQ(captionKeys(kind), QStringList()) << "as given";
                after.act(*editor);
                const QLabel *terms = editor->findChild<QLabel *>(QStringLiteral("lblLabels(4)"));
                ASSERT_NE(terms, nullptr);
                EXPECT_EQ(terms->text(), caption) << "on the screen after the save";
                closeEditor(editor);
                EXPECT_EQ(captionKeys(kind), QStringList()) << "after the editor closed";
                EXPECT_TRUE(printedTexts(kind, key).contains(caption)) << "after the editor closed";
                lookAndClose(kind, key);
                EXPECT_EQ(captionKeys(kind), QStringList()) << "after a later session";
                EXPECT_TRUE(printedTexts(kind, key).contains(caption)) << "after a later session";
                QFile::remove(modINI::MainSettingsPath());
            }
    }
}

// Screen Options' Ok stores no caption in this machine's file: what Page
// Options stored stays and prints before the screen template's, on the
// screen too; a box Page Options left prints the template's caption.
TEST_F(GivenCaptions, PageOptionsComeBeforeTheScreenTemplate)
{
    const PrintedKind &k = kKinds[0];
    const QString kind = QLatin1String(k.kind);
    const std::int64_t key = addDocument(k);
    auto editor = openOnOwnTemplate(k, key);
    pageOptions(*editor, [](tiz::preview::PrintOptionsDialog &dialog) {
        captionBox(dialog, 4)->setText(QStringLiteral("R&D Terms"));
        captionBox(dialog, 17)->setText(QStringLiteral("Grand Total:"));
        return confirm(dialog);
    });
    auto expectPageOptions = [&](const char *when) {
        EXPECT_EQ(stored(kind, 4), QStringLiteral("R&D Terms")) << when;
        EXPECT_EQ(stored(kind, 17), QStringLiteral("Grand Total:")) << when;
        const QStringList texts = printedTexts(kind, key);
        EXPECT_TRUE(texts.contains(QStringLiteral("R&D Terms"))) << when;
        EXPECT_TRUE(texts.contains(QStringLiteral("Grand Total:"))) << when;
    };
    expectPageOptions("after Page Options");
    const QStringList keysAfterPageOptions = captionKeys(kind);
    screenOptions(*editor, [](tiz::templates::frmScreenOptions &) {});
    expectPageOptions("after Screen Options' Ok with no change");
    EXPECT_EQ(captionKeys(kind), keysAfterPageOptions);
    // Box 15 captions the comments (Label20).
    screenOptions(*editor, [](tiz::templates::frmScreenOptions &options) {
        typeCaption(options, 15, QStringLiteral("Remarks & Notes"));
    });
    expectPageOptions("after Screen Options with another box changed");
    EXPECT_EQ(captionKeys(kind), keysAfterPageOptions);
    EXPECT_TRUE(printedTexts(kind, key).contains(QStringLiteral("Remarks & Notes")));
    // The terms box given in Screen Options too: Page Options' caption
    // still prints and shows.
    screenOptions(*editor, [&k](tiz::templates::frmScreenOptions &options) {
        typeCaption(options, k.termsBox, QStringLiteral("Screen Terms"));
    });
    expectPageOptions("after Screen Options gave the terms a caption");
    const auto shown = [&editor](int n) {
        const QLabel *label = editor->findChild<QLabel *>(QStringLiteral("lblLabels(%1)").arg(n));
        return label ? tiz::documents::UserCaptions::shown(*label) : QStringLiteral("<none>");
    };
    EXPECT_EQ(shown(4), QStringLiteral("R&D Terms"));
    EXPECT_EQ(shown(20), QStringLiteral("Remarks & Notes"));
    EXPECT_FALSE(printedTexts(kind, key).contains(QStringLiteral("Screen Terms")));
    save(*editor);
    closeEditor(editor);
    expectPageOptions("after Save and Close");
    EXPECT_TRUE(printedTexts(kind, key).contains(QStringLiteral("Remarks & Notes")));
    editor = open(kind, key);
    EXPECT_EQ(shown(4), QStringLiteral("R&D Terms")) << "in a later session";
    EXPECT_EQ(shown(20), QStringLiteral("Remarks & Notes")) << "in a later session";
}

// Clerk A gives a caption in Screen Options; clerk B, on another machine
// with a settings file of his own, sees it and prints it on every kind; a
// caption B gives in his Page Options prints on his machine alone.
TEST_F(GivenCaptions, ACaptionGivenOnOneMachinePrintsOnAnother)
{
    for (const PrintedKind &k : kKinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const QString clerkA = QStringLiteral("Clerk A & Terms");
        const std::int64_t key = addDocument(k);
        auto editor = openOnSharedTemplate(k, key);
        screenOptions(*editor, [&](tiz::templates::frmScreenOptions &options) {
            typeCaption(options, k.termsBox, clerkA);
        });
        closeEditor(editor);
        // Clerk B's machine: a settings file of his own.
        const QByteArray machineA = toAnotherMachine();
        editor = open(kind, key);
        const QLabel *terms = editor->findChild<QLabel *>(QStringLiteral("lblLabels(4)"));
        ASSERT_NE(terms, nullptr);
        EXPECT_EQ(tiz::documents::UserCaptions::shown(*terms), clerkA) << "on B's screen";
        EXPECT_TRUE(printedTexts(kind, key).contains(clerkA)) << "on B's paper";
        pageOptions(*editor, [](tiz::preview::PrintOptionsDialog &dialog) {
            captionBox(dialog, 4)->setText(QStringLiteral("B's Terms:"));
            return confirm(dialog);
        });
        EXPECT_EQ(tiz::documents::UserCaptions::shown(*terms), QStringLiteral("B's Terms:")) << "after B's Page Options";
        closeEditor(editor);
        EXPECT_TRUE(printedTexts(kind, key).contains(QStringLiteral("B's Terms:")));
        EXPECT_FALSE(printedTexts(kind, key).contains(clerkA));
        ASSERT_NO_FATAL_FAILURE(backToMachine(machineA));
        EXPECT_TRUE(printedTexts(kind, key).contains(clerkA)) << "on A's paper";
        QFile::remove(modINI::MainSettingsPath());
    }
}

// Clerk A gives the terms a caption in his Page Options, and later the
// company gives them one in Screen Options: A's machine prints his own, B's
// the company's. A empties his Page Options box, whose hint shows the
// company's caption: his machine then prints and shows the company's, the
// settings file holds no caption of his, and the next change in Screen
// Options reaches his paper too. The box, opened again, is empty with that
// hint.
TEST_F(GivenCaptions, ACaptionEmptiedInPageOptionsGoesBackToTheCompany)
{
    for (const PrintedKind &k : kKinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const QString company = QStringLiteral("Company & Terms");
        const std::int64_t key = addDocument(k);
        auto editor = openOnSharedTemplate(k, key);
        pageOptions(*editor, [](tiz::preview::PrintOptionsDialog &dialog) {
            captionBox(dialog, 4)->setText(QStringLiteral("A's Terms:"));
            return confirm(dialog);
        });
        screenOptions(*editor, [&](tiz::templates::frmScreenOptions &options) {
            typeCaption(options, k.termsBox, company);
        });
        closeEditor(editor);
        EXPECT_TRUE(printedTexts(kind, key).contains(QStringLiteral("A's Terms:"))) << "on A's paper";
        const QByteArray machineA = toAnotherMachine();
        EXPECT_TRUE(printedTexts(kind, key).contains(company)) << "on B's paper";
        ASSERT_NO_FATAL_FAILURE(backToMachine(machineA));

        editor = open(kind, key);
        QString hint;
        pageOptions(*editor, [&hint](tiz::preview::PrintOptionsDialog &dialog) {
            QLineEdit *box = captionBox(dialog, 4);
            EXPECT_EQ(box->text(), QStringLiteral("A's Terms:"));
            box->clear();
            hint = box->placeholderText();
            return confirm(dialog);
        });
        EXPECT_EQ(hint, company) << "the emptied box's hint";
        EXPECT_TRUE(stored(kind, 4).isEmpty()) << "A's caption is kept: " << stored(kind, 4).toStdString();
        const QLabel *terms = editor->findChild<QLabel *>(QStringLiteral("lblLabels(4)"));
        ASSERT_NE(terms, nullptr);
        EXPECT_EQ(tiz::documents::UserCaptions::shown(*terms), company) << "on A's screen";
        EXPECT_TRUE(printedTexts(kind, key).contains(company)) << "on A's paper";
        EXPECT_FALSE(printedTexts(kind, key).contains(QStringLiteral("A's Terms:")));
        screenOptions(*editor, [&](tiz::templates::frmScreenOptions &options) {
            typeCaption(options, k.termsBox, QStringLiteral("Later Terms"));
        });
        closeEditor(editor);
        EXPECT_TRUE(printedTexts(kind, key).contains(QStringLiteral("Later Terms"))) << "a later change on A's paper";
        editor = open(kind, key);
        pageOptions(*editor, [](tiz::preview::PrintOptionsDialog &dialog) {
            QLineEdit *box = captionBox(dialog, 4);
            EXPECT_TRUE(box->text().isEmpty()) << box->text().toStdString();
            EXPECT_EQ(box->placeholderText(), QStringLiteral("Later Terms"));
            return confirm(dialog);
        });
        closeEditor(editor);
        EXPECT_TRUE(printedTexts(kind, key).contains(QStringLiteral("Later Terms")));
        QFile::remove(modINI::MainSettingsPath());
    }
}

// An editor opened and closed without a change, or only saved, gives no
// caption: the settings file holds none and the page prints as before.
TEST_F(GivenCaptions, AnEditorThatOnlyLooksWritesNoCaption)
{
    for (const PrintedKind &k : kKinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const std::int64_t key = addDocument(k);
        useNewTemplate(k, key, QStringLiteral("Own ") + QString::number(key));
        const QStringList printedBefore = printedTexts(kind, key);
        lookAndClose(kind, key);
        EXPECT_EQ(captionKeys(kind), QStringList());
        EXPECT_EQ(printedTexts(kind, key), printedBefore);
        // The tax defaults the close hands on are the same again: the file
        // stays as it is.
        const QByteArray settings = settingsFile();
        lookAndClose(kind, key);
        EXPECT_EQ(settingsFile(), settings);
        auto editor = open(kind, key);
        pageOptions(*editor, confirm);
        closeEditor(editor);
        EXPECT_EQ(captionKeys(kind), QStringList()) << "Page Options' Ok without a change";
        EXPECT_EQ(printedTexts(kind, key), printedBefore);
    }
}

// The boxes a caption names are announced by the caption shown, exactly as
// typed, in the session of the change and in later ones.
TEST_F(GivenCaptions, AccessibleNamesFollowTheCaptionShown)
{
    const PrintedKind &k = kKinds[0];
    const QString kind = QLatin1String(k.kind);
    const std::int64_t key = addDocument(k);
    auto editor = openOnOwnTemplate(k, key);
    // The names the window's showing gives.
    tiz::core::AccessibleNames::complete(*editor);
    EXPECT_EQ(editor->cmbPaymentTerms->accessibleName(), QStringLiteral("Payment Terms"));
    screenOptions(*editor, [&k](tiz::templates::frmScreenOptions &options) {
        typeCaption(options, k.termsBox, QStringLiteral("R&D & Co"));
    });
    EXPECT_EQ(editor->cmbPaymentTerms->accessibleName(), QStringLiteral("R&D & Co")) << "in the session";
    pageOptions(*editor, [](tiz::preview::PrintOptionsDialog &dialog) {
        captionBox(dialog, 4)->setText(QStringLiteral("T&T Terms:"));
        return confirm(dialog);
    });
    EXPECT_EQ(editor->cmbPaymentTerms->accessibleName(), QStringLiteral("T&T Terms")) << "after Page Options";
    closeEditor(editor);
    editor = open(kind, key);
    tiz::core::AccessibleNames::complete(*editor);
    // This machine's Page Options caption prints, so it shows.
    EXPECT_EQ(editor->cmbPaymentTerms->accessibleName(), QStringLiteral("T&T Terms")) << "in a later session";
}

// A title typed exactly as an earlier build's wrong caption prints as
// typed: the earlier build's captions were mended once, when first read.
TEST_F(GivenCaptions, ATitleTypedAsAnEarlierBuildsCaptionPrintsAsTyped)
{
    const char *const typed[] = { "Invoice:", "Invoice:", "InvKey:", "Receiver" };
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        const PrintedKind &k = kKinds[i];
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        const QString title = QLatin1String(typed[i]);
        for (const bool earlierFile : { false, true }) {
            SCOPED_TRACE(earlierFile ? "an earlier build's file" : "a new file");
            QFile::remove(modINI::MainSettingsPath());
            if (earlierFile) {
                ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), kind, QStringLiteral("Label6"), title));
            }
            const std::int64_t key = addDocument(k);
            EXPECT_EQ(printedTitle(kind, key), QLatin1String(k.title)) << "as first read";
            auto editor = open(kind, key);
            pageOptions(*editor, [&title](tiz::preview::PrintOptionsDialog &dialog) {
                captionBox(dialog, 6)->setText(title);
                return confirm(dialog);
            });
            EXPECT_EQ(printedTitle(kind, key), title) << "after Page Options";
            closeEditor(editor);
            EXPECT_EQ(stored(kind, 6), title);
            EXPECT_EQ(printedTitle(kind, key), title) << "after the editor closed";
            lookAndClose(kind, key);
            EXPECT_EQ(printedTitle(kind, key), title) << "after a later session";
        }
    }
}

}  // namespace
