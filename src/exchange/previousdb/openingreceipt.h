#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::previousdb {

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
    OpeningReceipt(db::Connection &source, db::Connection &destination);

    // No value after a failure, with the reason in *error and nothing written.
    // The receipt's number is recorded as the last receipt number used.
    std::optional<OpeningReceiptResult> post(const QDate &today, QString *error);

    // The latest opening receipt posted here (none: no value inside);
    // no value at all after a failure (the connection's errors tell why).
    static std::optional<std::optional<PostedOpeningReceipt>> postedBefore(db::Connection &destination);

private:
    db::Connection &m_source;
    db::Connection &m_destination;
};

} // namespace tiz::previousdb
