/*
 * Wraps the report wizard ReportListDin as a docked form and installs its factory. The wrapper
 * builds the wizard on the open connection with the docking panel as parent and forwards the
 * wizard's own commands. It also carries its WizardChoices out through userChoices and back in
 * through restoreUserChoices, so one wizard's rows can be handed to the next. Clicking a column
 * heading does nothing here.
 */
#include "shell/docking/reportwizardform.h"

#include "core/connection/database.h"
#include "reports/wizard/reportlistdin.h"
#include "shell/docking/dockedforms.h"

#include <QPointer>

namespace tiz::shell {

namespace reportwizardform_detail {

    // The report wizard as the main window sees a docked form: the Report
    // and Fonts menus reach its commands.
    class DockedReportWizard : public DockedForm
    {
    public:
        DockedReportWizard(db::Connection &connection, const DockRequest &request)
            : m_form(new reports::ReportListDin(connection, request.panel))
        {
            // A default-constructed QColor is invalid, so without a background colour the wizard
            // keeps its own palette.
            if (request.background.isValid()) {
                QPalette palette = m_form->palette();
                palette.setColor(QPalette::Window, request.background);
                m_form->setPalette(palette);
                m_form->setAutoFillBackground(true);
            }
        }
        // The QPointer is null once the panel has deleted the wizard, and deleting null does
        // nothing.
        ~DockedReportWizard() override { delete m_form.data(); }

        QWidget *widget() override { return m_form; }
        bool load() override { return m_form->load(); }
        void headClick(int) override { }
        void saveState() override
        {
            // Once the wizard's window is gone, this and the choice methods below do nothing
            // instead of reaching a deleted form.
            if (m_form)
                m_form->saveState();
        }
        std::any userChoices() const override
        {
            // The std::any holds WizardChoices while the wizard exists. An empty any means there
            // is nothing to carry over.
            return m_form ? std::any(m_form->choices()) : std::any();
        }
        void restoreUserChoices(const std::any &choices) override
        {
            // Only an any holding WizardChoices is used. An empty one or a value of another type
            // is ignored.
            if (const auto *wizard = std::any_cast<reports::WizardChoices>(&choices); wizard && m_form)
                m_form->restoreChoices(*wizard);
        }

        void runCommand(DockedCommand command) override
        {
            reports::ReportListDin &f = *m_form;
            switch (command) {
            case DockedCommand::mnuSaveAs_Click:
                f.mnuSaveAs_Click();
                break;
            case DockedCommand::mnuRHeader_Click:
                f.mnuRHeader_Click();
                break;
            case DockedCommand::mnuComments_Click:
                f.mnuComments_Click();
                break;
            case DockedCommand::mnuRHFont_Click:
                f.mnuRHFont_Click();
                break;
            case DockedCommand::mnuRFfont_Click:
                f.mnuRFfont_Click();
                break;
            case DockedCommand::mnuCHFont_Click:
                f.mnuCHFont_Click();
                break;
            case DockedCommand::mnuGFont_Click:
                f.mnuGFont_Click();
                break;
            case DockedCommand::mnuDFont_Click:
                f.mnuDFont_Click();
                break;
            case DockedCommand::mnuTOFont_Click:
                f.mnuTOFont_Click();
                break;
            default:
                break;  // the lists'
            }
        }

    private:
        QPointer<reports::ReportListDin> m_form;
    };

}  // namespace reportwizardform_detail

void installReportWizardForm()
{
    // Without a global connection this factory returns null. DockedForms::create then gives null
    // for this kind even though isInstalled reports it.
    DockedForms::install(DockedFormKind::ReportWizard,
                         [](const DockRequest &request) -> std::unique_ptr<DockedForm> {
                             // The main window docks only while a database is open.
                             if (!Module1::gConnection)
                                 return nullptr;
                             return std::make_unique<reportwizardform_detail::DockedReportWizard>(
                                 *Module1::gConnection, request);
                         });
}

}  // namespace tiz::shell
