// The screen-options and list-options dialogs against a real Template table.

#include "support/qstringprinter.h"
#include "core/fillers/addneweditors.h"
#include "core/fillers/defaulttemplates.h"
#include "db/databasebuilder.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/options/checkcaptionboxes.h"
#include "templates/options/frmlistoptions.h"
#include "templates/options/frmscreenoptions.h"
#include "templates/options/templateservices.h"
#include "templates/screen/screenkinds.h"
#include "templates/screen/screentemplatetext.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::templates;

namespace {

// Each test gets a temporary app folder, a scripted responder and a test database. SetUp creates
// the tables, so every test starts with an empty Template table.
class OptionsDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(db());
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
    }
    db::Connection &db() { return database.connection(); }
    // Inserts one Template row and returns the largest key as the new one, which holds as long as
    // rows are only added one at a time.
    std::int32_t addTemplate(const QString &kind, const QString &name, const QString &screen,
                             const QString &print = {})
    {
        EXPECT_TRUE(db().execute(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplateScreen, "
                                                "TemplatePrint) VALUES (?, ?, ?, ?)"),
                                 {Value(kind), Value(name), Value(screen), Value(print)}));
        return std::int32_t(db().scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
    }
    qint64 rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Template")).toInteger(); }
    // The column name is spliced into the SQL text because a column cannot be bound. Only the key
    // is bound as a parameter.
    QString field(const char *column, std::int32_t key)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Template WHERE PKey = ?").arg(QLatin1String(column)),
                           {Value(key)})
            .toText();
    }
    // Splits stored screen text into one record for each line.
    static QList<ScreenTemplateRecord> records(const QString &text) { return ScreenTemplateText::read(text); }

    test::TemporaryAppFolder app;
    test::ScriptedResponder responder;
    test::TestDatabase database;
};

// Collects the indexes of the checked boxes in ascending order, for comparison with range.
QList<int> checkedBoxes(CheckCaptionBoxes &boxes)
{
    QList<int> checked;
    for (int i = 0; i < boxes.count(); ++i)
        if (boxes.check(i)->isChecked())
            checked << i;
    return checked;
}

// Returns first to last inclusive, minus any listed values. For example, range(0, 10, {6}) gives 0
// to 5 and 7 to 10.
QList<int> range(int first, int last, QList<int> without = {})
{
    QList<int> list;
    for (int i = first; i <= last; ++i)
        if (!without.contains(i))
            list << i;
    return list;
}

}  // namespace

// No template of the kind exists, so a new one starts with boxes 0 to 31 checked except the kind's
// own exceptions. Only loading happens, so the table stays empty.
TEST_F(OptionsDialogs, NewTemplateOfAKindWithoutOneStartsFromTheKindsBoxes)
{
    struct Case
    {
        const char *kind;
        QList<int> cleared;
    };
    // Each case names a kind and the boxes it starts unchecked.
    const Case cases[] = {{"Invoice", {23}}, {"Order", {8, 23}}, {"Estimate", {8, 19, 23, 25}}};
    for (const Case &c : cases) {
        frmScreenOptions dialog(db());
        dialog.pbRegim = QLatin1String(c.kind);
        dialog.pbNew = true;
        ASSERT_TRUE(dialog.load());
        EXPECT_EQ(checkedBoxes(dialog.boxes()), range(0, 31, c.cleared)) << c.kind;
        // Box 4's caption is expected to be the kind's own caption for that index.
        EXPECT_EQ(dialog.boxes().caption(4)->text(), ScreenKinds::caption(QLatin1String(c.kind), 4));
    }
    EXPECT_EQ(rows(), 0);
}

