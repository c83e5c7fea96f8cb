#pragma once

#include "pos/QuickPosTexts.h"

#include <QString>

class CounterHost;
class CounterMainPage;
class CounterOpenBillsPage;
class QWidget;
struct QuickPosCustomer;
struct QuickPosSettings;

// What makes the counter window the quick counter `pos_quick` or the detailed counter `pos_sql`.
// The window is given its variant when it is made (its constructor already loads the shop, so the
// choice cannot wait for a subclass's override) and leaves to it whatever the two counters do
// differently.
class CounterVariant
{
public:
    enum class Kind { Quick, Detailed };

    virtual ~CounterVariant() = default;

    virtual Kind kind() const = 0;
    // The window's object name; the counter named on the printed slip.
    virtual QString name() const = 0;
    // The detailed layout of the main page (tax id, salesperson, held-bill buttons), the
    // settlement without currency exchange and the held and open bills, whose classes take it as
    // a flag.
    virtual bool detailedPages() const = 0;
    // The session's stock guard counts posted rows only, and finishing writes the cash alone.
    virtual bool detailedRules() const = 0;
    // The document kind the counter sells in (1, or 2 with VAT).
    virtual int billKind(const QuickPosSettings &settings, int documentMode) const = 0;
    virtual bool exchangeOffered() const = 0;
    // The large display's background picture for the document kind.
    virtual QString largeTotalBackground(int kind) const = 0;
    // The manual or help video behind the help button, relative to the program folder.
    virtual QString helpFile() const = 0;
    virtual QString customerNotFound() const = 0;

    // Captions beyond those the two counters share.
    virtual void applyCaptions(QWidget &window, CounterMainPage &main, CounterOpenBillsPage &openBills,
                               const QuickPosTexts::Captions &c, const QString &language) const = 0;
    // Every activation of the loaded window.
    virtual void activated(CounterMainPage &main) const = 0;
    // The window is closing.
    virtual void closed() const = 0;
    // The screen between bills, after the boxes both counters share were reset.
    virtual void resetScreen(CounterHost &host, CounterMainPage &main) const = 0;
    // The customer of the bill shown, or cleared.
    virtual void showCustomer(CounterMainPage &main, const QuickPosCustomer &customer) const = 0;
    virtual void clearCustomer(CounterMainPage &main) const = 0;
};

// The quick counter: the kind follows the document mode the settings allow, currency exchange at
// the payment page, the held-bill buttons hidden at every activation.
class QuickCounterVariant : public CounterVariant
{
public:
    Kind kind() const override { return Kind::Quick; }
    QString name() const override;
    bool detailedPages() const override { return false; }
    bool detailedRules() const override { return false; }
    int billKind(const QuickPosSettings &settings, int documentMode) const override;
    bool exchangeOffered() const override { return true; }
    QString largeTotalBackground(int kind) const override;
    QString helpFile() const override;
    QString customerNotFound() const override;
    void applyCaptions(QWidget &, CounterMainPage &, CounterOpenBillsPage &, const QuickPosTexts::Captions &,
                       const QString &) const override
    { }
    void activated(CounterMainPage &main) const override;
    void closed() const override;
    void resetScreen(CounterHost &, CounterMainPage &) const override { }
    void showCustomer(CounterMainPage &, const QuickPosCustomer &) const override { }
    void clearCustomer(CounterMainPage &) const override { }
};

// The detailed counter: the kind follows the shop's VAT registration alone, the tax id and
// salesperson boxes, held and open bills, no currency exchange.
class DetailedCounterVariant : public CounterVariant
{
public:
    Kind kind() const override { return Kind::Detailed; }
    QString name() const override;
    bool detailedPages() const override { return true; }
    bool detailedRules() const override { return true; }
    int billKind(const QuickPosSettings &settings, int documentMode) const override;
    bool exchangeOffered() const override { return false; }
    QString largeTotalBackground(int kind) const override;
    QString helpFile() const override;
    QString customerNotFound() const override;
    void applyCaptions(QWidget &window, CounterMainPage &main, CounterOpenBillsPage &openBills,
                       const QuickPosTexts::Captions &c, const QString &language) const override;
    void activated(CounterMainPage &) const override { }
    void closed() const override { }
    void resetScreen(CounterHost &host, CounterMainPage &main) const override;
    void showCustomer(CounterMainPage &main, const QuickPosCustomer &customer) const override;
    void clearCustomer(CounterMainPage &main) const override;
};
