/*
 * Picks a stored invoice of the document's customer through the InvoiceList picker, asks for
 * confirmation, then copies it into the open document. copyHeader reads the source header joined
 * to its customer, fills the document's blank header columns, appends the source number to
 * OrdNomer and adds the sums. copyLines then appends the source's InvoiceDetail lines and reuses a
 * blank current line. The shipping box is refreshed and the totals recalculated afterwards. Failed
 * reads and writes are thrown as std::runtime_error carrying the first error's description, and
 * paste catches them and shows the message.
 */
#include "documents/sales/invoicepaste.h"

#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "db/linerole.h"
#include "documents/frame/documenteditor.h"
#include "documents/sales/invoicetaxterms.h"
#include "documents/sales/shippinglinebox.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace tiz::documents {

namespace invoicepaste_detail {

    [[noreturn]] void raiseFrom(db::Connection &connection)
    {
        // The connection's first error supplies the text that paste shows the user.
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    }

    bool isBlankText(const tiz::Value &value)
    {
        return Module1::FieldText(value).toText().trimmed().isEmpty();
    }

    bool isBlankKey(const tiz::Value &value)
    {
        // A key counts as blank when its number, through FieldNum and NumOrZero, is 0.
        return Module1::NumOrZero(Module1::FieldNum(value)) == 0;
    }

    // A text that may hold a key: "0" names nothing either.
    bool isBlankTextOrZero(const tiz::Value &value)
    {
        if (isBlankText(value))
            return true;
        const tiz::Value number = Module1::FieldNum(value);
        // Only a numeric text worth 0 counts as blank; a non-numeric text such as "UPS" is a real
        // choice and is kept.
        return Module1::IsNumeric(number) && number.toDouble() == 0;
    }

    // Header columns the source fills while the document's are empty, and
    // how emptiness is told.
    enum class Blank { Text, Key, TextOrZero };
    struct EmptyOnlyColumn
    {
        const char *column;
        Blank blank;
    };
    // Each of these columns is copied from the source only while the document's own value is blank
    // by the test named here, so a filled column is never overwritten.
    constexpr EmptyOnlyColumn kEmptyOnly[] = {
        { "ShipTo1", Blank::Text },      { "ShipTo2", Blank::Text },     { "ShipTo3", Blank::Text },
        { "ShipTo4", Blank::Text },      { "ShipTo5", Blank::Text },     { "ShipMethod", Blank::TextOrZero },
        { "TermPkey", Blank::Key },      { "FOB", Blank::Text },         { "Comments", Blank::Text },
        { "Salesperson", Blank::Text },  { "Notes", Blank::Text },       { "KeyCode", Blank::Text },
        { "Statement", Blank::Text },    { "TaxCode", Blank::Key },      { "TaxCode2", Blank::Key },
    };

    bool isBlank(const EmptyOnlyColumn &field, const tiz::Value &value)
    {
        switch (field.blank) {
        case Blank::Key:
            return isBlankKey(value);
        case Blank::TextOrZero:
            return isBlankTextOrZero(value);
        case Blank::Text:
            break;
        }
        // Blank::Text leaves the switch and falls to the plain text test.
        return isBlankText(value);
    }

    // Line columns copied as the source holds them.
    constexpr const char *kLineColumnsAsStored[]
        = { "Taxable", "ProductKey", "Serial", "Warehouse", "VendorK", "PrintItemsGroup", "ItemType", "Warranty" };

    int roleOf(const tiz::Value &value)
    {
        // A line's role as an integer, compared with schema::LineRole's constants.
        return int(Module1::NumOrZero(Module1::FieldNum(value)));
    }

    // Whether the document's lines hold the line its shipping box made, or
    // its header a shipping of its own: a pasted shipping line is then
    // shipping beside it, the user's own line.
    bool billsShipping(DocumentEditor &editor)
    {
        // A nonzero Shipping in the header already bills shipping, so no line needs to be scanned.
        if (Module1::NumOrZero(Module1::FieldNum(editor.header(QStringLiteral("Shipping")))) != 0)
            return true;
        const db::Recordset &lines = editor.rsD;
        const int role = lines.fieldIndex(QLatin1String(schema::LineRole::kColumn));
        // When the lines have no role column, role is negative, the loop never runs, and only the
        // header decides.
        for (int row = 0; role >= 0 && row < lines.recordCount(); ++row)
            if (roleOf(lines.valueAt(row, role)) == schema::LineRole::kShipping)
                return true;
        return false;
    }

}  // namespace invoicepaste_detail

InvoicePaste::InvoicePaste(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    // Drops every connection from cmdPaste's clicked signal to the editor, so the editor's own
    // handler no longer runs and the button reaches only cmdEstimate_Click.
    QObject::disconnect(editor.cmdPaste, &QPushButton::clicked, &editor, nullptr);
    connect(editor.cmdPaste, &QPushButton::clicked, this, &InvoicePaste::cmdEstimate_Click);
}