// Help > Context and F1 open the program's help; here the folder holds no
// help file, and both say so by its name, as every other Help does.
TEST_F(OptionsDialogs, HelpContextAndF1NameTheMissingHelpFile)
{
    frmScreenOptions dialog(db());
    dialog.pbRegim = QStringLiteral("Invoice");
    dialog.pbNew = true;
    ASSERT_TRUE(dialog.load());
    auto *context = dialog.findChild<QAction *>(QStringLiteral("mnuContext"));
    ASSERT_NE(context, nullptr);
    responder.answerMessage(ui::vbOK);
    responder.answerMessage(ui::vbOK);
    context->trigger();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key press goes to a caption box, and it is expected to give the same message as the
    // menu.
    QApplication::sendEvent(dialog.boxes().caption(4), &f1);
    ASSERT_EQ(responder.messages().size(), 2);
    for (const ui::MessageRequest &asked : responder.messages()) {
        EXPECT_EQ(asked.prompt, QStringLiteral("The help file %1 is not found.").arg(app.filePath("kelmot.chm")));
        EXPECT_EQ(asked.title, dialog.windowTitle());
    }
    EXPECT_EQ(rows(), 0);
}

// A caption stored as the design's placeholder names no field: the box shows
// the field's own caption, and a caption of the user's stays as stored.
TEST_F(OptionsDialogs, APlaceholderCaptionShowsTheFieldsOwn)
{
    // Stored records read scrHead,check,index,value,caption, joined by CR LF. Box 2 holds the
    // placeholder and box 4 holds a caption of the user's.
    const std::int32_t key = addTemplate(QStringLiteral("Transfer"), QStringLiteral("Main"),
                                         QStringLiteral("scrHead,check,2,0,Check1\r\nscrHead,check,4,1,Our order\r\n"),
                                         QStringLiteral("document,\r\n"));
    frmScreenOptions dialog(db());
    dialog.pbRegim = QStringLiteral("Transfer");
    dialog.pbKey = key;
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.boxes().caption(2)->text(), ScreenKinds::caption(QStringLiteral("Transfer"), 2));
    EXPECT_EQ(dialog.boxes().caption(4)->text(), QStringLiteral("Our order"));
}

// The new template is built from the kind's existing one, so box 3 arrives unchecked with the
// caption "Deliver to".
TEST_F(OptionsDialogs, NewTemplateCopiesTheKindsFirstOneAndSavesUnderItsOwnName)
{
    const std::int32_t first = addTemplate(QStringLiteral("Invoice"), QStringLiteral("Main"),
                                           QStringLiteral("scrHead,check,3,0,Deliver to\r\n"), QStringLiteral("document,\r\n"));
    frmScreenOptions dialog(db());
    dialog.pbRegim = QStringLiteral("Invoice");
    dialog.pbNew = true;
    ASSERT_TRUE(dialog.load());
    EXPECT_FALSE(dialog.boxes().check(3)->isChecked());
    EXPECT_EQ(dialog.boxes().caption(3)->text(), QStringLiteral("Deliver to"));

    // The name of another template is refused, an empty one too.
    dialog.templateName()->setText(QStringLiteral(" Main "));
    responder.answerMessage(ui::vbOK);
    dialog.okClicked();
    // The expected prompts keep their doubled blanks exactly as the dialog writes them.
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("This  Name is already in use.\r Please use another Name."));
    dialog.templateName()->clear();
    responder.answerMessage(ui::vbOK);
    dialog.okClicked();
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("You should enter a  Template name"));
    // A refused name stores no row and leaves pbNeedSave false.
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(dialog.pbNeedSave);

    // Saving under a fresh name adds a new row with the name trimmed. The kind and the print text
    // are copied from the first template.
    dialog.templateName()->setText(QStringLiteral(" Second "));
    dialog.okClicked();
    ASSERT_TRUE(dialog.pbNeedSave);
    EXPECT_NE(dialog.pbKey, first);
    EXPECT_EQ(field("TemplateName", dialog.pbKey), QStringLiteral("Second"));
    EXPECT_EQ(field("FormName", dialog.pbKey), QStringLiteral("Invoice"));
    EXPECT_EQ(field("TemplatePrint", dialog.pbKey), QStringLiteral("document,\r\n"));
    const QList<ScreenTemplateRecord> saved = records(field("TemplateScreen", dialog.pbKey));
    // The source held one record, yet 44 are saved, with box 3's value 0 and its caption kept.
    ASSERT_EQ(saved.size(), 44);
    EXPECT_EQ(saved[3].value, QStringLiteral("0"));
    EXPECT_EQ(saved[3].caption, QStringLiteral("Deliver to"));
}

