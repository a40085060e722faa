/*
 * Test fixture that opens the template designer on a database row of its own. SetUp inserts an
 * Invoice template named Mine, points a frmNewProperties at its key, fills three catalogue
 * entries, and then loads and shows the window at 1280 x 720. Helpers add elements from prototypes
 * and read them back by id. Other helpers find actions by object name and convert between band
 * twips and viewport pixels, so that tests can send a drag as a press, a move and a release on the
 * viewport. TearDown destroys the window before the database fixture tears down.
 */
#pragma once

// The designer window opened on a template row of its own, shown at 15
// twips per pixel, with a small field catalogue, and the mouse on its
// viewport.
#include "support/companydatabasetest.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/scene/designerband.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/designer/frmnewproperties.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>
#include <memory>

namespace tiz::templates {

class DesignerEditingWindow : public test::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        test::CompanyDatabaseTest::SetUp();
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint) "
                                                "VALUES ('Invoice', 'Mine', '')")));
        // The highest PKey is taken as the key of the row just inserted.
        key = std::int32_t(scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
        designer = std::make_unique<frmNewProperties>(db());
        designer->pbKey = key;
        // The entries are filled before load(). Only Price also gets its third and fourth values.
        designer->catalogue.entry(TemplateBand::Head, 1) = {QStringLiteral("Invoice No."), QStringLiteral("aInvNomer"), {}, {}};
        designer->catalogue.entry(TemplateBand::Item, 1) = {QStringLiteral("Qty"), QStringLiteral("dQty"), {}, {}};
        designer->catalogue.entry(TemplateBand::Item, 2) = {QStringLiteral("Price"), QStringLiteral("dPrice"),
                                                            QStringLiteral("DecimalPrice"), QStringLiteral("1")};
        designer->load();
        designer->resize(1280, 720);
        designer->show();
    }
    void TearDown() override
    {
        // The window is destroyed first because it was built on db(), which belongs to the base
        // fixture.
        designer.reset();
        test::CompanyDatabaseTest::TearDown();
    }

    // box is in band twips. The default places a 600 x 300 element at (200, 100) of the band.
    int added(int kind, TemplateBand band, QRectF box = QRectF(200, 100, 600, 300))
    {
        TemplateElement element = DesignerPrototypes::of(kind);
        element.band = band;
        element.left = box.left();
        element.top = box.top();
        element.width = box.width();
        element.height = box.height();
        return designer->document().addElement(element);
    }
    const TemplateElement &element(int id) const { return designer->document().element(id).element; }
    QRectF box(int id) const { return QRectF(element(id).left, element(id).top, element(id).width, element(id).height); }
    QAction *item(const char *name) const { return designer->findChild<QAction *>(QString::fromLatin1(name)); }
    QWidget *viewport() const { return designer->viewport()->viewport(); }
    // The pixel of the viewport nearest a band point, and the band point that pixel stands for.
    QPoint pixel(TemplateBand band, QPointF twips) const
    {
        // mapFromScene returns a whole pixel, so twipsOf(band, pixel(band, p)) can differ from p
        // by up to a pixel's worth of twips.
        return designer->viewport()->mapFromScene(designer->scene().band(band)->mapToScene(twips));
    }
    QPointF twipsOf(TemplateBand band, QPoint at) const
    {
        return designer->scene().band(band)->mapFromScene(designer->viewport()->mapToScene(at));
    }
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // The move is built by hand so that it reports the left button as held between the press
        // and the release.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }

    // These members are declared before designer, so they are destroyed after it.
    test::TemporaryAppFolder folder;
    test::ScriptedResponder responder;
    std::int32_t key = 0;
    std::unique_ptr<frmNewProperties> designer;
};

}  // namespace tiz::templates
