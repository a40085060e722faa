#pragma once

#include "platform/print/textmeasurer.h"

namespace tiz::print {

// A measurer for tests of layout: every character is `charWidth` twips wide
// and a line `lineHeight` twips high, whatever the font.
class FixedPitchMeasurer : public TextMeasurer
{
public:
    explicit FixedPitchMeasurer(double charWidth = 100, double lineHeight = 240)
        : m_charWidth(charWidth), m_lineHeight(lineHeight)
    {
    }
    double textWidth(const PrintFont &, QStringView text) const override
    {
        return m_charWidth * double(text.size());
    }
    double lineHeight(const PrintFont &) const override { return m_lineHeight; }

private:
    double m_charWidth;
    double m_lineHeight;
};

}  // namespace tiz::print
