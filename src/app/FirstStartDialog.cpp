/*
 * Creates the shop database on first start. The constructor builds a form for the administrator
 * name, the password twice, the screen language and an optional demo shop. The overridden accept()
 * checks the input, installs the database under Paths::root(), optionally fills it with demo data,
 * and closes the dialog only after the install succeeded. Each refusal is written both to m_status
 * and to m_error, so lastError() reports it, and the dialog stays open for another try.
 */
#include "FirstStartDialog.h"

#include "core/Database.h"
#include "core/Installer.h"
#include "core/Paths.h"
#include "demo/DemoGenerator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FirstStartDialog::FirstStartDialog(const QString &reason, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("first_start"));
    setWindowTitle(QStringLiteral("Rankha — เริ่มใช้งานครั้งแรก / First start"));
    auto *layout = new QVBoxLayout(this);
    // QString::arg replaces every %1, so the default database path appears in both the Thai and
    // the English sentence.
    auto *intro = new QLabel(reason + QStringLiteral("\n\n")
                                 + QStringLiteral("สร้างฐานข้อมูลใหม่ของร้านที่ %1 ?\nCreate a new shop database in %1?")
                                       .arg(Paths::defaultDatabase()),
                             this);
    intro->setObjectName(QStringLiteral("reason"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    m_admin = new QLineEdit(this);
    m_admin->setObjectName(QStringLiteral("admin"));
    // Same 16-character limit as the login field of the login window.
    m_admin->setMaxLength(16);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat = new QLineEdit(this);
    m_repeat->setObjectName(QStringLiteral("password_again"));
    m_repeat->setEchoMode(QLineEdit::Password);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("language"));
    // The item order fixes the stored language code: Thai 0, English 1, Lao 2.
    m_language->addItems({QStringLiteral("ไทย (Thai)"), QStringLiteral("English"), QStringLiteral("ລາວ (Lao)")});
    m_demo =
        new QCheckBox(QStringLiteral("ใส่ข้อมูลตัวอย่าง (ร้านสาธิต 50 สินค้า) / Fill with a demo shop of 50 products"), this);
    m_demo->setObjectName(QStringLiteral("demo"));
    form->addRow(QStringLiteral("ชื่อผู้ดูแลระบบ / Administrator name"), m_admin);
    form->addRow(QStringLiteral("รหัสผ่าน / Password"), m_password);
    form->addRow(QStringLiteral("รหัสผ่าน (อีกครั้ง) / Password (again)"), m_repeat);
    form->addRow(QStringLiteral("ภาษาหน้าจอ / Screen language"), m_language);
    layout->addLayout(form);
    layout->addWidget(m_demo);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    // Dark red marks refusals and failures.
    m_status->setStyleSheet(QStringLiteral("color: #b00020"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("สร้าง / Create"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ออก / Quit"));
    // The overriding accept() receives OK, so validation runs first. QDialog::accept() is reached
    // only at its end.
    connect(buttons, &QDialogButtonBox::accepted, this, &FirstStartDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FirstStartDialog::reject);
    layout->addWidget(buttons);
    resize(560, 320);
}

void FirstStartDialog::accept()
{
    // refuse returns void, so each "return refuse(...)" ends accept() with the dialog still open.
    auto refuse = [this](const QString &text) {
        m_error = text;
        m_status->setText(text);
    };
    // Trimmed, so a name of only spaces is refused. The password is not trimmed.
    const QString name = m_admin->text().trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("ใส่ชื่อผู้ดูแลระบบ / Enter the administrator's name."));
    if (m_password->text().isEmpty())
        return refuse(QStringLiteral("ใส่รหัสผ่าน / Enter a password."));
    // Only the repeat field is cleared and focused; the first password stays.
    if (m_password->text() != m_repeat->text()) {
        m_repeat->clear();
        m_repeat->setFocus();
        return refuse(QStringLiteral("รหัสไม่เหมือนกัน ลองอีกครั้ง / The two passwords differ; type it again."));
    }
    InstallOptions options;
    options.adminName = name;
    options.adminPassword = m_password->text();
    // The index becomes the code, e.g. "English" → 1 → "1", the value other windows compare the
    // screen language with.
    options.language = QString::number(m_language->currentIndex());
    QString error;
    const bool ok = Installer::install(Paths::root(), options, &error);
    // Both password fields are emptied after every install attempt, so a failed install needs the
    // password typed again.
    m_password->clear();
    m_repeat->clear();
    if (!ok)
        return refuse(QStringLiteral("สร้างฐานข้อมูลไม่ได้ / The database could not be created:\n") + error);
    if (m_demo->isChecked()) {
        // The shop is usable without the demo rows, so a failure here is reported and the
        // empty shop is kept.
        try {
            Database db(Installer::databasePathUnder(Paths::root()));
            QString openError;
            // An open failure becomes a runtime_error, so the one catch below handles it together
            // with generator errors.
            if (!db.open(&openError))
                throw std::runtime_error(openError.toStdString());
            DemoOptions demo;
            // Matches the "50 products" promised by the checkbox caption.
            demo.scale = 50;
            DemoGenerator(db).generate(demo);
        } catch (const std::exception &e) {
            m_status->setText(QStringLiteral("ใส่ข้อมูลตัวอย่างไม่ได้ / The demo shop could not be added: ")
                              + QString::fromUtf8(e.what()));
        }
    }
    // Cleared even when the demo failed: lastError() reports only refusals and install failures.
    m_error.clear();
    QDialog::accept();
}
