#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::previousdb {

namespace openingreceipt_detail {
struct ReceiptLine;
struct Moved;
}

// What the opening receipt recorded.
struct OpeningReceiptResult
{
    QString number;
    int lines = 0;
    double total = 0;
};

// An opening receipt an earlier import posted.
struct PostedOpeningReceipt
{
    QString number;
    QDate date;
};

// Posts the stock a previous database holds per location as one item
// receipt ("Initial receiving") in the open database: one line per item and
// location whose received minus sold quantity is not 0, on the item and the
// location of the same full names here (0 when there is none), valued at the
// item's cost (a missing cost counts 0). Header and lines in one transaction.
class OpeningReceipt
{
public:
    // Told the step and how far it has come (`done` of `total`) between
    // pieces of the work; false stops it there.
    using Progress = std::function<bool(const QString &step, qint64 done, qint64 total)>;

    OpeningReceipt(db::Connection &source, db::Connection &destination);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Runs each read of the source so that Stop is answered while it runs
    // (false: stopped).
    void setRunner(std::function<bool(const std::function<void()> &)> run) { m_run = std::move(run); }
    // No value after a failure or a stop, with the reason in *error and
    // nothing written (stopped() tells a stop). The receipt's number is
    // recorded as the last receipt number used.
    std::optional<OpeningReceiptResult> post(const QDate &today, QString *error);
    bool stopped() const { return m_stopped; }

    // The latest opening receipt posted here (none: no value inside);
    // no value at all after a failure (the connection's errors tell why).
    static std::optional<std::optional<PostedOpeningReceipt>> postedBefore(db::Connection &destination);

private:
    using Lines = std::vector<openingreceipt_detail::ReceiptLine>;
    // The lines of the source's stock, on the items and locations here.
    bool readLines(Lines *lines, QString *error);
    bool readLocations(QHash<long long, long long> *locationsHere, QString *error);
    bool readMoved(const QHash<long long, long long> &locationsHere, std::vector<openingreceipt_detail::Moved> *moved,
                   QString *error);
    static QString linesPastTheBound(std::size_t read);
    bool findItems(Lines &lines, QString *error);
    // Stores the receipt in the open transaction.
    std::optional<OpeningReceiptResult> store(const Lines &lines, const QDate &today, QString *error);
    bool goesOn(const QString &step, qint64 done, qint64 total, QString *error);

    db::Connection &m_source;
    db::Connection &m_destination;
    Progress m_progress;
    std::function<bool(const std::function<void()> &)> m_run;
    bool m_stopped = false;
};

} // namespace tiz::previousdb
