#pragma once

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::templates {

// The Template row the designer edits: read once when the window opens,
// written by Save (its TemplatePrint only; the name and kind stay).
class DesignerTemplateRow
{
public:
    explicit DesignerTemplateRow(db::Connection &connection);

    struct Contents
    {
        bool found = false;
        QString name;
        QString printText;
    };
    // False with the reason when the statement failed; a key naming no row
    // reads as not found.
    bool read(std::int32_t key, Contents &contents, QString &error);
    // False with the reason when the statement failed or no row has the key.
    bool writePrintText(std::int32_t key, const QString &text, QString &error);

private:
    db::Connection &m_connection;
};

}  // namespace tiz::templates
