/*
 * Tests how a QLocale maps to a numeric locale identifier and that identifier to a code page, and
 * how LoadMainFont and LocaleCharset set the globals gFontCharset, gFontName and gFontSize. The
 * fixture sets the process-wide default locale for each case and resets it to C afterwards.
 * LoadMainFont follows the locale only when no FontCharset is stored in the Main_Font section. A
 * code page of 0 leads to charset 1 and an empty face name.
 */
#include "core/settings/globals.h"
#include "core/settings/localecharset.h"
#include "core/settings/mainfontsettings.h"
#include "core/settings/modini.h"
#include "support/temporaryappfolder.h"

#include <gtest/gtest.h>

using namespace Module1;

namespace {

class LocaleCharsetTest : public ::testing::Test
{
protected:
    // QLocale::setDefault lasts for the whole process, so without this reset one test's locale
    // would reach the tests after it.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    void useLocale(QLocale::Language language, QLocale::Territory territory)
    {
        QLocale::setDefault(QLocale(language, territory));
    }
    tiz::test::TemporaryAppFolder folder;
};

}  // namespace

TEST_F(LocaleCharsetTest, LocaleIdentifiersAndCodePages)
{
    struct Case
    {
        QLocale locale;
        std::uint32_t id;
        std::int32_t codePage;
    };
    // Identifiers differ by territory even where the code page does not, as the three English rows
    // share 1252; Hindi in India gives code page 0.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 1033, 1252},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 2057, 1252},
        {QLocale(QLocale::English, QLocale::Philippines), 13321, 1252},
        {QLocale(QLocale::Japanese, QLocale::Japan), 0x0411, 932},
        {QLocale(QLocale::Chinese, QLocale::China), 0x0804, 936},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), 0x0404, 950},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), 0x0412, 949},
        {QLocale(QLocale::Russian, QLocale::Russia), 0x0419, 1251},
        {QLocale(QLocale::Polish, QLocale::Poland), 0x0415, 1250},
        {QLocale(QLocale::Greek, QLocale::Greece), 0x0408, 1253},
        {QLocale(QLocale::Turkish, QLocale::Turkey), 0x041F, 1254},
        {QLocale(QLocale::Hebrew, QLocale::Israel), 0x040D, 1255},
        {QLocale(QLocale::Arabic, QLocale::Egypt), 0x0401, 1256},
        {QLocale(QLocale::Lithuanian, QLocale::Lithuania), 0x0427, 1257},
        {QLocale(QLocale::German, QLocale::Germany), 0x0407, 1252},
        {QLocale(QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia), 0x0C1A, 1251},
        {QLocale(QLocale::Hindi, QLocale::India), 0x0439, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LocaleId(c.locale), c.id) << c.locale.name().toStdString();
        EXPECT_EQ(LocaleCodePage(c.id), c.codePage) << c.locale.name().toStdString();
    }
}

TEST_F(LocaleCharsetTest, LoadMainFontFollowsTheLocaleUnlessACharsetIsStored)
{
    // Written as UTF-16 code units so the expected face name needs no source encoding.
    const QString japaneseFace = QString::fromUtf16(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
    struct Case
    {
        const char *what;
        QLocale::Language language;
        QLocale::Territory territory;
        QList<std::pair<QString, QString>> stored; // Main_Font key, value
        int charset;
        QString name;
        float size;
    };
    // With no stored charset the locale decides: English gives 0 and keeps the stored name,
    // Japanese gives 128 with its own face and 9 points even though FontSize=12 is stored, and
    // Russian gives 204 with an empty name. A stored FontCharset of 204 wins under a Japanese
    // locale and keeps Arial.
    const Case cases[] = {
        { "English keeps the font of the settings file", QLocale::English, QLocale::UnitedStates,
            { { "FontName", "Arial" } }, 0, "Arial", 8.0f },
        { "Japanese takes the Japanese face and size", QLocale::Japanese, QLocale::Japan,
            { { "FontName", "Arial" }, { "FontSize", "12" } }, 128, japaneseFace, 9.0f },
        { "Russian clears the face name", QLocale::Russian, QLocale::Russia,
            { { "FontName", "Arial" } }, 204, "", 8.0f },
        { "a stored charset is used without asking the locale", QLocale::Japanese, QLocale::Japan,
            { { "FontCharset", "204" }, { "FontName", "Arial" } }, 204, "Arial", 8.0f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so keys stored for an earlier case cannot reach a later
        // one.
        tiz::test::TemporaryAppFolder caseFolder;
        useLocale(c.language, c.territory);
        for (const auto &[key, value] : c.stored)
            ASSERT_TRUE(
                modINI::PutProfileValue(caseFolder.settingsPath(), "Main_Font", key, value));
        // LoadMainFont takes no arguments and leaves its results in the globals checked below.
        LoadMainFont();
        EXPECT_EQ(gFontCharset, c.charset);
        EXPECT_EQ(gFontName, c.name);
        EXPECT_EQ(gFontSize, c.size);
    }
}

TEST_F(LocaleCharsetTest, UnknownCodePageGivesCharsetOne)
{
    // Hindi maps to code page 0, which gives charset 1; gFontName is set first to show that
    // LocaleCharset clears it.
    useLocale(QLocale::Hindi, QLocale::India);
    gFontName = "Arial";
    EXPECT_EQ(LocaleCharset(), 1);
    EXPECT_EQ(gFontCharset, 1);
    EXPECT_EQ(gFontName, "");
}

TEST(CutAtNul, CutsAtTheFirstNul)
{
    // Only the text before the first NUL is kept; a text with no NUL, or an empty one, comes back
    // unchanged.
    EXPECT_EQ(CutAtNul(QString("1252") + QChar(0) + "xx"), "1252");
    EXPECT_EQ(CutAtNul("1252"), "1252");
    EXPECT_EQ(CutAtNul(""), "");
}
