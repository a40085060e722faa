/*
 * Tests clsBarCode's BarEncode and its helpers against fixed results: module strings from standard
 * examples, data codes with completed check digits and split-off add-ons, total lengths, exact
 * refusal messages and the state left after a refusal. Each case uses a fresh encoder and reads
 * pbDataCode, pbSupplement, mbtBarCodeType and refusalReason() once BarEncode returns. Results are
 * strings of '1' dark and '0' light modules. Further tests cover UPC-A to UPC-E compression, the
 * EAN-13 check-digit helper, PrintBarCode's bar geometry and the add-on encoder's parity.
 */
#include "templates/barcodes/barcodetype.h"
#include "templates/barcodes/clsbarcode.h"
#include "templates/barcodes/encoders/eanaddonencoder.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using tiz::BarCodeBar;
using tiz::BarCodeType;
using tiz::clsBarCode;

namespace {

// Five light modules on each side of a symbol. A refused encoding returns just these two zones,
// "0000000000".
const QString quiet = QStringLiteral("00000");

QString framed(const QString &symbol)
{
    return quiet + symbol + quiet;
}

// dataCode is the text as the encoder settled it: check digit added, separators dropped and any
// add-on still appended. For example, "59012341234512" gives "590123412345712" with supplement
// "12". The POSTNET example below is compared with no quiet zones around it: 6 digits × 5 bars + 2
// frame bars = 32.
struct GoldenCase
{
    BarCodeType type;
    QString text;
    bool includeCheckDigit;
    QString dataCode;
    QString supplement;
    QString modules;  // the whole result, quiet zones included
};

// Symbols checked bar by bar against the standards' published examples.
const GoldenCase goldenCases[] = {
    {BarCodeType::Ean13, QStringLiteral("590123412345"), true, QStringLiteral("5901234123457"), {},
     framed(QStringLiteral("10100010110100111011001100100110111101001110101010110011011011001000010"
                           "101110010011101000100101"))},
    {BarCodeType::Ean13, QStringLiteral("59012341234512"), true, QStringLiteral("590123412345712"),
     QStringLiteral("12"),
     framed(QStringLiteral("10100010110100111011001100100110111101001110101010110011011011001000010"
                           "101110010011101000100101"
                           "000000000"
                           "10110011001010010011"))},
    {BarCodeType::UpcA, QStringLiteral("03600029145"), true, QStringLiteral("036000291452"), {},
     framed(QStringLiteral("10100011010111101010111100011010001101000110101010110110011101001100110"
                           "101110010011101101100101"))},
    {BarCodeType::UpcE, QStringLiteral("0425261"), true, QStringLiteral("04252614"), {},
     framed(QStringLiteral("101001110100100110111001001101101011110011001010101"))},
    {BarCodeType::Code39, QStringLiteral("a b"), true, QStringLiteral("A_B"), {},
     framed(QStringLiteral("1000101110111010" "1110101000101110" "1000111010111010"
                           "1011101000101110" "1010100011101110" "1000101110111010"))},
    {BarCodeType::Code128, QString(QChar(204)) + u'A', true, QStringLiteral("A"), {},
     framed(QStringLiteral("1101001000010100011000100010110001100011101011"))},
    {BarCodeType::Code128, QString(QChar(205)) + QStringLiteral("123456"), true,
     QStringLiteral("123456"), {},
     framed(QStringLiteral("11010011100101100111001000101100011100010110100011011101100011101011"))},
    {BarCodeType::Codabar, QStringLiteral("a123b"), false, QStringLiteral("A123B"), {},
     framed(QStringLiteral("101100100101010110010101001011011001010101001001011"))},
    {BarCodeType::Msi, QStringLiteral("123"), false, QStringLiteral("12302"), {},
     framed(QStringLiteral("110" "100100100110" "100100110100" "100100110110" "100100100100"
                           "100100110100" "100100"))},
    {BarCodeType::Code25, QStringLiteral("12345"), true, QStringLiteral("12345"), {},
     framed(QStringLiteral("11101110101110101010111010111010101110111011101010101010111010111011"
                           "10101110101010101011101110111010111"))},
    {BarCodeType::Postnet, QStringLiteral("12345"), true, QStringLiteral("12345"), {},
     QStringLiteral("10001100101001100100101010010101")},
    {BarCodeType::Itf, QStringLiteral("123"), true, QStringLiteral("1236"), {},
     framed(QStringLiteral("1010" "11010010101100" "11011001001010" "1101"))},
};

class GoldenSymbol : public ::testing::TestWithParam<GoldenCase> {};

// Besides the modules and texts, this checks that no refusal was recorded and that mbtBarCodeType
// holds the requested type as an int.
TEST_P(GoldenSymbol, GivesTheStandardModulesAndText)
{
    const GoldenCase &c = GetParam();
    clsBarCode encoder;
    const QString modules = encoder.BarEncode(c.text, static_cast<int>(c.type), c.includeCheckDigit, false);
    EXPECT_EQ(modules, c.modules);
    EXPECT_EQ(encoder.pbDataCode, c.dataCode);
    EXPECT_EQ(encoder.pbSupplement, c.supplement);
    EXPECT_EQ(encoder.refusalReason(), QString());
    EXPECT_EQ(encoder.mbtBarCodeType, static_cast<int>(c.type));
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenSymbol, ::testing::ValuesIn(goldenCases));

// length counts every module of the result. EAN-13 with add-on "52495" gives 5 quiet + 95 symbol +
// 9 light gap + 4 add-on start + 5×7 digits + 4×2 separators + 5 quiet = 161.
struct TextCase
{
    BarCodeType type;
    QString text;
    bool includeCheckDigit;
    QString dataCode;
    QString supplement;
    int length;  // of the whole result
};

// Hyphens and spaces are dropped: "9638-507" gets check digit 4, from 9×3+6+3×3+8+5×3+0+7×3 = 86
// and 90 - 86 = 4. ITF "1234" gets check 8 (4×3+3+2×3+1 = 22), and the five digits are padded to
// "012348": three pairs of 14 modules between a 4-module start and a 4-module stop. POSTNET
// without a check digit has no quiet zones: 5×5 + 2 = 27.
const TextCase textCases[] = {
    {BarCodeType::Ean13, QStringLiteral("590123412345"), true, QStringLiteral("5901234123457"), {}, 105},
    {BarCodeType::Ean13, QStringLiteral("5901234123457 52495"), true,
     QStringLiteral("590123412345752495"), QStringLiteral("52495"), 5 + 95 + 9 + 4 + 5 * 7 + 4 * 2 + 5},
    {BarCodeType::Ean8, QStringLiteral("9638-507"), true, QStringLiteral("96385074"), {}, 5 + 67 + 5},
    {BarCodeType::Ean8, QStringLiteral("963850712"), true, QStringLiteral("9638507412"),
     QStringLiteral("12"), 5 + 67 + 9 + 4 + 2 * 7 + 2 + 5},
    {BarCodeType::UpcA, QStringLiteral("036000291452"), true, QStringLiteral("036000291452"), {}, 105},
    {BarCodeType::UpcE, QStringLiteral("1425261"), true, QStringLiteral("14252611"), {}, 5 + 51 + 5},
    {BarCodeType::Itf, QStringLiteral("1234"), true, QStringLiteral("012348"), {}, 5 + 4 + 3 * 14 + 4 + 5},
    {BarCodeType::Itf, QStringLiteral("123"), false, QStringLiteral("0123"), {}, 5 + 4 + 2 * 14 + 4 + 5},
    {BarCodeType::Postnet, QStringLiteral("12345"), false, QStringLiteral("12345"), {}, 27},
    {BarCodeType::Code128, QStringLiteral("12345"), true, QStringLiteral("12345"), {},
     5 + 11 * 6 + 13 + 5},
    // Start B, three letters, check; no start character needed.
    {BarCodeType::Code128, QStringLiteral("ABC"), true, QStringLiteral("ABC"), {},
     5 + 11 * 5 + 13 + 5},
};

class EncodedText : public ::testing::TestWithParam<TextCase> {};

// Only the length of the modules is checked here; the module pattern itself is left to
// GoldenSymbol.
TEST_P(EncodedText, CompletesCheckDigitsAndSplitsOffTheAddOn)
{
    const TextCase &c = GetParam();
    clsBarCode encoder;
    const QString modules = encoder.BarEncode(c.text, static_cast<int>(c.type), c.includeCheckDigit, false);
    EXPECT_EQ(encoder.refusalReason(), QString());
    EXPECT_EQ(encoder.pbDataCode, c.dataCode);
    EXPECT_EQ(encoder.pbSupplement, c.supplement);
    EXPECT_EQ(modules.size(), c.length) << modules.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Examples, EncodedText, ::testing::ValuesIn(textCases));

// compress is passed as BarEncode's last argument; every refusal case asks for a check digit.
struct RefusalCase
{
    BarCodeType type;
    QString text;
    bool compress;
    QString reason;
};

// Reasons are compared verbatim, line breaks and spacing included. "5901234123458" is refused
// because its computed check digit is 7. Type 11 lies past the named types and is echoed in the
// message.
const RefusalCase refusalCases[] = {
    {BarCodeType::Ean13, QStringLiteral("no digits"), false,
     QStringLiteral("The string to encode is incorrect length.")},
    {BarCodeType::Ean13, QStringLiteral("5901234123458"), false,
     QStringLiteral("The check digit 8 does not match the number; its check digit is 7.")},
    {BarCodeType::Ean8, QStringLiteral("96385075"), false,
     QStringLiteral("The check digit 5 does not match the number; its check digit is 4.")},
    {BarCodeType::Ean8, QStringLiteral("123456"), false,
     QStringLiteral("The EAN 8 string to encode is limited to: \n7- no check-digit supplied\n"
                    "9- no check-digit with 2 digit supplemental\n"
                    "12- no check-digit with 5 digit supplemental\n"
                    " The check digit is added automatically.\n8- check-digit supplied \n"
                    "10- check-digit with 2 digit supplemental\n"
                    "13- check-digit with 5 digit supplemental.")},
    {BarCodeType::UpcA, QStringLiteral("036000291453"), false,
     QStringLiteral("The check digit 3 does not match the number; its check digit is 2.")},
    {BarCodeType::UpcA, QStringLiteral("123456789012345"), false,
     QStringLiteral("UPC A encoding is limited to: \n11-no check-digit supplied, \n"
                    "13- no check-digit with 2 digit supplemental,\n"
                    "16- no check-digit with 5 digit supplemental,\n12- check-digit supplied, \n"
                    "14- check-digit with 2 digit supplemental, \n"
                    "17-  check-digit with 5 digit supplemental.")},
    {BarCodeType::UpcA, QStringLiteral("03600029145"), true,
     QStringLiteral("This UPC A number cannot be compressed to UPC E.")},
    {BarCodeType::UpcA, QStringLiteral("24210000526"), true,
     QStringLiteral("UPC E may only encode number system zero (0) or one (1) data.")},
    {BarCodeType::UpcE, QStringLiteral("2425261"), false,
     QStringLiteral("UPC E may only encode number system zero (0) or one (1) data.")},
    {BarCodeType::UpcE, QStringLiteral("04252615"), false,
     QStringLiteral("The check digit 5 does not match the number; its check digit is 4.")},
    {BarCodeType::UpcE, QStringLiteral("042526"), false,
     QStringLiteral("UPC E encoding is limited to 1 number system character (either 0 or 1) "
                    "and 6 numeric characters for the manufacturer and product.")},
    {BarCodeType::UpcE, QStringLiteral("04252614123"), false,
     QStringLiteral("UPC E encoding is limited to 1 number system character (either 0 or 1) "
                    "and 6 numeric characters for the manufacturer and product.")},
    {BarCodeType::Code39, QString(33, u'A'), false,
     QStringLiteral("3 of 9 barcodes are limited to 32 characters.")},
    {BarCodeType::Code39, QStringLiteral("AB*C"), false, QStringLiteral("Invalid Character Specified")},
    {BarCodeType::Codabar, QStringLiteral("A12_B"), false, QStringLiteral("Invalid Character Specified")},
    {BarCodeType::Codabar, QStringLiteral("A12C3B"), false, QStringLiteral("Invalid Character Specified")},
    {BarCodeType::Codabar, QStringLiteral("123B"), false,
     QStringLiteral("Start/Stop Characters Not Found.Any one of A,B,C or D is attached to the start "
                    "and end of the bar code")},
    {BarCodeType::Codabar, QStringLiteral("A"), false,
     QStringLiteral("Start/Stop Characters Not Found.Any one of A,B,C or D is attached to the start "
                    "and end of the bar code")},
    {BarCodeType::Msi, QStringLiteral("12.5"), false, QStringLiteral("MSI data limited to numeric data only")},
    {BarCodeType::Msi, QStringLiteral("12"), false,
     QStringLiteral("MSI data must be at least 3 characters long and no more than 14 characters total")},
    {BarCodeType::Msi, QString(15, u'1'), false,
     QStringLiteral("MSI data must be at least 3 characters long and no more than 14 characters total")},
    {BarCodeType::Code128, QString(), false, QStringLiteral("There is no data to encode.")},
    {BarCodeType::Code128, QString(QChar(205)), false, QStringLiteral("There is no data to encode.")},
    {BarCodeType::Code128, QStringLiteral("Caf\u00e9"), false, QStringLiteral("Invalid Character Specified")},
    {BarCodeType::Code128, QString(QChar(205)) + QStringLiteral("12AB"), false,
     QStringLiteral("Invalid Character Specified")},
    {BarCodeType::Code128, QString(QChar(203)) + QStringLiteral("ab"), false,
     QStringLiteral("Invalid Character Specified")},
    {BarCodeType::Code128, QString(QChar(204)) + QStringLiteral("A") + QChar(198), false,
     QStringLiteral("Invalid Character Specified")},
    {static_cast<BarCodeType>(11), QStringLiteral("123"), false, QStringLiteral("Unknown bar code type 11.")},
};

class RefusedText : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedText, GivesQuietZonesOnlyAndTheReason)
{
    const RefusalCase &c = GetParam();
    clsBarCode encoder;
    // A refusal gives the two quiet zones framing nothing, leaves dataCode and supplement empty
    // and stores the reason.
    EXPECT_EQ(encoder.BarEncode(c.text, static_cast<int>(c.type), true, c.compress),
              QStringLiteral("0000000000"));
    EXPECT_EQ(encoder.refusalReason(), c.reason);
    EXPECT_EQ(encoder.pbDataCode, QString());
    EXPECT_EQ(encoder.pbSupplement, QString());
}

