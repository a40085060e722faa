#pragma once

// Renders module strings as images and asks the command-line peers (zbarimg,
// zint) what they make of them. Header only: every *_test.cpp here is a program.

#include "templates/barcodes/clsbarcode.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace tiz::test {

struct ToolRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(30000)) {
        run.errors = program + QStringLiteral(" did not run: ") + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromLatin1(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Dark bars on white, with a generous quiet zone all round.
inline QImage renderModules(const QString &modules, int moduleWidth = 3, int height = 80)
{
    const int margin = 20 * moduleWidth;
    QImage image(static_cast<int>(modules.size()) * moduleWidth + 2 * margin, height + 40,
                 QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const BarCodeBar &bar : clsBarCode::PrintBarCode(modules, moduleWidth))
        painter.fillRect(margin + bar.left, 20, bar.width, height, Qt::black);
    return image;
}

// What zbarimg reads from the rendered modules: one line per symbol found
// (an EAN/UPC add-on is a symbol of its own).
inline ToolRun decodeWithZbar(const QString &modules, const QStringList &settings)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("symbol.png"));
    if (!renderModules(modules).save(path))
        return ToolRun{-1, {}, QStringLiteral("could not save ") + path};
    ToolRun run = runTool(QStringLiteral("zbarimg"),
                          QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + settings
                              + QStringList{path});
    if (run.output.endsWith(u'\n'))
        run.output.chop(1);
    return run;
}

// The rows of zint's hexadecimal dump as module strings ("1" dark).
inline QStringList zintRows(const QStringList &arguments)
{
    const ToolRun run =
        runTool(QStringLiteral("zint"), QStringList{QStringLiteral("--dump")} + arguments);
    QStringList rows;
    for (const QString &line : run.output.split(u'\n', Qt::SkipEmptyParts)) {
        QString modules;
        for (const QString &group : line.split(u' ', Qt::SkipEmptyParts))
            for (QChar hex : group)
                modules += QStringLiteral("%1").arg(QString(hex).toInt(nullptr, 16), 4, 2,
                                                    QLatin1Char('0'));
        rows << modules;
    }
    return rows;
}

// A module string without the light modules at its ends (quiet zones and padding).
inline QString withoutLightEnds(QString modules)
{
    while (modules.startsWith(u'0'))
        modules.remove(0, 1);
    while (modules.endsWith(u'0'))
        modules.chop(1);
    return modules;
}

}  // namespace tiz::test
