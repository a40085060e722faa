// The built-in print and screen texts: the given ones exactly, the designed
// ones by their contents, all readable by the template codec unchanged.

#include "support/qstringprinter.h"
#include "platform/app/applicationfolder.h"
#include "support/temporaryappfolder.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/screen/screentemplatetext.h"
#include "templates/text/printtemplatereader.h"
#include "templates/text/printtemplatewriter.h"

#include <QRectF>
#include <gtest/gtest.h>

using namespace tiz::templates;

namespace {

// Every record in the print and screen texts ends with this CR LF pair, including the last one.
const QString crlf = QStringLiteral("\r\n");

// The thirteen kinds that have print text: the ten document kinds below, followed by the Product,
// Customer and Vendor labels.
const char *const kPrintKinds[] = {"Invoice", "Order",    "SaleReceipt", "Estimate",  "POrder",
                                   "Receiver", "Payment", "PaymentVen",  "Transfer",  "WorkOrder",
                                   "Product",  "Customer", "Vendor"};
// Only these ten kinds get screen text; the label kinds and unknown kinds get an empty string, as
// the last test checks.
const char *const kDocumentKinds[] = {"Invoice", "Order",   "SaleReceipt", "Estimate", "POrder",
                                      "Receiver", "Payment", "PaymentVen", "Transfer", "WorkOrder"};

QString print(const char *kind)
{
    // The kind name is matched case-sensitively, so "invoice" yields an empty text.
    return BuiltInTemplates::printText(QString::fromLatin1(kind));
}

QStringList records(const QString &text)
{
    // Splitting "a\r\nb\r\n" gives "a", "b" and a trailing empty piece. That empty piece proves
    // the last record was terminated, and dropping it leaves exactly one entry per record.
    QStringList list = text.split(crlf);
    EXPECT_TRUE(list.last().isEmpty()) << "the last record ends with CR LF";
    list.removeLast();
    return list;
}

QRectF box(const TemplateElement &e)
{
    // The element's rectangle in template units, used only for the overlap checks between text
    // boxes.
    return QRectF(e.left, e.top, e.width, e.height);
}

bool isTextBox(const TemplateElement &e)
{
    // Labels, fields, images and bar codes count as boxes that must not overlap. Shapes and lines
    // are left out because they frame or cross other elements.
    return std::holds_alternative<LabelElement>(e.content) || std::holds_alternative<FieldElement>(e.content)
        || std::holds_alternative<ImageElement>(e.content) || std::holds_alternative<BarCodeElement>(e.content);
}

}  // namespace

TEST(BuiltInTemplates, InvoiceTextHoldsTheGivenRecords)
{
    // The folder exists and holds the logo file, so the image record ends with that file's full
    // path.
    tiz::test::TemporaryAppFolder app;
    app.writeFile(QStringLiteral("3DLRSIGN.wmf"), "logo");
    const QString text = print("Invoice");
    // The first two records are the document record with no name and the head band's geometry.
    EXPECT_TRUE(text.startsWith(QStringLiteral("document,\r\nmain,head,3252,9864,-2147483634,\r\n")));
    const QStringList all = records(text);
    // 66 records, counted after the empty piece following the final CR LF has been dropped.
    ASSERT_EQ(all.size(), 66);
    // value() returns an empty string when the index is out of range, so a short text fails the
    // comparison instead of crashing. Index 5 is the first element record, after the document
    // record and four band records.
    EXPECT_EQ(all.value(5), QStringLiteral("picHead,label,1,840,5580,552,1812,-2147483643,0,bold,italic,Arial,18,"
                                           "Invoice\u00A6,,0,data,norm,204"));
    EXPECT_TRUE(all.contains(QStringLiteral("picHead,field,1,1476,7740,288,1728,-2147483643,0,norm,norm,Arial,8,"
                                            "Date,aDate,0,Long Date,norm,204")));
    EXPECT_TRUE(all.contains(QStringLiteral("picHead,shape,1,1416,110,1712,6052,-2147483643,0,16744576,4,1,3,1,")));
    EXPECT_TRUE(all.contains(QStringLiteral("picHead,line,1,1150,44,214,5562,100,114,5462,114,1,2,16744448,")));
    // The picture path is the absolute path inside the temporary folder, appended directly after
    // the image's geometry.
    EXPECT_TRUE(all.contains(QStringLiteral("picHead,image,1,114,114,840,872,")
                             + app.filePath(QStringLiteral("3DLRSIGN.wmf"))));
    EXPECT_EQ(all.last(), QStringLiteral("picFooter,line,12,3290,112,226,9522,100,126,9422,126,1,2,0,"));
}

