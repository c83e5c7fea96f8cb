/*
 * Handles the entry boxes and buttons of the open bill: product codes and quick-button sales, the
 * quantity and line-discount checks, the bill-wide cash and percent discounts, and deleting one
 * line or the whole bill. The constructor connects each box's Enter and each button through
 * m_host.act. The session makes every change and returns a status; this code maps it to a message,
 * to the box that gets focus, and to how much of the bill the host redraws: the added and repriced
 * rows, every line, or only the totals. addProduct reads the quantity and line-discount boxes when
 * a code is entered; their own Enter only checks the value.
 */
#include "CounterLineEntry.h"

#include "core/CreditNoteLinks.h"
#include "core/Database.h"
#include "core/NumberSeries.h"
#include "core/Prompter.h"
#include "pos/QuickButtonsTable.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosTexts.h"
#include "pos/ui/CounterBillGrid.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/QuickButtonsPanel.h"
#include "stock/StockGuard.h"

#include <QLineEdit>
#include <QPushButton>

CounterLineEntry::CounterLineEntry(CounterHost &host, Database &db, QuickPosSession &session,
                                   const QuickPosSettings &settings, CounterMainPage &main, int kind,
                                   const QString &language)
    : m_host(host)
    , m_db(db)
    , m_session(session)
    , m_settings(settings)
    , m_main(main)
    , m_kind(kind)
    , m_language(language)
{
    // Wraps a member step in a slot that runs it inside m_host.act, so exceptions are shown by the
    // host.
    const auto guarded = [this](void (CounterLineEntry::*step)()) {
        return [this, step] { m_host.act([&] { (this->*step)(); }); };
    };
    QObject::connect(m_main.edProduct, &QLineEdit::returnPressed, &m_main, guarded(&CounterLineEntry::enterProduct));
    QObject::connect(m_main.edQuantity, &QLineEdit::returnPressed, &m_main, guarded(&CounterLineEntry::enterQuantity));
    QObject::connect(m_main.edLineDiscount, &QLineEdit::returnPressed, &m_main,
                     guarded(&CounterLineEntry::enterLineDiscount));
    QObject::connect(m_main.edCashDiscount, &QLineEdit::returnPressed, &m_main,
                     guarded(&CounterLineEntry::enterCashDiscount));
    QObject::connect(m_main.edPercent, &QLineEdit::returnPressed, &m_main, guarded(&CounterLineEntry::enterPercent));
    // The sell signal carries a code, so it gets its own guarded lambda.
    QObject::connect(m_main.buttons, &QuickButtonsPanel::sell, &m_main,
                     [this](const QString &code) { m_host.act([&] { sellButton(code); }); });
    QObject::connect(m_main.btnCashDiscount, &QPushButton::clicked, &m_main,
                     guarded(&CounterLineEntry::cashDiscountKey));
    QObject::connect(m_main.btnPercent, &QPushButton::clicked, &m_main, guarded(&CounterLineEntry::showPercentPanel));
    QObject::connect(m_main.btnDeleteLine, &QPushButton::clicked, &m_main, guarded(&CounterLineEntry::deleteLineKey));
    QObject::connect(m_main.btnDeleteBill, &QPushButton::clicked, &m_main, guarded(&CounterLineEntry::deleteBillKey));
}

bool CounterLineEntry::touch() const
{
    return m_settings.touch == QLatin1String("1");
}

QString CounterLineEntry::lockText() const
{
    return Database::failureMessage(false, QuickPosTexts::lineLock(m_language));
}

void CounterLineEntry::enterProduct()
{
    // Enter in the product box is ignored without an open bill or with a blank code.
    if (!m_session.hasBill())
        return;
    const QString code = m_main.edProduct->text();
    if (code.trimmed().isEmpty())
        return;
    addProductCode(code);
}

