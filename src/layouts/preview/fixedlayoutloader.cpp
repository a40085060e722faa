/*
 * Turns a kind and a list of record keys into laid-out pages. load() picks the payment, statement
 * or document path by kind and reads each record through its reader. It then starts the record on
 * the shared FixedLayoutContext and lets the kind's layout place it with a FixedLayoutKit built
 * from freshly read settings. A bad key only adds a line to m_problems, which each load clears,
 * and costs only its own pages. Template captions are cached per template key for one load, and
 * statements need setPeriod() before load().
 */
#include "layouts/preview/fixedlayoutloader.h"

#include "layouts/documents/documentlayoutkind.h"
#include "layouts/documents/fixeddocumentlayout.h"
#include "layouts/documents/fixeddocumentreader.h"
#include "layouts/kit/fixedlayoutkit.h"
#include "layouts/payments/fixedpaymentreader.h"
#include "layouts/payments/paymentlayout.h"
#include "layouts/statements/fixedstatementreader.h"
#include "layouts/statements/statementbodylayout.h"
#include "layouts/statements/statementheadlayout.h"
#include "layouts/statements/statementperiod.h"
#include "platform/print/fixedlayoutcontext.h"
#include "templates/screen/screentemplatecaptions.h"

namespace tiz::layouts {

FixedLayoutLoader::FixedLayoutLoader(db::Connection &connection, const print::TextMeasurer &measurer,
                                     QString settingsPath)
    : m_connection(connection), m_measurer(measurer), m_settingsPath(std::move(settingsPath))
{
}

// Both payment kinds and both statement kinds match by exact string; any other spelling falls
// through to the document kinds.
bool FixedLayoutLoader::isPayment(const QString &kind)
{
    return kind == QLatin1String("Payment") || kind == QLatin1String("PaymentVen");
}

bool FixedLayoutLoader::isStatement(const QString &kind)
{
    return kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
}

// A record whose header row is missing, unreadable or changed at every
// read is named and takes no page.
bool FixedLayoutLoader::headerRead(LayoutRowReader::Found found, const QString &kind, std::int32_t key,
                                   const QString &error)
{
    // Only Found::Row lets the record be laid out; every other outcome adds a problem naming the
    // kind and key and returns false.
    switch (found) {
    case LayoutRowReader::Found::Row:
        return true;
    case LayoutRowReader::Found::NoRow:
        m_problems << QStringLiteral("The %1 with the key %2 was not found; it is left out.").arg(kind).arg(key);
        return false;
    case LayoutRowReader::Found::Failed:
        m_problems << QStringLiteral("The %1 with the key %2 could not be read: %3").arg(kind).arg(key).arg(error);
        return false;
    // Changing leaves the switch for the message below, which asks the user to print again.
    case LayoutRowReader::Found::Changing:
        break;
    }
    m_problems << QStringLiteral("The %1 with the key %2 is being changed by another user: it could not be read as "
                                 "one and is left out. Print it again in a moment.")
                      .arg(kind)
                      .arg(key);
    return false;
}

LayoutSettings FixedLayoutLoader::settingsOf(const QString &kind, const LayoutRow &header)
{
    // A missing, non-numeric or non-positive TemplateKey means no screen template, so the settings
    // come from the settings file alone.
    bool ok = false;
    const std::int64_t templateKey = header.value(QStringLiteral("TemplateKey")).toInteger(&ok);
    if (!ok || templateKey < 1)
        return LayoutSettings::read(m_settingsPath, kind);
    // The first record of a template reads its captions and later records reuse them; three
    // invoices on template 4 read its captions once per load.
    auto captions = m_templateCaptions.find(templateKey);
    if (captions == m_templateCaptions.end()) {
        try {
            captions = m_templateCaptions.insert(
                templateKey, templates::ScreenTemplateCaptions::read(m_connection, kind, templateKey));
        } catch (const std::exception &error) {
            m_problems << QStringLiteral("The captions of the screen template with the key %1 could not be read; "
                                         "the page prints its own: %2")
                              .arg(templateKey)
                              .arg(QString::fromUtf8(error.what()));
            // An empty map is cached on failure, so the failure is reported once per template and
            // its records print the page's own captions.
            captions = m_templateCaptions.insert(templateKey, {});
        }
    }
    return LayoutSettings::read(m_settingsPath, kind, *captions);
}

void FixedLayoutLoader::sendCaptionsAlong(LayoutRowReader &reader, const QString &kind) const
{
    // Given a record's header row, this asks for the template's captions only when settingsOf()
    // has not cached them; readStep may give no step, and then nothing extra is read.
    reader.sendAlong([this, kind](const LayoutRow &header) {
        std::vector<db::BatchStep> reads;
        const Value templateKey = header.value(QStringLiteral("TemplateKey"));
        if (m_templateCaptions.contains(templateKey.toInteger()))
            return reads;
        if (std::optional<db::BatchStep> read = templates::ScreenTemplateCaptions::readStep(kind, templateKey))
            reads.push_back(std::move(*read));
        return reads;
    });
}

void FixedLayoutLoader::setPeriod(const QString &from, const QString &to)
{
    m_dateFrom = from;
    m_dateTo = to;
}

// One statement per party, each from a new page; the period is read once.
bool FixedLayoutLoader::loadStatements(const QString &kind, const QList<std::int32_t> &keys,
                                       print::FixedLayoutContext &context,
                                       std::shared_ptr<const print::PagePicture> logo)
{
    QString periodError;
    // The period is parsed once for all parties; an unreadable period adds its error and lays out
    // no statement.
    const StatementPeriod period = StatementPeriod::read(m_dateFrom, m_dateTo, &periodError);
    if (!period.isValid()) {
        m_problems << periodError;
        return false;
    }
    const QString party = kind == QLatin1String("Vendor") ? QStringLiteral("vendor") : QStringLiteral("customer");
    FixedStatementReader reader(m_connection);
    FixedStatement statement;
    for (const std::int32_t key : keys) {
        // readParty clears statement first, so reusing one FixedStatement across keys carries
        // nothing over.
        const FixedStatementReader::Found found = reader.readParty(kind, key, period.from, period.to, statement);
        if (found == FixedStatementReader::Found::NoRow) {
            m_problems << QStringLiteral("The %1 with the key %2 was not found; it is left out.").arg(party).arg(key);
            continue;
        }
        // A party whose row read failed, or whose company, balances or documents could not be
        // read, takes no page.
        if (found == FixedStatementReader::Found::Failed || !reader.readRest(key, statement)) {
            // A statement without its balances or documents would mislead.
            m_problems << QStringLiteral("The statement of the %1 with the key %2 could not be read: %3")
                              .arg(party)
                              .arg(key)
                              .arg(reader.error());
            continue;
        }
        context.startRecord();
        // Statements take their kind's plain settings, with no template captions.
        const LayoutSettings settings = LayoutSettings::read(m_settingsPath, kind);
        FixedLayoutKit kit(context, m_measurer, settings);
        kit.logo = logo;
        // The head, the documents and the footer are placed in this order through the same kit.
        StatementHeadLayout(kit, statement).PrintStatementHeader();
        StatementBodyLayout body(kit, statement);
        body.PrintStatementInvoices();
        body.PrintStatementFooter();
    }
    return true;
}

bool FixedLayoutLoader::loadPayments(const QString &kind, const QList<std::int32_t> &keys,
                                     print::FixedLayoutContext &context,
                                     std::shared_ptr<const print::PagePicture> logo)
{
    FixedPaymentReader reader(m_connection);
    // Installed before the loop so the caption read can go with each payment's reads.
    sendCaptionsAlong(reader, kind);
    FixedPayment payment;
    for (const std::int32_t key : keys) {
        // The reader clears complete for a payment found but not whole; it is still laid out, then
        // named below.
        bool complete = true;
        if (!headerRead(reader.read(kind, key, payment, complete), kind, key, reader.error()))
            continue;
        context.startRecord();
        const LayoutSettings settings = settingsOf(kind, payment.header);
        FixedLayoutKit kit(context, m_measurer, settings);
        kit.logo = logo;
        PaymentLayout(kit, payment).layOut();
        if (!complete) {
            // The message names the payment by its PaymentNomer, or by its key when that is empty.
            const QString number = FixedLayoutKit::plain(payment.header.value(QStringLiteral("PaymentNomer")));
            m_problems << QStringLiteral("The %1 %2 is not complete on its pages: %3")
                              .arg(kind, number.isEmpty() ? QString::number(key) : number, reader.error());
        }
    }
    return true;
}

std::optional<QString> FixedLayoutLoader::unavailable(const QString &kind)
{
    // Document, payment and statement kinds give nothing; Label gets its own message, and any
    // other kind is pointed to the Template option.
    if (DocumentLayoutKind::find(kind))
        return std::nullopt;
    if (isPayment(kind) || isStatement(kind))
        return std::nullopt;
    if (kind == QLatin1String("Label"))
        return QStringLiteral("Label sheets are not available yet.");
    return QStringLiteral("%1 documents have no fixed layout. Choose the Template option to preview or "
                          "print them.")
        .arg(kind);
}

bool FixedLayoutLoader::load(const QString &kind, const QList<std::int32_t> &keys,
                             print::FixedLayoutContext &context, std::shared_ptr<const print::PagePicture> logo)
{
    // Problems of an earlier load are dropped so problems() speaks only of this one.
    m_problems.clear();
    // A template changed since the last load prints as it is now.
    m_templateCaptions.clear();
    if (isPayment(kind))
        return loadPayments(kind, keys, context, std::move(logo));
    if (isStatement(kind))
        return loadStatements(kind, keys, context, std::move(logo));
    const DocumentLayoutKind *layoutKind = DocumentLayoutKind::find(kind);
    if (!layoutKind) {
        // Every kind reaching here has a message, since payment, statement and document kinds
        // returned or were found above.
        m_problems << *unavailable(kind);
        return false;
    }
    FixedDocumentReader reader(m_connection);
    sendCaptionsAlong(reader, kind);
    FixedDocument document;
    for (const std::int32_t key : keys) {
        bool complete = true;
        if (!headerRead(reader.read(*layoutKind, key, document, complete), kind, key, reader.error()))
            continue;
        context.startRecord();
        // Settings are read for every record, so a change shows in the next one.
        const LayoutSettings settings = settingsOf(kind, document.header);
        FixedLayoutKit kit(context, m_measurer, settings);
        kit.logo = logo;
        layOutFixedDocument(kit, document);
        if (!complete) {
            // Each document kind names its number column, used to name an incomplete record.
            const QString number = FixedLayoutKit::plain(document.header.value(QLatin1String(layoutKind->numberColumn)));
            m_problems << QStringLiteral("The %1 %2 is not complete on its pages: %3")
                              .arg(kind, number.isEmpty() ? QString::number(key) : number, reader.error());
        }
    }
    return true;
}

}  // namespace tiz::layouts
