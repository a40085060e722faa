#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

class ScreenPageBoxes;
struct ScreenPageKind;
enum class TableWritten;

// The page of one sales document or purchase order laid out by a screen
// template: which boxes are shown and their captions come from the template,
// fonts from the kind's print section. One layout for every kind; the rows
// that differ for a purchase order follow the kind's descriptor.
class ScreenPageHtml
{
public:
    ScreenPageHtml(db::Connection &connection, QString settingsPath);

    // The page of document `key`, read as one (its row read again after
    // its lines; written again when another clerk changed it meanwhile);
    // the empty text for a template key of 0 or below or a missing
    // document; nullopt when a query failed or the document changed at
    // every read (see errorText()).
    std::optional<QString> render(int templateKey, const ScreenPageKind &kind, std::int32_t key);
    QString errorText() const { return m_errorText; }

private:
    // One read and writing of the page into `page`.
    TableWritten renderOnce(const ScreenPageKind &kind, const ScreenPageBoxes &boxes, std::int32_t key,
                            QString &page);

    db::Connection &m_connection;
    QString m_settingsPath;
    QString m_errorText;
};

}  // namespace tiz::reports
