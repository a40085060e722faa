/*
 * Keeps editor openers keyed by form name in one function-local static hash that install,
 * isInstalled and open share. open looks up the request's editor and runs its opener; an editor
 * with no opener gets an information box instead. Installing a second opener under the same name
 * replaces the first.
 */
#include "core/fillers/addneweditors.h"

#include "platform/ui/dialogs.h"

#include <QHash>

namespace tiz::core {

namespace {

QHash<QString, AddNewEditors::Opener> &installedAddNewOpeners()
{
    static QHash<QString, AddNewEditors::Opener> installed;
    return installed;
}

struct EditorCaption
{
    const char *editor;
    const char *caption;
};

constexpr EditorCaption kCaptions[] = {
    {"frmPaymentTerms", "payment terms editor"},
    {"frmShipVia", "shipping method editor"},
    {"frmPaymentMethod", "payment method editor"},
    {"frmSalesTaxCode", "sales tax code editor"},
    {"ProduDet", "item editor"},
    {"frmScreenOptions", "template editor"},
};

}  // namespace

void AddNewEditors::install(const QString &editor, Opener opener)
{
    if (opener)
        installedAddNewOpeners().insert(editor, std::move(opener));
    else
        installedAddNewOpeners().remove(editor);
}

bool AddNewEditors::isInstalled(const QString &editor)
{
    return installedAddNewOpeners().contains(editor);
}

QString AddNewEditors::notAvailableText(const QString &editor)
{
    QString what = editor;
    // An editor missing from kCaptions is named by its form name, e.g. "frmFoo" gives "The frmFoo
    // is not available yet."
    for (const EditorCaption &caption : kCaptions) {
        if (editor == QLatin1String(caption.editor))
            what = QString::fromLatin1(caption.caption);
    }
    return QStringLiteral("The %1 is not available yet.").arg(what);
}

AddNewResult AddNewEditors::open(const AddNewRequest &request)
{
    const auto opener = installedAddNewOpeners().constFind(request.editor);
    if (opener == installedAddNewOpeners().constEnd()) {
        tiz::ui::msgBox(notAvailableText(request.editor), tiz::ui::vbOKOnly | tiz::ui::vbInformation);
        // A default AddNewResult: saved false, key 0, empty name.
        return {};
    }
    return (*opener)(request);
}

}  // namespace tiz::core