InvoicePaste *InvoicePaste::of(const DocumentEditor &editor)
{
    // The constructor parented this object to the editor, so the paste is found as a direct child
    // of it.
    return editor.findChild<InvoicePaste *>(QString(), Qt::FindDirectChildrenOnly);
}

void InvoicePaste::cmdEstimate_Click()
{
    DocumentEditor &e = m_editor;
    // Without the InvoiceList picker the user is told that the list is not available, and nothing
    // happens.
    if (!core::RecordPickers::isInstalled(QStringLiteral("InvoiceList"))) {
        e.notAvailable(QStringLiteral("The invoice list"));
        return;
    }
    const tiz::Value customer = e.header(QStringLiteral("Customer"));
    core::PickerRequest request;
    request.picker = QStringLiteral("InvoiceList");
    request.regim = QStringLiteral("Invoice");
    // A null customer passes -1 as the picker's parent; otherwise the customer's key, converted to
    // an integer, is passed.
    request.parent = customer.isNull() ? -1 : std::int32_t(Module1::NumOrZero(Module1::FieldNum(customer)));
    request.owner = &e;
    const core::PickerResult chosen = core::RecordPickers::pick(request);
    // A cancelled pick, or a key below 1, ends the command without a question.
    if (!chosen || *chosen < 1)
        return;
    // vbDefaultButton2 makes No the default, so pressing Enter does not paste.
    if (ui::msgBox(QStringLiteral("Are you sure you want to add records from Invoice?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Add  Order  "))
        != ui::vbYes)
        return;
    paste(*chosen);
}

bool InvoicePaste::paste(std::int32_t invoiceKey)
{
    try {
        QString sourceNumber;
        // A missing source row, or a customer tax that could not be read, returns true with
        // nothing marked as changed. The tax failure was already shown by takeCustomerOf.
        if (!copyHeader(invoiceKey, sourceNumber))
            return true;
        // Marked as changed before the lines are copied, so a throw from copyLines still leaves
        // the copied header flagged for saving.
        m_editor.SetChanged(true);
        copyLines(sourceNumber);
        // The box shows the shipping a pasted shipping line bills.
        if (ShippingLineBox *shipping = ShippingLineBox::of(m_editor))
            shipping->showLine();
        // The totals are recalculated last, after the lines and the shipping box hold their pasted
        // values.
        m_editor.RecalcTotals();
        return true;
    } catch (const std::exception &error) {
        // Pops one override cursor before the reason is shown.
        QApplication::restoreOverrideCursor();
        ui::msgBox(QString::fromUtf8(error.what()));
        return false;
    }
}

bool InvoicePaste::copyHeader(std::int32_t invoiceKey, QString &sourceNumber)
{
    using namespace invoicepaste_detail;
    DocumentEditor &e = m_editor;
    db::Connection &connection = e.connection();
    db::Statement source = connection.prepare(
        QStringLiteral("SELECT Invoice.*, Customer.CompanyName, Customer.CustomNomer FROM Invoice"
                       " LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey WHERE Invoice.InvKey = ?"),
        db::Connection::StatementUse::Once);
    // A statement that failed to prepare, run or read throws with the connection's first error.
    if (!source.isValid() || !source.exec({ tiz::Value(invoiceKey) }) || source.failed())
        raiseFrom(connection);
    // No row for the key: false is returned before anything is written.
    if (!source.next()) {
        if (source.failed())
            raiseFrom(connection);
        return false;
    }
    auto from = [&source](const char *column) { return source.value(QString::fromLatin1(column)); };
    auto own = [&e](const char *column) { return e.header(QString::fromLatin1(column)); };
    auto set = [&e](const char *column, const tiz::Value &value) {
        if (!e.setHeader(QString::fromLatin1(column), value))
            raiseFrom(e.connection());
    };
    // A document that already has a customer keeps him and his tax; only a blank one takes the
    // source's customer.
    if (isBlankKey(own("Customer"))) {
        // The pasted invoice's customer comes with its sales tax, as when
        // it is chosen; before the tax item below, which fills only a blank one.
        InvoiceTaxTerms *terms = InvoiceTaxTerms::of(e);
        // With no InvoiceTaxTerms child the customer is set without tax. A failed tax read returns
        // false before the customer is set.
        if (terms && !terms->takeCustomerOf(std::int64_t(Module1::NumOrZero(Module1::FieldNum(from("Customer"))))))
            return false;
        set("Customer", from("Customer"));
    }
    sourceNumber = Module1::FieldText(from("InvNomer")).toText();
    const QString listed = Module1::FieldText(own("OrdNomer")).toText();
    set("OrdNomer", listed.trimmed().isEmpty() ? sourceNumber : listed + QLatin1Char(',') + sourceNumber);
    for (const EmptyOnlyColumn &field : kEmptyOnly) {
        if (isBlank(field, own(field.column)))
            set(field.column, from(field.column));
    }
    // Shipping and Discount are added rather than replaced. Own Shipping 5 and source 7.5 give
    // 12.5; pasting the same invoice twice adds its sums twice.
    for (const char *sum : { "Shipping", "Discount" })
        set(sum, Module1::NumOrZero(Module1::FieldNum(own(sum))) + Module1::NumOrZero(Module1::FieldNum(from(sum))));
    const auto customer = std::int32_t(Module1::NumOrZero(Module1::FieldNum(own("Customer"))));
    // The name is read for the customer now in the header, either the document's own or the pasted
    // one. A failed read throws.
    const std::optional<QString> name = Module1::GetCustomerName(connection, customer);
    if (!name)
        raiseFrom(connection);
    e.txtCustomNomer->setText(*name);
    return true;
}

