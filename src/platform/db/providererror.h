#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz {

// One entry of a database connection's error list: the engine's error number
// (SQLite result code, PostgreSQL SQLSTATE as a number where it has one) and
// the engine's own message.
struct ProviderError
{
    std::int64_t number = 0;
    QString description;
};

using ProviderErrors = QList<ProviderError>;

// The descriptions of the entries, joined by `separator`.
QString errorDescriptions(const ProviderErrors &errors, const QString &separator = QStringLiteral("\n"));

}  // namespace tiz
