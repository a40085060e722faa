#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

namespace qb {

class ExportRow;
class InvoiceItem;

// A detail row as an invoice request names it: its item (QuickBooks knows
// it by its ListID; an item it does not know yet by its full name, sub-items
// as "Parent:Child", or by the line's code when the item has none), its
// description cut to QuickBooks' limit, quantity and rate.
struct LineValues
{
    static constexpr int kGroupHead = 7;
    static constexpr int kGroupEnd = 77;
    // A line QuickBooks prices by a percent (RatePercent): the rate holds
    // the percent.
    static constexpr int kPercentLine = 100;
    // A line of a discount item: its price is a percent of the line above
    // (negative for a discount, as QuickBooks' RatePercent).
    static constexpr int kDiscountLine = 8;
    // A line of a discount item that QuickBooks prices by a fixed amount
    // (its Rate): an ordinary line to the totals, quantity 1 (-1 given
    // back, sent as the amount it gives back).
    static constexpr int kFixedDiscountLine = 101;
    // A line of a subtotal item: QuickBooks computes its amount from the
    // lines above, and it carries neither quantity nor rate.
    static constexpr int kSubtotalLine = 6;

    QString listId;
    QString name;
    QString code; // the line's own ProductCode
    QString description;
    double quantity = 0;
    double rate = 0;
    int itemType = 0;
    // Whether the line is taxed here ("Y"), stated at all (a line written
    // without a flag leaves the tax to QuickBooks' own rule), and whether
    // QuickBooks taxes a new line of its item: by the item's sales-tax
    // code, or as the item is taxed here where it has none.
    bool taxable = false;
    bool taxabilityStated = false;
    bool itemTaxable = false;

    static LineValues of(const ExportRow &detail);
    // A number as requests write it.
    static QString numberText(double value);
    bool hasItem() const { return !listId.isEmpty() || !name.isEmpty(); }
    bool isPercent() const { return itemType == kPercentLine || itemType == kDiscountLine; }
    // A discount line takes no quantity in QuickBooks (it refuses one).
    bool takesQuantity() const { return !isPercent() && itemType != kFixedDiscountLine && takesRate(); }
    // A subtotal line's figures are QuickBooks' own: none are sent.
    bool takesRate() const { return itemType != kSubtotalLine; }
    // Subtotal, group and closing lines carry no tax code of their own.
    bool takesTaxCode() const;
    // The element the rate goes in: a percent line stays one.
    QLatin1StringView rateElement() const;
};

// One line of the invoice as QuickBooks holds it after the last exchange,
// in the form the local line is compared in.
struct CopiedLine
{
    QString id; // TxnLineID
    bool groupHead = false;
    QString group; // the TxnLineID of the group a component belongs to
    QString listId;
    QString name;
    QString description;
    // Whether this program held the description: one QuickBooks laid out or
    // filled where the line here had none is not emptied by an empty one here.
    bool descriptionHeldHere = true;
    double quantity = 0;
    double rate = 0;
    // Whether it was taxed (1) or not (0); -1 where not known: a copy kept
    // before this was recorded, or QuickBooks' own line read without one.
    int taxable = -1;

    // The local line as it is now, under that id.
    static CopiedLine of(const LineValues &local, const QString &id, const QString &group);
};

// What the last import of an invoice, or QuickBooks' answer to its last
// request, says QuickBooks holds: the header fields and lines as they stood
// here at that moment ("BillAddress/Addr1" -> text; a Null date is left
// out). Kept with the invoice, so an export sends only what changed here
// since, and nothing for an invoice that did not change.
class InvoiceCopy
{
public:
    QMap<QString, QString> header;
    QList<CopiedLine> lines; // in document order, components after their group

    // The header key of QuickBooks' EditSequence as the exchange left it: a
    // modification goes with it, so that QuickBooks refuses a change made
    // here when the invoice changed there too since.
    static QString editSequenceKey() { return QStringLiteral("EditSequence"); }
    // The header key set when QuickBooks refused the changes made here for
    // that reason: QuickBooks decided, and the next import takes its invoice.
    static QString refusedKey() { return QStringLiteral("RefusedHere"); }
    // The header key of the sales tax the invoice billed here at the
    // exchange: a tax that differs from it now was computed here since (the
    // editor retaxes an invoice QuickBooks holds at the clerk's first change).
    static QString taxKey() { return QStringLiteral("TaxHere"); }
    // Notes the row's stored tax under taxKey().
    static void keepTax(QMap<QString, QString> &header, const ExportRow &row);
    // The tax kept so; none in a copy kept before it was recorded.
    std::optional<double> keptTax() const;

    // "" for none; a text that is not a copy reads as none.
    QString toText() const;
    static std::optional<InvoiceCopy> fromText(const QString &text);

    const CopiedLine *line(const QString &id) const;
};

// Whether the local line is another item than the copied one: the ListID
// decides; names count where neither has one.
bool itemDiffers(const LineValues &local, const CopiedLine &copied);

} // namespace qb
