#pragma once

#include <QString>
#include <optional>

namespace tiz::layouts {

class FixedLayoutKit;
struct FixedPayment;

// The fixed layout of one customer payment or payment to a vendor on the
// pages from the context's current page on: the head with the company and
// party blocks, the table of the documents it was applied to (continued
// over as many pages as it needs) and the footer with comments, total and
// deposit.
class PaymentLayout
{
public:
    static constexpr double RuleRight = 9600;
    static constexpr double TableTop = 4090;

    PaymentLayout(FixedLayoutKit &kit, const FixedPayment &payment);

    void layOut();

    void PrintPaymentHeader();
    void PrintPaymentApplications();
    void PrintPaymentTableHead();
    void PrintPaymentFooter();

    // What the page prints for caption n while the section holds none;
    // nothing when it prints no caption n.
    static std::optional<QString> defaultCaption(const QString &kind, int n);

private:
    void placeHead();
    void placeCompany();
    void placeColumnCaptions(double ruleTop, double captionY);
    double placeComment(double y);

    FixedLayoutKit &m_kit;
    const FixedPayment &m_payment;
};

}  // namespace tiz::layouts
