#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::documents {

// Section "POS" of the main settings file: what the point of sale reads
// when it opens and the options window writes.
struct PosOptions
{
    static inline const QString kSection = QStringLiteral("POS");

    QString Group = QStringLiteral("Cash Sale");
    std::int32_t Warehouse = 1;
    std::int32_t Template = 0;
    std::int32_t Customer = 0;
    int Preview = 1;
    int ShowDiscount = 0;
    int ShowTax = 0;
    int InclTax = 0;
    int Navigation = 1;
    int ShowBarCode = 1;
    int ShowDepartment = 1;
    int ShowDescription = 1;
    double Discount = 0;
    double Tax = 0;
    double AmountDiscount = 0;

    // The section of `path`; a key that is missing takes its default, and a
    // stored number that is not one reads as 0.
    static PosOptions read(const QString &path);

    // A typed percent or threshold: blank is 0; nullopt when it is no number.
    static std::optional<double> number(const QString &typed);
};

// The font keys of the section as stored.
struct PosFont
{
    QString name = QStringLiteral("Arial");
    double size = 8;
    int charset = 1;
    std::int32_t foreColor = 0;
    bool bold = false;
    bool italic = false;

    static PosFont read(const QString &path);
};

}  // namespace tiz::documents
