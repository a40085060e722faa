// The main() of every test program: a QApplication (offscreen under CTest)
// so that widgets, fonts and printers can be used, then all tests.
//
// TIZ_TEST_SCREENS="1280x720,1600x1000" gives the offscreen platform those
// screens side by side (the first is the primary one), for the tests that
// check how windows fit real screen sizes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString configureTestScreens()
{
    const QString sizes = qEnvironmentVariable("TIZ_TEST_SCREENS");
    if (sizes.isEmpty())
        return {};
    QStringList screens;
    int left = 0;
    for (const QString &size : sizes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = size.split(QLatin1Char('x'));
        if (parts.size() != 2)
            continue;
        const int width = parts[0].toInt();
        const int height = parts[1].toInt();
        screens << QStringLiteral(R"({"name":"S%1x%2","x":%3,"y":0,"width":%1,"height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1})")
                       .arg(width)
                       .arg(height)
                       .arg(left);
        left += width;
    }
    const QString path = QDir::temp().filePath(QStringLiteral("tiz-test-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(QStringLiteral(R"({"screens":[%1]})").arg(screens.join(QLatin1Char(','))).toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    return path;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString screens = configureTestScreens();
    QApplication app(argc, argv);
    if (!screens.isEmpty())
        QFile::remove(screens);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
