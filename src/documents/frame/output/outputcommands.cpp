// Preview, Print, the designer, the screen and page options and the
// applied payments of the document editor; e-mail and HTML files are in
// outputcommandsmail.cpp.
#include "documents/frame/output/outputcommands.h"

#include "core/fillers/comboselection.h"
#include "core/fillers/templatecombo.h"
#include "core/printsettings/printkeys.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/headerboxes.h"
#include "documents/frame/output/outputdescriptor.h"
#include "documents/frame/output/outputslots.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "preview/options/printoptionsdialog.h"
#include "preview/window/previewopener.h"
#include "templates/designer/opentemplatedesigner.h"
#include "templates/options/frmscreenoptions.h"
#include "templates/screen/screentemplatecaptions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <stdexcept>

namespace tiz::documents {

namespace outputcommands_detail {

    // The current line of the lines, made current again when a command ends.
    class RememberedLine
    {
    public:
        explicit RememberedLine(db::Recordset &lines)
            : m_lines(lines), m_row(lines.isOpen() && !lines.isEOF() && !lines.isBOF() ? lines.currentRow() : -1)
        {
        }
        ~RememberedLine()
        {
            if (m_row >= 0 && m_lines.isOpen() && m_row < m_lines.recordCount())
                m_lines.setCurrentRow(m_row);
        }

    private:
        db::Recordset &m_lines;
        int m_row;
    };

}  // namespace outputcommands_detail

OutputCommands::OutputCommands(DocumentEditor &editor, const OutputDescriptor &row)
    : QObject(&editor), m_editor(editor), m_row(row)
{
    takeOver();
}

void OutputCommands::guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &error) {
        QApplication::restoreOverrideCursor();
        ui::msgBox(QString::fromUtf8(error.what()));
    }
}

void OutputCommands::takeOverEntry(QAction *entry, void (OutputCommands::*command)())
{
    QObject::disconnect(entry, &QAction::triggered, &m_editor, nullptr);
    connect(entry, &QAction::triggered, this, command);
}

// The frame's buttons and menu entries say "not available yet" until a
// kind has the command: the row's commands take them over.
void OutputCommands::takeOver()
{
    DocumentEditor &e = m_editor;
    using Command = void (OutputCommands::*)();
    const std::tuple<unsigned, QPushButton *, Command> buttons[] = {
        { OutputPrint, e.cmdPrint, &OutputCommands::cmdPrint_Click },
        { OutputPreview, e.cmdPreview, &OutputCommands::cmdPreview_Click },
        { OutputEmail, e.cmdEmail, &OutputCommands::cmdEmail_Click },
        { OutputTemplate, e.cmdTemplate, &OutputCommands::cmdTemplate_Click },
        { OutputOptions, e.cmdSettingPro, &OutputCommands::cmdSettingPro_Click },
        { OutputPaid, e.cmdPaid, &OutputCommands::cmdPaid_Click },
    };
    for (auto [flag, button, command] : buttons)
        if (m_row.commands & flag) {
            QObject::disconnect(button, &QPushButton::clicked, &e, nullptr);
            connect(button, &QPushButton::clicked, this, command);
        }
    // The frame's entries by their names, the others by their captions.
    // A kind's own caption replaces the frame's; Print takes its entry over
    // only where the kind names that entry (the frame's has no command).
    struct NamedEntry
    {
        unsigned flag;
        const char *name;
        const char *caption;
        bool needsCaption;
        Command command;
    };
    const NamedEntry named[] = {
        { OutputPageOptions, "mnuPageOptions", m_row.pageOptionsEntry, false, &OutputCommands::mnuPageOptions_Click },
        { OutputPreview, "mnuPreview", m_row.previewEntry, false, &OutputCommands::cmdPreview_Click },
        { OutputPrint, "mnuPrint", m_row.printEntry, true, &OutputCommands::cmdPrint_Click },
    };
    const std::tuple<unsigned, const char *, Command> entries[] = {
        { OutputEmail, "E&mail", &OutputCommands::cmdEmail_Click },
        { OutputSaveAsHtml, "Save As Html", &OutputCommands::mnuSaveAsHtml_Click },
    };
    for (QMenuBar *bar : e.findChildren<QMenuBar *>())
        for (QAction *menu : bar->actions()) {
            if (!menu->menu())
                continue;
            for (QAction *entry : menu->menu()->actions()) {
                if (entry->objectName() == QLatin1String("mnuPayment") && (m_row.commands & OutputPaid))
                    takeOverEntry(entry, &OutputCommands::cmdPaid_Click);
                // A kind that saves no page has no such entry at all.
                if (entry->text() == QLatin1String("Save As Html") && !m_row.hasSaveAsHtml) {
                    menu->menu()->removeAction(entry);
                    delete entry;
                    continue;
                }
                for (auto [flag, text, command] : entries)
                    if ((m_row.commands & flag) && entry->text().trimmed() == QLatin1String(text))
                        takeOverEntry(entry, command);
                for (const NamedEntry &own : named) {
                    if (entry->objectName() != QLatin1String(own.name))
                        continue;
                    if (own.caption)
                        entry->setText(QString::fromLatin1(own.caption));
                    if ((m_row.commands & own.flag) && (own.caption || !own.needsCaption))
                        takeOverEntry(entry, own.command);
                }
            }
        }
}

