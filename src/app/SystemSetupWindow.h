#pragma once

#include "core/SystemSetup.h"

#include "widgets/SettingsFrame.h"
#include <QList>

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

// The system setup `Ref_sys`: prefixes of the number series, tax system, languages, cash-drawer
// port and the counter switches. A save ends the program so that every window starts again
// with the new settings.
class SystemSetupWindow : public SettingsFrame
{
    Q_OBJECT
public:
    explicit SystemSetupWindow(QWidget *parent = nullptr);
    ~SystemSetupWindow() override;

    QLineEdit *prefixField(int index) const { return m_prefixes.value(index); }
    QComboBox *portList() const { return m_port; }
    SystemSetupValues values() const;

public slots:
    void startEdit() override;
    void cancelEdit() override;
    void save() override;
    // Reads the settings row and the port file into the fields.
    void reload() override;

private:
    void build();
    void applyLanguage();
    void showValues(const SystemSetupValues &v);

    QList<QLineEdit *> m_prefixes;
    QList<QLabel *> m_prefixLabels;
    QList<QLabel *> m_samples;
    QStringList m_prefixesAtEdit;
    QComboBox *m_port = nullptr;
    QLabel *m_portTitle = nullptr;
    QLabel *m_portNote = nullptr;
    QLabel *m_help = nullptr;
};
