// The stored forms of print templates: escaping, tolerant reading, both
// writing variants and the refusals of the writer.

#include "support/encodedtexts.h"
#include "support/qstringprinter.h"
#include "support/testenv.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/text/printtemplatereader.h"
#include "templates/text/printtemplatewriter.h"
#include "templates/text/templatefile.h"
#include "templates/text/templatetextescaping.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz::templates;
using tiz::modFunctions::EscapeText;
using tiz::modFunctions::UnescapeText;

namespace {

// Separator between records in the stored text, used to split writer output into single records.
const QString crlf = QStringLiteral("\r\n");

// The built-in invoice: the largest template the program ships.
QString invoiceText()
{
    return BuiltInTemplates::printText(QStringLiteral("Invoice"));
}

// Label and data field both derive from TextElement, so the shared text and font settings can be
// checked on either; any other content makes std::get throw std::bad_variant_access.
const TextElement &textOf(const TemplateElement &element)
{
    if (const auto *label = std::get_if<LabelElement>(&element.content))
        return *label;
    return std::get<FieldElement>(element.content);
}

// EXPECT rather than ASSERT because a gtest helper that returns a value cannot use ASSERT; on
// failure the error is logged and whatever text came back is still returned.
QString written(const PrintTemplate &t, TemplateTextVariant variant)
{
    const TemplateWriteResult result = PrintTemplateWriter::write(t, variant);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.text;
}

}  // namespace

// A comma is stored as "~" and CRLF as "¦", while a lone LF is dropped; typed "~" and "¦" pass
// through unchanged and so come back as a comma and CRLF, making the round trip inexact for them.
TEST(TemplateTextEscaping, StoresAndRestoresCommasAndLineBreaks)
{
    struct Case
    {
        QString typed;
        QString stored;
        QString readBack;
    };
    const Case cases[] = {
        {QStringLiteral("Total, net"), QStringLiteral("Total~ net"), QStringLiteral("Total, net")},
        {QStringLiteral("Invoice\r\nCopy"), QStringLiteral("Invoice\u00A6Copy"),
         QStringLiteral("Invoice\r\nCopy")},
        {QStringLiteral("a\nb"), QStringLiteral("ab"), QStringLiteral("ab")},
        // Typed "~" and "¦" are not protected.
        {QStringLiteral("5~7"), QStringLiteral("5~7"), QStringLiteral("5,7")},
        {QStringLiteral("x\u00A6y"), QStringLiteral("x\u00A6y"), QStringLiteral("x\r\ny")},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EscapeText(c.typed), c.stored) << c.typed.toStdString();
        EXPECT_EQ(UnescapeText(EscapeText(c.typed)), c.readBack) << c.typed.toStdString();
    }
}

// The lines "abc" and the empty line yield no element, "document" sets the kind, and "main,head"
// sets the head band's height and then its width.
TEST(PrintTemplateReader, ReadsTheEdgeCasesOfTheFormat)
{
    const QString text = QStringLiteral("document,Product\r\n"
                                        "abc\r\n"
                                        "\r\n"
                                        "main,head,1000,9000\r\n"
                                        "picFooter,label,3,10,20,30,40,255,0,bold,norm,Arial,7.8,"
                                        "Total~ net\u00A6two,,1,data\r\n"
                                        "picNowhere,barcode,1,1.5,2.5,300,400\r\n"
                                        "picItem,shape,1,x,5,6,7,0,1,255,4,1,3,1,\r\n");
    const PrintTemplate t = PrintTemplateReader::read(text);
    ASSERT_TRUE(t.documentKind.has_value());
    EXPECT_EQ(*t.documentKind, QStringLiteral("Product"));
    EXPECT_EQ(t.band(TemplateBand::Head).height, 1000);
    EXPECT_EQ(t.band(TemplateBand::Head).width, 9000);
    ASSERT_EQ(t.elements.size(), 3);

    // Fields count from 0: the label's top is field 3, width 6, back colour 7, font size 12 and
    // text 13, whose "~" and "¦" are unescaped on reading.
    const TemplateElement &label = t.elements[0];
    EXPECT_EQ(label.band, TemplateBand::Footer);
    EXPECT_EQ(textOf(label).text, QStringLiteral("Total, net\r\ntwo"));
    EXPECT_DOUBLE_EQ(textOf(label).fontSize, 7.8);
    EXPECT_TRUE(textOf(label).bold);
    EXPECT_EQ(textOf(label).alignment, 1);
    EXPECT_EQ(textOf(label).backColor, 255);
    // 17 fields: underline off and the default character set, nothing marked.
    EXPECT_FALSE(textOf(label).underline);
    EXPECT_EQ(textOf(label).charset, 0);
    EXPECT_TRUE(label.badFields.isEmpty());

    // An unknown band name leaves a bar code in the footer; fractions of
    // positions round halves to even; missing fields are marked.
    const TemplateElement &barCode = t.elements[1];
    // Round half to even: 1.5 becomes 2 and 2.5 also becomes 2.
    EXPECT_EQ(barCode.band, TemplateBand::Footer);
    EXPECT_EQ(barCode.top, 2);
    EXPECT_EQ(barCode.left, 2);
    // Absent fields such as 7 and 19 are marked, while field 20 is not.
    EXPECT_TRUE(barCode.badFields.contains(7));
    EXPECT_TRUE(barCode.badFields.contains(19));
    EXPECT_FALSE(barCode.badFields.contains(20));

    // A field that cannot be read is marked; the rest of the record applies.
    const TemplateElement &shape = t.elements[2];
    // Only field 3, the unreadable "x" given for top, is marked; top keeps its default of 0 and
    // every later field still applies.
    EXPECT_EQ(shape.badFields, QList<int>{3});
    EXPECT_EQ(shape.top, 0);
    EXPECT_EQ(shape.left, 5);
    EXPECT_EQ(std::get<ShapeElement>(shape.content).shape, 4);
    EXPECT_EQ(std::get<ShapeElement>(shape.content).borderColor, 255);
}

