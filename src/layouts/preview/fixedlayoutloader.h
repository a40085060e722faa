#pragma once

#include "layouts/kit/layoutrowreader.h"
#include "layouts/kit/layoutsettings.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace tiz::db {
class Connection;
}
namespace tiz::print {
class FixedLayoutContext;
class PagePicture;
class TextMeasurer;
}  // namespace tiz::print

namespace tiz::layouts {

// Lays out the records of a print list in the fixed layout of their kind,
// each record from a new page. A key without a row takes no page; it and a
// record whose layout stopped half-way are named in problems().
class FixedLayoutLoader
{
public:
    FixedLayoutLoader(db::Connection &connection, const print::TextMeasurer &measurer, QString settingsPath);

    // Why a kind cannot be laid out here; nothing for the four documents,
    // the two payment kinds and the two statement kinds.
    static std::optional<QString> unavailable(const QString &kind);

    // False when the kind has no fixed layout (the reason in problems()).
    bool load(const QString &kind, const QList<std::int32_t> &keys, print::FixedLayoutContext &context,
              std::shared_ptr<const print::PagePicture> logo);

    const QStringList &problems() const { return m_problems; }

    // The period of statements, as the filter dialog gives it ("mm/dd/yy").
    void setPeriod(const QString &from, const QString &to);

private:
    static bool isPayment(const QString &kind);
    static bool isStatement(const QString &kind);
    // The kind's print settings for a record whose row is `header`, with
    // the captions of the record's screen template (read once per template).
    LayoutSettings settingsOf(const QString &kind, const LayoutRow &header);
    // settingsOf()'s read of the screen template, sent with the record's reads.
    void sendCaptionsAlong(LayoutRowReader &reader, const QString &kind) const;
    bool headerRead(LayoutRowReader::Found found, const QString &kind, std::int32_t key, const QString &error);
    bool loadPayments(const QString &kind, const QList<std::int32_t> &keys, print::FixedLayoutContext &context,
                      std::shared_ptr<const print::PagePicture> logo);
    bool loadStatements(const QString &kind, const QList<std::int32_t> &keys, print::FixedLayoutContext &context,
                        std::shared_ptr<const print::PagePicture> logo);

    db::Connection &m_connection;
    const print::TextMeasurer &m_measurer;
    QString m_settingsPath;
    QStringList m_problems;
    QMap<std::int64_t, QMap<int, QString>> m_templateCaptions;
    QString m_dateFrom;
    QString m_dateTo;
};

}  // namespace tiz::layouts
