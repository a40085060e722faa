#pragma once

#include "core/values/decimals/decimalsum.h"
#include "platform/db/statement.h"
#include "reports/wizard/print/reportdesigner.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::grid {
class NumberPattern;
}

namespace tiz::reports {

struct BoundStatement;

// One laid-out page kept small: where each band went and the texts its
// bound boxes show, one after the other.
struct ReportStoredPage
{
    struct Band
    {
        int section = 0;        // index into the design's sections
        float top = 0;          // twips from the paper's top
        std::uint32_t firstText = 0;  // index into textEnds
    };
    std::vector<Band> bands;
    QString texts;
    std::vector<std::uint32_t> textEnds;  // end of each text in `texts`

    QStringView text(std::uint32_t index) const;
};

// Lays a filled report design out page by page while its rows stream in
// through a forward-only reader: the report header on page 1, the page
// header on every page, a group band whenever the group value changes (the
// rows come ordered by it), a detail band per row, sums per group and over
// the report, and the page footer. Pages are laid out as they are asked for.
class ReportPageLayout
{
public:
    ReportPageLayout(const ReportDesign &design, const ReportPageGeometry &geometry, QDate today);
    ~ReportPageLayout();

    // Runs the statement and lays out the report header. False, with the
    // statement's errors left in the connection's list, or with a reason in
    // error(), when it cannot start.
    bool start(db::Connection &connection, const BoundStatement &statement);
    // Lays out rows until `page` pages are complete or the rows end. False
    // when reading failed (reason in the connection's errors).
    bool layOutUntil(int page);
    bool layOutAll() { return layOutUntil(std::numeric_limits<int>::max()); }

    bool finished() const { return m_finished; }
    // Pages whose content is final; all pages once finished().
    int completedPages() const;
    const ReportStoredPage &page(int number) const { return m_pages[std::size_t(number - 1)]; }
    const ReportDesign &design() const { return m_design; }
    const ReportPageGeometry &geometry() const { return m_geometry; }
    QSizeF pageSize() const { return m_design.pageSize(m_geometry); }
    QString dateText() const { return m_dateText; }
    QString error() const { return m_error; }
    // Rows read so far.
    std::int64_t rowCount() const { return m_rows; }

private:
    struct BoundBox;
    struct SectionPlan;

    bool planSections();
    void readRow();
    void takeRow();
    void placeBand(int section, const std::vector<QString> &texts);
    void placeBandAt(int section, double top);
    void newPage();
    void closePage();
    void finish();
    QString boxText(const BoundBox &box) const;
    QString sumText(const BoundBox &box, const core::DecimalSum &sum) const;
    void groupFooter();

    ReportDesign m_design;
    ReportPageGeometry m_geometry;
    QString m_dateText;
    QString m_error;
    db::Statement m_statement;
    std::vector<SectionPlan> m_plans;
    std::vector<int> m_readColumns;  // statement columns read per row
    std::vector<Value> m_row;        // their values, by statement column
    std::vector<std::unique_ptr<grid::NumberPattern>> m_patterns;
    std::vector<QLocale> m_patternLocales;  // each pattern's, made once
    int m_reportHeader = -1, m_pageHeader = -1, m_groupHeader = -1, m_detail = -1,
        m_groupFooter = -1, m_pageFooter = -1, m_reportFooter = -1;
    int m_groupColumn = -1;
    std::optional<QString> m_groupKey;
    // Per sum box of the footers: exact, rounded only as they are shown.
    std::vector<core::DecimalSum> m_groupSums, m_totals;
    std::vector<ReportStoredPage> m_pages;
    std::vector<QString> m_texts;  // scratch for one band
    double m_top = 0;
    double m_bodyBottom = 0;
    bool m_finished = false;
    std::int64_t m_rows = 0;
};

}  // namespace tiz::reports
