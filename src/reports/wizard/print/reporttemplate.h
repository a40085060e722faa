#pragma once

#include "platform/print/printfont.h"

#include <QList>
#include <QString>

namespace tiz::reports {

// One control of a report section, in twips from the section's top left.
struct ReportControl
{
    enum Kind { Label, TextBox, Function, Line };
    enum { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    QString name;
    Kind kind = Label;
    QString caption;  // "%d": today's date, "%p": the page number
    print::PrintFont font;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 240;
    bool visible = true;
    int alignment = AlignLeft;
    QString dataField;   // text boxes and sum functions
    QString dataMember;  // "Child": the detail rows of a grouped report
    QString format;      // number format of the bound value; empty: as it comes
    bool clipped = true; // cut at its width; false: a free text that runs on

    bool isBound() const { return kind == TextBox || kind == Function; }
};

struct ReportSection
{
    QString name;
    double height = 0;
    QList<ReportControl> controls;

    ReportControl *control(const QString &controlName);
    const ReportControl *control(const QString &controlName) const;
};

// A report design: named sections in print order, each with named controls.
// The wizard fills one of two designs at every print: `rptCommon2` for a
// report without groups, `rptCommon` for a grouped one.
class ReportTemplate
{
public:
    static ReportTemplate rptCommon2();
    static ReportTemplate rptCommon();

    QString name() const { return m_name; }
    bool isGrouped() const { return section(QStringLiteral("GroupHeader")) != nullptr; }

    const QList<ReportSection> &sections() const { return m_sections; }
    ReportSection *section(const QString &sectionName);
    const ReportSection *section(const QString &sectionName) const;
    // The control of that name in any section; null when there is none.
    ReportControl *control(const QString &controlName);
    const ReportControl *control(const QString &controlName) const;
    // The control, which the design must hold: a missing one is a design
    // fault, thrown as std::logic_error.
    ReportControl &at(const QString &controlName);

private:
    QString m_name;
    QList<ReportSection> m_sections;

    friend class ReportTemplateDesigner;
};

}  // namespace tiz::reports
