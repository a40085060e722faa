// Every symbol that a scanner reads is rendered and read back by zbarimg.

#include "barcodepeers.h"
#include "support/qstringprinter.h"
#include "templates/barcodes/barcodetype.h"
#include "templates/barcodes/clsbarcode.h"

#include <gtest/gtest.h>

using tiz::BarCodeType;
using tiz::clsBarCode;

namespace {

// One symbol to render and what zbarimg should print for it. The read text and, when present, the
// add-on together form the expected set of output lines, so a case without an add-on expects
// exactly one line.
struct DecodeCase
{
    BarCodeType type;
    QString text;
    // Passed straight to BarEncode. For ITF it changes the symbol: "123" without a check digit is
    // padded to an even count as "0123". With one it becomes "1236": weights 3,1,3 from the right
    // over 3,2,1 give 9+2+3 = 14, and 20 - 14 = 6.
    bool includeCheckDigit;
    QString read;  // what the scanner reports
    QString addOn = {};  // the add-on, which it reports as a symbol of its own
};

// Lets gtest print a failing parameter as the enum's integer followed by the input text.
std::ostream &operator<<(std::ostream &stream, const DecodeCase &c)
{
    return stream << static_cast<int>(c.type) << ' ' << c.text.toStdString();
}

// Switches on only the decoder for the symbology under test, plus the EAN-2 and EAN-5 add-on
// decoders where add-on cases exist. The min-length values (1, or 2 for ITF) keep the shortest
// cases below, such as Code39 "A" and ITF "12", inside the accepted length.
QStringList zbarSettings(BarCodeType type)
{
    switch (type) {
    case BarCodeType::UpcA:
        return {QStringLiteral("-Supca.enable"), QStringLiteral("-Sean2.enable"),
                QStringLiteral("-Sean5.enable")};
    case BarCodeType::UpcE:
        return {QStringLiteral("-Supce.enable"), QStringLiteral("-Sean2.enable"),
                QStringLiteral("-Sean5.enable")};
    case BarCodeType::Itf:
        return {QStringLiteral("-Si25.enable"), QStringLiteral("-Si25.min-length=2")};
    case BarCodeType::Codabar:
        return {QStringLiteral("-Scodabar.enable"), QStringLiteral("-Scodabar.min-length=1")};
    case BarCodeType::Code39:
        return {QStringLiteral("-Scode39.enable"), QStringLiteral("-Scode39.min-length=1")};
    case BarCodeType::Code128:
        return {QStringLiteral("-Scode128.enable"), QStringLiteral("-Scode128.min-length=1")};
    // EAN-13 and EAN-8 get no enable option of their own here, so reading them rests on zbarimg's
    // default configuration; only the add-on decoders are switched on.
    default:
        return {QStringLiteral("-Sean2.enable"), QStringLiteral("-Sean5.enable")};
    }
}

// Inputs may lack the check digit, carry it, contain hyphens, or end in a 2- or 5-digit add-on.
// "59012341234512" is the EAN-13 data "590123412345" plus add-on "12". Its check digit is 7: odd
// places 5+0+2+4+2+4 = 17, even places (9+1+3+1+3+5)×3 = 66, and 17 + 66 = 83, so 90 - 83 = 7.
// Code128 inputs led or split by characters 198–205 come back with only their data characters.
const DecodeCase decodeCases[] = {
    {BarCodeType::Ean13, QStringLiteral("590123412345"), true, QStringLiteral("5901234123457")},
    {BarCodeType::Ean13, QStringLiteral("000000000000"), true, QStringLiteral("0000000000000")},
    {BarCodeType::Ean13, QStringLiteral("4006381333931"), true, QStringLiteral("4006381333931")},
    {BarCodeType::Ean13, QStringLiteral("978-0-306-40615-7"), true, QStringLiteral("9780306406157")},
    {BarCodeType::Ean13, QStringLiteral("999999999999"), true, QStringLiteral("9999999999994")},
    {BarCodeType::Ean13, QStringLiteral("59012341234512"), true, QStringLiteral("5901234123457"), QStringLiteral("12")},
    {BarCodeType::Ean13, QStringLiteral("590123412345752495"), true, QStringLiteral("5901234123457"), QStringLiteral("52495")},
    {BarCodeType::Ean13, QStringLiteral("97803064061500"), true, QStringLiteral("9780306406157"), QStringLiteral("00")},
    {BarCodeType::Ean13, QStringLiteral("97803064061599999"), true, QStringLiteral("9780306406157"), QStringLiteral("99999")},
    {BarCodeType::Ean8, QStringLiteral("9638507"), true, QStringLiteral("96385074")},
    {BarCodeType::Ean8, QStringLiteral("0000000"), true, QStringLiteral("00000000")},
    {BarCodeType::Ean8, QStringLiteral("55123457"), true, QStringLiteral("55123457")},
    {BarCodeType::Ean8, QStringLiteral("963850712"), true, QStringLiteral("96385074"), QStringLiteral("12")},
    {BarCodeType::UpcA, QStringLiteral("03600029145"), true, QStringLiteral("036000291452")},
    {BarCodeType::UpcA, QStringLiteral("012345678905"), true, QStringLiteral("012345678905")},
    {BarCodeType::UpcA, QStringLiteral("99999999999"), true, QStringLiteral("999999999993")},
    {BarCodeType::UpcA, QStringLiteral("0360002914512"), true, QStringLiteral("036000291452"), QStringLiteral("12")},
    {BarCodeType::UpcA, QStringLiteral("0360002914524680"), true, QStringLiteral("036000291452"), QStringLiteral("24680")},
    {BarCodeType::UpcE, QStringLiteral("0425261"), true, QStringLiteral("04252614")},
    {BarCodeType::UpcE, QStringLiteral("0123453"), true, QStringLiteral("01234531")},
    {BarCodeType::UpcE, QStringLiteral("0123454"), true, QStringLiteral("01234543")},
    {BarCodeType::UpcE, QStringLiteral("042526112"), true, QStringLiteral("04252614"), QStringLiteral("12")},
    {BarCodeType::UpcE, QStringLiteral("0425261413579"), true, QStringLiteral("04252614"), QStringLiteral("13579")},
    {BarCodeType::Code39, QStringLiteral("A"), false, QStringLiteral("A")},
    {BarCodeType::Code39, QStringLiteral("code 39-$/+%."), false, QStringLiteral("CODE 39-$/+%.")},
    {BarCodeType::Code39, QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUV"), false,
     QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUV")},
    {BarCodeType::Code39, QStringLiteral("WXYZ"), false, QStringLiteral("WXYZ")},
    {BarCodeType::Code39, QStringLiteral("a b"), true, QStringLiteral("A BG")},
    {BarCodeType::Code128, QStringLiteral("12345"), true, QStringLiteral("12345")},
    {BarCodeType::Code128, QStringLiteral("Order 2026-000123/line 45, qty 1000000"), true,
     QStringLiteral("Order 2026-000123/line 45, qty 1000000")},
    {BarCodeType::Code128, QStringLiteral("1"), true, QStringLiteral("1")},
    {BarCodeType::Code128, QStringLiteral("12"), true, QStringLiteral("12")},
    {BarCodeType::Code128, QStringLiteral("123"), true, QStringLiteral("123")},
    {BarCodeType::Code128, QStringLiteral("1234"), true, QStringLiteral("1234")},
    {BarCodeType::Code128, QStringLiteral("Hello, World!"), true, QStringLiteral("Hello, World!")},
    {BarCodeType::Code128, QStringLiteral("AB12345678cd"), true, QStringLiteral("AB12345678cd")},
    {BarCodeType::Code128, QStringLiteral("X1234567Y"), true, QStringLiteral("X1234567Y")},
    {BarCodeType::Code128, QStringLiteral("ab1234"), true, QStringLiteral("ab1234")},
    {BarCodeType::Code128, QStringLiteral("ab12345"), true, QStringLiteral("ab12345")},
    {BarCodeType::Code128, QStringLiteral("A\tb"), true, QStringLiteral("A\tb")},
    {BarCodeType::Code128, QStringLiteral("\tA\tB\tc"), true, QStringLiteral("\tA\tB\tc")},
    {BarCodeType::Code128, QStringLiteral("a\tb\tc"), true, QStringLiteral("a\tb\tc")},
    {BarCodeType::Code128, QStringLiteral(" !\"#~`{|}"), true, QStringLiteral(" !\"#~`{|}")},
    {BarCodeType::Code128, QString(QChar(204)) + u'A', true, QStringLiteral("A")},
    {BarCodeType::Code128, QString(QChar(205)) + QStringLiteral("123456"), true, QStringLiteral("123456")},
    {BarCodeType::Code128, QString(QChar(205)) + QStringLiteral("12345"), true, QStringLiteral("12345")},
    {BarCodeType::Code128, QString(QChar(204)) + QStringLiteral("AB") + QChar(199) + QStringLiteral("1234")
         + QChar(200) + QStringLiteral("x"),
     true, QStringLiteral("AB1234x")},
    {BarCodeType::Code128, QString(QChar(203)) + QStringLiteral("AB") + QChar(198) + QStringLiteral("cD")
         + QChar(201) + QStringLiteral("E"),
     true, QStringLiteral("ABcDE")},
    {BarCodeType::Code128, QString(QChar(205)) + QStringLiteral("12") + QChar(200) + QStringLiteral("b")
         + QChar(200) + QStringLiteral("c"),
     true, QStringLiteral("12bc")},
    {BarCodeType::Codabar, QStringLiteral("a123b"), false, QStringLiteral("A123B")},
    {BarCodeType::Codabar, QStringLiteral("C0123456789-$:/.+D"), false, QStringLiteral("C0123456789-$:/.+D")},
    {BarCodeType::Codabar, QStringLiteral("D1A"), false, QStringLiteral("D1A")},
    {BarCodeType::Itf, QStringLiteral("12"), false, QStringLiteral("12")},
    {BarCodeType::Itf, QStringLiteral("123"), true, QStringLiteral("1236")},
    {BarCodeType::Itf, QStringLiteral("1234"), true, QStringLiteral("012348")},
    {BarCodeType::Itf, QStringLiteral("123"), false, QStringLiteral("0123")},
    {BarCodeType::Itf, QStringLiteral("0123456789"), false, QStringLiteral("0123456789")},
    {BarCodeType::Itf, QStringLiteral("1234567890123"), true, QStringLiteral("12345678901231")},
};

// No fixture state; each run takes one DecodeCase from decodeCases.
class ScannerRead : public ::testing::TestWithParam<DecodeCase> {};

// Code39 "a b" with a check digit reads back as "A BG". The text is upper-cased and the scanner
// reports the check character too: A = 10, space = 38, B = 11, and 59 mod 43 = 16, which is G.
TEST_P(ScannerRead, ReadsWhatWasEncoded)
{
    const DecodeCase &c = GetParam();
    clsBarCode encoder;
    // The last argument turns off UPC-A to UPC-E compression. The result is a string of '1' dark
    // and '0' light modules, quiet zones included.
    const QString modules = encoder.BarEncode(c.text, static_cast<int>(c.type), c.includeCheckDigit, false);
    // Stops the case here, because a refused text encodes to light modules only and zbar would
    // then report nothing instead of the reason.
    ASSERT_EQ(encoder.refusalReason(), QString());
    // Renders the modules to a PNG in a temporary folder and runs zbarimg --raw -q with the
    // settings. The trailing newline is already chopped, so each remaining line is one symbol.
    const tiz::test::ToolRun run = tiz::test::decodeWithZbar(modules, zbarSettings(c.type));
    QStringList expected{c.read};
    if (!c.addOn.isEmpty())
        expected << c.addOn;
    // With no output at all, this gives a list holding one empty string, which then fails against
    // the expected list.
    QStringList read = run.output.split(u'\n');
    // Both lists are sorted so that the order in which zbar prints the main symbol and its add-on
    // does not matter.
    expected.sort();
    read.sort();
    // zbarimg's standard error is attached to the failure message.
    EXPECT_EQ(read, expected) << run.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Symbols, ScannerRead, ::testing::ValuesIn(decodeCases));

}  // namespace
