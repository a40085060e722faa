#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qb {

class ExportRow;
class InvoiceCopy;

// QuickBooks takes a discount line's amount once: it carries no quantity.
// A line of a fixed discount at another quantity than 1 (stored by an
// earlier version, which merged a second scan of a coupon into one line)
// cannot be sent as it bills here; lines within a group are the group's,
// which QuickBooks lays out itself, and are not judged.
class DiscountQuantities
{
public:
    explicit DiscountQuantities(const QList<ExportRow> &details);

    // The sentence naming the first such line of the invoice `number`, for
    // the export's report; none when every fixed discount is taken once.
    std::optional<QString> notSent(const QString &number) const;
    // Whether such a line changed here since the copy: a line the copy
    // does not hold, or held at another quantity. An import keeps the
    // invoice then, as it keeps every change made here and not yet sent.
    bool changedSince(const InvoiceCopy &copy) const;

private:
    struct Line
    {
        QString id; // TxnLineID
        QString item;
        double quantity = 0;
    };
    QList<Line> m_lines;
};

} // namespace qb