void InvoicePaste::copyLines(const QString &sourceNumber)
{
    using namespace invoicepaste_detail;
    DocumentEditor &e = m_editor;
    db::Connection &connection = e.connection();
    db::Statement source = connection.prepare(
        QStringLiteral("SELECT * FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
        db::Connection::StatementUse::Once);
    if (!source.isValid() || !source.exec({ tiz::Value(sourceNumber.trimmed()) }) || source.failed())
        raiseFrom(connection);
    db::Recordset &lines = e.rsD;
    // Every pasted line takes the document's number in the document's number column, read once
    // from the header.
    const tiz::Value number = e.header(e.numberColumn());
    const QString numberColumn = e.numberColumn();
    // The source column indexes are resolved once, before the row loop.
    int copied[std::size(kLineColumnsAsStored)];
    for (std::size_t i = 0; i < std::size(kLineColumnsAsStored); ++i)
        copied[i] = source.columnIndex(QString::fromLatin1(kLineColumnsAsStored[i]));
    const int code = source.columnIndex(QStringLiteral("ProductCode"));
    const int description = source.columnIndex(QStringLiteral("Description"));
    const int quantity = source.columnIndex(QStringLiteral("Quantity"));
    const int price = source.columnIndex(QStringLiteral("UnitPrice"));
    // A line keeps what made it (the shipping box, a header discount), so
    // that the box shows the shipping the pasted line bills; only one line
    // is the shipping box's. Kinds whose lines keep no role take none.
    const QString roleColumn = QLatin1String(schema::LineRole::kColumn);
    // A role is copied only when the document's lines keep the role column; otherwise role is -1
    // and no role is written.
    const int role = lines.fieldIndex(roleColumn) >= 0 ? source.columnIndex(roleColumn) : -1;
    // If the document already bills shipping, every pasted shipping line is demoted to an ordinary
    // one.
    bool shippingTaken = role >= 0 && billsShipping(e);
    auto set = [&lines](const QString &column, const tiz::Value &value) {
        if (!lines.setValue(column, value))
            throw std::runtime_error(lines.errors().value(0).description.toStdString());
    };
    while (source.next()) {
        // A blank current line (the new document's one) is filled first.
        const bool blankCurrent = lines.recordCount() > 0 && !lines.isEOF() && !lines.isBOF()
                                  && isBlankText(lines.value(QStringLiteral("ProductCode")))
                                  && isBlankText(lines.value(QStringLiteral("Description")))
                                  && isBlankKey(lines.value(QStringLiteral("UnitPrice")));
        // Every source line after the reused one is appended; a failed addNew throws with the
        // recordset's first error.
        if (!blankCurrent && !lines.addNew())
            throw std::runtime_error(lines.errors().value(0).description.toStdString());
        set(numberColumn, number);
        set(QStringLiteral("ProductCode"), Module1::FieldText(source.value(code)));
        set(QStringLiteral("Description"), Module1::FieldText(source.value(description)));
        set(QStringLiteral("Quantity"), Module1::FieldNum(source.value(quantity)));
        set(QStringLiteral("UnitPrice"), Module1::FieldNum(source.value(price)));
        for (std::size_t i = 0; i < std::size(kLineColumnsAsStored); ++i)
            set(QString::fromLatin1(kLineColumnsAsStored[i]), source.value(copied[i]));
        if (role >= 0) {
            int made = roleOf(source.value(role));
            // With no shipping on the document, the source's first shipping line keeps kShipping
            // and sets shippingTaken. A second one becomes kOrdinary.
            if (made == schema::LineRole::kShipping) {
                if (shippingTaken)
                    made = schema::LineRole::kOrdinary;
                shippingTaken = true;
            }
            set(roleColumn, tiz::Value(made));
        }
    }
    // A failure that ends the row loop throws, and the lines already added stay in the document.
    if (source.failed())
        raiseFrom(connection);
}

}  // namespace tiz::documents
