#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace tiz::core {

// One control of a lookup editor bound to a column of its row.
struct LookupField
{
    enum class Kind { Line, MultiLine, Number, Check, Choice };
    LookupField(QString control_, QString column_, Kind kind_ = Kind::Line, QString caption_ = {},
                int maxLength_ = 0, bool centred_ = false, QStringList choices_ = {})
        : control(std::move(control_)), column(std::move(column_)), kind(kind_), caption(std::move(caption_)),
          maxLength(maxLength_), centred(centred_), choices(std::move(choices_))
    {
    }
    QString control;  // the control's name, e.g. "Text1(2)"
    QString column;
    Kind kind = Kind::Line;
    QString caption;  // label before the box, or the check box's text
    int maxLength = 0;  // 0: the column's defined size
    bool centred = false;
    QStringList choices;  // Choice: the entries offered
};

// Where a full-name editor finds its possible parents.
struct ParentRule
{
    enum class Filler { CustomerTypes, VendorTypes, JobTypes, Locations };
    Filler filler = Filler::CustomerTypes;
    QString checkCaption;  // "Subtype of" / "Sublocation of"
};

// How the name is compared with the other rows' names.
enum class NameCompare {
    FullName,  // the full name, as built from the parent and the name box
    Trimmed,   // the trimmed name box
    InCode,    // a long text column: compared row by row, trimmed
};

// Everything that differs between the lookup editors.
struct LookupEditorDescriptor
{
    QString formName;  // "frmShipVia"
    QString caption;   // "Ship Via"
    QString table;
    QString nameColumn;     // the column that must be unique
    QString nameControl;    // the name box among the fields
    NameCompare compare = NameCompare::Trimmed;
    QList<LookupField> fields;
    bool hasParent = false;
    ParentRule parent;
    // Columns a new row starts with 0 in (False for yes/no columns).
    QStringList zeroColumns;
    // Number and yes/no columns after the first get 0 (payment terms).
    bool zeroAllNumbers = false;
    bool paymentTermsLayout = false;
    // A key that matches no row opens a new row (customer types).
    bool newRowForMissingKey = false;
    // Locations: the company's own is named in Our Company; opened here it
    // shows that name, read-only with this hint, and keeps its stored name
    // and place. Empty for the other lists.
    QString companyLocationHint;
    QString emptyText, emptyTitle;
    QString duplicateText, duplicateTitle;
};

}  // namespace tiz::core