// The picture path is looked up each time a text is built, not cached once.
TEST(BuiltInTemplates, PictureNamesTheFolderOfTheMomentItIsBuilt)
{
    QString first, second;
    {
        tiz::test::TemporaryAppFolder app;
        app.writeFile(QStringLiteral("3DLRSIGN.wmf"), "logo");
        first = print("Order");
        EXPECT_TRUE(first.contains(app.filePath(QStringLiteral("3DLRSIGN.wmf"))));
    }
    {
        tiz::test::TemporaryAppFolder app;
        app.writeFile(QStringLiteral("3DLRSIGN.wmf"), "logo");
        second = print("Order");
        EXPECT_TRUE(second.contains(app.filePath(QStringLiteral("3DLRSIGN.wmf"))));
    }
    // The two folders lie at different paths. A text kept from the first call would make these
    // equal.
    EXPECT_NE(first, second);
}

TEST(BuiltInTemplates, WithoutTheLogoFileThePictureNamesNothing)
{
    // The folder here holds no logo file.
    tiz::test::TemporaryAppFolder app;
    for (const char *kind : { "Invoice", "Order", "Estimate", "POrder", "Receiver" }) {
        const QString text = print(kind);
        // The search ignores case, so no spelling of the file name may remain anywhere in the
        // text.
        EXPECT_FALSE(text.contains(QStringLiteral("3DLRSIGN"), Qt::CaseInsensitive)) << kind;
        // The image record is still present, with its geometry intact and an empty path after the
        // last comma.
        EXPECT_TRUE(records(text).contains(QStringLiteral("picHead,image,1,114,114,840,872,"))) << kind;
    }
}

TEST(BuiltInTemplates, LabelTextsCarryTheGivenRecords)
{
    // The label kinds share the five-record preamble of the documents. Customer and Vendor are
    // named CustomerLabel and VendorLabel in their document records.
    const QString product = print("Product");
    const QStringList productRecords = records(product);
    EXPECT_EQ(productRecords.first(), QStringLiteral("document,Product"));
    EXPECT_TRUE(productRecords.contains(QStringLiteral(
        "picFooter,barcode,1,888,708,720,1956,0,Arial,8,norm,italic,norm,norm,aProductCode,Code39,,50,1205,"
        "Product Bar Code,204")));
    EXPECT_TRUE(productRecords.contains(QStringLiteral("main,footer,4932,8652,-2147483634,")));
    EXPECT_TRUE(productRecords.contains(QStringLiteral("picFooter,shape,1,12,420,1884,2928,-2147483643,0,0,4,1,3,1,")));

    const QStringList customer = records(print("Customer"));
    const QStringList vendor = records(print("Vendor"));
    EXPECT_EQ(customer.first(), QStringLiteral("document,CustomerLabel"));
    EXPECT_EQ(vendor.first(), QStringLiteral("document,VendorLabel"));
    EXPECT_EQ(customer.value(5), QStringLiteral("picFooter,field,1,384,636,312,2292,-2147483643,0,norm,norm,Arial,8,"
                                                "Company Name,aCompanyName,0,,norm,204"));
    EXPECT_EQ(vendor.value(5), QStringLiteral("picFooter,field,1,792,600,288,2832,-2147483643,0,norm,norm,Arial,8,"
                                              "Billing Address1,aBillingAddress1,0,,norm,204"));
    EXPECT_EQ(vendor.last(), QStringLiteral("picFooter,shape,1,0,432,2208,3240,16777215,0,0,0,1,1,1,"));
    // Record 4, the footer geometry, is identical for both the customer and vendor labels.
    for (const QStringList *label : {&customer, &vendor})
        EXPECT_EQ(label->value(4), QStringLiteral("main,footer,4932,8652,-2147483634,"));
}

