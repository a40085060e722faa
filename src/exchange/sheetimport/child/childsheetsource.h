#pragma once

#include "exchange/sheetimport/sources/sheetsource.h"
#include "exchange/sheetimport/child/sheettransfer.h"

#include <functional>

namespace tiz::sheetimport {

// A workbook (.xls, .xlsx, .ods or a text file) read by the reading program
// (izeziv-sheetread, beside this program) under a memory and a time limit:
// a file that crashes a reader, loops or asks for more memory than a
// workbook may take ends that program, and this one reports the reason and
// goes on. The program reads every sheet at once; this side keeps them,
// held to a bound of its own.
class ChildSheetSource : public SheetSource
{
public:
    // How the file is read: by what its contents say, or as comma-separated
    // text whatever its name, its first record a row too (the import's text
    // mode).
    enum class Kind { ByContents, PlainText };
    // Told how far a reading has come: `total` 0 while the reading program
    // reads (how long it takes is not known), then the answer taken in
    // (`done` of `total` bytes). False stops the reading there: the reading
    // program is ended and nothing is kept.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    // Nothing, with a message naming the file and the reason, when it
    // cannot be read (or the reading was stopped).
    static std::unique_ptr<ChildSheetSource> open(const QString &path, QString *error, Kind kind = Kind::ByContents,
                                                  const Progress &progress = {});
    // What a stopped reading says.
    static QString stoppedText();

    QStringList sheetNames() const override;
    // A copy of the sheet (none of a sheet given away by takeSheet).
    bool readSheet(const QString &sheet, SheetTable &table, QString *error) const override;
    // The sheet itself, given away so that the workbook is held once: asked
    // for again, the workbook is read again (told to `progress`).
    bool takeSheet(const QString &sheet, SheetTable &table, QString *error, const Progress &progress = {});

    // The reading program: by default izeziv-sheetread in the folder of
    // this program. Tests point at the one the build made; the empty text
    // restores the default.
    static QString readerProgram();
    static void setReaderProgram(const QString &path);
    // The memory one reading may take beyond what the reading program
    // needs to start, and the processor time it may take (its own work: a
    // busy machine slows an honest reading without ending it).
    static int memoryLimitMegabytes();
    static void setMemoryLimitMegabytes(int megabytes);
    static int timeLimitSeconds();
    static void setTimeLimitSeconds(int seconds);
    // The sentence that ends a reading stopped past `seconds` of processor
    // time (after the file is named).
    static QString pastTimeLimitText(int seconds);
    // What this program keeps of one workbook's answer at most (its sheets'
    // rows, cells and texts, each distinct text once); a workbook past it
    // is refused with a message naming it. By default every file within the
    // cell limit fits, with room for the letters of its texts; 0 puts the
    // default back.
    static int holdLimitMegabytes();
    static void setHoldLimitMegabytes(int megabytes);
    // The most filled cells the reading program reads of one sheet.
    static std::size_t sheetCellLimit();
    static void setSheetCellLimit(std::size_t cells);

private:
    ChildSheetSource() = default;
    bool readAll(QString *error, const Progress &progress);
    std::size_t indexOf(const QString &sheet) const;

    QString m_path;
    Kind m_kind = Kind::ByContents;
    std::vector<SheetTransfer::Sheet> m_sheets;
    std::vector<bool> m_taken;
};

}  // namespace tiz::sheetimport
