#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::reports {

// The families of pages: each draws its table over its own column widths.
enum class PageFamily { Document, Payment, Statement };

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
    // family's table writer (`write(companyFound, key, found)`, `error`).
    // The empty page when a key has no row; nothing, with the writer's error
    // in `errorText`, when a read fails.
    template<typename TableWriter>
    static std::optional<QString> documentsPage(const QList<std::int32_t> &keys, bool companyFound,
                                                QString &errorText, TableWriter &&makeWriter);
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
        bool found = false;
        if (!writer.write(companyFound, key, found)) {
            errorText = writer.error;
            return std::nullopt;
        }
        if (!found)
            return QString();
    }
    page += tail();
    return page;
}

}  // namespace tiz::reports
