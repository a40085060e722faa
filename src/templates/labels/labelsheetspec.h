#pragma once

#include "platform/print/printfont.h"

#include <QString>

namespace tiz::templates {

// One sheet of identical labels as the label wizard hands it to the preview:
// lengths in whole twips (the margin in millimetres), the texts as typed, the
// three fonts and the switches. The preview is modal, so a copy is the sheet.
struct LabelSheetSpec
{
    QString strDataToEncode;  // modules, "1" dark; POSTNET: "1" full, "0" half bar
    QString pbDataCodeN;      // the code's human-readable text
    int TypeOfBarCode = 3;
    double mbMargin = 5;
    int mbLWidth = 0;
    int mbLHeight = 0;
    int mbBWidth = 0;
    int mbBHeight = 0;

    QString quantity = QStringLiteral("2");
    QString description;
    QString price;
    print::PrintFont descriptionFont;
    print::PrintFont priceFont;
    print::PrintFont codeFont;

    bool twoColumns = false;
    bool withoutShape = false;
    bool withoutDescription = false;
    bool withoutPrice = false;
    bool withoutBarCode = false;
    bool withoutCode = false;
};

}  // namespace tiz::templates
