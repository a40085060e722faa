#pragma once

#include "core/values/rowrecheck.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

// The families of pages: each draws its table over its own column widths.
enum class PageFamily { Document, Payment, Statement };

// How the table of one document was written: Changed when its row read
// again after its lines was not the row read first (see core::RowRecheck),
// NotFound when it is not there (or was deleted meanwhile), Failed when a
// query failed.
enum class TableWritten { Written, NotFound, Changed, Failed };

// What every page shares: head and tail, the frame of each document's table
// and the rules between its blocks. Lines end with CR LF. The page is UTF-8
// and says so in its META line.
class HtmlPageFrame
{
public:
    static const QString kLineBreak;

    static QString head();
    static QString tail();
    // "<TABLE ...>" and the width row of the family, each piece followed by a
    // line break.
    static QString tableOpen(PageFamily family);
    // The end rule (left open) and the spacer row that close a table.
    static QString tableClose(PageFamily family);

    // Rules over seven columns (documents and payments), without line break.
    static QString plainRule();
    static QString spacedRule();
    static QString tableHeadRule();
    static QString openRule();
    // The statement's rules over six columns.
    static QString plainRule6();
    static QString spacedRule6();
    static QString tableHeadRule6();
    static QString openRule6();

    // One page of the documents of `keys`, in order, each written by the
    // family's table writer (`write(companyFound, key)` answering
    // TableWritten, `error`). A table whose document changed while it was
    // read is written again, up to RowRecheck::kMostReads times. The empty
    // page when a key has no row; nothing, with the writer's error in
    // `errorText`, when a read fails or the document changed at every read.
    template<typename TableWriter>
    static std::optional<QString> documentsPage(const QList<std::int32_t> &keys, bool companyFound,
                                                QString &errorText, TableWriter &&makeWriter);

    // The end of a document's table: its row `key` read again after its
    // lines (`recheck`, sent ahead with them) compared with `before`, the
    // row as first read (RowRecheck::ownValues()). `error` says why when it
    // is not Written: a document of kind `kind` and number `number` that
    // changed, or the failed read.
    static TableWritten recheckedTable(db::Connection &connection, const core::RowRecheck &recheck,
                                       const std::vector<Value> &before, std::int64_t key, const QString &kind,
                                       const QString &number, QString &error);
};

// The pages' own short name for the line break, used between every tag.
inline const QString &LB = HtmlPageFrame::kLineBreak;

template<typename TableWriter>
std::optional<QString> HtmlPageFrame::documentsPage(const QList<std::int32_t> &keys, bool companyFound,
                                                    QString &errorText, TableWriter &&makeWriter)
{
    QString page = head();
    auto writer = makeWriter(page);
    for (const std::int32_t key : keys) {
        const qsizetype start = page.size();
        TableWritten written = TableWritten::Changed;
        for (int read = 0; read < core::RowRecheck::kMostReads && written == TableWritten::Changed; ++read) {
            page.truncate(start);
            written = writer.write(companyFound, key);
        }
        if (written == TableWritten::NotFound)
            return QString();
        if (written != TableWritten::Written) {
            errorText = writer.error;
            return std::nullopt;
        }
    }
    page += tail();
    return page;
}

}  // namespace tiz::reports
