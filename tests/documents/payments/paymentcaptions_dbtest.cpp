// The payment window's captions: what the user gives in Page Options or
// Screen Options prints as typed and outlives later payment sessions, which
// write no caption; a typed "&" is shown, never an access key, and the
// controls are announced by the caption shown.
#include "documents/payments/paymentfixture.h"
#include "documents/frame/usercaptions.h"
#include "documents/payments/paymenteditorinstaller.h"

#include "core/settings/modini.h"
#include "core/windows/accessiblenames.h"
#include "layouts/preview/fixedlayoutcaptions.h"
#include "layouts/preview/fixedlayoutpagesource.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "platform/text/mnemonictext.h"
#include "preview/options/printoptionsdialog.h"
#include "templates/options/checkcaptionboxes.h"
#include "templates/options/frmscreenoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

using tiz::Value;

namespace {

// Where each kind's page prints the party, the date and the deposit or
// credit, and the caption it prints there.
const struct KindCaptions
{
    const char *kind;
    std::map<int, const char *> hints;
} kKindCaptions[] = { { "Payment", { { 0, "Customer:" }, { 3, "Date:" }, { 19, "Deposit:" } } },
                      { "PaymentVen", { { 0, "Vendor:" }, { 3, "Date:" }, { 19, "Credit:" } } } };

class PaymentCaptions : public tiz::test::PaymentFixture
{
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        // As the program's start does.
        tiz::documents::registerPaymentKinds();
    }
    std::int64_t addPayment()
    {
        const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
        return insert(QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer) VALUES ('P9', ?)"),
                      { Value(static_cast<long long>(carla)) }, QStringLiteral("Payment"), QStringLiteral("PaymentKey"));
    }
    QStringList printedTexts(std::int64_t key)
    {
        const tiz::print::FixedPitchMeasurer measurer { 100, 240 };
        tiz::layouts::FixedLayoutPageSource pages(db(), measurer);
        EXPECT_TRUE(pages.load(QStringLiteral("Payment"), { std::int32_t(key) }, QSizeF(12240, 15840)));
        QStringList texts;
        for (const tiz::print::PageTextItem &item : pages.displayList().texts())
            texts << item.text;
        return texts;
    }
    static QString stored(int label)
    {
        return modINI::GetProfileValue(modINI::MainSettingsPath(), QStringLiteral("Payment"),
                                       QStringLiteral("Label%1").arg(label), QStringLiteral("<absent>"));
    }
    void lookAndClose(std::int64_t key)
    {
        auto editor = open(QStringLiteral("Payment"), key);
        editor->cmdClose_Click();
    }
    // Page Options of a new payment of `kind`, as its window opens them:
    // each box where the page prints a caption of `hints` shows, hints
    // that caption and holds `shownText`; `typed` (unless null) is typed
    // in each before Ok.
    void expectPageOptionsHint(const KindCaptions &kind, const QString &shownText, const char *typed)
    {
        auto editor = open(QString::fromLatin1(kind.kind));
        ASSERT_GT(editor->header(QStringLiteral("TemplateKey")).toInteger(), 0);
        responder.answerModal([&](QDialog &shown) {
            auto &options = dynamic_cast<tiz::preview::PrintOptionsDialog &>(shown);
            for (const auto &[box, hint] : kind.hints) {
                auto *caption = options.findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(box));
                EXPECT_NE(caption, nullptr) << box;
                if (!caption)
                    continue;
                EXPECT_TRUE(caption->isVisibleTo(&options)) << box;
                EXPECT_EQ(caption->placeholderText(), QLatin1String(hint)) << box;
                EXPECT_EQ(caption->text(), shownText) << box;
                if (typed)
                    caption->setText(QString::fromLatin1(typed));
            }
            options.cmdOk_Click();
            return options.result();
        });
        editor->mnuOptions_Click();
        editor->cmdClose_Click();
    }
    // The caption a control shows, and that it makes no access key of it.
    static void expectShownAsTyped(const QString &controlText, const QString &typed, const char *what)
    {
        EXPECT_EQ(tiz::withoutMnemonic(controlText), typed) << what;
        EXPECT_TRUE(QKeySequence::mnemonic(controlText).isEmpty()) << what;
    }
};