TEST(BuiltInTemplates, EachKindHoldsItsRecordsAndElementsPerBand)
{
    using B = TemplateBand;
    // Expected totals for one kind: records in the text, elements per kind, and the band of each
    // shape in order of appearance.
    struct Count
    {
        const char *kind;
        int records;
        int labels, fields, images, barcodes, shapes, lines;
        // Holds up to four bands. Only the first `shapes` entries are compared; the remaining ones
        // are zero-initialised and ignored.
        B shapeBands[4];
    };
    // Each kind has five records that are not elements: the document record and four band records.
    // For example, Invoice has 19+25+1+0+4+12 = 61 elements, plus 5, giving 66. Invoice is also
    // the only kind whose shapes do not follow the Head, Head, ItemHead, Footer order.
    const Count counts[] = {
        {"Invoice", 66, 19, 25, 1, 0, 4, 12, {B::Head, B::ItemHead, B::Footer, B::Head}},
        {"Estimate", 62, 17, 23, 1, 0, 4, 12, {B::Head, B::Head, B::ItemHead, B::Footer}},
        {"Order", 78, 25, 24, 1, 0, 4, 19, {B::Head, B::Head, B::ItemHead, B::Footer}},
        {"SaleReceipt", 44, 10, 15, 0, 0, 3, 11, {B::Head, B::ItemHead, B::Footer}},
        {"POrder", 71, 21, 26, 1, 0, 4, 14, {B::Head, B::Head, B::ItemHead, B::Footer}},
        {"Receiver", 62, 15, 23, 1, 0, 4, 14, {B::Head, B::Head, B::ItemHead, B::Footer}},
        {"Payment", 68, 18, 25, 1, 0, 4, 15, {B::Head, B::Head, B::ItemHead, B::Footer}},
        {"PaymentVen", 71, 22, 24, 1, 0, 4, 15, {B::Head, B::Head, B::ItemHead, B::Footer}},
        {"Transfer", 36, 9, 15, 0, 0, 1, 6, {B::ItemHead}},
        {"WorkOrder", 37, 11, 14, 0, 0, 1, 6, {B::ItemHead}},
        {"Product", 10, 1, 2, 0, 1, 1, 0, {B::Footer}},
        {"Customer", 11, 0, 5, 0, 0, 1, 0, {B::Footer}},
    };
    for (const Count &c : counts) {
        SCOPED_TRACE(c.kind);
        const QString text = print(c.kind);
        EXPECT_EQ(records(text).size(), c.records);
        const PrintTemplate t = PrintTemplateReader::read(text);
        // Indexed by kindIndex(): 0 label, 1 field, 2 image, 3 bar code, 4 shape, 5 line, matching
        // the checks below.
        int perKind[6] = {};
        QList<B> shapeBands;
        for (const TemplateElement &e : t.elements) {
            ++perKind[e.kindIndex()];
            if (std::holds_alternative<ShapeElement>(e.content))
                shapeBands << e.band;
        }
        EXPECT_EQ(perKind[0], c.labels);
        EXPECT_EQ(perKind[1], c.fields);
        EXPECT_EQ(perKind[2], c.images);
        EXPECT_EQ(perKind[3], c.barcodes);
        EXPECT_EQ(perKind[4], c.shapes);
        EXPECT_EQ(perKind[5], c.lines);
        EXPECT_EQ(shapeBands, QList<B>(c.shapeBands, c.shapeBands + c.shapes));
    }
}

