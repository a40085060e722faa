#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Module1 {

// The rows of one table as a dump holds them (COPY's text form: a row a
// line, fields apart by tabs, "\." alone ending them), checked before they
// go to the server: each row has as many fields as the columns they are
// loaded into, holds no bare carriage return (which the server would take
// for a line's end), and nothing follows the end mark. Rows go on whole.
class CopyRows
{
public:
    CopyRows(const QString &table, int columns);

    // The rows `piece` completes, fit to send (maybe none); no value when
    // one is not (*problem says which, in a sentence for the user).
    std::optional<QByteArray> take(const QByteArray &piece, QString *problem);
    // The empty text when the rows ended whole; otherwise why not.
    QString finish() const;
    qint64 rows() const { return m_rows; }

private:
    QString checked(const QByteArray &line);

    QString m_table;
    int m_columns;
    QByteArray m_partial;
    qint64 m_rows = 0;
    bool m_ended = false;
};

} // namespace Module1
