/*
 * Builds and drives the customer register on top of RegisterWindow, with three pages stacked in
 * pages(). The detail page holds the shared contact fields, the customer's own fields and a
 * photograph; there is also a search page and a page for picking a photo file. A database row
 * reaches the screen through CustomerRegister::fromRow and setEntry, and comes back through
 * entry() into CustomerRegister::save, whose status decides which message is shown and which field
 * takes focus. m_keyBefore is handed to startEdit and then used by editing, saving and the
 * protected code "0". Database errors from m_logic arrive as DbError and go to reportDbFailure.
 */
#include "registers/ui/CustomerRegisterWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "print/Report.h"
#include "registers/CreditTerms.h"
#include "registers/CustomerPrints.h"
#include "registers/ui/ContactFieldsWidget.h"
#include "registers/ui/RegisterForm.h"
#include "rows/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Captions of the customer page by field (the shared contact ones come from the contact fields).
const CaptionText kCaptions[] = {
    {"code", "รหัสลูกค้า", "Customer No.", "ລະຫັດລູກຄ້າ"},
    {"codeNote", "( ไม่เกิน 8 หลัก )", "(Max 8 Digits)", nullptr},
    {"name", "ชื่อลูกค้า", "Name", "ຊື່ລູກຄ້າ"},
    {"add1", "ที่อยู่", "Address", "ທີ່ຍຼ່"},
    {"add4", "จังหวัด", "Province", "ແຂວງ"},
    {"email", "Email", "Email", nullptr},
    {"credit", "เครดิต", "Credit", nullptr},
    {"disc", "ส่วนลด %", "Discount Percent", "ຫລຸດ%"},
    {"grade", "เกรด", "Grade", nullptr},
    {"favorite", "สิ่งที่ชอบ/สนใจ", "Favorite", "ຊອບ"},
    {"start", "วันเริ่มต้นสมาชิก", "Member since", "ວັນເລີ່ມຕົ້ນສະມາຊິກ"},
    {"expire", "วันสิ้นสุดสมาชิก", "Member until", "ວັນສິ້ນສຸດສະມາຊິກ"},
};

} // namespace

// The base is given the register name, the table, its key column and the toolbar buttons to
// create. m_logic can use *m_db here because m_db belongs to the base, which is constructed first.
CustomerRegisterWindow::CustomerRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("Ref_Cust_Sql"), QStringLiteral("customer"), QStringLiteral("cust_no"),
                     {Add, AddAuto, Edit, Delete, Refresh, Search, First, Prior, Next, Last, Cancel, Save, Exit},
                     parent)
    , m_logic(std::make_unique<CustomerRegister>(*m_db))
    , m_language(AppContext::instance().screenLanguage)
{
    // buildPages must run before applyLanguage and before the connects below, since both use the
    // widget pointers it sets.
    buildPages();
    applyLanguage();
    resize(900, 640);

    // The five standard actions are connected by the base; Add Auto and this page's own buttons
    // are connected by hand below.
    connectActions(&CustomerRegisterWindow::addCustomer, &CustomerRegisterWindow::editCustomer,
                   &CustomerRegisterWindow::saveCustomer, &CustomerRegisterWindow::deleteCustomer,
                   &CustomerRegisterWindow::cancelEdit);
    connect(button(AddAuto), &QPushButton::clicked, this, &CustomerRegisterWindow::addCustomerAuto);
    connect(m_cardButton, &QPushButton::clicked, this, &CustomerRegisterWindow::printMemberCard);
    connect(m_envelopeButton, &QPushButton::clicked, this, &CustomerRegisterWindow::printEnvelope);
    connect(m_photoButton, &QPushButton::clicked, this, &CustomerRegisterWindow::choosePhoto);
    connect(m_photoUse, &QPushButton::clicked, this, &CustomerRegisterWindow::usePhoto);
    connect(m_photoBack, &QPushButton::clicked, this, &CustomerRegisterWindow::leavePhotoPage);
    // Picking a credit entry moves on to the grade.
    connect(m_credit, qOverload<int>(&QComboBox::activated), this, [this] { m_grade->setFocus(); });
    // A picked grade is copied into the grade edit only while adding or editing; in Normal mode
    // the list changes nothing.
    connect(m_gradeList, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (mode() != RegisterMode::Normal)
            m_grade->setText(m_gradeList->itemText(i));
    });

    // Called last, once every widget and connection exists.
    start();
}

