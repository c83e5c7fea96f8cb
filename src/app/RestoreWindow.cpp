/*
 * Presents backup files, checks one, and schedules it to replace the shop's database. The
 * constructor decides once whether this workstation may restore at all and keeps the reason in
 * m_refusal. While m_refusal is set, the list and buttons stay disabled and the reason is shown in
 * red. Choosing a row or a file sets m_chosen. Check runs Restore::check, and Restore re-checks
 * the file, asks with No as the default, calls Restore::schedule and then ends the program.
 */
#include "RestoreWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Restore.h"
#include "core/Users.h"
#include "widgets/SettingsForm.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString notAdministratorMessage()
{
    return Lang::pick(QStringLiteral("เฉพาะผู้ดูแลระบบเท่านั้นที่นำข้อมูลสำรองกลับมาใช้ได้"),
                      QStringLiteral("Only an administrator may restore a backup."),
                      QStringLiteral("ສະເພາະຜູ້ດູແລລະບົບເທົ່ານັ້ນທີ່ນຳຂໍ້ມູນສຳຮອງກັບມາໃຊ້ໄດ້"));
}

} // namespace

RestoreWindow::RestoreWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("restore"));
    const AppContext &ctx = AppContext::instance();
    // A server URI is refused before any local database is opened.
    if (Database::isServerUri(ctx.databasePath)) {
        m_refusal = Restore::serverModeMessage();
    } else {
        Database db(ctx.databasePath);
        QString error;
        // A database that cannot be opened makes the constructor throw DbError, so no window is
        // built.
        if (!db.open(&error))
            throw DbError(error, QString(), false);
        // An unknown login name counts the same as a non-administrator.
        const std::optional<UserRow> user = Users::findByLoginName(db, ctx.loginName);
        if (!user || !user->isAdministrator())
            m_refusal = notAdministratorMessage();
    }
    // Widgets must exist before applyLanguage captions them, and reload comes last because it
    // shows the refusal and may select a row.
    build();
    applyLanguage();
    resize(820, 560);
    reload();
}

void RestoreWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    m_folder = new QLabel(this);
    m_folder->setWordWrap(true);
    layout->addWidget(m_folder);
    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("tbBackups"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->verticalHeader()->hide();
    // The path lives in the UserRole data of column 0. Row -1, reported when the table is emptied,
    // is ignored.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && m_list->item(row, 0))
            choose(m_list->item(row, 0)->data(Qt::UserRole).toString());
    });
    connect(m_list, &QTableWidget::cellActivated, this, [this] { checkChosen(); });
    layout->addWidget(m_list, 1);

    m_chosenLabel = new QLabel(this);
    m_chosenLabel->setWordWrap(true);
    layout->addWidget(m_chosenLabel);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("lbResult"));
    m_result->setWordWrap(true);
    m_result->setMinimumHeight(60);
    layout->addWidget(m_result);

    auto *buttons = new QHBoxLayout;
    m_file = new QPushButton(this);
    m_check = new QPushButton(this);
    m_restore = new QPushButton(this);
    m_close = new QPushButton(this);
    buttons->addWidget(m_file);
    buttons->addStretch(1);
    buttons->addWidget(m_check);
    buttons->addWidget(m_restore);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_file, &QPushButton::clicked, this, [this] {
        // The dialog opens in the backup folder. Cancelling returns an empty name and leaves the
        // current choice unchanged.
        const QString file = QFileDialog::getOpenFileName(this, m_file->text(), Paths::backupFolder(),
                                                          QStringLiteral("*.s3db *.db *.sqlite;;*"));
        if (!file.isEmpty())
            choose(file);
    });
    connect(m_check, &QPushButton::clicked, this, [this] { checkChosen(); });
    connect(m_restore, &QPushButton::clicked, this, &RestoreWindow::restoreChosen);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void RestoreWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(QStringLiteral("นำข้อมูลสำรองกลับมาใช้ (Restore)"), QStringLiteral("Restore from a backup"),
                              QStringLiteral("ນຳຂໍ້ມູນສຳຮອງກັບມາໃຊ້ (Restore)")));
    m_folder->setText(Lang::pick(QStringLiteral("แฟ้มสำรองข้อมูลรายวันใน %1"), QStringLiteral("Daily backups in %1"),
                                 QStringLiteral("ແຟ້ມສຳຮອງຂໍ້ມູນລາຍວັນໃນ %1"))
                          .arg(QDir::toNativeSeparators(Paths::backupFolder())));
    m_list->setHorizontalHeaderLabels(
        {Lang::pick(QStringLiteral("แฟ้ม"), QStringLiteral("File"), QStringLiteral("ແຟ້ມ")),
         Lang::pick(QStringLiteral("บันทึกเมื่อ"), QStringLiteral("Saved"), QStringLiteral("ບັນທຶກເມື່ອ"))});
    m_file->setText(
        Lang::pick(QStringLiteral("เลือกแฟ้มอื่น..."), QStringLiteral("Other &file..."), QStringLiteral("ເລືອກແຟ້ມອື່ນ...")));
    m_check->setText(Lang::pick(QStringLiteral("ตรวจแฟ้ม"), QStringLiteral("C&heck"), QStringLiteral("ກວດແຟ້ມ")));
    m_restore->setText(Lang::pick(QStringLiteral("นำกลับมาใช้"), QStringLiteral("&Restore"), QStringLiteral("ນຳກັບມາໃຊ້")));
    m_close->setText(Lang::pick(QStringLiteral("เลิก"), QStringLiteral("E&xit"), QStringLiteral("ເລີກ")));
}

