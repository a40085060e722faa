#include "exchange/previousdb/destinationvalue.h"

#include "exchange/sheetimport/cellconverter.h"

namespace tiz::previousdb {

namespace destinationvalue_detail {

bool isTextColumn(db::DataType type)
{
    return type == db::DataType::VarWChar || type == db::DataType::LongVarWChar;
}

} // namespace destinationvalue_detail

QString DestinationValue::shown(const Value &value)
{
    if (value.isBytes())
        return QStringLiteral("binary data of %1 bytes").arg(value.toBytes().size());
    constexpr int kShown = 40;
    QString text = value.toText();
    text.replace(QChar(0), QChar(0xFFFD));
    if (text.size() > kShown)
        return QStringLiteral("'%1…' (%2 characters)").arg(text.left(kShown)).arg(text.size());
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

bool DestinationValue::convert(const Value &source, const db::ColumnInfo &column, Value *value, QString *problem)
{
    using destinationvalue_detail::isTextColumn;
    auto refuse = [&](const QString &reason) {
        *problem = QStringLiteral("%1: %2 %3").arg(column.name, shown(source), reason);
        return false;
    };
    if (column.type == db::DataType::LongVarBinary) {
        *value = source;
        return true;
    }
    if (source.isBytes())
        return refuse(QStringLiteral("is binary data, not a value of this column"));
    if (isTextColumn(column.type) && source.isText() && source.toText().contains(QChar(0)))
        return refuse(QStringLiteral("holds a NUL character"));
    const sheetimport::ConvertedCell cell = sheetimport::convertCell(source, column);
    if (!cell.fits)
        return refuse(QStringLiteral("is %1").arg(cell.problem));
    if (cell.cut)
        return refuse(QStringLiteral("is longer than the %1 characters the column holds").arg(column.definedSize));
    *value = cell.value;
    return true;
}

} // namespace tiz::previousdb
