/*
 * Checks that ApplyMainFont restyles the child controls of a dialog from the global font settings.
 * The fixture puts a label, a line edit and a table view on a dialog and records the edit's
 * designed point size before anything changes. It then sets the globals, and its destructor puts
 * them back to an empty face, size 8, colour 0 and not bold, so each test starts from the same
 * state.
 */
#include "core/windows/applymainfont.h"
#include "core/settings/globals.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Module1;

namespace {

class ApplyMainFontTest : public ::testing::Test
{
protected:
    ApplyMainFontTest()
    {
        label = new QLabel("Name:", &form);
        label->setGeometry(10, 10, 60, 20);
        edit = new QLineEdit(&form);
        edit->setGeometry(80, 10, 150, 20);
        grid = new QTableView(&form);
        grid->setGeometry(10, 40, 300, 200);
        designedSize = edit->font().pointSizeF();
        gFontName = "DejaVu Serif";
        gFontSize = 10;
        // The colour is held blue-green-red, so 0x0000FF comes out as the QColor(255, 0, 0) that
        // the first test expects.
        gFontColor = 0x0000FF;  // red
        gFontBold = true;
        gFontItalic = false;
    }
    ~ApplyMainFontTest() override
    {
        gFontName.clear();
        gFontSize = 8;
        gFontColor = 0;
        gFontBold = false;
    }

    QDialog form;
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    QTableView *grid = nullptr;
    double designedSize = 0;
};

}  // namespace

TEST_F(ApplyMainFontTest, ControlsGetFaceSizeAndTextBoxStyle)
{
    // Face and size reach every control. Bold and colour reach the text box and the grid header
    // but not the label, and the edit keeps its designed position and width.
    ApplyMainFont(&form);
    EXPECT_EQ(label->font().family(), "DejaVu Serif");
    EXPECT_EQ(label->font().pointSizeF(), 10);
    EXPECT_FALSE(label->font().bold());
    EXPECT_TRUE(edit->font().bold());
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(grid->horizontalHeader()->font().bold());
    EXPECT_EQ(grid->horizontalHeader()->font().pointSizeF(), 10);
    EXPECT_EQ(edit->x(), 80);
    EXPECT_EQ(edit->width(), 150);
}

TEST_F(ApplyMainFontTest, EmptyFaceNameKeepsTheDesignedFace)
{
    // Captured before the call, so the comparison is against the face the edit had as designed.
    const QString designed = edit->font().family();
    gFontName.clear();
    ApplyMainFont(&form);
    EXPECT_EQ(edit->font().family(), designed);
}

TEST_F(ApplyMainFontTest, SizesOutsideSevenToThirtyLeaveTheDesignedSize)
{
    // Both 7 and 30 fall outside the accepted range, so the designed size stays and the global
    // itself is left unchanged.
    for (float size : {7.0f, 30.0f}) {
        gFontSize = size;
        ApplyMainFont(&form);
        EXPECT_EQ(edit->font().pointSizeF(), designedSize) << size;
        EXPECT_EQ(gFontSize, size);
    }
}

TEST_F(ApplyMainFontTest, SizeAboveThirtyIsResetToEight)
{
    // Above thirty, the global is rewritten to 8 and that size is applied. At exactly 30 it is
    // only ignored.
    gFontSize = 40;
    ApplyMainFont(&form);
    EXPECT_EQ(gFontSize, 8.0f);
    EXPECT_EQ(edit->font().pointSizeF(), 8);
}
