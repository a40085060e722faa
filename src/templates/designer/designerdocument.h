#pragma once

#include "templates/designer/scene/bandlayout.h"
#include "templates/text/printtemplate.h"
#include "templates/text/printtemplatewriter.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <array>

namespace tiz::templates {

// One element as the designer holds it: the element, its number within its
// kind (1, 2, 3 ... as the kind's counter gave it) and whether it is shown.
// A hidden element was deleted: it keeps its number and is never written.
struct DesignerElement
{
    TemplateElement element;
    int number = 0;
    bool visible = true;
    // The font dialog's strikethrough of a label or field: the template
    // text does not hold it, so it is neither written nor shown.
    bool strikethrough = false;
    // A picture turned or mirrored in the designer; it shows instead of the
    // file until another picture is loaded. The template keeps the path only.
    QImage shownPicture;
};

// The template the designer edits and everything the designer counts with:
// the elements with their numbers, the six element counters, each band's
// next catalogue entry, the page size, the current file and the changed
// flag. Every change goes through here, so the scene follows by the signals
// and the flag is set in one place.
class DesignerDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr int KindCount = 6;
    // The page of a new designer.
    static constexpr double newPageWidth = 8652;
    static constexpr double newPageHeight = 5004;

    explicit DesignerDocument(QObject *parent = nullptr);

    // The template kind (the opener's pbRegim): a label kind edits the
    // footer band alone and opens only its own kind's templates.
    QString regim() const { return m_regim; }
    void setRegim(const QString &regim);
    bool isLabelTemplate() const;

    const BandGeometry &band(TemplateBand which) const { return m_bands[std::size_t(which)]; }
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }
    const BandPlacement &placement() const { return m_placement; }
    // Band and page sizes change the layout only, never the changed flag.
    void setBandHeight(TemplateBand which, double height);
    void setPageSize(double width, double height);
    // Places the bands for the current heights and page (the footer takes
    // the rest) and tells the scene.
    void layOutBands();

    const QList<DesignerElement> &elements() const { return m_elements; }
    const DesignerElement &element(int id) const { return m_elements[id]; }
    int counter(int kind) const { return m_counters[std::size_t(kind)]; }
    // Adds an element of its kind with the kind's next number; returns its id.
    int addElement(const TemplateElement &element);
    void setElementVisible(int id, bool visible);
    // Replaces what an element holds (its number and visibility stay) and
    // sets the changed flag.
    void setElement(int id, const TemplateElement &element);
    void setStrikethrough(int id, bool strikethrough) { m_elements[id].strikethrough = strikethrough; }
    // Shows `picture` for an image element (a null image: its file again).
    void setShownPicture(int id, const QImage &picture);

    int nextCatalogueEntry(TemplateBand which) const { return m_nextEntry[std::size_t(which)]; }
    void setNextCatalogueEntry(TemplateBand which, int index) { m_nextEntry[std::size_t(which)] = index; }

    QString currentFile() const { return m_currentFile; }
    void setCurrentFile(const QString &path) { m_currentFile = path; }

    bool isChanged() const { return m_changed; }
    void markChanged();
    void clearChanged();

    // Removes every element and sets the counters back to 0, except the
    // bar-code counter: new bar codes go on numbering.
    void clearTemplate();

    // The stored form: the document record with the kind, the four bands,
    // then the shown elements, grouped by kind in number order.
    TemplateWriteResult text(TemplateTextVariant variant) const;

    enum class LoadResult { Loaded, NotLabelTemplate };
    // Adds the template text's bands and elements to what is held (callers
    // clear first). While a label kind is edited, a document record of
    // another kind stops the reading there: what came before it stays.
    // The page then takes the sum of the bands and the head band's width.
    LoadResult load(QStringView text);

Q_SIGNALS:
    void cleared();
    void elementAdded(int id);
    void elementChanged(int id);
    void bandsPlaced();
    void changedFlagChanged(bool changed);

private:
    QString m_regim;
    std::array<BandGeometry, 4> m_bands;
    double m_pageWidth = newPageWidth;
    double m_pageHeight = newPageHeight;
    BandPlacement m_placement;
    QList<DesignerElement> m_elements;
    std::array<int, KindCount> m_counters = {};
    std::array<int, 4> m_nextEntry = {};
    QString m_currentFile;
    bool m_changed = false;
};

}  // namespace tiz::templates
