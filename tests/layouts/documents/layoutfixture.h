/*
 * Builds fixed documents from set header, party, company and row values, lays each out as one
 * record onto a shared display list, and answers lookups by text, exact position, page and pen
 * width. Tests call set() before layOut(), because layOut builds its LayoutSettings from
 * settingsEntries at that moment. The list keeps every item drawn and the entries accumulate, so a
 * test that lays out more than once clears list and settingsEntries between runs. Lowering
 * pageHeight before layOut forces page breaks.
 */
#pragma once

#include "core/connection/companysettings.h"
#include "layouts/documents/documentlayoutkind.h"
#include "layouts/documents/fixeddocument.h"
#include "layouts/documents/fixeddocumentlayout.h"
#include "layouts/kit/fixedlayoutkit.h"
#include "platform/print/fixedlayoutcontext.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "platform/print/pagedisplaylist.h"

#include <gtest/gtest.h>

namespace tiz::test {

// Lays documents out on Letter paper with a monospace measurer (100 twips a
// character, lines 240 high: table rows 340, comment lines 300 apart) and
// finds what landed on the display list. Positions are on the paper: the
// margins of 700 twips included.
class LayoutFixture : public ::testing::Test
{
protected:
    // The amount and price formats are globals, so they are set for every test; amounts then print
    // with two places, as in 3.00 and 116.25.
    LayoutFixture()
    {
        Module1::gAmountFormat = QStringLiteral("###,##0.00");
        Module1::gPriceFormat = QStringLiteral("###,##0.00");
    }

    // The number is stored under the kind's own numberColumn, and Total defaults to 10. Each
    // requested line n adds code Pn with description "Line n", so the items test can look rows up
    // by their text.
    static layouts::FixedDocument document(const char *kind, const QString &number, int lines = 0)
    {
        layouts::FixedDocument result;
        result.kind = layouts::DocumentLayoutKind::find(QLatin1String(kind));
        result.header.set(QLatin1String(result.kind->numberColumn), Value(number));
        result.header.set(QStringLiteral("Total"), Value(10.0));
        result.party = layouts::LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Party Co"))},
                                          {QStringLiteral("BillingAddress1"), Value(QStringLiteral("1 Party Road"))}};
        result.company = layouts::LayoutRow{{QStringLiteral("CompanyName"), Value(QStringLiteral("Our Co"))}};
        for (int i = 1; i <= lines; ++i)
            result.lines.push_back(line(QStringLiteral("P%1").arg(i), QStringLiteral("Line %1").arg(i)));
        return result;
    }
    // Every row carries Quantity 2 and UnitPrice 1.5, which give "2", "1.50" and the Extention
    // value of 3.0 that the tables look for.
    static layouts::LayoutRow line(const QString &code, const QString &description)
    {
        return layouts::LayoutRow{{QStringLiteral("ProductCode"), Value(code)},
                                  {QStringLiteral("Description"), Value(description)},
                                  {QStringLiteral("Quantity"), Value(2)},
                                  {QStringLiteral("UnitPrice"), Value(1.5)},
                                  {QStringLiteral("Extention"), Value(3.0)}};
    }

    // Lays the document out as one record; answers its last page.
    int layOut(const layouts::FixedDocument &document)
    {
        // The paper is 12240 wide. The context writes into the fixture's list and starts on the
        // list's last page.
        print::FixedLayoutContext context(list, 12240, pageHeight);
        context.LayoutPage = list.lastPage();
        context.startRecord();
        // The settings section is built from the kind's own name and the entries present right
        // now, so a later set() has no effect on this run.
        const layouts::LayoutSettings settings(
            core::DocumentPrintSection(QLatin1String(document.kind->kind), settingsEntries));
        layouts::FixedLayoutKit kit(context, measurer, settings);
        layouts::layOutFixedDocument(kit, document);
        return context.LayoutPage;
    }
    void set(const char *key, const QString &value) { settingsEntries.append({QLatin1String(key), value}); }

    // The first matching item in drawing order wins. A page of 0 matches any page.
    const print::PageTextItem *text(const QString &wanted, int page = 0) const
    {
        for (const print::PageTextItem &item : list.texts())
            if (item.text == wanted && (page == 0 || item.page == page))
                return &item;
        return nullptr;
    }
    // Uses exact double equality, so callers must give the coordinates the layout computes, with
    // the margin included.
    const print::PageTextItem *textAt(double left, double top) const
    {
        for (const print::PageTextItem &item : list.texts())
            if (item.left == left && item.top == top)
                return &item;
        return nullptr;
    }
    // Empty texts are skipped, so blank captions never show up in the result.
    QStringList textsOn(int page) const
    {
        QStringList result;
        for (const print::PageTextItem &item : list.texts())
            if (item.page == page && !item.text.isEmpty())
                result << item.text;
        return result;
    }
    // Lines of a pen width that have a length.
    std::vector<print::PageShapeItem> visibleLines(double penWidth) const
    {
        std::vector<print::PageShapeItem> result;
        for (const print::PageShapeItem &shape : list.shapes())
            if (shape.penWidth == penWidth && (shape.x1 != shape.x2 || shape.y1 != shape.y2))
                result.push_back(shape);
        return result;
    }
    // Matches only horizontal lines of pen width 2 that run from x1 to x2 at height y. The page
    // defaults to 1.
    bool hasRule(double x1, double x2, double y, int page = 1) const
    {
        for (const print::PageShapeItem &shape : list.shapes())
            if (shape.x1 == x1 && shape.x2 == x2 && shape.y1 == y && shape.y2 == y && shape.page == page
                && shape.penWidth == 2)
                return true;
        return false;
    }

    // The layouts append to this list, and every lookup reads from it.
    print::PageDisplayList list;
    // Characters are 100 twips wide and lines are 240 high.
    print::FixedPitchMeasurer measurer{100, 240};
    QList<ini::ProfileEntry> settingsEntries;
    // The default is Letter height. Tests lower it to make the footer block break.
    double pageHeight = 15840;  // Letter
};

}  // namespace tiz::test
