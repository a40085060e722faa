// Print-settings sections in Pradmoor.ini: every key of each family written
// and read back, the defaults of absent keys, and the captions' limits.

#include "support/qstringprinter.h"
#include "core/printsettings/documentprintsection.h"
#include "core/settings/modini.h"
#include "preview/options/documentprintsettings.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

using namespace tiz::preview;

namespace {

// Sets every key of the family to a value of its own.
void fillEverything(DocumentPrintSettings &s)
{
    // Each caption gets its own text, such as "Caption 3" for label 3, so a key read back under
    // the wrong number fails the comparison.
    for (int n : PrintSettingsKeys::labels(s.family()))
        s.setLabel(n, QStringLiteral("Caption %1").arg(n));
    // Odd-numbered checks are set and even ones cleared, so a check stuck at either value is
    // caught.
    for (int n : PrintSettingsKeys::checks(s.family()))
        s.setCheck(n, n % 2 == 1);
    // Every font gets different values, and each style flag is set on exactly one font: bold on 1,
    // italic on 2, underline on 3 and strikethru on 4.
    for (int n = 1; n <= PrintSettingsKeys::FontCount; ++n) {
        PrintFontSetting &f = s.font(n);
        f.font.name = QStringLiteral("Face %1").arg(n);
        // The size is kept as text with a fraction, for example "7.5" for font 1 and "11.5" for
        // font 5.
        f.font.sizeText = QStringLiteral("%1.5").arg(n + 6);
        f.font.bold = n == 1;
        f.font.italic = n == 2;
        f.font.underline = n == 3;
        f.font.strikethru = n == 4;
        f.colorText = QString::number(255 * n);
        // Only font 5 gets a non-zero character set, 204, which is read back raw from the file
        // further down.
        f.charsetText = QString::number(n == 5 ? 204 : 0);
    }
    // calcTax2 and taxShipping are not set, so they compare as the default a fresh object holds
    // against what load gives for them.
    s.taxRate = QStringLiteral("7.25");
    s.taxRate2 = QStringLiteral("1.5");
    s.calcTax = true;
    s.taxShipping2 = true;
    s.optTemplate = true;
    s.templateFile = QStringLiteral("/tmp/custom.dtm");
}

// Compares only the keys of the first argument's family, label and check numbers included; the
// second object's family is never checked.
void expectSame(const DocumentPrintSettings &a, const DocumentPrintSettings &b)
{
    for (int n : PrintSettingsKeys::labels(a.family()))
        EXPECT_EQ(a.label(n), b.label(n)) << n;
    for (int n : PrintSettingsKeys::checks(a.family()))
        EXPECT_EQ(a.check(n), b.check(n)) << n;
    for (int n = 1; n <= PrintSettingsKeys::FontCount; ++n) {
        const PrintFontSetting &x = a.font(n), &y = b.font(n);
        EXPECT_EQ(x.font.name, y.font.name);
        EXPECT_EQ(x.font.sizeText, y.font.sizeText);
        EXPECT_EQ(x.font.bold, y.font.bold);
        EXPECT_EQ(x.font.italic, y.font.italic);
        EXPECT_EQ(x.font.underline, y.font.underline);
        EXPECT_EQ(x.font.strikethru, y.font.strikethru);
        EXPECT_EQ(x.colorText, y.colorText);
        EXPECT_EQ(x.charsetText, y.charsetText);
    }
    EXPECT_EQ(a.taxRate, b.taxRate);
    EXPECT_EQ(a.taxRate2, b.taxRate2);
    EXPECT_EQ(a.calcTax, b.calcTax);
    EXPECT_EQ(a.calcTax2, b.calcTax2);
    EXPECT_EQ(a.taxShipping, b.taxShipping);
    EXPECT_EQ(a.taxShipping2, b.taxShipping2);
    EXPECT_EQ(a.optTemplate, b.optTemplate);
    EXPECT_EQ(a.templateFile, b.templateFile);
}

}  // namespace

