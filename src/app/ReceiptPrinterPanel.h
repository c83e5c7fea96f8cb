/*
 * Declares the receipt-printer panel. The SettingsForm is used only during construction, to
 * register the inputs. Owners move values in and out with setProfile and profile(). The button and
 * combo accessors expose the widgets without exposing the private refresh slots.
 */
#pragma once

#include "receipt/ReceiptProfile.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class SettingsForm;

// The receipt-printer page of the print setup: this workstation's roll printer, its connection
// and what it can do, with a test page and the drawer to try the values shown.
class ReceiptPrinterPanel : public QWidget
{
    Q_OBJECT
public:
    ReceiptPrinterPanel(SettingsForm &form, QWidget *parent = nullptr);

    void setProfile(const ReceiptProfile &profile);
    ReceiptProfile profile() const;
    void applyLanguage();

    QPushButton *testButton() const { return m_test; }
    QPushButton *drawerButton() const { return m_drawer; }
    QComboBox *connectionBox() const { return m_connection; }

public slots:
    void printTestPage();
    void openDrawer();

private:
    void showConnectionFields();
    void rollChanged();

    QComboBox *m_connection = nullptr;
    QLineEdit *m_device = nullptr;
    QLineEdit *m_serial = nullptr;
    QComboBox *m_baud = nullptr;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_tcpPort = nullptr;
    QLineEdit *m_queue = nullptr;
    QComboBox *m_roll = nullptr;
    QSpinBox *m_charsA = nullptr;
    QSpinBox *m_charsB = nullptr;
    QComboBox *m_font = nullptr;
    QSpinBox *m_margin = nullptr;
    QComboBox *m_thai = nullptr;
    QSpinBox *m_codePage = nullptr;
    QComboBox *m_cut = nullptr;
    QComboBox *m_qr = nullptr;
    QCheckBox *m_kick = nullptr;
    QComboBox *m_pin = nullptr;
    QSpinBox *m_onMs = nullptr;
    QSpinBox *m_offMs = nullptr;
    QCheckBox *m_askStatus = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_drawer = nullptr;
    // Row labels in creation order, which is the position order applyLanguage uses to caption them
    // from RowCaptions.
    QList<QLabel *> m_labels;
    // One list of fields and labels per connection index, shown only while that index is chosen.
    QList<QWidget *> m_connectionRows[5];
};
