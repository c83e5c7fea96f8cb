#pragma once

#include "registers/ShopData.h"

#include "widgets/SettingsFrame.h"
#include <QHash>

#include <QList>

class QLabel;
class QLineEdit;

// The shop-data window `Ref_office`: the shop's name, tax number, address, telephone, fax,
// e-mail, PromptPay ID (checked at save) and logo. A save ends the program so that every window starts with the new values.
class ShopDataWindow : public SettingsFrame
{
    Q_OBJECT
public:
    explicit ShopDataWindow(QWidget *parent = nullptr);
    ~ShopDataWindow() override;

    ShopEntry entry() const;
    QLineEdit *field(const QString &key) const { return m_fields.value(key); }

public slots:
    void startEdit() override;
    void cancelEdit() override;
    void save() override;
    void reload() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void applyLanguage();
    void showEntry(const ShopEntry &e);

    QHash<QString, QLineEdit *> m_fields;
    QList<QLineEdit *> m_order;
    QHash<QString, QLabel *> m_captions;
    QLabel *m_note = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_logoHint = nullptr;
};