// The database form rounds a font size to a whole number, 7.8 to 8, while the file form keeps 7.8;
// the file form also quotes the text fields and leaves numbers bare.
TEST(PrintTemplateWriter, WritesFontSizesPerVariant)
{
    PrintTemplate t;
    TemplateElement element;
    LabelElement label;
    label.fontSize = 7.8;
    label.text = QStringLiteral("Total, net");
    element.content = label;
    t.elements << element;

    const QString database = written(t, TemplateTextVariant::Database);
    EXPECT_TRUE(database.contains(QStringLiteral(",Arial,8,Total~ net,,0,data,norm,0\r\n")))
        << database.toStdString();
    const QString file = written(t, TemplateTextVariant::File);
    // A template with no bands set still writes a document record and a head band record with the
    // band's defaults before any element.
    EXPECT_TRUE(file.startsWith(QStringLiteral("\"document\",\"\"\r\n\"main\",\"head\",972,8652,"
                                               "-2147483634,\"\"\r\n")))
        << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("\"Arial\",7.8,\"Total~ net\",\"\",0,\"data\"")))
        << file.toStdString();
}

// Fields written without escaping make the whole write fail with empty text when they hold a comma
// or a line break, and the error names both the field and the element.
TEST(PrintTemplateWriter, RefusesCommasAndLineBreaksInUnescapedTexts)
{
    struct Case
    {
        ElementContent content;
        QString named;
    };
    FieldElement field;
    field.tagOrData = QStringLiteral("aInv,Nomer");
    ImageElement image;
    image.picturePath = QStringLiteral("C:\\pictures\nlogo.bmp");
    BarCodeElement barCode;
    barCode.fontName = QStringLiteral("Arial,Bold");
    ShapeElement shape;
    shape.tag = QStringLiteral("a\rb");
    const Case cases[] = {
        {field, QStringLiteral("data-field name of data field 1")},
        {image, QStringLiteral("picture path of image 1")},
        {barCode, QStringLiteral("font name of bar code 1")},
        {shape, QStringLiteral("tag of shape 1")},
    };
    for (const Case &c : cases) {
        PrintTemplate t;
        TemplateElement element;
        element.content = c.content;
        t.elements << element;
        const TemplateWriteResult result =
            PrintTemplateWriter::write(t, TemplateTextVariant::Database);
        EXPECT_FALSE(result.ok()) << c.named.toStdString();
        EXPECT_TRUE(result.error.contains(c.named)) << result.error.toStdString();
        EXPECT_TRUE(result.text.isEmpty());
    }
}

