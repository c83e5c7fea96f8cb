#pragma once

#include <QList>
#include <QWidget>
#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;

// The number-series window `check_head`: shows for every series the highest number stored and
// writes the eight (possibly corrected) numbers into `que`.
class CheckHeadWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CheckHeadWindow(QWidget *parent = nullptr);
    ~CheckHeadWindow() override;

    // The field of series `kind` (1 ... 8).
    QLineEdit *field(int kind) const;

public slots:
    // Writes the fields into `que`, refills them and tells the user.
    void process();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void activateFirstTime();
    void fill();

    std::unique_ptr<Database> m_db;
    bool m_activated = false;
    qint64 m_queId = 0;
    QLabel *m_heading = nullptr;
    QList<QLabel *> m_labels; // index kind - 1
    QList<QLineEdit *> m_fields; // index kind - 1
    QPushButton *m_processButton = nullptr;
    QPushButton *m_exitButton = nullptr;
};