std::optional<std::int32_t> OutputCommands::chosenTemplate() const
{
    const QComboBox *templates = m_editor.cmbTemplate;
    if (templates->currentIndex() < 1)
        return std::nullopt;
    // The separator carries 0: the document's own template.
    return templates->currentData().toInt();
}

bool OutputCommands::hasParty() const
{
    const QString column = QString::fromLatin1(m_editor.traits().partyColumn);
    return Module1::NumOrZero(Module1::FieldNum(m_editor.header(column))) != 0;
}

std::int32_t OutputCommands::documentKey() const
{
    return m_editor.pbInvKey.toInt();
}

QString OutputCommands::documentNumber() const
{
    return Module1::FieldText(m_editor.header(m_editor.numberColumn())).toText();
}

void OutputCommands::openTemplatePreview(std::int32_t templateKey)
{
    preview::PrintRequest request;
    request.kind = m_editor.pbRegim;
    request.records << preview::PrintRequest::Record { documentKey(), documentNumber() };
    request.templateKey = templateKey;
    preview::openTemplatePreview(request, preview::PreviewShow::Modal, &m_editor);
}

void OutputCommands::cmdPreview_Click()
{
    // A document without its party is not previewed.
    if (m_row.previewNeedsParty && !hasParty())
        return;
    outputcommands_detail::RememberedLine line(m_editor.rsD);
    guarded([this] {
        Module1::gPrintKeys = { documentKey() };
        const QString kind = m_editor.pbRegim;
        bool fixed = false;
        for (const char *own : m_row.fixedLayouts)
            fixed = fixed || kind.compare(QLatin1String(own), Qt::CaseInsensitive) == 0;
        if (fixed && !m_editor.optTemplate->isChecked()) {
            if (const FixedLayoutPreviewOpener &opener = OutputSlots::fixedLayoutPreviewOpener()) {
                // The number names the file of the window's HTML export.
                Module1::gPrintNames = { documentNumber() };
                const int remembered = m_editor.rsD.isOpen() && !m_editor.rsD.isEOF() ? m_editor.rsD.currentRow() : -1;
                opener(&m_editor, kind, { documentKey() });
                if (remembered >= 0 && remembered < m_editor.rsD.recordCount())
                    m_editor.rsD.setCurrentRow(remembered);
            } else
                m_editor.notAvailable(QStringLiteral("The fixed-layout preview"));
            return;
        }
        // Without a fixed layout the kind previews through its templates.
        openTemplatePreview(m_row.previewChosenTemplate ? chosenTemplate().value_or(0) : 0);
    });
}

void OutputCommands::cmdPrint_Click()
{
    if (m_row.printNeedsParty && !hasParty())
        return;
    const std::optional<std::int32_t> chosen = chosenTemplate();
    const bool none = !chosen || (*chosen < 1 && !m_row.separatorIsOwnTemplate);
    if (m_row.printNeedsTemplate && none) {
        ui::msgBox(QStringLiteral("Select Template"), ui::vbOKOnly, QStringLiteral("Print"));
        return;
    }
    outputcommands_detail::RememberedLine line(m_editor.rsD);
    guarded([this, chosen] {
        Module1::gPrintKeys = { documentKey() };
        if (m_row.printNames)
            Module1::gPrintNames = { documentNumber() };
        // No template chosen: the preview takes the document's own.
        openTemplatePreview(std::max<std::int32_t>(chosen.value_or(0), 0));
    });
}

