#pragma once

#include "db/columnbounds.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace Module1 {

// The rows of one table as a dump holds them (COPY's text form: a row a
// line, fields apart by tabs, "\." alone on a line ending them), read as the
// server reads them and checked before they go to it. The server ends the
// rows at a backslash and a period wherever they stand in a line, and lets
// a backslash carry a line's end into a field; a row holding either is
// refused, as are a bare carriage return (which the server would take for a
// line's end), a row of another count of fields than the columns, a field
// or a row longer than any a company holds, anything but blank lines after
// the end mark, and rows without it.
//
// The rows pass through as they come: nothing of them is kept but the
// counts, so the memory a restore takes does not grow with a row.
class CopyRows
{
public:
    // No column of a company holds more than an item's picture, in COPY's
    // text: "\\x", then its bytes written out in hexadecimal.
    static constexpr qsizetype kLongestField = tiz::schema::kLongestBackupValue;
    static constexpr qsizetype kLongestRow = tiz::schema::kLongestBackupRow;

    CopyRows(const QString &table, int columns);

    // What of `piece` goes to the server (all of it, up to the end mark);
    // no value when it holds what is no row of the columns (*problem says
    // which, in a sentence for the user).
    std::optional<QByteArray> take(const QByteArray &piece, QString *problem);
    // The empty text when the rows ended whole at their end mark;
    // otherwise why not.
    QString finish() const;
    // The rows read so far.
    qint64 rows() const { return m_rows; }

private:
    QString rowEnded();
    QString rowProblem(const QString &what) const;

    QString m_table;
    int m_columns;
    qint64 m_rows = 0;
    // Where the current line stands.
    qsizetype m_lineLength = 0;
    qsizetype m_fieldLength = 0;
    int m_fields = 1;
    bool m_afterBackslash = false;
    // A backslash and a period alone at a line's start: the end mark when
    // the line ends there.
    bool m_endMarkBegun = false;
    bool m_ended = false;
};

} // namespace Module1