CustomerRegisterWindow::~CustomerRegisterWindow() = default;

// The window lives only for this call; the flag "1" is the choosing mode, and the result is
// whatever runChoosing hands back.
std::optional<QVariantMap> CustomerRegisterWindow::choose(QWidget *parent)
{
    CustomerRegisterWindow w(parent);
    return w.runChoosing(QStringLiteral("1"));
}

void CustomerRegisterWindow::buildPages()
{
    m_page = addDetailPage(QStringLiteral("pageCustomer"));

    // The contact widget supplies the code, card and attention edits and its own caption grid,
    // which the rest of the page extends.
    m_contact = new ContactFieldsWidget(QStringLiteral("edCust"), ContactFieldsWidget::Kind::Company, m_page);
    // Each contact edit is registered like the page's other fields.
    for (QLineEdit *e : m_contact->fields())
        addField(e);
    m_code = m_contact->codeEdit();
    m_card = m_contact->cardEdit();
    m_attn = m_contact->attnEdit();
    QWidget *fields = m_contact;
    m_email = addLineField(fields, "edCustEmail", 100);
    m_credit = new QComboBox(fields);
    m_credit->setObjectName(QStringLiteral("cbCustCre"));
    // The credit box is editable, but NoInsert keeps typed text out of the list; entry() reads
    // currentText(), so an unlisted term is still saved.
    m_credit->setEditable(true);
    m_credit->setInsertPolicy(QComboBox::NoInsert);
    addField(m_credit);
    m_disc = addLineField(fields, "edCustDisc", 5);
    m_grade = addLineField(fields, "edCustGroup", 1);
    m_gradeList = new QComboBox(fields);
    m_gradeList->setObjectName(QStringLiteral("cbCustGroup"));
    // The last item is a single space, so a blank grade can be picked as well as A to E.
    m_gradeList->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           QStringLiteral("E"), QStringLiteral(" ")});
    addField(m_gradeList);
    m_favorite = new QPlainTextEdit(fields);
    m_favorite->setObjectName(QStringLiteral("edCustFavorite"));
    m_favorite->setTabChangesFocus(true);
    m_favorite->setMaximumHeight(70);
    addField(m_favorite);
    m_start = addLineField(fields, "edStart", 25);
    m_expire = addLineField(fields, "edExpire", 25);
    // The card and attention edits are given Access::Always, unlike the other fields.
    setAccess(m_card, Access::Always);
    setAccess(m_attn, Access::Always);
    setCodeField(m_code);

    QGridLayout *grid = m_contact->grid();
    CaptionGrid &form = m_contact->form();
    form.line("email", m_email);
    form.line("credit", m_credit);
    form.line("disc", m_disc);
    {
        auto *gradeBox = new QHBoxLayout;
        gradeBox->addWidget(m_grade);
        gradeBox->addWidget(m_gradeList);
        gradeBox->addStretch(1);
        grid->addWidget(form.caption("grade"), form.row, 0);
        grid->addLayout(gradeBox, form.row, 1);
        m_gradeNote = new QLabel(fields);
        m_gradeNote->setObjectName(QStringLiteral("lblGradeNote"));
        m_gradeNote->setWordWrap(true);
        grid->addWidget(m_gradeNote, form.row, 2);
        ++form.row;
    }
    form.line("favorite", m_favorite);
    form.line("start", m_start);
    form.line("expire", m_expire);
    m_grade->setMaximumWidth(40);
    m_disc->setMaximumWidth(80);

    // The photograph with its file name and button.
    m_photo = new QLabel(m_page);
    m_photo->setObjectName(QStringLiteral("imgMember"));
    m_photo->setFixedSize(180, 220);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setToolTip(
        QStringLiteral("รูปลูกค้า เป็นแฟ้มรูปแบบ jpeg  ตั้งชื่อให้มีชื่อเดืยวกับรหัสลูกค้า เก็บไว้ที่ c:\\vorlak10\\pict_member"));
    m_photoName = new QLabel(m_page);
    m_photoName->setObjectName(QStringLiteral("lblPhotoName"));
    m_photoButton = makeButton(QStringLiteral("btnPhoto"), QStringLiteral("รูปภาพ"), m_page);
    // The photo button is registered as an editing button, while the card and envelope buttons
    // below are registered as Normal-mode buttons.
    addEditingButton(m_photoButton);
    auto *side = new QVBoxLayout;
    side->addWidget(m_photo);
    side->addWidget(m_photoName);
    side->addWidget(m_photoButton);
    side->addStretch(1);

    auto *pageLayout = new QHBoxLayout(m_page);
    pageLayout->addWidget(m_contact, 1);
    pageLayout->addLayout(side);

    m_cardButton = makeButton(QStringLiteral("btnMemberCard"), QString());
    m_envelopeButton = makeButton(QStringLiteral("btnEnvelope"), QString());
    // Each button goes in ahead of the toolbar's last two items. Because count() grows after the
    // first insert, the envelope button lands just after the card button.
    toolbar()->insertWidget(toolbar()->count() - 2, m_cardButton);
    toolbar()->insertWidget(toolbar()->count() - 2, m_envelopeButton);
    addNormalButton(m_cardButton);
    addNormalButton(m_envelopeButton);

    // The search page.
    addSearchPage();
    // Pressing Enter in the search panel moves on to the result list.
    searchPanel()->setEnterMovesTo(SearchPanel::EnterMovesTo::List);

    // The photograph page.
    m_photoPage = new QWidget(pages());
    m_photoPage->setObjectName(QStringLiteral("pagePhoto"));
    m_photoPreview = new QLabel(m_photoPage);
    m_photoPreview->setObjectName(QStringLiteral("imgPreview"));
    m_photoPreview->setMinimumSize(320, 320);
    m_photoPreview->setAlignment(Qt::AlignCenter);
    m_photoPreview->setFrameShape(QFrame::Box);
    m_photoBack = makeButton(QStringLiteral("btnPhotoBack"), QStringLiteral("กลับ"), m_photoPage);
    m_photoUse = makeButton(QStringLiteral("btnPhotoUse"), QStringLiteral("กลับ / ใช้งาน"), m_photoPage);
    auto *photoButtons = new QHBoxLayout;
    photoButtons->addWidget(m_photoUse);
    photoButtons->addWidget(m_photoBack);
    photoButtons->addStretch(1);
    auto *photoLayout = new QVBoxLayout(m_photoPage);
    photoLayout->addWidget(m_photoPreview, 1);
    photoLayout->addLayout(photoButtons);
    // The photo page is reached only through choosePhoto and is left through usePhoto or
    // leavePhotoPage.
    pages()->addWidget(m_photoPage);

    QList<QWidget *> order;
    for (QLineEdit *e : m_contact->fields())
        order << e;
    // Enter walks the contact fields, then email, credit, discount, grade and favourites. The
    // membership dates and the grade list are not in this order.
    setEnterOrder(order + QList<QWidget *>{m_email, m_credit, m_disc, m_grade, m_favorite});
    // Leaving either of these two fields runs fieldLeft, which checks the code for duplicates and
    // the grade for validity.
    watchLeave(m_code);
    watchLeave(m_grade);
}

void CustomerRegisterWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ทะเบียนลูกค้า - สมาชิก", "Customer Registration", "ທະບຽນລຼກຄ້າ"));
    m_contact->applyLanguage();
    // The contact widget's caption labels get the texts from kCaptions.
    applyCaptions(m_contact->captions(), kCaptions);
    captionEditButtons(*this, "บัน&ทึก");
    button(AddAuto)->setText(Lang::pick("เ&พิ่มรหัส AUTO", "Add Auto"));
    button(Search)->setText(QStringLiteral("?"));
    m_cardButton->setText(Lang::pick("พิมพ์บัตรสมาชิก", "Letter"));
    m_envelopeButton->setText(Lang::pick("พิมพ์จ่าหน้าซอง", "Print envelope", "ພິມໜ້າຊອງ"));
    m_photoButton->setText(Lang::pick("รูปภาพ", "Photo", "ຮູບພາບ"));
    m_photoBack->setText(Lang::pick("กลับ", "Back", "ກັບ"));
    m_photoUse->setText(Lang::pick("กลับ / ใช้งาน", "Back / Use", "ກັບ / ໃຊ້ງານ"));
    // The toolbar's buttons may narrow to their captions: at the style's wider least width the
    // row of fourteen buttons made the window wider than a 1024-pixel screen.
    for (int i = 0; i < toolbar()->count(); ++i) {
        // Example: a caption 60 pixels wide gives 74; with a size hint of 90, the minimum becomes
        // 74, but a hint of 70 would keep 70.
        if (auto *b = qobject_cast<QPushButton *>(toolbar()->itemAt(i)->widget()))
            b->setMinimumWidth(std::min(b->sizeHint().width(), b->fontMetrics().horizontalAdvance(b->text()) + 14));
    }
    m_gradeNote->setText(Lang::pick("จะมีผลต่อราคาขาย  หากในทะเบียนสินค้า เลือกราคาขายตามเกรดลูกค้า", "(1 Degit)"));
    // The credit list is rebuilt for the screen language and the first term is selected.
    m_credit->clear();
    m_credit->addItems(CreditTerms::listFor(m_language));
    m_credit->setCurrentIndex(0);
    // Re-captions the Exit button along with the rest of the screen.
    choosingFlagChanged();

    searchPanel()->setTitle(Lang::pick("  ค้นหาโดย  ", "Search Order By"));
    searchPanel()->setBackCaption(Lang::pick("กลับ", "Back"));
    // The three column pairs name the sort choices and the search fields for number, name and
    // telephone.
    searchPanel()->configure(
        m_db.get(), QStringLiteral("customer"), QStringLiteral("cust_no"),
        {{QStringLiteral("cust_no"), Lang::pick("รหัสลูกค้า", "Customer No")},
         {QStringLiteral("cust_name"), Lang::pick("ชื่อลูกค้า", "Customer Name")},
         {QStringLiteral("cust_tel"), Lang::pick("เบอร์โทร.", "Tel.")}},
        {{Lang::pick("รหัส", "Customer No"), QStringLiteral("cust_no"), RegisterCaptions::searchNo()},
         {Lang::pick("ชื่อ", "Customer Name"), QStringLiteral("cust_name"), RegisterCaptions::searchName()},
         {Lang::pick("เบอร์โทร.", "Tel."), QStringLiteral("cust_tel"),
          Lang::pick("เบอร์โทร. ที่ต้องการค้นหา", "Search Telephone ...")}},
        1);
}

