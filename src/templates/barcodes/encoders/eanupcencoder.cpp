/*
 * Encodes EAN-8, EAN-13, UPC-A and UPC-E through one routine, encodeFamily, steered by a Family
 * record. It keeps the digits of the text and splits them into the number, an optional check digit
 * and an optional add-on. It then completes or verifies the check digit, lays out the main symbol
 * and appends the add-on. Compressed UPC-A first runs the UPC-A path to validate the number, then
 * encodes its UPC-E form.
 */
#include "templates/barcodes/encoders/eanupcencoder.h"

#include "templates/barcodes/barcodedigits.h"
#include "templates/barcodes/encoders/eanaddonencoder.h"
#include "templates/barcodes/encoders/eanupcpatterns.h"
#include "templates/barcodes/encoders/upceconversion.h"

#include <QStringList>
#include <optional>

namespace tiz {

namespace {

// The digits of a text, split into the number without its check digit, the
// check digit when one was given, and the add-on.
struct SplitDigits
{
    QString number;
    QString givenCheck;
    QString addOn;
};

std::optional<SplitDigits> split(const QString &digits, int numberLength)
{
    // The digits left after the number decide the split. An extra of 1, 3 or 6 means a check digit
    // alone or followed by a 2- or 5-digit add-on; 0, 2 or 5 means no check digit. For EAN-13 with
    // 15 digits, extra is 3: the check digit sits at index 12 and the add-on has two digits. An
    // extra of 4 gives an add-on length of 4, and a negative extra a negative length; both are
    // refused.
    const qsizetype extra = digits.size() - numberLength;
    const qsizetype checkLength = extra == 1 || extra == 3 || extra == 6 ? 1 : 0;
    const qsizetype addOnLength = extra - checkLength;
    if (extra < 0 || (addOnLength != 0 && !EanAddOnEncoder::isAddOnLength(addOnLength)))
        return std::nullopt;
    return SplitDigits{digits.left(numberLength), digits.mid(numberLength, checkLength),
                       digits.mid(numberLength + checkLength)};
}

QString joinedLines(std::initializer_list<const char *> lines)
{
    QStringList texts;
    for (const char *line : lines)
        texts << QString::fromLatin1(line);
    return texts.join(u'\n');
}

QString wrongCheckDigit(const QString &given, QChar expected)
{
    return QStringLiteral("The check digit %1 does not match the number; its check digit is %2.")
        .arg(given, expected);
}

QString upcENumberSystemRefusal()
{
    return QStringLiteral("UPC E may only encode number system zero (0) or one (1) data.");
}

// Guards and digits of the two-halves symbols (EAN-13, EAN-8, UPC-A).
QString twoHalves(QStringView left, QLatin1StringView leftParity, QStringView right)
{
    // Start guard, then the left half in its parities, the centre guard, the right half in set R
    // and the end guard. leftParity must hold one letter per left digit.
    QString modules = QStringLiteral("101");
    for (qsizetype i = 0; i < left.size(); ++i)
        modules += EanUpcPatterns::digit(leftParity[i], left[i].digitValue());
    modules += QStringLiteral("01010");
    for (QChar digit : right)
        modules += EanUpcPatterns::digit(u'R', digit.digitValue());
    return modules + QStringLiteral("101");
}

// What sets the four symbols apart: the length of the number without its check
// digit, the refusal of other lengths, the check digit and the bar layout.
struct Family
{
    int numberLength;
    QString lengthRefusal;
    QChar (*checkDigit)(const QString &number);
    QString (*layout)(const QString &numberWithCheck);
};

// Splits the digits, completes or verifies the check digit, lays out the symbol
// and appends the add-on.
BarCodeResult encodeFamily(const QString &text, const Family &family)
{
    const std::optional<SplitDigits> parts =
        split(BarCodeDigits::digitsOnly(text), family.numberLength);
    if (!parts)
        return BarCodeResult::refused(family.lengthRefusal);
    // A given check digit is compared as a character with the computed one. On a mismatch the
    // refusal names both digits.
    const QChar check = family.checkDigit(parts->number);
    if (!parts->givenCheck.isEmpty() && parts->givenCheck[0] != check)
        return BarCodeResult::refused(wrongCheckDigit(parts->givenCheck, check));

    BarCodeResult result;
    const QString numberWithCheck = parts->number + check;
    result.modules = family.layout(numberWithCheck);
    if (!parts->addOn.isEmpty())
        result.modules += EanAddOnEncoder::modules(parts->addOn);
    // dataCode shows the check digit even when the text left it out, followed by the add-on, which
    // supplement also holds.
    result.dataCode = numberWithCheck + parts->addOn;
    result.supplement = parts->addOn;
    return result;
}

QChar weightedCheck(const QString &number)
{
    return BarCodeDigits::digitChar(BarCodeDigits::weightedCheckDigit(number));
}

// A UPC-E number's check digit is the weighted check digit of its UPC-A expansion.
QChar upcECheck(const QString &number)
{
    return weightedCheck(UpcEConversion::expand(number));
}

QString ean13Layout(const QString &digits)
{
    // The first digit is carried by the parity of the next six.
    return twoHalves(QStringView(digits).mid(1, 6),
                     EanUpcPatterns::ean13Parity(digits[0].digitValue()),
                     QStringView(digits).mid(7, 6));
}

QString ean8Layout(const QString &digits)
{
    return twoHalves(QStringView(digits).left(4), QLatin1StringView("LLLL"),
                     QStringView(digits).mid(4, 4));
}

QString upcALayout(const QString &digits)
{
    return twoHalves(QStringView(digits).left(6), QLatin1StringView("LLLLLL"),
                     QStringView(digits).mid(6, 6));
}

QString upcELayout(const QString &digits)
{
    // digits[0] picks one of upcEParity's two rows, so only 0 and 1 are in range; encodeUpcE tests
    // this before encoding. The check digit at index 7 is not drawn as a character but chooses the
    // parity of the six digits, and the symbol ends with "010101" instead of a right half.
    const QLatin1StringView parity =
        EanUpcPatterns::upcEParity(digits[0].digitValue(), digits[7].digitValue());
    QString modules = QStringLiteral("101");
    for (int i = 0; i < 6; ++i)
        modules += EanUpcPatterns::digit(parity[i], digits[i + 1].digitValue());
    return modules + QStringLiteral("010101");
}

const Family ean8{
    7,
    joinedLines({"The EAN 8 string to encode is limited to: ", "7- no check-digit supplied",
                 "9- no check-digit with 2 digit supplemental",
                 "12- no check-digit with 5 digit supplemental",
                 " The check digit is added automatically.", "8- check-digit supplied ",
                 "10- check-digit with 2 digit supplemental",
                 "13- check-digit with 5 digit supplemental."}),
    weightedCheck, ean8Layout};

// The accepted lengths are 12 or 13 digits, optionally followed by a 2- or 5-digit add-on.
const Family ean13{12, QStringLiteral("The string to encode is incorrect length."), weightedCheck,
                   ean13Layout};

const Family upcA{
    11,
    joinedLines({"UPC A encoding is limited to: ", "11-no check-digit supplied, ",
                 "13- no check-digit with 2 digit supplemental,",
                 "16- no check-digit with 5 digit supplemental,", "12- check-digit supplied, ",
                 "14- check-digit with 2 digit supplemental, ",
                 "17-  check-digit with 5 digit supplemental."}),
    weightedCheck, upcALayout};

// Seven digits: the number system and six for manufacturer and product; an eighth, when given, is
// the check digit.
const Family upcE{
    7,
    QStringLiteral("UPC E encoding is limited to 1 number system character (either 0 or 1) and 6 "
                   "numeric characters for the manufacturer and product."),
    upcECheck, upcELayout};

bool isUpcENumberSystem(QChar digit)
{
    return digit == u'0' || digit == u'1';
}

}  // namespace

BarCodeResult EanUpcEncoder::encodeEan8(const BarCodeRequest &request)
{
    return encodeFamily(request.text, ean8);
}

BarCodeResult EanUpcEncoder::encodeEan13(const BarCodeRequest &request)
{
    return encodeFamily(request.text, ean13);
}

BarCodeResult EanUpcEncoder::encodeUpcA(const BarCodeRequest &request)
{
    if (!request.compress)
        return encodeFamily(request.text, upcA);

    // Zero suppression: check the UPC-A number first, then encode its UPC-E form.
    BarCodeResult full = encodeFamily(request.text, upcA);
    if (full.isRefused())
        return full;
    if (!isUpcENumberSystem(full.dataCode[0]))
        return BarCodeResult::refused(upcENumberSystemRefusal());
    const std::optional<QString> compressed = UpcEConversion::compress(full.dataCode.left(11));
    if (!compressed)
        return BarCodeResult::refused(
            QStringLiteral("This UPC A number cannot be compressed to UPC E."));
    // The add-on is carried over, and the UPC-E check digit is computed again from the compressed
    // digits.
    return encodeFamily(*compressed + full.supplement, upcE);
}

BarCodeResult EanUpcEncoder::encodeUpcE(const BarCodeRequest &request)
{
    const QString digits = BarCodeDigits::digitsOnly(request.text);
    // An empty text skips this test and is refused by the length check in split.
    if (!digits.isEmpty() && !isUpcENumberSystem(digits[0]))
        return BarCodeResult::refused(upcENumberSystemRefusal());
    return encodeFamily(digits, upcE);
}

}  // namespace tiz