INSTANTIATE_TEST_SUITE_P(Examples, RefusedText, ::testing::ValuesIn(refusalCases));

// One encoder is reused. The add-on of a first success must not survive a refusal, and a later
// success must clear the refusal reason, so this state is reset on each BarEncode call, not only
// at construction.
TEST(ClsBarCode, ARefusalClearsWhatAnEarlierEncodingLeft)
{
    clsBarCode encoder;
    encoder.BarEncode(QStringLiteral("59012341234512"), static_cast<int>(BarCodeType::Ean13), true, false);
    ASSERT_EQ(encoder.pbSupplement, QStringLiteral("12"));
    // A single digit is not a length EAN-13 accepts, so this call is refused.
    EXPECT_EQ(encoder.BarEncode(QStringLiteral("1"), static_cast<int>(BarCodeType::Ean13), true, false),
              QStringLiteral("0000000000"));
    EXPECT_EQ(encoder.pbDataCode, QString());
    EXPECT_EQ(encoder.pbSupplement, QString());
    EXPECT_FALSE(encoder.refusalReason().isEmpty());

    encoder.BarEncode(QStringLiteral("123"), static_cast<int>(BarCodeType::Itf), true, false);
    EXPECT_EQ(encoder.refusalReason(), QString());
}

// With compression on, a UPC-A number must yield exactly the modules of its UPC-E form encoded
// directly, and pbDataCode holds that UPC-E with its check digit. For "04210000526" the check
// digit is 4: odd places 0+2+0+0+5+6 = 13, times 3 is 39, even places 4+1+0+0+2 = 7, so 46 and 50
// - 46 = 4.
TEST(ClsBarCode, CompressedUpcAIsTheUpcEOfTheSameNumber)
{
    struct Case
    {
        QString upcA;
        QString upcE;
    };
    // One number for each place the zeros can be suppressed from.
    const Case cases[] = {
        {QStringLiteral("04210000526"), QStringLiteral("04252614")},
        {QStringLiteral("012300000451"), QStringLiteral("01234531")},
        {QStringLiteral("01234000005"), QStringLiteral("01234543")},
        {QStringLiteral("11234500007"), QStringLiteral("11234579")},
    };
    for (const Case &c : cases) {
        clsBarCode compressed;
        clsBarCode direct;
        // The arguments ask for a check digit and for compression to UPC-E.
        const QString upcA = compressed.BarEncode(c.upcA, static_cast<int>(BarCodeType::UpcA), true, true);
        EXPECT_EQ(compressed.refusalReason(), QString()) << c.upcA.toStdString();
        EXPECT_EQ(compressed.pbDataCode, c.upcE);
        EXPECT_EQ(upcA, direct.BarEncode(c.upcE, static_cast<int>(BarCodeType::UpcE), true, false));
    }
}