// This runs from applyLanguage as well as whenever the base reports a change of the choosing flag.
void CustomerRegisterWindow::choosingFlagChanged()
{
    captionExitButton(*this, "ເລິກ");
}

// The contact widget fills its part of the entry first; the remaining fields are read from this
// page as typed.
CustomerEntry CustomerRegisterWindow::entry() const
{
    CustomerEntry e;
    m_contact->read(e);
    e.email = m_email->text();
    e.credit = m_credit->currentText();
    e.discount = m_disc->text();
    e.grade = m_grade->text();
    e.favorite = m_favorite->toPlainText();
    e.start = m_start->text();
    e.expire = m_expire->text();
    return e;
}

void CustomerRegisterWindow::setEntry(const CustomerEntry &e)
{
    m_contact->show(e);
    m_email->setText(e.email);
    // A term that is in the list is selected. setEditText then always shows the stored text, so a
    // term that is not listed still appears unchanged in the box.
    const int i = m_credit->findText(e.credit);
    if (i >= 0)
        m_credit->setCurrentIndex(i);
    m_credit->setEditText(e.credit);
    m_disc->setText(e.discount);
    m_grade->setText(e.grade);
    m_favorite->setPlainText(e.favorite);
    m_start->setText(e.start);
    m_expire->setText(e.expire);
}

void CustomerRegisterWindow::showRow(const QVariantMap &row)
{
    // The photo is looked up after setEntry, so it uses the code that has just been shown.
    setEntry(CustomerRegister::fromRow(row));
    showPhoto(m_code->text());
}

