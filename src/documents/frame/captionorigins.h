#pragma once

#include <QHash>
#include <QString>
#include <optional>

class QLabel;

namespace tiz::documents {

// Where each caption an editor's labels show came from, and so what the
// editor hands on to print under the label's key when it closes or opens
// Page Options. The program's own captions (the design's, the kind's) may
// carry an access-key mark, which print leaves out; the user's text (a
// screen template's caption, a caption read back from the kind's settings
// section, where Page Options store what was typed) is handed on exactly as
// it stands, "&" and all.
//
// The section is shared by every editor session of the kind: a caption the
// user gave in this session (Screen Options confirmed, a template chosen,
// Page Options read back) replaces what it holds; a caption the editor only
// showed (its own, or its template's as the document opened) fills a key
// the section does not hold yet, so that a session that only looks never
// undoes what Page Options or an earlier session stored.
class CaptionOrigins
{
public:
    // Every label shows the program's own caption again, and the editor
    // opens its document: what the template gives now was only shown.
    void reset();
    // The document is open: a caption the template or the section gives
    // from now on is the user's doing in this session.
    void opened() { m_opening = false; }
    // The label shows the user's text.
    void markTyped(const QLabel *label);
    // The title's label shows the print's title (read from the section, or
    // the kind's own): before that it shows a screen label.
    void markTitleRead() { m_titleRead = true; }

    // The text stored for `label`; nullopt where the section keeps what it
    // holds.
    std::optional<QString> handedOn(const QLabel &label, bool isTitle, bool sectionHoldsIt) const;

private:
    enum class Origin { Own, ShownAtOpening, GivenNow };
    QHash<const QLabel *, Origin> m_typed;
    bool m_opening = true;
    bool m_titleRead = false;
};

}  // namespace tiz::documents