// A free text holding a character its stored form does not bring back is
// refused by name, not changed; a leading double quote only where the
// database form would drop it.
TEST(PrintTemplateWriter, RefusesFreeTextsTheStoredFormCannotBringBack)
{
    struct Case
    {
        bool label;
        QString text;
        TemplateTextVariant variant;
        QString named;  // empty: written and read back unchanged
    };
    // A label or field text with "~" or "¦" is refused in either form because reading would turn
    // it into a comma or line break; a leading quote is refused only in the database form, and
    // inner quotes pass.
    const Case cases[] = {
        {true, QStringLiteral("5~7"), TemplateTextVariant::Database, QStringLiteral("text of label 1 holds the character \"~\"")},
        {false, QStringLiteral("a\u00A6b"), TemplateTextVariant::File, QStringLiteral("caption of data field 1 holds the character \"\u00A6\"")},
        {true, QStringLiteral("\"Quoted\""), TemplateTextVariant::Database, QStringLiteral("text of label 1 begins with a double quote")},
        {true, QStringLiteral("\"Quoted\""), TemplateTextVariant::File, {}},
        {false, QStringLiteral("Say \"hi\", then go"), TemplateTextVariant::Database, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PrintTemplate t;
        TemplateElement element;
        if (c.label)
            element.content = LabelElement{};
        else
            element.content = FieldElement{};
        // Sets the text on whichever alternative was chosen; if constexpr keeps the lambda
        // compiling for content types that have no text member.
        std::visit([&](auto &e) {
            if constexpr (std::is_base_of_v<TextElement, std::decay_t<decltype(e)>>)
                e.text = c.text;
        }, element.content);
        t.elements << element;
        const TemplateWriteResult result = PrintTemplateWriter::write(t, c.variant);
        if (c.named.isEmpty()) {
            ASSERT_TRUE(result.ok()) << result.error.toStdString();
            const PrintTemplate read = PrintTemplateReader::read(result.text);
            ASSERT_EQ(read.elements.size(), 1);
            const ElementContent &content = read.elements[0].content;
            EXPECT_EQ(c.label ? std::get<LabelElement>(content).text : std::get<FieldElement>(content).text, c.text);
        } else {
            EXPECT_FALSE(result.ok());
            EXPECT_TRUE(result.error.contains(c.named)) << result.error.toStdString();
            EXPECT_TRUE(result.text.isEmpty());
        }
    }
}

// Reading the shipped invoice and writing it in database form must reproduce it character for
// character, with all 61 elements read without a marked field.
TEST(PrintTemplateText, InvoiceTemplateIsAFixpointOfBothVariants)
{
    const QString original = invoiceText();
    const PrintTemplate t = PrintTemplateReader::read(original);
    ASSERT_EQ(t.elements.size(), 61);
    for (const TemplateElement &element : t.elements)
        EXPECT_TRUE(element.badFields.isEmpty());
    EXPECT_EQ(written(t, TemplateTextVariant::Database), original);

    // The file form reads exactly like its database twin.
    const QString file = written(t, TemplateTextVariant::File);
    EXPECT_NE(file, original);
    // The file form differs as text but carries the same template, so reading it and writing the
    // database form gives the original again.
    EXPECT_EQ(written(PrintTemplateReader::read(file), TemplateTextVariant::Database), original);
}

// The writer orders records by element kind, labels before lines here, and renumbers each kind
// from 1 while keeping input order within it, so label A with index 7 comes before label B with
// index 2.
TEST(PrintTemplateText, ElementsAreGroupedByKindWhenWritten)
{
    const PrintTemplate t = PrintTemplateReader::read(
        QStringLiteral("picHead,line,9,1,2,3,4,5,6,7,8,1,2,0,\r\n"
                       "picHead,label,7,1,2,3,4,0,0,norm,norm,Arial,8,A,,0,data,norm,0\r\n"
                       "picHead,label,2,1,2,3,4,0,0,norm,norm,Arial,8,B,,0,data,norm,0\r\n"));
    const QStringList records = written(t, TemplateTextVariant::Database).split(crlf);
    // Records 0 to 4 come before the elements; the assertion guards the indexing below.
    ASSERT_GE(records.size(), 8);
    EXPECT_TRUE(records[5].startsWith(QStringLiteral("picHead,label,1,")));
    EXPECT_TRUE(records[5].contains(QStringLiteral(",A,")));
    EXPECT_TRUE(records[6].startsWith(QStringLiteral("picHead,label,2,")));
    EXPECT_TRUE(records[7].startsWith(QStringLiteral("picHead,line,1,")));
}

// Files are written as UTF-8, and reading accepts that as well as Latin-1, which can hold both é
// and ¦.
TEST(TemplateFile, WritesUtf8AndReadsLatin1FilesToo)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.dtm"));
    const QString text = QStringLiteral("\"document\",\"\"\r\n\"picHead\",\"label\",\"Caf\u00E9 \u00A6\"\r\n");
    QString error;
    ASSERT_TRUE(TemplateFile::write(path, text, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text.toUtf8());
    file.close();
    QString read;
    ASSERT_TRUE(TemplateFile::read(path, read, error));
    EXPECT_EQ(read, text);

    // Overwrites the file with Latin-1 bytes, where é and ¦ are one byte each.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
    file.close();
    ASSERT_TRUE(TemplateFile::read(path, read, error));
    EXPECT_EQ(read, text);

    // A missing file fails with an error text.
    EXPECT_FALSE(TemplateFile::read(folder.filePath(QStringLiteral("none.dtm")), read, error));
    EXPECT_FALSE(error.isEmpty());

    // Opens, but reading fails: no part of it passes for the template.
    error.clear();
    read = QStringLiteral("before");
    EXPECT_FALSE(TemplateFile::read(QStringLiteral("/proc/self/mem"), read, error));
    EXPECT_FALSE(error.isEmpty());
    // The out parameter keeps its old value when reading fails.
    EXPECT_EQ(read, QStringLiteral("before"));
}

// Each byte form from encodingsOf, including those with a byte order mark, must decode to the same
// text, so no mark shows up before "document".
TEST(TemplateFile, AByteOrderMarkOrLatin1ReadAsTheSameTemplate)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.dtm"));
    const QString text = QStringLiteral("\"document\",\"Caf\u00E9\"\r\n\"picHead\",\"label\",\"Total \u00A6\"\r\n");
    for (const tiz::test::EncodedText &form : tiz::test::encodingsOf(text)) {
        SCOPED_TRACE(form.encoding);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(form.bytes);
        file.close();
        QString read;
        QString error;
        ASSERT_TRUE(TemplateFile::read(path, read, error)) << error.toStdString();
        EXPECT_TRUE(read.startsWith(QStringLiteral("\"document\"")));
        EXPECT_EQ(read, text);
    }
}