void CounterLineEntry::addProductCode(const QString &code)
{
    using Status = QuickPosSession::AddOutcome::Status;
    // Quantity and discount go to the session as text; it parses and checks them.
    const QuickPosSession::AddOutcome out =
        m_session.addProduct(code, m_main.edQuantity->text(), m_main.edLineDiscount->text());
    switch (out.status) {
    case Status::Added:
        // After a line is added the quantity goes back to "1" while the line discount is kept for
        // the next scan; only the new row and the rows it repriced are redrawn.
        m_main.edQuantity->setText(QStringLiteral("1"));
        m_main.edProduct->clear();
        m_host.showAddedLine(out.changedRows);
        if (out.earlierSaved)
            m_host.tell(QuickPosTexts::earlierWorkSaved(m_language));
        m_host.focusProductCode();
        return;
    case Status::NoBill:
    case Status::EmptyCode:
        m_host.focusProductCode();
        return;
    case Status::NotFound:
        m_host.tell(QuickPosTexts::productNotFound(m_language));
        m_main.edQuantity->setText(QStringLiteral("1"));
        m_main.edProduct->clear();
        m_host.focusProductCode();
        return;
    case Status::BadQuantity:
    case Status::QuantityNotPositive:
    case Status::TooLarge:
        // A quantity problem keeps the product code in its box and selects the quantity, so the
        // cashier retypes only the quantity and presses Enter on the code again.
        m_host.tell(out.status == Status::BadQuantity           ? QuickPosTexts::quantityNotNumber(m_language)
                    : out.status == Status::QuantityNotPositive ? QuickPosTexts::quantityNotPositive(m_language)
                                                                : QuickPosTexts::numberTooLarge(m_language));
        m_host.showPage(CounterPage::Main);
        m_main.edQuantity->setFocus();
        m_main.edQuantity->selectAll();
        return;
    case Status::BadDiscount:
    case Status::DiscountOutOfRange:
        // Same for the discount: the code stays and the discount box is selected.
        m_host.tell(out.status == Status::BadDiscount ? QuickPosTexts::discountNotNumber(m_language)
                                                      : QuickPosTexts::discountOutOfRange(m_language));
        m_host.showPage(CounterPage::Main);
        m_main.edLineDiscount->setFocus();
        m_main.edLineDiscount->selectAll();
        return;
    case Status::Unreadable:
        m_host.tell(QuickPosTexts::storedValueUnreadable(m_language));
        m_main.edProduct->clear();
        m_host.focusProductCode();
        return;
    case Status::StockShort:
        // The message carries the quantity the session reports as available.
        m_host.tell(StockGuard::counterShortMessageIn(m_language, out.available));
        m_main.edQuantity->setText(QStringLiteral("1"));
        m_main.edProduct->clear();
        m_host.focusProductCode();
        return;
    case Status::Locked:
        // On a lock the product code is kept, so Enter can try it again.
        m_host.tell(lockText());
        m_host.focusProductCode();
        return;
    case Status::LabelRefused:
        // The session's own error text is shown as it stands.
        m_host.tell(out.error);
        m_main.edProduct->clear();
        m_host.focusProductCode();
        return;
    }
}

void CounterLineEntry::sellButton(const QString &code)
{
    // Buttons sell only on the main page with an open bill.
    if (!m_session.hasBill() || m_host.page() != CounterPage::Main)
        return;
    std::optional<QString> product;
    try {
        product = QuickButtonsTable::productOf(m_db, code);
    } catch (const DbError &) {
        product.reset();
    }
    if (!product) {
        m_host.tell(QuickPosTexts::productNotFound(m_language));
        m_main.edProduct->clear();
        m_host.focusProductCode();
        return;
    }
    // The product is put in the box before it is added and cleared afterwards whatever the
    // outcome.
    m_main.edProduct->setText(*product);
    addProductCode(*product);
    m_main.edProduct->clear();
}

void CounterLineEntry::enterQuantity()
{
    Money quantity;
    QString refusal;
    // Only checks the box: not a number, too large, or zero or less is refused; "0" reads as a
    // number and is refused as not positive.
    switch (QuickPosPayment::read(m_main.edQuantity->text(), &quantity)) {
    case QuickPosPayment::Reading::NotNumber:
        refusal = QuickPosTexts::quantityNotNumber(m_language);
        break;
    case QuickPosPayment::Reading::TooLarge:
        refusal = QuickPosTexts::numberTooLarge(m_language);
        break;
    case QuickPosPayment::Reading::Number:
        if (quantity <= Money())
            refusal = QuickPosTexts::quantityNotPositive(m_language);
        break;
    }
    if (!refusal.isEmpty()) {
        m_host.tell(refusal);
        m_main.edQuantity->setFocus();
        m_main.edQuantity->selectAll();
        return;
    }
    m_host.focusProductCode();
}

