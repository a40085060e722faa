// The Shipping Report of the report wizard on the generated company (SQLite,
// one run): grouped by customer, sums of Quantity and Amount, sorted by date,
// with a text filter on the item description.
//   ReportFirstPage/sqlite/div2 (1,000,000 invoice lines): "first_page_s",
//     the statement run, page 1 laid out and painted as the preview shows
//     it, against "yardstick_s", the hand-written equivalent statement
//     returning the same page's rows through a forward-only reader (checked
//     row for row). Target: "ratio" 2 or less.
//   ReportLayOutAll/sqlite/div2 against ReportLayOutAll/sqlite/div200 (10,000
//     lines): every page laid out; "layout_s_per_page" (the pages after the
//     first, the engine's sort already done) within 1.2x. "s_per_page" holds
//     the whole run, the statement's sort of every row included.

#include "core/connection/companysettings.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/numberpattern.h"
#include "reports/wizard/reportcatalogue.h"
#include "reports/wizard/print/reportpagelayout.h"
#include "reports/wizard/print/reportpagesource.h"
#include "reports/wizard/reportprintjob.h"
#include "reports/wizard/print/wizardreport.h"
#include "support/benchcompanies.h"
#include "support/benchtiming.h"
#include "support/offscreen.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace tiz;
using namespace tiz::reports;

namespace {

using bench::Clock;
using bench::CompanySize;
using bench::secondsSince;
using Company = bench::GeneratedCompany;

const bool offscreen = bench::drawOffscreenUnlessChosen();

// The filter keeps every generated line ("Item number n").
const char *const kFilterText = "number";

int fieldOf(const ReportEntry &entry, const char *caption)
{
    for (int i = 0; i < entry.fields.size(); ++i) {
        if (entry.fields[i].caption == QLatin1String(caption))
            return i;
    }
    return 0;
}

ReportPrintJob shippingJob()
{
    Module1::gAmountFormat = QStringLiteral("###,##0.00");
    Module1::gPriceFormat = QStringLiteral("###,##0.00");
    ReportPrintJob job;
    job.entry = *ReportCatalogue::entry(QStringLiteral("Shipping Report"));
    job.header = job.entry.title;
    job.fonts = ReportFonts::design(0);
    auto row = [&](const char *caption, bool shown, bool sum, bool group, bool sort, const char *op = "All",
                   const char *first = "") {
        job.rows << WizardRow{fieldOf(job.entry, caption), QLatin1String(op), QLatin1String(first), {},
                              shown, group, sort, sum};
    };
    row("Customer", false, false, true, false);
    row("Invoice No", true, false, false, false);
    row("Item Description", true, false, false, false, "Like", kFilterText);
    row("Quantity", true, true, false, false);
    row("Amount", true, true, false, false);
    row("Date", true, false, false, true);
    return job;
}

// What the report's statement means, written by hand.
const char *const kHandWritten =
    "SELECT CustomerName, InvNomer, Description, Quantity, Extention, Date FROM SalesReport "
    "WHERE Description LIKE ? ORDER BY CustomerName, Date";

// The detail rows of page 1 as the report printed them: invoice number,
// description, quantity and amount texts.
QStringList pageRows(ReportPageSource &pages)
{
    const ReportPageLayout &layout = pages.layout();
    const ReportStoredPage &page = layout.page(1);
    const QList<ReportSection> &sections = layout.design().report.sections();
    QStringList rows;
    for (const ReportStoredPage::Band &band : page.bands) {
        if (sections[band.section].name != QLatin1String("Detail"))
            continue;
        QStringList texts;
        for (std::uint32_t i = 0; i < 4; ++i)
            texts << page.text(band.firstText + i).toString();
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

void paintFirstPage(ReportPageSource &pages)
{
    const QSizeF twips = pages.pageSize();
    QImage image(QSize(qRound(twips.width() / 15), qRound(twips.height() / 15)), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.paintPage(painter, 1, 1.0);
}

void ReportFirstPage(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const ReportPrintJob job = shippingJob();
    double program = 0, yardstick = 0;
    QStringList printed;
    for (auto _ : state) {
        auto start = Clock::now();
        WizardReport report;
        if (!report.prepare(*connection, job))
            return state.SkipWithError("The report could not be prepared.");
        paintFirstPage(report.pages());
        program += secondsSince(start);
        printed = pageRows(report.pages());
    }
    const grid::NumberPattern quantity(QStringLiteral("#0.####"));
    const grid::NumberPattern amount(Module1::gAmountFormat);
    QStringList read;
    for (benchmark::IterationCount run = 0; run < state.iterations(); ++run) {
        read.clear();
        auto start = Clock::now();
        db::Statement statement = connection->prepare(QLatin1String(kHandWritten), db::Connection::StatementUse::Once);
        if (!statement.exec({Value(QStringLiteral("%%1%").arg(QLatin1String(kFilterText)))}))
            return state.SkipWithError("The hand-written statement failed.");
        while (read.size() < printed.size() && statement.next())
            read << statement.value(1).toText() + QLatin1Char('|') + statement.value(2).toText() + QLatin1Char('|')
                        + quantity.format(statement.value(3).toDouble()) + QLatin1Char('|')
                        + amount.format(statement.value(4).toDouble());
        yardstick += secondsSince(start);
    }
    if (printed.isEmpty() || read != printed)
        return state.SkipWithError("Page 1 differs from the hand-written statement's rows.");
    const double runs = double(state.iterations());
    state.counters["rows_on_page"] = double(printed.size());
    state.counters["first_page_s"] = program / runs;
    state.counters["yardstick_s"] = yardstick / runs;
    state.counters["ratio"] = program / yardstick;
}

void ReportLayOutAll(benchmark::State &state, Company company)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const ReportPrintJob job = shippingJob();
    int pages = 0;
    std::int64_t rows = 0;
    double laying = 0;
    for (auto _ : state) {
        WizardReport report;
        if (!report.prepare(*connection, job))
            return state.SkipWithError("The report could not be prepared.");
        // Page 1 is out; from here the rows stream from the engine's sorter.
        const auto start = Clock::now();
        if (!report.pages().layOutAll())
            return state.SkipWithError("The report could not be laid out.");
        laying += secondsSince(start);
        pages = report.pages().pageCount();
        rows = report.pages().layout().rowCount();
    }
    state.counters["rows"] = double(rows);
    state.counters["pages"] = pages;
    state.counters["s_per_page"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Wall time of the pages after the first, per page.
    state.counters["layout_s_per_page"] = laying / double(state.iterations()) / std::max(1, pages - 1);
}

int registerAll()
{
    (void)offscreen;
    const Company million{db::Engine::Sqlite, CompanySize::divided(2)};
    const Company tenThousand{db::Engine::Sqlite, CompanySize::divided(200)};
    benchmark::RegisterBenchmark(("ReportFirstPage/" + million.label()).toStdString().c_str(), ReportFirstPage,
                                 million)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const Company &company : {million, tenThousand})
        benchmark::RegisterBenchmark(("ReportLayOutAll/" + company.label()).toStdString().c_str(),
                                     ReportLayOutAll, company)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return 0;
}

const int registered = registerAll();

}  // namespace
