#pragma once

#include "platform/db/driverstatement_p.h"

#include <QByteArray>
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
    bool exec() override;
    bool next() override;
    bool failed() const override { return m_failed; }
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    const ColumnInfo &column(int index) const override { return m_columns[index]; }
    Value value(int index) const override;
    void readRow(std::vector<Value> &row) const override;
    std::int64_t rowsAffected() const override { return m_rowsAffected; }

private:
    void describeColumns();
    QString labelFor(int index, const QString &reported, const ColumnInfo &info);
    void clearResult();

    PostgresDriver &m_driver;
    QByteArray m_sql;
    std::unique_ptr<SelectList> m_selectList;  // read from m_sql when first needed
    int m_parameterCount;
    bool m_reusable;
    QByteArray m_preparedName;  // set once prepared on the server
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
};

}  // namespace tiz::db
