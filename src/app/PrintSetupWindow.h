#pragma once

#include "core/PrintSetup.h"

#include "widgets/SettingsFrame.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class ReceiptPrinterPanel;

// The print setup `Ref_print`: how documents are printed. A save holds from the next print on
// (the layouts read the settings row at every print).
class PrintSetupWindow : public SettingsFrame
{
    Q_OBJECT
public:
    explicit PrintSetupWindow(QWidget *parent = nullptr);
    ~PrintSetupWindow() override;

    QLineEdit *topField() const { return m_top; }
    QLineEdit *leftField() const { return m_left; }
    QLineEdit *posIdField() const { return m_posId; }
    PrintSetupValues values() const;
    ReceiptPrinterPanel *receiptPanel() const { return m_receipt; }

public slots:
    void startEdit() override;
    void cancelEdit() override;
    void save() override;
    void reload() override;

private:
    void build();
    void applyLanguage();

    QLineEdit *m_top = nullptr;
    QLineEdit *m_left = nullptr;
    QLabel *m_topLabel = nullptr;
    QLabel *m_leftLabel = nullptr;
    QLineEdit *m_posId = nullptr;
    QLabel *m_posIdLabel = nullptr;
    QWidget *m_offsetBox = nullptr;
    QTabWidget *m_tabs = nullptr;
    ReceiptPrinterPanel *m_receipt = nullptr;
    double m_chequeTop = 0;
    double m_chequeLeft = 0;
};
