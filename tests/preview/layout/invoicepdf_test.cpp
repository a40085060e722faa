// A 60-line invoice laid out on the built-in invoice template with the
// installed fonts and printed to PDF: the text of the file shows the page
// marker of page 2 and the totals.

#include "core/connection/companysettings.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/layout/layoutengine.h"
#include "preview/layout/memorylayoutrecords.h"
#include "preview/loading/previewpagestate.h"
#include "preview/window/displaylistpagesource.h"
#include "preview/window/pageprinter.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/text/printtemplatereader.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

// Runs a tool to its end and returns its standard output as UTF-8. Standard error and the exit
// code are not read, so a tool that cannot start yields empty text and failed expectations.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(InvoicePdf, SixtyLinesPrintOnSeveralPagesWithMarkersAndTotals)
{
    // Both formats group thousands and keep two decimals: 6543.21 prints as 6,543.21 and 1234.5 as
    // 1,234.50.
    Module1::gAmountFormat = QStringLiteral("###,##0.00");
    Module1::gPriceFormat = QStringLiteral("###,##0.00");
    MemoryLayoutRecords records;
    // Records are kept by code: a holds the invoice header, b our company, c the customer; the
    // details are the sixty lines.
    records.setRecord(QLatin1Char('a'), {{QStringLiteral("InvNomer"), Value(QStringLiteral("INV-0060"))},
                                         {QStringLiteral("Date"), Value(QDate(2024, 3, 5))},
                                         {QStringLiteral("SubTotal"), Value(1234.5)},
                                         {QStringLiteral("Total"), Value(6543.21)}});
    records.setRecord(QLatin1Char('b'), {{QStringLiteral("CompanyName"), Value(QStringLiteral("Our Company"))}});
    records.setRecord(QLatin1Char('c'), {{QStringLiteral("CompanyName"), Value(QStringLiteral("Good Customer"))}});
    // Line i has an Extention of 2.5 × i, so the 60th carries 150.00.
    for (int i = 1; i <= 60; ++i)
        records.addDetail({{QStringLiteral("ProductCode"), Value(QStringLiteral("P%1").arg(i))},
                           {QStringLiteral("Description"), Value(QStringLiteral("Widget number %1").arg(i))},
                           {QStringLiteral("Quantity"), Value(i)},
                           {QStringLiteral("UnitPrice"), Value(2.5)},
                           {QStringLiteral("Extention"), Value(2.5 * i)}});

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // With no margins the paint rect is the whole Letter page, 612 by 792 points. At 20 twips a
    // point that is 12240 by 15840 twips.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PreviewPageState state;
    const QRectF page = printer.pageLayout().paintRect(QPageLayout::Point);
    state.pageWidth = page.width() * 20;
    state.pageHeight = page.height() * 20;
    state.documentStartPage = 1;
    state.documentNumber = QStringLiteral("INV-0060");

    print::FontMetricsMeasurer measurer;
    // The measurer works from the installed fonts, so the test asks only for at least two pages,
    // not an exact count.
    LayoutEngine engine(measurer, QString());
    print::PageDisplayList list;
    LayoutKind kind{QStringLiteral("Invoice"), false, true};
    QString error;
    const auto invoice = templates::PrintTemplateReader::read(
        templates::BuiltInTemplates::printText(QStringLiteral("Invoice")));
    ASSERT_TRUE(engine.renderDocument(invoice, records, kind, state, list, error));
    ASSERT_GE(state.pageCount, 2);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("invoice.pdf"));
    printer.setOutputFileName(path);
    DisplayListPageSource pages(&list, state.pageCount, QSizeF(state.pageWidth, state.pageHeight),
                                700, 700);
    // Every laid-out page, from 1 to pageCount, goes to the one PDF file.
    ASSERT_TRUE(PrintPageRange(printer, pages, 1, state.pageCount, error)) << error.toStdString();

    const QRegularExpression pageLine(QStringLiteral("Pages:\\s+(\\d+)"));
    // The Pages line of pdfinfo must equal the page count the layout produced.
    EXPECT_EQ(pageLine.match(run(QStringLiteral("pdfinfo"), {path})).captured(1).toInt(), state.pageCount);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("# INV-0060\\s+Page 2"))));
    EXPECT_TRUE(text.contains(QLatin1String("6,543.21")));
    EXPECT_TRUE(text.contains(QLatin1String("1,234.50")));
    EXPECT_TRUE(text.contains(QLatin1String("Widget number 60")));
    EXPECT_TRUE(text.contains(QLatin1String("150.00")));  // the last line's amount
    // The totals stand on the last page only.
    const QStringList sheets = text.split(QLatin1Char('\f'));
    EXPECT_TRUE(sheets.value(state.pageCount - 1).contains(QLatin1String("6,543.21")));
    EXPECT_FALSE(sheets.value(0).contains(QLatin1String("6,543.21")));
}

}  // namespace
