#pragma once

#include "core/ScaleLabel.h"

#include <QList>
#include <QWidget>
#include <memory>

class Database;
class QLabel;
class QPushButton;
class QTableWidget;
class SettingsForm;

// The rules of the shop's scale labels: one row per rule, the first matching rule deciding. Each
// row holds the prefix (20 ... 29), the digits of the product's code, whether the value is a
// price or a weight and whether the check digit is checked; the last column shows the label's
// layout. The rules take effect in a counter or document window opened after the save.
class ScaleLabelWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ScaleLabelWindow(QWidget *parent = nullptr);
    ~ScaleLabelWindow() override;

    SettingsForm &form() const { return *m_form; }
    QTableWidget *table() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }

    // The rules as the rows show them, in order.
    QList<ScaleRule> rules() const;

public slots:
    void startEdit();
    void cancelEdit();
    void save();
    void reload();
    void addRule();
    void removeRule();
    void moveRule(int step);

private:
    void build();
    void applyLanguage();
    void showRules(const QList<ScaleRule> &rules);
    void setRow(int row, const ScaleRule &rule);
    ScaleRule ruleAt(int row) const;
    void updateLayoutCell(int row);
    void updateButtons();

    std::unique_ptr<Database> m_db;
    SettingsForm *m_form = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QLabel *m_help = nullptr;
};
