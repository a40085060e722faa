#pragma once

#include <QList>

class QLineEdit;

namespace tiz::grid {
class FieldBinder;
class RecordsetModel;
}

namespace tiz::documents {

// The places a window's amount boxes and amount columns show and take
// amounts at: the company's amount decimals as this program holds them.
// When another workstation changed them, the window takes the new ones, so
// that its boxes show what its next save stores and take what is typed at
// the places the save rounds to.
class AmountPlaces
{
public:
    // Binds an amount box to its field at the amount decimals.
    static bool bind(grid::FieldBinder &binder, QLineEdit *box, const QString &field);
    // The boxes and columns that showed amounts at `formerDecimals` now show
    // and take them at the amount decimals; `lines` may be null.
    static void retake(grid::FieldBinder &binder, const QList<QLineEdit *> &boxes, grid::RecordsetModel *lines,
                       int formerDecimals);
};

}  // namespace tiz::documents
