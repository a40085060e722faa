// A seeded company for the qbXML test peer, big enough to measure an import.
#include "qbpeergenerated.h"

#include "qbpeercompany.h"

#include <QDate>
#include <QDomDocument>
#include <QStringList>
#include <random>

namespace tiz::test {

namespace {

    // Qt's toHtmlEscaped turns &, <, > and " into entities, so names such as "Baker & Sons" or
    // "Retail & Walk-in" stay well-formed XML once parsed by addRecords.
    QString escaped(const QString &text)
    {
        return text.toHtmlEscaped();
    }

    // Only the text is escaped, not the tag name, so name must already be a valid tag;
    // element("City", "Düsseldorf") gives "<City>Düsseldorf</City>".
    QString element(const QString &name, const QString &text)
    {
        return QStringLiteral("<%1>%2</%1>").arg(name, escaped(text));
    }

    // A reference carrying both keys, as a Ret element does: reference("TermsRef", "GTE-1", "Net
    // 30") gives "<TermsRef><ListID>GTE-1</ListID><FullName>Net 30</FullName></TermsRef>". The two
    // children are escaped by element, so the outer arg must not escape them again.
    QString reference(const QString &name, const QString &listId, const QString &fullName)
    {
        return QStringLiteral("<%1>%2%3</%1>")
            .arg(name, element(QStringLiteral("ListID"), listId),
                element(QStringLiteral("FullName"), fullName));
    }

    // Fixed two decimals, as the amounts in Ret elements are written: money(1000 * 3) gives
    // "3000.00".
    QString money(double amount)
    {
        return QString::number(amount, 'f', 2);
    }

    // What the generator keeps of each customer, job, vendor, item and group so later records can
    // reference them by both keys; price is set only for items and becomes a line's rate.
    struct Named
    {
        QString listId;
        QString fullName;
        double price = 0;
    };

    // Builds the whole company as one text of Ret elements, one per line and with no root element,
    // which addRecords accepts. All randomness comes from m_random in a fixed order of draws, so
    // the same size, seed and names always give the same text.
    class Generator
    {
    public:
        // m_overLongNames is true only for GeneratedNames::SomeOverLong; the mt19937 is seeded
        // here and nowhere else.
        Generator(const GeneratedCompanySize &size, unsigned seed, GeneratedNames names)
            : m_size(size)
            , m_random(seed)
            , m_overLongNames(names == GeneratedNames::SomeOverLong)
        {
        }

        // The order is needed: items() reads m_vendors for PrefVendorRef, groups and transactions
        // draw from m_items, invoices from m_customers, bills and purchase orders from m_vendors.
        // Nothing is cleared, so a second call would append every record a second time.
        QString records()
        {
            lists();
            customers();
            vendors();
            items();
            invoices();
            bills();
            purchaseOrders();
            return m_xml;
        }

    private:
        // Uniform over 0 to count - 1, both ends included; count must be at least 1, so each list
        // drawn from must hold an entry.
        int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
        bool chance(int percent) { return pick(100) < percent; }

        // The opening every list entry shares: its ListID, a fixed creation and modification time,
        // EditSequence 1 and the short Name; callers add FullName and the rest.
        QString listHead(const QString &listId, const QString &name)
        {
            return element(QStringLiteral("ListID"), listId)
                + QStringLiteral("<TimeCreated>2006-01-02T09:00:00</TimeCreated>"
                                 "<TimeModified>2006-01-02T09:00:00</TimeModified>"
                                 "<EditSequence>1</EditSequence>")
                + element(QStringLiteral("Name"), name);
        }

        // With a parent the entry is one level down: FullName "Parent:Name", a ParentRef and
        // Sublevel 1. typeEntry("CustomerTypeRet", "GCT-2", "Export", "GCT-1", "Wholesale") gives
        // FullName "Wholesale:Export"; parentName is used as given, so deeper nesting would need
        // the parent's full name.
        void typeEntry(const char *ret, const QString &listId, const QString &name,
            const QString &parentId = {}, const QString &parentName = {})
        {
            const QString fullName = parentName.isEmpty() ? name : parentName + u':' + name;
            m_xml += QStringLiteral("<%1>").arg(QLatin1String(ret)) + listHead(listId, name)
                + element(QStringLiteral("FullName"), fullName)
                + QStringLiteral("<IsActive>true</IsActive>")
                + (parentId.isEmpty() ? QString() : reference(QStringLiteral("ParentRef"), parentId, parentName))
                + element(QStringLiteral("Sublevel"), parentId.isEmpty() ? "0" : "1")
                + QStringLiteral("</%1>\n").arg(QLatin1String(ret));
        }