TEST_F(PaymentCaptions, PageOptionsCaptionsOutliveTheNextPaymentSession)
{
    const std::int64_t key = addPayment();
    const QString client = QStringLiteral("R&D Client:");
    const QString title = QStringLiteral("T&T Receipt");
    auto editor = open(QStringLiteral("Payment"), key);
    tiz::core::AccessibleNames::complete(*editor);
    responder.answerModal([&](QDialog &shown) {
        auto &options = dynamic_cast<tiz::preview::PrintOptionsDialog &>(shown);
        for (const auto &[box, text] : { std::pair { 0, client }, std::pair { 6, title } }) {
            auto *caption = options.findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(box));
            EXPECT_NE(caption, nullptr) << box;
            if (caption)
                caption->setText(text);
        }
        options.cmdOk_Click();
        return options.result();
    });
    editor->mnuOptions_Click();
    EXPECT_EQ(stored(0), client);
    EXPECT_EQ(stored(6), title);
    expectShownAsTyped(editor->label(0)->text(), client, "the customer label");
    expectShownAsTyped(editor->cmdCustomer->text(), client, "the customer button");
    EXPECT_EQ(editor->cmdCustomer->accessibleName(), QStringLiteral("R&D Client"));
    EXPECT_EQ(editor->txtCustomNomer->accessibleName(), QStringLiteral("R&D Client"));
    editor->cmdClose_Click();
    editor.reset();
    for (const char *when : { "after the payment closed", "after a second payment session" }) {
        EXPECT_EQ(stored(0), client) << when;
        EXPECT_EQ(stored(6), title) << when;
        const QStringList texts = printedTexts(key);
        EXPECT_TRUE(texts.contains(client)) << when << ": " << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.contains(title)) << when << ": " << texts.join(QLatin1Char('|')).toStdString();
        lookAndClose(key);
    }
}

// Page Options of a payment nobody gave captions: each box of a caption the
// page prints is empty, hints what prints there and is announced by it; Ok
// without a change stores none.
TEST_F(PaymentCaptions, PageOptionsHintWhatThePagePrints)
{
    tiz::layouts::installFixedLayoutCaptions();
    const std::int64_t key = addPayment();
    const QStringList printedBefore = printedTexts(key);
    const struct
    {
        int box;
        const char *name;
    } boxes[] = { { 0, "Customer" },
           { 3, "Date" },
           { 4, "Kind of payment" },
           { 18, "Paid Amount" },
           { 20, "Comments" },
           { 32, "Date column" } };
    auto editor = open(QStringLiteral("Payment"), key);
    responder.answerModal([&](QDialog &shown) {
        auto &options = dynamic_cast<tiz::preview::PrintOptionsDialog &>(shown);
        for (const auto &b : boxes) {
            auto *caption = options.findChild<QLineEdit *>(QStringLiteral("txtFields(%1)").arg(b.box));
            EXPECT_NE(caption, nullptr) << b.box;
            if (!caption)
                continue;
            EXPECT_EQ(caption->text(), QString()) << b.box;
            EXPECT_TRUE(printedBefore.contains(caption->placeholderText()))
                << b.box << " " << caption->placeholderText().toStdString();
            EXPECT_EQ(caption->accessibleName(), QLatin1String(b.name));
        }
        options.cmdOk_Click();
        return options.result();
    });
    editor->mnuOptions_Click();
    editor->cmdClose_Click();
    editor.reset();
    for (const auto &b : boxes)
        EXPECT_EQ(stored(b.box), QStringLiteral("<absent>")) << b.box;
    EXPECT_EQ(printedTexts(key), printedBefore);
}

// Page Options of a new customer or vendor payment, as the window opens it
// with its kind's template: the boxes where the page prints the party, the
// date and the deposit or credit are empty and hint the kind's own caption;
// a caption given there and emptied again goes back to that caption, hint
// and all.
TEST_F(PaymentCaptions, PageOptionsOfANewPaymentHintTheKindsCaptionsFreshAndEmptied)
{
    tiz::layouts::installFixedLayoutCaptions();
    for (const auto &k : kKindCaptions) {
        SCOPED_TRACE(k.kind);
        // Fresh, then given a caption, then emptied, then as it opens again.
        QString shownText;
        for (const char *typed : std::initializer_list<const char *> { "", "Given:", "", nullptr }) {
            SCOPED_TRACE(typed ? typed : "opened again");
            // What the last round left: the given caption, else none.
            expectPageOptionsHint(k, shownText, typed);
            if (typed)
                shownText = QString::fromLatin1(typed);
        }
    }
}

