#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>

namespace qb {

class ExportRow;
class InvoiceLineList;

// What an invoice add carried when its answer never came, kept in the
// invoice's copy column until QuickBooks is asked: the header as sent (its
// number and customer tell QuickBooks' invoice apart, whatever changed here
// since) and the detail rows its lines stood for, in the order sent, so that
// QuickBooks' lines are paired with the rows still here by what was sent,
// never by position, and those whose rows went are known as deleted here.
class UnansweredAddMark
{
public:
    // One detail row as sent: its key, and whether it carried a description
    // (one QuickBooks filled in where none was sent is not this program's).
    struct SentRow
    {
        std::int32_t key = 0;
        bool described = false;
    };
    // One line of the add: a line of its own or a group with its closing
    // row and components.
    struct SentEntry
    {
        SentRow row;
        bool group = false;
        std::int32_t closingKey = 0; // 0: none
        QList<SentRow> components;
    };

    // What the add request carried.
    static UnansweredAddMark of(const QMap<QString, QString> &header, const QList<ExportRow> &details,
        const InvoiceLineList &sent);
    // The mark the copy column holds; none for a text that is no mark. A
    // mark kept by an earlier build, which said only that the add went
    // unanswered, reads as one that knows nothing of what was sent.
    static std::optional<UnansweredAddMark> fromText(const QString &text);
    QString toText() const;

    // Whether it knows what was sent (an earlier build's mark does not).
    bool knowsWhatWasSent() const { return m_knowsSent; }
    const QMap<QString, QString> &header() const { return m_header; }
    const QList<SentEntry> &entries() const { return m_entries; }
    // The number and customer the add carried, as QuickBooks holds them.
    QString number() const;
    QString customer() const;
    // The same mark after a save here stored the lines in other rows:
    // `moved` gives a row's key (as the mark names it) the key of the row
    // its line is stored in now, 0 when the line was deleted; rows it does
    // not name kept their lines. Whether anything changed.
    bool followMovedRows(const QHash<std::int64_t, std::int64_t> &moved);

private:
    bool m_knowsSent = false;
    QMap<QString, QString> m_header; // by the keys of a copy ("RefNumber")
    QList<SentEntry> m_entries;
};

} // namespace qb
