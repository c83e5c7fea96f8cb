/*
 * Builds two extra pages inside a DocumentWindowFrame, a customer search and a quick-add form, and
 * passes the customer code chosen on either back through the use callback. The search page refills
 * its list from SalesDocumentSession::customerList on each edit of the text or change of the
 * search-by box. Enter on the list, a double-click or the Use button takes the current row. The
 * quick-add page is prefilled with a fresh code from CustomerRegister and saves through it.
 * Leaving either page without a customer shows the main page and then calls the back callback.
 */
#include "sales/ui/SalesCustomerPages.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "registers/CustomerRegister.h"
#include "rows/DocumentLinesModel.h"
#include "sales/SalesDocumentSession.h"
#include "sales/ui/SalesCaptions.h"
#include "sales/ui/SalesFields.h"
#include "widgets/DocumentWindowFrame.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using SalesFields::edit;

// Parented to the frame, so it lives as long as the frame. Both pages are built and added to the
// frame here, before any open call, because openSearch and openQuickAdd only show them.
SalesCustomerPages::SalesCustomerPages(DocumentWindowFrame &frame, SalesDocumentSession &session,
                                       std::function<void(const QString &)> use, std::function<void()> back)
    : QObject(&frame)
    , m_frame(frame)
    , m_session(session)
    , m_use(std::move(use))
    , m_back(std::move(back))
{
    buildSearch();
    buildQuickAdd();
}