        // The ListIDs written here (GCT, GJT, GVT, GTE, GTX, GSM) are the ones the customers,
        // vendors and lines below reference by hand, so renaming one here means changing those
        // references too.
        void lists()
        {
            // The sub-type comes before its parent.
            typeEntry("CustomerTypeRet", "GCT-2", "Export", "GCT-1", "Wholesale");
            typeEntry("CustomerTypeRet", "GCT-1", "Wholesale");
            typeEntry("CustomerTypeRet", "GCT-3", "Retail & Walk-in");
            typeEntry("JobTypeRet", "GJT-1", "Remodel");
            typeEntry("JobTypeRet", "GJT-2", "Repair");
            typeEntry("VendorTypeRet", "GVT-1", "Supplier");
            // A sub-type with a non-ASCII name; vendors with an odd index reference it as
            // "Supplier:Überseelieferant".
            typeEntry("VendorTypeRet", "GVT-2", "Überseelieferant", "GVT-1", "Supplier");
            // One standard and one date-driven terms entry: customers reference GTE-1, vendors
            // GTE-2.
            m_xml += QStringLiteral(
                "<StandardTermsRet>") + listHead("GTE-1", "Net 30")
                + QStringLiteral("<IsActive>true</IsActive><StdDueDays>30</StdDueDays></StandardTermsRet>\n"
                                 "<DateDrivenTermsRet>")
                + listHead("GTE-2", "10th next month")
                + QStringLiteral("<IsActive>true</IsActive><DayOfMonthDue>10</DayOfMonthDue>"
                                 "<DueNextMonthDays>5</DueNextMonthDays><DiscountPct>1.5</DiscountPct>"
                                 "</DateDrivenTermsRet>\n");
            // GTX-1 is the taxable code and comes first; customers and invoice lines reference
            // GTX-1 "Tax" or GTX-2 "Non".
            m_xml += QStringLiteral("<SalesTaxCodeRet>") + listHead("GTX-1", "Tax")
                + QStringLiteral("<IsActive>true</IsActive><IsTaxable>true</IsTaxable></SalesTaxCodeRet>\n"
                                 "<SalesTaxCodeRet>")
                + listHead("GTX-2", "Non")
                + QStringLiteral("<IsActive>true</IsActive><IsTaxable>false</IsTaxable></SalesTaxCodeRet>\n");
            m_xml += QStringLiteral("<ShipMethodRet>") + listHead("GSM-1", "UPS")
                + QStringLiteral("<IsActive>true</IsActive></ShipMethodRet>\n");
        }

