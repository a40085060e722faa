#include "templates/barcodes/encoders/upceconversion.h"

namespace tiz {

QString UpcEConversion::expand(QStringView upcE)
{
    // n e1 e2 e3 e4 e5 e6: the last digit says where the zeros go.
    const QString u = upcE.toString();
    const QString n = u.left(1);
    const QString e = u.mid(1, 6);
    switch (e[5].digitValue()) {
    case 0:
    case 1:
    case 2:
        return n + e.left(2) + e.mid(5, 1) + QStringLiteral("0000") + e.mid(2, 3);
    case 3:
        return n + e.left(3) + QStringLiteral("00000") + e.mid(3, 2);
    case 4:
        return n + e.left(4) + QStringLiteral("00000") + e.mid(4, 1);
    default:
        return n + e.left(5) + QStringLiteral("0000") + e.mid(5, 1);
    }
}

std::optional<QString> UpcEConversion::compress(QStringView upcA)
{
    // c1 is the number system, c2..c6 the manufacturer, c7..c11 the product.
    const QString c = upcA.toString();
    QString upcE;
    if (c.mid(4, 2) == u"00" && c[3] <= u'2')
        upcE = c.left(3) + c.mid(8, 3) + c[3];
    else if (c.mid(4, 2) == u"00")
        upcE = c.left(4) + c.mid(9, 2) + u'3';
    else if (c[5] == u'0')
        upcE = c.left(5) + c[10] + u'4';
    else
        upcE = c.left(6) + c[10];
    // Only numbers whose suppressed digits are zeros survive the round trip.
    if (expand(upcE) != c)
        return std::nullopt;
    return upcE;
}

}  // namespace tiz
