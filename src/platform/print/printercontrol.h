#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <optional>

namespace tiz::print {

// Switches the program's printer between portrait and landscape (and to
// one-sided printing) around a report, and puts back what it found. Only
// the program's own printer object changes: the system's stored printer
// defaults are never written.
class PrinterControl
{
public:
    explicit PrinterControl(QPrinter &printer) : m_printer(printer) {}

    void ChngOrientationLandscape();
    void ChngOrientationPortrait();
    // The orientation and duplex mode the printer had before the first change.
    void ReSetOrientation();

    // The orientation set last: 1 portrait, 2 landscape, 0 before any change.
    short Orientation = 0;

private:
    void apply(QPageLayout::Orientation orientation);

    QPrinter &m_printer;
    std::optional<QPageLayout::Orientation> m_foundOrientation;
    QPrinter::DuplexMode m_foundDuplex = QPrinter::DuplexNone;
};

}  // namespace tiz::print