        // Serves for customers and jobs alike: a non-empty parentId makes a job with the parent's
        // name as prefix, a ParentRef, Sublevel 1 and the job fields. index varies the rest:
        // inactive when index % 17 == 0 (17, 34), Düsseldorf when index % 3 == 0, tax code Non
        // when index % 4 == 0, credit limit 1000 * (index % 7), so index 10 gives 3000.00.
        QString customerRecord(const QString &listId, const QString &name, const QString &parentId,
            const QString &parentName, int index)
        {
            const QString fullName = parentName.isEmpty() ? name : parentName + u':' + name;
            QString xml = QStringLiteral("<CustomerRet>") + listHead(listId, name)
                + element(QStringLiteral("FullName"), fullName)
                + QStringLiteral("<IsActive>%1</IsActive>").arg(index % 17 == 0 ? "false" : "true");
            if (!parentId.isEmpty())
                xml += reference(QStringLiteral("ParentRef"), parentId, parentName)
                    + QStringLiteral("<Sublevel>1</Sublevel>");
            else
                xml += QStringLiteral("<Sublevel>0</Sublevel>");
            // Names over 40 characters get 60 'z's more in CompanyName: the 60-character name of
            // customer 7 gives 60 + 5 + 60 = 125 characters.
            xml += element(QStringLiteral("CompanyName"), name + QStringLiteral(" Ltd.") + (name.size() > 40 ? QString(60, u'z') : QString()))
                + QStringLiteral("<BillAddress>") + element(QStringLiteral("Addr1"), QStringLiteral("%1 Main Street").arg(index))
                + element(QStringLiteral("City"), index % 3 ? QStringLiteral("Springfield") : QStringLiteral("Düsseldorf"))
                + QStringLiteral("</BillAddress>")
                + element(QStringLiteral("Phone"), QStringLiteral("555-%1").arg(1000 + index))
                + reference(QStringLiteral("CustomerTypeRef"), index % 2 ? "GCT-2" : "GCT-3",
                    index % 2 ? "Wholesale:Export" : "Retail & Walk-in")
                + reference(QStringLiteral("TermsRef"), "GTE-1", "Net 30")
                + reference(QStringLiteral("SalesTaxCodeRef"), index % 4 ? "GTX-1" : "GTX-2", index % 4 ? "Tax" : "Non")
                + element(QStringLiteral("CreditLimit"), money(1000 * (index % 7)));
            // Only jobs carry JobStatus (InProgress for an odd index, else Pending), a job type, a
            // fixed start date and a description.
            if (!parentId.isEmpty())
                xml += element(QStringLiteral("JobStatus"), index % 2 ? "InProgress" : "Pending")
                    + reference(QStringLiteral("JobTypeRef"), "GJT-1", "Remodel")
                    + element(QStringLiteral("JobStartDate"), "2006-03-01")
                    + element(QStringLiteral("JobDesc"), QStringLiteral("Job %1").arg(index));
            return xml + QStringLiteral("</CustomerRet>\n");
        }

        // Customer i has i % 3 jobs: 0 has none, 1 has one, 2 has two. Jobs get ListID "GC-i-Jj",
        // name "Job j+1" and index i + j. m_customers lists the jobs before their customer, so
        // invoices may be drawn for jobs as well.
        void customers()
        {
            const QStringList stems { "Acme", "Baker & Sons", "Ärzte Bedarf", "Northwind", "Contoso",
                "Fabrikam", "Litware", "Tailspin" };
            for (int i = 0; i < m_size.customers; ++i) {
                QString name = QStringLiteral("%1 %2").arg(stems[i % stems.size()]).arg(i);
                // Only with SomeOverLong and only for i = 7, 57, 107 and so on; customer 7 becomes
                // "Tailspin 7 Holdings " followed by 40 'x's, 60 characters in all.
                if (m_overLongNames && i % 50 == 7)
                    name += QStringLiteral(" Holdings ") + QString(40, u'x'); // long, and longer as a company
                const QString listId = QStringLiteral("GC-%1").arg(i);
                QString jobs;
                const int jobCount = i % 3;
                for (int j = 0; j < jobCount; ++j) {
                    const QString jobId = QStringLiteral("GC-%1-J%2").arg(i).arg(j);
                    const QString jobName = QStringLiteral("Job %1").arg(j + 1);
                    jobs += customerRecord(jobId, jobName, listId, name, i + j);
                    m_customers.append({ jobId, name + u':' + jobName });
                }
                // For i = 5 (two jobs) the text is GC-5-J0, GC-5-J1, then GC-5; for i = 1 it is
                // GC-1, then GC-1-J0.
                const QString own = customerRecord(listId, name, {}, {}, i);
                // Every fifth customer's jobs come before it.
                m_xml += i % 5 == 0 ? jobs + own : own + jobs;
                m_customers.append({ listId, name });
            }
        }

