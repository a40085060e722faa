/*
 * Builds the built-in print and screen template texts from static record tables. find matches a
 * kind name exactly against kBuiltIns. printText joins the print records with CRLF and, for kinds
 * flagged with a picture, completes the image record with the logo path. screenText turns each
 * flag-and-caption entry into a numbered ScreenTemplateText record. install registers both
 * functions with DefaultTemplates, so the texts are built when a kind is requested.
 */
#include "templates/builtins/builtintemplates.h"

#include "core/fillers/defaulttemplates.h"
#include "platform/app/applicationfolder.h"
#include "templates/builtins/builtinprinttexts_p.h"
#include "templates/builtins/builtinscreentexts_p.h"
#include "templates/screen/screentemplatetext.h"

#include <QFileInfo>

#include <span>

namespace tiz::templates {

namespace {

using namespace builtins;

// One template kind: its name, its print records and its screen entries. An empty screen span
// marks the label kinds, which have no screen text.
struct BuiltIn
{
    const char *kind;
    std::span<const char *const> print;
    std::span<const char *const> screen;
    bool picture;  // the image names the application folder's logo
};

// Names are matched case-sensitively, and the first match wins.
const BuiltIn kBuiltIns[] = {
    {"Invoice", kPrintInvoice, kScreenInvoice, true},
    {"Order", kPrintOrder, kScreenOrder, true},
    {"SaleReceipt", kPrintSaleReceipt, kScreenSaleReceipt, false},
    {"Estimate", kPrintEstimate, kScreenEstimate, true},
    {"POrder", kPrintPOrder, kScreenPOrder, true},
    {"Receiver", kPrintReceiver, kScreenReceiver, true},
    {"Payment", kPrintPayment, kScreenPayment, false},
    {"PaymentVen", kPrintPaymentVen, kScreenPaymentVen, false},
    {"Transfer", kPrintTransfer, kScreenTransfer, false},
    {"WorkOrder", kPrintWorkOrder, kScreenWorkOrder, false},
    {"Product", kPrintProduct, {}, false},
    {"Customer", kPrintCustomer, {}, false},
    {"Vendor", kPrintVendor, {}, false},
};

// A bare file name, resolved against the application folder in picturePath.
const QString kPictureFile = QStringLiteral("3DLRSIGN.wmf");

const BuiltIn *find(const QString &kind)
{
    for (const BuiltIn &builtIn : kBuiltIns)
        if (kind == QLatin1String(builtIn.kind))
            return &builtIn;
    return nullptr;
}

QString picturePath()
{
    const QString path = ApplicationFolder::filePath(kPictureFile);
    // The logo is the shop's own file: while there is none the image names
    // nothing (a template keeps no name of a missing picture). A folder
    // name with a comma would split the record: the image then stays empty
    // rather than break the template.
    if (!QFileInfo::exists(path))
        return {};
    // A path containing a comma yields the empty string, like a missing file.
    return path.contains(QLatin1Char(',')) ? QString() : path;
}

}  // namespace

QString BuiltInTemplates::printText(const QString &kind)
{
    const BuiltIn *builtIn = find(kind);
    if (!builtIn)
        return {};
    QString text;
    // The accumulated text ends with the record just added, so the comma test applies to that
    // record. The path therefore lands as the record's last field, before its CRLF.
    for (const char *record : builtIn->print) {
        text += QString::fromUtf8(record);
        if (builtIn->picture && text.endsWith(QLatin1Char(',')) && QByteArrayView(record).contains(",image,"))
            text += picturePath();
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString BuiltInTemplates::screenText(const QString &kind)
{
    const BuiltIn *builtIn = find(kind);
    if (!builtIn)
        return {};
    QString text;
    int index = 0;
    // Each entry is a '1' or other flag character, a separator, then the caption. For example, "1
    // Total" gives flag true and caption "Total". Records are numbered from 0 in list order.
    for (const char *valueAndCaption : builtIn->screen) {
        const QString entry = QString::fromUtf8(valueAndCaption);
        text += ScreenTemplateText::record(index++, entry.startsWith(QLatin1Char('1')), entry.mid(2))
              + QStringLiteral("\r\n");
    }
    return text;
}

void BuiltInTemplates::install()
{
    // The lambda captures nothing and calls printText and screenText on each request, so picture
    // paths reflect the folder at that moment.
    core::DefaultTemplates::setTextSource([](const QString &kind) {
        return core::DefaultTemplates::Texts{printText(kind), screenText(kind)};
    });
}

}  // namespace tiz::templates
