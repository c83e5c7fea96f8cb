#pragma once

#include "core/Database.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The shop-wide quantity thresholds window (`fscale`): the first row of `scale` in five boxes,
// levels 1 ... 5. Mode "normal" shows the row; Edit switches to mode "edit" for Save or Cancel.
class ScaleWindow : public QDialog
{
    Q_OBJECT
public:
    // databasePath empty: AppContext::databasePath.
    explicit ScaleWindow(QWidget *parent = nullptr, const QString &databasePath = QString());
    ~ScaleWindow() override;

    QString mode() const { return m_editing ? QStringLiteral("edit") : QStringLiteral("normal"); }
    Database &database() { return m_db; }

    QLineEdit *box(int level) const { return m_boxes.at(level - 1); }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *exitButton() const { return m_exit; }
    QPushButton *refreshButton() const { return m_refresh; }

public slots:
    void startEdit();
    void cancelEdit();
    void save();
    void reload();

private:
    void setCaptions();
    void setEditing(bool editing);

    Database m_db;
    qint64 m_rowAuto = 0;
    bool m_editing = false;
    std::array<QLineEdit *, 5> m_boxes{};
    QLabel *m_levelHeading;
    QLabel *m_quantityHeading;
    QLabel *m_picture;
    QPushButton *m_edit;
    QPushButton *m_cancel;
    QPushButton *m_save;
    QPushButton *m_exit;
    QPushButton *m_refresh;
};