        // Vendors with i % 4 == 0 are "Parts & Tools Supply i", the rest "Zulieferer Ä Supply i";
        // odd ones take the sub-type GVT-2, and those with i % 3 == 0 are not 1099-eligible. No
        // FullName is written, so m_vendors keeps the name as the full name.
        void vendors()
        {
            for (int i = 0; i < m_size.vendors; ++i) {
                const QString listId = QStringLiteral("GV-%1").arg(i);
                const QString name = QStringLiteral("%1 Supply %2").arg(i % 4 ? "Zulieferer Ä" : "Parts & Tools").arg(i);
                m_xml += QStringLiteral("<VendorRet>") + listHead(listId, name)
                    + QStringLiteral("<IsActive>true</IsActive>")
                    + element(QStringLiteral("CompanyName"), name)
                    + QStringLiteral("<VendorAddress>") + element(QStringLiteral("Addr1"), QStringLiteral("%1 Dock Road").arg(i))
                    + QStringLiteral("</VendorAddress>")
                    + reference(QStringLiteral("VendorTypeRef"), i % 2 ? "GVT-2" : "GVT-1",
                        i % 2 ? "Supplier:Überseelieferant" : "Supplier")
                    + reference(QStringLiteral("TermsRef"), "GTE-2", "10th next month")
                    + element(QStringLiteral("IsVendorEligibleFor1099"), i % 3 ? "true" : "false")
                    + QStringLiteral("</VendorRet>\n");
                m_vendors.append({ listId, name });
            }
        }

        // Like typeEntry, with the kind-specific body placed after Sublevel; a parent makes a
        // sub-item named "Parent:Name".
        void item(const QString &ret, const QString &listId, const QString &name, const QString &body,
            const QString &parentId = {}, const QString &parentName = {})
        {
            const QString fullName = parentName.isEmpty() ? name : parentName + u':' + name;
            m_xml += QStringLiteral("<%1>").arg(ret) + listHead(listId, name)
                + element(QStringLiteral("FullName"), fullName) + QStringLiteral("<IsActive>true</IsActive>")
                + (parentId.isEmpty() ? QString() : reference(QStringLiteral("ParentRef"), parentId, parentName))
                + element(QStringLiteral("Sublevel"), parentId.isEmpty() ? "0" : "1") + body
                + QStringLiteral("</%1>\n").arg(ret);
        }

