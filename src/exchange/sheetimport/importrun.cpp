#include "exchange/sheetimport/importrun.h"

#include "exchange/sheetimport/cellconverter.h"
#include "exchange/sheetimport/importchanges.h"
#include "exchange/sheetimport/importkinds.h"
#include "exchange/sheetimport/targetrows.h"
#include "core/work/workprogress.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <optional>

namespace tiz::sheetimport {

namespace {

// A cell as a message quotes it: a long one by its start, so that a refusal
// stays readable (and small) whatever the cell holds.
QString quotedCell(const Value &cell)
{
    constexpr qsizetype kQuoted = 80;
    QString text = cell.toText();
    // A NUL would end the message where it stands.
    text.replace(QChar(u'\0'), QChar(0xFFFD));
    return text.size() <= kQuoted ? text : text.left(kQuoted) + QStringLiteral("…");
}

QString importCellText(const Value &value)
{
    if (value.isEmptyOrNull())
        return QString();
    const QString text = value.toText();
    return text.trimmed().isEmpty() ? QString() : text;
}

bool importIsBlank(const Value &value)
{
    return value.isEmptyOrNull() || value.toText().trimmed().isEmpty();
}

// A source column's target column, or -1 when it is not written.
int importTargetOf(const TargetRows &target, const QString &mapping, bool titles)
{
    if (titles && mapping.contains(QStringLiteral("Nothing")))
        return -1;
    return target.columnIndex(mapping);
}

// Where a cell stood, for the lists after the summary.
QString importPlace(const SourceRows &source, std::size_t row, int column)
{
    return QStringLiteral("%1 %2, %3")
        .arg(source.fromSheet ? QStringLiteral("row") : QStringLiteral("line"))
        .arg(source.table->rowNumbers[row])
        .arg(source.columnNames.value(column));
}

// The rows are read into changes this many at a time between reports.
constexpr std::size_t kRowsPerReport = 4096;

WorkProgress::Names importStoreNames()
{
    return { QStringLiteral("frmImportProgress"), QStringLiteral("Import"), QStringLiteral("Rows imported"),
             QStringLiteral("Stop the import") };
}

void importFillBlank(std::vector<Value> &values, int column, const Value &from)
{
    if (column < 0 || !importIsBlank(values[std::size_t(column)]) || from.isEmpty())
        return;
    values[std::size_t(column)] = from;
}

}  // namespace

ImportRun::Outcome ImportRun::run(const SourceRows &source)
{
    int keyColumn = -1;
    if (!confirm(source, &keyColumn))
        return {};
    return runRows(source, keyColumn);
}

bool ImportRun::confirm(const SourceRows &source, int *keyColumn)
{
    const bool titles = m_settings.mode == Mode::Append;
    QString fields;
    for (int c = 0; c < source.targets.size(); ++c) {
        const QString &mapping = source.targets.at(c);
        if (mapping == m_settings.keyField) {
            // Spreadsheet modes take the last such column; the titles name it once.
            if (!titles || *keyColumn < 0)
                *keyColumn = c;
            continue;
        }
        if (importTargetOf(m_target, mapping, titles) >= 0)
            fields += mapping + QStringLiteral("; ");
    }
    const int answer = tiz::ui::msgBox(m_settings.caption + QStringLiteral(" in the feilds: ") + QLatin1Char('\n')
                                           + fields + QLatin1Char('\n') + QStringLiteral(" Continue?"),
                                       tiz::ui::vbYesNo | tiz::ui::vbQuestion | tiz::ui::vbDefaultButton2,
                                       QStringLiteral("Update"));
    if (answer != tiz::ui::vbYes)
        return false;
    if (*keyColumn < 0) {
        tiz::ui::msgBox(titles ? QStringLiteral("The import without column '") + m_settings.keyField
                                     + QStringLiteral("' is impossible")
                               : QStringLiteral("The update without destination column  '") + m_settings.keyField
                                     + QStringLiteral("' is impossible"));
        return false;
    }
    // An update of the key column alone would find its rows and change
    // nothing of them.
    if (m_settings.mode == Mode::Update && fields.isEmpty()) {
        tiz::ui::msgBox(QStringLiteral("Only the column '%1' is mapped: the update has nothing to write. Map the "
                                       "columns to update.")
                            .arg(m_settings.keyField));
        return false;
    }
    // A title that names no column would stop the run half-way.
    if (titles)
        for (const QString &title : source.targets)
            if (!title.contains(QStringLiteral("Nothing")) && m_target.columnIndex(title) < 0) {
                QApplication::beep();
                tiz::ui::msgBox(QStringLiteral("The column '%1' is no field of the table %2.")
                                    .arg(title, m_target.table()),
                                tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
                return false;
            }
    return true;
}

ImportRun::Outcome ImportRun::runRows(const SourceRows &source, int keyColumn)
{
    Outcome outcome;
    outcome.asked = true;
    QString failure;
    if (!m_target.reopenIfStale(m_connection, &failure)) {
        QApplication::beep();
        tiz::ui::msgBox(failure, tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
        return outcome;
    }
    m_fill.purchase = m_target.columnIndex(QStringLiteral("PODescription"));
    m_fill.sales = m_target.columnIndex(QStringLiteral("InvDescription"));
    m_fill.fullName = m_target.columnIndex(QStringLiteral("FullName"));
    m_fill.productName = m_target.columnIndex(QStringLiteral("ProductName"));
    m_fill.customer = m_target.columnIndex(QStringLiteral("CustomNomer"));
    m_fill.vendor = m_target.columnIndex(QStringLiteral("VendorNomer"));
    const bool titles = m_settings.mode == Mode::Append;
    std::vector<int> targets;
    // The columns written, so that a row's work follows them and not the
    // sheet's width.
    std::vector<std::size_t> written;
    for (const QString &mapping : source.targets) {
        targets.push_back(importTargetOf(m_target, mapping, titles));
        if (targets.back() >= 0)
            written.push_back(targets.size() - 1);
    }

    ImportChanges changes(m_target);
    if (const ImportKind *kind = findImportKind(m_settings.regim); kind && kind->addedDefaultColumn)
        changes.setAddedDefault(QLatin1String(kind->addedDefaultColumn), Value(kind->addedDefault));
    QStringList refused, cut;
    QString updatedKeys;
    bool keyTaken = false; // an append left a row out: its key is in the table
    std::vector<ConvertedCell> converted(targets.size());
    const std::vector<SheetRow> &rows = source.table->rows;
    // The window is closed before any message of the run.
    std::optional<WorkProgress> window(std::in_place, importStoreNames());
    const auto stopped = [&] {
        window.reset();
        outcome.leftRows.clear();
        QApplication::beep();
        tiz::ui::msgBox(ImportChanges::stoppedText(), tiz::ui::vbOKOnly, QStringLiteral("Import"));
        return outcome;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r % kRowsPerReport == 0
            && !window->report(QStringLiteral("Reading the rows."), qint64(r), qint64(rows.size())))
            return stopped();
        const SheetRow &row = rows[r];
        const QString key = importCellText(row[std::size_t(keyColumn)]);
        if (key.trimmed().isEmpty()) {
            outcome.leftRows.push_back(int(r));
            continue;
        }
        int handle = changes.find(key);
        if ((m_settings.mode == Mode::Update && handle == ImportChanges::kNone)
            || (m_settings.mode == Mode::Append && handle != ImportChanges::kNone)) {
            keyTaken = keyTaken || m_settings.mode == Mode::Append;
            outcome.leftRows.push_back(int(r));
            continue;
        }
        bool fits = true;
        for (const std::size_t c : written) {
            const QString unreadable = source.table->unreadableReason(r, c);
            converted[c] = unreadable.isEmpty() ? convertCell(row[c], m_target.column(targets[c]))
                                                : ConvertedCell { Value(), false, false, unreadable };
            if (!converted[c].fits) {
                fits = false;
                refused << importPlace(source, r, int(c)) + QStringLiteral(": \"%1\" is %2")
                                                             .arg(quotedCell(row[c]), converted[c].problem);
            }
        }
        if (!fits) {
            outcome.leftRows.push_back(int(r));
            continue;
        }
        // A row already there keeps what an empty cell would give: an
        // update changes only what the sheet says.
        const bool updating = handle != ImportChanges::kNone;
        if (handle == ImportChanges::kNone) {
            handle = changes.addRow();
            ++outcome.added;
        } else if (m_settings.mode == Mode::AddAndUpdate) {
            updatedKeys += QStringLiteral(", ") + key;
            ++outcome.updated;
        } else {
            ++outcome.added;
        }
        std::vector<Value> &values = changes.values(handle);
        for (const std::size_t c : written) {
            if (updating && importIsBlank(row[c]))
                continue;
            values[std::size_t(targets[c])] = converted[c].value;
            if (converted[c].cut)
                cut << importPlace(source, r, int(c));
        }
        fillIns(values);
        changes.keyWritten(handle);
    }
    const bool stored = changes.store(m_connection, &failure, [&window](qint64 done, qint64 total) {
        return window->report(QStringLiteral("Storing the rows."), done, total);
    });
    if (!stored && window->stopped())
        return stopped();
    window.reset();
    if (!stored) {
        QApplication::beep();
        tiz::ui::msgBox(failure, tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
        outcome.leftRows.clear();
        return outcome;
    }
    outcome.stored = true;
    const int sourceRows = int(rows.size());
    // The grid's rows are the file's data rows (its title row is not among
    // them): a single row left out is marked and warned of too.
    outcome.red = m_settings.mode == Mode::Append && outcome.added < sourceRows;
    outcome.message = summary(outcome, updatedKeys, outcome.red && keyTaken);
    if (!refused.isEmpty())
        outcome.message += QStringLiteral("\n\nThese rows were left out: a value does not fit its column.\n")
                           + refused.join(QLatin1Char('\n'));
    if (!cut.isEmpty())
        outcome.message += QStringLiteral("\n\nThese texts were cut to the size of their column:\n")
                           + cut.join(QLatin1Char('\n'));
    tiz::ui::msgBox(outcome.message);
    return outcome;
}

QString ImportRun::summary(const Outcome &outcome, const QString &updatedKeys, bool keysTaken) const
{
    switch (m_settings.mode) {
    case Mode::AddAndUpdate:
        return QStringLiteral("Add %1 records. ").arg(outcome.added) + QLatin1Char('\n')
               + QStringLiteral("Update %1 records: ").arg(outcome.updated) + updatedKeys;
    case Mode::Update:
        return QStringLiteral("Update %1 records. ").arg(outcome.added);
    case Mode::Append:
        break;
    }
    QString text = QStringLiteral("Append %1 records. ").arg(outcome.added);
    // Rows left out for their values are listed with their reasons after
    // this; the warning is given only when rows were left out because their
    // numbers are taken.
    if (keysTaken)
        text += QStringLiteral("Some lines are not added in the table. They have nonunique numbers. Try change ")
                + m_settings.keyField + QStringLiteral(" and repeat import.");
    return text;
}

// The kind's fill-ins of a written row.
void ImportRun::fillIns(std::vector<Value> &values) const
{
    const auto value = [&values](int column) { return column < 0 ? Value() : values[std::size_t(column)]; };
    if (m_settings.regim == QLatin1String("Product")) {
        importFillBlank(values, m_fill.purchase, value(m_fill.sales));
        importFillBlank(values, m_fill.sales, value(m_fill.purchase));
        importFillBlank(values, m_fill.fullName, value(m_fill.productName));
        return;
    }
    if (m_settings.mode != Mode::Append)
        return;
    if (m_settings.regim == QLatin1String("Customer"))
        importFillBlank(values, m_fill.fullName, value(m_fill.customer));
    else if (m_settings.regim == QLatin1String("Vendor"))
        importFillBlank(values, m_fill.fullName, value(m_fill.vendor));
}

}  // namespace tiz::sheetimport