void RestoreWindow::reload()
{
    // Clearing first drops the old items before the table is refilled with the new count.
    m_list->setRowCount(0);
    const QList<Restore::Candidate> found = Restore::backups(Paths::backupFolder());
    m_list->setRowCount(int(found.size()));
    for (int r = 0; r < found.size(); ++r) {
        auto *name = new QTableWidgetItem(found.at(r).name);
        name->setData(Qt::UserRole, found.at(r).path);
        m_list->setItem(r, 0, name);
        m_list->setItem(r, 1, new QTableWidgetItem(found.at(r).modified.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    }
    // Reloading forgets the choice, then shows the refusal in red, or an empty text when restoring
    // is allowed.
    m_chosen.clear();
    m_chosenLabel->clear();
    showResult(m_refusal, false);
    updateButtons();
    // Selecting the first row fires currentCellChanged, which chooses that row's file.
    if (!found.isEmpty() && m_refusal.isEmpty())
        m_list->setCurrentCell(0, 0);
}

void RestoreWindow::choose(const QString &file)
{
    m_chosen = file;
    m_chosenLabel->setText(QDir::toNativeSeparators(file));
    // A new choice clears any old check result; a refusal stays on display.
    if (m_refusal.isEmpty())
        showResult(QString(), true);
    updateButtons();
}

void RestoreWindow::showResult(const QString &text, bool good)
{
    m_result->setText(text);
    m_result->setStyleSheet(good ? QStringLiteral("color: #1b5e20;") : QStringLiteral("color: #b71c1c;"));
}

void RestoreWindow::updateButtons()
{
    const bool usable = m_refusal.isEmpty();
    m_file->setEnabled(usable);
    m_list->setEnabled(usable);
    // Check and Restore need both permission and a chosen file.
    m_check->setEnabled(usable && !m_chosen.isEmpty());
    m_restore->setEnabled(usable && !m_chosen.isEmpty());
}

bool RestoreWindow::checkChosen()
{
    // Checked again here because this public slot can be called even while the buttons are
    // disabled.
    if (!m_refusal.isEmpty()) {
        Prompter::instance().info(m_refusal);
        return false;
    }
    if (m_chosen.isEmpty())
        return false;
    const Restore::Check check = Restore::check(m_chosen);
    if (!check.ok()) {
        showResult(Restore::checkMessage(check), false);
        return false;
    }
    showResult(Lang::pick(QStringLiteral("แฟ้มนี้ใช้ได้: เป็นข้อมูลร้านที่สมบูรณ์"),
                          QStringLiteral("This file is a sound shop file."),
                          QStringLiteral("ແຟ້ມນີ້ໃຊ້ໄດ້: ເປັນຂໍ້ມູນຮ້ານທີ່ສົມບູນ")),
               true);
    return true;
}

void RestoreWindow::restoreChosen()
{
    // The file is checked again at the moment of restoring, not only when Check was pressed.
    if (!checkChosen())
        return;
    Prompter &p = Prompter::instance();
    const QString question =
        Lang::pick(QStringLiteral("แทนที่ข้อมูลปัจจุบันด้วย %1 ? ข้อมูลที่บันทึกหลังจากแฟ้มนี้จะไม่อยู่ในข้อมูลที่ใช้งาน"
                                  " (แฟ้มปัจจุบันจะเก็บสำเนาไว้)"),
                   QStringLiteral("Replace the shop's data with %1? What was saved after it will no longer be in use"
                                  " (the current file is kept as a copy)."),
                   QStringLiteral("ແທນທີ່ຂໍ້ມູນປັດຈຸບັນດ້ວຍ %1 ? ຂໍ້ມູນທີ່ບັນທຶກຫຼັງແຟ້ມນີ້ຈະບໍ່ຢູ່ໃນຂໍ້ມູນທີ່ໃຊ້ງານ"))
            .arg(QDir::toNativeSeparators(m_chosen));
    // The question defaults to No, and any answer other than Yes leaves the data untouched.
    if (p.askDefaultNo(question) != Prompter::Answer::Yes)
        return;
    const Restore::Outcome out =
        Restore::schedule(m_chosen, AppContext::instance().databasePath, Restore::stagingFile());
    // A failed schedule is shown both in the red label and in a message box, and the program stays
    // open.
    if (out.status != Restore::Outcome::Status::Restored) {
        showResult(Restore::message(out), false);
        p.info(Restore::message(out));
        return;
    }
    p.info(Restore::scheduledMessage());
    // The program ends only after the scheduled message has been shown.
    SettingsForm::endProgram(this);
}
