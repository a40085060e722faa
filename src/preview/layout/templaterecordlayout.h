#pragma once

#include "preview/layout/layoutengine.h"
#include "preview/loading/recordlayout.h"

#include <QStringList>

namespace tiz::print {
class TextMeasurer;
}

namespace tiz::preview {

// Lays out the records that loading hands over through their print
// templates: documents and payments whole, labels by their footer band.
class TemplateRecordLayout : public RecordLayout
{
public:
    TemplateRecordLayout(const print::TextMeasurer &measurer, const QString &applicationFolder);

    bool layOut(const LayoutRecord &record, PreviewPageState &state, print::PageDisplayList &list,
                QString &error) override;

    // Detail rows that could not be read since the last call, each reason
    // once; the documents were laid out without them.
    QStringList takeProblems() { return m_engine.takeProblems(); }
    double headBandWidth() const { return m_engine.headBandWidth(); }

private:
    LayoutEngine m_engine;
};

}  // namespace tiz::preview
