#pragma once

#include "registers/ui/RegisterForm.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;

// The contact fields the customer, supplier and salesperson registers share, with their
// caption labels in one grid: code, name, two address lines, province, post code and
// telephone; a company (customer or supplier) also has the tax id with its branch, and a fax.
// The register adds its own rows below them through form() and registers fields() with its
// window. The field names are the prefix followed by No, Card, Attn, Name, Add1, Add2, Add4,
// Zip, Tel and Fax.
class ContactFieldsWidget : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Company, Person };

    ContactFieldsWidget(const QString &prefix, Kind kind, QWidget *parent);

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *cardEdit() const { return m_card; } // nullptr for a person
    QLineEdit *attnEdit() const { return m_attn; } // nullptr for a person
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *add1Edit() const { return m_add1; }
    QLineEdit *add2Edit() const { return m_add2; }
    QLineEdit *add4Edit() const { return m_add4; }
    QLineEdit *zipEdit() const { return m_zip; }
    QLineEdit *telEdit() const { return m_tel; }
    QLineEdit *faxEdit() const { return m_fax; } // nullptr for a person
    // The fields in entry order.
    QList<QLineEdit *> fields() const;

    // The grid the contact rows fill; the register's rows follow on it.
    CaptionGrid &form() { return m_form; }
    QGridLayout *grid() const { return m_grid; }
    // Every caption label of the grid by key (the contact ones and those the register adds).
    QHash<QString, QLabel *> &captions() { return m_captions; }
    QLabel *caption(const QString &key) const { return m_captions.value(key); }

    // The captions that read alike in every register (tax id, branch, post code, telephone,
    // fax); the register words code, name and address itself.
    void applyLanguage();

    // Copies the contact members of an entry into the fields and back.
    template <typename Entry>
    void show(const Entry &e);
    template <typename Entry>
    void read(Entry &e) const;

private:
    QLineEdit *m_code = nullptr;
    QLineEdit *m_card = nullptr;
    QLineEdit *m_attn = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_add1 = nullptr;
    QLineEdit *m_add2 = nullptr;
    QLineEdit *m_add4 = nullptr;
    QLineEdit *m_zip = nullptr;
    QLineEdit *m_tel = nullptr;
    QLineEdit *m_fax = nullptr;
    QHash<QString, QLabel *> m_captions;
    QGridLayout *m_grid;
    CaptionGrid m_form;
};

void setContactText(QLineEdit *field, const QString &text);
QString contactText(const QLineEdit *field);

template <typename Entry>
void ContactFieldsWidget::show(const Entry &e)
{
    setContactText(m_code, e.code);
    if constexpr (requires { e.card; }) {
        setContactText(m_card, e.card);
        setContactText(m_attn, e.attn);
    }
    setContactText(m_name, e.name);
    setContactText(m_add1, e.add1);
    setContactText(m_add2, e.add2);
    setContactText(m_add4, e.add4);
    setContactText(m_zip, e.zip);
    setContactText(m_tel, e.tel);
    if constexpr (requires { e.fax; })
        setContactText(m_fax, e.fax);
}

template <typename Entry>
void ContactFieldsWidget::read(Entry &e) const
{
    e.code = contactText(m_code);
    if constexpr (requires { e.card; }) {
        e.card = contactText(m_card);
        e.attn = contactText(m_attn);
    }
    e.name = contactText(m_name);
    e.add1 = contactText(m_add1);
    e.add2 = contactText(m_add2);
    e.add4 = contactText(m_add4);
    e.zip = contactText(m_zip);
    e.tel = contactText(m_tel);
    if constexpr (requires { e.fax; })
        e.fax = contactText(m_fax);
}
