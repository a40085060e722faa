#pragma once

#include "platform/db/statements/driverstatement_p.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

struct pg_result;

namespace tiz::db {

class SelectList;
class PostgresDriver;

class PostgresStatement : public DriverStatement
{
public:
    PostgresStatement(PostgresDriver &driver, const QString &sql, int parameterCount,
                      bool reusable);
    ~PostgresStatement() override;

    int parameterCount() const override { return m_parameterCount; }
    bool bind(int index, const Value &value) override;
    void clearBindings() override;
    // A query that changes no row a pending read or a result read ahead
    // could hold (see StatementEffect).
    bool readsOnly() const override;
    bool exec() override;
    bool next() override;
    bool failed() const override { return m_failed; }
    int columnCount() const override;
    const ColumnInfo &column(int index) const override;
    Value value(int index) const override;
    void readRow(std::vector<Value> &row) const override;
    std::int64_t rowsAffected() const override { return m_rowsAffected; }
    void finish() override;
    // A query of a rowset read a page at a time: its rows are fetched `rows`
    // at a time rather than held whole. Set before exec().
    void fetchInChunks(int rows) { m_chunkRows = rows; }
    // Such a query declared outside a transaction is left to the server:
    // exec() returns once it is sent, and the program goes on while the
    // server computes the rows (the whole result, before the first one
    // comes). True while it still does; once done, its answer and first
    // rows are taken here.
    bool waitsForServer() override;
    // Takes the declaration's answer and the first rows, waiting for them:
    // the rows are asked for, or something else needs the session.
    void settleDeclaration();
    // A declaration still running is cancelled: nobody wants its rows.
    void abandonDeclaration();

    // For a pipeline: queues the statement unnamed with its bound values,
    // then takes the result the server sent for it (owned from then on).
    bool send();
    bool adopt(pg_result *result);
    // The text and values, for matching a result read ahead.
    QByteArray readAheadKey() const;
    // A query (its rows may be kept for a later run) rather than a write.
    bool isQuery() const;
    bool isCommit() const;
    // The result of the latest run, owned by the caller from then on.
    pg_result *takeResult();
    // The text with '?' marks, to record the query for reading ahead.
    void setText(const QString &text) { m_text = text; }

private:
    struct Arrays;
    Arrays arrays() const;
    void startRun();
    bool execOnce();
    pg_result *runOnServer(const Arrays &arrays);
    void describeColumns();
    QString labelFor(int index, const QString &reported, const ColumnInfo &info);
    void clearResult();
    // A query fetched in chunks runs as a cursor of the session, kept past
    // the transaction (WITH HOLD) so that other statements may run between
    // the chunks; the rows are those of the moment it was declared.
    bool declareCursor();
    bool fetchChunk();
    void closeCursor();

    PostgresDriver &m_driver;
    QByteArray m_sql;
    QString m_text;
    QList<Value> m_values;  // as bound, for a recorded read
    std::unique_ptr<SelectList> m_selectList;  // read from m_sql when first needed
    int m_parameterCount;
    bool m_reusable;
    bool m_readsOnly;
    int m_runs = 0;             // a statement run once is never prepared on the server
    QByteArray m_preparedName;  // set once prepared on the server
    int m_preparedSession = 0;  // the driver's session it was prepared in
    struct Parameter
    {
        bool null = true;
        bool binary = false;
        unsigned int type = 0;  // 0: the server infers it from the context
        QByteArray data;
    };
    std::vector<Parameter> m_parameters;
    pg_result *m_result = nullptr;
    std::vector<ColumnInfo> m_columns;
    int m_row = -1;
    int m_rowCount = 0;
    bool m_failed = false;
    std::int64_t m_rowsAffected = 0;
    int m_chunkRows = 0;     // 0: the whole result at once
    QByteArray m_cursor;     // the open cursor's name; empty when none
    int m_cursorSession = 0; // the driver's session it was declared in
    bool m_declaring = false; // its declaration is running in the background
};

}  // namespace tiz::db
