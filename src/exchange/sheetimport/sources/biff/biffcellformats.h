#pragma once

#include "platform/db/value.h"

#include <QByteArray>
#include <QHash>
#include <vector>

namespace tiz::sheetimport {

// The cell formats of a BIFF workbook's globals (FORMAT, XF and DATEMODE
// records), so that a number stored by a formula reads as a plain cell of
// the same format does: a date, a date with time or a time of day.
class BiffCellFormats
{
public:
    enum class Shown { Number, Date, DateTime, Time };

    // Takes one record of the workbook globals; the others pass.
    void take(quint16 type, const QByteArray &data, bool biff8);

    Shown shown(quint16 xf) const;
    // The number as a cell of that format shows it: a date, a date and
    // time, a time text ("10:30:00"), else the number itself.
    Value value(quint16 xf, double number) const;

    // How a number format code shows a number.
    static Shown shownBy(const QString &formatCode);

private:
    QHash<quint16, Shown> m_formats; // by format number, for the codes the file defines
    std::vector<quint16> m_xfFormats; // the format number of each XF, in order
    bool m_from1904 = false;
};

}  // namespace tiz::sheetimport
