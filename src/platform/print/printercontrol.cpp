/*
 * Records the printer's orientation and duplex mode at the first switch, applies each switch to
 * the printer, and restores what was recorded in ReSetOrientation.
 */
#include "platform/print/printercontrol.h"

namespace tiz::print {

void PrinterControl::ChngOrientationLandscape()
{
    Orientation = 2;
    apply(QPageLayout::Landscape);
}

void PrinterControl::ChngOrientationPortrait()
{
    Orientation = 1;
    apply(QPageLayout::Portrait);
}

void PrinterControl::ReSetOrientation()
{
    // With no switch since the last reset nothing is recorded, so the printer is left as it is.
    if (!m_foundOrientation)
        return;
    m_printer.setPageOrientation(*m_foundOrientation);
    m_printer.setDuplex(m_foundDuplex);
    Orientation = *m_foundOrientation == QPageLayout::Landscape ? 2 : 1;
    // Clearing the record lets the next switch record the printer's state afresh.
    m_foundOrientation.reset();
}

void PrinterControl::apply(QPageLayout::Orientation orientation)
{
    // Only the first switch records, so after several switches the reset still returns to the
    // state before the first.
    if (!m_foundOrientation) {
        m_foundOrientation = m_printer.pageLayout().orientation();
        m_foundDuplex = m_printer.duplex();
    }
    m_printer.setPageOrientation(orientation);
    m_printer.setDuplex(QPrinter::DuplexNone);
}

}  // namespace tiz::print