void CounterLineEntry::enterLineDiscount()
{
    const QString text = m_main.edLineDiscount->text();
    QString refusal;
    Money discount;
    // A blank line discount is accepted without reading it.
    if (!text.trimmed().isEmpty()) {
        switch (QuickPosPayment::read(text, &discount)) {
        case QuickPosPayment::Reading::NotNumber:
            refusal = QuickPosTexts::discountNotNumber(m_language);
            break;
        case QuickPosPayment::Reading::TooLarge:
            refusal = QuickPosTexts::discountOutOfRange(m_language);
            break;
        case QuickPosPayment::Reading::Number:
            // Money::fromUnits(100 * Money::Scale) is 100, so the range is 0 to 100 inclusive:
            // "100" passes and "100.5" is refused.
            if (discount < Money() || discount > Money::fromUnits(100 * Money::Scale))
                refusal = QuickPosTexts::discountOutOfRange(m_language);
            break;
        }
    }
    if (!refusal.isEmpty()) {
        m_host.tell(refusal);
        m_main.edLineDiscount->setFocus();
        m_main.edLineDiscount->selectAll();
        return;
    }
    m_host.focusProductCode();
}

void CounterLineEntry::quantityKey()
{
    // The product box is cleared and the quantity starts again at "1" before it is typed.
    m_main.edProduct->clear();
    m_main.edQuantity->setText(QStringLiteral("1"));
    if (touch()) {
        m_host.keypadFor(KeypadTarget::Quantity);
        return;
    }
    m_main.edQuantity->setFocus();
    m_main.edQuantity->selectAll();
}

void CounterLineEntry::lineDiscountKey()
{
    if (touch()) {
        m_host.keypadFor(KeypadTarget::LineDiscount);
        return;
    }
    m_main.edLineDiscount->setFocus();
    m_main.edLineDiscount->selectAll();
}

void CounterLineEntry::cashDiscountKey()
{
    // Not offered when m_kind is 2, nor without an open bill that has lines.
    if (m_kind == 2 || !m_session.hasBill() || !m_session.hasLines())
        return;
    m_main.cashDiscountPanel->show();
    m_main.edCashDiscount->setFocus();
    m_main.edCashDiscount->selectAll();
    if (touch())
        m_host.keypadFor(KeypadTarget::BahtAll);
}

void CounterLineEntry::enterCashDiscount()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    // The panel is hidden first and shown again only for a number the session refuses, with its
    // box selected.
    m_main.cashDiscountPanel->hide();
    const QuickPosSession::ChangeOutcome out = m_session.setCashDiscount(m_main.edCashDiscount->text());
    switch (out.status) {
    case Status::BadNumber:
    case Status::OutOfRange:
    case Status::TooLarge:
        m_host.tell(out.status == Status::BadNumber    ? QuickPosTexts::discountNotNumber(m_language)
                    : out.status == Status::OutOfRange ? QuickPosTexts::cashDiscountOutOfRange(m_language)
                                                       : QuickPosTexts::numberTooLarge(m_language));
        m_main.cashDiscountPanel->show();
        m_main.edCashDiscount->setFocus();
        m_main.edCashDiscount->selectAll();
        return;
    case Status::Locked:
        m_host.tell(lockText());
        // When the change is refused the box goes back to the session's current cash discount.
        m_main.edCashDiscount->setText(QuickPosPayment::plain(m_session.cashDiscount()));
        break;
    case Status::LinesCredited:
        m_host.tell(CreditNoteLinks::linesRefusedMessage(m_language, out.creditNotes));
        m_main.edCashDiscount->setText(QuickPosPayment::plain(m_session.cashDiscount()));
        break;
    case Status::Done:
    case Status::Ignored:
        break;
    }
    // Every path except the number errors ends here: totals redrawn and focus back on the product
    // code.
    m_host.showEarlierSaved();
    m_host.showTotals();
    m_host.focusProductCode();
}

