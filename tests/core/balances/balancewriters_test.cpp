// Every source file that writes a document header or its payment
// applications either stores the balances through the keeper in its
// transaction or is listed here with why it changes no total and no
// application. A new writer fails this test until it does one or the other.
#include "support/testenv.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The tables whose rows carry a kept balance or the applications it sums.
const QString kKeptTables = QStringLiteral("(Invoice|SOrder|POrder|Receiver|PaymentDetail|PaymentDetailVen)");

// The keeper's entry points: a writer names one of them.
const QRegularExpression kKeeperCall(QStringLiteral("\\b(BalanceKeeper|AppliedDocuments|OwnBalance)\\b"));

// The writers that call no keeper, and why they need none.
const QMap<QString, QString> kNoKeeperNeeded {
    { "core/values/findoradd.cpp", "adds list entries (customers, items, terms), never a document" },
    { "documents/frame/save/linerewrite.cpp",
        "writes a document's lines; the save that calls it stores the total and the balance" },
    { "documents/pos/posreceiptsave.cpp",
        "inserts a new invoice that no payment can name before it commits, with its total as its balance" },
    { "documents/stockmove/stockmovesave.cpp",
        "work orders and transfers: no balance view shows them and no payment names them" },
    { "documents/purchasing/adjustment/adjustmentsave.cpp",
        "stock adjustments: no vendor and no payment; the value of the adjustment is no balance owed" },
    { "exchange/previousdb/listcopy.cpp", "copies list entries, never a document" },
    { "exchange/qbexport/answers/invoiceexchange.cpp", "writes the exchange's own columns (QbCopy, TxnID)" },
    { "exchange/qbexport/runs/invoicerequest.cpp", "writes the exchange's own columns (TxnID)" },
    { "exchange/qbexport/runs/unansweredadds.cpp", "writes the exchange's own columns (QbCopy)" },
    { "exchange/qbimport/writers/importdatabase.cpp",
        "the import's statement runner; the documents it writes are kept by transactionimports.cpp" },
    { "exchange/qbimport/writers/listimports.cpp", "imports list entries, never a document" },
    { "lists/records/recorddeleter.cpp", "deletes list entries, never a document" },
    { "templates/screen/templaterow.cpp", "writes templates" },
    { "core/connection/upgradedatabase.cpp", "brings the schema up to date; writes no rows of documents" },
};

QString sourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The files that write rows of the kept tables: an SQL write naming one of
// them, or a write whose table is filled in (a "%1", a rowset written back)
// in a folder whose files name one of them.
QStringList keptTableWriters()
{
    const QRegularExpression literalWrite(
        QStringLiteral("(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+%1\\b").arg(kKeptTables));
    const QRegularExpression filledInWrite(
        QStringLiteral("(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+%\\d|\\.(update|updateBatch)\\(\\)"));
    const QRegularExpression namedTable(QStringLiteral("\"%1\"").arg(kKeptTables));
    const QString root = tiz::test::sourceDir() + QStringLiteral("/src/");
    QMap<QString, QString> texts;
    QSet<QString> namingFolders;
    QDirIterator files(root, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(root.size());
        // The schema, the views and the data layer write no company's documents.
        if (relative.startsWith(QStringLiteral("db/")) || relative.startsWith(QStringLiteral("platform/")))
            continue;
        texts.insert(relative, sourceText(path));
        if (texts.value(relative).contains(namedTable))
            namingFolders.insert(relative.section(u'/', 0, -2));
    }
    QStringList writers;
    for (auto file = texts.cbegin(); file != texts.cend(); ++file) {
        if (!file.key().endsWith(QStringLiteral(".cpp")))
            continue;
        if (file.value().contains(literalWrite)
            || (file.value().contains(filledInWrite) && namingFolders.contains(file.key().section(u'/', 0, -2))))
            writers << file.key();
    }
    return writers;
}

} // namespace

TEST(BalanceWriters, EveryWriterOfADocumentOrItsApplicationsStoresTheBalancesThroughTheKeeper)
{
    const QStringList writers = keptTableWriters();
    ASSERT_FALSE(writers.isEmpty()) << "no source read under " << tiz::test::sourceDir().toStdString();
    QStringList keeping;
    for (const QString &writer : writers) {
        const QString text = sourceText(tiz::test::sourceDir() + QStringLiteral("/src/") + writer);
        const bool callsKeeper = text.contains(kKeeperCall);
        if (callsKeeper)
            keeping << writer;
        EXPECT_TRUE(callsKeeper || kNoKeeperNeeded.contains(writer))
            << writer.toStdString()
            << " writes documents or applications: store their balances through core::BalanceKeeper in the "
               "same transaction, or list it here with why it changes no total and no application";
        EXPECT_FALSE(callsKeeper && kNoKeeperNeeded.contains(writer))
            << writer.toStdString() << " calls the keeper: it no longer belongs in the list of those that need none";
    }
    for (auto listed = kNoKeeperNeeded.cbegin(); listed != kNoKeeperNeeded.cend(); ++listed)
        EXPECT_TRUE(writers.contains(listed.key())) << listed.key().toStdString() << " writes no kept table any more";
    // The roads that must keep balances are found as writers.
    for (const char *road : { "exchange/qbimport/writers/transactionimports.cpp", "exchange/previousdb/openingreceipt.cpp",
             "exchange/sibling/siblingcopy.cpp", "documents/frame/save/salessave.cpp",
             "documents/payments/paymentsave.cpp", "lists/records/documentdeleter.cpp",
             "core/connection/sampledatabase.cpp" })
        EXPECT_TRUE(keeping.contains(QLatin1String(road))) << road;
}
