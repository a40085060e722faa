// Numbers of a print template that no element can take: each is marked on
// its element, which keeps its default, and the rest of the record applies.
// The same cases run in a build that stops on undefined behaviour (see this
// folder's CMakeLists.txt), where converting them unchecked would abort.

#include "templates/text/printtemplatereader.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tiz::templates;

TEST(PrintTemplateNumbers, NumbersNoElementCanTakeAreMarkedNotConverted)
{
    const QString sixtyDigits = QStringLiteral("1") + QString(59, QLatin1Char('0'));
    const QString hostile[] = {
        sixtyDigits,
        QStringLiteral("-") + sixtyDigits,
        sixtyDigits + QStringLiteral(".5"),
        QStringLiteral("1e60"),
        QStringLiteral("-1e60"),
        QStringLiteral("1e400"),
        QStringLiteral("inf"),
        QStringLiteral("-inf"),
        QStringLiteral("nan"),
        QStringLiteral("2147483648"),
        QStringLiteral("-2147483649"),
        QStringLiteral("9223372036854775808"),
    };
    for (const QString &number : hostile) {
        SCOPED_TRACE(number.toStdString());
        // The number as width (field 6), back colour (7) and font size (12).
        const QString text = QStringLiteral("picHead,label,3,10,20,30,%1,%1,0,bold,norm,Arial,%1,Total,,1,\r\n")
                                 .arg(number);
        const PrintTemplate t = PrintTemplateReader::read(text);
        ASSERT_EQ(t.elements.size(), 1);
        const TemplateElement &label = t.elements[0];
        EXPECT_TRUE(label.badFields.contains(6));
        EXPECT_TRUE(label.badFields.contains(7));
        EXPECT_EQ(label.width, 0);
        EXPECT_EQ(std::get<LabelElement>(label.content).backColor, TextElement().backColor);
        EXPECT_EQ(label.top, 10);
        EXPECT_EQ(label.left, 20);
        EXPECT_EQ(label.height, 30);
        EXPECT_EQ(std::get<LabelElement>(label.content).text, QStringLiteral("Total"));
    }
    // The largest numbers that fit are taken.
    const PrintTemplate fits = PrintTemplateReader::read(
        QStringLiteral("picHead,label,3,-2147483648,0,0,2147483647,0,0,bold,norm,Arial,8,x,,1,\r\n"));
    ASSERT_EQ(fits.elements.size(), 1);
    EXPECT_TRUE(fits.elements[0].badFields.isEmpty());
    EXPECT_EQ(fits.elements[0].width, 2147483647.0);
    EXPECT_EQ(fits.elements[0].top, -2147483648.0);
    EXPECT_EQ(fits.elements[0].left, 0);
}