// A box the kind does not offer keeps its record as the template holds it:
// the invoice's paid amount (19) and balance due (25) stay shown, caption
// and all, whatever the user changed in the boxes offered.
TEST_F(OptionsDialogs, SavingKeepsTheBoxesNotOfferedAndTheTemplatesKind)
{
    // A receipt template holding the invoice's built-in text, opened from the invoice editor.
    // Saving keeps its key and its SaleReceipt kind instead of taking the editor's kind.
    const QString builtIn = BuiltInTemplates::screenText(QStringLiteral("Invoice"));
    const std::int32_t key = addTemplate(QStringLiteral("SaleReceipt"), QStringLiteral("Till"), builtIn);
    frmScreenOptions dialog(db());
    dialog.pbRegim = QStringLiteral("Invoice");  // the invoice editor lists receipt templates too
    dialog.pbKey = key;
    ASSERT_TRUE(dialog.load());
    EXPECT_TRUE(dialog.boxes().check(19)->isChecked());
    dialog.boxes().caption(13)->setText(QStringLiteral("Our ref"));
    dialog.okClicked();  // saved under its own name
    ASSERT_TRUE(dialog.pbNeedSave);
    EXPECT_EQ(dialog.pbKey, key);
    EXPECT_EQ(field("FormName", key), QStringLiteral("SaleReceipt"));
    const QList<ScreenTemplateRecord> given = records(builtIn);
    const QList<ScreenTemplateRecord> saved = records(field("TemplateScreen", key));
    ASSERT_EQ(saved.size(), 44);
    // Every saved record carries its own position as its index. Records of boxes hidden for the
    // invoice are expected to match the given text line for line.
    for (int i = 0; i < 44; ++i) {
        EXPECT_EQ(saved[i].index, i);
        if (ScreenKinds::hidden(QStringLiteral("Invoice"), i)) {
            EXPECT_EQ(saved[i].line, given[i].line) << i;
        }
    }
    EXPECT_EQ(saved[19].line, QStringLiteral("scrHead,check,19,1,Paid Amount"));
    EXPECT_EQ(saved[25].line, QStringLiteral("scrHead,check,25,1,Balance Due"));
    EXPECT_EQ(saved[13].caption, QStringLiteral("Our ref"));
    EXPECT_EQ(saved[4].caption, QStringLiteral("Invoice #"));
    // Box 6 is not changed, so it keeps the caption the editor loaded.
    EXPECT_EQ(saved[6].caption, QStringLiteral("Due Date"));  // the editor's caption is kept
}

// Every kind's built-in template, Ok without a change: each record is stored
// as it was, those of the boxes the kind does not offer included.
TEST_F(OptionsDialogs, OkWithoutAChangeStoresEveryBuiltInTemplateAsItWas)
{
    // Ten kinds are opened from their built-in text and confirmed with Ok without any change.
    for (const char *kind : {"Invoice", "SaleReceipt", "Order", "Estimate", "POrder", "Receiver", "Payment",
                             "PaymentVen", "Transfer", "WorkOrder"}) {
        const QString builtIn = BuiltInTemplates::screenText(QLatin1String(kind));
        ASSERT_FALSE(builtIn.isEmpty()) << kind;
        const std::int32_t key = addTemplate(QLatin1String(kind), QLatin1String(kind), builtIn);
        frmScreenOptions dialog(db());
        dialog.pbRegim = QLatin1String(kind);
        dialog.pbKey = key;
        ASSERT_TRUE(dialog.load());
        dialog.okClicked();
        ASSERT_TRUE(dialog.pbNeedSave) << kind;
        const QList<ScreenTemplateRecord> given = records(builtIn);
        const QList<ScreenTemplateRecord> saved = records(field("TemplateScreen", key));
        ASSERT_EQ(saved.size(), given.size()) << kind;
        for (int i = 0; i < saved.size(); ++i) {
            // A box offered with the design's placeholder showed the field's
            // own caption (a transfer's "Person"), and stores what it showed.
            const bool placeholder = !ScreenKinds::hidden(QLatin1String(kind), i)
                                  && given[i].caption == QLatin1String(ScreenKinds::DesignCaption);
            if (placeholder)
                EXPECT_EQ(saved[i].line, ScreenTemplateText::record(i, given[i].number() != 0,
                                                                    ScreenKinds::caption(QLatin1String(kind), i)))
                    << kind << " " << i;
            else
                EXPECT_EQ(saved[i].line, given[i].line) << kind << " " << i;
        }
    }
}

