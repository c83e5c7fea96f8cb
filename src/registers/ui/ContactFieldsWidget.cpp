/*
 * Builds a grid of contact line edits whose object names are the prefix plus a suffix. The Company
 * kind adds tax id, branch and fax fields, which stay null for a person. m_form places each
 * caption and field row on m_grid and records its caption label in m_captions by key.
 * applyLanguage fills only the keys in kCaptions, and the owning register words the rest. The
 * null-tolerant helpers let show and read handle entries whose fields this widget lacks.
 */
#include "registers/ui/ContactFieldsWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Captions shared by every register; keys not listed here, such as code and name, are set by the
// register.
const CaptionText kCaptions[] = {
    {"card", "เลขประจำตัวผู้เสียภาษี", "Tax ID."},
    {"cardNote", "( 13 หลัก )", "(Max 13 Digits)"},
    {"attn", "สำนักงาน / สาขา", "Branch"},
    {"attnNote", "สนง.ใหญ่ หรือ สาขาที่ __", "Head Office or Branch No."},
    {"zip", "รหัสไปรษณีย์", "Post Code", "ລະຫັດໄປສະນີ"},
    {"tel", "โทร.", "Tel.", "ໂທ."},
    {"fax", "FAX", "FAX"},
};

QLineEdit *lineField(QWidget *parent, const QString &name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

void setContactText(QLineEdit *field, const QString &text)
{
    if (field)
        field->setText(text);
}

QString contactText(const QLineEdit *field)
{
    // A missing field reads as an empty string.
    return field ? field->text() : QString();
}

ContactFieldsWidget::ContactFieldsWidget(const QString &prefix, Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
    , m_form(this, m_grid, m_captions)
{
    setObjectName(prefix + QStringLiteral("Contact"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    const bool company = kind == Kind::Company;

    // Field limits: code 8, tax id 13, post code 5, telephone and fax 25, names and addresses 80.
    m_code = lineField(this, prefix + QStringLiteral("No"), 8);
    if (company) {
        m_card = lineField(this, prefix + QStringLiteral("Card"), 13);
        m_attn = lineField(this, prefix + QStringLiteral("Attn"), 40);
    }
    m_name = lineField(this, prefix + QStringLiteral("Name"), 80);
    m_add1 = lineField(this, prefix + QStringLiteral("Add1"), 80);
    m_add2 = lineField(this, prefix + QStringLiteral("Add2"), 80);
    m_add4 = lineField(this, prefix + QStringLiteral("Add4"), 80);
    m_zip = lineField(this, prefix + QStringLiteral("Zip"), 5);
    m_tel = lineField(this, prefix + QStringLiteral("Tel"), 25);
    if (company)
        m_fax = lineField(this, prefix + QStringLiteral("Fax"), 25);

    // The call order sets the row order. add2 is a continuation row with no caption under add1.
    m_form.line("code", m_code, "codeNote");
    if (company) {
        m_form.line("card", m_card, "cardNote");
        m_form.line("attn", m_attn, "attnNote");
    }
    m_form.line("name", m_name);
    m_form.line("add1", m_add1);
    m_form.continuation(m_add2);
    m_form.line("add4", m_add4);
    m_form.line("zip", m_zip);
    m_form.line("tel", m_tel);
    if (company)
        m_form.line("fax", m_fax);
    m_code->setMaximumWidth(140);
    m_zip->setMaximumWidth(80);
    // Column 3 takes the spare width.
    m_grid->setColumnStretch(3, 1);
}

QList<QLineEdit *> ContactFieldsWidget::fields() const
{
    QList<QLineEdit *> out;
    // Null fields are left out, giving 7 fields for a person and 10 for a company.
    for (QLineEdit *e : {m_code, m_card, m_attn, m_name, m_add1, m_add2, m_add4, m_zip, m_tel, m_fax}) {
        if (e)
            out << e;
    }
    return out;
}

void ContactFieldsWidget::applyLanguage()
{
    applyCaptions(m_captions, kCaptions);
}
