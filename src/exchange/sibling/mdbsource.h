#pragma once

#include "exchange/sibling/transfer/mdbtabledata.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tiz::sibling {

// A read-only Access database file. It is read by the reading program
// (izeziv-mdbread, beside this program), one run for the table names and
// one per table: a damaged file that crashes the Access-file library ends
// that run, and this side reports "The file … cannot be read." and goes on.
// The file is never written; a database password does not stop the reading.
class MdbSource
{
public:
    // No source, with the reason in *error, when the file does not open as
    // an Access database or cannot be read.
    static std::unique_ptr<MdbSource> open(const QString &path, QString *error);

    // The user tables (no system tables), in catalogue order.
    QStringList tables() const;
    bool hasTable(const QString &name) const;
    // The whole table; false with the reason in *error when it is missing or
    // cannot be read. `goOn`, when given, is asked a few times a second
    // while the reading program reads (it may serve a window with Stop);
    // its false ends that program at once and the read fails.
    using GoOn = std::function<bool()>;
    bool read(const QString &table, MdbTableData *data, QString *error, const GoOn &goOn = {});

    const QString &path() const { return m_path; }

    // The reading program: by default izeziv-mdbread in the folder of this
    // program. Tests point at the one the build made; the empty text
    // restores the default.
    static QString readerProgram();
    static void setReaderProgram(const QString &path);
    // The processor time one run may take before it counts as working
    // without end; 0 for the workbook reader's.
    static void setReaderSeconds(int seconds);

private:
    MdbSource(QString path, QStringList tables);
    // The reader's answer for these arguments; nothing with *error set when
    // it could not answer (did not start, crashed, hung, answered garbage).
    std::optional<QByteArray> run(const QStringList &arguments, QString *error, const GoOn &goOn) const;
    static std::optional<QByteArray> runReader(const QString &path, const QStringList &arguments, QString *error,
                                               const GoOn &goOn = {});

    QString m_path;
    QStringList m_tables;
};

} // namespace tiz::sibling