TEST(DocumentPrintSettings, EveryKeyOfEachFamilyRoundTrips)
{
    tiz::test::TemporaryAppFolder app;
    // Each pass writes and reads one section in the same file, so the sections must not overwrite
    // each other's keys.
    for (const char *section : {"Invoice", "Customer", "PaymentVen"}) {
        SCOPED_TRACE(section);
        DocumentPrintSettings written{QLatin1String(section)};
        fillEverything(written);
        QString error;
        // The error text is printed only when saving fails.
        ASSERT_TRUE(written.save(app.settingsPath(), &error)) << error.toStdString();
        DocumentPrintSettings read{QLatin1String(section)};
        ASSERT_TRUE(read.load(app.settingsPath()));
        // The expected object is changed after saving. The file therefore holds what
        // fillEverything set, while the comparison expects the "0" and false that load gives for
        // keys this family does not keep.
        if (written.family() != PrintSettingsFamily::Documents) {
            // Only documents keep tax keys and character sets.
            for (int n = 1; n <= PrintSettingsKeys::FontCount; ++n)
                written.font(n).charsetText = QStringLiteral("0");
            written.taxRate = written.taxRate2 = QStringLiteral("0");
            written.calcTax = written.taxShipping2 = false;
        }
        // Only the Statements family also drops the template switch.
        if (written.family() == PrintSettingsFamily::Statements)
            written.optTemplate = false;
        expectSame(written, read);
    }
    // The keys under their exact names, readable by the pages' reader.
    const auto stored = [&](const char *section, const char *key) {
        return modINI::GetProfileValue(app.settingsPath(), QLatin1String(section), QLatin1String(key),
                                       QStringLiteral("<absent>"));
    };
    // Font styles and optTemplate are written as "True", while CalcTax and checks are written as
    // "1". Both spellings are pinned here.
    EXPECT_EQ(stored("Invoice", "Font4Strikethru"), QStringLiteral("True"));
    EXPECT_EQ(stored("Invoice", "Font5Charset"), QStringLiteral("204"));
    EXPECT_EQ(stored("Invoice", "CalcTax"), QStringLiteral("1"));
    EXPECT_EQ(stored("Invoice", "optTemplate"), QStringLiteral("True"));
    // Customer keeps no character sets and no tax rate, so these keys are not written at all, not
    // even written empty.
    EXPECT_EQ(stored("Customer", "Font1Charset"), QStringLiteral("<absent>"));
    EXPECT_EQ(stored("Customer", "TaxRate"), QStringLiteral("<absent>"));
    // Check 7 is odd, so fillEverything set it and it is stored as "1".
    EXPECT_EQ(stored("PaymentVen", "Check7"), QStringLiteral("1"));
    // A second reader parses the same Invoice section, so font 4's strikethru and odd check 13
    // must look the same to it.
    const tiz::core::DocumentPrintSection pages =
        tiz::core::DocumentPrintSection::read(app.settingsPath(), QStringLiteral("Invoice"));
    EXPECT_TRUE(pages.font(4, {}).strikethru);
    EXPECT_TRUE(pages.check(13));
}

TEST(DocumentPrintSettings, AbsentKeysTakeTheFamilysDefaults)
{
    // A fresh folder has no keys, so every value below is the family's default.
    tiz::test::TemporaryAppFolder app;
    DocumentPrintSettings invoice(QStringLiteral("Invoice"));
    ASSERT_TRUE(invoice.load(app.settingsPath()));
    // The default caption is a single space, not an empty string.
    EXPECT_EQ(invoice.label(3), QStringLiteral(" "));
    EXPECT_EQ(invoice.label(6), QStringLiteral("Invoice"));  // the title box shows the kind
    EXPECT_EQ(invoice.font(1).font.sizeText, QStringLiteral("12"));
    EXPECT_EQ(invoice.font(6).font.sizeText, QStringLiteral("8"));
    EXPECT_EQ(invoice.font(2).font.name, QStringLiteral("Arial"));
    EXPECT_EQ(invoice.taxRate, QStringLiteral("0"));
    EXPECT_FALSE(invoice.optTemplate);
    // The default template file is named after the section and lives in the app folder.
    EXPECT_EQ(invoice.templateFile, app.filePath(QStringLiteral("Invoice.dtm")));

    DocumentPrintSettings vendor(QStringLiteral("Vendor"));
    ASSERT_TRUE(vendor.load(app.settingsPath()));
    // The defaults are compared exactly as stored, spelling included.
    EXPECT_EQ(vendor.label(2), QStringLiteral("Begining balance:"));
    EXPECT_EQ(vendor.label(4), QStringLiteral("Vendor"));
    EXPECT_EQ(vendor.label(31), QStringLiteral("Receive #"));
    EXPECT_EQ(vendor.label(35), QStringLiteral("Credit"));

    // An empty optional means the number has no printed default in that section.
    struct Printed
    {
        const char *section;
        int n;
        std::optional<QString> text;
    };
    // A printed default can differ from the caption default for the same box, for example Vendor
    // 31 prints "Receipt #" while its caption reads "Receive #".
    const Printed printed[] = {
        {"POrder", 0, QStringLiteral("Vendor:")},      {"Order", 6, QStringLiteral("Order")},
        {"Invoice", 16, std::nullopt},                 {"Receiver", 26, std::nullopt},
        {"Payment", 4, QStringLiteral("Kind of payment:")}, {"Vendor", 31, QStringLiteral("Receipt #")},
        {"Vendor", 34, QStringLiteral("Paid Amount")}, {"Customer", 24, QStringLiteral("Applay Paid")},
        // A vendor payment's party and deposit as its screen calls them.
        {"Payment", 0, QStringLiteral("Customer:")},   {"Payment", 19, QStringLiteral("Deposit:")},
        {"PaymentVen", 0, QStringLiteral("Vendor:")},  {"PaymentVen", 19, QStringLiteral("Credit:")},
        {"PaymentVen", 18, QStringLiteral("Paid Amount:")},
    };
    for (const Printed &p : printed)
        EXPECT_EQ(PrintSettingsKeys::printedDefault(QLatin1String(p.section), p.n), p.text) << p.section << p.n;

    // Without a stored logo, the app folder's picture is returned. A null error pointer is
    // accepted by saveLogo.
    EXPECT_EQ(DocumentPrintSettings::logo(app.settingsPath()), app.filePath(QStringLiteral("3DLRSIGN.WMF")));
    ASSERT_TRUE(DocumentPrintSettings::saveLogo(app.settingsPath(), QStringLiteral("/pics/logo.bmp"), nullptr));
    EXPECT_EQ(DocumentPrintSettings::logo(app.settingsPath()), QStringLiteral("/pics/logo.bmp"));
}

