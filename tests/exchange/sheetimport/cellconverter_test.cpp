// What a cell becomes in a target column of each type.
#include "exchange/sheetimport/cellconverter.h"

#include <QDate>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::db::ColumnInfo;
using tiz::db::DataType;
using tiz::sheetimport::convertCell;

// Builds the target column for one case. Only the type and the defined size vary, and the name is
// fixed; the number, flag and date cases pass a size of 0.
ColumnInfo importColumn(DataType type, int size = 0)
{
    ColumnInfo column;
    column.name = QStringLiteral("C");
    column.type = type;
    column.definedSize = size;
    return column;
}

// One row of the table below: a source value converted into a column of the given type and size,
// and what the conversion must report.
struct ConvertCase
{
    const char *name;
    Value source;
    DataType type;
    int size;
    // Whether the cell may be stored. When false, the case's stored value goes unchecked and a
    // problem text is required instead.
    bool fits;
    Value stored;
    // Whether text was shortened to the column's size: "abcdefgh" in a size-5 column stores
    // "abcde" with cut set.
    bool cut;
};

TEST(CellConverter, ConvertsByTheColumnsTypeAndRefusesWhatDoesNotFit)
{
    const ConvertCase cases[] = {
        { "number text", Value("12.5"), DataType::Double, 0, true, Value(12.5), false },
        { "number with blanks", Value(" 7 "), DataType::Double, 0, true, Value(7.0), false },
        { "empty number", Value(), DataType::Double, 0, true, Value(0.0), false },
        { "blank number", Value("  "), DataType::Double, 0, true, Value(0.0), false },
        { "letters", Value("abc"), DataType::Double, 0, false, Value(), false },
        { "number then letters", Value("12abc"), DataType::Double, 0, false, Value(), false },
        { "grouped number", Value("1,234.50"), DataType::Double, 0, false, Value(), false },
        { "whole number column", Value(3.0), DataType::Integer, 0, true, Value(3), false },
        { "fraction in whole column", Value("2.5"), DataType::Integer, 0, false, Value(), false },
        { "flag from number", Value(5), DataType::Boolean, 0, true, Value(1), false },
        { "flag from boolean", Value(true), DataType::Boolean, 0, true, Value(1), false },
        { "flag from text", Value("False"), DataType::Boolean, 0, true, Value(0), false },
        { "flag from word", Value("maybe"), DataType::Boolean, 0, false, Value(), false },
        { "date text", Value("2024-02-29"), DataType::Date, 0, true, Value(QDate(2024, 2, 29)), false },
        { "not a date", Value("someday"), DataType::Date, 0, false, Value(), false },
        { "text fits", Value("abc"), DataType::VarWChar, 5, true, Value("abc"), false },
        { "text cut", Value("abcdefgh"), DataType::VarWChar, 5, true, Value("abcde"), true },
        { "number as text", Value(12.0), DataType::VarWChar, 10, true, Value("12"), false },
        { "empty text", Value(), DataType::VarWChar, 10, true, Value(""), false },
    };
    for (const ConvertCase &c : cases) {
        // Puts the case's name into any failure message below, so the failing row can be found.
        SCOPED_TRACE(c.name);
        const auto cell = convertCell(c.source, importColumn(c.type, c.size));
        EXPECT_EQ(cell.fits, c.fits);
        EXPECT_EQ(cell.cut, c.cut);
        // The stored value is compared only for cases that fit; the value's text is printed to
        // show what was produced when it differs.
        if (c.fits)
            EXPECT_EQ(cell.value, c.stored) << cell.value.toText().toStdString();
        else
            EXPECT_FALSE(cell.problem.isEmpty());
    }
}

}  // namespace
