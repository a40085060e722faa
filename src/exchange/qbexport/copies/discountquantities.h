#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace qb {

class ExportRow;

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
    // Whether the invoice holds such a line: QuickBooks would bill it
    // otherwise, so an import keeps it as it stands, copy or none.
    bool any() const { return !m_lines.isEmpty(); }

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
