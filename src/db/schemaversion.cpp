/*
 * Turns the stored version text into three integers and back, and folds them into one number that
 * orders versions.
 */
#include "db/schemaversion.h"

namespace tiz::schema {

namespace {

int partValue(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

SchemaVersion SchemaVersion::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.contains(QLatin1Char('.')))
        return {};
    const QStringList parts = trimmed.split(QLatin1Char('.'));
    // Anything after a third "." belongs to the revision's text.
    const QString revision = parts.size() > 2 ? parts.mid(2).join(QLatin1Char('.')) : QString();
    return SchemaVersion(partValue(parts.at(0)), partValue(parts.at(1)), partValue(revision));
}

long long SchemaVersion::number() const
{
    // For 1.1.10 this gives 100000 + 1000 + 10 = 101010.
    return m_major * 100000LL + m_minor * 1000LL + m_revision;
}

QString SchemaVersion::toText() const
{
    return QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_revision);
}

}  // namespace tiz::schema
