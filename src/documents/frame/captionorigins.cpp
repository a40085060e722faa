#include "documents/frame/captionorigins.h"

#include "platform/text/mnemonictext.h"

#include <QLabel>

namespace tiz::documents {

void CaptionOrigins::reset()
{
    m_typed.clear();
    m_opening = true;
    m_titleRead = false;
}

void CaptionOrigins::markTyped(const QLabel *label)
{
    if (label)
        m_typed.insert(label, m_opening ? Origin::ShownAtOpening : Origin::GivenNow);
}

std::optional<QString> CaptionOrigins::handedOn(const QLabel &label, bool isTitle, bool sectionHoldsIt) const
{
    if (isTitle && !m_titleRead)
        return std::nullopt;
    switch (m_typed.value(&label, Origin::Own)) {
    case Origin::GivenNow:
        return label.text();
    case Origin::ShownAtOpening:
        return sectionHoldsIt ? std::nullopt : std::optional(label.text());
    case Origin::Own:
        break;
    }
    return sectionHoldsIt ? std::nullopt : std::optional(withoutMnemonic(label.text()));
}

}  // namespace tiz::documents