// A record the kind does not offer is kept as it stands, a short one or one
// whose caption held a comma included; a box the text gave no record is
// written as 0.
TEST_F(OptionsDialogs, BoxesNotOfferedKeepTheirRecordsAsTheyStand)
{
    // Box 19 has no caption, box 25's caption holds a comma, box 41 is not offered, and box 43 has
    // no record at all. Box 43 is expected to be written with the value 0.
    const QString text = QStringLiteral("scrHead,check,19,1\r\nscrHead,check,25,1,Due, now\r\n"
                                        "scrHead,check,4,1,No.\r\nscrHead,check,41,1,Check1\r\n");
    const std::int32_t key = addTemplate(QStringLiteral("Invoice"), QStringLiteral("Short"), text);
    frmScreenOptions dialog(db());
    dialog.pbRegim = QStringLiteral("Invoice");
    dialog.pbKey = key;
    ASSERT_TRUE(dialog.load());
    dialog.okClicked();
    ASSERT_TRUE(dialog.pbNeedSave);
    const QList<ScreenTemplateRecord> saved = records(field("TemplateScreen", key));
    ASSERT_EQ(saved.size(), 44);
    EXPECT_EQ(saved[19].line, QStringLiteral("scrHead,check,19,1"));
    EXPECT_FALSE(saved[19].hasCaption);
    // The comma inside "Due, now" must survive because the record is kept whole, not split and
    // rejoined.
    EXPECT_EQ(saved[25].line, QStringLiteral("scrHead,check,25,1,Due, now"));
    EXPECT_EQ(saved[41].line, QStringLiteral("scrHead,check,41,1,Check1"));
    EXPECT_EQ(saved[43].value, QStringLiteral("0"));
    EXPECT_EQ(saved[4].line, QStringLiteral("scrHead,check,4,1,No."));
}

// For an invoice, checking box 17 clears box 33 and the other way round. An estimate allows both
// at once, and caption 17 stays enabled either way.
TEST_F(OptionsDialogs, LocationsExcludeEachOtherWhereTheKindSaysSo)
{
    for (const char *kind : {"Invoice", "Estimate"}) {
        frmScreenOptions dialog(db());
        dialog.pbRegim = QLatin1String(kind);
        dialog.pbNew = true;
        ASSERT_TRUE(dialog.load());
        dialog.boxes().check(17)->setChecked(true);
        dialog.boxes().check(33)->setChecked(true);
        const bool rule = QLatin1String(kind) == QLatin1String("Invoice");
        EXPECT_EQ(dialog.boxes().check(17)->isChecked(), !rule) << kind;
        dialog.boxes().check(17)->setChecked(true);
        EXPECT_EQ(dialog.boxes().check(33)->isChecked(), !rule) << kind;
        EXPECT_TRUE(dialog.boxes().caption(17)->isEnabled());
    }
}

TEST_F(OptionsDialogs, CancelAndMissingRowsStoreNothing)
{
    {
        frmScreenOptions dialog(db());
        dialog.pbRegim = QStringLiteral("POrder");
        dialog.pbNew = true;
        ASSERT_TRUE(dialog.load());
        dialog.templateName()->setText(QStringLiteral("Never"));
        // The modal answer clicks Cancel, so showModal returns false and no row is written.
        responder.answerModal([](QDialog &d) {
            d.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
            return d.result();
        });
        EXPECT_FALSE(dialog.showModal());
    }
    EXPECT_EQ(rows(), 0);
    frmScreenOptions dialog(db());
    dialog.pbRegim = QStringLiteral("Invoice");
    // No row has key 4711, so load fails and names the key in its message.
    dialog.pbKey = 4711;
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(dialog.load());
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The template 4711 does not exist."));
}

