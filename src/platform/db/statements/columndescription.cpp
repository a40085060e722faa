#include "platform/db/statements/columndescription_p.h"

#include "platform/db/columncatalogue.h"

namespace tiz::db {

void completeFromCatalogue(ColumnInfo &info)
{
    if (info.baseTable.isEmpty()) {
        // An expression the engine gives no type (the file engine): a number
        // when the views compute one under that label, text otherwise (the
        // values still decide what each row holds).
        if (info.kind != Value::Kind::Empty)
            return;
        if (ColumnCatalogue::isNumberLabel(info.name)) {
            info.type = DataType::Double;
            info.kind = Value::Kind::Double;
            info.definedSize = 8;
        } else {
            // As the server types such an expression: text without a limit.
            info.type = DataType::LongVarWChar;
            info.kind = Value::Kind::Text;
            info.definedSize = 0;
        }
        return;
    }
    const std::optional<CataloguedColumn> entry = ColumnCatalogue::column(info.baseTable, info.baseColumn);
    if (info.kind == Value::Kind::Text && info.definedSize == 0 && entry && entry->textSize > 0) {
        info.type = DataType::VarWChar;
        info.definedSize = entry->textSize;
    }
    const bool flag = entry ? entry->boolean : ColumnCatalogue::isBoolean(info.baseColumn);
    if (info.kind == Value::Kind::Integer && flag) {
        info.type = DataType::Boolean;
        info.kind = Value::Kind::Bool;
        info.definedSize = 2;
    }
}

}  // namespace tiz::db
