/*
 * A window that lists the quick-sale buttons from ButtonAssignment in a grid, previews the current
 * button's picture, and edits one button at a time in a side panel. It opens its own Database
 * connection and builds ButtonAssignment on it. Assign or Make empty calls openPanel, which locks
 * the grid and toolbar. save then calls the logic's save or clear. On success it closes the panel
 * with cancel and reloads, keeping the same row. A picture chosen in the panel is only previewed
 * and held until Save. Enter and Escape are routed through eventFilter.
 */
#include "registers/ui/ButtonAssignWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "registers/ui/RegisterForm.h"
#include "widgets/RegisterWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

ButtonAssignWindow::ButtonAssignWindow(QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(QStringLiteral("Ref_declare"));
    QString error;
    // If open fails, the constructor throws DbError, so no half-built window appears.
    if (!m_db->open(&error))
        throw DbError(error, QString(), false);
    m_logic = std::make_unique<ButtonAssignment>(*m_db);
    // build must come first, because applyLanguage sets texts on the widgets it creates and reload
    // fills its models.
    build();
    applyLanguage();
    resize(1000, 700);
    reload();
}

ButtonAssignWindow::~ButtonAssignWindow()
{
    // m_logic was built on *m_db, so it is released before that connection is closed.
    m_logic.reset();
    if (m_db)
        m_db->close();
}

void ButtonAssignWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    layout->addLayout(toolbar);
    auto makeButton = [this](const char *name, QWidget *parent) {
        auto *b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault, pressing Enter on a focused button clicks it, which the Enter chain in
        // eventFilter relies on.
        b->setAutoDefault(true);
        return b;
    };
    m_assign = makeButton("btnAssign", this);
    m_empty = makeButton("btnEmpty", this);
    m_exit = makeButton("btnExit", this);
    toolbar->addWidget(m_assign);
    toolbar->addWidget(m_empty);
    toolbar->addWidget(m_exit);
    toolbar->addStretch(1);
    connect(m_assign, &QPushButton::clicked, this, &ButtonAssignWindow::assign);
    connect(m_empty, &QPushButton::clicked, this, &ButtonAssignWindow::makeEmpty);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("gridButtons"));
    // The five columns follow the headers set in applyLanguage: button, name, product code,
    // picture file and product name.
    m_model = new QStandardItemModel(0, 5, this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_pages->addTab(m_grid, QStringLiteral("1 (F6)"));
    body->addWidget(m_pages, 3);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        // The preview follows the selection only while the panel is hidden, so a picture picked in
        // the panel is not replaced. The row check guards against an index past m_rows.
        if (i.isValid() && i.row() < m_rows.size() && m_panel->isHidden()) {
            const std::optional<QString> file = ButtonAssignment::picturePath(m_rows.at(i.row()));
            showPicture(file.value_or(QString()));
        }
    });
    // Filtered so that Enter on the grid opens the assign panel instead of moving the selection.
    m_grid->installEventFilter(this);

    auto *side = new QVBoxLayout;
    body->addLayout(side, 2);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imButton"));
    m_picture->setFixedSize(180, 140);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    side->addWidget(m_picture, 0, Qt::AlignHCenter);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panelAssign"));
    auto *pl = new QGridLayout(m_panel);
    pl->setContentsMargins(0, 0, 0, 0);
    m_nameCaption = new QLabel(m_panel);
    m_codeCaption = new QLabel(m_panel);
    m_name = new QLineEdit(m_panel);
    m_name->setObjectName(QStringLiteral("edAliase"));
    // The 15-character limit matches the left(15) cut in productChosen.
    m_name->setMaxLength(15);
    m_code = new QLineEdit(m_panel);
    m_code->setObjectName(QStringLiteral("edProNo"));
    m_code->setMaxLength(15);
    m_name->installEventFilter(this);
    m_code->installEventFilter(this);
    pl->addWidget(m_nameCaption, 0, 0);
    pl->addWidget(m_name, 0, 1);
    pl->addWidget(m_codeCaption, 1, 0);
    pl->addWidget(m_code, 1, 1);
    m_products = new QTableView(m_panel);
    m_products->setObjectName(QStringLiteral("gridProducts"));
    m_productModel = new QStandardItemModel(0, 2, this);
    m_products->setModel(m_productModel);
    m_products->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_products->setSelectionMode(QAbstractItemView::SingleSelection);
    m_products->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_products->verticalHeader()->hide();
    m_products->horizontalHeader()->setStretchLastSection(true);
    pl->addWidget(m_products, 2, 0, 1, 2);
    // Both a click and activation (Enter or double-click) copy the product into the panel.
    connect(m_products, &QTableView::clicked, this, [this](const QModelIndex &i) { productChosen(i.row()); });
    connect(m_products, &QTableView::activated, this, [this](const QModelIndex &i) { productChosen(i.row()); });
    auto *pb = new QHBoxLayout;
    m_choose = makeButton("btnChoosePicture", m_panel);
    m_save = makeButton("btnSave", m_panel);
    m_cancel = makeButton("btnCancel", m_panel);
    pb->addWidget(m_choose);
    pb->addWidget(m_save);
    pb->addWidget(m_cancel);
    pl->addLayout(pb, 3, 0, 1, 2);
    connect(m_choose, &QPushButton::clicked, this, &ButtonAssignWindow::choosePicture);
    connect(m_save, &QPushButton::clicked, this, &ButtonAssignWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &ButtonAssignWindow::cancel);
    side->addWidget(m_panel, 1);
    side->addStretch(0);
    // A hidden panel marks "not editing". save, the Escape handling and the selection preview all
    // test it.
    m_panel->hide();
}

void ButtonAssignWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" กำหนด ปุ่มขายด่วน สำหรับสินค้า", " Hot Button Sale "));
    m_assign->setText(Lang::pick("&กำหนดสินค้าให้ ปุ่ม", "&Assign product", "&ກຳນົດສິນຄ້າໃຫ້ປຸ່ມ"));
    m_empty->setText(Lang::pick("กำหนดให้เป็นว่าง", "Make &empty", "ກຳນົດໃຫ້ເປັນວ່າງ"));
    m_exit->setText(Lang::pick("เลิก", "E&xit", "ເລີກ"));
    m_nameCaption->setText(Lang::pick("กำหนดชื่อให้ปุ่ม", "Button name", "ຊື່ປຸ່ມ"));
    m_codeCaption->setText(Lang::pick("รหัสสินค้าของปุ่ม", "Product code", "ລະຫັດສິນຄ້າ"));
    m_choose->setText(Lang::pick("เลือกรูปภาพให้ ปุ่ม", "Choose &picture", "ເລືອກຮູບໃຫ້ປຸ່ມ"));
    m_save->setText(Lang::pick("บัน&ทึก", "&Save", "ບັນທຶກ"));
    m_cancel->setText(Lang::pick("ยกเลิก", "&Cancel", "ຍົກເລີກ"));
    m_model->setHorizontalHeaderLabels(
        {Lang::pick("ปุ่มที่", "Button", "ປຸ່ມ"), Lang::pick("ชื่อปุ่ม", "Name", "ຊື່ປຸ່ມ"), RegisterCaptions::productNo(),
         Lang::pick("ชื่อแฟ้มรูปภาพ", "Picture file", "ແຟ້ມຮູບ"), RegisterCaptions::productName()});
    m_productModel->setHorizontalHeaderLabels({RegisterCaptions::productNo(), RegisterCaptions::productName()});
}

int ButtonAssignWindow::currentIndex() const
{
    const QModelIndex i = m_grid->currentIndex();
    // Falls back to row 0 with no valid current index, so Assign and Make empty act on the first
    // button then.
    return i.isValid() ? i.row() : 0;
}

void ButtonAssignWindow::setCurrentIndex(int index)
{
    m_grid->setCurrentIndex(m_model->index(index, 0));
}