// A label kind's dialog shows "Product Label" and saves 44 records, all with the value 0.
TEST_F(OptionsDialogs, LabelTemplatesAreOnlyNamed)
{
    frmScreenOptions dialog(db());
    dialog.pbRegim = QStringLiteral("Product");
    dialog.pbNew = true;
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.regimLabel()->text(), QStringLiteral("Product Label"));
    dialog.templateName()->setText(QStringLiteral("Shelf"));
    dialog.okClicked();
    ASSERT_TRUE(dialog.pbNeedSave);
    const QList<ScreenTemplateRecord> saved = records(field("TemplateScreen", dialog.pbKey));
    ASSERT_EQ(saved.size(), 44);
    for (const ScreenTemplateRecord &r : saved)
        EXPECT_EQ(r.value, QStringLiteral("0"));
}

// Save As writes the boxes to a file without touching the stored row. Import reads them back into
// a new, unnamed template.
TEST_F(OptionsDialogs, SaveAsAndImportCarryTheBoxesThroughAFile)
{
    const std::int32_t key = addTemplate(QStringLiteral("Order"), QStringLiteral("Orders"),
                                         BuiltInTemplates::screenText(QStringLiteral("Order")), QStringLiteral("document,\r\n"));
    frmScreenOptions dialog(db());
    dialog.pbRegim = QStringLiteral("Order");
    dialog.pbKey = key;
    ASSERT_TRUE(dialog.load());
    dialog.boxes().caption(13)->setText(QStringLiteral("Our ref"));
    const QString path = app.filePath(QStringLiteral("orders.dts"));
    responder.answerFile(path);
    dialog.saveAs();
    const QList<QByteArray> lines = app.readFile(QStringLiteral("orders.dts")).split('\n');
    EXPECT_EQ(lines.value(13), QByteArray("\"scrHead,check,13,1,Our ref\"\r"));
    EXPECT_EQ(field("TemplateScreen", key), BuiltInTemplates::screenText(QStringLiteral("Order")));

    // Replacing asks first; No keeps the file.
    dialog.boxes().caption(13)->setText(QStringLiteral("Changed"));
    responder.answerFile(path);
    // A No to the replace question keeps the earlier file, so "Our ref" is still in it.
    responder.answerMessage(ui::vbNo);
    dialog.saveAs();
    EXPECT_TRUE(app.readFile(QStringLiteral("orders.dts")).contains("Our ref"));
    EXPECT_EQ(responder.questions(), QStringList{QStringLiteral("Are you sure you want to replace existing file?")});

    // A file that cannot be written is told.
    responder.answerFile(app.filePath(QStringLiteral("no/such/dir/x.dts")));
    responder.answerMessage(ui::vbOK);
    dialog.saveAs();
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("could not be written")));

    // Importing into an existing template starts a new one beside it.
    responder.answerFile(path);
    // Importing while a template is loaded clears the name, so Ok then adds a second row with an
    // empty print text.
    dialog.importFile();
    EXPECT_TRUE(dialog.templateName()->text().isEmpty());
    EXPECT_EQ(dialog.boxes().caption(13)->text(), QStringLiteral("Our ref"));
    dialog.templateName()->setText(QStringLiteral("Imported"));
    dialog.okClicked();
    ASSERT_TRUE(dialog.pbNeedSave);
    EXPECT_NE(dialog.pbKey, key);
    EXPECT_EQ(field("TemplatePrint", dialog.pbKey), QString());
    EXPECT_EQ(records(field("TemplateScreen", dialog.pbKey)).value(13).caption, QStringLiteral("Our ref"));
    EXPECT_EQ(rows(), 2);
}