        // Counts have floors, so small sizes give more items than asked: items 100 gives 60 parts,
        // 10 services, 5 groups and 2 assemblies; items 5 gives 10, 3, 2 and 1. Parts are appended
        // to m_items first, which is why pick(parts) draws only parts as components.
        void items()
        {
            // Sub-items of "Parts" come before it.
            const int parts = std::max(10, m_size.items * 6 / 10);
            for (int i = 0; i < parts; ++i) {
                const QString listId = QStringLiteral("GI-P%1").arg(i);
                // With SomeOverLong, parts 3, 43, 83 and so on get "Teil i " and 60 'y's.
                const QString name = m_overLongNames && i % 40 == 3 ? QStringLiteral("Teil %1 ").arg(i) + QString(60, u'y')
                                                 : QStringLiteral("Part %1 & Co").arg(i);
                // Prices cycle every 50 parts: part 0 costs 2.00, part 49 costs 51.00, part 50 is
                // back at 2.00; the purchase cost is half.
                const double price = 2.0 + (i % 50);
                // Preferred vendors go round m_vendors; with no vendors no PrefVendorRef is
                // written.
                const QString vendor = m_vendors.isEmpty() ? QString() : m_vendors[i % m_vendors.size()].listId;
                item(QStringLiteral("ItemInventoryRet"), listId, name,
                    element(QStringLiteral("SalesDesc"), QStringLiteral("Part number %1").arg(i))
                        + element(QStringLiteral("SalesPrice"), money(price))
                        + element(QStringLiteral("PurchaseDesc"), QStringLiteral("Bought part %1").arg(i))
                        + element(QStringLiteral("PurchaseCost"), money(price / 2))
                        + (vendor.isEmpty() ? QString() : reference(QStringLiteral("PrefVendorRef"), vendor, m_vendors[i % m_vendors.size()].fullName)),
                    "GI-PARTS", "Parts");
                // The full name kept must match the "Parts:" FullName item() writes, as lines
                // reference by both keys.
                m_items.append({ listId, QStringLiteral("Parts:") + name, price });
            }
            item(QStringLiteral("ItemInventoryRet"), "GI-PARTS", "Parts", element(QStringLiteral("SalesDesc"), "Parts"));
            const int services = std::max(3, m_size.items / 10);
            for (int i = 0; i < services; ++i) {
                const QString listId = QStringLiteral("GI-S%1").arg(i);
                const QString name = QStringLiteral("Service %1").arg(i);
                item(QStringLiteral("ItemServiceRet"), listId, name,
                    QStringLiteral("<SalesOrPurchase>") + element(QStringLiteral("Desc"), QStringLiteral("Labour %1").arg(i))
                        + element(QStringLiteral("Price"), money(40 + i)) + QStringLiteral("</SalesOrPurchase>"));
                m_items.append({ listId, name, 40.0 + i });
            }
            // One entry each of these kinds; none goes into m_items, so lines never draw them, and
            // only the discount is referenced, by its fixed ListID GI-D1.
            item(QStringLiteral("ItemNonInventoryRet"), "GI-N1", "Gift Wrap",
                QStringLiteral("<SalesAndPurchase>") + element(QStringLiteral("SalesDesc"), "Wrapping")
                    + element(QStringLiteral("SalesPrice"), "3.50") + element(QStringLiteral("PurchaseCost"), "0.75")
                    + QStringLiteral("</SalesAndPurchase>"));
            item(QStringLiteral("ItemOtherChargeRet"), "GI-O1", "Delivery",
                QStringLiteral("<SalesOrPurchase>") + element(QStringLiteral("Desc"), "Delivery charge")
                    + element(QStringLiteral("Price"), "25.00") + QStringLiteral("</SalesOrPurchase>"));
            item(QStringLiteral("ItemDiscountRet"), "GI-D1", "Discount",
                element(QStringLiteral("ItemDesc"), "Discount") + element(QStringLiteral("DiscountRatePercent"), "10.0"));
            item(QStringLiteral("ItemSubtotalRet"), "GI-T1", "Subtotal", element(QStringLiteral("ItemDesc"), "Subtotal"));
            item(QStringLiteral("ItemSalesTaxRet"), "GI-X1", "State Tax",
                element(QStringLiteral("ItemDesc"), "State tax") + element(QStringLiteral("TaxRate"), "6.25"));
            // Group g has 2 + g % 3 components (2, 3, 4, then 2 again), quantities 1, 2, 3 and so
            // on; a part can appear twice in one group.
            const int groups = std::max(2, m_size.items / 20);
            for (int g = 0; g < groups; ++g) {
                QString lines;
                for (int c = 0; c < 2 + g % 3; ++c) {
                    const Named &component = m_items[pick(parts)];
                    lines += QStringLiteral("<ItemGroupLine>") + reference(QStringLiteral("ItemRef"), component.listId, component.fullName)
                        + element(QStringLiteral("Quantity"), QString::number(1 + c)) + QStringLiteral("</ItemGroupLine>");
                }
                const QString listId = QStringLiteral("GI-G%1").arg(g);
                item(QStringLiteral("ItemGroupRet"), listId, QStringLiteral("Kit %1").arg(g),
                    element(QStringLiteral("ItemDesc"), QStringLiteral("Kit number %1").arg(g))
                        + element(QStringLiteral("IsPrintItemsInGroup"), g % 2 ? "true" : "false") + lines);
                m_groups.append({ listId, QStringLiteral("Kit %1").arg(g) });
            }
            // Two components each; only the second carries a Quantity (2). Assemblies are not kept
            // for lines to draw.
            const int assemblies = std::max(1, m_size.items / 40);
            for (int a = 0; a < assemblies; ++a) {
                QString lines;
                for (int c = 0; c < 2; ++c) {
                    const Named &component = m_items[pick(parts)];
                    lines += QStringLiteral("<ItemInventoryAssemblyLine>")
                        + reference(QStringLiteral("ItemInventoryRef"), component.listId, component.fullName)
                        + (c ? element(QStringLiteral("Quantity"), "2") : QString())
                        + QStringLiteral("</ItemInventoryAssemblyLine>");
                }
                item(QStringLiteral("ItemInventoryAssemblyRet"), QStringLiteral("GI-A%1").arg(a),
                    QStringLiteral("Assembly %1").arg(a),
                    element(QStringLiteral("SalesDesc"), QStringLiteral("Built unit %1").arg(a))
                        + element(QStringLiteral("SalesPrice"), "99.00") + lines);
            }
        }

