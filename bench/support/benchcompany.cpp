#include "support/benchcompany.h"

#include "db/databasebuilder.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <memory>

namespace tiz::bench {

BenchCompany::BenchCompany(const QString &fileName)
{
    ApplicationFolder::setPath(m_folder.path());
    m_connection.open(db::ConnectionParameters::sqliteFile(m_folder.filePath(fileName), true));
    schema::DatabaseBuilder(m_connection).build();
}

BenchCompany &BenchCompany::shared(const QString &fileName, const std::function<void(db::Connection &)> &fill)
{
    static std::unique_ptr<BenchCompany> company;
    if (company)
        return *company;
    company = std::make_unique<BenchCompany>(fileName);
    db::Connection &connection = company->connection();
    db::Transaction transaction(connection);
    fill(connection);
    transaction.commit();
    return *company;
}

void addNumberedItems(db::Connection &connection, int count)
{
    db::Statement insert = connection.prepare("INSERT INTO Product (ProductName, FullName, "
                                              "ProductCode, InvDescription, SalesPrice, YourCost, "
                                              "KeyCode, ProdType) VALUES (?, ?, ?, ?, ?, ?, ?, 2)");
    for (int i = 1; i <= count; ++i) {
        const QString code = QStringLiteral("IT%1").arg(i, 7, 10, QLatin1Char('0'));
        insert.exec({ Value(code), Value(code), Value(code), Value(QStringLiteral("Item number %1").arg(i)),
                      Value(i * 0.25), Value(i * 0.2), Value(QStringLiteral("Dept %1").arg(i % 20)) });
    }
}

}  // namespace tiz::bench
