#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tiz::reports {

// How a report field is compared, offered and printed.
enum class ReportFieldType { None, Text, CentredText, Number, Money, Date };

struct ReportField
{
    QString caption;
    QString column;
    ReportFieldType type = ReportFieldType::None;
    int widthUnits = 0;

    bool isText() const { return type == ReportFieldType::Text || type == ReportFieldType::CentredText; }
    bool isNumber() const { return type == ReportFieldType::Number || type == ReportFieldType::Money; }
    bool isDate() const { return type == ReportFieldType::Date; }
};

// One predefined report of the wizard. `fields` starts with the empty entry
// "Nothing"; `source` is a view name, or empty for the location report whose
// statement is built per location.
struct ReportEntry
{
    QString name;
    int listData = 0;
    QString title;
    QString source;
    int spareField = 0;
    QList<ReportField> fields;

    bool isLocationReport() const { return listData == LocationListData; }
    static constexpr int LocationListData = 2;
};

// The fixed set of reports the wizard offers, in list order.
class ReportCatalogue
{
public:
    static QStringList names();
    // The entry of that name; nothing for a name the catalogue lacks.
    static std::optional<ReportEntry> entry(const QString &name);
    // The list data value of each report, in list order.
    static QList<int> listData();
};

}  // namespace tiz::reports
