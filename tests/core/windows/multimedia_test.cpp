/*
 * Checks that PlayWave returns false, waiting or not, for a missing file, a file that is not a
 * wave, a folder and an empty path, and that none of these failures shows a message box.
 */
#include "core/windows/multimedia.h"

#include "support/scriptedresponder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Multimedia, AMissingOrUnreadableSoundIsSilent)
{
    tiz::test::ScriptedResponder responder;  // any message box would fail the test
    QTemporaryDir folder;
    const QString notWave = folder.filePath("beep.wav");
    QFile file(notWave);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a wave file");
    file.close();
    for (bool wait : {true, false}) {
        EXPECT_FALSE(Multimedia::PlayWave(folder.filePath("missing.wav"), wait));
        EXPECT_FALSE(Multimedia::PlayWave(notWave, wait));
        EXPECT_FALSE(Multimedia::PlayWave(folder.path(), wait));
        EXPECT_FALSE(Multimedia::PlayWave(QString(), wait));
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}