// The trailing "12" is split off before compression and then appended again after the UPC-E data
// "04252614".
TEST(ClsBarCode, CompressionKeepsTheAddOn)
{
    clsBarCode encoder;
    encoder.BarEncode(QStringLiteral("0421000052612"), static_cast<int>(BarCodeType::UpcA), true, true);
    EXPECT_EQ(encoder.pbDataCode, QStringLiteral("0425261412"));
    EXPECT_EQ(encoder.pbSupplement, QStringLiteral("12"));
}

// Only digits count, only the first twelve are read, and fewer than twelve give nullopt. The
// second input yields 590123412345, ignoring "99", and so gives 7. For "400638133393": odd places
// 4+0+3+1+3+9 = 20, even places (0+6+8+3+3+3)×3 = 69, 89 in all, and 90 - 89 = 1.
TEST(ClsBarCode, Ean13CheckDigitReadsTheFirstTwelveDigits)
{
    EXPECT_EQ(clsBarCode::Ean13CheckDigit(QStringLiteral("590123412345")), 7);
    EXPECT_EQ(clsBarCode::Ean13CheckDigit(QStringLiteral("590-1234-1234-5 and more 99")), 7);
    EXPECT_EQ(clsBarCode::Ean13CheckDigit(QStringLiteral("400638133393")), 1);
    EXPECT_EQ(clsBarCode::Ean13CheckDigit(QStringLiteral("000000000000")), 0);
    EXPECT_EQ(clsBarCode::Ean13CheckDigit(QStringLiteral("59012341234")), std::nullopt);
    EXPECT_EQ(clsBarCode::Ean13CheckDigit(QString()), std::nullopt);
}

