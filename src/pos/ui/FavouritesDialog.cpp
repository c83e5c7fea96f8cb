/*
 * Builds the read-only favourites pop-up: a text area for what the customer likes, a name box and
 * a close button. Both boxes are filled from one database read in the constructor. Errors go
 * through the prompter and leave the boxes empty. showFor runs the dialog modally on the stack,
 * and the dialog is destroyed when it closes.
 */
#include "pos/ui/FavouritesDialog.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "pos/CustomerFavourites.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FavouritesDialog::FavouritesDialog(Database &db, const QString &customerCode, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("show_fevorite"));
    setWindowTitle(Lang::pick(QStringLiteral("สิ่งที่ชื่นชอบ"), QStringLiteral("Fevorite"), QStringLiteral("ສິ່ງທີ່ມັກ")));
    auto *layout = new QVBoxLayout(this);
    m_favourite = new QPlainTextEdit(this);
    m_favourite->setObjectName(QStringLiteral("meFavorite"));
    m_favourite->setReadOnly(true);
    layout->addWidget(m_favourite, 1);
    auto *row = new QHBoxLayout;
    m_nameCaption = new QLabel(
        Lang::pick(QStringLiteral("ชื่อลูกค้า - สมาชิก"), QStringLiteral("Customer Name"), QStringLiteral("ຊື່ລູກຄ້າ - ສະມາຊິກ")),
        this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edCustName"));
    m_name->setReadOnly(true);
    row->addWidget(m_nameCaption);
    row->addWidget(m_name, 1);
    layout->addLayout(row);
    m_close = new QPushButton(
        Lang::pick(QStringLiteral("ESC กลับ"), QStringLiteral("ESC Exit"), QStringLiteral("ESC ກັບຄືນ")), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(m_close, 0, Qt::AlignRight);
    // The button rejects the dialog just as Esc does, so exec returns the rejected code either
    // way.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 360);
    try {
        // The read happens after every widget exists, so a failure still leaves a complete dialog
        // to show.
        const CustomerFavourites f = CustomerFavourites::read(db, customerCode);
        m_name->setText(f.name);
        m_favourite->setPlainText(f.favourite);
    } catch (const DbError &e) {
        // A busy database shows the shared lock message instead of the error's own text.
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
    // With focus on the button, Space or Enter closes the pop-up at once.
    m_close->setFocus();
}

QString FavouritesDialog::customerName() const
{
    return m_name->text();
}

QString FavouritesDialog::favourite() const
{
    return m_favourite->toPlainText();
}

void FavouritesDialog::showFor(Database &db, const QString &customerCode, QWidget *parent)
{
    FavouritesDialog d(db, customerCode, parent);
    d.exec();
}
