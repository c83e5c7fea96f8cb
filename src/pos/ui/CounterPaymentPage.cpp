/*
 * Builds the counters' payment page and turns its clicks and edits into the page's own signals;
 * the page itself decides nothing. The constructor names every control and lays them out: a grid
 * with the total, the cash box, the change, the three currency choices, the cash keys and the
 * hidden QR view sits beside a grid with one button per entry of QuickPosPayment::banknotes(), and
 * the finish button runs along the bottom. After construction, setCaptions and
 * loadBanknotePictures fill in texts and pictures. open resets the page for each bill, and the
 * remaining setters and getters let the window read the cash and write the due amount, the change
 * and the finish state.
 */
#include "CounterPaymentPage.h"

#include "pos/QuickPosPayment.h"
#include "pos/ui/CounterWidgets.h"
#include "pos/ui/PaymentQrView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CounterWidgets;

CounterPaymentPage::CounterPaymentPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pagePayment"));
    auto *v = new QVBoxLayout(this);
    m_title = label(this, QStringLiteral("lblPayTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    setBig(m_title, 20);
    v->addWidget(m_title);

    auto *middle = new QHBoxLayout;
    auto *amounts = new QGridLayout;
    amounts->setVerticalSpacing(10);
    m_totalCaption = label(this, QStringLiteral("lblPayTotalCaption"));
    m_total = label(this, QStringLiteral("lblPayTotal"));
    m_cashCaption = label(this, QStringLiteral("lblCashCaption"));
    m_cash = edit(this, QStringLiteral("edCash"), 28);
    // The caption's mnemonic moves the focus to the cash box.
    m_cashCaption->setBuddy(m_cash);
    m_changeCaption = label(this, QStringLiteral("lblChangeCaption"));
    m_change = label(this, QStringLiteral("lblChange"));
    for (QLabel *caption : {m_totalCaption, m_cashCaption, m_changeCaption})
        setBig(caption, 18);
    for (QLabel *value : {m_total, m_change}) {
        setBig(value, 28);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumHeight(56);
    }
    m_cash->setAlignment(Qt::AlignRight);
    m_cash->setMinimumHeight(56);
    amounts->addWidget(m_totalCaption, 0, 0);
    amounts->addWidget(m_total, 0, 1);
    amounts->addWidget(m_cashCaption, 1, 0);
    amounts->addWidget(m_cash, 1, 1);
    amounts->addWidget(m_changeCaption, 2, 0);
    amounts->addWidget(m_change, 2, 1);

    m_exchangeGroup = new QGroupBox(this);
    m_exchangeGroup->setObjectName(QStringLiteral("grpExchange"));
    auto *groupLayout = new QHBoxLayout(m_exchangeGroup);
    // The group hands each radio button the id it was added with (0 to 2), so idClicked reports
    // the choice's index, which the constructor forwards as exchangeChosen.
    m_exchangeButtons = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_exchange[i] = new QRadioButton(m_exchangeGroup);
        m_exchange[i]->setObjectName(QStringLiteral("rbExchange%1").arg(i));
        m_exchangeButtons->addButton(m_exchange[i], i);
        groupLayout->addWidget(m_exchange[i]);
    }
    // The currency group spans both columns of row 3, beneath the captions and the amounts.
    amounts->addWidget(m_exchangeGroup, 3, 0, 1, 2);

    auto *cashButtons = new QHBoxLayout;
    m_clear = button(this, QStringLiteral("btnCashClear"));
    m_ok = button(this, QStringLiteral("btnCashOk"));
    m_back = button(this, QStringLiteral("btnPayBack"));
    for (QPushButton *b : {m_clear, m_ok, m_back}) {
        setBig(b, 14);
        b->setMinimumHeight(52);
        cashButtons->addWidget(b);
    }
    // The three cash keys share row 4 across both columns.
    amounts->addLayout(cashButtons, 4, 0, 1, 2);
    // The PromptPay QR for the amount, large, below the cash (only with a PromptPay ID).
    m_qr = new PaymentQrView(this);
    m_qr->setObjectName(QStringLiteral("qrPayment"));
    // It takes the height the page leaves (about 250 pixels at 1024 x 768) and draws the code
    // square in it, its caption below.
    m_qr->setMinimumSize(200, 220);
    m_qr->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_qr->hide();
    amounts->addWidget(m_qr, 5, 0, 1, 2);
    // Only row 5 stretches, so the QR view takes whatever height is left over while rows 0 to 4
    // keep their natural size.
    amounts->setRowStretch(5, 1);
    // The amounts take three parts of the width and the banknote grid two.
    middle->addLayout(amounts, 3);

    auto *notes = new QGridLayout;
    notes->setSpacing(6);
    const auto &banknotes = QuickPosPayment::banknotes();
    for (int i = 0; i < int(banknotes.size()); ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btnMoney%1").arg(banknotes.at(i).label));
        b->setMinimumSize(120, 64);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setText(banknotes.at(i).label);
        setBig(b, 14);
        // Three buttons per row: entry 4, for example, lands in row 1, column 1.
        notes->addWidget(b, i / 3, i % 3);
        // `i` is captured by value, so each button emits its own index in banknotes() order.
        // loadBanknotePictures relies on that same order.
        connect(b, &QToolButton::clicked, this, [this, i] { emit banknote(i); });
        m_banknotes.append(b);
    }
    middle->addLayout(notes, 2);
    v->addLayout(middle, 1);

    m_finish = button(this, QStringLiteral("btnFinish"));
    m_finish->setMinimumHeight(64);
    setBig(m_finish, 20);
    v->addWidget(m_finish);

    connect(m_exchangeButtons, &QButtonGroup::idClicked, this, &CounterPaymentPage::exchangeChosen);
    // textEdited fires only for the user's own changes, so setCashText and clear() never raise
    // cashEdited.
    connect(m_cash, &QLineEdit::textEdited, this, &CounterPaymentPage::cashEdited);
    connect(m_cash, &QLineEdit::returnPressed, this, &CounterPaymentPage::cashEntered);
    connect(m_ok, &QPushButton::clicked, this, &CounterPaymentPage::okPressed);
    connect(m_clear, &QPushButton::clicked, this, &CounterPaymentPage::clearPressed);
    connect(m_back, &QPushButton::clicked, this, &CounterPaymentPage::backPressed);
    connect(m_finish, &QPushButton::clicked, this, &CounterPaymentPage::finishPressed);
}