void ButtonAssignWindow::reload()
{
    // Captured before the models are cleared, since setRowCount(0) drops the current index.
    const int keep = currentIndex();
    try {
        m_rows = m_logic->rows();
        m_productRows = m_logic->products();
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
        return;
    }
    m_model->setRowCount(0);
    for (const ButtonRow &r : std::as_const(m_rows)) {
        QList<QStandardItem *> items{new QStandardItem(r.show), new QStandardItem(r.name), new QStandardItem(r.proNo),
                                     new QStandardItem(r.picture), new QStandardItem(r.proName)};
        m_model->appendRow(items);
    }
    m_productModel->setRowCount(0);
    for (const auto &p : std::as_const(m_productRows))
        m_productModel->appendRow({new QStandardItem(p.first), new QStandardItem(p.second)});
    m_grid->resizeColumnsToContents();
    // Room for a 13-digit product code even while the buttons are empty.
    m_grid->setColumnWidth(
        2, qMax(m_grid->columnWidth(2), m_grid->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000 "))));
    m_products->resizeColumnToContents(0);
    // Clamped to the button count. With Count 28, a kept index of 40 becomes 27 and a negative one
    // becomes 0.
    setCurrentIndex(qBound(0, keep, ButtonAssignment::Count - 1));
    if (!m_rows.isEmpty())
        showPicture(ButtonAssignment::picturePath(m_rows.value(currentIndex())).value_or(QString()));
}

void ButtonAssignWindow::showPicture(const QString &file)
{
    // A null pixmap results from an empty path or an unreadable file; the label then shows "-"
    // instead of an image.
    const QPixmap p(file);
    if (p.isNull()) {
        m_picture->setPixmap(QPixmap());
        m_picture->setText(QStringLiteral("-"));
    } else {
        // Scaled to the 180x140 label while keeping its aspect ratio, so the image is not
        // stretched.
        m_picture->setPixmap(p.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void ButtonAssignWindow::openPanel(const ButtonRow &row, bool emptied)
{
    // The button's code, not the grid row, identifies the target for save.
    m_panelCode = row.code;
    m_emptied = emptied;
    // Cleared so a picture chosen in an earlier, cancelled panel is not saved with this one.
    m_pendingPicture.reset();
    // In empty mode the product code is cleared and locked, and the product list and picture
    // button are disabled, so only the name can be typed.
    m_name->setText(emptied ? ButtonAssignment::emptyName() : row.name);
    m_code->setText(emptied ? QString() : row.proNo);
    m_code->setReadOnly(emptied);
    m_products->setEnabled(!emptied);
    m_choose->setEnabled(!emptied);
    m_panel->show();
    // The grid and toolbar stay disabled until cancel, so the target button cannot change
    // mid-edit.
    m_grid->setEnabled(false);
    m_assign->setEnabled(false);
    m_empty->setEnabled(false);
    if (emptied)
        showPicture(QString());
    m_name->setFocus();
    m_name->selectAll();
}

void ButtonAssignWindow::assign()
{
    if (m_rows.isEmpty())
        return;
    openPanel(m_rows.at(currentIndex()), false);
}

void ButtonAssignWindow::makeEmpty()
{
    if (m_rows.isEmpty())
        return;
    openPanel(m_rows.at(currentIndex()), true);
}

void ButtonAssignWindow::productChosen(int row)
{
    // Ignored in empty mode, and for rows outside the product list.
    if (m_emptied || row < 0 || row >= m_productRows.size())
        return;
    m_code->setText(m_productRows.at(row).first);
    // Cut to 15 characters to fit the name field's limit.
    m_name->setText(m_productRows.at(row).second.left(15));
}

void ButtonAssignWindow::choosePicture()
{
    const QString file = RegisterWindow::chooseImageFile(this, ButtonAssignment::pictureFolder());
    if (file.isEmpty())
        return;
    // The file is only shown now; it is copied into the picture folder by Save.
    m_pendingPicture = file;
    showPicture(file);
}

void ButtonAssignWindow::save()
{
    // Guards a call while no panel is open, such as a direct slot call.
    if (m_panel->isHidden())
        return;
    try {
        using S = ButtonAssignment::SaveOutcome::Status;
        // m_pendingPicture is nullopt when no picture was chosen in this panel.
        const ButtonAssignment::SaveOutcome out =
            m_emptied ? m_logic->clear(m_panelCode)
                      : m_logic->save(m_panelCode, m_name->text(), m_code->text(), m_pendingPicture);
        switch (out.status) {
        case S::UnknownProduct:
            Prompter::instance().info(ButtonAssignment::unknownProductMessage());
            m_code->setFocus();
            return;
        case S::PictureFailed:
            Prompter::instance().info(ButtonAssignment::pictureFailedMessage());
            return;
        case S::BadButton:
        case S::Failed:
            // BadButton and Failed share the save-failed text, replaced by the lock message when
            // out.busy is set.
            Prompter::instance().info(Database::failureMessage(out.busy, ButtonAssignment::saveFailedMessage()));
            return;
        case S::Saved:
            break;
        }
        // On success, cancel runs before reload so the panel state is reset. The row is then
        // re-selected.
        const int index = currentIndex();
        cancel();
        reload();
        setCurrentIndex(index);
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
}

void ButtonAssignWindow::cancel()
{
    m_panel->hide();
    m_pendingPicture.reset();
    m_grid->setEnabled(true);
    m_assign->setEnabled(true);
    m_empty->setEnabled(true);
    m_grid->setFocus();
    // The picture stored for the current row replaces any preview from the closed panel.
    if (!m_rows.isEmpty())
        showPicture(ButtonAssignment::picturePath(m_rows.value(currentIndex())).value_or(QString()));
}

bool ButtonAssignWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves from name to code and then to the Save button; one more Enter clicks Save
    // through autoDefault. Enter on the grid opens Assign. Escape closes an open panel. Handled
    // keys return true so the widget does not see them.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == m_name) {
            m_code->setFocus();
            return true;
        }
        if (enter && watched == m_code) {
            m_save->setFocus();
            return true;
        }
        if (enter && watched == m_grid) {
            assign();
            return true;
        }
        if (k->key() == Qt::Key_Escape && !m_panel->isHidden()) {
            cancel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