TEST_F(OptionsDialogs, AddNewInTheComboOpensTheScreenOptions)
{
    // Template services get the test database, and the modal answer fills the name box Text3 and
    // clicks OK. AddNewEditors then opens the screen options for a payment and reports the new
    // key.
    installTemplateServices([this] { return &db(); });
    responder.answerModal([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("Fresh"));
        d.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        return d.result();
    });
    core::AddNewRequest request;
    request.editor = QStringLiteral("frmScreenOptions");
    request.kind = QStringLiteral("Payment");
    const core::AddNewResult result = core::AddNewEditors::open(request);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(field("TemplateName", result.key), QStringLiteral("Fresh"));
    EXPECT_EQ(field("FormName", result.key), QStringLiteral("Payment"));
    // The installed editor and the text source are global, so both are cleared to keep later tests
    // from using them.
    core::AddNewEditors::install(QStringLiteral("frmScreenOptions"), {});
    core::DefaultTemplates::setTextSource({});
}

// Cancel stores nothing. Ok stores one row named by the dialog's title, with 26 records showing
// columns 0 to 10 except 6.
TEST_F(OptionsDialogs, ListOptionsStoreTheirRowOnlyOnOk)
{
    {
        frmListOptions dialog(db());
        dialog.pbRegim = QStringLiteral("ProductList");
        ASSERT_TRUE(dialog.load());
        responder.answerModal([](QDialog &d) {
            d.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
            return d.result();
        });
        EXPECT_FALSE(dialog.showModal());
    }
    EXPECT_EQ(rows(), 0);

    frmListOptions dialog(db());
    dialog.pbRegim = QStringLiteral("ProductList");
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.title()->text(), QStringLiteral("Product List options"));
    // The cleared heading is expected to come back as "Sales Price" when the options load again.
    dialog.boxes().caption(2)->clear();  // an empty heading takes the caption next time
    dialog.okClicked();
    ASSERT_TRUE(dialog.pbNeedSave);
    const std::int32_t key = std::int32_t(db().scalar(QStringLiteral("SELECT MAX(PKey) FROM Template")).toInteger());
    EXPECT_EQ(field("TemplateName", key), QStringLiteral("Product List options"));
    EXPECT_EQ(field("FormName", key), QStringLiteral("ProductList"));
    const QList<ScreenTemplateRecord> saved = records(field("TemplateScreen", key));
    ASSERT_EQ(saved.size(), 26);
    QList<int> shown;
    for (const ScreenTemplateRecord &r : saved)
        if (r.shown())
            shown << r.index;
    EXPECT_EQ(shown, range(0, 10, {6}));

    frmListOptions again(db());
    again.pbRegim = QStringLiteral("ProductList");
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.boxes().caption(2)->text(), QStringLiteral("Sales Price"));
    // A second Ok rewrites the same row, so the table still holds one row.
    again.okClicked();
    EXPECT_EQ(rows(), 1);
}

// The columns a list does not offer (an item's type key, 25) stay out of
// sight: a row holding them shown is stored with them hidden.
TEST_F(OptionsDialogs, ListOptionsStoreTheColumnsNotOfferedHidden)
{
    // The stored row shows column 25, which the list does not offer. After Ok it is saved hidden,
    // while column 0 stays shown.
    const std::int32_t key = addTemplate(QStringLiteral("ProductList"), QStringLiteral("Product List options"),
                                         QStringLiteral("scrHead,check,0,1,Item\r\nscrHead,check,25,1,Type\r\n"));
    frmListOptions dialog(db());
    dialog.pbRegim = QStringLiteral("ProductList");
    ASSERT_TRUE(dialog.load());
    dialog.okClicked();
    ASSERT_TRUE(dialog.pbNeedSave);
    const QList<ScreenTemplateRecord> saved = records(field("TemplateScreen", key));
    ASSERT_EQ(saved.size(), 26);
    EXPECT_TRUE(saved[0].shown());
    EXPECT_FALSE(saved[25].shown());
}