TEST(DocumentPrintSettings, KindsKeepTheirOwnCaptions)
{
    tiz::test::TemporaryAppFolder app;
    DocumentPrintSettings invoice(QStringLiteral("Invoice"));
    invoice.setLabel(3, QStringLiteral("Invoice date"));
    // Only the Invoice section is written, so SaleReceipt, read from the same file, still has its
    // default caption for box 3.
    ASSERT_TRUE(invoice.save(app.settingsPath(), nullptr));
    DocumentPrintSettings receipt(QStringLiteral("SaleReceipt"));
    ASSERT_TRUE(receipt.load(app.settingsPath()));
    EXPECT_EQ(receipt.label(3), QStringLiteral(" "));
}

TEST(DocumentPrintSettings, CaptionsKeepLineBreaksAndRefuseWhatWouldBeCut)
{
    tiz::test::TemporaryAppFolder app;
    DocumentPrintSettings customer(QStringLiteral("Customer"));
    customer.setLabel(17, QStringLiteral("Thank you.\r\nPay within 30 days."));
    ASSERT_TRUE(customer.save(app.settingsPath(), nullptr));
    // The CR LF pair is kept in the file as one U+00A6 character, so the caption stays on one line
    // of the ini file.
    EXPECT_EQ(modINI::GetProfileValue(app.settingsPath(), QStringLiteral("Customer"), QStringLiteral("Label17"), {}),
              QStringLiteral("Thank you.\u00A6Pay within 30 days."));
    DocumentPrintSettings read(QStringLiteral("Customer"));
    ASSERT_TRUE(read.load(app.settingsPath()));
    // Load turns the U+00A6 back into CR LF, so the caption reads back exactly as it was set.
    EXPECT_EQ(read.label(17), QStringLiteral("Thank you.\r\nPay within 30 days."));

    // Too long: refused whole, nothing of it written.
    DocumentPrintSettings longer(QStringLiteral("Customer"));
    longer.setLabel(6, QStringLiteral("New title"));
    // 200 characters is over the limit, and 199 is accepted further down.
    longer.setLabel(17, QString(200, QLatin1Char('x')));
    QString error;
    EXPECT_FALSE(longer.save(app.settingsPath(), &error));
    // The error names the key that is too long.
    EXPECT_TRUE(error.contains(QStringLiteral("Label17")));
    // The same object is reloaded, so it shows the file after the refused save.
    ASSERT_TRUE(read.load(app.settingsPath()));
    // Label 6 was set before the long caption, yet it is not written: the save stops before
    // writing any key.
    EXPECT_EQ(read.label(6), QStringLiteral("Statement"));
    EXPECT_EQ(read.label(17), QStringLiteral("Thank you.\r\nPay within 30 days."));
    longer.setLabel(17, QString(199, QLatin1Char('x')));
    EXPECT_TRUE(longer.save(app.settingsPath(), nullptr));
}
