#pragma once

#include "widgets/RegisterWindow.h"

#include <QHash>

class QLabel;
class QLineEdit;
class RegisterGrid;

// The exchange-rate register `Ref_exc_mon` (table `money_ext`): the delivered rates are edited,
// never added or deleted; each shows which way it counts ("1 USD = 34.00 THB").
class ExchangeRateRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    explicit ExchangeRateRegisterWindow(QWidget *parent = nullptr);
    ~ExchangeRateRegisterWindow() override;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *rateEdit() const { return m_rate; }
    QLabel *directionLabel() const { return m_direction; }
    RegisterGrid *grid() const { return m_grid; }

public slots:
    void editRate();
    void saveRate();
    void cancelEdit();

protected:
    void showRow(const QVariantMap &row) override;
    void modeApplied() override;

private:
    void buildPage();
    void applyLanguage();
    void reloadGrid();
    void showDirection();

    QString m_keyBefore;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_rate = nullptr;
    QLabel *m_direction = nullptr;
    RegisterGrid *m_grid = nullptr;
    QHash<QString, QLabel *> m_captions;
};
