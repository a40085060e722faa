#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace tiz::layouts {

// Opens the fixed-layout preview of the records `keys` of `kind` ("Order",
// "Invoice", "POrder", "Receiver") modally; with `print` it prints at once
// through the print dialog instead of showing the pages. Every record starts
// on a new page. A kind without a fixed layout gets a plain message.
void openFixedLayoutPreview(QWidget *parent, const QString &kind, const QList<std::int32_t> &keys,
                            bool print = false);

// Replaces the opener (tests); an empty function restores the window.
using FixedLayoutPreviewOpener =
    std::function<void(QWidget *parent, const QString &kind, const QList<std::int32_t> &keys, bool print)>;
void setFixedLayoutPreviewOpener(FixedLayoutPreviewOpener opener);

// Opens the statements of the parties `keys` of `kind` ("Customer" or
// "Vendor") for the period ("mm/dd/yy" days) and leaves the window open
// while the caller goes on. A period that is no dates gets a plain message
// and no window.
void openStatementWindow(QWidget *parent, const QString &kind, const QList<std::int32_t> &keys,
                         const QString &dateFrom, const QString &dateTo);
// Makes the lists' statement command open openStatementWindow().
void installStatementPreview();

}  // namespace tiz::layouts
