/*
 * Implements the two counter variants that the counter window consults for what differs between
 * them. The quick counter takes its document kind from the settings and the document mode. It
 * hides the held-bill buttons at each activation and clears the application's open flag when it
 * closes. The detailed counter takes its kind from the VAT setting alone, sets its own captions,
 * and resets the tax id and salesperson boxes between bills. The methods keep no state of their
 * own and write only to the widgets and host passed in, or to the application context.
 */
#include "CounterVariant.h"

#include "core/AppContext.h"
#include "pos/QuickPosCustomer.h"
#include "pos/QuickPosSettings.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterListPages.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/LargeTotal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// --- the quick counter ----------------------------------------------------------------------

QString QuickCounterVariant::name() const
{
    return QStringLiteral("pos_quick");
}

int QuickCounterVariant::billKind(const QuickPosSettings &settings, int documentMode) const
{
    // The settings map the document mode to the kind, and this variant adds nothing to that
    // mapping.
    return settings.kindFor(documentMode);
}

QString QuickCounterVariant::largeTotalBackground(int kind) const
{
    // Kind 2 gets the blue picture; any other value, including 1, falls back to black.
    return kind == 2 ? QStringLiteral("blue.jpg") : QStringLiteral("black.jpg");
}

QString QuickCounterVariant::helpFile() const
{
    return QStringLiteral("book_vorlak/pos.pdf");
}

QString QuickCounterVariant::customerNotFound() const
{
    return QuickPosTexts::customerNotFound();
}

void QuickCounterVariant::activated(CounterMainPage &main) const
{
    // The held-bill buttons stay hidden and the indicator is cleared.
    main.btnHold->hide();
    main.btnResume->hide();
    // An empty number empties the held-bill text on the large display.
    main.largeTotal->setHeldBill(QString());
}

void QuickCounterVariant::closed() const
{
    // Clears the application-wide quickPosOpen flag that the context keeps for this counter.
    AppContext::instance().quickPosOpen = false;
}

// --- the detailed counter -------------------------------------------------------------------

QString DetailedCounterVariant::name() const
{
    return QStringLiteral("pos_sql");
}

int DetailedCounterVariant::billKind(const QuickPosSettings &settings, int) const
{
    // The shop's VAT registration alone, whatever the document mode.
    return settings.haveVat == QLatin1String("1") ? 2 : 1;
}

QString DetailedCounterVariant::largeTotalBackground(int) const
{
    return QStringLiteral("bg_display.jpg");
}

QString DetailedCounterVariant::helpFile() const
{
    return QStringLiteral("help_minimart/ws_pos2.mp4");
}

QString DetailedCounterVariant::customerNotFound() const
{
    return QuickPosTexts::detailedCustomerNotFound();
}

void DetailedCounterVariant::applyCaptions(QWidget &window, CounterMainPage &main, CounterOpenBillsPage &openBills,
                                           const QuickPosTexts::Captions &c, const QString &language) const
{
    const QuickPosTexts::DetailedCaptions d = QuickPosTexts::detailedCaptions(language);
    // The title joins the detailed counter's own title, two spaces, a dash, two spaces and then
    // the kind name from the shared captions.
    window.setWindowTitle(d.windowTitle + QStringLiteral("  -  ") + c.kindName);
    main.setDetailedCaptions(d);
    // The quick variant leaves these captions untouched, while here the open-bills page gets its
    // note, column titles and button captions.
    openBills.setCaptions(d.openBillsNote, d.openBillColumns, d.openBillResume, d.openBillDelete, d.openBillsClose);
}

void DetailedCounterVariant::resetScreen(CounterHost &host, CounterMainPage &main) const
{
    main.edTaxId->clear();
    // The salesperson box is refilled with the sales name the application context holds, each time
    // the screen is reset.
    main.edStaff->setText(AppContext::instance().salesName);
    // Hold starts disabled on an empty screen, while the open-bills list stays reachable.
    main.btnHold->setEnabled(false);
    main.btnOpenBills->setEnabled(true);
    host.showHeld();
}

void DetailedCounterVariant::showCustomer(CounterMainPage &main, const QuickPosCustomer &customer) const
{
    // The customer's card goes into the tax id box, the same box that clearCustomer empties.
    main.edTaxId->setText(customer.card);
}

void DetailedCounterVariant::clearCustomer(CounterMainPage &main) const
{
    main.edTaxId->clear();
}
