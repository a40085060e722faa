// Saving, reloading and the output commands of the payment editor: e-mail,
// print through the template preview, preview, screen options, designer
// and page options.
#include "documents/payments/payment.h"
#include "documents/frame/textboxconventions.h"

#include "core/printsettings/printkeys.h"
#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/messages.h"
#include "documents/payments/paymentsave.h"
#include "layouts/preview/fixedlayoutpreview.h"
#include "reports/maildocument.h"
#include "platform/db/connection.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "preview/options/printoptionsdialog.h"
#include "preview/window/previewopener.h"
#include "templates/options/frmscreenoptions.h"
#include "templates/designer/opentemplatedesigner.h"
#include "templates/screen/screentemplatecaptions.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <stdexcept>

namespace tiz::documents {

namespace paymentoutput_detail {

    std::int32_t keyOfPayment(const QString &text)
    {
        return modFunctions::ToLong(tiz::Value(text)).value_or(-1);
    }

    // A payment that was never stored has no page to show or print yet:
    // it says so, rather than that its key was not found.
    bool isStoredOrSay(const QString &paymentKey)
    {
        if (keyOfPayment(paymentKey) > 0)
            return true;
        ui::msgBox(QStringLiteral("This payment is not saved yet. Save it first, then preview or print it."),
                   ui::vbOKOnly | ui::vbInformation);
        return false;
    }

    // Runs an output step; its failure is shown, never passed on.
    template <typename Step> void guarded(Step step)
    {
        try {
            step();
        } catch (const std::exception &error) {
            QApplication::restoreOverrideCursor();
            ui::msgBox(QString::fromUtf8(error.what()));
        }
    }

}  // namespace paymentoutput_detail

bool Payment::cmdUpdate_Click()
{
    return m_save->run();
}

bool Payment::commitHeaderBoxes()
{
    // A box still being typed in is taken as if it had been left.
    for (auto it = txtFields.cbegin(); it != txtFields.cend(); ++it)
        TextBoxConventions::normalise(*m_binder, rs, it.value(), columnOfBox(it.key()));
    if (m_binder->commit()) {
        // The paid amount waited while the deposit was no number; the
        // deposit it stores is now one, so the amount follows it.
        RecalcPaymentTotal();
        return true;
    }
    Module1::ShowErrorList(m_connection.errors());
    return false;
}

void Payment::reloadAfterSave()
{
    m_binder->setRecordset(nullptr);
    m_rows->setRecordset(nullptr);
    rs.close();
    rsD.close();
    mbCalcAllowed = false;
    QString error;
    if (!modINI::PutProfileValue(modINI::MainSettingsPath(), mbCurrent_Form, QStringLiteral("optTemplate"),
                                 optTemplate->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), &error))
        ui::msgBox(error);
    if (!Form_Load())
        return;
    WalkHeaderFocus(true);
    mbCalcAllowed = true;
    mbTrackChanges = true;
    SetChanged(false);
}

std::int32_t Payment::selectedTemplateKey() const
{
    return cmbTemplate->currentIndex() > 0 ? cmbTemplate->currentData().toInt() : 0;
}

void Payment::fillPrintKeys() const
{
    Module1::gPrintKeys = { paymentoutput_detail::keyOfPayment(pbPaymentKey) };
}

void Payment::cmdEmail_Click()
{
    paymentoutput_detail::guarded([this] {
        fillPrintKeys();
        Module1::MailDocument(pbRegim, paymentoutput_detail::keyOfPayment(pbPaymentKey), QString(), QString());
    });
}

void Payment::cmdPrint_Click()
{
    if (selectedTemplateKey() < 1) {
        ui::msgBox(QStringLiteral("Select Template"), ui::vbOKOnly, QStringLiteral("Print"));
        return;
    }
    if (!paymentoutput_detail::isStoredOrSay(pbPaymentKey))
        return;
    paymentoutput_detail::guarded([this] {
        fillPrintKeys();
        preview::PrintRequest request;
        request.kind = pbRegim;
        request.records << preview::PrintRequest::Record { paymentoutput_detail::keyOfPayment(pbPaymentKey),
                                                           pbPaymentNomer };
        request.templateKey = selectedTemplateKey();
        preview::openTemplatePreview(request, preview::PreviewShow::Modal, this);
    });
}

void Payment::cmdPreview_Click()
{
    if (Module1::NumOrZero(Module1::FieldNum(header(QStringLiteral("Customer")))) == 0)
        return;
    if (!paymentoutput_detail::isStoredOrSay(pbPaymentKey))
        return;
    const int row = rsD.isOpen() ? rsD.currentRow() : -1;
    paymentoutput_detail::guarded([this] {
        fillPrintKeys();
        if (!optTemplate->isChecked()) {
            layouts::openFixedLayoutPreview(this, pbRegim, { paymentoutput_detail::keyOfPayment(pbPaymentKey) });
            return;
        }
        preview::PrintRequest request;
        request.kind = pbRegim;
        request.records << preview::PrintRequest::Record { paymentoutput_detail::keyOfPayment(pbPaymentKey),
                                                           pbPaymentNomer };
        request.templateKey = selectedTemplateKey();
        preview::openTemplatePreview(request, preview::PreviewShow::Modal, this);
    });
    if (row >= 0 && rsD.isOpen() && row < rsD.recordCount())
        rsD.setCurrentRow(row);
}

void Payment::cmdOptions_Click()
{
    if (cmbTemplate->currentIndex() < 1)
        return;
    templates::frmScreenOptions options(m_connection, this);
    options.pbRegim = pbRegim;
    options.pbKey = selectedTemplateKey();
    options.pbNew = false;
    if (!options.load())
        return;
    options.showModal();
    paymentoutput_detail::guarded([this] { ApplyScreenTemplate(); });
}

void Payment::cmdTemplate_Click()
{
    // Without a chosen template there is nothing to design.
    if (selectedTemplateKey() < 1)
        return;
    templates::openTemplateDesigner(
        m_connection,
        templates::TemplateDesignerRequests::documentEditor(pbRegim, selectedTemplateKey(),
                                                            property("helpContext").toInt()),
        this);
}

void Payment::mnuOptions_Click()
{
    paymentoutput_detail::guarded([this] {
        // A box emptied there gives the caption back to the company: its
        // hint shows the payment's screen template's, as print takes it.
        const bool confirmed = preview::openPrintOptions(
            pbRegim, this,
            templates::ScreenTemplateCaptions::appliedTo(m_connection, core::DocumentPrintSection(pbRegim),
                                                         header(QStringLiteral("TemplateKey")))
                .screenTemplateCaptions());
        // A caption given back shows the template's again.
        if (confirmed)
            ApplyScreenTemplate();
        ReadCaptions();
        SetupGridColumns();
    });
}

}  // namespace tiz::documents