// A caption given in the payment's Screen Options is kept by the payment's
// screen template: this machine's file holds none, the receipt prints it
// on any machine, and the window shows it each time it opens, as it shows
// the title given in Page Options.
TEST_F(PaymentCaptions, ScreenOptionsCaptionsShowEachTimeThePaymentOpens)
{
    const std::int64_t key = addPayment();
    run(QStringLiteral("INSERT INTO Template (TemplateName, FormName, TemplateScreen, Inactive)"
                       " VALUES ('Own', 'Payment', '', 0)"));
    run(QStringLiteral("UPDATE Payment SET TemplateKey = (SELECT MAX(PKey) FROM Template)"));
    auto editor = open(QStringLiteral("Payment"), key);
    tiz::core::AccessibleNames::complete(*editor);
    ASSERT_GE(editor->cmbTemplate->currentIndex(), 1);
    const QString client = QStringLiteral("Client & Co");
    responder.answerModal([&client](QDialog &dialog) {
        auto &options = dynamic_cast<tiz::templates::frmScreenOptions &>(dialog);
        options.boxes().check(1)->setChecked(true);
        options.boxes().caption(1)->setText(client);
        options.okClicked();
        return dialog.result();
    });
    editor->cmdOptions_Click();
    EXPECT_EQ(stored(0), QStringLiteral("<absent>"));
    expectShownAsTyped(editor->label(0)->text(), client, "the customer label");
    EXPECT_EQ(editor->txtCustomNomer->accessibleName(), client);
    const QString title = QStringLiteral("Receipt of R&D");
    responder.answerModal([&title](QDialog &shown) {
        auto &options = dynamic_cast<tiz::preview::PrintOptionsDialog &>(shown);
        auto *caption = options.findChild<QLineEdit *>(QStringLiteral("txtFields(6)"));
        EXPECT_NE(caption, nullptr);
        if (caption)
            caption->setText(title);
        options.cmdOk_Click();
        return options.result();
    });
    editor->mnuOptions_Click();
    editor->cmdClose_Click();
    editor.reset();
    for (const char *when : { "opened again", "opened a third time" }) {
        editor = open(QStringLiteral("Payment"), key);
        expectShownAsTyped(editor->label(0)->text(), client, when);
        expectShownAsTyped(editor->cmdCustomer->text(), client, when);
        EXPECT_EQ(tiz::documents::UserCaptions::shown(*editor->label(6)), title) << when;
        editor->cmdClose_Click();
        editor.reset();
        const QStringList texts = printedTexts(key);
        EXPECT_TRUE(texts.contains(client)) << when << ": " << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.contains(title)) << when;
    }
    // Another machine, with a settings file of its own: the template's
    // caption, the page's own title.
    QFile::remove(modINI::MainSettingsPath());
    editor = open(QStringLiteral("Payment"), key);
    expectShownAsTyped(editor->label(0)->text(), client, "on another machine");
    EXPECT_EQ(editor->label(6)->text(), QStringLiteral("Payment Receipt"));
    editor->cmdClose_Click();
    editor.reset();
    EXPECT_TRUE(printedTexts(key).contains(client)) << "on another machine";
    EXPECT_FALSE(printedTexts(key).contains(title)) << "on another machine";
}

}  // namespace

// A settings file an earlier build wrote holds a single blank for each
// caption nobody gave: it is no caption given. Page Options show the boxes
// empty with the kind's own caption as the hint, before and after their Ok,
// and the page prints that caption.
TEST_F(PaymentCaptions, AnEarlierBuildsBlankCaptionIsNoneGiven)
{
    tiz::layouts::installFixedLayoutCaptions();
    for (const auto &k : kKindCaptions)
        for (const auto &[box, hint] : k.hints)
            ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), QString::fromLatin1(k.kind),
                                                QStringLiteral("Label%1").arg(box), QStringLiteral("\" \"")));
    ASSERT_EQ(modINI::GetProfileValue(modINI::MainSettingsPath(), QStringLiteral("Payment"),
                                      QStringLiteral("Label0"), QString()),
              QStringLiteral(" "))
        << "as the earlier build left it";
    const std::int64_t key = addPayment();
    for (const char *caption : { "Customer:", "Date:" })
        EXPECT_TRUE(printedTexts(key).contains(QLatin1String(caption))) << caption;
    for (const auto &k : kKindCaptions) {
        SCOPED_TRACE(k.kind);
        for (const char *when : { "as the earlier build left it", "after Ok" }) {
            SCOPED_TRACE(when);
            expectPageOptionsHint(k, QString(), nullptr);
        }
    }
    for (const char *caption : { "Customer:", "Date:" })
        EXPECT_TRUE(printedTexts(key).contains(QLatin1String(caption))) << caption << " after Ok";
}