        // txnHead("GINV", 2, ...) gives TxnID "GINV-2" and TxnNumber 2, the ids
        // editGeneratedCompany looks up.
        QString txnHead(const char *prefix, int number, const QString &date)
        {
            return element(QStringLiteral("TxnID"), QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(number))
                + QStringLiteral("<TimeCreated>2006-01-02T09:00:00</TimeCreated>"
                                 "<TimeModified>2006-01-02T09:00:00</TimeModified>"
                                 "<EditSequence>1</EditSequence>")
                + element(QStringLiteral("TxnNumber"), QString::number(number))
                + element(QStringLiteral("TxnDate"), date);
        }

        // The first test wins: numbers 5, 102, 199 have no RefNumber; 3, 44, 85 all share "1001";
        // others get 5000 + number, so 4 gives "5004".
        QString refNumber(int number)
        {
            // Now and then repeated, now and then missing.
            if (number % 97 == 5)
                return {};
            if (number % 41 == 3)
                return element(QStringLiteral("RefNumber"), "1001");
            return element(QStringLiteral("RefNumber"), QString::number(5000 + number));
        }

        // Dates wrap every 700 numbers: 1 gives 2006-01-02, and 701 gives it again.
        QString date(int number) const
        {
            return QDate(2006, 1, 1).addDays(number % 700).toString(Qt::ISODate);
        }

        // Lines of one transaction: ordinary lines, a group in every third,
        // a percent line now and then. The amount is added to `total`.
        QString lines(const QString &lineRet, const QString &groupRet, const char *rateElement,
            int number, double &total, bool taxCodes)
        {
            QString xml;
            int lineNo = 0;
            // Line ids count within one transaction only and carry no kind prefix: invoice 3 and
            // bill 3 both have lines "3-L1", "3-L2" and so on.
            const auto lineId = [&] { return QStringLiteral("%1-L%2").arg(number).arg(++lineNo); };
            // Four to seven ordinary lines: number 4 has 4, number 1 has 5, number 3 has 7.
            const int count = 4 + number % 4;
            for (int l = 0; l < count; ++l) {
                const Named &item = m_items[pick(int(m_items.size()))];
                const int quantity = 1 + pick(9);
                // Quantity is 1 to 9, so 3 of an item priced 7.00 gives Amount 21.00, and the same
                // is added to total.
                const double amount = quantity * item.price;
                total += amount;
                // The third line (l == 2) of every seventh transaction gets a 300-character tail
                // on its description. With taxCodes, even lines take Non and odd lines Tax.
                xml += QStringLiteral("<%1>").arg(lineRet) + element(QStringLiteral("TxnLineID"), lineId())
                    + reference(QStringLiteral("ItemRef"), item.listId, item.fullName)
                    + element(QStringLiteral("Desc"), QStringLiteral("Line for ") + item.fullName + (l == 2 && number % 7 == 0 ? QString(300, u'd') : QString()))
                    + element(QStringLiteral("Quantity"), QString::number(quantity))
                    + element(QLatin1String(rateElement), money(item.price))
                    + element(QStringLiteral("Amount"), money(amount))
                    + (taxCodes ? reference(QStringLiteral("SalesTaxCodeRef"), l % 2 ? "GTX-1" : "GTX-2", l % 2 ? "Tax" : "Non") : QString())
                    + QStringLiteral("</%1>").arg(lineRet);
            }
            // The group's two component lines are drawn here, independent of the group item's own
            // ItemGroupLine entries; the three draws happen in this order, which keeps the
            // sequence reproducible. With a at 5.00 and b at 40.00, TotalAmount is 5 + 2 * 40 =
            // 85.00.
            if (number % 3 == 0 && !m_groups.isEmpty()) {
                const Named &group = m_groups[pick(int(m_groups.size()))];
                const Named &a = m_items[pick(int(m_items.size()))];
                const Named &b = m_items[pick(int(m_items.size()))];
                const double groupTotal = a.price + 2 * b.price;
                total += groupTotal;
                xml += QStringLiteral("<%1>").arg(groupRet) + element(QStringLiteral("TxnLineID"), lineId())
                    + reference(QStringLiteral("ItemGroupRef"), group.listId, group.fullName)
                    + element(QStringLiteral("Desc"), group.fullName) + element(QStringLiteral("Quantity"), "1")
                    + element(QStringLiteral("TotalAmount"), money(groupTotal));
                for (const auto &[component, quantity] : { std::pair { a, 1 }, std::pair { b, 2 } })
                    xml += QStringLiteral("<%1>").arg(lineRet) + element(QStringLiteral("TxnLineID"), lineId())
                        + reference(QStringLiteral("ItemRef"), component.listId, component.fullName)
                        + element(QStringLiteral("Quantity"), QString::number(quantity))
                        + element(QLatin1String(rateElement), money(component.price))
                        + element(QStringLiteral("Amount"), money(quantity * component.price))
                        + QStringLiteral("</%1>").arg(lineRet);
                xml += QStringLiteral("</%1>").arg(groupRet);
            }
            // Invoices 1, 6, 11 and so on end with a -10% line on all that came before, group
            // included: a total of 200.00 gives Amount -20.00 and leaves total at 180.00.
            if (number % 5 == 1 && lineRet == u"InvoiceLineRet") {
                xml += QStringLiteral("<InvoiceLineRet>") + element(QStringLiteral("TxnLineID"), lineId())
                    + reference(QStringLiteral("ItemRef"), "GI-D1", "Discount")
                    + element(QStringLiteral("Desc"), "Discount")
                    + element(QStringLiteral("RatePercent"), "-10.0")
                    + element(QStringLiteral("Amount"), money(-total / 10)) + QStringLiteral("</InvoiceLineRet>");
                total -= total / 10;
            }
            return xml;
        }