void CustomerRegisterWindow::showPhoto(const QString &code)
{
    // The file name is shown even when no photo exists. An empty path from photoToShow, or a file
    // that fails to load, clears the frame.
    m_photoName->setText(code + QStringLiteral(".jpg"));
    const QString file = CustomerRegister::photoToShow(code);
    QPixmap pm;
    if (!file.isEmpty())
        pm.load(file);
    if (pm.isNull())
        m_photo->clear();
    else
        m_photo->setPixmap(pm.scaled(m_photo->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The grade note shows only while adding or editing. Back in Normal mode, the code's white or red
// background from add or edit is removed.
void CustomerRegisterWindow::modeApplied()
{
    const bool editing = mode() != RegisterMode::Normal;
    m_gradeNote->setVisible(editing);
    if (!editing) {
        m_code->setStyleSheet(QString());
        // The card and envelope are printed from the customer page only.
        m_cardButton->setEnabled(onDetailPage());
        m_envelopeButton->setEnabled(onDetailPage());
    }
}

// Adding starts only from the customer page. setEntry fills defaults dated today, then credit is
// reset to the first term and the code is set afterwards, so the given code replaces any code that
// newEntry carries.
void CustomerRegisterWindow::startAdd(const QString &code)
{
    if (!onDetailPage())
        return;
    setMode(RegisterMode::Add);
    setEntry(CustomerRegister::newEntry(QDate::currentDate(), m_language));
    m_credit->setCurrentIndex(0);
    m_code->setText(code);
    m_code->setStyleSheet(QStringLiteral("background: white"));
    // With an empty code, the photo label shows just ".jpg".
    showPhoto(code);
    m_code->setFocus();
}

void CustomerRegisterWindow::addCustomer()
{
    startAdd(QString());
}

// If the next code cannot be read, the failure is reported and no add begins.
void CustomerRegisterWindow::addCustomerAuto()
{
    QString code;
    try {
        code = m_logic->nextCode();
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    startAdd(code);
}

// startEdit receives m_keyBefore, which is then compared with "0". The customer with code "0"
// keeps a read-only code edit on a red background and a message.
void CustomerRegisterWindow::editCustomer()
{
    if (!startEdit(m_keyBefore))
        return;
    if (m_keyBefore == QLatin1String("0")) {
        // The walk-in customer keeps its code; its other fields can be changed.
        m_code->setReadOnly(true);
        m_code->setStyleSheet(QStringLiteral("background: red"));
        tell(CustomerRegister::codeZeroEditMessage());
    } else {
        m_code->setStyleSheet(QStringLiteral("background: white"));
    }
    m_code->setFocus();
}

// The duplicate check runs only when leaving the code while adding. A duplicate disables Save and
// returns focus to the code; a free code enables Save again. On a DbError, duplicate stays false,
// so the code counts as free.
bool CustomerRegisterWindow::fieldLeft(QWidget *field)
{
    if (field == m_code && mode() == RegisterMode::Add) {
        bool duplicate = false;
        try {
            duplicate = m_logic->exists(m_code->text());
        } catch (const DbError &e) {
            reportDbFailure(e.busy, e.message);
        }
        if (duplicate) {
            tell(CustomerRegister::duplicateMessage());
            button(Save)->setEnabled(false);
            m_code->setFocus();
            return false;
        }
        button(Save)->setEnabled(true);
        return true;
    }
    // A grade that isConverterGrade rejects is reported and replaced by "A", and false is
    // returned.
    if (field == m_grade && !CustomerRegister::isGrade(m_grade->text())) {
        Prompter::instance().info(CustomerRegister::gradeMessage());
        m_grade->setText(QStringLiteral("A"));
        return false;
    }
    return true;
}

void CustomerRegisterWindow::saveCustomer()
{
    using S = RegisterSaveOutcome::Status;
    // m_logic validates and writes in one call; each status below chooses the message and the
    // field that receives focus.
    const RegisterSaveOutcome out = m_logic->save(mode(), m_keyBefore, entry(), m_language);
    switch (out.status) {
    case S::Saved:
        finishSave(out.code);
        return;
    case S::EmptyCode:
        tell(CustomerRegister::emptyCodeMessage());
        m_code->setFocus();
        return;
    case S::BadCredit:
        tell(CustomerRegister::creditMessage());
        m_credit->setFocus();
        return;
    case S::BadNumber:
        tell(RegisterStore::numberMessage());
        m_disc->setFocus();
        return;
    case S::Duplicate:
        refuseDuplicateCode(CustomerRegister::duplicateMessage());
        return;
    case S::ProtectedCode:
        // The protected code is put back to the key that was being edited.
        tell(CustomerRegister::codeZeroEditMessage());
        m_code->setText(m_keyBefore);
        return;
    default: {
        // The server could not be reached or the connection went: nothing was saved, and what
        // was typed stays for another try.
        const bool keep = Database::failureKeepsScreen();
        tell(Database::failureMessage(out.busy, CustomerRegister::saveFailedMessage()));
        if (keep)
            return;
        // The write was rolled back; the window goes back to browsing the list as it was.
        setMode(RegisterMode::Normal);
        showCurrent();
        return;
    }
    }
}

// The customer whose code is "0" is never deleted. Any other customer needs a confirmation, and
// after a successful delete the list is reloaded at its last row.
void CustomerRegisterWindow::deleteCustomer()
{
    if (cursor().isEmpty())
        return;
    const QString code = cursor().code();
    if (code == QLatin1String("0")) {
        tell(CustomerRegister::codeZeroDeleteMessage());
        return;
    }
    if (!confirm(CustomerRegister::deleteQuestion()))
        return;
    QString error;
    // Only DeleteResult::Failed stops the reload, and its text is taken from error.
    if (m_logic->remove(code, &error) == CustomerRegister::DeleteResult::Failed) {
        tell(error);
        return;
    }
    reloadAtLast();
}

void CustomerRegisterWindow::cancelEdit()
{
    cancelToList(CustomerRegister::cancelledMessage());
}

// Passes the chosen code straight to the base behaviour.
void CustomerRegisterWindow::searchBack(const QString &code)
{
    RegisterWindow::searchBack(code);
}

// The card is printed for the cursor's customer, not for the text in the code edit. A fresh row is
// read from the database along with the photo path for that code.
void CustomerRegisterWindow::printMemberCard()
{
    if (cursor().isEmpty())
        return;
    const QString code = cursor().code();
    QVariantMap row;
    try {
        row = m_logic->customerRow(code);
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    Report report;
    CustomerPrints::memberCard(report, row, AppContext::instance().shopName, CustomerRegister::photoToShow(code));
    showReport(report, this);
}

void CustomerRegisterWindow::printEnvelope()
{
    if (cursor().isEmpty())
        return;
    QVariantMap shop;
    QVariantMap row;
    // The shop row and the customer row are read inside one try, so if either read fails, nothing
    // is printed.
    try {
        shop = m_logic->shopRow();
        row = m_logic->customerRow(cursor().code());
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    Report report;
    CustomerPrints::envelope(report, shop, row);
    showReport(report, this);
}

void CustomerRegisterWindow::choosePhoto()
{
    // The photo page is shown before the file dialog opens. A cancelled choice or a file that
    // fails to load clears the preview.
    pages()->setCurrentWidget(m_photoPage);
    // The chosen path is kept for usePhoto.
    m_chosenPhoto = chooseImageFile(this, CustomerRegister::photoFolder());
    QPixmap pm;
    if (!m_chosenPhoto.isEmpty())
        pm.load(m_chosenPhoto);
    if (pm.isNull())
        m_photoPreview->clear();
    else
        m_photoPreview->setPixmap(pm.scaled(m_photoPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The chosen file is copied under the customer's trimmed code. When no file was chosen, the window
// returns to the customer page and refreshes the photo. A bad name or a failed copy shows a
// message and stays on the photo page.
void CustomerRegisterWindow::usePhoto()
{
    const QString code = m_code->text().trimmed();
    if (!m_chosenPhoto.isEmpty()) {
        switch (CustomerRegister::copyPhoto(m_chosenPhoto, code)) {
        case CustomerRegister::PhotoCopy::BadName:
            tell(RegisterStore::badFileNameMessage(code));
            return;
        case CustomerRegister::PhotoCopy::Failed:
            tell(Lang::pick(QStringLiteral("คัดลอกรูปไม่ได้ ") + m_chosenPhoto,
                            QStringLiteral("The picture could not be copied: ") + m_chosenPhoto));
            return;
        case CustomerRegister::PhotoCopy::Copied:
            break;
        }
    }
    pages()->setCurrentWidget(m_page);
    showPhoto(code);
}

// m_chosenPhoto is left as it is.
void CustomerRegisterWindow::leavePhotoPage()
{
    pages()->setCurrentWidget(m_page);
}
