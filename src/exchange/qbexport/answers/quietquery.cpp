#include "exchange/qbexport/answers/quietquery.h"

#include "exchange/qbimport/pieces/querypieces.h"

#include <tuple>

namespace qb {

namespace quietquery_detail {

    // The records of every piece so far, for one collection.
    template<typename Record> class Gathered
    {
    public:
        explicit Gathered(std::shared_ptr<Collection<Record>> &collection)
            : m_collection(collection)
        {
        }
        // Adds the piece just read to what came before.
        void take()
        {
            if (!m_collection)
                return;
            if (!m_all) {
                m_all = m_collection;
                return;
            }
            for (int position = 1; position <= m_collection->count(); ++position)
                m_all->add(m_collection->key(position), m_collection->item(position));
        }
        // The collection holds every piece.
        void restore() { m_collection = m_all ? m_all : std::make_shared<Collection<Record>>(); }

    private:
        std::shared_ptr<Collection<Record>> &m_collection;
        std::shared_ptr<Collection<Record>> m_all;
    };

    template<typename... Records> class GatheredKind
    {
    public:
        explicit GatheredKind(std::shared_ptr<Collection<Records>> &...collections)
            : m_parts(Gathered<Records>(collections)...)
        {
        }
        void take()
        {
            std::apply([](auto &...part) { (part.take(), ...); }, m_parts);
        }
        void restore()
        {
            std::apply([](auto &...part) { (part.restore(), ...); }, m_parts);
        }

    private:
        std::tuple<Gathered<Records>...> m_parts;
    };

    // Reads every piece of the kind and leaves them all in its collections.
    template<typename Kind> std::optional<QString> readAll(QueryPieces &pieces, Kind gathered)
    {
        for (;;) {
            switch (pieces.next()) {
            case QueryPieces::Step::Read:
                gathered.take();
                continue;
            case QueryPieces::Step::Done:
                gathered.restore();
                return std::nullopt;
            case QueryPieces::Step::Failed:
                return pieces.failure();
            }
        }
    }

} // namespace quietquery_detail

std::optional<QString> readQueryQuietly(modQuickBooks::QbQueryKind kind)
{
    using namespace quietquery_detail;
    using namespace modQuickBooks;
    QueryPieces pieces(kind, {}, {}, QueryPieces::Failures::Quiet);
    switch (kind) {
    case 0:
        return readAll(pieces, GatheredKind(QbCustomers));
    case 2:
        return readAll(pieces, GatheredKind(QbVendors));
    case 4:
        return readAll(pieces, GatheredKind(QbItems, QbItemGroupLines));
    case 8:
        return readAll(pieces, GatheredKind(QbInvoices, QbInvoiceLines));
    case 20:
        return readAll(pieces, GatheredKind(QbBills, QbBillLines));
    case 22:
        return readAll(pieces, GatheredKind(QbPurchaseOrders, QbPurchaseOrderLines));
    default:
        break;
    }
    // The short lists come whole, in one piece.
    const QueryPieces::Step step = pieces.next();
    return step == QueryPieces::Step::Read ? std::nullopt : std::optional<QString>(pieces.failure());
}

} // namespace qb