        // Invoices are numbered from 1 and need at least one customer or job. Subtotal and
        // BalanceRemaining take the total after any discount; SalesTaxTotal is 6.25% of it
        // whatever the lines' tax codes, so 180.00 gives 11.25; even invoices have AppliedAmount
        // -total.
        void invoices()
        {
            for (int i = 1; i <= m_size.invoices; ++i) {
                const Named &customer = m_customers[pick(int(m_customers.size()))];
                double total = 0;
                const QString body = lines(QStringLiteral("InvoiceLineRet"), QStringLiteral("InvoiceLineGroupRet"),
                    "Rate", i, total, true);
                m_xml += QStringLiteral("<InvoiceRet>") + txnHead("GINV", i, date(i))
                    + reference(QStringLiteral("CustomerRef"), customer.listId, customer.fullName)
                    + refNumber(i) + element(QStringLiteral("DueDate"), QDate(2006, 2, 1).addDays(i % 700).toString(Qt::ISODate))
                    + element(QStringLiteral("Subtotal"), money(total))
                    + element(QStringLiteral("SalesTaxTotal"), money(total * 0.0625))
                    + element(QStringLiteral("AppliedAmount"), money(i % 2 ? 0 : -total))
                    + element(QStringLiteral("BalanceRemaining"), money(total)) + body
                    + QStringLiteral("</InvoiceRet>\n");
            }
        }

        // Bill lines use Cost and carry no tax codes, and never get the discount line, which
        // lines() writes only for InvoiceLineRet; at least one vendor is needed.
        void bills()
        {
            for (int i = 1; i <= m_size.bills; ++i) {
                const Named &vendor = m_vendors[pick(int(m_vendors.size()))];
                double total = 0;
                const QString body = lines(QStringLiteral("ItemLineRet"), QStringLiteral("ItemGroupLineRet"),
                    "Cost", i, total, false);
                m_xml += QStringLiteral("<BillRet>") + txnHead("GBIL", i, date(i))
                    + reference(QStringLiteral("VendorRef"), vendor.listId, vendor.fullName)
                    + refNumber(i) + element(QStringLiteral("AmountDue"), money(total)) + body
                    + QStringLiteral("</BillRet>\n");
            }
        }

