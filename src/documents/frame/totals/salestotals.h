#pragma once

#include "documents/totals/totalsengine.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QLineEdit;

namespace tiz {
class Value;
}

namespace tiz::documents {

class DocumentEditor;

// The sales editor's side of the totals: reads the line rowset and the
// header boxes (as they show them) into the totals engine and writes back
// the values that changed, into the lines and the header row, so that the
// grid and the bound boxes follow. Also wires the header boxes and check
// boxes that move the totals, and the paid box.
class SalesTotals : public QObject
{
    Q_OBJECT
public:
    explicit SalesTotals(DocumentEditor &editor);

    // Connects the editor's boxes and check boxes; called once.
    void install();
    // Every line and the header: the full pass.
    void recalcAll();
    // One line's own values changed: only what it feeds.
    void recalcLine(int row);
    // The header's figures of the latest pass.
    const totals::HeaderTotals &figures() const { return m_engine.totals(); }

private:
    struct LineColumns
    {
        int quantity = -1, unitPrice = -1, amount = -1, itemType = -1, taxable = -1, key = -1;
    };

    // A stored line as the document was read: what its amount stands on.
    struct StoredLine
    {
        double quantity = 0;
        double unitPrice = 0;
        double amount = 0;
        int itemType = 0;
    };

    // A box's number as last read and the text it was read from: every
    // line edit reads the boxes, whose texts seldom change.
    struct BoxReading
    {
        QString text;
        double number = 0;
    };

    totals::TotalsHeaderInput readHeader() const;
    // An amount box's number at the amount decimals, as a typed amount is taken.
    double amountBox(int box) const;
    double boxNumber(int box) const;
    double shownNumber(const QLineEdit *box) const;
    LineColumns lineColumns() const;
    totals::TotalsLine readLine(const LineColumns &columns, int row) const;
    // The lines just read from the database, by their keys.
    void rememberStoredLines(const LineColumns &columns, const std::vector<totals::TotalsLine> &read);
    // A line that still stands as it was read takes its stored amount.
    void markAsStored(const LineColumns &columns, int row, totals::TotalsLine &line) const;
    // False when the line already held what the engine wrote.
    bool writeLine(const LineColumns &columns, int row);
    // The header's columns the engine computes, with their values (the
    // balance apart).
    std::vector<std::pair<const char *, double>> computedFigures() const;
    void writeHeader();
    // The balance due of the total as stored: the stored totals kept, what
    // is paid may have changed.
    void writeBalanceOfStoredTotal();
    // The header holds every total the engine computes, its subtotal
    // standing beside the lines as stored: they stand as stored.
    bool storedTotalsStand() const;
    // The stored subtotal is the sum of the lines as the engine holds them,
    // with the stored discount, or a figure stored beside them; not a header
    // of no figures beside lines that add up to something.
    bool storedSubTotalStands() const;
    // False when the header already holds the value.
    bool writeHeaderValue(const char *column, double value);
    void fullPass();
    bool lineChange(int row);
    void failed(const QString &description);
    void paidChanged();

    DocumentEditor &m_editor;
    totals::TotalsEngine m_engine;
    bool m_engineReady = false;
    mutable QHash<const QLineEdit *, BoxReading> m_boxReadings;
    QHash<std::int64_t, StoredLine> m_storedLines;
    // The lines were read under "Calculate Price" so, at these decimals.
    bool m_storedPricesCalculated = false;
    int m_storedDecimals = -1;
};

}  // namespace tiz::documents
