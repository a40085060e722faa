// Symbols without a decoder here are compared module by module with zint's.

#include "barcodepeers.h"
#include "support/qstringprinter.h"
#include "templates/barcodes/barcodetype.h"
#include "templates/barcodes/clsbarcode.h"

#include <gtest/gtest.h>

using tiz::BarCodeType;
using tiz::clsBarCode;

namespace {

// zintArguments picks zint's symbology and its options. The test appends --data= followed by the
// same text that is given to BarEncode.
struct ZintCase
{
    BarCodeType type;
    QString text;
    bool includeCheckDigit;
    QStringList zintArguments;  // symbology and options
};

std::ostream &operator<<(std::ostream &stream, const ZintCase &c)
{
    return stream << static_cast<int>(c.type) << ' ' << c.text.toStdString();
}

const QString industrial25 = QStringLiteral("--barcode=C25IND");
const QString msi = QStringLiteral("--barcode=MSI_PLESSEY");
// Asks zint's MSI for two modulo-10 check digits. The Msi cases pass includeCheckDigit false and
// still match, because clsBarCode's MSI data code carries two check digits regardless, as in "123"
// becoming "12302".
const QString msiModulo10Twice = QStringLiteral("--vers=2");
// Used only with industrial 2 of 5, paired with includeCheckDigit true.
const QString withCheckDigit = QStringLiteral("--vers=1");
const QString postnet = QStringLiteral("--barcode=POSTNET");
const QString upcE = QStringLiteral("--barcode=UPCE");

// POSTNET cases pass no check-digit option to zint, yet set includeCheckDigit true for clsBarCode.
const ZintCase zintCases[] = {
    {BarCodeType::Code25, QStringLiteral("0"), false, {industrial25}},
    {BarCodeType::Code25, QStringLiteral("12345"), false, {industrial25}},
    {BarCodeType::Code25, QStringLiteral("12345"), true, {industrial25, withCheckDigit}},
    {BarCodeType::Code25, QStringLiteral("9876543210"), true, {industrial25, withCheckDigit}},
    {BarCodeType::Code25, QStringLiteral("1234567890123456"), true, {industrial25, withCheckDigit}},
    {BarCodeType::Code25, QStringLiteral("5"), true, {industrial25, withCheckDigit}},
    {BarCodeType::Msi, QStringLiteral("123"), false, {msi, msiModulo10Twice}},
    {BarCodeType::Msi, QStringLiteral("000"), false, {msi, msiModulo10Twice}},
    {BarCodeType::Msi, QStringLiteral("999"), false, {msi, msiModulo10Twice}},
    {BarCodeType::Msi, QStringLiteral("1234"), false, {msi, msiModulo10Twice}},
    {BarCodeType::Msi, QStringLiteral("80523"), false, {msi, msiModulo10Twice}},
    {BarCodeType::Msi, QStringLiteral("12345678901234"), false, {msi, msiModulo10Twice}},
    {BarCodeType::Postnet, QStringLiteral("12345"), true, {postnet}},
    {BarCodeType::Postnet, QStringLiteral("123456789"), true, {postnet}},
    {BarCodeType::Postnet, QStringLiteral("12345678901"), true, {postnet}},
    {BarCodeType::Postnet, QStringLiteral("00000"), true, {postnet}},
    {BarCodeType::UpcE, QStringLiteral("1425261"), true, {upcE}},
    {BarCodeType::UpcE, QStringLiteral("1123457"), true, {upcE}},
    {BarCodeType::UpcE, QStringLiteral("0123453"), true, {upcE}},
};

// POSTNET has one character per bar ("1" full height); zint dumps the full
// bars in its first row, each bar followed by a space.
QString postnetBars(const QString &firstRow)
{
    // Keeps characters 0, 2, 4 and so on, skipping the space column zint dumps after each bar.
    QString bars;
    for (qsizetype i = 0; i < firstRow.size(); i += 2)
        bars += firstRow[i];
    return bars;
}

class ZintSymbol : public ::testing::TestWithParam<ZintCase> {};

TEST_P(ZintSymbol, HasTheSameModules)
{
    const ZintCase &c = GetParam();
    clsBarCode encoder;
    const QString modules = encoder.BarEncode(c.text, static_cast<int>(c.type), c.includeCheckDigit, false);
    ASSERT_EQ(encoder.refusalReason(), QString());
    // zintRows runs zint --dump and expands each hexadecimal digit into four modules, so each row
    // comes out padded to a multiple of four.
    const QStringList rows = tiz::test::zintRows(c.zintArguments + QStringList{QStringLiteral("--data=") + c.text});
    ASSERT_FALSE(rows.isEmpty());
    // For POSTNET the first row has a '1' only under full-height bars. Comparing only its first
    // modules.size() characters ignores the padding. The last row has a dark module under every
    // bar, so its count of '1' must equal the number of bar characters clsBarCode produced.
    if (c.type == BarCodeType::Postnet) {
        // zint pads the last byte of a row; there are as many bars as characters.
        EXPECT_EQ(modules, postnetBars(rows.front()).left(modules.size()));
        EXPECT_EQ(rows.back().count(u'1'), modules.size());
    } else {
        // Quiet zones and padding differ between the two tools, so both sides lose their light
        // ends first; every module between the outer dark bars must still match exactly.
        EXPECT_EQ(tiz::test::withoutLightEnds(modules), tiz::test::withoutLightEnds(rows.front()));
    }
}

INSTANTIATE_TEST_SUITE_P(Symbols, ZintSymbol, ::testing::ValuesIn(zintCases));

}  // namespace