        // ExpectedDate is date(i + 10), which wraps on its own: i = 690 has TxnDate 2006-01-01
        // plus 690 days but ExpectedDate 2006-01-01.
        void purchaseOrders()
        {
            for (int i = 1; i <= m_size.purchaseOrders; ++i) {
                const Named &vendor = m_vendors[pick(int(m_vendors.size()))];
                double total = 0;
                const QString body = lines(QStringLiteral("PurchaseOrderLineRet"),
                    QStringLiteral("PurchaseOrderLineGroupRet"), "Rate", i, total, false);
                m_xml += QStringLiteral("<PurchaseOrderRet>") + txnHead("GPO", i, date(i))
                    + reference(QStringLiteral("VendorRef"), vendor.listId, vendor.fullName)
                    + refNumber(i) + element(QStringLiteral("ExpectedDate"), date(i + 10))
                    + element(QStringLiteral("TotalAmount"), money(total)) + body
                    + QStringLiteral("</PurchaseOrderRet>\n");
            }
        }

        GeneratedCompanySize m_size;
        std::mt19937 m_random;
        bool m_overLongNames = true;
        QString m_xml;
        QList<Named> m_customers;
        QList<Named> m_vendors;
        QList<Named> m_items;
        QList<Named> m_groups;
    };

    // QDomElement handles share their node, so a child found here and changed changes the stored
    // record itself; a null element comes back when there is no such child.
    QDomElement childElement(QDomElement parent, const QString &name)
    {
        return parent.firstChildElement(name);
    }

    // Everything the element held, text or child elements, is replaced by one text node made by
    // the element's own document.
    void setText(QDomElement element, const QString &text)
    {
        while (!element.firstChild().isNull())
            element.removeChild(element.firstChild());
        element.appendChild(element.ownerDocument().createTextNode(text));
    }

} // namespace

// The company is emptied first, so only the generated records remain; the same size, seed and
// names always give the same company.
void generateCompany(QbPeerCompany &company, const GeneratedCompanySize &size, unsigned seed, GeneratedNames names)
{
    company.clear();
    company.addRecords(Generator(size, seed, names).records());
}

// Changes the stored records in place, not through answer, so EditSequence and TimeModified stay
// as generated. It needs a company with at least four customers and four invoices.
GeneratedEdits editGeneratedCompany(QbPeerCompany &company)
{
    GeneratedEdits edits;
    // A customer without jobs (every third has none) is renamed.
    QDomElement customer = company.find(QStringLiteral("CustomerRet"), QStringLiteral("GC-3"));
    edits.renamedCustomerListId = QStringLiteral("GC-3");
    edits.newCustomerName = QStringLiteral("Renamed & Söhne");
    setText(childElement(customer, QStringLiteral("Name")), edits.newCustomerName);
    // GC-3 has no jobs, so no job's FullName has to follow the rename.
    setText(childElement(customer, QStringLiteral("FullName")), edits.newCustomerName);

    // An invoice keeps its first two lines.
    QDomElement shortened = company.find(QStringLiteral("InvoiceRet"), QStringLiteral("GINV-2"));
    edits.shortenedInvoiceTxnId = QStringLiteral("GINV-2");
    // Line elements are collected before any is removed, so removing does not disturb the walk
    // over siblings; group lines match the prefix as well.
    QList<QDomElement> lines;
    for (QDomElement child = shortened.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.tagName().startsWith(QStringLiteral("InvoiceLine")))
            lines.append(child);
    // GINV-2 has 4 + 2 % 4 = 6 ordinary lines, no group and no discount, so four are removed.
    for (qsizetype i = 2; i < lines.size(); ++i)
        shortened.removeChild(lines[i]);
    edits.linesLeft = 2;

    QDomElement renumbered = company.find(QStringLiteral("InvoiceRet"), QStringLiteral("GINV-4"));
    edits.renumberedInvoiceTxnId = QStringLiteral("GINV-4");
    edits.newRefNumber = QStringLiteral("R-2024-77");
    // GINV-4 has a RefNumber ("5004", as 4 hits neither exception in refNumber), so childElement
    // finds one to overwrite.
    setText(childElement(renumbered, QStringLiteral("RefNumber")), edits.newRefNumber);
    return edits;
}

} // namespace tiz::test