// Each bar is given as {left, width} in pixels, with module index times module width as its left.
// In "0011010001" at 15 px, the run at modules 2–3 gives {30, 30}, module 5 gives {75, 15} and
// module 9 gives {135, 15}.
TEST(ClsBarCode, PrintBarCodeGivesEveryRunOfDarkModulesAsOneBar)
{
    const QList<BarCodeBar> bars = clsBarCode::PrintBarCode(QStringLiteral("0011010001"), 15);
    const QList<BarCodeBar> expected{{30, 30}, {75, 15}, {135, 15}};
    EXPECT_EQ(bars, expected);
    EXPECT_TRUE(clsBarCode::PrintBarCode(QStringLiteral("0000"), 15).isEmpty());
}

// Each add-on starts with nine light modules that separate it from the main symbol, then the 1011
// start. Its digits are 7 modules each, with "01" between neighbouring digits.
TEST(EanAddOn, ChoosesTheParityOfTheStandardTables)
{
    // 12: L L; 52495: check value 1, G L G L L.
    EXPECT_EQ(tiz::EanAddOnEncoder::modules(u"12"),
              QStringLiteral("000000000" "1011" "0011001" "01" "0010011"));
    EXPECT_EQ(tiz::EanAddOnEncoder::modules(u"52495"),
              QStringLiteral("000000000" "1011" "0111001" "01" "0010011" "01" "0011101" "01"
                             "0001011" "01" "0110001"));
}

}  // namespace