void OutputCommands::cmdTemplate_Click()
{
    // Only a template of the list can be designed.
    const std::optional<std::int32_t> chosen = chosenTemplate();
    if (!chosen || *chosen < 1)
        return;
    guarded([this, chosen] {
        const QString kind = m_editor.pbRegim;
        const int help = kind.compare(QLatin1String(m_row.designerOrderKind), Qt::CaseInsensitive) == 0 ? 1016 : 1019;
        templates::openTemplateDesigner(
            m_editor.connection(),
            m_row.designerFile ? templates::TemplateDesignerRequests::documentEditor(kind, *chosen, help)
                               : templates::TemplateDesignerRequests::workOrderEditor(kind, *chosen, help),
            &m_editor);
        reloadAfterDesigner();
    });
}

// A designer that closed the document's rows leaves it to be read again.
void OutputCommands::reloadAfterDesigner()
{
    DocumentEditor &e = m_editor;
    if (e.rs.isOpen() && e.rsD.isOpen())
        return;
    e.mbCalcAllowed = false;
    e.pbNew = false;
    if (!e.Form_Load())
        return;
    e.mbCalcAllowed = true;
    e.mbTrackChanges = true;
    e.SetChanged(false);
}

void OutputCommands::cmdSettingPro_Click()
{
    const std::optional<std::int32_t> chosen = chosenTemplate();
    const bool none = !chosen || *chosen < 1;
    if (none && !m_row.optionsNewWhenNone)
        return;
    DocumentEditor &e = m_editor;
    guarded([this, &e, none, chosen] {
        templates::frmScreenOptions options(e.connection(), &e);
        options.pbRegim = e.pbRegim;
        // No template chosen: a new screen template of the kind.
        options.pbKey = none ? -1 : *chosen;
        options.pbNew = none;
        if (!options.load())
            return;
        // Cancelled, the options stored nothing: the document is as it was,
        // and an unchanged one stays unchanged.
        const bool stored = options.showModal();
        if (m_row.options == OptionsFollowUp::ReapplyOnly) {
            if (stored)
                e.ApplyScreenTemplate();
            return;
        }
        e.mbLoaded = false;
        const auto restoreLoaded = qScopeGuard([&e] { e.mbLoaded = true; });
        if (!Module1::FillTemplateCombo(e.connection(), e.cmbTemplate, e.pbRegim))
            throw std::runtime_error(e.connection().errors().value(0).description.toStdString());
        tiz::Value templateKey = Module1::FieldNum(e.header(QStringLiteral("TemplateKey")));
        Module1::SelectComboItem(e.cmbTemplate, templateKey);
        if (!stored)
            return;
        // The stored template may be another one now: the document is shown
        // again under its template and counts as changed.
        e.ApplyScreenTemplate();
        e.RecalcTotals();
        e.mbLoaded = true;
        e.SetChanged(true);
    });
}

// The tax values go to the kind's section, the print options edit them and
// the captions there (storing those the user changed), and the document
// takes them back (also after Cancel: the section then holds what it held).
void OutputCommands::mnuPageOptions_Click()
{
    DocumentEditor &e = m_editor;
    guarded([this, &e] {
        e.SaveTaxDefaults();
        // A box emptied there gives the caption back to the company: its
        // hint shows the document's screen template's, as print takes it.
        const tiz::Value templateKey = e.header(QStringLiteral("TemplateKey"));
        const bool confirmed = preview::openPrintOptions(
            e.pbRegim, &e,
            templates::ScreenTemplateCaptions::appliedTo(e.connection(), core::DocumentPrintSection(e.pbRegim),
                                                         templateKey)
                .screenTemplateCaptions());
        // A caption given back shows the template's again.
        if (confirmed)
            e.ApplyScreenTemplate();
        e.ReadCaptions();
        if (m_row.pageOptions == PageOptionsFollowUp::GridColumns)
            e.SetupGridColumns();
        e.ReadTaxDefaults();
        // As a click of "Serial ": the serial column follows the document's
        // switch and the document counts as changed.
        if (m_row.pageOptions == PageOptionsFollowUp::SerialSwitch)
            e.m_boxes->serialClicked();
        e.RecalcTotals();
    });
}

void OutputCommands::cmdPaid_Click()
{
    m_editor.openAppliedViewer(m_row.paidMode ? QString::fromLatin1(m_row.paidMode) : QString(), m_row.paidRereads);
}

}  // namespace tiz::documents