TEST(BuiltInTemplates, MendedTextsOfTheShippedLayouts)
{
    const PrintTemplate estimate = PrintTemplateReader::read(print("Estimate"));
    const PrintTemplate order = PrintTemplateReader::read(print("Order"));
    // Collects label texts in element order, so the indices used below count labels only, not all
    // elements.
    const auto labelTexts = [](const PrintTemplate &t) {
        QStringList texts;
        for (const TemplateElement &e : t.elements)
            if (const auto *label = std::get_if<LabelElement>(&e.content))
                texts << label->text;
        return texts;
    };
    // The estimate's number label reads as the invoice's does.
    EXPECT_EQ(labelTexts(estimate).value(5), QStringLiteral("Invoice No."));
    EXPECT_FALSE(labelTexts(estimate).contains(QStringLiteral("Estimate No.")));
    const QStringList orderTexts = labelTexts(order);
    // The 22nd label of the order. It is empty if there are fewer labels, which makes startsWith
    // fail rather than crash.
    const QString certificate = orderTexts.value(21);
    EXPECT_TRUE(certificate.startsWith(QStringLiteral("We hereby certify")));
    EXPECT_TRUE(certificate.contains(QStringLiteral("Buyer's order, and")));  // the stored "~" prints a comma

    // The sentence after the company name continues it on the same line.
    const TemplateElement *company = nullptr;
    const TemplateElement *sentence = nullptr;
    for (const TemplateElement &e : order.elements) {
        if (e.band != TemplateBand::Footer)
            continue;
        // The company name field is found by its data tag in the footer. If several match, the
        // last one wins.
        if (const auto *f = std::get_if<FieldElement>(&e.content); f && f->tagOrData == QLatin1String("bCompanyName"))
            company = &e;
        if (const auto *l = std::get_if<LabelElement>(&e.content); l && l->text.startsWith(QLatin1String(" manufactures")))
            sentence = &e;
    }
    // Stops the test before the null pointers below could be dereferenced.
    ASSERT_TRUE(company && sentence);
    EXPECT_EQ(sentence->top, company->top);
    // The sentence starts exactly at the field's right edge. Touching edges still pass the overlap
    // test later, because QRectF::intersects requires a shared area.
    EXPECT_EQ(sentence->left, company->left + company->width);
}

TEST(BuiltInTemplates, PaymentImagesHaveNoPicture)
{
    // No app folder is set up here. Every image of both payment kinds must have an empty path and
    // lie in the head band.
    for (const char *kind : {"Payment", "PaymentVen"}) {
        const PrintTemplate t = PrintTemplateReader::read(print(kind));
        for (const TemplateElement &e : t.elements)
            if (const auto *image = std::get_if<ImageElement>(&e.content)) {
                EXPECT_TRUE(image->picturePath.isEmpty()) << kind;
                EXPECT_EQ(e.band, TemplateBand::Head);
            }
    }
}

// Reading a text and writing it back in the Database variant must return it character for
// character. The folder holds no logo, so each image path is empty.
TEST(BuiltInTemplates, EveryPrintTextIsAFixpointOfTheCodec)
{
    tiz::test::TemporaryAppFolder app;
    for (const char *kind : kPrintKinds) {
        const QString text = print(kind);
        const PrintTemplate t = PrintTemplateReader::read(text);
        for (const TemplateElement &e : t.elements)
            EXPECT_TRUE(e.badFields.isEmpty()) << kind;
        const TemplateWriteResult written = PrintTemplateWriter::write(t, TemplateTextVariant::Database);
        // ASSERT leaves the whole test function, so a failed write skips the remaining kinds.
        ASSERT_TRUE(written.ok()) << kind << written.error.toStdString();
        EXPECT_EQ(written.text, text) << kind;
    }
}

