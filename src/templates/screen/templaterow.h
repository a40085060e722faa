#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

// One row of Template held open by an options dialog: an existing row, or a
// new one that exists only in memory until it is saved.
class TemplateRow
{
public:
    explicit TemplateRow(db::Connection &connection);

    // The row of `key`. False when the query failed or (found false) there
    // is no such row.
    bool openExisting(std::int32_t key, bool &found);
    // A new row of the kind, not stored yet.
    bool openNew(const QString &formName);
    // The first row of the kind ("FormName = kind"); false with found false
    // when the kind has none.
    bool openFirstOfKind(const QString &formName, bool &found);

    bool isNew() const { return m_new; }
    QString text(const char *column) const;
    void setText(const char *column, const QString &text);

    // Whether a row other than this one carries the name; nothing when the
    // query failed.
    std::optional<bool> nameTakenByAnother(const QString &name);
    // Stores the row (inserts a new one) and returns its key through `key`.
    bool save(std::int32_t &key);
    std::int32_t key() const;

private:
    bool open(const QString &sql, const QList<Value> &values);

    db::Connection &m_connection;
    db::Recordset m_row;
    bool m_new = false;
};

}  // namespace tiz::templates