void CounterLineEntry::applyPercentKey()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    const QuickPosSession::ChangeOutcome out = m_session.applyPercentToAll(m_main.edPercent->text());
    // Only Done redraws every line, as the percent reprices the whole bill; on any refusal the
    // percent panel stays hidden.
    switch (out.status) {
    case Status::BadNumber:
        m_host.tell(QuickPosTexts::discountNotNumber(m_language));
        break;
    case Status::OutOfRange:
        m_host.tell(QuickPosTexts::discountOutOfRange(m_language));
        break;
    case Status::TooLarge:
        m_host.tell(QuickPosTexts::numberTooLarge(m_language));
        break;
    case Status::Locked:
        m_host.tell(lockText());
        break;
    case Status::LinesCredited:
        m_host.tell(CreditNoteLinks::linesRefusedMessage(m_language, out.creditNotes));
        break;
    case Status::Done:
        m_host.refreshBill();
        break;
    case Status::Ignored:
        break;
    }
    m_host.showEarlierSaved();
    m_host.focusProductCode();
}

void CounterLineEntry::showPercentPanel()
{
    if (!m_session.hasBill() || !m_session.hasLines())
        return;
    m_main.percentPanel->show();
    m_main.edPercent->setFocus();
    m_main.edPercent->selectAll();
    if (touch())
        m_host.keypadFor(KeypadTarget::PercentAll);
}

void CounterLineEntry::enterPercent()
{
    m_main.percentPanel->hide();
    applyPercentKey();
}

void CounterLineEntry::deleteLineKey()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    // The row comes from the grid and is checked against the session's lines before it is used.
    const int row = m_main.billGrid->currentLine();
    if (!m_session.hasBill() || row < 0 || row >= m_session.lines().size())
        return;
    // The line's lineAuto is read before the question, so the deletion names the line itself
    // rather than a row number.
    const qint64 lineAuto = m_session.lines().at(row).lineAuto;
    // The question's second argument is true here, unlike the hold question's false.
    const Prompter::Answer answer = Prompter::instance().ask(QuickPosTexts::deleteLineQuestion(m_language), true,
                                                             QuickPosTexts::deleteLineCaption(m_language));
    if (answer == Prompter::Answer::Yes) {
        const QuickPosSession::ChangeOutcome out = m_session.deleteLine(lineAuto);
        if (out.status == Status::Locked)
            m_host.tell(lockText());
        else if (out.status == Status::TooLarge)
            m_host.tell(QuickPosTexts::numberTooLarge(m_language));
        else if (out.status == Status::LinesCredited)
            m_host.tell(CreditNoteLinks::linesRefusedMessage(m_language, out.creditNotes));
        // After Yes the grid is redrawn whatever the outcome, and any refusal is told first.
        m_host.refreshBill();
        m_host.showEarlierSaved();
    } else if (answer == Prompter::Answer::No) {
        m_host.tell(QuickPosTexts::deleteLineCancelled(m_language));
        // No: the totals are recomputed and shown again; any other answer changes nothing but the
        // product box and focus.
        m_session.recomputeTotals();
        m_host.showTotals();
    }
    m_main.edProduct->clear();
    m_host.focusProductCode();
}

void CounterLineEntry::deleteBillKey()
{
    if (!m_session.hasBill())
        return;
    // No is the default answer: Esc then Enter never deletes a bill.
    if (Prompter::instance().askDefaultNo(QuickPosTexts::deleteBillQuestion(m_language)) != Prompter::Answer::Yes)
        return;
    // As with an open bill from the list, credit notes refuse the deletion first, then a failed
    // number-series rebuild is told apart from other failures.
    const QuickPosSession::DeleteBillOutcome out = m_session.deleteBill();
    if (!out.creditNotes.isEmpty()) {
        m_host.tell(CreditNoteLinks::deleteRefusedMessage(m_language, out.creditNotes));
        return;
    }
    if (!out.deleted) {
        m_host.tell(out.counterFailed ? NumberSeries::rebuildFailedMessage()
                                      : Database::failureMessage(false, QuickPosTexts::cannotProcess(m_language)));
        m_host.showEarlierSaved();
        return;
    }
    m_host.tell(QuickPosTexts::billDeleted(m_language));
    // After a deletion the screen is cleared for the next customer.
    m_host.resetScreen();
    m_host.showPage(CounterPage::Main);
    m_host.focusCustomerCode();
}