TEST(BuiltInTemplates, TextBoxesStayInsideTheirBandsApart)
{
    for (const char *kind : kPrintKinds) {
        SCOPED_TRACE(kind);
        const PrintTemplate t = PrintTemplateReader::read(print(kind));
        // All four bands must share band 0's width. The first iteration compares band 0 with
        // itself.
        for (int band = 0; band < 4; ++band)
            EXPECT_EQ(t.bands[std::size_t(band)].width, t.bands[0].width);
        QList<const TemplateElement *> boxes;
        for (const TemplateElement &e : t.elements) {
            const BandGeometry &band = t.band(e.band);
            // The given invoice draws some rules across its band edges; the
            // designed texts keep every element inside.
            if (isTextBox(e) || QLatin1String(kind) != QLatin1String("Invoice")) {
                EXPECT_GE(e.top, 0);
                EXPECT_GE(e.left, 0);
                EXPECT_LE(e.top + e.height, band.height) << e.kindIndex();
                EXPECT_LE(e.left + e.width, band.width) << e.kindIndex();
            }
            if (isTextBox(e))
                boxes << &e;
        }
        // Every pair of boxes is compared, but only within one band, since each band has its own
        // origin. The printed i and j are positions in `boxes`, not in `elements`.
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = i + 1; j < boxes.size(); ++j)
                if (boxes[i]->band == boxes[j]->band) {
                    EXPECT_FALSE(box(*boxes[i]).intersects(box(*boxes[j]))) << i << " and " << j;
                }
    }
}

TEST(BuiltInTemplates, ScreenTextsHoldFortyFourRecordsInIndexOrder)
{
    for (const char *kind : kDocumentKinds) {
        SCOPED_TRACE(kind);
        const QString text = BuiltInTemplates::screenText(QString::fromLatin1(kind));
        EXPECT_TRUE(text.endsWith(crlf));
        // Each screen text has exactly 44 records, and record i carries index i. Record 40 is the
        // same price option, unset, in every document kind.
        const QList<ScreenTemplateRecord> read = ScreenTemplateText::read(text);
        ASSERT_EQ(read.size(), 44);
        for (int i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i].index, i);
        EXPECT_EQ(read[40].caption, QStringLiteral("Calculate Price as Amount / Quantity"));
        EXPECT_EQ(read[40].value, QStringLiteral("0"));
    }
    struct Sample
    {
        const char *kind;
        int index;
        const char *record;
    };
    // Each sample is the raw record at that position of the split text. Its third field repeats
    // the position, followed by a 0 or 1 value and the caption.
    const Sample samples[] = {
        {"Invoice", 3, "scrHead,check,3,1,Ship to"},
        {"Invoice", 6, "scrHead,check,6,1,Due Date"},
        {"Estimate", 8, "scrHead,check,8,0,Sales Order No."},
        {"Transfer", 1, "scrHead,check,1,0,Check1"},
        {"Transfer", 10, "scrHead,check,10,1,Destination Location"},
        {"PaymentVen", 21, "scrHead,check,21,1,Credit"},
        {"Receiver", 43, "scrHead,check,43,0,Costs"},
    };
    for (const Sample &s : samples)
        EXPECT_EQ(BuiltInTemplates::screenText(QString::fromLatin1(s.kind)).split(crlf).value(s.index),
                  QLatin1String(s.record));
    // The label kinds and unknown kinds have no screen text at all.
    for (const char *kind : {"Product", "Customer", "Vendor", "Adjustment"})
        EXPECT_TRUE(BuiltInTemplates::screenText(QString::fromLatin1(kind)).isEmpty()) << kind;
    // Print text lookup is case-sensitive, just like screen text lookup.
    EXPECT_TRUE(BuiltInTemplates::printText(QStringLiteral("invoice")).isEmpty());
}