void SalesCustomerPages::buildSearch()
{
    m_customerPage = new QWidget;
    m_customerPage->setObjectName(QStringLiteral("customerSearch"));
    auto *v = new QVBoxLayout(m_customerPage);
    auto *row = new QHBoxLayout;
    m_searchBy = new QComboBox;
    m_searchBy->setObjectName(QStringLiteral("customerSearchBy"));
    // Index 0 searches by code and index 1 by name. refillSearch passes currentIndex() == 1 as the
    // by-name flag, so the order of these two items matters.
    m_searchBy->addItems({Lang::pick("รหัส", "Code", "ລະຫັດ"), Lang::pick("ชื่อ", "Name", "ຊື່")});
    m_searchText = edit(QStringLiteral("customerSearchText"), false, 60);
    auto *use = new QPushButton(Lang::pick("ใช้ข้อมูลนี้", "Use", "ໃຊ້ຂໍ້ມູນນີ້"));
    use->setObjectName(QStringLiteral("btnCustomerUse"));
    auto *back = new QPushButton(SalesCaptions::cancel());
    back->setObjectName(QStringLiteral("btnCustomerBack"));
    row->addWidget(new QLabel(Lang::pick("ค้นหาโดย", "Search by", "ຄົ້ນຫາໂດຍ")));
    row->addWidget(m_searchBy);
    row->addWidget(m_searchText, 1);
    row->addWidget(use);
    row->addWidget(back);
    v->addLayout(row);
    // The model's columns name keys in each row map. searchUse reads CUST_NO from the selected
    // row, so the rows customerList returns must carry that key.
    m_model = new DocumentLinesModel(this);
    m_model->setColumns({{QStringLiteral("CUST_NO"), Lang::pick("รหัส", "Code", "ລະຫັດ")},
                         {QStringLiteral("CUST_NAME"), Lang::pick("ชื่อ", "Name", "ຊື່")}});
    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("customerList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // eventFilter turns Enter on the list into a use of the current row.
    m_list->installEventFilter(this);
    v->addWidget(m_list, 1);
    m_frame.addPage(m_customerPage);
    auto refill = [this] { DocumentWindowFrame::guarded([this] { refillSearch(); }); };
    // textEdited fires only for typing, not for the clear() in openSearch, which refills the list
    // itself.
    connect(m_searchText, &QLineEdit::textEdited, this, refill);
    connect(m_searchBy, &QComboBox::currentIndexChanged, this, refill);
    // Enter in the search text does not pick a customer. It moves focus to the list, where a
    // second Enter takes the selected row.
    connect(m_searchText, &QLineEdit::returnPressed, this, [this] { m_list->setFocus(); });
    connect(use, &QPushButton::clicked, this, [this] { searchUse(); });
    // The main page is shown first, so the back callback runs with the main page already visible.
    connect(back, &QPushButton::clicked, this, [this] {
        m_frame.showMainPage();
        m_back();
    });
    connect(m_list, &QTableView::doubleClicked, this, [this] { searchUse(); });
}

void SalesCustomerPages::buildQuickAdd()
{
    m_quickAddPage = new QWidget;
    m_quickAddPage->setObjectName(QStringLiteral("customerQuickAdd"));
    auto *form = new QFormLayout(m_quickAddPage);
    m_qaCode = edit(QStringLiteral("qaCode"), false, 10);
    m_qaName = edit(QStringLiteral("qaName"), false, 100);
    m_qaCard = edit(QStringLiteral("qaCard"), false, 13);
    m_qaBirth = edit(QStringLiteral("qaBirth"), false, 10);
    m_qaAdd1 = edit(QStringLiteral("qaAdd1"), false, 80);
    m_qaAdd2 = edit(QStringLiteral("qaAdd2"), false, 80);
    m_qaProvince = edit(QStringLiteral("qaProvince"), false, 80);
    m_qaZip = edit(QStringLiteral("qaZip"), false, 5);
    m_qaTel = edit(QStringLiteral("qaTel"), false, 25);
    m_qaFax = edit(QStringLiteral("qaFax"), false, 25);
    m_qaGrade = edit(QStringLiteral("qaGrade"), false, 1);
    m_qaTerm = new QComboBox;
    m_qaTerm->setObjectName(QStringLiteral("qaTerm"));
    m_qaTerm->addItems(SalesDocumentSession::termList(AppContext::instance().screenLanguage));
    form->addRow(Lang::pick("รหัสลูกค้า", "Code", "ລະຫັດລູກຄ້າ"), m_qaCode);
    form->addRow(Lang::pick("ชื่อลูกค้า", "Name", "ຊື່ລູກຄ້າ"), m_qaName);
    form->addRow(Lang::pick("เลขบัตรประชาชน", "Id card", "ເລກບັດປະຈຳຕົວ"), m_qaCard);
    form->addRow(Lang::pick("วันเกิด", "Birth date", "ວັນເກີດ"), m_qaBirth);
    form->addRow(Lang::pick("ที่อยู่", "Address", "ທີ່ຢູ່"), m_qaAdd1);
    form->addRow(QString(), m_qaAdd2);
    form->addRow(Lang::pick("จังหวัด", "Province", "ແຂວງ"), m_qaProvince);
    form->addRow(SalesCaptions::postCode(), m_qaZip);
    form->addRow(Lang::pick("โทร.", "Tel.", "ໂທ."), m_qaTel);
    form->addRow(QStringLiteral("Fax"), m_qaFax);
    form->addRow(Lang::pick("เกรด", "Grade", "ເກຣດ"), m_qaGrade);
    form->addRow(SalesCaptions::credit(), m_qaTerm);
    auto *qaButtons = new QHBoxLayout;
    auto *qaSave = new QPushButton(Lang::pick("กลับ / บันทึกเข้าระบบ", "Back / Save", "ກັບ / ບັນທຶກເຂົ້າລະບົບ"));
    qaSave->setObjectName(QStringLiteral("btnQuickAddSave"));
    auto *qaBack = new QPushButton(Lang::pick("กลับ/ไม่บันทึก", "Back / Don't save", "ກັບ/ບໍ່ບັນທຶກ"));
    qaBack->setObjectName(QStringLiteral("btnQuickAddBack"));
    qaButtons->addWidget(qaSave);
    qaButtons->addWidget(qaBack);
    qaButtons->addStretch();
    form->addRow(qaButtons);
    m_frame.addPage(m_quickAddPage);
    // Enter walks the fields in form order: each field's returnPressed focuses the next field, and
    // the last one (grade) hands focus to the save button. Each connection uses the next field as
    // its context object, so it goes away with that field.
    const QList<QLineEdit *> chain = {m_qaCode,     m_qaName, m_qaCard, m_qaBirth, m_qaAdd1, m_qaAdd2,
                                      m_qaProvince, m_qaZip,  m_qaTel,  m_qaFax,   m_qaGrade};
    // The test i + 1 < size stops at the second-last field, so the 11 fields get 10 links. Grade
    // is linked separately below.
    for (int i = 0; i + 1 < chain.size(); ++i)
        connect(chain.at(i), &QLineEdit::returnPressed, chain.at(i + 1),
                [next = chain.at(i + 1)] { next->setFocus(); });
    connect(m_qaGrade, &QLineEdit::returnPressed, qaSave, [qaSave] { qaSave->setFocus(); });
    connect(qaSave, &QPushButton::clicked, this, [this] { DocumentWindowFrame::guarded([this] { quickAddSave(); }); });
    connect(qaBack, &QPushButton::clicked, this, [this] {
        m_frame.showMainPage();
        m_back();
    });
}

// Reloads the rows for the current search mode and text, then preselects the first row so that
// Enter or Use works without a click. With no rows, nothing is selected and searchUse does
// nothing.
void SalesCustomerPages::refillSearch()
{
    m_model->setRows(m_session.customerList(m_searchBy->currentIndex() == 1, m_searchText->text()));
    m_list->resizeColumnToContents(0);
    if (m_model->rowCount() > 0)
        m_list->selectRow(0);
}

// Clears the text before refilling, so each opening starts from the list customerList gives for an
// empty text. Then it shows the page and focuses the text.
void SalesCustomerPages::openSearch()
{
    m_searchText->clear();
    refillSearch();
    m_frame.showPage(m_customerPage);
    m_searchText->setFocus();
}

// Works from the view's current index. With no current row, for example on an empty list, it
// returns and the page stays open.
void SalesCustomerPages::searchUse()
{
    const QModelIndex i = m_list->currentIndex();
    if (!i.isValid())
        return;
    // The code is read from the model's row map, so display formatting of the column cannot change
    // it.
    const QString code = m_model->row(i.row()).value(QStringLiteral("CUST_NO")).toString();
    // The main page is shown before m_use runs, as the header promises callers.
    m_frame.showMainPage();
    m_use(code);
}

// Each opening resets every field, puts A in grade and selects the first term. It fills the code
// with CustomerRegister::nextCode and selects it, so typing replaces it.
void SalesCustomerPages::openQuickAdd()
{
    for (QLineEdit *e : {m_qaCode, m_qaName, m_qaCard, m_qaBirth, m_qaAdd1, m_qaAdd2, m_qaProvince, m_qaZip, m_qaTel,
                         m_qaFax, m_qaGrade})
        e->clear();
    m_qaGrade->setText(QStringLiteral("A"));
    m_qaTerm->setCurrentIndex(0);
    CustomerRegister reg(m_frame.database());
    m_qaCode->setText(reg.nextCode());
    m_frame.showPage(m_quickAddPage);
    m_qaCode->setFocus();
    m_qaCode->selectAll();
}

// Builds a CustomerEntry from CustomerRegister::newEntry for today and the screen language,
// overlays the trimmed form fields, and saves it in Add mode. On success the new code goes to
// m_use. On failure a message is shown and the page stays open with focus on the code.
void SalesCustomerPages::quickAddSave()
{
    CustomerRegister reg(m_frame.database());
    const QString language = AppContext::instance().screenLanguage;
    CustomerEntry e = CustomerRegister::newEntry(QDate::currentDate(), language);
    e.code = m_qaCode->text().trimmed();
    e.name = m_qaName->text().trimmed();
    e.card = m_qaCard->text().trimmed();
    e.add1 = m_qaAdd1->text().trimmed();
    e.add2 = m_qaAdd2->text().trimmed();
    e.add4 = m_qaProvince->text().trimmed();
    e.zip = m_qaZip->text().trimmed();
    e.tel = m_qaTel->text().trimmed();
    e.fax = m_qaFax->text().trimmed();
    // A blank grade falls back to A, the same default openQuickAdd fills in.
    e.grade = m_qaGrade->text().trimmed().isEmpty() ? QStringLiteral("A") : m_qaGrade->text().trimmed();
    // The credit is stored as the Thai label of the one payment-term table ("สด" when none).
    e.credit = PaymentTermLabelsThai().value(qMax(0, m_qaTerm->currentIndex()));
    // Add mode passes an empty previous code.
    const RegisterSaveOutcome out = reg.save(RegisterMode::Add, QString(), e, language);
    if (!out.saved()) {
        using S = RegisterSaveOutcome::Status;
        // Each known status maps to its register message. Any other failed status goes to
        // Database::failureMessage with out.busy and the save-failed text.
        Prompter::instance().info(out.status == S::Duplicate   ? CustomerRegister::duplicateMessage()
                                  : out.status == S::EmptyCode ? CustomerRegister::emptyCodeMessage()
                                  : out.status == S::BadCredit ? CustomerRegister::creditMessage()
                                  : out.status == S::BadGrade
                                      ? CustomerRegister::gradeMessage()
                                      : Database::failureMessage(out.busy, CustomerRegister::saveFailedMessage()));
        m_qaCode->setFocus();
        return;
    }
    m_frame.showMainPage();
    m_use(e.code);
}

// Only Return or Enter pressed on the list is taken, and returning true stops the view from also
// handling it. Every other event goes to QObject's default.
bool SalesCustomerPages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_list) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchUse();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