void CounterPaymentPage::setCaptions(const QuickPosTexts::PaymentCaptions &p)
{
    m_totalCaption->setText(p.total);
    m_cashCaption->setText(p.cash);
    m_changeCaption->setText(p.change);
    m_back->setText(p.back);
    m_clear->setText(p.clear);
    m_ok->setText(p.ok);
    m_finish->setText(p.finish);
    m_exchangeGroup->setTitle(p.exchangeGroup);
    // QList::value gives an empty string when fewer than three items are supplied, so a short list
    // leaves the remaining choices without text.
    for (int i = 0; i < 3; ++i)
        m_exchange[i]->setText(p.exchangeItems.value(i));
}

void CounterPaymentPage::loadBanknotePictures()
{
    const auto &banknotes = QuickPosPayment::banknotes();
    // The loop walks the buttons the constructor made; button i belongs to banknotes() entry i.
    for (int i = 0; i < m_banknotes.size(); ++i) {
        QToolButton *b = m_banknotes.at(i);
        const QuickPosPayment::Banknote &note = banknotes.at(i);
        QPixmap picture(programFile(QStringLiteral("pict_money/") + note.file));
        b->setText(note.label);
        // A null pixmap means the file could not be loaded; the button then keeps showing its
        // value as text.
        if (picture.isNull()) {
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            b->setIcon(QIcon(picture));
            b->setIconSize(QSize(110, 56));
            // With a picture, only the icon is shown, and the value moves into the tooltip.
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setToolTip(note.label);
        }
    }
}

void CounterPaymentPage::setExchangeOffered(bool offered)
{
    m_exchangeGroup->setVisible(offered);
}

void CounterPaymentPage::open(const QString &title, const QString &dueText)
{
    {
        // Signals from the group are blocked only inside this scope, while the first choice is
        // checked again for the new bill.
        const QSignalBlocker block(m_exchangeButtons);
        m_exchange[0]->setChecked(true);
    }
    m_title->setText(title);
    m_total->setText(dueText);
    // Finish stays disabled until the window calls setFinishEnabled.
    m_finish->setEnabled(false);
    m_change->clear();
    m_cash->clear();
}

void CounterPaymentPage::showPaymentQr(Database &db, Money amount)
{
    m_qr->showAmount(db, amount);
    // The view stays hidden whenever showAmount leaves it empty.
    m_qr->setVisible(!m_qr->isEmpty());
}

void CounterPaymentPage::setTitle(const QString &title)
{
    m_title->setText(title);
}

void CounterPaymentPage::setDue(const QString &dueText)
{
    m_total->setText(dueText);
}

QString CounterPaymentPage::cashText() const
{
    return m_cash->text();
}

void CounterPaymentPage::setCashText(const QString &text)
{
    m_cash->setText(text);
}

QString CounterPaymentPage::changeText() const
{
    return m_change->text();
}

void CounterPaymentPage::setChangeText(const QString &text)
{
    m_change->setText(text);
}

void CounterPaymentPage::setFinishEnabled(bool enabled)
{
    m_finish->setEnabled(enabled);
}
